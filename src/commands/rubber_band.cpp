// The rubber band of the running command, redrawn after a repaint: the line
// from the last placed point, the selection window, or the circle being
// entered, shifted by the scroll since the band was started.
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"

void TForm_Quorvik::linewindowcirclemousedrawfunc() {
  TRACE("TForm_Quorvik::linewindowcirclemousedrawfunc");
  TCanvas& c = *canvas;
  const int dx = bandscrollx - scrollx, dy = bandscrolly - scrolly;
  const TColor saved = c.Pen.Color;
  c.Pen.Color = pencolorfunc(keepout ? clHighlight : clRed, 0);
  c.Pen.Style = psSolid;
  if (oriset && !drawcircle) {
    c.MoveTo(bandstartx + dx, bandstarty + dy);
    c.LineTo(bandendx + dx, bandendy + dy);
  } else if (winoriset) {
    const int x1 = windowcornerx + dx, y1 = windowcornery + dy, x2 = bandendx + dx, y2 = bandendy + dy;
    c.MoveTo(x1, y1);
    c.LineTo(x2, y1);
    c.LineTo(x2, y2);
    c.LineTo(x1, y2);
    c.LineTo(x1, y1);
  } else if (oriset && bandradius > 0) {
    const double pi = 3.14159265359;
    const double cx = bandstartx + dx, cy = bandstarty + dy;
    c.MoveTo(static_cast<int>(std::lround(cx + bandradius)), static_cast<int>(std::lround(cy)));
    for (int a = 1; a <= 360; ++a)
      c.LineTo(static_cast<int>(std::lround(cx + bandradius * std::cos(a * pi / 180.0))),
               static_cast<int>(std::lround(cy + bandradius * std::sin(a * pi / 180.0))));
  }
  c.Pen.Color = saved;
}
