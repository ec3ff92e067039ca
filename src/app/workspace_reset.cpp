// The two workspace resets: the full one of File New and the imports, and
// the lighter one that File Open runs before it reads a project (which
// then shows the opened drawing with the same view as the full one).
#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "platform/controls.h"

namespace {
// The scroll bars show where the view is: back at their start with it (the
// view has taken their positions first, so their change events move nothing).
void keepScrollBarsWithTheView(TForm_Quorvik& f) {
  f.ScrollBar1->SetPosition(f.scrollx);
  f.ScrollBar2->SetPosition(f.scrolly);
}
}  // namespace

void TForm_Quorvik::varinitnewcadobjects(bool repaint) {
  TRACE("TForm_Quorvik::varinitnewcadobjects");
  resetworkspace(false);
  if (!repaint) return;
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
}

void TForm_Quorvik::varinitaroundreaddrawing() {
  TRACE("TForm_Quorvik::varinitaroundreaddrawing");
  // The reset runs with the counts of an empty workspace, as for File New,
  // and gives the drawing its counts back after.
  const int32_t keptobjnum = objnum, kepttracecnt = tracecnt;
  resetworkspace(true);
  objnum = keptobjnum;
  tracecnt = kepttracecnt;
}

void TForm_Quorvik::resetworkspace(bool keepdrawing) {
  drawobject.NotInDrawingMode();
  attribute.PenStyleForDrawing();

  objnum = 0;
  mergefirstobj = 0;
  mergefirstrout = 0;
  appendroutnext = -1;
  tracecnt = 0;
  nearestroutdistance = 1000000;
  std::fill_n(undoobjnum, 10, 0);
  std::fill_n(undotracecnt, 10, 0);

  drawline = drawpoint = drawcircle = drawarc = drawspline = eraseseg = copyseg = copysegsel = pasteseg = 0;
  breakseg = breaksegsel = mirrorseg = mirrorsegsel = rotateseg = routprof = routprofsemiauto = 0;
  mergesel = scalesel = modify = objpropshown = eraserout = protrusion = offsetauto = 0;
  winoriset = zoomwin = oriset = pt2set = 0;
  warned90 = warned95 = warned99 = 0;
  nearestroutobj = 0;
  propertiesobj = -1;

  enteredscale = 0.0;
  customworkwidth = customworkheight = 0.0;
  customdrilldiameter = 0.0;
  customdepthofcut = 0.0;

  showPropertiesPanel(false);
  projectpath.clear();

  if (keepdrawing) resetUndoAndSavedArrays();
  else resetWorkspaceArrays();

  undoslot = 0;
  marking1x = marking1y = marking2x = marking2y = -1.0;
  std::fill_n(zoomhist, 10, 1.0);
  std::fill_n(zoomhistx, 10, 0.0);
  std::fill_n(zoomhisty, 10, 0.0);
  zoomhistorycount = 0;

  mirrorobj = -1;
  clearEntries(selectedobj);
  clearEntries(lastopobj);
  clearEntries(redonewobj);
  std::fill_n(redoops, 5, 0);

  // Snaps: the check boxes wait until a command needs them; centre,
  // midpoint and end point snap are the start set.
  snapon = 0;
  for (int i = 0; i < 9; ++i) snapCheckBox(i)->SetEnabled(false);
  gridon = snaptangent = snapnearest = snapgrid = snapvertex = snappoint = snapintersection = 0;
  for (const char* n : {"Center1", "MidPoint1", "EndPoint1"}) menuitem(n)->SetChecked(true);
  snapcenter = snapmidpoint = snapendpoint = 1;
  snapcentersaved = snapmidpointsaved = snapendpointsaved = 1;
  snapvertexsaved = snaptangentsaved = snappointsaved = 0;

  duplicate = 1;
  inputrotation = 1;
  inputrotenter = 0;
  inputtransenter = 0;
  inputtranslation = 0;
  tangent2pts = 0;
  tipvisible = 1;
  menuitem("RoutElements1")->SetChecked(true);
  showrout = 1;
  menuitem("ShowRoutArrow1")->SetChecked(false);
  showroutarrow = 0;
  gridstep = 10;

  for (const char* n : {"Center1", "MidPoint1", "EndPoint1", "Segment1", "Duplicate1", "InputRotation1"})
    menuitem(n)->SetChecked(true);
  snapcenter = snapmidpoint = snapendpoint = 1;
  for (const char* n : {"Nearest1", "Grid2", "Vertex1", "Tangent1", "Point2", "Intersection1", "Window1",
                        "InputTranslation1", "Tangent2pts1"})
    menuitem(n)->SetChecked(false);
  winchk = 0;

  // The view every drawing comes in with: the corner of the work area that
  // holds the origin, at zoom 1 (it also sets the work area in pixels).
  drawnzoomfactor = 1.0;
  originviewfunc();
}

void TForm_Quorvik::varinitnewcadproject() {
  TRACE("TForm_Quorvik::varinitnewcadproject");
  attribute.PenStyleForDrawing();

  resetRecords(objects);
  resetRecords(routs);
  clearEntries(routedobj);
  clearEntries(routindex);
  clearEntries(selectedobj);

  drawline = drawpoint = drawcircle = drawarc = drawspline = eraseseg = copyseg = copysegsel = pasteseg = 0;
  breakseg = breaksegsel = mirrorseg = mirrorsegsel = rotateseg = routprof = routprofsemiauto = 0;
  tracecnt = 0;
  mergesel = scalesel = 0;
  inputrotation = 1;
  inputtranslation = 0;
  tangent2pts = 0;
  modify = eraserout = protrusion = offsetauto = winoriset = zoomwin = 0;

  originx = originy = drawnoriginx = drawnoriginy = 0.0;
  zoomfactor = drawnzoomfactor = 1.0;
  scrollx = scrolly = drawnscrollx = drawnscrolly = bandscrollx = bandscrolly = 0;
  scrollpending = 0;
  keepScrollBarsWithTheView(*this);
  oriset = pt2set = 0;

  for (TControl* c : std::initializer_list<TControl*>{StaticText2, StaticText3, StaticText4, StaticText5, Shape1, Shape2})
    c->Show();
  tipvisible = 1;

  offsetside = 0;
  offsetprevside = 0;
  offsetactive = 0;
  offsetvalue = 1.0;
  offsettoggle = 0;
  offsetobjindex = 0;
  offsetcount = 0;
  offsetchainopen = offsetjointoggle = 0;
  offsetfirstobj = offsetsegcount = 0;
  offsetfirstradius = 1.0;

  fullredraw = 0;
  StaticText4->SetCaption("TIP : 'select a MENU Command'");
}
