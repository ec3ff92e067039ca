// Every G02/G03 both writers put out starts and ends on the circle about
// its centre, within 0.004 mm, as a controller asks (GRBL stops the job
// with error 33 past 0.005 mm; LinuxCNC cuts a spiral), and the blocks of
// one script arc together still cut that arc: from its start to where the
// script leaves the tool, round its centre the way and as far as it turns,
// never farther off its circle than its own ends lie. Arcs of every sweep,
// tiny to whole, radii of 0.5 to 500 mm, the start off its circle by up to
// 0.02 mm either way; millimetres and inches, both handednesses and both
// axis assignments. The program is read back as a controller reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gcode/lathe_translator.h"
#include "gcode/milltranslator.h"
#include "gcode_support.h"
#include "support/gcode_moves.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double MM = 566.929133858;  // MachineUnit per millimetre
constexpr double ONCIRCLE = 0.004;    // mm
constexpr int64_t WHOLE = 1296000;    // a whole turn in 1/3600 degree

// The moves of a program in the plane of the arc, absolute millimetres:
// the first coordinate is X on the mill and Z on the lathe, so that G03
// turns counter-clockwise in both.
using gcodemoves::Move;
using gcodemoves::movesOf;

// One script arc: the start (dx, dy) off its centre, radius r, angles a0
// to a1 (MachineUnit, 1/3600 degree), on a writer and a setting.
struct Arc {
  int64_t dx, dy, r, a0, a1;
  bool lathe, inches, rightHanded, swapped;
};

std::string describe(const Arc& a) {
  char text[240];
  std::snprintf(text, sizeof text, "%s, %s, %s-handed%s: %lld %lld c %lld %lld %lld", a.lathe ? "lathe" : "mill",
                a.inches ? "inches" : "mm", a.rightHanded ? "right" : "left", a.swapped ? ", axes swapped" : "",
                static_cast<long long>(a.dx), static_cast<long long>(a.dy), static_cast<long long>(a.r),
                static_cast<long long>(a.a0), static_cast<long long>(a.a1));
  return text;
}

// The script's arc block: its start off the centre, radius and angles,
// then `tail` (the depth words the writer's script line carries).
std::string scriptArc(const Arc& a, const char* tail) {
  char arc[160];
  std::snprintf(arc, sizeof arc, "%lld %lld c %lld %lld %lld %s", static_cast<long long>(a.dx),
                static_cast<long long>(a.dy), static_cast<long long>(a.r), static_cast<long long>(a.a0),
                static_cast<long long>(a.a1), tail);
  return arc;
}

// The dialect words both writers share, set for the arc's setting.
template <typename Dialect>
Dialect dialectFor(const Arc& a) {
  Dialect d;
  d.linenumbers = false, d.metric = !a.inches, d.invertxwithy = a.swapped;
  d.coordinatesystem = a.rightHanded ? 0 : 1;
  return d;
}

std::string write(const Arc& a) {
  std::string out;
  if (a.lathe) {
    LatheDialect d = dialectFor<LatheDialect>(a);
    if (a.rightHanded) d.usert = [](int32_t t) { return -t; };
    translateLatheScript({"0 0 m 0", scriptArc(a, "0 0")}, d, out);
  } else {
    translateMillScript({"0 0 m", scriptArc(a, "0 0 0")}, dialectFor<MillDialect>(a), out);
  }
  return out;
}

