// The finishing passes of a contour of revolution. The click engine has
// lifted the user's contour by the finishing allowance before roughing; each
// pass lowers it by one pass depth and appends a copy of it, end to end,
// between a start point and a retract point. When the passes are done the
// contour stands where the user drew it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "toolpath/lathe_envelope.h"
#include "toolpath/routing.h"

const char* latheLoopMessage() {
  return "The contour of revolution leads back onto itself. The pass was ended where it would have repeated: "
         "check that the profile is one open chain from end to end.";
}

void latheWorldEnds(const CadObject& o, int32_t& ax, int32_t& ay, int32_t& bx, int32_t& by) {
  if (o.kind != KindRotatedSpline) {
    ax = o.x1, ay = o.y1, bx = o.x2, by = o.y2;
    return;
  }
  const double t = o.radius * (1.0 / 3600.0) * 3.14159265359 * (1.0 / 180.0);
  const double c = std::cos(t), s = std::sin(t);
  auto world = [&](int32_t x, int32_t y, int32_t& wx, int32_t& wy) {
    wx = roundhalf(o.beginangle + c * x - s * y);
    wy = roundhalf(o.endangle + s * x + c * y);
  };
  world(o.x1, o.y1, ax, ay);
  world(o.x2, o.y2, bx, by);
}

