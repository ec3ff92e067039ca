#include "interchange/gcode_import.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "app/store_memory.h"
#include "interchange/linereader.h"

namespace {
constexpr float ABSENT = 1000000.0f;
constexpr float PRESENTLIMIT = 999999.0f;
constexpr float MUPERCM = 5669.2915f;
// How far (MachineUnit, in x and in y) an arc's end worked out from its
// centre may lie from the programmed end and still be that end.
constexpr int64_t ARCENDROUNDING = 2;

// A program is read with the lathe's axes only on a machine that has the
// lathe functions alone: where both kinds are present (as in this build), a
// milling program must not come out with its axes exchanged.
bool latheMachine() { return cnclathe && !cncmilling; }

bool present(float v) { return v < PRESENTLIMIT; }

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

// What an O word (a subroutine or a control of the program's flow) does.
enum OKeyword : uint8_t {
  ONone, OSub, OEndSub, OCall, ORepeat, OEndRepeat, OWhile, OEndWhile, ODo, OIf, OElseIf, OElse, OEndIf,
  OBreak, OContinue, OReturn,
  OBare,  // a program number alone (O1000): where a numbered program starts
  OOther
};

// The O word at `p` (just after its letter): its name, kept as a controller
// compares it (a number without its leading zeros, or a name in angle
// brackets without blanks and in lower case), and its keyword. `p` ends
// after the keyword.
OKeyword readOWord(const std::string& line, size_t& p, std::string& name) {
  name.clear();
  const size_t end = line.size();
  while (p < end && (line[p] == ' ' || line[p] == '\t')) ++p;
  if (p < end && line[p] == '<') {
    name += '<';
    for (++p; p < end && line[p] != '>'; ++p)
      if (line[p] != ' ' && line[p] != '\t') name += static_cast<char>(std::tolower(static_cast<unsigned char>(line[p])));
    if (p < end) ++p;
  } else {
    for (; p < end && ((line[p] >= '0' && line[p] <= '9') || line[p] == ' ' || line[p] == '\t'); ++p)
      if (line[p] >= '0' && line[p] <= '9' && !(name.empty() && line[p] == '0')) name += line[p];
  }
  while (p < end && (line[p] == ' ' || line[p] == '\t')) ++p;
  char word[10];
  size_t n = 0;
  for (; p < end && std::isalpha(static_cast<unsigned char>(line[p])); ++p)
    if (n < sizeof word - 1) word[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[p])));
  word[n] = 0;
  static const struct {
    const char* word;
    OKeyword keyword;
  } keywords[] = {{"sub", OSub},           {"endsub", OEndSub},     {"call", OCall},         {"repeat", ORepeat},
                  {"endrepeat", OEndRepeat}, {"while", OWhile},       {"endwhile", OEndWhile}, {"do", ODo},
                  {"if", OIf},             {"elseif", OElseIf},     {"else", OElse},         {"endif", OEndIf},
                  {"break", OBreak},       {"continue", OContinue}, {"return", OReturn},     {"", OBare}};
  for (const auto& k : keywords)
    if (std::strcmp(word, k.word) == 0) return k.keyword;
  return OOther;
}

// An expression in brackets stands for a value: the letters inside it are
// operators and functions, not words. `p` is on the opening bracket and ends
// after the closing one (or at the end of the line).
void skipExpression(const std::string& line, size_t& p) {
  int depth = 0;
  for (; p < line.size(); ++p) {
    if (line[p] == '[') {
      ++depth;
    } else if (line[p] == ']' && --depth == 0) {
      ++p;
      return;
    }
  }
}
// A parameter's name in angle brackets (#<depth>) holds no words either.
// `p` is just after the #.
void skipParameterName(const std::string& line, size_t& p) {
  size_t q = p;
  while (q < line.size() && (line[q] == ' ' || line[q] == '\t')) ++q;
  if (q >= line.size() || line[q] != '<') return;
  const size_t close = line.find('>', q);
  p = close == std::string::npos ? line.size() : close + 1;
}

// Whether `piece` ends its line.
bool endsLine(const std::string& piece) { return !piece.empty() && piece.back() == '\n'; }

// A % line stands at the start and at the end of a program.
bool percentLine(const std::string& piece) {
  for (const char c : piece) {
    if (c == ' ' || c == '\t') continue;
    return c == '%';
  }
  return false;
}

// M2, M30 and M99 end the program or a body.
bool endWord(char letter, double v) { return letter == 'M' && (v == 2 || v == 30 || v == 99); }
// A word after an end word that moves nothing (the P of M99 P10, M30 P5):
// a line cut inside it still ends in its end word.
bool movesNothing(char letter) { return std::strchr("GXYZABCUVWIJKR", letter) == nullptr; }

// How a word's value is written: not at all, as a number, or as a
// parameter or an expression (a value this reader does not know).
enum ValueKind : uint8_t { NoValue, Number, Parameter };
struct Word {
  bool seen = false;
  ValueKind kind = NoValue;
  double v = 0;
};

// The words of one line, read as a controller reads them.
struct LineWords {
  int motion = -1;                  // the first G00-G03 of the line
  int setabs = -1, setmetric = -1;  // G90/G91 and G20/G21 of the line
  int setarcabs = -1;               // G90.1/G91.1: arc centres absolute or relative
  bool consumed = false;            // a G code that takes the axis words itself (G92, G28, cycles...)
  bool othercode = false;           // a G code that is neither a motion nor a mode
  bool flow = false;                // O words, parameters, expressions
  bool axis = false;                // an X, Y or Z word
  bool radius = false;              // an R word
  bool words = false;               // any word at all
  bool movevalue = false;           // an X, Y, Z, I, J or K word with its value (a number or a parameter)
  bool programend = false;          // M2 or M30
  // The line's last word ends the program or a body (M2, M30, M99, endsub
  // with or without the value it returns), or only words that move nothing
  // follow it (M99 P10), or the line is a comment after its number: a line
  // cut off inside would not end so, so such a line is whole without its
  // line end.
  bool endword = false;
  // Text: a word of text, a name, a keyword (two letters in a row), or a
  // message (M117, M118) and its text.
  bool text = false;
  // A keyword of another dialect's program flow that starts the line: a
  // loop or a condition or a jump (WHILE, IF, GOTO), or the end of a loop.
  bool flowkeyword = false, loopopens = false, loopends = false;
  bool cycle = false;               // G70-G72, whose Q names a profile
  bool subcall = false;             // M98: a numbered program called (P) L times
  bool localcall = false;           // M97: the lines from N(P) to M99 called L times
  bool macrocall = false;           // G65: a numbered program called with arguments
  bool subend = false;              // M99: the end of a numbered program, or of the main program
  bool unknownargs = false;         // the O word's count or arguments hold parameters
  OKeyword okeyword = ONone;        // the line's O word, if any
  char novalue = 0;                 // the first word without its value
  Word p, l, q;                     // the P, L and Q words
  Word n;                           // the line number
  Word distance, angle;             // the polar words @ and ^
  double count = 0;                 // a repeat's count, written as a number
  float x = ABSENT, y = ABSENT, z = ABSENT, i = ABSENT, j = ABSENT, k = ABSENT;
};

// The G codes that only set a mode: the coordinates of their line belong to
// its motion, or to the motion of the lines after it.
bool modeOnly(int code10) {
  static const int modes[] = {40,  70,  80,  170, 171, 180, 181, 190, 191, 200, 210, 400, 410, 411, 420, 421,
                              430, 431, 432, 490, 540, 550, 560, 570, 580, 590, 591, 592, 593, 610, 611, 640,
                              800, 900, 901, 910, 911, 930, 940, 950, 960, 970, 980, 990};
  return std::binary_search(std::begin(modes), std::end(modes), code10);
}
// The G codes whose axis words are theirs and not a move of the tool along
// the drawing: offsets, homing, probing, threading and the canned cycles.
bool takesAxisWords(int code10) {
  if (code10 >= 730 && code10 <= 899) return code10 != 800;  // cycles; G80 cancels
  switch (code10) {
    case 50: case 51: case 52: case 53:
    case 100: case 280: case 281: case 300: case 301: case 330: case 331:
    case 382: case 383: case 384: case 385: case 520: case 920: case 921: case 922: case 923:
      return true;
    default: return false;
  }
}

// Where the program's subroutines, numbered programs and repeats stand,
// found once, when the program first names one.
struct ProgramIndex {
  std::vector<int32_t> lineof;  // the line (counted from 1) of each piece
  // The subroutines (o... sub): the piece of the sub line and of its
  // endsub line, by name (one without its endsub is never run).
  std::unordered_map<std::string, std::pair<size_t, size_t>> subs;
  // The numbered programs called by M98 (O1000 ... M99): the piece of the
  // O line and of the M99 line, by name.
  std::unordered_map<std::string, std::pair<size_t, size_t>> numbered;
  // The endrepeat line of each repeat line, and the endsub line of each sub
  // line, by piece.
  std::unordered_map<size_t, size_t> closing;
  // The first line numbered N (its first piece), by number: where the body
  // of an M97 call starts. The M99 lines (pieces) in file order: the first
  // after such a start ends its body.
  std::unordered_map<std::string, size_t> labels;
  std::vector<size_t> returns;
  // The M99 that ends the main program (one that no program of the file
  // calls, without a P or looping back), as M30 does; none where M2 or M30
  // ends it.
  size_t mainreturn = static_cast<size_t>(-1);
  // The file has no closing % and was read whole: its end may have cut it.
  bool open = false;
  // The subroutines, and the numbered program after the program's end, that
  // the file ends inside (no endsub or M99 before its end), by name.
  std::unordered_set<std::string> unclosed;
  // The subroutines and the numbered programs after the program's end that
  // the file holds without their end (a file closed by its % line, or a
  // numbered program that the next one follows before its M99): the piece
  // of the line that opens each, by name.
  std::unordered_map<std::string, size_t> unended;
  // The file's last line has no line end and may have been cut inside (it
  // holds words and does not end in an end word), in a file without its
  // closing %.
  bool lastcut = false;
  // The programs of the file (numbered programs and the subroutines outside
  // any other), in the file's order: the piece of the line that opens each,
  // and its first and last lines (its end word's, or the one before the
  // next program, or the last before the closing %).
  struct Span {
    size_t piece;
    int32_t first, last;
    bool open;
  };
  std::vector<Span> programs;
  // Where a body is missing, the file may have been cut before it: it ends
  // inside a line or a body. A file that ends at a line end with every body
  // closed is whole, with bodies after the program's end or without: a
  // body it calls and does not hold is kept elsewhere (a macro in the
  // control, a library), and the call is named.
  bool bodiescut = false;
  int32_t lastline = 0;  // the file's last line
  // The pieces already counted as left out (CountedLeftOut), or as left out
  // because the drawing was full (CountedFull): a line read again (in a body
  // called or repeated) counts once.
  std::vector<uint8_t> counted;
  // The subroutines and numbered programs the program calls, or a called
  // one calls in turn; those of them that a call runs (the others are only
  // the profiles of lathe cycles, read where they are written).
  std::unordered_set<std::string> called, run;
};

