// Finding the elements of a contour near a point by their boxes finds what
// a search over every element finds: on lines, on arcs of either turn from
// a sliver to a whole turn, starting on a quarter point or just past one,
// of radii of units to kilometres with their ends rounded off the circle,
// and on curves written as many flat arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "toolpath/contour_index.h"
#include "toolpath/pocket_loop.h"

namespace contour_index_tests {

using planecurves::Pt;
using pocketloop::Element;

constexpr double PI = 3.14159265358979323846;

double between(std::mt19937& rng, double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }

Element lineFrom(Pt a, Pt b) {
  Element e;
  e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y;
  return e;
}

// About c from the angle w0, turning `turn` by `sweep`; the ends rounded to
// whole units when `rounded`, as stored ends are.
Element arcAbout(Pt c, double r, double w0, double sweep, int turn, bool rounded) {
  Element e;
  e.arc = true;
  e.cx = c.x, e.cy = c.y, e.r = r, e.turn = turn, e.sweep = sweep;
  const double w1 = w0 + turn * sweep;
  e.x1 = c.x + r * std::cos(w0), e.y1 = c.y + r * std::sin(w0);
  e.x2 = c.x + r * std::cos(w1), e.y2 = c.y + r * std::sin(w1);
  if (rounded) e.x1 = std::round(e.x1), e.y1 = std::round(e.y1), e.x2 = std::round(e.x2), e.y2 = std::round(e.y2);
  return e;
}

// Elements of the kinds named above, about the origin within ~60000 units.
std::vector<Element> elements(int kind, std::mt19937& rng) {
  std::vector<Element> out;
  const auto centre = [&] { return Pt{between(rng, -30000, 30000), between(rng, -30000, 30000)}; };
  const auto turn = [&] { return rng() % 2 ? 1 : -1; };
  switch (kind) {
    case 0:  // lines, some of no length
      for (int i = 0; i < 40; ++i) {
        const Pt a = centre();
        out.push_back(lineFrom(a, i % 9 == 0 ? a : centre()));
      }
      break;
    case 1:  // arcs of any sweep and either turn
      for (int i = 0; i < 40; ++i)
        out.push_back(arcAbout(centre(), between(rng, 1, 20000), between(rng, -PI, PI), between(rng, 1e-6, 2 * PI),
                               turn(), i % 2 == 0));
      break;
    case 2:  // arcs starting on a quarter point, or ending just short of or past one
      for (int i = 0; i < 40; ++i) {
        const double q = (rng() % 8) * PI / 2, sweep = (1 + rng() % 4) * PI / 2 + between(rng, -1e-9, 1e-9);
        const int t = turn();
        out.push_back(arcAbout(centre(), between(rng, 100, 20000), i % 2 ? q : q - t * sweep, sweep, t, i % 4 < 2));
      }
      break;
    case 3:  // slivers and near-whole turns of circles of metres and kilometres
      for (int i = 0; i < 40; ++i) {
        const double r = std::pow(10.0, between(rng, 5, 9));
        const double sweep = i % 2 ? between(rng, 1e-9, 2000 / r) : 2 * PI - between(rng, 1e-9, 1e-3);
        const double w = between(rng, -PI, PI);
        const Pt on = centre();
        out.push_back(arcAbout({on.x - r * std::cos(w), on.y - r * std::sin(w)}, r, w, sweep, turn(), true));
      }
      break;
    default: {  // an ellipse written as flat arcs, ends and centres rounded
      const int n = 48 + static_cast<int>(rng() % 253);
      const double a = between(rng, 10000, 30000), b = between(rng, 2000, 10000);
      const auto at = [&](double t) { return Pt{a * std::cos(t), b * std::sin(t)}; };
      for (int k = 0; k < n; ++k) {
        const Pt p = at(2 * PI * k / n), m = at(2 * PI * (k + 0.5) / n), q = at(2 * PI * (k + 1) / n);
        const double d = 2 * ((m.x - p.x) * (q.y - m.y) - (m.y - p.y) * (q.x - m.x));
        const double p2 = p.x * p.x + p.y * p.y, m2 = m.x * m.x + m.y * m.y, q2 = q.x * q.x + q.y * q.y;
        const Pt c{std::round((p2 * (m.y - q.y) + m2 * (q.y - p.y) + q2 * (p.y - m.y)) / d),
                   std::round((p2 * (q.x - m.x) + m2 * (p.x - q.x) + q2 * (m.x - p.x)) / d)};
        const double w0 = std::atan2(p.y - c.y, p.x - c.x), w1 = std::atan2(q.y - c.y, q.x - c.x);
        out.push_back(arcAbout(c, std::round(std::hypot(p.x - c.x, p.y - c.y)), w0,
                               std::remainder(w1 - w0, 2 * PI) * (d > 0 ? 1 : -1), d > 0 ? 1 : -1, true));
      }
    }
  }
  return out;
}

TEST(ContourIndex, FindsWhatASearchOverEveryElementFinds) {
  const char* kinds[] = {"lines", "arcs", "arcs at quarter points", "slivers and near-whole turns of huge circles",
                         "an ellipse of flat arcs"};
  for (int kind = 0; kind < 5; ++kind)
    for (int round = 0; round < 6; ++round) {
      std::mt19937 rng(9600 + 10 * kind + round);
      const std::vector<Element> els = elements(kind, rng);
      const contourindex::NearElements index(els);
      int missed = 0, wrong = 0;
      std::string first;
      for (int i = 0; i < 400; ++i) {
        // About the elements and far out; about the ends and quarter points,
        // where an arc's box is tightest.
        const Element& near = els[rng() % els.size()];
        Pt q{between(rng, -45000, 45000), between(rng, -45000, 45000)};
        if (i % 3 == 1) q = {near.x1 + between(rng, -300, 300), near.y1 + between(rng, -300, 300)};
        if (i % 3 == 2 && near.arc) {
          const double w = (rng() % 4) * PI / 2, s = near.r + between(rng, -300, 300);
          q = {near.cx + s * std::cos(w), near.cy + s * std::sin(w)};
        }
        const double reach = std::pow(10.0, between(rng, 0, 4.5));
        // The reference: every element measured.
        double best = contourindex::FAR;
        std::set<size_t> within;
        std::vector<Pt> points;
        for (size_t k = 0; k < els.size(); ++k) {
          const Pt p = pocketloop::nearestOn(els[k], q);
          const double d = planecurves::dist(p, q);
          if (d <= reach) within.insert(k);
          if (d < best) best = d, points.clear();
          if (d == best) points.push_back(p);
        }
        std::set<size_t> found;
        index.near(q, reach, [&](size_t k) { found.insert(k); });
        for (const size_t k : within)
          if (!found.count(k) && missed++ == 0)
            first = "element " + std::to_string(k) + " missed from (" + std::to_string(q.x) + ", " + std::to_string(q.y) +
                    ") within " + std::to_string(reach);
        Pt at{0, 0};
        const double d = index.nearest(q, reach, &at);
        bool right = d == (best < reach ? best : contourindex::FAR);
        if (best < reach) {
          bool onOne = false;
          for (const Pt p : points) onOne = onOne || (p.x == at.x && p.y == at.y);
          right = right && onOne;
        }
        if (!right && wrong++ == 0 && first.empty())
          first = "nearest from (" + std::to_string(q.x) + ", " + std::to_string(q.y) + ")";
      }
      EXPECT_EQ(missed, 0) << kinds[kind] << ", round " << round << ": " << first;
      EXPECT_EQ(wrong, 0) << kinds[kind] << ", round " << round << ": " << first;
    }
}

TEST(ContourIndex, OfElementsEquallyNearTheOneWhoseCircleBeginsFarthestRightCounts) {
  // The point found must not hang on the order the index holds its boxes
  // in: q lies as far from each pair of elements, on different points.
  struct Case {
    const char* what;
    std::vector<Element> els;
    Pt q, expected;
  };
  const std::vector<Case> cases{
      {"two lines, the lower beginning farther right", {lineFrom({0, 10}, {100, 10}), lineFrom({20, -10}, {100, -10})},
       {50, 0}, {50, -10}},
      {"two lines, the upper beginning farther right", {lineFrom({20, 10}, {100, 10}), lineFrom({0, -10}, {100, -10})},
       {50, 0}, {50, 10}},
      {"a line and an arc whose circle begins left of it",
       {lineFrom({-5, 10}, {5, 10}), arcAbout({0, -40}, 30, PI / 2 - 0.2, 0.4, 1, false)},
       {0, 0},
       {0, 10}},
  };
  for (const Case& c : cases) {
    const contourindex::NearElements index(c.els);
    Pt at{0, 0};
    EXPECT_EQ(index.nearest(c.q, 100, &at), 10) << c.what;
    EXPECT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_EQ(at.y, c.expected.y) << c.what;
  }
}

}  // namespace contour_index_tests