namespace {

bool inContour(int32_t i) {
  const int32_t k = objects[i].kind;
  return revolutionobj[i] && (k == KindLine || k == KindArc || k == KindSpline || k == KindRotatedSpline);
}

// Whether the parabola construction can take these three points (end, in
// between, end): three different x after rounding, not all on one level,
// and a free record to build in.
bool rebuildable(const TForm_Quorvik& f, const CadObject& o, int32_t dy) {
  if (f.objnum >= MAXOBJECTS) return false;
  const double a = o.x1, b = o.x3, c = o.x2;
  const double D = (a - b) * (a - c) * (b - c);
  if (std::fabs(D) <= 1e-6) return false;
  const int64_t y1 = int64_t{o.y1} + dy, y2 = int64_t{o.y2} + dy, y3 = int64_t{o.y3} + dy;
  if (y1 == y2 && y2 == y3) return false;
  for (int64_t y : {y1, y2, y3})
    if (y < INT32_MIN || y > INT32_MAX) return false;
  return true;
}

int32_t clampToInt(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t shifted(int32_t v, int32_t dy) { return clampToInt(int64_t{v} + dy); }

}  // namespace

bool moveRevolutionContour(int32_t objcount, int32_t dy) {
  TForm_Quorvik& f = *Form_Quorvik;
  bool allrebuilt = true;
  const int32_t limit = std::min(objcount, MAXOBJECTS);
  for (int32_t i = 0; i < limit; ++i) {
    if (!inContour(i)) continue;
    CadObject& o = objects[i];
    switch (o.kind) {
      case KindLine:
        o.y1 = shifted(o.y1, dy), o.y2 = shifted(o.y2, dy);
        break;
      case KindArc:
        o.y1 = shifted(o.y1, dy), o.y2 = shifted(o.y2, dy), o.y3 = shifted(o.y3, dy);
        break;
      case KindRotatedSpline:
        o.endangle = shifted(o.endangle, dy);
        drawobject.Spline(o);
        break;
      case KindSpline: {
        bool rebuilt = false;
        if (rebuildable(f, o, dy)) {
          // The construction appends its record behind the last object, over
          // the carried tool position: keep that and put it back.
          const int32_t n = f.objnum;
          const int32_t carriedx = objects[n].x1, carriedy = objects[n].y1;
          objects[n].diameter = o.diameter;
          objects[n].attrnum = o.attrnum;
          objects[n].depth = f.keepout ? KEEPOUTDEPTH : o.depth;
          drawobject.SpineUsing3Points(o.x1, o.y1 + double(dy), o.x3, o.y3 + double(dy), o.x2, o.y2 + double(dy), 1,
                                       0);
          if (splinefailed == 0 && f.objnum == n + 1) {
            o = objects[n];
            drawobject.Spline(o);
            compute.DeleteObjectFromArray(n);
            rebuilt = true;
          }
          splinefailed = 0;
          if (f.objnum < MAXOBJECTS) objects[f.objnum].x1 = carriedx, objects[f.objnum].y1 = carriedy;
        }
        if (!rebuilt) {
          // The same curve, moved as a whole: y = a x^2 + b x + c + dy.
          o.y1 = shifted(o.y1, dy), o.y2 = shifted(o.y2, dy), o.y3 = shifted(o.y3, dy);
          o.coefc += dy;
          allrebuilt = false;
        }
        break;
      }
      default: break;
    }
  }
  return allrebuilt;
}

namespace {

// The greatest y a contour element reaches: its end points, and the top of
// an arc whose span passes straight up or of a parabola that opens downward
// between its ends; a rotated parabola is followed in steps of its own x.
int32_t curveTop(const CadObject& o) {
  int32_t ax, ay, bx, by;
  latheWorldEnds(o, ax, ay, bx, by);
  int64_t top = std::max(ay, by);
  if (o.kind == KindArc) {
    // Angles in 1/3600 degree; straight up is 324000 plus whole turns.
    const int64_t b = o.beginangle, e = o.endangle;
    const int64_t lo = std::min(b, e), hi = std::max(b, e);
    int64_t up = 324000 + ((lo - 324000) / 1296000) * 1296000;
    while (up < lo) up += 1296000;
    while (up - 1296000 >= lo) up -= 1296000;
    if (up <= hi) top = std::max<int64_t>(top, int64_t{o.y3} + std::llabs(int64_t{o.radius}));
  } else if (o.kind == KindSpline) {
    if (o.coefa < 0) {
      const double vx = -o.coefb / (2 * o.coefa);
      if (vx > std::min(o.x1, o.x2) && vx < std::max(o.x1, o.x2))
        top = std::max<int64_t>(top, roundhalf64(o.coefa * vx * vx + o.coefb * vx + o.coefc) + 1);
    }
  } else if (o.kind == KindRotatedSpline) {
    const double t = o.radius * (1.0 / 3600.0) * 3.14159265359 * (1.0 / 180.0);
    const double c = std::cos(t), s = std::sin(t);
    const int64_t from = std::min(o.x1, o.x2), to = std::max(o.x1, o.x2);
    const int64_t step = std::max<int64_t>(1, (to - from) / 200);
    for (int64_t x = from; x <= to; x += step) {
      const double y = o.coefa * double(x) * double(x) + o.coefb * double(x) + o.coefc;
      top = std::max<int64_t>(top, roundhalf64(o.endangle + s * double(x) + c * y) + 1);
    }
  }
  return clampToInt(top);
}

struct Ends {
  int32_t ax, ay, bx, by;
};

class FinishPasses {
 public:
  // `sense` is -1 for passes toward smaller x, +1 toward greater x.
  FinishPasses(TForm_Quorvik& f, int sense, int32_t objcount, int32_t passdepth, int32_t outclearance,
               int32_t* toolx, int32_t* tooly, std::vector<LatheSeg> profile)
      : f_(f), s_(sense), objcount_(std::min(objcount, MAXOBJECTS)), passdepth_(passdepth),
        outclearance_(outclearance), tx_(*toolx), ty_(*tooly), profile_(std::move(profile)) {}

  // One pass over the contour as it stands now, `lift` above where it was
  // drawn: the last pass (no lift) follows the contour itself; an earlier
  // one keeps `lift` from the contour all round, beside faces too, where a
  // copy moved up would run along the face.
  LatheEnd pass(int32_t lift);

