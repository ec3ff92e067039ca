#include "platform/graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
#include <sys/stat.h>

#include <QImageReader>
#include <QSysInfo>

#include "platform/errors.h"
#include "platform/graphics_p.h"
#include "platform/large_buffer.h"
#include "platform/vector_clones.h"

TColor ColorToRGB(TColor c) {
  if ((c & clSystemColor) == 0) return c & 0xFFFFFF;
  static const TColor table[] = {
      RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
      RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
      RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225)};
  unsigned idx = static_cast<unsigned>(c) & 0xFF;
  return idx < sizeof(table) / sizeof(table[0]) ? table[idx] : 0;
}

namespace {
TColor fromQRgb(QRgb q) { return RGB(qRed(q), qGreen(q), qBlue(q)); }

QPainter::CompositionMode compositionFor(TPenMode m) {
  switch (m) {
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}


// On/off runs of the one-pixel styled pens, in pixels.
const std::vector<int>& stylePattern(TPenStyle s) {
  static const std::vector<int> solid{}, dash{18, 6}, dot{3, 3}, dashdot{9, 6, 3, 6}, dashdotdot{9, 3, 3, 3, 3, 3};
  switch (s) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashdot;
    case psDashDotDot: return dashdotdot;
    default: return solid;
  }
}
}  // namespace



void TCanvas::MoveTo(int x, int y) { PenPos = TPoint{x, y}; }

void TCanvas::PolyLineTo(const TPoint* pts, const uint8_t* draw, int n) {
  for (int i = 0; i < n; ++i) {
    if (draw[i]) LineTo(pts[i].x, pts[i].y);
    else MoveTo(pts[i].x, pts[i].y);
  }
}

void TCanvas::PolyLineThrough(const int32_t* xs, const int32_t* ys, int n) {
  for (int i = 0; i < n; ++i)
    if (i == 0 || xs[i] != xs[i - 1] || ys[i] != ys[i - 1]) LineTo(xs[i], ys[i]);
}

