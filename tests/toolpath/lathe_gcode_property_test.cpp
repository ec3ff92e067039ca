// Lathe jobs held to the part through the G-code they export: each job is
// made by its click, exported for the lathe and read back move by move the
// way a controller runs it (absolute rapids, incremental cuts, arcs in the
// Z-X plane, millimetres or inches). Lathe X is the distance from the
// turning axis, Z the position along it.
// - Contour of revolution: no move, rapid or feed, enters the finished part
//   grown by what its pass must leave, and no rapid comes nearer the stock
//   than the clearance, unless it is leaving the material it has just cut;
//   with every axis setting and work origin, the part drawn on the side of
//   the turning axis where the work area lies (either side for the middle
//   origin), and the same moves measured from the first rapid's target
//   when the first rout location is there.
// - Cycles, with either axis setting and every work origin: a thread is cut
//   toward the axis from outside the stock and left away from it; drilling
//   and tapping stay on their line, on the axis or off it, and never rapid
//   deeper than drilled; a cut-off line feeds from outside down to the axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/numbers.h"
#include "arc_blocks.h"
#include "engine/engine_fixture.h"
#include "engine/point_resolution.h"
#include "geometry/convcl.h"
#include "support/files.h"
#include "lathe_values.h"
#include "toolpath/pocket_form.h"

namespace lathe_gcode_properties {

constexpr double CM = 5669.29133858;  // MachineUnits per cm
constexpr double MM = 10 / CM;        // mm per MachineUnit
constexpr double SLACK = 0.002;       // mm: about a MachineUnit of rounding
constexpr double PI = 3.14159265358979323846;

struct Pt {
  double z, x;  // mm
};

// One move of the tool, straight (arcs come as short straight pieces). A
// word is the spindle angle the move carries (0 when none).
struct Move {
  bool rapid;
  Pt from, to;
  double a = 0;
  bool first = false;  // the first move of the file: where it starts from is not known
};

// Reads lathe G-code as the controller runs it.
std::vector<Move> follow(const std::string& gcode) {
  std::vector<Move> out;
  double scale = 1;
  bool incremental = false, known = false;
  int motion = 0;
  Pt at{0, 0};
  std::istringstream in(gcode);
  std::string line;
  while (std::getline(in, line)) {
    bool hasx = false, hasz = false, dwell = false;
    double X = 0, Z = 0, I = 0, K = 0, A = 0;
    for (size_t i = 0; i < line.size();) {
      const char letter = line[i++];
      double v = 0;
      const auto r = std::from_chars(line.data() + i, line.data() + line.size(), v);
      if (r.ec != std::errc()) continue;
      i = r.ptr - line.data();
      switch (letter) {
        case 'G': {
          const int g = static_cast<int>(std::lround(v));
          if (g <= 3) motion = g;
          if (g == 4) dwell = true;
          if (g == 20) scale = 25.4;
          if (g == 21) scale = 1;
          if (g == 90) incremental = false;
          if (g == 91) incremental = true;
          break;
        }
        case 'X': X = v, hasx = true; break;
        case 'Z': Z = v, hasz = true; break;
        case 'I': I = v; break;
        case 'K': K = v; break;
        case 'A': A = v; break;
        default: break;
      }
    }
    if (dwell || (!hasx && !hasz)) continue;
    Pt to = at;
    if (hasx) to.x = incremental ? at.x + X * scale : X * scale;
    if (hasz) to.z = incremental ? at.z + Z * scale : Z * scale;
    if (motion <= 1) {
      Move m{motion == 0, at, to, A};
      m.first = !known;
      out.push_back(m);
    } else {
      // Centre offsets from the start; G03 turns from +Z toward +X.
      const Pt c{at.z + K * scale, at.x + I * scale};
      const double r = std::hypot(at.z - c.z, at.x - c.x);
      const double a0 = std::atan2(at.x - c.x, at.z - c.z), a1 = std::atan2(to.x - c.x, to.z - c.z);
      double sweep = motion == 3 ? std::fmod(a1 - a0 + 4 * PI, 2 * PI) : -std::fmod(a0 - a1 + 4 * PI, 2 * PI);
      if (std::fabs(sweep) < 1e-9) sweep = motion == 3 ? 2 * PI : -2 * PI;
      const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (PI / 360))));
      Pt p = at;
      for (int k = 1; k <= n; ++k) {
        const Pt q = k == n ? to : Pt{c.z + r * std::cos(a0 + sweep * k / n), c.x + r * std::sin(a0 + sweep * k / n)};
        out.push_back({false, p, q});
        p = q;
      }
    }
    at = to;
    known = true;
  }
  return out;
}

// Points along a move, `step` mm apart, both ends included.
std::vector<Pt> along(const Move& m, double step) {
  const double l = std::hypot(m.to.z - m.from.z, m.to.x - m.from.x);
  const int n = std::max(1, static_cast<int>(std::ceil(l / step)));
  std::vector<Pt> p;
  for (int k = 0; k <= n; ++k)
    p.push_back({m.from.z + (m.to.z - m.from.z) * k / n, m.from.x + (m.to.x - m.from.x) * k / n});
  return p;
}

double segDist(Pt p, Pt a, Pt b) {
  const double dz = b.z - a.z, dx = b.x - a.x, l2 = dz * dz + dx * dx;
  const double t = l2 == 0 ? 0 : std::clamp(((p.z - a.z) * dz + (p.x - a.x) * dx) / l2, 0.0, 1.0);
  return std::hypot(p.z - (a.z + t * dz), p.x - (a.x + t * dx));
}

