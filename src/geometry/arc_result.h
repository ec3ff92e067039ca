#pragma once
// The result record of an arc measurement: the distance, then the arc's
// point nearest to the query, its begin point and its end point
// (MachineUnit, rounded half away from zero).
#include <cstdint>

struct ArcResult {
  double distance = 0.0;
  int32_t pointx = 0, pointy = 0;
  int32_t beginx = 0, beginy = 0;
  int32_t endx = 0, endy = 0;
};
