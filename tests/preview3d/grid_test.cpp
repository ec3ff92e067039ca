// The cube grid: its refill, its accessors and the object box.
#include <gtest/gtest.h>

#include "app/cadobject.h"
#include "preview3d/cube_grid.h"
#include "support/fixtures.h"

TEST(CubeGrid, RefillGivesFullCellsWithTheirCentres) {
  Preview3dModel m(8, 8, 4);
  EXPECT_FALSE(m.cubegrid.allocated());
  m.initializeobj3dcube();
  Obj3dCube c{};
  ASSERT_TRUE(m.cubegrid.get(3, 4, 2, c));
  EXPECT_EQ(c.cx, 7000);
  EXPECT_EQ(c.cy, 9000);
  EXPECT_EQ(c.cz, 5000);
  EXPECT_EQ(c.nearpt[5].x, -1);
  EXPECT_EQ(c.nearpt[5].y, -1);
  EXPECT_EQ(c.nearpt[5].z, 4000);
  EXPECT_EQ(c.farpt[5].z, 6000);
  EXPECT_EQ(c.nearpt[4].x, 0);
  EXPECT_EQ(c.state, CELL_FULL);
}
