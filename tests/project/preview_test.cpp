// The previews of the Open and Merge dialogs: each selected project file is
// drawn on the canvas behind the dialog, and the workspace comes back whole
// when the dialog closes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "project_support.h"
#include "support/fixtures.h"

namespace {
const std::string HEADER = "4 0.300000 -1 58.700000 38.400000 1 1110451 -1\n1111111 \n";

// A scripted user who looks at the canvas after each file the dialog shows.
class BrowsingUi : public ScriptedUi {
 public:
  std::function<void(const std::string&)> afterEach;
  std::optional<std::string> FileDialog(const FileDialogRequest& req) override {
    FileDialogRequest r = req;
    r.onSelectionChange = [&req, this](const std::string& path) {
      if (req.onSelectionChange) req.onSelectionChange(path);
      if (afterEach) afterEach(path);
    };
    return ScriptedUi::FileDialog(r);
  }
};

int32_t cm(double v) { return static_cast<int32_t>(v * conv.cmtomach + 0.5); }

class PreviewTest : public ::testing::Test {
 protected:
  TImageCanvas screen{1000, 700, clWhite};
  BrowsingUi user;
  Ui* previous = nullptr;

  void SetUp() override {
    previous = uiOverride();
    setUi(&user);
  }
  void TearDown() override {
    if (Form_Quorvik) Form_Quorvik->canvas = &Form_Quorvik->PaintBox1->Canvas();
    setUi(previous);
    freshMainForm();
  }
  // A main form drawing on `screen`, at zoom 1 in centimetres.
  void showForm() {
    TForm_Quorvik& f = freshEnglishForm(true);
    f.OnShow = nullptr;
    f.Show();
    f.canvas = &screen;
    f.tipvisible = 0;
    f.ScrollBar2->SetLeft(980);
    f.ScrollBar1->SetTop(620);
    f.workareawidth = 58.7;
    f.workareaheight = 38.4;
    f.workwidthpixels = 1174;
    f.workheightpixels = 768;
  }
  // Whether something is drawn half way along a line from 5 cm to 12 cm at
  // the given height: the pixel differs from the empty work area at 35 cm.
  bool rowDrawn(double ycm) const {
    return screen.Pixels(170, static_cast<int>(ycm * 20)) != screen.Pixels(700, 100);
  }
  // A project file of horizontal lines from 5 cm to 12 cm at these heights,
  // the first one routed.
  std::string projectOfRows(const std::string& name, std::vector<double> rows) {
    freshMainForm();
    for (double y : rows) appendObject(makeLine(cm(5), cm(y), cm(12), cm(y)));
    routedobj[0] = 1;
    routindex[0] = 0;
    appendRout(objects[0]);
    const std::string path = scratchPath(name);
    EXPECT_TRUE(saveWorkspaceTo(path));
    return path;
  }
  std::string headerOnlyProject(const std::string& name, const std::string& records) {
    const std::string path = scratchPath(name);
    writeAll(path, HEADER + records + "7777777 \n8888888 \n9999999 \n");
    EXPECT_TRUE(Form_Quorvik->writeCheckSumDouble(path));
    return path;
  }
  void preview(const std::string& path) {
    Form_Quorvik->OpenDialog1->FileName = path;
    Form_Quorvik->OpenDialog1OnSelectionChange(Form_Quorvik->OpenDialog1);
  }
};

TEST_F(PreviewTest, BrowsingThreeFilesDrawsEachAndCancelBringsTheDrawingBack) {
  const std::vector<std::vector<double>> rows = {{5.0}, {8.0, 9.0}, {11.0, 12.0, 13.0}};
  std::vector<std::string> files;
  for (size_t i = 0; i < rows.size(); ++i) files.push_back(projectOfRows("browse" + std::to_string(i) + ".cad", rows[i]));

  struct Command {
    const char* name;
    std::function<void()> run;
  } commands[] = {
      {"Open", [] { Form_Quorvik->Open1Click(); }},
      {"Merge", [] { Form_Quorvik->Merge1Click(); }},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    showForm();
    // The workspace: a line, an arc and a point, the line and the arc
    // routed, on the left of the previews.
    appendObject(makeLine(cm(1), cm(2), cm(3), cm(15)));
    appendObject(makeArc(cm(2), cm(4), cm(1), 0, 648000));
    appendObject(makePoint(cm(1), cm(1)));
    for (int i : {0, 1}) {
      routedobj[i] = 1;
      routindex[i] = Form_Quorvik->tracecnt;
      appendRout(objects[i]);
    }
    takeSavedCopies();  // nothing to save first
    const std::string before = scratchPath("before.cad"), after = scratchPath("after.cad");
    ASSERT_TRUE(saveWorkspaceTo(before));
    const int32_t objnum = Form_Quorvik->objnum, tracecnt = Form_Quorvik->tracecnt;

    std::vector<std::string> seen;
    user.afterEach = [&](const std::string& path) {
      std::string s = path.substr(path.rfind('/') + 1) + ": " + std::to_string(Form_Quorvik->objnum) + "/" +
                      std::to_string(Form_Quorvik->tracecnt);
      // The workspace's rout links do not make previewed objects routed.
      for (int32_t i = 0; i < Form_Quorvik->objnum; ++i)
        if (routedobj[i] || routindex[i] != -1) s += " routed:" + std::to_string(i);
      for (const auto& file : rows)
        for (double y : file) s += rowDrawn(y) ? " #" : " .";
      seen.push_back(s);
    };
    user.events.clear();
    user.selections.push_back(files);
    c.run();  // no file chosen: the dialog is cancelled
    // Each file alone on the canvas, counts from 0 each time.
    EXPECT_EQ(seen, (std::vector<std::string>{"browse0.cad: 1/1 # . . . . .", "browse1.cad: 2/1 . # # . . .",
                                              "browse2.cad: 3/1 . . . # # #"}));
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(Form_Quorvik->objnum, objnum);
    EXPECT_EQ(Form_Quorvik->tracecnt, tracecnt);
    ASSERT_TRUE(saveWorkspaceTo(after));
    EXPECT_EQ(readAll(after), readAll(before));
    for (const auto& file : rows)
      for (double y : file) EXPECT_FALSE(rowDrawn(y)) << y;
    // A cancelled dialog does not keep the last file browsed.
    EXPECT_EQ(Form_Quorvik->OpenDialog1->FileName, "");
    EXPECT_EQ(Form_Quorvik->OpenDialog2->FileName, "");
    user.afterEach = nullptr;
  }
}

TEST_F(PreviewTest, FilesThatCannotBeShownLeaveThePreviewAsItWas) {
  const std::string good = projectOfRows("good.cad", {5.0, 8.0});
  std::string text = readAll(good);
  const std::string damaged = scratchPath("damaged.cad");
  writeAll(damaged, text.substr(0, text.rfind("9999999")) + "9999999 \n12345\n");
  const std::string notproject = scratchPath("notes.cad");
  writeAll(notproject, "shopping list\n");
  showForm();
  preview(good);
  ASSERT_EQ(Form_Quorvik->objnum, 2);
  ASSERT_TRUE(rowDrawn(8.0));

  struct Case {
    std::string path;
    bool corrupted;
  } cases[] = {{scratchPath(""), false},  // a folder
               {scratchPath("missing.cad"), false},
               {damaged, true},
               {notproject, true}};
  for (const Case& c : cases) {
    user.events.clear();
    preview(c.path);
    EXPECT_EQ(user.events, c.corrupted ? std::vector<std::string>{"box|      Warning !|File Corrupted !  " + c.path +
                                                                   "|OK"}
                                       : std::vector<std::string>{})
        << c.path;
    EXPECT_EQ(Form_Quorvik->objnum, 2);
    EXPECT_EQ(Form_Quorvik->tracecnt, 1);
    EXPECT_TRUE(rowDrawn(8.0));
  }

  // Header and markers only: an empty drawing. A line without its attribute
  // number reads 0 there.
  preview(headerOnlyProject("empty.cad", ""));
  EXPECT_EQ(Form_Quorvik->objnum, 0);
  EXPECT_EQ(Form_Quorvik->tracecnt, 0);
  EXPECT_FALSE(rowDrawn(8.0));
  objects[0].attrnum = 9;
  preview(headerOnlyProject("noattr.cad", "3 0 0 14400 0 0.317500 0.400000\n"));
  EXPECT_EQ(Form_Quorvik->objnum, 1);
  EXPECT_EQ(objects[0].x2, 14400);
  EXPECT_EQ(objects[0].attrnum, 0);
}

TEST_F(PreviewTest, MoreRecordsThanTheStoreHoldsStopAtItsCapacity) {
  freshMainForm();
  const std::string line = "3 0 0 14400 0 0.317500 0.400000 0\n";
  std::string records;
  records.reserve((MAXOBJECTS + 4) * line.size() + 100);
  for (int i = 0; i < MAXOBJECTS + 3; ++i) records += line;
  const std::string path = scratchPath("overfull-preview.cad");
  writeAll(path, HEADER + records + "7777777 \n" + line + line + "8888888 \n9999999 \n");
  ASSERT_TRUE(Form_Quorvik->writeCheckSumDouble(path));
  objects[MAXOBJECTS - 1] = emptyobject;
  preview(path);
  EXPECT_EQ(Form_Quorvik->objnum, MAXOBJECTS);
  EXPECT_EQ(objects[MAXOBJECTS - 1].x2, 14400);
  EXPECT_EQ(Form_Quorvik->tracecnt, 2);
  EXPECT_TRUE(user.boxes().empty());
}

}  // namespace
