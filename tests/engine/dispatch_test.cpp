// One click from start to end: the idle tip, the missed click, the state
// log, and escape with a background picture waiting for its origin.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/globals.h"
#include "app/statedump.h"
#include "engine_fixture.h"
#include "preview3d/rendering3d_form.h"
#include "toolpath/pocket_form.h"

// Drives the main form through whole clicks and an Escape press with a scripted user, then checks
// what is left behind: the tip, the object count, beeps, boxes and log files. Each test builds its
// own EngineFixture, which readies the form and its canvas. Globals such as trackon and the tag of
// a menu item are set by hand and cleared at the end of the test, so a new test that sets them
// must do the same.
TEST(ClickDispatch, WithNoCommandTheClickOnlyShowsTheIdleTip) {
  EngineFixture x;
  x.f.StaticText4->SetCaption("before");
  x.click(30, 30);
  EXPECT_EQ(x.tip(), MessageTable[91]);
  EXPECT_EQ(x.f.objnum, 0);
  EXPECT_EQ(x.user->beeps(), 0);
  EXPECT_TRUE(x.user->events.empty());
}

TEST(ClickDispatch, AMissedClickBeepsEveryTimeAndHintsOncePerRun) {
  EngineFixture x;
  x.add(makePoint(0, 0));
  x.f.eraseseg = 1;
  x.f.hintnothingselected = 0;
  x.click(400, 400);  // far from the only object
  x.click(400, 400);
  // Two misses at three beeps each give 2 x 3 = 6, while the box below appears for the first miss
  // alone.
  EXPECT_EQ(x.user->beeps(), 6);
  ASSERT_EQ(x.user->boxes().size(), 1u);
  EXPECT_NE(x.user->boxes()[0].find(MessageTable[538]), std::string::npos);
  EXPECT_EQ(x.f.objnum, 1);
}

TEST(ClickDispatch, ContinuousDrawingStartsALineFromAnyClick) {
  EngineFixture x;
  x.f.menuitem("Continuous1")->Tag = 1;
  x.click(30, 40);
  EXPECT_EQ(x.f.drawline, 1);
  EXPECT_EQ(x.f.oriset, 1);
  x.f.menuitem("Continuous1")->Tag = 0;
}

TEST(ClickDispatch, TheStateLogAsksItsFourFilesOnceAndWritesBeforeAndAfter) {
  EngineFixture x;
  const std::string dir = ::testing::TempDir();
  const char* names[] = {"ESCbegin.txt", "ESCend.txt", "trackbegin.txt", "trackend.txt"};
  // The scripted answers are queued in the order of the requests; the loop over fileRequests below
  // depends on the same order.
  for (const char* n : names) x.user->files.push_back(dir + n);
  trackon = 1;
  dumpfileschosen = 0;
  x.f.drawpoint = 1;
  x.click(30, 40);
  x.click(60, 40);
  trackon = 0;
  ASSERT_EQ(x.user->fileRequests.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(x.user->fileRequests[i].fileName, names[i]);
  auto read = [&](const char* n) {
    std::ifstream in(dir + n);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // Before the second click one point existed, after it two.
  EXPECT_NE(read("trackbegin.txt").find("objnum           1"), std::string::npos);
  EXPECT_NE(read("trackend.txt").find("objnum           2"), std::string::npos);
  EXPECT_NE(read("trackbegin.txt").find("Point                     1"), std::string::npos);
  for (const char* n : names) std::remove((dir + n).c_str());
}

TEST(Escape, ABackgroundPictureWaitingForItsOriginKeepsAskingForIt) {
  EngineFixture x;
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  if (!Form_3DRendering) Form_3DRendering = new TForm_3DRendering();
  // Both settings of winchk must keep the prompt, after Escape (key 27) and after a right click.
  for (byte window : {0, 1}) {
    x.f.winchk = window;
    x.f.offsetauto = 1;
    Form_Pocket->PocketOp = 15;
    Form_3DRendering->bgbitmaploaded = 1;
    x.f.StaticText4->SetCaption(BACKGROUNDORIGINTIP);
    x.f.EscKeyPressfunc(27);
    EXPECT_EQ(x.tip(), BACKGROUNDORIGINTIP) << int(window);
    x.f.PaintBox1->OnMouseDown(mbRight, 0, 10, 10);
    EXPECT_EQ(x.tip(), BACKGROUNDORIGINTIP) << int(window);
    EXPECT_EQ(x.f.offsetauto, 1);
  }
  Form_Pocket->PocketOp = 0;
  Form_3DRendering->bgbitmaploaded = 0;
}
