// The project named on the command line is opened at the end of the first
// show, as File > Open would, without a dialog or a save prompt.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "app/startmessages.h"
#include "app/textfile.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "project/projectfile.h"

std::string QuorvikAttributeClass::removeQuote(const std::string& s) {
  TRACE("QuorvikAttributeClass::removeQuote");
  return s.size() <= 2 ? std::string() : s.substr(1, s.size() - 2);
}

void TForm_Quorvik::opencommandlineprojectfunc() {
  TRACE("TForm_Quorvik::opencommandlineprojectfunc");
  drawobject.NotInDrawingMode();
  std::string path = commandline;
  if (!path.empty() && path[0] == '"') path = attribute.removeQuote(path);
  if (path.empty()) return;

  // A damaged file, one too large, or one whose work area, thickness or
  // records no drawing can have, is refused before anything of it is read.
  // The window is not on the screen yet: what the user is told waits for
  // the timer to show it over the drawing.
  ProjectHeader header;
  long long bytes = 0;
  const ProjectFileCheck check = checkProjectFile(path, header, &bytes);
  std::FILE* f = check == ProjectFileCheck::Usable ? openTextFileForReading(path) : nullptr;
  if (check == ProjectFileCheck::CannotOpen || (check == ProjectFileCheck::Usable && !f)) {
    startupboxes.push_back(MessageTable[MsgFileNotOpen] + notOpenedText(path));
    return;
  }
  if (!f) {
    startupboxes.push_back(projectRefusedText(check, path, bytes));
    return;
  }

  attribute.PenStyleForDrawing();
  resetRecords(objects);
  resetRecords(routs);
  clearEntries(routedobj);
  clearEntries(routindex);
  drawline = drawpoint = drawcircle = drawarc = drawspline = eraseseg = copyseg = copysegsel = pasteseg = 0;
  breakseg = breaksegsel = mirrorseg = mirrorsegsel = rotateseg = routprof = routprofsemiauto = 0;
  mergesel = scalesel = modify = eraserout = protrusion = offsetauto = winchk = winoriset = zoomwin = 0;
  oriset = pt2set = snapon = 0;
  tracecnt = 0;
  originx = originy = drawnoriginx = drawnoriginy = 0.0;
  zoomfactor = drawnzoomfactor = 1.0;
  scrollx = scrolly = drawnscrollx = drawnscrolly = bandscrollx = bandscrolly = 0;
  scrollpending = 0;
  gridon = 0;
  gridstep = 10;
  snapnearest = snapgrid = snapvertex = snaptangent = snapintersection = 0;
  snapcenter = snapmidpoint = snapendpoint = 1;
  snapcentersaved = snapmidpointsaved = snapendpointsaved = 1;
  snapvertexsaved = snaptangentsaved = snappointsaved = 0;
  for (const char* n : {"Center1", "MidPoint1", "EndPoint1", "Segment1", "Duplicate1", "InputRotation1"})
    menuitem(n)->SetChecked(true);
  for (const char* n : {"Nearest1", "Grid2", "Vertex1", "Tangent1", "Point2", "Intersection1", "Window1",
                        "InputTranslation1", "Tangent2pts1"})
    menuitem(n)->SetChecked(false);
  inputrotation = 1;
  inputtranslation = 0;
  tangent2pts = 0;
  duplicate = 1;
  SetCaption("Quorvik : " + path);
  projectpath = path;

  objnum = 0;
  const ProjectReadReport report = readProjectFile(f, header);
  std::fclose(f);
  if (report.header) {
    applyProjectHeader(header);
    if (conv.metric) metricfunc();
    else imperialfunc();
  }
  for (std::string& note : projectReadNotes(report, path)) startupboxes.push_back(std::move(note));

  // The view of the file's work area, or, where that does not show the whole
  // drawing, the view that does, as File > Open and an import give it.
  originviewfunc();
  showdrawingfunc();
  // The loaded drawing is the saved state, and Undo cannot go back past it.
  takeSavedCopiesAndFillUndoRing();
}
