#include "interchange/dxf_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"
#include "interchange/linereader.h"

namespace {
constexpr double PIDXF = 3.14159265359;
constexpr int64_t MARGIN = 25000;

// A line that holds nothing but an integer: a group code, or a value that
// looks like one.
bool codeLine(const std::string& s) {
  size_t p = s.find_first_not_of(' ');
  if (p == std::string::npos || !std::isdigit(static_cast<unsigned char>(s[p]))) return false;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
  return p == s.size() || s.substr(p) == "\n";
}

bool sameText(const std::string& s, size_t at, const char* name, size_t n) {
  if (s.size() < at + n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[at + i])) != std::tolower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// The state of one import.
class DxfReader {
 public:
  explicit DxfReader(std::FILE* f) : f_(f) {}
  DxfImportOutcome run();

 private:
  std::FILE* f_;
  std::string line_;
  bool ended_ = false;  // end of file, also inside a search
  bool full_ = false;   // the store has no room left for this drawing
  bool inches_ = false;
  bool extminfound_ = false, extmaxfound_ = false;
  double extminx_ = 0, extminy_ = 0, extmaxx_ = 0, extmaxy_ = 0;
  bool measurementseen_ = false;
  bool entitiesseen_ = false;
  bool polylineopen_ = false;
  bool splineopen_ = false, splinesubclass_ = false;
  bool firstvertex_ = true, firstsplinepoint_ = true;
  int32_t prevx_ = 0, prevy_ = 0;
  int64_t minxtracker_ = 100000000, maxxtracker_ = -100000000;

  std::string prev_, last_;  // the two lines read last

  bool next(std::string& s) {
    prev_.swap(last_);
    if (ended_ || !readPiece(f_, last_)) {
      ended_ = true;
      s.clear();
      last_.clear();
      return false;
    }
    s = last_;
    return true;
  }
  // Reads on to the next code line `code`; false at the end.
  bool searchCode(int code) {
    std::string s;
    while (next(s))
      if (dxfCode(s, code)) return true;
    return false;
  }
  // The value on the line after the next code line `code`.
  bool searchValue(int code, double& v) {
    std::string s;
    if (!searchCode(code) || !next(s)) return false;
    v = valueFrom(s);
    return true;
  }
  int32_t convert(double v) const {
    const long double mu = inches_ ? static_cast<long double>(v) * conv.inchtomach
                                   : (0.1L * v) * static_cast<long double>(conv.cmtomach);
    return clampToInt32(mu);
  }
  long double convertExact(double v) const {
    return inches_ ? static_cast<long double>(v) * conv.inchtomach
                   : (0.1L * v) * static_cast<long double>(conv.cmtomach);
  }

  bool append(CadObject o);
  void appendLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2 && y1 == y2) return;
    CadObject o = emptyobject;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2, o.kind = KindLine;
    append(o);
  }
  void header(const std::string& s);
  void dispatch(const std::string& s);
  void track();
  void line();
  void point();
  void circle();
  void arc();
  void ellipse();
  void lwpolyline();
  void vertex();
  void splinePoint(const std::string& s);
  void place(DxfImportOutcome& out);
};

bool DxfReader::append(CadObject o) {
  TForm_Quorvik* f = Form_Quorvik;
  // One record stays free behind the drawing: the placement rebuilds each
  // mirrored arc there.
  if (full_ || f->objnum >= MAXOBJECTS - 1) {
    full_ = true;
    return false;
  }
  o.diameter = f->drilldiameter;
  o.depth = f->depthofcut;
  o.attrnum = f->tapnumber;
  if (!appendObject(o, true)) {
    full_ = true;
    return false;
  }
  f->canvas->Pen.Color = display::drawingColour();
  if (o.kind == KindPoint) drawobject.Point(o);
  else if (o.kind == KindLine) drawobject.Line(o);
  else drawobject.Circle(o);
  return true;
}

