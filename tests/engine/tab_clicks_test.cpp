// The tab: a clicked line split in three, the middle piece at the tab depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/numbers.h"
#include "engine/point_resolution.h"
#include "engine_fixture.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "toolpath/pocket_form.h"

namespace {
struct TabClicks : EngineFixture {
  TabClicks() {
    if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
    Form_Pocket->PocketOp = 9;
    f.offsetauto = 1;
  }
  ~TabClicks() {
    Form_Pocket->PocketOp = -1;
    Form_Pocket->CheckBox1->SetChecked(false);
  }
  engine::MachinePoint at(int px, int py) { return engine::viewToMachine(engine::clickView(f, px, py)); }
  // A horizontal line through the machine point of pixel row py, from pixel x0 to x1.
  CadObject line(int x0, int x1, int py) {
    CadObject o = emptyobject;
    o.kind = KindLine;
    const engine::MachinePoint a = at(x0, py), b = at(x1, py);
    o.x1 = a.x, o.y1 = a.y, o.x2 = b.x, o.y2 = b.y;
    o.diameter = 0.5;
    return o;
  }
};
}  // namespace

TEST(TabClick, AutomaticTabIsTwoToolsLongAtTheShownDepthAndUnroutsTheLine) {
  TabClicks x;
  Form_Pocket->CheckBox1->SetChecked(true);
  x.f.drilldiameter = 0.3175;
  x.f.depthofcut = 0.4;
  x.f.snapon = 0;
  const CadObject other = x.line(100, 200, 100);
  x.add(other);
  const CadObject picked = x.line(100, 700, 300);
  x.add(picked);
  // Both lines routed: the picked one first, so the other's link moves down.
  routs[0] = picked, routs[1] = other, x.f.tracecnt = 2;
  routedobj[1] = 1, routindex[1] = 0, routedobj[0] = 1, routindex[0] = 1;
  x.click(400, 300);
  ASSERT_EQ(x.f.objnum, 4);
  const engine::MachinePoint P = x.at(400, 300);
  const CadObject& tab = objects[3];
  EXPECT_NEAR(std::hypot(double(tab.x2) - tab.x1, double(tab.y2) - tab.y1) * conv.machtocm, 0.635, 0.0002);
  EXPECT_NEAR((tab.x1 + tab.x2) / 2.0, P.x, 1);
  EXPECT_DOUBLE_EQ(tab.depth, 0.2);  // half the depth of cut, as the wizard shows
  EXPECT_DOUBLE_EQ(tab.diameter, 0.5);
  // The outer pieces: the start kept on the copy, the end kept on the line.
  EXPECT_EQ(objects[2].x1, picked.x1);
  EXPECT_EQ(objects[2].x2, tab.x1);
  EXPECT_EQ(objects[1].x1, tab.x2);
  EXPECT_EQ(objects[1].x2, picked.x2);
  EXPECT_EQ(routedobj[1], 0);
  EXPECT_EQ(routindex[1], -1);
  EXPECT_EQ(x.f.tracecnt, 1);
  EXPECT_EQ(routindex[0], 0);
  EXPECT_TRUE(sameRecord(routs[0], other));
  EXPECT_EQ(x.user->beeps(), 2);
  EXPECT_EQ(x.tip(), "TIP : 'click the point on the next OBJECT to CREATE the TAB'");
}

