// The clicks of the automatic contour offset and of the pockets: the focus
// click and the offset of a clicked object, the offset window, the circular
// and contour pockets and the zig-zag window. The offsets and passes
// themselves are made by the generators of the toolpath folder; these
// blocks refuse what must not be cut, convert the clicks and repaint.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/edit_helpers.h"
#include "engine/point_resolution.h"
#include "engine/selection.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "toolpath/joints.h"
#include "toolpath/offset_click.h"
#include "toolpath/pocket_form.h"
#include "toolpath/pocket_passes.h"
#include "toolpath/routing.h"
#include "toolpath/zigzag.h"

using namespace engine;

namespace {

void refuse(const char* message) {
  for (int i = 0; i < 3; ++i) ui().Beep();
  ui().ShowMessage(message);
}

// The click in drawing space, unrounded, and as the rounded machine point.
struct ClickPoint {
  double x = 0, y = 0;    // unrounded, MachineUnit
  double rx = 0, ry = 0;  // rounded half away from zero
};
ClickPoint clickedAt(const TForm_Quorvik& f, const ClickContext& c) {
  const ViewPoint v = clickView(f, c.x, c.y);
  const MachinePoint m = viewToMachine(v);
  return {v.x * conv.pixtomach, v.y * conv.pixtomach, static_cast<double>(m.x), static_cast<double>(m.y)};
}

// What the tool does not fit in says so: a pocket that made nothing (the
// offset window counts the contours it left without a ring in its own
// box). Otherwise only the export would tell, much later, that nothing is
// routed.
void sayToolTooWide(TForm_Quorvik& f) {
  ui().Beep();
  ui().MessageBox(f.addedMessage(563), MessageTable[554], MB_OK);
  refocus = 1;
}

// A width and a place (MachineUnit) as the gaps' boxes give them: as the
// status line shows places, in the settings' axes and origin, in
// centimetres or inches.
std::string gapWidth(double w) {
  const bool metric = conv.metric != 0;
  return FloatToStrF(w * (metric ? conv.machtocm : conv.machtoinch), 15, 4) + (metric ? " cm" : " in");
}
std::string gapPlace(TForm_Quorvik& f, double x, double y) {
  const bool metric = conv.metric != 0;
  const double unit = metric ? conv.machtocm : conv.machtoinch;
  const std::string name = metric ? " cm" : " in";
  return "X " + FloatToStrF(f.axistouserxdfunc(x * unit), 15, 3) + name + ", Y " +
         FloatToStrF(f.axistouserydfunc(y * unit), 15, 3) + name;
}

// The gaps the offset window found, each by how wide it is and where it
// lies. First those it closed, then those it left open (wider than the
// tool's radius, narrower than the tool): what lies inside such an outline
// was taken as a part of its own, which the user must know. Empty when it
// found none. `one` and `many` name the box for one closed gap and for
// several: the window offset's, or the contour pocket's. The pocket names
// an outline it left open in a box of its own (`open` false).
std::string closedGapsText(TForm_Quorvik& f, int32_t one = 590, int32_t many = 591, bool open = true) {
  std::string text;
  for (const bool left : {false, true}) {
    if (left && !open) break;
    std::vector<TForm_Quorvik::OffsetGap> gaps;
    for (const auto& g : f.offsetwindowgaps)
      if (g.open == left) gaps.push_back(g);
    if (gaps.empty()) continue;
    const int32_t single = left ? 594 : one, several = left ? 595 : many;
    if (!text.empty()) text += "\n\n";
    if (gaps.size() == 1) {
      text += f.addedMessage(single, {gapWidth(gaps[0].width), gapPlace(f, gaps[0].x, gaps[0].y)});
      continue;
    }
    // A drawing full of gaps names the first few; the box must fit the screen.
    constexpr size_t LISTED = 10;
    std::string list;
    for (size_t k = 0; k < gaps.size() && k < LISTED; ++k) {
      if (k) list += '\n';
      list += f.addedMessage(592, {gapWidth(gaps[k].width), gapPlace(f, gaps[k].x, gaps[k].y)});
    }
    if (gaps.size() > LISTED) list += "\n" + f.addedMessage(593, {std::to_string(gaps.size() - LISTED)});
    text += f.addedMessage(several, {std::to_string(gaps.size()), list});
  }
  return text;
}

// The rings the offset window made but did not keep, as they did not hold
// to their outlines as drawn, each outline by the place where it failed.
// Empty when it kept every ring.
std::string refusedRingsText(TForm_Quorvik& f) {
  const auto& refused = f.offsetwindowrefused;
  if (refused.empty()) return {};
  if (refused.size() == 1) return f.addedMessage(588, {gapPlace(f, refused[0].x, refused[0].y)});
  constexpr size_t LISTED = 10;
  std::string list;
  for (size_t k = 0; k < refused.size() && k < LISTED; ++k) list += (k ? "\n" : "") + gapPlace(f, refused[k].x, refused[k].y);
  if (refused.size() > LISTED) list += "\n" + f.addedMessage(593, {std::to_string(refused.size() - LISTED)});
  return f.addedMessage(589, {std::to_string(refused.size()), list});
}

// Of the lines in the window too short to be offset (`shortlines`, by
// index), those the drawing needs, marked. A line is left out only where
// leaving it out opens nothing: it is no longer than the drawing
// tolerance, and each of its ends meets exactly an end of a piece taken,
// so that the ends either side of it lie within the tolerance of each
// other and make one joint. Any other is taken: a chord of a curve whose
// joints miss, which the drawing made exact takes into its joint, and, of
// a run of such lines meeting end to end, enough that no two left out lie
// next to each other, where their gaps would add up to more than the
// tolerance. A line of no length closes nothing and is never taken.
void takeShortLinesThatClose(const std::vector<int32_t>& shortlines, int32_t n) {
  if (shortlines.empty()) return;
  const auto key = [](int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  };
  std::vector<uint64_t> ends;  // of the lines and arcs taken, sorted
  for (int32_t i = 0; i < n; ++i) {
    const CadObject& o = objects[i];
    if (selectedobj[i] && (o.kind == KindLine || o.kind == KindArc))
      ends.push_back(key(o.x1, o.y1)), ends.push_back(key(o.x2, o.y2));
  }
  std::sort(ends.begin(), ends.end());
  std::unordered_set<uint64_t> added;  // of the short lines taken so far
  const auto meetsTaken = [&](int32_t x, int32_t y) {
    return std::binary_search(ends.begin(), ends.end(), key(x, y)) || added.count(key(x, y)) > 0;
  };
  for (const int32_t i : shortlines) {
    const CadObject& o = objects[i];
    if (o.x1 == o.x2 && o.y1 == o.y2) continue;
    const double length = std::hypot(static_cast<double>(o.x2) - o.x1, static_cast<double>(o.y2) - o.y1);
    if (length <= offsetting::JOINTGAP && meetsTaken(o.x1, o.y1) && meetsTaken(o.x2, o.y2)) continue;
    selectedobj[i] = 1;
    added.insert(key(o.x1, o.y1)), added.insert(key(o.x2, o.y2));
  }
}

}  // namespace

