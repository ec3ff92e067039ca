// The project file layout, its checksum trailer and its reader.
#include <gtest/gtest.h>
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <string>

#include "app/form.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"
#include "project/projectfile.h"
#include "project_support.h"
#include "support/fixtures.h"

namespace {
const char* const EXAMPLE =
    "4 0.300000 -1 58.700000 38.400000 1 1110451 -1\n"
    "1111111 \n"
    "3 0 0 14400 0 0.317500 0.400000 0\n"
    "6 7200 7200 0.317500 0.400000 0\n"
    "7777777 \n"
    "3 0 0 14400 0 0.317500 0.400000 0\n"
    "8888888 \n"
    "0 \n"
    "-1 \n"
    "9999999 \n"
    "28931539";

// Sets the values behind the header line of EXAMPLE. The seventh number there, 1110451, is not set
// here: the writer supplies it.
void exampleHeader() {
  matkind = 4;
  matthick = 0.3;
  matcolour = -1;
  Form_Quorvik->workareawidth = 58.7;
  Form_Quorvik->workareaheight = 38.4;
  Form_Quorvik->smoothedges = 1;
  Form_Quorvik->costindex = -1;
}

// What a decimal becomes after a trip through the file.
double throughFile(double v, int decimals) {
  // The longest finite double has 309 digits before the point. With a sign, the point and 20
  // decimals that is 331 characters, so 400 hold any value these tests pass.
  char b[400];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return std::strtod(b, nullptr);
}

// A locale that writes decimals with a comma: the system's, or one built
// for the test from the system's locale sources.
const char* commaLocale() {
  // The search runs once per process and its answer is kept, null included, so a failed build of
  // the locale is not tried again.
  static const char* name = []() -> const char* {
    // newlocale only tests whether a name can be loaded; the locale in force stays as it is until
    // the caller uses setlocale.
    for (const char* n : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
      if (newlocale(LC_NUMERIC_MASK, n, static_cast<locale_t>(0))) return n;
    const std::string dir = scratchPath("locales");
    const std::string cmd = "mkdir -p " + dir + " && localedef -i de_DE -f UTF-8 " + dir +
                            "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return nullptr;
    // The variable stays set after this function returns, because the caller's setlocale has to
    // find the built locale in the same folder.
    setenv("LOCPATH", dir.c_str(), 1);
    return newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0)) ? "de_DE.UTF-8" : nullptr;
  }();
  return name;
}

// Reads a file the way Open does after its checks, into a fresh store.
ProjectReadReport readInto(const std::string& path, ProjectHeader& h) {
  // Everything the reader fills is cleared first, so a later match can only come from the file.
  // Without this a round trip would compare the drawing with its own leftovers, and the 42 that
  // ReaderLineRules puts in routindex[3] would survive.
  resetRecords(objects);
  resetRecords(routs);
  std::fill_n(routedobj, MAXOBJECTS, 0);
  std::fill_n(routindex, MAXOBJECTS, -1);
  Form_Quorvik->objnum = 0;
  Form_Quorvik->tracecnt = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  // An ASSERT macro returns no value and cannot be used in a function with a result, so the
  // failure is recorded here and an empty report is returned below.
  EXPECT_NE(f, nullptr) << path;
  if (!f) return {};
  ProjectReadReport r = Form_Quorvik->readProjectFile(f, h);
  std::fclose(f);
  return r;
}
}  // namespace

