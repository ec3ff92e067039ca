// File > Export .DXF: writes the drawing objects as a DXF file.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "interchange/dxf_export.h"
#include "interchange/import_common.h"
#include "platform/safe_file.h"
#include "platform/ui.h"

void TForm_Quorvik::FileExportDXFClickEvent(TComponent*) {
  TRACE("TForm_Quorvik::FileExportDXFClickEvent");
  EscKeyPressfunc(27);
  drawobject.NotInDrawingMode();
  if (compute.integritycheck()) {
    ui().MessageBox(MessageTable[535], MessageTable[536], MB_OK);
    return;
  }
  TSaveDialog* d = SaveDialog4;
  d->Title = "Save to dxf Format";
  d->Filter = "\"dxf Files\"|*.dxf";
  d->DefaultExt = "dxf";
  d->OverwritePrompt = false;  // the program asks itself
  if (!d->Execute()) {
    importMessage(MessageTable[206], MessageTable[207], MB_OK);
    return;
  }
  refocus = 1;
  const std::string path = d->FileName;
  // A folder, a pipe or a device of that name is refused by the write below.
  if (pathKind(path) == PathKind::File && importMessage(MessageTable[403], MessageTable[404], MB_YESNO) != IDYES)
    return;
  DxfExportSettings st;
  st.metric = conv.metric != 0;
  st.workwidth = workareawidth;
  st.workheight = workareaheight;
  st.parabolastep = parabolaexportdeltax;
  // The user's axes and origin, as the status line and the G-code show them.
  st.userx = [this](int32_t x) { return axistouserxfunc(x); };
  st.usery = [this](int32_t y) { return axistouseryfunc(y); };
  st.mirrored = axistousertdfunc(1.0) < 0;
  // Written beside the target and renamed over it only when complete; a
  // failure is told once, with the system's reason.
  int error = 0;
  if (!saveTextFile(path, dxfExportText(objects, objnum, st), &error))
    importMessage(MessageTable[206] + writeFailureText(error, path), MessageTable[207], MB_OK);
}