// The finished part: under the profile, down to the axis. Its signed
// distance: negative inside.
struct Part {
  std::vector<Pt> poly;
  explicit Part(const std::vector<Pt>& profile) : poly(profile) {
    poly.push_back({profile.back().z, 0});
    poly.push_back({profile.front().z, 0});
  }
  double distance(Pt p) const {
    double d = 1e18;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const Pt a = poly[i], b = poly[j];
      d = std::min(d, segDist(p, a, b));
      if ((a.x > p.x) != (b.x > p.x) && p.z < a.z + (b.z - a.z) * (p.x - a.x) / (b.x - a.x)) inside = !inside;
    }
    return inside ? -d : d;
  }
};

// The stock as the passes leave it: the bar from one end of the profile to
// the other, up to the radius the first pass starts at, lowered wherever a
// cut has passed (and never below the finished part).
class Stock {
 public:
  Stock(double zmin, double zmax, double radius, const Part& part)
      : zmin_(zmin), zmax_(zmax), part_(part),
        // A length a rounding over a whole number of columns gets no sliver
        // of a column at its end that no cut would ever reach.
        h_(std::max<size_t>(1, static_cast<size_t>(std::ceil((zmax - zmin) / W - 0.05))), radius) {}
  void cut(Pt p) {
    if (p.z < zmin_ - 1e-9 || p.z > zmax_ + 1e-9) return;
    double& h = h_[column(p.z)];
    h = std::min(h, p.x);
  }
  double distance(Pt p, double within) const {
    double d = std::max(part_.distance(p), 0.0);
    const size_t a = column(std::max(zmin_, p.z - within)), b = column(std::min(zmax_, p.z + within));
    if (p.z + within < zmin_ || p.z - within > zmax_) return d;
    for (size_t i = a; i <= b; ++i) {
      const double z0 = zmin_ + i * W, z1 = std::min(zmax_, z0 + W);
      const double dz = std::max({0.0, z0 - p.z, p.z - z1}), dx = std::max(0.0, p.x - h_[i]);
      d = std::min(d, std::hypot(dz, dx));
    }
    return d;
  }

 private:
  static constexpr double W = 0.05;  // mm per column
  size_t column(double z) const {
    return static_cast<size_t>(std::clamp(std::floor((z - zmin_) / W), 0.0, double(h_.size() - 1)));
  }
  double zmin_, zmax_;
  const Part& part_;
  std::vector<double> h_;
};

struct Axes {
  uint8_t coordinatesystem;
  int32_t origin;
  const char* name;
};
const Axes SHIPPED{0, 1, "right-handed, origin bottom left"};
const Axes DEFAULTS{1, 0, "left-handed, origin top left"};

const Axes EVERYAXES[] = {{0, 0, "right-handed, top left"},   {0, 1, "right-handed, bottom left"},
                          {0, 2, "right-handed, middle"},     {0, 3, "right-handed, top right"},
                          {0, 4, "right-handed, bottom right"}, {1, 0, "left-handed, top left"},
                          {1, 1, "left-handed, bottom left"}, {1, 2, "left-handed, middle"},
                          {1, 3, "left-handed, top right"},   {1, 4, "left-handed, bottom right"}};

// The G-code file the lathe export writes for what the fixture holds.
std::string exportLathe(EngineFixture& x) {
  const std::string dir = makeScratchDir("lathe-gcode");
  x.user->files = {dir + "/job.rs", dir + "/job.nc"};
  x.user->answers = {IDOK, IDYES, IDYES};
  x.f.Export2Click();
  return readFileText(dir + "/job.nc");
}

struct Verdict {
  std::string gcode;
  int passes = 0;
  double worst = 1e18;       // least margin of a feed to the part grown by what its pass leaves, mm
  double rapidworst = 1e18;  // least margin of a rapid to what the clearance asks, mm
  int intopart = 0;          // points of moves inside the finished part
  std::string where;         // the first move found wrong
  std::vector<std::string> boxes;
  std::vector<Move> moves;  // as followed, the side's X made positive
  double unreached = 0;     // the farthest any point of the profile lies from every feed, mm
  std::string unreachedat;  // where that point lies
};

// A point of a profile, in user millimetres (or `unit`s): z along the axis,
// x the distance from it. `arc`: reached from the point before by the
// shorter arc about (cz, cx).
struct Node {
  double z, x;
  bool arc = false;
  double cz = 0, cx = 0;
};

// Where a profile is clicked, in the nodes' units, and at what zoom (a
// finer zoom puts a pixel on each of a curve's short lines).
struct ClickAt {
  double z, x;
  double zoom = 1;
};

// A profile drawn at the drawing's x (`unit` MachineUnits each), y on the
// given side of the turning axis (+1 where the user's Y is positive),
// turned by the contour of revolution clicked next to its first point (or
// `at`), exported and followed. The moves are read with the side's X made
// positive, Z along the axis as the G-code has it. With `seen`, a job whose
// G-code was judged before gets that verdict again.
// The job itself: the profile as the G-code should cut it (mm, the side's
// X made positive), what the click said, and the G-code.
struct Turned {
  std::vector<Pt> profile;
  std::vector<std::string> boxes;
  std::string gcode;
};

