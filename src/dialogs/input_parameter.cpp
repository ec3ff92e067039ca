/*
 * One prompt with up to five edits serves many commands of the main form, which mark the command
 * being served by flags. Continue or Enter picks the mode from those flags, and that mode reads
 * the edits, checks them in the user's units and stores the result in the main form. Closing or
 * Escape undoes the pending command instead. Both ways finish in ending, which resets the extra
 * edits and enables the main form. Callers set flags, captions and enabled edits before
 * showPrompt, since the visible edits follow from them.
 */
#include "dialogs/input_parameter.h"

#include <cmath>
#include <cstdint>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"
#include "toolpath/pocket_form.h"
#include "platform/system.h"
#include "platform/ui.h"

FormOnDemand<TForm_InputParameter> Form_InputParameter;

namespace {
constexpr double INCHPERCM = 0.3937007874015748;

// An empty text leaves the slot alone; anything else goes through the
// conversion, whose error stops the whole action.
bool readValue(TEdit* edit, std::string& text, double& slot) {
  // The typed text is kept before the conversion, so menu captions can repeat it exactly as
  // entered. If the conversion throws, the text has changed but the number has not.
  text = edit->Caption();
  if (text.empty()) return false;
  slot = StrToFloat(text);
  return true;
}

void warn(int text, int caption) {
  ui().MessageBox(MessageTable[text], MessageTable[caption], MB_OK);
  refocus = 1;
}

bool metricUnits() { return conv.metric != 0; }

void backToMain() {
  Form_Quorvik->SetContentEnabled(true);
  Form_Quorvik->BringToFront();
}

// The loop stops at MAXOBJECTS as well as objnum, so a larger count cannot write past the
// selection arrays.
void dropPickedObjects(TForm_Quorvik* f) {
  for (int32_t i = 0; i < f->objnum && i < MAXOBJECTS; ++i) {
    selectedobj[i] = 0;
    copyselobj[i] = 0;
  }
  // Back to the newest snapshot: push then restore at once.
  drawobject.Undo();
  f->UndoClkfunc();
}
}  // namespace

// The limit is in cm whatever the user's units, so callers divide it by 2.54 for inch entries. For
// kind 3 it depends on the tool: diameters of 0.3175 and 0.47625 cm (1/8 and 3/16 inch) allow
// 2.54, others 6. The tolerance absorbs rounding from inch conversion.
double depthEntryLimit(int32_t materialkind, double drilldiameter) {
  switch (materialkind) {
    case 1: return 1.4;
    case 2:
    case 5: return 1.0;
    case 3:
      return std::fabs(drilldiameter - 0.3175) < 0.0001 || std::fabs(drilldiameter - 0.47625) < 0.0001 ? 2.54 : 6.0;
    default: return 100.0;
  }
}

// The depth is passed in cm in both cases; 2.54 is shown as 1 inch when metric is false.
std::string depthCaptionText(double depthcm, bool metric) {
  return metric ? FloatToStrF(depthcm, 4, 2) : FloatToStrF(depthcm * (1 / 2.54), 5, 3);
}

// Rounds to the nearest pixel, then drops even results by one so that the width has a centre
// pixel. A diameter of 0.3175 gives 6.36, then 6, then 5; 0.47625 gives 9.54, then 10, then 9.
int32_t drillPixelsFor(double drilldiameter) {
  const double p = drilldiameter * 8 / 2.54 * 6.3611730386;
  int32_t n = truncint(p);
  if (p - n >= 0.5) n += 1;
  if (n % 2 == 0) n -= 1;
  // A tool too fine to round to one pixel is still drawn one pixel wide,
  // never with a negative width.
  return n < 1 ? 1 : n;
}