// The reader's state between lines that is not where the tool stands,
// with what the outcome holds so far.
struct Carried {
  bool comment, absolute, metric, arcabsolute, reftaken, distanceset, moves, exactset, skipping, countskip;
  bool codeseen, textline, storefull;
  double refheight;
  size_t skipend, named;
  std::vector<std::pair<std::string, OKeyword>> blocks;
  int64_t line, lastunread, unworked, bound, firstunread;
  int32_t objnum, tracecnt, unread;
  std::array<int32_t, 4 + LeftKinds + 3> counts;
  bool operator==(const Carried&) const = default;
};
// Where the tool stands (MachineUnit), and the unrounded end point of the
// last straight move.
struct Where {
  int64_t x, y, z, rapidz, exactfromx, exactfromy;
  double exactx, exacty;
};
// The least and greatest coordinates the tool reached.
struct Extent {
  int64_t lo[3], hi[3];
  void add(int64_t x, int64_t y, int64_t z) {
    const int64_t v[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], v[a]), hi[a] = std::max(hi[a], v[a]);
  }
  void add(const Extent& e) {
    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], e.lo[a]), hi[a] = std::max(hi[a], e.hi[a]);
  }
};
// What one reading of a repeated body did: the pieces it read, how far it
// moved the tool (x, y, z, rapid z, and the unrounded point's origin), and
// the lines, points and arcs it added to the drawing.
struct Pass {
  int64_t pieces = 0;
  std::array<int64_t, 6> moved = {};
  std::array<int32_t, 3> made = {};
  int32_t objects() const { return made[0] + made[1] + made[2]; }
  bool operator==(const Pass&) const = default;
};

// A part of the program being read: the main program, a called body, or a
// repeated one. Its lines run from `start` to `end` (pieces), `left` times.
struct Frame {
  size_t pos, start, end;
  int64_t left;
  int64_t callline;       // the line that called or repeated it
  bool comment, skipping;  // the caller's state, given back on return
  size_t skipend, blocks;
  bool called;            // a called body (not the main program, not a repeat)
  // The reading of the body under way: the state and position it started
  // from, the pieces read before it, where the tool went, and whether it
  // stayed with straight moves (no arcs, no polar words); the reading
  // before it, where it ended as it started but for the tool's position.
  Carried carried = {};
  Where where = {};
  int64_t piecesbefore = 0;
  Extent extent = {};
  bool straight = true;
  std::optional<Pass> last = std::nullopt;
};

enum CountedAs : uint8_t { CountedLeftOut = 1, CountedFull = 2 };

// The modal state of one program and the scan of its lines.
class GcodeReader {
 public:
  explicit GcodeReader(GcodeImportOutcome& out) : out_(out) {}
  void run();

 private:
  GcodeImportOutcome& out_;
  bool comment_ = false, absolute_ = false, metric_ = true, arcabsolute_ = false;
  int32_t x_ = 0, y_ = 0, z_ = 0, rapidz_ = 0;
  bool reftaken_ = false;
  double refheight_ = 0.0;
  // A G90 or G91 was seen; a move was read (in the distance mode of then).
  bool distanceset_ = false, moves_ = false;
  bool fullrefused_ = false;  // the line's element found the drawing full
  size_t piece_ = 0;          // the piece being read
  // The end point of the last straight move before rounding (MachineUnit),
  // and the position it was rounded to: a polar move goes on from the point
  // the program gives, not from its rounding, while the tool stands there.
  double exactx_ = 0, exacty_ = 0;
  int32_t exactfromx_ = 0, exactfromy_ = 0;
  bool exactset_ = false;
  // The line's end point given by polar words, before rounding.
  bool polar_ = false;
  double polarex_ = 0, polarey_ = 0;
  FirstIndex firstindex_;
  // The name of the line's O word; the subroutines and numbered programs
  // (found when the program first names one); a definition being passed
  // over where it is written, up to the piece `skipend_`, and whether its
  // lines are counted as left out (it is never called).
  std::string oname_;
  std::unique_ptr<ProgramIndex> index_;
  bool skipping_ = false, countskip_ = false;
  size_t skipend_ = 0;
  // The parts of the program being read, innermost last; the loops and
  // conditions open where the reading stands (a program end inside one may
  // not run); the pieces read in all.
  std::vector<Frame> frames_;
  std::vector<std::pair<std::string, OKeyword>> blocks_;
  int64_t piecesread_ = 0;
  // A line with words was read (a % line after it closes the program); the
  // program has ended (M2, M30) in a line it runs; the line being read is
  // text in all its pieces.
  bool codeseen_ = false, ended_ = false, textline_ = false;
  int64_t line_ = 0;         // the line being read, counted from 1
  int64_t lastunread_ = 0;   // the last line counted as not read
  // The lines already named as calls to missing bodies, to bodies held
  // without their end, and as M99 P jumps.
  std::unordered_set<int64_t> missingseen_, unendedseen_, jumpseen_;
  // The programs a call reached (the piece of the line that opens each).
  std::unordered_set<size_t> reached_;
  // The file holds polar words (worked out when first asked); the extent of
  // the drawing's objects, once it is full.
  std::optional<bool> polarwords_;
  std::optional<Extent> fullextent_;

  // Per line: first and second coordinate, depth, centre offsets (mapped).
  float sx_, sy_, sz_, si_, sj_;
  LineWords w_;

  int leftOutReason() const;

  void scan(const std::string& line, bool startsline, bool continues);
  void textLine(const std::string& line, size_t p, bool firstword);
  void buildIndex();
  bool passOver(size_t piece);
  bool follow(size_t piece);
  void readLineMove(size_t piece);
  bool callBody(size_t piece, size_t start, size_t end, int64_t times);
  bool missingNamed(const std::string& name);
  bool missingBody(bool unclosed, bool unended);
  bool mainReturn(size_t piece);
  bool lastLineCut();
  Carried carried() const;
  Where where() const;
  void beginPass(Frame& frame);
  void skipRepeats(Frame& frame);
  bool translatedAway(const Extent& extent, const std::array<int64_t, 6>& moved, int64_t times);
  int64_t makeAgain(const Extent& extent, const Pass& pass, int64_t times);
  bool polarWords();
  void moved() { frames_.back().extent.add(x_, y_, z_); }
  bool programAfter(size_t piece) const;
  void countUnreadPrograms(size_t stop);
  void nameLine(GcodeNamedLines& named, std::unordered_set<int64_t>& seen);
  bool enter(size_t piece, size_t start, size_t end, int64_t times, bool called);
  // Whether the piece is counted as left out (or as left out because the
  // drawing was full) now, not at an earlier reading.
  bool firstCount(size_t piece, CountedAs as = CountedLeftOut) {
    if (!index_) return true;
    uint8_t& c = index_->counted[piece];
    if (c & as) return false;
    c |= as;
    return true;
  }
  void unworked() {
    if (out_.unworkedline == 0) out_.unworkedline = line_;
  }
  void block(const std::string& name, OKeyword keyword);
  void refuse(size_t piece);
  void refuseCutShort();
  ValueKind number(const std::string& line, size_t& p, double& v);
  void mapSlots();
  void polarEnd();
  float unrounded(float v) const {
    const float cm = metric_ ? v * 0.1f : v * 2.54f;
    return cm * MUPERCM;
  }
  int32_t convert(float v) const { return roundhalf(static_cast<double>(unrounded(v))); }
  int32_t motion();
  int32_t linearMove(bool rapid);
  int32_t arcMove(bool ccw);
  int32_t appendElement(CadObject obj, const CadObject& rout, int32_t newmark);
  void store(const CadObject& obj, const CadObject& rout);
  void toStoreFrame();
};

// The words go to their slots by the machine's axes.
void GcodeReader::mapSlots() {
  if (latheMachine()) {
    sx_ = w_.z, sy_ = w_.x, sz_ = w_.y, si_ = w_.k, sj_ = w_.i;
  } else {
    sx_ = w_.x, sy_ = w_.y, sz_ = w_.z, si_ = w_.i, sj_ = w_.j;
  }
}

