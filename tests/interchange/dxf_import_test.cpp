// File > Import .DXF: the line tests of the reader, the unit, the entities,
// the placement, the saved state and what a damaged or hostile file does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "dialogs/input_parameter.h"
#include "geometry/convcl.h"
#include "interchange/dxf_import.h"
#include "interchange_support.h"
#include "platform/ui.h"
#include "project/project_commands.h"
#include "support/fixtures.h"

namespace {
const std::string WARNING = "      Warning !";
const std::string ASSUMED =
    "If your drawing is out of proportion; scale the entire drawing. All dxf entities have been assigned the current "
    "Quorvik Depth of Cut and Drill Diameter.";
const std::string DECLARED =
    "All dxf entities have been assigned the current Quorvik Depth of Cut and Drill Diameter.";

// Imports the text through the command into a fresh, unmodified workspace.
std::vector<std::string> importText(const std::string& text, const std::string& name = "drawing.dxf") {
  freshMainForm();
  // The shipped frame: origin at the bottom left, y up.
  Form_Quorvik->coordinatesystem = 0;
  Form_Quorvik->workspaceorigin = 1;
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  const std::string path = scratchFile(name);
  writeWhole(path, text);
  ScopedScriptedUi ui;
  ui->files.push_back(path);
  Form_Quorvik->ImportDXFClickEvent();
  return ui->boxes();
}

std::string entities(const std::string& body, const char* measurement = "1") {
  std::string head = "0\nSECTION\n2\nHEADER\n";
  if (measurement) head += std::string("9\n$MEASUREMENT\n70\n") + measurement + "\n";
  return head + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

std::vector<int> kinds() {
  std::vector<int> k;
  for (int32_t i = 0; i < Form_Quorvik->objnum; ++i) k.push_back(objects[i].kind);
  return k;
}
std::string describe(const CadObject& o) {
  std::string s = std::to_string(o.kind);
  for (int32_t v : {o.x1, o.y1, o.x2, o.y2}) s += " " + std::to_string(v);
  return s;
}
int countKind(int kind) {
  int n = 0;
  for (int k : kinds()) n += k == kind;
  return n;
}
}  // namespace

TEST(DxfReader, NamesAndGroupCodesAreRecognisedOnlyAloneOnTheirLine) {
  struct {
    const char* value;
    const char* name;
    bool match;
  } names[] = {
      {"ENTITIES", "ENTITIES", true},   {"entities", "ENTITIES", true},  {"EnTiTiEs junk", "ENTITIES", true},
      {"ENTITIESX", "ENTITIES", false}, {" ENTITIES", "ENTITIES", false}, {"ENTITIE", "ENTITIES", false},
  };
  for (const auto& r : names) EXPECT_EQ(dxfKeyword(r.value, r.name), r.match) << r.value;
  struct {
    const char* line;
    int code;
    bool match;
  } codes[] = {
      {"10", 10, true},    {"  10", 10, true}, {"10 \r", 10, true}, {"100", 10, false}, {"10.5", 10, false},
      {"0", 0, true},      {"  0", 0, true},   {"0.0", 0, false},   {"20", 10, false}, {"370", 370, true},
      {"LINE", 0, false},  {"", 0, false},
  };
  for (const auto& r : codes) EXPECT_EQ(dxfCode(r.line, r.code), r.match) << r.line;
}

TEST(DxfImport, LineLandsWhereTheUserFrameSaysOrAtTheMarginAndIsKeptAsTheSavedState) {
  // Off the work area (x = -10 mm): mirrored and moved to the margin.
  importText(entities("0\nLINE\n8\n0\n10\n-10\n20\n0\n11\n90\n21\n50\n"));
  ASSERT_EQ(Form_Quorvik->objnum, 1);
  EXPECT_EQ(describe(objects[0]), "3 25000 53346 81693 25000");
  // On the work area: where the status line shows its coordinates, from the
  // bottom-left corner (the work area is 384 mm high: 217701 units).
  const auto boxes = importText(entities("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n"));
  TForm_Quorvik* f = Form_Quorvik;
  ASSERT_EQ(f->objnum, 1);
  const CadObject& o = objects[0];
  EXPECT_EQ(describe(o), "3 0 217701 56693 189355");
  EXPECT_EQ(o.diameter, f->drilldiameter);
  EXPECT_EQ(o.depth, f->depthofcut);
  EXPECT_EQ(f->tracecnt, 0);
  EXPECT_FALSE(workspaceModified());
  for (int s = 0; s < UNDOSLOTS; ++s) EXPECT_EQ(f->undoobjnum[s], 1);
  EXPECT_TRUE(sameRecord(undoobjects[UNDOSLOTS][0], o));
  EXPECT_EQ(f->Caption(), "Quorvik : " + scratchFile("drawing.dxf"));
  EXPECT_TRUE(f->projectpath.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "box|" + WARNING + "|" + DECLARED + "\n\nEntities read: 1 LINE (1 object).\nUnit: millimetres.|OK");
}

TEST(DxfImport, ArcFitsTheWorkAreaByItsOwnExtentNotItsCircle) {
  // An arc's extent is its ends and the points of its circle straight across
  // and down from its centre that it passes. A shallow arc of a radius of
  // metres (a curve's nearly straight stretch) and a quarter whose circle
  // crosses the left edge stay where the file puts them; a half circle whose
  // ends lie on the work area but whose top runs past it (384 mm high) moves
  // to the margin.
  struct {
    const char* what;
    const char* arc;  // centre, radius, angles
    bool stays;
    double left, top;  // where it stays: its leftmost end's x and its highest end's y (mm)
  } rows[] = {
      {"18.6 m radius, 60 mm long", "10\n100\n20\n-18500\n40\n18600\n50\n89.9075874\n51\n90.0924126\n", true, 70,
       99.9758},
      {"quarter whose circle crosses the left edge", "10\n5\n20\n50\n40\n10\n50\n0\n51\n90\n", true, 5, 60},
      {"half circle past the top", "10\n100\n20\n375\n40\n20\n50\n0\n51\n180\n", false, 0, 0},
  };
  constexpr double MM = 566.929133858, HIGH = 217701;  // units per mm; the work area's height (units)
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    importText(entities(std::string("0\nARC\n8\n0\n") + r.arc));
    ASSERT_EQ(Form_Quorvik->objnum, 1);
    const CadObject& a = objects[0];
    ASSERT_EQ(a.kind, KindArc);
    const int32_t left = std::min(a.x1, a.x2), top = std::min(a.y1, a.y2);
    if (r.stays) {
      EXPECT_NEAR(left, r.left * MM, 2);
      EXPECT_NEAR(top, HIGH - r.top * MM, 2);
    } else {
      EXPECT_EQ(left, 25000);
      EXPECT_EQ(top, 25000);
    }
  }
}

