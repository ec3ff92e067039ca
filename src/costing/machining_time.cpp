/*
 * Works out how long a job takes by running its elements through a small simulated machine.
 * machiningSeconds builds a fresh Simulation, which groups the elements into chains, times the
 * first pass of a chain while its elements arrive and replays the kept commands for the deeper
 * passes. The commands update the position and the tool height as they are timed, so they must
 * come in cutting order. Z time and XY time gather in two separate sums, each in its own time
 * unit, and become seconds only at the end.
 */
#include "costing/machining_time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/calltrace.h"
#include "app/numbers.h"

namespace {

// The two time scales of the machine model, and the machine units of one cm
// and of 4 × 393.7 (the scale of the Z axis).
constexpr float SZ = 0.000209524f;
constexpr float SXY = 0.000167619f;
constexpr double UNITSPERCM = 5669.2915;
constexpr double ZUNITS = 393.7 * 4.0;
constexpr double CMTOUNITS = 0.3937007874 * 14400;

// The three pairs are speed and acceleration for Z travel, for cutting with the tool down (F) and
// for rapids with the tool up (R).
struct Motion {
  int64_t clearance;
  float vZ, aZ, vF, aF, vR, aR;
};

// Kind 4 and every kind not listed take the default row, which alone changes the rapid rates and
// the clearance.
Motion motionOf(int32_t kind) {
  double kC = 0.5, kZv, kZa, kFv, kFa, kRv = 8.0, kRa = 16.0;
  bool other = false;
  switch (kind) {
    case 1: kZv = 0.5, kZa = 1.0, kFv = 1.0, kFa = 2.0; break;
    case 2: kZv = 0.1, kZa = 0.5, kFv = 0.1, kFa = 0.2; break;
    case 3: kZv = 0.5, kZa = 2.0, kFv = 0.5, kFa = 1.0; break;
    case 5: kZv = 0.1, kZa = 0.2, kFv = 0.2, kFa = 0.1; break;
    default: other = true, kZv = 1.0, kZa = 4.0, kFv = 1.5, kFa = 6.0, kRv = 3.0, kRa = 12.0; break;
  }
  Motion m;
  // The listed kinds get 0.5 × 393.7 × 4 = 787.4, cut to 787.
  m.clearance = other ? 1572 : static_cast<int64_t>(kC * 393.7 * 4.0);
  // A speed takes the time scale once and an acceleration twice, so moveTime answers in the time
  // unit that run() multiplies back. For kind 1 the cutting speed is 1.0 × 5669.2915 ×
  // 0.000167619, about 0.95.
  m.vZ = static_cast<float>(kZv * ZUNITS * SZ);
  m.aZ = static_cast<float>(kZa * ZUNITS * SZ * SZ);
  m.vF = static_cast<float>(kFv * UNITSPERCM * SXY);
  m.aF = static_cast<float>(kFa * UNITSPERCM * SXY * SXY);
  m.vR = static_cast<float>(kRv * UNITSPERCM * SXY);
  m.aR = static_cast<float>(kRa * UNITSPERCM * SXY * SXY);
  return m;
}

// One machine command: a rapid to a point (m), a straight move by a
// displacement (r), an arc (c) or a parabola (p) or rotated parabola (q) of
// the rout element `element`.
struct Command {
  char letter = 'r';
  int64_t a = 0, b = 0;  // m: the point; r: the displacement; p, q: the first point
  int64_t radius = 0, begin = 0, end = 0;
  int64_t x3 = 0, y3 = 0, x2 = 0, y2 = 0, rotation = 0;
  int64_t depth = 0;  // the depth the command ends at, for every letter but m
  int32_t element = 0;
};

struct Point64 {
  int64_t x, y;
  bool operator==(const Point64& o) const { return x == o.x && y == o.y; }
};

class Simulation {
 public:
  Simulation(const CadObject* routs, int32_t count, const MachiningTimeInput& in)
      : routs_(routs), count_(count), m_(motionOf(in.materialkind)) {
    // A single cut of 0.4 cm is 2267.7 units, cut to 2267, plus 1 = 2268. The floor of 1 keeps
    // finishChain advancing when the single cut is zero or negative.
    step_ = std::max<int64_t>(1, truncint64(in.singlecut * CMTOUNITS) + 1);
    hold_ = static_cast<float>(in.holdmaxdistance * CMTOUNITS);
    lines_.reserve(64);
  }

