// The printer twins of the screen primitives: the same geometry under the
// current view, one pass, every chord handed to the page unclipped.
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "display/drawobject.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"
#include "platform/printer.h"

namespace display {
// Puts a single line, circle, point or spline on the printer's canvas per call. Each method first
// converts the object, which leaves its pixel coordinates in the shared pixobj, so nothing may
// read pixobj before that step. Pen colour and width are used as they already stand on the canvas.
void splineInView(TCanvas& c, const CadObject& obj, const View& v, const Area& a, bool clip, double wc, double hc);
void circleGeometry(TCanvas& c, const View& v, const Area& a, bool clip);
}  // namespace display

using namespace display;

void DrawObjectClass::LineToPrinter(CadObject obj) {
  TRACE("DrawObjectClass::LineToPrinter");
  TCanvas& c = Printer()->Canvas();
  conv.MachineToPixelDouble(obj);
  const View v = currentView();
  // Origin comes off before zoom and scroll after it: 150 with origin 50, zoom 2 and scroll 30
  // gives 100 * 2 - 30 = 170.
  int32_t x1 = toCanvas((pixobj.x1 - v.ox) * v.z, v.sx), y1 = toCanvas((pixobj.y1 - v.oy) * v.z, v.sy);
  int32_t x2 = toCanvas((pixobj.x2 - v.ox) * v.z, v.sx), y2 = toCanvas((pixobj.y2 - v.oy) * v.z, v.sy);
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
  // LineTo stops short of its end point, so the last pixel is set separately.
  c.SetPixel(x2, y2, c.Pen.Color);
}

void DrawObjectClass::CircleToPrinter(CadObject obj) {
  TRACE("DrawObjectClass::CircleToPrinter");
  TCanvas& c = Printer()->Canvas();
  conv.MachineToPixelDouble(obj);
  // No object is passed on: the geometry depends on the conversion just made.
  circleGeometry(c, currentView(), Area{0, 0}, false);
}

void DrawObjectClass::PointToPrinter(CadObject obj) {
  TRACE("DrawObjectClass::PointToPrinter");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = Printer()->Canvas();
  conv.MachineToPixelDouble(obj);
  const View v = currentView();
  int32_t x = toCanvas((pixobj.x1 - v.ox) * v.z, v.sx), y = toCanvas((pixobj.y1 - v.oy) * v.z, v.sy);
  if (c.Pen.Width >= f->routpenwidth && f->showrout == 1) {
    // The disc is as wide as the pen: width 6 gives radius 3.
    int32_t r = roundhalf(c.Pen.Width * 0.5);
    int w = c.Pen.Width;
    TColor brush = c.Brush.Color;
    // A wide outline would enlarge the disc. Width and brush are restored afterwards because later
    // objects share this canvas.
    c.Pen.Width = 1;
    c.Brush.Color = c.Pen.Color;
    c.Ellipse(x - r, y - r, x + r, y + r);
    c.Pen.Width = w;
    c.Brush.Color = brush;
  } else if (f->printpointascross == 1) {
    c.MoveTo(x - 5, y - 5);
    c.LineTo(x + 5, y + 5);
    c.SetPixel(x + 5, y + 5, c.Pen.Color);
    c.MoveTo(x - 5, y + 5);
    c.LineTo(x + 5, y - 5);
    c.SetPixel(x + 5, y - 5, c.Pen.Color);
  } else {
    c.SetPixel(x, y, c.Pen.Color);
  }
}

void DrawObjectClass::SplineToPrinter(CadObject obj) {
  TRACE("DrawObjectClass::SplineToPrinter");
  TCanvas& c = Printer()->Canvas();
  conv.MachineToPixelDouble(obj);
  splineInView(c, obj, currentView(), Area{0, 0}, false, Printer()->PageWidth(), Printer()->PageHeight());
}
