/*
 * Turns a character and a font code into the path of its glyph drawing and into its advance width.
 * Paths are joined from the install folder, a folder chosen by the whole font code and a name made
 * from the character number. Widths come from two tables and one switch, with 3.65 cm as the
 * fallback. Both halves share the same test for printable characters, which also keeps the table
 * index in range.
 */
#include "dialogs/glyphs.h"

#include "app/calltrace.h"

namespace {
// Advance widths by character code 32 to 126; 0 marks "no entry".
constexpr double outlineWidths[95] = {
    0.76235, 0.5862,  0.5862,  1.23102, 1.1724,  1.1724,  1.52412, 0.70344,                             // 32-39
    0.82068, 0.82068, 0.93792, 1.52412, 0.46896, 1.52412, 0.5862,  1.1724,  1.1724,  1.1724,            // 40-49
    1.1724,  1.1724,  1.1724,  1.1724,  1.1724,  1.1724,  1.1724,  1.1724,  0.5862,  0.5862,            // 50-59
    1.40688, 1.52412, 1.40688, 1.05516, 1.28964, 1.05516, 1.23102, 1.23102, 1.23102, 1.11378,           // 60-69
    1.05516, 1.23102, 1.28964, 0.46896, 0.93792, 1.23102, 0.99654, 1.40688, 1.28964, 1.28964,           // 70-79
    1.23102, 1.28964, 1.23102, 1.1724,  0.93792, 1.28964, 1.05516, 1.40688, 1.1724,  1.05516,           // 80-89
    1.1724,  0.82068, 1.1724,  0,       1.28964, 1.7586,  0.70344, 1.11378, 1.11378, 1.05516,           // 90-99
    1.11378, 1.05516, 0.70344, 1.11378, 1.11378, 0.46896, 0.5862,  0.99654, 0.46896, 1.7586,            // 100-109
    1.11378, 1.11378, 1.11378, 1.11378, 0.76206, 0.99654, 0.70344, 1.11378, 0.93792, 1.28964,           // 110-119
    0.99654, 0.93792, 0.99654, 0.82068, 0.46896, 0.82068, 1.52412};                                     // 120-126
// Indexed by character code minus 32, like the table above: 'A' is 65, so its entry is number 33,
// 2.31422, which equals the base width of Sans in glyphFonts.
constexpr double sansWidths[95] = {
    1.27247, 1.33191, 1.5554,  2.77072, 2.153,   3.64384, 2.46063, 0.91034,                             // 32-39
    1.53793, 1.53793, 2.15318, 2.77072, 1.23278, 1.53776, 1.23278, 1.53793, 2.153,   2.153,             // 40-49
    2.153,   2.15318, 2.153,   2.153,   2.153,   2.153,   2.153,   2.153,   1.53793, 1.53793,           // 50-59
    2.77072, 2.77054, 2.77054, 1.84556, 3.38596, 2.31422, 2.32163, 2.36379, 2.60932, 2.14066,           // 60-69
    1.94469, 2.62431, 2.54494, 1.42628, 1.5404,  2.3465,  1.88507, 2.85256, 2.53242, 2.664,             // 70-79
    2.04135, 2.664,   2.35391, 2.31422, 2.08598, 2.47791, 2.3144,  3.34874, 2.31916, 2.08351,           // 80-89
    2.31916, 1.53793, 1.53793, 0,       2.77072, 2.153,   2.153,   2.03394, 2.10838, 1.76371,           // 90-99
    2.10838, 2.01665, 1.19063, 2.09109, 2.14313, 0.93028, 1.16575, 2.00431, 0.93028, 3.29406,           // 100-109
    2.14313, 2.05387, 2.10838, 2.10838, 1.44604, 1.76354, 1.33456, 2.14313, 2.00413, 2.77072,           // 110-119
    2.00431, 2.00413, 1.77853, 2.14806, 1.53793, 2.14806, 2.77072};                                     // 120-126

// Widths before the factor of 1.14387 that glyphAdvanceCm applies; callers must add it themselves.
double blockWidth(int32_t c) {
  if (c == 32) return 1.5;
  if ((c >= 48 && c <= 57) || c == 91 || c == 92 || c == 94) return 3.04;
  switch (c) {
    case 67: case 68: case 72: case 78: case 82: case 85: return 3.94;
    case 69: case 75: case 80: case 83: case 88: return 3.64;
    case 70: case 84: case 90: return 3.34;
    case 71: case 79: return 4.25;
    case 73: return 1.52;
    case 74: return 2.73;
    case 76: return 3.03;
    case 77: return 4.55;
    case 81: return 4.24;
    case 87: return 5.15;
    default: return 3.65;  // A, B, V, Y and every character not listed
  }
}

// Negative codes, from bytes read as signed, fail here too. Any code that passes gives a table
// index from 0 to 94.
bool printable(int32_t c) { return c >= 32 && c <= 126; }
}  // namespace

// The routing bits count, not just the font number: 0 is the Outline folder, but 64 and 128, the
// same font routed, use the common folder. Block keeps its own folder at 66 but not at 130.
std::string glyphFolder(uint8_t code) {
  TRACE("glyphFolder");
  switch (code) {
    case 0: return "/library/Outline";
    case 1: return "/library/Sans";
    case 2: case 66: return "/library/Block";
    case 3: case 4: case 64: case 65: case 67: case 68:
    case 128: case 129: case 130: case 131: case 132: return "/library";
    default: return "";
  }
}

std::string glyphFileName(int32_t c) {
  return printable(c) ? "/chr" + std::to_string(c) + ".cad" : std::string();
}

// An unusable part is simply left out, so the result may not name a glyph. With no install folder,
// 'A' in code 0 gives "./library/Outline/chr65.cad"; in code 5 it gives "./chr65.cad".
std::string glyphPath(const std::string& installfolder, int32_t c, uint8_t code) {
  TRACE("glyphPath");
  return (installfolder.empty() ? std::string(".") : installfolder) + glyphFolder(code) + glyphFileName(c);
}

// Routed codes share the widths of their plain font. Codes for Roman and Custom reach the default
// case and advance by 3.65 for every character, as does code 93 in Outline and Sans, whose table
// entry is 0.
double glyphAdvanceCm(int32_t c, uint8_t code) {
  double w = 3.65;
  const bool entry = printable(c);
  switch (code) {
    case 0: case 64: case 128:
      if (entry && outlineWidths[c - 32] != 0) w = outlineWidths[c - 32];
      break;
    case 1: case 65: case 129:
      if (entry && sansWidths[c - 32] != 0) w = sansWidths[c - 32];
      break;
    case 2: case 66: case 130:
      if (entry) w = blockWidth(c);
      // The factor also scales the fallback: 'A' gives 3.65 * 1.14387 = 4.17513, the base width of
      // Block, and so does an unprintable character.
      w *= 1.14387;
      break;
    default:
      break;
  }
  return w;
}
