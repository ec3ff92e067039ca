// The canvas mouse: a button press is dispatched by button; a move updates
// the readout, the bands and previews that follow the cursor, the distance to
// the nearest object (on which a click decides to pick) and the cursor shape.
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "preview3d/rendering3d_form.h"

CadObject bandcircle = emptyobject;

void TForm_Quorvik::leftClickToEngine(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::leftClickToEngine");
  MseDwnClkEventfunc(x, y);
}

void TForm_Quorvik::MseDwnClkEvent(TMouseButton button, TShiftState shift, int x, int y) {
  TRACE("TForm_Quorvik::MseDwnClkEvent");
  // The panel fields lie over the canvas: hiding and showing them again makes
  // the platform paint them over whatever the click will draw.
  if (objpropshown || Edit1->Visible()) {
    TEdit* fields[] = {Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9, Edit10,
                       Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20};
    const bool panel = Panel2->Visible();
    bool shown[19];
    for (int i = 0; i < 19; ++i) shown[i] = fields[i]->Visible();
    Panel2->SetVisible(false);
    for (TEdit* e : fields) e->SetVisible(false);
    Panel2->SetVisible(panel);
    for (int i = 0; i < 19; ++i) fields[i]->SetVisible(shown[i]);
  }
  newroutmark = 0;
  pressedWhereItIs(shift, x, y);
  if (button == mbLeft) leftClickToEngine(x, y);
  else if (button == mbMiddle) MseDwnClkEventObjPropfunc(x, y);
  else if (button == mbRight) EscKeyPressfunc(27);
}

// A press is judged where it is. Every step of a click reads what the last
// move left: the nearest object and its distance, the snap point, the far
// corner of a window. A press can come with no move to its point before it:
// the pointer moved while a message box held the input, or a touch landed
// there. The cursor is then brought to the pressed point first, as a move.
void TForm_Quorvik::pressedWhereItIs(TShiftState shift, int x, int y) {
  TRACE("TForm_Quorvik::pressedWhereItIs");
  if (x != mousex || y != mousey) MseMoved(shift, x, y);
}

void TForm_Quorvik::MseMoved(TShiftState, int x, int y) {
  TRACE("TForm_Quorvik::MseMoved");
  MseMovedfunc(x, y);
  compute.endofmousemove();
}

void TForm_Quorvik::MseMovedfunc(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::MseMovedfunc");
  previousmousex = mousex;
  previousmousey = mousey;
  mousex = x;
  mousey = y;
  const bool moved = x != previousmousex || y != previousmousey;
  const bool linefirst = oriset && drawline && !copyseg;
  if (menuitem("Continuous1")->Tag == 1 && moved && linefirst) {
    continuousDrawStep(x, y);
    return;
  }
  if (!moved && justcreated == 0 && !linefirst && !(oriset && drawcircle)) return;

  // The far corner of the work area, in client pixels before scrolling.
  const int32_t G = roundhalf((workwidthpixels - 1) - originx * zoomfactor);
  const int32_t I = roundhalf((workheightpixels - 1) - originy * zoomfactor);
  dragpreview = 0;
  uint8_t outside = 0;

  mergepreview = copyseg && drawline && mergesel && oriset && pasteseg;
  copypreview = copyseg && copysegsel && pasteseg && drawline && oriset;
  rotatepreview = rotateseg && mirrorsegsel && pasteseg && drawline && oriset;
  if (mergepreview || copypreview || rotatepreview) dragpreview = 1;

  if (G - scrollx < x || I - scrolly < y) outside = 1;
  else if (G - scrollx < previousmousex || I - scrolly < previousmousey) refocus = 1;

  // The background picture lies under every image of this move.
  const bool picture = Form_3DRendering != nullptr && Form_3DRendering->bgbitmapshown && bmpbackground != nullptr;
  auto drawPicture = [&] {
    canvas->Draw(Form_3DRendering->bgbitmaporiginx - scrollx, Form_3DRendering->bgbitmaporiginy - scrolly,
                 *bmpbackground);
  };
  if (picture && dragpreview) drawPicture();

  attribute.UpdateDisplayOfCursorPosition(x, y);

  if (oriset) {
    if (picture && !dragpreview) drawPicture();
    dragpreview = 1;
    if (drawline) lineBandStep(x, y);
    if (drawcircle) circleBandStep(x, y, outside, G, I);
  } else {
    bandradius = 0;
  }
  if (windowBandWanted()) {
    if (picture && !dragpreview) drawPicture();
    dragpreview = 1;
    windowBandStep(x, y);
  }

  if (mergepreview) MveMergeObjfunc(x, y);
  if (copypreview) MveCopyObjfunc(x, y);
  if (rotatepreview) MveRotateObjfunc(x, y);

  // Restore what the images crossed: wipe the last-drawn view, draw the
  // current one.
  if (dragpreview) {
    const uint8_t passes[2][2] = {{1, 0}, {0, 1}};
    for (const auto& p : passes) {
      erasepass = p[0];
      drawpass = p[1];
      if (showroutarrow) drawobject.DrawRoutingArrow(1);
      if (gridon) drawobject.Grid(gridstep, 1);
      drawobject.AllObjects();
    }
    erasepass = 1;
    drawpass = 1;
  }

  if (outside || mergepreview || copypreview || rotatepreview) attribute.UpdateFillExtArea();
  else attribute.UpdateBorder();

  compute.ClosestGridPoint(x, y, gridstep);

  const int32_t qx = conv.PixToMachDbl((x + scrollx) / zoomfactor + originx);
  const int32_t qy = conv.PixToMachDbl((y + scrolly) / zoomfactor + originy);
  auto toPixels = [&](double d) { return conv.MachToPix(roundhalf(truncint(d) * zoomfactor)); };
  nearestroutdistance = toPixels(compute.MinimumDistanceConsideringAllObjectsInclRout(qx, qy, 1));
  nearestroutobj = nearestobj;
  nearestdistance = toPixels(compute.MinimumDistanceConsideringAllObjects(qx, qy, 1));
  if (gridon && snapgrid) {
    const double dx = x - gridpointx, dy = y - gridpointy;
    const int32_t g = roundhalf(std::sqrt(dx * dx + dy * dy) * std::sqrt(zoomfactor));
    if (g < nearestdistance) nearestdistance = g;
  }

  if (nearestdistance < 10 && snapon) attribute.CursorTurnToCross();
  else attribute.CursorTurnToDrag();

  drawnzoomfactor = zoomfactor;
  drawnoriginx = originx;
  drawnoriginy = originy;
  drawnscrollx = scrollx;
  drawnscrolly = scrolly;

  canvas->Pen.Color = clGreen;
  if (marking1x >= 0) drawobject.Marking(marking1x, marking1y);
  if (marking2x >= 0) drawobject.Marking(marking2x, marking2y);
  canvas->Pen.Color = pencolorfunc(clRed, 0);
}