Turned turnedJob(const std::vector<Node>& nodes, double unit, LatheValues v, Axes a, bool inches, int side,
                 int32_t firstroutlocation, const ClickAt* at) {
  EngineFixture x;
  if (inches) x.f.imperialfunc();
  x.f.coordinatesystem = a.coordinatesystem, x.f.workspaceorigin = a.origin;
  x.f.firstroutlocation = firstroutlocation;
  useLatheValues(v);
  x.set({&ModeFlags::offsetauto});
  std::vector<std::pair<int, int>> stored;
  std::vector<std::pair<size_t, CadObject>> arcs;
  std::vector<Pt> profile;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    const int sx = roundhalf(n.z * unit), sy = roundhalf(n.x * unit);
    stored.push_back({sx, x.f.usertoaxisyfunc(side * sy)});
    // Where the G-code puts the point: the export's own conversion.
    const Pt at{x.f.axistouserxmdfunc(sx) * MM, side * x.f.axistouserymdfunc(stored.back().second) * MM};
    if (!n.arc) {
      profile.push_back(at);
      continue;
    }
    // The arc as drawn: its record, and its points every half degree.
    const int cx = roundhalf(n.cz * unit), cy = x.f.usertoaxisyfunc(side * roundhalf(n.cx * unit));
    const auto [px, py] = stored[i - 1];
    const double a0 = std::atan2(py - cy, px - cx), a1 = std::atan2(stored[i].second - cy, sx - cx);
    const double d = std::remainder(a1 - a0, 2 * PI);
    const double b = d > 0 ? a0 : a1, deg = 180 / PI * 3600;
    const int begin = static_cast<int>(std::lround(std::fmod(b + 2 * PI, 2 * PI) * deg));
    CadObject arc = makeArc(cx, cy, roundhalf(std::hypot(px - cx, py - cy)), begin,
                            begin + static_cast<int>(std::lround(std::fabs(d) * deg)));
    const std::pair<int, int> from = d > 0 ? stored[i - 1] : stored[i], to = d > 0 ? stored[i] : stored[i - 1];
    arc.x1 = from.first, arc.y1 = from.second, arc.x2 = to.first, arc.y2 = to.second;
    arcs.push_back({i, arc});
    // Its points as its record has them, in the direction it is turned: the
    // circle of its whole radius between its angles, then its stored end
    // (whole units leave the ends a fraction of a unit off that circle).
    const double t0 = (d > 0 ? arc.beginangle : arc.endangle) / deg, t1 = (d > 0 ? arc.endangle : arc.beginangle) / deg;
    for (int k = 0; k <= 180; ++k) {
      const double t = t0 + (t1 - t0) * k / 180;
      const double mx = cx + arc.radius * std::cos(t), my = cy + arc.radius * std::sin(t);
      profile.push_back({x.f.axistouserxmdfunc(mx) * MM, side * x.f.axistouserymdfunc(my) * MM});
    }
    profile.push_back(at);
  }
  for (size_t i = 1; i < stored.size(); ++i) {
    if (nodes[i].arc) {
      for (const auto& [k, arc] : arcs)
        if (k == i) x.add(arc);
      continue;
    }
    x.add(makeLine(stored[i - 1].first, stored[i - 1].second, stored[i].first, stored[i].second));
  }
  double kx = stored[0].first + (stored[1].first - stored[0].first) * 0.05;
  double ky = stored[0].second + (stored[1].second - stored[0].second) * 0.05;
  if (at) {
    kx = at->z * unit, ky = x.f.usertoaxisyfunc(side * roundhalf(at->x * unit));
    x.f.zoomfactor = at->zoom;
  }
  const auto pixel = [&](double m, double origin, int32_t scroll) {
    return static_cast<int>(std::lround((m / conv.pixtomach - origin) * x.f.zoomfactor - scroll));
  };
  x.click(pixel(kx, x.f.originx, x.f.scrollx), pixel(ky, x.f.originy, x.f.scrolly));
  Turned job;
  job.profile = std::move(profile);
  job.boxes = x.user->boxes();
  job.gcode = exportLathe(x);
  return job;
}

Verdict turn(const std::vector<Node>& nodes, double unit, LatheValues v, Axes a, bool inches = false, int side = 1,
             int32_t firstroutlocation = 3, const ClickAt* at = nullptr,
             std::map<std::string, Verdict>* seen = nullptr) {
  Turned job = turnedJob(nodes, unit, v, a, inches, side, firstroutlocation, at);
  const std::vector<Pt>& profile = job.profile;
  Verdict out;
  out.boxes = job.boxes;
  out.gcode = std::move(job.gcode);
  if (seen) {
    const auto known = seen->find(out.gcode);
    if (known != seen->end() && known->second.boxes == out.boxes) return known->second;
  }
  std::vector<Move> moves = follow(out.gcode);
  for (Move& m : moves) m.from.x *= side, m.to.x *= side;
  out.moves = moves;

  // What each pass must leave: the allowance while roughing, then what each
  // finishing pass leaves by the schedule.
  const bool finishing = v.finish > 0.01 && v.passes > 0.1;
  const int64_t A = finishing ? roundhalf(v.finish * v.passes * CM) : 0, step = roundhalf(v.finish * CM);
  std::vector<double> finishleaves;
  if (finishing && A > 0)
    for (int64_t at = step, L = step; at <= A;) {
      finishleaves.push_back((A - at) * MM);
      if (at + L > A) L = A - at;
      if (L <= 0) break;
      at += L;
    }
  int groups = 0;
  for (size_t i = 0; i < moves.size(); ++i) groups += !moves[i].rapid && (i == 0 || moves[i - 1].rapid);
  out.passes = groups;

  const Part part(profile);
  double zmin = profile[0].z, zmax = zmin, top = 0;
  for (const Pt& p : profile) zmin = std::min(zmin, p.z), zmax = std::max(zmax, p.z), top = std::max(top, p.x);
  Stock stock(zmin, zmax, top + A * MM, part);
  const double clearance = roundhalf(v.clearance * CM) * MM;
  int group = -1;
  for (size_t i = 0; i < moves.size(); ++i) {
    const Move& m = moves[i];
    char text[160];
    std::snprintf(text, sizeof text, "move %zu, %s from Z%.4f X%.4f to Z%.4f X%.4f", i, m.rapid ? "rapid" : "feed",
                  m.from.z, m.from.x, m.to.z, m.to.x);
    if (!m.rapid) {
      if (i == 0 || moves[i - 1].rapid) ++group;
      const int fromfinish = group - (groups - static_cast<int>(finishleaves.size()));
      const double leave = fromfinish >= 0 ? finishleaves[fromfinish] : A * MM;
      for (const Pt& p : along(m, 0.025)) {
        const double d = part.distance(p);
        if (d < -SLACK) ++out.intopart;
        if (d - leave < out.worst) {
          out.worst = d - leave;
          if (out.worst < -SLACK && out.where.empty()) out.where = text;
        }
        stock.cut(p);
      }
      continue;
    }
    // A rapid keeps the clearance from the stock; one that starts nearer
    // (leaving a cut) must go away from it all the time it is nearer.
    const std::vector<Pt> pts = m.first ? std::vector<Pt>{m.to} : along(m, 0.1);
    const double d0 = stock.distance(pts[0], clearance + 1);
    for (size_t k = 0; k < pts.size(); ++k) {
      if (part.distance(pts[k]) < -SLACK) ++out.intopart;
      const double travelled = std::hypot(pts[k].z - pts[0].z, pts[k].x - pts[0].x);
      const double wanted = m.first ? clearance : std::min(clearance, d0 + 0.1 * travelled);
      const double margin = stock.distance(pts[k], clearance + 1) - wanted;
      if (margin < out.rapidworst) {
        out.rapidworst = margin;
        if (margin < -SLACK && out.where.empty()) out.where = text;
      }
    }
  }
  // The whole profile turned: every point of it touched by some feed.
  for (size_t k = 1; k < profile.size(); ++k)
    for (const Pt& p : along({false, profile[k - 1], profile[k]}, 0.1)) {
      double d = 1e18;
      for (const Move& m : moves)
        if (!m.rapid) d = std::min(d, segDist(p, m.from, m.to));
      if (d > out.unreached) {
        out.unreached = d;
        char text[80];
        std::snprintf(text, sizeof text, "Z%.4f X%.4f", p.z, p.x);
        out.unreachedat = text;
      }
    }
  if (seen) (*seen)[out.gcode] = out;
  return out;
}

