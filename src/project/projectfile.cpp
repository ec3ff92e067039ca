// Writing and reading the project file.
#include "project/projectfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "costing/material_globals.h"
#include "project/neighbours.h"

// Writes the drawing and the rout list as the text of a project file and reads such a file back.
// projectFileText builds the whole text in memory through appendProjectRecordLine, and
// parseProjectRecordLine takes the same fields in the same order, so a change to one needs the
// other. Both readers let ProjectSections decide what a line is. checkProjectFile parses into a
// scratch record and leaves the drawing alone, while readProjectFile fills the live arrays without
// testing the values again, so the check belongs before it.
int32_t projectstamp = 1110451;

namespace {
// Number forms of the file: "%d", "%f" and "%.20f" with a decimal point,
// whatever the locale.
void putInt(std::string& s, int32_t v) {
  // The longest value, -2147483648, takes 11 characters, so the conversion can't run out of room.
  char b[16];
  auto r = std::to_chars(b, b + sizeof b, v);
  s.append(b, r.ptr);
}
void putFixed(std::string& s, double v, int decimals) {
  char b[400];  // the largest double with twenty decimals fits
  auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
  s.append(b, r.ptr);
}
// Section markers and rout links share this form; as a link, -1 means that the object has none.
void putMarker(std::string& s, int32_t v) {
  putInt(s, v);
  s += " \n";
}

// Fields follow each other after single blanks: each starts behind the next
// blank counted from the start of the one before. Once a blank is missing,
// every further field reads as 0.
class FieldCursor {
 public:
  explicit FieldCursor(const char* line) : p_(line) {}
  // The first call gives the second field, because the callers read the leading number themselves:
  // on "6 100 200" it returns 100.
  int32_t nextInt() {
    const char* q = advance();
    return q ? leadingInt(q) : 0;
  }
  double nextDouble() {
    const char* q = advance();
    return q ? leadingDouble(q) : 0.0;
  }

 private:
  // Two blanks in a row count as two steps, so an extra blank shifts the fields behind it.
  const char* advance() {
    if (!p_) return nullptr;
    const char* blank = std::strchr(p_, ' ');
    p_ = blank ? blank + 1 : nullptr;
    return p_;
  }
  const char* p_;
};
}  // namespace

// Each kind has its own fields and order. A point at 10, 20 with diameter 3, depth 1.5 and attrnum
// 0 becomes "6 10 20 3.000000 1.500000 0". Arcs and splines are written without attrnum, which the
// parser then sets to 0.
void appendProjectRecordLine(std::string& s, const CadObject& o) {
  TRACE("projectfile::appendProjectRecordLine");
  switch (o.kind) {
    case KindPoint:
      for (int32_t v : {o.kind, o.x1, o.y1}) putInt(s, v), s += ' ';
      putFixed(s, o.diameter, 6), s += ' ';
      putFixed(s, o.depth, 6), s += ' ';
      putInt(s, o.attrnum);
      break;
    case KindLine:
      for (int32_t v : {o.kind, o.x1, o.y1, o.x2, o.y2}) putInt(s, v), s += ' ';
      putFixed(s, o.diameter, 6), s += ' ';
      putFixed(s, o.depth, 6), s += ' ';
      putInt(s, o.attrnum);
      break;
    case KindArc:
      for (int32_t v : {o.kind, o.x3, o.y3, o.x1, o.y1, o.x2, o.y2, o.radius, o.beginangle, o.endangle})
        putInt(s, v), s += ' ';
      putFixed(s, o.diameter, 6), s += ' ';
      putFixed(s, o.depth, 6);
      break;
    case KindSpline:
      for (int32_t v : {o.kind, o.x1, o.y1, o.x3, o.y3, o.x2, o.y2}) putInt(s, v), s += ' ';
      // With the six decimals of the sizes, a coefficient such as 0.0000001 would be written as 0.
      for (double c : {o.coefa, o.coefb, o.coefc}) putFixed(s, c, 20), s += ' ';
      putFixed(s, o.diameter, 6), s += ' ';
      putFixed(s, o.depth, 6);
      break;
    case KindRotatedSpline:
      for (int32_t v : {o.kind, o.x1, o.y1, o.x3, o.y3, o.x2, o.y2, o.radius, o.beginangle, o.endangle})
        putInt(s, v), s += ' ';
      for (double c : {o.coefa, o.coefb, o.coefc}) putFixed(s, c, 20), s += ' ';
      putFixed(s, o.diameter, 6), s += ' ';
      putFixed(s, o.depth, 6);
      break;
    default:
      return;  // no line for an empty or transient record
  }
  s += '\n';
}

