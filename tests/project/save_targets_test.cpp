// What a save meets under the name the user chose: a pipe, a device, a
// folder, links, the longest name the system allows and a full disk, each
// through File > Save As and through File > Export .DXF. Nothing may wait on
// a pipe, nothing but a file is replaced, and a failed write leaves the old
// file byte for byte with no temporary file beside it. And what every way of
// reading a file meets under a name that is no file: the message says why,
// nothing waits on a pipe, and the drawing stays.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"
#include "toolpath/pocket_form.h"
#include "support/files.h"
#include "support/fixtures.h"

namespace {
const std::string OLD = "the old file, every byte of it\n";
const std::string OVERWRITE = "box|      Warning !|File already exist. Yes to Overwrite, No to Exit without save.|YesNo";
std::string notSaved(const std::string& why) { return "box|      Warning !|File not saved.\n\n" + why + "|OK"; }
const std::string PIPEORDEVICE = "That name is a pipe or a device, not a file: it was left as it is.";

// The names in a folder, "." and ".." left out.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool isKind(const std::string& path, mode_t kind, bool follow = false) {
  struct stat st {};
  return (follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0 && (st.st_mode & S_IFMT) == kind;
}

enum class Command { SaveAs, ExportDxf };
}  // namespace

TEST(SaveTargets, OnlyAFileIsReplacedAndNothingWaitsOnAPipe) {
  // The longest name the system allows, in the folder of the test.
  const std::string longest = std::string(251, 'n') + ".cad";
  enum Target { Pipe, Device, Folder, DanglingLink, LinkToLongName, LongName, FullDiskLongName };
  struct Row {
    const char* what;
    Target target;
    std::vector<std::string> boxes;  // after the file dialog
    bool written;                    // the new text reached the file the name leads to
  } rows[] = {
      {"a named pipe", Pipe, {notSaved(PIPEORDEVICE)}, false},
      {"a device", Device, {notSaved(PIPEORDEVICE)}, false},
      {"a folder", Folder, {notSaved("That name is a folder, not a file: it was left as it is.")}, false},
      {"a link to nothing: the file it names is made", DanglingLink, {}, true},
      {"a link to a file of the longest name", LinkToLongName, {OVERWRITE}, true},
      {"the longest name", LongName, {}, true},
      {"the longest name on a full disk", FullDiskLongName,
       {OVERWRITE, notSaved("File too large.\n\nThe file on disk is unchanged.")}, false},
  };
  for (Command command : {Command::SaveAs, Command::ExportDxf}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(command == Command::SaveAs ? "Save As onto " : "Export .DXF onto ") + r.what);
      const std::string dir = makeScratchDir("save-target");
      std::string name = dir + "/target.cad";  // what the user picks
      std::string leadsto = name;              // the file a save writes
      std::unique_ptr<PipeReleaser> pipe;
      switch (r.target) {
        case Pipe:
          pipe = std::make_unique<PipeReleaser>(name);
          ASSERT_TRUE(pipe->made());
          break;
        case Device: name = leadsto = "/dev/full"; break;
        case Folder: ASSERT_EQ(::mkdir(name.c_str(), 0755), 0); break;
        case DanglingLink:
          leadsto = dir + "/made.cad";
          ASSERT_EQ(::symlink("made.cad", name.c_str()), 0);
          break;
        case LinkToLongName:
          leadsto = dir + "/" + longest;
          ASSERT_TRUE(writeFileText(leadsto, OLD));
          ASSERT_EQ(::symlink(longest.c_str(), name.c_str()), 0);
          break;
        case LongName: name = leadsto = dir + "/" + longest; break;
        case FullDiskLongName:
          name = leadsto = dir + "/" + longest;
          ASSERT_TRUE(writeFileText(name, OLD));
          break;
      }
      const std::vector<std::string> before = namesIn(dir);

      freshMainForm();
      appendObject(makeLine(0, 0, 14400, 7200));
      const std::string untitled = Form_Quorvik->Caption();
      ScopedScriptedUi ui;
      ui->files.push_back(name);
      ui->answers.push_back(IDYES);
      {
        std::unique_ptr<FileSizeLimit> full;
        if (r.target == FullDiskLongName) full = std::make_unique<FileSizeLimit>(100);
        if (command == Command::SaveAs)
          Form_Quorvik->FileSaveAsClickEvent();
        else
          Form_Quorvik->FileExportDXFClickEvent();
      }
      EXPECT_EQ(ui->boxes(), r.boxes);
      if (pipe) {
        EXPECT_EQ(pipe->released(), 0) << "the save waited on the pipe";
        pipe.reset();
      }

      // What the name stands for afterwards.
      switch (r.target) {
        case Pipe: EXPECT_TRUE(isKind(name, S_IFIFO)); break;
        case Device: EXPECT_TRUE(isKind(name, S_IFCHR, true)); break;
        case Folder: EXPECT_TRUE(isKind(name, S_IFDIR) && namesIn(name).empty()); break;
        case DanglingLink:
        case LinkToLongName: EXPECT_TRUE(isKind(name, S_IFLNK)); break;
        case LongName:
        case FullDiskLongName: break;
      }
      if (r.target != Pipe && r.target != Device && r.target != Folder) {
        const std::string text = readFileText(leadsto);
        if (r.written) {
          EXPECT_NE(text.find(command == Command::SaveAs ? "9999999" : "ENTITIES"), std::string::npos);
        } else if (r.target == FullDiskLongName) {
          EXPECT_TRUE(text == OLD);
        }
        // Nothing left beside it but the file the save made.
      }
      if (r.target != Device) {
        std::vector<std::string> after = before;
        if (r.written && r.target != LinkToLongName) after.push_back(leadsto.substr(dir.size() + 1));
        std::sort(after.begin(), after.end());
        EXPECT_EQ(namesIn(dir), after);
      }
      if (command == Command::SaveAs) {
        // The title and the project name what the user chose once it is saved.
        EXPECT_EQ(Form_Quorvik->projectpath, r.written ? name : "");
        EXPECT_EQ(Form_Quorvik->Caption(), r.written ? "Quorvik : " + name : untitled);
        EXPECT_EQ(workspaceModified(), !r.written);
      }
    }
  }
}