Verdict turn(const std::vector<std::pair<double, double>>& points, double unit, LatheValues v, Axes a,
             bool inches = false, int side = 1) {
  std::vector<Node> nodes;
  for (const auto& [z, x] : points) nodes.push_back({z, x});
  return turn(nodes, unit, v, a, inches, side);
}

void expectSafe(const Verdict& r, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_GT(r.passes, 1);
  EXPECT_GE(r.worst, -SLACK) << r.where;
  EXPECT_GE(r.rapidworst, -SLACK) << r.where;
  EXPECT_EQ(r.intopart, 0) << r.where;
  EXPECT_TRUE(r.boxes.empty()) << r.boxes.front();
  std::printf("[ lathe nc ] %-58s %2d passes, margins feed %+.4f rapid %+.4f mm\n", what.c_str(), r.passes,
              std::min(r.worst, 9.0), std::min(r.rapidworst, 9.0));
}

const double MMUNIT = CM / 10, INCH = 2.54 * CM;

TEST(LatheGcodeProperties, NoMoveEntersThePartAndRapidsKeepTheClearance) {
  // A dovetail groove: its bottom (31..37 mm) runs under the overhang of
  // its left flank.
  const std::vector<std::pair<double, double>> dovetail{{60, 10}, {40, 10}, {37, 6}, {31, 6}, {34, 10}, {10, 10}};
  std::vector<std::pair<double, double>> dovetailleft(dovetail.rbegin(), dovetail.rend());
  // An end face from the axis, a shoulder and a step down.
  const std::vector<std::pair<double, double>> face{{60, 0}, {60, 12}, {30, 12}, {30, 8}, {10, 8}};
  // Inches: a step, a taper and a step up.
  const std::vector<std::pair<double, double>> inchprofile{{2.4, 0.3}, {1.8, 0.3}, {1.2, 0.5}, {0.8, 0.5},
                                                           {0.8, 0.6}, {0.4, 0.6}};
  const LatheValues values[] = {{0.4, 0.05, 2, 0.5}, {0.25, 0.02, 1, 0.2}, {0.4, 0.05, 1, 0.5}};
  for (const Axes& a : {SHIPPED, DEFAULTS}) {
    for (const LatheValues& v : values) {
      char name[120];
      std::snprintf(name, sizeof name, "%.2f / %.2f x %.0f / %.1f, %s", v.rough, v.finish, v.passes, v.clearance,
                    a.name);
      expectSafe(turn(dovetail, MMUNIT, v, a), std::string("dovetail from the right, ") + name);
      expectSafe(turn(dovetailleft, MMUNIT, v, a), std::string("dovetail from the left, ") + name);
    }
    expectSafe(turn(face, MMUNIT, values[0], a), std::string("end face from the axis, ") + a.name);
    expectSafe(turn(face, MMUNIT, {0.3, 0, 0, 0.2}, a), std::string("end face, no finishing, ") + a.name);
    expectSafe(turn(inchprofile, INCH, {0.254, 0.0254, 2, 0.254}, a, true), std::string("inches, ") + a.name);
  }
}

// The side of the turning axis a setting's work area lies on: where the
// user's Y is at most 0 (origin at the top with the Y up, at the bottom
// with the Y down) the part is drawn below the axis; the middle origin
// leaves both sides.
std::vector<int> partSides(const Axes& a) {
  if (a.origin == 2) return {1, -1};
  const bool top = a.origin == 0 || a.origin == 3;
  return {top == (a.coordinatesystem == 0) ? -1 : 1};
}

struct Job {
  const char* name;
  std::vector<Node> nodes;
};

// Profiles of turned parts, in mm from their first point.
std::vector<Job> shafts() {
  return {
      // The shaft of two diameters, stepping up toward the chuck.
      {"stepped shaft", {{60, 6}, {40, 6}, {40, 10}, {10, 10}}},
      // A taper between two diameters.
      {"taper", {{60, 4}, {48, 4}, {36, 9}, {10, 9}}},
      // A relief groove cut in beside a shoulder.
      {"undercut", {{60, 8}, {44, 8}, {44, 6}, {40, 6}, {40, 10}, {10, 10}}},
      // A ball end from the axis, then two diameters.
      {"ball end", {{60, 0}, {54, 6, true, 54, 0}, {30, 6}, {30, 9}, {10, 9}}},
  };
}

