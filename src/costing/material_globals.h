#pragma once
// The material of the current project: set by the material dialogs and by
// the project readers, written into every project header.
#include <cstdint>
#include <string>

extern int32_t matkind;    // MaterialKind: 1 plastic, 2 aluminium 6061, 3 plywood, 4 other, 5 aluminium 2024
extern double matthick;    // thickness, cm
extern int32_t matcolour;  // ColourIndex 1 to 12 for plastic, -1 otherwise
extern std::string matname, matcolourname, matthickcmtext, matthickintext;
