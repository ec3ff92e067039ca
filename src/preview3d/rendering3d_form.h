#pragma once
#include <cstdint>
#include <memory>

#include "platform/controls.h"
#include "platform/form_on_demand.h"
#include "preview3d/cube_grid.h"
#include "preview3d/raster3d.h"
#include "preview3d/scene.h"

// The 3D preview window: a click renders the blank as the rout elements
// (left button) or the drawing (right button) would cut it. The picture is
// kept in an image the window owns and painted from it, so it survives
// being covered or resized.
class TForm_3DRendering : public TForm, public Preview3dModel {
 public:
  TForm_3DRendering();
  ~TForm_3DRendering() override;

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

  // The mouse in the window, and where it was before.
  int32_t cursorx = 0, cursory = 0, lastcursorx = 0, lastcursory = 0;
  // The buffers of the preview exist (obtained at the first use of the window).
  uint8_t render3dready = 0;
  int32_t screenoffsetx = 150, screenoffsety = 100;

  // What a rendering builds after the carving; its buffers come with the
  // first use.
  Preview3dScene scene;
  // The picture of the last rendering (empty before the first), and the
  // number of cuts whose faces it drew whole.
  Raster3d picture;
  int32_t facesdrawn = 0;

  TPaintBox* Surface = nullptr;
  // Controls of the layout that stay invisible.
  TPanel* Shape1 = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr;
  TImage* Image1 = nullptr;
  TButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr;

  // Obtains every buffer of the preview, all or none; false when memory is short.
  bool obtainbuffers();
  void releasebuffers();
  // The drawing surface takes the whole client area.
  void fitsurface();

  void Rendering3DOnMseDwnClkEvent(TMouseButton button, TShiftState shift, int x, int y);
  void Rendering3DMouseMove(TShiftState shift, int x, int y);
  void Rendering3DClickEvent();
  void Rendering3DOnShowEvent();
  void Rendering3DCloseEvent();

  // The traced grid as faces: the work-piece box, then one face per closed contour.
  void makedrawobject3d();
  // The main window's view that the picture follows.
  static View3d currentview();

 private:
  void render(bool routs);
  void paintpicture();
  bool picturechanged_ = false;
  // The grids of the terraces of the drawing rendering (see carveterrace):
  // each is carved from the one above it, so two serve every depth.
  std::unique_ptr<Preview3dModel> terraces_[2];
};
extern FormOnDemand<TForm_3DRendering> Form_3DRendering;