 private:
  // "a lies further along the pass than b", and the opposite.
  bool ahead(int32_t a, int32_t b) const { return s_ * (int64_t{a} - b) > 0; }
  bool behind(int32_t a, int32_t b) const { return s_ * (int64_t{a} - b) < 0; }
  bool notBehind(int32_t a, int32_t b) const { return !behind(a, b); }
  bool append(const CadObject& contourrec, int32_t kind, int32_t tox, int32_t toy, bool reversed);
  // The carried position, where the next element starts.
  void carry(int32_t x, int32_t y) {
    if (f_.objnum < MAXOBJECTS) objects[f_.objnum].x1 = x, objects[f_.objnum].y1 = y;
  }
  // Where the tool comes down for a pass starting at x: the clearance beyond
  // the end of the stock, on the side away from the part.
  int32_t approachX(int32_t x) const {
    return clampToInt(int64_t{x} - int64_t{s_} * std::max<int32_t>(outclearance_, 0));
  }
  bool approach(int32_t x, int32_t y);
  // Whether the straight retract from (x, y) up to `top` would pass through
  // the finished part, as out of an undercut.
  bool retractEnters(int32_t x, int32_t y, int32_t top) const;
  bool insidePart(double x, double y) const;
  // The contour as it stands, in straight pieces on its curves.
  std::vector<LatheSeg> outline() const;
  std::vector<std::pair<double, double>> pointsOf(const CadObject& o) const;
  // An element cut, and where it was entered, so that the tool can leave
  // the way it came.
  struct Cut {
    int32_t index, fromx, fromy;
    bool reversed;  // entered at its second end
  };
  // Whether the tool came down the last stretch of the element so nearly
  // straight (within a tenth) that a retract straight up would rise along
  // the surface just finished, a face or the tip of a ball end, instead of
  // leaving it.
  bool cameStraightDown(const Cut& c) const;
  Ends ends(int32_t i) const {
    Ends e;
    latheWorldEnds(objects[i], e.ax, e.ay, e.bx, e.by);
    return e;
  }

  LatheEnd grownPass(int32_t lift, int32_t startx, int32_t endx, int32_t maxy, int32_t startedge);

  TForm_Quorvik& f_;
  int s_;
  int32_t objcount_, passdepth_, outclearance_;
  int32_t& tx_;
  int32_t& ty_;
  std::vector<LatheSeg> profile_;  // the contour where it was drawn, its convex arcs in tangent pieces
  std::vector<LatheSeg> outline_;  // the contour of the last pass, its arcs in chords of a degree
};

// Appends one element at the carried position: a Point (tox, toy ignored),
// a Line to (tox, toy), or a copy of a contour record that ends at (tox, toy).
bool FinishPasses::append(const CadObject& contourrec, int32_t kind, int32_t tox, int32_t toy, bool reversed) {
  if (!roomFor(f_.objnum, 1, "objects") || !roomFor(f_.tracecnt, 1, "rout elements")) return false;
  const int32_t n = f_.objnum;
  const double cutdiameter = passdepth_ <= 0 ? f_.drilldiameter : 0.05;
  CadObject rec = objects[n];
  if (kind == KindPoint) {
    rec.x2 = rec.x1, rec.y2 = rec.y1;
    rec.kind = KindPoint;
    rec.diameter = 0.05;
  } else if (kind == KindLine) {
    rec.x2 = tox, rec.y2 = toy;
    rec.kind = KindLine;
    rec.diameter = cutdiameter;
  } else {
    rec = contourrec;
    rec.diameter = cutdiameter;
  }
  rec.depth = f_.keepout ? KEEPOUTDEPTH : f_.depthofcut;
  rec.attrnum = 0;
  // A new Line already runs the way it is cut; a copied curve keeps its
  // drawn direction and only its rout element is turned round.
  if (reversed && kind != KindLine && kind != KindPoint) {
    appendObject(rec, true);
    appendRoutElement(n, true);
  } else {
    appendRoutedObject(rec);
  }
  const int32_t cx = kind == KindPoint ? rec.x1 : tox, cy = kind == KindPoint ? rec.y1 : toy;
  if (f_.objnum < MAXOBJECTS) objects[f_.objnum].x1 = cx, objects[f_.objnum].y1 = cy;
  return true;
}

// The start point at the carried position, above the stock; then, with a
// clearance, down beside the end of the stock and a feed in to (x, y), so
// that the tool never comes down onto the end the bar may have there.
bool FinishPasses::approach(int32_t x, int32_t y) {
  const CadObject none = emptyobject;
  if (!append(none, KindPoint, 0, 0, false)) return false;
  if (outclearance_ > 0) {
    carry(approachX(x), y);
    if (!append(none, KindPoint, 0, 0, false)) return false;
    if (!append(none, KindLine, x, y, false)) return false;
  }
  tx_ = x, ty_ = y;
  carry(x, y);
  return true;
}

std::vector<std::pair<double, double>> FinishPasses::pointsOf(const CadObject& o) const {
  std::vector<std::pair<double, double>> p;
  if (o.kind == KindArc) {
    const double a0 = o.beginangle / 3600.0, a1 = o.endangle / 3600.0, r = std::fabs(double(o.radius));
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(a1 - a0))));
    p.push_back({double(o.x1), double(o.y1)});
    for (int k = 1; k < n; ++k) {
      const double a = (a0 + (a1 - a0) * k / n) * 3.14159265359 / 180.0;
      p.push_back({o.x3 + r * std::cos(a), o.y3 + r * std::sin(a)});
    }
    p.push_back({double(o.x2), double(o.y2)});
  } else {
    for (const LathePt& q : latheRecordPoints(o, f_.parabolaexportdeltax)) p.push_back({double(q.x), double(q.y)});
  }
  return p;
}