TEST(DxfImport, UnitComesFromMeasurementOrFromTheSeventeenUnitRule) {
  auto header = [](const std::string& vars) {
    return "0\nSECTION\n2\nHEADER\n" + vars + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n" +
           "1\n21\n0\n0\nENDSEC\n0\nEOF\n";
  };
  const std::string ext = "9\n$EXTMIN\n10\n0\n20\n0\n";
  const std::string stale = ext + "9\n$EXTMAX\n10\n0\n20\n0\n";
  struct {
    std::string vars;
    int32_t length;  // of a line one file unit long
    bool declared;
  } rows[] = {
      // Extents that enclose nothing do not make a drawing inches; a
      // declared drawing unit holds when $MEASUREMENT does not say.
      {stale, 567, false},
      {stale + "9\n$INSUNITS\n70\n1\n", 14400, true},
      {stale + "9\n$INSUNITS\n70\n4\n", 567, true},
      {stale + "9\n$INSUNITS\n70\n5\n", 5669, true},
      {"9\n$INSUNITS\n70\n6\n", 566929, true},
      {stale + "9\n$INSUNITS\n70\n0\n", 567, false},
      {"9\n$MEASUREMENT\n70\n1\n9\n$INSUNITS\n70\n1\n", 567, true},
      {"9\n$MEASUREMENT\n70\n0\n", 14400, true},
      {"9\n$MEASUREMENT\n70\n1\n", 567, true},
      {"9\n$measurement\n 70\n     0\n", 14400, true},
      {"9\n$MEASUREMENT\n70\n2\n", 14400, true},  // no 0 or 1 on the value line: 0
      {"9\n$MEASUREMENTS\n70\n0\n", 567, false},
      {ext + "9\n$EXTMAX\n10\n17\n20\n11\n", 14400, false},
      {ext + "9\n$EXTMAX\n10\n17.5\n20\n11\n", 567, false},
      {ext, 567, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.vars);
    const auto boxes = importText(header(r.vars));
    ASSERT_EQ(Form_Quorvik->objnum, 1);
    EXPECT_EQ(objects[0].x2 - objects[0].x1, r.length);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].rfind("box|" + WARNING + "|" + (r.declared ? DECLARED : ASSUMED) + "\n\n", 0), 0u) << boxes[0];
  }
}

