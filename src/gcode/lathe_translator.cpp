#include "gcode/lathe_translator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "app/numbers.h"
#include "gcode/incremental.h"
#include "gcode/line_text.h"
#include "gcode/milltranslator.h"
#include "gcode/routscript.h"

namespace {

constexpr double PI11 = 3.14159265359;
constexpr int64_t ANGLEBIAS = 1000000000;
// The last decimal "%f" writes, in the output unit.
constexpr double LASTDECIMAL = 1e-6;
// A lathe curve at one move per 100 units (0.18 mm) reaches this count
// only beyond 1.76 m; a longer one gets longer steps, so one script line
// never turns into a file the machine or the program would take minutes over.
constexpr int64_t MAXLATHECURVESTEPS = 10000;

// The parabola y = a x^2 + b x + c through three points, by Cramer's rule.
// False when two of the x are equal (no such parabola).
bool fitParabola(double x1, double y1, double x2, double y2, double x3, double y3, double& a, double& b, double& c) {
  const double D = x1 * x1 * (x2 - x3) - x1 * (x2 * x2 - x3 * x3) + (x2 * x2 * x3 - x3 * x3 * x2);
  if (D == 0 || !std::isfinite(D)) return false;
  const double Da = y1 * (x2 - x3) - x1 * (y2 - y3) + (y2 * x3 - y3 * x2);
  const double Db = x1 * x1 * (y2 - y3) - y1 * (x2 * x2 - x3 * x3) + (x2 * x2 * y3 - x3 * x3 * y2);
  const double Dc = x1 * x1 * (x2 * y3 - x3 * y2) - x1 * (x2 * x2 * y3 - x3 * x3 * y2) + y1 * (x2 * x2 * x3 - x3 * x3 * x2);
  a = Da / D, b = Db / D, c = Dc / D;
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

class Translator {
 public:
  Translator(const LatheDialect& d, std::string& out) : d_(d), out_(out) {
    unit_ = d.metric ? 10.0 : 0.39370078740157477;
    const char* const two[] = {"G00", "G01", "G02", "G03", "G04", "M02", "M03", "M04", "M05"};
    const char* const one[] = {"G0", "G1", "G2", "G3", "G4", "M2", "M3", "M4", "M5"};
    for (int i = 0; i < 9; ++i) w_[i] = d.group01style ? one[i] : two[i];
  }

  void run(const std::vector<std::string>& lines) {
    line(d_.metric ? "G21" : "G20");
    line("G18");
    if (d_.issueg61g64 == 1) line("G61");
    RoutScriptReader l;
    for (const std::string& s : lines) {
      if (!l.parse(s)) continue;
      bool handled = true;
      switch (l.letter()) {
        case 'm': rapid(l); break;
        case 'r': handled = cut(l); break;
        case 'c': handled = arc(l); break;
        case 'p': handled = parabola(l, false); break;
        case 'q': handled = parabola(l, true); break;
        case 'x':
        case 'y': break;
        default: handled = false;
      }
      if (handled) prev_ = l.letter();
    }
    line("G90");
    if (spindleon_ && d_.spindlerpm != 0) line("%s", w_[8]);
    line("%s", w_[5]);
  }

 private:
  // Every number the translator prints is finite: a value that is not
  // (only possible from a script it never writes itself) prints as 0.
  static double finite(double v) { return std::isfinite(v) ? v : 0.0; }

  void line(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    char buf[512];
    std::size_t n = 0;
    if (d_.linenumbers) {
      buf[n++] = 'N';
      n = static_cast<std::size_t>(std::to_chars(buf + n, buf + sizeof buf, static_cast<long long>(counter_)).ptr - buf);
      buf[n++] = ' ';
    }
    va_list ap;
    va_start(ap, fmt);
    n = gcodetext::formatLine(buf, sizeof buf, n, fmt, ap);
    va_end(ap);
    buf[n++] = '\n';
    out_.append(buf, n);
    counter_ += 10;
  }

  // X and Z words of a drawing point or displacement (h, v) in output units.
  void axes(double h, double v, double& X, double& Z) const {
    if (d_.invertxwithy == 1) X = finite(h), Z = finite(v);
    else X = finite(v), Z = finite(h);
  }
  double len(double machineunits) const { return machineunits * d_.machtocm * unit_; }

  // The X and Z words of a straight move to the place (x, y), which the
  // tool then holds.
  void moveTo(int64_t x, int64_t y, double& X, double& Z) {
    px_ = x, py_ = y;
    double wx, wy;
    pen_.moveTo(len(double(x)), len(double(y)), wx, wy);
    axes(wx, wy, X, Z);
  }

  void feed(double rate) {
    suffix_.clear();
    if (rate > 0 && d_.issuefeedrate == 1) {
      const double r = rate * unit_;
      if (d_.feedrateonsameline) suffix_ = " F" + feedTail(r);
      else line("F%f", finite(r));
    }
  }

  // The attribute code after the letter's fields, brought 1000000000 closer
  // to zero when it lies beyond that.
  static int64_t attribute(RoutScriptReader& l, bool& beyond) {
    int32_t v = 0;
    if (!l.next(v)) v = 0;
    int64_t code = v;
    beyond = code < -ANGLEBIAS || code > ANGLEBIAS;
    if (code < -ANGLEBIAS) code += ANGLEBIAS;
    else if (code > ANGLEBIAS) code -= ANGLEBIAS;
    return code;
  }

  void rapid(RoutScriptReader& l) {
    double tx = d_.userx(l.a()), ty = d_.usery(l.b());
    bool beyond;
    const int64_t code = attribute(l, beyond);
    if (d_.firstroutlocation == 1) {
      if (!haveorigin_) haveorigin_ = true, originx_ = tx, originy_ = ty;
      tx -= originx_, ty -= originy_;
    }
    if (prev_ != 'm') line("G90");
    feed(d_.rapidmoverate);
    if (!spindleon_ && d_.spindlerpm != 0) {
      // The sign says the direction (M03 or M04); the speed word itself is
      // positive, as controllers refuse a negative one.
      line("%s S%lld", d_.spindlerpm >= 0 ? w_[6] : w_[7], std::llabs(static_cast<long long>(d_.spindlerpm)));
      line("%s P2.0", w_[4]);
      spindleon_ = true;
    }
    double X, Z;
    axes(len(tx), len(ty), X, Z);
    line("%s X%f Z%f%s", w_[0], X, Z, suffix_.c_str());
    px_ = static_cast<int64_t>(tx), py_ = static_cast<int64_t>(ty);
    pen_.place(len(tx), len(ty));
    if (code >= 10000 && code <= 999999999) line("G4 P%f", code * 0.000001);
  }

  bool cut(RoutScriptReader& l) {
    int32_t kz[2];
    if (!l.fields(kz, 2)) return false;
    const int64_t dy = d_.coordinatesystem == 0 ? -int64_t{l.b()} : int64_t{l.b()};
    bool beyond;
    const int64_t code = attribute(l, beyond);
    const bool aword = beyond;
    const double adeg = code / 60.0;
    if (prev_ == 'm') line("G91");
    feed(d_.cuttingmoverate);
    if (kz[0] == 1 && d_.issueg61g64 == 1) line("G64");
    double X, Z;
    moveTo(px_ + l.a(), py_ + dy, X, Z);
    if (aword) line("%s X%f Z%f A%f%s", w_[1], X, Z, adeg, suffix_.c_str());
    else line("%s X%f Z%f%s", w_[1], X, Z, suffix_.c_str());
    if (kz[0] == 3 && d_.issueg61g64 == 1) line("G61");
    return true;
  }

  bool arc(RoutScriptReader& l) {
    int32_t f[5];  // R, A0, A1, K, Z
    if (!l.fields(f, 5)) return false;
    const bool mirrored = d_.coordinatesystem == 0;
    const int64_t DY = mirrored ? -int64_t{l.b()} : int64_t{l.b()};
    const int64_t A0 = d_.usert(f[1]), A1 = d_.usert(f[2]);
    if (prev_ == 'm') line("G91");
    feed(d_.cuttingmoverate);
    // The centre and the end as places: the words are their differences
    // from where the tool stands. The arc ends on the whole unit nearest its
    // end, where the script's writer expects the tool.
    double I, K, X, Z;
    pen_.offsetTo(len(double(px_ - l.a())), len(double(py_ - DY)), I, K);
    const ScriptStep step = arcStep(l.a(), l.b(), f[0], f[2]);
    moveTo(px_ + step.dx, py_ + (mirrored ? -step.dy : step.dy), X, Z);
    if (f[3] == 1 && d_.issueg61g64 == 1) line("G64");
    // The sense of the arc in the XZ plane, where G03 turns from +Z toward
    // +X. With the drawing's x on Z and its y on X a turn of the drawing
    // counter-clockwise is a G03; with the axes the other way round a G02.
    // Chosen otherwise, the arc would bulge to the wrong side of its chord
    // and cut into the part.
    const bool ccw = A1 - A0 > 0;
    // The end's words in the drawing's frame, as the centre's are.
    const double h = d_.invertxwithy == 1 ? X : Z, v = d_.invertxwithy == 1 ? Z : X;
    const double turn = static_cast<double>(A1 - A0) / 3600.0 * PI11 / 180.0;
    ArcBlock blocks[MAXARCBLOCKS];
    const int n = arcBlocks(I, K, h, v, len(f[0]), turn, len(ARCENDSLACK), LASTDECIMAL, blocks);
    for (int k = 0; k < n; ++k) {
      const ArcBlock& b = blocks[k];
      double IX, KZ;
      axes(b.i, b.j, IX, KZ);
      axes(b.x, b.y, X, Z);
      if (!b.straight)
        line("%s X%f Z%f I%f K%f%s", ccw == (d_.invertxwithy == 1) ? w_[2] : w_[3], X, Z, IX, KZ, suffix_.c_str());
      else if (X != 0 || Z != 0)
        line("%s X%f Z%f%s", w_[1], X, Z, suffix_.c_str());
    }
    if (f[3] == 3 && d_.issueg61g64 == 1) line("G61");
    return true;
  }

  // A parabola as a chain of straight cuts, sampled every 100 units of its
  // own x. A rotated one is sampled in its frame, then turned and taken to
  // the user's axes. Each sample is a place measured from where the curve
  // starts; the curve ends where the script's writer expects it.
  bool parabola(RoutScriptReader& l, bool rotated) {
    int32_t f[8];  // X3 Y3 X2 Y2 [ROT] K Z
    if (!l.fields(f, rotated ? 7 : 6)) return false;
    const bool mirrored = d_.coordinatesystem == 0;
    double X1 = l.a(), Y1 = l.b(), X3 = f[0], Y3 = f[1], X2 = f[2], Y2 = f[3];
    const int32_t K = rotated ? f[5] : f[4];
    const double rot = rotated ? f[4] / 3600.0 * PI11 / 180.0 : 0.0;
    ScriptStep end{int64_t{f[2]} - l.a(), int64_t{f[3]} - l.b()};
    if (rotated) end = rotatedParabolaStep(X1, Y1, X2, Y2, f[4]);
    if (mirrored) end.dy = -end.dy;
    if (!rotated && mirrored) Y1 = -Y1, Y3 = -Y3, Y2 = -Y2;
    if (prev_ == 'm') line("G91");
    feed(d_.cuttingmoverate);
    double a = 0, b = 0, c = 0;
    const bool curve = fitParabola(X1, Y1, X3, Y3, X2, Y2, a, b, c);
    // Without a parabola through the points, the chord from start to end.
    auto at = [&](double x) { return curve ? a * x * x + b * x + c : (x == X2 ? Y2 : Y1); };
    // A point of the curve's frame, in the user's axes up to a shift.
    const double cs = std::cos(rot), sn = std::sin(rot);
    auto place = [&](double x, double y, double& px, double& py) {
      if (!rotated) {
        px = x, py = y;
        return;
      }
      px = x * cs - y * sn;
      py = x * sn + y * cs;
      if (mirrored) py = -py;
    };
    if (d_.issueg61g64 == 1) line("G64");
    double sx, sy;
    place(X1, Y1, sx, sy);
    const double ox = static_cast<double>(px_) - sx, oy = static_cast<double>(py_) - sy;
    auto segment = [&](double x) {
      double qx, qy, wx, wy, X, Z;
      place(x, at(x), qx, qy);
      pen_.moveTo(len(ox + qx), len(oy + qy), wx, wy);
      axes(wx, wy, X, Z);
      line("%s X%f Z%f%s", w_[1], X, Z, suffix_.c_str());
    };
    if (curve) {
      const int64_t x1 = l.a(), x2 = f[2];
      // One move per 100 units, as on the mill; a curve longer than any
      // lathe gets longer steps instead of a file without end.
      const int64_t extent = x2 > x1 ? x2 - x1 : x1 - x2;
      const int64_t step = std::max<int64_t>(100, (extent + MAXLATHECURVESTEPS - 1) / MAXLATHECURVESTEPS);
      if (X3 - X1 >= 0)
        for (int64_t x = x1; x < x2; x += step) segment(double(x));
      else
        for (int64_t x = x1; x > x2; x -= step) segment(double(x));
    }
    segment(X2);
    px_ += end.dx, py_ += end.dy;
    if ((K == 0 || K == 3) && d_.issueg61g64 == 1) line("G61");
    return true;
  }

  const LatheDialect& d_;
  std::string& out_;
  double unit_;
  const char* w_[9];
  int64_t counter_ = 0;
  char prev_ = 'r';
  std::string suffix_;
  bool spindleon_ = false;
  bool haveorigin_ = false;
  double originx_ = 0, originy_ = 0;
  // Where the script has the tool (MachineUnit, the user's axes from the
  // origin the rapids are measured from), and where the G-code has it.
  int64_t px_ = 0, py_ = 0;
  IncrementalPen pen_;
};

}  // namespace

void translateLatheScript(const std::vector<std::string>& lines, const LatheDialect& d, std::string& out) {
  Translator t(d, out);
  t.run(lines);
}
