// Pockets and lathe passes held to the part by geometry: the tool disc swept
// along every pocket element stays inside the pocket, the pocket leaves
// little of its inside uncut, and no lathe pass comes nearer the finished
// profile than what it must leave for the passes after it. The areas and
// distances come from an independent polygon library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/numbers.h"
#include "clipper_measure.h"
#include "engine/engine_fixture.h"
#include "geometry/convcl.h"
#include "lathe_values.h"
#include "toolpath/pocket_form.h"
#include "toolpath/pocket_passes.h"

namespace pocket_safety_properties {

using namespace ClipperLib;
using namespace clippermeasure;

constexpr double PI = 3.14159265358979323846;
constexpr int32_t TURN = 1296000;

// Points of an arc from angle a0 turning by `sweep` (radians, signed), in
// steps short enough that a chord lies within a twentieth of a unit of it.
void arcPoints(double cx, double cy, double r, double a0, double sweep, Path& out, bool withstart) {
  const double step = r > 1 ? 2 * std::acos(std::max(0.0, 1 - 0.05 / r)) : PI / 8;
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / std::max(step, 1e-4))));
  for (int k = withstart ? 0 : 1; k <= n; ++k) {
    const double a = a0 + sweep * k / n;
    out.push_back(ip(cx + r * std::cos(a), cy + r * std::sin(a)));
  }
}

// The path of a rout element as the tool travels it.
Path elementPath(const CadObject& e) {
  Path p;
  if (e.kind == KindArc) {
    const double b = e.beginangle / 3600.0 * PI / 180, en = e.endangle / 3600.0 * PI / 180;
    arcPoints(e.x3, e.y3, e.radius, b, en - b, p, true);
  } else {
    p.push_back(ip(e.x1, e.y1));
    p.push_back(ip(e.x2, e.y2));
  }
  return p;
}

// Length (MachineUnit) of the open paths that run inside the region.
double lengthInside(const Paths& open, const Paths& region) {
  Clipper c;
  c.AddPaths(open, ptSubject, false);
  c.AddPaths(region, ptClip, true);
  PolyTree tree;
  c.Execute(ctIntersection, tree, pftNonZero, pftNonZero);
  Paths in;
  OpenPathsFromPolyTree(tree, in);
  double l = 0;
  for (const Path& p : in)
    for (size_t i = 1; i < p.size(); ++i)
      l += std::hypot(double(p[i].X - p[i - 1].X), double(p[i].Y - p[i - 1].Y)) / S;
  return l;
}

// ---- pockets ----

// A pocket shape: its objects (a closed contour, or one circle) and the
// same outline as a polygon.
struct Shape {
  std::string kind;
  std::vector<CadObject> objects;
  Path outline;
};

