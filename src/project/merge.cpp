// File > Merge and the append of a drawing at an offset and scale: the
// objects, rout elements and rout links of a project file join the
// workspace, at the end or in front of everything, and become the merged
// set that merge placement moves.
#include "project/merge.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "display/drawobject.h"
#include "gcode/cnclink_flag.h"
#include "platform/ui.h"
#include "project/neighbours.h"
#include "project/project_commands.h"
#include "project/projectfile.h"

void readMergeFile(std::FILE* f, MergeFile& m, bool objectsonly) {
  TRACE("projectfile::readMergeFile");
  std::string line;
  // The header and the object-section marker say nothing a merge uses.
  if (!readTextLine(f, line) || !readTextLine(f, line)) return;
  int section = 0;  // 0 objects, 1 rout elements, 2 links
  while (readTextLine(f, line)) {
    const char* text = line.c_str();
    const int32_t value = leadingInt(text);
    const bool drawable = value >= KindSpline && value <= KindPoint;
    if (section == 2) {
      if (value == ENDMARKER) return;
      m.links.push_back(value);
      continue;
    }
    if (drawable) {
      std::vector<CadObject>& to = section == 0 ? m.objects : m.routs;
      ++(section == 0 ? m.objectsinfile : m.routsinfile);
      // One record more than the store holds is enough for the merge to be
      // refused; a huge file costs no more memory than that.
      if (static_cast<int32_t>(to.size()) > MAXOBJECTS) continue;
      CadObject rec = emptyobject;
      parseProjectRecordLine(text, value, rec);
      to.push_back(rec);
    } else if (section == 0 && value == ROUTSECTIONMARKER) {
      if (objectsonly) return;
      section = 1;
    } else if (section == 1 && value == ROUTLINKMARKER) {
      section = 2;
    }
  }
}

namespace {
int32_t scaled(double f, int32_t v) { return roundhalf(f * static_cast<double>(v)); }
}  // namespace

void transformMergeRecord(CadObject& o, double f, int32_t dx, int32_t dy) {
  TRACE("projectfile::transformMergeRecord");
  // Saturated like the scaling: a far point stays far instead of wrapping.
  auto shifted = [](int32_t v, int32_t d) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + d, INT32_MIN, INT32_MAX));
  };
  auto place = [&](int32_t& x, int32_t& y) {
    x = shifted(scaled(f, x), dx);
    y = shifted(scaled(f, y), dy);
  };
  switch (o.kind) {
    case KindPoint:
      place(o.x1, o.y1);
      o.x2 = o.x1, o.y2 = o.y1;
      break;
    case KindLine:
      place(o.x1, o.y1), place(o.x2, o.y2);
      break;
    case KindArc:
      place(o.x3, o.y3), place(o.x1, o.y1), place(o.x2, o.y2);
      o.radius = scaled(f, o.radius);
      break;
    case KindSpline: {
      // y = a x² + b x + c in the drawing's frame; scaled by f about the
      // origin and moved by (dx, dy) it stays a parabola of the same kind.
      const double a = o.coefa, b = o.coefb, c = o.coefc, ddx = dx;
      if (f == 0.0) break;
      o.coefa = a / f;
      o.coefb = b - 2.0 * a * ddx / f;
      o.coefc = a * ddx * ddx / f - b * ddx + f * c + dy;
      place(o.x1, o.y1), place(o.x3, o.y3), place(o.x2, o.y2);
      break;
    }
    case KindRotatedSpline:
      // Points and curve live in the parabola's own frame: the frame is
      // scaled, its origin (the two angle fields) scaled and moved, and its
      // rotation kept.
      if (f == 0.0) break;
      o.x1 = scaled(f, o.x1), o.y1 = scaled(f, o.y1);
      o.x3 = scaled(f, o.x3), o.y3 = scaled(f, o.y3);
      o.x2 = scaled(f, o.x2), o.y2 = scaled(f, o.y2);
      o.coefa = o.coefa / f;
      o.coefc = o.coefc * f;
      place(o.beginangle, o.endangle);
      break;
    default:
      break;
  }
}