void DxfReader::header(const std::string& s) {
  if (dxfKeyword(s, "$EXTMIN")) {
    if (searchValue(10, extminx_) && searchValue(20, extminy_)) extminfound_ = true;
  }
  if (ended_) return;
  if (dxfKeyword(s, "$EXTMAX")) {
    if (searchValue(10, extmaxx_) && searchValue(20, extmaxy_)) extmaxfound_ = true;
  }
  if (ended_) return;
  if (!measurementseen_ && dxfKeyword(s, "$MEASUREMENT")) {
    measurementseen_ = true;
    std::string v;
    if (!next(v)) return;
    const size_t seven = v.find('7');
    if (seven != std::string::npos && leadingInt(v.c_str() + seven) == 70) {
      if (!next(v)) return;
      const size_t digit = v.find_first_of("01");
      const int32_t value = digit == std::string::npos ? 0 : leadingInt(v.c_str() + digit);
      if (value == 0) inches_ = true;
      else if (value == 1) inches_ = false;
    }
  }
  if (dxfKeyword(s, "ENTITIES")) {
    entitiesseen_ = true;
    if (!measurementseen_) {
      inches_ = false;
      // A drawing whose extents all lie within 17 units of the origin is
      // taken as drawn in inches.
      if (extminfound_ && extmaxfound_) {
        const double t[] = {extmaxx_ - extminx_, extmaxy_ - extminy_, extminx_, extmaxx_, extminy_, extmaxy_};
        inches_ = std::all_of(std::begin(t), std::end(t), [](double v) { return std::fabs(v) <= 17.0; });
      }
    }
  }
}

void DxfReader::dispatch(const std::string& s) {
  const size_t p = s.find_first_of("$PLACEVSplacevs");
  const std::string t = p == std::string::npos ? std::string() : s.substr(p);
  if (dxfKeyword(t, "LWPOLYLINE")) return lwpolyline();
  if (dxfKeyword(t, "POLYLINE")) {
    polylineopen_ = true;
    firstvertex_ = true;
    return;
  }
  if (polylineopen_ && dxfKeyword(t, "VERTEX")) return vertex();
  if (polylineopen_ && dxfKeyword(t, "SEQEND")) {
    polylineopen_ = false;
    firstvertex_ = false;
    return;
  }
  if (dxfKeyword(t, "SPLINE")) {
    splineopen_ = true;
    splinesubclass_ = false;
    return;
  }
  if (splineopen_ && dxfKeyword(t, "AcDbSpline")) {
    splinesubclass_ = true;
    firstsplinepoint_ = true;
    return;
  }
  if (!(splineopen_ && splinesubclass_)) {
    if (dxfKeyword(t, "ENDSEC")) {
      splineopen_ = splinesubclass_ = false;
      firstsplinepoint_ = true;
    } else if (dxfKeyword(t, "POINT")) {
      point();
    } else if (dxfKeyword(t, "LINE")) {
      line();
    } else if (dxfKeyword(t, "CIRCLE")) {
      circle();
    } else if (dxfKeyword(t, "ARC")) {
      arc();
    } else if (dxfKeyword(t, "ELLIPSE")) {
      ellipse();
    }
    return;
  }
  splinePoint(s);
}

void DxfReader::line() {
  double x1, y1, x2, y2;
  if (!searchValue(10, x1) || !searchValue(20, y1) || !searchValue(11, x2) || !searchValue(21, y2)) return;
  appendLine(convert(x1), convert(y1), convert(x2), convert(y2));
}

void DxfReader::point() {
  double x, y;
  if (!searchValue(10, x) || !searchValue(20, y)) return;
  CadObject o = emptyobject;
  o.x1 = o.x2 = convert(x);
  o.y1 = o.y2 = convert(y);
  o.kind = KindPoint;
  append(o);
}

