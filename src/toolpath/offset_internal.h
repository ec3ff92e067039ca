#pragma once
// Pieces shared by the segment offset, its joins and the window offset.
#include <cstdint>
#include <vector>

#include "app/cadobject.h"
#include "toolpath/joints.h"

namespace offsetting {

constexpr double PI = 3.14159265359;

// Direction of (dx, dy) in degrees, in (-180, 180].
double directionAngle(double dx, double dy);
// The way a chain runs on through c, entered at the end of c that the
// touch names (c is the touch's second object), in degrees: a line from
// that end to the other, an arc along its tangent there.
double travelAngle(const CadObject& c, const Touch& t);
// The temporary lines in place of parabola p (one per step of its own x,
// the last chord when a line was made, or `anybefore`), appended and
// marked; [first, last], first -1 when none; `full` when the store ran out.
struct ParabolaRun {
  int32_t first = -1, last = -1;
  bool full = false;
};
ParabolaRun parabolaRun(int32_t p, bool anybefore);
// Removes the objects and keeps the open contour's indices on their
// objects, inside the store.
void removeKeepingContour(const std::vector<uint8_t>& remove);

// The joints a caller that followed the contour itself has taken for the
// piece it offsets next: by which ends the piece goes on from the one
// before, and, when it is the last of a closed contour, by which it comes
// back to the first. The segment offset joins and closes by these wherever
// they are given, whatever else lies near (a joint taken within the drawing
// tolerance is a corner even where the ends lie too far apart for the
// offset engine's own closing tolerance, or where two pieces come near each
// other at both ends), and by the ends it finds near each other elsewhere.
struct TakenJoints {
  bool given = false;
  Touch previous;  // the piece before, first named, to this one
  Touch closing;   // this piece, first named, to the contour's first
};
TakenJoints& takenJoints();
// Sets the joints for the span of one call and clears them after it.
class TakingJoints {
 public:
  explicit TakingJoints(const TakenJoints& t) { takenJoints() = t; }
  ~TakingJoints() { takenJoints() = TakenJoints{}; }
  TakingJoints(const TakingJoints&) = delete;
  TakingJoints& operator=(const TakingJoints&) = delete;
};

void join(int32_t obj, bool currentarc, double radius);
void drawOffset(const CadObject& o);
void eraseObject(const CadObject& o);

}  // namespace offsetting