TEST(DxfImport, EntityKindsBecomeLinesPointsAndArcs) {
  const char* lw = "0\nLWPOLYLINE\n90\n4\n70\n%s\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n";
  auto poly = [&](const char* flag) {
    char buf[256];
    std::snprintf(buf, sizeof buf, lw, flag);
    return std::string(buf);
  };
  struct {
    const char* what;
    std::string body;
    int lines, points, arcs;
  } rows[] = {
      {"point", "0\nPOINT\n10\n5\n20\n5\n", 0, 1, 0},
      {"circle", "0\nCIRCLE\n10\n0\n20\n0\n40\n10\n", 0, 0, 1},
      {"circle of radius 0", "0\nCIRCLE\n10\n0\n20\n0\n40\n0.0001\n", 0, 0, 0},
      {"arc across 0 degrees", "0\nARC\n10\n0\n20\n0\n40\n10\n50\n350\n51\n10\n", 0, 0, 1},
      {"arc with angles of many turns", "0\nARC\n10\n0\n20\n0\n40\n10\n50\n1e12\n51\n-1e12\n", 0, 0, 1},
      {"zero-length line", "0\nLINE\n10\n1\n20\n1\n11\n1\n21\n1\n", 0, 0, 0},
      // A piece shorter than the joint tolerance is still a piece; one whose
      // ends fall on one unit of the store has no length left.
      {"line cutting a corner 0.03 x 0.03 mm", "0\nLINE\n10\n1\n20\n1.03\n11\n1.03\n21\n1\n", 1, 0, 0},
      {"line of 0.0001 mm", "0\nLINE\n10\n1\n20\n1\n11\n1.0001\n21\n1\n", 0, 0, 0},
      // An endless line has no place in the drawing: left out and said so.
      {"xline", "0\nXLINE\n10\n0\n20\n0\n11\n1\n21\n0\n", 0, 0, 0},
      {"full ellipse", "0\nELLIPSE\n10\n0\n20\n0\n11\n20\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n", 72, 0, 0},
      {"closed polyline", poly("1"), 4, 0, 0},
      {"closed polyline with linetype flag", poly("129"), 4, 0, 0},
      // Values that read like codes: a line weight of 70 before the flags,
      // a vertex count of 10, a layer named LINE, a z of 0 in a spline.
      {"line weight 70 before the flags",
       "0\nLWPOLYLINE\n370\n70\n100\nAcDbPolyline\n90\n4\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n"
       "10\n0\n20\n10\n", 4, 0, 0},
      {"vertex count 10",
       "0\nLWPOLYLINE\n90\n10\n70\n0\n10\n1\n20\n0\n10\n2\n20\n0\n10\n3\n20\n0\n10\n4\n20\n0\n10\n5\n20\n0\n10\n6\n20\n0\n"
       "10\n7\n20\n0\n10\n8\n20\n0\n10\n9\n20\n0\n10\n10\n20\n0\n", 9, 0, 0},
      {"layer named LINE", "0\nPOINT\n8\nLINE\n10\n5\n20\n5\n", 0, 1, 0},
      {"spline with z values",
       "0\nSPLINE\n100\nAcDbSpline\n70\n8\n71\n1\n72\n4\n73\n3\n40\n0\n40\n0\n40\n1\n40\n1\n10\n0\n20\n0\n30\n0\n"
       "10\n10\n20\n0\n30\n0\n10\n10\n20\n10\n30\n0\n", 2, 0, 0},
      // A bulge is an arc; a closed polyline closes across it too.
      {"bulge in the middle",
       "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n42\n0.5\n10\n10\n20\n10\n", 2, 0, 1},
      {"bulge on the first vertex", "0\nLWPOLYLINE\n70\n0\n10\n0\n20\n0\n42\n0.5\n10\n10\n20\n0\n", 0, 0, 1},
      {"old polyline", "0\nPOLYLINE\n10\n0\n20\n0\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n10\n20\n0\n"
                       "0\nVERTEX\n10\n10\n20\n10\n0\nSEQEND\n", 2, 0, 0},
      {"old closed polyline with a bulge",
       "0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n42\n-1\n0\nVERTEX\n10\n10\n20\n0\n0\nVERTEX\n10\n10\n20\n10\n"
       "0\nSEQEND\n", 2, 0, 1},
      {"spline through control points",
       "0\nSPLINE\n100\nAcDbSpline\n70\n8\n40\n0\n40\n0\n40\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n"
       "0\nPOINT\n10\n3\n20\n3\n", 2, 1, 0},
      {"spline by fit points only, then a line",
       "0\nSPLINE\n100\nAcDbSpline\n72\n0\n11\n0.0\n21\n0.0\n11\n5.0\n21\n5.0\n0\nLINE\n10\n0\n20\n0\n11\n9\n21\n0\n", 1, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    importText(entities(r.body));
    EXPECT_EQ(countKind(KindLine), r.lines);
    EXPECT_EQ(countKind(KindPoint), r.points);
    EXPECT_EQ(countKind(KindArc), r.arcs);
  }
  // The circle keeps its full turn; extremes come from its end point only.
  importText(entities("0\nCIRCLE\n10\n0\n20\n0\n40\n10\n"));
  ASSERT_EQ(Form_Quorvik->objnum, 1);
  EXPECT_EQ(objects[0].radius, 5669);
  EXPECT_EQ(objects[0].beginangle, 0);
  EXPECT_EQ(objects[0].endangle, 1296000);
  EXPECT_EQ(objects[0].x3, 25000 - 5669);
  EXPECT_EQ(objects[0].y3, 25000);
}

TEST(DxfImport, MirroredArcStillRunsThroughItsMirroredPoints) {
  importText(entities("0\nARC\n10\n0\n20\n0\n40\n10\n50\n0\n51\n90\n"));
  ASSERT_EQ(Form_Quorvik->objnum, 1);
  const CadObject& a = objects[0];
  ASSERT_EQ(a.kind, KindArc);
  // Read: from (10, 0) to (0, 10) mm, counter-clockwise. Mirrored, the
  // quarter turns the other way about the same centre, now below the ends.
  // The three-point rebuild works from rounded points: a unit or two off.
  EXPECT_NEAR(a.radius, 5669, 2);
  const double pi = 3.14159265359;
  for (int32_t ang : {a.beginangle, a.endangle}) {
    const double x = a.x3 + a.radius * std::cos(ang / 3600.0 * pi / 180);
    const double y = a.y3 + a.radius * std::sin(ang / 3600.0 * pi / 180);
    EXPECT_TRUE((std::fabs(x - a.x1) <= 3 && std::fabs(y - a.y1) <= 3) ||
                (std::fabs(x - a.x2) <= 3 && std::fabs(y - a.y2) <= 3));
  }
  EXPECT_NEAR(a.endangle - a.beginangle, 324000, 360);
  // The quarter lies on the work area, in its bottom-left corner: it stays
  // there (the work area is 217701 units high).
  EXPECT_EQ(std::min(a.y1, a.y2), 217701 - 5669);
  EXPECT_NEAR(a.y3, 217701, 2);
  EXPECT_NEAR(a.x3, 0, 2);
}

TEST(DxfImport, ArcRunsCounterClockwiseOverAtMostOneTurnAsAnIndependentLibraryReadsIt) {
  // The sweeps are those ezdxf 0.18 gives (arc_angle_span_deg, which its
  // drawing and path conversion use) for the same two values: angles equal
  // within a billionth make no arc, the same place written otherwise is a
  // whole circle.
  enum Made { None, Whole, Part, Chord };
  const struct {
    const char *start, *end;
    double sweep;
    Made made;
    const char* radius = "10";
  } rows[] = {
      {"0", "720", 360, Whole},
      {"-360", "90", 90, Part},
      {"180", "-180", 360, Whole},
      {"270", "-90", 360, Whole},
      {"370", "10", 360, Whole},
      {"-10", "-370", 360, Whole},
      {"0", "360", 360, Whole},
      {"360", "0", 360, Whole},
      {"0", "-360", 360, Whole},
      {"720", "0", 360, Whole},
      {"350", "10", 20, Part},
      {"10", "350", 340, Part},
      {"90", "-90", 180, Part},
      {"-90", "0", 90, Part},
      {"1000", "1090", 90, Part},
      {"-1000", "-910", 90, Part},
      {"1000000", "1000090", 90, Part},
      {"1e12", "-1e12", 160, Part},
      {"-725.5", "5.5", 11, Part},
      {"0", "0", 0, None},
      {"10", "10", 0, None},
      {"10", "10.000000001", 0, None},
      {"10.000000001", "10", 0, None},
      // Turns below the store's angle unit: nothing where the ends round to
      // one point, the chord where they do not; a turn that falls short of
      // a whole one by less than the unit is whole.
      {"10", "10.0000001", 9.99999993922529e-08, None},
      {"359.99999999", "0", 1.0000007932831068e-08, None},
      {"0", "0.0001", 0.0001, Chord, "100000"},
      {"10.0000001", "10", 359.9999999, Whole},
      {"10", "9.9999999", 359.9999999, Whole},
      {"0", "359.99999999", 359.99999999, Whole},
      {"0", "360.0000001", 360.0000001, Whole},
      {"0", "0.001", 0.001, Part},
  };
  const double pi = 3.14159265359;
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.start) + " to " + r.end);
    importText(entities(std::string("0\nARC\n10\n0\n20\n0\n40\n") + r.radius + "\n50\n" + r.start + "\n51\n" + r.end +
                        "\n"));
    if (r.made == None) {
      EXPECT_EQ(Form_Quorvik->objnum, 0);
      continue;
    }
    ASSERT_EQ(Form_Quorvik->objnum, 1);
    const CadObject& a = objects[0];
    if (r.made == Chord) {
      EXPECT_EQ(a.kind, KindLine);
      EXPECT_NEAR(std::hypot(a.x2 - a.x1, a.y2 - a.y1), 56692913 * r.sweep * pi / 180, 1);
      continue;
    }
    ASSERT_EQ(a.kind, KindArc);
    EXPECT_EQ(a.radius, 5669);
    if (r.made == Whole) {
      // As a CIRCLE is kept.
      EXPECT_EQ(a.beginangle, 0);
      EXPECT_EQ(a.endangle, 1296000);
      EXPECT_EQ(a.x1, a.x3 + a.radius);
      EXPECT_EQ(a.y1, a.y3);
      EXPECT_EQ(a.x2, a.x1);
      EXPECT_EQ(a.y2, a.y1);
      continue;
    }
    // Each angle is rounded to the unit on its own.
    EXPECT_NEAR(a.endangle - a.beginangle, r.sweep * 3600, 1);
    for (int side = 0; side < 2; ++side) {
      const double t = (side ? a.endangle : a.beginangle) / 3600.0 * pi / 180;
      EXPECT_NEAR(a.x3 + a.radius * std::cos(t), side ? a.x2 : a.x1, 2);
      EXPECT_NEAR(a.y3 + a.radius * std::sin(t), side ? a.y2 : a.y1, 2);
    }
  }
}