void DxfReader::circle() {
  double x, y, r;
  if (!searchValue(10, x) || !searchValue(20, y) || !searchValue(40, r)) return;
  CadObject o = emptyobject;
  o.x3 = convert(x), o.y3 = convert(y), o.radius = convert(r);
  if (o.radius <= 0) return;
  o.beginangle = 0, o.endangle = 1296000;
  o.x1 = o.x2 = addSaturated(o.x3, o.radius);
  o.y1 = o.y2 = o.y3;
  o.kind = KindArc;
  append(o);
}

void DxfReader::arc() {
  double x, y, r, a0, a1;
  if (!searchValue(10, x) || !searchValue(20, y) || !searchValue(40, r) || !searchValue(50, a0) ||
      !searchValue(51, a1))
    return;
  if (a0 > a1 && a0 > 0) a0 -= 360;
  CadObject o = emptyobject;
  o.x3 = convert(x), o.y3 = convert(y), o.radius = convert(r);
  if (o.radius <= 0) return;
  const double b0 = a0 * (1.0 / 180) * PIDXF, b1 = a1 * (1.0 / 180) * PIDXF;
  o.x1 = clampToInt32(o.x3 + static_cast<double>(o.radius) * std::cos(b0));
  o.y1 = clampToInt32(o.y3 + static_cast<double>(o.radius) * std::sin(b0));
  o.x2 = clampToInt32(o.x3 + static_cast<double>(o.radius) * std::cos(b1));
  o.y2 = clampToInt32(o.y3 + static_cast<double>(o.radius) * std::sin(b1));
  o.beginangle = clampToInt32(a0 * 3600), o.endangle = clampToInt32(a1 * 3600);
  o.kind = KindArc;
  append(o);
}

void DxfReader::ellipse() {
  double cx, cy, mx, my, ratio, t0, t1;
  if (!searchValue(10, cx) || !searchValue(20, cy) || !searchValue(11, mx) || !searchValue(21, my) ||
      !searchValue(40, ratio) || !searchValue(41, t0) || !searchValue(42, t1))
    return;
  const long double ccx = convertExact(cx), ccy = convertExact(cy);
  const long double amx = convertExact(mx), amy = convertExact(my);
  const long double a = std::sqrt(amx * amx + amy * amy), b = a * ratio;
  double theta;
  if (std::fabs(amx) < 0.000001) theta = amy > 0 ? 90 : -90;
  else if (std::fabs(amy) < 0.000001) theta = amx > 0 ? 0 : 180;
  else {
    theta = static_cast<double>(std::atan(amy / amx) * 180 * (1 / PIDXF));
    if (amx < 0 && amy > 0) theta += 180;
    else if (amx < 0 && amy < 0) theta -= 180;
    else if (amx > 0 && amy < 0) theta = -std::fabs(theta);
  }
  const double th = theta * (1.0 / 180) * PIDXF;
  const double c = std::cos(th), sn = std::sin(th);
  auto at = [&](double t, int32_t& px, int32_t& py) {
    const long double u = a * std::cos(t), v = b * std::sin(t);
    px = clampToInt32(ccx + u * c - v * sn);
    py = clampToInt32(ccy + u * sn + v * c);
  };
  double degree = Form_Quorvik->ellipsedeltadegree;
  if (!(degree >= 0.1)) degree = 0.1;
  const double step = degree * (1.0 / 180) * PIDXF;
  int32_t x = 0, y = 0, nx, ny;
  at(t0, x, y);
  // A parameter range of many turns only retraces the curve: at most four
  // turns of steps are walked, whatever the file says.
  const int64_t maxsteps = static_cast<int64_t>(4 * 2 * PIDXF / step) + 2;
  int64_t k = 1;
  for (double t = t0 + step; t < t1 && k <= maxsteps && !full_; t = t0 + static_cast<double>(++k) * step) {
    at(t, nx, ny);
    if (nx != x || ny != y) {
      appendLine(x, y, nx, ny);
      x = nx, y = ny;
    }
  }
  at(t1, nx, ny);
  appendLine(x, y, nx, ny);
}