// The number after a word's letter: blanks may stand anywhere in it, as
// controllers allow; there is no exponent. A parameter or an expression is
// a value this reader does not know (and marks the line as program flow);
// anything else leaves the word without its value.
ValueKind GcodeReader::number(const std::string& line, size_t& p, double& v) {
  char buf[80];
  size_t n = 0, digits = 0;
  bool negative = false, signseen = false, point = false;
  const size_t end = line.size();
  for (; p < end; ++p) {
    const char c = line[p];
    if (c == ' ' || c == '\t') continue;
    if ((c == '+' || c == '-') && !signseen && digits == 0 && !point) {
      signseen = true;
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      if (n < sizeof buf - 1) buf[n++] = c;
      else if (!point) {
        // Far beyond any table: the value only has to stay that far.
        v = negative ? -1e30 : 1e30;
        while (p < end && ((line[p] >= '0' && line[p] <= '9') || line[p] == '.' || line[p] == ' ')) ++p;
        return Number;
      }
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
      if (n < sizeof buf - 1) buf[n++] = c;
    } else {
      if (digits == 0 && (c == '#' || c == '[')) {
        w_.flow = true;
        v = 0;
        return Parameter;
      }
      break;
    }
  }
  if (digits == 0) {
    v = 0;
    return NoValue;
  }
  double d = 0;
  std::from_chars(buf, buf + n, d, std::chars_format::fixed);
  v = negative ? -d : d;
  return Number;
}

// `startsline`: the piece begins its line (an O word can stand only there,
// as the line's first word after its number). `continues`: the line goes on
// in the next piece, so a letter that ends this piece may still have its
// value there.
void GcodeReader::scan(const std::string& line, bool startsline, bool continues) {
  w_ = LineWords();
  unsigned seen = 0;  // the letters already taken: the first of each counts
  bool firstword = startsline;
  bool numberonly = true;  // no word but the line number so far
  const size_t end = line.size();
  size_t p = 0;
  while (p < end) {
    const char c = line[p];
    if (comment_) {
      if (c == ')') comment_ = false;
      ++p;
      continue;
    }
    // A comment after the line's number alone makes the line a numbered
    // comment, whole as a comment line is.
    if (c == '(') {
      comment_ = true;
      w_.endword = w_.endword || (numberonly && w_.n.kind == Number);
      ++p;
      continue;
    }
    if (c == ';') {  // the rest of the line is a comment
      w_.endword = w_.endword || (numberonly && w_.n.kind == Number);
      break;
    }
    if (c == '$') break;  // a command of the controller itself (GRBL's $H), no words
    if (c == '"') {
      // A quoted name or message holds no words.
      numberonly = false;
      const size_t close = line.find('"', p + 1);
      p = close == std::string::npos ? end : close + 1;
      continue;
    }
    if (c == '[') {
      // The value an endsub returns is part of its end word.
      w_.flow = true;
      w_.endword = w_.endword && w_.okeyword == OEndSub;
      numberonly = false;
      skipExpression(line, p);
      continue;
    }
    if (c == '@' || c == '^') {
      // A polar word: the distance (@) or the angle in degrees (^) of the
      // end point, in place of X and Y.
      ++p;
      w_.words = true;
      numberonly = false;
      double v = 0;
      const ValueKind value = number(line, p, v);
      if (value == NoValue) {
        if (!w_.novalue && !(p >= end && continues)) w_.novalue = c;
      } else {
        w_.movevalue = true;
      }
      Word& polar = c == '@' ? w_.distance : w_.angle;
      if (!polar.seen) polar = {true, value, v}, w_.axis = true;
      w_.endword = false;
      continue;
    }
    const char letter = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (letter < 'A' || letter > 'Z') {
      ++p;
      if (c == '#') {
        w_.flow = true;
        w_.endword = numberonly = false;
        skipParameterName(line, p);
      }
      continue;
    }
    // A word is one letter and its value: two letters in a row are text (a
    // word, a name, a keyword, another dialect's command), and so is the
    // whole line.
    if (p + 1 < end && std::isalpha(static_cast<unsigned char>(line[p + 1]))) return textLine(line, p, firstword);
    ++p;
    w_.words = true;
    if (letter == 'O' && firstword) {
      w_.flow = true;
      w_.okeyword = readOWord(line, p, oname_);
      w_.endword = w_.okeyword == OEndSub;
      firstword = numberonly = false;
      if (w_.okeyword == ORepeat || w_.okeyword == OCall) {
        // A repeat's count written as a number; a call's arguments free of
        // parameters. Anything else leaves the path to values not known here.
        size_t q = p;
        while (q < end && (line[q] == ' ' || line[q] == '\t')) ++q;
        if (w_.okeyword == ORepeat) {
          double v = 0;
          w_.unknownargs = !(q < end && line[q] == '[' && (++q, number(line, q, v) == Number));
          while (q < end && (line[q] == ' ' || line[q] == '\t')) ++q;
          w_.unknownargs = w_.unknownargs || q >= end || line[q] != ']';
          w_.count = v;
        } else {
          bool inner = false;
          for (; q < end && line[q] != ';'; ++q) {
            if (line[q] == '(' || line[q] == ')') inner = line[q] == '(';
            else if (line[q] == '#' && !inner) w_.unknownargs = true;
          }
        }
      }
      continue;
    }
    if (letter != 'N') firstword = numberonly = false;
    double v = 0;
    const ValueKind value = number(line, p, v);
    const bool given = value == Number;
    w_.endword = given && (endWord(letter, v) || (w_.endword && movesNothing(letter)));
    // A letter without its value (unless the value comes in the next piece):
    // a command this reader does not know; beside a coordinate or a centre,
    // a damaged move.
    if (value == NoValue) {
      if (!w_.novalue && !(p >= end && continues)) w_.novalue = letter;
    } else if (letter == 'X' || letter == 'Y' || letter == 'Z' || letter == 'I' || letter == 'J' || letter == 'K') {
      w_.movevalue = true;
    }
    if (letter == 'M' && given) {
      if (v == 2 || v == 30) w_.programend = true;
      else if (v == 98) w_.subcall = true;
      else if (v == 97) w_.localcall = true;
      else if (v == 99) w_.subend = true;
      else if (v == 117 || v == 118) {
        // A message: the rest of the line is its text.
        w_.text = true;
        return;
      }
    }
    if (letter == 'G') {
      if (!given || !(std::fabs(v) < 10000)) {
        w_.othercode = true;
        continue;
      }
      const int code10 = static_cast<int>(std::lround(v * 10));
      if (code10 == 900) w_.setabs = 1;
      else if (code10 == 910) w_.setabs = 0;
      else if (code10 == 200) w_.setmetric = 0;
      else if (code10 == 210) w_.setmetric = 1;
      else if (code10 == 901) w_.setarcabs = 1;
      else if (code10 == 911) w_.setarcabs = 0;
      if (code10 >= 700 && code10 < 730) w_.cycle = true;
      if (code10 == 650) {
        // A macro call: its letters are the macro's arguments, not a move.
        w_.macrocall = w_.consumed = w_.othercode = true;
      } else if (code10 == 0 || code10 == 10 || code10 == 20 || code10 == 30) {
        if (w_.motion < 0) w_.motion = code10 / 10;
      } else if (takesAxisWords(code10)) {
        w_.consumed = w_.othercode = true;
      } else if (!modeOnly(code10)) {
        w_.othercode = true;
      }
      continue;
    }
    const unsigned bit = 1u << (letter - 'A');
    if (seen & bit) continue;
    seen |= bit;
    float f = 0;
    if (std::isfinite(v)) f = std::fabs(v) > 1e30 ? (v > 0 ? 1e30f : -1e30f) : static_cast<float>(v);
    switch (letter) {
      case 'X': w_.x = f, w_.axis = true; break;
      case 'Y': w_.y = f, w_.axis = true; break;
      case 'Z': w_.z = f, w_.axis = true; break;
      case 'I': w_.i = f; break;
      case 'J': w_.j = f; break;
      case 'K': w_.k = f; break;
      case 'R': w_.radius = true; break;
      case 'P': w_.p = {true, value, v}; break;
      case 'L': w_.l = {true, value, v}; break;
      case 'Q': w_.q = {true, value, v}; break;
      case 'N': w_.n = {true, value, v}; break;
      default: break;  // line numbers, feed, speed, tool, A and the rest: not used
    }
  }
}

// The line is text from `p` on. Where the text starts the line, it may be
// another dialect's loop, condition or jump, whose path is not worked out.
void GcodeReader::textLine(const std::string& line, size_t p, bool firstword) {
  w_.text = w_.words = true;
  if (!firstword) return;
  char word[8];
  size_t n = 0;
  for (; p < line.size() && std::isalpha(static_cast<unsigned char>(line[p])) && n < sizeof word - 1; ++p)
    word[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[p])));
  word[n] = 0;
  w_.loopopens = std::strcmp(word, "WHILE") == 0;
  w_.loopends = std::strcmp(word, "END") == 0;
  w_.flowkeyword = w_.loopopens || std::strcmp(word, "IF") == 0 || std::strcmp(word, "GOTO") == 0;
}

// A drawing that reaches a block of records has the store take the pages of
// its next block in one call: a large drawing costs far fewer page faults,
// and a small one takes no page it does not write.
void takeStorePagesAhead(int32_t objnum, int32_t tracecnt) {
  constexpr int32_t BLOCK = 1024;
  if (objnum > 0 && objnum % BLOCK == 0) storememory::prepareForAppends(objects, objnum, objnum + BLOCK);
  if (tracecnt > 0 && tracecnt % BLOCK == 0) storememory::prepareForAppends(routs, tracecnt, tracecnt + BLOCK);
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
    if (firstCount(piece_, CountedFull)) ++out_.fullleft[obj.kind == KindLine ? 0 : obj.kind == KindPoint ? 1 : 2];
    fullrefused_ = true;
    return MarkNothing;
  }
  store(obj, rout);
  return newmark;
}

// A new object and its rout element at the end of the store, counted by kind.
void GcodeReader::store(const CadObject& obj, const CadObject& rout) {
  TForm_Quorvik* f = Form_Quorvik;
  const int32_t i = f->objnum;
  takeStorePagesAhead(i, f->tracecnt);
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
}

