// The full redraw: depth levels, every object in its layer (shallow cuts
// first, deeper levels over them, through cuts over all, selected objects
// on top), and the repaint of the whole canvas in its fixed order.
#include <algorithm>
#include <bit>
#include <vector>
#include <optional>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "display/object_layer.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"
#include "geometry/display_hooks.h"
#include "preview3d/rendering3d_form.h"

using namespace display;

QuorvikAttributeClass attribute;

void DrawObjectClass::ComputeDepthLevels() {
  TRACE("DrawObjectClass::ComputeDepthLevels");
  TForm_Quorvik* f = Form_Quorvik;
  const int32_t n = f->objnum;
  for (int k = 0; k < 4; ++k) f->depthlevel[k] = 0.4;
  std::fill_n(f->depthlevelset, 5, 0);
  // The depths by their bits, in the order they first occur: the largest
  // below a limit is the first of them to reach it either way, and a drawing
  // has few depths, so the searches below run over those alone.
  static std::vector<double> depths;
  depths.clear();
  bool few = true;
  uint64_t lastbits = 0;
  for (int32_t i = 0; i < n && few; ++i) {
    const uint64_t bits = std::bit_cast<uint64_t>(objects[i].depth);
    if (i > 0 && bits == lastbits) continue;
    lastbits = bits;
    if (std::none_of(depths.begin(), depths.end(), [&](double d) { return std::bit_cast<uint64_t>(d) == bits; })) {
      depths.push_back(objects[i].depth);
      few = depths.size() <= 64;
    }
  }
  // The largest depth strictly below a limit (keep-out depths never count).
  auto deepestBelow = [&](auto below) {
    double best = -1000000.0;
    if (few) {
      for (double d : depths)
        if (below(d) && d > best) best = d;
      return best;
    }
    for (int32_t i = 0; i < n; ++i)
      if (below(objects[i].depth) && objects[i].depth > best) best = objects[i].depth;
    return best;
  };
  double best = deepestBelow([&](double d) { return d + 1e-6 < matthick; });
  if (best > -10) {
    f->depthlevel[4] = best;
    f->depthlevelset[4] = 1;
  } else {
    f->depthlevel[4] = 0.4;
  }
  for (int k = 3; k >= 0; --k) {
    const double limit = f->depthlevel[k + 1] - 0.1;
    best = deepestBelow([&](double d) { return d < limit; });
    if (best > -10) {
      f->depthlevel[k] = best;
      f->depthlevelset[k] = 1;
    } else {
      f->depthlevel[k] = f->depthlevel[k + 1];
    }
  }
}

namespace {

void drawOne(int32_t i, bool printer) {
  switch (objects[i].kind) {
    case KindPoint: printer ? drawobject.PointToPrinterfunc(i) : drawobject.Pointfunc(i); break;
    case KindLine: printer ? drawobject.LineToPrinterfunc(i) : drawobject.Linefunc(i); break;
    case KindArc: printer ? drawobject.CircleToPrinterfunc(i) : drawobject.Circlefunc(i); break;
    case KindSpline:
    case KindRotatedSpline: printer ? drawobject.SplineToPrinterfunc(i) : drawobject.Splinefunc(i); break;
    default: break;
  }
}

// The draw layers; each object is drawn once, in the first layer it matches.
void drawLayers(uint8_t* todraw, bool printer) {
  TForm_Quorvik* f = Form_Quorvik;
  const int32_t n = f->objnum;
  // Only the marks of the objects in the drawing are read.
  std::fill_n(todraw, n, 1);
  std::optional<ObjectLayerPass> kept;
  if (!printer) kept.emplace();
  auto layer = [&](auto match) {
    for (int32_t i = 0; i < n; ++i) {
      if (!todraw[i] || !match(i)) continue;
      drawOne(i, printer);
      todraw[i] = 0;
    }
  };
  layer([](int32_t i) { return !routedobj[i] && !selectedobj[i]; });
  for (int k = 0; k < 5; ++k) {
    if (!f->depthlevelset[k]) continue;
    const double level = f->depthlevel[k];
    layer([&](int32_t i) { return routedobj[i] && !selectedobj[i] && objects[i].depth - level < 0.05; });
  }
  layer([](int32_t i) { return routedobj[i] && !selectedobj[i] && objects[i].depth + 1e-6 >= matthick; });
  layer([](int32_t i) { return selectedobj[i] != 0; });
  if (kept) kept->finish();
}

}  // namespace

