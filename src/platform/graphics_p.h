#pragma once
// The image behind an image canvas (private to the platform layer).
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/graphics.h"

inline Qt::PenStyle qtPenStyle(TPenStyle s) {
  switch (s) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

inline QRgb toQRgb(TColor c) {
  TColor rgb = ColorToRGB(c);
  return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

struct TImageCanvas::Impl {
 private:
  QImage img;

 public:
  // The pixels. An image of one colour all over (a new or resized canvas,
  // or one a single rectangle covered) is kept as that colour and its size
  // until something draws on it or needs its bits: a window's back buffer
  // resized several times before its first drawing pays for the last size
  // only, and a canvas nothing draws on costs no memory.
  QImage& image() {
    if (blank) {
      blank = false;
      if (img.width() != blankwidth || img.height() != blankheight) img = newImage(blankwidth, blankheight);
      img.fill(blankcolour);
      for (const Patch& r : patches) {
        for (int y = r.area.top(); y <= r.area.bottom(); ++y) {
          QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
          std::fill(line + r.area.left(), line + r.area.right() + 1, r.colour);
        }
      }
      patches.clear();
    }
    return img;
  }
  // Rectangles of one colour drawn on a blank image, in their order (the
  // fills and the frame of an empty drawing): until anything else is drawn
  // the window shows them without the pixels. False when the image must
  // take its pixels for it.
  // The bounds are inclusive, and may lie anywhere in the 32-bit range.
  bool addPatch(int64_t left, int64_t top, int64_t right, int64_t bottom, QRgb colour) {
    if (!blank || left > right || top > bottom) return false;
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, blankwidth - 1);
    bottom = std::min<int64_t>(bottom, blankheight - 1);
    if (left > right || top > bottom) return true;
    if (patches.size() >= 64) return false;
    patches.push_back({QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                             QPoint(static_cast<int>(right), static_cast<int>(bottom))),
                       0xFF000000u | colour});
    return true;
  }
  struct Patch {
    QRect area;
    QRgb colour;
  };
  std::vector<Patch> patches;
  // An image of that size, its pages taken at once (in huge pages when it
  // is screen-sized: the first repaint of a large drawing writes them all).
  static QImage newImage(int width, int height);
  // The pixels of the same size are kept for the next drawing.
  void makeBlank(int width, int height, QRgb colour) {
    endPainter();
    if (img.width() != width || img.height() != height) img = QImage();
    patches.clear();
    blank = true;
    blankwidth = width;
    blankheight = height;
    blankcolour = colour;
  }
  void setImage(QImage&& pixels) {
    endPainter();
    blank = false;
    patches.clear();
    img = std::move(pixels);
  }
  int width() const { return blank ? blankwidth : img.width(); }
  int height() const { return blank ? blankheight : img.height(); }
  bool blank = false;
  int blankwidth = 0, blankheight = 0;
  QRgb blankcolour = 0;
  // The painter of the wide strokes, kept open between them: opening one
  // per stroke costs more than the stroke. Anything else that draws on or
  // reads the image ends it first.
  std::unique_ptr<QPainter> painter;
  // The end of the last wide solid stroke, while nothing else has drawn.
  bool strokevalid = false;
  int strokex = 0, strokey = 0, strokewidth = 0;
  QRgb strokecolour = 0;

  QPainter& linePainter() {
    if (!painter) {
      painter = std::make_unique<QPainter>(&image());
      painter->setRenderHint(QPainter::Antialiasing, false);
    }
    return *painter;
  }
  void endPainter() {
    painter.reset();
    strokevalid = false;
  }

  static QRgb combine(QRgb dst, QRgb src, TPenMode mode) {
    switch (mode) {
      case pmNot: return ~dst;
      case pmXor: return dst ^ src;
      case pmNotXor: return ~(dst ^ src);
      case pmMerge: return dst | src;
      case pmMask: return dst & src;
      case pmWhite: return 0xFFFFFF;
      case pmBlack: return 0;
      default: return src;
    }
  }
  void plot(int x, int y, TColor c, TPenMode mode) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    QRgb* line = reinterpret_cast<QRgb*>(image().scanLine(y));
    QRgb src = toQRgb(c) & 0xFFFFFF;
    // A copying pen need not read what it covers.
    line[x] = 0xFF000000u | (mode == pmCopy ? src : combine(line[x] & 0xFFFFFF, src, mode) & 0xFFFFFF);
  }
};