// The end point of a move given by polar words, as LinuxCNC works it out:
// in G90 the distance and angle from the origin (a word left out keeps the
// current point's), in G91 the current point's distance and angle from the
// origin with the words added. At the origin the angle is undefined: a G91
// polar move, or a G90 one without its angle, goes nowhere. The point is
// written into the plane's slots in the line's distance mode, as X and Y
// would be, and kept unrounded for a straight move. X or Y beside polar
// words stand as they are; a lathe has no polar words.
void GcodeReader::polarEnd() {
  polar_ = false;
  if (!w_.distance.seen && !w_.angle.seen) return;
  if (latheMachine() || present(sx_) || present(sy_)) return;
  const double mu = (metric_ ? 0.1 : 2.54) * static_cast<double>(MUPERCM);
  double x = x_, y = y_;
  if (exactset_ && x_ == exactfromx_ && y_ == exactfromy_) x = exactx_, y = exacty_;
  const bool origin = x == 0 && y == 0;
  if (origin && (!absolute_ || !w_.angle.seen)) return;
  const double r0 = std::hypot(x, y), a0 = origin ? 0 : std::atan2(y, x) * (180 / M_PI);
  const double d = w_.distance.seen ? w_.distance.v * mu : 0, a = w_.angle.seen ? w_.angle.v : 0;
  double r = r0 + d, deg = a0 + a;
  if (absolute_) {
    r = w_.distance.seen ? d : r0;
    deg = w_.angle.seen ? a : a0;
  }
  const double rad = deg * (M_PI / 180);
  polarex_ = r * std::cos(rad), polarey_ = r * std::sin(rad);
  if (!std::isfinite(polarex_) || !std::isfinite(polarey_)) return;
  polar_ = true;
  frames_.back().straight = false;
  auto slot = [&](double to, int32_t here) {
    const double v = (absolute_ ? to : to - here) / mu;
    return std::fabs(v) < 1e30 ? static_cast<float>(v) : (v > 0 ? 1e30f : -1e30f);
  };
  sx_ = slot(polarex_, x_);
  sy_ = slot(polarey_, y_);
}

