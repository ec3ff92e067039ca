// Splitting an arc, a parabola or a rotated parabola at a point into two
// pieces appended at the end of the store: the first from the source's
// start to the point, the second from the point to the source's end.
#include <cmath>
#include <cstdlib>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "display/screen_view.h"
#include "geometry/compute.h"

using namespace display;

namespace {

// A break point within 10 MachineUnit of either end point is refused.
bool tooCloseToEnds(const CadObject& s, int32_t a, int32_t b) {
  auto close = [&](int32_t x, int32_t y) {
    return std::llabs(static_cast<long long>(x) - a) < 10 && std::llabs(static_cast<long long>(y) - b) < 10;
  };
  return close(s.x1, s.y1) || close(s.x2, s.y2);
}

// Room for the pieces: two new records, one of which may take the place of
// the removed source.
bool roomForPieces(uint8_t removesource) {
  return roomFor(Form_Quorvik->objnum - (removesource == 1 ? 1 : 0), 2, "objects");
}

// The middle points of the two parabola pieces, or false when a piece would
// have three points at the same height.
bool parabolaMiddles(const CadObject& s, int32_t a, int32_t b, int32_t m[4]) {
  auto fx = [&](double x) { return s.coefa * x * x + s.coefb * x + s.coefc; };
  const double m1 = (static_cast<double>(s.x1) + a) / 2, m2 = (static_cast<double>(s.x2) + a) / 2;
  m[0] = roundhalf(m1), m[1] = roundhalf(fx(m1)), m[2] = roundhalf(m2), m[3] = roundhalf(fx(m2));
  if (s.y1 == m[1] && m[1] == b) return false;
  if (b == m[3] && m[3] == s.y2) return false;
  return true;
}

// Removes the source from the screen and from the store.
void removeSource(const CadObject& src, bool arc) {
  TForm_Quorvik* f = Form_Quorvik;
  f->canvas->Pen.Color = f->pencolorfunc(clBtnFace, 1);
  if (arc) drawobject.Circle(src);
  else drawobject.Spline(src);
  compute.DeleteObjectFromArray(f->breakobj);
}

}  // namespace

bool DrawObjectClass::ArcsFromIntersection(int32_t a, int32_t b, uint8_t removesource) {
  TRACE("DrawObjectClass::ArcsFromIntersection");
  TForm_Quorvik* f = Form_Quorvik;
  if (f->breakobj < 0 || f->breakobj >= f->objnum) return false;
  const CadObject src = objects[f->breakobj];
  if (tooCloseToEnds(src, a, b)) return false;
  const double cx = src.x3, cy = src.y3, R = src.radius;
  const double B = src.beginangle / 3600.0, E = src.endangle / 3600.0;

  // The break angle about the centre, brought into the arc's range.
  double S;
  if (std::fabs(a - cx) < 1e-6) S = b > cy ? 90 : -90;
  else if (std::fabs(b - cy) < 1e-6) S = a > cx ? 0 : 180;
  else {
    S = std::atan((b - cy) / (a - cx)) * 180 / PI;
    if (a > cx && b < cy) S = -std::fabs(S);
    else if (a < cx && b > cy) S = S + 180;
    else if (a < cx && b < cy) S = S - 180;
  }
  if (S < B || S > E) {
    const double other = S > 0 ? S - 360 : S + 360;
    if (other >= B && other <= E) S = other;
  }

  // One sample point on each piece must lie on the source arc.
  auto pieceValid = [&](int32_t x, double angle, int32_t outer, bool first) {
    const double h = std::fabs(static_cast<double>(x) - a) >= 5 ? (static_cast<double>(x) + a) / 2
                                                               : cx + R * std::cos(((angle + S) / 2) * PI / 180);
    const double w = std::sqrt(R * R - (h - cx) * (h - cx));
    int64_t L = outer;
    if (L > 648000) L -= 1296000;
    else if (L < -648000) L += 1296000;
    const bool up = compute.PointWithinArcAngularRange(src, h, cy + w);
    if (std::llabs(L) <= 1440) return first ? up : compute.PointWithinArcAngularRange(src, h, cy - w);
    return up || compute.PointWithinArcAngularRange(src, h, cy - w);
  };
  if (!pieceValid(src.x1, B, src.beginangle, true) || !pieceValid(src.x2, E, src.endangle, false)) return false;
  if (!roomForPieces(removesource)) return false;

  if (removesource == 1) removeSource(src, true);
  TCanvas& c = *f->canvas;
  c.Pen.Style = psSolid;
  c.Pen.Color = drawingColour();
  const int32_t split = roundhalf(S * 3600);
  for (int piece = 0; piece < 2; ++piece) {
    CadObject& p = objects[f->objnum];
    p.x1 = piece == 0 ? src.x1 : a, p.y1 = piece == 0 ? src.y1 : b;
    p.x2 = piece == 0 ? a : src.x2, p.y2 = piece == 0 ? b : src.y2;
    p.x3 = src.x3, p.y3 = src.y3, p.radius = src.radius;
    p.beginangle = piece == 0 ? src.beginangle : split;
    p.endangle = piece == 0 ? split : src.endangle;
    p.kind = KindArc;
    p.diameter = src.diameter, p.depth = src.depth, p.attrnum = 0;
    Circle(p);
    f->objnum += 1;
  }
  return true;
}

