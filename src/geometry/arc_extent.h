#pragma once
// The box an arc of the store covers, for every command that takes a
// drawing's extent.
#include <cstdint>

#include "app/cadobject.h"

namespace geom {

struct ArcBox {
  int64_t xmin, ymin, xmax, ymax;
};

// The arc's end points and the points of its circle a quarter turn apart
// (straight across and down from its centre) that its angles pass over: a
// whole turn is its circle's box, a shallow arc of a large radius no more
// than its ends.
ArcBox arcExtent(const CadObject& arc);

}  // namespace geom
