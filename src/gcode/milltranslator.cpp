#include "gcode/milltranslator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "app/numbers.h"
#include "gcode/incremental.h"
#include "gcode/line_text.h"
#include "gcode/routscript.h"

std::string feedTail(double rate) {
  const int64_t micro = truncint64(rate * 1000000.0);
  const bool negative = micro < 0;
  const uint64_t u = negative ? 0 - static_cast<uint64_t>(micro) : static_cast<uint64_t>(micro);
  std::string s = negative ? "-" : "";
  s += std::to_string(u / 1000000);
  uint64_t frac = u % 1000000;
  if (frac) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06llu", static_cast<unsigned long long>(frac));
    std::string f(buf);
    while (!f.empty() && f.back() == '0') f.pop_back();
    s += "." + f;
  }
  return s;
}

std::string dwellSeconds(int32_t ms) {
  if (ms < 0) ms = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%03d", ms / 1000, ms % 1000);
  return buf;
}

namespace {
constexpr double PI11 = 3.14159265359;
constexpr double TINY = 1e-6;
// A curve at one move per 100 units (0.18 mm) reaches this count beyond
// 1.76 m, past the travel of the machines the program drives; a longer one
// gets longer moves, so that one script line never asks for millions.
constexpr int64_t MAXCURVESTEPS = 10000;

enum class Feed { None, Rapid, Down, Cut };

class Translator {
 public:
  Translator(const MillDialect& d, std::string& out) : d_(d), out_(out) {
    unit_ = d.metric ? 10.0 : 0.39370078740157477;
    laser_ = d.lasermode;
    torch_ = !laser_ && d.torchmode;
    mill_ = !laser_ && !torch_;
    const char* const two[] = {"G00", "G01", "G02", "G03", "G04", "M02", "M03", "M04", "M05"};
    const char* const one[] = {"G0", "G1", "G2", "G3", "G4", "M2", "M3", "M4", "M5"};
    for (int i = 0; i < 9; ++i) w_[i] = d.group01style ? one[i] : two[i];
    powerword_ = d.spindlerpm;
    clearanceout_ = d.clearancetomaterial * unit_;
    // A range of zero length has no mapping: tracking falls back to plain X and Y.
    const double span = d.axis4finalinput - d.axis4initialinput;
    slope_ = (d.axis4finaloutput - d.axis4initialoutput) / span;
    tracking_ = d.axis4enabled && (d.axis4mode == 1 || d.axis4mode == 2) && span != 0 && std::isfinite(slope_) &&
                std::isfinite(d.axis4initialangle) && std::isfinite(d.axis4initialinput);
  }

  void run(const std::vector<std::string>& lines) {
    line(d_.metric ? "G21" : "G20");
    if (d_.issueg61g64 == 1) line("G61");
    RoutScriptReader r;
    for (const std::string& s : lines) {
      if (!r.parse(s)) continue;
      const char letter = r.letter();
      bool handled = true;
      switch (letter) {
        case 'm': rapid(r.a(), r.b()); break;
        case 'r': handled = cut(r); break;
        case 'c': handled = arc(r); break;
        case 'p':
        case 'q': handled = parabola(r, letter == 'q'); break;
        case 't':
          // Steps outside 0..18 would ask for more than full power.
          powerstep_ = std::clamp(r.a(), 0, 18);
          powerchanged_ = true;
          beamon_ = false;
          break;
        case 'x': shiftTo(curx_ + r.a(), cury_); break;
        case 'y': shiftTo(curx_, cury_ + (d_.coordinatesystem == 0 ? -static_cast<int64_t>(r.a()) : r.a())); break;
        default: handled = false;
      }
      if (!handled) continue;
      // Level and shift lines move nothing: the cut after them is still the
      // first after a rapid, which brings the tool down and sets G91.
      if (letter != 't' && letter != 'x' && letter != 'y') prevletter_ = letter;
    }
    endProgram();
  }