std::vector<LatheSeg> FinishPasses::outline() const {
  std::vector<LatheSeg> segs;
  for (int32_t i = 0; i < objcount_; ++i) {
    if (!inContour(i)) continue;
    const std::vector<std::pair<double, double>> p = pointsOf(objects[i]);
    for (size_t k = 1; k < p.size(); ++k) segs.push_back({p[k - 1].first, p[k - 1].second, p[k].first, p[k].second});
  }
  return segs;
}

bool FinishPasses::cameStraightDown(const Cut& c) const {
  const std::vector<std::pair<double, double>> p = pointsOf(objects[c.index]);
  if (p.size() < 2) return false;
  const auto [ax, ay] = c.reversed ? p[1] : p[p.size() - 2];
  const auto [bx, by] = c.reversed ? p[0] : p.back();
  return by < ay && 10 * std::fabs(bx - ax) <= ay - by;
}

bool FinishPasses::insidePart(double x, double y) const {
  // Below the profile: an odd number of its pieces above the point.
  int crossings = 0;
  for (const LatheSeg& g : outline_) {
    if (g.x1 == g.x2) continue;
    const bool spans = (g.x1 <= x && x < g.x2) || (g.x2 <= x && x < g.x1);
    if (spans && g.y1 + (g.y2 - g.y1) * (x - g.x1) / (g.x2 - g.x1) > y) ++crossings;
  }
  return crossings % 2 == 1;
}

bool FinishPasses::retractEnters(int32_t x, int32_t y, int32_t top) const {
  // Where the profile's pieces cross the way up (or beside it, within half
  // a unit), and between each two whether both sides are in the part.
  std::vector<double> ys{double(y), double(top)};
  for (const LatheSeg& g : outline_)
    for (const double gx : {x - 0.5, double(x), x + 0.5}) {
      if (g.x1 == g.x2) {
        if (g.x1 == gx) ys.push_back(g.y1), ys.push_back(g.y2);
        continue;
      }
      if (gx < std::min(g.x1, g.x2) || gx > std::max(g.x1, g.x2)) continue;
      ys.push_back(g.y1 + (g.y2 - g.y1) * (gx - g.x1) / (g.x2 - g.x1));
    }
  std::sort(ys.begin(), ys.end());
  for (size_t k = 1; k < ys.size(); ++k) {
    if (ys[k] <= y || ys[k - 1] >= top || ys[k] - ys[k - 1] < 1e-6) continue;
    const double ym = (std::max(ys[k - 1], double(y)) + std::min(ys[k], double(top))) * 0.5;
    if (insidePart(x - 0.5, ym) && insidePart(x + 0.5, ym)) return true;
  }
  return false;
}

LatheEnd FinishPasses::grownPass(int32_t lift, int32_t startx, int32_t endx, int32_t maxy, int32_t startedge) {
  double lowest = 0;
  for (size_t i = 0; i < profile_.size(); ++i) {
    const double y = std::min(profile_[i].y1, profile_[i].y2);
    lowest = i == 0 ? y : std::min(lowest, y);
  }
  const std::vector<LathePt> path = latheEnvelopePath(profile_, lift, lowest, startx, endx);
  if (path.empty()) return LatheEnd::Done;
  const CadObject none = emptyobject;
  if (!approach(path[0].x, path[0].y)) return LatheEnd::Full;
  int32_t top = maxy;
  for (size_t k = 1; k < path.size(); ++k) {
    if (!append(none, KindLine, path[k].x, path[k].y, false)) return LatheEnd::Full;
    tx_ = path[k].x, ty_ = path[k].y;
    top = std::max(top, ty_);
  }
  ty_ = clampToInt(int64_t{top} + outclearance_);
  carry(tx_, ty_);
  if (!append(none, KindPoint, 0, 0, false)) return LatheEnd::Full;
  tx_ = approachX(startedge);
  carry(tx_, ty_);
  return LatheEnd::Done;
}