void parseProjectRecordLine(const char* line, int32_t kind, CadObject& o) {
  TRACE("projectfile::parseProjectRecordLine");
  FieldCursor f(line);
  o.kind = kind;
  switch (kind) {
    case KindPoint:
      // The comma operator runs these calls from left to right, so the assignments must stand in
      // file order.
      o.x1 = f.nextInt(), o.y1 = f.nextInt();
      o.diameter = f.nextDouble(), o.depth = f.nextDouble();
      o.attrnum = f.nextInt();
      // The file gives a point one position; the copy keeps an earlier object's end point from
      // staying in the slot.
      o.x2 = o.x1, o.y2 = o.y1;
      break;
    case KindLine:
      o.x1 = f.nextInt(), o.y1 = f.nextInt(), o.x2 = f.nextInt(), o.y2 = f.nextInt();
      o.diameter = f.nextDouble(), o.depth = f.nextDouble();
      o.attrnum = f.nextInt();
      break;
    case KindArc:
      o.x3 = f.nextInt(), o.y3 = f.nextInt(), o.x1 = f.nextInt(), o.y1 = f.nextInt();
      o.x2 = f.nextInt(), o.y2 = f.nextInt();
      o.radius = f.nextInt(), o.beginangle = f.nextInt(), o.endangle = f.nextInt();
      o.diameter = f.nextDouble(), o.depth = f.nextDouble();
      // The line holds no attrnum, and the slot may still have one from an earlier object.
      o.attrnum = 0;
      break;
    case KindSpline:
      o.x1 = f.nextInt(), o.y1 = f.nextInt(), o.x3 = f.nextInt(), o.y3 = f.nextInt();
      o.x2 = f.nextInt(), o.y2 = f.nextInt();
      o.coefa = f.nextDouble(), o.coefb = f.nextDouble(), o.coefc = f.nextDouble();
      o.diameter = f.nextDouble(), o.depth = f.nextDouble();
      o.attrnum = 0;
      break;
    case KindRotatedSpline:
      o.x1 = f.nextInt(), o.y1 = f.nextInt(), o.x3 = f.nextInt(), o.y3 = f.nextInt();
      o.x2 = f.nextInt(), o.y2 = f.nextInt();
      o.radius = f.nextInt(), o.beginangle = f.nextInt(), o.endangle = f.nextInt();
      o.coefa = f.nextDouble(), o.coefb = f.nextDouble(), o.coefc = f.nextDouble();
      o.diameter = f.nextDouble(), o.depth = f.nextDouble();
      o.attrnum = 0;
      break;
    default:
      break;
  }
}

void parseProjectHeaderLine(const char* line, ProjectHeader& h) {
  TRACE("projectfile::parseProjectHeaderLine");
  FieldCursor f(line);
  // The cursor begins at the second field, so the first is read straight from the line.
  h.materialkind = leadingInt(line);
  h.thickness = f.nextDouble();
  h.colourindex = f.nextInt();
  h.workwidth = f.nextDouble();
  h.workheight = f.nextDouble();
  h.smoothedges = f.nextInt();
}

bool projectHeaderSizesValid(const ProjectHeader& h) {
  TRACE("projectfile::projectHeaderSizesValid");
  constexpr double most = MAXDRAWINGCM;
  // With loopen the lower bound itself is refused: a thickness of 0 passes, a work width of 0 does
  // not. NaN and infinity fail in either case.
  auto within = [](double v, double lo, bool loopen) {
    return std::isfinite(v) && (loopen ? v > lo : v >= lo) && v <= most;
  };
  return within(h.thickness, 0.0, false) && within(h.workwidth, 0.0, true) && within(h.workheight, 0.0, true);
}

