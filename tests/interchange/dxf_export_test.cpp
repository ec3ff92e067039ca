// File > Export .DXF: the text of the file, its header and entities, and a
// read-back by an independent DXF library when one is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "geometry/convcl.h"
#include "interchange/dxf_export.h"
#include "interchange_support.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace {
// These tests check the DXF text that the exporter builds, both as lines compared in memory and as
// a file written by the menu command. The in-memory tests hand a list of CadObject records and the
// settings from metric() to dxfExportText, cut the result with linesOf and pick single values with
// valueAfter. The last two tests write that text to a scratch file, have a Python script load it
// with ezdxf, and are skipped where that module cannot be imported. Stored lengths are integers at
// 14400 to the inch, stored angles 1/3600 of a degree.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> v;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts, while a newline at the very end adds no empty
    // line after it.
    if (end == std::string::npos) end = text.size();
    v.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return v;
}
// The value that follows the first code line `code` after the line `after`.
std::string valueAfter(const std::vector<std::string>& l, const std::string& after, const std::string& code) {
  // When `after` is absent, i stops at the end of the list, the second loop never runs and the
  // result is an empty string, so the caller's comparison fails instead of reading out of range.
  size_t i = 0;
  while (i < l.size() && l[i] != after) ++i;
  // The search moves one line at a time, not one code/value pair at a time, so a value that reads
  // like `code` would match as well. Choose an `after` close to the wanted value.
  for (++i; i + 1 < l.size(); i += 1)
    if (l[i] == code) return l[i + 1];
  return "";
}
DxfExportSettings metric() {
  DxfExportSettings s;
  s.metric = true;
  // The work area is given in centimetres: 38.1 comes out as 381.000000 in the millimetre header.
  s.workwidth = 38.1;
  s.workheight = 22.2;
  return s;
}
}  // namespace

TEST(DxfExport, EmptyDrawingHasTheWholeHeaderAndNoEntity) {
  // With no entity to narrow them, the limits keep their inverted start, minimum above maximum.
  // 1763.888889 mm is 1,000,000 units: 1,000,000 / 14400 * 25.4. The work area lies below zero,
  // from -222 to 0, because y is turned to point up.
  const std::vector<std::string> want = {
      "0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0.0", "20", "-222.000000", "30", "0.0",
      "9", "$EXTMAX", "10", "381.000000", "20", "0.0", "30", "0.0",
      "9", "$LIMMIN", "10", "1763.888889", "20", "1763.888889",
      "9", "$LIMMAX", "10", "-1763.888889", "20", "-1763.888889",
      "9", "$HANDLING", "70", "1", "9", "$HANDSEED", "5", "100", "9", "$MEASUREMENT", "70", "1",
      "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"};
  EXPECT_EQ(linesOf(dxfExportText(objects, 0, metric())), want);
  DxfExportSettings inch = metric();
  inch.metric = false;
  const auto l = linesOf(dxfExportText(objects, 0, inch));
  // The same 1,000,000 units in inches: 1,000,000 / 14400 = 69.444444.
  EXPECT_EQ(valueAfter(l, "$LIMMIN", "10"), "69.444444");
  EXPECT_EQ(valueAfter(l, "$MEASUREMENT", "70"), "0");
  EXPECT_EQ(valueAfter(l, "$EXTMAX", "10"), "38.100000");
}