LatheEnd FinishPasses::pass(int32_t lift) {
  // Extents, and how many contour ends meet at each end point: an end that
  // no other element shares is an end of the chain.
  int32_t minx = 0, maxx = 0, miny = 0, maxy = 0;
  bool any = false;
  std::vector<std::pair<int32_t, int32_t>> endpoints;
  for (int32_t i = 0; i < objcount_; ++i) {
    if (!inContour(i)) continue;
    const Ends e = ends(i);
    for (const auto& [x, y] : {std::pair{e.ax, e.ay}, std::pair{e.bx, e.by}}) {
      endpoints.push_back({x, y});
      if (!any) {
        minx = maxx = x, miny = maxy = y;
        any = true;
        continue;
      }
      minx = std::min(minx, x), maxx = std::max(maxx, x);
      miny = std::min(miny, y), maxy = std::max(maxy, y);
    }
  }
  if (!any) return LatheEnd::Done;
  const auto freeEnd = [&](int32_t x, int32_t y) {
    return std::count(endpoints.begin(), endpoints.end(), std::pair{x, y}) == 1;
  };
  // The retract must clear the whole contour, not only its end points: a
  // dome between two ends stands higher than either of them, and the move
  // over to the next pass would run through it.
  for (int32_t i = 0; i < objcount_; ++i)
    if (inContour(i)) maxy = std::max(maxy, curveTop(objects[i]));
  const int32_t endx = s_ < 0 ? minx : maxx;      // where the walk stops
  const int32_t startedge = s_ < 0 ? maxx : minx;  // where the next pass starts
  if (lift > 0) return grownPass(lift, startedge, endx, maxy, startedge);

  // The first element holds the x where the pass starts; where several do,
  // the one that ends the chain there (an end face drawn in either order),
  // else the earliest.
  int32_t F = -1;
  bool Ffree = false;
  for (int32_t i = 0; i < objcount_; ++i) {
    if (!inContour(i)) continue;
    const Ends e = ends(i);
    const bool at = e.ax == startedge || e.bx == startedge;
    if (!at) continue;
    const bool fr = (e.ax == startedge && freeEnd(e.ax, e.ay)) || (e.bx == startedge && freeEnd(e.bx, e.by));
    if (F < 0 || (fr && !Ffree)) F = i, Ffree = fr;
  }
  if (F < 0) return LatheEnd::Done;

  // Start height: F's end at the start side; on equal x the free end of the
  // chain, else the higher one.
  const Ends fe = ends(F);
  bool startA;
  if (fe.ax == fe.bx) {
    const bool fa = freeEnd(fe.ax, fe.ay), fb = freeEnd(fe.bx, fe.by);
    startA = fa != fb ? fa : fe.ay >= fe.by;
  } else {
    startA = behind(fe.ax, fe.bx);
  }
  const int32_t h = startA ? fe.ay : fe.by;
  const CadObject none = emptyobject;
  if (!approach(startA ? fe.ax : fe.bx, h)) return LatheEnd::Full;

  std::vector<Cut> walked;

  // The far end of F.
  const bool toA = !startA;
  walked.push_back({F, tx_, ty_, toA});
  tx_ = toA ? fe.ax : fe.bx, ty_ = toA ? fe.ay : fe.by;
  if (!append(objects[F], objects[F].kind, tx_, ty_, toA))
    return LatheEnd::Full;

  // The walk: on from where the tool stands, to an element that starts
  // there and does not go back past the tool, down a face at the far end
  // too. Each element is cut once per pass; an element that touches the one
  // before only at its other end is never jumped to.
  std::vector<uint8_t> cut(objcount_, 0);
  cut[F] = 1;
  LatheEnd result = LatheEnd::Done;
  for (;;) {
    int32_t next = -1;
    bool atB = false, comesback = false;
    for (int32_t i = 0; i < objcount_ && next < 0; ++i) {
      if (!inContour(i)) continue;
      const Ends e = ends(i);
      const bool Bq = e.bx == tx_ && e.by == ty_ && notBehind(e.ax, tx_);
      const bool Aq = e.ax == tx_ && e.ay == ty_ && notBehind(e.bx, tx_);
      if (!Bq && !Aq) continue;
      if (cut[i]) {
        comesback = comesback || i != walked.back().index;
        continue;
      }
      next = i, atB = Bq;
    }
    if (next < 0) {
      if (comesback) result = LatheEnd::Looped;
      break;
    }
    const Ends e = ends(next);
    walked.push_back({next, tx_, ty_, atB});
    tx_ = atB ? e.ax : e.bx, ty_ = atB ? e.ay : e.by;
    if (!append(objects[next], objects[next].kind, tx_, ty_, atB)) return LatheEnd::Full;
    cut[next] = 1;
  }

  // A walk that ended under an overhang (a dovetail groove) cannot go
  // straight up, nor should one that came straight down a face or the tip
  // of a ball rise along it: the tool goes back along what it cut until the
  // way up is free of the part and leaves the surface.
  const int32_t retracty = clampToInt(int64_t{maxy} + outclearance_);
  outline_ = outline();
  for (size_t k = walked.size(); k-- > 0 && (retractEnters(tx_, ty_, retracty) || cameStraightDown(walked[k]));) {
    const Cut& c = walked[k];
    if (!append(objects[c.index], objects[c.index].kind, c.fromx, c.fromy, !c.reversed)) return LatheEnd::Full;
    tx_ = c.fromx, ty_ = c.fromy;
  }

  // Retract above the contour, then over to where the next pass starts.
  ty_ = retracty;
  carry(tx_, ty_);
  if (!append(none, KindPoint, 0, 0, false)) return LatheEnd::Full;
  tx_ = approachX(startedge);
  carry(tx_, ty_);
  return result;
}