TEST(LatheGcodeProperties, EveryAxisSettingTurnsThePartOnTheSideItIsDrawn) {
  const std::vector<Job> jobs = shafts();
  for (const Axes& a : EVERYAXES)
    for (const int side : partSides(a))
      for (const Job& j : jobs) {
        const std::string what =
            std::string(j.name) + ", " + a.name + (side > 0 ? ", part above the axis" : ", part below the axis");
        const Verdict r = turn(j.nodes, MMUNIT, {0.4, 0.05, 2, 0.5}, a, false, side);
        expectSafe(r, what);
        if (&j != &jobs[0]) continue;
        // The first rout location at the first rapid's target: the same
        // moves, measured from there.
        const Verdict home = turn(j.nodes, MMUNIT, {0.4, 0.05, 2, 0.5}, a, false, side, 1);
        SCOPED_TRACE(what + ", from the first rapid");
        ASSERT_EQ(home.moves.size(), r.moves.size());
        ASSERT_FALSE(r.moves.empty());
        const Pt o = r.moves[0].to;
        EXPECT_NEAR(home.moves[0].to.z, 0, SLACK);
        EXPECT_NEAR(home.moves[0].to.x, 0, SLACK);
        for (size_t i = 0; i < r.moves.size(); ++i) {
          EXPECT_EQ(home.moves[i].rapid, r.moves[i].rapid) << "move " << i;
          EXPECT_NEAR(home.moves[i].to.z + o.z, r.moves[i].to.z, SLACK) << "move " << i;
          EXPECT_NEAR(home.moves[i].to.x + o.x, r.moves[i].to.x, SLACK) << "move " << i;
        }
      }
}

// A curve as a DXF import gives it: `count` lines from x = 60 to 10 mm,
// each 50 / count mm along the axis, at the radius r(x).
std::vector<Node> shortLines(double (*r)(double), int count) {
  std::vector<Node> nodes;
  for (int k = 0; k <= count; ++k) {
    const double z = 60 - 50.0 * k / count;
    nodes.push_back({z, r(z)});
  }
  return nodes;
}

// The middle of the object from node k - 1 to node k.
ClickAt middleOf(const std::vector<Node>& nodes, size_t k, double zoom) {
  const Node &a = nodes[k - 1], &b = nodes[k];
  if (!b.arc) return {(a.z + b.z) / 2, (a.x + b.x) / 2, zoom};
  const double a0 = std::atan2(a.x - b.cx, a.z - b.cz), a1 = std::atan2(b.x - b.cx, b.z - b.cz);
  const double m = a0 + std::remainder(a1 - a0, 2 * PI) / 2, r = std::hypot(a.z - b.cz, a.x - b.cx);
  return {b.cz + r * std::cos(m), b.cx + r * std::sin(m), zoom};
}

// The point `d` along the profile from its first node (from its last with
// `fromlast`), on the straight piece the end object starts with.
ClickAt inside(const std::vector<Node>& nodes, double d, bool fromlast) {
  double z = nodes[0].z, x = nodes[0].x;
  for (size_t k = 1; k < nodes.size(); ++k) {
    const Node &a = fromlast ? nodes[nodes.size() - k] : nodes[k - 1];
    const Node &b = fromlast ? nodes[nodes.size() - 1 - k] : nodes[k];
    const double l = std::hypot(b.z - a.z, b.x - a.x);
    if (l >= d || k + 1 == nodes.size()) {
      const double t = std::min(1.0, d / l);
      z = a.z + (b.z - a.z) * t, x = a.x + (b.x - a.x) * t;
      break;
    }
    d -= l;
  }
  return {z, x, 1};
}

TEST(LatheGcodeProperties, AProfileClickedOnAnyOfItsObjectsIsTurnedWhole) {
  // The user clicks the middle object of a profile, or a pixel inside the
  // end of a curve made of short lines, where the pick lands on its second
  // or third line.
  std::vector<Job> jobs = shafts();
  jobs.push_back({"end face", {{60, 0}, {60, 12}, {30, 12}, {30, 8}, {10, 8}}});
  jobs.push_back({"wave of 250 lines of 0.2 mm",
                  shortLines([](double z) { return 8 + 1.5 * std::sin(2 * PI * (60 - z) / 12.5); }, 250)});
  jobs.push_back({"dome of 250 lines of 0.2 mm",
                  shortLines([](double z) { return 5 + 5 * std::sin(PI * (60 - z) / 50); }, 250)});
  // The axes first: right-handed with the origin at the top left.
  const Axes settings[] = {{0, 0, "right-handed, top left"}, SHIPPED, {0, 2, "right-handed, middle"}};
  const LatheValues shipped{0.4, 0.05, 2, 0.4};
  for (const Job& j : jobs) {
    const size_t n = j.nodes.size() - 1;  // objects
    const bool fine = n > 10;
    for (const Axes& a : settings) {
      if (fine && a.origin == 2) continue;
      for (const int side : partSides(a)) {
        // Every object; of a curve's 250 short lines (each click is a whole
        // job), the ten at either end and every 25th between on the first
        // axes, three at either end on the others.
        std::vector<ClickAt> clicks;
        const size_t ends = !fine ? n : &a == &settings[0] ? 10 : 3, stride = &a == &settings[0] ? 25 : n;
        for (size_t k = 1; k <= n; ++k)
          if (k <= ends || k > n - ends || k % stride == 0) clicks.push_back(middleOf(j.nodes, k, fine ? 16 : 4));
        // One pixel (0.5 mm) inside each end.
        clicks.push_back(inside(j.nodes, 0.5, false));
        clicks.push_back(inside(j.nodes, 0.5, true));
        std::map<std::string, Verdict> seen;
        int failed = 0;
        for (const ClickAt& c : clicks) {
          const Verdict r = turn(j.nodes, MMUNIT, shipped, a, false, side, 3, &c, &seen);
          const bool good = r.passes > 1 && r.worst >= -SLACK && r.rapidworst >= -SLACK && r.intopart == 0 &&
                            r.boxes.empty() && r.unreached <= 0.01;
          if (good || ++failed > 3) continue;
          ADD_FAILURE() << j.name << ", " << a.name << (side > 0 ? ", above" : ", below") << " the axis, clicked at Z"
                        << c.z << " X" << c.x << ": " << r.passes << " passes, feed margin " << r.worst
                        << " mm, rapid margin " << r.rapidworst << " mm, " << r.intopart << " points in the part ("
                        << r.where << "), the profile missed by " << r.unreached << " mm at " << r.unreachedat
                        << (r.boxes.empty() ? "" : ", said: " + r.boxes.front());
        }
        EXPECT_EQ(failed, 0) << j.name << ", " << a.name << ": clicks that cut wrong, of " << clicks.size();
        std::printf("[ lathe nc ] %-30s %-28s %-6s %3zu clicks, %zu different jobs\n", j.name, a.name,
                    side > 0 ? "above" : "below", clicks.size(), seen.size());
      }
    }
  }
}