TEST(DxfImport, DamagedAndHostileFilesEndCleanly) {
  // A file that ends inside a search keeps what was read before.
  importText("0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n1\n20\n1\n0\nLINE\n10\n0\n20\n");
  EXPECT_EQ(kinds(), std::vector<int>({KindPoint}));
  // An overlong line arrives in pieces; absurd numbers saturate; text that
  // is no number reads as 0.
  std::string body = "0\nLINE\n10\n" + std::string(5000, '9') + "\n20\n-1e308\n11\nabc\n21\n1e999\n";
  body += std::string(100000, 'L') + "\n0\nPOINT\n10\nnan\n20\n-inf\n";
  importText(entities(body));
  EXPECT_EQ(countKind(KindLine), 1);
  EXPECT_EQ(countKind(KindPoint), 1);
  // Without an ENTITIES line nothing is imported and the work area stays.
  freshMainForm();
  const double w = Form_Quorvik->workareawidth, h = Form_Quorvik->workareaheight;
  const auto boxes = importText("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n");
  EXPECT_EQ(Form_Quorvik->objnum, 0);
  EXPECT_EQ(Form_Quorvik->workareawidth, w);
  EXPECT_EQ(Form_Quorvik->workareaheight, h);
  EXPECT_EQ(boxes.size(), 1u);
}

