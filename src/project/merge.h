#pragma once
// The pieces of a merge that the tests reach on their own: reading a project
// file's records and links, transforming a record for an append, and
// inserting the read file at the end or in front of the workspace.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/cadobject.h"

class TForm_Quorvik;

struct MergeFile {
  std::vector<CadObject> objects, routs;  // as the file gives them
  std::vector<int32_t> links;             // one entry per object, file numbering
  // The records the file holds, those past the store's capacity included.
  int32_t objectsinfile = 0, routsinfile = 0;
};

// Reads a project file from its start: objects, then (unless objectsonly)
// rout elements and links, up to the end marker or the end of the file.
// Lines that are no record or marker are skipped.
void readMergeFile(std::FILE* f, MergeFile& m, bool objectsonly);
// Scales a record by f about the origin, then moves it by (dx, dy); every
// coordinate rounds half away from zero. Parabolas keep their shape.
void transformMergeRecord(CadObject& o, double f, int32_t dx, int32_t dy);
// Adds the file at the end of the workspace or in front of it, the links
// renumbered onto the rout elements they named; the new objects are the
// only ones marked selected among those inserted. Refused whole, with the
// capacity message unless quiet, when the objects or the rout elements would
// not fit.
bool insertMergeFile(TForm_Quorvik& form, const MergeFile& m, bool infront, int32_t& routsinserted,
                     bool quiet = false);