// A closed outline from corners, each cut by a fillet (radius > 0), a
// chamfer (radius < 0) or left sharp (0). Corners counter-clockwise.
Shape cornered(const std::string& kind, const std::vector<std::pair<double, double>>& corners,
               const std::vector<double>& cuts) {
  Shape s;
  s.kind = kind;
  const size_t n = corners.size();
  struct Cut {
    double ax, ay, bx, by;  // where the corner's cut begins and ends
    double cx, cy, r, a0, a1;
    int type;
  };
  std::vector<Cut> cut(n);
  for (size_t i = 0; i < n; ++i) {
    const auto [px, py] = corners[(i + n - 1) % n];
    const auto [x, y] = corners[i];
    const auto [nx, ny] = corners[(i + 1) % n];
    const double ux = (px - x) / std::hypot(px - x, py - y), uy = (py - y) / std::hypot(px - x, py - y);
    const double vx = (nx - x) / std::hypot(nx - x, ny - y), vy = (ny - y) / std::hypot(nx - x, ny - y);
    const double c = cuts[i];
    Cut k{x, y, x, y, 0, 0, 0, 0, 0, 0};
    if (c > 0) {  // fillet of radius c at a right angle
      k = {x + c * ux, y + c * uy, x + c * vx, y + c * vy, x + c * (ux + vx), y + c * (uy + vy), c, 0, 0, 1};
      k.a0 = std::atan2(k.ay - k.cy, k.ax - k.cx), k.a1 = std::atan2(k.by - k.cy, k.bx - k.cx);
    } else if (c < 0) {
      k = {x - c * ux, y - c * uy, x - c * vx, y - c * vy, 0, 0, 0, 0, 0, 2};
    }
    for (double* v : {&k.ax, &k.ay, &k.bx, &k.by, &k.cx, &k.cy}) *v = std::round(*v);
    cut[i] = k;
  }
  for (size_t i = 0; i < n; ++i) {
    const Cut& k = cut[i];
    const Cut& next = cut[(i + 1) % n];
    if (k.type == 1) {
      double a0 = k.a0 * 180 / PI, a1 = k.a1 * 180 / PI;
      if (a0 < 0) a0 += 360;
      while (a1 <= a0) a1 += 360;
      CadObject arc = makeArc(int(k.cx), int(k.cy), int(k.r), roundhalf(a0 * 3600), roundhalf(a1 * 3600));
      arc.x1 = int(k.ax), arc.y1 = int(k.ay), arc.x2 = int(k.bx), arc.y2 = int(k.by);
      s.objects.push_back(arc);
      arcPoints(k.cx, k.cy, k.r, a0 * PI / 180, (a1 - a0) * PI / 180, s.outline, true);
    } else if (k.type == 2) {
      s.objects.push_back(makeLine(int(k.ax), int(k.ay), int(k.bx), int(k.by)));
      s.outline.push_back(ip(k.ax, k.ay));
      s.outline.push_back(ip(k.bx, k.by));
    } else {
      s.outline.push_back(ip(k.bx, k.by));
    }
    s.objects.push_back(makeLine(int(k.bx), int(k.by), int(next.ax), int(next.ay)));
  }
  return s;
}

Shape rectangle(const std::string& kind, double x, double y, double w, double h, double cut) {
  return cornered(kind, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, {cut, cut, cut, cut});
}

Shape ell(double x, double y, double w, double h, double t) {
  return cornered("L shape", {{x, y}, {x + w, y}, {x + w, y + t}, {x + t, y + t}, {x + t, y + h}, {x, y + h}},
                  {0, 0, 0, 0, 0, 0});
}

Shape circle(double cx, double cy, double r) {
  Shape s;
  s.kind = "circle";
  s.objects.push_back(makeArc(int(cx), int(cy), int(r), 0, TURN));
  arcPoints(cx, cy, r, 0, 2 * PI, s.outline, false);
  return s;
}

struct PocketOutcome {
  double outside = 0;  // area of the swept tool discs beyond the outline grown by a unit
  double cleared = 0;  // share of the inside that the tool discs cover
  int elements = 0;
  std::vector<std::string> messages;
};

// The pocket made as the click makes it: the generator the click calls,
// from a point just inside the first object.
PocketOutcome pocket(const Shape& s) {
  EngineFixture x;
  x.f.drilldiameter = 0.3175;
  for (const CadObject& o : s.objects) x.add(o);
  const CadObject& o = objects[0];
  if (s.kind == "circle") {
    circularPocket(0, o.x3 + o.radius - 300.0, o.y3, false, 0.0);
  } else {
    const double mx = (o.x1 + o.x2) * 0.5, my = (o.y1 + o.y2) * 0.5;
    const double dx = o.x2 - o.x1, dy = o.y2 - o.y1, l = std::hypot(dx, dy);
    const PocketContour c = selectPocketContour(0);
    const PocketResult r = contourPocket(c, std::round(mx - dy / l * 300), std::round(my + dx / l * 300), 0.0);
    if (r.uncut) x.user->MessageBox(uncutPocketMessage(r, true), "Warning !", 0);
  }
  PocketOutcome out;
  const double radius = x.f.drilldiameter * 0.5 * conv.cmtomach;
  Paths paths;
  for (int32_t i = 0; i < x.f.tracecnt; ++i) paths.push_back(elementPath(routs[i]));
  out.elements = x.f.tracecnt;
  const Paths swept = clip(grownOpen(paths, radius), {}, ctUnion);
  const Paths inside{s.outline};
  out.outside = areaOf(clip(swept, grownClosed(inside, 1.0), ctDifference));
  out.cleared = 1.0 - areaOf(clip(inside, swept, ctDifference)) / std::fabs(areaOf(inside));
  out.messages = x.user->boxes();
  return out;
}