int32_t GcodeReader::linearMove(bool rapid) {
  if (!present(sx_) && !present(sy_) && !present(sz_)) return MarkNothing;
  // Converted values of 999999 or more count as absent from here on; a
  // polar end point is placed as it is, within the coordinates' range.
  int32_t cx = 0, cy = 0, cz = 0;
  bool hx = false, hy = false;
  if (polar_) {
    hx = std::fabs(polarex_) < 2147483647.0, hy = std::fabs(polarey_) < 2147483647.0;
    cx = roundhalf(polarex_), cy = roundhalf(polarey_);
  } else {
    hx = present(sx_) && (cx = convert(sx_)) < 999999;
    hy = present(sy_) && (cy = convert(sy_)) < 999999;
  }
  const bool hz = present(sz_) && (cz = convert(sz_)) < 999999;
  if (!hx && !hy && !hz) return MarkNothing;
  const int32_t bx = x_, by = y_;
  double ex = x_, ey = y_;
  if (exactset_ && x_ == exactfromx_ && y_ == exactfromy_) ex = exactx_, ey = exacty_;
  auto move = [&](bool has, int32_t v, int32_t& pos, bool absolute) {
    if (has) pos = absolute ? v : addSaturated(pos, v);
  };
  move(hx, cx, x_, absolute_ || polar_);
  move(hy, cy, y_, absolute_ || polar_);
  move(hz, cz, z_, absolute_);
  if (polar_) {
    ex = hx ? polarex_ : ex, ey = hy ? polarey_ : ey;
  } else {
    if (hx) ex = absolute_ ? unrounded(sx_) : ex + unrounded(sx_);
    if (hy) ey = absolute_ ? unrounded(sy_) : ey + unrounded(sy_);
  }
  exactx_ = ex, exacty_ = ey, exactfromx_ = x_, exactfromy_ = y_, exactset_ = true;
  moved();
  moves_ = true;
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
  // A cut in the plane is a change of position in x or y: in absolute mode a
  // target of 0 is a move back to the origin like any other.
  const bool plane = x_ != bx || y_ != by;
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
  // As on a controller: the centre is given by I or J, a missing one is 0;
  // a missing X or Y ends the arc where that coordinate already is.
  if (!present(si_) && !present(sj_)) return MarkNothing;
  // The end point and the centre relative to the start.
  auto relative = [&](float slot, bool absolute, int32_t here) {
    if (!present(slot)) return 0.0f;
    const float v = unrounded(slot);
    return absolute ? v - static_cast<float>(here) : v;
  };
  const float X = relative(sx_, absolute_, x_), Y = relative(sy_, absolute_, y_);
  const float I = relative(si_, arcabsolute_, x_), J = relative(sj_, arcabsolute_, y_);
  if (!(std::fabs(I) > 1e-9f || std::fabs(J) > 1e-9f)) return MarkNothing;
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
  int32_t ex = roundhalf(o.x3 + static_cast<double>(r) * std::cos(phi));
  int32_t ey = roundhalf(o.y3 + static_cast<double>(r) * std::sin(phi));
  // The end worked out from the centre and the angle can round a unit away
  // from the end the program gives; the machine goes to the programmed end,
  // and the next move starts there, so the arc ends there too. An end that
  // lies further off the circle than a rounding keeps the circle's point.
  auto programmed = [&](float slot, int32_t here) {
    if (!present(slot)) return here;
    const int32_t v = convert(slot);
    return absolute_ ? v : addSaturated(here, v);
  };
  const int32_t px = programmed(sx_, x_), py = programmed(sy_, y_);
  if (std::llabs(int64_t{px} - ex) <= ARCENDROUNDING && std::llabs(int64_t{py} - ey) <= ARCENDROUNDING) ex = px, ey = py;
  const int32_t sx = x_, sy = y_;
  x_ = ex, y_ = ey;
  frames_.back().straight = false;
  moved();
  moves_ = true;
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

// The name under which a loop of another dialect (WHILE ... END) is kept open.
const char* const FANUCLOOP = "\x01";

// The loops and conditions open after a line with the O word `keyword`
// named `name`.
void openBlocks(std::vector<std::pair<std::string, OKeyword>>& blocks, const std::string& name, OKeyword keyword) {
  switch (keyword) {
    case OWhile:
      // The while that closes a do loop, or one that opens its own.
      if (!blocks.empty() && blocks.back().first == name && blocks.back().second == ODo) blocks.pop_back();
      else blocks.emplace_back(name, OWhile);
      break;
    case ODo: case OIf: case ORepeat: blocks.emplace_back(name, keyword); break;
    case OEndWhile: case OEndIf: case OEndRepeat:
      if (!blocks.empty() && blocks.back().first == name) blocks.pop_back();
      break;
    default: break;  // elseif, else, break, continue, return: inside a block already
  }
}

// The name a numbered program is called by (P1000, Q100): the number
// without its leading zeros and decimals, as an O word's name is kept.
std::string numberName(double v) {
  if (!(v >= 0 && v < 1e15)) return "-";
  return std::to_string(static_cast<long long>(v));
}

// Whether an M99 P jumps back to a line of its own program (the last line
// numbered P stands at or after `programstart`): a loop a controller runs
// until it is stopped, so that in the main program nothing after it runs, as
// after a plain M99. A jump on to a line further on (or to a number the
// program does not hold) is not followed: the reading goes on after it and
// comes to that line.
bool loopsBack(const Word& p, const std::unordered_map<std::string, size_t>& lastnumbered, size_t programstart) {
  if (p.kind != Number) return false;
  const auto it = lastnumbered.find(numberName(p.v));
  return it != lastnumbered.end() && it->second >= programstart;
}

// The piece after the line that holds `piece`.
size_t afterLine(const std::vector<std::string>& lines, size_t piece) {
  while (piece < lines.size() && !endsLine(lines[piece])) ++piece;
  return std::min(piece + 1, lines.size());
}

// The program being spanned ends at `line`, where one is open.
void endProgram(ProgramIndex& ix, int32_t line) {
  if (ix.programs.empty() || !ix.programs.back().open) return;
  ix.programs.back().last = std::max(ix.programs.back().first, line);
  ix.programs.back().open = false;
}

// One pass over the program up to its closing %: the line of each piece,
// the subroutines and numbered programs, where the repeats close, and which
// of them the program calls (by an O word's call, by M98, or as the profile
// (Q) of a lathe cycle, G70 to G72) from the main program or from one it
// calls. A call that stands in a subroutine nobody calls calls nothing.
void GcodeReader::buildIndex() {
  index_ = std::make_unique<ProgramIndex>();
  ProgramIndex& ix = *index_;
  const std::vector<std::string>& lines = out_.lines;
  const size_t count = lines.size();
  ix.lineof.resize(count);
  ix.counted.assign(count, 0);
  const bool comment = comment_;
  const LineWords words = w_;
  const std::string oname = oname_;
  comment_ = false;
  enum Kind { Sub, EndSub, Repeat, EndRepeat, Numbered, NumberedEnd, Call, End, Block, Label };
  struct Event {
    size_t piece;
    Kind kind;
    std::string name;
    bool profile = false;       // a call: a lathe cycle's profile
    OKeyword keyword = ONone;   // a loop or condition: the line's O word
    bool definition = false;    // a numbered line: a sub or endsub line
    // An M99 with a P that does not loop back (loopsBack): in the main
    // program the reading goes on after it.
    bool onward = false;
  };
  std::vector<Event> events;
  int32_t lineno = 0;
  size_t linefirst = 0;
  // The first piece of the file's last line; whether that line, left
  // without its line end, may have been cut inside (it holds words and does
  // not end in an end word).
  size_t lastfirst = count > 0 ? count - 1 : 0;
  while (lastfirst > 0 && !endsLine(lines[lastfirst - 1])) --lastfirst;
  bool lastcut = false;
  bool starts = true, text = false, seencode = false, closed = false;
  int32_t readlast = 0;  // the last line before the closing %
  // The line numbers an M97 calls: where such a line stands after the
  // program's end, a body starts.
  std::unordered_set<std::string> localcalled;
  // The last line (its first piece) of each number, and the line that opens
  // the program being read (an O word's, the first line of the file).
  std::unordered_map<std::string, size_t> lastnumbered;
  size_t programstart = 0;
  // After the closing %, where nothing is read, the lines that open or end
  // the programs the file holds there (for the count of those not read).
  enum After : uint8_t { AfterPercent, AfterOpens, AfterSub, AfterEndSub, AfterEnds };
  std::vector<std::pair<size_t, After>> afterclose;
  for (size_t i = 0; i < count; ++i) {
    const std::string& line = lines[i];
    const bool first = starts;
    starts = endsLine(line);
    if (first) ++lineno, text = false, linefirst = i;
    ix.lineof[i] = lineno;
    if (text) continue;
    if (first && !comment_ && percentLine(line)) {
      if (closed) afterclose.emplace_back(i, AfterPercent);
      else if (seencode) closed = true, readlast = lineno - 1;
      continue;
    }
    scan(line, first, !starts && (i + 1 < count || out_.truncated));
    if (closed) {
      text = w_.text;
      if (text) continue;
      if (w_.okeyword == OBare) afterclose.emplace_back(i, AfterOpens);
      else if (w_.okeyword == OSub) afterclose.emplace_back(i, AfterSub);
      else if (w_.okeyword == OEndSub) afterclose.emplace_back(i, AfterEndSub);
      else if (w_.programend || w_.subend) afterclose.emplace_back(i, AfterEnds);
      continue;
    }
    seencode = seencode || w_.words;
    if (i >= lastfirst && w_.words) lastcut = w_.text || !w_.endword;
    if (w_.text) {
      text = true;
      if (w_.loopopens) events.push_back({i, Block, FANUCLOOP, false, OWhile});
      if (w_.loopends) events.push_back({i, Block, FANUCLOOP, false, OEndWhile});
      continue;
    }
    // A numbered line where it is the first of its number (a sub or endsub
    // line is part of the subroutine it opens or closes).
    if (w_.okeyword == OBare || w_.okeyword == OSub || w_.okeyword == OEndSub) programstart = linefirst;
    if (w_.n.kind == Number) {
      const std::string number = numberName(w_.n.v);
      lastnumbered[number] = linefirst;
      if (ix.labels.emplace(number, linefirst).second)
        events.push_back({linefirst, Label, number, false, ONone, w_.okeyword == OSub || w_.okeyword == OEndSub});
    }
    if (w_.localcall && w_.p.kind == Number) localcalled.insert(numberName(w_.p.v));
    static const Kind kinds[] = {Call, Sub, EndSub, Call, Repeat, EndRepeat};
    if (w_.okeyword == OSub || w_.okeyword == OEndSub || w_.okeyword == OCall || w_.okeyword == ORepeat ||
        w_.okeyword == OEndRepeat)
      events.push_back({i, kinds[w_.okeyword], oname_});
    else if (w_.okeyword == OBare)
      events.push_back({i, Numbered, oname_});
    else if (w_.okeyword == OIf || w_.okeyword == OEndIf || w_.okeyword == OWhile || w_.okeyword == OEndWhile ||
             w_.okeyword == ODo)
      events.push_back({i, Block, oname_, false, w_.okeyword});
    if ((w_.subcall || w_.macrocall) && w_.p.kind == Number) events.push_back({i, Call, numberName(w_.p.v)});
    if (w_.subend) ix.returns.push_back(i);
    if (w_.programend) events.push_back({i, End, std::string()});
    if (w_.cycle && w_.q.kind == Number) events.push_back({i, Call, numberName(w_.q.v), true});
    if (w_.subend)
      events.push_back({i, NumberedEnd, std::string(), false, ONone, false,
                        w_.p.seen && !loopsBack(w_.p, lastnumbered, programstart)});
  }
  comment_ = comment;
  w_ = words;
  oname_ = oname;
  ix.lastline = lineno;
  ix.open = !closed && !out_.truncated;
  if (!closed) readlast = lineno;

  // The calls by where they stand: in a subroutine, in what may be a
  // numbered program (known at its M99), or in the main program.
  struct CallAt {
    std::string target, sub;
    size_t numbered;
    bool profile;
  };
  std::vector<CallAt> calls;
  std::vector<std::pair<std::string, size_t>> subs, repeats;
  constexpr size_t NONE = static_cast<size_t>(-1);
  size_t numbered = NONE;
  std::string numberedname;
  // A program end has come (the first at `endpiece`); the open numbered
  // program started after it (else it is the main program itself). An M2 or
  // M30 inside a subroutine, a loop or a condition ends the program only
  // where it runs, and it may not: the program goes on after it.
  bool ended = false, numberedafterend = false;
  size_t endpiece = 0;
  // The numbered program the program's end stands in (an M2 or M30, or the
  // M99 that closes it): the main program, whose calls are the program's own.
  size_t mainprogram = NONE;
  // The programs the file calls: an M99 that closes none of them (or no
  // numbered program at all), without a P or looping back, ends the main
  // program, as M30 does; a controller starts it over there, and nothing
  // after it runs.
  std::unordered_set<std::string> targets;
  for (const Event& e : events)
    if (e.kind == Call) targets.insert(e.name);
  std::vector<std::pair<std::string, OKeyword>> blocks;
  // The first piece of the last line after the program's end that stands
  // outside the subroutines and carries a number an M97 calls (0: none): a
  // body the file may end inside. A numbered line that nothing calls is no
  // body.
  size_t lastlabel = 0;
  auto startProgram = [&](size_t piece) {
    endProgram(ix, ix.lineof[piece] - 1);
    ix.programs.push_back({piece, ix.lineof[piece], ix.lineof[piece], true});
  };
  auto heldWithoutEnd = [&](const std::string& name, size_t piece) {
    if (ix.open) ix.unclosed.insert(name);
    else if (closed) ix.unended.emplace(name, piece);
  };
  for (const Event& e : events) {
    switch (e.kind) {
      case End:
        if (!subs.empty() || !blocks.empty()) break;
        endProgram(ix, ix.lineof[e.piece]);
        if (!ended) {
          endpiece = e.piece;
          // The numbered program the end stands in is the main program, and
          // it ends here: an M99 after it returns from a body after the end
          // (M97's), and closes no program of its own.
          if (numbered != NONE) mainprogram = numbered, numbered = NONE;
        }
        ended = true;
        break;
      case Label:
        if (subs.empty() && !e.definition && ended && localcalled.count(e.name)) lastlabel = e.piece;
        break;
      case Block: openBlocks(blocks, e.name, e.keyword); break;
      case Sub:
        // A body after a numbered line ends where the subroutine starts.
        if (subs.empty()) lastlabel = 0, startProgram(e.piece);
        subs.emplace_back(e.name, e.piece);
        break;
      case EndSub:
        if (!subs.empty() && subs.back().first == e.name) {
          ix.closing[subs.back().second] = e.piece;
          ix.subs.emplace(e.name, std::make_pair(subs.back().second, e.piece));
          subs.pop_back();
          if (subs.empty()) endProgram(ix, ix.lineof[e.piece]);
        }
        break;
      case Repeat: repeats.emplace_back(e.name, e.piece); break;
      case EndRepeat:
        if (!repeats.empty() && repeats.back().first == e.name) {
          ix.closing[repeats.back().second] = e.piece;
          repeats.pop_back();
        }
        break;
      case Numbered:
        if (numbered != NONE && numberedafterend) ix.unended.emplace(numberedname, numbered);
        if (subs.empty()) startProgram(e.piece);
        numbered = e.piece, numberedname = e.name, numberedafterend = ended;
        break;
      case NumberedEnd: {
        // An M99 in the main program (no call of the file reaches it) ends
        // it, unless it jumps on to a line further on: the main program
        // then goes on, its calls still its own.
        const bool inmain = !ended && subs.empty() && blocks.empty() &&
                            (numbered == NONE || !targets.count(numberedname));
        if (inmain && e.onward) break;
        if (subs.empty() && blocks.empty()) endProgram(ix, ix.lineof[e.piece]);
        if (inmain) {
          ended = true;
          endpiece = ix.mainreturn = e.piece;
          mainprogram = numbered;
        }
        if (numbered != NONE) ix.numbered.emplace(numberedname, std::make_pair(numbered, e.piece));
        numbered = NONE;
        break;
      }
      case Call:
        calls.push_back({e.name, subs.empty() ? std::string() : subs.back().first, numbered, e.profile});
        break;
    }
  }
  endProgram(ix, readlast);
  int depth = 0;  // the subroutines open after the closing %
  for (const auto& [piece, kind] : afterclose) {
    switch (kind) {
      case AfterPercent: endProgram(ix, ix.lineof[piece] - 1), depth = 0; break;
      case AfterOpens: if (depth == 0) startProgram(piece); break;
      case AfterSub: if (depth++ == 0) startProgram(piece); break;
      case AfterEndSub: if (depth > 0 && --depth == 0) endProgram(ix, ix.lineof[piece]); break;
      case AfterEnds: if (depth == 0) endProgram(ix, ix.lineof[piece]); break;
    }
  }
  endProgram(ix, lineno);
  for (const auto& sub : subs) heldWithoutEnd(sub.first, sub.second);
  if (numbered != NONE && numberedafterend) heldWithoutEnd(numberedname, numbered);
  if (ix.open) {
    // The file ends inside its last line: that line has no line end and may
    // have been cut inside (an end word, a comment or a % line, with or
    // without a Ctrl-Z after it, is whole).
    ix.lastcut = count > 0 && !endsLine(lines.back()) && lastcut;
    // A numbered line after the program's end starts a body (M97's): the
    // file ends inside it when no M99 follows it.
    const bool localopen =
        lastlabel > endpiece && (ix.returns.empty() || ix.returns.back() < lastlabel);
    ix.bodiescut = !ix.unclosed.empty() || ix.lastcut || localopen;
  }
  // From the main program's calls to the calls of what they call.
  std::unordered_map<std::string, std::vector<std::pair<std::string, bool>>> from;
  std::vector<std::string> pending;
  auto reach = [&](const std::string& to, bool profile) {
    if (!profile) ix.run.insert(to);
    if (ix.called.insert(to).second) pending.push_back(to);
  };
  for (const CallAt& c : calls) {
    std::string caller = c.sub.empty() ? std::string() : "s" + c.sub;
    if (caller.empty() && c.numbered != NONE && c.numbered != mainprogram)
      for (const auto& [name, range] : ix.numbered)
        if (range.first == c.numbered) caller = "s" + name;
    if (caller.empty()) reach(c.target, c.profile);
    else from[caller].emplace_back(c.target, c.profile);
  }
  while (!pending.empty()) {
    const auto it = from.find("s" + pending.back());
    pending.pop_back();
    if (it == from.end()) continue;
    for (const auto& [to, profile] : it->second) reach(to, profile);
  }
}

// A subroutine or a numbered program is read where it is called, not where
// it is written: its lines are passed over there (those of one the program
// never calls are counted with the program flow lines left out). A lathe
// cycle's profile draws the part's outline once, where it is written.
bool GcodeReader::passOver(size_t piece) {
  if (skipping_ && piece >= skipend_) skipping_ = false;
  if (!skipping_) {
    const ProgramIndex& ix = *index_;
    if (w_.okeyword == OSub) {
      // A lathe cycle's profile that no call runs is read where it stands.
      if (ix.called.count(oname_) && !ix.run.count(oname_)) return false;
      const auto it = ix.closing.find(piece);
      skipend_ = it == ix.closing.end() ? out_.lines.size() : afterLine(out_.lines, it->second);
      countskip_ = !ix.called.count(oname_);
    } else if (w_.okeyword == OBare) {
      const auto it = ix.numbered.find(oname_);
      if (it == ix.numbered.end() || it->second.first != piece || !ix.run.count(oname_)) return false;
      skipend_ = afterLine(out_.lines, it->second.second);
      countskip_ = false;
    } else {
      return false;
    }
    skipping_ = true;
  }
  if (countskip_ && (w_.words || w_.flow) && firstCount(piece)) ++out_.leftout[LeftProgramFlow];
  return true;
}

// Reads lines `start` to `end` (pieces) `times` times from here on, and then
// the lines after the one at `piece`; false when the reading has reached its
// bound and the call is not followed.
bool GcodeReader::enter(size_t piece, size_t start, size_t end, int64_t times, bool called) {
  if (piecesread_ >= static_cast<int64_t>(GCODEMAXLINES) || frames_.size() > GCODEMAXCALLDEPTH) {
    if (out_.boundline == 0) out_.boundline = line_;
    return false;
  }
  Frame& caller = frames_.back();
  caller.pos = std::max(caller.pos, afterLine(out_.lines, piece));
  if (start >= end) return true;  // an empty body, however often, reads nothing
  frames_.push_back({start, start, end, times, line_, comment_, skipping_, skipend_, blocks_.size(), called});
  comment_ = skipping_ = false;
  beginPass(frames_.back());
  return true;
}

// The state a reading of a repeated body starts from.
Carried GcodeReader::carried() const {
  const GcodeImportOutcome& o = out_;
  Carried c{comment_, absolute_, metric_, arcabsolute_, reftaken_, distanceset_, moves_, exactset_, skipping_,
            countskip_, codeseen_, textline_, o.storefull, refheight_, skipend_,
            missingseen_.size() + unendedseen_.size() + jumpseen_.size() + reached_.size(), blocks_, line_,
            lastunread_, o.unworkedline, o.boundline, o.firstunread, Form_Quorvik->objnum, Form_Quorvik->tracecnt,
            o.unreadlines, {}};
  size_t k = 0;
  for (const int32_t n : {o.madelines, o.madepoints, o.madearcs, o.repeats}) c.counts[k++] = n;
  for (const int32_t n : o.leftout) c.counts[k++] = n;
  for (const int32_t n : o.fullleft) c.counts[k++] = n;
  return c;
}
Where GcodeReader::where() const { return {x_, y_, z_, rapidz_, exactfromx_, exactfromy_, exactx_, exacty_}; }

void GcodeReader::beginPass(Frame& frame) {
  frame.carried = carried();
  frame.where = where();
  frame.piecesbefore = piecesread_;
  frame.extent = {{x_, y_, z_}, {x_, y_, z_}};
  frame.straight = true;
}

// A body repeated many times (a count in the millions) is read up to the
// bound on the lines read, which under a checking build takes seconds. Where
// two readings in a row ended as they started but for the tool's position
// and the objects they added, and moved the tool and added objects alike,
// each further reading does the same again: they are passed over at once,
// the tool moved as far as they would move it, while they stay clear of the
// reading's bound. A reading that adds objects adds those of the reading
// before it again, moved along (makeAgain). A reading that moves the tool
// and adds nothing can be passed over only where it could repeat no object
// (the drawing is full): it runs away from every object the drawing holds,
// on straight moves (an arc's end rounds by its place) in a file without
// polar words (whose moves go on from an unrounded point).
void GcodeReader::skipRepeats(Frame& frame) {
  const Where now = where();
  Pass pass{piecesread_ - frame.piecesbefore,
            {now.x - frame.where.x, now.y - frame.where.y, now.z - frame.where.z, now.rapidz - frame.where.rapidz,
             now.exactfromx - frame.where.exactfromx, now.exactfromy - frame.where.exactfromy}};
  // The objects the reading added (each with its rout element) aside, the
  // state it ends in.
  Carried end = carried();
  for (size_t k = 0; k < pass.made.size(); ++k) {
    pass.made[k] = end.counts[k] - frame.carried.counts[k];
    end.counts[k] = frame.carried.counts[k];
  }
  if (end.objnum - frame.carried.objnum == pass.objects() && end.tracecnt - frame.carried.tracecnt == pass.objects())
    end.objnum = frame.carried.objnum, end.tracecnt = frame.carried.tracecnt;
  const bool alike = frame.straight && pass.pieces > 0 && end == frame.carried;
  const bool again = alike && frame.last && *frame.last == pass;
  frame.last.reset();
  if (alike) frame.last = pass;
  if (!again) return;
  const bool still = std::all_of(pass.moved.begin(), pass.moved.end(), [](int64_t d) { return d == 0; });
  // A reading passed over never reaches the bound on the lines read: the
  // one that does is read, as its last piece (a call to an empty body, say)
  // may stop there and name its own line.
  int64_t times = std::min(frame.left - 1, (static_cast<int64_t>(GCODEMAXLINES) - 1 - piecesread_) / pass.pieces);
  if (times <= 0) return;
  if (pass.objects() > 0) {
    times = makeAgain(frame.extent, pass, times);
    if (times <= 0) return;
  } else if (still) {
    if (now.exactx != frame.where.exactx || now.exacty != frame.where.exacty) return;
  } else if (!translatedAway(frame.extent, pass.moved, times)) {
    return;
  }
  frame.left -= times;
  piecesread_ += times * pass.pieces;
  auto shift = [times](int32_t& v, int64_t d) { v = static_cast<int32_t>(v + times * d); };
  shift(x_, pass.moved[0]), shift(y_, pass.moved[1]), shift(z_, pass.moved[2]), shift(rapidz_, pass.moved[3]);
  shift(exactfromx_, pass.moved[4]), shift(exactfromy_, pass.moved[5]);
  exactx_ += static_cast<double>(times * pass.moved[4]);
  exacty_ += static_cast<double>(times * pass.moved[5]);
}

// How many of `times` readings, the first reaching `extent` and each moving
// the tool by `moved` further than the one before, keep every coordinate in
// range.
int64_t readingsInRange(const Extent& extent, const std::array<int64_t, 6>& moved, int64_t times) {
  constexpr int64_t LIMIT = 2147483647 - 2;
  for (int a = 0; a < 3; ++a) {
    if (extent.lo[a] < -LIMIT || extent.hi[a] > LIMIT) return 0;
    if (moved[a] > 0) times = std::min(times, (LIMIT - extent.hi[a]) / moved[a]);
    if (moved[a] < 0) times = std::min(times, (extent.lo[a] + LIMIT) / -moved[a]);
  }
  return std::max<int64_t>(times, 0);
}

// Whether readings that reach `extent` and move the tool by `moved`, each
// further than the one before, `times` over, make no object the full
// drawing holds and stay within the coordinates' range.
bool GcodeReader::translatedAway(const Extent& extent, const std::array<int64_t, 6>& moved, int64_t times) {
  if (Form_Quorvik->objnum < MAXOBJECTS && Form_Quorvik->tracecnt < MAXOBJECTS) return false;
  if (polarWords() || readingsInRange(extent, moved, times) < times) return false;
  if (!fullextent_) {
    Extent e{{INT64_MAX, INT64_MAX, 0}, {INT64_MIN, INT64_MIN, 0}};
    for (int32_t i = 0; i < Form_Quorvik->objnum; ++i) {
      const CadObject& o = objects[i];
      e.add(std::min(o.x1, o.x2), std::min(o.y1, o.y2), 0);
      e.add(std::max(o.x1, o.x2), std::max(o.y1, o.y2), 0);
    }
    fullextent_ = e;
  }
  // Every element a reading tries lies within where the tool went; once
  // beyond the drawing's objects on one axis, and moving away, the next
  // readings try none that it holds.
  for (int a = 0; a < 2; ++a) {
    if (moved[a] > 0 && extent.lo[a] + moved[a] > fullextent_->hi[a]) return true;
    if (moved[a] < 0 && extent.hi[a] + moved[a] < fullextent_->lo[a]) return true;
  }
  return false;
}

// Whether the file holds polar words, worked out when first asked.
bool GcodeReader::polarWords() {
  if (!polarwords_) {
    polarwords_ = std::any_of(out_.lines.begin(), out_.lines.end(),
                              [](const std::string& l) { return l.find_first_of("@^") != std::string::npos; });
  }
  return *polarwords_;
}

// A reading that added objects (each new to the drawing) adds them again at
// its next reading, each moved as far as that reading moves the tool, where
// its moves stay straight in a file without polar words (so that every
// point it reaches moves along alike) and it ends at the height it started
// from (so that every depth stays): as reading it would. Up to `times`
// readings are made so, each whole or not at all: while the drawing has
// room for all its objects, none of them is one the drawing holds already
// (that reading raises a depth instead, and is read), and every coordinate
// stays in range. Returns how many readings were made.
int64_t GcodeReader::makeAgain(const Extent& extent, const Pass& pass, int64_t times) {
  TForm_Quorvik* f = Form_Quorvik;
  const int32_t n = pass.objects();
  if (pass.moved[2] != 0 || polarWords()) return 0;
  times = std::min<int64_t>(times, std::min(MAXOBJECTS - f->objnum, MAXOBJECTS - f->tracecnt) / n);
  times = readingsInRange(extent, pass.moved, times);
  if (!latheMachine()) firstindex_.reserve(static_cast<size_t>(f->objnum + times * n));
  const int32_t dx = static_cast<int32_t>(pass.moved[0]), dy = static_cast<int32_t>(pass.moved[1]);
  auto along = [dx, dy](CadObject o) {
    o.x1 += dx, o.y1 += dy, o.x2 += dx, o.y2 += dy;
    if (o.kind == KindArc) o.x3 += dx, o.y3 += dy;
    return o;
  };
  for (int64_t made = 0; made < times; ++made) {
    const int32_t from = f->objnum - n;
    if (!latheMachine())
      for (int32_t i = from; i < f->objnum; ++i)
        if (firstindex_.find(along(objects[i])) >= 0) return made;
    for (int32_t i = from; i < from + n; ++i) store(along(objects[i]), along(routs[routindex[i]]));
  }
  return times;
}

// The loops and conditions open where the reading stands.
void GcodeReader::block(const std::string& name, OKeyword keyword) { openBlocks(blocks_, name, keyword); }

// The line's call, repeat or control of the flow: true when the reader
// works it out (the line is then read), false when the line is left out.
bool GcodeReader::follow(size_t piece) {
  const ProgramIndex& ix = *index_;
  const std::vector<std::string>& lines = out_.lines;
  switch (w_.okeyword) {
    case OCall: {
      const auto it = ix.subs.find(oname_);
      if (it == ix.subs.end()) return missingNamed(oname_);
      if (w_.unknownargs) unworked();
      reached_.insert(it->second.first);
      return callBody(piece, afterLine(lines, it->second.first), it->second.second, 1);
    }
    case ORepeat: {
      const auto it = ix.closing.find(piece);
      if (w_.unknownargs || it == ix.closing.end()) {
        unworked();
        block(oname_, ORepeat);
        return false;
      }
      // A count that is not a whole number is taken to the nearest, a half
      // to the even one, as LinuxCNC counts.
      const double count = std::nearbyint(w_.count);
      if (count < 1) {
        frames_.back().pos = std::max(frames_.back().pos, afterLine(lines, it->second));
        return true;
      }
      const int64_t times = count < 1e15 ? static_cast<int64_t>(count) : static_cast<int64_t>(1e15);
      if (!enter(piece, afterLine(lines, piece), it->second, times, false)) return false;
      frames_[frames_.size() - 2].pos = afterLine(lines, it->second);
      return true;
    }
    case OWhile: case ODo: case OIf: case OElseIf: case OElse: case OBreak: case OContinue: case OReturn:
      unworked();
      block(oname_, w_.okeyword);
      return false;
    case OEndWhile: case OEndIf: case OEndRepeat: block(oname_, w_.okeyword); return false;
    default: break;
  }
  if (w_.subcall || w_.localcall || w_.macrocall) {
    // A macro's arguments are values its body works with.
    if (w_.p.kind != Number || (w_.l.seen && w_.l.kind != Number) || w_.macrocall) unworked();
    if (w_.p.kind != Number) return false;
    const std::string name = numberName(w_.p.v);
    size_t start = 0, end = 0;
    if (w_.localcall) {
      // The lines of this program from the one numbered N(P) to its M99.
      const auto label = ix.labels.find(name);
      if (label == ix.labels.end()) return missingBody(false, false);
      const auto ret = std::lower_bound(ix.returns.begin(), ix.returns.end(), label->second);
      if (ret == ix.returns.end()) return missingBody(ix.open, !ix.open);
      start = label->second, end = afterLine(lines, *ret);
    } else if (const auto n = ix.numbered.find(name); n != ix.numbered.end()) {
      reached_.insert(n->second.first);
      start = afterLine(lines, n->second.first), end = afterLine(lines, n->second.second);
    } else if (const auto s = ix.subs.find(name); s != ix.subs.end()) {
      reached_.insert(s->second.first);
      start = afterLine(lines, s->second.first), end = s->second.second;
    } else {
      return missingNamed(name);
    }
    const double l = w_.l.seen && w_.l.kind == Number ? w_.l.v : 1;
    if (l < 1) return true;
    return callBody(piece, start, end, l < 1e15 ? static_cast<int64_t>(l) : static_cast<int64_t>(1e15));
  }
  return false;
}

// A call reads its body unless that body is being read already: a call
// into itself ends on a value this reader does not work out, so it is read
// once, where it stands.
bool GcodeReader::callBody(size_t piece, size_t start, size_t end, int64_t times) {
  for (const Frame& f : frames_) {
    if (f.called && f.start == start) {
      unworked();
      return false;
    }
  }
  return enter(piece, start, end, times, true);
}

// The subroutine or numbered program `name` that a call finds no whole
// body of.
bool GcodeReader::missingNamed(const std::string& name) {
  const ProgramIndex& ix = *index_;
  const auto held = ix.unended.find(name);
  if (held != ix.unended.end()) reached_.insert(held->second);
  return missingBody(ix.unclosed.count(name) > 0, held != ix.unended.end());
}

// The body a call names is not in the file, or the file ends inside it
// (`unclosed`), or the file holds it without its end (`unended`: an M30 in
// place of its M99, in a file closed by its % line). Where the file may have
// been cut before or inside the body (it ends inside a line or a body),
// nothing of it is kept (true: the reading ends); otherwise the file is
// whole, and the call is named and passed over (false): a body it does not
// hold is kept elsewhere (a macro in the control, a library).
bool GcodeReader::missingBody(bool unclosed, bool unended) {
  if (unclosed || index_->bodiescut) {
    out_.cutshortline = index_->lastline;
    out_.cutshortcall = line_;
    emptyDrawing();
    return true;
  }
  if (unended) nameLine(out_.unendedcalls, unendedseen_);
  else nameLine(out_.missingcalls, missingseen_);
  return false;
}

// Names the line being read among `named`, once however often it is read.
void GcodeReader::nameLine(GcodeNamedLines& named, std::unordered_set<int64_t>& seen) {
  if (!seen.insert(line_).second) return;
  ++named.count;
  std::vector<int64_t>& lines = named.lines;
  const size_t at = static_cast<size_t>(std::lower_bound(lines.begin(), lines.end(), line_) - lines.begin());
  if (at >= GCODENAMEDLINES) return;
  if (lines.size() >= GCODENAMEDLINES) lines.pop_back();
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line_);
}

