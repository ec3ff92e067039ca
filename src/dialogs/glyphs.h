#pragma once
// The fonts of the text wizard: each character is a small project file of
// its own (a glyph drawing) in a folder of the install folder's library,
// and the characters of a text stand side by side at fixed advance widths.
// Plain C++: the library generator uses the same tables.
#include <cstdint>
#include <string>

struct GlyphFont {
  int number;         // font number, bits 0 to 5 of the font code
  const char* name;   // caption of its radio button
  double baseheight;  // cm at 100 %
  double basewidth;   // cm at 100 %
};
inline constexpr GlyphFont glyphFonts[] = {
    {0, "Outline", 1.4, 1.05516}, {1, "Sans", 2.54, 2.31422}, {2, "Block", 4.38591, 4.17513},
    {3, "Roman", 6, 4},           {4, "Custom", 6, 4},
};

// Routing bits of a font code.
inline constexpr uint8_t FONTROUTEDUP = 64, FONTROUTEDDOWN = 128;

// The folder of a font code below the install folder ("/library/Outline"),
// or "" for a code that has none.
std::string glyphFolder(uint8_t fontcode);
// "/chr65.cad" for 'A'; "" outside 32 to 126 (the byte read as signed).
std::string glyphFileName(int32_t character);
// Root ("." when the install folder is unknown), folder and file name.
std::string glyphPath(const std::string& installfolder, int32_t character, uint8_t fontcode);
// The advance of a character in cm at 100 %.
double glyphAdvanceCm(int32_t character, uint8_t fontcode);
