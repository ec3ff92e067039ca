#pragma once
// The passes of the circular and contour pockets: successive offsets by the
// tool radius, each routed as soon as it is made. The click blocks do the
// keep-out refusals and the messages; these run headless, append through
// the capacity-checked helpers and stop, leaving every pass made routed,
// when the store is full (the capacity message has then been shown).
#include <cstdint>
#include <string>
#include <vector>

// What a pocket made: its rings or passes; false `complete` when the store
// ran out (the capacity message has been shown).
struct PocketResult {
  int32_t passes = 0;
  bool complete = true;
  // The passes ended before the inside was cleared (the next pass would
  // not close): `cleared` is the width cut from the contour, in cm.
  bool uncut = false;
  double cleared = 0.0;
  // Where an uncut pocket's next pass would have cut into the contour or
  // could not be closed, when a place is known (MachineUnit).
  bool placed = false;
  double stopx = 0, stopy = 0;
  // Why an uncut pocket's next pass was not made: it would have cut into
  // the contour, it would not close, the pass before it was too small by
  // the 1.25 tool radii rule, its offset came back empty though the inside
  // reaches deeper there, or the pocket had made its 1000 passes.
  enum class Stop { Refused, NotClosed, TooSmall, NotCleared, PassLimit };
  Stop why = Stop::Refused;
  // The passes are rings round the outside of the contour.
  bool around = false;
  // Nothing was made because the tool is wider than the pocket: no pass of
  // its width fits inside.
  bool toolwider = false;
  // The outline is open wider than the window offset closes, by
  // `openwidth` between its ends round (openx, openy) (MachineUnit; 0 for
  // a chain open nowhere, which encloses nothing): its inside was clicked
  // (nothing is cut), or passes were cut beside it, `uncut` when they
  // ended before the size.
  bool open = false, openinside = false;
  double openx = 0, openy = 0, openwidth = 0;
  // The other such gaps of the outline, each where it lies and how wide.
  struct Gap {
    double x = 0, y = 0, width = 0;
  };
  std::vector<Gap> moregaps;
};

// Concentric rings from arc `arc` toward the side of (refx, refy)
// (MachineUnit). `reverse` runs every rout element against the arc's
// direction. W is the donut size in cm (0 or less: none): the last ring is
// cut with the tool that ends the cut exactly at W. The clicked arc always
// stays. `passes` counts the rings made.
PocketResult circularPocket(int32_t arc, double refx, double refy, bool reverse, double W);

// The contour around a clicked object: the objects that touch it one after
// the other, marked in `selectedobj`. `excluded` when a keep-out object
// touched the contour (it is left out).
struct PocketContour {
  int32_t clicked = -1;
  bool excluded = false;
};
PocketContour selectPocketContour(int32_t clicked);

// Offset passes over the contour marked in `selectedobj` (parabolas are
// replaced by temporary lines for the passes and the lines go again),
// toward the side of the click (refx, refy). W is the pocket size in cm (0
// or less: until the contour stops shrinking or becomes too small). Returns
// the passes made.
PocketResult contourPocket(const PocketContour& contour, double refx, double refy, double W);
// The text the click shows for an uncut pocket; `place` names where it
// stopped, when it is known.
std::string uncutPocketMessage(const PocketResult& r, bool metric, const std::string& place = {});
