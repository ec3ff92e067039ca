// Arcs and parabolas through three points, and breaking curves.
#include "app/numbers.h"
#include "display_fixture.h"

namespace {
const std::string arcMessage = "box|      Warning !|Invalid circle points.|OK";
const std::string parabolaMessage = "box|      Warning !|Invalid parabolic points.|OK";
}  // namespace

TEST_F(DisplayTest, ArcThroughThreePoints) {
  struct Case {
    double x1, y1, x2, y2, x3, y3;
    int begin, end, sx, sy, ex, ey;
  } cases[] = {
      // Centre (0, 0), radius 1000, through the bottom (y grows downward).
      {-1000, 0, 0, 1000, 1000, 0, 0, 648000, 1000, 0, -1000, 0},
      // Through the -x axis: 170, 180, -170 degrees gives the reversed arc.
      {-984.807753, 173.648178, -1000, 0, -984.807753, -173.648178, 612000, 684000, -985, 174, -985, -174},
  };
  for (const Case& c : cases) {
    objects[0].diameter = 0.5, objects[0].depth = 0.2;
    drawobject.ArcUsing3Points(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 1);
    ASSERT_EQ(arcfailed, 0);
    ASSERT_EQ(f()->objnum, 1);
    const CadObject& a = objects[0];
    EXPECT_EQ(a.kind, KindArc);
    EXPECT_EQ(a.x3, 0);
    EXPECT_EQ(a.y3, 0);
    EXPECT_EQ(a.radius, 1000);
    EXPECT_EQ(a.beginangle, c.begin);
    EXPECT_EQ(a.endangle, c.end);
    EXPECT_EQ(a.x1, c.sx);
    EXPECT_EQ(a.y1, c.sy);
    EXPECT_EQ(a.x2, c.ex);
    EXPECT_EQ(a.y2, c.ey);
    EXPECT_EQ(a.diameter, 0.5);  // the caller's slot fields stay
    EXPECT_FALSE(rec->ops("LineTo").empty());
    f()->objnum = 0;
  }
  EXPECT_TRUE(ui->boxes().empty());

  // Given in cm: the whole arc is converted, then checked in MachineUnit.
  const int32_t cm = roundhalf(conv.cmtomach);
  drawobject.ArcUsing3Points(-1, 0, 0, 1, 1, 0, 0);
  ASSERT_EQ(arcfailed, 0);
  const CadObject& u = objects[0];
  EXPECT_EQ(u.radius, cm);
  EXPECT_EQ(u.beginangle, 0);
  EXPECT_EQ(u.endangle, 648000);
  EXPECT_EQ(u.x1, cm);
  EXPECT_EQ(u.x2, -cm);
  EXPECT_EQ(u.y2, 0);
}

TEST_F(DisplayTest, ArcFailuresReportAndAddNothing) {
  struct Case {
    double x1, y1, x2, y2, x3, y3;
  } cases[] = {
      {0, 0, 1000, 1000, 2000, 2000},  // collinear
      {0, 0, 0, 0, 500, 300},          // two equal points
      {0, 50, 500, 50, 900, 50},       // one height
      // Nearly collinear: the circle is too large for the stored integers,
      // so its end points miss the given ones.
      {0, 0, 1000000, 1, 2000000, 0},
  };
  for (const Case& c : cases) {
    drawobject.ArcUsing3Points(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 1);
    EXPECT_EQ(arcfailed, 1);
    EXPECT_EQ(refocus, 1);
    EXPECT_EQ(f()->objnum, 0);
    EXPECT_EQ(objects[0].kind, KindEmpty);
    arcfailed = 0, refocus = 0;
  }
  EXPECT_EQ(ui->boxes(), std::vector<std::string>(4, arcMessage));
  // Silent during a live preview, but still flagged.
  f()->rotatepreview = 1;
  drawobject.ArcUsing3Points(0, 0, 1000, 1000, 2000, 2000, 1);
  EXPECT_EQ(arcfailed, 1);
  EXPECT_EQ(ui->boxes().size(), 4u);
}

