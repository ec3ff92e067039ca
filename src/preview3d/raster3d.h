#pragma once
// The picture of the 3D window: a plain pixel image with the few raster
// operations the drawing step needs (a one-pixel pen that leaves out the end
// pixel of a line, pixel reads and writes, rectangle fill and the flood fill
// of the surface of one colour). The window owns it and shows it in its paint
// event, so the picture survives being covered; tests compare its pixels.
#include <cstdint>
#include <vector>

#include "platform/graphics.h"

class Raster3d {
 public:
  // Makes the picture w x h, every pixel the colour given.
  void resize(int w, int h, TColor fill);
  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return px_.empty(); }

  TColor penColor = clBlack;    // system colours are resolved when drawn
  TColor brushColor = clWhite;

  void moveTo(int x, int y) { penx_ = x, peny_ = y; }
  // From the pen position to (x, y), the end pixel left out; then the pen is there.
  void lineTo(int x, int y);
  // The pixel's colour as an RGB value; -1 outside the picture.
  TColor pixel(int x, int y) const;
  void setPixel(int x, int y, TColor c);
  // Right and bottom exclusive, with the brush colour.
  void fillRect(int left, int top, int right, int bottom);
  // Fills with the brush, from (x, y), the 4-connected surface whose pixels
  // have colour c; nothing when (x, y) is outside, does not have colour c,
  // or already has the brush colour.
  void floodFill(int x, int y, TColor c);

  const std::vector<uint32_t>& pixels() const { return px_; }

  // What each pixel shows of the cuts: the number of the cut whose floor
  // is seen there, or a mark of the drawing's own (NOPART for none). A
  // cut into the floor of another is drawn only where that floor is seen.
  // Kept only after `trackparts`, until the next resize.
  static constexpr int32_t NOPART = -1;
  void trackparts();
  bool tracking() const { return !parts_.empty(); }
  int32_t part(int x, int y) const;
  void setPart(int x, int y, int32_t v);
  // While `clipped`, the pen draws only over pixels of part `clipa` or
  // `clipb`; every pixel the pen draws takes part `penpart`.
  bool clipped = false;
  int32_t clipa = NOPART, clipb = NOPART, penpart = NOPART;
  // The pen's pixel at (x, y), as the pen draws.
  void plot(int x, int y);
  // Keeps the picture and its parts as they are now; `restore` gives one
  // pixel of them back.
  void keep();
  void restore(int x, int y);

 private:
  int w_ = 0, h_ = 0;
  int penx_ = 0, peny_ = 0;
  std::vector<uint32_t> px_;  // 0x00BBGGRR per pixel, row by row
  std::vector<int32_t> parts_;
  std::vector<uint32_t> keptpx_;
  std::vector<int32_t> keptparts_;
  bool pen(size_t at) const { return !clipped || parts_.empty() || parts_[at] == clipa || parts_[at] == clipb; }
  struct Span {
    int x, y;
  };
  std::vector<Span> stack_;  // kept between fills: a rendering allocates no more once it is warm
};