 private:
  // ---- output
  // One output line: the line number, then the words. The format knows
  // only %s, %d, %lld and %f (fixed, six decimals, as printf writes it).
  void line(const char* fmt, ...) {
    // Five numbers of the widest a double prints and the words around them
    // fit with room to spare.
    char buf[4096];
    std::size_t n = 0;
    if (d_.linenumbers) {
      buf[n++] = 'N';
      n = static_cast<std::size_t>(std::to_chars(buf + n, buf + sizeof buf, linenumber_).ptr - buf);
      buf[n++] = ' ';
    }
    va_list ap;
    va_start(ap, fmt);
    n = gcodetext::formatLine(buf, sizeof buf, n, fmt, ap);
    va_end(ap);
    buf[n++] = '\n';
    out_.append(buf, n);
    linenumber_ += 10;
  }

  double out(double v) const { return v * d_.machtocm * unit_; }
  const char* g0() const { return w_[0]; }
  const char* g1() const { return w_[1]; }
  const char* g4() const { return w_[4]; }
  const char* tail() const { return feedsuffix_.c_str(); }

  // ---- shared blocks
  void feed(double rate, Feed kind) {
    feedsuffix_.clear();
    if (rate > 0 && d_.issuefeedrate == 1) {
      const double r = rate * unit_;
      if (d_.feedrateonsameline) feedsuffix_ = " F" + feedTail(r);
      else line("F%f", r);
      feedinforce_ = kind;
    }
  }

  void dwell(int32_t ms, const char* word) { line("%s P%s", word, dwellSeconds(ms).c_str()); }

  void beamOff() {
    if (laser_ && beamon_) {
      dwell(d_.torchoffdwell, g4());
      line("%s", w_[8]);
    } else if (torch_ && beamon_) {
      // Without line numbers the one-digit style keeps the two-digit M05 here.
      line("%s", d_.linenumbers ? w_[8] : "M05");
      dwell(d_.torchoffdwell, g4());
    }
    beamon_ = false;
  }

  void retract() {
    clearanceout_ = d_.clearancetomaterial * unit_;
    if (torch_) return;
    if (d_.toolzorigin == 0) line("%s Z0.0%s", g0(), tail());
    else if (mill_) line("%s Z%f%s", g0(), clearanceout_, tail());
  }

  // The S word is a speed: the direction is in M03/M04, so it is written positive.
  void spindleStart() {
    if (spindlestarted_ || d_.spindlerpm == 0) return;
    line("%s S%lld", d_.spindlerpm > 0 ? w_[6] : w_[7], std::llabs(static_cast<long long>(d_.spindlerpm)));
    line("%s P2.0", g4());
    spindlestarted_ = true;
  }

  void approach(int32_t z0) {
    const double z0out = out(z0);
    if (laser_ && d_.toolzorigin == 0) {
      line("%s Z%f%s", g0(), -(clearanceout_ + z0out), tail());
    } else if (mill_) {
      // The rapid stops the clearance above what is already cut here (the
      // top of the stock at first); the plunge feeds the rest of the way,
      // so a stock that stands a little high is never met at the rapid rate.
      standoff_ = clearanceout_ > TINY ? clearanceout_ : 0.0;
      const double surface = d_.toolzorigin == 0 ? -(clearanceout_ + z0out) : -z0out;
      line("%s Z%f%s", g0(), surface + standoff_, tail());
    }
    line("G91");
  }

  bool zmoves() const { return mill_ || (laser_ && d_.toolzorigin == 0); }

  void plungeLine(int32_t z) {
    line("%s Z%f%s", g1(), out(static_cast<double>(curdepth_) - z) - standoff_, tail());
    standoff_ = 0.0;
  }

  void beamOn() {
    if (laser_ && !beamon_) {
      if (powerchanged_) {
        powerword_ = truncint((18 - powerstep_) * (1.0 / 18) * d_.spindlerpm);
        powerchanged_ = false;
      }
      line("%s S%lld", d_.spindlerpm >= 0 ? w_[6] : w_[7], std::llabs(static_cast<long long>(powerword_)));
      dwell(d_.torchondwell, g4());
      beamon_ = true;
    } else if (torch_ && !beamon_) {
      line("%s", d_.spindlerpm >= 0 ? w_[6] : w_[7]);
      dwell(d_.torchondwell, g4());
      beamon_ = true;
    }
  }

