/*
 * Checks the program's number helpers: rounding to whole numbers, writing doubles as text and
 * reading text back. The tests run tables of inputs against the exact result wanted. The two
 * parsing tests also switch the process-wide numeric locale to one with a decimal comma, so they
 * must put it back before they end, or later tests would print and read numbers differently.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "app/numbers.h"
#include "platform/errors.h"
#include "platform/system.h"
#include "support/files.h"

// roundhalf takes halves away from zero while truncint drops the fraction, so -2.5 gives -3 and
// -2. Results outside int32 are held to the nearer limit and NaN reads as 0; -2147483648.6 would
// round to one below INT32_MIN and so ends on it.
TEST(Rounding, HalvesAwayFromZeroAndSaturates) {
  struct Case { double v; int32_t round, trunc; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {0.5, 1, 0},     {-0.5, -1, 0},   {1.4999999, 1, 1}, {2.5, 3, 2},      {-2.5, -3, -2},
      {5669.29133858, 5669, 5669},      {1e300, INT32_MAX, INT32_MAX},      {-1e300, INT32_MIN, INT32_MIN},
      {nan, 0, 0},     {2147483647.4, INT32_MAX, INT32_MAX},                 {-2147483648.6, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roundhalf(c.v), c.round) << c.v;
    EXPECT_EQ(truncint(c.v), c.trunc) << c.v;
  }
  EXPECT_EQ(roundhalf64(1e19), INT64_MAX);
}

// Precision limits the significant digits and digits sets the decimals: 1234.5678 with 6 and 3
// becomes 1234.57, padded to 1234.570. A whole part longer than the precision goes to exponent
// form, as 123456 with 3 does. Rounding is done once: 0.15748 gives 0.157, where going through
// 0.1575 would give 0.158. 2.675 gives 2.67 because the nearest double lies just below it.
TEST(Formatting, FixedFormatFollowsPrecisionAndDigits) {
  struct Case { double v; int precision, digits; const char* text; };
  const Case cases[] = {
      {1.5, 15, 4, "1.5000"},        {0.3175, 15, 4, "0.3175"},     {0.47625 / 2.54, 15, 4, "0.1875"},
      {0.125, 15, 2, "0.13"},        {-0.125, 15, 2, "-0.13"},      {-0.001, 15, 2, "0.00"},
      {2.675, 15, 2, "2.67"},        {0.4 * 0.3937007874015748, 4, 3, "0.157"},        {123456.0, 3, 0, "1.23E5"},    {0.0, 15, 3, "0.000"},
      {99.996, 15, 2, "100.00"},     {58.7, 7, 1, "58.7"},          {1234.5678, 6, 3, "1234.570"},
      {5.0, 1, 0, "5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStrF(c.v, c.precision, c.digits), c.text) << c.v;
}

// At most 15 significant digits are written, so 0.30000001192092896 loses its last two.
TEST(Formatting, GeneralFormIsShortest) {
  struct Case { double v; const char* text; };
  const Case cases[] = {{0.1, "0.1"}, {0.3175, "0.3175"}, {1e15, "1E15"}, {1.5e-7, "1.5E-7"}, {-2.0, "-2"},
                        {123456789012345.0, "123456789012345"}, {0.30000001192092896, "0.300000011920929"},
                        {0.00001, "0.00001"}, {0.0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.v), c.text) << c.v;
}

TEST(Parsing, ConversionsIgnoreTheLocaleAndReportErrors) {
  // A comma-decimal locale in the process must not change how texts read.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string the pointer leads to.
  std::string saved = old ? old : "C";
  bool haveComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  EXPECT_DOUBLE_EQ(StrToFloat(" 0.3175 "), 0.3175);
  EXPECT_DOUBLE_EQ(leadingDouble("2.54 cm"), 2.54);
  EXPECT_EQ(FloatToStrF(0.3175, 15, 4), "0.3175");
  std::setlocale(LC_NUMERIC, saved.c_str());
  (void)haveComma;

  try {
    StrToFloat("1,5");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
  }
  double v;
  for (const char* bad : {"", "abc", "0x10", "inf", "nan", "1.5x"}) EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
  int32_t i;
  EXPECT_TRUE(TryStrToInt("17", i));
  EXPECT_EQ(i, 17);
  // Unlike leadingInt, which clamps, TryStrToInt refuses 99999999999.
  for (const char* bad : {"", "1.5", "x17", "99999999999"}) EXPECT_FALSE(TryStrToInt(bad, i)) << bad;
  // The leading decimal number of a line; anything else reads as 0.
  const struct {
    const char* text;
    double value;
  } leading[] = {{"0.3 //comment", 0.3}, {"  -1.5e-3x", -0.0015}, {".5", 0.5}, {"7.", 7.0}, {"1e", 1.0},
                 {"2e+", 2.0}, {"0x10", 0.0}, {"inf", 0.0}, {"nan", 0.0}, {"-", 0.0}, {".", 0.0}, {"", 0.0}};
  for (const auto& c : leading) EXPECT_EQ(leadingDouble(c.text), c.value) << c.text;
  // The leading whole number as strtoll reads it, held to the int32 range.
  for (const char* text :
       {"abc", "  42 rest", "", "-", "+", "+-1", "--1", "+7", "-0", "007", "0x1A", "12.9", "-12abc", " \t\n\v\f\r9",
        "\xa0" "5", "2147483647", "2147483648", "-2147483648", "-2147483649", "21474836470", "99999999999999999999999",
        "-99999999999999999999999", "9223372036854775807", "9223372036854775808", "- 5", "1 2"}) {
    char* end = nullptr;
    const long long wide = std::strtoll(text, &end, 10);
    // strtoll stops at the long long limits on overflow, so the clamp still gives the right int32
    // end: 21474836470 becomes 2147483647. When end has not moved, no number was found and 0 is
    // wanted.
    const int32_t want = end == text ? 0 : static_cast<int32_t>(std::clamp<long long>(wide, INT32_MIN, INT32_MAX));
    EXPECT_EQ(leadingInt(text), want) << text;
  }
  EXPECT_EQ(leadingInt("  42 rest"), 42);
  EXPECT_EQ(leadingInt("-99999999999"), INT32_MIN);
}

namespace {
// Puts a decimal-comma locale in force for numbers, as a user's regional
// settings would (the toolkit applies the environment's locale when it
// starts). Built privately when the system has none generated.
bool useCommaLocale(const std::string& privateDir) {
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) return true;
  std::filesystem::create_directories(privateDir);
  const std::string cmd = "localedef -i de_DE -f UTF-8 " + privateDir + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return false;
  // LOCPATH is where glibc looks for locales, so it must be set before the setlocale below.
  setenv("LOCPATH", privateDir.c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}
}  // namespace

TEST(Parsing, ACommaDecimalLocaleChangesNoNumberText) {
  const std::string dir = makeScratchDir("locale");
  const bool comma = useCommaLocale(dir);
  if (comma) {
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");  // the comma locale is really in force
    EXPECT_EQ(StrToFloat(" 0.3175 "), 0.3175);
    EXPECT_EQ(leadingDouble("2.54 cm"), 2.54);
    EXPECT_EQ(FloatToStrF(0.3175, 15, 4), "0.3175");
    EXPECT_EQ(FloatToStrF(123456.0, 3, 0), "1.23E5");
    EXPECT_EQ(FloatToStr(0.30000001192092896), "0.300000011920929");
    double v;
    EXPECT_FALSE(TryStrToFloat("0,3175", v));
    // The start-up puts the C numeric locale back for everything printed.
    useCNumericLocale();
    std::snprintf(probe, sizeof probe, "%f", 0.4);
    EXPECT_STREQ(probe, "0.400000");
  }
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  std::filesystem::remove_all(dir);
  // GTEST_SKIP returns from the test, so it comes after the locale, the variable and the folder
  // are cleaned up.
  if (!comma) GTEST_SKIP() << "no decimal-comma locale could be made here";
}
