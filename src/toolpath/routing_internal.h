#pragma once
// Pieces shared by the plain and the indexed automatic routing.
#include <cmath>
#include <cstdint>
#include <memory>

#include "toolpath/routing.h"

namespace routing {

// Where a chain walk ended: the object, whether it is travelled reversed,
// and whether the walk moved at all.
struct Walk {
  int32_t obj = -1;
  bool rev = false, moved = false;
};

struct Choice {
  int32_t obj = -1;
  bool reversed = false;
};

// The three searches of a routing pass. The plain router scans the store;
// the fast one answers the same questions from its indexes.
class Router {
 public:
  virtual ~Router() = default;
  // Nearest unrouted object to (x, y), as the nearest-object search finds it.
  virtual bool nearest(int32_t x, int32_t y, int32_t& obj, double& d) = 0;
  // The backward (start of the chain) or forward (end) walk from n0.
  virtual Walk walk(int32_t n0, bool forward) = 0;
  // Appends the objects that continue the last element, sweep by sweep.
  virtual void follow(bool& full) = 0;
  // False when no unrouted object is left.
  virtual bool anyLeft() = 0;
};

std::unique_ptr<Router> makeFastRouter(int32_t n);
std::unique_ptr<Router> makePlainRouter(int32_t n);

inline double dist(double tx, double ty, RoutPoint p) {
  const double dx = tx - p.x, dy = ty - p.y;
  return std::sqrt(dx * dx + dy * dy);
}
Choice chooseStart(const Walk& back, const Walk& fwd, int32_t n0, double tx, double ty);
RoutingResult run(Router& router, int32_t picked, bool pickedreversed);

}  // namespace routing
