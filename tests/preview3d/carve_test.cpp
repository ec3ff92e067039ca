// The carving walk: the cut codes, the seeded region, drilled holes with
// their floors and merges, and circles with theirs.
#include "preview3d_fixture.h"

class Carve : public Preview3dTest {};

TEST(CutCodes, EverySetOfInsideCorners) {
  // bit k: corner c(k) inside; c0 low x low y, then counter-clockwise
  const int expected[16] = {0, 9, 10, 5, 11, 9, 6, 1, 12, 8, 10, 4, 7, 3, 2, 1};
  for (unsigned mask = 0; mask < 16; ++mask) EXPECT_EQ(cutCaseOf(mask), expected[mask]) << "corners " << mask;
}

TEST(CutCodes, SecondStageTransitions) {
  // For every earlier code (rows) and new code (columns): the slot of the
  // new chord that starts the bent boundary when only the new entry lies in
  // the earlier material, the slot that ends it when only the exit does,
  // and whether a new chord wholly in the material keeps the column.
  const int start[13] = {-1, 2, 3, 0, 1, 1, 2, 3, 0, 0, 1, 2, 3};
  const int end[13] = {-1, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
  const std::vector<std::vector<int>> keeps = {{},        {1},          {2},           {3},          {4},
                                               {1, 4, 5}, {1, 2, 6},    {2, 3, 7},     {3, 4, 8},    {1, 3, 4, 5, 8, 9},
                                               {1, 2, 4, 5, 6, 10},     {1, 2, 3, 6, 7, 11},         {2, 3, 4, 7, 8, 12}};
  for (int oldc : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 21})
    for (int newc : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 24}) {
      const bool valid = oldc >= 1 && oldc <= 12 && newc >= 1 && newc <= 12;
      EXPECT_EQ(bentStartSlot(oldc, newc), valid ? start[newc] : -1) << oldc << " x " << newc;
      EXPECT_EQ(bentEndSlot(oldc, newc), valid ? end[newc] : -1) << oldc << " x " << newc;
      const bool keep = valid && std::find(keeps[oldc].begin(), keeps[oldc].end(), newc) != keeps[oldc].end();
      EXPECT_EQ(keepsColumn(oldc, newc), keep) << oldc << " x " << newc;
    }
}

TEST_F(Carve, SeededRegionOfARectangle) {
  Preview3dModel m(8, 8, 2);
  m.initializeobj3dcube();
  const CadObject lines[] = {makeLine(2500, 2500, 9500, 2500), makeLine(9500, 2500, 9500, 9500),
                             makeLine(9500, 9500, 2500, 9500), makeLine(2500, 9500, 2500, 2500)};
  seedRegion(m, lines, 4);
  // Rows from the top (iy 5) down to iy 0; columns 0..5.
  const int codes[6][6] = {{0, 0, 0, 0, 0, 0},   {0, 22, 5, 5, 21, 0}, {0, 6, -1, -1, 8, 0},
                           {0, 6, -1, -1, 8, 0}, {0, 23, 7, 7, 24, 0}, {0, 0, 0, 0, 0, 0}};
  for (int row = 0; row < 6; ++row)
    for (int ix = 0; ix < 6; ++ix) {
      const int iy = 5 - row;
      const Obj3dCube c = top(m, ix, iy);
      const int want = codes[row][ix];
      if (want == -1) EXPECT_EQ(c.state, CELL_EMPTY) << ix << "," << iy;
      else if (want == 0) EXPECT_EQ(c.state, CELL_FULL) << ix << "," << iy;
      else {
        EXPECT_EQ(c.state, CELL_CUT) << ix << "," << iy;
        EXPECT_EQ(c.cutcode, want) << ix << "," << iy;
      }
    }
  // The corner column keeps the vertex it holds and the crossings of the
  // two lines through it.
  const Obj3dCube v = top(m, 1, 1);
  EXPECT_EQ(v.nearpt[1].x, 4000);
  EXPECT_EQ(v.nearpt[1].y, 2500);
  EXPECT_EQ(v.nearpt[2].x, 2500);
  EXPECT_EQ(v.nearpt[2].y, 4000);
  EXPECT_EQ(top(m, 1, 1, 1).state, CELL_FULL);  // the region cuts the top level only
}

