#include "preview3d/rendering3d_form.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "app/startmessages.h"
#include "platform/ui.h"
#include "preview3d/drawplane.h"
#include "preview3d/edge_list.h"

FormOnDemand<TForm_3DRendering> Form_3DRendering;

TForm_3DRendering::TForm_3DRendering() : TForm("Form_3DRendering", false) {
  TRACE("TForm_3DRendering::TForm_3DRendering");
  SetCaption("3D Rendering");
  SetBounds(9, 44, 942, 638);
  SetColor(clBtnFace);
  Surface = new TPaintBox(this, "PaintBox1");
  Surface->SetBounds(0, 0, ClientWidth(), ClientHeight());
  Shape1 = new TPanel(this, "Shape1");
  Label1 = new TLabel(this, "Label1", "X (cm) :");
  Label2 = new TLabel(this, "Label2", "Y (cm) :");
  Image1 = new TImage(this, "Image1");
  Button1 = new TButton(this, "Button1", "Zoom In");
  Button2 = new TButton(this, "Button2", "Zoom Out");
  Button3 = new TButton(this, "Button3", "Rotate");
  Button4 = new TButton(this, "Button4", "Pan");
  Button5 = new TButton(this, "Button5", "Reset");
  for (TControl* c : {static_cast<TControl*>(Shape1), static_cast<TControl*>(Label1), static_cast<TControl*>(Label2),
                      static_cast<TControl*>(Image1), static_cast<TControl*>(Button1), static_cast<TControl*>(Button2),
                      static_cast<TControl*>(Button3), static_cast<TControl*>(Button4), static_cast<TControl*>(Button5)})
    c->SetVisible(false);

  Surface->OnMouseDown = guarded([this](TMouseButton b, TShiftState s, int x, int y) {
    Rendering3DOnMseDwnClkEvent(b, s, x, y);
  });
  Surface->OnMouseMove = guarded([this](TShiftState s, int x, int y) { Rendering3DMouseMove(s, x, y); });
  Surface->OnPaint = [this] { paintpicture(); };
  // A resized surface starts blank: the picture is copied onto it again.
  Surface->OnResize = [this] { picturechanged_ = true; };
  // The surface follows the window's size, so a click anywhere in an
  // enlarged window renders.
  OnResize = [this] { fitsurface(); };
  OnShow = guarded([this] { Rendering3DOnShowEvent(); });
  OnClose = guarded([this] { Rendering3DCloseEvent(); });
}

TForm_3DRendering::~TForm_3DRendering() = default;

bool TForm_3DRendering::obtainbuffers() {
  TRACE("TForm_3DRendering::obtainbuffers");
  if (render3dready) return true;
  try {
    scene.obtain();
    initializeclsobj();  // the outline lists
  } catch (const std::bad_alloc&) {
    releasebuffers();
    return false;
  }
  render3dready = 1;
  return true;
}

void TForm_3DRendering::releasebuffers() {
  TRACE("TForm_3DRendering::releasebuffers");
  scene.release();
  std::vector<CadObject>().swap(outlinetop);
  std::vector<CadObject>().swap(outlinefloor);
  std::vector<CadObject>().swap(outlinecorner);
  outlinetopcount = outlinefloorcount = outlinecornercount = 0;
  picture = Raster3d();
  terraces_[0].reset();
  terraces_[1].reset();
  render3dready = 0;
}

View3d TForm_3DRendering::currentview() {
  View3d v;
  const TForm_Quorvik& f = *Form_Quorvik;
  v.originx = f.originx, v.originy = f.originy, v.zoomfactor = f.zoomfactor;
  v.scrollx = f.scrollx, v.scrolly = f.scrolly;
  v.pixelspercm = f.pixelspercm;
  v.machtopix = conv.machtopix;
  v.matthick = matthick;
  const double unit = conv.imperial ? 2.54 : 1.0;
  v.workwidth = f.workareawidth * unit * f.pixelspercm;
  v.workheight = f.workareaheight * unit * f.pixelspercm;
  if (Form_3DRendering && Form_3DRendering->Surface) {
    v.picturewidth = Form_3DRendering->Surface->Width();
    v.pictureheight = Form_3DRendering->Surface->Height();
  }
  return v;
}

void TForm_3DRendering::Rendering3DOnMseDwnClkEvent(TMouseButton button, TShiftState, int, int) {
  TRACE("TForm_3DRendering::Rendering3DOnMseDwnClkEvent");
  if (button != mbLeft && button != mbRight) return;
  render(button == mbLeft);
}

void TForm_3DRendering::fitsurface() {
  if (!Visible()) return;  // a hidden window has no laid-out client area yet
  const int w = ClientWidth(), h = ClientHeight();
  if (w > 1 && h > 1 && (Surface->Width() != w || Surface->Height() != h)) Surface->SetBounds(0, 0, w, h);
}

