// The machine-time model: move times, the passes of a chain, links and
// rapids between chains, and the inputs that have no defined length.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/cadobject.h"
#include "costing/machining_time.h"
#include "support/fixtures.h"

namespace {

TEST(MachiningTime, EmptyListTakesNoTime) {
  MachiningTimeInput in;
  EXPECT_EQ(machiningSeconds(nullptr, 0, in), 0.0f);
}

}  // namespace