TEST_F(Carve, SeededRegionStartMarksWithinTheRays) {
  Preview3dModel m(12, 12, 1);
  m.initializeobj3dcube();
  const CadObject lines[] = {makeLine(10500, 10500, 19500, 10500), makeLine(19500, 10500, 19500, 15500),
                             makeLine(19500, 15500, 10500, 15500), makeLine(10500, 15500, 10500, 10500)};
  seedRegion(m, lines, 4);
  EXPECT_EQ(m.cellxmin, 4);
  EXPECT_EQ(m.cellxend, 10);
  for (int ix : {6, 7, 8}) EXPECT_EQ(top(m, ix, 6).state, CELL_EMPTY);
  EXPECT_EQ(top(m, 5, 5).cutcode, 23);
  EXPECT_EQ(top(m, 9, 5).cutcode, 24);
  EXPECT_EQ(top(m, 9, 7).cutcode, 21);
  EXPECT_EQ(top(m, 5, 7).cutcode, 22);
  struct Mark {
    int ix, iy, code, x, y;
  };
  for (const Mark& k : {Mark{9, 6, 8, 19500, 14000}, Mark{5, 6, 6, 10500, 12000}, Mark{7, 7, 5, 14000, 15500},
                        Mark{7, 5, 7, 16000, 10500}}) {
    const Obj3dCube c = top(m, k.ix, k.iy);
    EXPECT_EQ(c.cutcode, k.code) << k.ix << "," << k.iy;
    EXPECT_EQ(c.startmark, 1) << k.ix << "," << k.iy;
    EXPECT_EQ(c.nearpt[6].x, k.x) << k.ix << "," << k.iy;
    EXPECT_EQ(c.nearpt[6].y, k.y) << k.ix << "," << k.iy;
  }
  int marks = 0;
  for (int ix = 0; ix < 12; ++ix)
    for (int iy = 0; iy < 12; ++iy) marks += top(m, ix, iy).startmark;
  EXPECT_EQ(marks, 4);
}

TEST_F(Carve, RegionNeedsAnEnclosedAreaWithinTheTables) {
  Preview3dModel m(8, 8, 1);
  m.initializeobj3dcube();
  using Outcome = Preview3dModel::RegionOutcome;
  const CadObject open[] = {makeLine(2500, 2500, 9500, 2500), makeLine(9500, 2500, 2500, 2500)};
  EXPECT_EQ(m.carveDrawing(open, 2), Outcome::NoClosedOutline);  // nothing to carve, nothing refused
  std::vector<CadObject> many(REGIONVERTICES + 1, makeLine(2500, 2500, 9500, 2500));
  EXPECT_EQ(m.carveDrawing(many.data(), static_cast<int32_t>(many.size())), Outcome::TooManyLines);
  // Nothing but the lines' own groove is cut.
  Preview3dModel one(8, 8, 1);
  one.initializeobj3dcube();
  one.carveDrawing(many.data(), 1);
  EXPECT_GT(one.cubegrid.storedColumns(), 0u);
  EXPECT_EQ(m.cubegrid.storedColumns(), one.cubegrid.storedColumns());
  for (int i = 0; i < 2 * REGIONPOLYGONS; ++i) m.carveDrawing(open, 2);
  EXPECT_EQ(m.regioncount, 0);
  // A closed square: one polygon, however many renderings.
  const CadObject square[] = {makeLine(2500, 2500, 9500, 2500), makeLine(9500, 2500, 9500, 9500),
                              makeLine(9500, 9500, 2500, 9500), makeLine(2500, 9500, 2500, 2500)};
  for (int i = 0; i < 2 * REGIONPOLYGONS; ++i) EXPECT_EQ(m.carveDrawing(square, 4), Outcome::Carved);
  EXPECT_EQ(m.regioncount, 1);
  EXPECT_EQ(m.regiontest, 1);
}