void DrawObjectClass::AllObjects() {
  TRACE("DrawObjectClass::AllObjects");
  const uint8_t erase0 = erasepass, draw0 = drawpass;
  ComputeDepthLevels();
  if (erase0) {
    erasepass = 1;
    drawpass = 0;
    const int32_t n = Form_Quorvik->objnum;
    if (!plainRepaint() && !erasePassDue()) {
      // Nothing was scrolled, so no object has anything to erase: what the
      // calls leave behind (pen, tool width, shared records) is what the
      // last object leaves, and the last line, arc or parabola for the
      // saved pen colour. Only those two run.
      auto curve = [](int32_t k) { return k == KindLine || k == KindArc || k == KindSpline || k == KindRotatedSpline; };
      int32_t last = n - 1;
      while (last >= 0 && !curve(objects[last].kind) && objects[last].kind != KindPoint) --last;
      int32_t lastcurve = last;
      while (lastcurve >= 0 && !curve(objects[lastcurve].kind)) --lastcurve;
      if (lastcurve >= 0 && lastcurve != last) drawOne(lastcurve, false);
      if (last >= 0) drawOne(last, false);
    } else {
      for (int32_t i = 0; i < n; ++i) drawOne(i, false);
    }
  }
  if (draw0) {
    erasepass = 0;
    drawpass = 1;
    drawLayers(todrawscreen, false);
  }
  erasepass = erase0;
  drawpass = draw0;
}

void DrawObjectClass::AllObjectsToPrinter() {
  TRACE("DrawObjectClass::AllObjectsToPrinter");
  ComputeDepthLevels();
  drawLayers(todrawprinter, true);
}

void DrawObjectClass::NotInDrawingMode() {
  TRACE("DrawObjectClass::NotInDrawingMode");
  Form_Quorvik->oriset = 0;
  Form_Quorvik->winoriset = 0;
}

void QuorvikAttributeClass::PenStyleForDrawing() {
  TRACE("QuorvikAttributeClass::PenStyleForDrawing");
  TCanvas& c = *Form_Quorvik->canvas;
  c.Pen.Mode = pmCopy;
  c.Pen.Color = Form_Quorvik->pencolorfunc(clRed, 0);
  c.Pen.Width = 1;
  c.Pen.Style = psSolid;
}

