#pragma once
// Which side of the outlines as drawn a point lies on, told from the drawn
// pieces alone: how many of them a ray from the point crosses, odd or
// even. The rules that close an outline's gaps, part it at its junctions
// and nest the outlines may go wrong; the pieces as drawn are what the
// part is, and a ring that lies on the wrong side of them cuts into it.
//
// Ends within the drawing tolerance of each other are taken as one point,
// so that a ray through a joint counts it once. A ray is trusted only
// where it passes no odd joint (a loose end, a gap's end, three pieces
// meeting) within the reach, the widest gap an outline is taken as closed
// across: a ray through a gap would miss the outline there. The side is
// told only where every trusted ray says the same.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "toolpath/plane_curves.h"

namespace asdrawn {

class Sides {
 public:
  // The drawn lines and arcs `pieces` (objects of the store); `joint`:
  // the drawing tolerance, `reach`: the widest gap closed (MachineUnit).
  Sides(const std::vector<int32_t>& pieces, double joint, double reach);
  // 1 where (x, y) lies in an odd number of the outlines as drawn, 0 in an
  // even number, -1 where the rays do not tell.
  int parity(double x, double y) const;

 private:
  struct Segment {
    planecurves::Pt a, b;
  };
  // The segments by bands of their extent across one direction of rays.
  struct Bands {
    planecurves::Pt along, across;
    double lo = 0, height = 1;
    std::vector<uint32_t> first, items;
    // The odd joints by where they lie across the rays.
    std::vector<std::pair<double, planecurves::Pt>> odd;
  };
  void addPiece(int32_t i, planecurves::Pt start, planecurves::Pt end);
  void makeBands(Bands& b) const;
  // The crossings of the rays from p along +along and -along, each -1
  // where the ray passes an odd joint within the reach.
  std::array<int, 2> crossings(const Bands& b, planecurves::Pt p) const;

  double joint_ = 0, reach_ = 0;
  std::vector<Segment> segments_;
  std::vector<planecurves::Pt> odd_;
  std::array<Bands, 4> bands_;
};

}  // namespace asdrawn
