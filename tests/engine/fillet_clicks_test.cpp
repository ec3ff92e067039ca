// The fillet: corners of two lines, a line and an arc, a line and a
// parabola; refusals leave the drawing and its routs as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/numbers.h"
#include "engine/point_resolution.h"
#include "engine_fixture.h"
#include "geometry/convcl.h"
#include "toolpath/pocket_form.h"

namespace {

constexpr int32_t CM = 5669;  // one centimetre, machine units (rounded)

struct FilletClicks : EngineFixture {
  engine::MachinePoint corner;
  FilletClicks() {
    if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
    Form_Pocket->PocketOp = 4;
    f.offsetauto = 1;
    f.filletradius = 1.0;
    f.snapon = 0;
    corner = engine::viewToMachine(engine::clickView(f, 300, 300));
  }
  ~FilletClicks() { Form_Pocket->PocketOp = -1; }
  CadObject line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    CadObject o = emptyobject;
    o.kind = KindLine;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    return o;
  }
  // A click at the machine point (dx, dy) cm from the corner.
  void clickAt(double dx, double dy) {
    const engine::ScreenPoint p =
        engine::machineToScreen(f, {roundhalf(corner.x + dx * conv.cmtomach), roundhalf(corner.y + dy * conv.cmtomach)});
    click(p.x, p.y);
  }
  std::vector<CadObject> snapshot() const { return {objects, objects + f.objnum}; }
};

void expectSame(const std::vector<CadObject>& before, int32_t objnum) {
  ASSERT_EQ(objnum, int32_t(before.size()));
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(sameRecord(objects[i], before[i])) << i;
}

}  // namespace

TEST(FilletClick, TwoLinesAtARightAngleGetAQuarterArc) {
  FilletClicks x;
  const int32_t cx = x.corner.x, cy = x.corner.y, L = roundhalf(10 * conv.cmtomach);
  x.add(x.line(cx, cy, cx + L, cy));
  x.add(x.line(cx, cy + L, cx, cy));  // ends where the first one starts
  x.clickAt(0.3, 0.2);
  ASSERT_EQ(x.f.objnum, 3);
  EXPECT_TRUE(x.user->boxes().empty());
  EXPECT_NEAR(objects[0].x1, cx + CM, 1);
  EXPECT_EQ(objects[0].x2, cx + L);
  EXPECT_NEAR(objects[1].y2, cy + CM, 1);
  EXPECT_EQ(objects[1].y1, cy + L);
  const CadObject& arc = objects[2];
  EXPECT_EQ(arc.kind, KindArc);
  EXPECT_NEAR(arc.radius, CM, 1);
  EXPECT_NEAR(arc.x3, cx + CM, 1);
  EXPECT_NEAR(arc.y3, cy + CM, 1);
  EXPECT_NEAR(std::abs(arc.endangle - arc.beginangle), 90 * 3600, 40);
  EXPECT_EQ(routedobj[2], 0);
}

TEST(FilletClick, AFailedFilletLeavesDrawingAndRoutsAsTheyWere) {
  // Click outside the corner; a radius so small that the tangent points
  // fall on the corner.
  const struct {
    double radius, dx, dy;
    const char* message;
  } rows[] = {
      {1.0, -0.2, -0.2, "Move the mouse on the inside of the line intersection"},
      {0.0005, 0.3, 0.2, "The snap object end point is too close"},
  };
  for (const auto& r : rows) {
    FilletClicks x;
    x.f.filletradius = r.radius;
    const int32_t cx = x.corner.x, cy = x.corner.y, L = roundhalf(10 * conv.cmtomach);
    x.add(x.line(cx, cy, cx + L, cy));
    x.add(x.line(cx, cy, cx, cy + L));  // drawn the other way: turned round by the search
    for (int32_t i = 0; i < 2; ++i) routs[i] = objects[i], routedobj[i] = 1, routindex[i] = i;
    x.f.tracecnt = 2;
    const std::vector<CadObject> before = x.snapshot();
    const int undo = x.f.undoslot;
    x.clickAt(r.dx, r.dy);
    expectSame(before, x.f.objnum);
    EXPECT_EQ(x.f.tracecnt, 2) << r.message;
    for (int32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(routedobj[i], 1);
      EXPECT_EQ(routindex[i], i);
    }
    ASSERT_EQ(x.user->boxes().size(), 1u) << r.message;
    EXPECT_NE(x.user->boxes()[0].find(r.message), std::string::npos) << x.user->boxes()[0];
    EXPECT_NE(x.f.undoslot, undo);
    EXPECT_EQ(x.f.offsetauto, 1);
  }
}

