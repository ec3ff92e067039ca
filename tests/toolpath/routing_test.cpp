// Semi-automatic routing of a window, automatic routing of the whole
// drawing (plain and indexed walks), and the append rule at capacity.
#include <random>
#include <string>

#include "app/globals.h"
#include "platform/ui.h"
#include "toolpath/routing.h"
#include "toolpath_fixture.h"

namespace {

using RoutingTest = ToolpathTest;

struct Elem {
  int32_t obj;
  int x1, y1, x2, y2;
};

void expectElements(const std::vector<Elem>& want) {
  ASSERT_EQ(Form_Quorvik->tracecnt, static_cast<int32_t>(want.size()));
  for (size_t k = 0; k < want.size(); ++k) {
    const Elem& e = want[k];
    EXPECT_EQ(routedobj[e.obj], 1) << k;
    EXPECT_EQ(routindex[e.obj], static_cast<int32_t>(k)) << k;
    const CadObject& r = routs[k];
    EXPECT_EQ(std::vector<int>({r.x1, r.y1, r.x2, r.y2}), std::vector<int>({e.x1, e.y1, e.x2, e.y2})) << k;
  }
}

TEST_F(RoutingTest, SemiAutoSeparateLinesInNearestOrderReversedWhereNearer) {
  store({makeLine(20000, 0, 25000, 0), makeLine(5000, 0, 3000, 0), makeLine(6000, 0, 9000, 0)});
  markAll();
  F().routsemiautoinwindowfunc(0, 0);
  expectElements({{1, 3000, 0, 5000, 0}, {2, 6000, 0, 9000, 0}, {0, 20000, 0, 25000, 0}});
  EXPECT_TRUE(linksConsistent());
  EXPECT_EQ(F().routprof, 1);
  EXPECT_EQ(std::count(selectedobj, selectedobj + 3, 1), 0);
  EXPECT_EQ(F().StaticText4->Caption(), MessageTable[73]);

  // A second run over the same window appends nothing.
  markAll();
  F().routsemiautoinwindowfunc(0, 0);
  EXPECT_EQ(F().tracecnt, 3);
  EXPECT_TRUE(linksConsistent());
}

TEST_F(RoutingTest, SemiAutoRectangleIsOneCycleAndArcsSwapAngles) {
  // Sides drawn in mixed directions; the tool starts near the bottom-left.
  store({makeLine(10000, 6000, 10000, 0), makeLine(0, 0, 10000, 0), makeLine(0, 6000, 10000, 6000),
         makeLine(0, 6000, 0, 0)});
  markAll();
  F().routsemiautoinwindowfunc(500, -100);
  expectElements({{1, 0, 0, 10000, 0}, {0, 10000, 0, 10000, 6000}, {2, 10000, 6000, 0, 6000},
                  {3, 0, 6000, 0, 0}});
  EXPECT_TRUE(linksConsistent());

  freshMainForm();
  const CadObject arc = makeArc(0, 0, 5000, 0, 324000);  // (5000, 0) to (0, 5000)
  store({arc});
  markAll();
  F().routsemiautoinwindowfunc(0, 6000);
  ASSERT_EQ(F().tracecnt, 1);
  EXPECT_EQ(routs[0].beginangle, 324000);
  EXPECT_EQ(routs[0].endangle, 0);
  EXPECT_EQ(routs[0].x1, arc.x2);
  EXPECT_EQ(routs[0].x2, arc.x1);
}

TEST_F(RoutingTest, SemiAutoWalksNeverStartOnKeptOutOrRoutedObjects) {
  // The walk from the line reaches a keep-out line (not marked) whose far
  // end is at the tool: it is passed over as a start and never routed.
  store({keptOut(makeLine(0, 0, 1000, 0)), makeLine(1000, 0, 5000, 0)});
  markAll();
  F().routsemiautoinwindowfunc(0, 0);
  expectElements({{1, 1000, 0, 5000, 0}});
  EXPECT_EQ(routedobj[0], 0);
  EXPECT_EQ(objects[0].depth, KEEPOUTDEPTH);
  EXPECT_TRUE(linksConsistent());

  // The same with a line routed earlier in its place: the walk must not end
  // on it, or it would be routed a second time.
  freshMainForm();
  store({makeLine(0, 0, 1000, 0), makeLine(1000, 0, 5000, 0)});
  ASSERT_TRUE(appendRoutElement(0, false, false));
  selectedobj[1] = 1;
  F().routsemiautoinwindowfunc(0, 0);
  expectElements({{0, 0, 0, 1000, 0}, {1, 1000, 0, 5000, 0}});
  EXPECT_TRUE(linksConsistent());
}

TEST_F(RoutingTest, SemiAutoOpenChainStartsAtTheNearerChainEnd) {
  // A-B-C with B nearest to the tool: entered at A's free end, B forward.
  store({makeLine(0, 0, 3000, 0), makeLine(3000, 0, 6000, 0), makeLine(9000, 0, 6000, 0)});
  markAll();
  F().routsemiautoinwindowfunc(4000, 2500);
  expectElements({{0, 0, 0, 3000, 0}, {1, 3000, 0, 6000, 0}, {2, 6000, 0, 9000, 0}});
}

TEST_F(RoutingTest, AutomaticRectangleFromThePickedEndKeepsKeptOutObjects) {
  const CadObject keep = keptOut(makeLine(0, 0, -3000, 0));
  store({makeLine(10000, 6000, 10000, 0), makeLine(0, 0, 10000, 0), keep, makeLine(0, 6000, 10000, 6000),
         makeLine(0, 6000, 0, 0), makeArc(30000, 0, 5000, 648000, 972000)});
  for (bool fast : {false, true}) {
    // Picked: the bottom side near its left end.
    const RoutingResult r = routAutomaticallyFrom(1000, 100, fast);
    EXPECT_TRUE(r.complete);
    expectElements({{1, 0, 0, 10000, 0}, {0, 10000, 0, 10000, 6000}, {3, 10000, 6000, 0, 6000},
                    {4, 0, 6000, 0, 0}, {5, 25000, 0, 30000, -5000}});
    EXPECT_EQ(routs[4].beginangle, 648000);  // entered at its first end: not reversed
    EXPECT_EQ(routedobj[2], 0);
    EXPECT_TRUE(sameRecord(objects[2], keep));
    EXPECT_TRUE(linksConsistent());
  }
  // Picked at the arc's far end: the arc comes first, reversed, angles swapped.
  const RoutingResult r = routAutomatically(5, true);
  EXPECT_EQ(r.elements, 5);
  EXPECT_EQ(routindex[5], 0);
  EXPECT_EQ(routs[0].beginangle, 972000);
  EXPECT_EQ(routs[0].endangle, 648000);
}

TEST_F(RoutingTest, AutomaticChainsFromTheToolPoint) {
  struct Case {
    const char* name;
    std::vector<CadObject> drawing;
    double tx, ty;
    std::vector<Elem> want;
  };
  const std::vector<Case> cases = {
      {"near the second end: reversed", {makeLine(0, 0, 10000, 0)}, 9000, 0, {{0, 10000, 0, 0, 0}}},
      {"exactly halfway: as drawn", {makeLine(0, 0, 10000, 0)}, 5000, 0, {{0, 0, 0, 10000, 0}}},
      {"a middle line first, the lines behind it later as their own chain",
       {makeLine(0, 0, 10000, 0), makeLine(10000, 0, 20000, 0), makeLine(20000, 0, 30000, 0)},
       12000,
       100,
       {{1, 10000, 0, 20000, 0}, {2, 20000, 0, 30000, 0}, {0, 10000, 0, 0, 0}}},
      {"a second chain entered at its nearer end, run backwards",
       {makeLine(0, 0, 10000, 0), makeLine(40000, 0, 30000, 0), makeLine(30000, 0, 20000, 0)},
       0,
       0,
       {{0, 0, 0, 10000, 0}, {2, 20000, 0, 30000, 0}, {1, 30000, 0, 40000, 0}}},
      {"a point on a chain end joins the chain",
       {makePoint(10000, 0), makeLine(0, 0, 10000, 0)},
       0,
       0,
       {{1, 0, 0, 10000, 0}, {0, 10000, 0, 10000, 0}}},
  };
  for (const Case& k : cases) {
    for (bool fast : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (fast ? ", fast" : ", plain"));
      freshMainForm();
      for (const CadObject& o : k.drawing) ASSERT_TRUE(appendObject(o, true));
      EXPECT_TRUE(routAutomaticallyFrom(k.tx, k.ty, fast).complete);
      expectElements(k.want);
      EXPECT_TRUE(linksConsistent());
    }
  }
}

