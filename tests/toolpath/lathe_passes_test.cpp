// Roughing and finishing passes of a contour of revolution, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/form.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "platform/graphics.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace {

struct Seg {
  int x1, y1, x2, y2, kind;
  bool operator==(const Seg&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seg& s) {
  return os << "{" << s.x1 << "," << s.y1 << " -> " << s.x2 << "," << s.y2 << " kind " << s.kind << "}";
}

class LathePassesTest : public ::testing::Test {
 protected:
  std::unique_ptr<TRecordingCanvas> rec;
  ScopedScriptedUi ui;

  void SetUp() override {
    freshMainForm();
    rec = std::make_unique<TRecordingCanvas>(400, 300, clWhite);
    F().canvas = rec.get();
    std::fill_n(selectedobj, MAXOBJECTS, 0);
    std::fill_n(revolutionobj, MAXOBJECTS, 0);
    std::fill_n(routedobj, MAXOBJECTS, 0);
    std::fill_n(routindex, MAXOBJECTS, -1);
    F().depthofcut = 0.4;
  }

  TForm_Quorvik& F() { return *Form_Quorvik; }

  // Stores the objects with the given flag array set for each.
  void contour(uint8_t* flags, std::initializer_list<CadObject> objs) {
    for (const CadObject& o : objs) {
      flags[F().objnum] = 1;
      ASSERT_TRUE(appendObject(o, true));
    }
  }
  void carry(int x, int y) { objects[F().objnum].x1 = x, objects[F().objnum].y1 = y; }

  // The rout elements from `from` on, and a check that each is the copy of
  // the drawing object it was appended as.
  std::vector<Seg> routed(int from) {
    std::vector<Seg> out;
    for (int i = from; i < F().tracecnt; ++i) out.push_back({routs[i].x1, routs[i].y1, routs[i].x2, routs[i].y2, routs[i].kind});
    return out;
  }
  void expectLinked(int firstobj) {
    for (int i = firstobj; i < F().objnum; ++i) {
      EXPECT_EQ(routedobj[i], 1) << i;
      EXPECT_EQ(routindex[i], i - firstobj) << i;
    }
    EXPECT_EQ(F().objnum - firstobj, F().tracecnt);
  }

  // One roughing pass, as the click engine makes it, over contour lines
  // [0, objnum), `leftward` toward smaller x.
  LatheEnd rough(bool leftward, int startx, int endx, int startendy, int startobj, int top, int offset, int* tx,
                 int* ty, int clearance = 0) {
    const int level = top - offset;
    CadObject passline = makeLine(startx, level, endx, level);
    *tx = startx, *ty = std::max(level, startendy);
    carry(*tx, *ty);
    const int lines = F().objnum;
    return leftward ? F().surfrevnextintobjfunc(endx, startx, startendy, startobj, top, 0, lines, passline, offset,
                                                300, 0, 0, tx, ty, clearance)
                    : F().surfrevnextintobjdirinvfunc(endx, startx, startendy, startobj, top, 0, lines, passline,
                                                      offset, 300, 0, 0, tx, ty, clearance);
  }
};

TEST_F(LathePassesTest, RoughingClimbsAShoulderAndComesBackToTheLevelInBothDirections) {
  contour(selectedobj, {makeLine(3000, 200, 2000, 200), makeLine(2000, 200, 2000, 800), makeLine(2000, 800, 1000, 800),
                        makeLine(1000, 800, 1000, 200), makeLine(1000, 200, 0, 200)});
  const int base = F().objnum;
  int tx, ty;
  EXPECT_EQ(rough(true, 3000, 0, 200, 0, 800, 300, &tx, &ty), LatheEnd::Done);
  const std::vector<Seg> left{{3000, 500, 2000, 500, 3}, {2000, 500, 2000, 800, 3}, {2000, 800, 1000, 800, 3},
                              {1000, 800, 1000, 500, 3}, {1000, 500, 0, 500, 3}};
  EXPECT_EQ(routed(0), left);
  EXPECT_EQ(tx, 0);
  EXPECT_EQ(ty, 500);
  expectLinked(base);
  EXPECT_DOUBLE_EQ(routs[0].diameter, 0.05);
  EXPECT_DOUBLE_EQ(routs[0].depth, 0.4);

  const int t0 = F().tracecnt;
  EXPECT_EQ(rough(false, 0, 3000, 200, 4, 800, 300, &tx, &ty), LatheEnd::Done);
  const std::vector<Seg> right{{0, 500, 1000, 500, 3}, {1000, 500, 1000, 800, 3}, {1000, 800, 2000, 800, 3},
                               {2000, 800, 2000, 500, 3}, {2000, 500, 3000, 500, 3}};
  EXPECT_EQ(routed(t0), right);
  EXPECT_EQ(tx, 3000);
}

TEST_F(LathePassesTest, RoughingBelowTheContourRunsOneElementAtTheLevel) {
  struct Case {
    std::vector<CadObject> lines;
    std::vector<Seg> expected;
  };
  const std::vector<Case> cases{
      // However the contour is split, one element from start to end.
      {{makeLine(1000, 100, 500, 100), makeLine(500, 100, 0, 100)}, {{1000, 300, 0, 300, 3}}},
      {{makeLine(1000, 100, 0, 100)}, {{1000, 300, 0, 300, 3}}},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const CadObject& o : c.lines) contour(selectedobj, {o});
    int tx, ty;
    EXPECT_EQ(rough(true, 1000, 0, 100, 0, 300, 0, &tx, &ty), LatheEnd::Done);
    EXPECT_EQ(routed(0), c.expected);
  }
}