// `count` arcs of radius r joined by lines of `gap` mm, all ends on the
// radius x = 8 mm from z = 190 down; each arc spans the chord `chord`,
// bulging outward (up) or into the part (down), or the two by turns.
std::vector<Node> beads(int count, double r, double chord, double gap, int bulge) {
  std::vector<Node> nodes{{190, 8}};
  double z = 190;
  const double rise = std::sqrt(r * r - chord * chord / 4);
  for (int k = 0; k < count; ++k) {
    z -= gap;
    nodes.push_back({z, 8});
    const int up = bulge != 0 ? bulge : (k % 2 ? -1 : 1);
    nodes.push_back({z - chord, 8, true, z - chord / 2, 8 - up * rise});
    z -= chord;
  }
  nodes.push_back({z - gap, 8});
  return nodes;
}

// How far points lie from a profile of short pieces, each piece looked up
// by where it lies along the axis.
class NearProfile {
 public:
  explicit NearProfile(const std::vector<Pt>& profile) {
    for (size_t k = 1; k < profile.size(); ++k) {
      const Pt &a = profile[k - 1], &b = profile[k];
      pieces_.push_back({std::min(a.z, b.z), std::max(a.z, b.z), a, b});
      longest_ = std::max(longest_, pieces_.back().hi - pieces_.back().lo);
    }
    std::sort(pieces_.begin(), pieces_.end(), [](const Piece& x, const Piece& y) { return x.lo < y.lo; });
  }
  double distance(Pt p) const {
    const double reach = 0.05;
    auto k = std::lower_bound(pieces_.begin(), pieces_.end(), p.z - reach - longest_,
                              [](const Piece& x, double z) { return x.lo < z; });
    double d = 1e18;
    for (; k != pieces_.end() && k->lo <= p.z + reach; ++k)
      if (k->hi >= p.z - reach) d = std::min(d, segDist(p, k->a, k->b));
    return d;
  }

 private:
  struct Piece {
    double lo, hi;
    Pt a, b;
  };
  std::vector<Piece> pieces_;
  double longest_ = 0;
};

TEST(LatheGcodeProperties, TheLastPassLiesOnTheProfileAlongLongChainsOfArcsAndShortLines) {
  // Rounding never adds up from one move to the next: after 80 arcs the
  // last pass is still on the profile, on every axis setting.
  const struct {
    const char* name;
    std::vector<Node> nodes;
  } jobs[] = {{"80 beads of r 1 mm, 0.4 mm apart", beads(80, 1.0, 1.6, 0.4, 1)},
              {"60 grooves of r 1.5 mm, 0.25 mm apart", beads(60, 1.5, 2.0, 0.25, -1)},
              {"100 beads and grooves of r 0.8 mm by turns, 0.2 mm apart", beads(100, 0.8, 1.2, 0.2, 0)}};
  const LatheValues shipped{0.4, 0.05, 2, 0.4};
  for (const auto& j : jobs)
    for (const Axes& a : EVERYAXES)
      for (const int side : partSides(a)) {
        const std::string what =
            std::string(j.name) + ", " + a.name + (side > 0 ? ", part above the axis" : ", part below the axis");
        SCOPED_TRACE(what);
        const Turned t = turnedJob(j.nodes, MMUNIT, shipped, a, false, side, 3, nullptr);
        ASSERT_TRUE(t.boxes.empty()) << t.boxes.front();
        std::vector<Move> moves = follow(t.gcode);
        for (Move& m : moves) m.from.x *= side, m.to.x *= side;
        // The last pass: the last run of feeds between rapids.
        size_t end = moves.size();
        while (end > 0 && moves[end - 1].rapid) --end;
        size_t first = end;
        while (first > 0 && !moves[first - 1].rapid) --first;
        ASSERT_LT(first, end);
        const double zmin = t.profile.back().z, zmax = t.profile.front().z;
        const NearProfile near(t.profile);
        double worst = 0, lo = 1e18, hi = -1e18;
        std::string where;
        for (size_t i = first; i < end; ++i) {
          const Pt p = moves[i].to;
          // Over the profile, away from where the pass comes on and goes off.
          if (p.z < zmin + 0.05 || p.z > zmax - 0.05) continue;
          lo = std::min(lo, p.z), hi = std::max(hi, p.z);
          const double d = near.distance(p);
          if (d > worst) {
            worst = d;
            char text[80];
            std::snprintf(text, sizeof text, "Z%.4f X%.4f", p.z, p.x);
            where = text;
          }
        }
        EXPECT_LE(worst, 0.002) << "at " << where;
        // It runs along the whole profile.
        EXPECT_LT(lo, zmin + 0.5);
        EXPECT_GT(hi, zmax - 0.5);
        std::printf("[ lathe nc ] %-58s last pass off the profile %.4f mm\n", what.c_str(), worst);
      }
}