void DxfReader::lwpolyline() {
  firstvertex_ = true;
  double x, y;
  std::string s;
  if (!searchCode(70) || !next(s)) return;
  // The flag is read as an integer: only the value 1 closes the polyline.
  const bool closed = intValueFrom(s) == 1;
  if (!searchValue(10, x) || !searchValue(20, y)) return;
  int32_t px = convert(x), py = convert(y), firstx = px, firsty = py;
  bool segment = false;
  while (!full_) {
    if (!next(s) || !dxfCode(s, 10) || !next(s)) break;
    x = valueFrom(s);
    if (!next(s) || !dxfCode(s, 20) || !next(s)) break;
    y = valueFrom(s);
    const int32_t nx = convert(x), ny = convert(y);
    if (firstvertex_) {
      firstx = px, firsty = py;
      firstvertex_ = false;
    }
    segment = true;
    appendLine(px, py, nx, ny);
    px = nx, py = ny;
  }
  if (closed && segment) appendLine(px, py, firstx, firsty);
}

void DxfReader::vertex() {
  double x, y;
  if (!searchValue(10, x) || !searchValue(20, y)) return;
  const int32_t nx = convert(x), ny = convert(y);
  if (firstvertex_) {
    firstvertex_ = false;
  } else {
    appendLine(prevx_, prevy_, nx, ny);
  }
  prevx_ = nx, prevy_ = ny;
}

void DxfReader::splinePoint(const std::string& first) {
  std::string s = first;
  bool have = true;
  // The line that started the search is the first one looked at, so that a
  // code 10 that follows the previous control point directly is not lost.
  while (have) {
    if (dxfCode(s, 10)) break;
    // Before the first control point a bare 0 may be a value (a knot, a
    // flag) and then follows a code line; after a line that is no code it
    // starts the next entity, so that a spline given by fit points alone
    // does not take the next entity's points for its own.
    if (dxfCode(s, 0) && (!firstsplinepoint_ || !codeLine(prev_))) {
      splineopen_ = splinesubclass_ = false;
      firstsplinepoint_ = true;
      return;
    }
    have = next(s);
  }
  if (!have || !next(s)) return;
  const double x = valueFrom(s);
  double y;
  if (!searchValue(20, y)) return;
  const int32_t nx = convert(x), ny = convert(y);
  if (firstsplinepoint_) firstsplinepoint_ = false;
  else appendLine(prevx_, prevy_, nx, ny);
  prevx_ = nx, prevy_ = ny;
}

void DxfReader::track() {
  const int32_t n = Form_Quorvik->objnum;
  if (n < 1) return;
  const CadObject& o = objects[n - 1];
  minxtracker_ = std::min({minxtracker_, int64_t{o.x1} - MARGIN, int64_t{o.x2} - MARGIN});
  maxxtracker_ = std::max({maxxtracker_, int64_t{o.x1}, int64_t{o.x2}});
}