TEST(DxfExport, EachKindBecomesOneEntityWithYUp) {
  std::vector<CadObject> d;
  d.push_back(makePoint(1000, 2000));
  d.push_back(emptyobject);
  d.back().kind = KindEmpty;  // skipped, takes no handle
  d.push_back(makeLine(0, 0, 14400, -14400));
  d.push_back(makeArc(0, 0, 5669, 0, 324000));
  // From -324000 to 972000 is 1296000 units, exactly one turn, so this becomes a CIRCLE. The next
  // arc is one unit short of a turn and must stay an ARC.
  d.push_back(makeArc(0, 0, 5669, -324000, 972000));
  d.push_back(makeArc(0, 0, 5669, -324000, 971999));
  CadObject p = emptyobject;
  p.kind = KindSpline;
  // The curve is y = coefa*x*x + coefb*x + coefc, here 1, 51 and 101 at x = 0, 100 and 200. The
  // stored end y2 = 7 is deliberately off the curve (which gives 126 at x = 250), so the test can
  // tell which of the two is written last.
  p.x1 = 0, p.x2 = 250, p.y2 = 7, p.coefa = 0.0, p.coefb = 0.5, p.coefc = 1.0;
  d.push_back(p);
  const auto l = linesOf(dxfExportText(d.data(), static_cast<int32_t>(d.size()), metric()));
  // Handles are hexadecimal, start at 100 and advance by two per entity. Six entities use twelve,
  // so the seed is 100 + c = 10c.
  EXPECT_EQ(valueAfter(l, "$HANDSEED", "5"), "10c");
  std::vector<std::string> names, handles;
  for (size_t i = 0; i + 3 < l.size(); ++i)
    if (l[i] == "0" && l[i + 2] == "5") names.push_back(l[i + 1]), handles.push_back(l[i + 3]);
  EXPECT_EQ(names, (std::vector<std::string>{"POINT", "LINE", "ARC", "CIRCLE", "ARC", "LWPOLYLINE"}));
  EXPECT_EQ(handles, (std::vector<std::string>{"100", "102", "104", "106", "108", "10a"}));
  EXPECT_EQ(valueAfter(l, "AcDbPoint", "10"), "1.763889");
  EXPECT_EQ(valueAfter(l, "AcDbPoint", "20"), "-3.527778");
  EXPECT_EQ(valueAfter(l, "AcDbLine", "21"), "25.400000");
  // The stored quarter from 0 to 90 degrees is mirrored with y: the angles change sign and trade
  // places, giving -90 to 0.
  EXPECT_EQ(valueAfter(l, "AcDbArc", "50"), "-90.000000");
  EXPECT_EQ(valueAfter(l, "AcDbArc", "51"), "0.000000");
  // The parabola: x = 0, 100, 200 on the curve, then the stored end point.
  size_t i = 0;
  while (l[i] != "AcDbPolyline") ++i;
  EXPECT_EQ(l[i + 2], "4");
  // Each vertex takes four lines (10, x, 20, y), hence the step of 4 between the y values. One
  // unit is 25.4 / 14400 mm, so y = 51 becomes -0.089958 and the end point's 7 becomes -0.012347.
  const std::vector<std::string> ys = {l[i + 10], l[i + 14], l[i + 18], l[i + 22]};
  EXPECT_EQ(l[i + 20], "0.440972");  // x = 250 MachineUnit in mm
  EXPECT_EQ(ys, (std::vector<std::string>{"-0.001764", "-0.089958", "-0.178153", "-0.012347"}));
}

TEST(DxfExport, CommandWritesTheFileAndAsksBeforeOverwriting) {
  freshMainForm();
  appendObject(makeLine(0, 0, 14400, 14400));
  const std::string path = scratchFile("export.dxf");
  // A file left under this name would bring up the overwrite question, and the check for no boxes
  // below would fail.
  std::remove(path.c_str());
  {
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    Form_Quorvik->FileExportDXFClickEvent();
    EXPECT_TRUE(ui->boxes().empty());
  }
  const std::string first = readWhole(path);
  EXPECT_NE(first.find("AcDbLine"), std::string::npos);
  const std::string tail = "0\nENDSEC\n0\nEOF\n";
  // This has to stop the test: with a shorter file the unsigned subtraction in the next check
  // would wrap and substr would throw.
  ASSERT_GT(first.size(), tail.size());
  EXPECT_EQ(first.substr(first.size() - tail.size()), tail);
  {
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    ui->answers.push_back(IDNO);
    // The drawing now differs from the file on disk, so unchanged contents show that answering No
    // really prevented the write.
    appendObject(makePoint(5, 5));
    Form_Quorvik->FileExportDXFClickEvent();
    EXPECT_EQ(readWhole(path), first);
  }
  {
    ScopedScriptedUi ui;  // cancelled dialog, then a folder that does not exist: one message each
    Form_Quorvik->FileExportDXFClickEvent();
    ui->files.push_back(scratchFile("missing/x.dxf"));
    Form_Quorvik->FileExportDXFClickEvent();
    EXPECT_EQ(ui->boxes(),
              (std::vector<std::string>{
                  "box|      Warning !|File not saved.|OK",
                  "box|      Warning !|File not saved.\n\nNo such file or directory.\n\nNo file was written.|OK"}));
  }
}