TEST(LatheGcodeProperties, AProfileOfManyShortArcsInInchesWritesNoWholeCircle) {
  // A dome 50 mm long written as 300 arcs, each through three of its
  // points, points and centres to three and to four decimals of an inch:
  // no arc of the G-code ends at its start, which a controller would cut as
  // the whole circle through the part, nor off the circle it starts on.
  const auto dome = [](double z) { return 0.2 + 0.15 * std::sin(PI * (2.4 - z) / 2.0); };
  int arcs = 0;  // jobs whose G-code cuts arcs
  for (const double grid : {0.001, 0.0001}) {
    const auto on = [grid](double v) { return std::round(v / grid) * grid; };
    std::vector<Node> nodes{{2.4, on(dome(2.4))}};
    const int n = 300;
    for (int k = 1; k <= n; ++k) {
      const double za = 2.4 - 2.0 * (k - 1) / n, zm = 2.4 - 2.0 * (k - 0.5) / n, zb = 2.4 - 2.0 * k / n;
      const double xa = dome(za), xm = dome(zm), xb = dome(zb);
      const double ax = zm - za, ay = xm - xa, bx = zb - zm, by = xb - xm, d = 2 * (ax * by - ay * bx);
      const double a2 = za * za + xa * xa, m2 = zm * zm + xm * xm, b2 = zb * zb + xb * xb;
      const double cz = (a2 * (xm - xb) + m2 * (xb - xa) + b2 * (xa - xm)) / d;
      const double cx = (a2 * (zb - zm) + m2 * (za - zb) + b2 * (zm - za)) / d;
      nodes.push_back({on(zb), on(xb), true, on(cz), on(cx)});
    }
    for (const Axes& a : EVERYAXES)
      for (const int side : partSides(a)) {
        const Turned t = turnedJob(nodes, INCH, {0.254, 0.0254, 2, 0.254}, a, true, side, 3, nullptr);
        SCOPED_TRACE(std::string("to ") + (grid < 0.001 ? "four" : "three") + " decimals, " + a.name +
                     (side > 0 ? ", above the axis" : ", below the axis"));
        EXPECT_TRUE(t.boxes.empty()) << t.boxes.front();
        arcs += t.gcode.find("G02 ") != std::string::npos || t.gcode.find("G03 ") != std::string::npos;
        EXPECT_EQ(arcblocks::endingAtTheirStart(t.gcode, "XZIK").size(), 0u);
        // Every arc ends on the circle about its centre through its start,
        // within two units of the store, as controllers ask.
        const arcblocks::OffCircle off = arcblocks::worstOffCircle(t.gcode, "XZIK");
        EXPECT_LE(off.mm, 0.004) << "an arc whose end is " << off.mm << " mm off its circle: " << off.line;
      }
  }
  EXPECT_GT(arcs, 0) << "no job cut the profile's arcs as arcs";
  std::printf("[ lathe nc ] a dome of 300 arcs in inches: %d jobs cut arcs\n", arcs);
}

// ---- cycles ----

// The user's coordinates of a stored point, mm: the work origin at a corner
// or the middle, y up (right-handed) or down (left-handed).
Pt userOf(const TForm_Quorvik& f, int32_t x, int32_t y) {
  const double W = f.workareawidth * CM, H = f.workareaheight * CM;
  const double sx[] = {0, 0, W / 2, W, W}, sy[] = {0, H, H / 2, 0, H};
  const int o = f.workspaceorigin;
  const double ux = x - std::round(sx[o]);
  const double uy = f.coordinatesystem == 1 ? y - std::round(sy[o]) : std::round(sy[o]) - y;
  return {ux * MM, uy * MM};
}

struct CycleJob {
  std::vector<Move> moves;
  Pt contact;  // lathe Z and X of the clicked point, mm
  std::vector<std::string> boxes;
};

// One cycle (11 drilling, 12 tapping, 13 threading) clicked at the pixel
// with the given direction answer, exported and followed.
// A negative py clicks on the turning axis.
CycleJob cycleJob(int op, Axes a, int px, int py, int answer) {
  EngineFixture x;
  x.f.coordinatesystem = a.coordinatesystem, x.f.workspaceorigin = a.origin;
  if (py < 0) py = static_cast<int>(std::lround(x.f.usertoaxisyfunc(0) / conv.pixtomach));
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  TForm_Pocket& w = *Form_Pocket;
  w.drilldepth = 2.0, w.drillabove = 0.5, w.drillpeck1 = 0.9, w.drillpeck2 = 0.6, w.drillpeck3 = 0.3;
  w.drillpeckn = 0.3, w.drilldwell = 0, w.drillrapidclear = 0.2, w.drillretract = -0.1;
  w.tapdepth = 1.5, w.tapabove = 0.5, w.tappitch = 1.25;
  w.threadlength = 2.0, w.threadxabove = 0.5, w.threaddepth = 0.1, w.threadpitch = 1.5;
  w.depthroughcontrev = 0.04;  // three threading passes
  w.PocketOp = op;
  x.set({&ModeFlags::offsetauto});
  x.user->answers = {answer};
  const engine::MachinePoint c = engine::viewToMachine(engine::clickView(x.f, px, py));
  x.click(px, py);
  w.PocketOp = -1;
  CycleJob j;
  j.boxes = x.user->boxes();
  const Pt u = userOf(x.f, c.x, c.y);
  j.contact = {u.z, u.x};
  j.moves = follow(exportLathe(x));
  return j;
}

