// The object layer of the screen repaint. Every object call of the pass
// paints with a copying solid pen and never reads the canvas, so the pixels
// it leaves are those of the last call covering them: the same calls made
// on a layer and laid over the canvas give the same image. The layer stands
// for the calls it was drawn with, each one what the call reads of the
// object's record and its pen under one view; a pass that makes a different
// call at some place in the order takes the layer back to that place and
// draws on from there.
#include "display/object_layer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "display/drawobject.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"
#include "platform/large_buffer.h"

namespace display {

namespace {

bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// What an object call reads of the record: its kind and its whole-number
// fields. The tool, depth and attribute only choose the pen, which the call
// keeps beside them, and no object call reads the parabola coefficients (a
// parabola is drawn through its three points). Kept in this form, a large
// drawing's calls take about half the memory of whole records.
struct Shape {
  int32_t x1, y1, x2, y2, x3, y3, radius, beginangle, endangle, kind;
  static Shape of(const CadObject& o) {
    return Shape{o.x1, o.y1, o.x2, o.y2, o.x3, o.y3, o.radius, o.beginangle, o.endangle, o.kind};
  }
  bool same(const Shape& b) const {
    return x1 == b.x1 && y1 == b.y1 && x2 == b.x2 && y2 == b.y2 && x3 == b.x3 && y3 == b.y3 && radius == b.radius &&
           beginangle == b.beginangle && endangle == b.endangle && kind == b.kind;
  }
  // A record the object calls draw as they drew the one this was taken from.
  CadObject record() const {
    CadObject o = emptyobject;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2, o.x3 = x3, o.y3 = y3;
    o.radius = radius, o.beginangle = beginangle, o.endangle = endangle, o.kind = kind;
    return o;
  }
};

// One object call: what it draws is a function of these and of the pass.
struct Call {
  Shape o;
  TColor pen;
  int width;
  int32_t routpenwidth;
  uint8_t brush;
  // Where the call left the pen, when it moved it.
  bool moved;
  TPoint after;
  bool same(const Call& c) const {
    return pen == c.pen && width == c.width && routpenwidth == c.routpenwidth && brush == c.brush && o.same(c.o);
  }
};

// Everything else the object calls read: the view, the drawing area, the
// extent of the parabola bounds, the unit scale, the point style and the
// image size.
struct PassKey {
  View v;
  Area a;
  double wc, hc, machtopix;
  uint8_t cross, showrout;
  int w, h;
  bool same(const PassKey& k) const {
    return sameBits(v.z, k.v.z) && sameBits(v.ox, k.v.ox) && sameBits(v.oy, k.v.oy) && v.sx == k.v.sx &&
           v.sy == k.v.sy && a.W == k.a.W && a.H == k.a.H && sameBits(wc, k.wc) && sameBits(hc, k.hc) &&
           sameBits(machtopix, k.machtopix) && cross == k.cross && showrout == k.showrout && w == k.w && h == k.h;
  }
};

struct Layer {
  TImageCanvas image;
  // The layer as it was with the first `markcount` calls: where a pass that
  // drops the last new objects again goes back to.
  TImageCanvas mark;
  size_t markcount = 0;
  bool markvalid = false;
  // Taken in huge pages: a large drawing's first paint writes megabytes of them.
  std::vector<Call, largebuffer::Allocator<Call>> calls;
  PassKey key{};
  bool keyvalid = false;
  // The pass: the screen canvas, the next call in the order, and whether the
  // pass still follows the kept calls.
  TImageCanvas* screen = nullptr;
  size_t next = 0;
  bool following = true;
};
Layer& layer() {
  static Layer l;
  return l;
}

const TPoint NOWHERE{INT32_MIN, INT32_MIN};


void drawCall(const CadObject& o) {
  switch (o.kind) {
    case KindPoint: drawobject.Point(o); break;
    case KindLine: drawobject.Line(o); break;
    case KindArc: drawobject.Circle(o); break;
    case KindSpline:
    case KindRotatedSpline: drawobject.Spline(o); break;
    default: break;
  }
}

// Draws a kept call again, leaving the pen and the shared records as they were.
void redraw(Layer& L, const Call& call) {
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = L.image;
  const TPen pen = c.Pen;
  const TBrush brush = c.Brush;
  const TPoint pos = c.PenPos;
  const int32_t routpenwidth = f->routpenwidth;
  const TColor saved = f->savedpencolor;
  const DoubleObject pix = pixobj;
  c.Pen.Color = call.pen;
  c.Pen.Width = call.width;
  c.Pen.Style = psSolid;
  c.Brush.Style = static_cast<TBrushStyle>(call.brush);
  f->routpenwidth = call.routpenwidth;
  drawCall(call.o.record());
  c.Pen = pen;
  c.Brush = brush;
  c.PenPos = pos;
  f->routpenwidth = routpenwidth;
  f->savedpencolor = saved;
  pixobj = pix;
}

// Takes the layer back to its first `count` calls, from the mark when it
// lies at or before them, else from an empty layer; the mark moves there.
void rewind(Layer& L, size_t count) {
  L.following = false;
  // Back to no calls at all is a cleared layer: no mark needed for it.
  if (count == 0 && L.calls.empty()) return;
  if (count == L.calls.size()) {
    if (!L.markvalid || L.markcount != count) {
      L.mark.CopyPixels(L.image);
      L.markcount = count;
      L.markvalid = true;
    }
    return;
  }
  size_t from = 0;
  const bool frommark = L.markvalid && L.markcount <= count;
  if (frommark) {
    L.image.CopyPixels(L.mark);
    from = L.markcount;
  } else {
    L.image.ClearToUnpainted();
  }
  for (size_t i = from; i < count; ++i) redraw(L, L.calls[i]);
  L.calls.resize(count);
  // Unless the layer is the mark itself, the mark moves here.
  if (!frommark || from != count) {
    L.mark.CopyPixels(L.image);
    L.markcount = count;
    L.markvalid = true;
  }
}

// What a kept call does besides its pixels: the shared records and the pen.
// `o` is the record of the call now, the same shape as the kept one.
void replayEffects(const Call& call, const CadObject& o) {
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = *f->canvas;
  conv.MachineToPixelDouble(o);
  if (o.kind != KindPoint) {
    f->savedpencolor = c.Pen.Color;
  } else if (c.Pen.Width >= f->routpenwidth && f->showrout == 1) {
    // The tool-width dot takes the pen colour as its brush when it is in view.
    const View v = currentView();
    const Area a = drawingArea();
    const int32_t px = toCanvas((pixobj.x1 - v.ox) * v.z, v.sx), py = toCanvas((pixobj.y1 - v.oy) * v.z, v.sy);
    if (a.visible(px, py)) c.Brush.Color = c.Pen.Color;
  }
  if (call.moved) c.PenPos = call.after;
}

bool passOpen = false;

}  // namespace

bool objectLayerOpen() { return passOpen; }

ObjectLayerPass::ObjectLayerPass() {
  TRACE("display::ObjectLayerPass::ObjectLayerPass");
  TForm_Quorvik* f = Form_Quorvik;
  if (passOpen || plainRepaint() || drawpass != 1 || erasePassDue()) return;
  // No objects, nothing to keep: an empty drawing needs no layer image.
  if (f->objnum <= 0) return;
  // An image canvas exactly: a canvas built on it may do more with the calls.
  if (!f->canvas || typeid(*f->canvas) != typeid(TImageCanvas) || f->canvas->Pen.Mode != pmCopy) return;
  auto* screen = static_cast<TImageCanvas*>(f->canvas);
  Layer& L = layer();
  const PassKey key{currentView(),
                    drawingArea(),
                    static_cast<double>(f->ClientWidth() - f->ScrollBar2->Width()),
                    static_cast<double>(f->ClientHeight() - f->ScrollBar1->Height()),
                    conv.machtopix,
                    f->displaypointascross,
                    f->showrout,
                    screen->Width(),
                    screen->Height()};
  const bool fresh = !L.keyvalid || !L.key.same(key);
  if (fresh) {
    if (L.image.Width() != key.w || L.image.Height() != key.h) L.image.Resize(key.w, key.h);
    L.image.ClearToUnpainted();
    L.calls.clear();
    L.calls.reserve(static_cast<size_t>(std::max(f->objnum, 0)));
    L.markvalid = false;
    L.key = key;
    L.keyvalid = true;
  }
  keepWalks(!fresh);
  L.image.Pen = screen->Pen;
  L.image.Brush = screen->Brush;
  L.image.PenPos = screen->PenPos;
  L.screen = screen;
  L.next = 0;
  L.following = true;
  f->canvas = &L.image;
  passOpen = open_ = true;
}

void ObjectLayerPass::finish() {
  TRACE("display::ObjectLayerPass::finish");
  if (!open_) return;
  Layer& L = layer();
  if (L.following && L.next < L.calls.size()) rewind(L, L.next);
  TImageCanvas& screen = *L.screen;
  screen.Pen = L.image.Pen;
  screen.Brush = L.image.Brush;
  screen.PenPos = L.image.PenPos;
  Form_Quorvik->canvas = &screen;
  screen.Overlay(L.image);
  passOpen = open_ = false;
  keepWalks(true);
  if (L.next > 0) showCanvas();
}

ObjectLayerPass::~ObjectLayerPass() {
  if (!open_) return;
  // Left half-way: the layer no longer stands for its calls.
  Layer& L = layer();
  Form_Quorvik->canvas = L.screen;
  L.keyvalid = false;
  passOpen = false;
  keepWalks(true);
}

void layerObject(const CadObject& o) {
  Layer& L = layer();
  TCanvas& c = L.image;
  Call call{Shape::of(o), c.Pen.Color, c.Pen.Width, Form_Quorvik->routpenwidth, static_cast<uint8_t>(c.Brush.Style),
            false, TPoint{}};
  if (L.following) {
    if (L.next < L.calls.size() && L.calls[L.next].same(call)) {
      replayEffects(L.calls[L.next++], o);
      return;
    }
    rewind(L, L.next);
  }
  // No object call reads the pen position before it moves the pen, so the
  // call leaves it where it was exactly when it never moved it.
  const TPoint pos = c.PenPos;
  c.PenPos = NOWHERE;
  drawCall(o);
  if (c.PenPos.x == NOWHERE.x && c.PenPos.y == NOWHERE.y) c.PenPos = pos;
  else call.moved = true, call.after = c.PenPos;
  L.calls.push_back(call);
  ++L.next;
}

}  // namespace display
