// Continuous drawing and the move, copy, rotate and merge previews.
#include <gtest/gtest.h>

#include <cmath>

#include "app/form.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace previews_tests {
// Gives each test a fresh form in metric units that draws into a recording canvas. The destructor
// gives back the form's own canvas and switches continuous drawing off.
struct Fixture {
  TForm_Quorvik& f;
  TRecordingCanvas rec{400, 300, clWhite};
  Fixture() : f((freshMainForm(), *Form_Quorvik)) {
    f.metricfunc();
    f.TimerEvent();
    f.canvas = &rec;
  }
  ~Fixture() {
    f.canvas = &f.PaintBox1->Canvas();
    // The menu item belongs to the form, not to this fixture, so a tag left at 1 would keep
    // continuous drawing on for later users of the form.
    f.menuitem("Continuous1")->Tag = 0;
  }
  // Line mode with continuous drawing, its first point placed at pixel (10, 10).
  void startPath() {
    f.menuitem("Continuous1")->Tag = 1;
    f.drawline = f.oriset = 1;
    f.bandstartx = f.bandstarty = 10;
    // These values do not correspond to pixel 10, 10. They show whether the first segment keeps
    // the stored start point or works it out again from the band.
    objects[0].x1 = 111, objects[0].y1 = 222;
    f.linepointcount = 1;
  }
};

// Three events give two segments, because the middle one repeats the position. Each segment goes
// into the object store and also into the rout list.
TEST(Continuous, EachMoveStoresASegmentStartingAtThePreviousEnd) {
  for (uint8_t keepout : {0, 1}) {
    Fixture x;
    TForm_Quorvik& f = x.f;
    x.startPath();
    f.keepout = keepout;
    f.MseMovedfunc(40, 10);
    f.MseMovedfunc(40, 10);  // no motion: nothing added
    f.MseMovedfunc(60, 30);
    ASSERT_EQ(f.objnum, 2);
    ASSERT_EQ(f.tracecnt, 2);
    EXPECT_EQ(objects[0].x1, 111);
    EXPECT_EQ(objects[0].y1, 222);
    EXPECT_EQ(objects[1].x1, objects[0].x2);
    EXPECT_EQ(objects[1].y1, objects[0].y2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(objects[i].kind, KindLine);
      // In keep-out mode the segment gets the depth -1000000 in place of the depth of cut; the
      // diameter is the same in both modes.
      EXPECT_DOUBLE_EQ(objects[i].depth, keepout ? -1000000.0 : f.depthofcut);
      EXPECT_DOUBLE_EQ(objects[i].diameter, f.drilldiameter);
      // The rout entry must equal the object in full, with routindex leading from it to the object
      // and routedobj marking that object as routed.
      EXPECT_TRUE(sameRecord(routs[i], objects[i]));
      EXPECT_EQ(routindex[i], i);
      EXPECT_EQ(routedobj[i], 1);
    }
    // The band start has moved to the end of the last segment, which is where the next one will
    // begin.
    EXPECT_EQ(f.bandstartx, 60);
    EXPECT_EQ(x.rec.Pen.Width, f.drillpixels);
  }
}

TEST(Continuous, AtCapacityThePathStopsWithAWarning) {
  Fixture x;
  TForm_Quorvik& f = x.f;
  ScopedScriptedUi ui;
  x.startPath();
  // The count alone is raised to the limit and no records are filled in, so it goes back to 0 at
  // the end of the test.
  f.objnum = MAXOBJECTS;
  f.MseMovedfunc(40, 10);
  EXPECT_EQ(f.objnum, MAXOBJECTS);
  EXPECT_EQ(f.tracecnt, 0);
  // The start point is dropped as well, so further moves do not go on with the path.
  EXPECT_EQ(f.oriset, 0);
  EXPECT_EQ(ui->boxes().size(), 1u);
  f.objnum = 0;
}

TEST(CopyPreview, SelectedObjectsFollowTheCursorOthersStay) {
  Fixture x;
  TForm_Quorvik& f = x.f;
  appendObject(makeLine(100, 200, 300, 400));
  appendObject(makePoint(50, 60));
  appendObject(makeArc(1000, 1000, 500, 0, 324000));
  appendObject(makeLine(7, 8, 9, 10));  // not selected
  CadObject rs = makeLine(0, 0, 10, 0);
  rs.kind = KindRotatedSpline, rs.beginangle = 70, rs.endangle = 80;
  appendObject(rs);
  // Adds the parabola as the sixth object, which is why it is found at index 5 below.
  drawobject.SpineUsing3Points(0, 0, 1000, 1000, 2000, 0, 1, 0);
  const int32_t n = f.objnum;
  std::fill_n(selectedobj, n, 1);
  selectedobj[3] = 0;
  const CadObject par = objects[5];
  f.copyseg = f.copysegsel = f.pasteseg = f.drawline = f.oriset = 1;
  // The preview moves objects by the cursor position less these values, so starting from 0 makes
  // the first shift equal to the cursor position itself.
  f.previewlastx = 0, f.previewlasty = 0;
  f.MseMovedfunc(30, 40);
  EXPECT_EQ(f.copypreview, 1);
  const int32_t dx = f.previewcursorx, dy = f.previewcursory;
  // With a shift of 0 the position checks below would pass even if nothing had moved.
  ASSERT_NE(dx, 0);
  EXPECT_EQ(f.objnum, n);
  EXPECT_TRUE(sameRecord(objects[0], makeLine(100 + dx, 200 + dy, 300 + dx, 400 + dy)));
  EXPECT_TRUE(sameRecord(objects[1], makePoint(50 + dx, 60 + dy)));
  EXPECT_EQ(objects[2].x3, 1000 + dx);
  EXPECT_EQ(objects[2].radius, 500);
  EXPECT_TRUE(sameRecord(objects[3], makeLine(7, 8, 9, 10)));
  EXPECT_EQ(objects[4].beginangle, 70 + dx);
  EXPECT_EQ(objects[4].x2, 10);
  EXPECT_EQ(objects[5].kind, KindSpline);
  EXPECT_EQ(objects[5].x1, par.x1 + dx);
  EXPECT_EQ(objects[5].y3, par.y3 + dy);
  EXPECT_EQ(f.previewlastx, dx);
  // The next move moves by the difference only.
  f.MseMovedfunc(31, 40);
  // The total shift equals the new cursor position. Applying the full position again on top of the
  // first shift would put the point almost twice as far away.
  EXPECT_EQ(objects[1].x1, 50 + f.previewcursorx);
}