// The least share of the inside each kind must have cleared.
double floorFor(const std::string& kind) {
  if (kind == "L shape") return 0.97;
  return 0.98;
}

TEST(PocketProperties, ToolStaysInsideAndClearsHandMadeShapes) {
  const double cm = 5669.29133858;
  struct Case {
    Shape shape;
    int minelements;
  };
  const std::vector<Case> cases{
      // A 1/4" hole with a 1/8" tool: one ring clears it; the collapsed
      // second ring would plunge on the wall.
      {circle(28346, 28346, 1800), 1},
      {circle(28346, 28346, 1799), 1},
      {circle(28346, 28346, 5 * cm), 1},
      // 6 x 4 cm with 0.5 cm fillets, and with 0.18 cm chamfers: the
      // passes go on past the corners.
      {rectangle("rounded rectangle", 2 * cm, 2 * cm, 6 * cm, 4 * cm, 0.5 * cm), 20},
      {rectangle("chamfered rectangle", 2 * cm, 2 * cm, 6 * cm, 4 * cm, -0.18 * cm), 20},
      {rectangle("rectangle", 2 * cm, 2 * cm, 6 * cm, 4 * cm, 0), 20},
      {ell(2 * cm, 2 * cm, 6 * cm, 5 * cm, 2 * cm), 20},
  };
  for (const Case& c : cases) {
    const PocketOutcome r = pocket(c.shape);
    SCOPED_TRACE(c.shape.kind + " of " + std::to_string(c.shape.outline.size()) + " outline points");
    EXPECT_LE(r.outside, 1.0);
    EXPECT_GE(r.elements, c.minelements);
    EXPECT_GE(r.cleared, floorFor(c.shape.kind));
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    std::printf("[ pocket   ] %-20s cleared %.4f, outside %.2f units^2, %d elements\n", c.shape.kind.c_str(),
                r.cleared, r.outside, r.elements);
  }
}

TEST(PocketProperties, ToolStaysInsideAndClearsRandomShapes) {
  std::mt19937 rng(23);
  const auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  const double d = 1800;  // the tool diameter in MachineUnit
  std::vector<Shape> shapes;
  for (int i = 0; i < 4; ++i) {
    const double w = std::round(uni(3, 25) * d), h = std::round(uni(3, 20) * d);
    const double m = std::min(w, h);
    shapes.push_back(rectangle("rectangle", 10000, 10000, w, h, 0));
    shapes.push_back(rectangle("rounded rectangle", 10000, 10000, w, h, std::round(uni(0.1, 0.45) * m)));
    shapes.push_back(rectangle("chamfered rectangle", 10000, 10000, w, h, -std::round(uni(0.05, 0.3) * m)));
    const double t = std::round(uni(2, 0.8 * m / d) * d);
    shapes.push_back(ell(10000, 10000, w, h, t));
  }
  // Circles from half a tool diameter to twenty.
  for (double k : {0.5, 1.0, 1.5, 2.0, 3.7, 8.0, 20.0}) shapes.push_back(circle(60000, 60000, std::round(k * d / 2)));
  double least[5] = {1, 1, 1, 1, 1};
  const char* kinds[5] = {"rectangle", "rounded rectangle", "chamfered rectangle", "L shape", "circle"};
  for (const Shape& s : shapes) {
    const PocketOutcome r = pocket(s);
    SCOPED_TRACE(s.kind);
    EXPECT_LE(r.outside, 1.0);
    const double radius = s.kind == "circle" ? objects[0].radius : 0;
    // A hole no wider than the tool has no ring that fits.
    if (s.kind == "circle" && radius <= d / 2) {
      EXPECT_EQ(r.elements, 0);
      continue;
    }
    EXPECT_GE(r.cleared, floorFor(s.kind));
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    for (int k = 0; k < 5; ++k)
      if (s.kind == kinds[k]) least[k] = std::min(least[k], r.cleared);
  }
  for (int k = 0; k < 5; ++k) std::printf("[ pocket   ] %-20s least cleared %.4f\n", kinds[k], least[k]);
}