TEST(TabClick, RefusalsChangeNothing) {
  const struct {
    int clickx;          // on a line from pixel 100 to 400
    double width;        // tab width, cm
    bool made;
    const char* message;  // "" when none is shown
  } rows[] = {
      {250, 0.3, true, ""},
      {102, 0.3, false, "message|The Tab could not be created,\nbecause the tab dimension is to big\nor too close to one of the line end point."},
      // The circle holds the whole line, and no line goes on from it.
      {250, 100.0, false,
       "message|The Tab could not be created,\nbecause the line is shorter than the tab\nand the lines joined to it "
       "end\nwithin the tab."},
  };
  for (const auto& r : rows) {
    TabClicks x;
    x.f.snapon = 0;
    Form_Pocket->tabwidth = r.width;
    const CadObject l = x.line(100, 400, 300);
    x.add(l);
    x.click(r.clickx, 300);
    if (!r.made) {
      EXPECT_EQ(x.f.objnum, 1) << r.clickx;
      EXPECT_TRUE(sameRecord(objects[0], l));
      int shown = 0;
      for (const std::string& e : x.user->events)
        if (e.rfind("message|", 0) == 0) {
          ++shown;
          EXPECT_EQ(e, r.message);
        }
      EXPECT_EQ(shown, *r.message ? 1 : 0);
    } else {
      EXPECT_EQ(x.f.objnum, 3);
      EXPECT_DOUBLE_EQ(objects[2].depth, 0.2);  // the typed tab depth
    }
    Form_Pocket->tabwidth = 0.3175;
  }
}

namespace {
// A curve as a DXF import leaves it: lines of 3 mm, chords of a circle of
// 20 mm about (60, 60) mm, from `from` degrees on, `count` of them.
std::vector<CadObject> chords(int count, double from = 200) {
  const double mm = conv.cmtomach / 10, step = 2 * std::asin(1.5 / 20) * 180 / 3.14159265358979323846;
  std::vector<CadObject> out;
  auto at = [&](int k) {
    const double a = (from + step * k) * 3.14159265358979323846 / 180;
    return std::pair{roundhalf((60 + 20 * std::cos(a)) * mm), roundhalf((60 + 20 * std::sin(a)) * mm)};
  };
  for (int k = 0; k < count; ++k) {
    CadObject o = makeLine(at(k).first, at(k).second, at(k + 1).first, at(k + 1).second);
    o.diameter = 0.5, o.depth = 0.4;
    out.push_back(o);
  }
  return out;
}
int pixelOf(double machine) { return static_cast<int>(std::lround(machine / conv.pixtomach)); }
}  // namespace

TEST(TabClick, ATabLongerThanTheLineRunsOnAlongItsChain) {
  // The shipped tab, 0.3175 cm wide with a 0.3175 cm tool (6.35 mm),
  // clicked on the middle of the fourth of eight 3 mm lines, all routed.
  TabClicks x;
  x.f.snapon = 0;
  x.f.drilldiameter = 0.3175;
  Form_Pocket->tabwidth = 0.3175, Form_Pocket->tabdepth = 0.2;
  const std::vector<CadObject> curve = chords(8);
  for (const CadObject& o : curve) {
    routedobj[x.f.objnum] = 1, routindex[x.f.objnum] = x.f.tracecnt;
    routs[x.f.tracecnt++] = o;
    x.add(o);
  }
  const CadObject& c = curve[3];
  x.click(pixelOf((c.x1 + c.x2) / 2.0), pixelOf((c.y1 + c.y2) / 2.0));
  const engine::MachinePoint P = x.at(pixelOf((c.x1 + c.x2) / 2.0), pixelOf((c.y1 + c.y2) / 2.0));
  EXPECT_EQ(x.f.objnum, 10);
  EXPECT_EQ(x.user->beeps(), 2);
  EXPECT_TRUE(x.user->boxes().empty());
  // The tab lines run end to end from where the circle of 3.175 mm about
  // the click leaves the curve on one side to where it leaves it on the
  // other; the rest keeps its depth, and the curve still runs end to end,
  // as long as it was.
  const double h = roundhalf(0.635 * conv.cmtomach * 0.5);
  double length = 0, tablength = 0;
  std::vector<std::pair<int, int>> tabends;
  for (int i = 0; i < x.f.objnum; ++i) {
    const CadObject& o = objects[i];
    const double l = std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1);
    length += l;
    ASSERT_TRUE(o.depth == 0.2 || o.depth == 0.4) << i;
    if (o.depth != 0.2) continue;
    tablength += l;
    for (const auto& e : {std::pair{o.x1, o.y1}, std::pair{o.x2, o.y2}}) {
      const auto k = std::find(tabends.begin(), tabends.end(), e);
      if (k == tabends.end()) tabends.push_back(e);
      else tabends.erase(k);  // shared by two tab lines
    }
    EXPECT_EQ(routedobj[i], 0) << i;
  }
  ASSERT_EQ(tabends.size(), 2u);
  for (const auto& [ex, ey] : tabends) EXPECT_NEAR(std::hypot(ex - P.x, ey - P.y), h, 1.5);
  EXPECT_DOUBLE_EQ(objects[3].depth, 0.2);  // the clicked line, all tab
  EXPECT_GT(tablength, std::hypot(tabends[0].first - tabends[1].first, tabends[0].second - tabends[1].second) - 1);
  double before = 0;
  for (const CadObject& o : curve) before += std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1);
  EXPECT_NEAR(length, before, 2);
  int freeends = 0;
  for (int i = 0; i < x.f.objnum; ++i)
    for (const auto& e : {std::pair{objects[i].x1, objects[i].y1}, std::pair{objects[i].x2, objects[i].y2}}) {
      int shared = 0;
      for (int k = 0; k < x.f.objnum; ++k)
        shared += std::pair{objects[k].x1, objects[k].y1} == e || std::pair{objects[k].x2, objects[k].y2} == e;
      freeends += shared == 1;
    }
  EXPECT_EQ(freeends, 2);
  // The three lines the tab touched lost their rout elements; the others
  // keep theirs, linked.
  EXPECT_EQ(x.f.tracecnt, 5);
  EXPECT_FALSE(compute.integritycheck());
}

