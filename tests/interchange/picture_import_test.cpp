// The background picture read from outside files: a header that declares
// more pixels than any screen shows is refused before anything is
// allocated for it, with the usual message; one that loads holds the
// colours its decoder gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "platform/graphics.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"
#include "support/fixtures.h"
#include "toolpath/pocket_form.h"

TEST(BackgroundPictureImport, PicturesDeclaringTooManyPixelsAreRefused) {
  struct {
    const char* fixture;
    bool loads;
    int width, height;
  } rows[] = {
      {"interchange/gradient.jpg", true, 24, 16},
      {"interchange/colour-bands.jpg", true, 24, 16},
      {"interchange/declares-65500-square.jpg", false, 0, 0},
      {"interchange/declares-60000-square.bmp", false, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.fixture);
    freshMainForm();
    if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
    if (!Form_3DRendering) Form_3DRendering = new TForm_3DRendering();
    Form_3DRendering->bgbitmaploaded = 0;
    Form_3DRendering->bgbitmapshown = 0;
    ScopedScriptedUi ui;
    ui->files.push_back(fixturePath(r.fixture));
    Form_Quorvik->ImportBMP1Click();
    EXPECT_EQ(Form_3DRendering->bgbitmaploaded, r.loads ? 1 : 0);
    std::vector<std::string> shown;
    for (const std::string& e : ui->events)
      if (e.rfind("file|", 0) != 0) shown.push_back(e);
    if (r.loads) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(bmpbackground->Width(), r.width);
      EXPECT_EQ(bmpbackground->Height(), r.height);
      // Pixel for pixel the colours the decoder gives.
      int w = 0, h = 0;
      std::vector<TColor> pixels;
      ASSERT_TRUE(DecodeJpegFile(fixturePath(r.fixture), w, h, pixels));
      int differing = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differing += bmpbackground->Canvas().Pixels(x, y) != pixels[y * w + x];
      EXPECT_EQ(differing, 0);
    } else {
      EXPECT_EQ(shown, std::vector<std::string>{"message|Could not load bitmap picture !"});
    }
    Form_Quorvik->EscKeyPressfunc(27);
  }
  // The decoder refuses the declared size itself.
  int w = 0, h = 0;
  std::vector<TColor> pixels;
  EXPECT_FALSE(DecodeJpegFile(fixturePath("interchange/declares-65500-square.jpg"), w, h, pixels));
  EXPECT_TRUE(pixels.empty());
}