TEST(PocketProperties, APocketThatComesApartIsClearedPartByPart) {
  // Two rooms joined by a neck a little under three tools wide: from the
  // third pass on, each room has its own loop, and both are cleared.
  const Shape s = cornered("dumbbell",
                           {{10000, 10000}, {30000, 10000}, {30000, 18000}, {32000, 18000}, {32000, 10000},
                            {52000, 10000}, {52000, 30000}, {32000, 30000}, {32000, 23000}, {30000, 23000},
                            {30000, 30000}, {10000, 30000}},
                           std::vector<double>(12, 0.0));
  const PocketOutcome r = pocket(s);
  EXPECT_LE(r.outside, 1.0);
  EXPECT_GE(r.cleared, 0.98);
  EXPECT_TRUE(r.messages.empty()) << r.messages.front();
}

// ---- lathe ----

struct Profile {
  std::string name;
  std::vector<CadObject> objects;  // as drawn
  Path chain;                      // the finished profile, end to end
};

// A profile of straight pieces through the points; `reversed` draws every
// line the other way round and in the other order.
Profile polyline(const std::string& name, const std::vector<std::pair<int, int>>& pts, bool reversed = false) {
  Profile p;
  p.name = name;
  for (size_t i = 1; i < pts.size(); ++i) {
    const auto [ax, ay] = pts[i - 1];
    const auto [bx, by] = pts[i];
    p.objects.push_back(reversed ? makeLine(bx, by, ax, ay) : makeLine(ax, ay, bx, by));
  }
  if (reversed) std::reverse(p.objects.begin(), p.objects.end());
  for (const auto& [x, y] : pts) p.chain.push_back(ip(x, y));
  return p;
}

struct LatheOutcome {
  double worst = 1e18;  // the least margin: distance from the profile less what the pass must leave
  double intopart = 0;  // length of cut inside the finished part
  int groups = 0;
  int lastpassbreaks = 0;  // elements of the last pass that do not start where the one before ends
  std::vector<std::string> messages;
};

// The contour of revolution clicked at (cx, cy) with the wizard's values;
// `air` is +1 where greater y lies away from the axis, -1 where the axes
// say otherwise.
LatheOutcome revolution(const Profile& p, LatheValues v, int cx, int cy, int air = 1, bool righthanded = false) {
  EngineFixture x;
  useLatheValues(v);
  x.set({&ModeFlags::offsetauto});
  if (righthanded) x.f.coordinatesystem = 0, x.f.workspaceorigin = 1, x.f.workareaheight = 3;
  for (const CadObject& o : p.objects) x.add(o);
  x.click(static_cast<int>(cx / conv.pixtomach), static_cast<int>(cy / conv.pixtomach));

  const bool finishing = v.finish > 0.01 && v.passes > 0.1;
  const int64_t A = finishing ? roundhalf(v.finish * v.passes * conv.cmtomach) : 0;
  const int64_t step = roundhalf(v.finish * conv.cmtomach);
  // What each finishing pass leaves on the part, from the schedule.
  std::vector<int64_t> finishlifts;
  if (finishing && A > 0) {
    int64_t at = step, L = step;
    while (at <= A) {
      finishlifts.push_back(A - at);
      if (at + L > A) L = A - at;
      if (L <= 0) break;
      at += L;
    }
  }
  // The passes: each run of elements between points (the approach and
  // retract points), in cutting order.
  std::vector<Paths> groups;
  for (int32_t i = 0; i < x.f.tracecnt; ++i) {
    if (routs[i].kind == KindPoint) continue;
    if (i == 0 || routs[i - 1].kind == KindPoint) groups.emplace_back();
    Path e = elementPath(routs[i]);
    for (IntPoint& q : e) q.Y *= air;
    groups.back().push_back(e);
  }
  LatheOutcome out;
  out.groups = static_cast<int>(groups.size());
  for (int32_t i = 0, prev = -1; i < x.f.tracecnt; ++i) {
    if (routs[i].kind == KindPoint) {
      prev = -1;
      continue;
    }
    if (prev < 0) out.lastpassbreaks = 0;
    else if (std::abs(routs[prev].x2 - routs[i].x1) > 2 || std::abs(routs[prev].y2 - routs[i].y1) > 2)
      ++out.lastpassbreaks;
    prev = i;
  }
  out.messages = x.user->boxes();
  Path chain = p.chain;
  for (IntPoint& q : chain) q.Y *= air;
  // The finished part: under the profile, down past the axis.
  Path part = chain;
  cInt low = chain[0].Y;
  for (const IntPoint& q : chain) low = std::min(low, q.Y);
  low -= cInt(100000 * S);
  part.push_back(IntPoint(chain.back().X, low));
  part.push_back(IntPoint(chain.front().X, low));
  const Paths partshrunk = grownClosed({part}, -1.0);
  const size_t firstfinish = groups.size() - std::min(groups.size(), finishlifts.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    const double leave = g >= firstfinish ? double(finishlifts[g - firstfinish]) : double(A);
    out.intopart += lengthInside(groups[g], partshrunk);
    // Find the least distance by growing the profile: the largest growth the
    // group does not enter, in halving steps down to a unit.
    double lo = -1, hi = leave + 1;
    if (lengthInside(groups[g], grownOpen({chain}, hi)) <= 0.5) {
      out.worst = std::min(out.worst, 1.0);
      continue;
    }
    while (hi - lo > 0.5) {
      const double mid = (lo + hi) * 0.5;
      if (mid <= 0 || lengthInside(groups[g], grownOpen({chain}, mid)) <= 0.5) lo = mid;
      else hi = mid;
    }
    out.worst = std::min(out.worst, lo - leave);
  }
  return out;
}

