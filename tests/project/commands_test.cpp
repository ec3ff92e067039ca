// File > Save, Save As, Open, New, Exit, the window close and the save prompt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "gcode/cnclink_flag.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "project/projectfile.h"
#include "project_support.h"
#include "support/files.h"
#include "support/fixtures.h"

namespace {
// The six leading spaces are part of the caption. Expected boxes are compared as whole strings, so
// this constant can't stand in for the plain "Warning !" that the routing check's box uses below.
const std::string WARNING = "      Warning !";
// Open and New expect this text; Exit and the window close expect EXITPROMPT. They differ in what
// No is said to do, so a caller that passes the wrong variant shows up in the comparison.
const std::string DISCARDPROMPT =
    "Would you like to Save the Current Workspace? Yes to Save, No to Discard, Cancel to Return.";
// Ends the messages about a file that was read in part, after a blank line. Three tests share it,
// so a change of the wording is made here once.
const std::string NOTTHEFILE =
    "The drawing is not the whole file: File > Save asks for a name, and writes over the file only if you choose it.";
const std::string EXITPROMPT =
    "Would you like to Save the Current Workspace? Yes to Save, No to Exit without Save, Cancel to Return.";

// Builds a string in the form the scripted UI logs a message box, so a test compares caption, text
// and button set in one step. Plain messages and file dialogs are logged with other prefixes,
// "message|" and "file|", and don't go through here.
std::string box(const std::string& caption, const std::string& text, const char* buttons) {
  return "box|" + caption + "|" + text + "|" + buttons;
}

// A modified workspace: one line that was never saved.
void modifiedWorkspace() {
  // The form is reset before the line is added, so the store holds exactly one object and tests
  // can rely on objects[0] and objnum 1. The ASSERT below returns from this helper alone: a
  // calling test carries on after a failure here.
  freshMainForm();
  appendObject(makeLine(0, 0, 14400, 7200));
  ASSERT_TRUE(workspaceModified());
}

// A project file of `count` lines (line i from (i, 0) to (i, 900)) whose
// rout elements are those of the objects `routed`, in that machining order;
// without its checksum trailer.
std::string projectOfLines(int count, const std::vector<int>& routed) {
  // For i = 5 this gives "3 5 0 5 900 0.3 0.4 0". The index is also the x coordinate, which lets a
  // test tell from x1 which object a record or rout element came from.
  auto line = [](int i) { return "3 " + std::to_string(i) + " 0 " + std::to_string(i) + " 900 0.3 0.4 0\n"; };
  std::string text = "4 0.300000 -1 58.700000 38.400000 1 1110451 -1\n1111111 \n";
  // 48 bytes per record is a generous estimate: an object line with a six digit index takes 32
  // bytes, and the rest leaves room for its link line. It saves repeated copying when a test asks
  // for 150000 lines.
  text.reserve(static_cast<size_t>(count + static_cast<int>(routed.size())) * 48);
  for (int i = 0; i < count; ++i) text += line(i);
  text += "7777777 \n";
  // -1 marks an object without a rout element. An object named in `routed` gets its position there
  // instead: with {7, 5} object 7 links to 0 and object 5 to 1. The entries index this vector, so
  // they must lie between 0 and count - 1, and a repeated one keeps its last position.
  std::vector<int> links(static_cast<size_t>(count), -1);
  for (size_t k = 0; k < routed.size(); ++k) {
    text += line(routed[k]);
    links[static_cast<size_t>(routed[k])] = static_cast<int>(k);
  }
  text += "8888888 \n";
  // One link line per object, in object order, so the reader can pair the n-th link with the n-th
  // object. The links come after the rout elements they point to.
  for (int link : links) text += std::to_string(link) + " \n";
  return text + "9999999 \n";
}

// Compares objects alone; rout elements and links need checks of their own in the test that cares
// about them.
bool sameAsStore(const std::vector<CadObject>& want) {
  // The count is compared first: without it, extra objects in the store would go unnoticed and a
  // shorter store would be read past its end.
  if (Form_Quorvik->objnum != static_cast<int32_t>(want.size())) return false;
  for (size_t i = 0; i < want.size(); ++i)
    if (!sameRecord(objects[i], want[i])) return false;
  return true;
}
}  // namespace

// Crosses the seven rows with the four callers, 28 prompts in all. A row fixes the answers and the
// state of the target file; a caller fixes the prompt text, whether a save names the project, and
// what a refused overwrite means.
TEST(SavePrompt, CallerAnswerDialogAndOverwriteDecideWhetherTheCallerGoesOn) {
  enum Dialog { None, Cancelled, NewName, ExistingRefused, ExistingAccepted, Unwritable };
  struct Row {
    int answer;
    Dialog dialog;
    bool goeson;
    // Whether the path ends up holding a file with a valid checksum. It is false for a refused
    // overwrite too, because the "old" text left there has no trailer.
    bool written;
  } rows[] = {
      {IDNO, None, true, false},               {IDCANCEL, None, false, false},
      {IDYES, Cancelled, false, false},        {IDYES, NewName, true, true},
      {IDYES, ExistingRefused, false, false},  {IDYES, ExistingAccepted, true, true},
      {IDYES, Unwritable, false, false},
  };
  struct Caller {
    SavePromptVariant variant;
    const char* name;
    std::string prompt;
    // Open and New take the saved path as the project path and show it in the caption. The two
    // ways of leaving the program write the file but leave both as they were.
    bool namesproject;
    bool leavesonrefusedoverwrite;  // "No to Exit without save" leaves the program
  } callers[] = {
      {SavePromptVariant::Open, "open", DISCARDPROMPT, true, false},
      {SavePromptVariant::New, "new", DISCARDPROMPT, true, false},
      {SavePromptVariant::Exit, "exit", EXITPROMPT, false, true},
      {SavePromptVariant::WindowClose, "close", EXITPROMPT, false, true},
  };
  int n = 0;
  for (const Caller& c : callers) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(&r - rows));
      modifiedWorkspace();
      // The running number gives each combination a path of its own, so a file written by one
      // can't raise an overwrite question in the next. The remove below clears what an earlier run
      // may have left.
      std::string path = scratchPath("prompt-" + std::to_string(n++) + ".cad");
      if (r.dialog == Unwritable) path = scratchPath("no-such-folder/prompt.cad");
      std::remove(path.c_str());
      if (r.dialog == ExistingRefused || r.dialog == ExistingAccepted) writeAll(path, "old");
      ScopedScriptedUi ui;
      ui->answers.push_back(r.answer);
      // Answers are used in the order they are queued: the prompt takes the first, the overwrite
      // question the second. For a cancelled dialog no path is queued, and the dialog then ends
      // without a name.
      if (r.dialog == ExistingRefused) ui->answers.push_back(IDNO);
      if (r.dialog == ExistingAccepted) ui->answers.push_back(IDYES);
      if (r.dialog != None && r.dialog != Cancelled) ui->files.push_back(path);

      // A refused overwrite is the one row whose result depends on the caller: Open and New stop
      // and return false, while Exit and the window close go on and return true. The row's own
      // `goeson` is the value for Open and New.
      const bool goeson = r.dialog == ExistingRefused ? c.leavesonrefusedoverwrite : r.goeson;
      EXPECT_EQ(Form_Quorvik->savepromptfunc(c.variant), goeson);
      ASSERT_FALSE(ui->boxes().empty());
      EXPECT_EQ(ui->boxes()[0], box(WARNING, c.prompt, "YesNoCancel"));
      // The file dialog appears exactly when the answer was Yes, including the row where the user
      // then cancels it.
      EXPECT_EQ(r.dialog != None, !ui->fileRequests.empty());
      EXPECT_EQ(r.written, Form_Quorvik->verifyCheckSum(path));
      if (r.dialog == ExistingRefused) {
        EXPECT_EQ(readAll(path), "old");
        EXPECT_EQ(ui->boxes().back(),
                  box(WARNING, "File already exist. Yes to Overwrite, No to Exit without save.", "YesNo"));
      }
      if (r.dialog == Unwritable) {
        EXPECT_EQ(ui->boxes().back(),
                  box(WARNING, "File not saved.\n\nNo such file or directory.\n\nNo file was written.", "OK"));
      }
      // Both conditions matter: a save made on the way out verifies on disk, yet the project path
      // must stay empty and the caption plain.
      const bool named = r.written && c.namesproject;
      EXPECT_EQ(Form_Quorvik->projectpath, named ? path : "");
      EXPECT_EQ(Form_Quorvik->Caption(), named ? "Quorvik : " + path : "Quorvik");
      // The prompt's save leaves the saved copies alone: its caller replaces
      // or drops the workspace next.
      EXPECT_TRUE(workspaceModified());
    }
  }
}

