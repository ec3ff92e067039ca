#pragma once
// The project file (.cad): one header line, the drawing objects, the rout
// list, the link of each object to its rout element, an end marker and a
// checksum trailer. Plain text, numbers with a decimal point whatever the
// locale.
#include <cstdint>
#include <functional>
#include <string>

#include "app/cadobject.h"
#include "app/objectstore.h"

// The seventh header field of every project file.
extern int32_t projectstamp;

constexpr int32_t OBJECTSECTIONMARKER = 1111111;
constexpr int32_t ROUTSECTIONMARKER = 7777777;
constexpr int32_t ROUTLINKMARKER = 8888888;
constexpr int32_t ENDMARKER = 9999999;

// The header fields a reader hands on (the stamp and cost table id are not read).
struct ProjectHeader {
  int32_t materialkind = 0;
  double thickness = 0.0;
  int32_t colourindex = 0;
  double workwidth = 0.0;   // cm
  double workheight = 0.0;  // cm
  int32_t smoothedges = 0;
};

// What a read had to leave out; the caller tells the user.
struct ProjectReadReport {
  bool header = false;            // the file had a header line
  // Lines of each section the file holds, and how many of them found no
  // room (the store holds MAXOBJECTS of each). The rout elements left out
  // include those of objects left out: the drawing has nothing to link them to.
  int32_t objectsinfile = 0, routsinfile = 0, linksinfile = 0;
  int32_t objectsleftout = 0, routsleftout = 0, linksleftout = 0;
  int32_t linksrejected = 0;      // links to rout elements the file does not have
  // The drawing holds all of the file: saving it gives the file back.
  bool whole() const { return objectsleftout == 0 && routsleftout == 0 && linksleftout == 0; }
};

class TForm_Quorvik;

// The file's text from the header to the end marker line, of the drawing
// and rout list of the form; the checksum trailer is not part of it.
std::string projectFileText(const TForm_Quorvik& f);
// One object or rout line, with its line break, appended to `out`; nothing
// for a record that is no drawable kind.
void appendProjectRecordLine(std::string& out, const CadObject& rec);
// Reads the fields of an object or rout line into `rec` by its kind (2 to 6).
// Fields the kind does not store keep their value; missing fields read as 0.
void parseProjectRecordLine(const char* line, int32_t kind, CadObject& rec);
// The first six fields of a header line; missing fields read as 0.
void parseProjectHeaderLine(const char* line, ProjectHeader& header);
// A guard against endless input, not a test of the file: a file that fills
// every section of the store with the longest lines (parabolas with
// twenty-decimal coefficients) stays well below it, and a larger file that is
// well formed is read as far as the store holds it.
constexpr long long MAXPROJECTBYTES = 256LL << 20;

// Sizes a drawing can have: finite, the work area above 0 and the thickness
// not negative, all within 100000 cm.
bool projectHeaderSizesValid(const ProjectHeader& header);
// Values an object or rout record of a usable file holds: coordinates within
// the drawing's reach, arcs of a radius not below 0 and angles within two
// turns, finite coefficients, a tool from 0 to the larger side
// of the work area and a depth from the keep-out mark to 100000 cm.
bool projectRecordUsable(const CadObject& rec, const ProjectHeader& header);

// The sections after the first two lines, by the leading number of each
// line: records until the rout marker, rout records until the link marker,
// then links until the end marker. Other lines are skipped.
class ProjectSections {
 public:
  enum class Line { ObjectRecord, RoutRecord, Link, Other, End };
  Line classify(int32_t value);

 private:
  enum class Section { Objects, Routs, Links } section_ = Section::Objects;
};

// Feeds the lines of a project file to `each` until it returns false. The
// file must be a regular file (CannotOpen otherwise) of at most
// MAXPROJECTBYTES (TooLarge otherwise, with its size, or the bytes read once
// it grew past the limit, in `bytes`) with no line beyond MAXTEXTLINE
// (Damaged otherwise).
enum class ProjectLines { Read, CannotOpen, Damaged, TooLarge };
ProjectLines readProjectLines(const std::string& path, const std::function<bool(const std::string&)>& each,
                              long long* bytes = nullptr);

// Whether a file can be opened as a project: before anything of the
// workspace is given up, the file is read once with bounded lines for its
// checksum, its header and the values of its records. A file beyond the
// size limit is TooLarge, with its size in `bytes`.
enum class ProjectFileCheck { Usable, CannotOpen, Damaged, TooLarge };
ProjectFileCheck checkProjectFile(const std::string& path, ProjectHeader& header, long long* bytes = nullptr);

// The checksum fed line by line (lines as the readers split them).
class ProjectChecksumWalk {
 public:
  void line(const char* text);
  // The sum, once the end marker was summed with nothing but numbers before.
  bool sum(int32_t& value) const;
  // The leading number of the line after the first one that starts with the
  // end marker; 0 when there is none.
  int32_t stored() const { return stored_; }
  // Nothing after the trailer line changes the walk.
  bool complete() const { return (storedseen_ && !summing_) || bad_; }

 private:
  long double acc_ = 0.0L;
  bool summing_ = true, bad_ = false, markerseen_ = false, storedseen_ = false;
  int32_t stored_ = 0;
};

// The checksum of a file: the sum of its numbers up to and including the end
// marker, truncated toward zero and wrapped into 32 bits. False when the file
// can't be read, has no end marker or holds a token that is no number before it.
bool projectChecksum(const std::string& path, int32_t& sum);
// The checksum of a text already in memory, by the same rules.
bool projectChecksumOfText(const char* text, int32_t& sum);
// Maps a truncated sum onto the 32-bit trailer value (modulo 2^32).
int32_t wrapChecksum(long double truncatedsum);
