#include "interchange/gcode_import.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "interchange/linereader.h"

namespace {
constexpr float ABSENT = 1000000.0f;
constexpr float PRESENTLIMIT = 999999.0f;
constexpr float MUPERCM = 5669.2915f;
constexpr const char* WORDSTARTS = "()NGMFngmf";

// A program is read with the lathe's axes only on a machine that has the
// lathe functions alone: where both kinds are present (as in this build), a
// milling program must not come out with its axes exchanged.
bool latheMachine() { return cnclathe && !cncmilling; }

bool present(float v) { return v < PRESENTLIMIT; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool startsNumber(char c) { return isDigit(c) || c == '+' || c == '-' || c == '.'; }

// The fields an exact repeat has in common with its first cut.
bool sameKey(const CadObject& a, const CadObject& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.x3 == b.x3 && a.y3 == b.y3 &&
         a.radius == b.radius && a.beginangle == b.beginangle && a.endangle == b.endangle && a.kind == b.kind;
}
uint64_t keyHash(const CadObject& o) {
  const int32_t v[10] = {o.x1, o.y1, o.x2, o.y2, o.x3, o.y3, o.radius, o.beginangle, o.endangle, o.kind};
  uint64_t h = 0x9e3779b97f4a7c15ull;
  for (int32_t x : v) {
    h ^= static_cast<uint32_t>(x);
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 31;
  }
  return h;
}

// The first object of each key, by index into the store: open addressing
// over a power-of-two table kept at most half full. Each slot keeps the
// key's hash, so that a probe reads the store only for a likely match and
// growing never reads it.
class FirstIndex {
 public:
  // Room for this many keys without growing.
  void reserve(size_t n) {
    size_t size = 1024;
    while (size < 2 * n) size *= 2;
    if (size > slots_.size()) rehash(size);
  }
  // The index of the first stored object equal to `o`, or -1.
  int32_t find(const CadObject& o) const {
    if (slots_.empty()) return -1;
    const uint64_t h = keyHash(o);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.index < 0) return -1;
      if (s.hash == h && sameKey(objects[s.index], o)) return s.index;
    }
  }
  void add(int32_t index) {
    if ((count_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 1024 : slots_.size() * 2);
    put({keyHash(objects[index]), index});
    ++count_;
  }

 private:
  struct Slot {
    uint64_t hash = 0;
    int32_t index = -1;
  };
  std::vector<Slot> slots_;
  size_t mask_ = 0, count_ = 0;
  void put(const Slot& slot) {
    size_t i = slot.hash & mask_;
    while (slots_[i].index >= 0) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
  void rehash(size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& s : old)
      if (s.index >= 0) put(s);
  }
};

// The modal state of one program and the scan of its lines.
class GcodeReader {
 public:
  explicit GcodeReader(GcodeImportOutcome& out) : out_(out) {}
  void run();

 private:
  GcodeImportOutcome& out_;
  bool comment_ = false, absolute_ = false, metric_ = true;
  int32_t x_ = 0, y_ = 0, z_ = 0, rapidz_ = 0;
  bool reftaken_ = false;
  double refheight_ = 0.0;
  FirstIndex firstindex_;

  // Per line.
  float sx_, sy_, sz_, si_, sj_;  // first and second coordinate, depth, centre offsets (mapped)
  bool rgiven_ = false;           // an arc radius word
  int motion_;

  int leftOutReason(const std::string& line, bool commentatstart) const;

