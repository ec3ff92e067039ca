// The cube grid: its refill, its accessors, the object box, the polygon
// operations and the crossings of a boundary with a cell's sides.
#include <cmath>

#include "preview3d_fixture.h"

TEST(CubeGrid, RefillGivesFullCellsWithTheirCentres) {
  Preview3dModel m(8, 8, 4);
  // Nothing is held before the first rendering.
  EXPECT_FALSE(m.cubegrid.allocated());
  EXPECT_EQ(m.cubegrid.bytesHeld(), 0u);
  EXPECT_EQ(m.outlinetop.capacity(), 0u);
  m.initializeobj3dcube();
  const Obj3dCube c = top(m, 3, 4, 2);
  EXPECT_EQ(c.cx, 7000);
  EXPECT_EQ(c.cy, 9000);
  EXPECT_EQ(c.cz, 5000);
  EXPECT_EQ(c.nearpt[5].x, -1);
  EXPECT_EQ(c.nearpt[5].y, -1);
  EXPECT_EQ(c.nearpt[5].z, 4000);
  EXPECT_EQ(c.farpt[5].z, 6000);
  EXPECT_EQ(c.nearpt[4].x, 0);
  EXPECT_EQ(c.farpt[0].z, 6000);
  EXPECT_EQ(c.state, CELL_FULL);
  EXPECT_EQ(c.cutcode, 0);
}

TEST(CubeGrid, AccessorsRefuseCellsOutsideTheGrid) {
  Preview3dModel m(6, 5, 3);
  m.initializeobj3dcube();
  Obj3dCube c{};
  for (auto [ix, iy, k] : {std::tuple{-1, 0, 0}, {0, -1, 0}, {6, 0, 0}, {0, 5, 0}, {0, 0, 3}, {0, 0, -1}}) {
    EXPECT_EQ(m.cubegrid.at(ix, iy, k), nullptr);
    EXPECT_FALSE(m.cubegrid.get(ix, iy, k, c));
  }
  EXPECT_EQ(m.cubegrid.column(6, 0), nullptr);
  ASSERT_NE(m.cubegrid.at(5, 4, 2), nullptr);
  EXPECT_EQ(m.cubegrid.at(5, 4, 2)->cx, 11000);
}

TEST(CubeGrid, RefillTakesBackWhatTheLastRenderingChanged) {
  Preview3dModel m(6, 6, 3);
  m.initializeobj3dcube();
  m.cubegrid.at(2, 3, 1)->state = CELL_EMPTY;
  m.cubegrid.at(2, 3, 0)->nearpt[4].x = 77;
  EXPECT_EQ(m.cubegrid.storedColumns(), 1u);
  m.initializeobj3dcube();
  EXPECT_EQ(m.cubegrid.storedColumns(), 0u);
  EXPECT_TRUE(sameCube(top(m, 2, 3, 1), initialCube(2, 3, 1)));
  EXPECT_TRUE(sameCube(top(m, 2, 3, 0), initialCube(2, 3, 0)));
}

TEST(ObjectBox, PointsArcsAndLines) {
  Preview3dModel m(8, 8, 10);
  struct Case {
    const char* what;
    CadObject obj;
    int cellxmin, cellymin, cellxend, cellyend;
  };
  CadObject arc = makeArc(4000, 4000, 5000, 0, 3600 * 90);
  const Case cases[] = {
      {"drill at 14400", hole(14400, 14400, 0.3175, 0.4), 5, 5, 8, 8},
      {"drill at 10000", hole(10000, 10000, 0.3175, 0.4), 3, 3, 6, 6},
      {"arc reaching below zero", arc, -1, -1, 5, 5},
  };
  for (const Case& c : cases) {
    m.objrectlimit(c.obj, 0);
    EXPECT_EQ(m.cellxmin, c.cellxmin) << c.what;
    EXPECT_EQ(m.cellymin, c.cellymin) << c.what;
    EXPECT_EQ(m.cellxend, c.cellxend) << c.what;
    EXPECT_EQ(m.cellyend, c.cellyend) << c.what;
  }
  EXPECT_EQ(m.rectxmin, -1000);
  // A line leaves the box of the object before it.
  m.objrectlimit(makeLine(0, 0, 90000, 90000), 0);
  EXPECT_EQ(m.cellxmin, -1);
  EXPECT_EQ(m.cellxend, 5);
  // The running box of the region pass.
  m.rectxmin = m.rectymin = 1000000;
  m.rectxmax = m.rectymax = 0;
  m.objrectlimit(makeLine(3000, 9000, 7000, 5000), 1);
  EXPECT_EQ(m.rectxmin, 3000);
  EXPECT_EQ(m.rectymax, 9000);
  EXPECT_EQ(m.cellxmin, 0);
  EXPECT_EQ(m.cellxend, 4);
  EXPECT_EQ(m.cellymin, 1);
  EXPECT_EQ(m.cellyend, 5);
}

