#pragma once
// Colours, pens, brushes, canvases and bitmaps in the classic form-library
// shape the program is written against. No Qt type appears here: the
// backends live in the .cpp files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using TColor = int32_t;  // 0x00BBGGRR, or 0x800000nn for a system colour

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clLtGray = 0xC0C0C0, clDkGray = 0x808080;
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1,
                 clActiveCaption = clSystemColor | 2, clInactiveCaption = clSystemColor | 3,
                 clMenu = clSystemColor | 4, clWindow = clSystemColor | 5, clWindowFrame = clSystemColor | 6,
                 clMenuText = clSystemColor | 7, clWindowText = clSystemColor | 8,
                 clCaptionText = clSystemColor | 9, clActiveBorder = clSystemColor | 10,
                 clInactiveBorder = clSystemColor | 11, clAppWorkSpace = clSystemColor | 12,
                 clHighlight = clSystemColor | 13, clHighlightText = clSystemColor | 14,
                 clBtnFace = clSystemColor | 15, clBtnShadow = clSystemColor | 16,
                 clGrayText = clSystemColor | 17, clBtnText = clSystemColor | 18,
                 clInactiveCaptionText = clSystemColor | 19, clBtnHighlight = clSystemColor | 20,
                 cl3DDkShadow = clSystemColor | 21, cl3DLight = clSystemColor | 22,
                 clInfoText = clSystemColor | 23, clInfoBk = clSystemColor | 24;

// Resolves a system colour through one fixed table (never the desktop's
// palette, so that drawings are the same on every machine); plain colours
// come back unchanged.
TColor ColorToRGB(TColor c);
inline TColor RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy, pmNot, pmXor, pmNotXor, pmMerge, pmMask, pmWhite, pmBlack };
enum TBrushStyle { bsSolid, bsClear };
enum TFillStyle { fsSurface, fsBorder };

struct TPoint { int x = 0, y = 0; };
struct TRect { int Left = 0, Top = 0, Right = 0, Bottom = 0; };
inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
};
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};
struct TFont {
  TColor Color = clBlack;
  int Size = 8;
  std::string Name = "Sans Serif";
  bool Bold = false;
};

class TBitmap;

// The drawing surface. Callers set Pen, Brush and Font, then draw; every
// primitive reads them at the moment of the call.
class TCanvas {
 public:
  TPen Pen;
  TBrush Brush;
  TFont Font;
  TPoint PenPos;

  virtual ~TCanvas() = default;
  virtual void MoveTo(int x, int y);
  // Draws from PenPos to (x, y) without the last pixel, then moves there.
  virtual void LineTo(int x, int y) = 0;
  // Walks the pen through n points: a LineTo to each point whose `draw`
  // flag is set, a MoveTo to the others. The same as those calls made one
  // by one; a canvas may do it faster.
  virtual void PolyLineTo(const TPoint* pts, const uint8_t* draw, int n);
  // A LineTo to each of n points given as columns xs and rows ys, passing
  // over a point equal to the one before it (the first point is always
  // drawn to). The same as those calls made one by one; a canvas may do it
  // faster.
  virtual void PolyLineThrough(const int32_t* xs, const int32_t* ys, int n);
  virtual TColor Pixels(int x, int y) const = 0;
  virtual void SetPixel(int x, int y, TColor c) = 0;
  // Bounding box (x1, y1) - (x2, y2), right and bottom exclusive; outlined
  // with the pen and filled with the brush.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void FillRect(const TRect& r) = 0;
  virtual void FloodFill(int x, int y, TColor c, TFillStyle style) = 0;
  virtual void Draw(int x, int y, const TBitmap& bmp) = 0;
  virtual void StretchDraw(const TRect& r, const TBitmap& bmp) = 0;
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual int TextWidth(const std::string& text) const = 0;
  virtual int TextHeight(const std::string& text) const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

// A canvas over an image in memory, drawn without antialiasing so that
// every pixel is deterministic. This is the back buffer the window shows.
class TImageCanvas : public TCanvas {
 public:
  TImageCanvas(int width = 1, int height = 1, TColor fill = clWhite);
  ~TImageCanvas() override;
  TImageCanvas(const TImageCanvas&) = delete;
  TImageCanvas& operator=(const TImageCanvas&) = delete;

