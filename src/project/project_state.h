#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/close_action.h"

class TComponent;
class TextWriter;
struct ProjectHeader;
struct ProjectReadReport;
enum class ProjectFileCheck;

// Who asks to save the workspace before it is replaced or the program ends;
// each asks with its own texts.
enum class SavePromptVariant : int { Open = 0, New = 1, Exit = 2, WindowClose = 3 };

// Where a block to be placed comes from: a project file merged at the
// places its file gives, or a text or symbol from the library, whose place
// in its file means nothing to the drawing.
enum class MergedBlock : int { FromFile = 0, FromLibrary = 1 };

struct ProjectState {
  // The drawing and rout list counts kept while the open dialog previews
  // other files in the live arrays.
  int32_t scratchobjnum = 0;
  int32_t scratchtracecnt = 0;
};