TEST(DxfExport, IndependentLibraryReadsBackWhatWeWrite) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  std::vector<CadObject> d = {makePoint(1000, 2000), makeLine(0, 0, 14400, -14400), makeArc(0, 0, 5669, 0, 324000),
                              makeArc(100, 100, 5669, 0, 1296000)};
  CadObject p = emptyobject;
  p.kind = KindRotatedSpline;
  // The curve is sampled every 100 units from x1 and closed with the end point: 20 samples from
  // -1000 to 900 plus the end make the 21 vertices the script expects.
  p.x1 = -1000, p.x2 = 1000, p.y1 = 500, p.y2 = 500, p.coefa = 0.0005, p.radius = 90 * 3600;
  p.beginangle = 3000, p.endangle = 4000;
  d.push_back(p);
  const std::string path = scratchFile("readback.dxf");
  writeWhole(path, dxfExportText(d.data(), static_cast<int32_t>(d.size()), metric()));
  const std::string script = scratchFile("readback.py");
  writeWhole(script,
             "import sys, ezdxf\n"
             "doc = ezdxf.readfile(sys.argv[1])\n"
             "assert doc.header['$MEASUREMENT'] == 1\n"
             "kinds = [e.dxftype() for e in doc.modelspace()]\n"
             "assert kinds == ['POINT', 'LINE', 'ARC', 'CIRCLE', 'LWPOLYLINE'], kinds\n"
             "e = list(doc.modelspace())\n"
             "assert abs(e[1].dxf.end.y - 25.4) < 1e-6\n"
             "assert abs(e[2].dxf.start_angle + 90) < 1e-9 and abs(e[2].dxf.end_angle) < 1e-9\n"
             "assert len(e[4]) == 21, len(e[4])\n");
  // A failed assert or a file ezdxf refuses ends Python with a non-zero status, which is how the
  // script's checks reach this test.
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + path).c_str()), 0);
}

TEST(DxfExport, IndependentLibraryReadsEachArcOverTheTurnItCovers) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  // Stored angles (1/3600 degree) and the sweep in degrees the library
  // must read back: an arc of a turn or more covers its whole circle.
  const struct {
    int32_t begin, end;
    double sweep;
  } arcs[] = {
      {0, 324000, 90},          {-36000, 36000, 20},     {1260000, 1332000, 20},     {-1296000, -1224000, 20},
      {0, 1296000, 360},        {324000, 1620000, 360},  {0, 1944000, 360},          {-1296000, 1296000, 360},
      {36000, 36001, 1 / 3600.0},
  };
  std::vector<CadObject> d;
  std::string want;
  for (const auto& a : arcs) {
    d.push_back(makeArc(0, 0, 5669, a.begin, a.end));
    // std::to_string prints six decimals, just as the script's %f does, so the two lists can be
    // compared as text. The order of the arcs matters too.
    want += std::to_string(a.sweep) + "\n";
  }
  const std::string script = scratchFile("sweeps.py");
  writeWhole(script,
             "import sys, ezdxf\n"
             "from ezdxf.math import arc_angle_span_deg\n"
             "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
             "    s = 360.0 if e.dxftype() == 'CIRCLE' else arc_angle_span_deg(e.dxf.start_angle, e.dxf.end_angle)\n"
             "    print('%f' % s)\n");
  // Mirroring reverses the direction of an arc but not its size, so both settings must give the
  // same sweeps. Angles negated without being swapped would read back as the rest of the circle,
  // 270 instead of 90.
  for (bool mirrored : {true, false}) {
    SCOPED_TRACE(mirrored ? "y mirrored" : "y kept");
    DxfExportSettings st = metric();
    st.mirrored = mirrored;
    const std::string path = scratchFile("arcs.dxf"), read = scratchFile("sweeps.txt");
    writeWhole(path, dxfExportText(d.data(), static_cast<int32_t>(d.size()), st));
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + path + " > " + read).c_str()), 0);
    EXPECT_EQ(readWhole(read), want);
  }
}
