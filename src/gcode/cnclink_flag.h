#pragma once
// Set while the companion CNC control program holds the current project
// path; every command that changes the project file clears it, so that the
// next hand-over sends the path again.
#include <cstdint>

extern uint8_t cnclinkpathsent;
