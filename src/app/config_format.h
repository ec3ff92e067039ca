#pragma once
// The layout of config.txt, shared by its reader and its writer: 52 lines at
// fixed positions, each a value, a run of blanks, "//" and a comment; and
// the ranges the reader takes back, so that what is saved is what returns.
#include <string>

enum class ConfigValue {
  Integer,   // "%d"
  Decimal,   // "%f", six decimals
  Depth,     // "%f", or the integer -1 when the depth is linked to the material
  Reserved,  // always "0"; the reader skips it
};

struct ConfigLineFormat {
  ConfigValue kind;
  int blanks;           // between the value and "//"
  const char* comment;  // after "//"
};

constexpr int kConfigLines = 52;
extern const ConfigLineFormat kConfigFormat[kConfigLines];

// The reader takes lines of at most this many characters whole.
constexpr size_t kConfigLineLimit = 254;
// The largest size a "%f" value of the file is written with, so that every
// line stays within kConfigLineLimit.
constexpr double kConfigValueLimit = 1.0e9;

// Ranges the reader takes back (centimetres).
constexpr double kConfigToolMinCm = 0.00254, kConfigToolMaxCm = 25.4;  // tool diameter, both included
constexpr double kConfigHoldMaxCm = 2.54;                               // hold distance, excluded
constexpr int kConfigScrollMin = 1, kConfigScrollMax = 100;             // scroll increment

// Line k (1 to 52) with its value text: value, blanks, "//", comment, LF.
std::string configLine(int k, const std::string& value);
// Value texts as the file writes them, bounded by kConfigValueLimit.
std::string configDecimal(double v);
std::string configInteger(long long v);

// On a lathe, the finishing slots linked to the material hold no lathe
// value: the lathe's finishing is then two passes of half a millimetre (a
// 1 mm allowance, all of it cut), wherever it is shown.
constexpr double kLatheLinkedFinishDepthCm = 0.05;
constexpr double kLatheLinkedFinishPasses = 2.0;
