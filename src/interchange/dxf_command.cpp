// File > Import .DXF: replaces the workspace with the drawing of a DXF file.
#include <cstdio>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "dialogs/input_parameter.h"
#include "gcode/cnclink_flag.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "interchange/dxf_import.h"
#include "interchange/import_common.h"
#include "interchange/import_summary.h"
#include "platform/ui.h"

namespace {
// The import brings the whole drawing into view itself: the notes say only
// how the drawing was sized and what it was given.
const char* const ASSUMEDUNIT =
    "If your drawing is out of proportion; scale the entire drawing. All dxf entities have been assigned the current "
    "Quorvik Depth of Cut and Drill Diameter.";
const char* const DECLAREDUNIT = "All dxf entities have been assigned the current Quorvik ";

// Makes the work area large enough for a drawing of the given size
// (MachineUnit, margins included); nothing when it already fits.
void enlargeWorkArea(TForm_Quorvik* f, int64_t widthmu, int64_t heightmu) {
  TRACE("interchange::enlargeWorkArea");
  const double w = static_cast<double>(widthmu) * conv.machtocm;
  const double h = static_cast<double>(heightmu) * conv.machtocm;
  const bool metric = conv.metric != 0;
  const double curw = metric ? f->workareawidth : f->workareawidth * 2.54;
  const double curh = metric ? f->workareaheight : f->workareaheight * 2.54;
  if (!(w > curw || h > curh)) {
    // The objects were drawn as they were read and moved; one full repaint
    // shows the placed drawing alone.
    engine::repaintFull(*f);
    return;
  }
  const double tounit = metric ? 1.0 : 1 / 2.54;
  f->customworkwidth = w > curw ? w * tounit : f->workareawidth;
  f->customworkheight = h > curh ? h * tounit : f->workareaheight;
  TForm_InputParameter* prompt = Form_InputParameter;
  const std::string wt = FloatToStrF(f->customworkwidth, 3, 1), ht = FloatToStrF(f->customworkheight, 3, 1);
  if (prompt) {
    prompt->customwidthtext = wt;
    prompt->customheighttext = ht;
  }
  static const char* const prefixes[3] = {"Custom : ", "Utilisateur : ", "Trabajo : "};
  const int lang = f->languageselection >= 0 && f->languageselection <= 2 ? f->languageselection : 0;
  const std::string caption = metric ? prefixes[lang] + wt + "cmx" + ht + "cm"
                                     : prefixes[lang] + wt + "\"x" + ht + "\"";
  f->menuitem("WorkCustom2")->SetCaption(caption);
  // The custom size becomes the work area, as the Machine menu's custom
  // size does: the grey area, the saved header and the cost estimate all
  // read the work area.
  f->workareawidth = f->customworkwidth;
  f->workareaheight = f->customworkheight;
  compute.worksize();
  f->menuitem("Work12x16")->SetChecked(false);
  f->menuitem("Work24x32")->SetChecked(false);
  f->menuitem("WorkCustom2")->SetChecked(true);
  f->zoomextentfunc();
}
}  // namespace

void TForm_Quorvik::ImportDXFClickEvent(TComponent*) {
  TRACE("TForm_Quorvik::ImportDXFClickEvent");
  if (!importMayReplaceWorkspace(this)) return;
  cnclinkpathsent = 0;

  std::string path;
  std::FILE* file = importOpenFile(this, OpenDialog3, "Open dxf Format File", "\"dxf Files\"|*.dxf", path);
  if (!file) return;
  DxfImportOutcome out;
  if (!importReadFile(this, file, path, readDxfFile, out)) {
    // Nothing a drawing holds: the drawing stays as it was, and the message
    // says so (with what the file held that this program does not read).
    importMessage(dxfImportSummary(out, 0, languageselection), MessageTable[213], MB_OK);
    return;
  }

  // The work area takes the drawing, and the drawing is shown whole
  // wherever the placement put it, before the message is read over it.
  enlargeWorkArea(this, out.width, out.height);
  showdrawingfunc();
  // One message: how the unit was found, then what was read, what the file
  // held that this program does not read and what found the drawing full.
  const std::string unittext =
      out.unitdeclared ? std::string(DECLAREDUNIT) + "Depth of Cut and " + "Drill Diameter" + "." : ASSUMEDUNIT;
  importMessage(unittext + "\n\n" + dxfImportSummary(out, objnum, languageselection) +
                    importCapacityNote(this, out.storefull),
                MessageTable[213], MB_OK);
}