// Whether the line, an M99 read where the program is not inside a called
// body, ends the main program as M30 does: the index knows which M99 that is
// (one closing a program the file calls returns from it, one with a P ends
// the program only where it loops back); without programs in the file a
// plain M99 has no body to return from.
bool GcodeReader::mainReturn(size_t piece) {
  if (!w_.subend) return false;
  for (const Frame& f : frames_)
    if (f.called) return false;
  if (!index_ && !w_.p.seen) return true;
  if (!index_) buildIndex();
  return index_->mainreturn == piece;
}

// Whether the file's last line, without its line end, may have been cut
// inside, where the reading ended before it.
bool GcodeReader::lastLineCut() {
  if (!index_) buildIndex();
  return index_->lastcut;
}

// Whether a line from `piece` on, before the closing % or after it, may
// open a program (an O word first in its line, after its number or not):
// worth the index that finds the programs.
bool GcodeReader::programAfter(size_t piece) const {
  const std::vector<std::string>& lines = out_.lines;
  for (size_t i = piece; i < lines.size(); ++i) {
    if (i > 0 && !endsLine(lines[i - 1])) continue;
    const std::string& line = lines[i];
    size_t p = line.find_first_not_of(" \t");
    if (p != std::string::npos && (line[p] == 'N' || line[p] == 'n')) {
      p = line.find_first_not_of("0123456789 \t", p + 1);
    }
    if (p != std::string::npos && (line[p] == 'O' || line[p] == 'o')) return true;
  }
  return false;
}