TEST_F(Carve, HoleAroundOneCornerCutsItsFourColumnsDownToTheFloor) {
  Preview3dModel m(10, 10, 4);
  m.initializeobj3dcube();
  carve(m, hole(10000, 10000, 0.3175, 0.4), false);
  EXPECT_EQ(m.levelmax, 1);
  struct Cut {
    int ix, iy, code;
  };
  for (const Cut& k : {Cut{4, 4, 11}, Cut{5, 4, 12}, Cut{5, 5, 9}, Cut{4, 5, 10}}) {
    const Obj3dCube c = top(m, k.ix, k.iy), floor = top(m, k.ix, k.iy, 1);
    EXPECT_EQ(c.state, CELL_CUT);
    EXPECT_EQ(c.cutcode, k.code);
    EXPECT_EQ(floor.state, CELL_FLOOR);
    EXPECT_EQ(floor.cutcode, k.code);
    EXPECT_EQ(floor.cz, c.cz);  // a whole copy of level 0
    for (int p = 0; p < 7; ++p) EXPECT_EQ(floor.farpt[p].z, 2268);
    EXPECT_EQ(top(m, k.ix, k.iy, 2).state, CELL_FULL);
  }
  const Obj3dCube c = top(m, 4, 4);
  EXPECT_EQ(c.nearpt[1].x, 10000);
  EXPECT_EQ(c.nearpt[1].y, 9100);
  EXPECT_EQ(c.nearpt[2].x, 9100);
  EXPECT_EQ(c.nearpt[2].y, 10000);
  EXPECT_EQ(m.cubegrid.storedColumns(), 4u);
  // The same hole on a cell centre holds no corner and carves nothing.
  m.initializeobj3dcube();
  carve(m, hole(9000, 9000, 0.3175, 0.4), false);
  EXPECT_EQ(m.cubegrid.storedColumns(), 0u);
}

TEST_F(Carve, HoleFloors) {
  // A 1 cm hole at (10000, 10000) takes the four columns around that point
  // whole (their farthest corners lie 2828 away, inside r = 2834.6).
  struct Case {
    double depth;
    int level, depthz;
  };
  for (const Case& k : {Case{0.0, 0, 1}, Case{1999.5 / 5669.29133858, 1, 2000}}) {
    Preview3dModel m(10, 10, 3);
    m.initializeobj3dcube();
    carve(m, hole(10000, 10000, 1.0, k.depth), false);
    for (int ix : {4, 5})
      for (int iy : {4, 5}) {
        for (int lv = 0; lv < k.level; ++lv) EXPECT_EQ(top(m, ix, iy, lv).state, CELL_EMPTY);
        const Obj3dCube f = top(m, ix, iy, k.level);
        EXPECT_EQ(f.state, CELL_FLOOREMPTY) << k.depth;
        for (int p = 0; p < 7; ++p) EXPECT_EQ(f.farpt[p].z, k.depthz);
        EXPECT_EQ(top(m, ix, iy, k.level + 1).state, CELL_FULL);
      }
    // The rim columns end on their floor level.
    const Obj3dCube rim = top(m, 3, 4, k.level);
    EXPECT_EQ(rim.state, CELL_FLOOR) << k.depth;
    EXPECT_EQ(rim.farpt[0].z, k.depthz);
    if (k.level > 0) {
      EXPECT_EQ(top(m, 3, 4).state, CELL_CUT);
    }
  }
}

TEST_F(Carve, ShallowHoleRimStopsALaterHole) {
  Preview3dModel m(10, 10, 3);
  m.initializeobj3dcube();
  carve(m, hole(10000, 10000, 0.3175, 0.3), false);  // floor on level 0
  EXPECT_EQ(top(m, 4, 4).state, CELL_FLOOR);
  Obj3dCube before = top(m, 4, 4);
  before.visited = 0;  // every carving starts with no column visited
  carve(m, hole(10400, 10000, 0.3175, 0.8), false);
  const Obj3dCube after = top(m, 4, 4);
  EXPECT_TRUE(sameCube(after, before));
}