TEST_F(DisplayTest, ParabolaThroughThreePoints) {
  // y = 0.001 x^2, given in either order.
  drawobject.SpineUsing3Points(2000, 4000, 1000, 1000, 0, 0, 1, 0);
  ASSERT_EQ(splinefailed, 0);
  const CadObject& p = objects[0];
  EXPECT_EQ(p.kind, KindSpline);
  EXPECT_EQ(p.x1, 0);  // ordered by abscissa
  EXPECT_EQ(p.x2, 2000);
  EXPECT_EQ(p.x3, 1000);
  EXPECT_NEAR(p.coefa, 0.001, 1e-12);
  EXPECT_NEAR(p.coefb, 0, 1e-9);
  EXPECT_NEAR(p.coefc, 0, 1e-6);
  EXPECT_TRUE(rec->log.empty());  // not drawn here

  // The rout element keeps the caller's order.
  drawobject.RoutSpineUsing3Points(2000, 4000, 1000, 1000, 0, 0, 1, 0);
  ASSERT_EQ(routsplinefailed, 0);
  EXPECT_EQ(f()->tracecnt, 1);
  EXPECT_EQ(routs[0].x1, 2000);
  EXPECT_EQ(routs[0].y1, 4000);
  EXPECT_NEAR(routs[0].coefa, 0.001, 1e-12);

  // Horizontal: stored turned by -90 degrees about its vertex.
  drawobject.SpineUsing3Points(0, 0, 1000, 1000, 4000, 2000, 1, 1);
  ASSERT_EQ(splinefailed, 0);
  const CadObject& h = objects[1];
  EXPECT_EQ(h.kind, KindRotatedSpline);
  EXPECT_EQ(h.radius, -324000);
  EXPECT_EQ(h.beginangle, 0);
  EXPECT_EQ(h.endangle, 0);
  EXPECT_EQ(h.x1, -2000);
  EXPECT_EQ(h.y1, 4000);
  EXPECT_EQ(h.x3, -1000);
  EXPECT_EQ(h.y3, 1000);
  EXPECT_EQ(h.x2, 0);
  EXPECT_EQ(h.y2, 0);
  EXPECT_NEAR(h.coefa, 0.001, 1e-12);
  EXPECT_EQ(f()->objnum, 2);

  // Given in cm: the points are converted before the fit.
  const double cm = conv.cmtomach;
  drawobject.SpineUsing3Points(0, 0, 1, 1, 2, 4, 0, 0);
  ASSERT_EQ(splinefailed, 0);
  EXPECT_EQ(objects[2].x2, roundhalf(2 * cm));
  EXPECT_EQ(objects[2].y2, roundhalf(4 * cm));
  EXPECT_EQ(objects[2].x3, roundhalf(cm));
  EXPECT_NEAR(objects[2].coefa, 1.0 / cm, 1e-7);
  f()->objnum = 2;

  // Collinear points with different x and y make a straight parabola.
  drawobject.SpineUsing3Points(0, 0, 1000, 500, 2000, 1000, 1, 0);
  ASSERT_EQ(splinefailed, 0);
  EXPECT_EQ(objects[2].kind, KindSpline);
  EXPECT_NEAR(objects[2].coefa, 0, 1e-15);
  EXPECT_NEAR(objects[2].coefb, 0.5, 1e-12);
}

TEST_F(DisplayTest, ParabolaFailures) {
  f()->copypreview = 1;
  // Equal abscissas: the message even during a preview.
  drawobject.SpineUsing3Points(0, 0, 0, 1000, 2000, 4000, 1, 0);
  EXPECT_EQ(splinefailed, 1);
  EXPECT_EQ(ui->boxes(), std::vector<std::string>{parabolaMessage});
  // Three equal heights: the object fails silently during a preview...
  splinefailed = 0;
  drawobject.SpineUsing3Points(0, 500, 1000, 500, 2000, 500, 1, 0);
  EXPECT_EQ(splinefailed, 1);
  EXPECT_EQ(objects[0].kind, KindEmpty);
  EXPECT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(f()->objnum, 0);
  // ...while the rout element accepts them as a straight one.
  drawobject.RoutSpineUsing3Points(0, 500, 1000, 500, 2000, 500, 1, 0);
  EXPECT_EQ(routsplinefailed, 0);
  EXPECT_EQ(routs[0].coefa, 0);
  EXPECT_EQ(routs[0].coefb, 0);
}

TEST_F(DisplayTest, ConstructionsRefuseAtCapacity) {
  f()->objnum = MAXOBJECTS;
  f()->tracecnt = MAXOBJECTS;
  drawobject.ArcUsing3Points(-1000, 0, 0, 1000, 1000, 0, 1);
  EXPECT_EQ(arcfailed, 1);
  drawobject.SpineUsing3Points(0, 0, 1000, 1000, 2000, 4000, 1, 0);
  EXPECT_EQ(splinefailed, 1);
  drawobject.RoutSpineUsing3Points(0, 0, 1000, 1000, 2000, 4000, 1, 0);
  EXPECT_EQ(routsplinefailed, 1);
  EXPECT_EQ(f()->objnum, MAXOBJECTS);
  EXPECT_EQ(f()->tracecnt, MAXOBJECTS);
  ASSERT_EQ(ui->boxes().size(), 3u);
  EXPECT_NE(ui->boxes()[0].find("100000"), std::string::npos);

  // Breaking needs room for the second piece.
  f()->objnum = MAXOBJECTS - 1;
  objects[MAXOBJECTS - 2] = makeArc(0, 0, 1000, 0, 1296000);
  f()->breakobj = MAXOBJECTS - 2;
  EXPECT_FALSE(drawobject.ArcsFromIntersection(0, -1000, 0));
  EXPECT_EQ(f()->objnum, MAXOBJECTS - 1);
  EXPECT_TRUE(drawobject.ArcsFromIntersection(0, -1000, 1));  // the source's place is reused
  EXPECT_EQ(f()->objnum, MAXOBJECTS);
}

