#pragma once
// The image behind an image canvas (private to the platform layer).
#include <QImage>

#include "platform/graphics.h"

inline QRgb toQRgb(TColor c) {
  TColor rgb = ColorToRGB(c);
  return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

struct TImageCanvas::Impl {
  QImage img;
  void plot(int x, int y, TColor c, TPenMode mode) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    QRgb dst = line[x] & 0xFFFFFF;
    QRgb src = toQRgb(c) & 0xFFFFFF;
    QRgb out;
    switch (mode) {
      case pmNot: out = ~dst; break;
      case pmXor: out = dst ^ src; break;
      case pmNotXor: out = ~(dst ^ src); break;
      case pmMerge: out = dst | src; break;
      case pmMask: out = dst & src; break;
      case pmWhite: out = 0xFFFFFF; break;
      case pmBlack: out = 0; break;
      default: out = src; break;
    }
    line[x] = 0xFF000000u | (out & 0xFFFFFF);
  }
};
