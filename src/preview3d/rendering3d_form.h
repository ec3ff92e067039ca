#pragma once
#include <cstdint>

#include "platform/controls.h"
#include "preview3d/cube_grid.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_3DRendering : public TForm, public Preview3dModel {
 public:
  TForm_3DRendering();

  // Placement of the background picture drawn under the drawing: shown, and
  // its top-left corner in canvas pixels at scroll 0.
  uint8_t bgbitmaploaded = 0;  // loaded, waiting for the click that places it
  uint8_t bgbitmapshown = 0;
  int32_t bgbitmaporiginx = 0, bgbitmaporiginy = 0;

  // Area measurement of closed polygons (Wizard > Calculate Area): segments
  // picked, the first one, the sums of area and first moments so far, and
  // the centroid marker object (-1 while none was placed).
  int32_t areasegcount = 0, areafirstseg = 0;
  double areasum = 0, areamomentx = 0, areamomenty = 0;
  int32_t areamarkerobj = -1;
  int32_t areabaseobjnum = 0;  // objnum at the contour's first click: chords from here on
};
extern TForm_3DRendering* Form_3DRendering;