// The programs of the file from `stop` on (the program's end or its closing
// %, and those after that %) that no call reached: neither the main program
// nor called, they are not read, and the box counts them.
void GcodeReader::countUnreadPrograms(size_t stop) {
  if (!index_ && !programAfter(stop)) return;
  if (!index_) buildIndex();
  for (const ProgramIndex::Span& p : index_->programs) {
    if (p.piece < stop || reached_.count(p.piece)) continue;
    ++out_.unreadprograms;
    out_.unreadprogramlines += p.last - p.first + 1;
    if (out_.firstunreadprogram == 0) out_.firstunreadprogram = p.first;
  }
}

// A move with a word without its value: nothing of the file is kept, and
// the outcome names the line. Where that move is the file's last line, cut
// off before its line end and with no program end before it, the file was
// cut short there.
void GcodeReader::refuse(size_t piece) {
  bool lastline = !out_.truncated && !ended_ && !w_.programend;
  for (size_t k = piece; lastline && k < out_.lines.size(); ++k) lastline = !endsLine(out_.lines[k]);
  if (lastline) return refuseCutShort();
  out_.novalueline = line_;
  out_.novalueword = w_.novalue;
  emptyDrawing();
}

// The file ends inside the line being read, without a program end: a
// controller refuses it, and a move drawn from it could go anywhere the cut
// fell. Nothing of it is kept.
void GcodeReader::refuseCutShort() {
  out_.cutshortline = line_;
  emptyDrawing();
}