// A drawing beyond the store, or near its capacity: the import's one box
// says what was read and what found no room, and the ticks after it add no
// capacity warning of their own.
TEST(DxfImport, DrawingBeyondTheStoreIsCutShortWithOneMessage) {
  const struct {
    const char* what;
    int lines;
    std::string ending;  // of the box
  } rows[] = {
      {"one line over and over, past the capacity", MAXOBJECTS + 20000,
       "Entities read: 100000 LINE (100000 objects).\nUnit: millimetres.\nEntities left out because the drawing is "
       "full (100000 objects at most): 20000 LINE (20000 objects).|OK"},
      {"near the capacity", 95001,
       "Entities read: 95001 LINE (95001 objects).\nUnit: millimetres.\n\nProject exceeded 95% memory capacity. "
       "Please save your work urgently ! |OK"},
  };
  const std::string line = "0\nLINE\n8\n0\n10\n1.5\n20\n2.5\n11\n30.5\n21\n12.5\n";
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::string body;
    body.reserve(line.size() * r.lines);
    for (int i = 0; i < r.lines; ++i) body += line;
    freshMainForm();
    Form_Quorvik->coordinatesystem = 0;
    Form_Quorvik->workspaceorigin = 1;
    if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
    const std::string path = scratchFile("beyond.dxf");
    writeWhole(path, entities(body));
    body = std::string();
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    Form_Quorvik->ImportDXFClickEvent();
    for (int tick = 0; tick < 3; ++tick) Form_Quorvik->TimerEvent();
    EXPECT_EQ(Form_Quorvik->objnum, std::min(r.lines, MAXOBJECTS));
    // The title names the file, as after every import; File > Save asks for
    // a name.
    EXPECT_EQ(Form_Quorvik->Caption(), "Quorvik : " + path);
    EXPECT_EQ(Form_Quorvik->projectpath, "");
    EXPECT_FALSE(workspaceModified());
    std::vector<std::string> shown;
    for (const std::string& e : ui->events)
      if (e.rfind("box|", 0) == 0 || e.rfind("message|", 0) == 0) shown.push_back(e);
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[0], "box|" + WARNING + "|" + DECLARED + "\n\n" + r.ending);
  }
}

TEST(DxfImport, SummaryAtCapacityCountsWhatBecameObjectsAndWhatFoundNoRoom) {
  // A circle, then 21000 pairs of a line and a closed square polyline (five
  // objects a pair), then a three-vertex POLYLINE: the 20000th square makes
  // three of its four lines, and what follows finds the drawing full.
  const std::string square =
      "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n";
  std::string body = "0\nCIRCLE\n10\n0\n20\n0\n40\n5\n";
  body.reserve(3000000);
  for (int i = 0; i < 21000; ++i)
    body += "0\nLINE\n10\n0\n20\n0\n11\n" + std::to_string(1 + i % 50) + "\n21\n3\n" + square;
  body += "0\nPOLYLINE\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n5\n20\n0\n0\nVERTEX\n10\n5\n20\n5\n0\nSEQEND\n";
  const auto boxes = importText(entities(body));
  EXPECT_EQ(Form_Quorvik->objnum, MAXOBJECTS);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0], "box|" + WARNING + "|" + DECLARED +
                          "\n\nEntities read: 20000 LINE, 20000 LWPOLYLINE, 1 CIRCLE (100000 objects).\nUnit: "
                          "millimetres.\nEntities left out because the drawing is full (100000 objects at most): 1000 "
                          "LINE, 1000 LWPOLYLINE, 1 POLYLINE (5003 objects).|OK");
}