// Builds the drawing behind EXAMPLE: a line that is also rout 0, and a point that is not routed.
// The whole text is compared, so blanks before line ends, the number of decimals and the missing
// line break after the trailer are all fixed by this test.
TEST(ProjectFile, WorkedExampleIsWrittenByteForByte) {
  freshMainForm();
  exampleHeader();
  appendObject(makeLine(0, 0, 14400, 0));
  appendObject(makePoint(7200, 7200));
  appendRout(objects[0]);
  routedobj[0] = 1;
  routindex[0] = 0;
  const std::string path = scratchPath("example.cad");
  ASSERT_TRUE(saveWorkspaceTo(path));
  EXPECT_EQ(readAll(path), EXAMPLE);
  // The file already ends in its trailer here. The sum stops at 9999999, so computing it again
  // gives the same number.
  EXPECT_EQ(Form_Quorvik->checkSumDouble(path), 28931539);
  EXPECT_TRUE(Form_Quorvik->verifyCheckSum(path));
}

TEST(ProjectFile, ChecksumNeedsTheExtendedAccumulator) {
  // Fourteen identical routed lines: the exact sum is a whole number that a
  // double accumulator overshoots by one.
  freshMainForm();
  exampleHeader();
  // Each line is stored as an object and as a rout, and object i links to rout i, so the links add
  // 0 + 1 + ... + 13 = 91 to the sum.
  for (int i = 0; i < 14; ++i) {
    CadObject l = makeLine(0, 0, 14400, 0);
    l.diameter = 0.3;
    appendObject(l);
    appendRout(l);
    routedobj[i] = 1;
    routindex[i] = i;
  }
  const std::string path = scratchPath("fourteen.cad");
  ASSERT_TRUE(saveWorkspaceTo(path));
  const std::string text = readAll(path);
  // Added by hand in decimals, the numbers come to 29291721: 1110551.4 for the header, 28 times
  // 14403.7 for the lines, 17777776 for the markers, 91 for the links and 9999999. The sum is
  // truncated, so an accumulator ending a hair below that writes 29291720, and this is the value
  // the format keeps.
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), "29291720");
  // The same walk over the file with a plain double. It stops once 9999999 has been added, so the
  // trailer behind it stays out; the end == p check ends the loop at text that is no number.
  double naive = 0.0;
  for (const char* p = text.c_str(); *p;) {
    char* end;
    double v = std::strtod(p, &end);
    if (end == p) break;
    naive += v;
    p = end;
    if (v == 9999999.0) break;
  }
  EXPECT_EQ(static_cast<long long>(naive), 29291721) << "a double accumulator would write another trailer";
}

// Covers the sum on bare text first, then the same rules through files. The sum is cut toward zero
// and wrapped into 32 bits: 2147483648 + 9999999 = 2157483647, less 4294967296 is -2137483649.
TEST(ProjectFile, ChecksumRulesAndFailures) {
  freshMainForm();
  struct Case {
    const char* text;
    bool ok;
    int32_t sum;
  } cases[] = {
      {"1 2.5 -3.2\n9999999 \n", true, 9999999},          // 9999999.3 truncates
      {"-10000002.7 9999999", true, -3},                    // negative sums truncate toward zero
      {"-10000000 9999999", true, -1},                      // a real -1 is no failure
      {"2147483648 9999999", true, -2137483649},            // wraps modulo 2^32
      {"4294967296 9999999", true, 9999999},
      {"1 2 3\n", false, 0},                                // no end marker
      {"1 x 9999999", false, 0},                            // a token that is no number
      {"1e999 9999999", false, 0},                          // no finite sum
      {"3 9999999 5 \n9999999 \n", true, 10000002},         // the first 9999999 ends the sum
      {"1\r\n2\r\n9999999 \r\n", true, 10000002},           // CRLF is white space
      {"1\r2\r9999999 \r-5", true, 10000002},                // so is a lone CR
  };
  for (const Case& c : cases) {
    int32_t sum = 0;
    EXPECT_EQ(projectChecksumOfText(c.text, sum), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(sum, c.sum) << c.text;
    }
  }
  EXPECT_EQ(wrapChecksum(-4294967297.0L), -1);

  // A valid file whose sum truncates to -1 carries its trailer and verifies.
  const std::string minus = scratchPath("minusone.cad");
  writeAll(minus, "-10000000 \n9999999 \n");
  // checkSumDouble also returns -1 for a file it cannot read, as the missing file below shows. The
  // number alone therefore cannot tell failure from a real sum of -1, and writing and verifying
  // must not take it for a failure.
  EXPECT_EQ(Form_Quorvik->checkSumDouble(minus), -1);
  ASSERT_TRUE(Form_Quorvik->writeCheckSumDouble(minus));
  EXPECT_EQ(readAll(minus), "-10000000 \n9999999 \n-1");
  EXPECT_TRUE(Form_Quorvik->verifyCheckSum(minus));

  // Any changed number fails; a missing trailer reads as 0 and fails.
  const std::string edited = scratchPath("edited.cad");
  std::string text = EXAMPLE;
  // One coordinate grows by 1, so the numbers now sum to 28931540 while the trailer still says
  // 28931539.
  writeAll(edited, text.replace(text.find("7200 7200"), 9, "7200 7201"));
  EXPECT_FALSE(Form_Quorvik->verifyCheckSum(edited));
  // Cuts the text just behind its last line break: the end marker stays and only the trailer goes.
  writeAll(edited, std::string(EXAMPLE).substr(0, std::string(EXAMPLE).rfind('\n') + 1));
  EXPECT_FALSE(Form_Quorvik->verifyCheckSum(edited));
  EXPECT_EQ(Form_Quorvik->checkSumDouble(scratchPath("no-such-file.cad")), -1);
  EXPECT_FALSE(Form_Quorvik->writeCheckSumDouble(scratchPath("no-such-file.cad")));
  EXPECT_FALSE(fileThere(scratchPath("no-such-file.cad")));
}

