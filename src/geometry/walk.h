#pragma once
// The crossing walk shared by the intersection routines that step along one
// curve and watch the gap to the other.
//
// Each branch has K slots. At each valid step with gap g: a tracking slot
// whose run is open ends when g does not fall; the current slot (the first
// not released) takes the candidate while g < 10 unless it has ended; an
// ended slot is released when g > 10 (never the last one); then g becomes
// the previous gap.
#include <cmath>
#include <cstdint>

#include "geometry/geometry_internal.h"

namespace geom {

class WalkBranch {
 public:
  explicit WalkBranch(int k) : k_(k) {}

  void step(double g, double cx, double cy) {
    int cur = current();
    if (state_[cur] == Tracking && g >= prev_) state_[cur] = Ended;
    if ((state_[cur] == Empty || state_[cur] == Tracking) && g < 10.0) {
      x_[cur] = cx, y_[cur] = cy;
      state_[cur] = Tracking;
    }
    if (state_[cur] == Ended && g > 10.0 && cur < k_ - 1) state_[cur] = Released;
    prev_ = g;
  }

  // True when a step whose gap is at least 10 (or an invalid step) changes
  // nothing that matters: no run is open and no slot waits for release.
  bool quiet() const {
    int cur = current();
    return state_[cur] == Empty || (state_[cur] == Ended && cur == k_ - 1);
  }

  // What a step must show to change anything: every step counts while a
  // run is open; an empty slot waits for a gap below 10, an ended one that
  // may still be released for a gap above 10; the last ended slot for none.
  enum Wait { EveryStep, GapBelow10, GapAbove10, Nothing };
  Wait waits() const {
    int cur = current();
    if (state_[cur] == Tracking) return EveryStep;
    if (state_[cur] == Empty) return GapBelow10;
    return cur < k_ - 1 ? GapAbove10 : Nothing;
  }

  int slots() const { return k_; }
  bool found(int i) const { return state_[i] != Empty; }
  double x(int i) const { return x_[i]; }
  double y(int i) const { return y_[i]; }

 private:
  enum State { Empty, Tracking, Ended, Released };
  int current() const {
    int i = 0;
    while (i < k_ - 1 && state_[i] == Released) ++i;
    return i;
  }
  int k_;
  State state_[4] = {Empty, Empty, Empty, Empty};
  double x_[4] = {0, 0, 0, 0}, y_[4] = {0, 0, 0, 0};
  double prev_ = 0.0;
};

// How many of the following steps can be passed over: each moves the walked
// point by at most `stepmove`, and `room` is how far it may move before a
// step could count (both in the same unit).
inline int64_t stepsToSkip(double room, double stepmove) {
  if (!fastpaths || !(room > 0)) return 0;
  if (!(stepmove > 0)) return INT64_MAX / 4;
  const double k = std::floor(room / stepmove);
  if (!(k < 4.0e18)) return INT64_MAX / 4;
  return static_cast<int64_t>(k);
}

}  // namespace geom
