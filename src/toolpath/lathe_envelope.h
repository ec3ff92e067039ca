#pragma once
// The lathe's safe outline: the path a turning tool may follow over a
// profile without coming nearer to it than a given allowance. Coordinates
// are taken with the air above (greater y away from the axis); the contour
// of revolution turns the drawing round first when its axes say otherwise.
#include <cstdint>
#include <vector>

#include "app/cadobject.h"

struct LatheSeg {
  double x1, y1, x2, y2;
};
struct LathePt {
  int32_t x, y;
  bool operator==(const LathePt&) const = default;
};

// The path from x `from` to x `to` that runs at `level`, or over the
// profile wherever the profile, grown by `allowance` all round, stands
// above the level. The path keeps `allowance` from every segment, less a
// fraction of a unit where a rounded corner is followed in straight pieces
// of whole units, and never enters the profile's material. Points are
// whole MachineUnits, from `from` to `to`, consecutive ones different;
// straight runs are one element.
std::vector<LathePt> latheEnvelopePath(const std::vector<LatheSeg>& profile, double allowance, double level,
                                       int32_t from, int32_t to);

// The points of a contour record as straight pieces, from its first end to
// its second. Where an arc bulges away from the axis its pieces run along
// its tangents, so that they stay outside the arc instead of cutting
// inside it; parabolas are sampled every `step` units of their own x.
std::vector<LathePt> latheRecordPoints(const CadObject& o, int32_t step);

// The contour's segments: every record below `objcount` marked in
// `revolutionobj`, moved by `dy`.
std::vector<LatheSeg> latheContourSegments(int32_t objcount, int32_t dy);
