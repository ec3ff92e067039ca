// File > Merge, the append at an offset and scale, and the arming of merge
// placement.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "dialogs/input_parameter.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "project/merge.h"
#include "project_support.h"
#include "support/fixtures.h"

namespace {
TForm_Quorvik& form() { return *Form_Quorvik; }

// Each rout element is a copy of its object with a depth that names it, so
// that a link can be checked to name the same record after any renumbering.
void routeAs(int32_t obj, double tag) {
  routedobj[obj] = 1;
  routindex[obj] = form().tracecnt;
  CadObject r = objects[obj];
  r.depth = tag;
  appendRout(r);
}

// The file to merge: three lines, the first and third routed in reverse
// order, and one rout element that no object links (made by hand).
std::string mergedFile() {
  // The rout list becomes object 2 at index 0, object 0 at index 1 and the unlinked line at index
  // 2. The file therefore has three rout elements but only two routed objects.
  freshMainForm();
  appendObject(makeLine(100, 100, 200, 100));
  appendObject(makeLine(300, 300, 400, 300));
  appendObject(makeLine(500, 500, 600, 500));
  routeAs(2, 3.0);
  routeAs(0, 1.0);
  appendRout(makeLine(9, 9, 19, 9));
  const std::string path = scratchPath("merged.cad");
  EXPECT_TRUE(saveWorkspaceTo(path));
  return path;
}

// The workspace the file joins: two routed lines and a loose one.
void existingWorkspace() {
  // Object 2 takes rout index 0 and object 0 index 1. Depths 20 and 10 differ from the file's 3
  // and 1, so a depth tells which side an element came from.
  freshMainForm();
  appendObject(makeLine(7000, 0, 8000, 0));
  appendObject(makeLine(7000, 100, 8000, 100));
  appendObject(makeLine(7000, 200, 8000, 200));
  routeAs(2, 20.0);
  routeAs(0, 10.0);
}

// Every routed object's link names the rout element made from it.
void expectLinksNameTheirRecords() {
  for (int32_t i = 0; i < form().objnum; ++i) {
    if (!routedobj[i]) continue;
    ASSERT_GE(routindex[i], 0) << i;
    ASSERT_LT(routindex[i], form().tracecnt) << i;
    // The start point is enough to identify a record here: the three lines of the file and the
    // three of the workspace all start at different points.
    const CadObject& r = routs[routindex[i]];
    EXPECT_EQ(r.x1, objects[i].x1) << i;
    EXPECT_EQ(r.y1, objects[i].y1) << i;
  }
}

int32_t routedCount() {
  int32_t n = 0;
  for (int32_t i = 0; i < form().objnum; ++i) n += routedobj[i];
  return n;
}

// Writes a project text and its checksum trailer.
std::string fileFromText(const std::string& name, const std::string& text) {
  const std::string path = scratchPath(name);
  writeAll(path, text);
  EXPECT_TRUE(form().writeCheckSumDouble(path));
  return path;
}
}  // namespace

TEST(Merge, AtTheEndAndInFrontEveryLinkNamesTheSameRecord) {
  const std::string path = mergedFile();
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "in front" : "at the end");
    existingWorkspace();
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    ui->answers.push_back(answer);
    form().Merge1Click();
    // Merging adds 3 objects to 3 and 3 rout elements to 2, giving 6 and 5. Routed objects come to
    // 2 + 2 = 4, because the file's last element belongs to no object.
    ASSERT_EQ(form().objnum, 6);
    ASSERT_EQ(form().tracecnt, 5);
    EXPECT_EQ(routedCount(), 4);
    expectLinksNameTheirRecords();
    const int32_t first = answer == IDYES ? 0 : 3;
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(selectedobj[i], i >= first && i < first + 3) << i;
    EXPECT_EQ(objects[first].x1, 100);
    // The merged rout range holds the file's three rout elements.
    if (answer == IDYES) {
      // In front, the file's three elements take 0 to 2. appendroutnext is the index just after
      // them, and the workspace's first element, depth 20, has moved from 0 to 3.
      EXPECT_EQ(form().appendroutnext, 3);
      EXPECT_EQ(routs[0].depth, 3.0);
      EXPECT_EQ(routs[3].depth, 20.0);
    } else {
      EXPECT_EQ(form().appendroutnext, -1);
      // At the end, the workspace's two elements keep 0 and 1, so the merged block starts at 2.
      EXPECT_EQ(form().mergefirstrout, 2);
      EXPECT_EQ(routs[2].depth, 3.0);
    }
    EXPECT_EQ(ui->boxes().at(0),
              "box|      Option !|Merged Object at Beginning of Rout. Yes to merge before 1st rout, No to merge "
              "after last rout.|YesNoCancel");
    EXPECT_TRUE(form().mergesel && form().copyseg && form().oriset && form().drawline);
    EXPECT_EQ(form().StaticText4->Caption(), "TIP : 'click to define INITIAL location for MERGE objects'");
  }
}