  void scan(const std::string& line, int& setabs, int& setmetric);
  void readWords(const std::string& line, size_t wordpos);
  float wordValue(const std::string& line, size_t letter) const;
  void toSlot(char letter, float v);
  int32_t convert(float v) const {
    const float cm = metric_ ? v * 0.1f : v * 2.54f;
    const float mu = cm * MUPERCM;
    return roundhalf(static_cast<double>(mu));
  }
  int32_t motion(size_t index);
  int32_t linearMove(bool rapid);
  int32_t arcMove(bool ccw);
  int32_t appendElement(CadObject obj, const CadObject& rout, int32_t newmark);
};

void GcodeReader::toSlot(char letter, float v) {
  const bool lathe = latheMachine();
  switch (letter) {
    case 'X': (lathe ? sy_ : sx_) = v; break;
    case 'Y': (lathe ? sz_ : sy_) = v; break;
    case 'Z': (lathe ? sx_ : sz_) = v; break;
    case 'I': (lathe ? sj_ : si_) = v; break;
    case 'J': if (!lathe) sj_ = v; break;
    case 'K': if (lathe) si_ = v; break;
    case 'R': rgiven_ = true; break;  // read, not used
    default: break;                   // A is read and not used
  }
}

float GcodeReader::wordValue(const std::string& line, size_t letter) const {
  size_t p = letter + 1;
  while (p < line.size() && line[p] == ' ') ++p;
  if (p >= line.size() || !startsNumber(line[p])) return 0.0f;
  const double v = leadingDouble(line.c_str() + p);
  if (!std::isfinite(v)) return 0.0f;
  // Beyond the single-precision range the word is as far away as can be.
  if (std::fabs(v) > 1e30) return v > 0 ? 1e30f : -1e30f;
  return static_cast<float>(v);
}

void GcodeReader::readWords(const std::string& line, size_t wordpos) {
  sx_ = sy_ = sz_ = si_ = sj_ = ABSENT;
  size_t p = wordpos;
  while (p < line.size() && line[p] == ' ') ++p;
  if (p < line.size() && (line[p] == 'X' || line[p] == 'x')) toSlot('X', wordValue(line, p));
  const char* words = motion_ <= 1 ? "YZA" : "YZRIJK";
  for (const char* w = words; *w; ++w) {
    for (size_t q = wordpos + 1; q < line.size(); ++q) {
      if (line[q] == *w || line[q] == *w + ('a' - 'A')) {
        toSlot(*w, wordValue(line, q));
        break;
      }
    }
  }
}

void GcodeReader::scan(const std::string& line, int& setabs, int& setmetric) {
  bool nseen = false, dwellseen = false, motionseen = false;
  size_t c = comment_ ? line.find(')') : line.find_first_of(WORDSTARTS);
  auto skipBlanks = [&](size_t p) {
    while (p < line.size() && line[p] == ' ') ++p;
    return p;
  };
  auto at = [&](size_t p) { return p < line.size() ? line[p] : '\0'; };
  while (c != std::string::npos && c < line.size()) {
    const char ch = line[c];
    if (ch == '(') {
      comment_ = true;
      ++c;
    } else if (ch == ')') {
      comment_ = false;
      ++c;
    } else if (comment_) {
      ++c;
    } else if (ch == 'N' || ch == 'n') {
      ++c;
      if (!nseen) {
        nseen = true;
        c = skipBlanks(c);  // the line number is not used
      }
    } else if (ch == 'F' || ch == 'f') {
      c = skipBlanks(c + 1);  // the feed is not used
    } else if (ch == 'M' || ch == 'm') {
      c = skipBlanks(c + 1);  // spindle codes are read over, not used
      if (at(c) == '0' && (at(c + 1) == '3' || at(c + 1) == '4')) c = skipBlanks(c + 2);
    } else {  // G
      c = skipBlanks(c + 1);
      const char c1 = at(c), c2 = at(c + 1);
      if (c1 == '9' && c2 == '0') setabs = 1;
      else if (c1 == '9' && c2 == '1') setabs = 0;
      else if (c1 == '2' && c2 == '0') setmetric = 0;
      else if (c1 == '2' && c2 == '1') setmetric = 1;
      else if (((c1 == '0' && c2 == '4') || (c1 == '4' && !isDigit(c2))) && !dwellseen) dwellseen = true;
      else if (!motionseen && c1 == '0' && c2 >= '0' && c2 <= '3') motion_ = c2 - '0';
      else if (!motionseen && c1 >= '0' && c1 <= '3' && !isDigit(c2)) motion_ = c1 - '0';
      if (motion_ >= 0 && !motionseen) {
        motionseen = true;
        const size_t wordpos = std::min(c + 2, line.size());
        readWords(line, wordpos);
        c = wordpos;
      }
    }
    c = comment_ ? line.find(')', c) : line.find_first_of(WORDSTARTS, c);
  }
}

int32_t GcodeReader::appendElement(CadObject obj, const CadObject& routin, int32_t newmark) {
  TForm_Quorvik* f = Form_Quorvik;
  if (!reftaken_) {
    reftaken_ = true;
    refheight_ = rapidz_ / 5669.2915;
  }
  const double depth = std::fabs(z_ / 5669.2915 - refheight_);
  obj.diameter = f->drilldiameter;
  obj.depth = depth;
  CadObject rout = routin;
  rout.diameter = f->drilldiameter;
  rout.depth = depth;
  if (!latheMachine()) {
    const int32_t k = firstindex_.find(obj);
    if (k >= 0) {
      if (depth > objects[k].depth) {
        objects[k].depth = depth;
        if (routindex[k] >= 0 && routindex[k] < f->tracecnt) routs[routindex[k]].depth = depth;
      }
      ++out_.repeats;
      return -newmark;
    }
  }
  if (f->objnum >= MAXOBJECTS || f->tracecnt >= MAXOBJECTS) {
    out_.storefull = true;
    return MarkNothing;
  }
  const int32_t i = f->objnum;
  objects[i] = obj;
  routs[f->tracecnt] = rout;
  routindex[i] = f->tracecnt;
  routedobj[i] = 1;
  f->objnum += 1;
  f->tracecnt += 1;
  if (obj.kind == KindArc) ++out_.madearcs;
  else if (obj.kind == KindPoint) ++out_.madepoints;
  else ++out_.madelines;
  if (!latheMachine()) firstindex_.add(i);
  return newmark;
}

int32_t GcodeReader::linearMove(bool rapid) {
  if (!present(sx_) && !present(sy_) && !present(sz_)) return MarkNothing;
  // Converted values of 999999 or more count as absent from here on.
  int32_t cx = 0, cy = 0, cz = 0;
  const bool hx = present(sx_) && (cx = convert(sx_)) < 999999;
  const bool hy = present(sy_) && (cy = convert(sy_)) < 999999;
  const bool hz = present(sz_) && (cz = convert(sz_)) < 999999;
  if (!hx && !hy && !hz) return MarkNothing;
  const int32_t bx = x_, by = y_;
  auto move = [&](bool has, int32_t v, int32_t& pos) {
    if (has) pos = absolute_ ? v : addSaturated(pos, v);
  };
  move(hx, cx, x_);
  move(hy, cy, y_);
  move(hz, cz, z_);
  CadObject o = emptyobject;
  auto pointHere = [&]() {
    o.x1 = o.x2 = x_;
    o.y1 = o.y2 = y_;
    o.kind = KindPoint;
    return appendElement(o, o, MarkLinear);
  };
  if (rapid) {
    rapidz_ = z_;
    if (latheMachine() && (hx || hy)) return pointHere();
    return MarkNothing;
  }
  const bool plane = (hx && std::fabs(static_cast<double>(cx)) > 1e-9) || (hy && std::fabs(static_cast<double>(cy)) > 1e-9);
  if (plane) {
    o.x1 = bx, o.y1 = by, o.x2 = x_, o.y2 = y_;
    o.kind = KindLine;
    return appendElement(o, o, MarkLinear);
  }
  if (latheMachine()) return pointHere();
  if (cncmilling && hz && std::fabs(static_cast<double>(cz)) > 1e-9) return pointHere();
  return MarkNothing;
}

double vectorAngle(float vx, float vy) {
  if (std::fabs(vx) < 1e-6f) {
    if (vy < 0) return -90;
    if (vy > 0) return 90;
  }
  if (std::fabs(vy) < 1e-6f) return vx < 0 ? 180 : 0;
  const double a = 57.29577951307855 * std::atan(std::fabs(vy) / std::fabs(vx));
  if (vx > 0) return vy > 0 ? a : -a;
  return vy > 0 ? 180 - a : -(180 - a);
}

int32_t GcodeReader::arcMove(bool ccw) {
  if (!present(sx_) || !present(sy_) || !present(si_) || !present(sj_)) return MarkNothing;
  if (!(std::fabs(si_) > 1e-9f || std::fabs(sj_) > 1e-9f)) return MarkNothing;
  auto unrounded = [&](float v) {
    const float cm = metric_ ? v * 0.1f : v * 2.54f;
    return cm * MUPERCM;
  };
  float X = unrounded(sx_), Y = unrounded(sy_);
  const float I = unrounded(si_), J = unrounded(sj_);
  if (absolute_) {
    X -= static_cast<float>(x_);
    Y -= static_cast<float>(y_);
  }
  const float r = std::sqrt(I * I + J * J);
  if (!std::isfinite(r) || !std::isfinite(X) || !std::isfinite(Y)) return MarkNothing;
  double a0 = vectorAngle(-I, -J), a1 = vectorAngle(X - I, Y - J);
  if (ccw) {
    if (a1 <= a0) {
      if (a1 > 0) {
        if (a0 >= 0) a0 -= 360;
      } else {
        a1 += 360;
      }
    }
  } else if (a0 <= a1) {
    if (a1 < 0) {
      if (a0 <= 0) a0 += 360;
    } else {
      a1 -= 360;
    }
  }
  CadObject o = emptyobject;
  o.x3 = addSaturated(x_, roundhalf(I));
  o.y3 = addSaturated(y_, roundhalf(J));
  o.radius = roundhalf(r);
  const float a0u = static_cast<float>(a0) * 3600.0f, a1u = static_cast<float>(a1) * 3600.0f;
  const int32_t begin = roundhalf(a0u), end = roundhalf(a1u);
  const double phi = static_cast<double>(a1u) / 3600 * 3.14159265359 / 180;
  const int32_t ex = roundhalf(o.x3 + static_cast<double>(r) * std::cos(phi));
  const int32_t ey = roundhalf(o.y3 + static_cast<double>(r) * std::sin(phi));
  const int32_t sx = x_, sy = y_;
  x_ = ex, y_ = ey;
  o.kind = KindArc;
  if (ccw) {
    o.x1 = sx, o.y1 = sy, o.x2 = ex, o.y2 = ey;
    o.beginangle = begin, o.endangle = end;
    return appendElement(o, o, MarkArcCCW);
  }
  o.x1 = ex, o.y1 = ey, o.x2 = sx, o.y2 = sy;
  o.beginangle = end, o.endangle = begin;
  CadObject rout = o;
  rout.x1 = sx, rout.y1 = sy, rout.x2 = ex, rout.y2 = ey;
  rout.beginangle = begin, rout.endangle = end;
  return appendElement(o, rout, MarkArcCW);
}

// Why a line that made nothing was not read as a move, or -1 when it asked
// for none (comments, modes, spindle and feed words, rapids' ends).
int GcodeReader::leftOutReason(const std::string& line, bool commentatstart) const {
  if (motion_ == 2 || motion_ == 3)
    return rgiven_ && !(present(si_) && present(sj_)) ? LeftArcByRadius : LeftArcIncomplete;
  if (motion_ >= 0) return -1;
  bool comment = commentatstart, flow = false, axis = false, othercode = false;
  for (size_t p = 0; p < line.size(); ++p) {
    const char c = line[p];
    if (comment) {
      if (c == ')') comment = false;
      continue;
    }
    if (c == '(') comment = true;
    else if (c == ';') break;
    else if (c == 'O' || c == 'o' || c == '#' || c == '[') flow = true;
    else if (c == 'X' || c == 'x' || c == 'Y' || c == 'y' || c == 'Z' || c == 'z') axis = true;
    else if (c == 'G' || c == 'g') {
      size_t q = p + 1;
      while (q < line.size() && line[q] == ' ') ++q;
      int code = 0, digits = 0;
      while (q < line.size() && isDigit(line[q]) && digits < 4) code = code * 10 + (line[q++] - '0'), ++digits;
      // The codes that only set a mode leave the coordinates to a motion.
      static const int modal[] = {17, 18, 19, 20, 21, 40, 41, 42, 43, 49, 54, 55, 56, 57, 58, 59, 61, 64, 90, 91, 93, 94, 95};
      if (digits > 0 && std::find(std::begin(modal), std::end(modal), code) == std::end(modal)) othercode = true;
    }
  }
  if (flow) return LeftProgramFlow;
  if (!axis) return -1;
  return othercode ? LeftOtherMotion : LeftModalMove;
}

int32_t GcodeReader::motion(size_t) {
  switch (motion_) {
    case 0: return linearMove(true);
    case 1: return linearMove(false);
    case 2: return arcMove(false);
    case 3: return arcMove(true);
    default: return MarkNothing;
  }
}

void GcodeReader::run() {
  TRACE("gcodeimport::GcodeReader::run");
  out_.marks.assign(out_.lines.size(), MarkNothing);
  firstindex_.reserve(std::min(out_.lines.size(), static_cast<size_t>(MAXOBJECTS)));
  for (size_t i = 0; i < out_.lines.size(); ++i) {
    motion_ = -1;
    sx_ = sy_ = sz_ = si_ = sj_ = ABSENT;
    rgiven_ = false;
    int setabs = -1, setmetric = -1;
    const bool commentatstart = comment_;
    scan(out_.lines[i], setabs, setmetric);
    if (setabs >= 0) absolute_ = setabs == 1;
    if (setmetric >= 0) metric_ = setmetric == 1;
    out_.marks[i] = motion(i);
    if (out_.marks[i] == MarkNothing) {
      const int why = leftOutReason(out_.lines[i], commentatstart);
      if (why >= 0) ++out_.leftout[why];
    }
  }
}
}  // namespace

