#pragma once
// The machine time of a rout list: the job is rebuilt as the commands the
// machine would run (a rapid to the start of each chain of elements, links at
// depth between near elements, one command per element, repeated in passes of
// the single-cut depth) and each command is timed on a machine whose axes
// accelerate up to a speed limit that the material sets.
#include <cstdint>

#include "app/cadobject.h"

struct MachiningTimeInput {
  int32_t materialkind = 4;
  double singlecut = 0.4;        // depth of one pass, cm
  double holdmaxdistance = 0.15875;  // greatest gap crossed at depth, cm; negative: never
};

// Seconds to cut routs[0 .. count-1]. Elements kept out of routing, and
// records of a kind that is not cut, take no time.
float machiningSeconds(const CadObject* routs, int32_t count, const MachiningTimeInput& in);

// Time of one move of `length` with the top speed and acceleration given,
// in the simulation's own time units; lengths below 0.001 count as 0.001.
float moveTime(float length, float speed, float acceleration);

// Length of the parabola y = a x² + b x + c through (x1, y1), (x3, y3),
// (x2, y2), between x1 and x2. Points that fix no parabola (two of the same
// x, or three on a line) give the length of the path through the three.
float parabolaLength(double x1, double y1, double x3, double y3, double x2, double y2);

// Most chain commands held at once: a longer chain is cut as several.
constexpr int32_t CHAINLINECAPACITY = 100000;
