// Rubber bands: the image that joins the placed point (or the first window
// corner) to the cursor. The canvas keeps no copy of what lies beneath, so
// each move draws the previous image again in the background colour before
// it draws the new one, and a full repaint draws the last image again.
#include "commands/rubber_band.h"

#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"

// The circle comes back in the shared machobj, so the next conversion overwrites it; callers set
// x3 and y3 at once, before drawing or copying it.
void fullCircleToMachine(double radius) {
  DoubleObject v;
  v.radius = radius;
  v.beginangle = 0.0;
  v.endangle = 360.0;
  v.kind = KindArc;
  conv.PixelToMachineDouble(v);
}

namespace {
TColor bandColour(const TForm_Quorvik& f) { return f.keepout ? clHighlight : clRed; }

// Circles of the band are drawn in the draw pass alone.
void drawBandCircle(const CadObject& c) {
  // Both flags end at 1 whatever they held before; they are not saved and restored.
  erasepass = 0;
  drawpass = 1;
  drawobject.Circle(c);
  erasepass = 1;
  drawpass = 1;
}
}  // namespace

bool TForm_Quorvik::windowBandWanted() const {
  // The editing commands need winchk as well as a placed corner; the zoom window needs the corner
  // alone.
  const bool editing = eraseseg || copyseg || mirrorseg || rotateseg || routprofsemiauto || scalesel || modify ||
                       eraserout || protrusion || offsetauto;
  return (winchk && winoriset && editing) || (zoomwin && winoriset);
}

void TForm_Quorvik::lineBandStep(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::lineBandStep");
  if (!copyseg) {
    TCanvas& c = *canvas;
    // The start was stored with the scroll of its moment, so adding that scroll and taking off the
    // present one keeps it fixed to the drawing: 100 placed at scroll 40 lies at 80 once the
    // scroll is 60.
    const int sx = bandstartx + bandscrollx - scrollx, sy = bandstarty + bandscrolly - scrolly;
    c.Pen.Color = pencolorfunc(clBtnFace, 1);
    c.MoveTo(sx, sy);
    c.LineTo(bandendx, bandendy);
    c.Pen.Color = pencolorfunc(bandColour(*this), 0);
    c.MoveTo(sx, sy);
    c.LineTo(x, y);
  }
  // The end follows the cursor even when copyseg keeps the line undrawn, because the window band
  // uses the same end.
  bandendx = x;
  bandendy = y;
}

void TForm_Quorvik::circleBandStep(int32_t x, int32_t y, uint8_t& outside, int32_t G, int32_t I) {
  TRACE("TForm_Quorvik::circleBandStep");
  TCanvas& c = *canvas;
  // The centre in view units, with scroll and zoom undone: start 100, scroll 40, zoom 2 and origin
  // 10 give 140 / 2 + 10 = 80.
  const double svx = (bandstartx + bandscrollx) / zoomfactor + originx;
  const double svy = (bandstarty + bandscrolly) / zoomfactor + originy;
  const int32_t smx = conv.PixToMachDbl(svx), smy = conv.PixToMachDbl(svy);
  // A radius of 0 means that no circle has been drawn yet, so there is none to wipe.
  if (bandradius != 0) {
    c.Pen.Color = pencolorfunc(clBtnFace, 1);
    fullCircleToMachine(bandradius);
    machobj.x3 = smx;
    machobj.y3 = smy;
    drawBandCircle(machobj);
  }
  c.Pen.Color = pencolorfunc(bandColour(*this), 0);
  double px, py;
  // With snapping on, the radius reaches to the grid point left in gridpointfx and gridpointfy,
  // not to the cursor itself.
  if (snapgrid && snapon) {
    compute.ClosestGridPoint(x, y, gridstep);
    px = (gridpointfx + scrollx) / zoomfactor + originx;
    py = (gridpointfy + scrolly) / zoomfactor + originy;
  } else {
    px = (x + scrollx) / zoomfactor + originx;
    py = (y + scrolly) / zoomfactor + originy;
  }
  // The squared distance loses its fraction: offsets 3.5 and 0 give 12.25, then 12, and a radius
  // of about 3.46. Below 1 it becomes 0, and no new circle is drawn.
  const int64_t d2 = truncint64((svx - px) * (svx - px) + (svy - py) * (svy - py));
  if (d2 != 0) {
    const double r = std::sqrt(static_cast<double>(d2));
    fullCircleToMachine(r);
    machobj.x3 = smx;
    machobj.y3 = smy;
    // Kept apart from machobj, which other conversions reuse, so that a full repaint can draw this
    // circle again.
    bandcircle = machobj;
    drawBandCircle(bandcircle);
    bandendx = x;
    bandendy = y;
    // Only the right and lower reach is tested. The second test needs the previous radius, so
    // bandradius is updated after it: with svx 400 and G 500, going from radius 120 to 90 sets
    // refocus, since 520 passed the limit and 490 does not.
    if (svx + r > G || svy + r > I) outside = 1;
    else if (svx + bandradius > G || svy + bandradius > I) refocus = 1;
    bandradius = r;
  }

  // The frame of the canvas, which the circle may have crossed.
  const int W = PaintBox1->Width() - ScrollBar2->Width();
  const int H = PaintBox1->Height() - ScrollBar1->Height();
  c.Pen.Color = clBtnShadow;
  c.MoveTo(0, 0);
  c.LineTo(0, H - 1);
  c.LineTo(W - 1, H - 1);
  c.MoveTo(0, 0);
  c.LineTo(W - 1, 0);
  c.LineTo(W - 1, H - 1);
  if (tipvisible) {
    const int T = StaticText2->Top();
    c.MoveTo(0, T - 1);
    c.LineTo(W - 1, T - 1);
  }
}

