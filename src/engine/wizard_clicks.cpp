// The shape and leader wizards: an ellipse or a rectangle from two corners
// of its box, a linear dimension from two points and a side, and a
// reference identifier with its leader and arrow. Each is a short run of
// clicks that stores its points in the pending record (the first free slot)
// and appends the finished figure as shape lines.
#include <cmath>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "dialogs/leader_form.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/point_resolution.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"

using namespace engine;

namespace {
constexpr double PI = 3.14159265359;

CadObject shapeLine(const TForm_Quorvik& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  CadObject o = newObject(f, KindLine);
  o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
  return o;
}

// Appends the figure's records (room was checked before) and draws each.
void appendFigure(TForm_Quorvik& f, const std::vector<CadObject>& figure) {
  drawingPen(f);
  for (const CadObject& o : figure) {
    appendNewObject(o);
    drawObjectRecord(o);
  }
}

// Both markings painted over and forgotten, pen back, one undo step.
void closeFigure(TForm_Quorvik& f) {
  eraseMarking(f, 1);
  eraseMarking(f, 2);
  drawingPen(f);
  pushUndo();
}

// Stores a resolved point in the pending record (first or second point) and
// marks it; false, after the capacity message, when there is no free slot.
bool storePendingPoint(TForm_Quorvik& f, const ClickContext& c, int which, bool mark) {
  // The record is not counted in objnum while clicks are being collected, so the handlers read it
  // back as objects[objnum].
  CadObject* pending = pendingSlot(f);
  if (!pending) return false;
  const MachinePoint p = wizardPoint(f, c);
  (which == 1 ? pending->x1 : pending->x2) = p.x;
  (which == 1 ? pending->y1 : pending->y2) = p.y;
  if (mark) setMarking(f, which, machineToView(p));
  return true;
}

// The angle in degrees of the direction dx, dy.
double directionAngle(double dx, double dy) {
  // Near-zero components are handled first, which keeps the division below away from a zero dx;
  // two coinciding points give 0.
  if (std::fabs(dx) < 0.000001 && std::fabs(dy) < 0.000001) return 0;
  if (std::fabs(dx) < 0.000001) return dy > 0 ? 90 : -90;
  if (std::fabs(dy) < 0.000001) return dx > 0 ? 0 : 180;
  // The arctangent covers only -90 to 90 degrees, so the signs of dx and dy choose the quadrant:
  // dx = -1, dy = 1 gives t = -45 and a result of 135.
  const double t = std::atan(dy / dx) * 180 * (1 / PI);
  if (dx > 0 && dy > 0) return t;
  if (dx > 0) return -std::fabs(t);
  return dy > 0 ? t + 180 : t - 180;
}


// The clicked pixel in drawing space, unsnapped and unrounded.
void clickInDrawing(const TForm_Quorvik& f, const ClickContext& c, double& sx, double& sy) {
  const ViewPoint v = clickView(f, c.x, c.y);
  sx = v.x * conv.pixtomach;
  sy = v.y * conv.pixtomach;
}

// The ellipse inscribed in a box of two clicked corners, as a closed chain of
// lines stepped along x.
std::vector<CadObject> ellipseLines(const TForm_Quorvik& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Sorting the corners makes the result independent of the order they were clicked in. The caller
  // must have rejected flat boxes, because half divides by a squared.
  const int32_t xmin = std::min(x1, x2), xmax = std::max(x1, x2), ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  const double cx = (xmin + xmax) * 0.5, cy = (ymin + ymax) * 0.5;
  const double a = (static_cast<double>(xmax) - xmin) * 0.5, b = (static_cast<double>(ymax) - ymin) * 0.5;
  const int32_t yv = ymin + roundhalf(b);
  // A step below 1 is raised to 1, since a zero step would keep the loops from ending.
  const int32_t s = std::max(f.parabolaexportdeltax, 1);
  auto half = [&](double x, int side) {
    return roundhalf(cy + side * std::sqrt((1 - (x - cx) * (x - cx) / (a * a)) * b * b));
  };
  std::vector<CadObject> lines;
  int32_t px = xmin, py = yv;
  auto to = [&](int32_t x, int32_t y) {
    lines.push_back(shapeLine(f, px, py, x, y));
    px = x, py = y;
  };
  // The 64-bit counter can pass xmax without overflowing. For a box from 0,0 to 100,60 and a step
  // of 25, this run visits (25,4), (50,0), (75,4), then (100,30); the return run visits (75,56),
  // (50,60), (25,56) and closes at (0,30).
  for (int64_t x = static_cast<int64_t>(xmin) + s; x < xmax; x += s) to(static_cast<int32_t>(x), half(x, -1));
  to(xmax, yv);
  for (int64_t x = static_cast<int64_t>(xmax) - s; x > xmin; x -= s) to(static_cast<int32_t>(x), half(x, 1));
  to(xmin, yv);
  return lines;
}
}  // namespace