TForm_InputParameter::TForm_InputParameter() : TForm("Form_InputParameter", false) {
  TRACE("TForm_InputParameter::TForm_InputParameter");
  SetCaption("Input Parameters");
  SetBounds(240, 111, 331, 308);
  TBitmap icon;
  // The main form may not exist yet or may not know its install folder; the icon is then looked
  // for in the current directory.
  icon.LoadFromFile(Form_Quorvik && !Form_Quorvik->installfolder.empty()
                        ? joinPath(Form_Quorvik->installfolder, "qvlogo.ico")
                        : std::string("qvlogo.ico"));
  SetIcon(icon);
  Lbl_Point1 = new TLabel(this, "Lbl_Point1", "Parameters");
  Lbl_Point1->SetBounds(184, 8, 100, 20);
  const int tops[5] = {41, 71, 102, 133, 163};
  const int edittops[5] = {39, 69, 100, 131, 161};
  const char* names[5] = {"X :", "Y :", "", "", ""};
  TLabel** labels[5] = {&Label1, &Label2, &Label3, &Label4, &Label5};
  TEdit** edits[5] = {&Edit_X1, &Edit_X2, &Edit_X3, &Edit_X4, &Edit_X5};
  for (int i = 0; i < 5; ++i) {
    *labels[i] = new TLabel(this, "Label" + std::to_string(i + 1), names[i]);
    (*labels[i])->SetBounds(8, tops[i], 160, 17);
    *edits[i] = new TEdit(this, "Edit_X" + std::to_string(i + 1));
    (*edits[i])->SetBounds(174, edittops[i], 113, 21);
    // Only the first edit starts usable. A command that needs more values must enable the others
    // before each showing, because ending disables them again.
    if (i > 0) {
      (*edits[i])->SetEnabled(false);
      (*edits[i])->SetColor(clInactiveCaption);
    }
  }
  Butn_Continue = new TButton(this, "Butn_Continue", "Continue");
  Butn_Continue->SetBounds(190, 192, 81, 25);
  Butn_Continue->OnClick = guarded([this] { Butn_ContinueClickEvent(); });
  OnClose = guarded([this] { CloseWindowClicked(); });
  OnKeyDown = guarded([this](int key, TShiftState) { EnterKeyPress(key); });
  OnShow = guarded([this] { OnShowEvent(); });
}

void TForm_InputParameter::Butn_ContinueClickEvent() {
  TRACE("TForm_InputParameter::Butn_ContinueClickEvent");
  Butn_ContinueClickEventfunc();
}

void TForm_InputParameter::EnterKeyPress(int key) {
  TRACE("TForm_InputParameter::EnterKeyPress");
  if (key == VK_RETURN) Butn_ContinueClickEventfunc();
  else if (key == VK_ESCAPE) CloseWindowClickedfunc();
}

void TForm_InputParameter::CloseWindowClicked() {
  TRACE("TForm_InputParameter::CloseWindowClicked");
  CloseWindowClickedfunc();
}

// An edit that is disabled is also hidden. The first one is left out because every mode uses it.
void TForm_InputParameter::OnShowEvent() {
  TRACE("TForm_InputParameter::OnShowEvent");
  for (TEdit* e : {Edit_X2, Edit_X3, Edit_X4, Edit_X5}) e->SetVisible(e->Enabled());
}

// The main form stays disabled until backToMain runs, so each way out of the prompt has to reach
// it. Focus is set after Show, as a hidden window cannot take it.
void TForm_InputParameter::showPrompt() {
  TRACE("TForm_InputParameter::showPrompt");
  OnShowEvent();  // the platform runs OnShow at the first showing only
  Show();
  BringToFront();
  Edit_X1->SetFocus();
  Form_Quorvik->SetContentEnabled(false);
}

void TForm_InputParameter::ending(bool repaint) {
  TRACE("TForm_InputParameter::ending");
  for (TEdit* e : {Edit_X2, Edit_X3, Edit_X4, Edit_X5}) e->SetEnabled(false);
  for (TLabel* l : {Label2, Label3, Label4, Label5}) l->SetCaption("");
  // The flag is raised just for this one repaint; left at 1 it would affect later ones too.
  if (repaint) {
    Form_Quorvik->fullredraw = 1;
    attribute.UpdateFillExtArea();
    Form_Quorvik->fullredraw = 0;
  }
  Hide();
  backToMain();
}

