/*
 * Builds the text of config.txt one line at a time: a constant table gives the blanks and comment
 * belonging to each position, and configLine joins them to a value text. That text comes from
 * configDecimal or configInteger, and the caller has to choose between them, because configLine
 * never looks at the kind in the table. Position is the only key a line has, so inserting or
 * moving a row shifts the meaning of the rows after it. latheWholePasses stands apart from the
 * text work and brings a number into the range of finishing passes. Nothing here keeps state
 * between calls.
 */
#include "app/config_format.h"

#include <cmath>
#include <cstdio>

#include "app/numbers.h"

// clang-format off
const ConfigLineFormat kConfigFormat[kConfigLines] = {
    {ConfigValue::Integer, 9, "language selection : 0=english     , 1=french        , 2=spanish"},
    {ConfigValue::Integer, 9, "units selection    : 0=metric(cm)  , 1=imperial(in)"},
    {ConfigValue::Decimal, 7, "tolerance in degres for continuous routing of adjacent object (note : enter -1 for no continuous routing)"},
    {ConfigValue::Decimal, 6, "maximum distance between two rout objects for holding z-axis at next cutting depth (note value in selected unit, -1 for not holding z axis)"},
    {ConfigValue::Decimal, 6, "drill diameter in selected unit, size 1 ,2 , custom: 0.3175cm or 0.125\", 0.47625cm or 0.1875\", custom cm or in"},
    {ConfigValue::Depth, 7, "depth of single cut, -1 to use depth of single cut linked to material"},
    {ConfigValue::Depth, 7, "depth of cut, -1 to use depth of cut linked to material"},
    {ConfigValue::Decimal, 6, "clearance to material in selected unit (used during g-code export)"},
    {ConfigValue::Integer, 9, "1st rout location (used during g-code export) : 1=Machine Home (x=0,y=0) Location, 2=Quorvik Rout XY Location"},
    {ConfigValue::Decimal, 6, "Rapid Move Rate in selected unit/min (-1 use Rapid Move Rate Defined in Machine Controller)"},
    {ConfigValue::Decimal, 6, "Cutting Move Rate in selected unit/min (-1 use Cutting Move Rate Defined in Machine Controller)"},
    {ConfigValue::Decimal, 6, "down Cut Rate in selected unit/min (-1 use Down Cut Rate Defined in Machine Controller)"},
    {ConfigValue::Integer, 9, "Invert x with y axis when generating g-code (0=xy axis \"same as Quorvik\", 1=x is inverted with y \"right hand axis system\")"},
    {ConfigValue::Integer, 9, "Issue feed rate Fx.xx command (0=feed rate is never issued \"feed rate is determined by controller, 1=issue feed rate for G00, G01, G02, and G03 commands)"},
    {ConfigValue::Integer, 9, "Issue g-code exact path (G61) and path blending (G64) commands (0=G61 and G64 commands are never issued, 1=G61 and G64 commands are issued)"},
    {ConfigValue::Integer, 9, "g-code group 01 command style for g-code generation (0=g-code command for group 01 are : G00 , G01 , G02 , G03 | 1=g-code command for group 01 are : G0 , G1 , G2 , G3)"},
    {ConfigValue::Integer, 9, "Cutting Tool z-axis Origin Definition for g-code export (0=Cutting Tool z-axis origin is defined at the Clearance Height | 1=Cutting Tool z-axis origin is defined at the Work Surface)"},
    {ConfigValue::Integer, 9, "issue g-code line number (e.g. N100) before g-code command (0=g-code line number is not issued | 1=g-code line number is issued)"},
    {ConfigValue::Integer, 6, "cnc lathe spindle rpm"},
    {ConfigValue::Integer, 9, "issue feed rate on same g-code block line (0=feed rate is issued on distinct g-code line | 1=feed rate is issued on same g-code block line)"},
    {ConfigValue::Reserved, 9, "reserved for g-code"},
    {ConfigValue::Integer, 9, "perform peck drilling operation (0=do not perform peck drilling operation (default) | 1=perform peck drilling operation)"},
    {ConfigValue::Decimal, 7, "delta degree increment used when transforming a .dxf ellipse object into a sequence of Quorvik lines (decreasing this parameter will result in the creation of a large number of Quorvik line elements)"},
    {ConfigValue::Integer, 8, "mouse middle button scroll increment (lower value=finner motion of the mouse middle wheel for scrolling up and down)"},
    {ConfigValue::Integer, 9, "print color : 0=default quorvik color , 1=black, 2=red , 3=green , 4=blue"},
    {ConfigValue::Integer, 7, "parabola objects export delta x increment used during exporting to .dxf (decreasing this parameter will result in the creation of a large number of line elements) 567 is about 1mm or 0.04in increment"},
    {ConfigValue::Decimal, 7, "trace width coefficient for displaying routed objects on the canvas : value=0.5 to 1.5 (1.0 is default) note : measure the routed object line thickness on the screen than adjust this number"},
    {ConfigValue::Decimal, 7, "trace width coefficient for printing routed objects on paper : value=0.5 to 1.5 (1.0 is default)        note : measure the routed object line thickness on printed paper than adjust this number"},
    {ConfigValue::Integer, 9, "arrow lenght in pixel when \"Display Routing Arrow\" (value=2 to 20)"},
    {ConfigValue::Decimal, 8, "work area width in selected units (-1 to use default work area width)"},
    {ConfigValue::Decimal, 8, "work area height in selected units (-1 to use default work area height)"},
    {ConfigValue::Integer, 9, "print file name at bottom of page  : 0=no , 1=yes"},
    {ConfigValue::Integer, 9, "canvas drawing color : 0=default quorvik color , 1=black, 2=red , 3=green , 4=blue, 5=white"},
    {ConfigValue::Integer, 9, "canvas background color : 0=default quorvik color , 1=white, 2=black, 3=Light Gray"},
    {ConfigValue::Depth, 7, "depth of single cut finish, -1 to use depth of single cut finish linked to material"},
    {ConfigValue::Depth, 7, "depth of cut, -1 to use depth of cut finish linked to material"},
    {ConfigValue::Integer, 7, "torch mode : 0=default cnc mode, 1=torch mode on, 2=laser mode on"},
    {ConfigValue::Integer, 7, "torch off dwell time ms"},
    {ConfigValue::Integer, 7, "torch on dwell time ms"},
    {ConfigValue::Integer, 7, "coordinate system : 0=right handed, 1=default left handed"},
    {ConfigValue::Integer, 9, "worspace origin (x=0, y=0) : 0=default Top Left , 1=Bottom Left, 2=Middle, 3=Top Right, 4=Bottom Right"},
    {ConfigValue::Integer, 9, "display point as cross  : 0=no , 1=yes"},
    {ConfigValue::Integer, 9, "print point as cross  : 0=no , 1=yes"},
    {ConfigValue::Integer, 9, "g-code file extension : 0=.nc , 1=.ngc, 2=.tap, 3=.cnc, 4=.txt, 5=.gcd"},
    {ConfigValue::Integer, 9, "4th Axis mode : 0=A is Fixed Angle , 1=A track x-position, 2=A track y-position"},
    {ConfigValue::Decimal, 9, "4th Axis initial angle (degree)"},
    {ConfigValue::Decimal, 9, "4th Axis initial tracking input position (cm)"},
    {ConfigValue::Decimal, 9, "4th Axis final tracking input position (cm)"},
    {ConfigValue::Decimal, 9, "4th Axis initial tracking output angle (degree)"},
    {ConfigValue::Decimal, 9, "4th Axis final tracking output angle (degree)"},
    {ConfigValue::Decimal, 9, "4th Axis reference diameter (cm)"},
    {ConfigValue::Integer, 9, "4th Axis angular or linear  : 0=linear , 1=angular"},
    {ConfigValue::Depth, 7, "lathe depth of single cut roughing, -1 to use depth of single cut linked to material"},
    {ConfigValue::Decimal, 6, "lathe out of material clearance in selected unit"},
    {ConfigValue::Depth, 7, "lathe depth of single cut finish, -1 to use depth of single cut finish linked to material"},
    {ConfigValue::Integer, 9, "lathe number of finish cut passes (0 to 100)"},
};
// clang-format on