void TForm_Quorvik::writeProjectFile(TextWriter& out) {
  TRACE("TForm_Quorvik::writeProjectFile");
  out.write(projectFileText(*this));
}

std::string projectFileText(const TForm_Quorvik& f) {
  TRACE("projectfile::projectFileText");
  const int32_t objnum = f.objnum, tracecnt = f.tracecnt;
  std::string s;
  // Only an estimate: longer lines, such as those of splines, make the string grow.
  s.reserve(static_cast<size_t>(objnum + tracecnt) * 48 + 256);
  // The file stores the work area in centimetres whatever the user unit.
  const double unit = projectUnitIsInch() ? 2.54 : 1.0;
  putInt(s, matkind), s += ' ';
  putFixed(s, matthick, 6), s += ' ';
  putInt(s, matcolour), s += ' ';
  // With inches as the unit, a width of 10 is stored as 25.400000.
  putFixed(s, f.workareawidth * unit, 6), s += ' ';
  putFixed(s, f.workareaheight * unit, 6), s += ' ';
  putInt(s, f.smoothedges ? 1 : 0), s += ' ';
  putInt(s, projectstamp), s += ' ';
  putInt(s, f.costindex), s += '\n';
  putMarker(s, OBJECTSECTIONMARKER);
  // Both loops index the fixed arrays, so a count outside 0 to MAXOBJECTS is cut to that range.
  const int32_t n = std::clamp(objnum, 0, MAXOBJECTS), t = std::clamp(tracecnt, 0, MAXOBJECTS);
  for (int32_t i = 0; i < n; ++i) appendProjectRecordLine(s, objects[i]);
  putMarker(s, ROUTSECTIONMARKER);
  for (int32_t i = 0; i < t; ++i) appendProjectRecordLine(s, routs[i]);
  putMarker(s, ROUTLINKMARKER);
  // A link line names no object: the reader gives the first line to object 0, the second to object
  // 1 and so on. Unrouted objects therefore need their line too.
  for (int32_t i = 0; i < n; ++i) putMarker(s, routedobj[i] ? routindex[i] : -1);
  // This line must stay last, because writeProjectTo appends the checksum directly behind it.
  putMarker(s, ENDMARKER);
  return s;
}

// The same number means different things by section: 6 is an object record at first, a rout record
// after the rout marker and a link to element 6 after the link marker. Sections only move forward,
// so a link marker met among the objects is skipped as Other.
ProjectSections::Line ProjectSections::classify(int32_t value) {
  const bool drawable = value >= KindSpline && value <= KindPoint;
  switch (section_) {
    case Section::Objects:
      if (drawable) return Line::ObjectRecord;
      if (value == ROUTSECTIONMARKER) section_ = Section::Routs;
      return Line::Other;
    case Section::Routs:
      if (drawable) return Line::RoutRecord;
      if (value == ROUTLINKMARKER) section_ = Section::Links;
      return Line::Other;
    case Section::Links:
      return value == ENDMARKER ? Line::End : Line::Link;
  }
  return Line::Other;
}

bool projectRecordUsable(const CadObject& o, const ProjectHeader& h) {
  // This also keeps the smallest int32 away from the std::abs calls below, where it would
  // overflow.
  for (int32_t v : {o.x1, o.y1, o.x2, o.y2, o.x3, o.y3, o.radius, o.beginangle, o.endangle})
    if (v < -MAXDRAWINGUNITS || v > MAXDRAWINGUNITS) return false;
  // An arc turns at most twice round (a full circle is 0 to 1296000): the
  // drawing walks it degree by degree.
  constexpr int32_t twoturns = 2 * 1296000;
  // The limit is 2592000 either way and is itself allowed.
  if (o.kind == KindArc && (o.radius < 0 || std::abs(o.beginangle) > twoturns || std::abs(o.endangle) > twoturns))
    return false;
  for (double c : {o.coefa, o.coefb, o.coefc})
    if (!std::isfinite(c)) return false;
  // A tool wider than the work area is no tool of the machine.
  const double widest = std::max(h.workwidth, h.workheight);
  // Written as a negated range so that NaN, which fails both comparisons, is refused. With a work
  // area of 200 by 100, a diameter of 200 still passes.
  if (!(o.diameter >= 0.0 && o.diameter <= widest)) return false;
  return o.depth >= KEEPOUTDEPTH && o.depth <= MAXDRAWINGCM;
}

