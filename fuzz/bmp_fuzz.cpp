// A picture loaded through File > Load Background .BMP from a file named
// *.bmp, placed, repainted and cleared again.
#include "app/form.h"
#include "harness.h"
#include "preview3d/rendering3d_form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::shownMainForm();
  const std::string path = fuzzing::writeInput(data, size, "input.bmp");
  fuzzing::freshUi().files.push_back(path);
  Form_Quorvik->ImportBMP1Click();
  if (Form_3DRendering->bgbitmaploaded) {
    // Placed as the origin click places it, so that the repaint draws it.
    Form_3DRendering->bgbitmapshown = 1;
    fuzzing::repaint();
    Form_Quorvik->ImportBMP1Click();  // clears it
  }
  Form_Quorvik->EscKeyPressfunc(27);
  return 0;
}
