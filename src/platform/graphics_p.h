#pragma once
// The image behind an image canvas (private to the platform layer).
#include <QImage>
#include <QPainter>
#include <memory>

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
  QImage img;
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
      painter = std::make_unique<QPainter>(&img);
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
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    QRgb src = toQRgb(c) & 0xFFFFFF;
    // A copying pen need not read what it covers.
    line[x] = 0xFF000000u | (mode == pmCopy ? src : combine(line[x] & 0xFFFFFF, src, mode) & 0xFFFFFF);
  }
};