  float run() {
    for (int32_t i = 0; i < count_; ++i) element(i);
    // A chain is otherwise finished only when another has to start, so the last one needs its own
    // call before the tool lifts and goes home.
    finishChain();
    if (!toolup_) tz_ += zmove(std::llabs(m_.clearance + t_));
    returnHome();
    return tz_ * SZ + txy_ * SXY;
  }

 private:
  const CadObject* routs_;
  int32_t count_;
  Motion m_;
  int64_t step_;
  float hold_;
  float tz_ = 0.0f, txy_ = 0.0f;
  int64_t x_ = 0, y_ = 0, prevx_ = 0, prevy_ = 0, t_ = 0, u_ = 0;
  bool toolup_ = true;
  // The chain being built.
  bool inchain_ = false;
  Point64 start_{0, 0}, lastend_{0, 0};
  std::vector<Command> lines_;
  int64_t netx_ = 0, nety_ = 0, greatest_ = 0, pass_ = 0;

  static bool hasCommand(const CadObject& o) {
    return o.kind >= KindSpline && o.kind <= KindPoint && o.kind != KindTransient && !isKeptOut(o);
  }

  // The world place of a point of a rotated parabola's own frame.
  static Point64 toWorld(const CadObject& o, int64_t x, int64_t y) {
    // A rotated parabola keeps its rotation in radius, in 1/3600 degree, and the origin of its
    // frame in beginangle and endangle. With radius 324000 (90°) the frame's point (10, 0) lands
    // at the origin plus (0, 10).
    const double th = o.radius / 3600.0 * 3.14159265359 / 180.0;
    return {roundhalf64(o.beginangle + x * std::cos(th) - y * std::sin(th)),
            roundhalf64(o.endangle + x * std::sin(th) + y * std::cos(th))};
  }
  static Point64 startOf(const CadObject& o) {
    return o.kind == KindRotatedSpline ? toWorld(o, o.x1, o.y1) : Point64{o.x1, o.y1};
  }
  static Point64 endOf(const CadObject& o) {
    return o.kind == KindRotatedSpline ? toWorld(o, o.x2, o.y2) : Point64{o.x2, o.y2};
  }

  void startChain(Point64 s) {
    inchain_ = true;
    lines_.clear();
    netx_ = nety_ = 0;
    greatest_ = 0;
    pass_ = step_;
    start_ = s;
    Command head;
    head.letter = 'm';
    head.a = s.x;
    head.b = s.y;
    time(head);
  }

  // Kept commands hold their full depth, not that of the pass, so that each later pass can clip
  // them anew.
  void keep(const Command& c) {
    lines_.push_back(c);
    greatest_ = std::max(greatest_, c.depth);
  }

