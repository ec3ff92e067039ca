// Zig-zag pocket passes: back and forth along one axis, one tool radius
// apart, joined by steps along the inset edge, the last step shortened so
// that the closing pass lies on the far inset edge.
#include "toolpath/zigzag.h"

#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "toolpath/routing.h"

namespace {

struct Segment {
  int64_t x1, y1, x2, y2;
};

// The records of one variant, in machining order. Along the step axis the
// passes go from `start` toward `end` by R; along the pass axis they run
// between lo and hi.
std::vector<Segment> passes(bool vertical, bool increasing, bool firstforward, int64_t xmin, int64_t ymin,
                            int64_t xmax, int64_t ymax, int64_t R) {
  // Coordinates are 64-bit so that adding R to 32-bit limits cannot overflow. For a vertical run
  // over x 0 to 10 and y 0 to 20 with R = 3, the passes lie at x = 3, 6 and 7 between y = 3 and
  // 17: five segments, counting the two joining steps.
  std::vector<Segment> out;
  const int64_t lo = vertical ? ymin + R : xmin + R, hi = vertical ? ymax - R : xmax - R;
  const int64_t span = vertical ? ymax - ymin : xmax - xmin;
  const int64_t near = vertical ? xmin + R : ymin + R, far = vertical ? xmax - R : ymax - R;
  const int64_t dir = increasing ? 1 : -1;
  const auto add = [&](int64_t p1, int64_t a1, int64_t p2, int64_t a2) {
    // (p, a): p along the step axis, a along the pass axis.
    if (vertical) out.push_back({p1, a1, p2, a2});
    else out.push_back({a1, p1, a2, p2});
  };
  const auto beyond = [&](int64_t v) { return increasing ? v > far : v < near; };
  const int64_t target = increasing ? far : near;
  bool forward = firstforward;
  int64_t p = increasing ? near : far, q = 0;
  bool any = false;
  // With R at zero or below, p would not advance toward the far edge and the loop below would not
  // end.
  if (R <= 0) return out;
  while (increasing ? p <= far : p >= near) {
    // This tests the length along the pass axis; a zone too narrow along the step axis already
    // fails the loop condition, since near then exceeds far.
    if (span < 2 * R) break;
    if (forward) add(p, lo, p, hi);
    else add(p, hi, p, lo);
    const int64_t e = forward ? hi : lo;
    const bool last = beyond(p + dir * R);
    // A full step past the inset edge is cut to the edge: from 6 with R = 3 and far = 7, q is 7
    // rather than 9.
    q = last ? target : p + dir * R;
    add(p, e, q, e);
    any = true;
    if (last) break;
    forward = !forward;
    p += dir * R;
  }
  if (any) {
    // The loop leaves `forward` unflipped on its last turn, so the closing pass starts where the
    // last step ended and runs the opposite way to the pass before it.
    if (forward) add(q, hi, q, lo);
    else add(q, lo, q, hi);
  }
  return out;
}

}  // namespace

int32_t zigzagPocket(int variant, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t R) {
  TRACE("TForm_Quorvik::zigzagpocketfunc");
  TForm_Quorvik& f = *Form_Quorvik;
  if (variant < 1 || variant > 8) return 0;
  // The variant is decoded from v: below 4 the passes are vertical, even values step upward, and v
  // / 2 even starts from the low end. Variant 7 gives v = 6: horizontal passes stepping up in y,
  // the first running from xmax - R to xmin + R.
  const int v = variant - 1;
  const bool vertical = v < 4;
  const bool increasing = v % 2 == 0;
  const bool firstforward = (v / 2) % 2 == 0;
  const std::vector<Segment> segs = passes(vertical, increasing, firstforward, xmin, ymin, xmax, ymax, R);
  if (segs.empty()) return 0;
  // An oversized list is reported as MAXOBJECTS + 1, which keeps the narrowing to 32 bits
  // harmless.
  const int32_t count = segs.size() > static_cast<size_t>(MAXOBJECTS) ? MAXOBJECTS + 1 : static_cast<int32_t>(segs.size());
  // Each segment takes both an object and a rout element, so both stores are checked before the
  // first append and a refusal leaves no partial pocket.
  if (!roomFor(f.objnum, count, "objects") || !roomFor(f.tracecnt, count, "rout elements")) return -1;
  if (f.canvas) {
    f.canvas->Pen.Style = psSolid;
    f.canvas->Pen.Color = f.pencolorfunc(255, 0);
  }
  for (const Segment& s : segs) {
    // Fields not assigned below keep whatever the slot at objnum held.
    CadObject o = objects[f.objnum];
    o.x1 = static_cast<int32_t>(s.x1), o.y1 = static_cast<int32_t>(s.y1);
    o.x2 = static_cast<int32_t>(s.x2), o.y2 = static_cast<int32_t>(s.y2);
    o.kind = KindLine;
    o.diameter = f.drilldiameter;
    o.depth = f.depthofcut;
    o.attrnum = 0;
    appendRoutedObject(o);
  }
  return count;
}

// The zigzag members fix the variant and drop the result, so their callers cannot tell a refused
// zone from an empty one.
void TForm_Quorvik::zigzag1pocketfunc(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t R) {
  zigzagPocket(1, xmin, ymin, xmax, ymax, R);
}

void TForm_Quorvik::zigzag2pocketfunc(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t R) {
  zigzagPocket(2, xmin, ymin, xmax, ymax, R);
}

void TForm_Quorvik::zigzag3pocketfunc(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t R) {
  zigzagPocket(3, xmin, ymin, xmax, ymax, R);
}

void TForm_Quorvik::zigzag4pocketfunc(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t R) {
  zigzagPocket(4, xmin, ymin, xmax, ymax, R);
}

void TForm_Quorvik::zigzag5pocketfunc(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t R) {
  zigzagPocket(5, xmin, ymin, xmax, ymax, R);
}

void TForm_Quorvik::zigzag6pocketfunc(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t R) {
  zigzagPocket(6, xmin, ymin, xmax, ymax, R);
}

void TForm_Quorvik::zigzag7pocketfunc(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t R) {
  zigzagPocket(7, xmin, ymin, xmax, ymax, R);
}

// Variant 8 begins at (xmax - R, ymax - R), running toward lower x and stepping down in y.
void TForm_Quorvik::zigzag8pocketfunc(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t R) {
  zigzagPocket(8, xmin, ymin, xmax, ymax, R);
}
