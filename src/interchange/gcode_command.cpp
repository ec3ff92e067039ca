// File > Import G-Code: replaces the workspace with the routed geometry of a
// G-code program, offers the report of how each line was read, and offers to
// move the imported drawing by a typed offset.
#include <cstdio>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "dialogs/input_parameter.h"
#include "interchange/linereader.h"
#include "geometry/convcl.h"
#include "interchange/gcode_import.h"
#include "interchange/import_common.h"
#include "interchange/import_summary.h"
#include "app/textfile.h"
#include "platform/system.h"
#include "platform/places.h"
#include "platform/ui.h"

namespace {
// Writes the report when the user asks for it; false when the user refused
// to overwrite an existing file, which ends the import.
bool offerReport(TForm_Quorvik* f, const std::string& source, const GcodeImportOutcome& out) {
  TRACE("interchange::offerReport");
  if (importMessage(MessageTable[561], MessageTable[562], MB_YESNO) != IDYES) return true;
  TSaveDialog* d = f->SaveDialog5;
  d->Title = "Save File to txt Format";
  d->Filter = "\"txt Files\"|*.txt";
  d->DefaultExt = "txt";
  d->OverwritePrompt = false;  // the program asks itself
  if (!executeInStateFolder(*d)) return true;
  refocus = 1;
  const std::string path = d->FileName;
  // A folder, a pipe or a device of that name is refused by the write below.
  if (pathKind(path) == PathKind::File && importMessage(MessageTable[403], MessageTable[404], MB_YESNO) != IDYES)
    return false;
  int error = 0;
  if (!saveTextFile(path, gcodeImportReport(source, out), &error)) {
    importMessage(MessageTable[210] + f->writeFailureText(error, path), MessageTable[211], MB_OK);
    return true;
  }
  shellOpen(path);
  return true;
}

void offerOriginOffset(TForm_Quorvik* f) {
  TRACE("interchange::offerOriginOffset");
  if (importMessage("Would you like to offset the origin of the imported g-code ?",
                    "If the part is outside of the drawing area, offset the g-code origin to make the part visible !",
                    MB_YESNO) != IDYES)
    return;
  f->inputobjectshift = 1;
  f->StaticText4->SetCaption(MessageTable[41]);
  TForm_InputParameter* p = Form_InputParameter;
  p->Edit_X2->SetEnabled(true);
  p->Edit_X2->SetVisible(true);
  p->Edit_X2->SetColor(clWindow);
  p->Edit_X1->SetCaption("");
  p->Edit_X2->SetCaption("");
  const bool metric = conv.metric != 0;
  p->Label1->SetCaption(metric ? "X(cm):" : "X(in):");
  p->Label2->SetCaption(metric ? "Y(cm):" : "Y(in):");
  p->showPrompt();
}
}  // namespace

int32_t TForm_Quorvik::alreadyindwgobjfunc() {
  TRACE("TForm_Quorvik::alreadyindwgobjfunc");
  if (objnum < 0 || objnum >= MAXOBJECTS) return -1;
  const CadObject& c = objects[objnum];
  for (int32_t i = 0; i < objnum; ++i) {
    const CadObject& o = objects[i];
    if (o.x1 == c.x1 && o.y1 == c.y1 && o.x2 == c.x2 && o.y2 == c.y2 && o.x3 == c.x3 && o.y3 == c.y3 &&
        o.radius == c.radius && o.beginangle == c.beginangle && o.endangle == c.endangle && o.kind == c.kind)
      return i;
  }
  return -1;
}

void TForm_Quorvik::ImportGCode1Click(TComponent*) {
  TRACE("TForm_Quorvik::ImportGCode1Click");
  if (!importMayReplaceWorkspace(this)) return;

  std::string path;
  std::FILE* file = importOpenFile(this, OpenDialog4, "Open nc Format File", "\"nc Files\"|*.nc", path);
  if (!file) return;
  GcodeImportOutcome out;
  if (!importReadFile(this, file, path, readGcodeFile, out)) {
    // Nothing a drawing holds, a damaged file (the box names the line and
    // the word) or one cut short (the box names the line it ends in): the
    // drawing stays as it was, and there is nothing to report on or to move.
    std::string text;
    if (out.cutshortline > 0 && out.cutshortcall > 0)
      text = addedMessage(582, {std::to_string(out.cutshortline), std::to_string(out.cutshortcall)});
    else if (out.cutshortline > 0) text = addedMessage(581, {std::to_string(out.cutshortline)});
    else if (out.novalueline > 0)
      text = addedMessage(573, {std::to_string(out.novalueline), std::string(1, out.novalueword)});
    else text = gcodeImportSummary(out, 0, languageselection);
    importMessage(text, MessageTable[213], MB_OK);
    return;
  }
  // The program's coordinates put the drawing anywhere: it is shown whole.
  if (!showdrawingfunc()) engine::repaintFull(*this);
  // One message: what was read, what was left out and why, the lines past
  // what the import keeps.
  std::string summary = gcodeImportSummary(out, objnum, languageselection);
  if (out.truncated)
    summary += "\n\nThe g-code file has more lines than can be imported; the lines after the first " +
               std::to_string(GCODEMAXLINES) + " were not read.";
  importMessage(summary + importCapacityNote(this, out.storefull), MessageTable[213], MB_OK);

  if (!offerReport(this, path, out)) return;
  offerOriginOffset(this);
}

void TForm_Quorvik::objectshiftfunc(const std::string& xtext, const std::string& ytext) {
  TRACE("TForm_Quorvik::objectshiftfunc");
  double x = 0, y = 0;
  const bool hasx = TryStrToFloat(xtext, x), hasy = TryStrToFloat(ytext, y);
  if (!hasx) x = 0;
  if (!hasy) y = 0;
  if (!hasx && !hasy) {
    importMessage("Translation values outside limits or Entry Invalid.", "      Warning !", MB_OK);
  } else {
    // An offset in the user's axes: where the user's y runs against the
    // store's, it moves the other way in the store.
    DoubleObject d;
    d.x1 = usertoaxisxdfunc(x) - usertoaxisxdfunc(0);
    d.y1 = usertoaxisydfunc(y) - usertoaxisydfunc(0);
    conv.UserToMachine(d);
    const int64_t dx = machobj.x1, dy = machobj.y1;
    auto shift = [&](CadObject* a, int32_t n) {
      for (int32_t i = 0; i < n; ++i) {
        CadObject& o = a[i];
        if (o.kind != KindLine && o.kind != KindArc) continue;
        o.x1 = addSaturated(o.x1, -dx), o.y1 = addSaturated(o.y1, -dy);
        o.x2 = addSaturated(o.x2, -dx), o.y2 = addSaturated(o.y2, -dy);
        if (o.kind == KindArc) o.x3 = addSaturated(o.x3, -dx), o.y3 = addSaturated(o.y3, -dy);
      }
    };
    shift(objects, objnum);
    shift(routs, tracecnt);
    // The moved drawing is shown whole, wherever the offset took it.
    showdrawingfunc();
  }
  StaticText4->SetCaption("TIP : 'select a MENU Command'");
  refocus = 1;
  inputobjectshift = 0;
}