  // A cut that starts at the depth the tool is at still needs its beam and
  // its cutting feed: after a rapid the feed in force is the rapid's.
  void cutStartsAtDepth() {
    beamOn();
    feedsuffix_.clear();
    if (feedinforce_ != Feed::Cut) feed(d_.cuttingmoverate, Feed::Cut);
  }

  // The words of a move to the place (x, y) (MachineUnit, fractions for
  // the points of curves), measured from where the G-code has the tool.
  void wordsTo(double x, double y, double& wx, double& wy) { pen_.moveTo(out(x), out(y), wx, wy); }

  // The place the script measures from moves, the tool staying.
  void shiftTo(int64_t x, int64_t y) {
    pen_.shift(out(static_cast<double>(curx_)), out(static_cast<double>(cury_)), out(static_cast<double>(x)),
               out(static_cast<double>(y)));
    curx_ = x, cury_ = y;
  }

  void moveLine(double dx, double dy) {
    if (std::fabs(dx) > TINY || std::fabs(dy) > TINY) {
      if (d_.invertxwithy == 1) line("%s X%f Y%f%s", g1(), dy, dx, tail());
      else line("%s X%f Y%f%s", g1(), dx, dy, tail());
    }
  }

  // ---- the fourth axis
  // A of a user position (MachineUnit): the tracked coordinate in cm.
  double angleAt(int64_t ux, int64_t uy) const {
    const bool byx = (d_.axis4mode == 1) != (d_.invertxwithy == 1);
    const double p = static_cast<double>(byx ? ux : uy) * d_.machtocm;
    return slope_ * (p - d_.axis4initialinput) + d_.axis4initialangle;
  }
  int64_t userX() const { return curx_ + firstrapidx_; }
  int64_t userY() const { return cury_ + firstrapidy_; }

  // A move with one linear word and A; the linear value is the one the
  // plain move would put in the word that stays.
  void trackedMove(double dx, double dy, double da) {
    if (std::fabs(dx) > TINY || std::fabs(dy) > TINY || std::fabs(da) > TINY) {
      const bool inv = d_.invertxwithy == 1;
      if (d_.axis4mode == 1) line("%s Y%f A%f%s", g1(), inv ? dx : dy, da, tail());
      else line("%s X%f A%f%s", g1(), inv ? dy : dx, da, tail());
    }
  }

  // ---- letters
  void rapid(int32_t x, int32_t y) {
    const int64_t ux = d_.userx(x), uy = d_.usery(y);
    if (d_.firstroutlocation == 1 && !firstrapiddone_) {
      firstrapidx_ = ux;
      firstrapidy_ = uy;
      firstrapiddone_ = true;
    }
    curx_ = ux - firstrapidx_;
    cury_ = uy - firstrapidy_;
    curdepth_ = 0;
    beamOff();
    if (prevletter_ != 'm') line("G90");
    feed(d_.rapidmoverate, Feed::Rapid);
    retract();
    if (mill_) spindleStart();
    const double xo = out(static_cast<double>(curx_)), yo = out(static_cast<double>(cury_));
    pen_.place(xo, yo);
    const bool inv = d_.invertxwithy == 1;
    if (d_.axis4enabled && d_.axis4mode == 0) line("%s A%f%s", g0(), d_.axis4initialangle, tail());
    if (tracking_) {
      const double a = angleAt(ux, uy);
      if (d_.axis4mode == 1) line("%s Y%f A%f%s", g0(), inv ? xo : yo, a, tail());
      else line("%s X%f A%f%s", g0(), inv ? yo : xo, a, tail());
    } else if (inv) {
      line("%s X%f Y%f%s", g0(), yo, xo, tail());
    } else {
      line("%s X%f Y%f%s", g0(), xo, yo, tail());
    }
  }

  void startCut(int32_t z0) {
    if (prevletter_ == 'm') {
      curdepth_ = z0;
      approach(z0);
    }
  }