TEST_F(LathePassesTest, RoughingOverAClosedLoopEnds) {
  // A closed square above the level, its corners shared both ways.
  contour(selectedobj, {makeLine(0, 0, 1000, 0), makeLine(1000, 0, 1000, 1000), makeLine(1000, 1000, 0, 1000),
                        makeLine(0, 1000, 0, 0), makeLine(0, 0, 0, 1000), makeLine(1000, 1000, 1000, 0)});
  for (bool leftward : {true, false}) {
    int tx, ty;
    const int t0 = F().tracecnt;
    const LatheEnd e = leftward ? rough(true, 1000, 0, 0, 0, 1000, 500, &tx, &ty)
                                : rough(false, 0, 1000, 0, 3, 1000, 500, &tx, &ty);
    EXPECT_NE(e, LatheEnd::Full);
    EXPECT_LE(F().tracecnt - t0, 8 * 6 + 64);
  }
}

TEST_F(LathePassesTest, RoughingPassesOverAnUndercut) {
  // The second line turns back under the first: the tool cannot reach
  // below it and runs on at the level, over the undercut.
  contour(selectedobj, {makeLine(1000, 500, 500, 500), makeLine(500, 500, 700, 200), makeLine(700, 200, 0, 200)});
  int tx, ty;
  EXPECT_EQ(rough(true, 1000, 0, 500, 0, 500, 0, &tx, &ty), LatheEnd::Done);
  EXPECT_EQ(routed(0), (std::vector<Seg>{{1000, 500, 0, 500, 3}}));
  EXPECT_EQ(tx, 0);
  EXPECT_EQ(ty, 500);
}

// ---- finishing ----

class LatheFinishTest : public LathePassesTest {
 protected:
  // Lifts the flagged contour as the click engine does before roughing.
  void lift(int allowance) { moveRevolutionContour(F().objnum, allowance); }
};

TEST_F(LatheFinishTest, WorkedExampleTwoPassesOfALine) {
  contour(revolutionobj, {makeLine(0, 400, 900, 400)});
  const int count = F().objnum;
  lift(100);
  carry(1100, 700);
  int tx = 900, ty = -5;
  const LatheFinishResult r = F().surfrevmainfinishfunc(count, 0, 50, 50, 200, 100, &tx, &ty);
  EXPECT_EQ(r.end, LatheEnd::Done);
  EXPECT_EQ(r.passes, 2);
  // Each pass: above the stock, down the clearance beyond its end, a feed
  // in, the cut and the retract.
  const std::vector<Seg> expected{{1100, 700, 1100, 700, 6}, {1100, 450, 1100, 450, 6}, {1100, 450, 900, 450, 3},
                                  {900, 450, 0, 450, 3},     {0, 650, 0, 650, 6},       {1100, 650, 1100, 650, 6},
                                  {1100, 400, 1100, 400, 6}, {1100, 400, 900, 400, 3},  {900, 400, 0, 400, 3},
                                  {0, 600, 0, 600, 6}};
  EXPECT_EQ(routed(0), expected);
  EXPECT_EQ(tx, 1100);
  EXPECT_EQ(ty, 600);
  EXPECT_EQ(objects[F().objnum].x1, 1100);
  EXPECT_EQ(objects[F().objnum].y1, 600);
  EXPECT_EQ(objects[0].y1, 400);
  EXPECT_EQ(objects[0].y2, 400);
  expectLinked(count);
}