TEST(DxfImport, WorkAreaGrowsOnlyInTheDirectionThatDoesNotFit) {
  freshMainForm();
  TForm_Quorvik* f = Form_Quorvik;
  const double h = f->workareaheight;
  // 2 m wide, 1 cm tall, in millimetres.
  importText(entities("0\nLINE\n10\n0\n20\n0\n11\n2000\n21\n10\n"));
  f = Form_Quorvik;
  EXPECT_NEAR(f->customworkwidth, (2000 * 0.1 * conv.cmtomach + 50000) * conv.machtocm, 0.01);
  EXPECT_EQ(f->customworkheight, h);
  EXPECT_EQ(f->workareaheight, h);
  EXPECT_TRUE(f->menuitem("WorkCustom2")->Checked());
  EXPECT_FALSE(f->menuitem("Work12x16")->Checked());
  EXPECT_EQ(f->menuitem("WorkCustom2")->Caption(),
            "Custom : " + Form_InputParameter->customwidthtext + "cmx" + Form_InputParameter->customheighttext + "cm");
  // The work area itself grows: the grey area, the saved header and the
  // cost estimate all read it.
  EXPECT_EQ(f->workareawidth, f->customworkwidth);
  EXPECT_EQ(f->workwidthpixels, static_cast<int32_t>(f->zoomfactor * (f->workareawidth * f->pixelspercm)));
  const std::string saved = scratchFile("grown.cad");
  ASSERT_EQ(writeProjectTo(saved, nullptr, false), ProjectWriteOutcome::Saved);
  char size[64];
  std::snprintf(size, sizeof size, " %.6f %.6f ", f->customworkwidth, h);
  EXPECT_NE(readWhole(saved).find(size), std::string::npos) << size;
  ScopedScriptedUi ui;
  f->ComputeCost1Click();
  EXPECT_EQ(f->costsnapshot.workwidth, f->customworkwidth);
  EXPECT_EQ(f->costsnapshot.workheight, h);
}

TEST(DxfImport, BulgeIsAnArcThroughItsVerticesAndEllipticalArcsWrapThroughZero) {
  // A half turn, counter-clockwise in the file from (0, 0) to (10, 0), so
  // below the chord; mirrored, it hangs below the chord on the screen too
  // (y grows downwards there).
  importText(entities("0\nLWPOLYLINE\n90\n2\n70\n0\n10\n0\n20\n0\n42\n1\n10\n10\n20\n0\n"));
  ASSERT_EQ(Form_Quorvik->objnum, 1);
  const CadObject& a = objects[0];
  ASSERT_EQ(a.kind, KindArc);
  EXPECT_EQ(a.radius, 2835);
  EXPECT_EQ(a.x3, 25000 + 2835);
  EXPECT_EQ(a.y3, 25000);
  EXPECT_EQ(std::min(a.x1, a.x2), 25000);
  EXPECT_EQ(std::max(a.x1, a.x2), 25000 + 5669);
  EXPECT_EQ(a.y1, 25000);
  EXPECT_EQ(a.y2, 25000);
  const double middle = std::fmod((a.beginangle + a.endangle) / 2.0 + 2 * 1296000, 1296000);
  EXPECT_NEAR(middle, 90 * 3600, 2);
  EXPECT_NEAR(a.endangle - a.beginangle, 180 * 3600, 2);
  // From 315 to 46 degrees of parameter: 18 steps of 5 degrees and the
  // last piece, all on the right of the centre.
  importText(entities("0\nELLIPSE\n10\n0\n20\n0\n11\n20\n21\n0\n40\n0.5\n41\n5.5\n42\n0.8\n"));
  EXPECT_EQ(countKind(KindLine), 19);
}

TEST(DxfImport, MessageSaysWhatWasReadAndWhatWasLeftOut) {
  const std::string mixed = entities(
      "0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n0\nTEXT\n1\nA\n0\nMTEXT\n1\nB\n0\nHATCH\n2\nSOLID\n"
      "0\nINSERT\n2\nMARK\n0\nATTRIB\n1\nC\n0\nSEQEND\n0\nIMAGE\n10\n0\n20\n0\n0\ntext\n1\nD\n");
  struct {
    std::string text;
    int language;
    std::string summary;
  } rows[] = {
      {mixed, 0,
       "Entities read: 1 LINE (1 object).\nUnit: millimetres.\nEntities left out: 2 TEXT, 1 HATCH, 1 IMAGE, 1 INSERT, "
       "1 MTEXT."},
      {mixed, 1,
       "Entités lues : 1 LINE (1 objet).\nUnité : millimètres.\nEntités laissées de côté : 2 TEXT, 1 HATCH, 1 IMAGE, "
       "1 INSERT, 1 MTEXT."},
      {entities("0\nTEXT\n1\nA\n0\nCIRCLE\n10\n0\n20\n0\n", "0"), 2,
       "El archivo no contiene nada que este programa pueda leer.\nEntidades omitidas: 1 CIRCLE, 1 TEXT."},
      {"0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n", 0, "The file holds nothing this program can read."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.summary);
    freshMainForm();
    Form_Quorvik->languageselection = r.language;
    if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
    const std::string path = scratchFile("summary.dxf");
    writeWhole(path, r.text);
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    Form_Quorvik->ImportDXFClickEvent();
    const auto boxes = ui->boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // After the unit text, or alone when nothing was read.
    const std::string tail = r.summary + "|OK";
    EXPECT_EQ(boxes[0].substr(boxes[0].size() - std::min(boxes[0].size(), tail.size())), tail) << boxes[0];
    Form_Quorvik->languageselection = 0;
  }
}

