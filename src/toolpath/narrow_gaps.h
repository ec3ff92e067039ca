#pragma once
// Outlines left open by a little more than the drawing tolerance.
//
// A corner left open by a tenth of a millimetre looks closed on the screen,
// and the user means it closed: cut as an open chain, its inside would be
// no inside, and the holes in it would be taken for parts. Where the gap is
// narrower than the tool's radius the outline is taken as closed across
// it; a gap wider than that but narrower than the tool is an opening the
// user may not have meant: it stays open, and is named.
//
// Only an outline's gap counts: two ends whose pieces, run on along their
// own line or circle, meet across the gap or within it (a corner left
// short, a side broken, lines that run past each other). Pieces lying side
// by side, as hatching, parallel strokes or a zigzag's legs do, are never
// joined across the space between them, however near.
#include <cstdint>
#include <vector>

#include "toolpath/pocket_loop.h"

namespace narrowgaps {

struct End {
  double x = 0, y = 0;
};

// Two loose ends (2k and 2k + 1 name the first and second end of piece k),
// how wide the drawing as drawn is open there (widthAsDrawn), whether the
// gap is left open (the ends as wide apart as the
// reach or wider, or a line across it would cross another outline), and
// whether the ends met in the drawing as drawn (a gap the drawing made
// exact left, which the drawing does not have).
struct Gap {
  int32_t a = -1, b = -1;
  double width = 0;
  bool open = false;
  bool asDrawn = false;
};

// Whether the pieces of ends `a` and `b` (numbered as in Gap), run on along
// their own line or circle from those ends by at most `runon`, or cut back
// along themselves, meet across the gap between the ends or within it; or
// go on one out of the other nearly in line, their ends abreast with a
// step sideways between them.
// `runOn`, when given, holds by end the piece drawn there (see closingGaps).
bool meetAcross(const std::vector<pocketloop::Element>& pieces, int32_t a, int32_t b, double runon,
                const std::vector<pocketloop::Element>& runOn = {});

// Where two lines that both stop short of their corner, at ends `a` and
// `b`, meet when each runs on along itself by at most `runon`: the corner
// they leave open. Closed through it rather than straight across, the
// outline is the one drawn closed, whatever the angle. False where either
// is an arc, where they run on nearly in line (a broken side, closed
// straight across), or where one would be cut back to meet the other.
bool cornerOf(const std::vector<pocketloop::Element>& pieces, int32_t a, int32_t b, double runon, End& at);

// Whether two ends of the drawing made exact, a gap apart, met in the
// drawing as drawn (`drawn`, each piece from its first end to its second):
// joined there through ends within the drawing tolerance of each other and
// pieces shorter than it, near the gap. Such a gap is of the exact
// drawing's making (a piece shorter than the tolerance left out between
// them), not the drawing's.
bool joinedAsDrawn(const std::vector<pocketloop::Element>& drawn, End a, End b);

// How wide the drawing as drawn (`drawn`) is open across the gap between
// the ends `a` and `b` of the drawing made exact: how far apart the
// nearest two drawn ends lie, one joined as drawn to each side (see
// joinedAsDrawn). Made exact, a joint may be moved, and a piece shorter
// than the tolerance beside it left out, so that the ends either side lie
// farther apart than the drawing is open. Their distance where no drawn
// end lies at either.
double widthAsDrawn(const std::vector<pocketloop::Element>& drawn, End a, End b);

// The outline gaps of a drawing made exact, given its pieces (each
// travelled from its first end to its second) and the drawing as drawn
// (`drawn`). An end is loose where no other end lies within the drawing
// tolerance of it. Loose ends less than `wide` apart whose pieces meet
// across the gap, or that met as drawn, are paired, the nearest pairs
// first, each end once; then loose ends of one chain whose lines run past
// each other, however far apart (they cross: the caller closes the outline
// at the crossing), and loose ends of lines of different chains that cross
// where each line's side ends, each run on past that corner by no more
// than its side is long (an outline sketched with its lines run on past
// its corners, every line a chain of its own). A pair is kept only where it closes a loop with the
// pieces and the other pairs kept, so that two chains joined end to end
// into a longer open one stay apart. Those as wide as `reach` or wider are
// open, and so are those whose line across would cross a piece of another
// outline (one joined to them neither through ends nor through the gaps
// kept). Nothing is worked out beyond the loose-end test where every end
// meets another. Where a piece stands for several drawn ones (a stretch of
// arcs offset as one, on a circle fitted through its ends), `runOn` holds
// by end (2k, 2k + 1) the drawn piece whose line or circle that end runs
// on along, travelled so that the end is its start (2k) or its end
// (2k + 1): whether two ends meet across a gap is the drawing's to say.
// Ends less than `reach` apart are paired too where their pieces meet
// with one cut back by up to the reach (an end moved off its corner
// sideways), or where one's piece is short beside the gap (a chord of a
// curve drawn in fine chords, its end moved off the joint: its way says
// nothing) and the chains they end, followed back a few gaps' widths, do
// not leave them side by side, nor are they the two ends of one chain
// shorter than the reach.
// Last, two loose ends less than `reach` apart, each the only unpaired
// one so near the other and the two not side by side, are paired whatever
// way their pieces run: nothing else could close the outline there.
// `unresolved`, when given, gets the loose ends no gap closes that lie
// less than `reach` from another loose end, the piece of either short
// beside the gap and the two not side by side: the outline is open there
// by less than the tool's radius, and no rule tells how it closes.
std::vector<Gap> closingGaps(const std::vector<pocketloop::Element>& pieces, double reach, double wide,
                             const std::vector<pocketloop::Element>& drawn = {},
                             const std::vector<pocketloop::Element>& runOn = {},
                             std::vector<int32_t>* unresolved = nullptr);

}  // namespace narrowgaps