// Feeds the reader a hand-written file with lines missing, short or out of place, and checks which
// ones become records. Of the lines before 7777777 two lines and a point are kept, so the three
// link lines belong to objects 0 to 2.
TEST(ProjectFile, ReaderLineRules) {
  freshMainForm();
  const std::string path = scratchPath("rules.cad");
  writeAll(path,
           "1 0.5 7 40.0 30.0 0\n"
           "3 1 2 3 4 0.1 0.2 0\n"  // no object marker: this line is dropped as the second line
           "3 10 20 30 40 0.5 0.6\n"       // no attribute number: 0
           "3 10 20 30 40 0.5 0.6 9\n"     // with it
           "6 5 6 0.3 0.4 2\n"             // a point's second point is its first
           "8888888 \n"                    // a marker out of place is a stray line
           "1 2 3\n"                       // stray: no kind
           "7777777 \n"
           "4 0 0 100 0 -100 0 100 0 648000 0.3 0.4\n"
           "8888888 \n"
           "0 \n"
           "-1 \n"
           "100000 \n"
           "9999999 \n"
           "5 \n");  // behind the end marker: never a link
  routindex[3] = 42;
  ProjectHeader h;
  ProjectReadReport r = readInto(path, h);
  // The header line stops after six numbers, without the last two the writer puts there, and still
  // counts as a header.
  EXPECT_TRUE(r.header);
  EXPECT_EQ(h.materialkind, 1);
  EXPECT_EQ(h.thickness, 0.5);
  EXPECT_EQ(h.colourindex, 7);
  EXPECT_EQ(h.workwidth, 40.0);
  EXPECT_EQ(h.workheight, 30.0);
  ASSERT_EQ(Form_Quorvik->objnum, 3);
  ASSERT_EQ(Form_Quorvik->tracecnt, 1);
  EXPECT_EQ(objects[0].x1, 10);
  EXPECT_EQ(objects[0].attrnum, 0);
  EXPECT_EQ(objects[1].attrnum, 9);
  EXPECT_EQ(objects[2].kind, KindPoint);
  EXPECT_EQ(objects[2].x2, 5);
  EXPECT_EQ(objects[2].y2, 6);
  EXPECT_EQ(objects[2].attrnum, 2);
  EXPECT_EQ(routs[0].kind, KindArc);
  // An arc line gives x3 and y3 first, then the points x1 y1 and x2 y2, the radius and the two
  // angles. Read in another order, the 0 here and the 100 below would change places.
  EXPECT_EQ(routs[0].x3, 0);
  EXPECT_EQ(routs[0].x1, 100);
  EXPECT_EQ(routs[0].endangle, 648000);
  EXPECT_EQ(routedobj[0], 1);
  EXPECT_EQ(routindex[0], 0);
  EXPECT_EQ(routedobj[1], 0);
  EXPECT_EQ(routedobj[2], 0);  // 100000 is no rout index
  EXPECT_EQ(routedobj[3], 0);
  EXPECT_EQ(routindex[3], -1);
  // The link 100000 leaves its object without a rout, yet it is not counted as rejected.
  EXPECT_EQ(r.linksrejected, 0);
}

