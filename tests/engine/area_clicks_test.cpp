// Area and centroid of closed contours: the polygon walk against Shapely,
// and the clicks that measure a square, a circle and a contour of a line
// and an arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/numbers.h"
#include "engine/point_resolution.h"
#include "engine_fixture.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "preview3d/rendering3d_form.h"
#include "toolpath/area.h"
#include "toolpath/pocket_form.h"

TEST(AreaWalk, MatchesShapelyOnRandomPolygonsInAnyOrder) {
  std::ifstream in(fixturePath("area_polygons.txt"));
  ASSERT_TRUE(in.good());
  std::string text;
  int polygons = 0;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream s(text);
    int n;
    s >> n;
    std::vector<std::pair<int, int>> p(n);
    for (auto& [x, y] : p) s >> x >> y;
    double area, cx, cy;
    s >> area >> cx >> cy;
    // The segments as a user clicks them: shuffled, some drawn backwards.
    std::vector<area::Segment> segs;
    for (int i = 0; i < n; ++i) {
      const auto a = p[i], b = p[(i + 1) % n];
      segs.push_back(i % 3 == 1 ? area::Segment{b.first, b.second, a.first, a.second}
                                : area::Segment{a.first, a.second, b.first, b.second});
    }
    std::rotate(segs.begin(), segs.begin() + n / 2, segs.end());
    std::reverse(segs.begin() + 1, segs.end());
    const auto chain = area::closedChain(segs);
    ASSERT_TRUE(chain.has_value()) << text;
    ASSERT_EQ(int(chain->size()), n);
    std::vector<area::Vertex> cm;
    for (const area::Vertex& v : *chain) cm.push_back({v.x * conv.machtocm, v.y * conv.machtocm});
    EXPECT_NEAR(std::fabs(area::signedArea(cm)), area, 1e-9 * area) << polygons;
    const area::Vertex c = area::centroid(cm);
    EXPECT_NEAR(c.x, cx, 1e-7) << polygons;
    EXPECT_NEAR(c.y, cy, 1e-7) << polygons;
    ++polygons;
  }
  EXPECT_GE(polygons, 30);
}

TEST(AreaWalk, RefusesWhatIsNotOneClosedContour) {
  using S = area::Segment;
  const std::vector<std::vector<S>> open = {
      {},
      {{0, 0, 10, 0}, {10, 0, 0, 0}},                                  // two vertices
      {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}},               // open
      {{0, 0, 10, 0}, {10, 0, 0, 10}, {0, 10, 0, 0}, {50, 50, 60, 50}},  // a stray segment
      {{0, 0, 10, 0}, {10, 0, 0, 10}, {0, 10, 0, 0}, {0, 0, 10, 0}},   // a segment twice
  };
  for (std::size_t i = 0; i < open.size(); ++i) EXPECT_FALSE(area::closedChain(open[i]).has_value()) << i;
}

namespace {
// The number of a result box.
double shown(const TEdit* e) { return std::stod(e->Text().substr(e->Text().find("= ") + 2)); }

struct AreaClicks : EngineFixture {
  AreaClicks() {
    if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
    if (!Form_3DRendering) Form_3DRendering = new TForm_3DRendering();
    Form_Pocket->PocketOp = 10;
    TForm_3DRendering& r = *Form_3DRendering;
    r.areasegcount = r.areafirstseg = 0;
    r.areasum = r.areamomentx = r.areamomenty = 0;
    r.areamarkerobj = -1;
    f.offsetauto = 1;
    f.snapon = 0;
    origin = engine::viewToMachine(engine::clickView(f, 300, 300));
  }
  ~AreaClicks() { Form_Pocket->PocketOp = -1; }
  engine::MachinePoint origin;
  int32_t line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    CadObject o = emptyobject;
    o.kind = KindLine;
    o.x1 = origin.x + x1, o.y1 = origin.y + y1, o.x2 = origin.x + x2, o.y2 = origin.y + y2;
    add(o);
    return f.objnum - 1;
  }
  // A click on the middle of a line, or on an arc at angle 45 degrees.
  void clickOn(int32_t i) {
    const CadObject& o = objects[i];
    engine::MachinePoint m{(o.x1 + o.x2) / 2, (o.y1 + o.y2) / 2};
    if (o.kind == KindArc) {
      const double a = (o.beginangle + o.endangle) / 2.0 / 3600 * 3.14159265359 / 180;
      m = {roundhalf(o.x3 + o.radius * std::cos(a)), roundhalf(o.y3 + o.radius * std::sin(a))};
    }
    const engine::ScreenPoint p = engine::machineToScreen(f, m);
    click(p.x, p.y);
    ASSERT_EQ(f.nearestobj, i);
  }
};
}  // namespace

