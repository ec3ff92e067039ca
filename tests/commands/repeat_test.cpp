// Repeat the last operation (F9): paste, rotation and protrusion series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace {
// The scripted interface records a box as one string with its parts joined by bars. The leading
// spaces of the title count in the comparison.
const std::string NOTHING = "box|      Warning !|Nothing to Redo !|OK";

// One line pasted 1440 units to the right, as the click engine leaves it.
TForm_Quorvik& afterPasteOfOneLine() {
  // The repeated displacement is the preview cursor minus the rotation centre, here (1440, 0).
  // lastpasteseg selects the single-object paste, which works on the newest object in the store.
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  appendObject(makeLine(0, 0, 1000, 0));
  appendObject(makeLine(1440, 0, 2440, 0));
  f.rotatecenterx = 0, f.rotatecentery = 0;
  f.previewcursorx = 1440, f.previewcursory = 0;
  f.lastpasteseg = 1;
  return f;
}
}  // namespace

TEST(Repeat, NothingRecordedBeepsAndSaysSo) {
  freshMainForm();
  ScopedScriptedUi ui;
  // 120 is the key code of F9.
  Form_Quorvik->EscKeyPressfunc(120);
  EXPECT_EQ(ui->beeps(), 1);
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->boxes()[0], NOTHING);
  EXPECT_EQ(refocus, 1);
  // refocus is a global, so it is cleared for the tests that follow.
  refocus = 0;
}

// Two menu items and the key each repeat once, so the line pasted at 1440 ends at 4 * 1440 in both
// modes. Copy mode adds three objects and goes from 2 to 5, while move mode shifts the last object
// itself and stays at 2.
TEST(Repeat, PasteSeriesInCopyAndMoveMode) {
  for (int duplicate : {1, 0}) {
    SCOPED_TRACE(duplicate);
    TForm_Quorvik& f = afterPasteOfOneLine();
    f.duplicate = static_cast<byte>(duplicate);
    const int slot = f.undoslot;
    f.menuitem("Redo1")->Click();
    f.menuitem("RedoMenu")->Click();
    f.EscKeyPressfunc(120);
    EXPECT_EQ(f.undoslot, slot + 3);  // each repetition is one undo step
    EXPECT_EQ(f.objnum, duplicate ? 5 : 2);
    const CadObject& last = objects[f.objnum - 1];
    EXPECT_TRUE(sameRecord(last, makeLine(4 * 1440, 0, 4 * 1440 + 1000, 0)));
    EXPECT_EQ(routedobj[f.objnum - 1], 0);
    EXPECT_EQ(f.lastpasteseg, 1);  // F9 can be given again
  }
}

// Each repetition turns the marked object by 90 degrees and marks the copy instead: (0, 1000)
// gives (-1000, 0), which gives (0, -1000). If the mark stayed on the old object, the second copy
// would land on the first.
TEST(Repeat, WindowRotationBuildsACircularPattern) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  appendObject(makePoint(1000, 0));
  appendObject(makePoint(0, 1000));  // the first rotation's result, by 90 degrees
  lastopobj[1] = 1;
  f.clickpointx = 0, f.clickpointy = 0;
  // For a rotation this field holds the angle in degrees, not a scale.
  f.enteredscale = 90;
  f.lastrotate = 1;
  f.RedoClkfunc();
  f.RedoClkfunc();
  ASSERT_EQ(f.objnum, 4);
  EXPECT_EQ(objects[2].x1, -1000);
  EXPECT_EQ(objects[2].y1, 0);
  EXPECT_EQ(objects[3].x1, 0);
  EXPECT_EQ(objects[3].y1, -1000);
  EXPECT_EQ(lastopobj[2], 0);
  EXPECT_EQ(lastopobj[3], 1);  // the next repetition works on the newest copy
}

// The steps are equal in distance, not in percent. From 10000 to 9000 is 90 %, the next 1000 units
// are 8000 / 9000 = 88.89 %, then 7000 / 8000 = 87.5 %. Each factor follows from the last as 200 -
// 10000 / factor.
TEST(Repeat, ProtrusionStepsEquallyAndStopsWhenNoFactorIsLeft) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  ScopedScriptedUi ui;
  appendObject(makeLine(9000, 0, 9000, 900));  // 90 % of a line at x 10000, centre 0
  f.rotatecenterx = 0, f.rotatecentery = 0;
  f.lastprotrudefactor = 90;
  f.protrudestep = 0.7 * 0.3175;
  f.lastprotrudeseg = 1;
  f.RedoClkfunc();
  EXPECT_NEAR(f.lastprotrudefactor, 88.8888888889, 1e-6);
  EXPECT_EQ(objects[1].x1, 8000);
  f.RedoClkfunc();
  EXPECT_NEAR(f.lastprotrudefactor, 87.5, 1e-9);
  EXPECT_EQ(objects[2].x1, 7000);
  EXPECT_EQ(objects[2].y2, 700);
  EXPECT_TRUE(ui->boxes().empty());

  // 200 - 10000 / 40 is -50, which cannot scale anything. The factor is stored all the same, so
  // this call and the next both end in a message and add no object.
  f.lastprotrudefactor = 40;
  const int32_t count = f.objnum;
  f.RedoClkfunc();
  EXPECT_NEAR(f.lastprotrudefactor, -50, 1e-9);
  f.RedoClkfunc();
  EXPECT_EQ(ui->boxes().size(), 2u);
  EXPECT_EQ(f.objnum, count);
}