// Random drawings on a coarse lattice, so that many ends touch: lines,
// arcs, points, keep-out objects, parabolas and rotated parabolas. Both
// walks give the same list, element by element.
void randomDrawing(std::mt19937& rng, int n) {
  std::uniform_int_distribution<int> lat(0, 6), kind(0, 19), jitter(-400, 400);
  auto p = [&] { return lat(rng) * 1000; };
  for (int i = 0; i < n; ++i) {
    CadObject o;
    const int k = kind(rng);
    if (k < 11) {
      o = makeLine(p(), p(), p(), p());
    } else if (k < 14) {
      o = makeArc(p(), p(), 1000, 0, 324000 * (1 + k % 3));
    } else if (k < 16) {
      o = makePoint(p(), p());
    } else if (k < 17) {
      o = keptOut(makeLine(p(), p(), p(), p()));
    } else {
      o = makeLine(p() + jitter(rng), p() + jitter(rng), p(), p());  // a loose end
      if (k == 18) {
        o.kind = KindSpline, o.x3 = (o.x1 + o.x2) / 2, o.y3 = (o.y1 + o.y2) / 2;
        o.coefb = o.x2 != o.x1 ? double(o.y2 - o.y1) / (o.x2 - o.x1) : 0, o.coefc = o.y1 - o.coefb * o.x1;
      } else if (k == 19) {
        o.kind = KindRotatedSpline, o.radius = 324000, o.beginangle = 500, o.endangle = -700;
      }
    }
    ASSERT_TRUE(appendObject(o, true));
  }
}

