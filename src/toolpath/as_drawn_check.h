#pragma once
// The last look at what an offset or a pocket made, before it is kept: the
// pieces are held to the outline they were made from as the user drew it,
// not as the rules before (the drawing made exact, the gaps closed, the
// stretches merged, the curves fitted, the ring trimmed) took it. Each of
// those rules is meant to keep a ring on its side and the tool's radius
// off the outline; a fault in any of them must show as a refusal the user
// is told of, never as a cut into the part.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "toolpath/pocket_loop.h"

namespace asdrawn {

class Sides;

enum class Fault {
  None,
  Near,       // a point nearer a piece of the outline as drawn than the tool allows
  OtherSide,  // a piece on the other side of the outline from the click
  Across,     // a piece across the outline
  Open,       // pieces that make no closed ring
};

struct Finding {
  Fault fault = Fault::None;
  double x = 0, y = 0;  // where (MachineUnit)
  explicit operator bool() const { return fault != Fault::None; }
};

// The outline a made ring or pass is held to.
struct Outline {
  // The lines and arcs of the store that the outline is drawn with.
  std::vector<int32_t> drawn;
  // The outline closed as the generator took it, which tells its sides;
  // empty for an open chain, which has none.
  std::vector<pocketloop::Element> loop;
  // The made pieces belong inside `loop` (else outside it).
  bool inside = false;
  // For each of `drawn`, the piece of `loop` that stands for it, or -1
  // where that is not known (then the nearest is taken); empty: none known.
  std::vector<int32_t> taken;
  // For each of `drawn` (empty: none), whether the made pieces were made to
  // keep the radius from it as drawn, not only from what the rules took
  // for it: its lying off `loop` is no miss of the drawing's own.
  std::vector<uint8_t> held;
  // For each of `drawn` (empty: none), whether it stands off the outline
  // the rules took (a chain hanging from one of its joints, a chord beside
  // one of its gaps), the made pieces to keep the radius from it as drawn:
  // it is allowed only the miss of its own joints, however far it or the
  // rest of the outline lies off what the rules took.
  std::vector<uint8_t> standsoff = {};
  // The outlines as drawn round about (none: not told), and how many of
  // them, odd (1) or even (0), a point on the pieces' side lies in: the
  // side told from the drawing alone, whatever the rules took `loop` and
  // `inside` to be.
  const Sides* sides = nullptr;
  int parity = -1;
  // The made pieces keep the radius from each piece as it is cut (asCut),
  // less no more than the drawing's own miss, the largest of its joints',
  // however far what the rules took lies from it: a contour pocket's ring
  // round a drawing. Otherwise they are held to the pieces as stored,
  // less what the rules took.
  bool ownMiss = false;
};

// How far the outline as drawn lies, at most, from the outline the rules
// took (`loop`): ends moved to meet, short pieces taken into joints, runs
// of chords fitted with arcs, each arc put through its own stored ends. A
// ring the rules made right keeps the tool's radius from what they took,
// so it comes no nearer what was drawn than the radius less this. Never
// more than the drawing tolerance, so that a rule which moves a piece
// farther is still caught. MachineUnit.
// `held`: see Outline; those pieces are passed over. So is a line taken
// cut back along itself by more than the tolerance (to where it crosses
// the line it meets, or to a gap closed along it): the stub left is a
// piece of the drawing the ring keeps clear of, not a miss; where `cut`
// is given, (*cut)[k] marks drawn[k] so.
double drawingMiss(const std::vector<pocketloop::Element>& drawn, const std::vector<int32_t>& taken,
                   const std::vector<pocketloop::Element>& loop, const std::vector<uint8_t>& held = {},
                   std::vector<uint8_t>* cut = nullptr);

// How far apart, at most, the ends of the drawn objects `drawn` lie where
// they meet within the drawing tolerance (an arc's ends taken both as
// stored and where its angles put them, a piece shorter than the
// tolerance taken as part of its joint): the rules that make the joints
// meet may move a piece by as much, inside the pass makers where the
// outline they hand on does not show it. Ends farther from every other end
// are loose, or cross another piece, and move nothing. MachineUnit.
double jointMiss(const std::vector<int32_t>& drawn);
// The same, piece by piece: for each of `drawn`, how far apart the ends lie
// at the joints it ends in, at most the drawing tolerance.
std::vector<double> jointMisses(const std::vector<int32_t>& drawn);
// How far apart the ends of `drawn` lie where they miss: of each stored end
// (and where an arc's angles put its ends), the nearest end of another
// piece, the farthest of those within the drawing tolerance. The drawing's
// own miss: no joint of it lies open wider, whatever a rule that ends a
// line where it crosses another moves.
double endsApart(const std::vector<int32_t>& drawn);

// A box round a piece.
struct Box {
  double x0, y0, x1, y1;
};

// What the check measures of a piece once: for a line, its length from
// end to end; for an arc, how far its stored ends lie off its circle.
struct Measures {
  double chord = 0, off = 0;
};

// Boxes by the cells of a grid they cover, so that a piece is held only to
// the pieces near it. A few boxes are read through instead, and their
// cells made only where the order they are met in matters.
class BoxGrid {
 public:
  // The boxes, each grown by `reach`.
  void build(const std::vector<Box>& boxes, double reach);
  // Calls visit(k) once for every box k that overlaps b.
  template <class Visit>
  void near(const Box& b, Visit&& visit) const;
  // The first box k that overlaps b, cell by cell, for which take(k) is
  // true; -1 for none.
  template <class Take>
  int64_t first(const Box& b, Take&& take) const;
  bool empty() const { return count_ == 0; }