namespace {
// The object side arrays that travel with their objects.
uint8_t* const* travellingMarks() {
  static uint8_t* marks[4];
  marks[0] = selectedobj, marks[1] = copyselobj, marks[2] = lastopobj, marks[3] = redonewobj;
  return marks;
}

// Makes room for n objects in front of the `count` existing ones.
void openObjectSlots(int32_t count, int32_t n) {
  if (n <= 0) return;
  std::memmove(objects + n, objects, sizeof(CadObject) * static_cast<size_t>(count));
  std::memmove(routedobj + n, routedobj, static_cast<size_t>(count));
  std::memmove(routindex + n, routindex, sizeof(int32_t) * static_cast<size_t>(count));
  for (int i = 0; i < 4; ++i) std::memmove(travellingMarks()[i] + n, travellingMarks()[i], static_cast<size_t>(count));
}
}  // namespace

bool insertMergeFile(TForm_Quorvik& form, const MergeFile& m, bool infront, int32_t& routsinserted, bool quiet) {
  TRACE("projectfile::insertMergeFile");
  const int32_t n = static_cast<int32_t>(m.objects.size());
  const int32_t r = static_cast<int32_t>(m.routs.size());
  routsinserted = 0;
  // The whole file or nothing: a half-merged drawing would leave links
  // naming rout elements that never came.
  if (!roomFor(form.objnum, n, "objects", quiet) || !roomFor(form.tracecnt, r, "rout elements", quiet)) return false;

  const int32_t obase = infront ? 0 : form.objnum;
  const int32_t rbase = infront ? 0 : form.tracecnt;
  if (infront) {
    openObjectSlots(form.objnum, n);
    std::memmove(routs + r, routs, sizeof(CadObject) * static_cast<size_t>(form.tracecnt));
    // The existing links follow their rout elements, which moved up by the
    // number of rout elements inserted (whatever links the file holds).
    for (int32_t i = n; i < form.objnum + n; ++i)
      if (routedobj[i] == 1) routindex[i] += r;
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t slot = obase + i;
    objects[slot] = m.objects[i];
    for (int k = 0; k < 4; ++k) travellingMarks()[k][slot] = 0;
    selectedobj[slot] = 1;
    // A link names one of the file's own rout elements, or none.
    const int32_t v = i < static_cast<int32_t>(m.links.size()) ? m.links[i] : -1;
    const bool routed = v >= 0 && v < r;
    routedobj[slot] = routed ? 1 : 0;
    routindex[slot] = routed ? rbase + v : -1;
  }
  for (int32_t j = 0; j < r; ++j) routs[rbase + j] = m.routs[j];
  form.objnum += n;
  form.tracecnt += r;
  routsinserted = r;
  return true;
}

namespace {
// The file to merge, open at its start, once it has passed the checks of
// File > Open (checksum, bounded lines and size, values a drawing can have);
// nullptr after the message when it cannot be opened, is damaged or too large.
// A name the user chose that is no file is told apart (a folder, a pipe or
// a device, a link to nothing); a library path the program made is not.
std::FILE* openCheckedMergeFile(const std::string& path, bool userchose) {
  ProjectHeader header;
  long long bytes = 0;
  const ProjectFileCheck check = checkProjectFile(path, header, &bytes);
  std::FILE* f = check == ProjectFileCheck::Usable ? openTextFileForReading(path) : nullptr;
  if (check == ProjectFileCheck::Damaged || check == ProjectFileCheck::TooLarge)
    ui().MessageBox(Form_Quorvik->projectRefusedText(check, path, bytes), MessageTable[213], MB_OK);
  else if (!f)
    ui().MessageBox(MessageTable[216] + (userchose ? Form_Quorvik->notOpenedText(path) : std::string()),
                    MessageTable[217], MB_OK);
  if (!f) refocus = 1;
  return f;
}
}  // namespace