// The order of the tests decides when several flags are set. An entry that cannot be converted
// throws out of the mode, so ending is not reached and the prompt stays open with its flag still
// set.
void TForm_InputParameter::Butn_ContinueClickEventfunc() {
  TRACE("TForm_InputParameter::Butn_ContinueClickEventfunc");
  TForm_Quorvik* f = Form_Quorvik;
  if (f->inputobjectshift) f->objectshiftfunc(Edit_X1->Caption(), Edit_X2->Caption());
  else if (f->scalesel || f->protrusion) scaleMode();
  else if (f->inputworkenter) workSizeMode();
  else if (f->inputdrillenter) toolDiameterMode();
  else if (f->inputdepthenter) depthMode();
  else if (f->inputrotation && f->rotateseg) rotationMode();
  else if (f->inputtranslation && f->copyseg) translationMode();
  else if (f->offsetauto && Form_Pocket && Form_Pocket->PocketOp == 4) filletMode();
  else if (f->axis4enabled && f->axis4mode == 0) fixedAngleMode();
  else if (f->axis4enabled && (f->axis4mode == 1 || f->axis4mode == 2)) trackMode(f->axis4mode == 1);
  ending(true);
}

// Both sizes are needed, in the user's units. The custom values take the typed numbers even when
// these are refused; the work area itself changes only after the checks.
void TForm_InputParameter::workSizeMode() {
  TRACE("TForm_InputParameter::workSizeMode");
  TForm_Quorvik* f = Form_Quorvik;
  const bool metric = metricUnits();
  bool valid = readValue(Edit_X1, customwidthtext, f->customworkwidth);
  customheighttext = Edit_X2->Caption();
  if (valid && !customheighttext.empty()) f->customworkheight = StrToFloat(customheighttext);
  else valid = false;
  // The limits are inclusive, in cm or inches, and apply to both sides: 0.3 by 20 inches is
  // refused because of its width.
  const double lo = metric ? 1.0 : 0.4, hi = metric ? 10000.0 : 4000.0;
  if (valid && (f->customworkwidth < lo || f->customworkwidth > hi || f->customworkheight < lo ||
                f->customworkheight > hi))
    valid = false;
  if (valid) {
    static const char* prefixes[3] = {"Custom : ", "Utilisateur : ", "Trabajo : "};
    // The test also guards the array index; another language leaves the caption alone. In metric,
    // 30 and 40 with language 0 give "Custom : 30cmx40cm".
    if (f->languageselection >= 0 && f->languageselection <= 2) {
      const std::string caption =
          metric ? prefixes[f->languageselection] + customwidthtext + "cmx" + customheighttext + "cm"
                 : prefixes[f->languageselection] + customwidthtext + "\"x" + customheighttext + "\"";
      f->menuitem("WorkCustom2")->SetCaption(caption);
    }
    // The geometry's worksize recomputes the pixels from the settings only.
    f->workareawidth = f->customworkwidth;
    f->workareaheight = f->customworkheight;
    compute.worksize();
    f->menuitem("Work12x16")->SetChecked(false);
    f->menuitem("Work24x32")->SetChecked(false);
    f->menuitem("WorkCustom2")->SetChecked(true);
  } else {
    ui().Beep();
    warn(175, 176);
  }
  // The colour is put back here because ending only disables the edit.
  Edit_X2->SetEnabled(false);
  Edit_X2->SetColor(clInactiveCaption);
  f->StaticText4->SetCaption(savedtip);
  f->inputworkenter = 0;
}

