#pragma once
// Removal of many objects at once, for the generators that replace their
// sources: the same result as removing them one by one from the top
// (objects, their per-object flags, their rout elements and the links
// above them), in one pass.
#include <cstdint>
#include <utility>
#include <vector>

#include "toolpath/pocket_loop.h"
#include "toolpath/toolpath_state.h"

// remove[i] = 1 removes object i.
void removeObjects(const std::vector<uint8_t>& remove);

namespace offsetwindow {

// The outline through a clicked piece as the window offset takes it, for
// the commands that cut beside one outline: the same exact drawing and the
// same decision which gaps close, so that an outline means one thing to
// every command.
struct Outline {
  bool closed = false;
  // In travel order, each joint one point; a piece's `source` is the drawn
  // object it stands for (a piece closing a gap or a joint stands with the
  // piece before it).
  std::vector<pocketloop::Element> loop;
  // The drawn objects of the outline.
  std::vector<int32_t> pieces;
  // The gaps closed in it, as the window offset's box names them.
  std::vector<ToolpathState::OffsetGap> gaps;
  // The drawn lines that run past one another, each cut back to where it
  // crosses the other (first end to second end, as drawn): their ends
  // beyond are no part of the loop.
  std::vector<std::pair<int32_t, pocketloop::Element>> cutback;
  // Open, by more than the tool's radius and less than its width: the gaps
  // at the ends of the chain clicked, or, where it goes round with other
  // chains through such gaps, every gap of that round, as the window
  // offset's box names them; and that round closed across its gaps (empty
  // where the chains do not go round).
  std::vector<ToolpathState::OffsetGap> opengaps;
  std::vector<pocketloop::Element> around;
};
// Of the marked lines and arcs, the outline through `clicked`, the click
// at (fx, fy) telling which of two outlines sharing the piece is meant.
// With `apart` (MachineUnit) wider than the tool, gaps up to that wide are
// taken as well, each left open: how far round an outline open wider than
// the window offset looks goes, and where it is open. The drawing and the
// marks are left as they were.
Outline outlineThrough(int32_t clicked, double fx, double fy, double apart = 0);

// A closed loop with each run of a curve written as many short arcs (as
// the window offset fits them) taken as fewer arcs fitted on its side
// `side` (+1: the left of the way the loop runs): no drawn arc lies beyond
// a fitted one on that side, none more than a few thousandths of a
// millimetre behind beyond the steps the drawing's own rounding makes.
// Other loops come back as they are.
std::vector<pocketloop::Element> fittedCurves(const std::vector<pocketloop::Element>& loop, int side);

}  // namespace offsetwindow