  bool cut(RoutScriptReader& r) {
    int32_t f[3];
    if (!r.fields(f, 3)) return false;
    const int32_t k = f[0], z = f[1], z0 = f[2];
    const int64_t dx = r.a(), dy = d_.coordinatesystem == 0 ? -static_cast<int64_t>(r.b()) : r.b();
    const int64_t sx = userX(), sy = userY();
    curx_ += dx;
    cury_ += dy;
    double dxo, dyo;
    wordsTo(static_cast<double>(curx_), static_cast<double>(cury_), dxo, dyo);
    startCut(z0);
    if (laser_ || torch_) {
      if (laser_ && d_.toolzorigin == 0) {
        feedsuffix_.clear();
        if (z != curdepth_) {
          feed(d_.downcutrate, Feed::Down);
          plungeLine(z);
        }
      }
      beamOn();
      feed(d_.cuttingmoverate, Feed::Cut);
      if (k == 1 && d_.issueg61g64 == 1) line("G64");
      moveLine(dxo, dyo);
      if (k == 3 && d_.issueg61g64 == 1) line("G61");
      if (laser_ && d_.toolzorigin == 0) curdepth_ = z;
      return true;
    }
    feedsuffix_.clear();
    if (z != curdepth_ || standoff_ > 0) {
      feed(d_.downcutrate, Feed::Down);
      plungeLine(z);
      feed(d_.cuttingmoverate, Feed::Cut);
    } else {
      cutStartsAtDepth();
    }
    if (k == 1 && d_.issueg61g64 == 1) line("G64");
    if (tracking_) trackedMove(dxo, dyo, angleAt(userX(), userY()) - angleAt(sx, sy));
    else moveLine(dxo, dyo);
    if (k == 3 && d_.issueg61g64 == 1) line("G61");
    curdepth_ = z;
    return true;
  }

  // Plunge, beam and feeds shared by arcs and parabolas.
  void curveStart(int32_t z) {
    feedsuffix_.clear();
    if (z != curdepth_ || standoff_ > 0) {
      feed(d_.downcutrate, Feed::Down);
      if (zmoves()) plungeLine(z);
      beamOn();
      feedsuffix_.clear();
      feed(d_.cuttingmoverate, Feed::Cut);
    } else {
      cutStartsAtDepth();
    }
  }

  bool arc(RoutScriptReader& r) {
    int32_t f[6];
    if (!r.fields(f, 6)) return false;
    const int32_t rad = f[0], k = f[3], z = f[4], z0 = f[5];
    const bool mirrored = d_.coordinatesystem == 0;
    const double a0 = mirrored ? -static_cast<double>(f[1]) : f[1];
    const double a1 = mirrored ? -static_cast<double>(f[2]) : f[2];
    const double dx = r.a(), dy = mirrored ? -static_cast<double>(r.b()) : r.b();
    startCut(z0);
    curveStart(z);
    if (k == 1 && d_.issueg61g64 == 1) line("G64");
    // Points of the circle as places: the centre is where the script puts
    // it, whole units from the start.
    const double cx = static_cast<double>(curx_) - dx, cy = static_cast<double>(cury_) - dy;
    auto px = [&](double t) { return cx + rad * std::cos(t / 3600.0 * PI11 / 180.0); };
    auto py = [&](double t) { return cy + rad * std::sin(t / 3600.0 * PI11 / 180.0); };
    // The arc ends on the whole unit nearest its end, where the script's
    // writer expects the tool.
    const ScriptStep step = arcStep(r.a(), r.b(), rad, f[2]);
    const int64_t ex = curx_ + step.dx, ey = cury_ + (mirrored ? -step.dy : step.dy);
    if (tracking_) {
      double lasta = angleAt(userX(), userY());
      auto visit = [&](double t) {
        const double x = px(t), y = py(t);
        const double a = angleAt(roundhalf64(x) + firstrapidx_, roundhalf64(y) + firstrapidy_);
        const double da = a - lasta;
        double ddx, ddy;
        IncrementalPen trial = pen_;
        trial.moveTo(out(x), out(y), ddx, ddy);
        if (std::fabs(ddx) > TINY || std::fabs(ddy) > TINY || std::fabs(da) > TINY) {
          pen_ = trial;
          trackedMove(ddx, ddy, da);
          lasta = a;
        }
      };
      if (a1 - a0 >= 0)
        for (double t = a0 + 3600; t < a1; t += 3600) visit(t);
      else
        for (double t = a0 - 3600; t > a1; t -= 3600) visit(t);
      visit(a1);
    } else {
      double ci, cj, wx, wy;
      pen_.offsetTo(out(cx), out(cy), ci, cj);
      wordsTo(static_cast<double>(ex), static_cast<double>(ey), wx, wy);
      const double turn = (a1 - a0) / 3600.0 * PI11 / 180.0;
      const bool ccw = a1 - a0 > 0;
      ArcBlock blocks[MAXARCBLOCKS];
      const int n = arcBlocks(ci, cj, wx, wy, out(rad), turn, out(ARCENDSLACK), TINY, blocks);
      for (int k = 0; k < n; ++k) {
        const ArcBlock& b = blocks[k];
        if (b.straight)
          moveLine(b.x, b.y);
        else if (d_.invertxwithy == 1)
          line("%s X%f Y%f I%f J%f%s", ccw ? w_[2] : w_[3], b.y, b.x, b.j, b.i, tail());
        else
          line("%s X%f Y%f I%f J%f%s", ccw ? w_[3] : w_[2], b.x, b.y, b.i, b.j, tail());
      }
    }
    curx_ = ex;
    cury_ = ey;
    if (k == 3 && d_.issueg61g64 == 1) line("G61");
    curdepth_ = z;
    return true;
  }