TEST(ProjectFile, RoundTripOfEveryKindIsIdentical) {
  freshMainForm();
  buildEveryKindDrawing();
  const int32_t n = Form_Quorvik->objnum, t = Form_Quorvik->tracecnt;
  std::vector<CadObject> wantobjects(objects, objects + n), wantrouts(routs, routs + t);
  // The file keeps 6 decimals of diameter and depth and 20 of the coefficients, so the wanted
  // values are rounded the same way before the comparison. A diameter of 0.12345678 has to come
  // back as 0.123457.
  for (auto* v : {&wantobjects, &wantrouts})
    for (CadObject& o : *v) {
      o.diameter = throughFile(o.diameter, 6);
      o.depth = throughFile(o.depth, 6);
      o.coefa = throughFile(o.coefa, 20);
      o.coefb = throughFile(o.coefb, 20);
      o.coefc = throughFile(o.coefc, 20);
    }
  std::vector<uint8_t> wantrouted(routedobj, routedobj + n);
  std::vector<int32_t> wantindex(routindex, routindex + n);

  // Once with the program's C numeric locale and once with a comma-decimal
  // locale in force, when the system has one.
  std::string first;
  const char* comma = commaLocale();
  if (!comma) std::fprintf(stderr, "note: no comma-decimal locale available; only the C round trip ran\n");
  // The second pass saves what the first one read back, not the drawing as built. The wanted
  // records still hold, since a value already rounded to the file's decimals is written the same
  // again.
  for (const char* loc : {"C", comma}) {
    if (!loc) continue;
    ASSERT_NE(setlocale(LC_NUMERIC, loc), nullptr) << loc;
    if (loc == comma) {
      char probe[16];
      // A locale can load and still write a point; without this probe the second pass would then
      // prove nothing.
      std::snprintf(probe, sizeof probe, "%.1f", 0.5);
      ASSERT_EQ(std::string(probe), "0,5") << "the locale should write decimal commas";
    }
    const std::string path = scratchPath(std::string("roundtrip-") + loc + ".cad");
    ASSERT_TRUE(saveWorkspaceTo(path));
    ASSERT_TRUE(Form_Quorvik->verifyCheckSum(path));
    ProjectHeader h;
    readInto(path, h);
    EXPECT_EQ(h.materialkind, 1);
    EXPECT_EQ(h.thickness, 0.635);
    EXPECT_EQ(h.workwidth, 40.0);
    ASSERT_EQ(Form_Quorvik->objnum, n);
    ASSERT_EQ(Form_Quorvik->tracecnt, t);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(recordDiff(objects[i], wantobjects[i]), "") << "object " << i;
      EXPECT_EQ(routedobj[i], wantrouted[i]) << i;
      // The index counts only for a routed object; for the others the flag alone is compared.
      if (wantrouted[i]) {
        EXPECT_EQ(routindex[i], wantindex[i]) << i;
      }
    }
    for (int i = 0; i < t; ++i) EXPECT_EQ(recordDiff(routs[i], wantrouts[i]), "") << "rout " << i;
    // Written again, the file is the same byte for byte.
    const std::string again = scratchPath(std::string("again-") + loc + ".cad");
    ASSERT_TRUE(saveWorkspaceTo(again));
    EXPECT_EQ(readAll(again), readAll(path));
    // The first pass, under the C locale, sets the bytes that the comma locale has to reproduce.
    if (first.empty()) first = readAll(path);
    EXPECT_EQ(readAll(path), first) << "the locale changed the file";
    EXPECT_EQ(readAll(path).find(','), std::string::npos);
  }
  // The locale belongs to the whole process, so later tests would otherwise format and parse with
  // decimal commas.
  setlocale(LC_NUMERIC, "C");
}

