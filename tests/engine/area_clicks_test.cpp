// Area and centroid of closed contours: the polygon walk against Shapely,
// and the clicks that measure a square, a circle and a contour of a line
// and an arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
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

namespace {
std::string scratch(const std::string& name) { return ::testing::TempDir() + "quorvik-frame-" + name; }
std::string whole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// The numbers after each letter of `letters` on the lines of a text that hold all of them.
std::vector<std::pair<double, double>> pointsAfter(const std::string& text, char a, char b) {
  std::vector<std::pair<double, double>> v;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The letter, then its number (after ": " on the status line).
    const auto number = [&](char letter, double& out) {
      for (size_t i = line.find(letter); i != std::string::npos; i = line.find(letter, i + 1)) {
        size_t k = i + 1;
        while (k < line.size() && (line[k] == ':' || line[k] == ' ')) ++k;
        if (k < line.size() && (std::isdigit(static_cast<unsigned char>(line[k])) || line[k] == '-' || line[k] == '.')) {
          out = std::stod(line.substr(k));
          return true;
        }
      }
      return false;
    };
    std::pair<double, double> p;
    if (number(a, p.first) && number(b, p.second)) v.push_back(p);
  }
  return v;
}
// The end points of the LINE entities of a DXF text (mm).
std::vector<std::pair<double, double>> dxfLineEnds(const std::string& text) {
  std::vector<std::string> l;
  std::istringstream in(text);
  for (std::string s; std::getline(in, s);) l.push_back(s);
  std::vector<std::pair<double, double>> v;
  for (size_t i = 0; i + 1 < l.size(); ++i) {
    if (l[i] != "AcDbLine") continue;
    std::map<std::string, double> g;
    for (size_t k = i + 1; k + 1 < l.size() && l[k] != "0"; k += 2) g[l[k]] = std::stod(l[k + 1]);
    v.push_back({g["10"], g["20"]});
    v.push_back({g["11"], g["21"]});
  }
  return v;
}
bool sameSet(std::vector<std::pair<double, double>> a, std::vector<std::pair<double, double>> b, double tol) {
  const auto near = [tol](const std::pair<double, double>& p, const std::pair<double, double>& q) {
    return std::fabs(p.first - q.first) <= tol && std::fabs(p.second - q.second) <= tol;
  };
  for (int pass = 0; pass < 2; ++pass, std::swap(a, b)) {
    for (const auto& p : a)
      if (std::none_of(b.begin(), b.end(), [&](const auto& q) { return near(p, q); })) return false;
  }
  return true;
}
}  // namespace

