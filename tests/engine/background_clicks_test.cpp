// Placing the background picture: the click fixes its scroll-free origin once.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/controls.h"
#include "preview3d/rendering3d_form.h"
#include "toolpath/pocket_form.h"

TEST(BackgroundClick, PlacesThePictureOnceInScrolledCanvasPixels) {
  EngineFixture x;
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  if (!Form_3DRendering) Form_3DRendering = new TForm_3DRendering();
  TForm_3DRendering& r = *Form_3DRendering;
  r.bgbitmaploaded = 1, r.bgbitmapshown = 0;
  Form_Pocket->PocketOp = 15;
  x.f.offsetauto = 1;
  // Scroll is added to the click to give the stored origin: 120 + 40 = 160 and 90 + 30 = 120.
  x.f.scrollx = 40, x.f.scrolly = 30;
  x.click(120, 90);
  EXPECT_EQ(r.bgbitmaporiginx, 160);
  EXPECT_EQ(r.bgbitmaporiginy, 120);
  EXPECT_EQ(r.bgbitmapshown, 1);
  EXPECT_EQ(r.bgbitmaploaded, 0);
  EXPECT_EQ(x.f.menuitem("ImportBMP1")->Caption(), "Clear Background .&BMP");
  // Placing cleared bgbitmaploaded, so this click must not place again; if it did, the x origin
  // would become 300 + 40 = 340.
  x.click(300, 300);  // placed already: the picture stays
  EXPECT_EQ(r.bgbitmaporiginx, 160);
  // Both forms are globals that outlive the test, so their state is put back for later tests.
  r.bgbitmapshown = 0;
  Form_Pocket->PocketOp = -1;
}