  void element(int32_t i) {
    const CadObject& o = routs_[i];
    if (!hasCommand(o)) return;
    const Point64 s = startOf(o);
    const int64_t d = roundhalf(o.depth * CMTOUNITS);
    // A chain that would outgrow its table is cut as two.
    if (inchain_ && static_cast<int64_t>(lines_.size()) + 2 > CHAINLINECAPACITY) {
      // One element can add two commands, a link and itself, hence the + 2 in the test. Clearing
      // inchain_ makes this element open a new chain.
      finishChain();
      inchain_ = false;
    }
    if (!inchain_) {
      startChain(s);
    } else if (!(s == lastend_)) {
      const float dx = static_cast<float>(s.x - lastend_.x), dy = static_cast<float>(s.y - lastend_.y);
      // A gap up to hold_ is crossed with the tool down. The root is at least 0, so a negative
      // hold_ never matches and a gap then starts a new chain.
      if (std::sqrt(dx * dx + dy * dy) <= hold_) {
        Command link;
        link.a = s.x - lastend_.x;
        link.b = s.y - lastend_.y;
        link.depth = d;
        link.element = i;
        netx_ += link.a;
        nety_ += link.b;
        keep(link);
        link.depth = std::min(pass_, d);
        time(link);
      } else {
        finishChain();
        startChain(s);
      }
    }
    Command c;
    c.element = i;
    c.depth = d;
    switch (o.kind) {
      // A point stays an r without displacement: it costs the Z move and an XY move of the
      // smallest length.
      case KindPoint: break;
      case KindLine:
        c.a = int64_t{o.x2} - o.x1;
        c.b = int64_t{o.y2} - o.y1;
        break;
      case KindArc:
        c.letter = 'c';
        c.a = int64_t{o.x1} - o.x3;
        c.b = int64_t{o.y1} - o.y3;
        c.radius = o.radius, c.begin = o.beginangle, c.end = o.endangle;
        break;
      default:
        c.letter = o.kind == KindSpline ? 'p' : 'q';
        c.a = o.x1, c.b = o.y1, c.x3 = o.x3, c.y3 = o.y3, c.x2 = o.x2, c.y2 = o.y2, c.rotation = o.radius;
        break;
    }
    const Point64 e = endOf(o);
    // The sums, links included, come back to 0, 0 when the chain closes on its start; finishChain
    // decides by them.
    if (o.kind != KindPoint) {
      netx_ += e.x - s.x;
      nety_ += e.y - s.y;
    }
    keep(c);
    c.depth = std::min(step_, d);
    time(c);
    lastend_ = e;
  }

  // The further passes of the chain, each one step deeper, to its deepest
  // element; an open chain goes back to its start before each.
  void finishChain() {
    // element() has already timed the first pass, so a chain no deeper than one step is done. With
    // a step of 2268 and a depth of 5669 the loop runs at 4536 and 5669.
    if (inchain_ && !lines_.empty() && greatest_ > pass_) {
      for (int pass = 0; pass < 1000; ++pass) {
        pass_ = std::min(pass_ + step_, greatest_);
        // A closed chain already stands on its start and goes deeper in place, without a lift.
        if (netx_ != 0 || nety_ != 0) {
          Command back;
          back.letter = 'm';
          back.a = start_.x;
          back.b = start_.y;
          time(back);
        }
        // The copy is clipped, not the kept command; an element shallower than the pass runs again
        // at its own depth.
        for (Command c : lines_) {
          c.depth = std::min(pass_, c.depth);
          time(c);
        }
        if (pass_ >= greatest_) break;
      }
    }
    lines_.clear();
  }

  float zmove(int64_t distance) { return moveTime(static_cast<float>(distance), m_.vZ, m_.aZ); }

  // The rapid from the last position back to (0, 0): the longer axis governs.
  void returnHome() {
    const float dx = std::max(static_cast<float>(std::llabs(x_)), 0.001f);
    const float dy = std::max(static_cast<float>(std::llabs(y_)), 0.001f);
    txy_ += moveTime(dy >= dx ? dy : dx, m_.vR, m_.aR);
  }