// The angle is brought within half a turn before it is added: 400 degrees counts as 40, or 144000
// units. The circle's centre (0, 1000) moves to (-1000 sin, 1000 cos), so 30 degrees gives (-500,
// 866).
TEST(Repeat, RotationTurnsCirclesAboutTheCentreAndAddsTheAngleToRotatedParabolas) {
  const struct {
    double degrees;
    int32_t added;  // 1/3600 degree, within half a turn
  } cases[] = {{30, 108000}, {400, 144000}, {-90, -324000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    freshMainForm();
    TForm_Quorvik& f = *Form_Quorvik;
    CadObject rs = emptyobject;
    rs.kind = KindRotatedSpline;
    rs.x1 = -100, rs.y1 = 100, rs.x2 = 100, rs.y2 = 100, rs.x3 = 0, rs.y3 = 0;
    // In a rotated parabola radius is the angle already turned, so the result is 1000 plus the new
    // angle; for the circle below it is a true radius and stays 200.
    rs.radius = 1000, rs.beginangle = 500, rs.endangle = 0, rs.attrnum = 3;
    appendObject(rs);
    appendObject(makeArc(0, 1000, 200, 0, 1296000));  // a full circle
    lastopobj[0] = lastopobj[1] = 1;
    f.clickpointx = 0, f.clickpointy = 0;
    f.enteredscale = c.degrees;
    f.lastrotate = 1;
    f.RedoClkfunc();
    ASSERT_EQ(f.objnum, 4);
    EXPECT_EQ(objects[2].kind, KindRotatedSpline);
    EXPECT_EQ(objects[2].radius, 1000 + c.added);
    EXPECT_EQ(objects[2].attrnum, 3);
    const double r = c.degrees * 3.14159265359 / 180;
    EXPECT_EQ(objects[3].x3, roundhalf(-1000 * std::sin(r)));
    EXPECT_EQ(objects[3].y3, roundhalf(1000 * std::cos(r)));
    // A full circle is moved but not turned: its start point stays to the right of the new centre.
    EXPECT_EQ(objects[3].x1, objects[3].x3 + 200);
    EXPECT_EQ(objects[3].radius, 200);
  }
}

// Three objects are marked, so a repetition that went on after the first failure would show three
// boxes instead of one.
TEST(Repeat, AFullStoreStopsTheRepetitionWithOneMessage) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  ScopedScriptedUi ui;
  for (int i = 0; i < 3; ++i) {
    appendObject(makePoint(i, i));
    lastopobj[i] = 1;
  }
  f.objnum = MAXOBJECTS;  // the rest of the store counts as full
  f.previewcursorx = 10;
  f.lastpastewin = 1;
  f.RedoClkfunc();
  EXPECT_EQ(f.objnum, MAXOBJECTS);
  EXPECT_EQ(ui->boxes().size(), 1u);
  // The marks live in a global array, so they are cleared by hand.
  std::fill_n(lastopobj, 3, 0);
}

TEST(Repeat, PastedParabolaIsRebuiltThroughItsMovedPoints) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  drawobject.SpineUsing3Points(0, 0, 1000, 1000, 2000, 0, 1, 0);
  ASSERT_EQ(f.objnum, 1);
  // A copy, so the comparisons below use the values from before the repetition.
  const CadObject src = objects[0];
  // Only x is displaced, so all three points must move by 5000 and the height of the third must
  // stay.
  f.previewcursorx = 5000;
  f.lastpasteseg = 1;
  f.RedoClkfunc();
  ASSERT_EQ(f.objnum, 2);
  EXPECT_EQ(objects[1].kind, KindSpline);
  EXPECT_EQ(objects[1].x1, src.x1 + 5000);
  EXPECT_EQ(objects[1].x2, src.x2 + 5000);
  EXPECT_EQ(objects[1].x3, src.x3 + 5000);
  EXPECT_EQ(objects[1].y3, src.y3);
  EXPECT_EQ(objects[1].attrnum, 0);
}
