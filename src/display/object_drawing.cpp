// Drawing one stored object with the pen of its state: plain in the drawing
// colour, routed as a tool-width stroke coloured by depth level, the first
// rout and through cuts in their own colours, points by laser power or tap,
// picked and selected objects highlighted, keep-out objects in the
// selection colour. The same choice, with printer widths and plain colours,
// drives the printer twins.
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "display/drawobject.h"
#include "display/object_layer.h"
#include "display/screen_view.h"
#include "platform/printer.h"

using namespace display;

namespace {

enum class Family { Point, Line, Circle, Spline };

bool ofFamily(Family fam, int32_t kind) {
  switch (fam) {
    case Family::Point: return kind == KindPoint;
    case Family::Line: return kind == KindLine;
    case Family::Circle: return kind == KindArc;
    case Family::Spline: return kind == KindSpline || kind == KindRotatedSpline;
  }
  return false;
}

// Colour of a point by its laser power level or tap entry.
const TColor attrcolours[19] = {clRed,    clNavy,   clMaroon, clBlack, clOlive, clFuchsia, clPurple,
                                clSilver, clWhite,  clYellow, clTeal,  clGray,  clGreen,   clLime,
                                clSilver, clAqua,   clBlue,   clGray,  clBtnShadow};

// Tap-size factors of a point's tool width for the 1/8-inch and the
// 3/16-inch drill; 0 = the plain tool width, -1 = a fixed one-pixel width.
const double tapeighth[19] = {0,     0,     1.25,  1.25,  1.375, 1.704, 1.625, 2.125, 2.5,  3.0,
                              3.375, 0,     1.323, 1.575, 2.142, 2.866, 2.71,  2.772, 3.244};
const double tapthreesixteenth[19] = {0,    -1,    -1,    -1,    -1,    1.136, 1.083, 1.417, 1.667, 2.0,
                                      2.25, -1,    -1,    1.05,  1.428, 1.911, 1.806, 1.845, 2.163};

// The tap factor for a point's drill and entry (0 when it has none).
double tapFactor(double diameter, int32_t attrnum) {
  if (attrnum < 0 || attrnum > 18) return 0;
  if (std::fabs(diameter - 0.3175) < 0.01) return tapeighth[attrnum];
  if (std::fabs(diameter - 0.47625) < 0.01) return tapthreesixteenth[attrnum];
  return 0;
}

// About 20.0352 screen pixels per cm of tool at zoom 1.
double screenToolWidth(const CadObject& o, bool tapsizes) {
  const TForm_Quorvik* f = Form_Quorvik;
  if (tapsizes) {
    double F = tapFactor(o.diameter, o.attrnum);
    if (F > 0) return o.diameter * F * 1.25 * 3.149606299212598 * 6.3611730386 * f->tracewidthcanvas;
    if (F < 0) return 1.0 * f->tracewidthcanvas;
  }
  return o.diameter * 3.149606299212598 * 6.3611730386 * f->tracewidthcanvas;
}

double printerToolWidth(const CadObject& o, bool tapsizes) {
  const TForm_Quorvik* f = Form_Quorvik;
  if (tapsizes) {
    double F = tapFactor(o.diameter, o.attrnum);
    if (F > 0) return o.diameter * F * 1.25 * f->tracewidthprint * f->pixelspercm / f->printscale;
    // The fixed one-pixel entries print with the printer's thin pen: a
    // fixed width would be a centimetre wide at printer resolution.
    if (F < 0) return f->printerpenwidth;
  }
  return o.diameter * f->tracewidthprint * f->pixelspercm / f->printscale;
}

void drawByKind(int32_t i, Family fam, bool printer) {
  TForm_Quorvik* f = Form_Quorvik;
  const CadObject& o = objects[i];
  TCanvas& c = printer ? Printer()->Canvas() : *f->canvas;
  const bool ofkind = ofFamily(fam, o.kind);
  const TColor drawing = printer ? clRed : f->pencolorfunc(clRed, 0);
  auto map = [&](TColor col) { return printer ? col : f->pencolorfunc(col, 0); };

  // Base colour.
  if (fam == Family::Point) {
    if (o.attrnum >= 0 && o.attrnum <= 18) c.Pen.Color = attrcolours[o.attrnum];
    c.Pen.Color = map(c.Pen.Color);
  } else if (!printer) {
    c.Pen.Color = o.depth >= -1.0 ? drawing : f->pencolorfunc(clHighlight, 0);
  } else {
    c.Pen.Color = (fam == Family::Spline && o.depth < -1.0) ? f->pencolorfunc(clHighlight, 0) : clRed;
  }
  c.Pen.Style = psSolid;

  // The object shown in the properties panel, unless its rout was just added.
  if (i == f->propertiesobj && ofkind && !(routindex[i] == f->tracecnt - 1 && f->newroutmark))
    c.Pen.Color = clAqua;

  // The object picked by the running command.
  if (!f->winchk) {
    const bool breakpick = fam != Family::Point && f->breaksegsel && i == f->breakobj;
    if ((f->mirrorsegsel && i == f->mirrorobj) ||
        ((f->copysegsel || (f->mirrorsegsel && f->rotateseg)) && i == f->objnum - 1) || breakpick)
      c.Pen.Color = (f->duplicate || (fam != Family::Point && f->breaksegsel)) ? clNavy : clGray;
  }

  // Objects caught by a selection window.
  if (selectedobj[i]) {
    const bool mirrorlike = f->mirrorsegsel || (fam == Family::Spline && f->rotateseg);
    if (f->winchk && mirrorlike) c.Pen.Color = f->duplicate ? clNavy : clGray;
    if (f->winchk && f->copysegsel) c.Pen.Color = f->duplicate ? clNavy : clGray;
    if (f->mergesel) c.Pen.Color = clGray;
  }

  // Widths.
  const bool tapsizes = fam == Family::Point && (printer || !f->lasermode);
  const int32_t thin = printer ? f->printerpenwidth : 1;
  int32_t stroke;
  if (!printer) {
    const double w = screenToolWidth(o, tapsizes);
    f->routpenwidth = oddWidth(w);
    stroke = f->zoomfactor > 1 ? oddWidth(w * f->zoomfactor) : f->routpenwidth;
  } else {
    const double w = printerToolWidth(o, tapsizes);
    f->routpenwidth = oddWidth(w);
    stroke = f->zoomfactor > 1 ? oddWidth(f->routpenwidth * f->zoomfactor) : f->routpenwidth;
  }
  if (o.diameter < 0.050001) stroke = 1;
  // A tool narrower than a pixel is still drawn: never a pen below 1.
  if (stroke < 1) stroke = 1;

  if (routedobj[i] && f->showrout) {
    c.Pen.Width = stroke;
    if (routindex[i] == 0 && c.Pen.Color == drawing) {
      c.Pen.Color = o.depth + 1e-6 >= matthick ? map(clGreen) : map(clOlive);
    } else {
      static const TColor levelcolours[5] = {clInfoBk, clSilver, clGray, clWindowFrame, clMaroon};
      for (int k = 0; k < 5; ++k) {
        if (f->depthlevelset[k] && o.depth - f->depthlevel[k] < 0.05 && c.Pen.Color == drawing) {
          c.Pen.Color = map(levelcolours[k]);
          break;
        }
      }
    }
  } else if (routedobj[i]) {
    c.Pen.Width = thin;
    if (c.Pen.Color == drawing) c.Pen.Color = routindex[i] == 0 ? map(clGreen) : map(clFuchsia);
  } else {
    c.Pen.Width = thin;
  }

  if (printer) {
    static const TColor printcolours[5] = {0, clBlack, clRed, clGreen, clBlue};
    if (f->printcolor >= 1 && f->printcolor <= 4) c.Pen.Color = printcolours[f->printcolor];
  }

  if (ofkind && !printer && objectLayerOpen()) {
    layerObject(o);
  } else if (ofkind) {
    switch (fam) {
      case Family::Point: printer ? drawobject.PointToPrinter(o) : drawobject.Point(o); break;
      case Family::Line: printer ? drawobject.LineToPrinter(o) : drawobject.Line(o); break;
      case Family::Circle: printer ? drawobject.CircleToPrinter(o) : drawobject.Circle(o); break;
      case Family::Spline: printer ? drawobject.SplineToPrinter(o) : drawobject.Spline(o); break;
    }
  }

  c.Pen.Width = thin;
  if (fam == Family::Point) c.Pen.Color = drawing;
}

}  // namespace

