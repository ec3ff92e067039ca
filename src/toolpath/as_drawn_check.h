#pragma once
// The last look at what an offset or a pocket made, before it is kept: the
// pieces are held to the outline they were made from as the user drew it,
// not as the rules before (the drawing made exact, the gaps closed, the
// stretches merged, the curves fitted, the ring trimmed) took it. Each of
// those rules is meant to keep a ring on its side and the tool's radius
// off the outline; a fault in any of them must show as a refusal the user
// is told of, never as a cut into the part.
#include <cstdint>
#include <vector>

#include "toolpath/pocket_loop.h"

namespace asdrawn {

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
};

// How far apart, at most, the ends of the outline's pieces lie where they
// meet within the drawing tolerance, an arc's ends taken both as stored
// and where its angles put them, a piece shorter than the tolerance taken
// as part of its joint: the drawing's own miss, by which the rules that
// make its joints meet may move a piece. Ends farther from every other end
// are loose or cross another piece, and move nothing.
double endMiss(const std::vector<int32_t>& drawn);

// A box round a piece.
struct Box {
  double x0, y0, x1, y1;
};

class Check {
 public:
  Check(Outline outline, double radius);
  // The first fault of the made pieces: a point nearer a piece as drawn
  // than the radius less three thousandths of a millimetre less the
  // drawing's own miss (at least the drawing tolerance), or, for a closed
  // outline, a piece across it or on its other side.
  Finding of(const std::vector<pocketloop::Element>& made) const;
  // The nearest a made piece may come to a piece as drawn (MachineUnit).
  double least() const { return least_; }
  // The point of the outline as drawn nearest the fault found: where the
  // user is sent to look.
  planecurves::Pt placeOf(const Finding& f) const;

 private:
  Finding nearer(const pocketloop::Element& m, const Box& mb, const pocketloop::Element& d, const Box& db,
                 double least, Fault fault) const;
  Finding against(const pocketloop::Element& m, const std::vector<pocketloop::Element>& pieces,
                  const std::vector<Box>& boxes, double least, Fault fault) const;
  bool onItsSide(double x, double y) const;

  Outline outline_;
  double least_ = 0, step_ = 1;
  std::vector<pocketloop::Element> drawn_;
  std::vector<Box> drawnboxes_, loopboxes_;
  std::vector<planecurves::Pt> polygon_;
  // The polygon's sides by the bands of y they span, so that a point's
  // side is told from the few in its band.
  double band0_ = 0, bandh_ = 1;
  std::vector<std::vector<uint32_t>> bands_;
};

// The made pieces that are no part of a closed ring: ring pieces meet end
// to end, each end at another's (or a whole circle at itself), and a
// piece left with a free end once such pieces are taken away, whatever it
// leads to, belongs to no ring. `stray[i]` marks made[i].
std::vector<uint8_t> strayPieces(const std::vector<pocketloop::Element>& made);

}  // namespace asdrawn