TEST(DxfImport, CountsOfDrawingsInTheStyleOfADraftingProgramMatchAnIndependentLibrary) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  // Polylines are split into their straight and bulged pieces as the
  // library's own explosion splits them; circles and arcs are arcs here.
  const std::string script = scratchFile("count.py");
  writeWhole(script,
             "import sys, ezdxf\n"
             "from collections import Counter\n"
             "doc = ezdxf.readfile(sys.argv[1])\n"
             "made = Counter(); left = Counter()\n"
             "for e in doc.modelspace():\n"
             "    t = e.dxftype()\n"
             "    if t in ('LWPOLYLINE', 'POLYLINE'):\n"
             "        for v in e.virtual_entities(): made[v.dxftype()] += 1\n"
             "    elif t in ('LINE', 'POINT'): made[t] += 1\n"
             "    elif t in ('ARC', 'CIRCLE'): made['ARC'] += 1\n"
             "    else: left[t] += 1\n"
             "print(made['LINE'], made['ARC'], made['POINT'], ','.join('%s:%d' % (k, left[k]) for k in sorted(left)))\n");
  for (const char* name : {"closed-lineweight.dxf", "star-ten.dxf", "bulged-outline.dxf", "stale-extents.dxf"}) {
    SCOPED_TRACE(name);
    const std::string path = fixturePath(std::string("interchange/") + name);
    const std::string counted = scratchFile("counted.txt");
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + path + " > " + counted).c_str()), 0);
    freshMainForm();
    const DxfImportOutcome out = readDxfText(readWhole(path));
    std::vector<DxfKindCount> left = out.leftout;
    std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.kind < b.kind; });
    std::string ours = std::to_string(countKind(KindLine)) + " " + std::to_string(countKind(KindArc)) + " " +
                       std::to_string(countKind(KindPoint)) + " ";
    for (size_t i = 0; i < left.size(); ++i) ours += (i ? "," : "") + left[i].kind + ":" + std::to_string(left[i].count);
    EXPECT_EQ(ours + "\n", readWhole(counted));
  }
  // The stale extents and the declared millimetres: a 120 mm line is 120 mm.
  freshMainForm();
  const DxfImportOutcome out = readDxfText(readWhole(fixturePath("interchange/stale-extents.dxf")));
  EXPECT_EQ(out.unit, DxfUnit::Millimetre);
  EXPECT_TRUE(out.unitdeclared);
  EXPECT_EQ(objects[0].x2 - objects[0].x1, 68031);
}

TEST(DxfImport, AnswerToTheSavePromptDecidesWhetherTheImportRuns) {
  const std::string path = scratchFile("prompted.dxf");
  writeWhole(path, entities("0\nPOINT\n10\n1\n20\n1\n"));
  struct {
    int answer;
    bool savedialogcancelled;
    bool imported;
  } rows[] = {{IDNO, false, true}, {IDCANCEL, false, false}, {IDYES, true, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.answer);
    freshMainForm();
    appendObject(makeLine(0, 0, 14400, 7200));
    ScopedScriptedUi ui;
    ui->answers.push_back(r.answer);
    if (!r.savedialogcancelled) ui->files.push_back(path);
    Form_Quorvik->ImportDXFClickEvent();
    // A save that was asked for and did not happen keeps the drawing.
    EXPECT_EQ(Form_Quorvik->objnum == 1 && objects[0].kind == KindPoint, r.imported);
    if (!r.imported) {
      EXPECT_EQ(objects[0].kind, KindLine);
    }
  }
}

TEST(DxfImport, DrawingWrittenByAnIndependentLibrary) {
  importText(readWhole(fixturePath("interchange/mixed_entities.dxf")), "mixed.dxf");
  // line, point, circle, arc, open polyline of 4 vertices, a spline by fit
  // points (no control points), half an ellipse in 5 degree steps.
  EXPECT_EQ(countKind(KindPoint), 1);
  EXPECT_EQ(countKind(KindArc), 2);
  EXPECT_EQ(countKind(KindLine), 1 + 3 + 36);
}

TEST(Imports, AFolderOrAPipeNamedLikeTheFileCannotBeOpened) {
  const std::string folder = scratchFile("folder.dxf"), pipe = scratchFile("pipe.nc");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {folder, pipe}) {
    freshMainForm();
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    if (path == folder) Form_Quorvik->ImportDXFClickEvent();
    else Form_Quorvik->ImportGCode1Click();
    const std::string why = path == folder ? "That name is a folder, not a file: nothing was read."
                                           : "That name is a pipe or a device, not a file: nothing was read from it.";
    EXPECT_EQ(ui->boxes(), std::vector<std::string>{"box|      Warning !|File not open.\n\n" + why + "|OK"}) << path;
    EXPECT_EQ(Form_Quorvik->objnum, 0);
  }
}