void expectSafe(const LatheOutcome& r, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_GT(r.groups, 0);
  // Every pass keeps what it must leave, less a unit; none cuts the part.
  EXPECT_GE(r.worst, -1.0);
  EXPECT_LE(r.intopart, 0.5);
  std::printf("[ lathe    ] %-44s margin %+.1f units, %d passes\n", what.c_str(), std::min(r.worst, 1.0), r.groups);
}

const LatheValues OLDDEFAULTS{0.4, 0.4, 0.4, 0.5};   // a 0.16 cm allowance, no finishing pass
const LatheValues TWOFINISH{0.4, 0.05, 2.0, 0.5};    // 567 units left, two finishing passes
const LatheValues NOFINISH{0.3, 0.0, 0.0, 0.2};      // roughing down to the profile
const LatheValues SMALLALLOW{0.25, 0.02, 1.0, 0.2};  // 113 units left

TEST(LatheProperties, PassesKeepTheAllowanceOnHandMadeProfiles) {
  const Profile collar = polyline(
      "collar", {{50000, 32000}, {40000, 32000}, {40000, 34000}, {30000, 34000}, {30000, 30000}, {20000, 30000}});
  const Profile face = polyline("end face", {{50000, 30000}, {50000, 34000}, {20000, 34000}});
  const Profile facer = polyline("end face drawn backward", {{50000, 30000}, {50000, 34000}, {20000, 34000}}, true);
  // A dome of radius 6000 between two flats.
  Profile dome = polyline("dome", {{50000, 30000}, {41000, 30000}});
  dome.objects.push_back(makeArc(35000, 30000, 6000, 0, 648000));
  dome.objects.push_back(makeLine(29000, 30000, 20000, 30000));
  arcPoints(35000, 30000, 6000, 0, PI, dome.chain, false);
  dome.chain.push_back(ip(20000, 30000));
  const Profile taper = polyline("taper", {{50000, 30000}, {42000, 30000}, {34000, 35000}, {20000, 35000}});

  for (const LatheValues& v : {OLDDEFAULTS, TWOFINISH, NOFINISH, SMALLALLOW}) {
    const std::string values = " " + std::to_string(v.finish).substr(0, 4) + " x " + std::to_string(v.passes).substr(0, 3);
    expectSafe(revolution(collar, v, 48000, 32000), "collar from the right" + values);
    expectSafe(revolution(collar, v, 22000, 30000), "collar from the left" + values);
    expectSafe(revolution(face, v, 40000, 34000), "end face, cut from the face" + values);
    expectSafe(revolution(face, v, 21000, 34000), "end face, cut toward the face" + values);
    expectSafe(revolution(facer, v, 40000, 34000), "end face drawn backward" + values);
    expectSafe(revolution(dome, v, 48000, 30000), "dome" + values);
    expectSafe(revolution(taper, v, 48000, 30000), "taper" + values);
  }
}