// A stop asked for by `each` still gives Read, so the caller must remember why it stopped. `bytes`
// is left untouched when the file can't be opened.
ProjectLines readProjectLines(const std::string& path, const std::function<bool(const std::string&)>& each,
                              long long* bytes) {
  TRACE("projectfile::readProjectLines");
  std::FILE* f = openTextFileForReading(path);
  if (!f) return ProjectLines::CannotOpen;
  ProjectLines result = ProjectLines::Read;
  const long long size = openFileSize(f);
  if (bytes) *bytes = size;
  if (size < 0) {
    result = ProjectLines::Damaged;
  } else if (size > MAXPROJECTBYTES) {
    result = ProjectLines::TooLarge;
  } else {
    std::string line;
    bool toolong = false;
    long long total = 0;
    while (readTextLine(f, line, &toolong)) {
      // A file that grows while it is read stops at the same bound.
      total += static_cast<long long>(line.size()) + 1;
      if (total > MAXPROJECTBYTES) {
        if (bytes) *bytes = total;
        result = ProjectLines::TooLarge;
        break;
      }
      if (!each(line)) break;
    }
    // A read error ends the loop just as the end of the file does, so it is asked for here.
    // TooLarge is kept if already set.
    if (result == ProjectLines::Read && (toolong || std::ferror(f))) result = ProjectLines::Damaged;
  }
  std::fclose(f);
  return result;
}

ProjectFileCheck checkProjectFile(const std::string& path, ProjectHeader& header, long long* bytes) {
  TRACE("projectfile::checkProjectFile");
  ProjectChecksumWalk checksum;
  ProjectSections sections;
  int64_t lineno = 0;
  bool recordsok = true, inrecords = true;
  const ProjectLines read = readProjectLines(path, [&](const std::string& line) {
    // The sum covers the header and markers as well, so each line goes in before the early return
    // below.
    checksum.line(line.c_str());
    const char* text = line.c_str();
    // The header has to be parsed before the records, whose tool diameter is measured against its
    // work area.
    if (lineno == 0) parseProjectHeaderLine(text, header);
    if (lineno++ < 2 || !inrecords) return true;
    const int32_t value = leadingInt(text);
    switch (sections.classify(value)) {
      case ProjectSections::Line::ObjectRecord:
      case ProjectSections::Line::RoutRecord: {
        // The usability test looks at all coordinates, also those the kind does not store, so
        // nothing of the previous line may remain.
        CadObject rec = emptyobject;
        parseProjectRecordLine(text, value, rec);
        if (!projectRecordUsable(rec, header)) recordsok = false;
        break;
      }
      case ProjectSections::Line::Link:
      // Records are over, but reading goes on: the checksum still needs the links, the end marker
      // and the trailer.
      case ProjectSections::Line::End: inrecords = false; break;
      case ProjectSections::Line::Other: break;
    }
    // One bad record settles the result as Damaged, so the rest need not be read.
    return recordsok;
  }, bytes);
  if (read == ProjectLines::CannotOpen) return ProjectFileCheck::CannotOpen;
  if (read == ProjectLines::TooLarge) return ProjectFileCheck::TooLarge;
  int32_t sum = 0;
  // The order matters: sum() must fill `sum` before it is compared with the stored value.
  if (read == ProjectLines::Damaged || lineno == 0 || !recordsok || !checksum.sum(sum) || sum != checksum.stored() ||
      !projectHeaderSizesValid(header))
    return ProjectFileCheck::Damaged;
  return ProjectFileCheck::Usable;
}