// The accepted diameter is stored in cm, while the limits are checked in the typed unit. A refused
// entry leaves the current tool as it was.
void TForm_InputParameter::toolDiameterMode() {
  TRACE("TForm_InputParameter::toolDiameterMode");
  TForm_Quorvik* f = Form_Quorvik;
  const bool metric = metricUnits();
  bool valid = readValue(Edit_X1, customdrilltext, f->customdrilldiameter);
  const double v = f->customdrilldiameter;
  if (valid && (metric ? (v < 0.0025 || v > 26.0) : (v < 0.001 || v > 10.1))) valid = false;
  // An entry of 0.25 inch is stored as 0.635 cm.
  if (valid) f->drilldiameter = metric ? v : v * 2.54;
  // The text is rebuilt from the diameter in force, so after a refused entry the menu shows the
  // old tool and not the rejected number.
  customdrilltext = FloatToStrF(metric ? f->drilldiameter : f->drilldiameter * (1 / 2.54), 5, 4);
  f->menuitem("DrillCustom1")->SetCaption(MessageTable[432] + customdrilltext + (metric ? "cm" : "\""));
  if (valid) {
    f->drillpixels = drillPixelsFor(f->drilldiameter);
    f->menuitem("BiteDremel181")->SetChecked(false);
    f->menuitem("DrillDiameter04763cm1")->SetChecked(false);
    f->menuitem("DrillCustom1")->SetChecked(true);
  } else {
    ui().Beep();
    warn(238, 239);
  }
  f->StaticText4->SetCaption(savedtip);
  f->inputdrillenter = 0;
}

// Two entries are handled in turn: the total depth, then the depth of a single cut. The total can
// already have changed when the second is refused, in which case the warning appears and the
// single cut keeps its value.
void TForm_InputParameter::depthMode() {
  TRACE("TForm_InputParameter::depthMode");
  TForm_Quorvik* f = Form_Quorvik;
  const bool metric = metricUnits();
  bool valid = readValue(Edit_X1, customdepthtext, f->customdepthofcut);
  const double M = depthEntryLimit(matkind, f->drilldiameter);
  const double v = f->customdepthofcut;
  // Remembers that a number was typed, since valid is about to be cleared for a number out of
  // range as well.
  const bool typed = valid;
  if (valid && (v < 0 || v > (metric ? M : M / 2.54))) valid = false;
  // With material kind 1 in metric, 1.2 is taken as it is, while 2 is cut back to 1.4 and still
  // ends in the warning. A negative number or an empty edit leaves the depth alone.
  if (valid) f->depthofcut = metric ? v : v * 2.54;
  else if (typed && v >= 0) f->depthofcut = M;  // too deep: the material's maximum
  customdepthtext = depthCaptionText(f->depthofcut, metric);
  f->menuitem("DepthofCut1")->SetCaption(MessageTable[433] + customdepthtext + (metric ? "cm" : "\""));
  finishdepthtext = Edit_X2->Caption();
  if (valid && !finishdepthtext.empty()) {
    f->customfinishdepth = StrToFloat(finishdepthtext);
    const double s = f->customfinishdepth;
    // A single cut may be as deep as the material's limit, even if that is more than the total
    // depth just entered.
    if (metric ? (s < 0.001 || s > M) : (s < 0.0004 || s > M / 2.54)) valid = false;
  } else {
    valid = false;
  }
  if (valid) {
    f->depthofsinglecut = metric ? f->customfinishdepth : f->customfinishdepth * 2.54;
    // The value is also remembered by material, with kinds 2 and 5 sharing one slot.
    switch (matkind) {
      case 1: f->plasticsinglecut = f->depthofsinglecut; break;
      case 2:
      case 5: f->aluminumsinglecut = f->depthofsinglecut; break;
      case 3: f->woodsinglecut = f->depthofsinglecut; break;
      default: f->othersinglecut = f->depthofsinglecut; break;
    }
    f->depthofsinglecutfinishlinked = 0;
    f->depthofcutfinishlinked = 0;
    f->depthofsinglecutfinish = f->depthofsinglecut;
    // The finish depth becomes the larger of the two: if the function returns 0.5 and the depth of
    // cut is 0.8, it is 0.8.
    f->depthofcutfinish = f->maxfinishdepthfunc();
    if (f->depthofcut > f->depthofcutfinish) f->depthofcutfinish = f->depthofcut;
    if (!f->finishnoticeshown) {
      ui().MessageBox(
          "The finish cycle depth of cut has been automatically set to the same value as \nthe maximum objects "
          "depth. This implies that there will be no finish cycle.\n\nIf you would like to have a finish cycle, "
          "go to the [Configuration Panel]\nand set the finish depth of cut to a value less than the maximum "
          "objects depth.",
          "Take Notice !", MB_OK);
      f->finishnoticeshown = 1;
    }
  } else {
    warn(240, 241);
  }
  f->StaticText4->SetCaption(savedtip);
  f->inputdepthenter = 0;
}