// Why a line that made nothing was not read as a move, or -1 when it asked
// for none (comments, modes, spindle and feed words, rapids' ends).
int GcodeReader::leftOutReason() const {
  if (w_.flow) return LeftProgramFlow;
  if (w_.consumed && (w_.axis || w_.motion >= 0)) return LeftOtherMotion;
  if (w_.motion == 2 || w_.motion == 3)
    return w_.radius && !present(si_) && !present(sj_) ? LeftArcByRadius : LeftArcIncomplete;
  if (w_.motion >= 0 || !w_.axis) return -1;
  return w_.othercode ? LeftOtherMotion : LeftModalMove;
}

int32_t GcodeReader::motion() {
  // Values that come from parameters or expressions are not known here, and
  // axis words that belong to an offset, a homing or a cycle move nothing
  // the drawing holds.
  if (w_.flow || w_.consumed) return MarkNothing;
  switch (w_.motion) {
    case 0: return linearMove(true);
    case 1: return linearMove(false);
    case 2: return arcMove(false);
    case 3: return arcMove(true);
    default: return MarkNothing;
  }
}

// The line's modes, then its move into the drawing; a line that moves
// nothing the drawing can hold is counted with its reason.
void GcodeReader::readLineMove(size_t piece) {
  piece_ = piece;
  mapSlots();
  // Modes apply to the whole line, its motion included.
  if (w_.setabs >= 0) absolute_ = w_.setabs == 1, distanceset_ = true;
  if (w_.setmetric >= 0) metric_ = w_.setmetric == 1;
  if (w_.setarcabs >= 0) arcabsolute_ = w_.setarcabs == 1;
  polarEnd();
  fullrefused_ = false;
  out_.marks[piece] = motion();
  if (out_.marks[piece] == MarkNothing && !fullrefused_) {
    const int why = leftOutReason();
    if (why >= 0 && firstCount(piece)) ++out_.leftout[why];
  }
}

// The program is read as a controller runs it: line after line, into each
// called body and through each repeat, until its end (M2, M30, the closing
// %, or the file's end).
void GcodeReader::run() {
  TRACE("gcodeimport::GcodeReader::run");
  const std::vector<std::string>& lines = out_.lines;
  const size_t count = lines.size();
  out_.marks.assign(count, MarkNothing);
  firstindex_.reserve(std::min(count, static_cast<size_t>(MAXOBJECTS)));
  // The pieces of the file's last line, and whether it has its line end.
  size_t lastline = count > 0 ? count - 1 : 0;
  while (lastline > 0 && !endsLine(lines[lastline - 1])) --lastline;
  const bool lastended = count == 0 || endsLine(lines.back());
  // Whether the last line may have been cut inside: it holds words and
  // does not end in an end word.
  bool closed = false, lastcut = false, endedatreturn = false;
  frames_.push_back({0, 0, count, 1, 0, false, false, 0, 0, false});
  frames_.back().extent = {{0, 0, 0}, {0, 0, 0}};
  while (true) {
    Frame& frame = frames_.back();
    if (frame.pos >= frame.end) {
      if (--frame.left > 0) {
        skipRepeats(frame);
        frame.pos = frame.start;
        beginPass(frame);
        continue;
      }
      if (frames_.size() == 1) break;
      comment_ = frame.comment, skipping_ = frame.skipping, skipend_ = frame.skipend;
      blocks_.resize(frame.blocks);
      const Extent extent = frame.extent;
      const bool straight = frame.straight;
      frames_.pop_back();
      frames_.back().extent.add(extent);
      frames_.back().straight = frames_.back().straight && straight;
      continue;
    }
    if (frames_.size() > 1 && piecesread_ >= static_cast<int64_t>(GCODEMAXLINES)) {
      // A program that calls itself without end: the calls stop here, and
      // the main program goes on.
      if (out_.boundline == 0) out_.boundline = frame.callline;
      const Frame outer = frames_[1];
      comment_ = outer.comment, skipping_ = outer.skipping, skipend_ = outer.skipend;
      blocks_.resize(outer.blocks);
      frames_.resize(1);
      continue;
    }
    const size_t i = frame.pos++;
    ++piecesread_;
    const std::string& line = lines[i];
    const bool first = i == 0 || endsLine(lines[i - 1]);
    if (first) {
      line_ = index_ ? index_->lineof[i] : line_ + 1;
      textline_ = false;
    }
    // The closing % ends the program: what follows it is no program (a
    // note, another program), and a controller reads no further.
    if (first && frames_.size() == 1 && !comment_ && percentLine(line)) {
      if (!codeseen_) continue;
      closed = true;
      break;
    }
    if (textline_) continue;  // the rest of a line of text
    scan(line, first, !endsLine(line) && (i + 1 < count || out_.truncated));
    if (i >= lastline && w_.words) lastcut = w_.text || !w_.endword;
    codeseen_ = codeseen_ || w_.words;
    if (!w_.text && w_.novalue && w_.movevalue) return refuse(i);
    if (!index_ && !w_.text &&
        (w_.okeyword != ONone || w_.subcall || w_.localcall || w_.macrocall || (w_.cycle && w_.q.seen)))
      buildIndex();
    if (index_ && passOver(i)) continue;
    // Text, a message or a controller's command: left out, counted once per
    // line, and the rest of the program is read.
    if (w_.text || w_.novalue) {
      textline_ = w_.text;
      if (lastunread_ != line_ && firstCount(i)) {
        lastunread_ = line_;
        ++out_.unreadlines;
        if (out_.firstunread == 0) out_.firstunread = line_;
      }
      if (w_.flowkeyword) unworked();
      if (w_.loopopens) blocks_.emplace_back(FANUCLOOP, OWhile);
      if (w_.loopends && !blocks_.empty() && blocks_.back().first == FANUCLOOP) blocks_.pop_back();
      continue;
    }
    // A subprogram call (M98, M97) runs after the line's move, as a
    // controller does; any other call or flow word stands for the whole line.
    const bool callAfterMove = w_.subcall || w_.localcall;
    if (index_ && !callAfterMove && follow(i)) {
      if (out_.cutshortline > 0) return;  // a called body the file was cut in
      continue;
    }
    // M99 P returns to, or jumps to, a numbered line: the reading does not
    // follow it (it returns as from a plain M99, or goes on to the next
    // line), and the box names the line. One that loops back in the main
    // program ends it, as a plain M99 does: what is drawn is what a
    // controller cuts each time round.
    if (w_.subend && w_.p.seen && !mainReturn(i)) nameLine(out_.jumps, jumpseen_);
    readLineMove(i);
    if (index_ && callAfterMove && follow(i)) {
      if (out_.cutshortline > 0) return;
      continue;
    }
    // The program ends here, unless the line stands in a loop or condition
    // whose path is not worked out: nothing after it runs but what it called.
    if ((w_.programend || mainReturn(i)) && blocks_.empty()) {
      ended_ = true;
      endedatreturn = !w_.programend;
      break;
    }
  }
  // The file ends inside a line that holds words, and no program end came
  // (the line read last may be a called body's: the box names the file's
  // last line).
  if (!closed && !ended_ && !lastended && lastcut && !out_.truncated) {
    if (index_) line_ = index_->lastline;
    return refuseCutShort();
  }
  // An M99 ends the program, but it may have been a subprogram's, the rest
  // of the file cut off inside its last line: a cut file is refused wherever
  // its main program stands.
  if (endedatreturn && lastLineCut()) {
    line_ = index_->lastline;
    return refuseCutShort();
  }
  if (ended_ || closed) countUnreadPrograms(frames_.front().pos);
  out_.nodistancemode = moves_ && !distanceset_;
  toStoreFrame();
}

// The program's coordinates are the user's, in the axes and origin of the
// settings (those the G-code export writes): every element goes back into
// the store's frame. Where the user's y runs against the store's, an arc
// turns about: the drawing object keeps its counter-clockwise form from the
// other end, the rout element keeps the direction the tool travels.
void GcodeReader::toStoreFrame() {
  TForm_Quorvik* f = Form_Quorvik;
  const bool mirrored = f->usertoaxistdfunc(1.0) < 0;
  auto place = [f](int32_t& x, int32_t& y) {
    x = f->usertoaxisxfunc(x);
    y = f->usertoaxisyfunc(y);
  };
  auto frame = [&](CadObject& o, bool object) {
    place(o.x1, o.y1);
    place(o.x2, o.y2);
    if (o.kind != KindArc) return;
    place(o.x3, o.y3);
    if (!mirrored) return;
    const int32_t b = o.beginangle;
    if (object) {
      std::swap(o.x1, o.x2);
      std::swap(o.y1, o.y2);
      o.beginangle = -o.endangle;
      o.endangle = -b;
    } else {
      o.beginangle = -b;
      o.endangle = -o.endangle;
    }
  };
  for (int32_t i = 0; i < f->objnum; ++i) frame(objects[i], true);
  for (int32_t i = 0; i < f->tracecnt; ++i) frame(routs[i], false);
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