TEST(LatheGcodeProperties, ThreadsAreCutTowardTheAxisFromOutsideTheStock) {
  const double I = roundhalf(0.5 * CM) * MM, K = roundhalf(0.1 * CM) * MM, length = roundhalf(2.0 * CM) * MM;
  const double turns = 2.0 / 0.15;  // 2 cm at 1.5 mm a turn
  for (const Axes& a : EVERYAXES) {
    for (const int py : {100, 500}) {  // above and below the middle of the work area
      for (const int answer : {IDYES, IDNO}) {
        const CycleJob j = cycleJob(13, a, 400, py, answer);
        char what[120];
        std::snprintf(what, sizeof what, "%s, contact X%.3f, %s", a.name, j.contact.x,
                      answer == IDYES ? "right to left" : "left to right");
        SCOPED_TRACE(what);
        ASSERT_TRUE(j.boxes.size() == 1u) << "the direction question only";
        // Outward: away from the axis, from the contact point's side.
        const double out = j.contact.x >= 0 ? 1 : -1;
        const auto outside = [&](const Pt& p) { return out * (p.x - j.contact.x); };
        int threads = 0;
        double deepest = 0;
        for (size_t i = 0; i < j.moves.size(); ++i) {
          const Move& m = j.moves[i];
          // Every rapid waits the clearance outside the stock, or leaves the
          // bottom of a thread straight outward.
          if (m.rapid) {
            const bool leaving = i > 0 && j.moves[i - 1].a > 0;
            if (leaving) {
              EXPECT_NEAR(m.to.z, m.from.z, SLACK) << "move " << i;
              EXPECT_GT(outside(m.to), outside(m.from)) << "move " << i;
            } else {
              EXPECT_GE(outside(m.to), I - SLACK) << "move " << i;
              if (!m.first) {
                EXPECT_GE(outside(m.from), I - K - SLACK) << "move " << i;
              }
            }
            continue;
          }
          if (m.a <= 0) continue;
          // A thread pass: along Z over the thread's length, inside the
          // thread's depth, with the spindle turning with the pitch.
          ++threads;
          EXPECT_NEAR(m.from.x, m.to.x, SLACK);
          EXPECT_NEAR(std::fabs(m.to.z - m.from.z), length, SLACK);
          EXPECT_NEAR(m.from.z, j.contact.z, SLACK);
          EXPECT_EQ(m.to.z < m.from.z, answer == IDYES);
          EXPECT_NEAR(m.a, turns * 360, 0.01);
          EXPECT_LE(outside(m.from), SLACK);
          deepest = std::min(deepest, outside(m.from));
          // The infeed before it: from outside the stock toward the axis.
          ASSERT_GT(i, 1u);
          const Move& infeed = j.moves[i - 1];
          EXPECT_FALSE(infeed.rapid);
          EXPECT_NEAR(infeed.from.z, infeed.to.z, SLACK);
          EXPECT_GE(outside(infeed.from), I - SLACK) << "the infeed starts in the stock";
          EXPECT_LT(outside(infeed.to), outside(infeed.from));
        }
        EXPECT_EQ(threads, 3);
        EXPECT_NEAR(deepest, -K, SLACK);
      }
    }
  }
}

TEST(LatheGcodeProperties, DrillingAndTappingStayOnTheirLineAndNeverRapidDeeperThanDrilled) {
  // Clicked off the axis, and on it, where a lathe drills and taps.
  for (const Axes& a : EVERYAXES) {
    for (const int op : {11, 12}) {
      for (const int py : {200, -1}) {
        const int answer = op == 11 ? IDYES : IDNO;
        const CycleJob j = cycleJob(op, a, 400, py, answer);
        SCOPED_TRACE(std::string(a.name) + (op == 11 ? ", drilling" : ", tapping") + (py < 0 ? " on the axis" : ""));
        if (py < 0) {
          EXPECT_NEAR(j.contact.x, 0, 0.5) << "clicked within a pixel of the axis";
        }
        ASSERT_FALSE(j.moves.empty());
        const double s = answer == IDYES ? -1 : 1;  // the drilling direction along Z
        double drilled = 0;
        for (size_t i = 0; i < j.moves.size(); ++i) {
          const Move& m = j.moves[i];
          EXPECT_NEAR(m.to.x, j.contact.x, SLACK) << "move " << i;
          const double depth = s * (m.to.z - j.contact.z);
          if (m.rapid) {
            EXPECT_LE(depth, drilled + SLACK) << "move " << i << " rapids below the hole";
          } else {
            drilled = std::max(drilled, depth);
          }
        }
        EXPECT_NEAR(drilled, (op == 11 ? roundhalf(2.0 * CM) : roundhalf(1.5 * CM)) * MM, SLACK);
      }
    }
  }
}

TEST(LatheGcodeProperties, ACutOffRoutedFromItsOuterEndFeedsDownToTheAxis) {
  // The cut-off of the help pages: a line from 12 mm outside the axis down
  // to it, routed from its outer end.
  for (const Axes& a : EVERYAXES) {
    SCOPED_TRACE(a.name);
    EngineFixture x;
    x.f.coordinatesystem = a.coordinatesystem, x.f.workspaceorigin = a.origin;
    const int32_t z = roundhalf(10 * CM), outer = roundhalf(1.2 * CM);
    x.add(makeLine(z, x.f.usertoaxisyfunc(0), z, x.f.usertoaxisyfunc(outer)));
    selectedobj[0] = 1;
    x.f.routsemiautoinwindowfunc(z, x.f.usertoaxisyfunc(outer + 100));
    const std::vector<Move> moves = follow(exportLathe(x));
    ASSERT_EQ(moves.size(), 2u);
    const double zx = userOf(x.f, z, 0).z;
    EXPECT_TRUE(moves[0].rapid);
    EXPECT_NEAR(moves[0].to.z, zx, SLACK);
    EXPECT_NEAR(moves[0].to.x, outer * MM, SLACK);
    EXPECT_FALSE(moves[1].rapid);
    EXPECT_NEAR(moves[1].to.z, zx, SLACK);
    EXPECT_NEAR(moves[1].to.x, 0, SLACK);
  }
}

}  // namespace lathe_gcode_properties