void TForm_3DRendering::render(bool routs) {
  // Only the menu command shows the window, after obtaining the buffers.
  if (!render3dready) return;
  fitsurface();
  for (TControl* c : {static_cast<TControl*>(Shape1), static_cast<TControl*>(Label1), static_cast<TControl*>(Label2),
                      static_cast<TControl*>(Image1), static_cast<TControl*>(Button1), static_cast<TControl*>(Button2),
                      static_cast<TControl*>(Button3), static_cast<TControl*>(Button4), static_cast<TControl*>(Button5)})
    c->SetVisible(false);
  const TForm_Quorvik& f = *Form_Quorvik;
  using RegionOutcome = Preview3dModel::RegionOutcome;
  RegionOutcome region = RegionOutcome::Carved;
  try {
    initializeobj3dcube();
    initializeclsobj();
    // The carving works in the region vertex tables, which hold the region
    // that continuous drawing keeps to: only a drawing rendering that
    // carves a region of its own leaves a new one there.
    const RegionPolygons kept = regionpolygons;
    if (routs) carveRouts(::routs, f.tracecnt);
    else region = carveDrawing(objects, f.objnum, routedobj);
    if (routs || region == RegionOutcome::TooManyLines) regionpolygons = kept;
  } catch (const std::bad_alloc&) {
    // The grid stores the columns a rendering cuts: without memory for them
    // the picture shows the blank as far as it was carved.
    ui().MessageBox("Not enough memory for the 3D Rendering: close other programs and try again.",
                    MessageTable[MsgWarningCaption], MB_OK);
  }
  scene.defineprojplane();
  makedrawobject3d();
  scene.project3dpointonplane();
  scene.projectonplaneijvect();
  screenoffsetx = 150, screenoffsety = 100;
  picture.resize(Surface->Width(), Surface->Height(), clRed);
  // The cuts drawn whole; the material a cut leaves standing inside it is
  // drawn as a face of its own and counts as no cut.
  const int32_t drawn = drawplane(picture, scene, Form_Quorvik->scrollx, Form_Quorvik->scrolly);
  facesdrawn = 0;
  for (int32_t k = 1; k < drawn && k < MAXFACES; ++k) facesdrawn += scene.faceisland[k] == 0;
  picturechanged_ = true;
  Surface->Invalidate();
  if (region == RegionOutcome::TooManyLines)
    ui().MessageBox("The region inside the drawing's lines is not shown: the drawing has more than " +
                        std::to_string(REGIONVERTICES) +
                        " lines, and the 3D Rendering takes the region from at most that many. The cuts of the "
                        "objects are shown.",
                    MessageTable[MsgWarningCaption], MB_OK);
  if (region == RegionOutcome::NoClosedOutline) {
    static const char* const noOutline[3] = {
        "No closed outline was found: the drawing's lines do not join end to end around an area, so no region "
        "is taken out. The cuts of the objects are shown.",
        "Aucun contour fermé n'a été trouvé : les lignes du dessin ne se rejoignent pas bout à bout autour "
        "d'une surface, aucune région n'est donc enlevée. Les coupes des objets sont affichées.",
        "No se encontró ningún contorno cerrado: las líneas del dibujo no se unen extremo con extremo alrededor "
        "de un área, así que no se quita ninguna región. Se muestran los cortes de los objetos."};
    const int lang = f.languageselection >= 0 && f.languageselection <= 2 ? f.languageselection : 0;
    ui().MessageBox(noOutline[lang], MessageTable[MsgWarningCaption], MB_OK);
  }
}

void TForm_3DRendering::makedrawobject3d() {
  TRACE("TForm_3DRendering::makedrawobject3d");
  const View3d view = currentview();
  ::makedrawobject3d(*this, scene, view);
  if (steppedcut) {
    // A cut, of the routs or of the drawing, is drawn at its floor, its
    // shallowest depth; what lies deeper in it is carved again on a grid of
    // its own and drawn into that floor, terrace after terrace. Below the
    // blank's thickness everything is through.
    const int32_t through = static_cast<int32_t>(std::clamp(std::ceil(matthick * conv.cmtomach), 1.0, 2e9));
    try {
      const Preview3dModel* above = this;
      // Past the last terrace the picture keeps apart, only what goes
      // through the blank: the depths between merge with the last floor.
      for (int32_t k = 1; k <= MAXTERRACES + 1; ++k) {
        std::unique_ptr<Preview3dModel>& t = terraces_[k % 2];
        if (!t) t = std::make_unique<Preview3dModel>(cubecountx, cubecounty, cubecountz);
        t->initializeobj3dcube();
        if (!t->carveterrace(*above, *this, through, k > MAXTERRACES)) break;
        tracecontours(*t, *this, scene, view);
        above = t.get();
        if (!above->steppedcut) break;
      }
    } catch (const std::bad_alloc&) {
      // Without room for a terrace the cuts show at their floors.
      terraces_[0].reset();
      terraces_[1].reset();
    }
  }
  scene.nestedorder();
}

void TForm_3DRendering::paintpicture() {
  if (!picturechanged_ || picture.empty()) return;
  picturechanged_ = false;
  TImageCanvas& c = Surface->Canvas();
  const int w = std::min(c.Width(), picture.width()), h = std::min(c.Height(), picture.height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.SetPixel(x, y, picture.pixel(x, y));
}

void TForm_3DRendering::Rendering3DMouseMove(TShiftState, int x, int y) {
  TRACE("TForm_3DRendering::Rendering3DMouseMove");
  lastcursorx = cursorx, lastcursory = cursory;
  cursorx = x, cursory = y;
}

void TForm_3DRendering::Rendering3DClickEvent() { TRACE("TForm_3DRendering::Rendering3DClickEvent"); }

void TForm_3DRendering::Rendering3DOnShowEvent() { TRACE("TForm_3DRendering::Rendering3DOnShowEvent"); }

void TForm_3DRendering::Rendering3DCloseEvent() {
  TRACE("TForm_3DRendering::Rendering3DCloseEvent");
  Hide();
}