namespace {
// The rows of a line with round ends of the given width, as a round-capped
// pen draws it: every pixel whose centre lies within width / 2 of the
// segment. Calls out(y, first x, last x) for the rows ylo to yhi that have
// pixels. `startdrawn` leaves out the disc at the start (the previous stroke
// of a polyline ended there and drew it).
template <class Emit>
void capsuleRows(int x0, int y0, int x1, int y1, int width, bool startdrawn, int ylo, int yhi, Emit out) {
  const double r = width / 2.0, r2 = r * r;
  // Half-widths of the end discs by whole rows from their centres (the end
  // points are whole pixels, so the rows are too).
  static thread_local std::vector<double> discs;
  static thread_local int discwidth = -1;
  const int rows = static_cast<int>(r) + 1;
  if (discwidth != width) {
    discwidth = width;
    discs.assign(rows + 1, -1.0);
    for (int k = 0; k <= rows; ++k)
      if (r2 - double(k) * k >= 0) discs[k] = std::sqrt(r2 - double(k) * k);
  }
  const double fx0 = x0, fy0 = y0, fx1 = x1;
  const double dx = fx1 - fx0, dy = double(y1) - fy0, len2 = dx * dx + dy * dy, band = r * std::sqrt(len2);
  const double idx = dx != 0 ? 1.0 / dx : 0, idy = dy != 0 ? 1.0 / dy : 0;
  for (int y = ylo; y <= yhi; ++y) {
    double lo = 1e300, hi = -1e300;
    const int k0 = std::abs(y - y0), k1 = std::abs(y - y1);
    if (!startdrawn && k0 <= rows && discs[k0] >= 0) lo = std::min(lo, fx0 - discs[k0]), hi = std::max(hi, fx0 + discs[k0]);
    if (k1 <= rows && discs[k1] >= 0) lo = std::min(lo, fx1 - discs[k1]), hi = std::max(hi, fx1 + discs[k1]);
    if (len2 > 0) {
      // Between the ends: along the segment within its length, across it
      // within the radius; both are intervals of x on this row.
      const double yy = y - fy0;
      double alo = -1e300, ahi = 1e300, blo = -1e300, bhi = 1e300;
      bool inside = true;
      if (dx != 0) {
        const double p = fx0 - yy * dy * idx, q = fx0 + (len2 - yy * dy) * idx;
        alo = std::min(p, q), ahi = std::max(p, q);
      } else {
        inside = yy * dy >= 0 && yy * dy <= len2;
      }
      if (dy != 0) {
        const double p = fx0 + (yy * dx - band) * idy, q = fx0 + (yy * dx + band) * idy;
        blo = std::min(p, q), bhi = std::max(p, q);
      } else {
        inside = inside && std::fabs(yy) <= r;
      }
      const double l = std::max(alo, blo), u = std::min(ahi, bhi);
      if (inside && l <= u) {
        lo = std::min(lo, l);
        hi = std::max(hi, u);
      }
    }
    if (lo > hi) continue;
    const double xs = std::ceil(lo), xe = std::floor(hi);
    if (xs <= xe) out(y, xs, xe);
  }
}

void fillRow(uchar* bits, qsizetype bpl, int w, int y, double xs, double xe, QRgb colour) {
  const int a = static_cast<int>(std::max(0.0, xs));
  const int b = static_cast<int>(std::min(w - 1.0, xe));
  QRgb* line = reinterpret_cast<QRgb*>(bits + y * bpl);
  for (int x = a; x <= b; ++x) line[x] = colour;
}

// The rows of the short strokes, which make up the arcs at tool width,
// worked out once per width, direction and start.
struct ShortStroke {
  static constexpr int REACH = 4, MAXWIDTH = 64, SIDE = 2 * REACH + 1;
  struct Row {
    int y, xs, xe;
  };
  std::vector<Row> rows;
  bool ready = false;
};
const std::vector<ShortStroke::Row>& shortStroke(int dx, int dy, int width, bool startdrawn) {
  static std::vector<ShortStroke> cache((ShortStroke::MAXWIDTH + 1) * ShortStroke::SIDE * ShortStroke::SIDE * 2);
  ShortStroke& s = cache[((width * ShortStroke::SIDE + dx + ShortStroke::REACH) * ShortStroke::SIDE + dy +
                          ShortStroke::REACH) * 2 + (startdrawn ? 1 : 0)];
  if (!s.ready) {
    const int reach = width / 2 + 1;
    capsuleRows(0, 0, dx, dy, width, startdrawn, std::min(0, dy) - reach, std::max(0, dy) + reach,
                [&](int y, double xs, double xe) {
                  s.rows.push_back({y, static_cast<int>(xs), static_cast<int>(xe)});
                });
    s.ready = true;
  }
  return s.rows;
}

// The steps of a thin line (Bresenham from (x0, y0) toward (x1, y1), the
// last pixel left out) whose pixels can lie on a w x h image. Along the
// major axis step k moves k pixels; the minor offset after k steps is
// floor((2 k m + M) / (2 M)) for the major and minor extents M >= m, which
// is exactly where the incremental walk puts it. The error term of the walk
// after i x-steps and j y-steps is dx (j + 1) - |dy| (i + 1).
struct LineSpan {
  int64_t first, last;  // step range, empty when first > last
  int64_t x, y, err;    // pixel and error term at step `first`
};

__int128 floorDiv(__int128 a, __int128 b) {
  __int128 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

LineSpan lineSpanInside(int x0, int y0, int x1, int y1, int w, int h) {
  const int64_t a = std::abs(static_cast<int64_t>(x1) - x0), b = std::abs(static_cast<int64_t>(y1) - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const bool xmajor = a >= b;
  const int64_t M = xmajor ? a : b, m = xmajor ? b : a;
  LineSpan s{0, M - 1, 0, 0, 0};
  // The offsets from p, counted in the line's direction along one axis, that
  // keep that coordinate within 0 .. limit - 1.
  auto offsets = [](int64_t p, int dir, int limit, int64_t& lo, int64_t& hi) {
    if (dir > 0) lo = -p, hi = limit - 1 - p;
    else lo = p - (limit - 1), hi = p;
  };
  int64_t lo, hi;
  offsets(xmajor ? x0 : y0, xmajor ? sx : sy, xmajor ? w : h, lo, hi);
  s.first = std::max(s.first, lo), s.last = std::min(s.last, hi);
  offsets(xmajor ? y0 : x0, xmajor ? sy : sx, xmajor ? h : w, lo, hi);
  if (m == 0) {
    if (lo > 0 || hi < 0) s.last = s.first - 1;
  } else {
    // minor(k) >= lo  <=>  2 k m >= 2 M lo - M;  minor(k) <= hi  <=>  2 k m <= 2 M (hi + 1) - M - 1.
    const __int128 kmin = -floorDiv(-(2 * static_cast<__int128>(M) * lo - M), 2 * static_cast<__int128>(m));
    const __int128 kmax = floorDiv(2 * static_cast<__int128>(M) * (hi + 1) - M - 1, 2 * static_cast<__int128>(m));
    if (kmin > s.first) s.first = kmin > s.last ? s.last + 1 : static_cast<int64_t>(kmin);
    if (kmax < s.last) s.last = kmax < s.first ? s.first - 1 : static_cast<int64_t>(kmax);
  }
  if (s.first > s.last) return s;
  const int64_t k = s.first;
  const int64_t minor =
      M == 0 ? 0 : static_cast<int64_t>((2 * static_cast<__int128>(k) * m + M) / (2 * static_cast<__int128>(M)));
  const int64_t i = xmajor ? k : minor, j = xmajor ? minor : k;
  s.x = x0 + sx * i;
  s.y = y0 + sy * j;
  s.err = static_cast<int64_t>(static_cast<__int128>(a) * (j + 1) - static_cast<__int128>(b) * (i + 1));
  return s;
}

void thickSegment(QImage& img, int x0, int y0, int x1, int y1, int width, QRgb colour, bool startdrawn) {
  const double r = width / 2.0;
  const int w = img.width(), h = img.height();
  const double fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;
  if (std::max(fx0, fx1) + r < 0 || std::min(fx0, fx1) - r > w - 1 || std::max(fy0, fy1) + r < 0 ||
      std::min(fy0, fy1) - r > h - 1)
    return;
  uchar* bits = img.bits();
  const qsizetype bpl = img.bytesPerLine();
  const int dx = x1 - x0, dy = y1 - y0;
  if (std::abs(dx) <= ShortStroke::REACH && std::abs(dy) <= ShortStroke::REACH && width <= ShortStroke::MAXWIDTH) {
    for (const ShortStroke::Row& row : shortStroke(dx, dy, width, startdrawn)) {
      const int y = y0 + row.y;
      if (y >= 0 && y < h) fillRow(bits, bpl, w, y, double(x0) + row.xs, double(x0) + row.xe, colour);
    }
    return;
  }
  const int ylo = static_cast<int>(std::max(0.0, std::floor(std::min(fy0, fy1) - r)));
  const int yhi = static_cast<int>(std::min(h - 1.0, std::ceil(std::max(fy0, fy1) + r)));
  capsuleRows(x0, y0, x1, y1, width, startdrawn, ylo, yhi,
              [&](int y, double xs, double xe) { fillRow(bits, bpl, w, y, xs, xe, colour); });
}
}  // namespace

TImageCanvas::TImageCanvas(int width, int height, TColor fill) : d_(std::make_unique<Impl>()) {
  Resize(width, height, fill);
}
TImageCanvas::~TImageCanvas() = default;

namespace {
struct ImageBuffer {
  void* p;
  std::size_t bytes;
};
void giveImageBuffer(void* info) {
  auto* b = static_cast<ImageBuffer*>(info);
  largebuffer::give(b->p, b->bytes);
  delete b;
}
}  // namespace

QImage TImageCanvas::Impl::newImage(int width, int height) {
  const qsizetype bpl = qsizetype{width} * 4;
  const std::size_t bytes = static_cast<std::size_t>(bpl) * static_cast<std::size_t>(height);
  if (bytes < largebuffer::LARGE) return QImage(width, height, QImage::Format_RGB32);
  auto* b = new ImageBuffer{largebuffer::take(bytes), bytes};
  return QImage(static_cast<uchar*>(b->p), width, height, bpl, QImage::Format_RGB32, giveImageBuffer, b);
}

void TImageCanvas::Resize(int width, int height, TColor fill) {
  d_->makeBlank(std::max(1, width), std::max(1, height), toQRgb(fill));
}

int TImageCanvas::Width() const { return d_->width(); }
int TImageCanvas::Height() const { return d_->height(); }

void TImageCanvas::LineTo(int x, int y) {
  int x0 = PenPos.x, y0 = PenPos.y;
  PenPos = TPoint{x, y};
  if (Pen.Style == psClear) return;
  if (Pen.Width <= 1 && Pen.Style == psSolid && Pen.Mode == pmCopy && (x0 == x) != (y0 == y)) {
    // A line along a row or a column, its end pixel left out.
    const int64_t x1 = x0 == x ? x : x > x0 ? int64_t{x} - 1 : int64_t{x} + 1;
    const int64_t y1 = y0 == y ? y : y > y0 ? int64_t{y} - 1 : int64_t{y} + 1;
    if (d_->addPatch(std::min<int64_t>(x0, x1), std::min<int64_t>(y0, y1), std::max<int64_t>(x0, x1),
                     std::max<int64_t>(y0, y1), toQRgb(Pen.Color)))
      return;
  }
  if (Pen.Width <= 1) {
    QImage& img = d_->image();
    const int w = img.width(), h = img.height();
    // A line whose box misses the image leaves no pixel on it.
    if (std::max(x0, x) < 0 || std::min(x0, x) >= w || std::max(y0, y) < 0 || std::min(y0, y) >= h) return;
    d_->endPainter();
    if (Pen.Style == psSolid && Pen.Mode == pmCopy && x0 >= 0 && y0 >= 0 && x >= 0 && y >= 0 && x0 < w && x < w &&
        y0 < h && y < h) {
      // Wholly on the image: the plain walk, every step drawn.
      const TPoint to{x, y};
      const uint8_t draw = 1;
      PenPos = TPoint{x0, y0};
      TImageCanvas::PolyLineTo(&to, &draw, 1);
      return;
    }
    // Bresenham, the end pixel excluded, with the classic dash patterns.
    const std::vector<int>& pat = stylePattern(Pen.Style);
    int period = 0;
    for (int v : pat) period += v;
    const QRgb src = toQRgb(Pen.Color) & 0xFFFFFF;
    const TPenMode mode = Pen.Mode;
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    const int64_t dx = std::abs(static_cast<int64_t>(x) - x0), dy = -std::abs(static_cast<int64_t>(y) - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    // Only the steps whose pixel lies on the image are walked: the walk
    // starts at the first of them with the error term it would have had
    // there, so the pixels and the dash phase are those of the whole line.
    const LineSpan span = lineSpanInside(x0, y0, x, y, w, h);
    if (span.first > span.last) return;
    int64_t err = span.err, step = span.first;
    int64_t cx = span.x, cy = span.y;
    for (int64_t left = span.last - span.first + 1; left > 0; --left) {
      bool on = true;
      if (period > 0) {
        int pos = static_cast<int>(step % period), k = 0;
        while (pos >= pat[k]) pos -= pat[k++];
        on = (k % 2) == 0;
      }
      if (on && cx >= 0 && cy >= 0 && cx < w && cy < h) {
        QRgb* px = reinterpret_cast<QRgb*>(bits + cy * bpl) + cx;
        // A copying pen need not read what it covers.
        *px = 0xFF000000u | (mode == pmCopy ? src : TImageCanvas::Impl::combine(*px & 0xFFFFFF, src, mode) & 0xFFFFFF);
      }
      ++step;
      const int64_t e2 = 2 * err;
      if (e2 >= dy) { err += dy; cx += sx; }
      if (e2 <= dx) { err += dx; cy += sy; }
    }
    return;
  }
  if (Pen.Style == psSolid && Pen.Mode == pmCopy) {
    // The common wide stroke (a routed element at its tool width) is filled
    // here directly: the toolkit's stroker costs far more per short chord.
    const QRgb colour = 0xFF000000u | toQRgb(Pen.Color);
    Impl& d = *d_;
    // A polyline's chords start where the previous one ended: that end disc
    // is on the image already, unless something else was drawn since.
    const bool continues = d.strokevalid && d.strokex == x0 && d.strokey == y0 && d.strokewidth == Pen.Width &&
                           d.strokecolour == colour;
    if (continues && x0 == x && y0 == y) return;
    d.endPainter();
    thickSegment(d.image(), x0, y0, x, y, Pen.Width, colour, continues);
    d.strokevalid = true;
    d.strokex = x, d.strokey = y, d.strokewidth = Pen.Width, d.strokecolour = colour;
    return;
  }
  // Other wide strokes share one painter until something else draws on the image.
  QPainter& p = d_->linePainter();
  p.setCompositionMode(compositionFor(Pen.Mode));
  QPen pen{QColor::fromRgb(toQRgb(Pen.Color)), static_cast<qreal>(Pen.Width), qtPenStyle(Pen.Style), Qt::RoundCap,
           Qt::RoundJoin};
  p.setPen(pen);
  if (x0 == x && y0 == y) p.drawPoint(x0, y0);
  else p.drawLine(x0, y0, x, y);
}

void TImageCanvas::PolyLineTo(const TPoint* pts, const uint8_t* draw, int n) {
  // Only the thin solid copying pen has a shortcut: a segment with both
  // ends on the image is walked here without the clipping set-up of LineTo.
  if (Pen.Width > 1 || Pen.Style != psSolid || Pen.Mode != pmCopy) {
    TCanvas::PolyLineTo(pts, draw, n);
    return;
  }
  QImage& img = d_->image();
  const int w = img.width(), h = img.height();
  const QRgb src = 0xFF000000u | (toQRgb(Pen.Color) & 0xFFFFFF);
  uchar* bits = nullptr;
  qsizetype bpl = 0;
  auto inside = [w, h](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
  for (int i = 0; i < n; ++i) {
    const int x = pts[i].x, y = pts[i].y;
    if (!draw[i]) {
      PenPos = TPoint{x, y};
      continue;
    }
    const int x0 = PenPos.x, y0 = PenPos.y;
    if (!inside(x0, y0) || !inside(x, y)) {
      TImageCanvas::LineTo(x, y);
      bits = nullptr;
      continue;
    }
    PenPos = TPoint{x, y};
    if (!bits) {
      d_->endPainter();
      bits = img.bits();
      bpl = img.bytesPerLine();
    }
    // A step to a neighbouring pixel covers its first pixel only.
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    if (dx <= 1 && dy >= -1) {
      if (dx != 0 || dy != 0) reinterpret_cast<QRgb*>(bits + y0 * bpl)[x0] = src;
      continue;
    }
    // The walk of LineTo from its first step, every pixel on the image.
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy, cx = x0, cy = y0;
    for (int left = std::max(dx, -dy); left > 0; --left) {
      reinterpret_cast<QRgb*>(bits + cy * bpl)[cx] = src;
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; cx += sx; }
      if (e2 <= dx) { err += dx; cy += sy; }
    }
  }
}

namespace {
// The box of n points and (x0, y0).
struct Box {
  int32_t xlo, xhi, ylo, yhi;
};
QUORVIK_VECTOR_CLONES Box boxOf(int32_t x0, int32_t y0, const int32_t* xs, const int32_t* ys, int n) {
  int32_t xlo = x0, xhi = x0, ylo = y0, yhi = y0;
  for (int i = 0; i < n; ++i) {
    xlo = std::min(xlo, xs[i]), xhi = std::max(xhi, xs[i]);
    ylo = std::min(ylo, ys[i]), yhi = std::max(yhi, ys[i]);
  }
  return Box{xlo, xhi, ylo, yhi};
}
// Whether each step from (x0, y0) through n points of an image goes at
// most to a neighbouring pixel (no difference of such points overflows).
QUORVIK_VECTOR_CLONES bool nearSteps(int32_t x0, int32_t y0, const int32_t* xs, const int32_t* ys, int n) {
  int32_t far = static_cast<int32_t>(std::abs(xs[0] - x0) > 1) | static_cast<int32_t>(std::abs(ys[0] - y0) > 1);
  for (int i = 1; i < n; ++i) {
    const int32_t dx = xs[i] - xs[i - 1], dy = ys[i] - ys[i - 1];
    far |= static_cast<int32_t>(dx > 1) | static_cast<int32_t>(dx < -1) | static_cast<int32_t>(dy > 1) |
           static_cast<int32_t>(dy < -1);
  }
  return far == 0;
}
}  // namespace

void TImageCanvas::PolyLineThrough(const int32_t* xs, const int32_t* ys, int n) {
  if (n <= 0) return;
  const int w = d_->width(), h = d_->height();
  const Box b = boxOf(PenPos.x, PenPos.y, xs, ys, n);
  // Only the thin solid copying pen with the whole walk on the image has a
  // shortcut: each chord walked here, its first pixel written whether or not
  // the pen moves, as every point but those the pen rests on at the end is
  // the first pixel of some chord that moves it.
  if (Pen.Width > 1 || Pen.Style != psSolid || Pen.Mode != pmCopy || b.xlo < 0 || b.ylo < 0 || b.xhi >= w ||
      b.yhi >= h) {
    TCanvas::PolyLineThrough(xs, ys, n);
    return;
  }
  // The chords from `moving` on end where they start: they draw nothing.
  int moving = n;
  while (moving > 1 && xs[moving - 1] == xs[moving - 2] && ys[moving - 1] == ys[moving - 2]) --moving;
  if (moving == 1 && xs[0] == PenPos.x && ys[0] == PenPos.y) moving = 0;
  d_->endPainter();
  QImage& img = d_->image();
  QRgb* const pixels = reinterpret_cast<QRgb*>(img.bits());
  const qsizetype stride = img.bytesPerLine() / 4;
  const QRgb src = 0xFF000000u | (toQRgb(Pen.Color) & 0xFFFFFF);
  if (moving > 0) pixels[PenPos.y * stride + PenPos.x] = src;
  if (nearSteps(PenPos.x, PenPos.y, xs, ys, n)) {
    // Every chord covers its first pixel alone.
    for (int i = 0; i + 1 < moving; ++i) pixels[ys[i] * stride + xs[i]] = src;
  } else {
    int x0 = PenPos.x, y0 = PenPos.y;
    for (int i = 0; i < moving; ++i) {
      const int x = xs[i], y = ys[i];
      pixels[y0 * stride + x0] = src;
      const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
      if (dx > 1 || dy < -1) {
        // The walk of LineTo from its first step.
        const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
        int err = dx + dy, cx = x0, cy = y0;
        for (int left = std::max(dx, -dy); left > 0; --left) {
          pixels[cy * stride + cx] = src;
          const int e2 = 2 * err;
          if (e2 >= dy) { err += dy; cx += sx; }
          if (e2 <= dx) { err += dx; cy += sy; }
        }
      }
      x0 = x, y0 = y;
    }
  }
  PenPos = TPoint{xs[n - 1], ys[n - 1]};
}

TColor TImageCanvas::Pixels(int x, int y) const {
  if (x < 0 || y < 0 || x >= d_->width() || y >= d_->height()) return -1;
  if (d_->blank && d_->patches.empty()) return fromQRgb(d_->blankcolour);
  d_->endPainter();
  return fromQRgb(d_->image().pixel(x, y));
}

void TImageCanvas::SetPixel(int x, int y, TColor c) {
  d_->endPainter();
  d_->plot(x, y, c, pmCopy);
}

namespace {
void setupShapePainter(QPainter& p, const TCanvas& c) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setCompositionMode(compositionFor(c.Pen.Mode));
  if (c.Pen.Style == psClear) p.setPen(Qt::NoPen);
  else
    p.setPen(QPen(QColor::fromRgb(toQRgb(c.Pen.Color)), std::max(1, c.Pen.Width), qtPenStyle(c.Pen.Style)));
  if (c.Brush.Style == bsClear) p.setBrush(Qt::NoBrush);
  else p.setBrush(QColor::fromRgb(toQRgb(c.Brush.Color)));
}
}  // namespace

void TImageCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  // The painter of the wide strokes serves too: a routed drawing has many
  // tool-width dots, and opening a painter costs more than the dot.
  QPainter& p = d_->linePainter();
  d_->strokevalid = false;
  setupShapePainter(p, *this);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  p.drawEllipse(QRect(x1, y1, std::max(1, x2 - x1 - 1) , std::max(1, y2 - y1 - 1)));
}

void TImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  d_->endPainter();
  QPainter p(&d_->image());
  setupShapePainter(p, *this);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  p.drawRect(QRect(x1, y1, std::max(1, x2 - x1 - 1), std::max(1, y2 - y1 - 1)));
}

