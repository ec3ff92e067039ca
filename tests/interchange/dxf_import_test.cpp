// File > Import .DXF: the line tests of the reader, the unit, the entities,
// the placement, the saved state and what a damaged or hostile file does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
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
#include "support/fixtures.h"

namespace {
const std::string WARNING = "      Warning !";
const std::string ASSUMED =
    "If your drawing is out of proportion; scale the entire drawing. You may have to zoom out several times to put "
    "your drawing in focus. All dxf entities have been assigned the current Quorvik Depth of Cut and Drill Diameter.";
const std::string DECLARED =
    "You may have to zoom out several times to put drawing in focus. All dxf entities have been assigned the "
    "current Quorvik Depth of Cut and Drill Diameter.";

// Imports the text through the command into a fresh, unmodified workspace.
std::vector<std::string> importText(const std::string& text, const std::string& name = "drawing.dxf") {
  freshMainForm();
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
int countKind(int kind) {
  int n = 0;
  for (int k : kinds()) n += k == kind;
  return n;
}
}  // namespace

TEST(DxfReader, NamesAndGroupCodesAreRecognisedOnlyAloneOnTheirLine) {
  struct {
    const char* line;
    const char* name;
    bool match;
  } names[] = {
      {"ENTITIES\n", "ENTITIES", true},   {"entities\n", "ENTITIES", true}, {"EnTiTiEs junk\n", "ENTITIES", true},
      {"ENTITIESX\n", "ENTITIES", false}, {"ENTITIES", "ENTITIES", false},  {" ENTITIES\n", "ENTITIES", false},
  };
  for (const auto& r : names) EXPECT_EQ(dxfKeyword(r.line, r.name), r.match) << r.line;
  struct {
    const char* line;
    int code;
    bool match;
  } codes[] = {
      {"10\n", 10, true}, {"  10\n", 10, true}, {"10 \n", 10, true}, {"100\n", 10, false},
      {"10.5\n", 10, false}, {"0\n", 0, true}, {"  0\n", 0, true}, {"0.0\n", 0, false}, {"20\n", 10, false},
  };
  for (const auto& r : codes) EXPECT_EQ(dxfCode(r.line, r.code), r.match) << r.line;
}

TEST(DxfImport, LineIsMirroredPlacedAtTheMarginAndKeptAsTheSavedState) {
  const auto boxes = importText(entities("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n"));
  TForm_Quorvik* f = Form_Quorvik;
  ASSERT_EQ(f->objnum, 1);
  const CadObject& o = objects[0];
  EXPECT_EQ(o.kind, KindLine);
  EXPECT_EQ(o.x1, 25000);
  EXPECT_EQ(o.y1, 53346);
  EXPECT_EQ(o.x2, 81693);
  EXPECT_EQ(o.y2, 25000);
  EXPECT_EQ(o.diameter, f->drilldiameter);
  EXPECT_EQ(o.depth, f->depthofcut);
  EXPECT_EQ(f->tracecnt, 0);
  EXPECT_FALSE(workspaceModified());
  for (int s = 0; s < UNDOSLOTS; ++s) EXPECT_EQ(f->undoobjnum[s], 1);
  EXPECT_TRUE(sameRecord(undoobjects[UNDOSLOTS][0], o));
  EXPECT_EQ(f->Caption(), "Quorvik : " + scratchFile("drawing.dxf"));
  EXPECT_TRUE(f->projectpath.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "box|" + WARNING + "|" + DECLARED + "|OK");
}

TEST(DxfImport, UnitComesFromMeasurementOrFromTheSeventeenUnitRule) {
  auto header = [](const std::string& vars) {
    return "0\nSECTION\n2\nHEADER\n" + vars + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n" +
           "1\n21\n0\n0\nENDSEC\n0\nEOF\n";
  };
  const std::string ext = "9\n$EXTMIN\n10\n0\n20\n0\n";
  struct {
    std::string vars;
    int32_t length;  // of a line one file unit long
    bool declared;
  } rows[] = {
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
    EXPECT_EQ(boxes[0], "box|" + WARNING + "|" + (r.declared ? DECLARED : ASSUMED) + "|OK");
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
      {"zero-length line", "0\nLINE\n10\n1\n20\n1\n11\n1\n21\n1\n", 0, 0, 0},
      {"xline", "0\nXLINE\n10\n0\n20\n0\n11\n1\n21\n0\n", 1, 0, 0},
      {"full ellipse", "0\nELLIPSE\n10\n0\n20\n0\n11\n20\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n", 72, 0, 0},
      {"backward ellipse", "0\nELLIPSE\n10\n0\n20\n0\n11\n20\n21\n0\n40\n0.5\n41\n3\n42\n1\n", 1, 0, 0},
      {"closed polyline", poly("1"), 4, 0, 0},
      {"closed polyline with linetype flag", poly("129"), 3, 0, 0},
      {"polyline cut at a bulge",
       "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n42\n0.5\n10\n10\n20\n10\n", 2, 0, 0},
      {"bulge on the first vertex", "0\nLWPOLYLINE\n70\n0\n10\n0\n20\n0\n42\n0.5\n10\n10\n20\n0\n", 0, 0, 0},
      {"old polyline", "0\nPOLYLINE\n10\n0\n20\n0\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n10\n20\n0\n"
                       "0\nVERTEX\n10\n10\n20\n10\n0\nSEQEND\n", 2, 0, 0},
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
  EXPECT_EQ(std::min(a.y1, a.y2), 25000);
  EXPECT_NEAR(a.y3, 25000 + 5669, 2);
  EXPECT_NEAR(a.x3, 25000, 2);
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

TEST(DxfImport, DrawingBeyondTheStoreIsCutShortWithOneMessage) {
  std::string body;
  body.reserve(3000000);
  for (int i = 0; i < MAXOBJECTS + 5; ++i) body += "0\nPOINT\n10\n" + std::to_string(i % 1000) + "\n20\n1\n";
  const auto boxes = importText(entities(body));
  // One record stays free for the arcs that the placement rebuilds.
  EXPECT_EQ(Form_Quorvik->objnum, MAXOBJECTS - 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find(capacityMessage("objects")), std::string::npos);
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
    EXPECT_EQ(ui->boxes(), std::vector<std::string>{"box|      Warning !|File not open.|OK"}) << path;
    EXPECT_EQ(Form_Quorvik->objnum, 0);
  }
}
