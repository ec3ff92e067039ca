#pragma once
// The project file (.cad): one header line, the drawing objects, the rout
// list, the link of each object to its rout element, an end marker and a
// checksum trailer. Plain text, numbers with a decimal point whatever the
// locale.
#include <cstdint>
#include <string>

#include "app/cadobject.h"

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
  bool objectsfull = false;       // more object lines than the store holds
  bool routsfull = false;         // more rout lines than the rout list holds
  bool linksfull = false;         // more link lines than there are objects slots
  int32_t linksrejected = 0;      // links to rout elements the file does not have
};

// One object or rout line, with its line break, appended to `out`; nothing
// for a record that is no drawable kind.
void appendProjectRecordLine(std::string& out, const CadObject& rec);
// Reads the fields of an object or rout line into `rec` by its kind (2 to 6).
// Fields the kind does not store keep their value; missing fields read as 0.
void parseProjectRecordLine(const char* line, int32_t kind, CadObject& rec);
// The first six fields of a header line; missing fields read as 0.
void parseProjectHeaderLine(const char* line, ProjectHeader& header);
// Sizes a drawing can have: finite, the work area above 0 and the thickness
// not negative, all within 100000 cm.
bool projectHeaderSizesValid(const ProjectHeader& header);
// Reads just the header line of a file; false when there is none.
bool readProjectHeaderOnly(const std::string& path, ProjectHeader& header);

// The checksum of a file: the sum of its numbers up to and including the end
// marker, truncated toward zero and wrapped into 32 bits. False when the file
// can't be read, has no end marker or holds a token that is no number before it.
bool projectChecksum(const std::string& path, int32_t& sum);
// The checksum of a text already in memory, by the same rules.
bool projectChecksumOfText(const char* text, int32_t& sum);
// Maps a truncated sum onto the 32-bit trailer value (modulo 2^32).
int32_t wrapChecksum(long double truncatedsum);
