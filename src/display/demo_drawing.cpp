// A built-in drawing with every kind of object, plain and routed at several
// depths, for looking at the display without a project file: started with
// QUORVIK_DISPLAY_DEMO=arrows (routing arrows) or =routs (tool widths).
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"

namespace {

int32_t cm(double v) { return roundhalf(v * conv.cmtomach); }

CadObject line(double x1, double y1, double x2, double y2) {
  CadObject o = emptyobject;
  o.kind = KindLine;
  o.x1 = cm(x1), o.y1 = cm(y1), o.x2 = cm(x2), o.y2 = cm(y2);
  return o;
}

CadObject arc(double cx, double cy, double r, double begin, double end) {
  DoubleObject u;
  const double pi = 3.14159265359;
  u.x3 = cx, u.y3 = cy, u.radius = r, u.beginangle = begin, u.endangle = end, u.kind = KindArc;
  u.x1 = cx + r * std::cos(begin * pi / 180), u.y1 = cy + r * std::sin(begin * pi / 180);
  u.x2 = cx + r * std::cos(end * pi / 180), u.y2 = cy + r * std::sin(end * pi / 180);
  conv.UserToMachine(u);
  CadObject o = emptyobject;
  o.x1 = machobj.x1, o.y1 = machobj.y1, o.x2 = machobj.x2, o.y2 = machobj.y2, o.x3 = machobj.x3, o.y3 = machobj.y3;
  o.radius = machobj.radius, o.beginangle = machobj.beginangle, o.endangle = machobj.endangle, o.kind = KindArc;
  return o;
}

CadObject point(double x, double y, int attr) {
  CadObject o = emptyobject;
  o.kind = KindPoint;
  o.x1 = o.x2 = cm(x), o.y1 = o.y2 = cm(y);
  o.attrnum = attr;
  return o;
}

void add(CadObject o, double depth, bool routed) {
  TForm_Quorvik* f = Form_Quorvik;
  o.depth = depth;
  const int32_t i = f->objnum;
  if (!appendObject(o, true)) return;
  if (routed && appendRout(o, true)) {
    routedobj[i] = 1;
    routindex[i] = f->tracecnt - 1;
  }
}

// A parabola through three points (cm), appended by the construction.
void parabola(double x1, double y1, double x2, double y2, double x3, double y3, bool horizontal, double depth,
              bool routed) {
  TForm_Quorvik* f = Form_Quorvik;
  objects[f->objnum].depth = depth;
  drawobject.SpineUsing3Points(cm(x1), cm(y1), cm(x2), cm(y2), cm(x3), cm(y3), 1, horizontal ? 1 : 0);
  if (splinefailed) {
    splinefailed = 0;
    return;
  }
  const int32_t i = f->objnum - 1;
  if (routed && appendRout(objects[i], true)) {
    routedobj[i] = 1;
    routindex[i] = f->tracecnt - 1;
  }
}

}  // namespace

void loadDisplayDemo(const std::string& which) {
  TRACE("loadDisplayDemo");
  TForm_Quorvik* f = Form_Quorvik;
  // Metric units and the 38.1 x 22.2 cm work area.
  conv.metric = 1, conv.imperial = 0;
  f->pixelspercm = 20.0;
  f->gridresolution = 0.05;
  conv.pixtomach = conv.cmtomach * f->gridresolution;
  conv.machtopix = conv.machtocm * f->pixelspercm;
  f->workareawidth = 38.1, f->workareaheight = 22.2;
  f->zoomfactor = f->drawnzoomfactor = 1.25;
  f->workwidthpixels = truncint(f->workareawidth * f->pixelspercm * f->zoomfactor);
  f->workheightpixels = truncint(f->workareaheight * f->pixelspercm * f->zoomfactor);
  f->gridon = 1;
  f->gridstep = 20;
  f->firstroutlocation = 3;
  matthick = 0.3;
  f->objnum = 0;
  f->tracecnt = 0;

  // The routing, in machining order: a pocket outline at the first depth,
  // a circle and an arc deeper, a parabola, a drilled hole, a through cut.
  add(line(2, 2, 10, 2), 0.1, true);
  add(line(10, 2, 10, 7), 0.1, true);
  add(line(10, 7, 2, 7), 0.1, true);
  add(line(2, 7, 2, 2), 0.1, true);
  add(arc(15, 5, 2.5, 0, 360), 0.2, true);
  add(arc(22, 5, 2.5, 180, 360), 0.25, true);
  parabola(26, 8, 29, 2, 32, 8, false, 0.15, true);
  add(point(35, 4, 0), 0.4, true);
  add(line(2, 20, 36, 20), 0.4, true);

  // Plain drawing objects: a frame, circles and arcs, both parabola kinds,
  // points of several tap sizes, a keep-out line and a selected line.
  add(line(2, 10, 12, 10), 0.4, false);
  add(line(12, 10, 12, 17), 0.4, false);
  add(line(12, 17, 2, 17), 0.4, false);
  add(line(2, 17, 2, 10), 0.4, false);
  add(arc(7, 13.5, 2, 0, 360), 0.4, false);
  add(arc(17, 13.5, 3, 200, 340), 0.4, false);
  parabola(21, 11, 24, 16, 27, 11, false, 0.4, false);
  parabola(30, 10, 33, 13, 30, 16, true, 0.4, false);
  add(point(35, 11, 0), 0.4, false);
  add(point(35, 13, 4), 0.4, false);
  add(point(35, 15, 9), 0.4, false);
  add(line(14, 18.5, 24, 18.5), KEEPOUTDEPTH, false);
  add(line(26, 18.5, 34, 18.5), 0.4, false);
  selectedobj[f->objnum - 1] = 1;

  // Only the canvas and the status line: the option and properties panels
  // stay out of the picture.
  f->Panel1->Hide();
  f->Panel2->Hide();
  attribute.UpdateDisplayOfCursorPosition(240, 150);
  if (which == "arrows") {
    f->showroutarrow = 1;
    f->showrout = 0;
  } else {
    f->showroutarrow = 0;
    f->showrout = 1;
  }
}