// One drawing in every frame the settings offer (y up or down, the origin
// at each corner or in the middle): the area wizard, the status line, the
// G-code and the DXF give each point the same coordinates, and the DXF and
// the G-code come back in where the drawing was.
TEST(AreaClick, CentroidStatusLineGcodeAndDxfShareTheUsersFrame) {
  for (uint8_t lefthanded : {0, 1}) {
    for (int32_t origin = 0; origin <= 4; ++origin) {
      SCOPED_TRACE("coordinate system " + std::to_string(lefthanded) + ", origin " + std::to_string(origin));
      AreaClicks x;
      TForm_Quorvik& f = x.f;
      f.coordinatesystem = lefthanded;
      f.workspaceorigin = origin;
      f.depthwarningshown = 1;
      // The rectangle (20000, 20000)-(40000, 32000), routed.
      const int32_t c[4][4] = {{20000, 20000, 40000, 20000}, {40000, 20000, 40000, 32000},
                               {40000, 32000, 20000, 32000}, {20000, 32000, 20000, 20000}};
      for (int k = 0; k < 4; ++k) {
        CadObject o = emptyobject;
        o.kind = KindLine, o.x1 = c[k][0], o.y1 = c[k][1], o.x2 = c[k][2], o.y2 = c[k][3], o.depth = 0.1;
        x.add(o);
        ASSERT_TRUE(appendRout(o));
        routedobj[k] = 1, routindex[k] = k;
      }
      const std::vector<CadObject> drawn(objects, objects + 4);
      for (int k = 0; k < 4; ++k) x.clickOn(k);
      ASSERT_EQ(f.objnum, 5);  // the centroid point
      const double cx = shown(f.Edit13), cy = shown(f.Edit14);  // cm
      if (lefthanded == 0 && origin == 1) {
        EXPECT_EQ(f.Edit14->Text(), "Loc Cy = 33.81389");  // 38.4 - 4.58611
      }

      // The status line at the centroid, to a pixel.
      const engine::ScreenPoint p = engine::machineToScreen(f, {30000, 26000});
      f.MseMovedfunc(p.x, p.y);
      const auto status = pointsAfter(f.StaticText2->Caption(), 'X', 'Y');
      ASSERT_EQ(status.size(), 1u) << f.StaticText2->Caption();
      const double pixel = 1.0 / (f.pixelspercm * f.zoomfactor);
      EXPECT_NEAR(status[0].first, cx, 1.5 * pixel);
      EXPECT_NEAR(status[0].second, cy, 1.5 * pixel);

      // The G-code's corners and the DXF's line ends, in millimetres.
      const std::string rs = scratch("frame.rs"), nc = scratch("frame.nc"), dxf = scratch("frame.dxf");
      for (const std::string& path : {rs, nc, dxf}) std::remove(path.c_str());
      x.user->files = {std::optional<std::string>(rs), nc, dxf};
      f.Export1Click();
      f.FileExportDXFClickEvent();
      // The G-code places the first corner, then cuts by increments (G91).
      std::vector<std::pair<double, double>> gcode;
      {
        std::istringstream in(whole(nc));
        bool incremental = false;
        std::pair<double, double> at{0, 0};
        for (std::string line; std::getline(in, line);) {
          if (line.find("G91") != std::string::npos) incremental = true;
          if (line.find("G90") != std::string::npos) incremental = false;
          const auto p = pointsAfter(line, 'X', 'Y');
          if (p.empty()) continue;
          at = incremental ? std::pair{at.first + p[0].first, at.second + p[0].second} : p[0];
          gcode.push_back(at);
        }
      }
      ASSERT_EQ(gcode.size(), 5u);
      const auto ends = dxfLineEnds(whole(dxf));
      ASSERT_EQ(ends.size(), 8u);
      EXPECT_TRUE(sameSet(gcode, ends, 0.001));
      // The centroid is the middle of the corners.
      double mx = 0, my = 0;
      for (const auto& e : ends) mx += e.first / 8, my += e.second / 8;
      EXPECT_NEAR(mx, cx * 10, 1e-3);
      EXPECT_NEAR(my, cy * 10, 1e-3);

      // Imported back, the lines are where they were.
      x.user->files = {std::optional<std::string>(dxf)};
      x.user->answers = {IDNO, IDOK};  // discard the workspace; what was read
      f.ImportDXFClickEvent();
      ASSERT_EQ(f.objnum, 5);
      for (int k = 0; k < 4; ++k) {
        const CadObject& o = objects[k];
        EXPECT_EQ(std::vector<int32_t>({o.x1, o.y1, o.x2, o.y2}),
                  std::vector<int32_t>({drawn[k].x1, drawn[k].y1, drawn[k].x2, drawn[k].y2}))
            << k;
      }
      EXPECT_EQ(std::vector<int32_t>({objects[4].x1, objects[4].y1}), std::vector<int32_t>({30000, 26000}));

      // So does the G-code, to a unit (its millimetres have six decimals).
      x.user->files = {std::optional<std::string>(nc)};
      x.user->answers = {IDOK, IDNO, IDNO};  // what was read; no report; no offset
      f.ImportGCode1Click();
      std::vector<CadObject> lines;
      for (int32_t i = 0; i < f.objnum; ++i)
        if (objects[i].kind == KindLine) lines.push_back(objects[i]);
      ASSERT_EQ(lines.size(), 4u);
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(lines[k].x1, drawn[k].x1, 1) << k;
        EXPECT_NEAR(lines[k].y1, drawn[k].y1, 1) << k;
        EXPECT_NEAR(lines[k].x2, drawn[k].x2, 1) << k;
        EXPECT_NEAR(lines[k].y2, drawn[k].y2, 1) << k;
      }
    }
  }
}