bool DrawObjectClass::SplinesFromIntersection(int32_t a, int32_t b, uint8_t removesource) {
  TRACE("DrawObjectClass::SplinesFromIntersection");
  TForm_Quorvik* f = Form_Quorvik;
  if (f->breakobj < 0 || f->breakobj >= f->objnum) return false;
  const CadObject src = objects[f->breakobj];
  if (tooCloseToEnds(src, a, b)) return false;
  int32_t m[4];
  if (!parabolaMiddles(src, a, b, m)) return false;
  if (!roomForPieces(removesource)) return false;

  if (removesource == 1) removeSource(src, false);
  TCanvas& c = *f->canvas;
  c.Pen.Style = psSolid;
  c.Pen.Color = drawingColour();
  for (int piece = 0; piece < 2; ++piece) {
    CadObject& p = objects[f->objnum];
    p.x1 = piece == 0 ? src.x1 : a, p.y1 = piece == 0 ? src.y1 : b;
    p.x2 = piece == 0 ? a : src.x2, p.y2 = piece == 0 ? b : src.y2;
    p.x3 = m[piece * 2], p.y3 = m[piece * 2 + 1];
    p.coefa = src.coefa, p.coefb = src.coefb, p.coefc = src.coefc;
    p.kind = src.kind;
    p.diameter = src.diameter, p.depth = src.depth, p.attrnum = 0;
    Spline(p);
    f->objnum += 1;
  }
  return true;
}

bool DrawObjectClass::RotatedSplinesFromIntersection(int32_t a, int32_t b) {
  TRACE("DrawObjectClass::RotatedSplinesFromIntersection");
  TForm_Quorvik* f = Form_Quorvik;
  if (f->breakobj < 0 || f->breakobj >= f->objnum) return false;
  const CadObject src = objects[f->breakobj];
  if (tooCloseToEnds(src, a, b)) return false;
  int32_t m[4];
  if (!parabolaMiddles(src, a, b, m)) return false;
  // Both copies are appended before the source goes.
  if (!roomFor(f->objnum, 2, "objects")) return false;

  objects[f->objnum] = src;
  objects[f->objnum + 1] = src;
  f->objnum += 2;
  removeSource(src, false);
  TCanvas& c = *f->canvas;
  CadObject& p1 = objects[f->objnum - 2];
  p1.x3 = m[0], p1.y3 = m[1], p1.x2 = a, p1.y2 = b;
  c.Pen.Color = drawingColour();
  Spline(p1);
  CadObject& p2 = objects[f->objnum - 1];
  p2.x1 = a, p2.y1 = b, p2.x3 = m[2], p2.y3 = m[3];
  c.Pen.Color = drawingColour();
  Spline(p2);
  return true;
}