TEST_F(RoutingTest, FastWalkGivesThePlainList) {
  std::mt19937 rng(7);
  for (int round = 0; round < 16; ++round) {
    freshMainForm();
    randomDrawing(rng, 20 + 15 * round);
    const int32_t n = F().objnum;
    const int32_t picked = std::uniform_int_distribution<int>(0, n - 1)(rng);
    if (objects[picked].depth < 0) continue;
    // Odd rounds start from a tool point, as a click gives it.
    const double tx = std::uniform_real_distribution<double>(-500, 6500)(rng), ty = tx * 0.7 + 100.25;
    const auto route = [&](bool fast) {
      if (round % 2 == 1) routAutomaticallyFrom(tx, ty, fast);
      else routAutomatically(picked, round % 4 == 2, fast);
    };
    route(false);
    const std::vector<CadObject> plain(routs, routs + F().tracecnt);
    const std::vector<int32_t> plainlinks(routindex, routindex + n);
    EXPECT_TRUE(linksConsistent());
    route(true);
    ASSERT_EQ(F().tracecnt, static_cast<int32_t>(plain.size())) << round;
    for (size_t k = 0; k < plain.size(); ++k) EXPECT_TRUE(sameRecord(routs[k], plain[k])) << round << " " << k;
    EXPECT_TRUE(std::equal(plainlinks.begin(), plainlinks.end(), routindex)) << round;
    int32_t keptout = 0;
    for (int32_t i = 0; i < n; ++i) keptout += objects[i].depth < 0 ? 1 : 0;
    EXPECT_EQ(F().tracecnt, n - keptout);
    EXPECT_TRUE(linksConsistent());
  }
}

TEST_F(RoutingTest, FullStoreRoutesEveryObjectAndRefusesOneMore) {
  // 100000 short lines, 50 to a row: every object gets its element, and a
  // generator's further element is refused with the capacity message.
  for (int32_t i = 0; i < MAXOBJECTS; ++i) {
    const int x = (i % 50) * 2000, y = (i / 50) * 2000;
    objects[i] = makeLine(x, y, x + 1000, y);
  }
  F().objnum = MAXOBJECTS;
  const RoutingResult r = routAutomatically(0, false);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(F().tracecnt, MAXOBJECTS);
  EXPECT_TRUE(linksConsistent());

  ScopedScriptedUi ui;
  EXPECT_FALSE(appendRoutedObject(makeLine(0, 0, 5, 5)));
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(ui->boxes()[0].find(capacityMessage("objects")), std::string::npos);
  EXPECT_EQ(F().objnum, MAXOBJECTS);
  EXPECT_EQ(F().tracecnt, MAXOBJECTS);
}

TEST_F(RoutingTest, FormBRoutsTheNewObjectAtOnce) {
  store({makeLine(0, 0, 10, 0)});
  CadObject o = makeLine(100, 100, 200, 100);
  o.attrnum = 3;
  ASSERT_TRUE(appendRoutedObject(o));
  EXPECT_EQ(F().objnum, 2);
  EXPECT_EQ(routedobj[1], 1);
  EXPECT_EQ(routindex[1], 0);
  EXPECT_TRUE(sameRecord(routs[0], o));
  EXPECT_TRUE(linksConsistent());
}

}  // namespace

namespace {

TEST_F(RoutingTest, RunningTimeNoticesOncePerRun) {
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(appendObject(makeLine(0, i * 100, 50, i * 100), true));
  ScopedScriptedUi ui;
  F().routwindownoticefunc();
  F().routwindownoticefunc();
  F().routautonoticefunc();
  F().routautonoticefunc();
  ASSERT_EQ(ui->boxes().size(), 2u);
  EXPECT_NE(ui->boxes()[0].find(MessageTable[553]), std::string::npos);
  EXPECT_NE(ui->boxes()[1].find(MessageTable[560]), std::string::npos);
  EXPECT_EQ(ui->beeps(), 3);
  EXPECT_EQ(refocus, 1);
}

}  // namespace
