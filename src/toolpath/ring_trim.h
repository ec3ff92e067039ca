#pragma once
// The ring of offsets round a closed contour, held to the region a round
// tool of the given radius reaches.
//
// The offsets of the pieces, joined corner to corner, are the ring the tool
// runs where it fits. Where a notch, a neck, a slot or a hole is narrower
// than the tool, or where two arcs meet at a cusp, the offsets of pieces on
// either side cross before their corner, or find no corner at all, and the
// ring would run on into the material or stay open. There the region the
// tool's centre may reach (every point on the ring's side at the radius or
// more from the contour) is the arbiter: it is worked out by an
// established polygon-offsetting library from the contour cut into fine
// chords, and the ring is made again of the stretches of the exact line
// and arc offsets that lie on its boundary, in the boundary's order. Two
// stretches that meet are joined where their offsets cross; two parted by a
// rounded corner of the region are joined at a sharp corner, as the offset
// engine joins them, wherever the lengthened offsets stay the radius from
// the contour and the corner is no cusp (two curves turning back on each
// other, drawn whole or in chords), and otherwise by the region's own
// rounding, an arc of the radius about the contour's corner.
#include <functional>
#include <vector>

#include "app/cadobject.h"
#include "toolpath/pocket_loop.h"

namespace ringtrim {

enum class Outcome {
  Kept,      // the ring as made keeps the radius from its contour all round
  Replaced,  // `ring` holds the ring made again from the region
  Nothing,   // the tool reaches nothing on that side, or no closed ring keeps the radius
};

// The other pieces as drawn a ring may come near, besides those it is held
// off (a piece of the outline the rules took as drawn, a corner piece
// dropped, another outline), and the drawing's own miss: how far apart its
// ends lie where they miss.
struct Around {
  std::vector<pocketloop::Element> pieces;
  double miss = 0;
};

// `ring`: the offsets as stored (an arc runs counter-clockwise from its
// begin angle to its end angle, from its first end to its second), one for
// each element of `contour` that has one, in the contour's order;
// `element[i]` is the index in `contour` of the element ring[i] offsets.
// `left`: the offsets lie on the left of the contour's travel. `drawn`:
// the pieces as drawn that the contour, made exact, stands for where it may
// stand off them; the ring keeps the radius from each, less the store's
// rounding and the miss of its own joints as drawn (`misses`, one for each
// of `drawn`; empty: the drawing tolerance for every one). A ring held off
// `drawn` by those misses is taken only where it brings none of `drawn`
// nor of `around` nearer than the radius less the store's rounding and the
// drawing's own miss, by more than the ring before did; `around` is asked
// only then.
Outcome trim(std::vector<CadObject>& ring, const std::vector<int>& element,
             const std::vector<pocketloop::Element>& contour, double radius, bool left,
             const std::vector<pocketloop::Element>& drawn = {}, const std::vector<double>& misses = {},
             const std::function<Around()>& around = {});

// Whether every piece of `ring` keeps the radius, less the store's
// rounding, from every element of `contour`.
bool keepsRadiusOf(const std::vector<CadObject>& ring, const std::vector<pocketloop::Element>& contour,
                   double radius);

}  // namespace ringtrim