TEST(LatheProperties, PassesKeepTheAllowanceOnRandomProfiles) {
  std::mt19937 rng(2323);
  const auto uni = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int n = 0; n < 6; ++n) {
    // Steps, tapers and faces from right to left.
    std::vector<std::pair<int, int>> pts{{60000, uni(28000, 36000)}};
    int xx = 60000;
    while (xx > 25000) {
      const int kind = uni(0, 2);
      const auto [px, py] = pts.back();
      if (kind == 0) pts.push_back({px, uni(26000, 38000)});  // a face
      xx = std::max(20000, pts.back().first - uni(1500, 9000));
      pts.push_back({xx, kind == 1 ? uni(26000, 38000) : pts.back().second});
    }
    const Profile p = polyline("random " + std::to_string(n), pts, n % 2 == 1);
    for (const LatheValues& v : {TWOFINISH, SMALLALLOW})
      expectSafe(revolution(p, v, pts[0].first - 500, pts[0].second), p.name);
  }
}

TEST(LatheProperties, ArcsOfTheLastPassRunOnFromTheElementBefore) {
  // The dome between two flats, drawn with left-handed and with right-handed
  // axes (stored y growing toward the axis: the arc takes the lower half).
  Profile left = polyline("dome", {{50000, 30000}, {41000, 30000}});
  left.objects.push_back(makeArc(35000, 30000, 6000, 0, 648000));
  left.objects.push_back(makeLine(29000, 30000, 20000, 30000));
  arcPoints(35000, 30000, 6000, 0, PI, left.chain, false);
  left.chain.push_back(ip(20000, 30000));
  const LatheOutcome l = revolution(left, TWOFINISH, 48000, 30000);
  EXPECT_EQ(l.lastpassbreaks, 0);

  int ys = 0;
  {
    EngineFixture probe;
    probe.f.coordinatesystem = 0, probe.f.workspaceorigin = 1, probe.f.workareaheight = 3;
    ys = probe.f.usertoaxisyfunc(2835);  // 0.5 cm above the axis
  }
  Profile right = polyline("right-handed dome", {{50000, ys}, {41000, ys}});
  right.objects.push_back(makeArc(35000, ys, 6000, 648000, 1296000));
  right.objects.push_back(makeLine(29000, ys, 20000, ys));
  arcPoints(35000, ys, 6000, 0, -PI, right.chain, false);
  right.chain.push_back(ip(20000, ys));
  const LatheOutcome r = revolution(right, TWOFINISH, 48000, ys, -1, true);
  expectSafe(r, right.name);
  EXPECT_EQ(r.lastpassbreaks, 0);
}

TEST(LatheProperties, RightHandedAxesCutOutsideTheProfile) {
  // (6, 0.5)-(5, 0.5)-(5, 0.75)-(3, 0.75)-(3, 1)-(1, 1) cm as drawn with the
  // origin at the bottom left and y up: stored, y grows toward the axis.
  std::vector<std::pair<int, int>> pts;
  {
    EngineFixture probe;
    probe.f.coordinatesystem = 0, probe.f.workspaceorigin = 1, probe.f.workareaheight = 3;
    const auto stored = [&](double xcm, double ycm) {
      return std::pair<int, int>{roundhalf(xcm * conv.cmtomach), probe.f.usertoaxisyfunc(roundhalf(ycm * conv.cmtomach))};
    };
    pts = {stored(6, 0.5), stored(5, 0.5), stored(5, 0.75), stored(3, 0.75), stored(3, 1), stored(1, 1)};
  }
  const Profile p = polyline("right-handed steps", pts);
  for (const LatheValues& v : {TWOFINISH, NOFINISH})
    expectSafe(revolution(p, v, pts[0].first - 2000, pts[0].second, -1, true), p.name);
}

}  // namespace pocket_safety_properties
