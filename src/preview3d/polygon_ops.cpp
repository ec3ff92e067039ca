/*
 * Tests points against closed polygons and computes their area and centroid from parallel x and y
 * arrays. The side from the last vertex back to the first is implied, and the centroid methods
 * build on the signed area.
 */
#include "app/calltrace.h"
#include "preview3d/cube_grid.h"

int32_t pointInPolygon(int32_t count, int32_t start, const double* xs, const double* ys, double px, double py) {
  int32_t result = 0;
  for (int32_t i = 0, j = count - 1; i < count; j = i++) {
    const double xi = xs[start + i], yi = ys[start + i], xj = xs[start + j], yj = ys[start + j];
    // Comparing both ends with the same strict test counts a shared vertex once and skips
    // horizontal sides, which also keeps the divisor from being zero. For (5, 5) in a square from
    // 0 to 10, only the side at x = 10 flips the result, giving 1.
    if ((yi > py) != (yj > py) && px < (py - yi) * (xj - xi) / (yj - yi) + xi) result = 1 - result;
  }
  return result;
}

int32_t Preview3dModel::pointwithinpolygone(int32_t count, int32_t start, const double* xs, const double* ys,
                                            double px, double py) const {
  TRACE("TForm_3DRendering::pointwithinpolygone");
  return pointInPolygon(count, start, xs, ys, px, py);
}

double Preview3dModel::areaofpolygone(int32_t count, const double* xs, const double* ys) const {
  TRACE("TForm_3DRendering::areaofpolygone");
  if (count <= 0) return 0.0;
  double s = 0.0;
  for (int32_t i = 0; i < count - 1; ++i) s += xs[i] * ys[i + 1] - xs[i + 1] * ys[i];
  s += xs[count - 1] * ys[0] - xs[0] * ys[count - 1];
  // Positive for counter-clockwise order with y up: (0,0), (2,0), (2,2), (0,2) sums to 8 and gives
  // 4; reversed, -4.
  return s / 2.0;
}

namespace {
// Sum of (a[i] + a[i+1]) (x[i] y[i+1] - x[i+1] y[i]) over the closed polygon.
double momentSum(int32_t count, const double* xs, const double* ys, const double* a) {
  double s = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t n = i + 1 < count ? i + 1 : 0;
    s += (a[i] + a[n]) * (xs[i] * ys[n] - xs[n] * ys[i]);
  }
  return s;
}
}  // namespace

double Preview3dModel::cxofpolygone(int32_t count, const double* xs, const double* ys) const {
  TRACE("TForm_3DRendering::cxofpolygone");
  if (count <= 0) return 0.0;
  const double a = areaofpolygone(count, xs, ys);
  // The area must keep its sign here: it cancels the sign of the moment sum, so either winding
  // gives the same centre.
  return momentSum(count, xs, ys, xs) / (6.0 * a);
}

double Preview3dModel::cyofpolygone(int32_t count, const double* xs, const double* ys) const {
  TRACE("TForm_3DRendering::cyofpolygone");
  if (count <= 0) return 0.0;
  const double a = areaofpolygone(count, xs, ys);
  return momentSum(count, xs, ys, ys) / (6.0 * a);
}
