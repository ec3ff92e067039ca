#pragma once
// Helpers shared by the kernel's source files; not for other subsystems.
#include <cmath>
#include <cstdint>

#include "app/cadobject.h"
#include "geometry/arc_result.h"

namespace geom {

// The value of pi the geometry and construction routines share.
constexpr double PI = 3.14159265359;
constexpr double DEG_PER_RAD = 57.29577951307855;
// One angle unit (1/3600 degree) in radians, in the order the routines form it.
inline double unitsToRadians(double units) { return units * (1.0 / 3600) * PI / 180; }

// The arc result records live on the circle dialog form; before that form
// exists (early start-up, tests of other parts) a private stand-in is used.
ArcResult& arcprobe();
ArcResult& arcbest();
ArcResult& arcsecond();

// The frame of a rotated parabola: world = t + R(phi) local.
struct Frame {
  double c = 1.0, s = 0.0, tx = 0.0, ty = 0.0;
  static Frame of(const CadObject& o);
  void toWorld(double x, double y, double& wx, double& wy) const {
    wx = tx + c * x - s * y;
    wy = ty + s * x + c * y;
  }
  void toLocal(double wx, double wy, double& x, double& y) const {
    x = c * (wx - tx) + s * (wy - ty);
    y = c * (wy - ty) - s * (wx - tx);
  }
};

// Coefficients of y = a x^2 + b x + c through a parabola record's three
// points (x1, y1), (x3, y3), (x2, y2); all zero when the points share an x.
struct Quadratic {
  double a = 0.0, b = 0.0, c = 0.0;
  double at(double x) const { return a * x * x + b * x + c; }
};
Quadratic quadraticThrough(const CadObject& o);

// The searches pass over objects and walk steps that provably cannot
// change their results. Tests clear this to compare with the full scans.
extern bool fastpaths;

// Untraced arc range test, for the inner loops of the walks.
bool withinArcRange(const CadObject& arc, double px, double py);

}  // namespace geom
