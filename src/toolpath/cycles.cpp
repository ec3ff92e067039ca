/*
 * Turns the numbers of a lathe cycle into the ordered list of moves that cuts it. Each cycle
 * function makes its own Builder, which turns depths into x coordinates, stamps the frame's depth
 * of cut on the elements and appends them to a run that is returned by value. The elements stand
 * in the order the tool takes them, so each move starts where the one before left the tool. A turn
 * count comes from turnCount and has to pass threadCodeProblem before tapping or threading, which
 * code it without checking its range.
 */
#include "toolpath/cycles.h"

#include <cmath>

#include "app/numbers.h"
#include "app/objectstore.h"

namespace cycles {

namespace {

// No cycle can hold more elements than the store has records.
constexpr std::size_t MOSTELEMENTS = MAXOBJECTS;
const char* const TOOMANY =
    "The cycle would need more elements than the drawing can hold.\nNothing was added.";

// Keeps a reference to the frame, so the frame must outlive the builder.
class Builder {
 public:
  explicit Builder(const CycleFrame& f) : f_(f) {}
  // x of the depth d along the cycle's direction.
  int32_t at(int64_t d) const { return clampi(int64_t{f_.px} + f_.s * d); }

  bool point(int32_t x, int32_t y, int32_t attr = 0) {
    CadObject o = base(KindPoint, APPROACHDIAMETER, attr);
    o.x1 = o.x2 = x, o.y1 = o.y2 = y;
    return put(o);
  }
  bool line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double diameter, int32_t attr = 0) {
    CadObject o = base(KindLine, diameter, attr);
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    return put(o);
  }
  CycleRun run;

 private:
  // Pins a 64-bit sum to the int32 range instead of letting it wrap. With px = 1000 and s = -1,
  // depth 200 gives x 800 and depth -50 gives 1050, before the contact point.
  static int32_t clampi(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
  }
  CadObject base(int32_t kind, double diameter, int32_t attr) const {
    CadObject o{};
    o.kind = kind;
    o.diameter = diameter;
    o.depth = f_.depthofcut;
    o.attrnum = attr;
    return o;
  }
  // At the cap the run is emptied, so an error never comes with half a cycle. The emptied run
  // would accept elements again, which is why the loops return at the first false.
  bool put(const CadObject& o) {
    if (run.elements.size() >= MOSTELEMENTS) {
      run.error = TOOMANY;
      run.elements.clear();
      return false;
    }
    run.elements.push_back(o);
    return true;
  }
  const CycleFrame& f_;
};

// Fits int32 up to T = 1147483647, the limit threadCodeProblem holds to.
int32_t threadCode(int64_t T) { return static_cast<int32_t>(THREADBIAS + T); }

}  // namespace

CycleRun drilling(const CycleFrame& f, const DrillParams& p) {
  Builder b(f);
  const int32_t y = f.py;
  // With no nth peck, the pecks after the third would never go deeper.
  if (p.F <= 0 && int64_t{p.C} + p.D + p.E < p.A) {
    b.run.error =
        "The drilling cycle could not be made:\nthe depth of the nth peck is 0, so the full depth would never be "
        "reached.\nEnter a larger depth of nth peck in the wizard.";
    return b.run;
  }
  bool peck1 = false, peck2 = false, peck3 = false;
  int64_t n = 1;
  if (!b.point(b.at(-int64_t{p.B}), y)) return b.run;
  if (!b.point(b.at(-int64_t{p.G}), y)) return b.run;
  // c is the depth drilled so far, t the depth where the tool stands.
  int64_t c = 0, t = -int64_t{p.G};
  const bool dwell = p.W >= DWELLMIN && p.W <= DWELLMAX;
  while (c < p.A) {
    if (dwell && !b.point(b.at(t), y, p.W)) return b.run;
    // Goes back down to G short of the bottom, but only if that is deeper than the retract depth
    // H: with c = 40, G = 5, H = 2 it goes to 35, and the thin line below covers 35 to 40.
    if (c - p.G > p.H) {
      if (!b.point(b.at(c - p.G), y)) return b.run;
      t = c - p.G;
    }
    if (!b.line(b.at(t), y, b.at(c), y, APPROACHDIAMETER)) return b.run;
    t = c;
    int64_t next;
    const int64_t cd = int64_t{p.C} + p.D, cde = cd + p.E;
    // The flags let each of the first three pecks be taken once. A = 100, C = 40, D = 30, E = 20,
    // F = 4 gives 40, 70, 90, 94, 98, then 100, since 102 would pass A.
    if (p.C < p.A && !peck1) {
      next = p.C, peck1 = true;
    } else if (cd < p.A && !peck2) {
      next = cd, peck2 = true;
    } else if (cde < p.A && !peck3) {
      next = cde, peck3 = true;
    } else if (cde + n * p.F < p.A) {
      next = cde + n * p.F, ++n;
    } else {
      next = p.A;
    }
    if (!b.line(b.at(t), y, b.at(next), y, f.drilldiameter)) return b.run;
    c = t = next;
    if (!b.point(b.at(p.H), y)) return b.run;
    t = p.H;
  }
  b.point(b.at(-int64_t{p.B}), y);
  return b.run;
}