void QuorvikAttributeClass::UpdateFillExtArea() {
  TRACE("QuorvikAttributeClass::UpdateFillExtArea");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = *f->canvas;
  const int32_t clientw = f->ClientWidth(), clienth = f->ClientHeight();
  const int32_t sb2left = f->ScrollBar2->Left(), sb1top = f->ScrollBar1->Top();
  const int32_t R = clientw - f->ScrollBar2->Width() - 1;
  const int32_t B = clienth - f->ScrollBar1->Height() - 1;
  const TColor background = f->pencolorfunc(clBtnFace, 1);
  c.Brush.Style = bsSolid;

  // 1. Clear: the whole client area after a zoom, else the work area.
  bool cleared = false;
  if (f->zoomfactor != f->drawnzoomfactor) {
    c.Brush.Color = background;
    c.FillRect(Rect(0, 0, clientw - 1, clienth - 1));
    cleared = true;
    f->drawnzoomfactor = f->zoomfactor;
    f->drawnoriginx = f->originx;
    f->drawnoriginy = f->originy;
  } else if (f->fullredraw) {
    int64_t cx = static_cast<int64_t>(roundhalf((f->workwidthpixels - 1) - f->originx * f->zoomfactor)) - f->scrollx + 4 + 1;
    int64_t cy = static_cast<int64_t>(roundhalf((f->workheightpixels - 1) - f->originy * f->zoomfactor)) - f->scrolly + 4 + 1;
    cx = std::min<int64_t>(cx, clientw - 1);
    cy = std::min<int64_t>(cy, clienth - 1);
    if (cx > 0 && cy > 0) {
      c.Brush.Color = background;
      c.FillRect(Rect(0, 0, static_cast<int>(cx), static_cast<int>(cy)));
    }
    cleared = true;
    if (Form_3DRendering.built() && Form_3DRendering->bgbitmapshown && bmpbackground)
      c.Draw(Form_3DRendering->bgbitmaporiginx - f->scrollx, Form_3DRendering->bgbitmaporiginy - f->scrolly,
             *bmpbackground);
  }

  // 2. Arrows, grid and objects on the cleared canvas or after a scroll.
  if (cleared || f->scrollpending) {
    erasepass = 0;
    drawpass = 1;
    if (f->showroutarrow) drawobject.DrawRoutingArrow(1);
    if (f->gridon) drawobject.Grid(f->gridstep, 1);
    drawobject.AllObjects();
    erasepass = 1;
    drawpass = 1;
  }

  // 3. After a scroll, the strips outside the work area as the previous view had them.
  if (f->scrollpending && (f->scrollx != f->drawnscrollx || f->scrolly != f->drawnscrolly)) {
    const double unit = conv.imperial ? 2.54 : 1.0;
    const int32_t w = truncint(f->workareawidth * unit * f->pixelspercm * f->drawnzoomfactor);
    const int32_t h = truncint(f->workareaheight * unit * f->pixelspercm * f->drawnzoomfactor);
    const int64_t cx = roundhalf((w - 1) - f->drawnoriginx * f->drawnzoomfactor);
    const int64_t cy = roundhalf((h - 1) - f->drawnoriginy * f->drawnzoomfactor);
    c.Brush.Color = f->pencolorfunc(clBtnFace, 0);
    c.FillRect(Rect(clampCoord(cx - f->drawnscrollx + 4 + 1), 0, sb2left - 1, sb1top - 1));
    c.FillRect(Rect(1, clampCoord(cy - f->drawnscrolly + 4 + 1), sb2left - 1, sb1top - 1));
    c.Brush.Color = background;
  }

  // 4. The area outside the work area, in the drawing colour.
  {
    int64_t cx = static_cast<int64_t>(roundhalf((f->workwidthpixels - 1) - f->originx * f->zoomfactor)) - f->scrollx + 1;
    int64_t cy = static_cast<int64_t>(roundhalf((f->workheightpixels - 1) - f->originy * f->zoomfactor)) - f->scrolly + 1;
    cx = std::max<int64_t>(cx, 0);
    cy = std::max<int64_t>(cy, 0);
    c.Brush.Color = drawingColour();
    if (cx < sb2left - 1) c.FillRect(Rect(clampCoord(cx + 4), 0, sb2left - 1, sb1top - 1));
    if (cy < sb1top - 1) c.FillRect(Rect(1, clampCoord(cy + 4), sb2left - 1, sb1top - 1));
    c.Brush.Color = background;
  }

  // 5. The frame of the drawing area.
  c.Pen.Color = f->pencolorfunc(clBtnShadow, 0);
  c.MoveTo(0, 0);
  c.LineTo(0, B);
  c.LineTo(R, B);
  c.MoveTo(0, 0);
  c.LineTo(R, 0);
  c.LineTo(R, B);
  if (f->tipvisible) {
    const int32_t y = readoutText()->Top() - 1;
    c.MoveTo(0, y);
    c.LineTo(R, y);
  }

  // 6 to 8. The rubber band, the border and the two markings.
  f->linewindowcirclemousedrawfunc();
  UpdateBorder();
  c.Pen.Color = clGreen;
  if (f->marking1x >= 0) drawobject.Marking(f->marking1x, f->marking1y);
  if (f->marking2x >= 0) drawobject.Marking(f->marking2x, f->marking2y);

  c.Pen.Color = drawingColour();
  f->canvasChanged();
}

void TForm_Quorvik::bindDisplayEvents() {
  TRACE("TForm_Quorvik::bindDisplayEvents");
  PaintBox1->OnPaint = [this] {
    // Showing what was just drawn needs no repaint; without this every
    // repaint would ask for another through the timer, for ever.
    if (canvasuptodate) {
      canvasuptodate = 0;
      return;
    }
    Border();
    canvasuptodate = 0;
  };
  PaintBox1->OnResize = [this] { canvasuptodate = 0; };
  attribute.PenStyleForDrawing();
  menuitem("ShowRoutArrow1")->OnClick = [this] { DisplayRoutArrowClicked(); };
  bindPrintMenu();
}


namespace {
// The geometry kernel's checks repaint, erase and draw through these.
struct GeometryHooksSetter {
  GeometryHooksSetter() {
    geometryhooks.repaint = [] {
      Form_Quorvik->fullredraw = 1;
      attribute.UpdateFillExtArea();
      Form_Quorvik->fullredraw = 0;
    };
    geometryhooks.backgroundPen = [] { Form_Quorvik->canvas->Pen.Color = eraseColour(); };
    geometryhooks.drawObject = [](const CadObject& obj) {
      switch (obj.kind) {
        case KindLine: drawobject.Line(obj); break;
        case KindArc: drawobject.Circle(obj); break;
        case KindPoint: drawobject.Point(obj); break;
        case KindSpline:
        case KindRotatedSpline: drawobject.Spline(obj); break;
        default: break;
      }
    };
  }
} geometryHooksSetter;
}  // namespace