 private:
  void makeCells() const;
  // Calls stop(k) for the boxes k that overlap b, cell by cell, until it
  // says to stop; whether it did.
  template <class Stop>
  bool walk(const Box& b, Stop&& stop) const;
  template <class Stop>
  bool readThrough(const Box& b, Stop&& stop) const;

  double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0, cell_ = 1;
  int nx_ = 0, ny_ = 0;
  uint32_t count_ = 0;
  std::vector<Box> boxes_;
  mutable bool cellsmade_ = false;
  mutable std::vector<uint32_t> first_, items_;
  mutable std::vector<uint32_t> seen_;
  mutable uint32_t stamp_ = 0;
};

// For each kind of pair of pieces (line or arc made, line or arc drawn),
// the way of telling them apart to try first.
using ApartOrder = std::array<uint8_t, 4>;

class Check {
 public:
  Check(Outline outline, double radius);
  // The first fault of the made pieces: a point nearer a piece as drawn
  // than the radius less three thousandths of a millimetre less the
  // drawing's own miss there (of that piece's joints, or of what the rules
  // took for the outline), or, for a closed outline, a piece across it or
  // on its other side.
  Finding of(const std::vector<pocketloop::Element>& made) const;
  // The nearest a made piece may come to the piece as drawn that misses
  // most (MachineUnit).
  double least() const;
  // The point of the outline as drawn nearest the fault found: where the
  // user is sent to look.
  planecurves::Pt placeOf(const Finding& f) const;

 private:
  void settle(bool regrid) const;
  bool leastsFor(const std::vector<double>& misses) const;
  bool nearDrawn(const pocketloop::Element& e, const Box& box, const Measures& of, planecurves::Pt& at) const;
  bool anyNearDrawn(const std::vector<pocketloop::Element>& made, const std::vector<Box>& boxes,
                    const std::vector<Measures>& measures) const;
  void sidesByBand() const;
  bool onItsSide(double x, double y) const;
  bool onItsSideAsDrawn(double x, double y) const;
  bool eachTakenAsDrawn();