// 2 cm at a pitch of 1 mm is 20 turns, so 432000.
int64_t turnCount(double lengthcm, double pitchmm) {
  const double turns = lengthcm / (pitchmm * 0.1) * 360 * 60;
  return roundhalf64(turns);
}

std::string threadCodeProblem(double lengthcm, double pitchmm) {
  // Written as a negation so that NaN is refused too, and tested before turnCount divides by the
  // pitch.
  if (!(pitchmm > 0))
    return "The thread could not be made:\nthe pitch must be positive (a negative pitch has no thread code).";
  const int64_t T = turnCount(lengthcm, pitchmm);
  if (T < 1)
    return "The thread could not be made:\nthe length is too short for the pitch (less than one minute of spindle "
           "turn).";
  if (T > INT32_MAX - int64_t{THREADBIAS})
    return "The thread could not be made:\nthe length is too long for the pitch (too many spindle turns).";
  return {};
}

CycleRun tapping(const CycleFrame& f, int32_t A, int32_t B, int64_t T) {
  Builder b(f);
  const int32_t y = f.py;
  const int32_t code = threadCode(T);
  b.point(b.at(-int64_t{B}), y);
  b.point(b.at(0), y);
  b.line(b.at(0), y, b.at(A), y, f.drilldiameter, code);
  // Backs out along the same cut with the code negated: T = 432000 goes in as 1000432000 and out
  // as -1000432000.
  b.line(b.at(A), y, b.at(0), y, f.drilldiameter, -code);
  b.point(b.at(-int64_t{B}), y);
  return b.run;
}

CycleRun threading(const CycleFrame& f, int32_t Z, int32_t I, int32_t K, int32_t R, int64_t T) {
  Builder b(f);
  if (R <= 0 && K > 0) {
    b.run.error =
        "The threading operation could not be made:\nthe depth per pass is 0, so the bottom of the thread would "
        "never be reached.\nEnter a larger In Material Depth Per Pass Roughing in the wizard.";
    return b.run;
  }
  const int32_t code = threadCode(T);
  const int64_t px = f.px, py = f.py;
  const int64_t in = f.toaxis < 0 ? -1 : 1;  // toward the axis, deeper into the stock
  const auto c32 = [](int64_t v) {
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
  };
  // Depths from the contact point toward the axis; the start position
  // stands I outside the stock, and every pass feeds in from there, so no
  // rapid comes down onto the stock or into the thread already cut.
  const auto level = [&](int64_t depth) { return c32(py + in * depth); };
  const int32_t xend = b.at(Z);
  const int32_t outside = level(-int64_t{I});
  if (!b.point(c32(px), outside)) return b.run;
  int64_t depth = 0;
  int64_t n = 1;
  while (depth < K) {
    if (!b.point(c32(px), outside)) return b.run;
    int64_t next;
    // Passes go down in steps of R and the last lands exactly on K, which ends the loop: K = 25, R
    // = 10 cuts at 10, 20 and 25.
    if (n * R < K) next = n * R, ++n;
    else next = K;
    if (!b.line(c32(px), outside, c32(px), level(next), f.drilldiameter)) return b.run;
    if (!b.line(c32(px), level(next), xend, level(next), f.drilldiameter, code)) return b.run;
    if (!b.point(xend, level(next - I))) return b.run;
    if (!b.line(xend, level(next - I), c32(px), level(next - I), APPROACHDIAMETER, -code)) return b.run;
    depth = next;
  }
  b.point(c32(px), outside);
  return b.run;
}

}  // namespace cycles