// Only links 0 and 1 are valid, so just the first object stays routed. Link 2 is the telling one:
// merged in front, the workspace's elements move to 2 and 3, and a check against the combined
// count of 4 would tie the object to one of those.
TEST(Merge, LinksOutsideTheFilesRoutListLeaveTheirObjectUnrouted) {
  // Two rout elements; the links name 1, 5 (past the list) and 2 (past it too).
  const std::string text =
      "1 0.635 1 40 30 0 1110451 0\n1111111 \n"
      "3 0 0 10 0 0.3 0.4 0\n3 0 10 10 10 0.3 0.4 0\n3 0 20 10 20 0.3 0.4 0\n"
      "7777777 \n3 0 0 10 0 0.3 0.4 0\n3 0 10 10 10 0.3 0.4 0\n"
      "8888888 \n1 \n5 \n2 \n9999999 \n";
  for (int answer : {IDYES, IDNO}) {
    existingWorkspace();
    const std::string path = fileFromText("outside.cad", text);
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    ui->answers.push_back(answer);
    form().Merge1Click();
    ASSERT_EQ(form().objnum, 6) << answer;
    EXPECT_EQ(routedCount(), 3) << answer;
    for (int32_t i = 0; i < form().objnum; ++i)
      if (routedobj[i]) {
        EXPECT_LT(routindex[i], form().tracecnt) << answer << " " << i;
      }
  }
}

TEST(Merge, AFileThatWouldPassTheCapacityIsRefusedWhole) {
  const std::string path = mergedFile();
  // The box says, in the user's language, what the file holds against the
  // room left.
  const struct {
    bool routsfull;
    int language;
    const char* box;
  } rows[] = {
      {false, 0,
       "Nothing of this file was merged: it holds 3 objects and 3 rout elements, and the drawing has room left for "
       "2 objects and 99998 rout elements. The drawing holds at most 100000 objects and 100000 rout elements."},
      {true, 1,
       "Rien de ce fichier n'a été fusionné : il contient 3 objets et 3 éléments de machinage, et il reste dans le "
       "dessin de la place pour 99997 objets et 2 éléments de machinage. Le dessin contient au plus 100000 objets et "
       "100000 éléments de machinage."},
      {true, 2,
       "No se juntó nada de este archivo: contiene 3 objetos y 3 elementos de tallado, y en el dibujo queda lugar "
       "para 99997 objetos y 2 elementos de tallado. El dibujo contiene como máximo 100000 objetos y 100000 "
       "elementos de tallado."},
  };
  for (const auto& r : rows) {
    existingWorkspace();
    form().languageselection = r.language;
    // The reference lets each row fill one of the two stores, so either shortage alone must refuse
    // the merge. Only the count is raised, no records are written. The other store keeps 100000 -
    // 2 = 99998 rout elements or 100000 - 3 = 99997 objects of room.
    int32_t& count = r.routsfull ? form().tracecnt : form().objnum;
    count = MAXOBJECTS - 2;  // the file brings three of each
    const int32_t objnum = form().objnum, tracecnt = form().tracecnt;
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    ui->answers.push_back(IDNO);
    form().Merge1Click();
    EXPECT_EQ(form().objnum, objnum);
    EXPECT_EQ(form().tracecnt, tracecnt);
    EXPECT_EQ(ui->boxes().back(), std::string("box|      Warning !|") + r.box + "|OK");
    EXPECT_FALSE(form().mergesel);
  }
  // Leaves the form in the language of the first row, not the Spanish of the last.
  form().languageselection = 0;
}