// Covers the two cases without a question, an unmodified workspace (true, no events) and broken
// routing (false), and between them two small changes that must be noticed.
TEST(SavePrompt, AsksNothingWhenUnmodifiedAndStopsOnBrokenRouting) {
  freshMainForm();
  {
    ScopedScriptedUi ui;
    EXPECT_TRUE(Form_Quorvik->savepromptfunc(SavePromptVariant::Exit));
    EXPECT_TRUE(ui->events.empty());
  }
  // Changes far into the store, or to the links alone, still ask.
  for (int i = 0; i < 800; ++i) appendObject(makeLine(i, 0, i, 100));
  // Makes the 800 lines the baseline. Without it the workspace would count as modified from the
  // start, and the prompts below would prove nothing about the single changes.
  takeSavedCopies();
  for (int change = 0; change < 2; ++change) {
    // The last of the 800 objects is changed by one unit, so a comparison that stops early would
    // miss it. The second round takes this back before it sets up its own change.
    if (change == 0) objects[799].y2 += 1;
    if (change == 1) {
      // Two routed lines swap their rout elements: only the links differ.
      objects[799].y2 -= 1;
      for (int i : {5, 6}) {
        routedobj[i] = 1;
        // The link is set before the append because tracecnt is then the index of the slot the
        // append fills. Both rounds append a copy of the same object, which makes the two rout
        // elements equal.
        routindex[i] = Form_Quorvik->tracecnt;
        appendRout(objects[5]);
      }
      // The routed state becomes the new baseline, so the swap that follows is the sole
      // difference: same objects, same rout elements, same flags, two links exchanged.
      takeSavedCopies();
      std::swap(routindex[5], routindex[6]);
    }
    ScopedScriptedUi ui;
    ui->answers.push_back(IDCANCEL);
    EXPECT_FALSE(Form_Quorvik->savepromptfunc(SavePromptVariant::Exit)) << change;
    EXPECT_EQ(ui->boxes(), std::vector<std::string>{box(WARNING, EXITPROMPT, "YesNoCancel")}) << change;
  }
  // The routing check runs before the prompt, so no answer is queued here. Its box is the only
  // one, the caller is told to stop although nobody chose Cancel, and the bad link is cleared to
  // "not routed" (flag 0, index -1).
  modifiedWorkspace();
  routedobj[0] = 1;
  routindex[0] = 4;  // no such rout element
  ScopedScriptedUi ui;
  EXPECT_FALSE(Form_Quorvik->savepromptfunc(SavePromptVariant::Open));
  EXPECT_EQ(ui->beeps(), 3);
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->boxes()[0], box("Warning !", MessageTable[535], "OK"));
  EXPECT_EQ(routedobj[0], 0);
  EXPECT_EQ(routindex[0], -1);
}

// File > Exit under an exit hook that throws: the code the process would end
// with, or -1 when the program goes on.
int exitCodeOfExit() {
  try {
    // Call this only with the throwing exit hook installed: the exception is what brings control
    // back here in place of the end of the process.
    Form_Quorvik->Exit1Click();
  } catch (const ProcessExit& e) {
    return e.code;
  }
  return -1;
}

TEST(LeavingTheProgram, CancelKeepsItRunningAndAnUnmodifiedWorkspaceEndsIt) {
  // Exit1Click would otherwise end the test program. Throwing unwinds out of the command and
  // carries the exit code, and EXPECT_NO_THROW below then means "the program keeps running".
  setExitHook([](int code) { throw ProcessExit{code}; });
  modifiedWorkspace();
  {
    ScopedScriptedUi ui;
    // The first Cancel answers File > Exit and the second the window close. The Yes belongs to the
    // second window close, which finds no path queued and so gets a cancelled save dialog.
    ui->answers = {IDCANCEL, IDCANCEL, IDYES};
    EXPECT_NO_THROW(Form_Quorvik->Exit1Click());
    // Starts as the value that would let the window close, so caNone afterwards shows that the
    // handler refused. It is set back to caFree before the second attempt for the same reason.
    TCloseAction action = caFree;
    EXPECT_NO_THROW(Form_Quorvik->CloseWindowClicked(nullptr, action));
    EXPECT_EQ(action, caNone);
    // Yes, then a cancelled save dialog: the drawing is not dropped.
    action = caFree;
    EXPECT_NO_THROW(Form_Quorvik->CloseWindowClicked(nullptr, action));
    EXPECT_EQ(action, caNone);
    EXPECT_EQ(ui->boxes()[0], box(WARNING, EXITPROMPT, "YesNoCancel"));
    EXPECT_EQ(Form_Quorvik->objnum, 1);
  }
  {
    ScopedScriptedUi ui;
    // With the saved copies up to date the workspace is unmodified, so Exit ends with code 0 and
    // no box, even though the drawing still holds a line and was never written to a file.
    takeSavedCopies();
    EXPECT_EQ(exitCodeOfExit(), 0);
    EXPECT_TRUE(ui->boxes().empty());
  }
  {
    // "No to Exit without save": the program ends and the file stays as it was.
    allocateObjectStore();  // the exit above released the store
    modifiedWorkspace();
    const std::string existing = scratchPath("exit-existing.cad");
    writeAll(existing, "old");
    ScopedScriptedUi ui;
    // Yes to the prompt, then No to overwriting. In contrast to Open and New, the refusal doesn't
    // stop the exit: the code is 0 and the file keeps its old text.
    ui->answers = {IDYES, IDNO};
    ui->files.push_back(existing);
    EXPECT_EQ(exitCodeOfExit(), 0);
    EXPECT_EQ(readAll(existing), "old");
  }
  // The hook and the object store are global. The last exit released the store, so it has to be
  // allocated again before the form is reset, and the next test needs both in their usual state.
  setExitHook(nullptr);
  allocateObjectStore();
  freshMainForm();
}