void interpretGcodeLines(GcodeImportOutcome& out) { GcodeReader(out).run(); }

GcodeImportOutcome readGcodeFile(std::FILE* f) {
  TRACE("gcodeimport::readGcodeFile");
  GcodeImportOutcome out;
  std::string piece;
  while (readPiece(f, piece)) {
    if (out.lines.size() >= GCODEMAXLINES) {
      out.truncated = true;
      break;
    }
    out.lines.push_back(piece);
  }
  interpretGcodeLines(out);
  return out;
}

const char* gcodeMarkPrefix(int32_t mark) {
  switch (mark) {
    case MarkLinear: return "LINEAR  ";
    case MarkArcCW: return "ARC CW  ";
    case MarkArcCCW: return "ARC CCW ";
    case MarkDuplicateLinear: return "****LIN ";
    case MarkDuplicateArcCW: return "****ACW ";
    case MarkDuplicateArcCCW: return "***ACCW ";
    default: return "------- ";
  }
}

std::string gcodeImportReport(const std::string& sourcepath, const GcodeImportOutcome& out) {
  std::string r;
  r += productname + " Report for Imported G-Code file :\n";
  r += sourcepath + "\n\n";
  r += "A marking is placed before each g-code line. The meaning of the marking is as follow:\n\n";
  r += "------   =  This g-code block do not translate into a construction element.\n";
  r += "LINEAR   =  This linear interpolation g-code block translates into a linear construction element.\n";
  r += "ARC CW   =  This clock wise interpolation g-code block translates into an arc construction element.\n";
  r += "ARC CCW  =  This counter clock wise interpolation g-code block translates into an arc construction element.\n";
  r += "****LIN  =  This duplicate linear interpolation g-code block do not translate into a construction element.\n";
  r += "****ACW  =  This duplicate clock wise interpolation g-code block do not translate into a construction "
       "element.\n";
  r += "***ACCW  =  This duplicate counter clock wise interpolation g-code block do not translate into a "
       "construction element.\n\n";
  for (size_t i = 0; i < out.lines.size(); ++i) {
    r += gcodeMarkPrefix(i < out.marks.size() ? out.marks[i] : MarkNothing);
    r += out.lines[i];
  }
  return r;
}