LatheFinishResult finishPasses(TForm_Quorvik& f, int sense, int32_t objcount, int32_t passdepth,
                               int32_t firstshift, int32_t outclearance, int32_t finishallowance, int32_t* toolx,
                               int32_t* tooly) {
  LatheFinishResult r;
  FinishPasses passes(f, sense, objcount, passdepth, outclearance, toolx, tooly,
                      latheContourSegments(objcount, -finishallowance));
  int64_t p = firstshift, L = passdepth, moved = 0;
  if (p <= finishallowance) {
    for (;;) {
      if (!moveRevolutionContour(objcount, static_cast<int32_t>(-L))) r.parabolakept = true;
      moved += L;
      const LatheEnd e = passes.pass(clampToInt(int64_t{finishallowance} - moved));
      ++r.passes;
      if (e != LatheEnd::Done && r.end != LatheEnd::Full) r.end = e;
      if (e == LatheEnd::Full) break;
      if (p + L > finishallowance) L = finishallowance - p;
      if (L <= 0) break;
      p += L;
      if (p > finishallowance) break;
    }
  }
  // Whatever the schedule did (no pass at all, a pass depth of zero, a stop
  // at a full store), the user's contour goes back where it was drawn.
  const int64_t rest = int64_t{finishallowance} - moved;
  if (rest != 0 && !moveRevolutionContour(objcount, clampToInt(-rest))) r.parabolakept = true;
  return r;
}

}  // namespace

LatheFinishResult TForm_Quorvik::surfrevmainfinishfunc(int32_t objcount, int32_t, int32_t passdepth,
                                                       int32_t firstshift, int32_t outclearance,
                                                       int32_t finishallowance, int32_t* toolx, int32_t* tooly) {
  TRACE("TForm_Quorvik::surfrevmainfinishfunc");
  return finishPasses(*this, -1, objcount, passdepth, firstshift, outclearance, finishallowance, toolx, tooly);
}

LatheFinishResult TForm_Quorvik::surfrevmainfinishdirinvfunc(int32_t objcount, int32_t, int32_t passdepth,
                                                             int32_t firstshift, int32_t outclearance,
                                                             int32_t finishallowance, int32_t* toolx,
                                                             int32_t* tooly) {
  TRACE("TForm_Quorvik::surfrevmainfinishdirinvfunc");
  return finishPasses(*this, +1, objcount, passdepth, firstshift, outclearance, finishallowance, toolx, tooly);
}
