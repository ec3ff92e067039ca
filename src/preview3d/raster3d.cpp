/*
 * Colours are kept row by row, and once trackparts has run a second buffer of part numbers runs
 * beside them under the same index. The pen operations, lineTo and plot, pass the clip test and
 * write both buffers, while setPixel, fillRect and floodFill change colours only and leave the
 * parts as they were. A resize drops the parts, so trackparts has to follow it, and restore gives
 * back only what an earlier keep has copied.
 */
#include "preview3d/raster3d.h"

#include <algorithm>
#include <cstdlib>

void Raster3d::resize(int w, int h, TColor fill) {
  w_ = std::max(0, w);
  h_ = std::max(0, h);
  px_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), static_cast<uint32_t>(ColorToRGB(fill)));
  // Empty parts are the state of not tracking: the pen then ignores the clip and part returns
  // NOPART.
  parts_.clear();
  clipped = false;
  clipa = clipb = penpart = NOPART;
}

void Raster3d::lineTo(int x, int y) {
  const int x0 = penx_, y0 = peny_;
  penx_ = x, peny_ = y;
  const uint32_t c = static_cast<uint32_t>(ColorToRGB(penColor));
  // Bresenham from the first pixel, the last one excluded; pixels off the
  // picture are skipped, so the visible part is that of the whole line.
  const int64_t dx = std::llabs(int64_t(x) - x0), dy = -std::llabs(int64_t(y) - y0);
  const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  int64_t err = dx + dy, cx = x0, cy = y0;
  // The longer axis gives the number of pixels: from (0, 0) to (4, 2) it draws (0, 0), (1, 1), (2,
  // 1) and (3, 2). A line of no length draws nothing.
  for (int64_t left = std::max(dx, -dy); left > 0; --left) {
    if (cx >= 0 && cy >= 0 && cx < w_ && cy < h_) {
      const size_t at = static_cast<size_t>(cy) * w_ + cx;
      if (pen(at)) {
        px_[at] = c;
        // While clipped, a penpart that is neither clipa nor clipb closes this pixel to later
        // strokes.
        if (!parts_.empty()) parts_[at] = penpart;
      }
    }
    // Both tests need the error from before either step, so that one pass can move diagonally.
    const int64_t e2 = 2 * err;
    if (e2 >= dy) err += dy, cx += sx;
    if (e2 <= dx) err += dx, cy += sy;
  }
}

TColor Raster3d::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return -1;
  return static_cast<TColor>(px_[static_cast<size_t>(y) * w_ + x]);
}

void Raster3d::setPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  px_[static_cast<size_t>(y) * w_ + x] = static_cast<uint32_t>(ColorToRGB(c));
}

void Raster3d::plot(int x, int y) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  const size_t at = static_cast<size_t>(y) * w_ + x;
  if (!pen(at)) return;
  px_[at] = static_cast<uint32_t>(ColorToRGB(penColor));
  if (!parts_.empty()) parts_[at] = penpart;
}

void Raster3d::trackparts() { parts_.assign(px_.size(), NOPART); }

int32_t Raster3d::part(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || parts_.empty()) return NOPART;
  return parts_[static_cast<size_t>(y) * w_ + x];
}

void Raster3d::setPart(int x, int y, int32_t v) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || parts_.empty()) return;
  parts_[static_cast<size_t>(y) * w_ + x] = v;
}

void Raster3d::keep() {
  keptpx_ = px_;
  keptparts_ = parts_;
}

void Raster3d::restore(int x, int y) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || keptpx_.size() != px_.size()) return;
  const size_t at = static_cast<size_t>(y) * w_ + x;
  px_[at] = keptpx_[at];
  // If keep ran before trackparts there are no kept parts, and only the colour comes back.
  if (keptparts_.size() == parts_.size() && !parts_.empty()) parts_[at] = keptparts_[at];
}

void Raster3d::fillRect(int left, int top, int right, int bottom) {
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, w_), bottom = std::min(bottom, h_);
  const uint32_t c = static_cast<uint32_t>(ColorToRGB(brushColor));
  for (int y = top; y < bottom; ++y) std::fill(px_.begin() + size_t(y) * w_ + left, px_.begin() + size_t(y) * w_ + right, c);
}

void Raster3d::floodFill(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  const uint32_t target = static_cast<uint32_t>(ColorToRGB(c));
  const uint32_t fill = static_cast<uint32_t>(ColorToRGB(brushColor));
  uint32_t* p = px_.data();
  // With equal colours a filled pixel would still match the target, and the seeding would never
  // end.
  if (p[size_t(y) * w_ + x] != target || target == fill) return;
  // Scan-line fill: a filled pixel never has the target colour again, so
  // no visited map is needed.
  stack_.clear();
  stack_.push_back({x, y});
  while (!stack_.empty()) {
    const Span s = stack_.back();
    stack_.pop_back();
    uint32_t* row = p + size_t(s.y) * w_;
    // Another run may have filled this seed's pixel since it was pushed.
    if (row[s.x] != target) continue;
    int lx = s.x, rx = s.x;
    while (lx > 0 && row[lx - 1] == target) --lx;
    while (rx < w_ - 1 && row[rx + 1] == target) ++rx;
    std::fill(row + lx, row + rx + 1, fill);
    // The row the seed came from is looked at again too, since this run can reach past the one
    // that seeded it.
    for (int dy = -1; dy <= 1; dy += 2) {
      const int ny = s.y + dy;
      if (ny < 0 || ny >= h_) continue;
      const uint32_t* nrow = p + size_t(ny) * w_;
      // One seed per run of target pixels next to the filled run.
      for (int i = lx; i <= rx; ++i)
        if (nrow[i] == target && (i == lx || nrow[i - 1] != target)) stack_.push_back({i, ny});
    }
  }
}