// Huge coefficients make one very long line: -1.5e200 with 20 decimals alone takes 223 characters,
// from the sign, 201 digits, the point and the decimals. The point stored behind it shows that the
// reader goes on at the next line and does not take the rest of the long one for a record.
TEST(ProjectFile, LongParabolaLinesReadBackWhole) {
  freshMainForm();
  CadObject s = emptyobject;
  s.kind = KindRotatedSpline;
  s.x1 = 1, s.y1 = 2, s.x3 = 3, s.y3 = 4, s.x2 = 5, s.y2 = 6, s.radius = 7, s.beginangle = 8, s.endangle = 9;
  s.coefa = -1.5e200, s.coefb = 2.5e150, s.coefc = 0.125;
  appendObject(s);
  appendObject(makePoint(1, 1));
  const std::string path = scratchPath("long.cad");
  ASSERT_TRUE(saveWorkspaceTo(path));
  // The search starts one past the line break before the record, so the difference spans that
  // break and the whole line.
  ASSERT_GT(readAll(path).find('\n', readAll(path).find("\n5 ") + 1) - readAll(path).find("\n5 "), 254u);
  ProjectHeader h;
  readInto(path, h);
  ASSERT_EQ(Form_Quorvik->objnum, 2);
  EXPECT_EQ(recordDiff(objects[0], s), "");
  EXPECT_EQ(objects[1].kind, KindPoint);
}