// Accepts a factor above 0 and up to 1000. On success the flags stay set, so the command carries
// on with enteredscale after the prompt has gone.
void TForm_InputParameter::scaleMode() {
  TRACE("TForm_InputParameter::scaleMode");
  TForm_Quorvik* f = Form_Quorvik;
  bool valid = readValue(Edit_X1, entrytext, f->enteredscale);
  // Set before the range check; the refusal below replaces this tip again.
  f->StaticText4->SetCaption(MessageTable[f->protrusion ? 407 : (f->winchk ? 160 : 161)]);
  if (valid && (f->enteredscale <= 0 || f->enteredscale > 1000)) valid = false;
  if (valid) return;
  // The prompt is hidden before the message box opens. ending still runs after this method and
  // repeats the hiding and enabling.
  Hide();
  warn(228, 229);
  backToMain();
  if (f->scalesel) {
    f->scalesel = 0;
    f->StaticText4->SetCaption(MessageTable[91]);
  }
  if (f->protrusion) {
    f->protrusion = f->copyseg = f->drawline = f->oriset = 0;
    f->StaticText4->SetCaption(MessageTable[91]);
  }
}

// Accepts -360 to 360 inclusive, in degrees, and keeps the angle in enteredscale, the slot that
// scaling uses too. A refused angle cancels the whole rotation, including the picked objects.
void TForm_InputParameter::rotationMode() {
  TRACE("TForm_InputParameter::rotationMode");
  TForm_Quorvik* f = Form_Quorvik;
  // The angle turns as the user sees the drawing, clockwise when positive,
  // whichever way the axes run: the store's y runs down the screen, so it
  // is the store's own angle.
  bool valid = readValue(Edit_X1, entrytext, f->enteredscale);
  if (valid && (f->enteredscale < -360 || f->enteredscale > 360)) valid = false;
  if (valid) {
    f->inputrotenter = 1;
    f->StaticText4->SetCaption(MessageTable[164]);
    return;
  }
  f->copyseg = f->drawline = f->oriset = f->pasteseg = f->inputrotenter = f->mirrorsegsel = 0;
  dropPickedObjects(f);
  f->mirrorobj = -1;
  Hide();
  warn(230, 231);
  backToMain();
  f->StaticText4->SetCaption(MessageTable[f->winchk ? 165 : 166]);
}

// Cancels whichever command is waiting, without reading the edits. The tests are ordered
// differently from those for Continue, and each branch clears its command's own flags, so a new
// mode needs a branch here as well.
void TForm_InputParameter::CloseWindowClickedfunc() {
  TRACE("TForm_InputParameter::CloseWindowClickedfunc");
  TForm_Quorvik* f = Form_Quorvik;
  if (f->inputobjectshift) {
    f->StaticText4->SetCaption("TIP : 'select a MENU Command'");
    f->inputobjectshift = 0;
  } else if (f->protrusion) {
    f->protrusion = f->copyseg = f->drawline = f->oriset = 0;
    f->StaticText4->SetCaption(MessageTable[91]);
  } else if (f->scalesel) {
    f->scalesel = 0;
    f->StaticText4->SetCaption(MessageTable[91]);
  } else if (f->inputworkenter) {
    f->StaticText4->SetCaption(savedtip);
    f->inputworkenter = 0;
  } else if (f->inputdrillenter) {
    f->StaticText4->SetCaption(savedtip);
    f->inputdrillenter = 0;
  } else if (f->inputdepthenter) {
    const bool metric = metricUnits();
    // Restores the caption from the depth still in force.
    customdepthtext = depthCaptionText(f->depthofcut, metric);
    f->menuitem("DepthofCut1")->SetCaption(MessageTable[433] + customdepthtext + (metric ? "cm" : "\""));
    f->StaticText4->SetCaption(savedtip);
    f->inputdepthenter = 0;
  } else if (f->inputrotation && f->rotateseg) {
    f->copyseg = f->drawline = f->oriset = f->pasteseg = f->inputrotenter = f->mirrorsegsel = 0;
    dropPickedObjects(f);
    f->mirrorobj = -1;
    f->StaticText4->SetCaption(MessageTable[f->winchk ? 180 : 181]);
  } else if (f->mergesel) {
    // Tested before the translation branch, so a merge that also has a typed translation is
    // cancelled through the main form's Escape handling.
    f->EscKeyPressfunc(27);
  } else if (f->inputtranslation && f->copyseg) {
    f->inputtransenter = f->copysegsel = f->pasteseg = 0;
    dropPickedObjects(f);
    f->StaticText4->SetCaption(MessageTable[f->winchk ? 135 : 46]);
  } else if (f->offsetauto && Form_Pocket && Form_Pocket->PocketOp == 4) {
    // The fillet command stays armed, with the default radius.
    f->StaticText4->SetCaption("TIP : 'click on the end point of two connected lines to CREATE a FILLET'");
    ui().Beep();
    // The radius is stored in cm, so this default is 1 cm in inch mode too.
    f->filletradius = 1.0;
    ui().MessageBox("Fillet radius set to default value.", "Warning !", MB_OK);
    refocus = 1;
  }
  // Nothing was applied, so the full repaint is skipped.
  ending(false);
}