// A file that makes nothing (empty, or only what the import leaves out, a
// subroutine that is never called or lines of text among it), that is
// damaged (a move with a word without its value) or that was cut short (it
// ends inside a line without a program end): one box says so, and
// the drawing, its title, its saved state and its undo slots stay as they
// were, whether the drawing was saved or its changes were just given up at
// the save prompt. Nothing more is asked.
TEST(Imports, AFileThatMakesNothingKeepsTheDrawingAndAsksNothingMore) {
  const std::string NOTHING = "The file holds nothing this program can read.";
  const auto novalue = [](const char* line, const char* word) {
    return std::string("Line ") + line + " holds a word without its value (" + word +
           "): the file is damaged or cut short. Nothing of it was imported; the drawing is as it was.";
  };
  const struct {
    const char* name;
    std::string text;
    std::string summary;
  } files[] = {
      {"empty.dxf", "", NOTHING},
      {"text.dxf", entities("0\nTEXT\n1\nA\n0\nMTEXT\n1\nB\n"), NOTHING + "\nEntities left out: 1 MTEXT, 1 TEXT."},
      {"empty.nc", "", NOTHING},
      {"subroutines.nc", "O100 sub\nG01 X[#1] Y#2 Z-1\nO100 endsub\nO100 call [10] [20]\nM30\n",
       NOTHING + "\nLines left out — subroutine, parameter or expression lines: 1."},
      {"uncalled.nc", "O100 sub\nG1 X10 Y0 Z-1\nG1 X10 Y10\nO100 endsub\nM2\n",
       NOTHING + "\nLines left out — subroutine, parameter or expression lines: 4."},
      {"text.nc", "%\nM117 Hello\nWHILE [#1 LT 3] DO1\n%\nG1 X10 Y10\n",
       NOTHING + "\nLines of text or of commands this program does not read, left out: 2 (the first: line 2).\nFrom "
                 "line 3, the program's path depends on values this program does not work out (a loop, a condition, "
                 "a jump, a subroutine calling itself, a macro call's arguments, or a count or call arguments from "
                 "parameters): those lines were read once, where they stand."},
      {"cutoff.nc", "G90 G21\nG0 X0 Y0\nG1 X20 Y10 Z-1\nG2 X30 Y10 I10 J",
       "The file ends inside line 4 without an end word (M2, M30, M99 or endsub, a value or a comment after it "
       "or not) or a closing %: it may be cut short. Nothing of it was imported; the drawing is as it was."},
      {"cutnumber.nc", "G90 G21\nG0 X0 Y0\nG1 X20 Y10 Z-1\nG1 X30 Y2",
       "The file ends inside line 4 without an end word (M2, M30, M99 or endsub, a value or a comment after it "
       "or not) or a closing %: it may be cut short. Nothing of it was imported; the drawing is as it was."},
      {"novalue.nc", "G90 G21\nG1 X Y10 Z-1\nG1 X20 Y20\nM2\n", novalue("2", "X")},
      {"cutbody.nc", "O0001\nG90 G21\nM98 P1000\nM30\nO1000\nG91 G1 X10 Y0\nM98 P2000\nM99\nO2000\nG91 G1",
       "The file ends at line 10 without the end (M99 or endsub) of the subroutine called at line 7, or without the "
       "whole of it: it may be cut short. Nothing of it was imported; the drawing is as it was."},
  };
  for (const auto& file : files) {
    for (bool modified : {false, true}) {
      SCOPED_TRACE(std::string(file.name) + (modified ? ", changes given up" : ", saved"));
      const std::string path = scratchFile(file.name);
      writeWhole(path, file.text);
      freshMainForm();
      TForm_Quorvik& f = *Form_Quorvik;
      if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
      for (int k = 0; k < 4; ++k) appendObject(makeLine(k * 1000, 0, k * 1000 + 900, 5000));
      appendRout(objects[0]);
      routedobj[0] = 1;
      routindex[0] = 0;
      f.projectpath = "/somewhere/plate.cad";
      f.SetCaption("Quorvik : " + f.projectpath);
      takeSavedCopiesAndFillUndoRing();
      if (modified) appendObject(makePoint(300, 300));
      const std::vector<CadObject> before(objects, objects + f.objnum);
      const int32_t objnum = f.objnum;
      const double zoom = f.zoomfactor, ox = f.originx, oy = f.originy;
      f.zoomfactor = 2;  // a view of the user's own
      f.originx = 40, f.originy = 30;

      ScopedScriptedUi ui;
      ui->answers = {IDNO};  // the save prompt, when there is one: give the changes up
      ui->files.push_back(path);
      if (std::string(file.name).ends_with(".nc")) f.ImportGCode1Click();
      else f.ImportDXFClickEvent();

      std::vector<std::string> boxes = ui->boxes();
      if (modified) {
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes[0].find("Would you like to Save"), std::string::npos) << boxes[0];
        boxes.erase(boxes.begin());
      }
      EXPECT_EQ(boxes, std::vector<std::string>{"box|      Warning !|" + file.summary + "|OK"});
      EXPECT_EQ(ui->fileRequests.size(), 1u) << "a save dialog was opened";
      ASSERT_EQ(f.objnum, objnum);
      for (int32_t i = 0; i < objnum; ++i) EXPECT_TRUE(sameRecord(objects[i], before[i])) << i;
      EXPECT_EQ(f.tracecnt, 1);
      EXPECT_EQ(routedobj[0], 1);
      EXPECT_EQ(routindex[0], 0);
      EXPECT_EQ(f.Caption(), "Quorvik : /somewhere/plate.cad");
      EXPECT_EQ(f.projectpath, "/somewhere/plate.cad");
      EXPECT_EQ(workspaceModified(), modified);
      for (int s = 0; s < UNDOSLOTS; ++s) EXPECT_EQ(f.undoobjnum[s], 4);
      EXPECT_EQ(f.zoomfactor, 2);
      EXPECT_EQ(f.originx, 40);
      EXPECT_EQ(f.inputobjectshift, 0);
      EXPECT_FALSE(Form_InputParameter->Visible());
      f.zoomfactor = zoom, f.originx = ox, f.originy = oy;
    }
  }
}