namespace {
// Drops from the rout list the elements that only objects left out of the
// drawing link to (`leftoutlinks` marks them), closes the gaps and renumbers
// the links of the `linked` objects read, so that every element kept belongs
// to an object of the drawing.
int32_t dropRoutsOfObjectsLeftOut(std::vector<uint8_t>& leftoutlinks, int32_t routcount, int32_t linked) {
  // Example: of four elements, 1 and 2 are marked, but a kept object links to 2. Its mark is
  // cleared, only 1 goes, links 2 and 3 become 1 and 2, and the result is 3. Elements without any
  // link carry no mark and stay.
  TRACE("projectfile::dropRoutsOfObjectsLeftOut");
  for (int32_t i = 0; i < linked; ++i)
    if (routedobj[i]) leftoutlinks[routindex[i]] = 0;
  std::vector<int32_t> renumbered(static_cast<size_t>(routcount), -1);
  int32_t kept = 0;
  for (int32_t k = 0; k < routcount; ++k) {
    if (leftoutlinks[k]) continue;
    renumbered[k] = kept;
    // `kept` never passes k, so no element is overwritten before it has been copied.
    routs[kept++] = routs[k];
  }
  std::fill(routs + kept, routs + routcount, emptyobject);
  for (int32_t i = 0; i < linked; ++i)
    if (routedobj[i]) routindex[i] = renumbered[routindex[i]];
  return kept;
}
}  // namespace

// objnum and tracecnt are not reset here: a file with no records of a section leaves that count as
// the caller set it. The header is handed back, not applied, and the file stays open.
ProjectReadReport TForm_Quorvik::readProjectFile(std::FILE* f, ProjectHeader& header) {
  TRACE("TForm_Quorvik::readProjectFile");
  ProjectReadReport report;
  std::string line;
  if (!readTextLine(f, line)) return report;
  report.header = true;
  parseProjectHeaderLine(line.c_str(), header);
  // The second line is the object section marker; it is not looked at.
  if (!readTextLine(f, line)) return report;

  ProjectSections sections;
  int32_t objectindex = 0, routindexnext = 0, link = 0;
  // The rout elements linked from beyond the objects the drawing took.
  std::vector<uint8_t> leftoutlinks;
  bool reading = true;
  while (reading && readTextLine(f, line)) {
    const char* text = line.c_str();
    const int32_t value = leadingInt(text);
    switch (sections.classify(value)) {
      case ProjectSections::Line::ObjectRecord:
        ++report.objectsinfile;
        // The break leaves the switch, not the loop, so the remaining records are still counted
        // for the report.
        if (objectindex >= MAXOBJECTS) {
          ++report.objectsleftout;
          break;
        }
        parseProjectRecordLine(text, value, objects[objectindex]);
        objnum = ++objectindex;
        break;
      case ProjectSections::Line::RoutRecord:
        ++report.routsinfile;
        if (routindexnext >= MAXOBJECTS) break;
        parseProjectRecordLine(text, value, routs[routindexnext]);
        tracecnt = ++routindexnext;
        break;
      case ProjectSections::Line::Link:
        ++report.linksinfile;
        if (link >= MAXOBJECTS) {
          ++report.linksleftout;
          if (value >= 0 && value < routindexnext) {
            // All rout records come before the links, so routindexnext is final here and the marks
            // cover every element read.
            if (leftoutlinks.empty()) leftoutlinks.assign(static_cast<size_t>(routindexnext), 0);
            leftoutlinks[value] = 1;
          }
          break;
        }
        if (value >= 0 && value < MAXOBJECTS && value < tracecnt) {
          routedobj[link] = 1;
          routindex[link] = value;
        } else {
          // A link to a rout element the file does not hold would leave the
          // object pointing at an empty slot: it stays unrouted.
          if (value >= 0 && value < MAXOBJECTS) ++report.linksrejected;
          // routindex keeps its old value, which has no meaning while routedobj is 0.
          routedobj[link] = 0;
        }
        ++link;
        break;
      case ProjectSections::Line::End: reading = false; break;
      case ProjectSections::Line::Other: break;
    }
  }
  if (!leftoutlinks.empty()) tracecnt = routindexnext = dropRoutsOfObjectsLeftOut(leftoutlinks, routindexnext, link);
  // This covers elements that found no room and those just dropped: 10 in the file and 8 kept
  // gives 2.
  report.routsleftout = report.routsinfile - routindexnext;
  return report;
}