TEST(ObjectBox, HoleDepthAndItsFloorLevelStayInTheGrid) {
  Preview3dModel m(8, 8, 10);
  struct Case {
    double depth;
    int rectzmax, levelmax;
  };
  const Case cases[] = {
      {0.4, 2268, 1},
      {0.0, 1, 0},
      {1999.5 / 5669.29133858, 2000, 1},
      {5.0, 20000, 9},       // deeper than the grid: ends at its bottom
      {-0.5, 1, 0},          // above the surface
      {KEEPOUTDEPTH, 1, 0},  // kept out of routing; not carved either
  };
  for (const Case& c : cases) {
    m.objrectlimit(hole(14400, 14400, 0.3175, c.depth), 0);
    EXPECT_EQ(m.rectzmax, c.rectzmax) << c.depth;
    EXPECT_EQ(m.levelmax, c.levelmax) << c.depth;
    EXPECT_EQ(m.levelmin, 0);
    EXPECT_EQ(m.rectzmin, 0);
  }
}

TEST(PolygonOps, AreaCentroidAndInside) {
  Preview3dModel m(1, 1, 1);
  const double xs[] = {0, 1, 1, 0, 5, 6, 6, 5}, ys[] = {0, 0, 1, 1, 0, 0, 1, 1};
  const double cwx[] = {0, 0, 1, 1}, cwy[] = {0, 1, 1, 0};
  const double rx[] = {0, 1, 1, 0, 0}, ry[] = {0, 0, 1, 1, 0};  // closing vertex repeated
  // Half the shoelace sum: the unit square has area 1, signed by its order.
  EXPECT_DOUBLE_EQ(m.areaofpolygone(4, xs, ys), 1.0);
  EXPECT_DOUBLE_EQ(m.areaofpolygone(4, cwx, cwy), -1.0);
  EXPECT_DOUBLE_EQ(m.areaofpolygone(5, rx, ry), 1.0);
  for (auto [n, x, y] : {std::tuple{4, xs, ys}, {4, cwx, cwy}, {5, rx, ry}}) {
    EXPECT_DOUBLE_EQ(m.cxofpolygone(n, x, y), 0.5);
    EXPECT_DOUBLE_EQ(m.cyofpolygone(n, x, y), 0.5);
  }
  EXPECT_EQ(m.pointwithinpolygone(4, 0, xs, ys, 0.5, 0.5), 1);
  EXPECT_EQ(m.pointwithinpolygone(4, 0, xs, ys, 1.5, 0.5), 0);
  EXPECT_EQ(m.pointwithinpolygone(4, 4, xs, ys, 0.5, 0.5), 0);
  EXPECT_EQ(m.pointwithinpolygone(4, 4, xs, ys, 5.5, 0.5), 1);
  EXPECT_EQ(m.pointwithinpolygone(0, 0, nullptr, nullptr, 0.5, 0.5), 0);
  // Strict comparisons: the low-y and low-x edges count as inside, the
  // others as outside.
  EXPECT_EQ(m.pointwithinpolygone(4, 0, xs, ys, 0.0, 0.5), 1);
  EXPECT_EQ(m.pointwithinpolygone(4, 0, xs, ys, 1.0, 0.5), 0);
  EXPECT_EQ(m.pointwithinpolygone(4, 0, xs, ys, 0.5, 1.0), 0);
}

class CellCrossing : public Preview3dTest {};