  bool parabola(RoutScriptReader& r, bool rotated) {
    int32_t f[8];
    const int n = rotated ? 8 : 7;
    if (!r.fields(f, n)) return false;
    const double x1 = r.a(), x3 = f[0], x2 = f[2];
    double y1 = r.b(), y3 = f[1], y2 = f[3];
    const int32_t rot = rotated ? f[4] : 0;
    const int32_t k = f[n - 3], z = f[n - 2], z0 = f[n - 1];
    if (!rotated && d_.coordinatesystem == 0) {
      y1 = -y1;
      y3 = -y3;
      y2 = -y2;
    }
    startCut(z0);
    curveStart(z);
    // Cramer's rule for a*x^2 + b*x + c through the three points.
    const double det = x1 * x1 * (x3 - x2) - x1 * (x3 * x3 - x2 * x2) + x3 * x3 * x2 - x2 * x2 * x3;
    const double a = ((x3 - x2) * y1 - (x1 - x2) * y3 + (x1 - x3) * y2) / det;
    const double b = ((x1 * x1 - x2 * x2) * y3 - (x3 * x3 - x2 * x2) * y1 - (x1 * x1 - x3 * x3) * y2) / det;
    const double c =
        ((x3 * x3 * x2 - x2 * x2 * x3) * y1 - (x1 * x1 * x2 - x2 * x2 * x1) * y3 + (x1 * x1 * x3 - x3 * x3 * x1) * y2) /
        det;
    // Three points without three different x have no such curve: the cut
    // falls back to a straight move to the end point.
    const bool curve = det != 0 && std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
    const double t = rot / 3600.0 * PI11 / 180.0;
    const double ct = std::cos(t), st = std::sin(t);
    auto frame = [&](double x, double y, double& px, double& py) {
      if (rotated) {
        px = ct * x - st * y;
        py = st * x + ct * y;
        if (d_.coordinatesystem == 0) py = -py;
      } else {
        px = x;
        py = y;
      }
    };
    auto fx = [&](double x) { return a * x * x + b * x + c; };
    double p0x, p0y;
    frame(x1, y1, p0x, p0y);
    // Each sample is a place measured from where the curve starts.
    const int64_t sx = curx_, sy = cury_;
    const double ox = static_cast<double>(sx) - p0x, oy = static_cast<double>(sy) - p0y;
    double lasta = tracking_ ? angleAt(userX(), userY()) : 0;
    if (d_.issueg61g64 == 1) line("G64");
    auto sample = [&](double x, double y) {
      double px, py, ddx, ddy;
      frame(x, y, px, py);
      IncrementalPen trial = pen_;
      trial.moveTo(out(ox + px), out(oy + py), ddx, ddy);
      if (tracking_) {
        const double an = angleAt(sx + roundhalf64(px - p0x) + firstrapidx_, sy + roundhalf64(py - p0y) + firstrapidy_);
        const double da = an - lasta;
        if (std::fabs(ddx) > TINY || std::fabs(ddy) > TINY || std::fabs(da) > TINY) {
          pen_ = trial;
          trackedMove(ddx, ddy, da);
          lasta = an;
        }
      } else if (std::fabs(ddx) > TINY || std::fabs(ddy) > TINY) {
        pen_ = trial;
        moveLine(ddx, ddy);
      }
    };
    if (curve) {
      const int64_t ix1 = r.a(), ix2 = f[2];
      // One move per 100 units; a curve longer than any machine's table
      // gets longer steps instead of a file without end.
      const int64_t extent = ix2 > ix1 ? ix2 - ix1 : ix1 - ix2;
      const int64_t step = std::max<int64_t>(100, (extent + MAXCURVESTEPS - 1) / MAXCURVESTEPS);
      if (x3 - x1 >= 0)
        for (int64_t x = ix1; x < ix2; x += step) sample(static_cast<double>(x), fx(static_cast<double>(x)));
      else
        for (int64_t x = ix1; x > ix2; x -= step) sample(static_cast<double>(x), fx(static_cast<double>(x)));
    }
    sample(x2, curve ? fx(x2) : y2);
    // The tool's place goes on from the end in whole units, as the script
    // was written to expect.
    ScriptStep end{int64_t{f[2]} - r.a(), int64_t{f[3]} - r.b()};
    if (rotated) end = rotatedParabolaStep(x1, r.b(), x2, f[3], rot);
    curx_ = sx + end.dx;
    cury_ = sy + (d_.coordinatesystem == 0 ? -end.dy : end.dy);
    if ((k == 0 || k == 3) && d_.issueg61g64 == 1) line("G61");
    curdepth_ = z;
    return true;
  }