// With appendroutnext at 2 the elements before index 2 move. With -1 the ones from mergefirstrout
// to the end move, here indexes 1 and 2.
TEST(MergePreview, MovesTheRoutElementsOfTheMergedOrAppendedFile) {
  struct Case {
    int32_t appendroutnext, mergefirstrout;
    bool moved[3];
  } cases[] = {{2, 1, {true, true, false}}, {-1, 1, {false, true, true}}};
  for (const Case& c : cases) {
    Fixture x;
    TForm_Quorvik& f = x.f;
    for (int i = 0; i < 3; ++i) appendRout(makeLine(i, 0, i, 100));
    appendObject(makeLine(0, 0, 5, 5));
    selectedobj[0] = 1;
    f.appendroutnext = c.appendroutnext;
    f.mergefirstrout = c.mergefirstrout;
    f.copyseg = f.mergesel = f.pasteseg = f.drawline = f.oriset = 1;
    f.MseMovedfunc(30, 40);
    EXPECT_EQ(f.mergepreview, 1);
    const int32_t dx = f.previewcursorx;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(routs[i].x1, i + (c.moved[i] ? dx : 0)) << i;
    EXPECT_EQ(objects[0].x1, dx);
    EXPECT_EQ(f.tracecnt, 3);
  }
}

TEST(RotatePreview, TurnsAboutTheCentreToTheCursorAngle) {
  Fixture x;
  TForm_Quorvik& f = x.f;
  f.rotateseg = f.mirrorsegsel = f.pasteseg = f.drawline = f.oriset = 1;
  // This move supplies the machine coordinates of pixel 100, 100, which then serve as the centre
  // and as the base for placing the objects.
  f.MseMovedfunc(100, 100);  // nothing selected: finds the cursor point
  const int32_t cx = f.previewcursorx, cy = f.previewcursory;
  EXPECT_EQ(f.rotateangle, 0.0);
  f.rotatecenterx = cx, f.rotatecentery = cy;
  appendObject(makeLine(cx + 1000, cy, cx + 2000, cy));
  CadObject circle = makeArc(cx + 3000, cy, 400, 0, 1296000);
  // Both end points lie at angle 0, that is 400 to the right of the circle's centre, as the checks
  // after the turn expect them again.
  circle.x1 = circle.x2 = cx + 3400, circle.y1 = circle.y2 = cy;
  appendObject(circle);
  drawobject.SpineUsing3Points(cx - 2000, cy - 1000, cx - 1000, cy, cx, cy - 1000, 1, 0);
  ASSERT_EQ(f.objnum, 3);
  std::fill_n(selectedobj, 3, 1);

  f.MseMovedfunc(100, 160);  // straight along the y axis from the centre
  const double a = f.rotateangle;
  ASSERT_EQ(std::fabs(a), 90.0);
  // The sign of the angle depends on the direction of the y axis, so the expected positions are
  // written with s. The point 1000 to the right of the centre must end up s * 1000 along y.
  const int s = a > 0 ? 1 : -1;
  EXPECT_EQ(objects[0].x1, cx);
  EXPECT_EQ(objects[0].y1, cy + s * 1000);
  EXPECT_EQ(objects[0].y2, cy + s * 2000);
  // A full circle keeps its angles, its end points at angle 0 of the new centre.
  EXPECT_EQ(objects[1].x3, cx);
  EXPECT_EQ(objects[1].y3, cy + s * 3000);
  EXPECT_EQ(objects[1].x1, cx + 400);
  EXPECT_EQ(objects[1].y1, objects[1].y3);
  EXPECT_EQ(objects[1].endangle, 1296000);
  // A parabola becomes a rotated one turned by the step.
  EXPECT_EQ(objects[2].kind, KindRotatedSpline);
  // The turn is stored in arc seconds in the radius field: 90 * 3600 = 324000, with the sign of
  // the angle.
  EXPECT_EQ(objects[2].radius, s * 324000);
  EXPECT_EQ(f.objnum, 3);

  // The cursor on the centre turns everything back to angle 0.
  f.MseMovedfunc(100, 100);
  EXPECT_EQ(f.rotateangle, 0.0);
  EXPECT_EQ(objects[0].x1, cx + 1000);
  EXPECT_EQ(objects[0].y1, cy);
  EXPECT_EQ(objects[2].radius, 0);
}

}  // namespace previews_tests