TEST(Merge, ACancelledDialogOrAWrongChecksumLeavesTheWorkspace) {
  const std::string good = mergedFile();
  std::string text = readAll(good);
  // One digit changes and the length does not, so the text keeps its layout but no longer matches
  // the checksum in its trailer.
  text.replace(text.find("100 100"), 7, "101 100");
  const std::string bad = scratchPath("bad.cad");
  writeAll(bad, text);
  // A folder of that name, a file whose tool no machine has, and a 300 MB
  // file (sparse: no disk used).
  const std::string folder = scratchPath("folder-merge.cad"), huge = scratchPath("huge-merge.cad");
  std::filesystem::create_directories(folder);
  writeAll(huge, "");
  // resize_file needs an existing file, hence the empty write before it. 300 << 20 is 314572800
  // bytes, above the limit of 256 << 20 = 268435456 quoted in the box.
  std::filesystem::resize_file(huge, 300ull << 20);
  const std::string tool = fixturePath("../../fuzz/regressions/project/negative-tool-diameter.cad");
  const struct {
    std::optional<std::string> file;
    std::vector<std::string> boxes;
  } cases[] = {
      {std::nullopt, {}},
      {bad, {"box|      Warning !|File Corrupted !  " + bad + "|OK"}},
      {folder, {"box|      Warning !|File not open.\n\nThat name is a folder, not a file: nothing was read.|OK"}},
      {tool, {"box|      Warning !|File Corrupted !  " + tool + "|OK"}},
      {huge,
       {"box|      Warning !|File too large to open: " + huge +
        "\n\nThe file holds 300.0 MB (314572800 bytes); project files are read up to 256.0 MB (268435456 bytes).|OK"}},
  };
  for (const auto& c : cases) {
    existingWorkspace();
    ScopedScriptedUi ui;
    // An empty optional plays the cancelled dialog. No answer is queued, because none of these
    // cases should reach the question of where to merge.
    ui->files.push_back(c.file);
    form().Merge1Click();
    EXPECT_EQ(form().objnum, 3);
    EXPECT_EQ(form().tracecnt, 2);
    expectLinksNameTheirRecords();
    EXPECT_FALSE(form().mergesel);
    EXPECT_EQ(ui->boxes(), c.boxes);
  }
}

