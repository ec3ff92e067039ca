// Carving at the limits of the grid and of the numbers: nothing outside the
// grid is read or written, whatever the objects hold.
#include <cmath>
#include <limits>
#include <random>

#include "preview3d_fixture.h"

class CarveLimits : public Preview3dTest {};

TEST_F(CarveLimits, HolesAndDiscsOnEveryEdgeAndCornerOfTheGrid) {
  Preview3dModel m;  // the program's grid, 500 x 500 x 10
  m.initializeobj3dcube();
  const int at[] = {-300, 0, 700, 500000, 999300, 1000000, 1000300};
  std::vector<CadObject> job;
  for (int x : at)
    for (int y : at) {
      job.push_back(hole(x, y, 1.0, 0.8));
      job.push_back(makeArc(x, y, 3000, 0, 3600 * 360));
    }
  m.carveDrawing(job.data(), static_cast<int32_t>(job.size()));
  // The cuts about the grid's corners close within the grid: the corner
  // columns carry their boundaries, along the grid's edges too.
  for (int ix : {0, 499})
    for (int iy : {0, 1, 250, 498, 499}) {
      EXPECT_EQ(top(m, ix, iy).state, CELL_CUT) << ix << "," << iy;
      EXPECT_EQ(top(m, iy, ix).state, CELL_CUT) << iy << "," << ix;
    }
  EXPECT_EQ(top(m, 250, 250).state, CELL_EMPTY);
  EXPECT_EQ(top(m, 249, 249).state, CELL_EMPTY);
  EXPECT_EQ(top(m, 248, 249).state, CELL_CUT);
}

TEST_F(CarveLimits, DepthsBeyondTheGridAndKeptOutElements) {
  Preview3dModel m(10, 10, 10);
  m.initializeobj3dcube();
  carve(m, hole(10000, 10000, 1.0, KEEPOUTDEPTH), false);
  EXPECT_EQ(m.cubegrid.storedColumns(), 0u);
  // A hole 5 cm deep ends at the grid's bottom level.
  carve(m, hole(10000, 10000, 1.0, 5.0), false);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(top(m, 4, 4, k).state, CELL_EMPTY);
  EXPECT_EQ(top(m, 4, 4, 9).state, CELL_FLOOREMPTY);
  EXPECT_EQ(top(m, 4, 4, 9).farpt[3].z, 20000);
  EXPECT_EQ(top(m, 3, 4, 9).state, CELL_FLOOR);
  // A hole above the surface ends at the surface.
  m.initializeobj3dcube();
  carve(m, hole(10000, 10000, 1.0, -2.0), false);
  EXPECT_EQ(top(m, 4, 4, 0).state, CELL_FLOOREMPTY);
  EXPECT_EQ(top(m, 4, 4, 1).state, CELL_FULL);
}

TEST_F(CarveLimits, NumbersNoObjectCanHold) {
  Preview3dModel m(10, 10, 3);
  m.initializeobj3dcube();
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  CadObject far = hole(INT32_MAX, INT32_MIN, 1.0, 0.8);
  CadObject wide = emptyobject, negative = emptyobject;
  wide.kind = negative.kind = KindArc;
  wide.x3 = wide.y3 = wide.radius = INT32_MAX;
  negative.x3 = negative.y3 = 10000;
  negative.radius = -3000;
  for (const CadObject& o : {hole(10000, 10000, nan, 0.8), hole(10000, 10000, 1.0, nan), hole(10000, 10000, inf, inf),
                             hole(10000, 10000, -inf, -inf), far, wide})
    carve(m, o, true);
  EXPECT_EQ(top(m, 4, 4, 1).state, CELL_FULL);
  carve(m, negative, true);  // its box is empty
  EXPECT_EQ(m.cubegrid.storedColumns(), 0u);
}

TEST_F(CarveLimits, RandomJobsCarveAsThePlainRefillDoes) {
  std::mt19937 rng(27);
  std::uniform_int_distribution<int> pos(-4000, 124000), rad(0, 9000), kind(0, 9);
  std::uniform_real_distribution<double> dia(0.0, 2.5), depth(-0.5, 4.5);
  std::vector<CadObject> job;
  for (int i = 0; i < 1000; ++i) {
    const int k = kind(rng);
    if (k < 5) job.push_back(hole(pos(rng), pos(rng), dia(rng), depth(rng)));
    else if (k < 9) job.push_back(makeArc(pos(rng), pos(rng), rad(rng), 0, 3600 * 45));
    else job.push_back(makeLine(pos(rng), pos(rng), pos(rng), pos(rng)));
  }
  Preview3dModel compact(60, 60, 10), plain(60, 60, 10, true);
  for (Preview3dModel* m : {&compact, &plain}) {
    m->initializeobj3dcube();
    m->carveDrawing(job.data(), static_cast<int32_t>(job.size()));
  }
  EXPECT_TRUE(sameGrid(compact, plain));
  for (Preview3dModel* m : {&compact, &plain}) {
    m->initializeobj3dcube();
    m->carveRouts(job.data(), 500);
  }
  EXPECT_TRUE(sameGrid(compact, plain));
}
