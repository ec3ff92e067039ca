// A tab: the clicked line is split in three around the clicked point, and
// the middle piece, as long as the tab, is cut to the tab's own depth so
// that a bridge of material holds the part in place.
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/point_resolution.h"
#include "engine/trim_helpers.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/ui.h"
#include "toolpath/pocket_form.h"

namespace {
const char* const NEXTTABTIP = "TIP : 'click the point on the next OBJECT to CREATE the TAB'";
bool near10(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return std::abs(int64_t{ax} - bx) < 10 && std::abs(int64_t{ay} - by) < 10;
}
}  // namespace

BlockOutcome TForm_Quorvik::clickTab(ClickContext& c) {
  TRACE("TForm_Quorvik::clickTab");
  const TForm_Pocket& w = *Form_Pocket;
  const engine::MachinePoint P = engine::wizardPoint(*this, c);
  const bool automatic = w.CheckBox1 && w.CheckBox1->Checked();
  const double L = (automatic ? 2 * drilldiameter : w.tabwidth + drilldiameter) * conv.cmtomach;
  const int32_t h = roundhalf(L * 0.5);
  // The automatic tab takes the depth the wizard shows for it.
  const double tabdepth = automatic ? depthofcut / 2 : w.tabdepth;

  CadObject circle = emptyobject;
  circle.kind = KindArc;
  circle.x1 = circle.x2 = P.x + h, circle.y1 = circle.y2 = P.y;
  circle.x3 = P.x, circle.y3 = P.y, circle.radius = h;
  circle.beginangle = 0, circle.endangle = 1296000;
  circle.depth = keepout ? KEEPOUTDEPTH : depthofcut;
  circle.attrnum = 0;

  const bool picked = nearestobj >= 0 && nearestobj < objnum && nearestobj < MAXOBJECTS;
  if (picked) circle.diameter = objects[nearestobj].diameter;
  engine::drawingPen(*this);
  drawobject.Circle(circle);
  breakobj = nearestobj;

  const int32_t kind = picked ? objects[breakobj].kind : KindEmpty;
  if (kind == KindArc || kind == KindSpline || kind == KindRotatedSpline)
    ui().ShowMessage("Please select a pointon a line to create a tab.");
  if (kind == KindLine) {
    const engine::MachinePoint q = engine::viewToMachine(engine::clickView(*this, c.x, c.y));
    CadObject& line = objects[breakobj];
    if (compute.FindIntersectionLineArc(line, circle, q.x, q.y) < 1) {
      if (intersectionx1 > 1000000 || intersectionx2 > 1000000) {
        ui().ShowMessage(
            "The Tab could not be created,\nbecause the tab dimension is to big\nor too close to one of the line end "
            "point.");
        return BlockOutcome::EndClick;
      }
      // Q toward the line's start, R toward its end.
      const auto far2 = [&](int32_t x, int32_t y) {
        return std::hypot(double(x) - line.x2, double(y) - line.y2);
      };
      int32_t qx = intersectionx1, qy = intersectiony1, rx = intersectionx2, ry = intersectiony2;
      if (far2(rx, ry) > far2(qx, qy)) std::swap(qx, rx), std::swap(qy, ry);
      if (near10(line.x1, line.y1, qx, qy) || near10(line.x2, line.y2, rx, ry)) {
        ui().ShowMessage("The Tab could not be created,\nbecause it is to close\nto one of the line end point.");
        return BlockOutcome::EndClick;
      }
      if (!engine::roomForObjects(*this, 2)) return BlockOutcome::EndClick;
      engine::backgroundPen(*this);
      drawobject.Line(line);
      engine::unrouteKeepingObject(*this, breakobj);
      engine::drawingPen(*this);
      CadObject first = line;
      first.x2 = qx, first.y2 = qy;
      line.x1 = rx, line.y1 = ry;
      drawobject.Line(line);
      const int32_t i = objnum;
      appendObject(first, true);
      drawobject.Line(objects[i]);
      CadObject tab = emptyobject;
      tab.kind = KindLine;
      tab.x1 = qx, tab.y1 = qy, tab.x2 = rx, tab.y2 = ry;
      tab.diameter = objects[breakobj].diameter;
      tab.depth = tabdepth;
      tab.attrnum = 0;
      appendObject(tab, true);
      drawobject.Line(objects[i + 1]);
      for (int32_t k : {i, i + 1}) routedobj[k] = 0, routindex[k] = -1;
      ui().Beep();
      ui().Beep();
    }
  }
  StaticText4->SetCaption(NEXTTABTIP);
  return BlockOutcome::Done;
}