// The shift in X goes to enteredscale and the one in Y to customworkwidth, slots shared with other
// modes. One filled edit is enough: 5 and an empty Y move by (5, 0). A merge may leave both empty
// and is then placed without a shift.
void TForm_InputParameter::translationMode() {
  TRACE("TForm_InputParameter::translationMode");
  TForm_Quorvik* f = Form_Quorvik;
  bool hasx = true, hasy = true;
  entrytext = Edit_X1->Caption();
  // readValue is not used because an empty edit must count as 0 here; it would leave a number from
  // an earlier command in the slot.
  if (entrytext.empty()) {
    f->enteredscale = 0;
    hasx = false;
  } else {
    f->enteredscale = StrToFloat(entrytext);
  }
  entrytext = Edit_X2->Caption();
  if (entrytext.empty()) {
    f->customworkwidth = 0;
    hasy = false;
  } else {
    f->customworkwidth = StrToFloat(entrytext);
  }
  if (hasx || hasy || f->mergesel) {
    f->inputtransenter = 1;
    DoubleObject d;
    d.x1 = f->enteredscale;
    d.y1 = f->customworkwidth;
    // The converted point is picked up from machobj just below, so no other conversion may come in
    // between.
    conv.UserToMachine(d);
    f->rotatecenterx = 0;
    f->rotatecentery = 0;
    f->previewcursorx = machobj.x1;
    f->previewcursory = machobj.y1;
    // The placing click: as if the left button went down at the last mouse
    // position; the engine places the copy displaced by the translation.
    f->MseDwnClkEventfunc(f->mousex, f->mousey);
    return;
  }
  f->inputtransenter = f->copysegsel = f->pasteseg = 0;
  dropPickedObjects(f);
  Hide();
  warn(232, 233);
  backToMain();
  f->StaticText4->SetCaption(MessageTable[f->winchk ? 168 : 169]);
}

// The entry passes through the tool diameter's text and number, but drilldiameter is not touched.
// A bad entry does not end the command: it goes on with the default radius.
void TForm_InputParameter::filletMode() {
  TRACE("TForm_InputParameter::filletMode");
  TForm_Quorvik* f = Form_Quorvik;
  const bool metric = metricUnits();
  bool valid = readValue(Edit_X1, customdrilltext, f->customdrilldiameter);
  const double r = f->customdrilldiameter;
  if (valid && (metric ? (r < 0.0025 || r > 2600) : (r < 0.001 || r > 1000.1))) valid = false;
  if (valid) {
    // 0.5 inch becomes 1.27 cm.
    f->filletradius = metric ? r : r * 2.54;
  } else {
    ui().Beep();
    f->filletradius = 1.0;
    ui().MessageBox("Fillet radius outside limits or Entry Invalid.\nFillet radius set to default value.",
                    "Warning !", MB_OK);
    refocus = 1;
  }
  f->StaticText4->SetCaption("TIP : 'click on the end point of two connected lines to CREATE a FILLET'");
}