void TImageCanvas::FillRect(const TRect& r) {
  if (Brush.Style == bsClear) return;
  d_->endPainter();
  if (r.Left <= 0 && r.Top <= 0 && r.Right >= d_->width() && r.Bottom >= d_->height()) {
    // The whole image, one colour.
    d_->makeBlank(d_->width(), d_->height(), toQRgb(Brush.Color));
    return;
  }
  // A rectangle whose size fits the toolkit's own.
  const int64_t right = int64_t{r.Right} - 1, bottom = int64_t{r.Bottom} - 1;
  if (right - r.Left < INT32_MAX && bottom - r.Top < INT32_MAX &&
      d_->addPatch(r.Left, r.Top, right, bottom, toQRgb(Brush.Color)))
    return;
  QPainter p(&d_->image());
  p.fillRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)), QColor::fromRgb(toQRgb(Brush.Color)));
}

void TImageCanvas::FloodFill(int x, int y, TColor c, TFillStyle style) {
  d_->endPainter();
  QImage& img = d_->image();
  int w = img.width(), h = img.height();
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  QRgb target = toQRgb(c) & 0xFFFFFF;
  QRgb fill = 0xFF000000u | (toQRgb(Brush.Color) & 0xFFFFFF);
  auto inside = [&](int px, int py) {
    QRgb v = img.pixel(px, py) & 0xFFFFFF;
    return style == fsBorder ? v != target : v == target;
  };
  if (!inside(x, y) || (img.pixel(x, y) | 0xFF000000u) == fill) return;
  std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
  std::vector<TPoint> stack{{x, y}};
  while (!stack.empty()) {
    TPoint pt = stack.back();
    stack.pop_back();
    int px = pt.x, py = pt.y;
    if (seen[static_cast<size_t>(py) * w + px] || !inside(px, py)) continue;
    int lx = px;
    while (lx > 0 && !seen[static_cast<size_t>(py) * w + lx - 1] && inside(lx - 1, py)) --lx;
    int rx = px;
    while (rx < w - 1 && !seen[static_cast<size_t>(py) * w + rx + 1] && inside(rx + 1, py)) ++rx;
    for (int i = lx; i <= rx; ++i) {
      seen[static_cast<size_t>(py) * w + i] = 1;
      img.setPixel(i, py, fill);
      if (py > 0 && !seen[static_cast<size_t>(py - 1) * w + i]) stack.push_back({i, py - 1});
      if (py < h - 1 && !seen[static_cast<size_t>(py + 1) * w + i]) stack.push_back({i, py + 1});
    }
  }
}

