// Circles by centre and radius point, stored as a full Arc.
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "commands/rubber_band.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/entry_blocks.h"
#include "engine/point_resolution.h"
#include "geometry/convcl.h"

namespace engine {

bool appendCircle(TForm_Quorvik& f, MachinePoint centre, double r) {
  CadObject o = newObject(f, KindArc);
  const int32_t R = roundhalf(r);
  o.x3 = centre.x;
  o.y3 = centre.y;
  o.x1 = o.x2 = roundhalf(static_cast<double>(centre.x) + R);
  o.y1 = o.y2 = centre.y;
  o.radius = R;
  o.beginangle = 0;
  o.endangle = 1296000;
  if (!appendNewObject(o)) return false;
  pushUndo();
  return true;
}

// The first call stores the centre and the screen pixel from which the rubber circle is drawn; the
// second builds the circle. oriset tells the two apart.
void snappedCirclePoint(TForm_Quorvik& f, MachinePoint p, int tipCentre, int tipCircle) {
  if (!f.oriset) {
    f.StaticText4->SetCaption(MessageTable[tipCentre]);
    f.firstpointx = p.x;
    f.firstpointy = p.y;
    const ScreenPoint s = machineToScreen(f, p);
    f.bandstartx = s.x;
    f.bandstarty = s.y;
    setMarking(f, 1, machineToView(p));
    f.oriset = 1;
    drawingPen(f);
    return;
  }
  // Checked before any state changes, so the centre survives when the drawing is full.
  if (!roomForObjects(f)) return;
  f.StaticText4->SetCaption(MessageTable[tipCircle]);
  f.secondpointx = p.x;
  f.secondpointy = p.y;
  // The differences are taken in double to avoid int32 overflow. Two clicks on the same spot would
  // give zero, so the radius is raised to at least 1.
  double r = std::round(std::hypot(static_cast<double>(p.x) - f.firstpointx, static_cast<double>(p.y) - f.firstpointy));
  if (r < 1) r = 1;
  appendCircle(f, {f.firstpointx, f.firstpointy}, r);
  f.oriset = 0;
  eraseMarking(f, 1);
  if (f.bandradius != 0) {
    // The rubber circle of the last mouse move goes.
    DoubleObject band;
    band.x3 = pixelToView(f.bandstartx, f.scrollx, f.zoomfactor, f.originx);
    band.y3 = pixelToView(f.bandstarty, f.scrolly, f.zoomfactor, f.originy);
    band.radius = f.bandradius;
    band.beginangle = 0;
    band.endangle = 360;
    band.kind = KindArc;
    // The conversion leaves the band in machobj, which is then drawn over in the background pen.
    conv.PixelToMachineDouble(band);
    backgroundPen(f);
    drawobject.Circle(machobj);
  }
  drawingPen(f);
}

}  // namespace engine

using namespace engine;

BlockOutcome TForm_Quorvik::clickFirstSegmentPointCircle(ClickContext& c) {
  TRACE("TForm_Quorvik::clickFirstSegmentPointCircle");
  StaticText4->SetCaption(MessageTable[39]);
  const ViewPoint v = freePoint(*this, c, true);
  bandscrollx = scrollx;
  bandscrolly = scrolly;
  startFreeFirstPoint(*this, c, v);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickSecondSegmentPointCircle(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSecondSegmentPointCircle");
  if (!roomForObjects(*this)) return BlockOutcome::Done;
  StaticText4->SetCaption(MessageTable[40]);
  freePoint(*this, c, true);  // the radius comes from the band, not from the pixel
  eraseMarking(*this, 1);
  // Leaves the converted circle in machobj, whose radius is used on the next line. A band that was
  // never opened counts as radius 1.
  fullCircleToMachine(bandradius > 0 ? bandradius : 1.0);
  appendCircle(*this, {firstpointx, firstpointy}, machobj.radius);
  oriset = 0;
  return BlockOutcome::Done;
}
