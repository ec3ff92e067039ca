// The read-only properties panel: the geometry, tool and routing attributes
// of the object under the cursor, or a short description of the material.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/calltrace.h"
#include "app/cadobject.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"

namespace {
constexpr double PI_SHOWN = 3.14159265359;  // the value the panel's rotations and arc lengths use
// For tool diameters and depths, which are stored in cm. Coordinates are in MachineUnit and use
// the conv factors instead.
constexpr double CM_TO_INCH = 0.39370078740157477;
constexpr int GAUGE_HEIGHT = 57;
const char* const HYPHENS = "---------------";

std::string fixed7(double v) { return FloatToStrF(v, 7, 5); }
std::string fixed8(double v) { return FloatToStrF(v, 8, 5); }

// Direction of (dx, dy) in degrees, -180 to 180; `a` is the angle of the
// slope before it is placed in its quadrant by the signs of (dx, dy).
double placeAngle(double dx, double dy, double a) {
  // The near-vertical case is decided first, so the caller's slope is ignored there. Two
  // coincident points also end here and give -90.
  if (std::fabs(dx) < 0.000001) return dy > 0 ? 90.0 : -90.0;
  if (std::fabs(dy) < 0.000001) return dx > 0 ? 0.0 : 180.0;
  // An arctangent covers only -90 to 90, so the left half needs half a turn more or less: (-1, 1)
  // has slope angle -45 and becomes 135, (-1, -1) has 45 and becomes -135.
  if (dx > 0 && dy > 0) return a;
  if (dx > 0 && dy < 0) return -std::fabs(a);
  if (dx < 0 && dy > 0) return a + 180.0;
  return a - 180.0;
}

// Removes at most one full turn, which is enough for sums within two turns: 450 becomes 90.
// Exactly 360 or -360 is left as it is.
double bringBackOnce(double t) {
  if (t > 360.0) return t - 360.0;
  if (t < -360.0) return t + 360.0;
  return t;
}

std::string laserPowerText(int32_t attrnum) {
  static const char* const texts[19] = {"100 %",  "94.4 %", "88.8 %", "83.3 %", "77.7 %", "72.2 %", "66.7 %",
                                        "61.1 %", "55.5 %", "50.0 %", "44.4 %", "38.9 %", "33.3 %", "27.7 %",
                                        "22.2 %", "16.7 %", "11.1 %", "5.5 %",  "0.0 %"};
  // The attribute number is the index into the table: 0 is full power, 9 is 50.0 % and 18 is 0.0
  // %. A number outside the table reads as 100 %.
  const char* t = attrnum >= 0 && attrnum <= 18 ? texts[attrnum] : texts[0];
  return std::string("Laser Power : ") + t;
}

// Length of the parabola y = a x^2 + b x + c from its first to its second end
// point, summed over steps of `delta` MachineUnit, in MachineUnit.
double parabolaLength(const CadObject& o, int32_t delta) {
  double sum = 0.0;
  double px = o.x1, py = o.y1;
  // A step of 0 or below would never reach the end: take the chord then.
  if (delta > 0) {
    // Walks upwards in x, so it needs x1 below x2; otherwise only the chord is counted. The 64-bit
    // counter cannot overflow when a step passes the int32 range near the end. From 0 to 10 with a
    // step of 4 it visits 4 and 8.
    for (int64_t x = static_cast<int64_t>(o.x1) + delta; x < o.x2; x += delta) {
      const double xd = static_cast<double>(x);
      const double yd = o.coefa * xd * xd + o.coefb * xd + o.coefc;
      sum += std::hypot(xd - px, yd - py);
      px = xd, py = yd;
    }
  }
  // Closes the gap from the last visited point to the stored end point, so the total reaches the
  // exact end even when the range is no multiple of the step.
  sum += std::hypot(o.x2 - px, o.y2 - py);
  return sum;
}
}  // namespace