TEST_F(LatheFinishTest, ScheduleClipsTheLastPassAndPutsTheContourBack) {
  struct Case {
    int passdepth, allowance;
    std::vector<int> levels;  // y where each pass begins its cut
  };
  // 0.05 cm x 2: pass depth 283 and allowance 567 after rounding.
  const std::vector<Case> cases{{4, 10, {1006, 1002, 1000}}, {283, 567, {1284, 1001, 1000}}, {50, 40, {}}};
  for (const Case& c : cases) {
    SetUp();
    // A line and a parabola built the way the program builds one.
    contour(revolutionobj, {makeLine(2000, 1000, 1000, 1000)});
    drawobject.SpineUsing3Points(0, 1000, 500, 1400, 1000, 1000, 1, 0);
    ASSERT_EQ(F().objnum, 2);
    revolutionobj[1] = 1;
    const CadObject line0 = objects[0], para0 = objects[1];
    lift(c.allowance);
    carry(2000, 5000);
    int tx = 2000, ty = 0;
    const LatheFinishResult r = F().surfrevmainfinishfunc(2, 0, c.passdepth, c.passdepth, 300, c.allowance, &tx, &ty);
    EXPECT_EQ(r.passes, static_cast<int>(c.levels.size()));
    EXPECT_FALSE(r.parabolakept);
    std::vector<int> levels;
    for (int i = 1; i < F().tracecnt; ++i)
      if (routs[i].kind == KindLine && routs[i - 1].kind == KindPoint) levels.push_back(routs[i].y1);
    EXPECT_EQ(levels, c.levels) << c.passdepth << "/" << c.allowance;
    EXPECT_TRUE(sameRecord(objects[0], line0));
    EXPECT_TRUE(sameRecord(objects[1], para0));
    EXPECT_EQ(F().objnum - 2, F().tracecnt);
  }
}

TEST_F(LatheFinishTest, ElementsFollowTheContourAndAreReversedWhereCutBackwards) {
  // Cut right to left: a line drawn left to right, a shoulder drawn upward,
  // and a half circle drawn from its right end to its left end.
  contour(revolutionobj, {makeLine(1000, 500, 2000, 500), makeLine(1000, 200, 1000, 500),
                          makeArc(500, 200, 500, 0, 648000)});
  lift(100);
  carry(2000, 900);
  int tx = 2000, ty = 0;
  const LatheFinishResult r = F().surfrevmainfinishfunc(3, 0, 100, 100, 100, 100, &tx, &ty);
  EXPECT_EQ(r.end, LatheEnd::Done);
  ASSERT_EQ(F().tracecnt, 9);
  // Down the clearance beyond the end, then a feed in to the contour.
  const std::vector<Seg> approach = routed(1);
  EXPECT_EQ(std::vector<Seg>(approach.begin(), approach.begin() + 2),
            (std::vector<Seg>{{2100, 500, 2100, 500, 6}, {2100, 500, 2000, 500, 3}}));
  // The line's rout element runs from x 2000 to 1000: reversed; the
  // shoulder goes down; the arc (drawn from x 1000 to 0) keeps its direction.
  // The half circle ends straight down, and so does the shoulder: the tool
  // goes back up both at the feed instead of rising along them. The
  // retract clears the top of the half circle (700), not only the highest
  // end point (500), so the move to the next pass passes over it.
  EXPECT_EQ(routed(3), (std::vector<Seg>{{2000, 500, 1000, 500, 3},
                                         {1000, 500, 1000, 200, 3},
                                         {1000, 200, 0, 200, 4},
                                         {0, 200, 1000, 200, 4},
                                         {1000, 200, 1000, 500, 3},
                                         {1000, 800, 1000, 800, 6}}));
  EXPECT_EQ(objects[2].y1, 200);
}