void TImageCanvas::Draw(int x, int y, const TBitmap& bmp) {
  if (bmp.Empty()) return;
  d_->endPainter();
  QPainter p(&d_->image());
  p.drawImage(x, y, bmp.Canvas().impl()->image());
}

void TImageCanvas::StretchDraw(const TRect& r, const TBitmap& bmp) {
  if (bmp.Empty()) return;
  d_->endPainter();
  QPainter p(&d_->image());
  p.drawImage(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)), bmp.Canvas().impl()->image());
}

namespace {
QFont qfont(const TFont& f) {
  QFont q(QString::fromStdString(f.Name));
  q.setPointSize(std::max(1, f.Size));
  q.setBold(f.Bold);
  q.setStyleStrategy(QFont::NoAntialias);
  return q;
}
}  // namespace

void TImageCanvas::TextOut(int x, int y, const std::string& text) {
  d_->endPainter();
  QPainter p(&d_->image());
  QFont f = qfont(Font);
  p.setFont(f);
  QFontMetrics fm(f);
  QString s = QString::fromUtf8(text.c_str());
  if (Brush.Style != bsClear)
    p.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), QColor::fromRgb(toQRgb(Brush.Color)));
  p.setPen(QColor::fromRgb(toQRgb(Font.Color)));
  p.drawText(x, y + fm.ascent(), s);
  PenPos = TPoint{x + fm.horizontalAdvance(s), y};
}

int TImageCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(qfont(Font)).horizontalAdvance(QString::fromUtf8(text.c_str()));
}
int TImageCanvas::TextHeight(const std::string&) const { return QFontMetrics(qfont(Font)).height(); }

bool TImageCanvas::SavePng(const std::string& path) const {
  d_->endPainter();
  return d_->image().save(QString::fromStdString(path), "PNG"); }

// Every drawing call paints with an opaque pixel (alpha 255): an unpainted
// pixel is the one value no call writes.
void TImageCanvas::ClearToUnpainted() {
  d_->endPainter();
  QImage& img = d_->image();
  uchar* bits = img.bits();
  for (int y = 0; y < img.height(); ++y) std::memset(bits + y * img.bytesPerLine(), 0, size_t(img.width()) * 4);
}

void TImageCanvas::Overlay(const TImageCanvas& layer) {
  d_->endPainter();
  layer.d_->endPainter();
  QImage& img = d_->image();
  const QImage& top = layer.d_->image();
  if (top.width() != img.width() || top.height() != img.height()) return;
  uchar* bits = img.bits();
  const uchar* topbits = top.constBits();
  const int w = img.width(), h = img.height();
  const qsizetype bpl = img.bytesPerLine(), topbpl = top.bytesPerLine();
  for (int y = 0; y < h; ++y) {
    QRgb* dst = reinterpret_cast<QRgb*>(bits + y * bpl);
    const QRgb* src = reinterpret_cast<const QRgb*>(topbits + y * topbpl);
    // Written without a branch, so that the compiler blends whole vectors.
    for (int x = 0; x < w; ++x) dst[x] = (src[x] >> 24) ? src[x] : dst[x];
  }
}

