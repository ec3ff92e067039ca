// The ring made again from the region a round tool reaches, on outlines of
// arcs and lines: it keeps the radius from the contour and runs along every
// point of the exact offsets that lies the radius from the whole contour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/cadobject.h"
#include "toolpath/joints.h"
#include "toolpath/plane_curves.h"
#include "toolpath/pocket_loop.h"
#include "toolpath/ring_trim.h"

namespace {

using planecurves::Pt;
using pocketloop::Element;

constexpr double PI = 3.14159265358979323846;

Element lineFrom(Pt a, Pt b) {
  Element e;
  e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y;
  return e;
}

// Counter-clockwise about c from angle w0 through `sweep`.
Element arcAbout(Pt c, double r, double w0, double sweep) {
  Element e;
  e.arc = true;
  e.cx = c.x, e.cy = c.y, e.r = r, e.turn = 1, e.sweep = sweep;
  e.x1 = c.x + r * std::cos(w0), e.y1 = c.y + r * std::sin(w0);
  e.x2 = c.x + r * std::cos(w0 + sweep), e.y2 = c.y + r * std::sin(w0 + sweep);
  return e;
}

double between(std::mt19937& rng, double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }

// Outlines running counter-clockwise: a B (spine, two bowls meeting at a
// tangent at the waist), a rectangle with rounded corners of radii below
// and above the tool's, and a circle in a few arcs.
std::vector<Element> outline(int family, std::mt19937& rng) {
  std::vector<Element> out;
  if (family == 0) {
    const double r1 = between(rng, 2500, 6000), r2 = between(rng, 2500, 6000), w = between(rng, 3000, 8000);
    const double h = 2 * r1 + 2 * r2;
    out.push_back(lineFrom({0, h}, {0, 0}));
    out.push_back(lineFrom({0, 0}, {w, 0}));
    out.push_back(arcAbout({w, r1}, r1, -PI / 2, PI));
    out.push_back(arcAbout({w, 2 * r1 + r2}, r2, -PI / 2, PI));
    out.push_back(lineFrom({w, h}, {0, h}));
  } else if (family == 1) {
    const double w = between(rng, 8000, 20000), h = between(rng, 8000, 20000);
    double rc[4];
    for (double& r : rc) r = between(rng, 200, 3500);
    out.push_back(lineFrom({rc[0], 0}, {w - rc[1], 0}));
    out.push_back(arcAbout({w - rc[1], rc[1]}, rc[1], -PI / 2, PI / 2));
    out.push_back(lineFrom({w, rc[1]}, {w, h - rc[2]}));
    out.push_back(arcAbout({w - rc[2], h - rc[2]}, rc[2], 0, PI / 2));
    out.push_back(lineFrom({w - rc[2], h}, {rc[3], h}));
    out.push_back(arcAbout({rc[3], h - rc[3]}, rc[3], PI / 2, PI / 2));
    out.push_back(lineFrom({0, h - rc[3]}, {0, rc[0]}));
    out.push_back(arcAbout({rc[0], rc[0]}, rc[0], PI, PI / 2));
  } else {
    const int n = 2 + static_cast<int>(rng() % 4);
    const double r = between(rng, 2000, 9000), w0 = between(rng, 0, 2 * PI);
    for (int k = 0; k < n; ++k) out.push_back(arcAbout({0, 0}, r, w0 + 2 * PI * k / n, 2 * PI / n));
  }
  return out;
}

// Turned by `angle` about the origin, moved, and travelled the other way
// round when `reversed`.
std::vector<Element> placed(std::vector<Element> els, double angle, Pt by, bool reversed) {
  const double c = std::cos(angle), s = std::sin(angle);
  const auto move = [&](double& x, double& y) {
    const double u = c * x - s * y + by.x, v = s * x + c * y + by.y;
    x = u, y = v;
  };
  for (Element& e : els) {
    move(e.x1, e.y1);
    move(e.x2, e.y2);
    move(e.cx, e.cy);
  }
  if (reversed) {
    std::reverse(els.begin(), els.end());
    for (Element& e : els) {
      std::swap(e.x1, e.x2);
      std::swap(e.y1, e.y2);
      e.turn = -e.turn;
    }
  }
  return els;
}

// The outline in fine chords.
std::vector<Pt> chords(const std::vector<Element>& els) {
  std::vector<Pt> out;
  for (const Element& e : els) {
    out.push_back({e.x1, e.y1});
    if (!e.arc) continue;
    const double w0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
    for (int k = 1; k < 64; ++k) {
      const double w = w0 + e.turn * e.sweep * k / 64;
      out.push_back({e.cx + e.r * std::cos(w), e.cy + e.r * std::sin(w)});
    }
  }
  return out;
}

bool inside(const std::vector<Pt>& polygon, Pt q) {
  bool in = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Pt a = polygon[i], b = polygon[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

double toContour(const std::vector<Element>& els, Pt q) {
  double best = 1e300;
  for (const Element& e : els) best = std::min(best, pocketloop::distanceTo(e, q.x, q.y));
  return best;
}

// Points along a stored piece (an arc counter-clockwise from its begin
// angle, in 1/3600 degree).
std::vector<Pt> along(const CadObject& o, int count) {
  std::vector<Pt> out;
  for (int i = 0; i <= count; ++i) {
    const double t = static_cast<double>(i) / count;
    if (o.kind == KindArc) {
      const double w = (o.beginangle + t * (o.endangle - o.beginangle)) * PI / (180.0 * 3600.0);
      out.push_back({o.x3 + o.radius * std::cos(w), o.y3 + o.radius * std::sin(w)});
    } else {
      out.push_back({o.x1 + t * (o.x2 - o.x1), o.y1 + t * (o.y2 - o.y1)});
    }
  }
  return out;
}

// The distance from q to a stored piece.
double toPiece(const CadObject& o, Pt q) {
  if (o.kind == KindArc) {
    const double toangle = 180.0 * 3600.0 / PI;
    double w = std::atan2(q.y - o.y3, q.x - o.x3) * toangle;
    while (w < o.beginangle) w += 360.0 * 3600.0;
    if (w <= o.endangle) return std::fabs(std::hypot(q.x - o.x3, q.y - o.y3) - o.radius);
    const std::vector<Pt> ends = along(o, 1);
    return std::min(std::hypot(q.x - ends[0].x, q.y - ends[0].y), std::hypot(q.x - ends[1].x, q.y - ends[1].y));
  }
  const double dx = o.x2 - o.x1, dy = o.y2 - o.y1, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((q.x - o.x1) * dx + (q.y - o.y1) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(q.x - (o.x1 + t * dx), q.y - (o.y1 + t * dy));
}

// The distance from the contour of every point of the ring, 40 to a piece.
std::vector<double> ringDistances(const std::vector<CadObject>& ring, const std::vector<Element>& contour) {
  std::vector<double> out;
  for (const CadObject& o : ring)
    for (const Pt p : along(o, 40)) out.push_back(toContour(contour, p));
  return out;
}

TEST(RingTrim, RingMadeAgainFollowsTheRegionOnOutlinesOfArcs) {
  // An empty ring is never sound: every ring is made again from the region.
  const double tolerance = offsetting::JOINTGAP;
  for (int family = 0; family < 3; ++family)
    for (int round = 0; round < 12; ++round)
      for (const bool left : {false, true}) {
        std::mt19937 rng(9100 + 97 * family + 2 * round + left);
        const double radius = between(rng, 400, 1800);
        const std::vector<Element> contour = placed(outline(family, rng), between(rng, 0, 2 * PI),
                                                    {between(rng, -50000, 50000), between(rng, -50000, 50000)},
                                                    round % 2 == 1);
        SCOPED_TRACE("family " + std::to_string(family) + ", round " + std::to_string(round) +
                     (left ? ", left" : ", right") + ", radius " + std::to_string(radius));
        std::vector<CadObject> ring;
        ASSERT_EQ(ringtrim::trim(ring, {}, contour, radius, left), ringtrim::Outcome::Replaced);
        ASSERT_FALSE(ring.empty());
        // Stored ends are rounded to whole units.
        for (const CadObject& o : ring)
          for (const Pt p : along(o, 40))
            EXPECT_GE(toContour(contour, p), radius - tolerance / 2 - 1) << "ring point (" << p.x << ", " << p.y << ")";
        // Every point of an exact offset, on the ring's side, that lies the
        // radius from the whole contour is on the region's boundary.
        const std::vector<Pt> polygon = chords(contour);
        double area = 0;
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
          area += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
        const bool within = (area > 0) == left;  // the ring's side is the outline's inside
        int missed = 0;
        Pt first{0, 0};
        for (const Element& e : contour)
          for (int i = 0; i <= 200; ++i) {
            const double t = i / 200.0;
            Pt p, n;
            if (e.arc) {
              const double w0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx), w = w0 + e.turn * e.sweep * t;
              const Pt u{std::cos(w), std::sin(w)};
              p = {e.cx + e.r * u.x, e.cy + e.r * u.y};
              n = {-e.turn * u.x, -e.turn * u.y};  // to the left of travel
            } else {
              const double l = std::hypot(e.x2 - e.x1, e.y2 - e.y1);
              p = {e.x1 + t * (e.x2 - e.x1), e.y1 + t * (e.y2 - e.y1)};
              n = {-(e.y2 - e.y1) / l, (e.x2 - e.x1) / l};
            }
            const double side = left ? radius : -radius;
            const Pt q{p.x + side * n.x, p.y + side * n.y};
            if (inside(polygon, q) != within || toContour(contour, q) < radius - 0.5) continue;
            double nearest = 1e300;
            for (const CadObject& o : ring) nearest = std::min(nearest, toPiece(o, q));
            if (nearest > tolerance && missed++ == 0) first = q;
          }
        EXPECT_EQ(missed, 0) << "offset points away from the ring, the first at (" << first.x << ", " << first.y
                             << ")";
      }
}

TEST(RingTrim, RingMadeAgainKeepsToTheOffsetsAlongACurveDrawnAsChords) {
  // A closed curve drawn as chords of a circle, a few degrees or a fraction
  // of one each, some drawn as two lines in line: every point of the ring
  // made again lies the radius from the chords, to the rounding. Past a
  // shallow corner the offset before, lengthened, passes within the slack
  // of a joint that misses of the next chord's offset, and along two lines
  // in line one edge of the region runs along both offsets: neither may
  // take the ring off the offsets. An empty ring is never sound: every
  // ring is made again from the region.
  const double radius = 900, rounding = 2;
  for (int round = 0; round < 6; ++round)
    for (const bool left : {false, true}) {
      std::mt19937 rng(9400 + 2 * round + left);
      std::vector<double> steps;
      double total = 0;
      while (total < 2 * PI) {
        // Long chords with short ones among them.
        const double w = (rng() % 3 == 0 ? between(rng, 0.3, 0.8) : between(rng, 2.0, 4.5)) * PI / 180;
        steps.push_back(w), total += w;
      }
      const double r = 20000;
      std::vector<Element> curve;
      double w = 0;
      for (size_t k = 0; k < steps.size(); ++k) {
        const double next = w + steps[k] * 2 * PI / total;
        const Pt a{r * std::cos(w), r * std::sin(w)}, b{r * std::cos(next), r * std::sin(next)};
        if (k % 5 == 0 && std::hypot(b.x - a.x, b.y - a.y) > 1200) {
          const Pt m = 0.5 * (a + b);
          curve.push_back(lineFrom(a, m));
          curve.push_back(lineFrom(m, b));
        } else {
          curve.push_back(lineFrom(a, b));
        }
        w = next;
      }
      const std::vector<Element> contour = placed(
          curve, between(rng, 0, 2 * PI), {between(rng, -50000, 50000), between(rng, -50000, 50000)}, round % 2 == 1);
      SCOPED_TRACE("round " + std::to_string(round) + (left ? ", left" : ", right"));
      std::vector<CadObject> ring;
      ASSERT_EQ(ringtrim::trim(ring, {}, contour, radius, left), ringtrim::Outcome::Replaced);
      ASSERT_FALSE(ring.empty());
      const std::vector<double> ds = ringDistances(ring, contour);
      const auto off = std::count_if(ds.begin(), ds.end(), [&](double d) { return std::fabs(d - radius) > rounding; });
      const auto [nearest, farthest] = std::minmax_element(ds.begin(), ds.end());
      EXPECT_EQ(off, 0) << "ring points off the offsets: from " << *nearest << " to " << *farthest
                        << " units from the chords";
    }
}

TEST(RingTrim, RingMadeAgainMeetsATangentJointWhereTheOffsetsMeet) {
  // Stadiums of large end arcs, their sides running into the arcs at a
  // tangent, exactly or a few units off it: the region's boundary turns
  // from one offset to the other anywhere within a few units of their
  // meeting, far from it on a large arc. Every point of the ring made again
  // lies the radius from the contour, less no more than the joint misses
  // by: no side is tilted to meet an arc where the boundary happens to turn.
  // A stored end is rounded to the unit.
  const double radius = 900, rounding = 1;
  for (int round = 0; round < 8; ++round)
    for (const bool left : {false, true}) {
      std::mt19937 rng(9500 + 2 * round + left);
      const double r = between(rng, 15000, 60000), length = between(rng, 20000, 80000);
      const double miss = round % 4 == 0 ? 0 : between(rng, -4, 4);
      // Counter-clockwise: the lower side, the right arc, the upper side,
      // the left arc; the sides moved `miss` units out.
      const std::vector<Element> stadium{lineFrom({0, -r - miss}, {length, -r - miss}),
                                         arcAbout({length, 0}, r, -PI / 2, PI),
                                         lineFrom({length, r + miss}, {0, r + miss}), arcAbout({0, 0}, r, PI / 2, PI)};
      const std::vector<Element> contour = placed(
          stadium, between(rng, 0, 2 * PI), {between(rng, -50000, 50000), between(rng, -50000, 50000)}, round % 2 == 1);
      SCOPED_TRACE("round " + std::to_string(round) + (left ? ", left" : ", right") + ", miss " + std::to_string(miss));
      std::vector<CadObject> ring;
      ASSERT_EQ(ringtrim::trim(ring, {}, contour, radius, left), ringtrim::Outcome::Replaced);
      ASSERT_FALSE(ring.empty());
      const std::vector<double> ds = ringDistances(ring, contour);
      const double least = radius - std::fabs(miss) - rounding;
      EXPECT_EQ(std::count_if(ds.begin(), ds.end(), [&](double d) { return d < least; }), 0)
          << "ring points nearer the contour than the radius allows, the nearest "
          << *std::min_element(ds.begin(), ds.end()) << " units from it";
    }
}

TEST(RingTrim, RingMadeAgainGoesRoundACornerStandingOutOfANeighboursLine) {
  // Chords of a letter's curve, drawn exactly, wobbling as an outliner
  // leaves them, closed far off on the side away from the ring, taken both
  // ways round and mirrored; every ring point keeps the radius, to the
  // store's rounding.
  // In a script letter a short chord turned against its neighbours leaves
  // a convex corner standing 14 units out of the line of the chord after
  // it, less than half a joint's slack. The region's rounding about that
  // corner lies that near the neighbour's offset, and was taken along it:
  // the ring cut the corner 14 units nearer than the radius.
  // In the notch of a serif W, past the convex corner at the top of each
  // side, chords of a few units stand 1.6 units out of the side's line,
  // less than the labels hold an edge off an offset even held strictly:
  // the side's offset, run on past the corner, cut the rounding about them,
  // and the ring was held loosely instead, 7 units nearer the other side's
  // corner than the radius.
  const double radius = 900;
  const struct {
    const char* name;
    std::vector<Pt> corners;
    bool left;  // the ring lies to the left of the corners' travel
  } rows[] = {
      {"script chords",
       {{74558, 47882}, {74626, 47820}, {74671, 47755}, {74688, 47684}, {74718, 47618}, {74977, 45873},
        {70977, 45873}, {70558, 47882}},
       true},
      {"serif W's notch",
       {{208308, 964020}, {208250, 963911}, {208251, 963894}, {208244, 963874}, {208243, 963864}, {208240, 963854},
        {206362, 953996}, {204485, 963854}, {204481, 963865}, {204480, 963873}, {204479, 963894}, {204432, 963997},
        {204345, 964095}, {200345, 964095}, {200345, 950000}, {212308, 950000}, {212308, 964020}},
       false},
  };
  for (const auto& row : rows)
    for (const bool mirror : {false, true})
      for (const bool reversed : {false, true}) {
        SCOPED_TRACE(std::string(row.name) + (mirror ? ", mirrored" : "") + (reversed ? ", reversed" : ""));
        std::vector<Element> contour;
        for (size_t k = 0; k < row.corners.size(); ++k) {
          Pt p = row.corners[k], q = row.corners[(k + 1) % row.corners.size()];
          if (mirror) p.x = -p.x, q.x = -q.x;
          contour.push_back(lineFrom(p, q));
        }
        const bool left = (row.left != mirror) != reversed;
        const std::vector<Element> travelled = placed(contour, 0, {0, 0}, reversed);
        std::vector<CadObject> ring;
        ASSERT_EQ(ringtrim::trim(ring, {}, travelled, radius, left), ringtrim::Outcome::Replaced);
        const std::vector<double> ds = ringDistances(ring, travelled);
        EXPECT_GE(*std::min_element(ds.begin(), ds.end()), radius - 1.5);
      }
}

// The element mirrored: y to c - y, or with `acrossX` x to c - x; it runs
// the same way along the drawing, and so turns the other way.
Element mirrored(Element e, double c, bool acrossX) {
  for (double* v : acrossX ? std::vector<double*>{&e.x1, &e.x2, &e.cx} : std::vector<double*>{&e.y1, &e.y2, &e.cy})
    *v = c - *v;
  e.turn = -e.turn;
  return e;
}

// A stored piece by its ends and, for an arc, centre, radius and angles,
// mirrored so (an arc's angles to the other side, its ends swapped), in a
// form that sorts.
std::vector<int64_t> keyOf(const CadObject& o, int64_t c, bool acrossX, bool mirror) {
  const auto m = [&](int64_t x, int64_t y) {
    if (mirror) (acrossX ? x : y) = c - (acrossX ? x : y);
    return std::pair{x, y};
  };
  auto a = m(o.x1, o.y1), b = m(o.x2, o.y2);
  constexpr int64_t turn = 360 * 3600;
  if (o.kind != KindArc) {
    if (b < a) std::swap(a, b);
    return {0, a.first, a.second, b.first, b.second};
  }
  const auto [cx, cy] = m(o.x3, o.y3);
  int64_t from = o.beginangle, to = o.endangle;
  if (mirror) {
    std::swap(a, b);
    from = (acrossX ? turn / 2 : 0) - o.endangle, to = (acrossX ? turn / 2 : 0) - o.beginangle;
  }
  const int64_t sweep = to - from;
  from = ((from % turn) + turn) % turn;
  return {1, a.first, a.second, b.first, b.second, cx, cy, o.radius, from, sweep};
}

TEST(RingTrim, ARingLeftOpenAtAShallowCornerIsClosedWhereTheOffsetsCross) {
  // A square whose lower side bends by a degree or so, its ring outside it
  // as the offset engine leaves it where the crossing of two offsets stored
  // to whole units is thrown out of their reach: joined at sharp corners
  // everywhere but at the bend, where the offsets' ends lie apart by the
  // radius times the bend. The ring is closed, every end meeting the next
  // to the unit, and keeps to the offsets.
  const double radius = 900, side = 20000;
  for (const double bend : {0.4, 0.9, 1.6})
    for (const bool left : {false, true}) {
      SCOPED_TRACE("bend " + std::to_string(bend) + (left ? ", travelled clockwise" : ", counter-clockwise"));
      const double dip = side / 2 * std::tan(bend * PI / 360);
      std::vector<Pt> corners{{0, 0}, {side / 2, -dip}, {side, 0}, {side, side}, {0, side}};
      if (left) std::reverse(corners.begin(), corners.end());
      std::vector<Element> contour;
      std::vector<Pt> a, d;  // each offset's start and unit direction
      for (size_t k = 0; k < corners.size(); ++k) {
        const Pt p = corners[k], q = corners[(k + 1) % corners.size()];
        contour.push_back(lineFrom(p, q));
        const double l = std::hypot(q.x - p.x, q.y - p.y);
        const Pt u{(q.x - p.x) / l, (q.y - p.y) / l}, out = left ? Pt{-u.y, u.x} : Pt{u.y, -u.x};
        a.push_back({p.x + radius * out.x, p.y + radius * out.y});
        d.push_back(u);
      }
      const size_t n = contour.size(), bent = left ? 2 : 0;  // the element ending at the bend
      std::vector<Pt> from(n), to(n);
      for (size_t k = 0; k < n; ++k) {
        const size_t j = (k + 1) % n;
        if (k == bent) {
          const double l = std::hypot(contour[k].x2 - contour[k].x1, contour[k].y2 - contour[k].y1);
          to[k] = {a[k].x + l * d[k].x, a[k].y + l * d[k].y};
          from[j] = a[j];
          continue;
        }
        const double c = d[k].x * d[j].y - d[k].y * d[j].x;
        const double t = ((a[j].x - a[k].x) * d[j].y - (a[j].y - a[k].y) * d[j].x) / c;
        to[k] = from[j] = {a[k].x + t * d[k].x, a[k].y + t * d[k].y};
      }
      std::vector<CadObject> ring;
      std::vector<int> element;
      for (size_t k = 0; k < n; ++k) {
        CadObject o = emptyobject;
        o.kind = KindLine;
        o.x1 = static_cast<int32_t>(std::lround(from[k].x)), o.y1 = static_cast<int32_t>(std::lround(from[k].y));
        o.x2 = static_cast<int32_t>(std::lround(to[k].x)), o.y2 = static_cast<int32_t>(std::lround(to[k].y));
        ring.push_back(o);
        element.push_back(static_cast<int>(k));
      }
      ASSERT_NE(ringtrim::trim(ring, element, contour, radius, left), ringtrim::Outcome::Nothing);
      ASSERT_EQ(ring.size(), n);
      for (size_t k = 0; k < n; ++k) {
        const CadObject &o = ring[k], &next = ring[(k + 1) % n];
        EXPECT_LE(std::hypot(o.x2 - next.x1, o.y2 - next.y1), 1.0) << "ring open after piece " << k;
      }
      const std::vector<double> ds = ringDistances(ring, contour);
      const auto [nearest, farthest] = std::minmax_element(ds.begin(), ds.end());
      EXPECT_GE(*nearest, radius - 1);
      EXPECT_LE(*farthest, radius * std::sqrt(2.0) + 1);
    }
}

TEST(RingTrim, AMirroredContourGetsTheMirrorOfItsRing) {
  // The contour mirrored, as the store holds a drawing on axes of the
  // other handedness, runs the same way along the drawing with its ring on
  // the other side: the ring made again is the mirror of the ring, to the
  // unit. A B and circles of arcs, turned and moved, where the point the
  // region's loop starts at decides which offsets its edges lie along.
  for (const int family : {0, 2})
    for (int round = 0; round < 6; ++round)
      for (const bool left : {false, true}) {
        std::mt19937 rng(9700 + 97 * family + 2 * round + left);
        const double radius = between(rng, 400, 1800);
        const std::vector<Element> contour = placed(outline(family, rng), between(rng, 0, 2 * PI),
                                                    {between(rng, -50000, 50000), between(rng, -50000, 50000)},
                                                    round % 2 == 1);
        std::vector<CadObject> ring;
        ASSERT_EQ(ringtrim::trim(ring, {}, contour, radius, left), ringtrim::Outcome::Replaced);
        for (const bool acrossX : {false, true})
          for (const double c : {1001.0, 1000.0}) {
            SCOPED_TRACE("family " + std::to_string(family) + ", round " + std::to_string(round) +
                         (left ? ", left" : ", right") + ", mirrored about " + (acrossX ? "x = " : "y = ") +
                         std::to_string(static_cast<int>(c)));
            std::vector<Element> other;
            for (const Element& e : contour) other.push_back(mirrored(e, c, acrossX));
            std::vector<CadObject> mirror;
            ASSERT_EQ(ringtrim::trim(mirror, {}, other, radius, !left), ringtrim::Outcome::Replaced);
            std::vector<std::vector<int64_t>> want, got;
            for (const CadObject& o : ring) want.push_back(keyOf(o, static_cast<int64_t>(c), acrossX, true));
            for (const CadObject& o : mirror) got.push_back(keyOf(o, 0, acrossX, false));
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want);
          }
      }
}

TEST(RingTrim, APieceMadeAgainTakesOnlyTheToolAndDepthOfTheRingItStandsFor) {
  // A B whose ring came from the engine with the offset of its lower bowl
  // only, cut with a tool and depth of its own and carrying an attribute:
  // made again, every piece is cut with that tool and depth, and a line
  // holds nothing of the arc it was made beside (no centre, radius,
  // angles, coefficients or attribute) that a reader might take for its own.
  const double r1 = 4000, r2 = 3000, w = 5000, radius = 900;
  const std::vector<Element> contour{lineFrom({0, 2 * r1 + 2 * r2}, {0, 0}), lineFrom({0, 0}, {w, 0}),
                                     arcAbout({w, r1}, r1, -PI / 2, PI), arcAbout({w, 2 * r1 + r2}, r2, -PI / 2, PI),
                                     lineFrom({w, 2 * r1 + 2 * r2}, {0, 2 * r1 + 2 * r2})};
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left ? "ring inside" : "ring outside");
    const double R = left ? r1 - radius : r1 + radius;
    CadObject bowl = emptyobject;
    bowl.kind = KindArc;
    bowl.x3 = static_cast<int32_t>(w), bowl.y3 = static_cast<int32_t>(r1), bowl.radius = static_cast<int32_t>(R);
    bowl.beginangle = -90 * 3600, bowl.endangle = 90 * 3600;
    bowl.x1 = bowl.x2 = bowl.x3, bowl.y1 = bowl.y3 - bowl.radius, bowl.y2 = bowl.y3 + bowl.radius;
    bowl.coefa = 0.5, bowl.coefb = -2, bowl.coefc = 7;
    bowl.diameter = 0.635, bowl.depth = 1.25, bowl.attrnum = 3;
    std::vector<CadObject> ring{bowl};
    ASSERT_EQ(ringtrim::trim(ring, {2}, contour, radius, left), ringtrim::Outcome::Replaced);
    int lines = 0;
    for (const CadObject& o : ring) {
      EXPECT_EQ(o.diameter, bowl.diameter);
      EXPECT_EQ(o.depth, bowl.depth);
      if (o.kind != KindLine) continue;
      ++lines;
      EXPECT_EQ(std::vector<int32_t>({o.x3, o.y3, o.radius, o.beginangle, o.endangle, o.attrnum}),
                std::vector<int32_t>(6, 0))
          << "line from (" << o.x1 << ", " << o.y1 << ") to (" << o.x2 << ", " << o.y2 << ")";
      EXPECT_EQ(std::vector<double>({o.coefa, o.coefb, o.coefc}), std::vector<double>(3, 0.0));
    }
    EXPECT_GE(lines, 3);
  }
}

