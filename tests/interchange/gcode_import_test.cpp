// File > Import G-Code: the line scanner, the elements and their depths, the
// merging of repeats, the lathe's axes, the report and the origin offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "dialogs/input_parameter.h"
#include "geometry/convcl.h"
#include "interchange/gcode_import.h"
#include "interchange/import_summary.h"
#include "interchange/linereader.h"
#include "interchange_support.h"
#include "platform/ui.h"
#include "support/files.h"
#include "support/fixtures.h"

namespace gcode_import_tests {
struct MachineKind {
  uint8_t milling, lathe;
  MachineKind(uint8_t m, uint8_t l) : milling(cncmilling), lathe(cnclathe) {
    cncmilling = m;
    cnclathe = l;
  }
  ~MachineKind() {
    cncmilling = milling;
    cnclathe = lathe;
  }
};

GcodeImportOutcome interpret(const std::string& text) {
  freshMainForm();
  GcodeImportOutcome out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    out.lines.push_back(text.substr(start, end - start));
    start = end;
  }
  interpretGcodeLines(out);
  return out;
}

std::string describe(const CadObject& o) {
  std::string s = o.kind == KindLine ? "L" : o.kind == KindPoint ? "P" : o.kind == KindArc ? "A" : "?";
  for (int32_t v : {o.x1, o.y1, o.x2, o.y2}) s += " " + std::to_string(v);
  return s;
}
std::vector<std::string> drawing() {
  std::vector<std::string> d;
  for (int32_t i = 0; i < Form_Quorvik->objnum; ++i) d.push_back(describe(objects[i]));
  return d;
}