  void endProgram() {
    if (laser_) {
      beamOff();
      if (d_.toolzorigin == 0) {
        line("G90");
        feed(d_.rapidmoverate, Feed::Rapid);
        line("%s Z0.0%s", g0(), tail());
      }
    } else if (torch_) {
      beamOff();
    } else {
      line("G90");
      feed(d_.rapidmoverate, Feed::Rapid);
      retract();
    }
    if (spindlestarted_) {
      line("%s", w_[8]);
      spindlestarted_ = false;
    }
    line("%s", w_[5]);
  }

  const MillDialect& d_;
  std::string& out_;
  double unit_ = 10.0;
  bool laser_ = false, torch_ = false, mill_ = true, tracking_ = false;
  double slope_ = 0;
  const char* w_[9];
  int64_t linenumber_ = 0;
  char prevletter_ = 'r';
  // Where the script has the tool (MachineUnit, from the first rapid's
  // target or the work origin), and where the G-code has it.
  int64_t curx_ = 0, cury_ = 0;
  IncrementalPen pen_;
  int32_t curdepth_ = 0;
  int64_t firstrapidx_ = 0, firstrapidy_ = 0;
  bool firstrapiddone_ = false, spindlestarted_ = false, beamon_ = false, powerchanged_ = true;
  int32_t powerstep_ = 0, powerword_ = 0;
  std::string feedsuffix_;
  double clearanceout_ = 0;
  // How far above the depth the tool is at the approach left it (output
  // units): the next plunge feeds it down.
  double standoff_ = 0;
  Feed feedinforce_ = Feed::None;
};
}  // namespace

void translateMillScript(const std::vector<std::string>& lines, const MillDialect& d, std::string& out) {
  out.clear();
  Translator t(d, out);
  t.run(lines);
}
