#pragma once
// Reading a DXF text file into drawing objects: the header variables that
// give the unit, the entities that have a counterpart in the store (lines,
// points, circles, arcs, ellipses, polylines with their bulges, splines), and
// the placement of the drawing, mirrored top to bottom, at the margin of the
// work area. The file is read as group-code/value pairs, so a value that
// looks like a code is never taken for one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A value that names something (a section, an entity, a header variable):
// the name alone, or followed by a blank; case is ignored.
bool dxfKeyword(std::string_view value, const char* name);
// The group code of a code line: an integer alone on its line, blanks
// around it allowed. INT_MIN when the line holds no code.
int dxfCodeOf(std::string_view line);
inline bool dxfCode(std::string_view line, int code) { return dxfCodeOf(line) == code; }

// The unit the coordinates of the file were read in.
enum class DxfUnit { Millimetre, Centimetre, Metre, Inch };

// How many entities of one kind (the DXF name, in capitals).
struct DxfKindCount {
  std::string kind;
  int32_t count = 0;
};

struct DxfImportOutcome {
  bool measurementseen = false;  // the file said which unit it uses ($MEASUREMENT)
  bool unitdeclared = false;     // ... or $INSUNITS did
  bool inches = false;
  DxfUnit unit = DxfUnit::Millimetre;
  bool storefull = false;        // the drawing was cut short at the store's capacity
  int64_t width = 0, height = 0; // drawing size with its margins, MachineUnit
  std::vector<DxfKindCount> read;      // entities turned into objects, by kind
  std::vector<DxfKindCount> leftout;   // entities this program does not read, by kind
  // Entities that found the drawing full before their first object, by
  // kind, and the objects that found no room (those of entities cut short
  // included).
  std::vector<DxfKindCount> fullleftout;
  int64_t objectsleftout = 0;
  // Places where a piece too short to store, left out, lay among the ends
  // of three or more outlines and the file did not say which of them run
  // on through it: their ends were left as the file puts them. How many,
  // and where the first lies in the file's own numbers.
  int64_t unjoinedcuts = 0;
  double unjoinedx = 0, unjoinedy = 0;
};

// Reads the open file to its end into the emptied store, then places the
// drawing. The caller repaints.
DxfImportOutcome readDxfFile(std::FILE* f);
// The same over text already in memory.
DxfImportOutcome readDxfText(const std::string& text);