void TImageCanvas::CopyPixels(const TImageCanvas& from) {
  d_->endPainter();
  from.d_->endPainter();
  if (from.d_->blank) {
    d_->makeBlank(from.d_->width(), from.d_->height(), from.d_->blankcolour);
    d_->patches = from.d_->patches;
    return;
  }
  const QImage& src = from.d_->image();
  QImage& img = d_->image();
  if (img.width() != src.width() || img.height() != src.height() || img.format() != src.format()) {
    img = src.copy();
    return;
  }
  uchar* bits = img.bits();
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(bits + y * img.bytesPerLine(), src.constScanLine(y), size_t(img.width()) * 4);
}

// ---- recording canvas ----
namespace {
std::string hex(TColor c) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", static_cast<unsigned>(c));
  return b;
}
const char* styleName(TPenStyle s) {
  static const char* n[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "clear", "insideframe"};
  return n[s];
}
const char* modeName(TPenMode m) {
  static const char* n[] = {"copy", "not", "xor", "notxor", "merge", "mask", "white", "black"};
  return n[m];
}
}  // namespace

std::string TRecordingCanvas::penText() const {
  return "pen=" + hex(Pen.Color) + "," + std::to_string(Pen.Width) + "," + styleName(Pen.Style) + "," +
         modeName(Pen.Mode);
}
std::string TRecordingCanvas::brushText() const {
  return std::string("brush=") + hex(Brush.Color) + (Brush.Style == bsClear ? ",clear" : ",solid");
}
void TRecordingCanvas::MoveTo(int x, int y) {
  log.push_back("MoveTo " + std::to_string(x) + " " + std::to_string(y));
  TImageCanvas::MoveTo(x, y);
}
void TRecordingCanvas::LineTo(int x, int y) {
  log.push_back("LineTo " + std::to_string(x) + " " + std::to_string(y) + " " + penText());
  TImageCanvas::LineTo(x, y);
}
void TRecordingCanvas::PolyLineTo(const TPoint* pts, const uint8_t* draw, int n) {
  TCanvas::PolyLineTo(pts, draw, n);
}
void TRecordingCanvas::PolyLineThrough(const int32_t* xs, const int32_t* ys, int n) {
  TCanvas::PolyLineThrough(xs, ys, n);
}
void TRecordingCanvas::SetPixel(int x, int y, TColor c) {
  log.push_back("Pixel " + std::to_string(x) + " " + std::to_string(y) + " " + hex(c));
  TImageCanvas::SetPixel(x, y, c);
}
void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  log.push_back("Ellipse " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                std::to_string(y2) + " " + penText() + " " + brushText());
  TImageCanvas::Ellipse(x1, y1, x2, y2);
}
void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  log.push_back("Rectangle " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                std::to_string(y2) + " " + penText() + " " + brushText());
  TImageCanvas::Rectangle(x1, y1, x2, y2);
}
void TRecordingCanvas::FillRect(const TRect& r) {
  log.push_back("FillRect " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) +
                " " + std::to_string(r.Bottom) + " " + brushText());
  TImageCanvas::FillRect(r);
}
void TRecordingCanvas::FloodFill(int x, int y, TColor c, TFillStyle style) {
  log.push_back("FloodFill " + std::to_string(x) + " " + std::to_string(y) + " " + hex(c) +
                (style == fsBorder ? " border " : " surface ") + brushText());
  TImageCanvas::FloodFill(x, y, c, style);
}
void TRecordingCanvas::Draw(int x, int y, const TBitmap& bmp) {
  log.push_back("Draw " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(bmp.Width()) + "x" +
                std::to_string(bmp.Height()));
  TImageCanvas::Draw(x, y, bmp);
}
void TRecordingCanvas::StretchDraw(const TRect& r, const TBitmap& bmp) {
  log.push_back("StretchDraw " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
                std::to_string(r.Right) + " " + std::to_string(r.Bottom));
  TImageCanvas::StretchDraw(r, bmp);
}
void TRecordingCanvas::TextOut(int x, int y, const std::string& text) {
  log.push_back("TextOut " + std::to_string(x) + " " + std::to_string(y) + " " + text);
  TImageCanvas::TextOut(x, y, text);
}
std::vector<std::string> TRecordingCanvas::ops(const std::string& name) const {
  std::vector<std::string> out;
  for (const auto& l : log)
    if (l.compare(0, name.size(), name) == 0 && (l.size() == name.size() || l[name.size()] == ' ')) out.push_back(l);
  return out;
}

