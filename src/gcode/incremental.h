#pragma once
// Incremental cutting moves that never drift. The script says where each
// cut goes in whole MachineUnits; the G-code writes it as a displacement
// with six decimals. Rounded one by one, the displacements of a long chain
// add their rounding up and walk the tool off the drawing, so:
// - every word is the difference of two rounded absolute positions (the pen
//   below): the words of a chain add up to exactly where its last move ends;
// - where a curve leaves the tool is decided once, in whole units (the
//   steps below): the translators keep the tool's place with them and the
//   script writers measure the next line from there, so the first straight
//   cut or arc after a curve ends or turns exactly where the drawing says.
#include <cmath>
#include <cstdint>

// Where the G-code has put the tool, in millionths of the output unit, and
// the words of the next move as the difference of rounded positions.
class IncrementalPen {
 public:
  // The tool stands at (x, y) (output units), as a rapid or the start of a
  // job leaves it.
  void place(double x, double y) {
    x_ = micro(x, 0);
    y_ = micro(y, 0);
  }
  // The words of a move to (x, y); the tool then stands there. A position
  // that is not finite moves nothing on its axis.
  void moveTo(double x, double y, double& wx, double& wy) {
    const int64_t nx = micro(x, x_), ny = micro(y, y_);
    wx = static_cast<double>(nx - x_) / 1e6;
    wy = static_cast<double>(ny - y_) / 1e6;
    x_ = nx, y_ = ny;
  }
  // The offsets of (x, y) from the tool (a centre's words), the tool staying.
  void offsetTo(double x, double y, double& wx, double& wy) const {
    wx = static_cast<double>(micro(x, x_) - x_) / 1e6;
    wy = static_cast<double>(micro(y, y_) - y_) / 1e6;
  }
  // The absolute positions the moves are measured from move by (from -> to)
  // on each axis, the tool staying (a shift of the script's origin).
  void shift(double fromx, double fromy, double tox, double toy) {
    x_ += micro(tox, 0) - micro(fromx, 0);
    y_ += micro(toy, 0) - micro(fromy, 0);
  }

 private:
  // Beyond any machine's reach a position is not followed (no wrap-around).
  static int64_t micro(double v, int64_t otherwise) {
    return std::isfinite(v) && std::fabs(v) < 9e12 ? std::llround(v * 1e6) : otherwise;
  }
  int64_t x_ = 0, y_ = 0;
};

// Where a script line leaves the tool, from where it starts, in whole
// MachineUnits of the drawing's frame (before any mirroring of the output).
struct ScriptStep {
  int64_t dx = 0, dy = 0;
};

// An arc of radius r from the start (dx, dy) off its centre to the end
// angle a1 (1/3600 degree): its end on the circle, rounded half away from
// zero.
ScriptStep arcStep(int64_t dx, int64_t dy, int64_t r, int64_t a1);
// A rotated parabola from (x1, y1) to (x2, y2) of its own frame, turned by
// rot (1/3600 degree): the turned chord, rounded half away from zero.
ScriptStep rotatedParabolaStep(double x1, double y1, double x2, double y2, int64_t rot);

// Whether an arc is written as the straight move to its end rather than as
// G02/G03. A controller cuts an arc from its words alone: from where the
// tool stands round the centre to the end, the way the word turns, and the
// whole circle when the end is the start. The words hold the arc unless
// - it bulges off its chord by less than half the last decimal written:
//   at those decimals it is its chord;
// - they would have the controller turn half a turn more or less than the
//   arc does: an end rounded onto its start, or just past it the other
//   way, makes a sliver a whole circle through the part.
// A whole circle, its end at its start, keeps its arc. All in the words'
// frame and unit: (i, j) the centre and (x, y) the end, each from the
// start; `turn` the arc's own sweep in radians, counter-clockwise positive;
// `decimal` the last decimal written.
bool arcWrittenAsChord(double i, double j, double x, double y, double radius, double turn, double decimal);

// The centre an arc block is written about, made to hold both its ends. A
// controller cuts an arc round the circle about its centre through where
// the tool stands, and refuses one whose end lies off that circle by more
// than a few thousandths of a millimetre (or cuts a spiral to it). Where
// the end (x, y) lies farther than `tolerance` off it, the centre (i, j)
// moves to the nearest point as far from both ends: on the perpendicular
// through the middle of the chord, on the side it was, so the arc bulges
// the way it did; unless the arc would then leave its own circle by more
// than its end does (most of a turn between ends close together), or go
// round the old centre another number of times than the arc (an end
// straight in from the start). In the words' frame and unit, each from the
// start; `turn` the arc's sweep in radians.
void centreHoldingBothEnds(double& i, double& j, double x, double y, double turn, double tolerance);
// How far an arc block's end may lie off its circle (MachineUnit): the
// rounding of its centre and of its end to whole units of the store, well
// within what controllers allow.
constexpr double ARCENDSLACK = 2.0;

// How far the end (x, y) of an arc block lies off the circle about its
// centre (i, j) through its start; all from the start.
double endOffItsCircle(double i, double j, double x, double y);

// One block an arc is written as: its end (x, y) and its centre (i, j),
// each from where the block starts, in the words' frame and unit; a
// straight move to the end where `straight`.
struct ArcBlock {
  double x, y, i, j;
  bool straight;
};
// The most blocks one arc is written as.
constexpr int MAXARCBLOCKS = 32;
// The blocks an arc is written as, each with both its ends within
// `tolerance` of the circle about its centre, as written to `decimal`.
// Mostly one: the arc about the centre that holds both its ends
// (centreHoldingBothEnds), or its chord (arcWrittenAsChord). Where no one
// centre can, round most of a turn between ends that lie at different
// distances from it, or where the words of one block would turn the other
// way round a whole turn, the arc is cut in halves at the middle of its
// turn, on the way from the start's distance to the end's, and each half
// again as needed: each piece turns less, and a centre holding both its
// ends keeps near the arc. A piece shorter than the tolerance is its
// chord. Words as for centreHoldingBothEnds; `radius` is the arc's own.
// Returns how many blocks were filled.
int arcBlocks(double i, double j, double x, double y, double radius, double turn, double tolerance, double decimal,
              ArcBlock blocks[MAXARCBLOCKS]);
