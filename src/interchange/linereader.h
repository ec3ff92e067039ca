#pragma once
// Line reading for the outside files the interchange commands take: one read
// gives at most 254 characters with the line end, so a longer line arrives in
// pieces and no line of a hostile file can make the reader grow. A CRLF line
// end reads as LF.
#include <cstdint>
#include <cstdio>
#include <string>

constexpr int PIECELENGTH = 254;

// Reads the next piece into `line` (with its "\n" when the piece ends the
// line). False at end of file.
bool readPiece(std::FILE* f, std::string& line);

// A decimal number read from the first character that is one of
// "-+.0123456789" (0 when nothing converts or the value is not finite).
double valueFrom(const std::string& s);
// The same for an integer, saturating at the 32-bit range.
int32_t intValueFrom(const std::string& s);
// A double kept inside what a 32-bit coordinate can hold (NaN gives 0).
int32_t clampToInt32(long double v);
// Saturating sum for coordinates moved by an offset.
int32_t addSaturated(int64_t a, int64_t b);