// Holes carved one after the other, against what each leaves alone.
TEST_F(Carve, OverlappingHoles) {
  const CadObject big = hole(20000, 20000, 2.0, 0.8), small = hole(19000, 19500, 1.0, 0.8);
  const CadObject bigger = hole(20000, 20000, 2.4, 0.8);
  const auto alone = [](const CadObject& h) {
    auto m = std::make_unique<Preview3dModel>(24, 24, 2);
    m->initializeobj3dcube();
    carve(*m, h, false);
    return m;
  };
  const auto both = [](const CadObject& a, const CadObject& b) {
    auto m = std::make_unique<Preview3dModel>(24, 24, 2);
    m->initializeobj3dcube();
    carve(*m, a, false);
    carve(*m, b, false);
    return m;
  };
  // The boundary each column shows: state, code and the code's chord.
  const auto sameCuts = [](const Preview3dModel& a, const Preview3dModel& b) {
    for (int ix = 0; ix < 24; ++ix)
      for (int iy = 0; iy < 24; ++iy) {
        const Obj3dCube p = top(a, ix, iy), q = top(b, ix, iy);
        EXPECT_EQ(p.state, q.state) << ix << "," << iy;
        EXPECT_EQ(p.cutcode2, q.cutcode2) << ix << "," << iy;
        if (p.state != CELL_CUT || q.state != CELL_CUT) continue;
        EXPECT_EQ(p.cutcode, q.cutcode) << ix << "," << iy;
        if (p.cutcode < 1 || p.cutcode > 12 || p.cutcode != q.cutcode) continue;
        for (int slot : {kCutCases[p.cutcode].entry, kCutCases[p.cutcode].exit}) {
          EXPECT_EQ(p.nearpt[slot].x, q.nearpt[slot].x) << ix << "," << iy;
          EXPECT_EQ(p.nearpt[slot].y, q.nearpt[slot].y) << ix << "," << iy;
        }
      }
  };
  // A hole within what another removed changes none of its boundary.
  sameCuts(*both(big, small), *alone(big));
  // A hole around another takes its place: its chords stand alone.
  sameCuts(*both(big, bigger), *alone(bigger));

  // Rims that cross: each doubly cut column bends its boundary at the
  // crossing of the two chords, inside the column, and marks it.
  const auto m = both(big, hole(23500, 20000, 2.0, 0.8));
  int bent = 0;
  for (int ix = 0; ix < 24; ++ix)
    for (int iy = 0; iy < 24; ++iy) {
      const Obj3dCube c = top(*m, ix, iy);
      if (c.state != CELL_CUT || c.cutcode2 == 0) continue;
      ++bent;
      EXPECT_EQ(c.startmark, 1);
      EXPECT_EQ(c.nearpt[6].x, c.nearpt[4].x);
      EXPECT_EQ(c.farpt[4].y, c.nearpt[4].y);
      EXPECT_GE(c.nearpt[4].x, c.cx - 1000);
      EXPECT_LE(c.nearpt[4].x, c.cx + 1000);
      EXPECT_GE(c.nearpt[4].y, c.cy - 1000);
      EXPECT_LE(c.nearpt[4].y, c.cy + 1000);
      EXPECT_EQ(c.auxpt[2].x, c.auxpt[0].x);
      EXPECT_EQ(c.auxpt[3].y, c.auxpt[1].y);
      // Both ends of the bent boundary lie on the column's sides.
      for (int e : {0, 1}) {
        const Cube3dPoint p = c.auxpt[e];
        EXPECT_TRUE(p.x == c.cx - 1000 || p.x == c.cx + 1000 || p.y == c.cy - 1000 || p.y == c.cy + 1000)
            << ix << "," << iy;
      }
      const Obj3dCube floor = top(*m, ix, iy, 1);
      EXPECT_EQ(floor.state, CELL_FLOOR);
      EXPECT_EQ(floor.cutcode2, c.cutcode2);
    }
  // The two circles of radius 5669 centred 3500 apart cross twice, at
  // x = 21750, y = 20000 +- 5390: two columns bend.
  EXPECT_EQ(bent, 2);
}