std::string configLine(int k, const std::string& value) {
  // k counts from 1 while the table counts from 0, so k = 1 takes the first row and k =
  // kConfigLines the last. There is no range check: k must stay within those bounds, or the
  // reference points outside the table. A row left out of the initializer would have a null
  // comment, which cannot be appended below.
  const ConfigLineFormat& f = kConfigFormat[k - 1];
  return value + std::string(static_cast<size_t>(f.blanks), ' ') + "//" + f.comment + "\n";
}

// Made for the "%f" values. A depth linked to the material needs the integer form from
// configInteger instead, because -1 passed here comes out as -1.000000.
std::string configDecimal(double v) {
  // Infinities and NaN would print as words, not numbers. NaN becomes 0 and an infinity becomes
  // the limit of its own sign. NaN has to be caught here, as both comparisons below are false for
  // it.
  if (!std::isfinite(v)) v = std::isnan(v) ? 0.0 : (v > 0 ? kConfigValueLimit : -kConfigValueLimit);
  if (v > kConfigValueLimit) v = kConfigValueLimit;
  if (v < -kConfigValueLimit) v = -kConfigValueLimit;
  // Ample once the value is bounded: the longest text is -1000000000.000000, 18 characters.
  // Unbounded, a double can need over 300 digits before the point, and snprintf would cut the text
  // short.
  char buf[64];
  // Six decimals are kept, so 0.3175 is written as 0.317500 and a size below 0.0000005 as zero.
  // The decimal separator follows the C numeric locale in force, so a locale with a decimal comma
  // would change the file's text.
  std::snprintf(buf, sizeof buf, "%f", v);
  return buf;
}

// No limit is applied, unlike configDecimal: even the longest long long takes only 20 characters.
std::string configInteger(long long v) { return std::to_string(v); }

// The result is a double holding a whole number, which represents every count in the range
// exactly.
double latheWholePasses(double v) {
  // Rounding comes before the range test, so the bounds are compared with whole numbers: 100.3
  // becomes 100 and passes unchanged.
  const int32_t n = roundhalf(v);
  // Out-of-range counts go to the nearest bound and are not refused: -1 gives 0, 2 stays 2, and
  // 150 gives 100.
  return n < 0 ? 0.0 : n > kLatheMostFinishPasses ? kLatheMostFinishPasses : n;
}
