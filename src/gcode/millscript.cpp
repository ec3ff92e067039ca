#include "gcode/millscript.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/numbers.h"
#include "app/objectstore.h"
#include "gcode/continuity.h"
#include "gcode/incremental.h"
#include "gcode/routscript.h"

double scriptDepthUnits(double cm) { return cm * 14400 * 0.39370078740157477; }

double materialSingleCut(int32_t matkind, double current, double plastic, double aluminium, double wood,
                         double other) {
  switch (matkind) {
    case 1: return plastic;
    case 2:
    case 5: return aluminium;
    case 3: return wood;
    case 4: return other;
    default: return current;
  }
}

namespace {
constexpr int64_t SCRIPTMAX = 2147483647;

bool fits(int64_t v) { return v >= -SCRIPTMAX && v <= SCRIPTMAX; }
bool fitsDouble(double v) { return std::isfinite(v) && v > -2147483647.0 && v < 2147483647.0; }

class Generator {
 public:
  Generator(const CadObject* routs, int32_t count, const int32_t* codes, const MillScriptSettings& s,
            std::string& out)
      : routs_(routs), count_(count), codes_(codes), s_(s), out_(out) {}

  bool run(std::string& error) {
    const double sr = scriptDepthUnits(s_.depthofsinglecut), sf = scriptDepthUnits(s_.depthofsinglecutfinish),
                 f = scriptDepthUnits(s_.depthofcutfinish);
    if (!fitsDouble(sr) || !fitsDouble(sf) || !fitsDouble(f)) return fail(error, depthError());
    // A step below one unit would never get deeper.
    sr_ = std::max<int64_t>(1, static_cast<int64_t>(truncint(sr)) + 1);
    sf_ = std::max<int64_t>(1, static_cast<int64_t>(truncint(sf)) + 1);
    f_ = roundhalf(f);
    h_ = s_.holdzmaxdistance * 0.39370078740157477 * 14400;
    if (count_ > MAXOBJECTS) count_ = MAXOBJECTS;
    reached_.assign(static_cast<size_t>(count_), 0);
    // Every depth must have a script value before anything is written.
    for (int32_t i = 0; i < count_; ++i)
      if (!fitsDouble(scriptDepthUnits(routs_[i].depth))) return fail(error, depthError());
    if (!phase(sr_, false)) return fail(error, error_);
    if (deep_ && !phase(f_ + sf_, true)) return fail(error, error_);
    return true;
  }

 private:
  struct Row {
    size_t text, textlen;  // the row's text in the chain's arena
    int64_t depth, reached;
    int32_t element;
    int64_t endx, endy;  // chain displacement at the end of the row
  };

  static std::string depthError() {
    return "A depth of cut is too large to be machined: the rout script was not written.";
  }
  bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
  }

  int64_t depthOf(int32_t i) const { return roundhalf(scriptDepthUnits(routs_[i].depth)); }

  bool lineDone() {
    if (++lines_ > MAXSCRIPTLINES) {
      error_ = "The rout script would need more than 20000000 lines: choose a larger depth per pass.";
      return false;
    }
    return true;
  }

  bool rapid(int64_t x, int64_t y) {
    if (!fits(x) || !fits(y)) {
      error_ = "A rout element lies beyond the machine's coordinates: the rout script was not written.";
      return false;
    }
    appendScriptInt(out_, x);
    out_ += ' ';
    appendScriptInt(out_, y);
    out_ += " m\n";
    return lineDone();
  }

  // Writes text + " Z Z0\n" and keeps the row.
  bool addRow(const std::string& text, int64_t depth, int64_t z, int64_t z0, int32_t element, int64_t ex,
              int64_t ey) {
    if (rows_.size() >= static_cast<size_t>(MAXOBJECTS)) {
      error_ = capacityMessage("rout script lines in one chain");
      return false;
    }
    out_ += text;
    out_ += ' ';
    appendScriptInt(out_, z);
    out_ += ' ';
    appendScriptInt(out_, z0);
    out_ += '\n';
    rows_.push_back(Row{arena_.size(), text.size(), depth, z, element, ex, ey});
    arena_ += text;
    zmax_ = std::max(zmax_, depth);
    return lineDone();
  }

  void openChain(int64_t x, int64_t y, int64_t p0) {
    x0_ = x;
    y0_ = y;
    rows_.clear();
    arena_.clear();
    cx_ = cy_ = 0;
    dcx_ = dcy_ = 0;
    zmax_ = 0;
    zp_ = p0;
  }

