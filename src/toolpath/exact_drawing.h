#pragma once
// The drawing made exact: a working copy of the lines and arcs in which
// every joint is one point, read by the window offset, the fit question
// and the contour pocket, so that none of them meets ends that miss.
//
// Ends that lie within the drawing tolerance of each other (inclusive)
// make one joint. There the two pieces, each drawn on or cut back along
// its own line or circle, meet where they cross; where they do not cross
// that near (pieces nearly in line with a step between them, a line
// beside a circle), a short joining piece closes the gap and belongs to
// the joint. A run of pieces shorter than the tolerance whose outer ends
// lie within it of each other is a corner, not a piece: it is dropped and
// its neighbours meet where they cross; in a drawing whose ends all meet
// exactly, only where no piece of the run stands outside the corner so
// made by more than a stored end's rounding (else the run is kept as
// drawn: a ring rounding that corner would come that much nearer it, and
// such a drawing's rings may not). No piece is tilted, moved or bent:
// each stays on its own line or circle, save a line shorter than the
// tolerance, whose way its ends' miss can turn at will: it meets a longer
// neighbour on that one's line or circle, nearest its own end. A piece
// whose ends would pass each other in meeting their neighbours is
// dropped, and the neighbours meet. A joining piece never runs back along
// a line: the line is cut back to where the joining piece steps across.
// A run of lines about as short as the tolerance whose joints all miss (a
// curve drawn in fine chords) is followed piece by piece, not paired
// nearest first; its joints go halfway between their ends, evened out
// along the run, and a piece of it folding back on its neighbour is
// dropped. A long line meets such a run halfway too where the run's end
// lies off the line to the outside of the way the run bends.
// The drawing in the store is never changed.
#include <cstdint>
#include <vector>

#include "toolpath/pocket_loop.h"

namespace exactdrawing {

using pocketloop::Element;

// Moves the end of `a` (`aend`: its end as travelled, else its start) and
// the end of `b` to one point where the two cross within `tolerance` of
// both ends, each along its own line or circle, neither turned round.
// Failing a crossing, where they touch or run on along one line or circle
// within a rounding (`crossonly`: not so). False, and nothing moved, where
// they do not. Ends that already meet exactly stay when `keepexact`.
bool meet(Element& a, bool aend, Element& b, bool bend, double tolerance, bool keepexact, bool crossonly = false);

// A closed contour in travel order, made exact: pieces of no length and
// runs of corner pieces dropped, each joint one point, and joining pieces
// (the source of the piece before them) where neighbours do not cross
// within the tolerance, ends as drawn reaching the tolerance and a rounding
// more. A line and an arc meeting at a point a unit off its circle (as
// stored ends are) meet on it; two arcs meeting exactly stay as drawn.
std::vector<Element> exactLoop(const std::vector<Element>& loop);

// The pieces of a drawing in any order and either way round (each taken
// from its first end to its second), made exact. Ends that meet exactly
// are one joint; an end that meets none exactly makes one with the
// nearest end within the tolerance that meets none either, nearest pairs
// first, each with one other.
struct Drawing {
  // By piece given: its exact form (ends as given, first to second).
  std::vector<Element> pieces;
  // By piece given: 0 kept as given, 1 moved, 2 dropped (a corner piece).
  std::vector<uint8_t> state;
  // By piece given: the kept piece a dropped one is part of the joint of,
  // or -1.
  std::vector<int32_t> joint;
  // Joining pieces, each with the piece given before it in `after`.
  std::vector<Element> joins;
  std::vector<int32_t> after;
};
Drawing exactPieces(const std::vector<Element>& pieces);

}  // namespace exactdrawing