TEST(Append, ScalesAndMovesEveryKindHalvesAwayFromZero) {
  freshMainForm();
  CadObject line = makeLine(3, -3, 1, -1);
  line.attrnum = 4;
  CadObject arc = makeArc(7200, -7200, 3601, 0, 324000);
  CadObject spline = emptyobject;  // y = a x² + b x + c through its three points
  spline.kind = KindSpline;
  spline.coefa = -0.0001, spline.coefb = 0.5, spline.coefc = 100;
  // Rounds the curve's height to whole units: x = 0, 2500 and 5000 give y = 100, -625 + 1250 + 100
  // = 725, and 100.
  auto on = [&](double x) { return roundhalf(spline.coefa * x * x + spline.coefb * x + spline.coefc); };
  spline.x1 = 0, spline.y1 = on(0), spline.x3 = 2500, spline.y3 = on(2500), spline.x2 = 5000, spline.y2 = on(5000);
  CadObject rotated = spline;
  rotated.kind = KindRotatedSpline;
  // In a rotated spline these fields do not act as in an arc: the checks below expect radius to
  // stay as it is, while beginangle and endangle are scaled and moved like a point.
  rotated.radius = 324000, rotated.beginangle = 1000, rotated.endangle = -2000;
  for (const CadObject& o : {line, arc, spline, rotated}) appendObject(o);
  const std::string path = scratchPath("kinds.cad");
  ASSERT_TRUE(saveWorkspaceTo(path));

  struct Row {
    double percent;
    int32_t dx, dy;
  } rows[] = {{100, 0, 0}, {50, 0, 0}, {200, 0, 0}, {50, 1000, -500}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.percent);
    freshMainForm();
    form().drilldiameter = 0.5;
    form().depthofcut = 0.25;
    ASSERT_EQ(form().appendfunc(path, r.percent, 0, 1, -1, r.dx, r.dy, 0), 1);
    ASSERT_EQ(form().objnum, 4);
    const double f = r.percent / 100;
    // Scales and rounds first; the whole-number offset is added afterwards. At 50 % with offset
    // 1000 and -500, the point (3, -3) becomes (1002, -502).
    auto s = [&](int32_t v) { return roundhalf(f * v); };
    const CadObject& l = objects[0];
    EXPECT_EQ(l.x1, s(3) + r.dx);
    EXPECT_EQ(l.y1, s(-3) + r.dy);
    EXPECT_EQ(l.x2, s(1) + r.dx);
    EXPECT_EQ(l.y2, s(-1) + r.dy);
    EXPECT_EQ(l.attrnum, 4);
    EXPECT_EQ(l.diameter, 0.5);
    EXPECT_EQ(l.depth, 0.25);
    const CadObject& a = objects[1];
    EXPECT_EQ(a.x3, s(7200) + r.dx);
    EXPECT_EQ(a.radius, s(3601));
    EXPECT_EQ(a.beginangle, 0);
    EXPECT_EQ(a.endangle, 324000);
    // Parabolas: every point of the source lands on the image.
    const CadObject& p = objects[2];
    const CadObject& q = objects[3];
    EXPECT_EQ(p.x3, s(2500) + r.dx);
    EXPECT_EQ(q.beginangle, s(1000) + r.dx);
    EXPECT_EQ(q.endangle, s(-2000) + r.dy);
    EXPECT_EQ(q.radius, 324000);
    // At 50 % without offset, x = 1234 gives y = 564.7244, so the new curve must give 282.3622 at
    // 617. That takes coefficients -0.0002, 0.5 and 50: the first doubles, the second stays, the
    // third halves.
    for (double x : {0.0, 1234.0, 5000.0}) {
      const double y = spline.coefa * x * x + spline.coefb * x + spline.coefc;
      const double X = f * x + r.dx, Y = f * y + r.dy;
      EXPECT_NEAR(p.coefa * X * X + p.coefb * X + p.coefc, Y, 1e-6) << x;
      const double lx = f * x;  // the rotated one in its own frame
      // The offset went into beginangle and endangle, so these coefficients answer to the scale
      // alone and f * y is compared without dy.
      EXPECT_NEAR(q.coefa * lx * lx + q.coefb * lx + q.coefc, f * y, 1e-6) << x;
    }
  }
  // 50 %: 3 -> 2, -3 -> -2, 1 -> 1, -1 -> -1.
  ASSERT_EQ(form().objnum, 4);
  // The loop works out its expected values with roundhalf itself. These fixed numbers check the
  // rounding without it, on both signs.
  freshMainForm();
  form().appendfunc(path, 50, 0, 1, -1, 0, 0, 0);
  EXPECT_EQ(objects[0].x1, 2);
  EXPECT_EQ(objects[0].y1, -2);
  EXPECT_EQ(objects[0].x2, 1);
  EXPECT_EQ(objects[0].y2, -1);
}

