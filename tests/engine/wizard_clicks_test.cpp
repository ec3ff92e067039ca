// The shape and leader wizards' clicks: ellipse, rectangle, leader
// measurement and leader reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/numbers.h"
#include "dialogs/leader_form.h"
#include "engine/click.h"
#include "engine/point_resolution.h"
#include "engine_fixture.h"
#include "geometry/convcl.h"
#include "toolpath/pocket_form.h"

namespace {

struct WizardClicks : EngineFixture {
  explicit WizardClicks(int32_t op) {
    if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
    if (!Form_Leader) Form_Leader = new TForm_Leader();
    Form_Pocket->PocketOp = op;
    f.offsetauto = 1;
    f.wizardstepset = 0;
    Form_Leader->leaderfirstpt = 0;
  }
  ~WizardClicks() { Form_Pocket->PocketOp = 0; }
  engine::MachinePoint at(int px, int py) { return engine::viewToMachine(engine::clickView(f, px, py)); }
  // Two clicks whose first point is then moved to (x1, y1): the second point
  // is the machine point of the second pixel.
  void box(int32_t x1, int32_t y1, int px, int py) {
    click(100, 100);
    objects[f.objnum].x1 = x1;
    objects[f.objnum].y1 = y1;
    click(px, py);
  }
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const std::string& e : user->events)
      if (e.rfind("message|", 0) == 0) out.push_back(e);
    return out;
  }
};

// The lines from `first` on form a closed chain.
void expectClosedChain(int32_t first, int32_t count) {
  for (int32_t i = first; i < first + count; ++i) {
    const CadObject& a = objects[i];
    const CadObject& b = objects[i + 1 < first + count ? i + 1 : first];
    EXPECT_EQ(a.kind, KindLine);
    EXPECT_EQ(a.x2, b.x1) << i;
    EXPECT_EQ(a.y2, b.y1) << i;
  }
}
}  // namespace