TEST(RingTrim, APieceTrimmedShorterThanItsAnglesCanTellIsNoWholeCircle) {
  // Arcs of a wavy curve (the first ring round one drawn as 240 arcs): at
  // its inflection a nearly straight arc, 0.4 mm of a circle 1.1 m across,
  // between arcs bending either way. The offsets of its neighbours cut its
  // own down to a unit or so, too short for the store's angles to tell its
  // ends apart: an arc whose angles are one reads as its whole circle, and
  // that ring came through the circle 1.1 m across. Every arc of the ring
  // runs through a stored sweep.
  struct Drawn {
    double x1, y1, x2, y2, cx, cy, r;
    int turn;
  };
  const Drawn wave[] = {
      {68935, 152348, 69307, 152489, 62683, 169605, 18355, 1},   {69307, 152489, 69821, 152697, 60811, 174487, 23579, 1},
      {69821, 152697, 70442, 152956, 46800, 208370, 60246, 1},   {70442, 152956, 70657, 153049, -51221, 439576, 311372, 1},
      {70657, 153049, 70964, 153182, 109440, 61807, 99144, -1},  {70964, 153182, 71270, 153311, 87984, 112754, 43866, -1},
      {71270, 153311, 71702, 153482, 82382, 126347, 29163, -1},  {71702, 153482, 71859, 153539, 80021, 132237, 22814, -1},
      {71859, 153539, 72169, 153651, 78926, 135131, 19715, -1},  {72169, 153651, 72815, 153873, 78413, 136332, 18409, -1},
      {72815, 153873, 72971, 153929, 78869, 135117, 19713, -1},  {72971, 153929, 73216, 154004, 79776, 132151, 22818, -1},
      {73216, 154004, 73732, 154153, 81562, 126059, 29165, -1},  {73732, 154153, 74022, 154233, 85507, 111904, 43861, -1},
      {74022, 154233, 74238, 154289, 99965, 58538, 99147, -1},   {74238, 154289, 76052, 154802, 64276, 192978, 39951, 1}};
  std::vector<Element> contour;
  for (const Drawn& d : wave) {
    Element e;
    e.arc = true;
    e.x1 = d.x1, e.y1 = d.y1, e.x2 = d.x2, e.y2 = d.y2, e.cx = d.cx, e.cy = d.cy, e.r = d.r, e.turn = d.turn;
    e.sweep = std::remainder(d.turn * (std::atan2(d.y2 - d.cy, d.x2 - d.cx) - std::atan2(d.y1 - d.cy, d.x1 - d.cx)), 2 * PI);
    contour.push_back(e);
  }
  // Closed above the curve, the ring running below it.
  const Pt a{wave[0].x1, wave[0].y1}, b{std::end(wave)[-1].x2, std::end(wave)[-1].y2};
  contour.push_back(lineFrom(b, {b.x, 170000}));
  contour.push_back(lineFrom({b.x, 170000}, {a.x, 170000}));
  contour.push_back(lineFrom({a.x, 170000}, a));
  std::vector<CadObject> ring;
  ASSERT_EQ(ringtrim::trim(ring, {}, contour, 900, false), ringtrim::Outcome::Replaced);
  for (const CadObject& o : ring)
    EXPECT_TRUE(o.kind != KindArc || o.beginangle != o.endangle)
        << "an arc of radius " << o.radius << " from (" << o.x1 << ", " << o.y1 << ") to (" << o.x2 << ", " << o.y2
        << ") reads as its whole circle";
}

}  // namespace
