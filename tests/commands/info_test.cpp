// The background picture, the About box, the manual, the status-area toggle
// and the how-to page of the tutorial panel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "platform/controls.h"
#include "platform/installed_file.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "toolpath/pocket_form.h"

namespace fs = std::filesystem;

namespace {
// Extends freshMainForm to the pocket form, the 3D form and refocus. These are globals that
// outlive a test, so a picture or operation left by one test would change the next. The two forms
// are created only when missing.
TForm_Quorvik& fresh() {
  freshMainForm();
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  if (!Form_3DRendering) Form_3DRendering = new TForm_3DRendering();
  Form_Pocket->PocketOp = 0;
  Form_3DRendering->bgbitmaploaded = 0;
  Form_3DRendering->bgbitmapshown = 0;
  // Cleared here so that a 1 seen later comes from the command under test.
  refocus = 0;
  return *Form_Quorvik;
}

// A private folder, removed at the end of the test.
struct TempDir {
  fs::path path;
  TempDir() {
    // The process id keeps test programs running side by side apart. Two TempDir objects alive in
    // one process would share the folder, and the first to go would delete it for both, so use one
    // at a time.
    path = fs::temp_directory_path() / ("quorvik-info-" + std::to_string(getpid()));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  // The name may include a subfolder, as in "install/usermanual_english.pdf", but that folder must
  // already exist because fopen does not create it. An existing file is overwritten.
  std::string file(const std::string& name, const std::string& bytes) const {
    const std::string p = (path / name).string();
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return p;
  }
};

// A 1 x 1 picture, 24 bits per pixel.
std::string oneWhitePixelBmp() {
  const unsigned char b[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                               0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0x13, 0x0B,
                               0,   0,   0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  // The length is passed explicitly because the data contains zero bytes, at which a string built
  // from the pointer alone would end.
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// Counts the repaint calls traced since from, so callers read tracepos just before the action. The
// second bound keeps the loop inside the name table when tracepos has run past its capacity.
int repaints(int32_t from) {
  int n = 0;
  for (int32_t i = from; i < tracepos && i < TRACECAPACITY; ++i)
    if (std::string(tracenames[i]) == "QuorvikAttributeClass::UpdateFillExtArea") ++n;
  return n;
}

const std::string waitTip = "TIP : 'click to define the origin (0,0) top-left corner of the background bitmap.'";
}  // namespace

TEST(BackgroundPicture, FailedLoadsChangeNothing) {
  TempDir dir;
  // Neither is opened: a pipe would hold the program until written to.
  PipeReleaser pipe((dir.path / "pipe.bmp").string());
  // Stops the test at once, since without a real pipe the pipe row would prove nothing.
  ASSERT_TRUE(pipe.made());
  std::filesystem::create_directory(dir.path / "folder.bmp");
  struct Case {
    // An empty optional plays the user cancelling the file dialog. That row expects no message at
    // all and refocus still 0.
    std::optional<std::string> file;
    std::vector<std::string> shown;
  } cases[] = {
      {std::nullopt, {}},
      {(dir.path / "missing.bmp").string(), {"box|      Warning !|File not open.|OK"}},
      {dir.file("text.bmp", "not a picture"), {"message|Could not load bitmap picture !"}},
      {(dir.path / "pipe.bmp").string(),
       {"box|      Warning !|File not open.\n\nThat name is a pipe or a device, not a file: nothing was read from it.|OK"}},
      {(dir.path / "folder.bmp").string(),
       {"box|      Warning !|File not open.\n\nThat name is a folder, not a file: nothing was read.|OK"}},
  };
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh();
    // Arms a running command, which a failed or cancelled load must leave armed. A successful load
    // ends it, as the next test shows with drawcircle.
    f.drawline = 1;
    ScopedScriptedUi ui;
    // The answer has to be queued before the click, because the dialog takes it from this list.
    ui->files.push_back(c.file);
    f.menuitem("ImportBMP1")->Click();
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].title, "Open bmp Format File");
    EXPECT_EQ(ui->fileRequests[0].filter, "\"bmp Files\"|*.bmp");
    EXPECT_EQ(ui->fileRequests[0].defaultExt, "txt");
    std::vector<std::string> shown;
    // Drops the entry of the file dialog, already checked through fileRequests, and leaves only
    // the boxes and messages to compare.
    for (const std::string& e : ui->events)
      if (e.rfind("file|", 0) != 0) shown.push_back(e);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Form_3DRendering->bgbitmaploaded, 0);
    EXPECT_EQ(Form_Pocket->PocketOp, 0);
    EXPECT_EQ(f.drawline, 1);
    EXPECT_EQ(f.offsetauto, 0);
    // Choosing a name sets refocus even when the load then fails; only the cancelled dialog leaves
    // it 0.
    EXPECT_EQ(refocus, c.file ? 1 : 0);
  }
  EXPECT_EQ(pipe.released(), 0) << "the load waited on the pipe";
}