// An empty or out-of-range entry is dropped without a message, and the previous angle and menu
// caption remain.
void TForm_InputParameter::fixedAngleMode() {
  TRACE("TForm_InputParameter::fixedAngleMode");
  TForm_Quorvik* f = Form_Quorvik;
  if (!readValue(Edit_X1, entrytext, f->enteredscale)) return;
  const double a = f->enteredscale;
  if (a < -1000000 || a > 1000000) return;
  f->axis4initialangle = a;
  f->menuitem("FixedAngle1")
      ->SetCaption("Fixed Angle (4th Axis will rotate to an initial angle=" + FloatToStrF(a, 5, 2) +
                   " deg. and remain fixed)");
}

// The edits hold, in order, the first and last position on the tracked axis, the first and last A
// value and the diameter. All five are required; if one is empty or out of range, the axis
// settings stay as they were, though the shared entry slots may have changed.
void TForm_InputParameter::trackMode(bool trackx) {
  TRACE("TForm_InputParameter::trackMode");
  TForm_Quorvik* f = Form_Quorvik;
  TEdit* edits[5] = {Edit_X1, Edit_X2, Edit_X3, Edit_X4, Edit_X5};
  std::string* texts[5] = {&entrytext, &customwidthtext, &customheighttext, &customdrilltext, &customdepthtext};
  double* slots[5] = {&f->enteredscale, &f->customworkwidth, &f->customworkheight, &f->customdrilldiameter,
                      &f->customdepthofcut};
  bool valid = true;
  for (int i = 0; i < 5; ++i)
    if (!readValue(edits[i], *texts[i], *slots[i])) valid = false;
  if (!valid) return;
  const double v1 = *slots[0], v2 = *slots[1], v3 = *slots[2], v4 = *slots[3], v5 = *slots[4];
  for (double v : {v1, v2, v3, v4})
    if (v < -1000000 || v > 1000000) return;
  // The lower bound also keeps the division by the diameter below away from zero.
  if (v5 < 0.01 || v5 > 1000000) return;
  const bool metric = metricUnits();
  // Positions and diameter are stored in cm. The A values are not multiplied: they are degrees, or
  // lengths that the formula below turns into degrees.
  const double k = metric ? 1.0 : 2.54;
  f->axis4initialinput = v1 * k;
  f->axis4finalinput = v2 * k;
  f->axis4referencediameter = v5 * k;
  if (f->axis4angular) {
    f->axis4initialoutput = v3;
    f->axis4finaloutput = v4;
  } else {
    // The A range typed as lengths on the part's surface: turned into degrees.
    f->axis4initialoutput = f->axis4initialangle;
    // Arc length over circumference, times 360. From 0 to 31.4159265359 on a diameter of 10 is one
    // full turn, added to the initial angle. Lengths and diameter share the typed unit, so it
    // cancels out.
    f->axis4finaloutput = (v4 - v3) / (v5 * 3.14159265359) * 360 + f->axis4initialangle;
  }
  const std::string u = metric ? "cm" : "in";
  // A values carry "deg" when typed as angles, otherwise the length unit.
  const std::string a = f->axis4angular ? "deg" : u;
  const std::string axis = trackx ? "X" : "Y";
  f->menuitem(trackx ? "AngleTrackXAxis1" : "AngleTrackYAxis1")
      ->SetCaption("4th Axis Angle Track " + axis + "-Axis (" + axis + "ini=" + entrytext + u + ", " + axis +
                   "fin=" + customwidthtext + u + ", Aini=" + customheighttext + a + ", Afin=" + customdrilltext +
                   a + ", Diam=" + customdepthtext + u + ")");
  // Keeps the two ends at least about 0.01 cm apart: 5 and 5 become 5 and 5.02. The menu caption
  // is already built by then and shows the values as typed.
  const double span = f->axis4finalinput - f->axis4initialinput;
  if (span > -0.01 && span < 0.01) f->axis4finalinput += 0.02;
}