// Follows one drawing through four saves: Save with a dialog, Save without one, Save As refused,
// Save As accepted. Each step relies on the project path and the file left by the step before.
TEST(SaveCommands, SaveNamesOnceThenRewritesAndSaveAsAsksBeforeOverwriting) {
  modifiedWorkspace();
  const std::string path = scratchPath("saved.cad");
  std::remove(path.c_str());
  ScopedScriptedUi ui;
  // Set to 1 so that the 0 expected after the save shows the save cleared it.
  cnclinkpathsent = 1;
  ui->files.push_back(path);
  Form_Quorvik->FileSaveClickEvent();
  ASSERT_EQ(ui->fileRequests.size(), 1u);
  EXPECT_EQ(ui->fileRequests[0].title, "Save File to cad Format");
  EXPECT_EQ(ui->fileRequests[0].filter, "\"cad Files\"|*.cad");
  EXPECT_EQ(ui->fileRequests[0].defaultExt, "txt");
  // The dialog must not ask about overwriting by itself. The program shows its own box for that,
  // and the user would otherwise be asked twice.
  EXPECT_FALSE(ui->fileRequests[0].overwritePrompt);
  EXPECT_TRUE(Form_Quorvik->verifyCheckSum(path));
  EXPECT_EQ(Form_Quorvik->projectpath, path);
  EXPECT_EQ(Form_Quorvik->Caption(), "Quorvik : " + path);
  EXPECT_EQ(cnclinkpathsent, 0);
  EXPECT_FALSE(workspaceModified());
  EXPECT_TRUE(ui->boxes().empty());

  // A named project is saved again at once.
  appendObject(makePoint(5, 5));
  Form_Quorvik->FileSaveClickEvent();
  // Still one request in total: the second Save wrote to the project path without a dialog.
  EXPECT_EQ(ui->fileRequests.size(), 1u);
  EXPECT_TRUE(ui->boxes().empty());
  // A point is written as a line that starts with 6 and its coordinates. The leading newline ties
  // the match to the start of a line, so digits inside another record can't satisfy it.
  EXPECT_NE(readAll(path).find("\n6 5 5 "), std::string::npos);
  EXPECT_FALSE(workspaceModified());

  // Save As to an existing file asks first; No leaves it as it was.
  const std::string before = readAll(path);
  appendObject(makePoint(6, 6));
  // Queued again for each Save As, since a dialog uses up the path it returns. The name is the
  // current project's own file, and even that is overwritten only after Yes.
  ui->files.push_back(path);
  ui->answers.push_back(IDNO);
  Form_Quorvik->FileSaveAsClickEvent();
  EXPECT_EQ(ui->boxes().back(), box(WARNING, "File already exist. Yes to Overwrite, No to Exit without save.", "YesNo"));
  EXPECT_EQ(readAll(path), before);
  EXPECT_TRUE(workspaceModified());
  ui->files.push_back(path);
  ui->answers.push_back(IDYES);
  Form_Quorvik->FileSaveAsClickEvent();
  EXPECT_NE(readAll(path).find("\n6 6 6 "), std::string::npos);
  EXPECT_FALSE(workspaceModified());
}

