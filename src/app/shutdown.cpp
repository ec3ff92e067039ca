#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "platform/system.h"

namespace {
// The 3D preview releases its buffers through this hook when it has any.
}

// File > Exit and closing the window end here, after their save prompt.
void TForm_Quorvik::cleardynamemallocexitappfunc() {
  traceEnter("TForm_Quorvik::cleardynamemallocexitappfunc");
  releaseObjectStore();
  TBitmap** pictures[] = {&bmpinpnum,        &bmpinprotline,       &bmpinptrans,          &bmpselwin,
                          &bmpselseg,        &bmpduplion,          &bmpduplioff,          &bmpparahori3pts,
                          &bmpparaverti3pts, &bmpparahori2ptstang, &bmpparaverti2ptstang, &bmpconfigmat,
                          &bmpconfigmot,     &bmpconfigcnc,        &bmpleadref,           &bmpaxis};
  for (TBitmap** p : pictures) {
    delete *p;
    *p = nullptr;
  }
  release3dPreview();

  // Hand the companion-program link back: this program no longer runs.
  cnclinkvalues[2] = "0";
  {
    TRegistry reg;
    if (reg.OpenKey(productLinkKey(), false)) {
      cnclinkvalues[2] = reg.ReadString(cnclinkvaluenames[2]);
      reg.CloseKey();
    }
  }
  cnclinkflags = parseLinkFlags(cnclinkvalues[2]);
  cnclinkflags &= ~(4 | 8 | 16);
  cnclinkflags |= 2;
  cnclinkvalues[2] = IntToStr(cnclinkflags);
  cnclinkvalues[3] = "none";
  {
    TRegistry reg;
    if (reg.OpenKey(productLinkKey(), false)) {
      reg.WriteString(cnclinkvaluenames[2], cnclinkvalues[2]);
      reg.WriteString(cnclinkvaluenames[3], cnclinkvalues[3]);
      reg.CloseKey();
    }
  }
  Hide();
  traceExit();
  exitProcess(0);
}