TEST(Append, TwoFilesInFrontComeBeforeTheExistingWithTheirOwnLinks) {
  const std::string routed = mergedFile();  // three rout elements
  // A file with objects and no rout element at all, like a blank's glyph.
  freshMainForm();
  appendObject(makeLine(1, 1, 2, 2));
  const std::string loose = scratchPath("loose.cad");
  ASSERT_TRUE(saveWorkspaceTo(loose));

  struct Row {
    std::string first, second;
    int32_t routs;
  } rows[] = {{routed, routed, 6}, {loose, routed, 3}, {routed, loose, 3}};
  for (const Row& r : rows) {
    existingWorkspace();
    ScopedScriptedUi ui;
    // The second call is handed the appendroutnext that the first one left, so the position
    // carries on from file to file and ends at the total of both: 3 + 3 = 6, or 3 when one file
    // has no rout elements.
    ASSERT_EQ(form().appendfunc(r.first, 100, 1, 1, form().appendroutnext, 0, 0, 0), 1);
    ASSERT_EQ(form().appendfunc(r.second, 100, 1, 0, form().appendroutnext, 0, 0, 0), 1);
    EXPECT_EQ(form().appendroutnext, r.routs);
    EXPECT_EQ(form().tracecnt, 2 + r.routs);
    expectLinksNameTheirRecords();
    // The existing objects follow every inserted one, unmarked.
    const int32_t inserted = form().objnum - 3;
    for (int32_t i = 0; i < form().objnum; ++i) EXPECT_EQ(selectedobj[i], i < inserted) << i;
    EXPECT_EQ(objects[inserted].x1, 7000);
    EXPECT_TRUE(ui->events.empty());
  }
}

TEST(Append, NotRoutedReadsTheObjectsOnlyWithTheKeepOutDepthWhenAsked) {
  const std::string path = mergedFile();
  for (bool keepout : {false, true}) {
    existingWorkspace();
    form().keepout = keepout;
    form().depthofcut = 0.7;
    // With 1 as the last argument the file's three rout elements are left out: tracecnt stays at 2
    // and the new objects are unrouted, though the file links two of them.
    ASSERT_EQ(form().appendfunc(path, 100, 0, 1, -1, 0, 0, 1), 1);
    EXPECT_EQ(form().objnum, 6);
    EXPECT_EQ(form().tracecnt, 2);
    for (int32_t i = 3; i < 6; ++i) {
      EXPECT_EQ(routedobj[i], 0);
      EXPECT_EQ(objects[i].depth, keepout ? KEEPOUTDEPTH : 0.7);
    }
  }
  ScopedScriptedUi ui;
  // A file that cannot be opened gives 0 as well as a box, against 1 on success.
  EXPECT_EQ(form().appendfunc(scratchPath("none.cad"), 100, 0, 1, -1, 0, 0, 0), 0);
  EXPECT_EQ(ui->boxes(), std::vector<std::string>{"box|      Warning !|File not open.|OK"});
}

TEST(MergePlacement, TypedTranslationOpensThePromptInTheUserUnit) {
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  for (bool inch : {false, true}) {
    freshMainForm();
    conv.imperial = inch ? 1 : 0;
    form().inputtranslation = 1;
    // Both modes are switched on first, so that the zero sum below shows mergefunc switching them
    // off.
    form().breakseg = form().mirrorseg = 1;
    Form_InputParameter->Edit_X1->SetText("5");
    form().mergefunc();
    EXPECT_EQ(form().breakseg + form().mirrorseg, 0);
    EXPECT_TRUE(form().mergesel && form().copyseg && form().pasteseg);
    EXPECT_EQ(form().StaticText4->Caption(), "TIP : 'Enter x and y TRANSLATION in Input Parameter Box'");
    EXPECT_EQ(Form_InputParameter->Label1->Caption(), inch ? "X(in):" : "X(cm):");
    EXPECT_EQ(Form_InputParameter->Label2->Caption(), inch ? "Y(in):" : "Y(cm):");
    EXPECT_EQ(Form_InputParameter->Edit_X1->Text(), "");
    EXPECT_TRUE(Form_InputParameter->Edit_X2->Enabled());
    EXPECT_FALSE(form().ContentEnabled());
    // The prompt leaves the main form's content disabled, so it is hidden and the content enabled
    // by hand before the next pass.
    Form_InputParameter->Hide();
    form().SetContentEnabled(true);
  }
  // conv is global, so centimetres are put back for the tests that follow.
  conv.imperial = 0;
}