void DxfReader::place(DxfImportOutcome& out) {
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& canvas = *f->canvas;
  const int64_t s = -minxtracker_;
  for (int32_t i = 0; i < f->objnum; ++i) {
    CadObject& o = objects[i];
    o.x1 = addSaturated(o.x1, s);
    o.x2 = addSaturated(o.x2, s);
    if (o.kind == KindArc) o.x3 = addSaturated(o.x3, s);
  }
  out.width = maxxtracker_ + s + MARGIN;

  // Top to bottom: every point (x, y) becomes (x, -y); the vertical shift
  // below puts the drawing back at the margin.
  auto mirror = [](int32_t y) { return addSaturated(0, -int64_t{y}); };
  int64_t miny = 100000000, maxy = -100000000;
  const int32_t count = f->objnum;
  for (int32_t i = 0; i < count; ++i) {
    CadObject& o = objects[i];
    canvas.Pen.Color = display::eraseColour();
    if (o.kind == KindPoint) drawobject.Point(o);
    else if (o.kind == KindLine) drawobject.Line(o);
    else if (o.kind == KindArc) drawobject.Circle(o);
    if (o.kind == KindPoint) {
      o.y1 = mirror(o.y1);
      o.x2 = o.x1, o.y2 = o.y1;
      canvas.Pen.Color = display::drawingColour();
      drawobject.Point(o);
    } else if (o.kind == KindLine) {
      o.y1 = mirror(o.y1), o.y2 = mirror(o.y2);
      canvas.Pen.Color = display::drawingColour();
      drawobject.Line(o);
    } else if (o.kind == KindArc) {
      const double mid = (o.beginangle / 3600.0 + o.endangle / 3600.0) / 2 * PIDXF / 180;
      const int32_t midx = clampToInt32(o.x3 + o.radius * std::cos(mid));
      const int32_t midy = mirror(clampToInt32(o.y3 + o.radius * std::sin(mid)));
      const int32_t sy = mirror(o.y1), ey = mirror(o.y2);
      if (o.x1 == o.x2 && sy == ey) {
        o.y3 = mirror(o.y3);
        o.x1 = o.x2 = addSaturated(o.x3, o.radius);
        o.y1 = o.y2 = o.y3;
        canvas.Pen.Color = display::drawingColour();
        drawobject.Circle(o);
      } else {
        CadObject& slot = objects[f->objnum];
        slot = emptyobject;
        slot.diameter = o.diameter, slot.depth = o.depth, slot.attrnum = 0;
        const int32_t before = f->objnum;
        drawobject.ArcUsing3Points(o.x1, sy, midx, midy, o.x2, ey, 1);
        if (arcfailed || f->objnum != before + 1) {
          arcfailed = 0;
          objects[before] = emptyobject;
          f->objnum = before;
        } else {
          o = objects[before];
          objects[before] = emptyobject;
          f->objnum = before;
        }
      }
    }
    miny = std::min({miny, int64_t{o.y1}, int64_t{o.y2}});
    maxy = std::max({maxy, int64_t{o.y1}, int64_t{o.y2}});
  }
  const int64_t t = MARGIN - miny;
  for (int32_t i = 0; i < f->objnum; ++i) {
    CadObject& o = objects[i];
    o.y1 = addSaturated(o.y1, t);
    o.y2 = addSaturated(o.y2, t);
    if (o.kind == KindArc) o.y3 = addSaturated(o.y3, t);
  }
  out.height = maxy + t + MARGIN;
}

DxfImportOutcome DxfReader::run() {
  TRACE("dxfimport::DxfReader::run");
  DxfImportOutcome out;
  while (!ended_ && next(line_)) {
    header(line_);
    if (ended_) break;
    if (entitiesseen_) {
      dispatch(line_);
      track();
    }
  }
  track();
  place(out);
  out.measurementseen = measurementseen_;
  out.inches = inches_;
  out.storefull = full_;
  return out;
}
}  // namespace

bool dxfKeyword(const std::string& s, const char* name) {
  const size_t n = std::strlen(name);
  if (!sameText(s, 0, name, n)) return false;
  if (s.size() == n + 1 && s[n] == '\n') return true;
  return s.size() > n && s[n] == ' ';
}

bool dxfCode(const std::string& s, int code) {
  size_t p = 0;
  while (p < s.size() && s[p] == ' ') ++p;
  const std::string rest = s.substr(p);
  if (code < 10) {
    const char c = static_cast<char>('0' + code);
    if (rest.size() < 2 || rest[0] != c) return false;
    return (rest.size() == 2 && rest[1] == '\n') || rest[1] == ' ';
  }
  const char c1 = static_cast<char>('0' + code / 10), c2 = static_cast<char>('0' + code % 10);
  if (rest.size() < 3 || rest[0] != c1 || rest[1] != c2) return false;
  return (rest.size() == 3 && rest[2] == '\n') || rest[2] == ' ';
}

DxfImportOutcome readDxfFile(std::FILE* f) { return DxfReader(f).run(); }