TEST(OpenTargets, ANameThatIsNoFileIsRefusedWithItsReasonAndNothingWaitsOnAPipe) {
  enum Target { Pipe, Device, Folder, DanglingLink };
  const struct {
    const char* what;
    Target target;
    std::string why;
  } targets[] = {
      {"a named pipe", Pipe, "That name is a pipe or a device, not a file: nothing was read from it."},
      {"a device", Device, "That name is a pipe or a device, not a file: nothing was read from it."},
      {"a folder", Folder, "That name is a folder, not a file: nothing was read."},
      {"a link to nothing", DanglingLink, "That name is a link to a file that is not there."},
  };
  enum Way { Open, Merge, ImportDxf, ImportGcode, CommandLine, Background };
  const struct {
    const char* what;
    Way way;
  } ways[] = {{"File > Open", Open},
              {"File > Merge", Merge},
              {"File > Import .DXF", ImportDxf},
              {"File > Import G-Code", ImportGcode},
              {"the command line", CommandLine},
              {"Load Background .BMP", Background}};
  if (!Form_3DRendering) Form_3DRendering = new TForm_3DRendering();
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  for (const auto& w : ways) {
    for (const auto& t : targets) {
      SCOPED_TRACE(std::string(w.what) + " of " + t.what);
      const std::string dir = makeScratchDir("open-target");
      std::string name = dir + "/target.cad";
      std::unique_ptr<PipeReleaser> pipe;
      switch (t.target) {
        case Pipe:
          pipe = std::make_unique<PipeReleaser>(name);
          ASSERT_TRUE(pipe->made());
          break;
        case Device: name = "/dev/zero"; break;
        case Folder: ASSERT_EQ(::mkdir(name.c_str(), 0755), 0); break;
        case DanglingLink: ASSERT_EQ(::symlink("gone.cad", name.c_str()), 0); break;
      }

      freshMainForm();
      TForm_Quorvik& f = *Form_Quorvik;
      appendObject(makeLine(0, 0, 14400, 7200));
      takeSavedCopies();
      const std::string title = f.Caption();
      ScopedScriptedUi ui;
      ui->files.push_back(name);
      switch (w.way) {
        case Open: f.Open1Click(); break;
        case Merge: f.Merge1Click(); break;
        case ImportDxf: f.ImportDXFClickEvent(); break;
        case ImportGcode: f.ImportGCode1Click(); break;
        case CommandLine:
          commandline = name;
          f.opencommandlineprojectfunc();
          commandline.clear();
          // The window is not on the screen yet: the box waits for the
          // timer's start-up redraw.
          f.TimerEvent();
          f.TimerEvent();
          break;
        case Background: f.ImportBMP1Click(); break;
      }
      EXPECT_EQ(ui->boxes(), std::vector<std::string>{"box|      Warning !|File not open.\n\n" + t.why + "|OK"});
      if (pipe) {
        EXPECT_EQ(pipe->released(), 0) << "the pipe was opened";
        pipe.reset();
      }
      EXPECT_EQ(f.objnum, 1);
      EXPECT_TRUE(sameRecord(objects[0], makeLine(0, 0, 14400, 7200)));
      EXPECT_EQ(f.Caption(), title);
      EXPECT_FALSE(workspaceModified());
      EXPECT_EQ(Form_3DRendering->bgbitmaploaded, 0);
    }
  }
  refocus = 0;
}