TEST(FilletClick, AFreeEndChangesNothing) {
  FilletClicks x;
  const int32_t cx = x.corner.x, cy = x.corner.y;
  x.add(x.line(cx, cy, cx + 10 * CM, cy));
  const std::vector<CadObject> before = x.snapshot();
  x.clickAt(0.2, 0.1);
  expectSame(before, x.f.objnum);
  EXPECT_TRUE(x.user->boxes().empty());
}

TEST(FilletClick, LineAndCurveGiveOneFilletWhicheverIsClicked) {
  // The curve leaves the corner upward and bends to the left; the line runs
  // to the right. Each row clicks once near the line, once near the curve.
  for (int kind : {KindArc, KindSpline}) {
    std::vector<CadObject> results[2];
    for (int clickCurve = 0; clickCurve < 2; ++clickCurve) {
      FilletClicks x;
      const int32_t cx = x.corner.x, cy = x.corner.y;
      x.add(x.line(cx, cy, cx + 10 * CM, cy));
      CadObject c = emptyobject;
      if (kind == KindArc) {
        c.kind = KindArc;
        c.x3 = cx - 5 * CM, c.y3 = cy, c.radius = 5 * CM;
        c.beginangle = 0, c.endangle = 90 * 3600;
        c.x1 = cx, c.y1 = cy, c.x2 = cx - 5 * CM, c.y2 = cy + 5 * CM;
      } else {
        // y = cy + (cx - x) + a (cx - x)^2 through the corner, slope -1 there.
        const double a = 0.000002, X = cx, Y = cy;
        c.kind = KindSpline;
        c.coefa = a, c.coefb = -1 - 2 * a * X, c.coefc = Y + X + a * X * X;
        const auto y = [&](double v) { return roundhalf(c.coefa * v * v + c.coefb * v + c.coefc); };
        c.x1 = cx - 5 * CM, c.y1 = y(c.x1), c.x2 = cx, c.y2 = cy;
        c.x3 = cx - 2 * CM, c.y3 = y(c.x3);
      }
      x.add(c);
      if (clickCurve) x.clickAt(kind == KindArc ? -0.01 : -0.25, 0.3);
      else x.clickAt(0.5, 0.2);
      EXPECT_TRUE(x.user->boxes().empty()) << kind << " " << (x.user->boxes().empty() ? "" : x.user->boxes()[0]);
      ASSERT_EQ(x.f.objnum, 3) << kind << " " << clickCurve;
      EXPECT_EQ(objects[2].kind, KindArc);
      EXPECT_NEAR(objects[2].radius, CM, kind == KindArc ? 2 : 60);  // a parabola is met through its chord
      EXPECT_EQ(objects[1].kind, kind);  // the curve keeps its index
      // The line now ends at the first tangent point, the curve at the second.
      EXPECT_EQ(objects[0].x2, cx + 10 * CM);
      results[clickCurve] = x.snapshot();
    }
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_TRUE(sameRecord(results[0][i], results[1][i])) << kind << " object " << i;
  }
}

TEST(FilletClick, ALineAndAnArcWhoseEndsLieAUnitApartMeet) {
  // The line's end rounded on its own, the arc's from its centre and angle:
  // a unit or two apart, the corner is filleted as if they were one point,
  // whichever object is clicked. Row 0 meets exactly: the reference.
  const struct {
    int32_t dx, dy;
    bool clickArc;
  } rows[] = {{0, 0, false}, {1, 0, false}, {0, -1, false}, {-1, 1, true}, {2, 0, true}};
  std::vector<CadObject> reference;
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.dx) + " " + std::to_string(r.dy) + (r.clickArc ? " arc" : " line"));
    FilletClicks x;
    const int32_t cx = x.corner.x, cy = x.corner.y;
    x.add(x.line(cx + r.dx, cy + r.dy, cx + 10 * CM, cy));
    CadObject c = emptyobject;
    c.kind = KindArc;
    c.x3 = cx - 5 * CM, c.y3 = cy, c.radius = 5 * CM;
    c.beginangle = 0, c.endangle = 90 * 3600;
    c.x1 = cx, c.y1 = cy, c.x2 = cx - 5 * CM, c.y2 = cy + 5 * CM;
    x.add(c);
    if (r.clickArc) x.clickAt(-0.01, 0.3);
    else x.clickAt(0.5, 0.2);
    EXPECT_TRUE(x.user->boxes().empty());
    EXPECT_EQ(x.f.objnum, 3);
    if (x.f.objnum != 3) continue;
    EXPECT_EQ(objects[2].kind, KindArc);
    if (reference.empty()) {
      reference = x.snapshot();
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      const CadObject &a = objects[i], &b = reference[i];
      for (const auto& [p, q] : {std::pair{a.x1, b.x1}, std::pair{a.y1, b.y1}, std::pair{a.x2, b.x2},
                                 std::pair{a.y2, b.y2}, std::pair{a.x3, b.x3}, std::pair{a.y3, b.y3},
                                 std::pair{a.radius, b.radius}})
        EXPECT_NEAR(p, q, 3) << "object " << i;
    }
  }
}

