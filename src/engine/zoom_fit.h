#pragma once
// The view a zoom window gives: an integer zoom factor from 1 to 16384 that
// fits the rectangle (zoom-1 coordinates) into the client area, with the
// rectangle's upper-left corner at the canvas's upper-left.
namespace engine {

struct ZoomFit {
  bool valid = false;  // false for a rectangle without width or height
  double zoom = 1.0;
  double left = 0.0, top = 0.0;  // the rectangle's upper-left corner, zoom-1 coordinates
};
ZoomFit fitZoomWindow(double x1, double y1, double x2, double y2, double clientw, double clienth);

}  // namespace engine