BlockOutcome TForm_Quorvik::clickEllipse(ClickContext& c) {
  TRACE("TForm_Quorvik::clickEllipse");
  // The two clicks arrive as separate calls; wizardstepset remembers between them whether the
  // first corner is stored.
  if (!wizardstepset) {
    if (!storePendingPoint(*this, c, 1, true)) return BlockOutcome::Done;
    wizardstepset = 1;
    StaticText4->SetCaption("TIP : 'click to locate SECOND point of ELLIPSE box'");
    return BlockOutcome::Done;
  }
  if (!storePendingPoint(*this, c, 2, false)) return BlockOutcome::Done;
  // Cleared before the checks below, so a rejected box or a lack of room starts over with a first
  // corner.
  wizardstepset = 0;
  StaticText4->SetCaption("TIP : 'click to locate FIRST point of ELLIPSE box'");
  // Copied by value because appending the lines reuses the slot that holds the pending points.
  const CadObject box = objects[objnum];
  // One short side is enough to reject the box: 10 is refused, 11 accepted. This also keeps both
  // half axes above zero for ellipseLines. The widened subtraction cannot overflow.
  if (std::abs(static_cast<int64_t>(box.x2) - box.x1) <= 10 || std::abs(static_cast<int64_t>(box.y2) - box.y1) <= 10) {
    ui().ShowMessage(
        "The ellipse could not be created\nbecause the two points are too close.\nAfter entering the 1st point, "
        "click on a\ndifferent location for the 2nd point.");
    return BlockOutcome::Done;
  }
  const std::vector<CadObject> lines = ellipseLines(*this, box.x1, box.y1, box.x2, box.y2);
  // The whole ellipse or nothing.
  if (!roomForObjects(*this, static_cast<int32_t>(lines.size()))) return BlockOutcome::Done;
  appendFigure(*this, lines);
  closeFigure(*this);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickSquareRectangle(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSquareRectangle");
  if (!wizardstepset) {
    if (!storePendingPoint(*this, c, 1, true)) return BlockOutcome::Done;
    wizardstepset = 1;
    StaticText4->SetCaption("TIP : 'click to locate SECOND point of SQUARE/RECTANGLE'");
    return BlockOutcome::Done;
  }
  if (!storePendingPoint(*this, c, 2, false)) return BlockOutcome::Done;
  wizardstepset = 0;
  StaticText4->SetCaption("TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'");
  const CadObject box = objects[objnum];
  if (box.x2 == box.x1 || box.y2 == box.y1) {
    ui().ShowMessage(
        "The Square/Rectangle could not be created\nbecause the two points you enter coincide.\nAfter entering the "
        "1st point, click on a\ndifferent location for the 2nd point.");
    return BlockOutcome::Done;
  }
  // Sorted corners give the same four lines, head to tail from (xmin, ymin), whichever diagonal
  // was clicked.
  const int32_t xmin = std::min(box.x1, box.x2), xmax = std::max(box.x1, box.x2);
  const int32_t ymin = std::min(box.y1, box.y2), ymax = std::max(box.y1, box.y2);
  if (!roomForObjects(*this, 4)) return BlockOutcome::Done;
  appendFigure(*this, {shapeLine(*this, xmin, ymin, xmax, ymin), shapeLine(*this, xmax, ymin, xmax, ymax),
                       shapeLine(*this, xmax, ymax, xmin, ymax), shapeLine(*this, xmin, ymax, xmin, ymin)});
  closeFigure(*this);
  return BlockOutcome::Done;
}

namespace {
// The ten lines of a linear dimension between the pending record's points,
// on the side of the point (sx, sy).
std::vector<CadObject> measurementLines(TForm_Quorvik& f, const CadObject& pending, double sx, double sy) {
  const TForm_Leader& l = *Form_Leader;
  CadObject m = pending;
  // Puts the left point first, so dx is never negative and the angle stays between -90 and 90
  // degrees.
  if (m.x1 > m.x2) {
    std::swap(m.x1, m.x2);
    std::swap(m.y1, m.y2);
  }
  const double dx = static_cast<double>(m.x2) - m.x1, dy = static_cast<double>(m.y2) - m.y1;
  const double theta = directionAngle(dx, dy) * PI * (1.0 / 180);
  const double k = conv.cmtomach;
  const int32_t a = roundhalf(l.adim * k), b2 = roundhalf(l.bdim * k * 0.5), c2 = roundhalf(l.cdim * k * 0.5);
  const int32_t d = roundhalf(l.ddim * k), d2 = roundhalf(l.ddim * k * 0.5), e = roundhalf(l.edim * k);
  const int32_t len = roundhalf(std::sqrt(dx * dx + dy * dy)), len2 = roundhalf(len * 0.5);
  // Levels of the unturned figure: with e = 50 and d = 200, the end lines run from y0 - 50 to y0 -
  // 250 and the dimension line sits halfway, at y0 - 150.
  const int32_t x0 = m.x1, y0 = m.y1, yw = y0 - e, yd = y0 - e - d2, ye = y0 - e - d;
  // Laid out as if the measured line ran horizontally from (x0, y0): five lines for the left end,
  // then five for the right. The dimension line has a central gap; len = 1000 and c2 = 100 leave
  // it open from x0 + 400 to x0 + 600.
  const int32_t table[10][4] = {
      {x0, yw, x0, ye},
      {x0 + a, yd + b2, x0, yd},
      {x0, yd, x0 + a, yd - b2},
      {x0 + a, yd - b2, x0 + a, yd + b2},
      {x0 + a, yd, x0 + len2 - c2, yd},
      {x0 + len, yw, x0 + len, ye},
      {x0 + len - a, yd + b2, x0 + len, yd},
      {x0 + len, yd, x0 + len - a, yd - b2},
      {x0 + len - a, yd - b2, x0 + len - a, yd + b2},
      {x0 + len - a, yd, x0 + len - len2 + c2, yd},
  };
  const double cs = std::cos(theta), sn = std::sin(theta);
  auto turn = [&](int32_t& x, int32_t& y) {
    const double u = static_cast<double>(x) - x0, w = static_cast<double>(y) - y0;
    const int32_t nx = roundhalf(cs * u - sn * w + x0), ny = roundhalf(sn * u + cs * w + y0);
    x = nx, y = ny;
  };
  // The figure lies on the side of n = (sin, -cos); a side point nearer the
  // other side mirrors it across the measured line.
  const double r = f.drilldiameter * 0.5 * k;
  // Both probe points lie r from the first point, on opposite sides of the line, so any positive r
  // gives the same choice. Equal distances, as with r = 0, keep the figure unmirrored.
  const double d1 = std::hypot(x0 + r * sn - sx, y0 - r * cs - sy), dm = std::hypot(x0 - r * sn - sx, y0 + r * cs - sy);
  std::vector<CadObject> lines;
  for (const auto& t : table) {
    CadObject o = shapeLine(f, t[0], t[1], t[2], t[3]);
    turn(o.x1, o.y1);
    turn(o.x2, o.y2);
    // Mirroring must follow the turn, because m holds the measured line in drawing coordinates.
    if (d1 > dm) {
      for (int end = 0; end < 2; ++end) {
        int32_t& x = end == 0 ? o.x1 : o.x2;
        int32_t& y = end == 0 ? o.y1 : o.y2;
        // Leaves the foot of the perpendicular in the form's fields; the reflection is twice the
        // foot minus the point, so x = 250 with a foot at 300 becomes 350.
        compute.MinimumDistanceToLine(m, x, y, 1);
        x = 2 * f.perpendicularfootx - x;
        y = 2 * f.perpendicularfooty - y;
      }
    }
    lines.push_back(o);
  }
  return lines;
}
}  // namespace

BlockOutcome TForm_Quorvik::clickLeaderMeasurement(ClickContext& c) {
  TRACE("TForm_Quorvik::clickLeaderMeasurement");
  if (!Form_Leader) return BlockOutcome::NotHandled;
  // A second step flag, kept in the leader form. Once wizardstepset is set, 0 here means the
  // second point is awaited and 1 means the side click.
  uint8_t& secondset = Form_Leader->leaderfirstpt;
  if (!wizardstepset) {
    if (!storePendingPoint(*this, c, 1, true)) return BlockOutcome::Done;
    wizardstepset = 1;
    // Cleared here so that a flag left set by an abandoned run cannot skip the second point.
    secondset = 0;
    StaticText4->SetCaption("TIP : 'click to locate SECOND point of LEADER MEASUREMENT'");
    return BlockOutcome::Done;
  }
  if (!secondset) {
    if (!storePendingPoint(*this, c, 2, true)) return BlockOutcome::Done;
    secondset = 1;
    StaticText4->SetCaption("TIP : 'click to SELECT on which side to create the LEADER MEASUREMENT'");
    return BlockOutcome::Done;
  }
  double sx = 0, sy = 0;
  clickInDrawing(*this, c, sx, sy);
  const CadObject pending = objects[objnum];
  // One axis longer than 10 is enough, so horizontal and vertical measurements pass, where the
  // ellipse needs both.
  if (std::abs(static_cast<int64_t>(pending.x2) - pending.x1) > 10 ||
      std::abs(static_cast<int64_t>(pending.y2) - pending.y1) > 10) {
    if (roomForObjects(*this, 10)) {
      appendFigure(*this, measurementLines(*this, pending, sx, sy));
      closeFigure(*this);
    }
  } else {
    ui().ShowMessage(
        "The leader measuremnent could not be created\nbecause the two points you enter coincide.\nAfter entering "
        "the 1st point, click on a\ndifferent location for the 2nd point.");
  }
  StaticText4->SetCaption("TIP : 'click to locate FIRST point of LEADER MEASUREMENT'");
  wizardstepset = 0;
  secondset = 0;
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickLeaderReference(ClickContext& c) {
  TRACE("TForm_Quorvik::clickLeaderReference");
  if (!Form_Leader) return BlockOutcome::NotHandled;
  TForm_Leader& l = *Form_Leader;
  if (!wizardstepset) {
    if (!storePendingPoint(*this, c, 1, true)) return BlockOutcome::Done;
    wizardstepset = 1;
    l.leaderfirstpt = 0;
    StaticText4->SetCaption("TIP : 'click to locate ELBOW point of LEADER REFERENCE'");
    return BlockOutcome::Done;
  }
  if (!l.leaderfirstpt) {
    if (!storePendingPoint(*this, c, 2, true)) return BlockOutcome::Done;
    l.leaderfirstpt = 1;
    StaticText4->SetCaption("TIP : 'click to LOCATE the ARROW point of LEADER REFERENCE'");
    return BlockOutcome::Done;
  }
  // At most four identifier lines, a connector, the leader and three arrow
  // lines: the whole reference or nothing.
  if (!roomForObjects(*this, 9)) return BlockOutcome::Done;
  const MachinePoint p3 = wizardPoint(*this, c);
  double sx = 0, sy = 0;
  clickInDrawing(*this, c, sx, sy);
  // The markings go before anything is drawn, and the undo step waits for the last of three
  // appends, so closeFigure is not used.
  eraseMarking(*this, 1);
  eraseMarking(*this, 2);
  drawingPen(*this);

  const CadObject pending = objects[objnum];
  const int32_t x1 = pending.x1, y1 = pending.y1, x2 = pending.x2, y2 = pending.y2;
  const double k = conv.cmtomach;
  const int32_t a = roundhalf(l.adim * k), c2 = roundhalf(l.cdim * k * 0.5), d2 = roundhalf(l.ddim * k * 0.5);
  const double bh = l.bdim * k * 0.5;
  std::vector<CadObject> figure;
  // Half width and half height of the identifier, used below to find where the connector leaves
  // it; for the circle both equal c2.
  int32_t h = c2, v = c2;
  if (l.RadioButton1->Checked()) {
    v = d2;
    figure = {shapeLine(*this, x1 - c2, y1 - d2, x1 + c2, y1 - d2), shapeLine(*this, x1 + c2, y1 - d2, x1 + c2, y1 + d2),
              shapeLine(*this, x1 + c2, y1 + d2, x1 - c2, y1 + d2), shapeLine(*this, x1 - c2, y1 + d2, x1 - c2, y1 - d2)};
  } else {
    CadObject circle = newObject(*this, KindArc);
    circle.x1 = circle.x2 = x1 + c2;
    circle.y1 = circle.y2 = y1;
    circle.x3 = x1, circle.y3 = y1;
    circle.radius = c2;
    circle.beginangle = 0, circle.endangle = 1296000;
    figure = {circle};
  }
  // Left and right are tried before the y tests, so a diagonal elbow joins at a side. With x1 =
  // 1000 and h = 100, x2 = 900 leaves from the left, while x2 = 950 falls through. An elbow inside
  // the identifier gets no connector.
  if (x2 <= x1 - h) figure.push_back(shapeLine(*this, x1 - h, y1, x2, y2));
  else if (x2 >= x1 + h) figure.push_back(shapeLine(*this, x1 + h, y1, x2, y2));
  else if (y2 >= y1 + v) figure.push_back(shapeLine(*this, x1, y1 + v, x2, y2));
  else if (y2 <= y1 - v) figure.push_back(shapeLine(*this, x1, y1 - v, x2, y2));
  appendFigure(*this, figure);

  CadObject leader = shapeLine(*this, x2, y2, p3.x, p3.y);
  // The identifier is already appended, so objnum is now the index the leader will take.
  breakobj = objnum;
  // The circle of radius a around the arrow point only serves to cut the leader and is never
  // appended.
  CadObject tipcircle = newObject(*this, KindArc);
  tipcircle.x3 = p3.x, tipcircle.y3 = p3.y, tipcircle.radius = a;
  tipcircle.x1 = tipcircle.x2 = p3.x + a;
  tipcircle.y1 = tipcircle.y2 = p3.y;
  tipcircle.beginangle = 0, tipcircle.endangle = 1296000;
  std::vector<CadObject> arrow;
  // A result of 1.0 or more leaves the leader running to the arrow point, with no arrow lines;
  // otherwise it is cut back to make room for the arrow.
  if (compute.FindIntersectionLineArc(leader, tipcircle, sx, sy) < 1.0) {
    if (intersectionx1 > 1000000) {
      intersectionx1 = intersectionx2;
      intersectiony1 = intersectiony2;
    }
    leader.x2 = intersectionx1;
    leader.y2 = intersectiony1;
    const double theta =
        directionAngle(static_cast<double>(leader.x2) - leader.x1, static_cast<double>(leader.y2) - leader.y1) * PI *
        (1.0 / 180);
    // The unit normal to the leader, which sets the two base corners bh to either side of the cut
    // end. A leader heading along +x and cut at (900,500), with bh = 40, gives corners (900,460)
    // and (900,540), both joined to the arrow point.
    const double nx = std::sin(theta), ny = -std::cos(theta);
    const int32_t qpx = roundhalf(leader.x2 + bh * nx), qpy = roundhalf(leader.y2 + bh * ny);
    const int32_t qmx = roundhalf(leader.x2 - bh * nx), qmy = roundhalf(leader.y2 - bh * ny);
    arrow = {shapeLine(*this, qpx, qpy, qmx, qmy), shapeLine(*this, qpx, qpy, p3.x, p3.y),
             shapeLine(*this, qmx, qmy, p3.x, p3.y)};
  }
  appendFigure(*this, {leader});
  appendFigure(*this, arrow);
  // One undo step for the reference, like every other figure.
  pushUndo();
  StaticText4->SetCaption("TIP : 'click to locate the point of LEADER REFERENCE'");
  wizardstepset = 0;
  l.leaderfirstpt = 0;
  return BlockOutcome::Done;
}