TEST(GcodeImport, LinesOfTheDialectAndWhatTheyMake) {
  MachineKind milling(1, 0);
  const std::string nines40(40, '9');
  const std::string ABSURD = "G01 X" + nines40 + " Y-" + std::string(200, '9') + "\nG02 X1 Y1 I" + nines40 + " J" +
                             nines40 + "\nG01 X1 Y0\n";
  struct {
    const char* what;
    const char* program;
    std::vector<std::string> objects;
    std::vector<int32_t> marks;
  } rows[] = {
      {"incremental by default", "G01 X10 Y0\nG01 X10 Y0\n", {"L 0 0 5669 0", "L 5669 0 11338 0"}, {1, 1}},
      {"modes apply to their own line", "G90 G01 X10 Y10\n", {"L 0 0 5669 5669"}, {1}},
      {"coordinates need a motion code", "G01 X10 Y0\nX10 Y20\n", {"L 0 0 5669 0"}, {1, 0}},
      {"X right after the code", "G01X5Y5\n", {"L 0 0 2835 2835"}, {1}},
      {"X after a one-digit code", "G1X5 Y5\n", {"L 0 0 2835 2835"}, {1}},
      {"X after another word", "G01 Y5 X3\n", {"L 0 0 1701 2835"}, {1}},
      {"open comment runs on", "(no end\nG01 X10 Y0\nstill ) G01 X10 Y0\n", {"L 0 0 5669 0"}, {0, 0, 1}},
      {"a cut back to the origin", "G90\nG01 X10 Y10\nG01 X0 Y0\nG01 X0 Y0\nG01 X5 Y0\n",
       {"L 0 0 5669 5669", "L 5669 5669 0 0", "L 0 0 2835 0"}, {0, 1, 1, 0, 1}},
      {"plunge and retract to 0", "G01 Z-1\nG01 Z0\n", {"P 0 0 0 0"}, {1, 0}},
      {"arc by radius is skipped", "G02 X10 Y0 R5\nG01 X1 Y0\n", {"L 0 0 567 0"}, {0, 1}},
      {"inches", "G20 G01 X1 Y0\n", {"L 0 0 14400 0"}, {1}},
      {"beyond the range only y moves", "G90 G01 X1800 Y10\n", {"L 0 0 0 5669"}, {1}},
      {"negative beyond the range is applied", "G90 G01 X-1800 Y0\n", {"L 0 0 -1020473 0"}, {1}},
      {"other codes are read over", "N10 G17 G40 M3 S1000 F200\nM03S1000\nG04 P500\nG4 P0.5\n", {}, {0, 0, 0, 0}},
      {"empty file", "", {}, {}},
      {"absurd numbers are out of range", ABSURD.c_str(),
       {"L 0 0 0 -2147483648", "L 0 -2147483648 567 -2147483648"}, {1, 0, 1}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const GcodeImportOutcome out = interpret(r.program);
    EXPECT_EQ(drawing(), r.objects);
    EXPECT_EQ(out.marks, r.marks);
    EXPECT_EQ(Form_Quorvik->tracecnt, Form_Quorvik->objnum);
    for (int32_t i = 0; i < Form_Quorvik->objnum; ++i) {
      EXPECT_EQ(routindex[i], i);
      EXPECT_EQ(routedobj[i], 1);
    }
  }
}

TEST(GcodeImport, ArcsAreStoredCounterClockwiseAndRoutedAsProgrammed) {
  MachineKind milling(1, 0);
  GcodeImportOutcome out = interpret("G90 G21\nG02 X10 Y0 I5 J0\n");
  ASSERT_EQ(Form_Quorvik->objnum, 1);
  EXPECT_EQ(out.marks, (std::vector<int32_t>{0, MarkArcCW}));
  const CadObject& a = objects[0];
  EXPECT_EQ(a.kind, KindArc);
  EXPECT_EQ(a.x3, 2835);
  EXPECT_EQ(a.y3, 0);
  EXPECT_EQ(a.radius, 2835);
  EXPECT_EQ(a.beginangle, 0);
  EXPECT_EQ(a.endangle, 648000);
  EXPECT_NEAR(a.x1, 5669, 1);
  EXPECT_EQ(a.x2, 0);
  EXPECT_EQ(a.y2, 0);
  const CadObject& r = routs[0];
  EXPECT_EQ(r.x1, 0);
  EXPECT_EQ(r.y1, 0);
  EXPECT_EQ(r.x2, a.x1);
  EXPECT_EQ(r.beginangle, 648000);
  EXPECT_EQ(r.endangle, 0);

  out = interpret("G90\nG03 X0 Y0 I5 J0\n");
  ASSERT_EQ(Form_Quorvik->objnum, 1);
  EXPECT_EQ(out.marks[1], MarkArcCCW);
  EXPECT_EQ(objects[0].endangle - objects[0].beginangle, 1296000);
  EXPECT_TRUE(sameRecord(objects[0], routs[0]));
}

TEST(GcodeImport, RepeatedMoveRaisesTheDepthOfItsFirstCut) {
  MachineKind milling(1, 0);
  const GcodeImportOutcome out =
      interpret("G90\nG01 X10 Y10 Z-1\nG00 X0 Y0\nG01 X10 Y10 Z-2\nG00 X10 Y10\nG01 X0 Y0 Z-1\n"
                "G00 X0 Y0\nG02 X10 Y0 I5 J0\nG00 X0 Y0\nG02 X10 Y0 I5 J0\n"
                "G00 X0 Y0\nG03 X10 Y0 I5 J0\nG00 X0 Y0\nG03 X10 Y0 I5 J0\n");
  EXPECT_EQ(out.marks, (std::vector<int32_t>{0, 1, 0, -1, 0, 1, 0, 2, 0, -2, 0, 3, 0, -3}));
  ASSERT_EQ(Form_Quorvik->objnum, 4);  // the reverse cut is another element
  EXPECT_NEAR(objects[0].depth, 0.2, 1e-4);
  EXPECT_EQ(routs[0].depth, objects[0].depth);
  EXPECT_NEAR(objects[1].depth, 0.1, 1e-4);
  EXPECT_EQ(objects[0].diameter, Form_Quorvik->drilldiameter);
}

TEST(GcodeImport, LatheReadsZAlongTheDrawingXAndMergesNothing) {
  MachineKind lathe(0, 1);
  GcodeImportOutcome out = interpret("G01 X10 Z-20\nG01 Z-20 X10\nG00 X0\nG00 X0\n");
  EXPECT_EQ(drawing(), (std::vector<std::string>{"L 0 0 -11339 5669", "L -11339 5669 -22678 11338",
                                                 "P -22678 11338 -22678 11338", "P -22678 11338 -22678 11338"}));
  EXPECT_EQ(out.marks, (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST(GcodeImport, ProgramBeyondTheStoreIsCutShort) {
  MachineKind milling(1, 0);
  std::string program;
  program.reserve(1300000);
  for (int i = 0; i < MAXOBJECTS + 3; ++i) program += "G01 X1 Y0\n";
  const GcodeImportOutcome out = interpret(program);
  EXPECT_TRUE(out.storefull);
  EXPECT_EQ(Form_Quorvik->objnum, MAXOBJECTS);
  EXPECT_EQ(Form_Quorvik->tracecnt, MAXOBJECTS);
  EXPECT_EQ(out.marks.back(), MarkNothing);
}

// Through the command: the summary is the one box about the full drawing
// (no box repeats it, no capacity warning follows at the ticks); the
// report and offset questions come after it as for any import.
TEST(GcodeImport, CommandBeyondTheStoreSaysItInOneBox) {
  MachineKind milling(1, 0);
  freshMainForm();
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  std::string program;
  program.reserve(1300000);
  for (int i = 0; i < MAXOBJECTS + 3; ++i) program += "G01 X1 Y0\n";
  const std::string path = scratchFile("beyond.nc");
  writeWhole(path, program);
  ScopedScriptedUi ui;
  ui->files.push_back(path);
  ui->answers = {IDOK, IDNO, IDNO};  // what was read; no report; no offset
  Form_Quorvik->ImportGCode1Click();
  for (int tick = 0; tick < 3; ++tick) Form_Quorvik->TimerEvent();
  EXPECT_EQ(Form_Quorvik->objnum, MAXOBJECTS);
  std::vector<std::string> shown;
  for (const std::string& e : ui->events)
    if (e.rfind("box|", 0) == 0 || e.rfind("message|", 0) == 0) shown.push_back(e);
  ASSERT_EQ(shown.size(), 3u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[0],
            "box|      Warning !|Lines read — linear moves: 100000 (100000 objects).\nLines left out because the "
            "drawing is full (100000 objects at most) — linear moves: 3.\nThe file sets no distance mode (no G90 or "
            "G91): its moves were read as incremental (G91).|OK");
  EXPECT_NE(shown[1].find("generate a report"), std::string::npos);
  EXPECT_NE(shown[2].find("offset the origin"), std::string::npos);
}

TEST(GcodeImport, SummaryNamesTheMovesTheFullDrawingLeftOutAndAMissingDistanceMode) {
  MachineKind milling(1, 0);
  std::string full = "G91 G21\n";
  full.reserve(1300000);
  for (int i = 0; i < MAXOBJECTS + 3; ++i) full += "G01 X1 Y0\n";
  full += "G01 Z-1\nG03 X0 Y0 I5 J0\nG02 X0 Y0 I-5 J0\n";
  const std::string comp = "G20\nG0 X1 Y1 Z0.1\nG1 Z-0.1\nG1 X2\n";  // no G90, no G91
  // A few lines read again and again past the full drawing: each counts once.
  const std::string repeated = "G91 G21\no1 repeat [200000]\nG1 X1 Y0\nG1 X0 Y1\no1 endrepeat\nG1 X1 Y0\n";
  struct {
    std::string program;
    int32_t objects;
    int language;
    std::string summary;
  } rows[] = {
      {full, MAXOBJECTS, 0,
       "Lines read — linear moves: 100000 (100000 objects).\nLines left out because the drawing is full (100000 "
       "objects at most) — linear moves: 3, plunges: 1, arcs: 2."},
      {comp, 2, 0,
       "Lines read — linear moves: 1, plunges: 1 (2 objects).\nThe file sets no distance mode (no G90 or G91): its "
       "moves were read as incremental (G91)."},
      {comp, 2, 1,
       "Lignes lues — déplacements linéaires : 1, plongées : 1 (2 objets).\nLe fichier ne fixe aucun mode de "
       "distance (ni G90 ni G91) : ses déplacements ont été lus comme incrémentaux (G91)."},
      {comp, 2, 2,
       "Líneas leídas — movimientos lineales: 1, penetraciones: 1 (2 objetos).\nEl archivo no fija ningún modo de "
       "distancia (ni G90 ni G91): sus movimientos se leyeron como incrementales (G91)."},
      {"G90\n" + comp, 2, 0, "Lines read — linear moves: 1, plunges: 1 (2 objects)."},
      {"(no moves)\nM3 S1000\n", 0, 0, "The file holds nothing this program can read."},
      {repeated, MAXOBJECTS, 0,
       "Lines read — linear moves: 100000 (100000 objects).\nLines left out because the drawing is full (100000 "
       "objects at most) — linear moves: 3."},
  };
  for (const auto& r : rows) {
    const GcodeImportOutcome out = interpret(r.program);
    EXPECT_EQ(Form_Quorvik->objnum, r.objects);
    EXPECT_EQ(gcodeImportSummary(out, Form_Quorvik->objnum, r.language), r.summary);
  }
}

TEST(GcodeImportReport, HeadingLegendAndOneMarkedLinePerPiece) {
  MachineKind milling(1, 0);
  const std::string longline = "G01 X1 Y0 (" + std::string(300, 'c') + ")\n";
  const std::string path = scratchFile("report-source.nc");
  writeWhole(path, "(comment)\nG01 X10 Y0\nG02 X10 Y0 I5 J0\n" + longline + "G01 X1 Y0 M2");
  freshMainForm();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  GcodeImportOutcome out = readGcodeFile(f);
  std::fclose(f);
  const std::string report = gcodeImportReport("/work/part.nc", out);
  const std::string legend =
      "Quorvik Report for Imported G-Code file :\n/work/part.nc\n\n"
      "A marking is placed before each g-code line. The meaning of the marking is as follow:\n\n"
      "------   =  This g-code block do not translate into a construction element.\n"
      "LINEAR   =  This linear interpolation g-code block translates into a linear construction element.\n"
      "ARC CW   =  This clock wise interpolation g-code block translates into an arc construction element.\n"
      "ARC CCW  =  This counter clock wise interpolation g-code block translates into an arc construction "
      "element.\n"
      "****LIN  =  This duplicate linear interpolation g-code block do not translate into a construction "
      "element.\n"
      "****ACW  =  This duplicate clock wise interpolation g-code block do not translate into a construction "
      "element.\n"
      "***ACCW  =  This duplicate counter clock wise interpolation g-code block do not translate into a "
      "construction element.\n\n";
  ASSERT_EQ(report.substr(0, legend.size()), legend);
  // The long line came in two pieces, each with its own mark, on one report line.
  const std::string body = "------- (comment)\nLINEAR  G01 X10 Y0\nARC CW  G02 X10 Y0 I5 J0\nLINEAR  " +
                           longline.substr(0, 254) + "------- " + longline.substr(254) + "LINEAR  G01 X1 Y0 M2";
  EXPECT_EQ(report.substr(legend.size()), body);
  EXPECT_EQ(gcodeImportReport("p", interpret("")), legend.substr(0, 42) + "p" + legend.substr(55));
  const int32_t marks[] = {0, 1, 2, 3, -1, -2, -3};
  const char* prefixes[] = {"------- ", "LINEAR  ", "ARC CW  ", "ARC CCW ", "****LIN ", "****ACW ", "***ACCW "};
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(gcodeMarkPrefix(marks[i]), prefixes[i]);
}

TEST(GcodeImport, CommandKeepsTheImportAsSavedAndShiftsItByTheTypedOffset) {
  MachineKind milling(1, 0);
  freshMainForm();
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  TForm_Quorvik* f = Form_Quorvik;
  const std::string path = scratchFile("part.nc");
  writeWhole(path, "G90 G21\nG01 X10 Y0 Z-1\nG03 X0 Y0 I5 J0\nG01 Z-2\n");
  ScopedScriptedUi ui;
  ui->files.push_back(path);
  ui->answers = {IDOK, IDNO, IDYES};  // what was read; no report; offset the origin
  f->ImportGCode1Click();
  ASSERT_EQ(f->objnum, 3);
  EXPECT_FALSE(workspaceModified());
  for (int s = 0; s < UNDOSLOTS; ++s) EXPECT_EQ(f->undotracecnt[s], 3);
  EXPECT_EQ(f->Caption(), "Quorvik : " + path);
  const auto boxes = ui->boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], "box|      Warning !|Lines read — linear moves: 1, plunges: 1, arcs: 1 (3 objects).|OK");
  EXPECT_NE(boxes[2].find("Would you like to offset the origin of the imported g-code ?"), std::string::npos);
  TForm_InputParameter* p = Form_InputParameter;
  EXPECT_EQ(f->inputobjectshift, 1);
  EXPECT_EQ(f->StaticText4->Caption(), "TIP : 'Enter x and y TRANSLATION in Input Parameter Box'");
  EXPECT_EQ(p->Label1->Caption(), conv.metric ? "X(cm):" : "X(in):");
  EXPECT_TRUE(p->Visible());

  const CadObject line = objects[0], arc = objects[1], point = objects[2];
  p->Edit_X1->SetText("1");
  p->Edit_X2->SetText("not a number");
  p->Butn_ContinueClickEventfunc();
  const int32_t dx = conv.metric ? 5669 : 14400;
  EXPECT_EQ(objects[0].x1, line.x1 - dx);
  EXPECT_EQ(objects[0].y1, line.y1);
  EXPECT_EQ(objects[1].x3, arc.x3 - dx);
  EXPECT_EQ(routs[1].x2, arc.x2 - dx);
  EXPECT_TRUE(sameRecord(objects[2], point));  // points stay
  EXPECT_EQ(f->inputobjectshift, 0);
  EXPECT_FALSE(p->Visible());
  EXPECT_EQ(f->StaticText4->Caption(), "TIP : 'select a MENU Command'");
}

TEST(GcodeImport, ReportRefusedOverwriteEndsAndAnUnwritableReportGoesOn) {
  MachineKind milling(1, 0);
  const std::string path = scratchFile("small.nc");
  writeWhole(path, "G01 X1 Y0\n");
  const std::string existing = scratchFile("old-report.txt");
  writeWhole(existing, "old");
  {
    freshMainForm();
    ScopedScriptedUi ui;
    ui->files = {path, existing};
    ui->answers = {IDOK, IDYES, IDNO};
    Form_Quorvik->ImportGCode1Click();
    EXPECT_EQ(ui->boxes().size(), 3u);  // no offset question
    EXPECT_EQ(readWhole(existing), "old");
    EXPECT_EQ(Form_Quorvik->objnum, 1);
  }
  {
    freshMainForm();
    ScopedScriptedUi ui;
    ui->files = {path, scratchFile("no-such-folder/report.txt")};
    ui->answers = {IDOK, IDYES, IDOK, IDNO};
    Form_Quorvik->ImportGCode1Click();
    const auto boxes = ui->boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_NE(boxes[2].find("File not saved."), std::string::npos);
    EXPECT_NE(boxes[3].find("offset the origin"), std::string::npos);
  }
  {
    // A pipe of the chosen name is refused at once and stays a pipe.
    const std::string pipename = scratchFile("report.pipe");
    std::remove(pipename.c_str());
    PipeReleaser pipe(pipename);
    ASSERT_TRUE(pipe.made());
    freshMainForm();
    ScopedScriptedUi ui;
    ui->files = {path, pipename};
    ui->answers = {IDOK, IDYES, IDOK, IDNO};
    Form_Quorvik->ImportGCode1Click();
    const auto boxes = ui->boxes();
    ASSERT_EQ(boxes.size(), 4u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[2],
              "box|      Warning !|File not saved.\n\nThat name is a pipe or a device, not a file: it was left as it "
              "is.|OK");
    EXPECT_EQ(pipe.released(), 0) << "the report waited on the pipe";
  }
}

TEST(GcodeImport, LinesThatAskForAMoveTheReaderDoesNotMakeAreCountedByReason) {
  MachineKind milling(1, 0);
  const GcodeImportOutcome out = interpret(
      "G90 G21\n"
      "G01 X10 Y0 Z-1\n"
      "X20 Y5\n"                      // no G word of its own
      "G02 X30 Y5 R5\n"               // radius
      "G03 X30 Y5\n"                  // no centre
      "G81 X1 Y1 Z-2 R1\n"            // drilling cycle
      "G92 X0 Y0\n"                   // coordinate offset
      "o100 call\n"                   // subroutine call
      "#1 = 5\n"                      // parameter
      "(X1 Y1 in a comment)\n"
      "M3 S1000\n"
      "G00 X0 Y0\n"
      "G01 X10 Y0 Z-1\n");            // a repeat
  EXPECT_EQ(out.leftout[LeftModalMove], 1);
  EXPECT_EQ(out.leftout[LeftArcByRadius], 1);
  EXPECT_EQ(out.leftout[LeftArcIncomplete], 1);
  EXPECT_EQ(out.leftout[LeftOtherMotion], 2);
  EXPECT_EQ(out.leftout[LeftProgramFlow], 2);
  EXPECT_EQ(out.madelines, 1);
  EXPECT_EQ(out.repeats, 1);
  EXPECT_EQ(gcodeImportSummary(out, 1, 0),
            "Lines read — linear moves: 1, repeated moves merged: 1 (1 object).\n"
            "Lines left out — arcs given by a radius (R): 1, arcs without a centre (I or J): 1, moves without "
            "their own G word: 1, coordinates under other G codes (cycles, probing, offsets): 2, subroutine, "
            "parameter or expression lines: 2.\nLine 8 calls a subroutine the file does not hold (M98, M97, G65 or "
            "o… call): the call was passed over and the program read on.");
  const GcodeImportOutcome none = interpret("#1 = 1\nG2 X1 Y1 R1\n");
  EXPECT_EQ(gcodeImportSummary(none, 0, 1),
            "Le fichier ne contient rien que ce programme sache lire.\nLignes laissées de côté — arcs donnés par un "
            "rayon (R) : 1, lignes de sous-programme, de paramètre ou d'expression : 1.");
}

constexpr double MMPERMU = 10.0 / 5669.29133858;

// One cut in the plane, in millimetres: a line, or an arc with its centre
// and its turn (+1 counter-clockwise, -1 clockwise).
struct Cut {
  bool arc = false;
  double sx = 0, sy = 0, ex = 0, ey = 0, cx = 0, cy = 0;
  int turn = 0;
};

// The cuts of the imported rout elements, in program order.
std::vector<Cut> importedCuts() {
  std::vector<Cut> cuts;
  for (int32_t i = 0; i < Form_Quorvik->tracecnt; ++i) {
    const CadObject& r = routs[i];
    if (r.kind != KindLine && r.kind != KindArc) continue;
    Cut c;
    c.arc = r.kind == KindArc;
    c.sx = r.x1 * MMPERMU, c.sy = r.y1 * MMPERMU, c.ex = r.x2 * MMPERMU, c.ey = r.y2 * MMPERMU;
    if (c.arc) c.cx = r.x3 * MMPERMU, c.cy = r.y3 * MMPERMU, c.turn = r.beginangle < r.endangle ? 1 : -1;
    cuts.push_back(c);
  }
  return cuts;
}

// The cuts in the plane of LinuxCNC's interpreter output (rs274 -g): feeds
// that change x or y, and arcs.
std::vector<Cut> interpreterCuts(const std::string& canon) {
  std::vector<Cut> cuts;
  double x = 0, y = 0, scale = 1;
  size_t start = 0;
  while (start < canon.size()) {
    size_t end = canon.find('\n', start);
    if (end == std::string::npos) end = canon.size();
    const std::string line = canon.substr(start, end - start);
    start = end + 1;
    if (line.find("USE_LENGTH_UNITS(CANON_UNITS_INCHES)") != std::string::npos) scale = 25.4;
    if (line.find("USE_LENGTH_UNITS(CANON_UNITS_MM)") != std::string::npos) scale = 1;
    double v[4] = {};
    int turn = 0;
    const auto after = [&](const char* name) {
      const size_t at = line.find(name);
      return at == std::string::npos ? nullptr : line.c_str() + at + std::strlen(name);
    };
    if (const char* p = after("STRAIGHT_TRAVERSE("); p && std::sscanf(p, "%lf, %lf", &v[0], &v[1]) == 2) {
      x = v[0] * scale, y = v[1] * scale;
    } else if (const char* q = after("STRAIGHT_FEED("); q && std::sscanf(q, "%lf, %lf", &v[0], &v[1]) == 2) {
      const Cut c{false, x, y, v[0] * scale, v[1] * scale, 0, 0, 0};
      if (c.ex != x || c.ey != y) cuts.push_back(c);
      x = c.ex, y = c.ey;
    } else if (const char* r = after("ARC_FEED(");
               r && std::sscanf(r, "%lf, %lf, %lf, %lf, %d", &v[0], &v[1], &v[2], &v[3], &turn) == 5) {
      cuts.push_back({true, x, y, v[0] * scale, v[1] * scale, v[2] * scale, v[3] * scale, turn > 0 ? 1 : -1});
      x = v[0] * scale, y = v[1] * scale;
    }
  }
  return cuts;
}

// How far apart two cuts are (mm): the largest distance between their
// ends and centres; endless when they are of different kinds.
double apart(const Cut& a, const Cut& b) {
  if (a.arc != b.arc || a.turn != b.turn) return 1e300;
  double d = std::max(std::hypot(a.sx - b.sx, a.sy - b.sy), std::hypot(a.ex - b.ex, a.ey - b.ey));
  if (a.arc) d = std::max(d, std::hypot(a.cx - b.cx, a.cy - b.cy));
  return d;
}

// The largest distance of a cut of either list from its nearest cut in the other.
double largestDeviation(const std::vector<Cut>& a, const std::vector<Cut>& b) {
  double worst = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const auto& from = pass == 0 ? a : b;
    const auto& to = pass == 0 ? b : a;
    for (const Cut& c : from) {
      double best = 1e300;
      for (const Cut& d : to) best = std::min(best, apart(c, d));
      worst = std::max(worst, best);
    }
  }
  return worst;
}

// Lines as they stand in the programs of CAM systems and controllers: each
// word is read wherever it stands, in either case, with or without blanks.
TEST(GcodeImport, WordsAreReadWhereverTheyStand) {
  MachineKind milling(1, 0);
  struct Row {
    const char* style;
    const char* program;
    std::vector<Cut> cuts;  // mm
    int32_t lastmark;
  };
  const Row rows[] = {
      {"feed before X (CamBam)", "G21 G90\nG1 F700.0 X16.36558 Y16.9267\n",
       {{false, 0, 0, 16.36558, 16.9267}}, MarkLinear},
      {"lower case, no blanks (LinuxCNC)", "g90 g0 x1 y1\ng1x0y0\n", {{false, 1, 1, 0, 0}}, MarkLinear},
      {"line number first", "G90\nN0040 G01 X10.000 Y5.000\n", {{false, 0, 0, 10, 5}}, MarkLinear},
      {"feed last, no blanks (Mach3)", "G90\nG01X20Y5F100\n", {{false, 0, 0, 20, 5}}, MarkLinear},
      {"Y before X", "G90\nG1 Y15 X30\n", {{false, 0, 0, 30, 15}}, MarkLinear},
      {"blanks inside words", "G90\nG 1 X 3 5 Y 1 5\n", {{false, 0, 0, 35, 15}}, MarkLinear},
      {"comment after a semicolon", "G90\nG1 X40 Y15 ; Y99\n", {{false, 0, 0, 40, 15}}, MarkLinear},
      {"comment between words", "G90\nG1 X40 (Y99) Y20\n", {{false, 0, 0, 40, 20}}, MarkLinear},
      {"arc with J left out", "G90\nG2 X10 Y0 I5\n", {{true, 0, 0, 10, 0, 5, 0, -1}}, MarkArcCW},
      {"arc with Y left out", "G90\nG3 X-10 J0 I-5\n", {{true, 0, 0, -10, 0, -5, 0, 1}}, MarkArcCCW},
      {"arc centre absolute (G90.1)", "G90 G0 X2\nG90.1 G2 X12 Y0 I7 J0\n", {{true, 2, 0, 12, 0, 7, 0, -1}},
       MarkArcCW},
      {"G90.1 is not G90", "G91 G90.1\nG1 X1 Y0\nG1 X1 Y0\n", {{false, 0, 0, 1, 0}, {false, 1, 0, 2, 0}},
       MarkLinear},
      {"block delete and an extruder word", "G90\n/G1 X5 Y5 E0.3\n", {{false, 0, 0, 5, 5}}, MarkLinear},
      {"a parameter is not a number", "G90\nG1 X#1 Y2\n", {}, MarkNothing},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.style);
    const GcodeImportOutcome out = interpret(r.program);
    EXPECT_EQ(out.marks.back(), r.lastmark);
    const std::vector<Cut> got = importedCuts();
    ASSERT_EQ(got.size(), r.cuts.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_LT(apart(got[i], r.cuts[i]), 0.002) << i;
  }
  EXPECT_EQ(interpret("G1 X#1 Y2\n").leftout[LeftProgramFlow], 1);
}

// A subroutine moves nothing unless the program calls it (by its number,
// with or without leading zeros, or by its name, in either case, or as the
// profile of a lathe cycle), or a subroutine it calls calls it; one that is
// called is read at its call. A move with a word without its value
// leaves nothing and names its line, and so does a file that ends inside a
// line; a parameter, a controller's own command or a word that goes on in
// the next piece of a long line is no such word.
TEST(GcodeImport, SubroutinesMoveOnlyWhenCalledAndAWordWithoutItsValueStopsTheReading) {
  MachineKind milling(1, 0);
  const std::string longline = "G90 G1" + std::string(PIECELENGTH - 7, ' ') + "X10 Y0\n";
  ASSERT_EQ(longline[PIECELENGTH - 1], 'X');
  const struct {
    const char* what;
    std::string program;
    std::vector<std::string> objects;
    int flowlines;
    int64_t line;  // of the move without its value, or (word 0) where the file is cut short
    char word;
  } rows[] = {
      {"never called", "O100 sub\nG1 X10 Y0 Z-1\nG1 X0 Y10\nO100 endsub\nM2\n", {}, 4, 0, 0},
      {"never called, among moves", "G90\no<edge> sub\n(cut)\nG1 X10 Y0\no<edge> endsub\nG1 X5 Y5\nM2\n",
       {"L 0 0 2835 2835"}, 3, 0, 0},
      {"called after", "G90\nO100 sub\nG1 X10 Y0\nO100 endsub\nO0100 call\nM2\n", {"L 0 0 5669 0"}, 0, 0, 0},
      {"called by name", "G90\no<Edge> sub\nG1 X10 Y0\no<edge> endsub\no< EDGE > call [2]\n", {"L 0 0 5669 0"}, 0,
       0, 0},
      {"the profile of a lathe cycle", "G90\nO0100 SUB\nG1 X10 Y0\nO100 ENDSUB\nG71.1 Q100 X15 Z3 D1\n",
       {"L 0 0 5669 0"}, 2, 0, 0},
      {"another one called", "G90\nO1 sub\nG1 X10 Y0\nO1 endsub\nO2 sub\nG1 X0 Y10\nO2 endsub\nO2 call\n",
       {"L 0 0 0 5669"}, 3, 0, 0},
      {"called from a called one", "G90\no<in> sub\nG1 X10 Y0\no<in> endsub\no<out> sub\no<in> call\n"
       "o<out> endsub\no<out> call\n", {"L 0 0 5669 0"}, 0, 0, 0},
      {"calling itself", "G90\nO5 sub\nG1 X10 Y0\nO5 call\nO5 endsub\nO5 call\nM2\n", {"L 0 0 5669 0"}, 1, 0, 0},
      {"cut off inside a word", "G90 G21\nG1 X20 Y10\nG2 X30 Y10 I10 J", {}, 0, 3, 0},
      {"a G without its number", "G90\nG X10 Y10\nG1 X20 Y10\n", {}, 0, 2, 'G'},
      {"in a subroutine never called", "O7 sub\nG1 X10 Y\nO7 endsub\nG1 X10 Y0\n", {}, 0, 2, 'Y'},
      {"lines in pieces count once", longline + longline + "G1 X5 F\n", {}, 0, 3, 'F'},
      {"a value in the next piece", longline, {}, 0, 0, 0},
      {"parameters and a controller's command", "$H\nG90\nG1 X#1 Y[2]\nG1 X10 Y0\n", {"L 0 0 5669 0"}, 1, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Through the file reader, which hands long lines over in pieces.
    freshMainForm();
    std::FILE* f = fmemopen(const_cast<char*>(r.program.data()), r.program.size(), "rb");
    ASSERT_NE(f, nullptr);
    const GcodeImportOutcome out = readGcodeFile(f);
    std::fclose(f);
    EXPECT_EQ(drawing(), r.line > 0 ? std::vector<std::string>{} : r.objects);
    EXPECT_EQ(Form_Quorvik->tracecnt, Form_Quorvik->objnum);
    EXPECT_EQ(out.novalueline, r.word ? r.line : 0);
    EXPECT_EQ(out.novalueword, r.word);
    EXPECT_EQ(out.cutshortline, r.word ? 0 : r.line);
    if (r.line == 0) {
      EXPECT_EQ(out.leftout[LeftProgramFlow], r.flowlines);
    }
  }
}

// Every field of the drawing and its rout elements, and which element
// routes each object.
std::vector<std::string> everything() {
  std::vector<std::string> d;
  auto add = [&](char what, const CadObject& o, int32_t routed) {
    std::string s(1, what);
    for (int32_t v : {o.kind, o.x1, o.y1, o.x2, o.y2, o.x3, o.y3, o.radius, o.beginangle, o.endangle, routed})
      s += " " + std::to_string(v);
    d.push_back(s + " " + std::to_string(o.depth));
  };
  for (int32_t i = 0; i < Form_Quorvik->objnum; ++i) add('o', objects[i], routedobj[i] ? routindex[i] : -1);
  for (int32_t i = 0; i < Form_Quorvik->tracecnt; ++i) add('r', routs[i], 0);
  return d;
}

GcodeImportOutcome readThrough(const std::string& text) {
  renewedMainForm();
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  GcodeImportOutcome out;
  if (!f) return out;
  out = readGcodeFile(f);
  std::fclose(f);
  return out;
}

// Programs that controllers run, with lines this reader does not read (text,
// messages, commands whose letters have no values, what follows the closing
// %), make what the same programs make without those lines, and say how
// many lines were left out and which came first. A move with a word without
// its value is damage, and a file that ends inside a line with words and no
// program end before it was cut short: either is refused as a whole.
TEST(GcodeImport, ProgramsControllersRunReadAsTheirCleanCopiesAndACutFileIsRefused) {
  MachineKind milling(1, 0);
  const std::string longline = "G90 G1" + std::string(PIECELENGTH - 7, ' ') + "X10 Y0\n";
  const struct {
    const char* what;
    std::string program;
    std::string clean;  // empty: the file is refused
    int32_t unread;
    int64_t first;  // the first line not read, or the line named by the refusal
  } rows[] = {
      {"a note after the closing %",
       "%\nG90 G21\nG1 X10 Y0 Z-1\n%\nMade by hand, X2 edition.\nG1 X50 Y50\nno line end",
       "%\nG90 G21\nG1 X10 Y0 Z-1\n%\n", 0, 0},
      {"the opening % is no end", "\n(part)\n%\nG90\nG1 X10 Y0\n%\n", "G90\nG1 X10 Y0\n", 0, 0},
      {"text after M2", "G90\nG1 X10 Y0\nM2\nend of the program\nno line end after it",
       "G90\nG1 X10 Y0\nM2\n", 0, 0},
      {"a printer's messages", "M117 Printing...\nG90 G21\nG1 X10 Y5 E0.4 F1200\nM117 Done\nG28 X Y\nM84\n",
       "G90 G21\nG1 X10 Y5 E0.4 F1200\nM84\n", 3, 1},
      {"a Macro B loop", "G90\n#1 = 0\nWHILE [#1 LT 3] DO1\nG1 X10 Y0\nG1 X0 Y5\n#1 = [#1 + 1]\nEND1\nM30\n",
       "G90\n#1 = 0\nG1 X10 Y0\nG1 X0 Y5\n#1 = [#1 + 1]\nM30\n", 2, 3},
      {"a letter without its value and no move", "G90\nG1 X20 Y10\nG1 Y\nG1 X0 Y0\n",
       "G90\nG1 X20 Y10\nG1 X0 Y0\n", 1, 3},
      {"text in pieces counts once", "G90\n" + std::string(400, 'a') + "\nG1 X10 Y0\n", "G90\nG1 X10 Y0\n", 1, 2},
      {"a subroutine called only from one never called",
       "o<outer> sub\no<inner> call\no<outer> endsub\no<inner> sub\nG1 X30 Y0\no<inner> endsub\nG90\n"
       "G1 X0 Y10\nM2\n",
       "G90\nG1 X0 Y10\nM2\n", 0, 0},
      {"an o inside a word is no O word", "G90\nM117 Go sub\nG1 X10 Y0\nM2\n", "G90\nG1 X10 Y0\nM2\n", 1, 2},
      {"the last line without its line end after M30", "G90\nG1 X10 Y0\nM30", "G90\nG1 X10 Y0\nM30\n", 0, 0},
      {"the program end on the last line", "G90\nG1 X10 Y0 M2", "G90\nG1 X10 Y0\n", 0, 0},
      {"a comment without its line end", "G90\nG1 X10 Y0\n(end)", "G90\nG1 X10 Y0\n", 0, 0},
      {"a number cut short on the last line", "G90 G21\nG1 X10 Y0\nG1 X10 Y20", "", 0, 3},
      {"a number cut after its point", "G90\nG1 X5 Y5\nG1 X+0.", "", 0, 3},
      {"an arc cut before its X and Y", "G90\nG1 X10 Y0\nG3 I-20 J0", "", 0, 3},
      {"an arc cut after I", "G90\nG2 X1 Y1 I1.", "", 0, 2},
      {"cut inside a word", "G90\nG1 X10 Y", "", 0, 2},
      {"cut in the second piece of a long line", "G90\n" + longline.substr(0, longline.size() - 1), "", 0, 2},
      {"cut inside a text line", "G90\nG1 X10 Y0\nM117 Prin", "", 0, 3},
      {"cut inside a subroutine never called", "G90\nG1 X1 Y0\nO1 sub\nG1 X1", "", 0, 4},
      {"M2 in a subroutine never called ends nothing", "O1 sub\nM2\nO1 endsub\nG1 X1 Y0", "", 0, 4},
      {"a move without its value in mid-file", "G90\nG1 X10 Y\nG1 X0 Y10\nM2\n", "", 0, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> want;
    if (!r.clean.empty()) {
      const GcodeImportOutcome clean = readThrough(r.clean);
      ASSERT_EQ(clean.unreadlines, 0);
      want = everything();
      ASSERT_FALSE(want.empty());
    }
    const GcodeImportOutcome out = readThrough(r.program);
    EXPECT_EQ(everything(), want);
    if (r.clean.empty()) {
      EXPECT_EQ(std::max(out.novalueline, out.cutshortline), r.first);
    } else {
      EXPECT_EQ(out.novalueline + out.cutshortline, 0);
      EXPECT_EQ(out.unreadlines, r.unread);
      EXPECT_EQ(out.firstunread, r.first);
    }
  }
  // The box counts the lines left out and names the first, in each language.
  const GcodeImportOutcome out = readThrough("G90\nM117 Hello\nG1 X10 Y0\nM117 Bye\n");
  EXPECT_EQ(gcodeImportSummary(out, 1, 0),
            "Lines read — linear moves: 1 (1 object).\nLines of text or of commands this program does not read, "
            "left out: 2 (the first: line 2).");
  EXPECT_NE(gcodeImportSummary(out, 1, 1).find("laissées de côté : 2 (la première : ligne 2)."), std::string::npos);
  EXPECT_NE(gcodeImportSummary(out, 1, 2).find("omitidas: 2 (la primera: línea 2)."), std::string::npos);
}

// Whole programs that hold bodies after their end and call bodies they do
// not hold (a macro kept in the control, a library subroutine), with the
// same programs written out as a controller runs them.
const std::string FANUC = "O1234\nG90 G21\nG0 X0 Y0\nM98 P1000\nG1 X0 Y20\nM98 P9010\nG1 X30 Y20\nM30\nO1000\n"
                          "G91 G1 X10 Y0\nG1 X0 Y5\nG90\nM99\n";
const std::string FANUCCLEAN = "G90 G21\nG0 X0 Y0\nG91 G1 X10 Y0\nG1 X0 Y5\nG90\nG1 X0 Y20\nG1 X30 Y20\nM30\n";
const std::string LINUXCNC = "G90 G21\no<pocket> call\no<lib_probe> call\nG1 X0 Y0\nM2\no<pocket> sub\nG1 X20 Y5\n"
                             "G1 X20 Y15\no<pocket> endsub\n";
const std::string LINUXCNCCLEAN = "G90 G21\nG1 X20 Y5\nG1 X20 Y15\nG1 X0 Y0\nM2\n";
// Every line numbered, the subroutines after M2, each calling a library
// subroutine.
const std::string NUMBERED =
    "N10 G90 G21\nN20 G0 X0 Y0\nN30 o<outline> call\nN40 o<spot> call\nN50 o<lib_engrave> call\nN60 G1 X0 Y0\n"
    "N70 M2\no<outline> sub\nN80 G1 X20 Y5\nN90 G1 X20 Y15\nN100 o<lib_chamfer> call\no<outline> endsub\n"
    "o<spot> sub\nN110 G91 G3 X5 Y5 I0 J5\nN120 G90\no<spot> endsub\n";
const std::string NUMBEREDCLEAN = "G90 G21\nG0 X0 Y0\nG1 X20 Y5\nG1 X20 Y15\nG91 G3 X5 Y5 I0 J5\nG90\nG1 X0 Y0\nM2\n";
// A subroutine that aborts the program (M2 in a condition) written before
// the numbered main program that calls it and a library subroutine.
const std::string ABORTSUB = "o<safe> sub\no100 if [#5220 NE 1]\nM2\no100 endif\nG91 G1 X10 Y0\nG90\no<safe> endsub\n";
const std::string ABORTING =
    ABORTSUB + "N10 G90 G21\nN20 G0 X0 Y0\nN30 o<safe> call\nN40 o<lib_engrave> call\nN50 G1 X0 Y20\nN60 M2\n";
const std::string ABORTINGCLEAN = "G90 G21\nG0 X0 Y0\nG91 G1 X10 Y0\nG90\nG1 X0 Y20\nM2\n";
// A Fanuc program that repeats (M99 at its end, as on a bar feeder) with
// the subprogram it calls after it; its M30 twin.
const std::string REPEATING = "O0004\nG90 G21\nG0 X0 Y0 Z5\nG1 Z-1\nM98 P3000\nG1 X20 Y0\nG0 Z5\nM99\nO3000\n"
                              "G91 G1 X6 Y0\nG1 X-3 Y5\nG1 X-3 Y-5\nG90\nM99\n";
const std::string REPEATINGCLEAN =
    "G90 G21\nG0 X0 Y0 Z5\nG1 Z-1\nG91 G1 X6 Y0\nG1 X-3 Y5\nG1 X-3 Y-5\nG90\nG1 X20 Y0\nG0 Z5\nM30\n";
// The Fanuc program with a numbered comment after its last body, and the
// LinuxCNC one whose subroutine returns a value.
const std::string FANUCNOTED = FANUC + "N9999 (END)\n";
const std::string LINUXCNCVALUE = "G90 G21\no<pocket> call\no<lib_probe> call\nG1 X0 Y0\nM2\no<pocket> sub\n"
                                  "G1 X20 Y5\nG1 X20 Y15\no<pocket> endsub [1]\n";

// Programs as slicers, controllers and CAM posts write them make what the
// same program makes with its text taken out and its calls written out in
// full, as a controller runs it: text is never read as words, nothing after
// the program's end is read but the bodies it calls, and a call reads its
// body there, each time, from where the tool stands (M98, M97 from a line
// number, G65, o... call). Where the path hangs on values not worked out (a
// call into a body being read, a macro's arguments), or the calls run on
// without end, the outcome names the first line concerned; each M99 P, whose
// jump is not followed, is named. A body ends at its own M99 or endsub
// whatever its line numbers, and an M2 or M30 in a subroutine, a loop or a
// condition is no program end; an M99 in a main program (one no program of
// the file calls) ends it as M30 does. A numbered line after the end starts
// a body only where an M97 calls it. A whole file (every body closed, ending
// at a line end, or in a last line that ends in an end word, with a value or
// a comment after it or not, or holds no words but its number, with or
// without % lines) is read as it stands: each call to a body it does not
// hold is named and passed over. A file that ends inside a line or a body
// where a call finds none is cut short.
TEST(GcodeImport, ProgramsReadAsAControllerRunsThem) {
  MachineKind milling(1, 0);
  const std::string M98BODY = "G91 G1 X10 Y0\nG90\n";
  const std::string REPEATED = "G91 G1 X5 Y0\nG1 X0 Y5\nG90\n";
  const struct {
    const char* what;
    std::string program;
    std::string clean;  // empty: the file is refused
    int64_t unworked = 0, bound = 0;
    int64_t refused = 0;  // the line named by the refusal
    int64_t cutshort = 0, cutcall = 0;  // the file's last line and the call whose body it cut
    std::vector<int64_t> missing = {};  // the calls to bodies not in the file
    std::vector<int64_t> jumps = {};    // the M99 P jumps not followed
    std::vector<int64_t> unended = {};  // the calls to bodies the file holds without their end
    int32_t programs = 0;               // the programs neither run nor called
  } rows[] = {
      {"a slicer's message with a size in it", "G90 G21\nM117 Printing box 20x20\nG1 X10 Y5 F1200\nM84\n",
       "G90 G21\nG1 X10 Y5 F1200\nM84\n"},
      {"a printer's object list",
       "EXCLUDE_OBJECT_DEFINE NAME=Plate_50x30_id_0_copy_0 CENTER=25,15\nG90\nG1 X10 Y5\nG1 X20 Y5\n",
       "G90\nG1 X10 Y5\nG1 X20 Y5\n"},
      {"a printer's model check", "M862.3 P \"MK3S\"\nG90\nG1 X10 Y5\n", "G90\nG1 X10 Y5\n"},
      {"a quoted name with a letter and digits", "M862.3 P \"X1\"\nG90\nG1 X10 Y5\n", "G90\nG1 X10 Y5\n"},
      {"a note after M2", "G90\nG1 X10 Y0\nM2\nNOTE: PLATE 50X30 MM, CLAMP AT Y10\n", "G90\nG1 X10 Y0\nM2\n"},
      {"moves after M2", "G90\nG1 X10 Y0\nM2\nG1 X20 Y20\nG1 X0 Y\n", "G90\nG1 X10 Y0\nM2\n"},
      {"moves after M30 in a line with a move", "G90\nG1 X10 Y0 M30\nG1 X20 Y20\n", "G90\nG1 X10 Y0\n"},
      {"a subroutine written before its caller",
       "G90 G21\no<b> sub\nG1 X15 Y15\no<b> endsub\no<a> sub\nG1 X15 Y0\no<b> call\no<a> endsub\nG0 X0 Y0\n"
       "o<a> call\nM2\n",
       "G90 G21\nG0 X0 Y0\nG1 X15 Y0\nG1 X15 Y15\nM2\n"},
      {"a numbered program called twice after M30",
       "%\nO0001\nG90 G21\nG0 X0 Y0\nM98 P1000 L2\nM30\nO1000\n" + M98BODY + "M99\n%\n",
       "G90 G21\nG0 X0 Y0\n" + M98BODY + M98BODY + "M30\n"},
      {"a move on the line of a subprogram call comes before the call",
       "O0001\nG90 G21\nG0 X0 Y0\nG1 X5 Y0 M98 P1000 L2\nM30\nO1000\n" + M98BODY + "M99\n",
       "G90 G21\nG0 X0 Y0\nG1 X5 Y0\n" + M98BODY + M98BODY + "M30\n"},
      {"a move on the line of a local call comes before the call",
       "G90\nG1 X0 Y10 M97 P100\nM30\nN100 G1 X10 Y0\nM99\n", "G90\nG1 X0 Y10\nG1 X10 Y0\nM30\n"},
      {"a repeat of three", "G90\no10 repeat [3]\n" + REPEATED + "o10 endrepeat\nG1 X0 Y0\nM2\n",
       "G90\n" + REPEATED + REPEATED + REPEATED + "G1 X0 Y0\nM2\n"},
      {"a call before the definition", "G90\nG0 X5 Y5\no<edge> call\nG1 X0 Y0\nM2\no<edge> sub\nG1 X20 Y5\n"
       "o<edge> endsub\n", "G90\nG0 X5 Y5\nG1 X20 Y5\nG1 X0 Y0\nM2\n"},
      {"a while loop is read once", "G90\n#1 = 0\no1 while [#1 lt 3]\nG1 X10 Y0\nG1 X0 Y5\n#1 = [#1 + 1]\n"
       "o1 endwhile\nM2\n", "G90\n#1 = 0\nG1 X10 Y0\nG1 X0 Y5\n#1 = [#1 + 1]\nM2\n", 3},
      {"a program end in a condition", "G90\no1 if [#1 gt 0]\nM2\no1 endif\nG1 X10 Y0\nM2\n",
       "G90\nG1 X10 Y0\nM2\n", 2},
      {"a subroutine calling itself", "G90\nO5 sub\nG1 X10 Y0\nG1 X0 Y0\nO5 call\nO5 endsub\nO5 call\nM2\n",
       "G90\nG1 X10 Y0\nG1 X0 Y0\nM2\n", 5},
      {"a move without its value in mid-file", "G90\nG1 X10 Y0\nG1 X10 Y\nG1 X0 Y10\nM2\n", "", 0, 0, 3},
      {"a nested body after M30 cut inside its first line",
       "O0001\nG90 G21\nG0 X0 Y0\nM98 P1000\nM30\nO1000\nG91 G1 X10 Y0\nM98 P2000\nG90\nM99\nO2000\nG91 G1", "",
       0, 0, 0, 12, 8},
      {"a subroutine after its call cut inside", "G90\no<edge> call\nM2\no<edge> sub\nG1 X2", "", 0, 0, 0, 5, 2},
      {"a cut between the bodies after M30 is a whole program calling one it does not hold",
       "O1\nG90\nM98 P1000\nM98 P2000\nM30\nO1000\nG1 X10 Y0\nM99\n", "G90\nG1 X10 Y0\nM30\n", 0, 0, 0, 0, 0,
       {4}},
      {"a cut inside the line after the bodies", "O1\nG90\nM98 P1000\nM98 P2000\nM30\nO1000\nG1 X10 Y0\nM99\nO20",
       "", 0, 0, 0, 9, 4},
      {"a file ending inside a local body after M30, calling one it does not hold",
       "G90\nM98 P9010\nM97 P100\nM30\nN100 G1 X10 Y0\n", "", 0, 0, 0, 5, 2},
      {"a numbered line after M30 that no M97 calls is no body",
       "G90\nM98 P9010\nG1 X0 Y10\nM30\nN100 G1 X10 Y0\n", "G90\nG1 X0 Y10\nM30\n", 0, 0, 0, 0, 0, {2}},
      {"M99 ends a main program without a number", "G90\nG1 X10 Y0\nM99\nG1 X20 Y20\n", "G90\nG1 X10 Y0\n"},
      {"a main program ended by M99 after the subprogram it calls",
       "O1000\nG91 G1 X10 Y0\nG90\nM99\nO0001\nG90 G21\nG0 X0 Y5\nM98 P1000\nG1 X0 Y20\nM99\n",
       "G90 G21\nG0 X0 Y5\nG91 G1 X10 Y0\nG90\nG1 X0 Y20\nM30\n"},
      {"a local body after a main program ended by M99",
       "O1\nG90\nM97 P100\nG1 X0 Y20\nM99\nN100 G91 G1 X10 Y0\nG90\nM99\n",
       "G90\nG91 G1 X10 Y0\nG90\nG1 X0 Y20\nM30\n"},
      {"an M99 in a condition ends nothing", "G90\no1 if [#1 gt 0]\nM99\no1 endif\nG1 X10 Y0\nM2\n",
       "G90\nG1 X10 Y0\nM2\n", 2},
      {"a main program ended by M99 cut inside the subprogram it calls", "O0004\nG90\nM98 P3000\nM99\nO3000\n"
       "G1 X10 Y0\n", "", 0, 0, 0, 6, 3},
      {"the same with the local body closed", "G90\nM98 P9010\nG1 X0 Y10\nM30\nN100 G1 X10 Y0\nM99\n",
       "G90\nG1 X0 Y10\nM30\n", 0, 0, 0, 0, 0, {2}},
      {"a Fanuc program calling a macro kept in the control", FANUC, FANUCCLEAN, 0, 0, 0, 0, 0, {6}},
      {"the same between % lines", "%\n" + FANUC + "%\n", FANUCCLEAN, 0, 0, 0, 0, 0, {7}},
      {"a LinuxCNC program calling a library subroutine", LINUXCNC, LINUXCNCCLEAN, 0, 0, 0, 0, 0, {3}},
      {"the same between % lines", "%\n" + LINUXCNC + "%\n", LINUXCNCCLEAN, 0, 0, 0, 0, 0, {4}},
      {"calls to bodies the file does not hold, each named once",
       "G90\no<a> call\nM98 P9010\no<b> call\nM2\no<a> sub\nG1 X10 Y0\nM98 P9010\no<lib> call\no<a> endsub\n"
       "o<b> sub\no<a> call\no<b> endsub\n", "G90\nG1 X10 Y0\nG1 X10 Y0\nM2\n", 0, 0, 0, 0, 0, {3, 8, 9}},
      {"a local body without its M99", "G90\nM97 P100\nM30\nN100 G1 X10 Y0\n", "", 0, 0, 0, 4, 2},
      {"a call to a numbered program not in the file", "G90\nG1 X10 Y0\nM98 P5000\nG1 X0 Y10\nM30\n",
       "G90\nG1 X10 Y0\nG1 X0 Y10\nM30\n", 0, 0, 0, 0, 0, {3}},
      {"a call to a subroutine not in the file", "G90\nG1 X10 Y0\no<nosuch> call\nG1 X0 Y10\nM2\n",
       "G90\nG1 X10 Y0\nG1 X0 Y10\nM2\n", 0, 0, 0, 0, 0, {3}},
      {"a local call M97 twice, its body after M30",
       "%\nO00001\nG90 G21\nG0 X0 Y0\nM97 P1000 L2\nG1 X0 Y20\nM30\nN1000 G91 G1 X10 Y0\nG1 X0 Y5\nG90\nM99\n%\n",
       "G90 G21\nG0 X0 Y0\nG91 G1 X10 Y0\nG1 X0 Y5\nG90\nG91 G1 X10 Y0\nG1 X0 Y5\nG90\nG1 X0 Y20\nM30\n"},
      {"a macro call G65", "O0001\nG90 G21\nG0 X5 Y5\nG65 P9011 A2. B3.\nG1 X0 Y0\nM30\nO9011\nG91 G1 X10 Y0\n"
       "G1 X0 Y10\nG90\nM99\n", "G90 G21\nG0 X5 Y5\nG91 G1 X10 Y0\nG1 X0 Y10\nG90\nG1 X0 Y0\nM30\n", 4},
      {"M99 P returns to a line further on", "O0001\nG90\nM98 P100\nG1 X30 Y0\nN50 G1 X0 Y20\nM30\nO100\n"
       "G1 X10 Y0\nM99 P50\n", "G90\nG1 X10 Y0\nG1 X30 Y0\nG1 X0 Y20\nM30\n", 0, 0, 0, 0, 0, {}, {9}},
      {"M99 P after a macro call, in a body called twice, and in the main program",
       "O0001\nG90\nG65 P9011 A2.\nM98 P100 L2\nG1 X30 Y0\nM99 P60\nG1 X50 Y50\nN60 G1 X0 Y20\nM30\nO9011\n"
       "G91 G1 X5 Y0\nG90\nM99\nO100\nG1 X10 Y0\nM99 P60\n",
       "G90\nG91 G1 X5 Y0\nG90\nG1 X10 Y0\nG1 X10 Y0\nG1 X30 Y0\nG1 X50 Y50\nG1 X0 Y20\nM30\n", 3, 0, 0, 0, 0, {},
       {6, 16}},
      {"a subroutine calling itself inside a condition",
       "G90 G21\no<r> sub\nG91 G1 X10 Y0\nG90\no1 if [#1 GT 0]\no<r> call [#1-1]\no1 endif\no<r> endsub\n"
       "o<r> call [2]\nM2\n", "G90 G21\nG91 G1 X10 Y0\nG90\nM2\n", 5},
      {"two subroutines calling each other",
       "G90\no<a> sub\nG91 G1 X5 Y0\nG90\no<b> call\no<a> endsub\no<b> sub\nG91 G1 X0 Y5\nG90\no<a> call\n"
       "o<b> endsub\no<a> call\nM2\n", "G90\nG91 G1 X5 Y0\nG90\nG91 G1 X0 Y5\nG90\nM2\n", 10},
      {"polar moves in G90 and G91",
       "G21 G90\nG1 @10 ^90\nG1 @10 ^0\nG1 ^45\nG1 @5\nG91 G1 @5 ^45\nG1 ^45\nG1 @2\nG90 G0 X3 Y4\n"
       "G91 G1 @1\nG90 G1 @10 ^30 Z-1\nM2\n",
       "G21 G90\nG1 X0 Y10\nG1 X10 Y0\nG1 X7.0710678 Y7.0710678\nG1 X3.5355339 Y3.5355339\nG1 X0 Y10\n"
       "G1 X-7.0710678 Y7.0710678\nG1 X-8.4852814 Y8.4852814\nG0 X3 Y4\nG1 X3.6 Y4.8\nG1 X8.6602540 Y5 Z-1\nM2\n"},
      {"a polar arc end and inches", "G20 G90\nG1 @1 ^30\nG91 G1 @1 ^30\nG90 G0 X0 Y0\nG2 @1 ^0 I0.5 J0\nM2\n",
       "G20 G90\nG1 X0.8660254 Y0.5\nG1 X1 Y1.7320508\nG0 X0 Y0\nG2 X1 Y0 I0.5 J0\nM2\n"},
      {"a repeat of one and a half is two", "G90\no10 repeat [1.5]\n" + REPEATED + "o10 endrepeat\nM2\n",
       "G90\n" + REPEATED + REPEATED + "M2\n"},
      {"a repeat of two and a half is two", "G90\no10 repeat [2.5]\n" + REPEATED + "o10 endrepeat\nM2\n",
       "G90\n" + REPEATED + REPEATED + "M2\n"},
      {"a repeat of a half is none", "G90\nG1 X1 Y1\no10 repeat [0.5]\n" + REPEATED + "o10 endrepeat\nM2\n",
       "G90\nG1 X1 Y1\nM2\n"},
      {"an M2 in a subroutine before a numbered main program",
       "o<stop> sub\nM2\no<stop> endsub\nN10 G90\nN20 G1 X10 Y0\nN30 o<lib> call\nN40 M2\n",
       "G90\nG1 X10 Y0\nM2\n", 0, 0, 0, 0, 0, {6}},
      {"an M30 in a loop before numbered lines",
       "G90\nWHILE [#1 LT 3] DO1\nM30\nEND1\nN10 G1 X10 Y0\nM98 P9010\nN20 M30\n", "G90\nG1 X10 Y0\nM30\n", 2, 0, 0,
       0, 0, {6}},
      {"a move without its line end after the end", "G90\nM98 P9010\nG1 X0 Y10\nM30\n(notes)\nG1 X5", "", 0, 0, 0,
       6, 2},
      {"an M99 P without its line end after the end closes its body",
       "G90\nM98 P9010\nG1 X0 Y10\nM30\nO1000\nG1 X10 Y0\nM99 P5", "G90\nG1 X0 Y10\nM30\n", 0, 0, 0, 0, 0, {2}, {},
       {}, 1},
      {"an uncalled program first runs, and the one after it is counted",
       "O4000\nG90\nG1 X5 Y5\nM99\nO0001\nG90\nG1 X10 Y0\nM30\n", "G90\nG1 X5 Y5\n", 0, 0, 0, 0, 0, {}, {}, {}, 1},
      {"programs after M30 that nothing calls are counted, a called one is not",
       "G90\nM98 P1000\nM30\nO2000\nG1 X5 Y5\nM99\nO1000\nG1 X10 Y0\nM99\no<s> sub\nG1 X1 Y1\no<s> endsub\n",
       "G90\nG1 X10 Y0\nM30\n", 0, 0, 0, 0, 0, {}, {}, {}, 2},
      {"a subprogram ending in M30 in a file closed by %",
       "%\nO0001\nG90\nG1 X0 Y20\nM98 P1000\nM30\nO1000\nG91 G1 X10 Y0\nG90\nM30\n%\n", "G90\nG1 X0 Y20\nM30\n",
       0, 0, 0, 0, 0, {}, {}, {5}},
      {"a subroutine without its endsub in a file closed by %",
       "%\nG90\nG1 X0 Y20\no<s> call\nM2\no<s> sub\nG1 X10 Y0\n%\n", "G90\nG1 X0 Y20\nM2\n", 0, 0, 0, 0, 0, {},
       {}, {4}},
      {"an M99 P cut before its value after the end", "G90\nM98 P9010\nM30\nO1000\nG1 X10 Y0\nM99 P", "", 0, 0,
       0, 6, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> want;
    if (!r.clean.empty()) {
      const GcodeImportOutcome clean = readThrough(r.clean);
      ASSERT_EQ(clean.novalueline + clean.cutshortline + clean.unworkedline, 0);
      want = everything();
      ASSERT_FALSE(want.empty());
    }
    const GcodeImportOutcome out = readThrough(r.program);
    EXPECT_EQ(everything(), want);
    EXPECT_EQ(out.novalueline, r.refused);
    EXPECT_EQ(out.cutshortline, r.cutshort);
    EXPECT_EQ(out.cutshortcall, r.cutcall);
    EXPECT_EQ(out.unworkedline, r.unworked);
    EXPECT_EQ(out.boundline, r.bound);
    EXPECT_EQ(out.missingcalls.lines, r.missing);
    EXPECT_EQ(out.missingcalls.count, static_cast<int32_t>(r.missing.size()));
    EXPECT_EQ(out.jumps.lines, r.jumps);
    EXPECT_EQ(out.jumps.count, static_cast<int32_t>(r.jumps.size()));
    EXPECT_EQ(out.unendedcalls.lines, r.unended);
    EXPECT_EQ(out.unreadprograms, r.programs);
  }

  // Whole programs end however their editor left them: with or without the
  // last line end, between % lines or not, in CRLF or LF, with a Ctrl-Z
  // after the last line or a comment without its line end. Each is read as
  // it stands, each call to a body it does not hold named.
  const struct {
    const char* what;
    std::string program, clean;  // the program ends at a line end
    int64_t unworked;
    std::vector<int64_t> missing;
  } whole[] = {
      {"a Fanuc program with a body after M30", FANUC, FANUCCLEAN, 0, {6}},
      {"a LinuxCNC program with a subroutine after M2", LINUXCNC, LINUXCNCCLEAN, 0, {3}},
      {"numbered lines with subroutines after M2", NUMBERED, NUMBEREDCLEAN, 0, {5, 11}},
      {"a subroutine aborting in a condition before numbered lines", ABORTING, ABORTINGCLEAN, 2, {11}},
      {"a main program ended by M99 with its subprogram after it", REPEATING, REPEATINGCLEAN, 0, {}},
      {"a numbered comment after the last body", FANUCNOTED, FANUCCLEAN, 0, {6}},
      {"an endsub with a value as the last line", LINUXCNCVALUE, LINUXCNCCLEAN, 0, {3}},
      {"M99 P10 as the last line", "G90 G21\nG1 X10 Y0\nM99 P10\n", "G90 G21\nG1 X10 Y0\n", 0, {}},
      {"M99 P10 closing the last subprogram",
       "O0001\nG90 G21\nM98 P1000\nM98 P9010\nG1 X0 Y20\nM30\nO1000\nG91 G1 X10 Y0\nG90\nM99 P10\n",
       "G90 G21\nG91 G1 X10 Y0\nG90\nG1 X0 Y20\nM30\n", 0, {4}},
      {"M30 P5 (end) as the last line", "G90 G21\nM98 P9010\nG1 X10 Y0\nM30 P5 (end)\n",
       "G90 G21\nG1 X10 Y0\nM30\n", 0, {2}},
  };
  for (const auto& w : whole) {
    readThrough(w.clean);
    const std::vector<std::string> want = everything();
    ASSERT_FALSE(want.empty());
    const std::string bare = w.program.substr(0, w.program.size() - 1);
    for (const bool percent : {false, true}) {
      for (const char* tail : {"\n", "", "\x1a", "\n\x1a", " (end)", "\n(end of program", "\n(end of program)"}) {
        for (const bool crlf : {false, true}) {
          std::string text = percent ? "%\n" + w.program + "%" + tail : bare + tail;
          if (crlf) {
            for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
              text.replace(at, 1, "\r\n");
          }
          SCOPED_TRACE(std::string(w.what) + (percent ? ", between % lines" : "") + (crlf ? ", CRLF" : "") +
                       ", ending " + ::testing::PrintToString(std::string(tail)));
          const GcodeImportOutcome out = readThrough(text);
          EXPECT_EQ(out.cutshortline + out.novalueline, 0);
          EXPECT_EQ(everything(), want);
          std::vector<int64_t> missing = w.missing;
          for (int64_t& line : missing) line += percent;
          EXPECT_EQ(out.missingcalls.lines, missing);
          EXPECT_EQ(out.unworkedline, w.unworked > 0 ? w.unworked + percent : 0);
        }
      }
    }
  }

  // The report marks a line by its last reading: the second time round, the
  // first cut starts where the second ended and is new, the second repeats
  // its first cut. A line left out is counted once, however often it is read.
  const GcodeImportOutcome out =
      readThrough("G90\no1 repeat [2]\nG1 X10 Y0\nG91 G1 X0 Y5\n#2 = 1\nG90\no1 endrepeat\nM2\n");
  EXPECT_EQ(out.marks, (std::vector<int32_t>{0, 0, MarkLinear, MarkDuplicateLinear, 0, 0, 0, 0}));
  EXPECT_EQ(out.madelines, 3);
  EXPECT_EQ(out.repeats, 1);
  EXPECT_EQ(out.leftout[LeftProgramFlow], 1);
  // The box names the first line whose path is not worked out, and the call
  // not followed, in each language.
  const GcodeImportOutcome loop = readThrough("G90\nWHILE [#1 LT 3] DO1\nG1 X10 Y0\nEND1\nG0 X0\n"
                                              "o6 repeat [2000000]\nG0 X1\no6 endrepeat\nM30\n");
  EXPECT_EQ(loop.unworkedline, 2);
  EXPECT_EQ(loop.boundline, 6);
  const std::string summary[] = {gcodeImportSummary(loop, 1, 0), gcodeImportSummary(loop, 1, 1),
                                 gcodeImportSummary(loop, 1, 2)};
  EXPECT_NE(summary[0].find("\nFrom line 2, the program's path depends on values"), std::string::npos);
  EXPECT_NE(summary[0].find("\nThe program calls further than this program follows (a million lines read, or "
                            "calls a thousand deep): the calls from line 6 on were not followed."),
            std::string::npos);
  EXPECT_NE(summary[1].find("\nÀ partir de la ligne 2, le parcours"), std::string::npos);
  EXPECT_NE(summary[1].find("les appels à partir de la ligne 6 n'ont pas été suivis."), std::string::npos);
  EXPECT_NE(summary[2].find("\nDesde la línea 2, el recorrido"), std::string::npos);
  EXPECT_NE(summary[2].find("las llamadas desde la línea 6 no se siguieron."), std::string::npos);
  // And the call to a body the file does not hold.
  const GcodeImportOutcome missing = readThrough("G90\nG1 X10 Y0\nM98 P5000\nM30\n");
  EXPECT_NE(gcodeImportSummary(missing, 1, 0).find("\nLine 3 calls a subroutine the file does not hold"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(missing, 1, 1).find("\nLa ligne 3 appelle un sous-programme"), std::string::npos);
  EXPECT_NE(gcodeImportSummary(missing, 1, 2).find("\nLa línea 3 llama a un subprograma"), std::string::npos);
  // The programs left unread are counted, and a call to a body the file
  // holds without its end is named as such, in each language.
  const GcodeImportOutcome unread = readThrough("O4000\nG90\nG1 X5 Y5\nM99\nO0001\nG90\nG1 X10 Y0\nM30\n");
  EXPECT_NE(gcodeImportSummary(unread, 1, 0).find("\nPrograms of the file that are neither the main program nor "
                                                  "called, left out: 1 (4 lines, the first: line 5)."),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(unread, 1, 1).find("laissés de côté : 1 (4 lignes, la première : ligne 5)."),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(unread, 1, 2).find("omitidos: 1 (4 líneas, la primera: línea 5)."), std::string::npos);
  const GcodeImportOutcome unended =
      readThrough("%\nO0001\nG90\nG1 X0 Y20\nM98 P1000\nM30\nO1000\nG91 G1 X10 Y0\nG90\nM30\n%\n");
  EXPECT_NE(gcodeImportSummary(unended, 1, 0).find("\nLine 5 calls a subroutine the file holds without its end (M99 "
                                                   "or endsub): the call was passed over"),
            std::string::npos);
  EXPECT_EQ(gcodeImportSummary(unended, 1, 0).find("does not hold"), std::string::npos);
  EXPECT_NE(gcodeImportSummary(unended, 1, 1).find("\nLa ligne 5 appelle un sous-programme que le fichier contient "
                                                   "sans sa fin"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(unended, 1, 2).find("\nLa línea 5 llama a un subprograma que el archivo contiene sin "
                                                   "su fin"),
            std::string::npos);
  // Each M99 P jump the drawing does not follow is named by its own line,
  // beside the first line whose path depends on values (a macro call's).
  const GcodeImportOutcome jump = readThrough("O0001\nG90\nG65 P9011 A2.\nM98 P100\nG1 X30 Y0\nN50 G1 X0 Y20\n"
                                              "M30\nO9011\nG91 G1 X5 Y0\nG90\nM99\nO100\nG1 X10 Y0\nM99 P50\n");
  EXPECT_EQ(jump.unworkedline, 3);
  EXPECT_NE(gcodeImportSummary(jump, 1, 0).find("\nFrom line 3, the program's path depends"), std::string::npos);
  EXPECT_NE(gcodeImportSummary(jump, 1, 0).find("\nLine 14 returns or jumps to a numbered line (M99 P…), which "
                                                "this program does not follow"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(jump, 1, 1).find("\nLa ligne 14 revient ou saute à une ligne numérotée (M99 P…)"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(jump, 1, 2).find("\nLa línea 14 vuelve o salta a una línea numerada (M99 P…)"),
            std::string::npos);
  // Several lines of a kind are named in one line of the box, the first ten
  // of them and how many more.
  const GcodeImportOutcome two = readThrough("G90\nM98 P9010\nM99 P5\nG1 X10 Y0\nM98 P9010\no<lib> call\n"
                                             "N5 M99 P7\nM2\n");
  EXPECT_NE(gcodeImportSummary(two, 1, 0).find("\nLines 2, 5 and 6 call subroutines the file does not hold (M98, "
                                               "M97, G65 or o… call): the calls were passed over"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(two, 1, 0).find("\nLines 3 and 7 return or jump to numbered lines (M99 P…)"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(two, 1, 1).find("\nLes lignes 2, 5 et 6 appellent des sous-programmes"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(two, 1, 1).find("\nLes lignes 3 et 7 reviennent ou sautent à des lignes numérotées"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(two, 1, 2).find("\nLas líneas 2, 5 y 6 llaman a subprogramas"), std::string::npos);
  EXPECT_NE(gcodeImportSummary(two, 1, 2).find("\nLas líneas 3 y 7 vuelven o saltan a líneas numeradas"),
            std::string::npos);
  std::string many = "G90\nG1 X10 Y0\n";
  for (int k = 1; k <= 12; ++k) many += "M98 P" + std::to_string(9000 + k) + "\nM99 P" + std::to_string(k) + "\n";
  const GcodeImportOutcome lots = readThrough(many + "M30\n");
  EXPECT_EQ(lots.missingcalls.count, 12);
  EXPECT_EQ(lots.jumps.count, 12);
  EXPECT_NE(gcodeImportSummary(lots, 1, 0).find("\nLines 3, 5, 7, 9, 11, 13, 15, 17, 19, 21 and 2 more call"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(lots, 1, 0).find("\nLines 4, 6, 8, 10, 12, 14, 16, 18, 20, 22 and 2 more return"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(lots, 1, 1).find("\nLes lignes 3, 5, 7, 9, 11, 13, 15, 17, 19, 21 et 2 autres"),
            std::string::npos);
  EXPECT_NE(gcodeImportSummary(lots, 1, 2).find("\nLas líneas 3, 5, 7, 9, 11, 13, 15, 17, 19, 21 y 2 más"),
            std::string::npos);
  // One line or several, one more or several more: singular and plural
  // right in every language for every count.
  const struct {
    const char *one, *many, *andword, *verb, *more, *moremany;
  } grammar[] = {
      {"\nLine 2 call", "\nLines 2, 3", " and ", " call subroutines", " more call subroutines",
       " more call subroutines"},
      {"\nLa ligne 2 appelle un", "\nLes lignes 2, 3", " et ", " appellent des", " autre appellent des",
       " autres appellent des"},
      {"\nLa línea 2 llama a un", "\nLas líneas 2, 3", " y ", " llaman a", " más llaman a", " más llaman a"},
  };
  for (int n = 1; n <= 13; ++n) {
    std::string program = "G90\n";
    for (int k = 1; k <= n; ++k) program += "M98 P" + std::to_string(9000 + k) + "\n";
    const GcodeImportOutcome calls = readThrough(program + "G1 X10 Y0\nM30\n");
    ASSERT_EQ(calls.missingcalls.count, n);
    for (int language = 0; language < 3; ++language) {
      SCOPED_TRACE(std::to_string(n) + " calls, language " + std::to_string(language));
      const auto& g = grammar[language];
      const std::string box = gcodeImportSummary(calls, 1, language);
      std::string want = n == 1 ? g.one : g.many;
      if (n > 10) want = std::string(g.andword) + std::to_string(n - 10) + (n == 11 ? g.more : g.moremany);
      else if (n > 1) want = std::string(g.andword) + std::to_string(n + 1) + g.verb;
      EXPECT_NE(box.find(want), std::string::npos) << box;
      EXPECT_EQ(box.find(n == 1 ? g.many : g.one), std::string::npos) << box;
    }
  }
}

// A file cut anywhere after its program's end line, where the bodies it
// calls are written, imports the whole program or is refused as a whole
// (the drawing is then left empty, for the command to keep the one before),
// unless the cut falls after a body's end (its line end, or its M99 or
// endsub), before a body the program calls: such a file cannot be told from
// a whole program that calls a body it does not hold, and is read as the
// same file between % lines, the box naming the call. A cut never leaves a
// drawing that the program does not make with its named calls passed over.
// The whole file imports without its last line end too, with a Ctrl-Z or
// a comment after its last line, and between % lines or not.
TEST(GcodeImport, AFileCutAmongTheBodiesAfterItsEndImportsWholeOrIsRefused) {
  MachineKind milling(1, 0);
  const struct {
    const char* what;
    std::string program;
    const char* endline;  // the program's end line; the cuts fall after it
    std::vector<int64_t> missing;  // the calls to bodies the whole file does not hold
    bool between = true;           // a called body follows another
  } programs[] = {
      {"numbered programs, one calling the next",
       "O0001\nG90 G21\nG0 X0 Y0\nM98 P1000\nG1 X0 Y20\nM30\nO1000\nG91 G1 X10 Y0\nM98 P2000\nG90\nM99\nO2000\n"
       "G91 G1 X0 Y5\nG2 X5 Y0 I2.5 J0\nG90\nM99\n",
       "M30\n", {}},
      {"subroutines written after their calls",
       "G90\no<edge> call\no<corner> call [2]\nG1 X0 Y0\nM2\no<edge> sub\nG1 X20 Y5\no<edge> endsub\n"
       "o<corner> sub\nG91 G3 X5 Y5 I0 J5\nG90\no<corner> endsub\n",
       "M2\n", {}},
      {"a local body and a macro",
       "O00001\nG90\nM97 P1000 L2\nG65 P9011 A1.\nG1 X0 Y0\nM30\nN1000 G91 G1 X10 Y0\nG90\nM99\nO9011\n"
       "G1 X3 Y30\nM99\n",
       "M30\n", {}},
      {"a repeat inside a called body",
       "G90\nM98 P20\nM30\nO20\no1 repeat [3]\nG91 G1 X4 Y1\no1 endrepeat\nG90\nM99\n", "M30\n", {},
       false},
      {"numbered programs calling one another and a macro kept in the control",
       "O0001\nG90 G21\nG0 X0 Y0\nM98 P1000\nG1 X0 Y20\nM30\nO1000\nG91 G1 X10 Y0\nM98 P2000\nM98 P9010\nG90\n"
       "M99\nO2000\nG91 G1 X0 Y5\nM98 P3000\nG90\nM99\nO3000\nG91 G2 X5 Y0 I2.5 J0\nG90\nM99\n",
       "M30\n", {10}},
      {"subroutines calling one another and a library one",
       "G90 G21\no<outer> call\nG1 X0 Y0\nM2\no<outer> sub\nG1 X20 Y5\no<inner> call\no<lib_probe> call\n"
       "o<outer> endsub\no<inner> sub\nG91 G3 X5 Y5 I0 J5\nG90\no<inner> endsub\n",
       "M2\n", {8}},
      {"a Fanuc program calling a macro kept in the control", FANUC, "M30\n", {6}, false},
      {"a LinuxCNC program calling a library subroutine", LINUXCNC, "M2\n", {3}, false},
      {"numbered lines with subroutines after M2", NUMBERED, "N70 M2\n", {5, 11}},
      {"a main program ended by M99 with its subprogram after it", REPEATING, "M99\n", {}, false},
      {"a numbered comment after the last body", FANUCNOTED, "M30\n", {6}, false},
      {"an endsub with a value as the last line", LINUXCNCVALUE, "M2\n", {3}, false},
      {"a subroutine aborting in a condition before numbered lines, and one after them",
       ABORTSUB + "N10 G90 G21\nN20 G0 X0 Y0\nN30 o<safe> call\nN40 o<lib_engrave> call\nN50 o<edge> call\nN60 M2\n"
       "o<edge> sub\nN70 G1 X30 Y0\no<edge> endsub\n",
       "N60 M2\n", {11}, false},
  };
  for (const auto& p : programs) {
    for (const bool percent : {false, true}) {
      SCOPED_TRACE(std::string(p.what) + (percent ? ", between % lines" : ""));
      const std::string program = percent ? "%\n" + p.program + "%\n" : p.program;
      const GcodeImportOutcome whole = readThrough(program);
      ASSERT_EQ(whole.cutshortline + whole.novalueline, 0);
      std::vector<int64_t> missing = p.missing;
      for (int64_t& line : missing) line += percent;
      ASSERT_EQ(whole.missingcalls.lines, missing);
      const std::vector<std::string> want = everything();
      ASSERT_FALSE(want.empty());
      // Without its last line end, or with a Ctrl-Z or a comment after it.
      for (const char* tail : {"", "\x1a", "\n\x1a", "\n(end"}) {
        const GcodeImportOutcome ended = readThrough(program.substr(0, program.size() - 1) + tail);
        EXPECT_EQ(ended.cutshortline + ended.novalueline, 0);
        EXPECT_EQ(ended.missingcalls.lines, missing);
        EXPECT_EQ(everything(), want);
      }
      const size_t after = program.find(p.endline) + std::strlen(p.endline);
      int refused = 0, named = 0;
      for (size_t cut = after + 1; cut < program.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " characters");
        const std::string text = program.substr(0, cut);
        const GcodeImportOutcome out = readThrough(text);
        if (out.cutshortline > 0 || out.novalueline > 0) {
          ++refused;
          EXPECT_EQ(Form_Quorvik->objnum, 0);
          EXPECT_EQ(Form_Quorvik->tracecnt, 0);
          continue;
        }
        const std::vector<std::string> got = everything();
        if (out.missingcalls.lines == whole.missingcalls.lines) {
          EXPECT_EQ(got, want);
          continue;
        }
        // A whole program that calls a body it does not hold: the cut fell at
        // the end of a body.
        ++named;
        const std::string last = text.substr(text.rfind('\n') + 1);
        EXPECT_TRUE(last.empty() || last.ends_with("M99") || last.ends_with("endsub")) << last;
        std::vector<int64_t> below;
        for (const int64_t line : out.missingcalls.lines) below.push_back(line + 1);
        const GcodeImportOutcome closed = readThrough("%\n" + text + (last.empty() ? "" : "\n") + "%\n");
        EXPECT_EQ(everything(), got);
        EXPECT_EQ(closed.missingcalls.lines, below);
        // The calls named were passed over: the file with their lines blank
        // makes the same drawing.
        std::string blank;
        int64_t line = 1;
        for (size_t at = 0; at < text.size(); ++at) {
          const bool call = std::binary_search(out.missingcalls.lines.begin(), out.missingcalls.lines.end(), line);
          if (text[at] == '\n') ++line;
          if (!call || text[at] == '\n') blank += text[at];
        }
        const GcodeImportOutcome without = readThrough(blank);
        EXPECT_EQ(without.missingcalls.count + without.cutshortline + without.novalueline, 0);
        EXPECT_EQ(everything(), got);
      }
      EXPECT_GT(refused, 0);
      // Where a called body follows another, a cut falls between them.
      EXPECT_EQ(named > 0, p.between);
    }
  }
}

// Subprograms written before the main program that calls them: one, two, or
// three, the second calling the third.
struct SubprogramsFirst {
  const char* what;
  std::string subprograms, calls;
};
std::vector<SubprogramsFirst> subprogramLayouts() {
  const std::string O1000 = "O1000\nG91 G1 X10 Y0\nG90\nM99\n", O2000 = "O2000\nG91 G1 X0 Y5\nG90\nM99\n";
  const std::string O2000CALLING = "O2000\nG91 G1 X0 Y5\nM98 P3000\nG90\nM99\n";
  const std::string O3000 = "O3000\nG91 G2 X5 Y0 I2.5 J0\nG90\nM99\n";
  return {
      {"one subprogram", O1000, "M98 P1000\n"},
      {"two subprograms", O1000 + O2000, "M98 P1000\nM98 P2000\n"},
      {"three subprograms, the second calling the third", O1000 + O2000CALLING + O3000, "M98 P1000\nM98 P2000\n"},
  };
}

// Whether a file's last line, cut or not, ends as a whole line does: in its
// end word (M2, M30, M99, with a numbered line to jump to or not), or as a %
// line.
bool endsInItsEndWord(std::string last) {
  while (!last.empty() && last.back() == ' ') last.pop_back();
  if (last == "%") return true;
  size_t digits = last.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(last[digits - 1]))) --digits;
  if (digits < last.size() && digits >= 2 && last.compare(digits - 2, 2, " P") == 0) last.resize(digits - 2);
  return last.ends_with("M2") || last.ends_with("M30") || last.ends_with("M99");
}

// The file cut after each of its bytes. Cut at a line end or after an end
// word, it reads as the same text with its line end. Cut inside any other
// line up to `after` (the end of the main program's end line), it is refused
// naming that line, the drawing left empty; further on (where nothing is
// read but the bodies the program calls), it is refused so, or it reads as
// the same text with its line end, and then draws what the whole file draws
// unless a call finds its body cut away.
void expectEveryCutReadWholeOrRefused(const std::string& program, size_t after = std::string::npos) {
  readThrough(program);
  const std::vector<std::string> whole = everything();
  int refused = 0;
  for (size_t cut = 1; cut < program.size(); ++cut) {
    const std::string text = program.substr(0, cut);
    SCOPED_TRACE("cut after " + ::testing::PrintToString(text));
    const std::string last = text.substr(text.rfind('\n') + 1);
    const GcodeImportOutcome out = readThrough(text);
    const std::vector<std::string> got = everything();
    const bool inside = !last.empty() && !endsInItsEndWord(last);
    if (inside && (cut <= after || out.cutshortline + out.novalueline > 0)) {
      ++refused;
      EXPECT_EQ(out.cutshortline, std::count(text.begin(), text.end(), '\n') + 1);
      EXPECT_EQ(Form_Quorvik->objnum + Form_Quorvik->tracecnt, 0);
      continue;
    }
    const GcodeImportOutcome ended = readThrough(text + (last.empty() ? "" : "\n"));
    EXPECT_EQ(out.cutshortline + out.novalueline, ended.cutshortline + ended.novalueline);
    EXPECT_EQ(got, everything());
    if (cut > after && out.cutshortline + out.novalueline + out.missingcalls.count == 0) {
      EXPECT_EQ(got, whole);
    }
  }
  EXPECT_GT(refused, 0);
}

// Subprograms written before the main program that calls them, which ends
// in M30 or in M99: the whole file draws what its copy with the main program
// first draws. Cut inside a line (one that does not end in its end word),
// wherever the cut falls, the file is refused naming that line, though an
// M99 before the cut may end what is read; cut at a line end or after an
// end word, it reads as the same text with its line end.
TEST(GcodeImport, AFileWithItsSubprogramsFirstCutInsideALineIsRefused) {
  MachineKind milling(1, 0);
  for (const auto& l : subprogramLayouts()) {
    for (const char* end : {"M30", "M99"}) {
      SCOPED_TRACE(std::string(l.what) + ", the main program ending in " + end);
      const std::string main = "O0001\nG90 G21\nG0 X0 Y0\n" + l.calls + "G1 X0 Y20\n" + end + "\n";
      readThrough(main + l.subprograms);
      const std::vector<std::string> mainfirst = everything();
      ASSERT_FALSE(mainfirst.empty());
      const std::string program = l.subprograms + main;
      const GcodeImportOutcome whole = readThrough(program);
      EXPECT_EQ(whole.cutshortline + whole.novalueline + whole.missingcalls.count + whole.unreadprograms, 0);
      EXPECT_EQ(everything(), mainfirst);
      expectEveryCutReadWholeOrRefused(program);
    }
  }
}

// Subprograms written before the main program, whatever ends the main
// program (M30, M2, the closing %, an M99 P looping back to its first line)
// and whatever follows its end (local bodies, called by M97 or by nothing,
// other programs, after the closing % too): the file draws what its copy
// with the main program first and ending in M30 draws, each subprogram only
// where it is called, and counts the same programs left unread (an M99 P
// that ends the main program is no jump the box names); so does its
// copy with the main program first and the same end. Cut after any byte, it
// reads whole or is refused.
TEST(GcodeImport, SubprogramsFirstAreReadWhereCalledWhateverEndsTheMainProgramAndFollowsIt) {
  MachineKind milling(1, 0);
  const std::string LOCAL = "N100 G91 G1 X3 Y0\nG90\nM99\n", LOCAL2 = "N200 G91 G1 X0 Y3\nG90\nM99\n";
  const std::string OTHER = "O4000\nG91 G1 X0 Y7\nG90\nM99\n", OTHER2 = "O5000\nG1 X9 Y9\nM30\n";
  const std::vector<SubprogramsFirst> layouts = subprogramLayouts();
  const struct {
    const char* what;
    size_t layout;
    const char* end;  // "%": the file's closing % line, the subprograms inside it
    std::string call, tail;  // the main program's local call; what follows its end
    int32_t programs, lines;  // the programs left unread, and their lines
  } rows[] = {
      {"a local body called after M30", 0, "M30", "M97 P100\n", LOCAL, 0, 0},
      {"a local body nothing calls after M30", 1, "M30", "", LOCAL, 0, 0},
      {"two local bodies after M2, the second called", 2, "M2", "M97 P200\n", LOCAL + LOCAL2, 0, 0},
      {"a local body called and another program after M2", 0, "M2", "M97 P100\n", LOCAL + OTHER, 1, 4},
      {"another program after the closing %", 1, "%", "", OTHER, 1, 4},
      {"two programs after the closing %, between % lines", 2, "%", "", OTHER + "%\n%\n" + OTHER2 + "%\n", 2, 7},
      {"an M99 P looping back", 0, "M99 P10", "", "", 0, 0},
      {"an M99 P looping back, a local body called after it", 1, "M99 P10", "M97 P100\n", LOCAL, 0, 0},
      {"an M99 P looping back, a local body nothing calls after it", 2, "M99 P10", "", LOCAL, 0, 0},
      {"an M99 P looping back, another program after it", 0, "M99 P10", "", OTHER, 1, 4},
  };
  for (const auto& r : rows) {
    const SubprogramsFirst& l = layouts[r.layout];
    SCOPED_TRACE(std::string(l.what) + ", " + r.what);
    const std::string main = "O0001\nN10 G90 G21\nG0 X0 Y0 Z5\nG1 Z-1 F100\n" + l.calls + r.call + "G1 X0 Y20\nG0 Z5\n";
    const bool percent = std::strcmp(r.end, "%") == 0;
    auto file = [&](bool mainfirst, const std::string& end) {
      const std::string ended = main + (end == "%" ? "" : end + "\n");
      if (percent) return "%\n" + (mainfirst ? ended + l.subprograms : l.subprograms + ended) + "%\n" + r.tail;
      return mainfirst ? ended + r.tail + l.subprograms : l.subprograms + ended + r.tail;
    };
    const GcodeImportOutcome reference = readThrough(file(true, "M30"));
    const std::vector<std::string> want = everything();
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(reference.cutshortline + reference.novalueline + reference.missingcalls.count, 0);
    EXPECT_EQ(reference.unreadprograms, r.programs);
    for (const bool mainfirst : {false, true}) {
      SCOPED_TRACE(mainfirst ? "the main program first" : "the subprograms first");
      const GcodeImportOutcome out = readThrough(file(mainfirst, r.end));
      EXPECT_EQ(everything(), want);
      EXPECT_EQ(out.cutshortline + out.novalueline + out.missingcalls.count + out.jumps.count, 0);
      EXPECT_EQ(out.unreadprograms, r.programs);
      EXPECT_EQ(out.unreadprogramlines, r.lines);
    }
    const std::string program = file(false, r.end);
    expectEveryCutReadWholeOrRefused(program, program.size() - r.tail.size());
  }
}

// Through the command, over a saved drawing, on the shipped axes (y up,
// origin at the bottom left) and on a left-handed setting (origin at the
// top left): a whole program without % lines that holds a body after its
// end and calls one it does not hold imports as the same file between %
// lines, the box naming the call; a file that ends inside a body it calls
// is refused with box 582, the drawing kept as it was.
TEST(GcodeImport, CommandImportsAWholeProgramCallingABodyItDoesNotHoldAsBetweenPercentLines) {
  MachineKind milling(1, 0);
  const struct {
    std::string program;
    int64_t call;
  } programs[] = {
      {"O1234\nG90 G21\nG0 X0 Y0\nM98 P1000\nG1 X0 Y20\nM98 P9010\nG1 X30 Y20\nM30\nO1000\nG91 G1 X10 Y0\n"
       "G1 X0 Y5\nG90\nM99\n",
       6},
      {"G90 G21\no<pocket> call\no<lib_probe> call\nG1 X0 Y0\nM2\no<pocket> sub\nG1 X20 Y5\nG1 X20 Y15\n"
       "o<pocket> endsub\n",
       3},
  };
  const std::string path = scratchFile("whole.nc");
  std::vector<std::string> boxes;
  auto import = [&](const std::string& text, uint8_t lefthanded, uint8_t origin) {
    writeWhole(path, text);
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    ui->answers = {IDOK, IDNO, IDNO};  // what was read; no report; no offset
    Form_Quorvik->coordinatesystem = lefthanded;
    Form_Quorvik->workspaceorigin = origin;
    Form_Quorvik->ImportGCode1Click();
    boxes = ui->boxes();
    return everything();
  };
  for (const auto& [lefthanded, origin] : {std::pair<uint8_t, uint8_t>{0, 1}, {1, 0}}) {
    for (const auto& p : programs) {
      SCOPED_TRACE(std::to_string(lefthanded) + " " + std::to_string(origin) + " " + p.program);
      freshMainForm();
      const std::vector<std::string> want = import("%\n" + p.program + "%\n", lefthanded, origin);
      ASSERT_FALSE(want.empty());
      ASSERT_EQ(boxes.size(), 3u);
      const std::string line = std::to_string(p.call + 1) + " calls a subroutine the file does not hold";
      EXPECT_NE(boxes[0].find(line), std::string::npos) << boxes[0];
      std::string wantbox = boxes[0];
      wantbox.replace(wantbox.find(line), line.size(), std::to_string(p.call) + line.substr(line.find(' ')));
      EXPECT_EQ(import(p.program, lefthanded, origin), want);
      ASSERT_EQ(boxes.size(), 3u);
      EXPECT_EQ(boxes[0], wantbox);
      // A body the file ends inside is still refused, the drawing kept.
      EXPECT_EQ(import("O0001\nG90\nM98 P1000\nM30\nO1000\nG91 G1 X10 Y0\n", lefthanded, origin), want);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find("The file ends at line 6 without the end (M99 or endsub) of the subroutine called at "
                              "line 3"),
                std::string::npos)
          << boxes[0];
    }
  }
}

// A program whose calls explode, wider than deep (each of twenty bodies
// calls the next twice): the reading stops following its calls at the
// bound on the lines read, and the main program goes on.
TEST(GcodeImport, CallsWithoutEndStopAtTheBoundOnTheLinesRead) {
  MachineKind milling(1, 0);
  std::string program = "G90\no<s0> sub\nG1 X10 Y0\nG1 X0 Y0\no<s0> endsub\n";
  for (int k = 1; k <= 20; ++k) {
    const std::string me = "o<s" + std::to_string(k) + ">", inner = "o<s" + std::to_string(k - 1) + "> call\n";
    program += me + " sub\n" + inner + inner + me + " endsub\n";
  }
  program += "o<s20> call\nG1 X0 Y10\nM2\n";
  const GcodeImportOutcome out = readThrough(program);
  EXPECT_EQ(out.boundline, 11);  // a call the reading reached at its bound
  EXPECT_EQ(out.unworkedline, 0);
  // The body's two cuts, and the main program's last from where the tool
  // stood when the calls stopped.
  ASSERT_EQ(Form_Quorvik->objnum, 3);
  EXPECT_EQ(objects[2].x2, 0);
  EXPECT_EQ(objects[2].y2, 5669);
}

// A body repeated many times reads as one that stands still repeated three
// times (each line counts once however often it is read), or, where it
// moves the tool or adds objects, as the same program with a polar word in
// a comment (no reading of it is passed over): the drawing with its depths,
// the marks, what was left out, and whether the reading reached its bound.
// Some moving bodies run on once the drawing is full (a repeat of a hundred
// thousand cuts fills it), the program's last cut repeating its first at
// the depth where they left the tool; others add cuts along their way,
// on a milling machine and on a lathe: up to the cuts drawn before them, up
// to the full drawing in the middle of a reading, or with a cut the program
// repeats after them at a greater depth.
TEST(GcodeImport, ABodyRepeatedManyTimesReadsAsReadInFull) {
  MachineKind milling(1, 0);
  const std::string FILL = "G90 G21\no9 repeat [100000]\nG91 G1 X1 Y0\no9 endrepeat\n";
  const std::string BACK = "G90 G1 X0 Y0\nG1 X1 Y0\nM2\n";
  const struct {
    const char* what;
    std::string before, body;
    int count;
    std::string after;
    bool moving;
    bool lathe = false;
  } rows[] = {
      {"a body standing still", "G90 G21\nG1 X10 Y0\n", "G90\nG0 X10 Y0\n(still)\n", 300, "G1 X0 Y0\nM2\n", false},
      {"a body calling one the file does not hold", "G90\n", "G0 X5 Y5\nM98 P9010\nM117 Hi\n", 200,
       "G1 X0 Y0\nM30\n", false},
      {"a body moving the tool on when the drawing is full", FILL, "G91 G1 X1 Y0 Z-1\nG1 X0 Y1\nG1 X0 Y-1\n", 500,
       BACK, true},
      {"the same up to the bound on the lines read", FILL, "G91 G1 X1 Y0 Z-1\nG1 X0 Y1\nG1 X0 Y-1\n", 2000000,
       BACK, true},
      {"a body adding cuts as it moves, one cut repeated after it deeper", "G90 G20\n",
       "G91 G1 X0.1 Y0\nG1 X0 Y0.05 Z-0.01\nG1 X0 Y-0.05 Z0.01\n", 1000, "G90 G1 X50 Y0 Z-0.1\nG1 X50.1 Y0\nM2\n",
       true},
      {"a body adding cuts up to those drawn before it", "G90 G20\nG1 X50 Y0\nG1 X51 Y0\nG0 X0 Y0\n",
       "G91 G1 X1 Y0\n", 200, "G90 G1 X0 Y0\nM2\n", true},
      {"a body adding cuts until the drawing is full in one of its readings", "G90 G21\n",
       "G91 G1 X1 Y0\nG1 X0 Y1\nG1 X0 Y-1\n", 33340, "G90 G1 X0 Y0\nM2\n", true},
      {"a lathe's body adding points where it stands and a cut along", "G90 G21\n",
       "G91 G0 X1\nG0 X-1\nG1 Z-1\n", 300, "G90 G1 X5 Z0\nM2\n", true, true},
  };
  auto outcome = [](const GcodeImportOutcome& o) {
    std::vector<int64_t> v = {o.madelines, o.madepoints, o.madearcs, o.repeats, o.unreadlines, o.firstunread,
                              o.missingcalls.count, o.unworkedline, o.boundline > 0, o.storefull};
    v.insert(v.end(), std::begin(o.leftout), std::end(o.leftout));
    v.insert(v.end(), std::begin(o.fullleft), std::end(o.fullleft));
    return v;
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    MachineKind kind(r.lathe ? 0 : 1, r.lathe ? 1 : 0);
    auto repeated = [&](int count) {
      return "o1 repeat [" + std::to_string(count) + "]\n" + r.body + "o1 endrepeat\n";
    };
    const GcodeImportOutcome want =
        readThrough(r.before + repeated(r.moving ? r.count : 3) + r.after + (r.moving ? "(@)\n" : ""));
    const std::vector<std::string> drawing = everything();
    const GcodeImportOutcome got = readThrough(r.before + repeated(r.count) + r.after);
    EXPECT_EQ(everything(), drawing);
    EXPECT_EQ(outcome(got), outcome(want));
    std::vector<int32_t> marks = want.marks;  // without the polar comment's
    marks.resize(got.marks.size());
    EXPECT_EQ(got.marks, marks);
  }
}

// A body that stands still, repeated past the bound on the lines read, is
// passed over up to the reading that reaches the bound, which is read: there
// the call to an empty body stops the reading and is named, as reading every
// line would name it.
TEST(GcodeImport, TheReadingThatReachesTheBoundIsRead) {
  MachineKind milling(1, 0);
  const GcodeImportOutcome out = readThrough(
      "G90 G21 F100\no100 sub\no100 endsub\no1 repeat [1000000000]\nG91 G1 X0 Y0 M98 P100\no1 endrepeat\n"
      "G90 G1 X20 Y20\nM30\n");
  EXPECT_EQ(Form_Quorvik->objnum, 1);
  EXPECT_EQ(out.boundline, 5);
}

// A program of G00-G03 lines in the styles of real programs, one that
// calls subroutines, repeats and calls a numbered program, one that moves
// by polar words in G90 and G91 (with a repeat of two and a half), and one
// whose every line is numbered, with a subroutine that may abort (M2 in a
// condition) before it, subroutines after its M2, calls to library
// subroutines and no line end after its last endsub, follow the path
// LinuxCNC's interpreter moves (its output is kept beside the program). With
// QUORVIK_RS274_PAIRS naming a folder of .ngc files and their .rs274
// outputs, every pair there is compared (scripts/check-gcode-import).
TEST(GcodeImport, ProgramsFollowTheInterpretersPath) {
  MachineKind milling(1, 0);
  std::vector<std::string> programs = {fixturePath("interchange/line-styles.ngc"),
                                       fixturePath("interchange/calls.ngc"),
                                       fixturePath("interchange/polar.ngc"),
                                       fixturePath("interchange/numbered-subroutines.ngc")};
  if (const char* dir = std::getenv("QUORVIK_RS274_PAIRS")) {
    programs.clear();
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".ngc") programs.push_back(e.path().string());
    std::sort(programs.begin(), programs.end());
  }
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    freshMainForm();
    std::FILE* f = std::fopen(program.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    const GcodeImportOutcome out = readGcodeFile(f);
    std::fclose(f);
    const std::string canon = readWhole(program.substr(0, program.size() - 4) + ".rs274");
    const std::vector<Cut> want = interpreterCuts(canon), got = importedCuts();
    const double worst = largestDeviation(got, want);
    std::printf("%-40s %5zu cuts, %5zu imported (%d repeats), largest deviation %.4f mm\n",
                std::filesystem::path(program).filename().c_str(), want.size(), got.size(), out.repeats, worst);
    EXPECT_EQ(got.size() + out.repeats, want.size());
    // The interpreter prints 4 decimals (of an inch too), and the import
    // ends an arc on its circle where a program's end point may stand a few
    // microns off it.
    EXPECT_LT(worst, 0.01);
  }
}

// With the shipped axes (origin at the bottom left, y up) the program's
// coordinates are the user's: a clockwise arc over the top from (0, 0) to
// (10, 0) mm lies on the bottom edge of the work area and bulges up.
TEST(GcodeImport, ProgramComesInThroughTheUsersFrame) {
  MachineKind milling(1, 0);
  freshMainForm();
  TForm_Quorvik* f = Form_Quorvik;
  f->coordinatesystem = 0;
  f->workspaceorigin = 1;
  GcodeImportOutcome out;
  out.lines = {"G90 G21\n", "G02 X10 Y0 I5 J0\n", "G01 X10 Y5\n"};
  interpretGcodeLines(out);
  ASSERT_EQ(f->objnum, 2);
  const int32_t bottom = f->usertoaxisyfunc(0);
  EXPECT_EQ(bottom, 217701);  // 38.4 cm
  const CadObject &a = objects[0], &r = routs[0];
  EXPECT_EQ(a.y3, bottom);
  EXPECT_LT(a.beginangle, a.endangle);
  // The cut starts at the origin and ends at (10, 0) mm.
  EXPECT_EQ(r.x1, 0);
  EXPECT_EQ(r.y1, bottom);
  EXPECT_NEAR(r.x2, 5669, 1);
  EXPECT_NEAR(r.y2, bottom, 1);
  // Halfway along, the arc stands above its centre on the screen.
  const double middle = (r.beginangle + r.endangle) / 2.0 / 3600 * M_PI / 180;
  EXPECT_NEAR(r.y3 + r.radius * std::sin(middle), bottom - 2835, 2);
  const double amiddle = (a.beginangle + a.endangle) / 2.0 / 3600 * M_PI / 180;
  EXPECT_NEAR(a.y3 + a.radius * std::sin(amiddle), bottom - 2835, 2);
  // The line goes up 5 mm from the arc's end.
  EXPECT_NEAR(objects[1].y2, bottom - 2835, 1);
  // The origin offset is along the user's axes: taking 1 cm off y moves the
  // drawing down the screen.
  const int32_t y2 = objects[1].y2;
  f->objectshiftfunc("0", "1");
  EXPECT_EQ(objects[1].y2, y2 + 5669);
}

}  // namespace gcode_import_tests