TEST(WizardClickBlocks, EllipseRefusesTenUnitsAndStepsAlongX) {
  struct Row {
    int32_t width, height;  // of the box, machine units
    int32_t lines;          // 0: refused
  } rows[] = {{10, 5000, 0}, {5000, 10, 0}, {11, 11, 2}, {1000, 600, 20}, {1050, 600, 22}, {50, 600, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
    WizardClicks x(5);
    x.f.parabolaexportdeltax = 100;
    x.f.keepout = 1;
    const engine::MachinePoint p2 = x.at(300, 250);
    // The second corner is clicked; the first lies up-right of it.
    x.box(p2.x + r.width, p2.y - r.height, 300, 250);
    EXPECT_EQ(x.f.objnum, r.lines);
    EXPECT_EQ(x.f.wizardstepset, 0);
    EXPECT_EQ(x.tip(), "TIP : 'click to locate FIRST point of ELLIPSE box'");
    if (r.lines == 0) {
      EXPECT_EQ(x.messages().size(), 1u);
      EXPECT_GE(x.f.marking1x, 0);  // the first marking stays
      continue;
    }
    EXPECT_TRUE(x.messages().empty());
    expectClosedChain(0, r.lines);
    EXPECT_EQ(objects[0].x1, p2.x);  // starts at the left vertex
    EXPECT_EQ(objects[0].depth, KEEPOUTDEPTH);
    EXPECT_LT(x.f.marking1x, 0);
  }
}

TEST(WizardClickBlocks, RectangleRunsFromTheSmallerCornerAlongX) {
  for (bool reversed : {false, true}) {
    WizardClicks x(6);
    const engine::MachinePoint a = x.at(100, 100), b = x.at(300, 200);
    x.click(reversed ? 300 : 100, reversed ? 200 : 100);
    EXPECT_EQ(x.tip(), "TIP : 'click to locate SECOND point of SQUARE/RECTANGLE'");
    x.click(reversed ? 100 : 300, reversed ? 100 : 200);
    ASSERT_EQ(x.f.objnum, 4);
    const int32_t want[4][4] = {
        {a.x, a.y, b.x, a.y}, {b.x, a.y, b.x, b.y}, {b.x, b.y, a.x, b.y}, {a.x, b.y, a.x, a.y}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(objects[i].x1, want[i][0]) << i;
      EXPECT_EQ(objects[i].y1, want[i][1]) << i;
      EXPECT_EQ(objects[i].x2, want[i][2]) << i;
      EXPECT_EQ(objects[i].y2, want[i][3]) << i;
    }
  }
  WizardClicks x(6);
  x.click(100, 100);
  x.click(100, 300);  // same x
  EXPECT_EQ(x.f.objnum, 0);
  ASSERT_EQ(x.messages().size(), 1u);
  EXPECT_EQ(x.messages()[0].substr(0, 49), "message|The Square/Rectangle could not be created");
}

TEST(WizardClickBlocks, LeaderMeasurementMakesTenLinesOnTheClickedSide) {
  for (bool below : {false, true}) {
    WizardClicks x(7);
    TForm_Leader& l = *Form_Leader;
    l.adim = 1, l.bdim = 0.5, l.cdim = 2, l.ddim = 1, l.edim = 0.5;
    x.f.drilldiameter = 0.3;
    const engine::MachinePoint p0 = x.at(100, 200), p1 = x.at(500, 200);
    // Right to left: P0 is still the left point.
    x.click(500, 200);
    x.click(100, 200);
    EXPECT_EQ(x.tip(), "TIP : 'click to SELECT on which side to create the LEADER MEASUREMENT'");
    x.click(300, below ? 260 : 140);
    ASSERT_EQ(x.f.objnum, 10);
    const double k = conv.cmtomach;
    const int32_t a = roundhalf(k), e = roundhalf(0.5 * k), d = roundhalf(k), d2 = roundhalf(0.5 * k);
    const int32_t len = p1.x - p0.x;
    const int32_t side = below ? -1 : 1;  // mirrored across y = p0.y
    auto y = [&](int32_t up) { return p0.y - side * up; };
    // Witness lines at both ends, arrow tips on them, the gap in the middle.
    EXPECT_EQ(objects[0].x1, p0.x);
    EXPECT_EQ(objects[0].y1, y(e));
    EXPECT_EQ(objects[0].y2, y(e + d));
    EXPECT_EQ(objects[1].x2, p0.x);
    EXPECT_EQ(objects[1].y2, y(e + d2));
    EXPECT_EQ(objects[4].x1, p0.x + a);
    EXPECT_EQ(objects[4].x2, p0.x + roundhalf(len * 0.5) - roundhalf(2 * k * 0.5));
    EXPECT_EQ(objects[5].x1, p1.x);
    EXPECT_EQ(objects[7].x1, p1.x);
    EXPECT_EQ(objects[7].y1, y(e + d2));
    EXPECT_EQ(x.f.wizardstepset, 0);
    EXPECT_EQ(l.leaderfirstpt, 0);
    EXPECT_EQ(x.tip(), "TIP : 'click to locate FIRST point of LEADER MEASUREMENT'");
  }
}

TEST(WizardClickBlocks, LeaderReferenceIdentifierConnectorArrowAndOneUndoStep) {
  struct Row {
    bool rectangle;
    int elbowx, elbowy, arrowx, arrowy;
    int32_t objects;
    bool head;
  } rows[] = {
      {true, 400, 100, 400, 300, 4 + 1 + 1 + 3, true},  // right of the box, arrow far below
      {false, 400, 100, 400, 300, 1 + 1 + 1 + 3, true},
      {true, 105, 102, 300, 300, 4 + 0 + 1 + 3, true},  // elbow inside the box: no connector
      {true, 400, 100, 401, 101, 4 + 1 + 1 + 0, false},  // arrow point within the arrow length: no head
  };
  for (const Row& r : rows) {
    WizardClicks x(8);
    TForm_Leader& l = *Form_Leader;
    l.adim = 0.5, l.bdim = 0.5, l.cdim = 2, l.ddim = 1;
    l.RadioButton1->SetChecked(r.rectangle);
    l.RadioButton2->SetChecked(!r.rectangle);
    x.click(100, 100);
    x.click(r.elbowx, r.elbowy);
    const int undobefore = x.f.undoslot;
    x.click(r.arrowx, r.arrowy);
    EXPECT_EQ(x.f.objnum, r.objects) << r.elbowx << " " << r.arrowx;
    EXPECT_EQ(objects[0].kind, r.rectangle ? KindLine : KindArc);
    EXPECT_NE(x.f.undoslot, undobefore);
    EXPECT_EQ(x.tip(), "TIP : 'click to locate the point of LEADER REFERENCE'");
    if (r.head) {
      // With an arrowhead its two sides meet at the arrow point.
      const engine::MachinePoint p3 = x.at(r.arrowx, r.arrowy);
      EXPECT_EQ(objects[x.f.objnum - 1].x2, p3.x);
      EXPECT_EQ(objects[x.f.objnum - 2].y2, p3.y);
    }
  }
}

TEST(WizardClickBlocks, AFigureThatDoesNotFitIsRefusedWhole) {
  WizardClicks x(5);
  x.f.parabolaexportdeltax = 100;
  x.f.objnum = MAXOBJECTS - 5;  // room for five lines, the ellipse needs twenty
  const engine::MachinePoint p2 = x.at(300, 250);
  x.box(p2.x + 1000, p2.y - 600, 300, 250);
  EXPECT_EQ(x.f.objnum, MAXOBJECTS - 5);
  ASSERT_FALSE(x.user->boxes().empty());
  EXPECT_EQ(x.user->boxes().back(), "box|      Warning !|" + capacityMessage("objects") + "|OK");
  EXPECT_EQ(x.f.wizardstepset, 0);
  x.f.objnum = 0;
}