  // Does the Z part of a command first, then the XY part. t_ is the depth wanted and u_ the depth
  // the lowered tool stands at. With clearance 787 and depth 2268 the plunge is 3055 long; going
  // on to 4536 adds only 2268.
  void time(const Command& c) {
    int64_t nx = x_, ny = y_;
    if (c.letter == 'm') {
      nx = c.a, ny = c.b;
      if (!toolup_) {
        tz_ += zmove(std::llabs(m_.clearance + t_));
        toolup_ = true;
      }
    } else {
      t_ = c.depth;
      if (c.letter == 'r') nx += c.a, ny += c.b;
      if (toolup_) {
        tz_ += zmove(std::llabs(m_.clearance + t_));
        toolup_ = false;
        u_ = t_;
      } else if (t_ != u_) {
        tz_ += zmove(std::llabs(u_ - t_));
        u_ = t_;
      }
    }
    // Read after the Z part has set toolup_, so m gets the rapid rates and the other letters the
    // cutting rates.
    const float speed = toolup_ ? m_.vR : m_.vF, accel = toolup_ ? m_.aR : m_.aF;
    float length = 0.0f;
    if (c.letter == 'c' || c.letter == 'p' || c.letter == 'q') {
      const CadObject& o = routs_[c.element];
      int64_t mx = int64_t{o.x2} - o.x1, my = int64_t{o.y2} - o.y1;
      if (c.letter == 'c') {
        // Angles are in 1/3600 degree, 1296000 to the turn: a quarter, 324000, at radius 5669 is
        // about 8905 long. The absolute value makes the direction irrelevant.
        length = static_cast<float>(std::llabs(c.end - c.begin)) * static_cast<float>(c.radius) * 2.0f *
                 3.14159f / 1296000.0f;
      } else {
        // Turning a curve does not change its length, so q is measured in its own frame and only
        // its displacement is rotated below.
        length = parabolaLength(c.a, c.b, c.x3, c.y3, c.x2, c.y2);
      }
      if (c.letter == 'q') {
        const double th = c.rotation / 3600.0 * 3.14159 / 180.0;
        const double rx = mx * std::cos(th) - my * std::sin(th), ry = mx * std::sin(th) + my * std::cos(th);
        mx = roundhalf64(rx);
        my = roundhalf64(ry);
      }
      nx += mx, ny += my;
      txy_ += moveTime(length, speed, accel);
      // The previous position must follow here too, or the next straight move would be measured
      // from before the curve.
      x_ = prevx_ = nx;
      y_ = prevy_ = ny;
      return;
    }
    x_ = nx, y_ = ny;
    // The longer axis sets the time: a move of 300 by 400 counts as 400.
    const float dx = std::max(static_cast<float>(std::llabs(x_ - prevx_)), 0.001f);
    const float dy = std::max(static_cast<float>(std::llabs(y_ - prevy_)), 0.001f);
    length = dy >= dx ? dy : dx;
    txy_ += moveTime(length, speed, accel);
    prevx_ = x_, prevy_ = y_;
  }
};

}  // namespace

// A move too short to reach full speed gets the lower peak √(0.2 · a · l). Both cases meet at l =
// 5 · v² / a: with v = a = 1, a length of 5 gives peak 1 and time 6 either way.
float moveTime(float length, float speed, float acceleration) {
  const float l = std::max(length, 0.001f);
  const float peak = speed * speed / l * 5.0f > acceleration ? std::sqrt(0.2f * acceleration * l) : speed;
  return l / peak * 0.2f * 6.0f;
}

// Solves for a and b with determinants, then integrates the arc length. (0, 0), (1, 1), (2, 4)
// give a = 1, b = 0 and a length of about 4.65.
float parabolaLength(double x1, double y1, double x3, double y3, double x2, double y2) {
  const double det = x1 * x1 * (x3 - x2) - x1 * (x3 * x3 - x2 * x2) + (x3 * x3 * x2 - x2 * x2 * x3);
  const double deta = y1 * (x3 - x2) - x1 * (y3 - y2) + (y3 * x2 - y2 * x3);
  const double detb = x1 * x1 * (y3 - y2) - y1 * (x3 * x3 - x2 * x2) + (x3 * x3 * y2 - x2 * x2 * y3);
  const float path = static_cast<float>(std::hypot(x3 - x1, y3 - y1) + std::hypot(x2 - x3, y2 - y3));
  if (det == 0.0 || deta == 0.0) return path;
  const float a = static_cast<float>(deta / det), b = static_cast<float>(detb / det);
  auto F = [a](float u) {
    // asinh(u) is ln(u + √(u² + 1)), without the cancellation for large negative u.
    return (0.5f * std::asinh(u) + 0.5f * u * std::sqrt(u * u + 1.0f)) / (2.0f * a);
  };
  // u is the slope at each end, and F the integral of √(1 + u²) divided by 2a.
  const float u1 = 2.0f * a * static_cast<float>(x1) + b, u2 = 2.0f * a * static_cast<float>(x2) + b;
  const float l = std::fabs(F(u2) - F(u1));
  return std::isfinite(l) && a != 0.0f ? l : path;
}

float machiningSeconds(const CadObject* routs, int32_t count, const MachiningTimeInput& in) {
  TRACE("machiningSeconds");
  if (!routs || count <= 0) return 0.0f;
  Simulation sim(routs, count, in);
  return sim.run();
}