// A circle crossing column (5, 5), spanning 10000..12000, after an earlier
// boundary was left in it.
class CircleMerge : public Preview3dTest {
 protected:
  Preview3dModel m{12, 12, 2};
  void earlier(int code, Cube3dPoint entry, Cube3dPoint exit) {
    m.initializeobj3dcube();
    Obj3dCube& c = *m.cubegrid.at(5, 5, 0);
    c.state = CELL_CUT;
    c.cutcode = code;
    c.nearpt[kCutCases[code].entry] = entry;
    c.nearpt[kCutCases[code].exit] = exit;
  }
};

TEST_F(CircleMerge, BothEndsInTheEarlierMaterialKeepBothChords) {
  // Earlier code 6 (material at corners 1 and 4), chord x = 11000; a circle
  // about (9000, 9000) of radius 2000 takes corner 1: code 9, crossings
  // (10732, 10000) and (10000, 10732).
  earlier(6, {11000, 12000, 0}, {11000, 10000, 0});
  carve(m, makeArc(9000, 9000, 2000, 0, 3600 * 360), true);
  const Obj3dCube c = top(m, 5, 5);
  EXPECT_EQ(c.state, CELL_CUT);
  EXPECT_EQ(c.cutcode, 9);
  EXPECT_EQ(c.cutcode2, 6);
  EXPECT_EQ(c.nearpt[2].x, 11000);  // the earlier chord back in its slots
  EXPECT_EQ(c.nearpt[2].y, 12000);
  EXPECT_EQ(c.nearpt[0].x, 11000);
  EXPECT_EQ(c.nearpt[0].y, 10000);
  EXPECT_EQ(c.nearpt[3].x, 10000);  // the new crossing on side 4 stays
  EXPECT_EQ(c.nearpt[3].y, 10732);
  EXPECT_EQ(c.startmark, 0);
}

TEST_F(CircleMerge, OneEndInTheEarlierMaterialBendsTheBoundary) {
  // Earlier code 1 with corner 4's material out to 800 and 1500 along its
  // sides; a circle about (14000, 8000) of radius 5000 cuts code 1 again:
  // its crossing on side 3, (11000, 12000), lies beyond the material, the
  // one on side 4, (10000, 11000), on the material's edge, which counts as
  // in the material.
  earlier(1, {10800, 12000, 0}, {10000, 10500, 0});
  carve(m, makeArc(14000, 8000, 5000, 0, 3600 * 360), true);
  const Obj3dCube c = top(m, 5, 5);
  EXPECT_EQ(c.state, CELL_CUT);
  EXPECT_EQ(c.cutcode, 1);
  EXPECT_EQ(c.cutcode2, 1);
  EXPECT_EQ(c.nearpt[2].x, 10800);
  EXPECT_EQ(c.nearpt[3].y, 10500);
  // The bent boundary runs from the earlier entry to the new exit, through
  // the crossing of the two chords (10571.4, 11571.4).
  EXPECT_EQ(c.auxpt[0].x, 10800);
  EXPECT_EQ(c.auxpt[0].y, 12000);
  EXPECT_EQ(c.auxpt[1].x, 10000);
  EXPECT_EQ(c.auxpt[1].y, 11000);
  EXPECT_NEAR(c.nearpt[4].x, 10571, 1);
  EXPECT_NEAR(c.nearpt[4].y, 11571, 1);
}

TEST_F(CircleMerge, CrossingChordsRecordTheirCrossing) {
  // Earlier code 7 (material at corners 1 and 2) with a level chord at
  // y = 11000; a circle taking corners 1 and 4 (code 8) from the left,
  // bulging across that chord.
  earlier(7, {10000, 11000, 0}, {12000, 11000, 0});
  carve(m, makeArc(8000, 11000, 3000, 0, 3600 * 360), true);
  const Obj3dCube c = top(m, 5, 5);
  ASSERT_EQ(c.cutcode, 8);
  EXPECT_EQ(c.cutcode2, 7);
  // sqrt(3000^2 - 1000^2) = 2828.4: the circle crosses sides 1 and 3 at
  // x = 10828 and meets y = 11000 at x = 11000.
  EXPECT_EQ(c.auxpt[0].x, 10828);
  EXPECT_EQ(c.auxpt[0].y, 10000);
  EXPECT_EQ(c.auxpt[1].x, 12000);
  EXPECT_EQ(c.auxpt[1].y, 11000);
  EXPECT_EQ(c.nearpt[5].x, c.nearpt[4].x);
  EXPECT_EQ(c.farpt[5].y, c.nearpt[4].y);
  EXPECT_EQ(c.nearpt[4].y, 11000);
  EXPECT_GT(c.nearpt[4].x, 10800);
  EXPECT_LT(c.nearpt[4].x, 10830);
}