// ---- bitmaps ----
namespace {
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
void jpegErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

// The file handed to the decoder as libjpeg's own stdio source hands it,
// except that a file is not read again once it has ended. Past the end the
// decoder gets the same two bytes each time (an end-of-image marker); a
// damaged segment length that asks to skip 64 KB beyond a short file then
// costs no system call for every two bytes skipped.
struct FileSource {
  jpeg_source_mgr pub;
  FILE* file;
  bool startOfFile;
  bool ended;
  JOCTET buffer[4096];
};
void fileSourceInit(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<FileSource*>(cinfo->src);
  src->startOfFile = true;
  src->ended = false;
}
boolean fileSourceFill(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<FileSource*>(cinfo->src);
  size_t n = src->ended ? 0 : std::fread(src->buffer, 1, sizeof src->buffer, src->file);
  if (n == 0) {
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->ended = true;
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = n;
  src->startOfFile = false;
  return TRUE;
}
void fileSourceSkip(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* src = cinfo->src;
  if (count <= 0) return;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    fileSourceFill(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}
void fileSourceTerm(j_decompress_ptr) {}

// Decodes a JPEG file a row at a time in the colour space `space`:
// `begin(width, height)` gets the size once it is known to be within bounds
// and says whether to go on; each row is decoded into the place `into(y)`
// gives, then `done(y)` is called. False when the file is not a readable
// JPEG, declares more than MAXPICTUREPIXELS pixels, or `begin` refused it.
template <class Begin, class Into, class Done>
bool decodeJpegRows(const std::string& path, J_COLOR_SPACE space, Begin&& begin, Into&& into, Done&& done) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // The decoder's own buffers (a progressive picture keeps all its
  // coefficients) stay bounded too.
  cinfo.mem->max_memory_to_use = 1024L * 1024L * 1024L;
  FileSource source;
  source.pub.init_source = fileSourceInit;
  source.pub.fill_input_buffer = fileSourceFill;
  source.pub.skip_input_data = fileSourceSkip;
  source.pub.resync_to_restart = jpeg_resync_to_restart;
  source.pub.term_source = fileSourceTerm;
  source.pub.bytes_in_buffer = 0;
  source.pub.next_input_byte = nullptr;
  source.file = f;
  cinfo.src = &source.pub;
  jpeg_read_header(&cinfo, TRUE);
  // The header may declare any size: refuse what no screen shows before a
  // single pixel is allocated.
  if (uint64_t{cinfo.image_width} * cinfo.image_height > MAXPICTUREPIXELS) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return false;
  }
  cinfo.out_color_space = space;
  jpeg_start_decompress(&cinfo);
  bool go = false;
  try {
    go = begin(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  } catch (const std::bad_alloc&) {
  }
  if (!go) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW row = into(y);
    jpeg_read_scanlines(&cinfo, &row, 1);
    done(y);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return true;
}

// Decodes a JPEG file into `img` (RGB32), each row straight into the
// picture's own row where the decoder can write that layout.
bool decodeJpegPicture(const std::string& path, QImage& img, bool& nomemory) {
  auto begin = [&](int w, int h) {
    nomemory = true;
    img = TImageCanvas::Impl::newImage(w, h);
    nomemory = img.isNull() || img.width() != w || img.height() != h;
    return !nomemory;
  };
#ifdef JCS_ALPHA_EXTENSIONS
  // Opaque 0xAARRGGBB words, in the byte order of the machine.
  const J_COLOR_SPACE words = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  return decodeJpegRows(
      path, words, begin, [&](int y) { return static_cast<JSAMPROW>(img.scanLine(y)); }, [](int) {});
#else
  std::vector<unsigned char> rgb;
  return decodeJpegRows(
      path, JCS_RGB,
      [&](int w, int h) {
        rgb.resize(static_cast<size_t>(w) * 3);
        return begin(w, h);
      },
      [&](int) { return rgb.data(); },
      [&](int y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) line[x] = qRgb(rgb[x * 3], rgb[x * 3 + 1], rgb[x * 3 + 2]);
      });
#endif
}
}  // namespace