// What is wrong with the blocks written for one arc, or "". The worst end
// off its circle and the most blocks an arc took are kept.
struct Worst {
  double off = 0;
  size_t blocks = 0;
};
std::string fault(const Arc& a, Worst& worst) {
  const std::string gcode = write(a);
  std::vector<Move> moves = movesOf(gcode, a.lathe ? "ZXKI" : "XYIJ");
  if (moves.empty()) return "no rapid:\n" + gcode;
  const double o[2] = {moves[0].to[0], moves[0].to[1]};
  moves.erase(moves.begin());
  worst.blocks = std::max(worst.blocks, moves.size());
  // The arc in the writer's plane, from the tool (mm): the script's frame,
  // mirrored on right-handed axes, its two axes exchanged where swapped.
  const double u = 1 / MM, turn0 = double(a.a1 - a.a0) / 3600 * PI / 180;
  const double t1 = double(a.a1) / 3600 * 3.14159265359 / 180;
  const double ex = std::round(a.r * std::cos(t1) - a.dx), ey = std::round(a.r * std::sin(t1) - a.dy);
  double c[2] = {-a.dx * u, -a.dy * u}, end[2] = {ex * u, ey * u}, turn = turn0;
  if (a.rightHanded) c[1] = -c[1], end[1] = -end[1], turn = -turn;
  if (a.swapped) std::swap(c[0], c[1]), std::swap(end[0], end[1]), turn = -turn;
  const double r0 = std::hypot(double(a.dx), double(a.dy)) * u, r = a.r * u, miss = std::fabs(r0 - r);
  const bool whole = a.r * (2 * PI - std::min(std::fabs(turn0), 2 * PI)) <= 2.0;
  // Along the blocks: each on its circle, none a whole circle but of a
  // whole arc; the path near the arc's circle, turning round its centre.
  double travel = 0, at[2] = {0, 0};
  std::string why;
  for (const Move& m : moves) {
    const double s[2] = {m.from[0] - o[0], m.from[1] - o[1]}, e[2] = {m.to[0] - o[0], m.to[1] - o[1]};
    if (m.motion < 1) return "a rapid within the arc: " + m.line;
    const double k[2] = {m.centre[0] - o[0], m.centre[1] - o[1]};
    double sweep = 0, rs = 0, re = 0, as = 0;
    if (m.motion >= 2) {
      rs = std::hypot(s[0] - k[0], s[1] - k[1]), re = std::hypot(e[0] - k[0], e[1] - k[1]);
      worst.off = std::max(worst.off, std::fabs(re - rs));
      if (std::fabs(re - rs) > ONCIRCLE) return "its end " + std::to_string(re - rs) + " mm off its circle: " + m.line;
      const bool still = m.from[0] == m.to[0] && m.from[1] == m.to[1];
      if (still && !whole) return "a whole circle for an arc of less: " + m.line;
      as = std::atan2(s[1] - k[1], s[0] - k[0]);
      sweep = std::atan2(e[1] - k[1], e[0] - k[0]) - as;
      if (m.motion == 3) sweep = sweep <= 0 ? sweep + 2 * PI : sweep;
      else sweep = sweep >= 0 ? sweep - 2 * PI : sweep;
      if (still) sweep = m.motion == 3 ? 2 * PI : -2 * PI;
    }
    constexpr int STEPS = 64;
    for (int n = 1; n <= STEPS; ++n) {
      const double f = double(n) / STEPS;
      double p[2] = {s[0] + (e[0] - s[0]) * f, s[1] + (e[1] - s[1]) * f};
      if (m.motion >= 2) {
        const double rr = rs + (re - rs) * f;
        p[0] = k[0] + rr * std::cos(as + sweep * f), p[1] = k[1] + rr * std::sin(as + sweep * f);
      }
      const double d = std::hypot(p[0] - c[0], p[1] - c[1]);
      if (d < std::min(r0, r) - miss - ONCIRCLE || d > std::max(r0, r) + miss + ONCIRCLE) {
        return "the cut passes " + std::to_string(d) + " mm from the centre, off its circle of " +
               std::to_string(r) + " mm: " + m.line;
      }
      const double q[2] = {at[0] - c[0], at[1] - c[1]}, w[2] = {p[0] - c[0], p[1] - c[1]};
      travel += std::atan2(q[0] * w[1] - q[1] * w[0], q[0] * w[0] + q[1] * w[1]);
      at[0] = p[0], at[1] = p[1];
    }
  }
  if (std::hypot(at[0] - end[0], at[1] - end[1]) > 2e-5)
    why = "ends at (" + std::to_string(at[0]) + ", " + std::to_string(at[1]) + "), not where the script puts it";
  else if (std::fabs(travel - turn) > (4 + 2 * miss * MM) / a.r)
    why = "turns " + std::to_string(travel * 180 / PI) + " degrees round its centre for " +
          std::to_string(turn * 180 / PI);
  return why.empty() ? why : why + "\n" + gcode;
}

TEST(ArcBlocksOnTheirCircles, EveryArcOfEverySweepRadiusAndMissIsWrittenOnItsCircles) {
  const double radii[] = {0.5, 1.3, 4, 12.7, 40, 150, 500};  // mm
  const int64_t sweeps[] = {1,      36,     3600,    36000,   162000,  324000,  486000,  647964,  648000,
                            648036, 972000, 1080000, 1188000, 1260000, 1292400, 1295640, 1295964, 1295996,
                            WHOLE};  // 1/3600 degree
  const double misses[] = {0, 0.001, -0.002, 0.0034, -0.0036, 0.0042, -0.005, 0.008, -0.012, 0.02, -0.02};  // mm
  const double starts[] = {0, 37.25, 123.4, 271.9, 180, 315.01};  // degrees
  int n = 0, faults = 0;
  Worst worst;
  for (const double radius : radii)
    for (const int64_t sweep : sweeps)
      for (const double miss : misses)
        for (const int sign : {1, -1})
          for (const bool lathe : {false, true})
            for (const bool inches : {false, true}) {
              const double start = starts[n % std::size(starts)];
              const int64_t a0 = std::llround(start * 3600), r = std::llround(radius * MM);
              const double s = (r + miss * MM), t = start * PI / 180;
              const Arc a{std::llround(s * std::cos(t)), std::llround(s * std::sin(t)), r, a0, a0 + sign * sweep,
                          lathe, inches, (n / 4) % 2 == 1, (n / 8) % 2 == 1};
              ++n;
              const std::string why = fault(a, worst);
              if (!why.empty() && ++faults <= 20) ADD_FAILURE() << describe(a) << ": " << why;
            }
  EXPECT_EQ(faults, 0) << "of " << n << " arcs";
  std::printf("[ arcs     ] %d arcs, ends off their circle <= %.6f mm, at most %zu blocks for one\n", n, worst.off,
              worst.blocks);
}

TEST(ArcBlocksOnTheirCircles, AnEndStraightInFromItsStartRoundMostOfATurnStillGoesRound) {
  // Round 359.9 degrees of a 0.5 mm radius from 4 units outside it, the
  // end lies on the line from the start to the centre: the centre as far
  // from both ends lies between them, and one block about it would cut a
  // circle 0.007 mm across instead of the arc.
  for (const bool lathe : {false, true})
    for (const bool inches : {false, true}) {
      Worst worst;
      const Arc a{287, 0, 283, 0, 1295640, lathe, inches, false, false};
      EXPECT_EQ(fault(a, worst), "") << describe(a);
    }
}

}  // namespace