BlockOutcome TForm_Quorvik::clickOffsetAutoFocusPoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickOffsetAutoFocusPoint");
  // Only a click whose point was taken by the line-point blocks marks the side.
  if (clickpointx < 0) return BlockOutcome::NotHandled;
  drawline = 0, copyseg = 0, copysegsel = 1;
  rotatecenterx = clickpointx, rotatecentery = clickpointy;
  offsetobj = nearestobj;
  offsetfocusclickx = c.x, offsetfocusclicky = c.y;
  StaticText4->SetCaption(MessageTable[505]);
  offsetside = 0, offsetprevside = 0;
  marking2x = marking2y = -1.0;
  setMarking(*this, 1, clickView(*this, c.x, c.y));
  repaintFull(*this);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickOffsetAutoSegment(ClickContext& c) {
  TRACE("TForm_Quorvik::clickOffsetAutoSegment");
  const int32_t p = nearestobj;
  if (!validObject(*this, p)) return BlockOutcome::NotHandled;
  const ClickPoint cp = clickedAt(*this, c);
  offsetsidepointx = cp.rx, offsetsidepointy = cp.ry;
  const int32_t kind = objects[p].kind;
  if (kind == KindSpline || kind == KindRotatedSpline) {
    offsetParabolaByClick(p, cp.rx, cp.ry);
    repaintFull(*this);
  } else {
    offsetautosegmentfunc(cp.rx, cp.ry, p, 0, 0);
  }
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickCircularPocket(ClickContext& c) {
  TRACE("TForm_Quorvik::clickCircularPocket");
  const int32_t p = nearestobj;
  if (!validObject(*this, p) || objects[p].kind != KindArc) return BlockOutcome::NotHandled;
  if (keepout) {
    refuse("Before executing the circular pocket,\nyou must un-select 'Keep Out of Routing'.\n"
           "Go to the menu |Option|->|Keep out of Routing|\nthen click to un-select.");
    return BlockOutcome::Done;
  }
  if (objects[p].depth <= -1) {
    refuse("You have selected a 'Keep Out of Routing' object.\nTo create the circular pocket, select an other\n"
           "object that is not a 'Keep Out of Routing' object\nor change the attribute of the current object.\n"
           "Go to |Edit|->|Attributes|.");
    return BlockOutcome::Done;
  }
  const ClickPoint cp = clickedAt(*this, c);
  const CadObject& a = objects[p];
  // The rout elements run against the arc when the click is nearer its
  // second end; on a full circle, when the click lies below its start.
  bool reverse = std::hypot(cp.x - a.x2, cp.y - a.y2) < std::hypot(cp.x - a.x1, cp.y - a.y1);
  if (a.x1 == a.x2 && a.y1 == a.y2) reverse = cp.y < a.y1;
  const PocketResult r = circularPocket(p, cp.rx, cp.ry, reverse, Form_Pocket ? Form_Pocket->circpockrngval : 0.0);
  if (r.toolwider) sayToolTooWide(*this);
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickContourPocket(ClickContext& c) {
  TRACE("TForm_Quorvik::clickContourPocket");
  const int32_t p = nearestobj;
  if (!validObject(*this, p)) return BlockOutcome::NotHandled;
  const int32_t kind = objects[p].kind;
  if (kind != KindLine && kind != KindArc && kind != KindSpline && kind != KindRotatedSpline)
    return BlockOutcome::NotHandled;
  if (keepout) {
    refuse("Before executing the contour pocket,\nyou must un-select 'Keep Out of Routing'.\n"
           "Go to the menu |Option|->|Keep out of Routing|\nthen click to un-select.");
    return BlockOutcome::Done;
  }
  if (objects[p].depth <= -1) {
    refuse("You have selected a 'Keep Out of Routing' object.\nTo create the contour pocket select an other\n"
           "object that is not a 'Keep Out of Routing' object\nor change the attribute of the current object.\n"
           "Go to |Edit|->|Attributes|.");
    return BlockOutcome::Done;
  }
  const PocketContour contour = selectPocketContour(p);
  if (contour.excluded) {
    ui().Beep();
    ui().ShowMessage("The contour selected includes\n'Keep Out of Routing' object(s),\n"
                     "these objects will be excluded\nwhen creating the contour pocket.");
  }
  const ClickPoint cp = clickedAt(*this, c);
  const PocketResult r = contourPocket(contour, cp.rx, cp.ry, Form_Pocket ? Form_Pocket->contpockrngval : 0.0);
  drawobject.NotInDrawingMode();
  // What the pocket says first, then, in the same box, the gaps it took
  // as closed.
  std::string text;
  // An outline open at several places names each: the first in the
  // sentence, the others after its place.
  std::string place = r.open ? gapPlace(*this, r.openx, r.openy) : "";
  for (const PocketResult::Gap& g : r.moregaps)
    place += "; " + addedMessage(592, {gapWidth(g.width), gapPlace(*this, g.x, g.y)});
  // A chain open nowhere (a lone line) has no gap to name.
  const bool gap = r.openwidth > 0;
  if (r.open && r.openinside) {
    text = gap ? addedMessage(598, {gapWidth(r.openwidth), place}) : addedMessage(600);
  } else if (r.open && r.uncut) {
    text = gap ? addedMessage(599, {gapWidth(r.openwidth), place, std::to_string(r.passes),
                                    gapWidth(r.cleared * conv.cmtomach)})
               : addedMessage(601, {std::to_string(r.passes), gapWidth(r.cleared * conv.cmtomach)});
    if (r.placed) text += "\n" + addedMessage(586, {std::to_string(r.passes + 1), gapPlace(*this, r.stopx, r.stopy)});
  } else if (r.toolwider) {
    text = addedMessage(563);
  } else if (r.uncut) {
    text = uncutPocketMessage(r, conv.metric != 0, r.placed ? gapPlace(*this, r.stopx, r.stopy) : std::string());
    // Where the ring that ended the pocket came too near a stroke drawn
    // beside its outline.
    if (const std::string refused = refusedRingsText(*this); !refused.empty()) text += "\n\n" + refused;
  }
  const std::string gaps = closedGapsText(*this, 596, 597, false);
  if (!gaps.empty()) text += (text.empty() ? "" : "\n\n") + gaps;
  if (!text.empty()) {
    ui().Beep();
    ui().MessageBox(text, r.toolwider ? MessageTable[554] : "Warning !", MB_OK);
    refocus = 1;
  }
  drawline = 0, copysegsel = 0, winoriset = 0;
  drawingPen(*this);
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickOffsetAutoWindow(ClickContext&) {
  TRACE("TForm_Quorvik::clickOffsetAutoWindow");
  waitsavedtip = StaticText4->Caption();
  StaticText4->SetCaption(WAITTEXT);
  std::fill_n(selectedobj, MAXOBJECTS, 0);
  std::fill_n(offsetdoneobj, MAXOBJECTS, 0);
  const SelectionWindow w = closeSelectionWindow(*this);
  // Too short to be offset: lines up to a tenth of the closing tolerance,
  // arcs up to a twentieth of it.
  double tw = std::min(drilldiameter * 0.25 * conv.cmtomach, 0.1 * conv.cmtomach);
  int32_t ti = roundhalf(tw);
  if (parabolaexportdeltax < ti) tw = ti = parabolaexportdeltax;
  const int32_t n = std::min(objnum, MAXOBJECTS);
  std::vector<int32_t> shortlines;
  for (int32_t i = 0; i < n; ++i) {
    const CadObject& o = objects[i];
    if (!objectInWindow(o, w)) continue;
    bool take = false;
    switch (o.kind) {
      case KindLine:
        take = std::hypot(static_cast<double>(o.x2) - o.x1, static_cast<double>(o.y2) - o.y1) > 0.1 * tw;
        if (!take) shortlines.push_back(i);
        break;
      case KindArc: take = o.radius > ti * 0.1 * 0.5; break;
      case KindSpline:
      case KindRotatedSpline: take = true; break;
      default: break;
    }
    if (take) selectedobj[i] = 1;
  }
  takeShortLinesThatClose(shortlines, n);
  const int32_t toowide = offsetautowindowfunc(0, 0, objnum, 0);
  // One box tells both what was closed and what was left without a ring.
  std::string text = closedGapsText(*this);
  if (toowide > 0) text += (text.empty() ? "" : "\n\n") + addedMessage(565, {std::to_string(toowide)});
  if (const std::string refused = refusedRingsText(*this); !refused.empty())
    text += (text.empty() ? "" : "\n\n") + refused;
  if (!text.empty()) {
    ui().Beep();
    ui().MessageBox(text, MessageTable[554], MB_OK);
    refocus = 1;
  }
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickZigZagPocketWindow(ClickContext&) {
  TRACE("TForm_Quorvik::clickZigZagPocketWindow");
  waitsavedtip = StaticText4->Caption();
  StaticText4->SetCaption(WAITTEXT);
  const SelectionWindow w = closeSelectionWindow(*this);
  const int32_t rz = truncint(drilldiameter * 0.5 * conv.cmtomach);
  int variant = 0;
  for (int i = 1; i <= 8 && Form_Pocket && variant == 0; ++i)
    if (Form_Pocket->RadioButton[i] && Form_Pocket->RadioButton[i]->Checked()) variant = i;
  // A window narrower than the tool in either direction holds no pass.
  if (variant > 0 && zigzagPocket(variant, w.xmin, w.ymin, w.xmax, w.ymax, rz) == 0) sayToolTooWide(*this);
  winoriset = 0;
  StaticText4->SetCaption("TIP : 'click to place FIRST point of ZIG-ZAG POCKET WINDOW'");
  repaintFull(*this);
  pushUndo();
  return BlockOutcome::Done;
}