TEST_F(CircleMerge, ChordInTheRemovedPartLeavesTheEarlierBoundary) {
  // The same circle as above after an earlier code 1 that left less
  // material (out to 500 from corner 4): the new chord lies in the part
  // already removed, and the column keeps its earlier boundary.
  earlier(1, {10500, 12000, 0}, {10000, 11500, 0});
  carve(m, makeArc(14000, 8000, 5000, 0, 3600 * 360), true);
  Obj3dCube c = top(m, 5, 5);
  EXPECT_EQ(c.state, CELL_CUT);
  EXPECT_EQ(c.cutcode, 1);
  EXPECT_EQ(c.cutcode2, 0);
  EXPECT_EQ(c.nearpt[2].x, 10500);
  EXPECT_EQ(c.nearpt[3].y, 11500);
  // When the new cut also takes the material the earlier one left, the
  // column is gone: an earlier code 9 (only corner 1 taken) meets a circle
  // taking corners 2, 3 and 4 whose chord passes within corner 1's cut.
  earlier(9, {10600, 10000, 0}, {10000, 10600, 0});
  carve(m, makeArc(14000, 14000, 5400, 0, 3600 * 360), true);
  c = top(m, 5, 5);
  EXPECT_EQ(c.state, CELL_EMPTY);
  EXPECT_EQ(c.cutcode, 0);
  EXPECT_EQ(c.cutcode2, 0);
  EXPECT_EQ(c.nearpt[5].x, -1);
}

TEST_F(Carve, ArcCarvesItsWholeDiscAndOnlyFromTheDrawing) {
  Preview3dModel full(12, 12, 2), quarter(12, 12, 2), routed(12, 12, 2);
  for (Preview3dModel* m : {&full, &quarter, &routed}) m->initializeobj3dcube();
  carve(full, makeArc(11000, 11000, 2000, 0, 3600 * 360), true);
  carve(quarter, makeArc(11000, 11000, 2000, 0, 3600 * 90), true);
  carve(routed, makeArc(11000, 11000, 2000, 0, 3600 * 360), false);
  EXPECT_TRUE(sameGrid(full, quarter));
  EXPECT_EQ(routed.cubegrid.storedColumns(), 0u);
  // Radius 2000 about the centre of column (5, 5): it is emptied, its side
  // neighbours take two-corner codes, the diagonal ones one-corner codes.
  EXPECT_EQ(top(full, 5, 5).state, CELL_EMPTY);
  const Obj3dCube east = top(full, 6, 5);
  EXPECT_EQ(east.cutcode, 8);
  EXPECT_EQ(east.nearpt[0].x, 12732);
  EXPECT_EQ(east.nearpt[0].y, 10000);
  EXPECT_EQ(east.nearpt[2].x, 12732);
  EXPECT_EQ(east.startmark, 1);
  EXPECT_EQ(east.nearpt[6].x, 12732);
  EXPECT_EQ(east.nearpt[6].y, 12000);
  EXPECT_EQ(top(full, 4, 4).cutcode, 11);
  EXPECT_EQ(top(full, 5, 4).cutcode, 7);
  EXPECT_EQ(top(full, 5, 5, 1).state, CELL_FULL);
}