TEST(BackgroundPicture, LoadArmsTheOriginClickUnderEitherSelection) {
  TempDir dir;
  const std::string bmp = dir.file("pic.bmp", oneWhitePixelBmp());
  // The value is both input and expectation: winchk 0 must leave copyseg, drawline and oriset at
  // 0, and winchk 1 must set all three.
  for (byte window : {0, 1}) {
    TForm_Quorvik& f = fresh();
    f.winchk = window;
    f.drawcircle = 1;
    ScopedScriptedUi ui;
    ui->files.push_back(bmp);
    const int32_t from = tracepos;
    f.ImportBMP1Click();
    EXPECT_EQ(Form_3DRendering->bgbitmaploaded, 1);
    // Loaded but not yet shown is the state that waits for the origin click. Only when both flags
    // are set does the menu item clear the picture.
    EXPECT_EQ(Form_3DRendering->bgbitmapshown, 0);
    EXPECT_EQ(bmpbackground->Width(), 1);
    EXPECT_EQ(f.offsetauto, 1);
    EXPECT_EQ(Form_Pocket->PocketOp, 15);
    EXPECT_EQ(f.drawcircle, 0);
    EXPECT_EQ(f.copyseg, window) << int(window);
    EXPECT_EQ(f.drawline, window);
    EXPECT_EQ(f.oriset, window);
    EXPECT_EQ(f.StaticText4->Caption(), waitTip);
    EXPECT_GE(repaints(from), 1);
    // The single event is the file dialog, so a good load raises no warning.
    EXPECT_EQ(ui->events.size(), 1u);

    // Picked again before the origin click: a second load, not the clear.
    ui->files.push_back(std::nullopt);
    f.ImportBMP1Click();
    EXPECT_EQ(ui->fileRequests.size(), 2u);
    // The second dialog was cancelled, yet the flag is 0: picking the item again gives up the
    // waiting picture even if no new one is chosen.
    EXPECT_EQ(Form_3DRendering->bgbitmaploaded, 0);
  }
}

TEST(BackgroundPicture, PickedWhileShownClearsIt) {
  TForm_Quorvik& f = fresh();
  // Both flags are set by hand, which reaches the shown state without a file or an origin click.
  Form_3DRendering->bgbitmaploaded = 1;
  Form_3DRendering->bgbitmapshown = 1;
  f.menuitem("ImportBMP1")->SetCaption("Clear Background .&BMP");
  ScopedScriptedUi ui;
  const int32_t from = tracepos;
  f.ImportBMP1Click();
  EXPECT_EQ(f.menuitem("ImportBMP1")->Caption(), "Load Background .&BMP");
  EXPECT_EQ(Form_3DRendering->bgbitmaploaded, 0);
  EXPECT_EQ(Form_3DRendering->bgbitmapshown, 0);
  EXPECT_EQ(repaints(from), 1);
  // No events means the clear never opened the file dialog.
  EXPECT_TRUE(ui->events.empty());
}

TEST(HelpCommands, AboutBox) {
  TForm_Quorvik& f = fresh();
  ScopedScriptedUi ui;
  f.menuitem("About1")->Click();
  ASSERT_EQ(ui->events.size(), 1u);
  EXPECT_EQ(ui->events[0], "box|" + MessageTable[532] + "|" + MessageTable[226] + "|OK");
  // The line above compares the box with the same table, so it would pass with a wrong entry too.
  // This one pins the start of the text itself.
  EXPECT_EQ(MessageTable[532].rfind("Version:", 0), 0u);
  EXPECT_EQ(refocus, 1);
}