  Outline outline_;
  // The radius less the rounding allowance: the least with no miss.
  double most_ = 0;
  // For each drawn piece, how far the ends of its own joints lie apart
  // (jointMiss), at most the tolerance.
  std::vector<double> joints_;
  // For each drawn piece, the least, once settled; before, the most it
  // may be. The least of them, and the most (the drawn pieces' grid
  // reaches so far).
  mutable std::vector<double> leasts_;
  mutable double least_ = 0, reach_ = 0;
  mutable bool settled_ = false;
  // Each drawn piece lies where the piece taken for it lies, or is held.
  bool eachHeld_ = false;
  std::vector<pocketloop::Element> drawn_;
  // The same as cut (asCut): what the made pieces are held to; the boxes,
  // measures and grid are of these.
  std::vector<pocketloop::Element> drawnheld_;
  std::vector<Box> drawnboxes_;
  std::vector<Measures> drawnmeasures_;
  mutable BoxGrid drawngrid_;
  // A ring offset outward is most often told apart from a drawn line by
  // the drawn piece's ends, from a drawn arc by the arc beside the made
  // line; an arc from an arc by the made arc's circle.
  mutable ApartOrder drawnorder_{1, 3, 1, 0};
  // The pieces of the loop that are not pieces as drawn (gaps closed,
  // ends moved): a made piece may cross these without coming near a piece
  // as drawn.
  std::vector<pocketloop::Element> taken_;
  std::vector<Box> takenboxes_;
  std::vector<Measures> takenmeasures_;
  BoxGrid takengrid_;
  mutable ApartOrder takenorder_{1, 3, 1, 0};
  std::vector<planecurves::Pt> polygon_;
  // The polygon's sides by the bands of y they span, so that a point's
  // side is told from the few in its band; made when more than a few
  // points have been asked about.
  mutable double band0_ = 0, bandh_ = 1;
  mutable std::vector<uint32_t> bandfirst_, bandsides_;
  mutable uint32_t asked_ = 0;
};

// Object i of the store (a line or an arc) as a piece, travelled from its
// first end, an arc turning as its angles say: what the user sees drawn.
pocketloop::Element pieceOf(int32_t i);

// Object i as it is drawn and cut: an arc by its centre, its radius and
// its angles, its ends where the angles put them. Its stored ends may lie
// off its circle by their rounding (a centre written to a coarser grid
// than the ends, a radius rounded to units, a ring's arc joined to the
// next a few units off its circle), and the arc is no nearer or farther
// for them: held to its stored ends, a made piece could come nearer the
// arc as cut by as much, or an arc made so could come as much nearer.
pocketloop::Element asCut(int32_t i);

// The made pieces that are no part of a closed ring: ring pieces meet end
// to end, each end at another's (or a whole circle at itself), and a
// piece left with a free end once such pieces are taken away, whatever it
// leads to, belongs to no ring. `stray[i]` marks made[i].
std::vector<uint8_t> strayPieces(const std::vector<pocketloop::Element>& made);

template <class Stop>
bool BoxGrid::readThrough(const Box& b, Stop&& stop) const {
  for (uint32_t p = 0; p < count_; ++p) {
    // All four sides told at once: one branch, which most boxes take.
    const Box& q = boxes_[p];
    if ((q.x0 > b.x1) | (b.x0 > q.x1) | (q.y0 > b.y1) | (b.y0 > q.y1)) continue;
    if (stop(p)) return true;
  }
  return false;
}

template <class Stop>
bool BoxGrid::walk(const Box& b, Stop&& stop) const {
  if (count_ == 0) return false;
  if (b.x1 < x0_ || b.y1 < y0_ || b.x0 > x1_ || b.y0 > y1_) return false;
  // One cell holds every box, in order.
  if (first_.empty()) return readThrough(b, stop);
  const auto cellOf = [](double v, double v0, double cell, int n) {
    const double k = (v - v0) / cell;
    return k <= 0 ? 0 : k >= n - 1 ? n - 1 : static_cast<int>(k);
  };
  const int i0 = cellOf(b.x0, x0_, cell_, nx_), i1 = cellOf(b.x1, x0_, cell_, nx_);
  const int j0 = cellOf(b.y0, y0_, cell_, ny_), j1 = cellOf(b.y1, y0_, cell_, ny_);
  const bool one = i0 == i1 && j0 == j1;
  if (!one && ++stamp_ == 0) std::fill(seen_.begin(), seen_.end(), 0), stamp_ = 1;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const size_t c = static_cast<size_t>(j) * nx_ + i;
      for (uint32_t k = first_[c]; k < first_[c + 1]; ++k) {
        const uint32_t p = items_[k];
        const Box& q = boxes_[p];
        if (q.x0 > b.x1 || b.x0 > q.x1 || q.y0 > b.y1 || b.y0 > q.y1) continue;
        if (!one) {
          if (seen_[p] == stamp_) continue;
          seen_[p] = stamp_;
        }
        if (stop(p)) return true;
      }
    }
  return false;
}

template <class Visit>
void BoxGrid::near(const Box& b, Visit&& visit) const {
  const auto all = [&](uint32_t p) {
    visit(p);
    return false;
  };
  if (cellsmade_) walk(b, all);
  else if (count_ > 0 && !(b.x1 < x0_ || b.y1 < y0_ || b.x0 > x1_ || b.y0 > y1_)) readThrough(b, all);
}

template <class Take>
int64_t BoxGrid::first(const Box& b, Take&& take) const {
  int64_t found = -1;
  const auto stop = [&](uint32_t p) {
    if (take(p)) found = p;
    return found >= 0;
  };
  if (!cellsmade_) {
    // Read through: where a box is taken, the cells tell which comes first.
    if (count_ == 0 || (b.x1 < x0_ || b.y1 < y0_ || b.x0 > x1_ || b.y0 > y1_) || !readThrough(b, stop)) return -1;
    found = -1;
    makeCells();
  }
  walk(b, stop);
  return found;
}

}  // namespace asdrawn