TEST_F(Carve, CompactRefillMatchesThePlainRefill) {
  // Two renderings on each grid; the second must not see the first.
  Preview3dModel compact(30, 30, 4), plain(30, 30, 4, true);
  const CadObject first[] = {hole(12000, 12000, 1.0, 0.8), makeArc(20000, 20000, 9000, 0, 3600 * 360),
                             hole(21000, 14000, 2.0, 2.0), hole(3000, 3000, 0.6, 0.1)};
  const CadObject second[] = {makeArc(30000, 30000, 7000, 0, 3600 * 180), hole(31000, 25000, 1.5, 1.2),
                              makeLine(20000, 20000, 50000, 20000), makeLine(50000, 20000, 50000, 50000),
                              makeLine(50000, 50000, 20000, 50000), makeLine(20000, 50000, 20000, 20000)};
  for (Preview3dModel* m : {&compact, &plain}) {
    m->initializeobj3dcube();
    m->carveDrawing(first, 4);
  }
  EXPECT_TRUE(sameGrid(compact, plain));
  for (Preview3dModel* m : {&compact, &plain}) {
    m->initializeobj3dcube();
    m->carveDrawing(second, 6);
  }
  EXPECT_TRUE(sameGrid(compact, plain));
  EXPECT_LT(compact.cubegrid.storedColumns(), plain.cubegrid.storedColumns());
}

TEST_F(Carve, ColumnCrossedWithoutAChordTakesTheNewCutAlone) {
  // A region vertex column is crossed (state 2) with no chord code of its
  // own; a hole or a circle crossing it has nothing to merge with.
  for (int earlier : {0, 22}) {
    for (bool circle : {false, true}) {
      Preview3dModel m(10, 10, 2);
      m.initializeobj3dcube();
      Obj3dCube& c = *m.cubegrid.at(4, 4, 0);
      c.state = CELL_CUT;
      c.cutcode = earlier;
      if (circle) carve(m, makeArc(10000, 10000, 900, 0, 3600 * 360), true);
      else carve(m, hole(10000, 10000, 0.3175, 0.2), false);
      const Obj3dCube after = top(m, 4, 4);
      EXPECT_EQ(after.cutcode, 11) << earlier << " " << circle;
      EXPECT_EQ(after.cutcode2, 0) << earlier << " " << circle;
      EXPECT_EQ(after.nearpt[4].x, 0) << earlier << " " << circle;
      EXPECT_EQ(after.auxpt[0].x, 0) << earlier << " " << circle;
    }
  }
}

TEST_F(Carve, ASingleCutReachesEveryColumnOfItsRim) {
  // On a fresh grid the walks must find every column the boundary crosses:
  // columns with some but not all corners inside carry the code of their
  // corners, those with all inside are emptied, the others stay full.
  const CadObject cuts[] = {hole(21000, 17000, 1.7, 0.8), makeArc(20500, 21500, 9300, 0, 3600 * 360),
                            makeArc(24000, 24000, 2001, 0, 3600 * 10), hole(18000, 22000, 3.3, 0.1)};
  for (const CadObject& cut : cuts) {
    Preview3dModel m(24, 24, 2);
    m.initializeobj3dcube();
    carve(m, cut, true);
    const bool disc = cut.kind == KindArc;
    const double xc = disc ? cut.x3 : cut.x1, yc = disc ? cut.y3 : cut.y1;
    const double r = disc ? cut.radius : cut.diameter * 5669.29133858 * 0.5;
    for (int ix = 0; ix < 24; ++ix)
      for (int iy = 0; iy < 24; ++iy) {
        unsigned mask = 0;
        const int cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
          const double dx = ix * 2000 + 1000 + cx[k] * 1000 - xc, dy = iy * 2000 + 1000 + cy[k] * 1000 - yc;
          if (r * r - (dx * dx + dy * dy) > 0.0) mask |= 1u << k;
        }
        const Obj3dCube c = top(m, ix, iy);
        if (mask == 0) {
          EXPECT_EQ(c.state, CELL_FULL) << ix << "," << iy;
        } else if (mask == 15) {
          EXPECT_TRUE(c.state == CELL_EMPTY || c.state == CELL_FLOOREMPTY) << ix << "," << iy;
        } else {
          EXPECT_TRUE(c.state == CELL_CUT || c.state == CELL_FLOOR) << ix << "," << iy;
          EXPECT_EQ(c.cutcode, cutCaseOf(mask)) << ix << "," << iy;
        }
      }
  }
}