TEST(TabClick, ATabThatCannotRunOnAlongTheChainSaysWhy) {
  const char* const shorter =
      "The Tab could not be created,\nbecause the line is shorter than the tab\nand the lines joined to it "
      "end\nwithin the tab.";
  const double mm = conv.cmtomach / 10;
  const auto line = [&](double ax, double ay, double bx, double by) {
    return makeLine(roundhalf(ax * mm), roundhalf(ay * mm), roundhalf(bx * mm), roundhalf(by * mm));
  };
  const struct {
    const char* name;
    std::vector<CadObject> lines;  // the first one clicked in its middle
    const char* message;
  } rows[] = {
      {"a 3 mm line alone", {line(60, 60, 63, 60)}, shorter},
      {"two 3 mm lines", {line(60, 60, 63, 60), line(63, 60, 66, 61)}, shorter},
      {"three 3 mm lines from one point",
       {line(60, 60, 63, 60), line(60, 60, 58, 62), line(60, 60, 58, 58)},
       "The Tab could not be created,\nbecause more than two lines meet\nwithin the tab."},
      {"a triangle of 3 mm sides",
       {line(60, 60, 63, 60), line(63, 60, 61.5, 62.6), line(61.5, 62.6, 60, 60)},
       "The Tab could not be created,\nbecause it would reach round\nthe whole contour."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TabClicks x;
    x.f.snapon = 0;
    x.f.drilldiameter = 0.3175;
    Form_Pocket->tabwidth = 0.3175;
    for (const CadObject& o : r.lines) x.add(o);
    const CadObject& c = r.lines[0];
    x.click(pixelOf((c.x1 + c.x2) / 2.0), pixelOf((c.y1 + c.y2) / 2.0));
    EXPECT_EQ(x.f.objnum, static_cast<int>(r.lines.size()));
    for (size_t i = 0; i < r.lines.size(); ++i) EXPECT_TRUE(sameRecord(objects[i], r.lines[i])) << i;
    int shown = 0;
    for (const std::string& e : x.user->events)
      if (e.rfind("message|", 0) == 0) {
        ++shown;
        EXPECT_EQ(e.substr(8), r.message);
      }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(x.user->beeps(), 0);
  }
}
