#pragma once
// Measuring tool paths with an independent polygon library: paths are scaled
// by S polygon units per MachineUnit, so a unit's fraction still counts.
#include <polyclipping/clipper.hpp>

#include <cmath>

namespace clippermeasure {

using namespace ClipperLib;

constexpr double S = 8.0;  // polygon units per MachineUnit

inline IntPoint ip(double x, double y) { return IntPoint(std::llround(x * S), std::llround(y * S)); }

// The area an open path's round tool of radius `by` (MachineUnit) sweeps,
// its round parts within `fine` units.
inline Paths grownOpen(const Paths& paths, double by, double fine = 0.05) {
  ClipperOffset co(2.0, fine * S);
  for (const Path& p : paths) co.AddPath(p, jtRound, etOpenRound);
  Paths out;
  co.Execute(out, by * S);
  return out;
}

inline Paths grownClosed(const Paths& paths, double by, double fine = 0.05) {
  ClipperOffset co(2.0, fine * S);
  co.AddPaths(paths, jtRound, etClosedPolygon);
  Paths out;
  co.Execute(out, by * S);
  return out;
}

inline Paths clip(const Paths& a, const Paths& b, ClipType t) {
  Clipper c;
  c.AddPaths(a, ptSubject, true);
  c.AddPaths(b, ptClip, true);
  Paths out;
  c.Execute(t, out, pftNonZero, pftNonZero);
  return out;
}

// The area (MachineUnit²) the paths enclose, whichever way they run.
inline double areaOf(const Paths& ps) {
  double a = 0;
  for (const Path& p : ps) a += Area(p);
  return std::fabs(a) / (S * S);
}

}  // namespace clippermeasure
