#pragma once
// The view a zoom window gives: the largest whole zoom factor up to 16384 at
// which the rectangle (zoom-1 coordinates) fits into the given width and
// height, or the fit itself when it is below 1, with the rectangle's
// upper-left corner at the canvas's upper-left.
namespace engine {

struct ZoomFit {
  bool valid = false;  // false for a rectangle without width or height
  double zoom = 1.0;
  double left = 0.0, top = 0.0;  // the rectangle's upper-left corner, zoom-1 coordinates
};
ZoomFit fitZoomWindow(double x1, double y1, double x2, double y2, double clientw, double clienth);

}  // namespace engine