bool DecodeJpegFile(const std::string& path, int& width, int& height, std::vector<TColor>& pixels) {
  std::vector<unsigned char> rgb;
  return decodeJpegRows(
      path, JCS_RGB,
      [&](int w, int h) {
        width = w, height = h;
        pixels.assign(static_cast<size_t>(w) * h, 0);
        rgb.resize(static_cast<size_t>(w) * 3);
        return true;
      },
      [&](int) { return rgb.data(); },
      [&](int y) {
        TColor* out = pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = RGB(rgb[x * 3], rgb[x * 3 + 1], rgb[x * 3 + 2]);
      });
}

TBitmap::TBitmap() : canvas_(std::make_unique<TImageCanvas>(1, 1)) {}
TBitmap::~TBitmap() = default;

namespace {
// The picture file opened for reading, or the error that names it.
FILE* openPictureFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw EFOpenError("Cannot open file \"" + path + "\". No such file or directory");
  return f;
}
}  // namespace

void TBitmap::LoadFromFileOnUse(const std::string& path) {
  pending_.clear();
  std::fclose(openPictureFile(path));
  pending_ = path;
}

void TBitmap::loadPending() const {
  if (pending_.empty()) return;
  const std::string path = std::move(pending_);
  pending_.clear();
  const_cast<TBitmap*>(this)->LoadFromFile(path);
}

namespace {
// The size of an open regular file, or -1.
long long regularFileSize(FILE* f) {
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}
// Whether the rest of `f` is exactly `bytes`.
bool restIs(FILE* f, const std::vector<unsigned char>& bytes) {
  unsigned char block[4096];
  size_t at = 0;
  for (;;) {
    const size_t n = std::fread(block, 1, sizeof block, f);
    if (n == 0) return at == bytes.size() && !std::ferror(f);
    if (n > bytes.size() - at || std::memcmp(block, bytes.data() + at, n) != 0) return false;
    at += n;
  }
}
// The rest of `f`, when it holds `size` bytes.
bool readRest(FILE* f, long long size, std::vector<unsigned char>& bytes) {
  // One byte more than the size says, to see the end.
  bytes.resize(static_cast<size_t>(size) + 1);
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  if (n != static_cast<size_t>(size) || std::ferror(f)) {
    bytes.clear();
    return false;
  }
  bytes.resize(n);
  return true;
}
}  // namespace

void TBitmap::LoadFromFile(const std::string& path) {
  pending_.clear();
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  FILE* probe = openPictureFile(path);
  // A small picture loaded again from the same unchanged file, with nothing
  // drawn on it since, is already what decoding would make of it: the
  // settings read on every configuration change load the same axis picture.
  constexpr long long KEPT = 1 << 20;
  const long long fileSize = regularFileSize(probe);
  if (!empty_ && !loadedPath_.empty() && path == loadedPath_ && fileSize == static_cast<long long>(loadedBytes_.size()) &&
      !canvas_->impl()->blank && canvas_->impl()->image().cacheKey() == loadedKey_ && restIs(probe, loadedBytes_)) {
    std::fclose(probe);
    return;
  }
  std::vector<unsigned char> bytes;
  bool small = false;
  if (fileSize >= 0 && fileSize <= KEPT) {
    std::rewind(probe);
    small = readRest(probe, fileSize, bytes);
  }
  std::fclose(probe);
  loadedPath_.clear();
  loadedBytes_.clear();
  bool jpeg = lower.size() > 4 && (lower.rfind(".jpg") == lower.size() - 4 || lower.rfind(".jpeg") == lower.size() - 5);
  // A picture too large for memory is a picture that cannot be loaded.
  try {
    if (jpeg) {
      // Decoded straight into the picture: a large photo is held once, not
      // also as a list of colours. The canvas keeps what it showed until the
      // whole file has been read.
      QImage img;
      bool nomemory = false;
      const bool decoded = decodeJpegPicture(path, img, nomemory);
      if (nomemory) throw EFOpenError("Not enough memory for the picture \"" + path + "\"");
      if (!decoded) throw EFOpenError("JPEG error in file \"" + path + "\"");
      canvas_->impl()->setImage(std::move(img));
    } else {
      QImageReader reader(QString::fromStdString(path));
      const QSize size = reader.size();
      if (size.isValid() && uint64_t(size.width()) * uint64_t(size.height()) > MAXPICTUREPIXELS)
        throw EFOpenError("Bitmap image is too large: \"" + path + "\"");
      QImage img;
      if (!reader.read(&img)) throw EFOpenError("Bitmap image is not valid: \"" + path + "\"");
      QImage rgb = img.convertToFormat(QImage::Format_RGB32);
      if (rgb.isNull()) throw EFOpenError("Not enough memory for the picture \"" + path + "\"");
      canvas_->impl()->setImage(std::move(rgb));
    }
  } catch (const std::bad_alloc&) {
    throw EFOpenError("Not enough memory for the picture \"" + path + "\"");
  }
  empty_ = false;
  if (small) {
    // Drawing on the pixels changes their key (every write detaches them).
    loadedPath_ = path;
    loadedBytes_ = std::move(bytes);
    loadedKey_ = canvas_->impl()->image().cacheKey();
  }
}

bool TBitmap::Empty() const {
  loadPending();
  return empty_;
}
int TBitmap::Width() const { return Empty() ? 0 : canvas_->Width(); }
int TBitmap::Height() const { return Empty() ? 0 : canvas_->Height(); }
void TBitmap::SetSize(int w, int h) {
  pending_.clear();
  canvas_->Resize(w, h);
  empty_ = w <= 0 || h <= 0;
}
TImageCanvas& TBitmap::Canvas() {
  loadPending();
  return *canvas_;
}
const TImageCanvas& TBitmap::Canvas() const {
  loadPending();
  return *canvas_;
}
