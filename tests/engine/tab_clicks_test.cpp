// The tab: a clicked line split in three, the middle piece at the tab depth.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/numbers.h"
#include "engine/point_resolution.h"
#include "engine_fixture.h"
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
      {250, 100.0, false, ""},  // the circle holds the whole line: no crossing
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
