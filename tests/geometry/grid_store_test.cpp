// Grid snap, arc range, deletion, work size, integrity and out-of-area checks.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/globals.h"
#include "geometry/display_hooks.h"
#include "geometry/geometry_internal.h"
#include "geometry_fixture.h"
#include "platform/ui.h"

namespace {

using GridTest = GeometryTest;

// The grid spacing passed in is 10 units, scaled by the zoom. x = 14 lies 4 from column 10 and 6
// from column 20, so it snaps to 10, while y = 16 goes to 20. At zoom 2 the columns are 20 apart,
// and 29 is nearer to 20 than to 40.
TEST_F(GridTest, ClosestGridPoint) {
  const struct {
    double originx, zoom;
    int scrollx, x, y;
    int gx, gy;
    double gfx;
  } cases[] = {
      {0.0, 1.0, 0, 14, 16, 10, 20, 10.0},
      {0.0, 1.0, 0, 15, 12, 10, 10, 10.0},  // midway: the earlier candidate
      {5.5, 1.0, 0, 14, 0, 15, 0, 14.5},    // columns at 4.5, 14.5, ...: rounded up
      {0.0, 2.0, 0, 29, 2, 20, 0, 20.0},    // spacing 20 on the screen
      {0.0, 1.0, 100, 14, 16, 10, 20, 10.0},
  };
  // The snap reads origin, zoom and scroll from the main form, so each row sets all three; a value
  // left out would carry over from the row before.
  for (const auto& c : cases) {
    F().originx = c.originx;
    F().zoomfactor = c.zoom;
    F().scrollx = c.scrollx;
    compute.ClosestGridPoint(c.x, c.y, 10);
    EXPECT_EQ(F().gridpointx, c.gx) << c.x;
    EXPECT_EQ(F().gridpointy, c.gy) << c.y;
    EXPECT_DOUBLE_EQ(F().gridpointfx, c.gfx);
  }
  // 25 over a spacing of 10 gives quotient 2 and remainder 5. originx is still 0.0 from the last
  // row, so an x division left in griddiv would read 0 and 0 instead.
  F().originy = 25.0, F().zoomfactor = 1.0, F().scrollx = 0;
  compute.ClosestGridPoint(0, 0, 10);
  EXPECT_EQ(F().griddiv[0], 2);  // the y division is what stays
  EXPECT_EQ(F().griddiv[1], 5);
}

// Arc angles count 1/3600 degree: 324000 is 90 degrees, 108000 is 30 and 1296000 a whole turn. The
// range is widened by 0.1 degree at each end, which is why 90.05 and -0.05 count as inside but
// 90.2 and -0.2 do not.
TEST_F(GridTest, ArcAngularRange) {
  auto at = [](double deg) {
    const double r = deg * 3.14159265359 / 180;
    return std::pair<double, double>{10000 * std::cos(r), 10000 * std::sin(r)};
  };
  const CadObject quarter = makeArc(0, 0, 10000, 0, 324000);
  const CadObject negative = makeArc(0, 0, 10000, -108000, 108000);
  const CadObject circle = makeArc(0, 0, 10000, 0, 1296000);
  const struct {
    const CadObject* arc;
    double deg;
    bool inside;
  } cases[] = {
      {&quarter, 90.05, true},  {&quarter, 90.2, false}, {&quarter, -0.05, true}, {&quarter, -0.2, false},
      {&quarter, 45, true},     {&quarter, 180, false},  {&negative, 0, true},    {&negative, -29, true},
      {&negative, 31, false},   {&circle, 0, true},      {&circle, 90, true},     {&circle, 180, true},
      {&circle, 270, true},     {&circle, 359.9, true},  {&circle, 123.4, true},
  };
  for (const auto& c : cases) {
    auto [x, y] = at(c.deg);
    EXPECT_EQ(compute.PointWithinArcAngularRange(*c.arc, x, y), c.inside) << c.deg;
  }
  EXPECT_FALSE(compute.PointWithinArcAngularRange(circle, 0, 0));  // the centre has no direction
}

// The range test first tries a quick single-precision angle; its answers
// must be those of the exact one, right up to the edges of the range.
TEST_F(GridTest, QuickArcRangeAgreesWithTheExactOne) {
  // The fixed seed repeats the same sequence on each run with a given standard library. Begin
  // angles run from below minus one turn to about two turns, so the comparison also covers stored
  // angles that need reducing.
  std::mt19937 rng(31);
  std::uniform_int_distribution<int> begin(-1400000, 2600000), sweep(0, 1296000), edge(0, 3), jitter(-3000, 3000);
  std::uniform_real_distribution<double> radius(1.0, 5e6), frac(-5.0, 5.0);
  int mismatches = 0;
  for (int n = 0; n < 200000; ++n) {
    CadObject arc = makeArc(1000, -2000, 100, 0, 0);
    arc.beginangle = begin(rng);
    arc.endangle = arc.beginangle + sweep(rng);
    // Directions spread over the turn, many of them within a few units of
    // an edge of the widened range.
    double u;
    // 360 units are the 0.1 degree of widening, so three of the branches land within 5 units of a
    // widened edge, the last one a whole turn after the begin edge. The jitter branch reaches 3000
    // * 432 = 1296000 units, a full turn either way.
    switch (edge(rng)) {
      case 0: u = arc.beginangle - 360 + frac(rng); break;
      case 1: u = arc.endangle + 360 + frac(rng); break;
      case 2: u = arc.beginangle + jitter(rng) * 432.0; break;
      default: u = arc.beginangle + 1296000 - 360 + frac(rng); break;
    }
    const double th = u / 3600 * 3.14159265359 / 180, r = radius(rng);
    const double px = arc.x3 + r * std::cos(th), py = arc.y3 + r * std::sin(th);
    // The switch is global: the exact answer is taken with it off, and every pass leaves it on
    // again.
    geom::fastpaths = false;
    const bool exact = compute.PointWithinArcAngularRange(arc, px, py);
    geom::fastpaths = true;
    mismatches += compute.PointWithinArcAngularRange(arc, px, py) != exact;
  }
  EXPECT_EQ(mismatches, 0);
}

// Objects 0..4, each routed by the element of the same index.
class StoreTest : public GeometryTest {
 protected:
  // The base SetUp must run first, as it makes the fresh form and clears the selection flags. Each
  // object is stored before attrnum changes, so object and element differ in that field. Object i
  // starts at x = 100 * i and links to element i; only object 3 is selected.
  void SetUp() override {
    GeometryTest::SetUp();
    for (int i = 0; i < 5; ++i) {
      CadObject o = makeLine(i * 100, 0, i * 100 + 50, 0);
      store({o});
      o.attrnum = 100 + i;  // tells the rout elements apart
      ASSERT_TRUE(appendRout(o, true));
      routedobj[i] = 1;
      routindex[i] = i;
      selectedobj[i] = i == 3;
    }
  }
};

// The element goes first, while routindex[2] still belongs to object 2. With a last argument of 1
// that call also closes the gap in the links and lowers those above the removed element: object
// 3's link of 3 becomes a 2 in slot 2.
TEST_F(StoreTest, DeletingAnObjectWithItsRout) {
  compute.DeleteRoutObjectFromArray(routindex[2], 2, 1);
  compute.DeleteObjectFromArray(2);
  EXPECT_EQ(F().objnum, 4);
  EXPECT_EQ(F().tracecnt, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(routindex[i], i);
    EXPECT_EQ(routedobj[i], 1);
    EXPECT_EQ(objects[i].x1, routs[routindex[i]].x1);  // every link still finds its own element
  }
  EXPECT_EQ(routindex[4], -1);
  EXPECT_EQ(selectedobj[2], 1);  // the selection moved with its object
  EXPECT_EQ(selectedobj[3], 0);
  EXPECT_FALSE(compute.integritycheck());
}

TEST_F(StoreTest, OnlySomeSideArraysMoveWithTheObjects) {
  // A mark on object 3 in every per-object flag array; object 2 is removed.
  const struct {
    uint8_t* array;
    bool shifts;
  } sides[] = {{selectedobj, true},    {copyselobj, true},     {lastopobj, true},     {redonewobj, true},
               {revolutionobj, false}, {offsetdoneobj, false}, {todrawscreen, false}, {todrawprinter, false}};
  // Six entries are cleared, not five, because a deletion may copy the first free slot down into
  // the last used one.
  for (const auto& s : sides) std::fill_n(s.array, 6, 0), s.array[3] = 1;
  compute.DeleteObjectFromArray(2);
  for (const auto& s : sides) {
    EXPECT_EQ(s.array[2], s.shifts ? 1 : 0) << (&s - sides);
    EXPECT_EQ(s.array[3], s.shifts ? 0 : 1) << (&s - sides);
  }
  // The object deletion leaves the rout links to the rout deletion.
  EXPECT_EQ(routindex[2], 2);
  EXPECT_EQ(F().tracecnt, 5);
}

// With a last argument of 0 only the elements move: element 2, marked 102, drops into slot 1,
// while link 4 now points past the four that remain.
TEST_F(StoreTest, DeletingOnlyARoutLeavesTheLinksToTheCaller) {
  compute.DeleteRoutObjectFromArray(1, 1, 0);
  EXPECT_EQ(F().tracecnt, 4);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(routindex[i], i);
  EXPECT_EQ(routs[1].attrnum, 102);
}

// Object 4 has no element, so its link is -1. Removing object 0's element shifts that link to slot
// 3, where lowering it as well would give -2 and spoil the mark for "no link".
TEST_F(StoreTest, UnroutedLinksAreNeverDecreased) {
  routedobj[4] = 0;
  routindex[4] = -1;
  compute.DeleteRoutObjectFromArray(4, 4, 0);
  compute.DeleteRoutObjectFromArray(routindex[0], 0, 1);
  EXPECT_EQ(routindex[3], -1);
  EXPECT_EQ(routindex[0], 0);
  EXPECT_EQ(routindex[2], 2);
}

TEST_F(StoreTest, DeletingTheLastObjectCopiesTheFirstFreeSlot) {
  objects[5] = makePoint(7, 7);  // whatever the first free slot holds
  compute.DeleteObjectFromArray(4);
  EXPECT_EQ(F().objnum, 4);
  EXPECT_TRUE(sameRecord(objects[4], makePoint(7, 7)));
  EXPECT_EQ(objects[3].x1, 300);
  compute.DeleteObjectFromArray(4);  // beyond the count: nothing happens
  compute.DeleteObjectFromArray(-1);
  EXPECT_EQ(F().objnum, 4);
}

// With every slot in use there is no free slot behind the last one to copy from. The vacated last
// entries must therefore be filled with an empty record, a cleared flag and a link of -1.
TEST_F(StoreTest, DeletingAtFullCapacityStaysInsideTheArrays) {
  for (int i = F().objnum; i < MAXOBJECTS; ++i) objects[i] = makePoint(i, i);
  F().objnum = MAXOBJECTS;
  for (int i = F().tracecnt; i < MAXOBJECTS; ++i) routs[i] = makePoint(i, i);
  F().tracecnt = MAXOBJECTS;
  selectedobj[MAXOBJECTS - 1] = 1;
  compute.DeleteRoutObjectFromArray(0, 0, 1);
  compute.DeleteObjectFromArray(0);
  EXPECT_EQ(F().objnum, MAXOBJECTS - 1);
  EXPECT_EQ(F().tracecnt, MAXOBJECTS - 1);
  EXPECT_TRUE(sameRecord(objects[MAXOBJECTS - 1], emptyobject));
  EXPECT_TRUE(sameRecord(routs[MAXOBJECTS - 1], emptyobject));
  EXPECT_EQ(selectedobj[MAXOBJECTS - 2], 1);
  EXPECT_EQ(selectedobj[MAXOBJECTS - 1], 0);
  EXPECT_EQ(routindex[MAXOBJECTS - 1], -1);
}

TEST_F(StoreTest, IntegrityTable) {
  const struct {
    const char* what;
    void (*damage)(TForm_Quorvik&);
    bool damaged;
  } cases[] = {
      {"intact", [](TForm_Quorvik&) {}, false},
      {"not every element linked", [](TForm_Quorvik&) { routedobj[1] = 0, routindex[1] = -1; }, false},
      {"count above the largest link", [](TForm_Quorvik& f) { f.tracecnt = 6; }, true},
      {"more elements than objects", [](TForm_Quorvik& f) { f.objnum = 4, routedobj[4] = 0; }, true},
      {"routed without a link", [](TForm_Quorvik&) { routindex[2] = -1; }, true},
      {"link outside the store", [](TForm_Quorvik&) { routindex[2] = MAXOBJECTS + 5; }, true},
      {"element of another kind", [](TForm_Quorvik&) { routs[3].kind = KindArc; }, true},
      {"object kept out of routing", [](TForm_Quorvik&) { objects[1].depth = -1000000.0; }, true},
      {"element kept out of routing", [](TForm_Quorvik&) { routs[4].depth = -1000000.0; }, true},
  };
  for (const auto& c : cases) {
    // Each row needs the five linked objects rebuilt, or the damage and the repair of the row
    // before would carry over.
    SetUp();
    c.damage(F());
    // One undo slot with a count of 5 shows whether the check reaches into the undo ring: a repair
    // has to zero it, an intact store must leave it alone.
    F().undotracecnt[0] = 5;
    F().undoslot = 1;
    ScriptedUi script;
    Ui* const previousUi1 = uiOverride();
    setUi(&script);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(compute.integritycheck(), c.damaged);
    // The script lives only for this pass of the loop, so the previous Ui goes back before it is
    // destroyed. The check in between is an EXPECT, since a failing ASSERT would return and skip
    // this line.
    setUi(previousUi1);
    if (c.damaged) {
      EXPECT_EQ(script.events, (std::vector<std::string>{"beep", "beep", "beep"}));
      EXPECT_EQ(F().tracecnt, 0);
      EXPECT_EQ(routedobj[0], 0);
      EXPECT_EQ(routindex[0], -1);
      EXPECT_TRUE(sameRecord(routs[0], emptyobject));
      EXPECT_TRUE(sameRecord(routssaved[0], emptyobject));
      EXPECT_EQ(undoroutindex[1][0], -1);
      EXPECT_EQ(F().undotracecnt[0], 0);  // no undo brings back a count over empty elements
      EXPECT_EQ(objects[0].x1, 0);        // the drawing itself is untouched
      EXPECT_EQ(objects[4].x1, 400);
      // Objects without any routing count as intact, so a second check after the repair finds
      // nothing more to do.
      EXPECT_FALSE(compute.integritycheck());
    } else {
      EXPECT_TRUE(script.events.empty());
      EXPECT_EQ(F().undotracecnt[0], 5);
    }
  }
}

TEST_F(GridTest, EmptyDrawingPassesTheIntegrityCheck) { EXPECT_FALSE(compute.integritycheck()); }

TEST_F(GridTest, WorkSizeInPixels) {
  int repaints = 0;
  static int* counter;
  // The hook lambda captures nothing and reaches the local count through this static pointer. The
  // saved hooks are put back at the end so that no later call uses it once the local is gone.
  counter = &repaints;
  const GeometryDisplayHooks saved = geometryhooks;
  geometryhooks.repaint = [] { ++*counter; };
  compute.worksize();
  // 58.7 cm * 20 pixels per cm = 1174, and 38.4 * 20 = 768.
  EXPECT_EQ(F().workwidthpixels, 1174);
  EXPECT_EQ(F().workheightpixels, 768);
  setImperial();
  // In imperial mode the area is in inches, and 19.685 pixels per cm make 50 per inch. 23.125 * 50
  // * 2 = 2312.5, of which 2312 is expected; the height gives 1512.5 and 1512 in the same way.
  F().workareawidth = 23.125, F().workareaheight = 15.125;
  F().zoomfactor = 2.0;
  compute.worksize();
  EXPECT_EQ(F().workwidthpixels, 2312);
  EXPECT_EQ(F().workheightpixels, 1512);
  EXPECT_EQ(repaints, 2);
  geometryhooks = saved;
}

TEST_F(GridTest, ObjectsOutsideTheAreaAreDeleted) {
  const int32_t W = 332787, H = 217700;  // 58.7 cm x 38.4 cm, truncated
  CadObject inside = makeLine(10, 10, W + 100, H + 100);
  // End points decide, not the path between: the first line passes through (20, 20) yet goes, as
  // both its ends are outside, while one end inside keeps the second. The border itself is inside,
  // so the point at (W, H) stays and the one at W + 1 goes.
  store({makeLine(-10, 50, 50, -10), inside, makePoint(W, H), makePoint(W + 1, 0),
         makeRotatedParabola(0.001, 0, 0, -100, 100, -324000, 50, -500), makeArc(1000, 1000, 500, 0, 1296000)});
  // The inside line is routed by element 0: its link must survive the deletions.
  CadObject rout = inside;
  ASSERT_TRUE(appendRout(rout, true));
  // Deleting the unrouted object 0 must move this flag and link to slot 0 without lowering the
  // link, which is already 0.
  routedobj[1] = 1, routindex[1] = 0;
  std::vector<int32_t> erased;
  static std::vector<int32_t>* log;
  log = &erased;
  const GeometryDisplayHooks saved = geometryhooks;
  geometryhooks.drawObject = [](const CadObject& o) { log->push_back(o.kind); };
  ScriptedUi script;
  Ui* const previousUi2 = uiOverride();
  setUi(&script);
  compute.objectoutcheck();
  setUi(previousUi2);
  geometryhooks = saved;
  // Each deleted object is drawn once through the hook, in store order, whereas the beeps and the
  // message come once for all three.
  EXPECT_EQ(erased, (std::vector<int32_t>{KindLine, KindPoint, KindRotatedSpline}));
  ASSERT_EQ(F().objnum, 3);
  EXPECT_TRUE(sameRecord(objects[0], inside));
  EXPECT_EQ(objects[1].kind, KindPoint);
  EXPECT_EQ(objects[2].kind, KindArc);
  EXPECT_EQ(routedobj[0], 1);
  EXPECT_EQ(routindex[0], 0);
  EXPECT_FALSE(compute.integritycheck());
  EXPECT_EQ(script.events,
            (std::vector<std::string>{
                "beep", "beep", "beep",
                "box|Warning !|An object(s) outside of the Canvas area has been automatically deleted.|OK"}));
  // The deleted objects can be brought back: the undo ring holds the result.
  EXPECT_EQ(F().undoslot, 1);
  EXPECT_EQ(F().undoobjnum[0], 3);

  // Nothing outside: no message, but the undo ring is pushed all the same.
  ScriptedUi quiet;
  Ui* const previousUi3 = uiOverride();
  setUi(&quiet);
  compute.objectoutcheck();
  setUi(previousUi3);
  EXPECT_TRUE(quiet.events.empty());
  EXPECT_EQ(F().undoslot, 2);
}

TEST_F(GridTest, EqualObjectComparesEveryField) {
  CadObject a = makeArc(1, 2, 3, 4, 5), b = a;
  // 0.0 and -0.0 differ in their bytes but compare equal, so a bytewise comparison of the records
  // would fail here.
  a.coefa = 0.0, b.coefa = -0.0;
  EXPECT_TRUE(compute.equalobject(a, b));
  b.attrnum = 1;
  EXPECT_FALSE(compute.equalobject(a, b));
  // Copying a back first undoes the attrnum change and leaves depth as the only difference.
  b = a, b.depth = 0.41;
  EXPECT_FALSE(compute.equalobject(a, b));
}

}  // namespace