void TForm_Quorvik::InfoF11Click() {
  TRACE("TForm_Quorvik::InfoF11Click");
  // The coordinates passed here do not choose the object. The callee ignores them and uses
  // nearestroutobj and nearestroutdistance, which must already be current.
  MseDwnClkEventObjPropfunc(mousex, mousey);
}

void TForm_Quorvik::showDepthGauge(bool v) {
  TRACE("TForm_Quorvik::showDepthGauge");
  // Controls are looked up by name, and one that is not found is skipped.
  for (const char* name : {"Shape4", "Shape3", "Bevel7", "Bevel8"})
    if (TPanel* p = Find<TPanel>(name)) p->SetVisible(v);
}

void TForm_Quorvik::MseDwnClkEventObjPropfunc(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::MseDwnClkEventObjPropfunc");
  (void)x, (void)y;
  // There is no Edit11 in the list, so from row 10 on the row index and the edit number differ by
  // two: text[10] goes to Edit12. The longest page, a rotated parabola, fills all 19 rows.
  TEdit* const lines[19] = {Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9, Edit10,
                            Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20};
  std::string text[19];

  const int32_t i = nearestroutobj;
  bool picked = false;
  if (nearestroutdistance < 10 && i >= 0 && i < MAXOBJECTS) {
    // The kind is checked too, so that a record holding none of the drawable kinds is treated as
    // nothing picked.
    const int32_t k = objects[i].kind;
    picked = k == KindSpline || k == KindRotatedSpline || k == KindPoint || k == KindLine || k == KindArc;
  }

  if (!picked) {
    showDepthGauge(false);
    // With nothing picked, repeated calls switch the material page on and off. In this function
    // objpropshown changes only in this branch, not when an object is shown.
    if (objpropshown == 1) {
      showPropertiesPanel(false);
      objpropshown = 0;
    } else {
      showPropertiesPanel(true);
      text[0] = MessageTable[446];
      text[1] = MessageTable[447] + matname;
      if (cnclathe) text[2] = HYPHENS;
      else text[2] = MessageTable[448] + (conv.metric == 1 ? matthickcmtext : matthickintext);
      text[3] = MessageTable[449] + matcolourname;
      // All 19 rows are written, including the empty ones, so that no text from an earlier, longer
      // page remains.
      for (int n = 0; n < 19; ++n) lines[n]->SetText(text[n]);
      objpropshown = 1;
    }
    propertiesobj = -1;
    Tag = 2;
    return;
  }

  const CadObject& obj = objects[i];
  const bool metric = conv.metric == 1;
  const double tounit = metric ? conv.machtocm : conv.machtoinch;  // MachineUnit to the unit
  const double cmtounit = metric ? 1.0 : CM_TO_INCH;
  const std::string unit = metric ? "cm" : "\"";

  // The depth gauge: the slot shows the cut depth against the thickness.
  if (obj.depth + 0.000001 < 0) {
    // A negative depth is no cut that could be measured against the thickness. The tolerance lets
    // a value such as -0.0000005 still count as zero and keep its gauge.
    showDepthGauge(false);
  } else {
    showDepthGauge(true);
    int h = GAUGE_HEIGHT;
    // A thickness of 0 or below cannot scale the slot: show it full when the
    // object is cut at all.
    // The product is taken in extended precision, where it is exact, so that
    // a depth of half the thickness gives a true half pixel (0.15 of 0.3 cm:
    // 28.5, shown as 29) instead of a value just below it.
    if (matthick > 0)
      h = roundhalf(static_cast<double>(static_cast<long double>(obj.depth) * GAUGE_HEIGHT / matthick));
    else if (!(obj.depth > 0.000001)) h = 0;
    // An object deeper than the material would overrun the gauge: 0.5 cm in 0.3 cm material scales
    // to 95 and is held at 57.
    if (h > GAUGE_HEIGHT) h = GAUGE_HEIGHT;
    if (h < 0) h = 0;
    if (TPanel* slot = Find<TPanel>("Shape4")) slot->SetHeight(h);
  }
  propertiesobj = i;
  showPropertiesPanel(true);

  // The rout element holds the end points in the direction of cut.
  const int32_t ri = routindex[i];
  const bool routed = routedobj[i] != 0;
  // The index is checked even when the object is flagged as routed. If it is out of range, the
  // object's own record is used and the ends appear in drawn order.
  const bool fromrout = routed && ri >= 0 && ri < tracecnt && ri < MAXOBJECTS;
  const CadObject& src = fromrout ? routs[ri] : obj;

  // Scaling comes first, because the user's axes are applied to values already in the shown unit.
  const auto ux = [&](double v) { return axistouserxdfunc(v * tounit); };
  const auto uy = [&](double v) { return axistouserydfunc(v * tounit); };

  std::string keepout;
  switch (obj.kind) {
    case KindPoint: keepout = "Keep Out of Rout Point"; break;
    case KindLine: keepout = "Keep Out of Rout Line"; break;
    case KindSpline: keepout = "Keep Out of Rout Parabola"; break;
    case KindRotatedSpline: keepout = "Keep Out of Rout Rotated Parabola"; break;
    default: keepout = "Keep Out of Rout Arc"; break;
  }
  const auto toolRow = [&](bool lathe) {
    return std::string(lathe ? "Round Tool Size   : " : MessageTable[434]) + fixed7(obj.diameter * cmtounit);
  };
  const auto depthRow = [&](bool lathe) -> std::string {
    // On a lathe the depth field selects a speed instead of a depth: above zero is cutting, zero
    // or moderately negative is rapid, and -999999 or lower marks a keep-out.
    if (lathe) {
      if (obj.depth > 0.000001) return "Using Cutting Speed";
      if (obj.depth > -999999) return "Using Rapid Speed";
      return keepout;
    }
    // Elsewhere -1.0 and below marks a keep-out, so -0.5 is still printed as a depth.
    if (obj.depth > -1.0) return MessageTable[435] + fixed7(obj.depth * cmtounit);
    return keepout;
  };
  // Rout elements are numbered from 1 on the panel. The index is widened before adding so that the
  // sum cannot overflow.
  const std::string routedRow =
      routed ? MessageTable[442] + IntToStr(static_cast<int64_t>(ri) + 1) + MessageTable[437] : MessageTable[438];
  const bool lathe = cnclathe != 0;

  switch (obj.kind) {
    case KindPoint: {
      text[0] = MessageTable[453] + unit;
      text[1] = "x1 = " + fixed7(ux(obj.x1));
      text[2] = "y1 = " + fixed7(uy(obj.y1));
      // Laser mode is tested before the lathe, so it wins when both are set. Each branch fills
      // rows 3 to 5, which keeps the routing text in row 6.
      if (lasermode) {
        text[3] = toolRow(false);
        text[4] = depthRow(false);
        text[5] = laserPowerText(obj.attrnum);
      } else if (lathe) {
        text[3] = toolRow(true);
        text[4] = depthRow(true);
        text[5] = HYPHENS;
      } else {
        text[3] = toolRow(false);
        text[4] = depthRow(false);
        text[5] = MessageTable[436] + IntToStr(obj.attrnum);
      }
      text[6] = routedRow;
      break;
    }
    case KindLine: {
      // The ends come from the rout element when there is one, so the slope follows the cut: a
      // line drawn at 45 degrees but cut backwards shows -135. The points are already in the
      // user's axes, so the angle needs no further conversion.
      const double x1 = ux(src.x1), y1 = uy(src.y1), x2 = ux(src.x2), y2 = uy(src.y2);
      const double dx = x2 - x1, dy = y2 - y1;
      const double slope =
          placeAngle(dx, dy, std::fabs(dx) < 0.000001 ? 0.0 : std::atan(dy / dx) * 180.0 / std::numbers::pi);
      text[0] = MessageTable[452] + unit;
      text[1] = "x1 = " + fixed7(x1);
      text[2] = "y1 = " + fixed7(y1);
      text[3] = "x2 = " + fixed7(x2);
      text[4] = "y2 = " + fixed7(y2);
      text[5] = "Lenght = " + fixed7(std::sqrt(dx * dx + dy * dy));
      text[6] = MessageTable[439] + fixed8(slope);
      text[7] = toolRow(lathe);
      text[8] = depthRow(lathe);
      text[9] = routedRow;
      break;
    }
    case KindSpline:
    case KindRotatedSpline: {
      const bool rotated = obj.kind == KindRotatedSpline;
      // Slopes on the unit-converted points, before the user's axes.
      const double p1x = src.x1 * tounit, p1y = src.y1 * tounit;
      const double p2x = src.x2 * tounit, p2y = src.y2 * tounit;
      const double p3x = src.x3 * tounit, p3y = src.y3 * tounit;
      // The derivative 2ax + b at each end. The coefficients belong to MachineUnit, so x must stay
      // unscaled; the slope is a ratio and holds in either unit.
      const double m1 = 2.0 * src.coefa * src.x1 + src.coefb;
      const double m2 = 2.0 * src.coefa * src.x2 + src.coefb;
      const double deg = 180.0 / std::numbers::pi;
      // Point 3 lies between the ends, so each angle points outwards from the curve. With a =
      // 0.001, b = 0 and x1 = -500 the slope is -1, which on the left, rising side becomes 135
      // degrees.
      double s1 = placeAngle(p1x - p3x, p1y - p3y, std::atan(m1) * deg);
      double s2 = placeAngle(p2x - p3x, p2y - p3y, std::atan(m2) * deg);
      // For a rotated parabola the radius field holds the turn in 1/3600 degree, so 324000 is 90
      // degrees, and the two angle fields hold its offset in x and y.
      const double theta = obj.radius / 3600.0;
      if (rotated) {
        s1 = bringBackOnce(s1 + theta);
        s2 = bringBackOnce(s2 + theta);
      }
      s1 = axistousertdfunc(s1);
      s2 = axistousertdfunc(s2);
      // The length is summed on the unrotated curve, since turning and shifting do not change it,
      // and is converted to the shown unit once at the end.
      const double length = parabolaLength(obj, parabolaexportdeltax) * tounit;

      double q[3][2] = {{p1x, p1y}, {p3x, p3y}, {p2x, p2y}};  // in order along the curve
      const double tx = obj.beginangle * tounit, ty = obj.endangle * tounit;
      if (rotated) {
        const double th = theta * PI_SHOWN / 180.0;
        for (auto& p : q) {
          // Both coordinates are copied first, because p[0] is overwritten before p[1] is computed
          // from the old pair. The turn is about the local origin and the offset is added
          // afterwards: at 90 degrees (1, 0) becomes (tx, ty + 1).
          const double px = p[0], py = p[1];
          p[0] = std::cos(th) * px - std::sin(th) * py + tx;
          p[1] = std::sin(th) * px + std::cos(th) * py + ty;
        }
      }
      text[0] = MessageTable[rotated ? 450 : 451] + unit;
      // Fills rows 1 to 6 in curve order, so the pair labelled x2, y2 is the middle point, not the
      // record's own x2, y2.
      for (int n = 0; n < 3; ++n) {
        const std::string idx = std::to_string(n + 1);
        text[1 + 2 * n] = "x" + idx + " = " + fixed7(axistouserxdfunc(q[n][0]));
        text[2 + 2 * n] = "y" + idx + " = " + fixed7(axistouserydfunc(q[n][1]));
      }
      // The coefficients are printed as stored: they describe the curve in MachineUnit before any
      // turn, not the converted points above.
      text[7] = "a = " + FloatToStr(obj.coefa);
      text[8] = "b = " + FloatToStr(obj.coefb);
      text[9] = "c = " + FloatToStr(obj.coefc);
      // The common rows start after the vertex and angle rows of a rotated parabola: they end at
      // row 15 for a plain one and at 18, the last edit, for a rotated one.
      int row = 10;
      if (rotated) {
        text[10] = "xv = " + FloatToStr(axistouserxdfunc(tx));
        text[11] = "yv = " + FloatToStr(axistouserydfunc(ty));
        text[12] = MessageTable[443] + FloatToStr(axistousertdfunc(theta));
        row = 13;
      }
      text[row] = "Lenght = " + fixed7(length);
      text[row + 1] = MessageTable[440] + fixed8(s1);
      text[row + 2] = MessageTable[441] + fixed8(s2);
      text[row + 3] = toolRow(lathe);
      text[row + 4] = depthRow(lathe);
      text[row + 5] = routedRow;
      break;
    }
    default: {  // arc
      double ti = src.beginangle / 3600.0, tf = src.endangle / 3600.0;
      const double r = obj.radius * tounit;
      // The tangent is square to the radius and points outwards at both ends: an arc from 0 to 90
      // degrees gives -90 at its start and 180 at its end.
      double tsi = ti - 90.0, tsf = tf + 90.0;
      // A rout element whose start angle exceeds its end angle runs the other way, so the signs
      // swap: from 90 to 0 the tangents are 180 and -90.
      if (fromrout && src.beginangle > src.endangle) tsi = ti + 90.0, tsf = tf - 90.0;  // cut clockwise
      tsi = axistousertdfunc(bringBackOnce(tsi));
      tsf = axistousertdfunc(bringBackOnce(tsf));
      // Converted only now, because the tangents above are derived from the angles before the
      // user's axes are applied.
      ti = axistousertdfunc(ti);
      tf = axistousertdfunc(tf);
      text[0] = MessageTable[456] + unit;
      text[1] = "xi = " + fixed7(ux(src.x1));
      text[2] = "yi = " + fixed7(uy(src.y1));
      // Centre and radius do not depend on the cutting direction, so they come from the object
      // itself.
      text[3] = "xc = " + fixed7(ux(obj.x3));
      text[4] = "yc = " + fixed7(uy(obj.y3));
      text[5] = "xf = " + fixed7(ux(src.x2));
      text[6] = "yf = " + fixed7(uy(src.y2));
      text[7] = "r  = " + fixed7(r);
      text[8] = "ti = " + fixed7(ti);
      text[9] = "tf = " + fixed7(tf);
      text[10] = "Lenght = " + fixed7((tf - ti) * PI_SHOWN / 180.0 * r);
      text[11] = MessageTable[444] + fixed7(tsi);
      text[12] = MessageTable[445] + fixed7(tsf);
      text[13] = toolRow(lathe);
      text[14] = depthRow(lathe);
      text[15] = routedRow;
      break;
    }
  }
  for (int n = 0; n < 19; ++n) lines[n]->SetText(text[n]);
  Tag = 2;
}

void TForm_Quorvik::layoutPropertiesPanel() {
  // All rows share the width of the widest text, never below 136 pixels, so the texts must be set
  // before this runs.
  int width = 136;
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit12, Edit13, Edit14,
                   Edit15, Edit16, Edit17, Edit18, Edit19, Edit20})
    width = std::max(width, e->TextWidth(e->Text()) + 12);  // the edit's frame and margins
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit12, Edit13, Edit14,
                   Edit15, Edit16, Edit17, Edit18, Edit19, Edit20})
    if (e->Width() != width) e->SetWidth(width);
  if (Panel2->Width() != width + 4) Panel2->SetWidth(width + 4);
  // Placed after the resize, since the left edge depends on the final width: the panel grows to
  // the left and stays 4 pixels clear of Panel1. At the minimum it is 140 wide and starts 144
  // pixels left of Panel1.
  Panel2->SetLeft(Panel1->Left() - Panel2->Width() - 4);
}