TEST_F(CellCrossing, CircleOnTheSidesOfACell) {
  Preview3dModel m(8, 8, 2);
  m.initializeobj3dcube();
  // Cell (2, 2) spans 4000..6000; a circle of radius 1500 about its corner
  // (4000, 4000) crosses sides 4 and 1.
  m.cubeinterdef(makeArc(4000, 4000, 1500, 0, 0), 2, 2, 41, 0);
  Obj3dCube c = top(m, 2, 2);
  EXPECT_EQ(c.nearpt[3].x, 4000);
  EXPECT_EQ(c.nearpt[3].y, 5500);
  EXPECT_EQ(c.nearpt[0].x, 5500);
  EXPECT_EQ(c.nearpt[0].y, 4000);
  EXPECT_EQ(c.nearpt[4].x, 0);  // circle mode records no inner point
  EXPECT_EQ(c.nearpt[5].x, -1);
  EXPECT_EQ(c.nearpt[0].z, 0);

  struct Case {
    const char* what;
    CadObject obj;
    int sides, point, x, y;
  };
  const Case cases[] = {
      // the circle reaches both ends of side 2 (x = 6000): the upper wins
      {"centre on the side's line", makeArc(6000, 5000, 1000, 0, 0), 23, 1, 6000, 6000},
      {"tangent", makeArc(5000, 7000, 1000, 0, 0), 13, 2, 5000, 6000},
      {"out of reach: low end", makeArc(20000, 5000, 1000, 0, 0), 42, 3, 4000, 4000},
      // 6500 - sqrt(1000^2 - 500^2) = 5633.97; 6500 + 866 is past the side
      {"lower crossing when the upper is out", makeArc(6500, 6500, 1000, 0, 0), 23, 1, 6000, 5634},
      {"drill of 0.3175 cm", hole(5000, 5000, 0.3175, 0.4), 42, 1, 6000, 4000},
  };
  for (const Case& k : cases) {
    m.initializeobj3dcube();
    if (k.sides == 42) m.cubehorinterdef(k.obj, 2, 2, 42, 0);
    else if (k.sides == 13) m.cubeverinterdef(k.obj, 2, 2, 13, 0);
    else m.cubeinterdef(k.obj, 2, 2, k.sides, 0);
    c = top(m, 2, 2);
    EXPECT_EQ(c.nearpt[k.point].x, k.x) << k.what;
    EXPECT_EQ(c.nearpt[k.point].y, k.y) << k.what;
  }
  // A code outside the table writes nothing.
  m.initializeobj3dcube();
  m.cubeinterdef(makeArc(4000, 4000, 1500, 0, 0), 2, 2, 42, 0);
  m.cubehorinterdef(makeArc(4000, 4000, 1500, 0, 0), 2, 2, 13, 0);
  EXPECT_EQ(m.cubegrid.storedColumns(), 0u);
  // Cells outside the grid are left alone.
  m.cubeinterdef(makeArc(4000, 4000, 1500, 0, 0), -1, 2, 41, 0);
  m.cubeinterdef(makeArc(4000, 4000, 1500, 0, 0), 8, 2, 41, 0);
  EXPECT_EQ(m.cubegrid.storedColumns(), 0u);
}

TEST_F(CellCrossing, RegionOutlineTakesTheFirstSegmentAndItsInnerEnd) {
  Preview3dModel m(8, 8, 2);
  m.initializeobj3dcube();
  // Cell (2, 2) spans 4000..6000. Segment 0 lies along side 4 and does not
  // count as crossing it; segment 1 ends inside the cell and crosses side 4; segment 2
  // also crosses side 4 but comes later.
  const CadObject lines[] = {makeLine(4000, 3000, 4000, 7000), makeLine(5000, 5500, 3000, 4500),
                             makeLine(3000, 5000, 7000, 5000), makeLine(4500, 3000, 4500, 7000)};
  m.regionobjects = lines;
  m.regionobjectcount = 4;
  m.regionstart[0] = 0;
  m.regionend[0] = 4;
  m.cubeinterdef(emptyobject, 2, 2, 41, 1);
  const Obj3dCube c = top(m, 2, 2);
  EXPECT_EQ(c.nearpt[3].x, 4000);
  EXPECT_EQ(c.nearpt[3].y, 5000);  // segment 1 at x = 4000
  EXPECT_EQ(c.nearpt[4].x, 5000);  // its end inside the cell
  EXPECT_EQ(c.nearpt[4].y, 5500);
  EXPECT_EQ(c.farpt[4].x, 5000);
  // Side 1: segment 0 meets it at the corner (4000, 4000), before segment 3
  // crosses it at 4500; segment 0 has no end in the cell.
  EXPECT_EQ(c.nearpt[0].x, 4000);
  EXPECT_EQ(c.nearpt[0].y, 4000);
  EXPECT_EQ(c.nearpt[5].x, -1);
  EXPECT_EQ(c.nearpt[4].z, 0);
  EXPECT_EQ(c.farpt[4].z, 2000);
}