TEST(FilletClick, TwoArcsAreFilletedOnlyOnTheInnerSideOfTheClickedArc) {
  // The first arc comes up to the corner from below, the second leaves it
  // to the left; the corner lies inside the first arc's circle.
  const struct {
    double dx, dy;
    bool made;
  } rows[] = {{-0.15, -0.5, true}, {0.15, -0.5, false}};
  for (const auto& r : rows) {
    FilletClicks x;
    const int32_t cx = x.corner.x, cy = x.corner.y, R = 5 * CM;
    CadObject a = emptyobject, b = emptyobject;
    a.kind = b.kind = KindArc;
    a.x3 = cx - R, a.y3 = cy, a.radius = R, a.beginangle = -90 * 3600, a.endangle = 0;
    a.x1 = cx - R, a.y1 = cy - R, a.x2 = cx, a.y2 = cy;
    b.x3 = cx, b.y3 = cy + R, b.radius = R, b.beginangle = 180 * 3600, b.endangle = 270 * 3600;
    b.x1 = cx - R, b.y1 = cy + R, b.x2 = cx, b.y2 = cy;
    x.add(a);
    x.add(b);
    const std::vector<CadObject> before = x.snapshot();
    x.clickAt(r.dx, r.dy);
    if (r.made) {
      ASSERT_EQ(x.f.objnum, 3) << (x.user->boxes().empty() ? "" : x.user->boxes()[0]);
      EXPECT_NEAR(objects[2].radius, CM, 2);
      // Both arcs keep their index and end at the fillet's ends.
      EXPECT_EQ(objects[0].x1, a.x1);
      EXPECT_EQ(objects[1].x1, b.x1);
      const CadObject& f = objects[2];
      const bool joined = (std::abs(f.x1 - objects[0].x2) <= 1 && std::abs(f.x2 - objects[1].x2) <= 1) ||
                          (std::abs(f.x2 - objects[0].x2) <= 1 && std::abs(f.x1 - objects[1].x2) <= 1);
      EXPECT_TRUE(joined);
    } else {
      expectSame(before, x.f.objnum);
      ASSERT_EQ(x.user->boxes().size(), 1u);
      EXPECT_NE(x.user->boxes()[0].find("inside of the arcs intersection"), std::string::npos);
    }
  }
}

TEST(FilletClick, ARotatedParabolaGivesTheFilletOfTheSameCurveDrawnPlain) {
  // The same curve as a plain parabola and as a parabola in its own frame
  // about the origin, carried to the corner by its translation.
  CadObject results[2][3];
  for (int rotated = 0; rotated < 2; ++rotated) {
    FilletClicks x;
    const int32_t cx = x.corner.x, cy = x.corner.y;
    x.add(x.line(cx, cy, cx + 10 * CM, cy));
    const double a = 0.000002;
    CadObject c = emptyobject;
    c.kind = rotated ? KindRotatedSpline : KindSpline;
    // Own frame: y = a x^2 - x through (0, 0), the corner.
    const double X = rotated ? 0 : cx, Y = rotated ? 0 : cy;
    c.coefa = a, c.coefb = -1 - 2 * a * X, c.coefc = Y + X + a * X * X;
    const auto y = [&](double v) { return roundhalf(c.coefa * v * v + c.coefb * v + c.coefc); };
    c.x1 = roundhalf(X) - 5 * CM, c.y1 = y(c.x1), c.x2 = roundhalf(X), c.y2 = roundhalf(Y);
    c.x3 = roundhalf(X) - 2 * CM, c.y3 = y(c.x3);
    if (rotated) c.radius = 0, c.beginangle = cx, c.endangle = cy;
    x.add(c);
    x.clickAt(0.5, 0.2);
    ASSERT_EQ(x.f.objnum, 3) << (x.user->boxes().empty() ? "" : x.user->boxes()[0]);
    EXPECT_EQ(objects[1].kind, c.kind);
    for (int i = 0; i < 3; ++i) results[rotated][i] = objects[i];
  }
  EXPECT_TRUE(sameRecord(results[0][0], results[1][0]));  // the line
  EXPECT_TRUE(sameRecord(results[0][2], results[1][2]));  // the fillet arc
  // The parabola piece keeps the far end, in its own frame.
  EXPECT_EQ(results[1][1].x1 + results[1][1].beginangle, results[0][1].x1);
  EXPECT_EQ(results[1][1].x2 + results[1][1].beginangle, results[0][1].x2);
}