  bool phase(int64_t p0, bool finishing) {
    finishing_ = finishing;
    bool open = false;
    int64_t prevex = 0, prevey = 0;
    for (int32_t i = 0; i < count_; ++i) {
      const CadObject& e = routs_[i];
      if (e.kind != KindPoint && e.kind != KindLine && e.kind != KindArc && e.kind != KindSpline &&
          e.kind != KindRotatedSpline)
        continue;
      int64_t sx, sy, ex, ey;
      routElementEnds(e, sx, sy, ex, ey);
      if (!open) {
        openChain(sx, sy, p0);
        if (!rapid(sx, sy)) return false;
        open = true;
      } else {
        const int64_t gx = sx - prevex, gy = sy - prevey;
        const double d = std::sqrt(static_cast<double>(gx) * gx + static_cast<double>(gy) * gy);
        if ((gx != 0 || gy != 0) && d > h_) {
          if (!replay()) return false;
          openChain(sx, sy, p0);
          if (!rapid(sx, sy)) return false;
        } else if (gx != 0 || gy != 0 || (!startsAtTool(e) && (x0_ + cx_ != sx || y0_ + cy_ != sy))) {
          // A link over the gap, or to the drawn start from where a curve
          // left the tool.
          dcx_ += gx;
          dcy_ += gy;
          if (!link(i, sx - x0_ - cx_, sy - y0_ - cy_, reached_[i])) return false;
        }
      }
      if (!element(i, sx, sy, ex, ey)) return false;
      prevex = ex;
      prevey = ey;
    }
    return !open || replay();
  }

  // A straight cut or an arc is written from wherever the tool is; anything
  // else starts at its drawn start.
  static bool startsAtTool(const CadObject& e) { return e.kind == KindLine || e.kind == KindArc; }

  // A straight link of (lx, ly) at the depth of element i.
  bool link(int32_t i, int64_t lx, int64_t ly, int64_t z0) {
    const int64_t zt = depthOf(i);
    if (!fits(lx) || !fits(ly)) return coordinateError();
    std::string text;
    appendScriptInt(text, lx);
    text += ' ';
    appendScriptInt(text, ly);
    text += " r 0";
    cx_ += lx;
    cy_ += ly;
    if (zt > f_) deep_ = true;
    return addRow(text, zt, std::min(zp_, zt), z0, -1, cx_, cy_);
  }

  bool coordinateError() {
    error_ = "A rout element lies beyond the machine's coordinates: the rout script was not written.";
    return false;
  }

  bool element(int32_t i, int64_t sx, int64_t sy, int64_t ex, int64_t ey) {
    const CadObject& e = routs_[i];
    const int64_t zt = depthOf(i);
    if (zt > f_) deep_ = true;
    const int64_t z0 = reached_[i];
    const int64_t z = std::min(zp_, zt);
    const int32_t k = codes_[i];
    // Where the translator has the tool, and where this element leaves it.
    const int64_t toolx = x0_ + cx_, tooly = y0_ + cy_;
    ScriptStep step;
    std::string text;
    auto put = [&text](int64_t v) {
      appendScriptInt(text, v);
      text += ' ';
    };
    switch (e.kind) {
      case KindPoint:
        if (s_.lasermode) {
          if (e.attrnum != lastlevel_) {
            std::string level;
            appendScriptInt(level, e.attrnum);
            out_ += level;
            out_ += " t\n";
            if (!lineDone()) return false;
            level += " t";
            // The level line's row: replayed with its depths, read for its level only.
            if (rows_.size() >= static_cast<size_t>(MAXOBJECTS)) {
              error_ = capacityMessage("rout script lines in one chain");
              return false;
            }
            rows_.push_back(Row{arena_.size(), level.size(), zt, z, i, cx_, cy_});
            arena_ += level;
            zmax_ = std::max(zmax_, zt);
          }
          lastlevel_ = e.attrnum;
        }
        text = "0 0 r 0";
        break;
      case KindLine:
        // From where the tool is to the line's end.
        if (!fits(e.x2 - toolx) || !fits(e.y2 - tooly)) return coordinateError();
        put(e.x2 - toolx);
        put(e.y2 - tooly);
        text += "r ";
        appendScriptInt(text, k);
        step = {e.x2 - toolx, e.y2 - tooly};
        break;
      case KindArc:
        // From where the tool is to the arc's own centre.
        if (!fits(toolx - e.x3) || !fits(tooly - e.y3)) return coordinateError();
        put(toolx - e.x3);
        put(tooly - e.y3);
        text += "c ";
        put(e.radius);
        put(e.beginangle);
        put(e.endangle);
        appendScriptInt(text, k);
        step = arcStep(toolx - e.x3, tooly - e.y3, e.radius, e.endangle);
        break;
      case KindSpline:
      case KindRotatedSpline:
        put(e.x1);
        put(e.y1);
        text += e.kind == KindSpline ? "p " : "q ";
        put(e.x3);
        put(e.y3);
        put(e.x2);
        put(e.y2);
        if (e.kind == KindRotatedSpline) put(e.radius);
        appendScriptInt(text, k);
        step = {ex - sx, ey - sy};
        if (e.kind == KindRotatedSpline) step = rotatedParabolaStep(e.x1, e.y1, e.x2, e.y2, e.radius);
        break;
    }
    if (e.kind != KindPoint && (!fits(ex - sx) || !fits(ey - sy))) return coordinateError();
    reached_[i] = z;
    if (e.kind != KindPoint) {
      cx_ += step.dx;
      cy_ += step.dy;
      dcx_ += ex - sx;
      dcy_ += ey - sy;
    }
    return addRow(text, zt, z, z0, i, cx_, cy_);
  }