TEST_F(DisplayTest, BreakingACircleAtMinus90) {
  add(makeLine(0, 0, 10, 10));
  CadObject circle = makeArc(5000, 5000, 1000, 0, 1296000);
  circle.diameter = 0.6, circle.depth = 0.25, circle.attrnum = 7;
  f()->breakobj = add(circle);
  add(makeLine(20, 20, 30, 30));
  // Too close to the start point: refused.
  EXPECT_FALSE(drawobject.ArcsFromIntersection(5991, 5009, 1));
  EXPECT_EQ(f()->objnum, 3);
  EXPECT_TRUE(drawobject.ArcsFromIntersection(5000, 4000, 1));
  ASSERT_EQ(f()->objnum, 4);
  EXPECT_EQ(objects[1].kind, KindLine);  // the later objects moved up
  const CadObject& p1 = objects[2];
  const CadObject& p2 = objects[3];
  EXPECT_EQ(p1.beginangle, 0);
  EXPECT_EQ(p1.endangle, 972000);
  EXPECT_EQ(p2.beginangle, 972000);
  EXPECT_EQ(p2.endangle, 1296000);
  EXPECT_EQ(p1.x2, 5000);
  EXPECT_EQ(p1.y2, 4000);
  EXPECT_EQ(p2.x1, 5000);
  EXPECT_EQ(p2.y1, 4000);
  EXPECT_EQ(p1.diameter, 0.6);
  EXPECT_EQ(p2.depth, 0.25);
  EXPECT_EQ(p1.attrnum, 0);

  // Keeping the source: two more records behind it.
  f()->breakobj = 2;
  EXPECT_TRUE(drawobject.ArcsFromIntersection(5000, 6000, 0));
  EXPECT_EQ(f()->objnum, 6);
  // An arc from 10 to 80 degrees broken at 120 degrees: refused.
  f()->breakobj = add(makeArc(5000, 5000, 1000, 36000, 288000));
  EXPECT_FALSE(drawobject.ArcsFromIntersection(4500, 5866, 1));
  EXPECT_EQ(f()->objnum, 7);
}

TEST_F(DisplayTest, BreakingParabolas) {
  CadObject p = emptyobject;
  p.kind = KindSpline;
  p.x1 = -2000, p.y1 = 4000, p.x3 = 0, p.y3 = 0, p.x2 = 2000, p.y2 = 4000;
  p.coefa = 0.001;
  f()->breakobj = add(p);
  EXPECT_TRUE(drawobject.SplinesFromIntersection(0, 0, 1));
  ASSERT_EQ(f()->objnum, 2);
  EXPECT_EQ(objects[0].x3, -1000);
  EXPECT_EQ(objects[0].y3, 1000);
  EXPECT_EQ(objects[1].x3, 1000);
  EXPECT_EQ(objects[1].y3, 1000);
  EXPECT_EQ(objects[1].coefa, 0.001);

  // A straight segment in its own frame cannot be broken.
  CadObject flat = p;
  flat.y1 = flat.y2 = flat.y3 = 0;
  flat.coefa = 0;
  f()->objnum = 0;
  f()->breakobj = add(flat);
  EXPECT_FALSE(drawobject.SplinesFromIntersection(0, 0, 1));

  // A rotated parabola's pieces keep its frame and attribute.
  CadObject r = p;
  r.kind = KindRotatedSpline;
  r.radius = -324000, r.beginangle = 10000, r.endangle = 8000, r.attrnum = 5;
  f()->objnum = 0;
  f()->breakobj = add(r);
  EXPECT_TRUE(drawobject.RotatedSplinesFromIntersection(0, 0));
  ASSERT_EQ(f()->objnum, 2);
  EXPECT_EQ(objects[0].attrnum, 5);
  EXPECT_EQ(objects[1].beginangle, 10000);
  EXPECT_EQ(objects[0].x2, 0);
  EXPECT_EQ(objects[1].x1, 0);
  EXPECT_EQ(objects[0].x3, -1000);
}
