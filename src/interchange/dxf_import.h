#pragma once
// Reading a DXF text file into drawing objects: the header variables that
// give the unit, the entities that have a counterpart in the store (lines,
// points, circles, arcs, ellipses, polylines, splines), and the placement of
// the drawing, mirrored top to bottom, at the margin of the work area.
#include <cstdint>
#include <cstdio>
#include <string>

// Tests of one line as the reader sees it (the text keeps its "\n").
// A name alone on its line, or followed by a blank; case is ignored.
bool dxfKeyword(const std::string& s, const char* name);
// A group code (0 to 99) alone on its line or followed by a blank, after
// leading blanks.
bool dxfCode(const std::string& s, int code);

struct DxfImportOutcome {
  bool measurementseen = false;  // the file said which unit it uses
  bool inches = false;
  bool storefull = false;        // the drawing was cut short at the store's capacity
  int64_t width = 0, height = 0; // drawing size with its margins, MachineUnit
};

// Reads the open file to its end into the emptied store, drawing each
// object as it is made, then places the drawing.
DxfImportOutcome readDxfFile(std::FILE* f);