// In each part the workspace must still count as modified afterwards, because a failure that
// refreshed the saved copies would let the next Exit drop the drawing without a question.
TEST(SaveCommands, FailuresSayFileNotSavedAndLeaveTheWorkspaceUnsaved) {
  const std::string NOFOLDER = "File not saved.\n\nNo such file or directory.\n\nNo file was written.";
  struct Case {
    const char* what;
    bool saveas;
    std::optional<std::string> dialog;
    std::vector<std::string> boxes;
  } cases[] = {
      {"Save As cancelled", true, std::nullopt, {box(WARNING, "File not saved.", "OK")}},
      {"Save cancelled", false, std::nullopt, {box(WARNING, "File not saved.", "OK")}},
      {"Save As to a missing folder", true, scratchPath("missing/x.cad"), {box(WARNING, NOFOLDER, "OK")}},
      {"Save to a missing folder", false, scratchPath("missing/x.cad"), {box(WARNING, NOFOLDER, "OK")}},
      // A device is not replaced by a file: the save is refused at once.
      {"Save As over a device", true, std::string("/dev/full"),
       {box(WARNING, "File not saved.\n\nThat name is a pipe or a device, not a file: it was left as it is.", "OK")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modifiedWorkspace();
    ScopedScriptedUi ui;
    // An empty optional stands for a dialog the user cancels; a path stands for a name the user
    // picks.
    ui->files.push_back(c.dialog);
    if (c.saveas)
      Form_Quorvik->FileSaveAsClickEvent();
    else
      Form_Quorvik->FileSaveClickEvent();
    EXPECT_EQ(ui->boxes(), c.boxes);
    EXPECT_TRUE(workspaceModified());
    // Only the Save As rows check the path here; the path after a failed first Save is checked in
    // the next test.
    if (c.saveas) {
      EXPECT_EQ(Form_Quorvik->projectpath, "");
    }
  }
  // A number the checksum can't sum (a NaN coefficient) leaves the file
  // without its trailer: a beep, "File Corrupted !", and not saved, so the
  // save prompt stops its caller too.
  {
    modifiedWorkspace();
    CadObject bad = emptyobject;
    bad.kind = KindSpline;
    // A NaN reaches the checksum through an ordinary spline coefficient. The record itself is
    // accepted by the store, so the failure appears only while the trailer is worked out.
    bad.coefa = std::nan("");
    appendObject(bad);
    const std::string path = scratchPath("nan.cad");
    ScopedScriptedUi ui;
    // One path for the Save As and one for the save made from the prompt. The Save As shows no box
    // and so uses no answer; the answers are there for the prompt and the overwrite question it
    // leads to.
    ui->files = {path, path};
    ui->answers = {IDYES, IDYES, IDYES};
    Form_Quorvik->FileSaveAsClickEvent();
    // The whole event log is compared, which also fixes the order, dialog then beep then message,
    // and shows that no "File not saved." box is added.
    EXPECT_EQ(ui->events, (std::vector<std::string>{"file|save|Save File to cad Format|\"cad Files\"|*.cad| -> " + path,
                                                    "beep", "message|File Corrupted !"}));
    EXPECT_TRUE(workspaceModified());
    EXPECT_FALSE(Form_Quorvik->verifyCheckSum(path));
    EXPECT_FALSE(Form_Quorvik->savepromptfunc(SavePromptVariant::New));
    EXPECT_EQ(ui->events.back(), "message|File Corrupted !");
  }
  // Broken routing: the check repairs it and nothing is written.
  modifiedWorkspace();
  routedobj[0] = 1;
  routindex[0] = -3;
  // A named project saves without a dialog, so the routing box is the only one that can appear.
  // The link is negative here, where the prompt test used one past the end; both count as broken.
  Form_Quorvik->projectpath = scratchPath("never.cad");
  ScopedScriptedUi ui;
  Form_Quorvik->FileSaveClickEvent();
  EXPECT_EQ(ui->boxes(), std::vector<std::string>{box("Warning !", MessageTable[535], "OK")});
  EXPECT_FALSE(fileThere(scratchPath("never.cad")));
}

// Saves twice to the same name, first while its folder is missing and then after the folder was
// made. A path taken over too early would make the second Save skip its dialog.
TEST(SaveCommands, AFailedSaveOfAnUntitledDrawingLeavesItUntitledAndSaveAsksAgain) {
  modifiedWorkspace();
  const std::string untitled = Form_Quorvik->Caption();
  const std::string dir = makeScratchDir("untitled");
  const std::string path = dir + "/later/drawing.cad";
  ScopedScriptedUi ui;
  ui->files = {path};
  Form_Quorvik->FileSaveClickEvent();
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(Form_Quorvik->projectpath, "");
  EXPECT_EQ(Form_Quorvik->Caption(), untitled);
  // Once the folder is there the next Save asks again, offering the name.
  ASSERT_EQ(::mkdir((dir + "/later").c_str(), 0755), 0);
  ui->files = {path};
  Form_Quorvik->FileSaveClickEvent();
  ASSERT_EQ(ui->fileRequests.size(), 2u);
  // The name that failed is offered again although it never became the project path: the form
  // remembers it apart from projectpath.
  EXPECT_EQ(ui->fileRequests[1].fileName, path);
  // Still the single box of the first attempt, so the second Save ran without a complaint.
  EXPECT_EQ(ui->boxes().size(), 1u);
  EXPECT_TRUE(Form_Quorvik->verifyCheckSum(path));
  EXPECT_EQ(Form_Quorvik->projectpath, path);
  EXPECT_EQ(Form_Quorvik->Caption(), "Quorvik : " + path);
  EXPECT_FALSE(workspaceModified());
}

// Each row starts from a new small file and a larger drawing, runs one command under the limit,
// and then checks disk, title and path. The success case after the loop shows that the limit alone
// made them fail.
TEST(SaveCommands, AFailedWriteKeepsTheOldFileTheTitleAndThePath) {
  // Writes beyond 2000 bytes fail, as on a full disk; the old file is a
  // small project readable by its group, the new drawing far larger.
  enum Command { SaveAsOver, SaveAsNew, SaveOver, PromptOver };
  struct Row {
    const char* what;
    Command command;
    const char* tail;
  } rows[] = {
      {"Save As over the old file", SaveAsOver, "The file on disk is unchanged."},
      {"Save As to a new name", SaveAsNew, "No file was written."},
      {"Save of the named project", SaveOver, "The file on disk is unchanged."},
      {"the save prompt before New", PromptOver, "The file on disk is unchanged."},
  };
  // A folder of its own lets the checks below count leftover files by name without meeting those
  // of other tests.
  const std::string dir = makeScratchDir("project-full");
  const std::string old = dir + "/ok.cad", fresh = dir + "/new.cad";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    freshMainForm();
    appendObject(makeLine(0, 0, 14400, 7200));
    ASSERT_TRUE(saveWorkspaceTo(old));
    // An unusual mode, so that a replacement file created with default permissions would be
    // noticed.
    ASSERT_EQ(::chmod(old.c_str(), 0640), 0);
    const std::string before = readAll(old);
    // 401 lines in total need well over 2000 bytes, so the write fails partway rather than at the
    // start.
    for (int i = 0; i < 400; ++i) appendObject(makeLine(i, 0, i, 100));
    // Save writes to the project path, so its row must be named after the old file. The other rows
    // use a name different from their target, which shows that a failed save doesn't rename the
    // project.
    const std::string named = r.command == SaveOver ? old : dir + "/first.cad";
    Form_Quorvik->projectpath = named;
    Form_Quorvik->SetCaption("Quorvik : " + named);

    ScopedScriptedUi ui;
    {
      // The limit covers just this block. The checks after it read and stat files with the limit
      // no longer in force.
      FileSizeLimit full(2000);
      switch (r.command) {
        case SaveAsOver:
          ui->files = {old};
          ui->answers = {IDYES};
          Form_Quorvik->FileSaveAsClickEvent();
          break;
        case SaveAsNew:
          ui->files = {fresh};
          Form_Quorvik->FileSaveAsClickEvent();
          break;
        case SaveOver: Form_Quorvik->FileSaveClickEvent(); break;
        case PromptOver:
          ui->files = {old};
          // The first Yes answers the prompt, the second the overwrite question. The prompt goes
          // through the file dialog even though the project already has a name.
          ui->answers = {IDYES, IDYES};
          EXPECT_FALSE(Form_Quorvik->savepromptfunc(SavePromptVariant::New));
          break;
      }
    }
    EXPECT_EQ(ui->boxes().back(), box(WARNING, std::string("File not saved.\n\nFile too large.\n\n") + r.tail, "OK"));
    // Compared with == inside EXPECT_TRUE, so a failure doesn't print two whole project files.
    EXPECT_TRUE(readAll(old) == before);
    struct stat st {};
    ASSERT_EQ(::stat(old.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(fileThere(fresh));
    // A partly written file beside the target would carry the target's name followed by a dot and
    // more. None may stay behind after a failure.
    EXPECT_EQ(countFilesStartingWith(dir, "ok.cad."), 0);
    EXPECT_EQ(countFilesStartingWith(dir, "new.cad."), 0);
    EXPECT_EQ(Form_Quorvik->projectpath, named);
    EXPECT_EQ(Form_Quorvik->Caption(), "Quorvik : " + named);
    EXPECT_TRUE(workspaceModified());
  }
  // With room on the disk the same Save As replaces the file, whose
  // permissions stay.
  ScopedScriptedUi ui;
  // The store still holds the 401 lines of the last row, so this saves the same kind of drawing
  // that failed before, now to completion.
  ui->files = {old};
  ui->answers = {IDYES};
  Form_Quorvik->FileSaveAsClickEvent();
  EXPECT_TRUE(Form_Quorvik->verifyCheckSum(old));
  EXPECT_GT(readAll(old).size(), 2000u);
  struct stat st {};
  ASSERT_EQ(::stat(old.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Form_Quorvik->Caption(), "Quorvik : " + old);
  EXPECT_FALSE(workspaceModified());
}

// Saves a drawing, puts another one in its place, opens the file and compares every part with
// copies taken in between. The last checks cover the settings that come with the file.
TEST(OpenCommand, OpensAppliesTheHeaderAndFillsTheUndoRing) {
  freshMainForm();
  buildEveryKindDrawing();
  const std::string path = scratchPath("toopen.cad");
  std::remove(path.c_str());
  {
    // Saved by the command, the file verifies with our own checksum.
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    Form_Quorvik->FileSaveAsClickEvent();
    EXPECT_TRUE(ui->boxes().empty());
    ASSERT_TRUE(Form_Quorvik->verifyCheckSum(path));
  }
  // Copied out of the global arrays now, because the next reset and the open both write over them.
  const std::vector<CadObject> saved(objects, objects + Form_Quorvik->objnum);
  const std::vector<CadObject> savedroutlist(routs, routs + Form_Quorvik->tracecnt);
  const std::vector<uint8_t> savedrouted(routedobj, routedobj + Form_Quorvik->objnum);
  const std::vector<int32_t> savedindex(routindex, routindex + Form_Quorvik->objnum);
  const int32_t savedrouts = Form_Quorvik->tracecnt;

  modifiedWorkspace();
  // A value the file doesn't hold, so the 1 expected later must have come from opening it.
  matkind = 4;
  ScopedScriptedUi ui;
  ui->answers.push_back(IDNO);
  ui->files.push_back(path);
  cnclinkpathsent = 1;
  Form_Quorvik->Open1Click();
  ASSERT_EQ(ui->fileRequests.size(), 1u);
  EXPECT_EQ(ui->fileRequests[0].title, "Open cad Format File");
  EXPECT_EQ(ui->fileRequests[0].filter, "\"cad Files\"|*.cad");
  EXPECT_EQ(ui->boxes().size(), 1u);  // the prompt only
  EXPECT_TRUE(sameAsStore(saved));
  ASSERT_EQ(Form_Quorvik->tracecnt, savedrouts);
  for (int32_t i = 0; i < savedrouts; ++i) EXPECT_EQ(recordDiff(routs[i], savedroutlist[i]), "") << "rout " << i;
  EXPECT_EQ(std::vector<uint8_t>(routedobj, routedobj + Form_Quorvik->objnum), savedrouted);
  EXPECT_EQ(std::vector<int32_t>(routindex, routindex + Form_Quorvik->objnum), savedindex);
  EXPECT_EQ(Form_Quorvik->projectpath, path);
  EXPECT_EQ(Form_Quorvik->Caption(), "Quorvik : " + path);
  EXPECT_EQ(cnclinkpathsent, 0);
  EXPECT_FALSE(workspaceModified());
  // After an open all undo slots hold the opened drawing, so an undo can't bring back the one
  // before it. The slot arrays are used from 1 to UNDOSLOTS, while the two count arrays start at
  // 0, hence s - 1. One object, one rout element and one link are sampled per slot.
  for (int s = 1; s <= UNDOSLOTS; ++s) {
    EXPECT_TRUE(sameRecord(undoobjects[s][3], objects[3])) << s;
    EXPECT_TRUE(sameRecord(undorouts[s][1], routs[1])) << s;
    EXPECT_EQ(undoroutindex[s][3], routindex[3]) << s;
    EXPECT_EQ(Form_Quorvik->undoobjnum[s - 1], Form_Quorvik->objnum);
    EXPECT_EQ(Form_Quorvik->undotracecnt[s - 1], Form_Quorvik->tracecnt);
  }
  EXPECT_EQ(matkind, 1);
  EXPECT_EQ(matname, "Plastic");
  EXPECT_EQ(matcolourname, "Red");
  // The two texts give one thickness in both units: 0.635 / 2.54 = 0.25.
  EXPECT_EQ(matthickcmtext, "0.635cm");
  EXPECT_EQ(matthickintext, "0.2500\"");
  EXPECT_EQ(Form_Quorvik->workareawidth, 40.0);
  EXPECT_EQ(Form_Quorvik->workwidthpixels, 800);
  // 40.0 by 30.0 doesn't match the preset, so the custom item is checked and its caption carries
  // the size. The next test shows the opposite case.
  EXPECT_TRUE(Form_Quorvik->menuitem("WorkCustom2")->Checked());
  EXPECT_FALSE(Form_Quorvik->menuitem("Work24x32")->Checked());
  EXPECT_EQ(Form_Quorvik->menuitem("WorkCustom2")->Caption(), "Custom : 40.0cmx30.0cm");
  EXPECT_EQ(Form_Quorvik->StaticText4->Caption(), "TIP : 'select a MENU Command'");
}

// Opens one file under both units. The preset must be recognised either way, so the match can't
// depend on the converted numbers.
TEST(OpenCommand, WorkAreaPresetsAndTheInchUnit) {
  const std::string path = scratchPath("preset.cad");
  freshMainForm();
  Form_Quorvik->workareawidth = 58.7;
  Form_Quorvik->workareaheight = 38.4;
  ASSERT_TRUE(saveWorkspaceTo(path));
  for (bool inch : {false, true}) {
    freshMainForm();
    // Two separate flags describe one choice and are kept opposite. They are set before the open,
    // which converts the sizes to the unit in force.
    conv.imperial = inch;
    conv.metric = !inch;
    ScopedScriptedUi ui;
    ui->files.push_back(path);
    Form_Quorvik->Open1Click();
    EXPECT_TRUE(Form_Quorvik->menuitem("Work24x32")->Checked());
    EXPECT_FALSE(Form_Quorvik->menuitem("WorkCustom2")->Checked());
    EXPECT_EQ(Form_Quorvik->menuitem("WorkCustom2")->Caption(), "Custom : ");
    // The file was saved with centimetres. In inches the same area is 58.7 / 2.54 = 23.1102 by
    // 38.4 / 2.54 = 15.1181.
    EXPECT_NEAR(Form_Quorvik->workareawidth, inch ? 23.1102 : 58.7, 1e-4);
    EXPECT_NEAR(Form_Quorvik->workareaheight, inch ? 15.1181 : 38.4, 1e-4);
  }
  // The unit is global, so it goes back to metric for the tests that follow.
  conv.imperial = 0;
  conv.metric = 1;
}

// Each case starts from one modified, routed line and must end with the same object, rout element
// and link, still modified and without a project path. A reader that cleared the store before it
// accepted the file would fail here.
TEST(OpenCommand, FailuresKeepTheWorkspace) {
  const std::string good = scratchPath("good.cad");
  freshMainForm();
  appendObject(makeArc(0, 0, 100, 0, 1296000));
  ASSERT_TRUE(saveWorkspaceTo(good));
  const std::string edited = scratchPath("edited-open.cad");
  std::string text = readAll(good);
  // One digit changes and the length stays, so the file is still well formed and only the checksum
  // trailer disagrees. The search must find the arc's 100, because replace throws on a position
  // past the end.
  text.replace(text.find(" 100 "), 5, " 101 ");
  writeAll(edited, text);
  // A folder and a pipe named like a project (a pipe must not hold the
  // program), and a 2 GB file (sparse: no disk used) refused unread.
  const std::string folder = scratchPath("folder.cad"), huge = scratchPath("huge.cad"), pipe = scratchPath("pipe.cad");
  std::filesystem::create_directories(folder);
  // mkfifo fails when the name exists, so a pipe left in the scratch folder would stop the test
  // here.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  writeAll(huge, "");
  // 2 << 30 is 2147483648 bytes, eight times the 268435456 the reader accepts. Both numbers appear
  // in the expected box.
  std::filesystem::resize_file(huge, 2ull << 30);

  struct Case {
    const char* what;
    std::vector<int> answers;
    std::optional<std::string> file;
    // The complete list, the prompt included. A cancelled dialog adds nothing to it: unlike the
    // Save commands, a save cancelled from the prompt shows no "File not saved." box.
    std::vector<std::string> boxes;
  } cases[] = {
      {"prompt cancelled", {IDCANCEL}, std::nullopt, {box(WARNING, DISCARDPROMPT, "YesNoCancel")}},
      {"save dialog cancelled", {IDYES}, std::nullopt, {box(WARNING, DISCARDPROMPT, "YesNoCancel")}},
      {"open dialog cancelled", {IDNO}, std::nullopt, {box(WARNING, DISCARDPROMPT, "YesNoCancel")}},
      {"missing file", {IDNO}, scratchPath("none.cad"),
       {box(WARNING, DISCARDPROMPT, "YesNoCancel"), box(WARNING, "File not open.", "OK")}},
      {"edited file", {IDNO}, edited,
       {box(WARNING, DISCARDPROMPT, "YesNoCancel"), box(WARNING, "File Corrupted !  " + edited, "OK")}},
      {"folder", {IDNO}, folder,
       {box(WARNING, DISCARDPROMPT, "YesNoCancel"),
        box(WARNING, "File not open.\n\nThat name is a folder, not a file: nothing was read.", "OK")}},
      {"pipe", {IDNO}, pipe,
       {box(WARNING, DISCARDPROMPT, "YesNoCancel"),
        box(WARNING, "File not open.\n\nThat name is a pipe or a device, not a file: nothing was read from it.",
            "OK")}},
      {"2 GB file", {IDNO}, huge,
       {box(WARNING, DISCARDPROMPT, "YesNoCancel"),
        box(WARNING,
            "File too large to open: " + huge +
                "\n\nThe file holds 2048.0 MB (2147483648 bytes); project files are read up to 256.0 MB "
                "(268435456 bytes).",
            "OK")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modifiedWorkspace();
    // Gives the line a rout element, so the checks after the open cover the count, flag and link
    // as well as the object.
    appendRout(objects[0]);
    routedobj[0] = 1;
    routindex[0] = 0;
    const std::vector<CadObject> before(objects, objects + 1);
    ScopedScriptedUi ui;
    for (int a : c.answers) ui->answers.push_back(a);
    ui->files.push_back(c.file);  // the first dialog shown takes it
    Form_Quorvik->Open1Click();
    EXPECT_EQ(ui->boxes(), c.boxes);
    EXPECT_TRUE(sameAsStore(before));
    EXPECT_EQ(Form_Quorvik->tracecnt, 1);
    EXPECT_EQ(routedobj[0], 1);
    EXPECT_EQ(routindex[0], 0);
    EXPECT_EQ(Form_Quorvik->projectpath, "");
    EXPECT_TRUE(workspaceModified());
  }
}

// Opens fixtures through the dialog. An accepted file is checked by its counts and path; a refused
// one by the marker line that must still be in the store. A fixture with a message can still open,
// as badlinks.cad does.
TEST(OpenCommand, CraftedFilesOpenOrAreRefusedWithAMessage) {
  struct Case {
    const char* file;
    bool opens;
    int32_t objnum, tracecnt;
    const char* message;  // part of the one box shown, or nothing
  } cases[] = {
      {"crlf.cad", true, 2, 1, nullptr},
      {"truncated.cad", false, 0, 0, "File Corrupted !  "},
      {"nolinks.cad", true, 2, 1, nullptr},
      {"badlinks.cad", true, 5, 1, "linked to rout elements the file does not hold"},
      {"hugenumbers.cad", false, 0, 0, "File Corrupted !  "},
      {"infinite.cad", false, 0, 0, "File Corrupted !  "},
      {"badheader.cad", false, 0, 0, "File Corrupted !  "},
      {"missingfields.cad", true, 3, 0, nullptr},
      {"notanumber.cad", false, 0, 0, "File Corrupted !  "},
      {"longline.cad", true, 1, 1, nullptr},
      // Reproducers of faults found by fuzzing: values no drawing has are
      // refused like malformed ones; CR line ends read like LF.
      {"../../../fuzz/regressions/project/cr-line-ends.cad", true, 2, 1, nullptr},
      {"../../../fuzz/regressions/project/negative-tool-diameter.cad", false, 0, 0, "File Corrupted !  "},
      {"../../../fuzz/regressions/project/huge-tool-diameter.cad", false, 0, 0, "File Corrupted !  "},
      {"../../../fuzz/regressions/project/deep-cut.cad", false, 0, 0, "File Corrupted !  "},
      {"../../../fuzz/regressions/project/far-coordinates.cad", false, 0, 0, "File Corrupted !  "},
      {"../../../fuzz/regressions/project/endless-arc.cad", false, 0, 0, "File Corrupted !  "},
      {"../../../fuzz/regressions/project/not-finite-coefficient.cad", false, 0, 0, "File Corrupted !  "},
      {"../../../fuzz/regressions/project/line-beyond-bound.cad", false, 0, 0, "File Corrupted !  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    freshMainForm();
    appendObject(makeLine(1, 2, 3, 4));
    // Makes the marker line count as saved. Otherwise the prompt would come first and its box
    // would be mixed with the file's own.
    takeSavedCopies();
    ScopedScriptedUi ui;
    const std::string path = fixturePath(std::string("project/") + c.file);
    ui->files.push_back(path);
    Form_Quorvik->Open1Click();
    std::vector<std::string> boxes = ui->boxes();
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
    } else {
      // The text after << is evaluated only when the check fails, so boxes[0] isn't read from an
      // empty list.
      EXPECT_TRUE(boxes.empty()) << boxes[0];
    }
    if (!c.opens) {
      EXPECT_EQ(Form_Quorvik->objnum, 1);
      // 3 is the x2 of the marker line, so the old drawing is intact and not merely replaced by
      // another single object.
      EXPECT_EQ(objects[0].x2, 3);
      EXPECT_EQ(Form_Quorvik->projectpath, "");
      continue;
    }
    EXPECT_EQ(Form_Quorvik->projectpath, path);
    EXPECT_EQ(Form_Quorvik->objnum, c.objnum);
    EXPECT_EQ(Form_Quorvik->tracecnt, c.tracecnt);
  }
  // A few of the values behind those counts.
  auto open = [](const char* file) {
    freshMainForm();
    ScopedScriptedUi ui;
    ui->files.push_back(fixturePath(std::string("project/") + file));
    Form_Quorvik->Open1Click();
  };
  open("crlf.cad");
  EXPECT_EQ(objects[1].y1, 7200);
  EXPECT_EQ(routedobj[0], 1);
  EXPECT_EQ(routedobj[1], 0);
  open("badlinks.cad");
  // The file has five objects and one rout element. The four with links it can't satisfy are
  // opened as not routed; the fifth keeps its link.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(routedobj[i], 0) << i;
  EXPECT_EQ(routedobj[4], 1);
  open("../../../fuzz/regressions/project/cr-line-ends.cad");
  EXPECT_EQ(objects[1].radius, 3600);
  EXPECT_EQ(routedobj[0], 1);
  EXPECT_EQ(routedobj[1], 0);
  open("missingfields.cad");
  // Fields missing at the end of a line read as zero, while those present keep their values, as y1
  // = 200 with x2 = 0 shows. A short line doesn't shift the fields of the next object.
  EXPECT_EQ(objects[0].y1, 200);
  EXPECT_EQ(objects[0].x2, 0);
  EXPECT_EQ(objects[0].diameter, 0.0);
  EXPECT_EQ(objects[1].x1, 7);
  EXPECT_EQ(objects[1].y1, 0);
  EXPECT_EQ(objects[2].kind, KindArc);
  EXPECT_EQ(objects[2].depth, 0.0);
  open("longline.cad");
  EXPECT_EQ(objects[0].coefa, -1.5e200);
  EXPECT_EQ(routs[0].coefb, 2.5e150);
  EXPECT_EQ(routs[0].depth, 0.4);
}

TEST(OpenCommand, SectionsStopAtCapacityWithAMessage) {
  freshMainForm();
  const std::string line = "3 0 0 14400 0 0.317500 0.400000 0\n";
  std::string text = "4 0.300000 -1 58.700000 38.400000 1 1110451 -1\n1111111 \n";
  // Two sections of 100001 lines at 34 bytes come to 6800068 bytes, and the links add about 0.7
  // million, so the text fits without growing.
  text.reserve(8000000);
  // <= writes one record more than the store holds, here and in the two sections below. One too
  // many is the smallest excess that must be reported.
  for (int i = 0; i <= MAXOBJECTS; ++i) text += line;
  text += "7777777 \n";
  for (int i = 0; i <= MAXOBJECTS; ++i) text += line;
  text += "8888888 \n";
  for (int i = 0; i <= MAXOBJECTS; ++i) text += std::to_string(i) + " \n";
  text += "9999999 \n";
  const std::string path = scratchPath("overfull.cad");
  writeAll(path, text);
  // Appends the trailer the hand-made text lacks; without it the file would be refused as
  // corrupted before its counts mattered.
  ASSERT_TRUE(Form_Quorvik->writeCheckSumDouble(path));
  ScopedScriptedUi ui;
  ui->files.push_back(path);
  Form_Quorvik->Open1Click();
  EXPECT_EQ(Form_Quorvik->objnum, MAXOBJECTS);
  EXPECT_EQ(Form_Quorvik->tracecnt, MAXOBJECTS);
  // The last object that fits keeps its link to the last rout element that fits, so the cut leaves
  // no link pointing outside the list.
  EXPECT_EQ(routindex[MAXOBJECTS - 1], MAXOBJECTS - 1);
  const std::vector<std::string> want = {box(WARNING,
                                             "The drawing holds at most 100000 objects and 100000 rout elements. "
                                             "Left out of this project file: 1 of its 100001 objects and 1 of its "
                                             "100001 rout elements.\n\n" +
                                                 NOTTHEFILE,
                                             "OK")};
  EXPECT_EQ(ui->boxes(), want);
  // A drawing read in part doesn't become the project, so Save can't write the shortened drawing
  // over the full file without asking.
  EXPECT_EQ(Form_Quorvik->projectpath, "");
  freshMainForm();
}

TEST(OpenCommand, RoutElementsOfObjectsLeftOutGoWithThem) {
  // Four rout elements, in a machining order of their own: those of the two
  // objects beyond the store are left out, the others close up in their
  // order and their objects' links follow them.
  freshMainForm();
  // Objects 100001, 5, 100000 and 2 link to rout elements 0, 1, 2 and 3. The store ends at index
  // 99999, so elements 0 and 2 go; the one of object 5 moves from 1 to 0 and the one of object 2
  // from 3 to 1.
  const std::string text = projectOfLines(MAXOBJECTS + 2, {MAXOBJECTS + 1, 5, MAXOBJECTS, 2});
  const std::string path = scratchPath("leftout-routed.cad");
  writeAll(path, text);
  ASSERT_TRUE(Form_Quorvik->writeCheckSumDouble(path));
  ScopedScriptedUi ui;
  // Opens by path, with no dialog or prompt, so the box about the left out records is the only one
  // expected.
  ASSERT_TRUE(Form_Quorvik->openProjectPath(path));
  EXPECT_EQ(ui->boxes(), std::vector<std::string>{box(WARNING,
                                                      "The drawing holds at most 100000 objects and 100000 rout "
                                                      "elements. Left out of this project file: 2 of its 100002 "
                                                      "objects and 2 of its 4 rout elements.\n\n" +
                                                          NOTTHEFILE,
                                                      "OK")});
  EXPECT_EQ(Form_Quorvik->objnum, MAXOBJECTS);
  EXPECT_EQ(Form_Quorvik->tracecnt, 2);
  EXPECT_EQ(routs[0].x1, 5);
  EXPECT_EQ(routs[1].x1, 2);
  // The slots freed by closing up must be empty, or stale elements would remain behind the count.
  EXPECT_EQ(routs[2].kind, 0);
  EXPECT_EQ(routs[3].kind, 0);
  EXPECT_EQ(routindex[5], 0);
  EXPECT_EQ(routindex[2], 1);
  // The flags are 0 or 1, so their sum is the number of routed objects. It must equal tracecnt,
  // two here.
  int32_t linked = 0;
  for (int32_t i = 0; i < MAXOBJECTS; ++i) linked += routedobj[i];
  EXPECT_EQ(linked, 2);
  // The routing is whole: a save keeps it.
  EXPECT_FALSE(compute.integritycheck());
  EXPECT_EQ(ui->beeps(), 0);
  freshMainForm();
}

TEST(OpenCommand, AFileTheDrawingCannotHoldWholeIsReadAsFarAsItHoldsAndNeverSavedOverUnasked) {
  // 150000 objects, every third routed: 350006 lines. File > Open and the
  // command line take the first 100000 objects and the rout elements of
  // those, and a merge into a named drawing takes none.
  freshMainForm();
  std::vector<int> everythird;
  for (int i = 0; i < 150000; i += 3) everythird.push_back(i);
  const std::string text = projectOfLines(150000, everythird);
  const std::string big = scratchPath("big.cad"), named = scratchPath("named.cad"), other = scratchPath("other.cad");
  writeAll(big, text);
  ASSERT_TRUE(Form_Quorvik->writeCheckSumDouble(big));
  const std::string bigbytes = readAll(big);
  const std::string leftout =
      "The drawing holds at most 100000 objects and 100000 rout elements. Left out of this project file: 50000 of "
      "its 150000 objects and 16666 of its 50000 rout elements.\n\n" +
      NOTTHEFILE;
  // The drawing holds the objects that fit with their own rout elements,
  // in their order and linked as in the file.
  auto holdsTheFirstObjects = [] {
    EXPECT_EQ(Form_Quorvik->objnum, MAXOBJECTS);
    // The routed objects are the multiples of 3. Below 100000 those are 0 to 99999, 33334 of them,
    // and 50000 - 33334 = 16666 are left out. Object 99999 is the last, linked to 99999 / 3 =
    // 33333, while 99998 isn't routed.
    EXPECT_EQ(Form_Quorvik->tracecnt, 33334);
    EXPECT_EQ(objects[MAXOBJECTS - 1].x1, MAXOBJECTS - 1);
    EXPECT_EQ(routedobj[99998], 0);
    EXPECT_EQ(routindex[99999], 33333);
    EXPECT_EQ(routs[33333].x1, 99999);
    EXPECT_EQ(routs[33334].kind, 0);
  };
  enum Way { Open, CommandLine, Merge };
  for (Way way : {Open, CommandLine, Merge}) {
    SCOPED_TRACE(way);
    freshMainForm();
    ScopedScriptedUi ui;
    std::string namedbytes;
    if (way == Open) {
      ui->files.push_back(big);
      Form_Quorvik->Open1Click();
    } else if (way == CommandLine) {
      // Its boxes come from the timer once the start-up redraw has drawn
      // the drawing, one after the other: a tick that runs while one is
      // open shows none.
      commandline = big;
      Form_Quorvik->opencommandlineprojectfunc();
      commandline.clear();
      EXPECT_TRUE(ui->events.empty());
      // A canvas the size of a small window (the form is not shown here).
      TBitmap window;
      window.SetSize(500, 200);
      // The form now draws into a local bitmap. The pointer has to go back to the paint box before
      // the bitmap is destroyed at the end of this branch.
      Form_Quorvik->canvas = &window.Canvas();
      auto pixels = [&window] {
        std::vector<TColor> p;
        for (int y = 0; y < window.Height(); ++y)
          for (int x = 0; x < window.Width(); ++x) p.push_back(window.Canvas().Pixels(x, y));
        return p;
      };
      // Taken before the first tick, so any difference later means that the drawing was painted.
      const std::vector<TColor> unpainted = pixels();
      size_t nested = 0, opened = 0;
      bool painted = false;
      // Runs while a box is open. The first call records whether the window was already painted;
      // each call ticks the timer again and counts the events added, which must come to zero or
      // boxes would stack up.
      ui->whileBoxOpen = [&] {
        if (opened++ == 0) painted = pixels() != unpainted;
        const size_t before = ui->events.size();
        Form_Quorvik->TimerEvent();
        nested += ui->events.size() - before;
      };
      Form_Quorvik->TimerEvent();  // the start-up redraw
      EXPECT_TRUE(ui->events.empty());
      Form_Quorvik->TimerEvent();
      EXPECT_EQ(ui->events, (std::vector<std::string>{box(WARNING, leftout, "OK"), "message|" + MessageTable[413],
                                                      "message|" + MessageTable[414], "message|" + MessageTable[415]}));
      EXPECT_EQ(nested, 0u);
      EXPECT_TRUE(painted);
      // The callback refers to locals of this branch, so it is removed before they go out of
      // scope.
      ui->whileBoxOpen = nullptr;
      // Clears the start-up boxes, so the checks shared with the Open case compare only what comes
      // later.
      ui->events.clear();
      Form_Quorvik->canvas = &Form_Quorvik->PaintBox1->Canvas();
    } else {
      appendObject(makeLine(0, 0, 14400, 7200));
      appendObject(makeLine(0, 0, 7200, 7200));
      ASSERT_TRUE(saveWorkspaceTo(named));
      Form_Quorvik->projectpath = named;
      namedbytes = readAll(named);
      // The named drawing now matches its file, so a merge that takes nothing must leave it
      // unmodified in content; the Save below then has to write the same bytes.
      takeSavedCopies();
      ui->files.push_back(big);
      ui->answers.push_back(IDNO);  // after the last rout element
      Form_Quorvik->Merge1Click();
    }
    if (way == Merge) {
      // Nothing merged: the drawing is still its file.
      EXPECT_EQ(ui->boxes().back(),
                box(WARNING,
                    "Nothing of this file was merged: it holds 150000 objects and 50000 rout elements, and the "
                    "drawing has room left for 99998 objects and 100000 rout elements. The drawing holds at most "
                    "100000 objects and 100000 rout elements.",
                    "OK"));
      EXPECT_EQ(Form_Quorvik->objnum, 2);
      EXPECT_EQ(Form_Quorvik->projectpath, named);
      Form_Quorvik->FileSaveClickEvent();
      EXPECT_EQ(ui->fileRequests.size(), 1u);  // only the merge's own dialog
      EXPECT_EQ(readAll(named), namedbytes);
      continue;
    }
    if (way == Open) {
      EXPECT_EQ(ui->boxes(), std::vector<std::string>{box(WARNING, leftout, "OK")});
    }
    holdsTheFirstObjects();
    EXPECT_EQ(Form_Quorvik->Caption(), "Quorvik : part of " + big);
    EXPECT_EQ(Form_Quorvik->projectpath, "");
    // Save asks for a name; cancelled, it writes nothing.
    const size_t requests = ui->fileRequests.size();
    Form_Quorvik->FileSaveClickEvent();
    ASSERT_EQ(ui->fileRequests.size(), requests + 1);
    EXPECT_EQ(ui->fileRequests.back().title, "Save File to cad Format");
    // The same file chosen in the dialog is written over only after Yes.
    ui->files.push_back(big);
    // No to the overwrite question. The Open case reaches it through Save and the command line
    // case through Save As, so both commands are covered; the file's bytes are compared further
    // down.
    ui->answers.push_back(IDNO);
    if (way == Open) Form_Quorvik->FileSaveClickEvent();
    else Form_Quorvik->FileSaveAsClickEvent();
    EXPECT_EQ(ui->boxes().back(),
              box(WARNING, "File already exist. Yes to Overwrite, No to Exit without save.", "YesNo"));
    // A new name gets what the drawing holds, routing included, and
    // becomes the project.
    std::remove(other.c_str());
    ui->files.push_back(other);
    const size_t boxes = ui->boxes().size();
    if (way == Open) Form_Quorvik->FileSaveClickEvent();
    else Form_Quorvik->FileSaveAsClickEvent();
    EXPECT_EQ(ui->boxes().size(), boxes);
    EXPECT_EQ(Form_Quorvik->projectpath, other);
    EXPECT_EQ(Form_Quorvik->Caption(), "Quorvik : " + other);
    EXPECT_EQ(readAll(big), bigbytes);
    if (way == Open) continue;
    // Opened again, the new file is whole.
    freshMainForm();
    // The saved part now fits the store exactly, so it opens with no message and with the same
    // counts and links. The earlier cut is final in the new file.
    ASSERT_TRUE(Form_Quorvik->openProjectPath(other));
    EXPECT_EQ(ui->boxes().size(), boxes);
    holdsTheFirstObjects();
  }
  freshMainForm();
}

// Sets a range of state away from its starting values, clicks New, and expects either all of the
// checked values reset or the drawing and its name kept.
TEST(NewCommand, ResetsTheWorkspaceUnlessTheUserKeepsIt) {
  struct Case {
    const char* what;
    std::vector<int> answers;
    bool resets;
  } cases[] = {
      {"discard", {IDNO}, true},
      {"cancel", {IDCANCEL}, false},
      {"save dialog cancelled", {IDYES}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modifiedWorkspace();
    // Only a name: nothing is read or written there. The row that answers Yes gets a save dialog
    // even with a project path set, and cancelling it stops New.
    Form_Quorvik->projectpath = "/somewhere/old.cad";
    Form_Quorvik->SetCaption("Quorvik : /somewhere/old.cad");
    // The language is a setting of the user and not of the drawing. The "Grille" expected below is
    // the menu caption in this language, so New must not fall back to the English one.
    Form_Quorvik->languageselection = 1;
    Form_Quorvik->horizontalparabola = 1;
    Form_Quorvik->menuitem("Grid1")->SetChecked(true);
    Form_Quorvik->ScrollBar1->SetRange(0, 100);
    Form_Quorvik->ScrollBar1->SetPosition(40);
    cnclinkpathsent = 1;
    ScopedScriptedUi ui;
    for (int a : c.answers) ui->answers.push_back(a);
    Form_Quorvik->menuitem("New1")->Click();  // through the menu, as the user does
    EXPECT_EQ(ui->boxes()[0], box(WARNING, DISCARDPROMPT, "YesNoCancel"));
    if (!c.resets) {
      EXPECT_EQ(Form_Quorvik->objnum, 1);
      EXPECT_EQ(Form_Quorvik->projectpath, "/somewhere/old.cad");
      EXPECT_EQ(cnclinkpathsent, 1);
      continue;
    }
    EXPECT_EQ(Form_Quorvik->objnum, 0);
    // The empty drawing counts as saved, so another New or an Exit right after this one has
    // nothing to ask.
    EXPECT_FALSE(workspaceModified());
    EXPECT_EQ(Form_Quorvik->projectpath, "");
    EXPECT_EQ(Form_Quorvik->Caption(), "Quorvik");
    EXPECT_EQ(cnclinkpathsent, 0);
    EXPECT_EQ(Form_Quorvik->menuitem("Grid1")->Caption(), "Grille");
    EXPECT_FALSE(Form_Quorvik->menuitem("Grid1")->Checked());
    EXPECT_EQ(Form_Quorvik->horizontalparabola, 0);
    EXPECT_EQ(Form_Quorvik->ScrollBar1->Position(), 0);
    // The caption is padded with 34 spaces and compared exactly, so the padding has to match as
    // well as the words.
    EXPECT_EQ(Form_Quorvik->StaticText3->Caption(), "Snap (F3) : OFF" + std::string(34, ' '));
    EXPECT_EQ(Form_Quorvik->StaticText2->Width(), 216);
    EXPECT_EQ(Form_Quorvik->StaticText4->Caption(), "TIP : 'select a MENU Command'");
  }
}