void TForm_Quorvik::Merge1Click(TComponent*) {
  TRACE("TForm_Quorvik::Merge1Click");
  EscKeyPressfunc(27);
  appendroutnext = -1;
  std::fill(selectedobj, selectedobj + std::clamp(objnum, 0, MAXOBJECTS), uint8_t{0});
  drawobject.NotInDrawingMode();

  std::string path;
  if (!chooseProjectKeepingWorkspace(*this, OpenDialog2, path)) {
    projectRepaintFull();
    return;
  }
  refocus = 1;
  // The dialog's preview may still be on the canvas: a merge that stops
  // here shows the workspace again.
  std::FILE* f = openCheckedMergeFile(path, true);
  if (!f) {
    projectRepaintFull();
    return;
  }
  const int answer = ui().MessageBox(MessageTable[495], MessageTable[496], MB_YESNOCANCEL);
  refocus = 1;
  if (answer != IDYES && answer != IDNO) {
    std::fclose(f);
    projectRepaintFull();
    return;
  }
  mergefirstobj = objnum;
  mergefirstrout = tracecnt;
  MergeFile m;
  readMergeFile(f, m, false);
  std::fclose(f);
  refocus = 1;
  int32_t inserted = 0;
  if (!insertMergeFile(*this, m, answer == IDYES, inserted, true)) {
    // Nothing was merged: the box says how much the file holds against the
    // room left, and the drawing is still the one it was.
    ui().MessageBox(mergeRefusedText(m.objectsinfile, MAXOBJECTS - objnum, m.routsinfile, MAXOBJECTS - tracecnt),
                    MessageTable[213], MB_OK);
    refocus = 1;
    projectRepaintFull();
    return;
  }
  if (answer == IDYES && inserted > 0) appendroutnext = inserted;
  cnclinkpathsent = 0;
  mergefunc();
}

int32_t TForm_Quorvik::appendfunc(const std::string& filename, double scalepercent, int32_t insertbefore,
                                  uint8_t firstfile, int32_t routnext, int32_t offsetx, int32_t offsety,
                                  uint8_t notrouted) {
  TRACE("TForm_Quorvik::appendfunc");
  EscKeyPressfunc(27);
  const bool keptout = keepout && notrouted;
  if (firstfile) {
    appendroutnext = -1;
    std::fill(selectedobj, selectedobj + std::clamp(objnum, 0, MAXOBJECTS), uint8_t{0});
  }
  drawobject.NotInDrawingMode();
  refocus = 1;
  // A folder (the path of a character without a glyph names the font's
  // folder) reads as a file that is not there, not a corrupted one.
  std::FILE* f = openCheckedMergeFile(filename, false);
  if (!f) return 0;
  if (firstfile) {
    mergefirstobj = objnum;
    mergefirstrout = tracecnt;
  }
  const bool infront = insertbefore != 0;
  MergeFile m;
  readMergeFile(f, m, !infront && notrouted);
  std::fclose(f);
  refocus = 1;
  const double scale = scalepercent * 0.01;
  for (CadObject& o : m.objects) {
    transformMergeRecord(o, scale, offsetx, offsety);
    o.diameter = drilldiameter;
    o.depth = !infront && keptout ? KEEPOUTDEPTH : depthofcut;
  }
  for (CadObject& o : m.routs) {
    transformMergeRecord(o, scale, offsetx, offsety);
    o.diameter = drilldiameter;
    o.depth = depthofcut;
  }
  int32_t inserted = 0;
  if (!insertMergeFile(*this, m, infront, inserted)) return 0;
  // Everything inserted in front so far lies in slots 0 .. appendroutnext - 1.
  if (infront && inserted > 0) appendroutnext = (firstfile ? 0 : std::max(routnext, 0)) + inserted;
  return 1;
}
