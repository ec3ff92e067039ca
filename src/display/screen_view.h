#pragma once
// Shared pieces of the screen primitives: the view of a pass, the screen
// transform, the drawing area and the pass selection.
#include <algorithm>
#include <cstdint>

#include "app/form.h"
#include "app/numbers.h"
#include "display/drawobject.h"

namespace display {

constexpr double PI = 3.14159265359;

// One view: zoom, origin (zoom-1 pixels) and scroll (canvas pixels).
struct View {
  double z, ox, oy;
  int32_t sx, sy;
};

inline View currentView() {
  const TForm_Quorvik* f = Form_Quorvik;
  return View{f->zoomfactor, f->originx, f->originy, f->scrollx, f->scrolly};
}
inline View drawnView() {
  const TForm_Quorvik* f = Form_Quorvik;
  return View{f->drawnzoomfactor, f->drawnoriginx, f->drawnoriginy, f->drawnscrollx, f->drawnscrolly};
}

// Canvas coordinates stay well inside 32 bits whatever the zoom; the
// rounding saturates first, so the scroll subtraction cannot overflow.
constexpr int64_t COORDLIMIT = 1000000000;
inline int32_t toCanvas(double f, int32_t scroll) {
  int64_t v = static_cast<int64_t>(roundhalffast(f)) - scroll;
  return static_cast<int32_t>(std::clamp<int64_t>(v, -COORDLIMIT, COORDLIMIT));
}
inline int32_t clampCoord(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -COORDLIMIT, COORDLIMIT)); }

// The drawing area limits W and H, in form client pixels, read on each call.
struct Area {
  int32_t W, H;
  // The visible window: -1 <= x <= W - 2 and y <= H - 2, nothing upward.
  bool visible(int32_t x, int32_t y) const { return x >= -1 && x <= W - 2 && y <= H - 2; }
};
Area drawingArea();

// The repaint without its shortcuts (whole objects skipped off the image,
// repeated vertices dropped, walks handed to the canvas in one call): one
// canvas call per chord. The shortcuts must leave every pixel as this does.
bool plainRepaint();
void setPlainRepaint(bool on);

// Whether the arc and parabola walks computed now are kept for the next
// repaint. A pass that fills a fresh object layer keeps none: the layer
// itself serves the repaints that follow, and the first paint of a large
// drawing does not pay for tens of megabytes of walks.
bool keepingWalks();
void keepWalks(bool on);

// The erase pass runs only when the view was scrolled since it was drawn.
inline bool erasePassDue() {
  const TForm_Quorvik* f = Form_Quorvik;
  return erasepass == 1 && (f->scrollx != f->drawnscrollx || f->scrolly != f->drawnscrolly);
}

// The erase colour: the canvas background of the scheme.
inline TColor eraseColour() { return Form_Quorvik->pencolorfunc(clBtnFace, 1); }
inline TColor drawingColour() { return Form_Quorvik->pencolorfunc(clRed, 0); }

// Asks the window to show the back buffer after a drawing call; one request
// stands until the window has shown it.
inline void showCanvas() {
  if (!Form_Quorvik->canvasuptodate) Form_Quorvik->canvasChanged();
}

// Widths and radii wider than any screen or page are drawn at this size, so
// a stored value never becomes an overflowing integer or a huge allocation.
constexpr double MAXPENWIDTH = 16383.0;
inline double clampToShowable(double w) { return w > 0.0 ? std::min(w, MAXPENWIDTH) : 0.0; }

// Nearest odd width not above the rounded value (an even width loses 1).
inline int32_t oddWidth(double w) {
  int32_t n = roundhalf(clampToShowable(w));
  return (n % 2 == 0) ? n - 1 : n;
}

}  // namespace display