  // The deeper passes of the chain just ended. Before a row is cut the tool
  // must stand at its start: a rapid brings it there whenever it is
  // elsewhere (a skipped row, an open chain), and before the first row of
  // every pass with peck drilling.
  bool replay() {
    // A chain drawn closed ends where it began, also where a curve at its
    // end left the tool a unit beside that.
    if (!rows_.empty() && dcx_ == 0 && dcy_ == 0 && (cx_ != 0 || cy_ != 0)) {
      const Row& last = rows_.back();
      const int64_t lx = -cx_, ly = -cy_, z = last.reached;
      std::string text;
      appendScriptInt(text, lx);
      text += ' ';
      appendScriptInt(text, ly);
      text += " r 0";
      cx_ = cy_ = 0;
      if (!addRow(text, last.depth, z, z, -1, 0, 0)) return false;
    }
    const size_t n = rows_.size();
    if (n == 0 || zp_ >= zmax_) return true;
    const bool closed = cx_ == 0 && cy_ == 0;
    const int64_t limit = finishing_ ? zmax_ : (zmax_ > f_ ? f_ : zmax_);
    int64_t toolx = cx_, tooly = cy_;  // the first pass ended at the chain's end
    do {
      if (finishing_) zp_ = zmax_ > f_ ? std::min(zp_ + sf_, zmax_) : zmax_;
      else zp_ = std::min(zp_ + sr_, limit);
      bool first = true;
      for (size_t k = 0; k < n; ++k) {
        Row& r = rows_[k];
        const int64_t z = std::min(zp_, r.depth);
        const bool needs = r.reached < z;
        const int64_t old = r.reached;
        r.reached = z;
        if (r.element >= 0) reached_[static_cast<size_t>(r.element)] = z;
        if (!needs) continue;
        const char* text = arena_.data() + r.text;
        if (r.textlen == 7 && arena_.compare(r.text, 7, "0 0 r 0") == 0 && r.depth < zp_) continue;
        const int64_t startx = k == 0 ? 0 : rows_[k - 1].endx, starty = k == 0 ? 0 : rows_[k - 1].endy;
        if ((first && (!closed || s_.peckdrilling)) || toolx != startx || tooly != starty)
          if (!rapid(x0_ + startx, y0_ + starty)) return false;
        first = false;
        out_.append(text, r.textlen);
        out_ += ' ';
        appendScriptInt(out_, z);
        out_ += ' ';
        appendScriptInt(out_, old);
        out_ += '\n';
        if (!lineDone()) return false;
        toolx = r.endx;
        tooly = r.endy;
      }
    } while (zp_ < limit);
    return true;
  }

  const CadObject* routs_;
  int32_t count_;
  const int32_t* codes_;
  const MillScriptSettings& s_;
  std::string& out_;
  std::string error_;
  int64_t sr_ = 1, sf_ = 1, f_ = 0;
  double h_ = 0;
  std::vector<int64_t> reached_;
  std::vector<Row> rows_;
  std::string arena_;
  // The chain's start, where the translator has the tool from there, and
  // the drawn displacement (zero when the chain closes).
  int64_t x0_ = 0, y0_ = 0, cx_ = 0, cy_ = 0, dcx_ = 0, dcy_ = 0, zmax_ = 0, zp_ = 0;
  bool finishing_ = false, deep_ = false;
  int32_t lastlevel_ = 18;
  int64_t lines_ = 0;
};
}  // namespace

bool writeMillScript(const CadObject* routs, int32_t count, const int32_t* codes, const MillScriptSettings& s,
                     std::string& out, std::string& error) {
  out.clear();
  error.clear();
  if (count <= 0) return true;
  Generator g(routs, count, codes, s, out);
  return g.run(error);
}
