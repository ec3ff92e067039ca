#pragma once
// The layout of config.txt, shared by its reader and its writer: 56 lines at
// fixed positions, each a value, a run of blanks, "//" and a comment; and
// the ranges the reader takes back, so that what is saved is what returns.
// Lines 53 to 56 hold the lathe's own depths; a file written before them
// ends at line 52, and the lathe then takes the depths milling has.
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

constexpr int kConfigLines = 56;
constexpr int kConfigFirstLatheLine = 53;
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
// 1 mm allowance, all of it cut), wherever it is shown. Linked, its
// roughing takes 4 mm a pass, as milling's does.
constexpr double kLatheLinkedFinishDepthCm = 0.05;
constexpr double kLatheLinkedFinishPasses = 2.0;
constexpr double kLatheLinkedRoughDepthCm = 0.4;
// The lathe's number of finishing passes: a whole number up to this.
constexpr int kLatheMostFinishPasses = 100;
// A number taken as a count of finishing passes: rounded to a whole number
// within 0 to kLatheMostFinishPasses.
double latheWholePasses(double v);