TEST(HelpCommands, ManualOpensOnlyTheInstalledFile) {
  TempDir dir;
  const fs::path outside = dir.path / "outside";
  const fs::path install = dir.path / "install";
  fs::create_directories(outside);
  fs::create_directories(install);
  std::vector<std::string> opened;
  // Records the paths in place of opening them and reports success. The lambda refers to the local
  // vector, so the hook must be removed before the test returns.
  setShellOpenHook([&](const std::string& p) {
    opened.push_back(p);
    return true;
  });
  TForm_Quorvik& f = fresh();
  // Resolves links in the temporary path, since the expected name must match even where the
  // temporary folder is itself reached through a link.
  const std::string real = fs::canonical(dir.path).string();

  f.installfolder = install.string();
  f.menuitem("HelpTopics1")->Click();  // no manual: nothing opened
  dir.file("install/usermanual_english.pdf", "%PDF");
  f.HelpTopics1Click();
  // A link that leads out of the folder is not followed.
  dir.file("outside/usermanual_english.pdf", "%PDF");
  // The regular file must go first, because create_symlink fails on a name that exists.
  fs::remove(install / "usermanual_english.pdf");
  fs::create_symlink(outside / "usermanual_english.pdf", install / "usermanual_english.pdf");
  f.installfolder = install.string();
  f.HelpTopics1Click();
  setShellOpenHook(nullptr);

  const std::string manual = real + "/install/usermanual_english.pdf";
  // Three picks and one recorded path: the exact comparison also proves that the missing file and
  // the link opened nothing.
  EXPECT_EQ(opened, (std::vector<std::string>{manual}));
}

TEST(HelpCommands, TipTogglesTheStatusAreaAndRepaints) {
  TForm_Quorvik& f = fresh();
  f.tipvisible = 1;
  std::vector<TControl*> status = {f.StaticText2, f.StaticText3, f.StaticText4, f.StaticText5, f.Shape1, f.Shape2};
  // Brings the controls in line with tipvisible 1, so round 0 must hide all six and round 1 must
  // show them again.
  for (TControl* c : status) c->SetVisible(true);
  for (int round = 0; round < 2; ++round) {
    const int32_t from = tracepos;
    f.menuitem("Tip1")->Click();
    const bool shown = round == 1;
    EXPECT_EQ(f.tipvisible, shown ? 1 : 0);
    for (TControl* c : status) EXPECT_EQ(c->Visible(), shown) << c->Name;
    EXPECT_EQ(repaints(from), 1);
    EXPECT_EQ(f.fullredraw, 0);
  }
}

TEST(HelpCommands, MoveAnObjectShowsItsHowToPage) {
  TForm_Quorvik& f = fresh();
  const TPanel* page = f.Find<TPanel>("PanelMediaPlayer");
  // The panel may not exist before the first use, so both a missing and a hidden one are accepted.
  EXPECT_FALSE(page && page->Visible());
  f.menuitem("MoveanObject1")->Click();
  EXPECT_EQ(f.Find<TButton>("eBookPrevPageButton")->Caption(), "Close How To");
  EXPECT_EQ(f.Find<TEdit>("eBookTopPageMainHeadingEdit")->Text(), "How to move an object.");
  EXPECT_EQ(f.Find<TMemo>("eBookTopPageMainDescriptionMemo")->Lines(),
            (std::vector<std::string>{
                "To move an object go to Edit->Paste|Move then select Segment or Window in the",
                "pannel then left click on the object or select a Window by (left click and release)",
                "then moving to define the Window and left click again. Then left click to define the",
                "initial point of translation and move to the final point."}));
  for (const char* name : {"eBookPrevPageButton", "eBookTopPageMainHeadingEdit", "eBookTopPageMainDescriptionMemo",
                           "PanelMediaPlayer", "MediaPlayer"}) {
    // The five differ in class, so they are looked up by name and handled through their common
    // base TControl.
    TControl* c = dynamic_cast<TControl*>(f.FindComponent(name));
    EXPECT_TRUE(c->Visible() && c->Enabled()) << name;
  }
}