void TForm_Quorvik::windowBandStep(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::windowBandStep");
  TCanvas& c = *canvas;
  const int cx = windowcornerx + bandscrollx - scrollx, cy = windowcornery + bandscrolly - scrolly;
  const TColor wipe = pencolorfunc(clBtnFace, 1), band = pencolorfunc(clRed, 0);
  // The old end is held here until all four edges are done, as each wipe needs it. With the corner
  // at (10,10), moving the end from (50,40) to (60,45) wipes the right edge at x = 50 and draws it
  // at x = 60.
  const int ex = bandendx, ey = bandendy;
  // Each edge: wiped where it was, drawn where it is.
  auto edge = [&](int ax, int ay, int bx, int by, int nax, int nay, int nbx, int nby) {
    c.Pen.Color = wipe;
    c.MoveTo(ax, ay);
    c.LineTo(bx, by);
    c.Pen.Color = band;
    c.MoveTo(nax, nay);
    c.LineTo(nbx, nby);
  };
  edge(cx, cy, ex, cy, cx, cy, x, cy);  // top
  edge(cx, cy, cx, ey, cx, cy, cx, y);  // left
  edge(cx, ey, ex, ey, cx, y, x, y);    // bottom
  edge(ex, cy, ex, ey, x, cy, x, y);    // right
  bandendx = x;
  bandendy = y;
}

// Draws without wiping and leaves the band state alone, so the next move step still knows which
// image it has to wipe.
void TForm_Quorvik::linewindowcirclemousedrawfunc() {
  TRACE("TForm_Quorvik::linewindowcirclemousedrawfunc");
  TCanvas& c = *canvas;
  const int ex = bandendx, ey = bandendy;
  if (oriset && drawline && !copyseg) {
    c.Pen.Color = pencolorfunc(bandColour(*this), 0);
    c.MoveTo(bandstartx + bandscrollx - scrollx, bandstarty + bandscrolly - scrolly);
    c.LineTo(ex, ey);
  }
  if (windowBandWanted()) {
    const int cx = windowcornerx + bandscrollx - scrollx, cy = windowcornery + bandscrolly - scrolly;
    c.Pen.Color = pencolorfunc(clRed, 0);
    c.MoveTo(cx, cy);
    c.LineTo(ex, cy);
    c.MoveTo(cx, cy);
    c.LineTo(cx, ey);
    c.MoveTo(cx, ey);
    c.LineTo(ex, ey);
    c.MoveTo(ex, cy);
    c.LineTo(ex, ey);
  }
  if (oriset && drawcircle && bandradius != 0) {
    c.Pen.Color = pencolorfunc(bandColour(*this), 0);
    // The stored circle is in machine units with its centre set, so no scroll is applied here as
    // it is for the lines.
    drawBandCircle(bandcircle);
  }
}
