#pragma once
// Trimming the ring of offsets round a closed contour so that no part of it
// comes nearer the contour than the tool radius.
//
// The offsets of the pieces, joined corner to corner, are the ring the tool
// runs where it fits. Where a notch, a neck or a hole is narrower than the
// tool, the offsets of pieces on either side of it cross before their
// corner, and the ring runs on past the crossing into the material: there
// the ring is cut at every crossing, and every part of it that lies nearer
// the contour than the radius is dropped, which bridges the notch or parts
// the ring at the neck.
#include <vector>

#include "app/cadobject.h"
#include "toolpath/pocket_loop.h"

namespace ringtrim {

// The ring's lines and arcs (as stored: an arc runs counter-clockwise from
// its begin angle to its end angle, from its first end to its second)
// trimmed against the contour's elements at `radius`. True when parts were
// dropped and what is left closes, end to end, into loops (none when
// nothing is left): `ring` then holds it. False leaves `ring` as it was:
// nothing lies nearer than the radius, or what is left would not close.
bool trim(std::vector<CadObject>& ring, const std::vector<pocketloop::Element>& contour, double radius);

}  // namespace ringtrim