TEST_F(LatheFinishTest, ALoopingContourEndsWithItsReport) {
  // Two vertical lines joined at both ends, and a line the walk can never
  // reach holding the smallest x.
  contour(revolutionobj, {makeLine(1000, 100, 500, 100), makeLine(500, 100, 500, 300), makeLine(500, 300, 500, 100),
                          makeLine(0, 900, 100, 900)});
  carry(1000, 1200);
  int tx = 1000, ty = 0;
  const LatheFinishResult r = F().surfrevmainfinishfunc(4, 0, 50, 50, 100, 50, &tx, &ty);
  EXPECT_EQ(r.end, LatheEnd::Looped);
  EXPECT_EQ(r.passes, 1);
  // start point, the point beyond the end and the feed in, the three
  // chained lines once each, back up the face the last one came down, and
  // the retract point
  EXPECT_EQ(F().tracecnt, 8);
  EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(LatheFinishTest, AParabolaThatCannotBeRebuiltMovesWholeAndComesBack) {
  // Three points on one level: the construction refuses them.
  CadObject flat = emptyobject;
  flat.kind = KindSpline;
  flat.x1 = 0, flat.y1 = 500, flat.x3 = 500, flat.y3 = 500, flat.x2 = 1000, flat.y2 = 500;
  flat.coefc = 500;
  contour(revolutionobj, {flat});
  lift(30);
  EXPECT_EQ(objects[0].y3, 530);
  EXPECT_DOUBLE_EQ(objects[0].coefc, 530);
  carry(1000, 900);
  int tx = 1000, ty = 0;
  const LatheFinishResult r = F().surfrevmainfinishfunc(1, 0, 10, 10, 100, 30, &tx, &ty);
  EXPECT_TRUE(r.parabolakept);
  EXPECT_EQ(r.passes, 3);
  EXPECT_TRUE(sameRecord(objects[0], flat));
  EXPECT_TRUE(ui->boxes().empty());
}

}  // namespace

namespace {

TEST_F(LatheFinishTest, AFullStoreStopsThePassWithOneMessage) {
  // Roughing over the shoulder needs six elements; there is room for one.
  contour(selectedobj, {makeLine(3000, 200, 2000, 200), makeLine(2000, 200, 2000, 800), makeLine(2000, 800, 1000, 800),
                        makeLine(1000, 800, 1000, 200), makeLine(1000, 200, 0, 200)});
  const int lines = F().objnum;
  F().objnum = MAXOBJECTS - 1;
  carry(3000, 500);
  int tx = 3000, ty = 500;
  CadObject passline = makeLine(3000, 500, 0, 500);
  EXPECT_EQ(F().surfrevnextintobjfunc(0, 3000, 200, 0, 800, 0, lines, passline, 300, 300, 0, 0, &tx, &ty, 0),
            LatheEnd::Full);
  EXPECT_EQ(F().objnum, MAXOBJECTS);
  EXPECT_EQ(F().tracecnt, 1);
  EXPECT_EQ(ui->boxes().size(), 1u);

  // Finishing: room for the start point and the line, not the retract.
  SetUp();
  const CadObject line = makeLine(1000, 500, 0, 500);
  contour(revolutionobj, {line});
  lift(100);
  F().objnum = MAXOBJECTS - 2;
  carry(1000, 900);
  const LatheFinishResult r = F().surfrevmainfinishfunc(1, 0, 50, 50, 100, 100, &tx, &ty);
  EXPECT_EQ(r.end, LatheEnd::Full);
  EXPECT_EQ(F().objnum, MAXOBJECTS);
  EXPECT_EQ(F().tracecnt, 2);
  EXPECT_TRUE(sameRecord(objects[0], line));
  EXPECT_EQ(ui->boxes().size(), 2u);
}

}  // namespace