  void Resize(int width, int height, TColor fill = clWhite);
  void LineTo(int x, int y) override;
  void PolyLineTo(const TPoint* pts, const uint8_t* draw, int n) override;
  void PolyLineThrough(const int32_t* xs, const int32_t* ys, int n) override;
  TColor Pixels(int x, int y) const override;
  void SetPixel(int x, int y, TColor c) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(const TRect& r) override;
  void FloodFill(int x, int y, TColor c, TFillStyle style) override;
  void Draw(int x, int y, const TBitmap& bmp) override;
  void StretchDraw(const TRect& r, const TBitmap& bmp) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) const override;
  int TextHeight(const std::string& text) const override;
  int Width() const override;
  int Height() const override;
  bool SavePng(const std::string& path) const;

  // A layer is an image canvas whose pixels start unpainted; drawing on it
  // paints them. Overlay copies the painted pixels of a layer of the same
  // size onto this canvas, which is what drawing the same calls here, with
  // copying pens that never read what they cover, would have left.
  void ClearToUnpainted();
  void Overlay(const TImageCanvas& layer);
  // The pixels of another canvas of any size (this one takes its size).
  void CopyPixels(const TImageCanvas& from);

  struct Impl;
  Impl* impl() const { return d_.get(); }

 private:
  std::unique_ptr<Impl> d_;
};

// For tests: draws like the image canvas and also logs every operation with
// the pen or brush it used, one text line per call.
class TRecordingCanvas : public TImageCanvas {
 public:
  using TImageCanvas::TImageCanvas;
  std::vector<std::string> log;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  // Logged call by call, as the plain walk makes them.
  void PolyLineTo(const TPoint* pts, const uint8_t* draw, int n) override;
  void PolyLineThrough(const int32_t* xs, const int32_t* ys, int n) override;
  void SetPixel(int x, int y, TColor c) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(const TRect& r) override;
  void FloodFill(int x, int y, TColor c, TFillStyle style) override;
  void Draw(int x, int y, const TBitmap& bmp) override;
  void StretchDraw(const TRect& r, const TBitmap& bmp) override;
  void TextOut(int x, int y, const std::string& text) override;
  // Lines of the log that start with the given operation name.
  std::vector<std::string> ops(const std::string& name) const;

 private:
  std::string penText() const;
  std::string brushText() const;
};

// A picture: loads BMP, ICO and PNG files through the toolkit and JPEG
// files through libjpeg; has its own canvas to draw on.
class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Throws EFOpenError when the file cannot be opened or decoded.
  void LoadFromFile(const std::string& path);
  // The same for a picture a start loads and may never show: a file that
  // cannot be opened is refused at once, the pixels are read at the first
  // use of the picture (and a file that cannot be decoded refused then).
  void LoadFromFileOnUse(const std::string& path);
  bool Empty() const;
  int Width() const;
  int Height() const;
  void SetSize(int w, int h);
  TImageCanvas& Canvas();
  const TImageCanvas& Canvas() const;

 private:
  void loadPending() const;
  std::unique_ptr<TImageCanvas> canvas_;
  bool empty_ = true;
  mutable std::string pending_;  // the file LoadFromFileOnUse has yet to read
  // What the pixels were last loaded from, while no drawing has changed
  // them since: the file's name and bytes, and the pixels' key then.
  std::string loadedPath_;
  std::vector<unsigned char> loadedBytes_;
  int64_t loadedKey_ = 0;
};

// The most pixels a picture loaded from a file may have: far more than any
// screen shows, far less than a header can declare.
constexpr uint64_t MAXPICTUREPIXELS = 100000000;

// Decodes a JPEG file into 0x00BBGGRR pixels; false when the file is not
// a readable JPEG or holds more than MAXPICTUREPIXELS pixels.
bool DecodeJpegFile(const std::string& path, int& width, int& height, std::vector<TColor>& pixels);