TEST(AreaClick, AOneInchSquareInBothUnitsAndItsCentroidPoint) {
  for (int metric : {1, 0}) {
    AreaClicks x;
    const int32_t s = 14400;  // one inch
    const int32_t sides[4] = {x.line(0, 0, s, 0), x.line(s, s, s, 0), x.line(s, s, 0, s), x.line(0, 0, 0, s)};
    conv.metric = metric;
    for (int k = 0; k < 3; ++k) x.clickOn(sides[k]);
    EXPECT_EQ(x.f.objnum, 4);  // lines add no chords
    EXPECT_EQ(x.tip(), "TIP : 'click on the next segment of a closed POLYGONE'");
    x.clickOn(sides[3]);
    conv.metric = 1;
    EXPECT_EQ(x.f.Edit12->Text(), metric ? "Loc Area cm² = 6.45160" : "Loc Area in² = 1.00000");
    const double half = 7200 * conv.machtocm;
    EXPECT_EQ(x.f.Edit13->Text(), "Loc Cx = " + FloatToStrF(metric ? (x.origin.x * conv.machtocm + half)
                                                                  : (x.origin.x / 14400.0 + 0.5), 7, 5));
    ASSERT_EQ(x.f.objnum, 5);
    EXPECT_EQ(objects[4].kind, KindPoint);
    EXPECT_EQ(objects[4].x1, x.origin.x + 7200);
    EXPECT_EQ(objects[4].y1, x.origin.y + 7200);
    EXPECT_EQ(Form_3DRendering->areasegcount, 0);
    EXPECT_EQ(x.tip(), "TIP : 'click on the first segment of a closed POLYGONE'");
  }
}

TEST(AreaClick, AFullCircleIsTwentyFourChords) {
  AreaClicks x;
  const int32_t R = 30000;
  CadObject c = emptyobject;
  c.kind = KindArc;
  c.x3 = x.origin.x, c.y3 = x.origin.y, c.radius = R;
  c.x1 = c.x2 = x.origin.x + R, c.y1 = c.y2 = x.origin.y;
  c.beginangle = 0, c.endangle = 1296000;
  x.add(c);
  x.clickOn(0);
  const double rc = R * conv.machtocm;
  ASSERT_EQ(x.f.objnum, 2);  // the chords are gone, the centroid point stays
  EXPECT_NEAR(shown(x.f.Edit12), 12 * rc * rc * std::sin(15 * M_PI / 180), 2e-3);  // not pi r²

}

TEST(AreaClick, ALineThenAnArcDoesNotCloseEarly) {
  // A line, then a quarter arc from its end: more than two segments that
  // touch the first line, yet no closed contour until the closing line.
  AreaClicks y;
  const int32_t R = 30000;
  const int32_t l = y.line(0, 0, R, 0);
  CadObject q = emptyobject;
  q.kind = KindArc;
  q.x3 = y.origin.x, q.y3 = y.origin.y, q.radius = R;
  q.x1 = y.origin.x + R, q.y1 = y.origin.y, q.x2 = y.origin.x, q.y2 = y.origin.y + R;
  q.beginangle = 0, q.endangle = 90 * 3600;
  y.add(q);
  const int32_t closing = y.line(0, R, 0, 0);
  y.clickOn(l);
  y.clickOn(1);
  EXPECT_EQ(y.f.objnum, 3 + 6);  // the quarter as six chords, still there
  EXPECT_EQ(Form_3DRendering->areasegcount, 7);
  y.clickOn(1);  // the same arc again adds nothing
  EXPECT_EQ(y.f.objnum, 9);
  y.clickOn(closing);
  EXPECT_EQ(y.f.objnum, 4);
  const double sector = 0.5 * (R * conv.machtocm) * (R * conv.machtocm) * 6 * std::sin(15 * M_PI / 180);
  EXPECT_NEAR(shown(y.f.Edit12), sector, 1e-3);
}