void DrawObjectClass::Pointfunc(int32_t i) {
  TRACE("DrawObjectClass::Pointfunc");
  drawByKind(i, Family::Point, false);
}
void DrawObjectClass::Linefunc(int32_t i) {
  TRACE("DrawObjectClass::Linefunc");
  drawByKind(i, Family::Line, false);
}
void DrawObjectClass::Circlefunc(int32_t i) {
  TRACE("DrawObjectClass::Circlefunc");
  drawByKind(i, Family::Circle, false);
}
void DrawObjectClass::Splinefunc(int32_t i) {
  TRACE("DrawObjectClass::Splinefunc");
  drawByKind(i, Family::Spline, false);
}
void DrawObjectClass::PointToPrinterfunc(int32_t i) {
  TRACE("DrawObjectClass::PointToPrinterfunc");
  drawByKind(i, Family::Point, true);
}
void DrawObjectClass::LineToPrinterfunc(int32_t i) {
  TRACE("DrawObjectClass::LineToPrinterfunc");
  drawByKind(i, Family::Line, true);
}
void DrawObjectClass::CircleToPrinterfunc(int32_t i) {
  TRACE("DrawObjectClass::CircleToPrinterfunc");
  drawByKind(i, Family::Circle, true);
}
void DrawObjectClass::SplineToPrinterfunc(int32_t i) {
  TRACE("DrawObjectClass::SplineToPrinterfunc");
  drawByKind(i, Family::Spline, true);
}