TEST(ProjectFile, EveryLineHasTheFormatOfItsKind) {
  // The writer's number forms against the C library's formatted output of
  // the same fields, with values where rounding, signs and widths matter.
  freshMainForm();
  struct Values {
    int32_t a, b, c;
    double dia, dep, coef;
  } values[] = {
      {0, 0, 0, 0.3175, 0.4, 1.0 / 3.0},
      {-1, INT32_MIN, INT32_MAX, 0.0078125, KEEPOUTDEPTH, -0.00006944444444444444},
      {14400, -7200, 1296000, 0.0000005, -0.0, 1e-13},
      {7, 8, 9, 2.5e-7, 1e300, -1.5e200},
      {123, -456, 789, 12.3456785, 0.0000015, 0.123456789012345678901},
  };
  for (const Values& v : values) {
    CadObject o = emptyobject;
    // The extremes INT32_MIN and INT32_MAX stand in b and c, which are only copied or divided. The
    // column a is also multiplied by 3, so a new row must keep it small enough not to overflow.
    o.x1 = v.a, o.y1 = v.b, o.x2 = v.c, o.y2 = v.a + 1, o.x3 = v.b / 2, o.y3 = v.c / 3;
    o.radius = v.a - 5, o.beginangle = v.b / 7, o.endangle = v.c / 11;
    o.diameter = v.dia, o.depth = v.dep, o.attrnum = v.a * 3;
    o.coefa = v.coef, o.coefb = -v.coef / 3, o.coefc = v.coef * 7;
    // The row with 1e300 and -1.5e200 makes the longest line, roughly a thousand characters, so
    // nothing is cut off here.
    char want[2048];
    for (int32_t kind : {KindPoint, KindLine, KindArc, KindSpline, KindRotatedSpline}) {
      o.kind = kind;
      // The order of the fields depends on the kind: an arc starts with x3 y3, both splines put
      // that pair between the end points, and only points and lines carry the attribute number.
      switch (kind) {
        case KindPoint:
          std::snprintf(want, sizeof want, "%d %d %d %f %f %d\n", kind, o.x1, o.y1, o.diameter, o.depth, o.attrnum);
          break;
        case KindLine:
          std::snprintf(want, sizeof want, "%d %d %d %d %d %f %f %d\n", kind, o.x1, o.y1, o.x2, o.y2, o.diameter,
                        o.depth, o.attrnum);
          break;
        case KindArc:
          std::snprintf(want, sizeof want, "%d %d %d %d %d %d %d %d %d %d %f %f\n", kind, o.x3, o.y3, o.x1, o.y1, o.x2,
                        o.y2, o.radius, o.beginangle, o.endangle, o.diameter, o.depth);
          break;
        case KindSpline:
          std::snprintf(want, sizeof want, "%d %d %d %d %d %d %d %.20f %.20f %.20f %f %f\n", kind, o.x1, o.y1, o.x3,
                        o.y3, o.x2, o.y2, o.coefa, o.coefb, o.coefc, o.diameter, o.depth);
          break;
        default:
          std::snprintf(want, sizeof want, "%d %d %d %d %d %d %d %d %d %d %.20f %.20f %.20f %f %f\n", kind, o.x1, o.y1,
                        o.x3, o.y3, o.x2, o.y2, o.radius, o.beginangle, o.endangle, o.coefa, o.coefb, o.coefc,
                        o.diameter, o.depth);
          break;
      }
      std::string got;
      appendProjectRecordLine(got, o);
      EXPECT_EQ(got, want) << "kind " << kind;
    }
    // Records of no drawable kind write nothing.
    for (int32_t kind : {0, 1, 7, -3}) {
      o.kind = kind;
      std::string got;
      appendProjectRecordLine(got, o);
      EXPECT_EQ(got, "") << kind;
    }

    // The header, in centimetres also when the user unit is the inch.
    for (bool inch : {false, true}) {
      matkind = v.a, matthick = v.dia, matcolour = v.b;
      // 23.11023622047244 inches times 2.54 is 58.7 centimetres. The smoothing value 7 must come
      // out as 1, because the file holds just 0 or 1.
      Form_Quorvik->workareawidth = inch ? 23.11023622047244 : 58.7;
      Form_Quorvik->workareaheight = inch ? 15.118110236220472 : v.coef;
      Form_Quorvik->smoothedges = inch ? 7 : 0;
      Form_Quorvik->costindex = v.c;
      conv.imperial = inch;
      conv.metric = !inch;
      // With no objects and no routs the four markers still appear, with nothing between them.
      // writeProjectFile adds no checksum, so the expected text ends at 9999999.
      Form_Quorvik->objnum = 0;
      Form_Quorvik->tracecnt = 0;
      std::snprintf(want, sizeof want, "%d %f %d %f %f %d %d %d\n1111111 \n7777777 \n8888888 \n9999999 \n", matkind,
                    matthick, matcolour, Form_Quorvik->workareawidth * (inch ? 2.54 : 1.0),
                    Form_Quorvik->workareaheight * (inch ? 2.54 : 1.0), inch ? 1 : 0, 1110451, v.c);
      const std::string path = scratchPath("header.cad");
      TextWriter out;
      ASSERT_TRUE(out.open(path));
      Form_Quorvik->writeProjectFile(out);
      ASSERT_TRUE(out.close());
      EXPECT_EQ(readAll(path), want) << "inch " << inch;
    }
    // Back to metric, so that the inch setting does not reach the tests that run after this one.
    conv.imperial = 0;
    conv.metric = 1;
  }
}
