#pragma once
// The tables of the carving walk: which corners of a column lie inside a
// cut, the cut code that names them, the sides the boundary crosses, and
// the polygon of the material an earlier cut left in a column.
#include <cstdint>

enum class CrossRoutine : uint8_t { Corner, Across, Along };  // cubeinterdef, cubehorinterdef, cubeverinterdef

struct CutCase {
  int32_t sides;         // edge pair handed to the crossing routine
  CrossRoutine routine;
  uint8_t entry, exit;   // nearpt slots of the boundary's entry and exit
  uint8_t inside;        // corners inside the cut: bit k for corner c(k)
};

// Indexed by cut code 1-12 (0 unused). The boundary runs with the cut on its
// left; the walk leaves across the exit point's side.
inline constexpr CutCase kCutCases[13] = {
    {0, CrossRoutine::Corner, 0, 0, 0},
    {34, CrossRoutine::Corner, 2, 3, 0b0111},  {41, CrossRoutine::Corner, 3, 0, 0b1110},
    {12, CrossRoutine::Corner, 0, 1, 0b1101},  {23, CrossRoutine::Corner, 1, 2, 0b1011},
    {42, CrossRoutine::Across, 1, 3, 0b0011},  {13, CrossRoutine::Along, 2, 0, 0b0110},
    {42, CrossRoutine::Across, 3, 1, 0b1100},  {13, CrossRoutine::Along, 0, 2, 0b1001},
    {41, CrossRoutine::Corner, 0, 3, 0b0001},  {12, CrossRoutine::Corner, 1, 0, 0b0010},
    {23, CrossRoutine::Corner, 2, 1, 0b0100},  {34, CrossRoutine::Corner, 3, 2, 0b1000},
};

// The column across the side of crossing slot 0-3: (dx, dy).
inline constexpr int32_t kExitStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// The cut code of a set of inside corners: the first row, in code order,
// whose corners are all inside; 0 when no corner is inside. Two opposite
// corners take the one-corner code of the first of them, four corners 1.
inline int cutCaseOf(unsigned inside) {
  for (int code = 1; code <= 12; ++code)
    if ((inside & kCutCases[code].inside) == kCutCases[code].inside) return code;
  return 0;
}
inline unsigned cutCaseMask(int code) { return code >= 1 && code <= 12 ? kCutCases[code].inside : 0u; }

// Both ends of a new chord lie in the material an earlier cut left: the new
// cut stands alone when it takes every corner the earlier one took (its
// material corners are among the earlier material corners); otherwise the
// column is emptied.
inline bool keepsColumn(int oldcode, int newcode) {
  const unsigned o = cutCaseMask(oldcode), n = cutCaseMask(newcode);
  return o != 0 && n != 0 && (n & o) == o;
}

// Slot of the new chord that starts (entry only in the material) or ends
// (exit only) the bent boundary of a doubly cut column; -1 when either code
// is no chord code.
inline int bentStartSlot(int oldcode, int newcode) {
  return cutCaseMask(oldcode) && cutCaseMask(newcode) ? kCutCases[newcode].entry : -1;
}
inline int bentEndSlot(int oldcode, int newcode) {
  return cutCaseMask(oldcode) && cutCaseMask(newcode) ? kCutCases[newcode].exit : -1;
}

// The material polygon of an earlier cut: column corners 0-3 and the
// earlier chord's entry and exit, in order.
constexpr int VERTEX_OLDENTRY = 4;
constexpr int VERTEX_OLDEXIT = 5;
struct MaterialPolygon {
  int count;
  int vertex[5];
};
inline constexpr MaterialPolygon kMaterialPolygons[13] = {
    {0, {}},
    {3, {3, 4, 5}},       {3, {0, 4, 5}},       {3, {1, 4, 5}},       {3, {2, 4, 5}},
    {4, {2, 4, 5, 3}},    {4, {0, 3, 4, 5}},    {4, {1, 0, 4, 5}},    {4, {2, 1, 4, 5}},
    {5, {2, 1, 4, 5, 3}}, {5, {0, 3, 2, 4, 5}}, {5, {0, 3, 4, 5, 1}}, {5, {0, 4, 5, 2, 1}},
};
