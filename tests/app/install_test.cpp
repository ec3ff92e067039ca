// Installed like a Linux program: the install folder is read-only, the
// user's settings live in the user's configuration folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/statedump.h"
#include "commands/trace_keys.h"
#include "config/config_panel.h"
#include "engine/click.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "support/files.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {
// Sets an environment variable (or removes it) for the life of the guard.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Every file under a folder with its size and time of last change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> snapshot(const fs::path& root) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const uintmax_t size = e.is_regular_file() ? e.file_size() : 0;
    out[e.path().string()] = {size, e.last_write_time()};
  }
  return out;
}

// Read-only as an install owned by another user is; writable again to be
// removed.
void setWritable(const fs::path& root, bool on) {
  const auto bits = on ? fs::perms::owner_write
                       : fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  const auto how = on ? fs::perm_options::add : fs::perm_options::remove;
  for (const auto& e : fs::recursive_directory_iterator(root)) fs::permissions(e.path(), bits, how);
  fs::permissions(root, bits, how);
}

// What may stand under a file's name without being a file.
enum class NoFile { Pipe, Device, Folder };

// Puts a named pipe, a device or a folder under `path`. A pipe comes with the
// releaser that lets go of a reader waiting on it, for as long as it lives.
std::unique_ptr<PipeReleaser> makeNoFile(NoFile kind, const std::string& path) {
  switch (kind) {
    case NoFile::Pipe: {
      auto pipe = std::make_unique<PipeReleaser>(path);
      EXPECT_TRUE(pipe->made());
      return pipe;
    }
    case NoFile::Device:
      // A device of our own where the system lets us make one (a copy of
      // the null device), else a link to the system's: nothing of the
      // system's is put at risk by a build that would replace it.
      if (::mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0) {
        EXPECT_EQ(::symlink("/dev/null", path.c_str()), 0);
      }
      break;
    case NoFile::Folder: EXPECT_EQ(::mkdir(path.c_str(), 0755), 0); break;
  }
  return nullptr;
}

// The pipe, device or empty folder made under `path` is still there.
void expectStillThere(NoFile kind, const std::string& path) {
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  switch (kind) {
    case NoFile::Pipe: EXPECT_TRUE(S_ISFIFO(st.st_mode)); break;
    case NoFile::Device: EXPECT_TRUE(S_ISCHR(st.st_mode) || S_ISLNK(st.st_mode)); break;
    case NoFile::Folder: EXPECT_TRUE(S_ISDIR(st.st_mode) && fs::is_empty(path)); break;
  }
}

// A copy of the built install folder made read-only, and an empty home with
// no XDG variables, as on a fresh desktop account.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = makeScratchDir("installed");
    install = scratch + "/share/quorvik";
    home = scratch + "/home";
    fs::create_directories(install);
    fs::create_directories(home);
    fs::copy(defaultInstallFolder(), install, fs::copy_options::recursive);
    setWritable(install, false);
    homeVar.emplace("HOME", home);
    configVar.emplace("XDG_CONFIG_HOME", std::nullopt);
    stateVar.emplace("XDG_STATE_HOME", std::nullopt);
    before = snapshot(install);
  }
  void TearDown() override {
    delete Form_ConfigPanel;
    Form_ConfigPanel = nullptr;
    freshMainForm();
    stateVar.reset();
    configVar.reset();
    homeVar.reset();
    setWritable(install, true);
    fs::remove_all(scratch);
    TRegistry().DeleteKey(productLinkKey());
    cnclinkactive = 0;
    conv.metric = 1;
    conv.imperial = 0;
    refocus = 0;
  }
  // A start of the program from the installed folder: the first show reads
  // the settings.
  TForm_Quorvik& start() {
    freshMainForm();
    Form_Quorvik->installfolder = install;
    Form_Quorvik->Show();
    Form_Quorvik->Hide();
    return *Form_Quorvik;
  }
  void save() {
    delete Form_ConfigPanel;
    Form_ConfigPanel = new TForm_ConfigPanel();
    Form_Quorvik->Configuration1Click();
    Form_ConfigPanel->Find<TButton>("Button1")->Click();
  }

  std::string scratch, install, home;
  std::optional<EnvVar> homeVar, configVar, stateVar;
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> before;
};

TEST_F(Installed, SaveKeepsTheSettingsInTheUsersFolderAndNothingInTheInstallFolder) {
  const std::string shipped = readFileText(install + "/config.txt");
  const std::string own = home + "/.config/quorvik/config.txt";
  {
    ScopedScriptedUi ui;
    TForm_Quorvik& f = start();
    EXPECT_TRUE(ui->events.empty());
    EXPECT_EQ(composeConfigText(f), shipped);  // the shipped settings
    EXPECT_FALSE(fs::exists(own));
    f.scrollincrement = 37;
    save();
    EXPECT_TRUE(ui->events.empty());
  }
  const std::string saved = readFileText(own);
  EXPECT_NE(saved.find("\n37 "), std::string::npos) << saved;
  {
    ScopedScriptedUi ui;
    TForm_Quorvik& f = start();
    EXPECT_TRUE(ui->events.empty());
    EXPECT_EQ(f.scrollincrement, 37);  // read back from the user's copy
    EXPECT_EQ(composeConfigText(f), saved);
  }
  EXPECT_EQ(snapshot(install), before);
  EXPECT_EQ(readFileText(install + "/config.txt"), shipped);
}

TEST_F(Installed, AUsersCopyThatCannotBeReadIsReportedAndTheShippedSettingsHold) {
  // A folder in place of each file: no file can be read from it.
  fs::create_directories(home + "/.config/quorvik/config.txt");
  fs::create_directories(home + "/.config/quorvik/cost.txt");
  ScopedScriptedUi ui;
  TForm_Quorvik& f = start();
  EXPECT_EQ(ui->boxes(),
            (std::vector<std::string>{"box|      Warning !|File config.txt was not read.\n\n" + home +
                                          "/.config/quorvik/config.txt\n\nThat name is a folder, not a file: "
                                          "nothing was read.|OK",
                                      "box|      Warning !|File cost.txt not found.|OK"}));
  EXPECT_EQ(composeConfigText(f), readFileText(install + "/config.txt"));
  EXPECT_EQ(f.costindex, -1);  // the shipped cost table
  EXPECT_EQ(snapshot(install), before);
}

// The user's config.txt that is a pipe, a device or a folder is told as
// what it is, unopened and left as it is; the shipped settings hold.
TEST_F(Installed, AUsersConfigTxtThatIsNoFileIsToldAsWhatItIs) {
  const std::string pipeOrDevice = "That name is a pipe or a device, not a file: nothing was read from it.";
  struct Row {
    const char* what;
    NoFile kind;
    std::string why;
  } rows[] = {
      {"a named pipe", NoFile::Pipe, pipeOrDevice},
      {"a device", NoFile::Device, pipeOrDevice},
      {"a folder", NoFile::Folder, "That name is a folder, not a file: nothing was read."},
  };
  const std::string folder = home + "/.config/quorvik";
  const std::string config = folder + "/config.txt";
  fs::create_directories(folder);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::unique_ptr<PipeReleaser> pipe = makeNoFile(r.kind, config);
    ScopedScriptedUi ui;
    TForm_Quorvik& f = start();
    if (pipe) {
      EXPECT_EQ(pipe->released(), 0) << "the start waited on the pipe";
    }
    EXPECT_EQ(ui->boxes(), std::vector<std::string>{"box|      Warning !|File config.txt was not read.\n\n" + config +
                                                    "\n\n" + r.why + "|OK"});
    EXPECT_EQ(composeConfigText(f), readFileText(install + "/config.txt"));
    expectStillThere(r.kind, config);
    pipe.reset();
    fs::remove(config);
    refocus = 0;
  }
}

TEST_F(Installed, TheDumpsAreOfferedInTheStateFolderAndTheProjectDialogKeepsItsOwn) {
  const std::string state = home + "/.local/state/quorvik";
  TForm_Quorvik& f = start();
  f.SaveDialog1->InitialDir = "/projects";
  ScopedScriptedUi ui;  // every file dialog is cancelled
  traceWriteDump();
  trackon = 1;
  f.clickStateLog(true, ClickContext{});
  trackon = 0;
  dumpfileschosen = 0;
  tracefileset = 0;
  ASSERT_EQ(ui->fileRequests.size(), 5u);  // the trace, then the four state dumps
  for (const FileDialogRequest& r : ui->fileRequests) EXPECT_EQ(r.initialDir, state) << r.fileName;
  EXPECT_TRUE(fs::is_directory(state));
  EXPECT_EQ(f.SaveDialog1->InitialDir, "/projects");
  EXPECT_EQ(snapshot(install), before);
}

TEST_F(Installed, TheLinkSettingsLiveBesideConfigTxtAndAnEarlierFolderIsTakenOverOnce) {
  EnvVar settings("QUORVIK_SETTINGS", std::nullopt);
  const std::string folder = home + "/.config/quorvik";
  // An earlier build's file, in the folder whose name differs only in case.
  const std::string old = home + "/.config/Quorvik/quorvik.ini";
  fs::create_directories(home + "/.config/Quorvik");
  writeFileText(old, "[links]\n.key=1\npath=/opt/cnc\n");
  EXPECT_EQ(TRegistry::settingsPath(), folder + "/quorvik.ini");
  TRegistry r;
  ASSERT_TRUE(r.OpenKey("links", false));
  EXPECT_EQ(r.ReadString("path"), "/opt/cnc");
  r.WriteString("path", "/opt/other");
  // The old file is read once and left alone.
  writeFileText(old, "[links]\n.key=1\npath=/opt/cnc\n");
  EXPECT_EQ(r.ReadString("path"), "/opt/other");
  {
    ScopedScriptedUi ui;
    start();
    save();
  }
  EXPECT_TRUE(fs::exists(folder + "/config.txt"));
  EXPECT_TRUE(fs::exists(folder + "/quorvik.ini"));
}

// What may stand under the name of the settings store (the install folder
// and the companion-program link): the program never waits on it, never
// replaces what is no file, and starts on its defaults saying so once; a link
// stays a link and the file it names holds the settings.
TEST_F(Installed, ASettingsStoreThatIsNoFileIsLeftAsItIsAndNothingWaitsOnIt) {
  enum Target { Pipe, Device, Folder, Link };
  const std::string pipeOrDevice = "That name is a pipe or a device, not a file: it was left as it is.";
  struct Row {
    const char* what;
    Target target;
    const char* why;  // the end of the start's one message; none for a link
  } rows[] = {
      {"a named pipe", Pipe, pipeOrDevice.c_str()},
      {"a device", Device, pipeOrDevice.c_str()},
      {"a folder", Folder, "That name is a folder, not a file: it was left as it is."},
      {"a link to a file in another folder", Link, nullptr},
  };
  const std::string linked = scratch + "/elsewhere/quorvik.ini";
  fs::create_directories(scratch + "/elsewhere");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string dir = scratch + "/store" + std::to_string(&r - rows);
    fs::create_directories(dir);
    const std::string store = dir + "/quorvik.ini";
    std::unique_ptr<PipeReleaser> pipe;
    switch (r.target) {
      case Pipe: pipe = makeNoFile(NoFile::Pipe, store); break;
      case Device: makeNoFile(NoFile::Device, store); break;
      case Folder: makeNoFile(NoFile::Folder, store); break;
      case Link:
        writeFileText(linked, "[other]\nkept=1\n");
        ASSERT_EQ(::symlink("../elsewhere/quorvik.ini", store.c_str()), 0);
        break;
    }
    EnvVar settings("QUORVIK_SETTINGS", store);
    {
      ScopedScriptedUi ui;
      start();
      if (pipe) {
        EXPECT_EQ(pipe->released(), 0) << "the start waited on the pipe";
      }
      std::vector<std::string> said;
      if (r.why)
        said.push_back("box|      Warning !|The settings file was not read: the program starts with its defaults.\n\n" +
                       store + "\n\n" + r.why + "|OK");
      EXPECT_EQ(ui->boxes(), said);
      // The companion program's link is announced only where the store is a file.
      EXPECT_EQ(cnclinkactive, r.target == Link);
      TRegistry reg;
      EXPECT_EQ(reg.OpenKey(productLinkKey(), true), r.target == Link);
      reg.CloseKey();
    }
    switch (r.target) {
      case Pipe: expectStillThere(NoFile::Pipe, store); break;
      case Device: expectStillThere(NoFile::Device, store); break;
      case Folder: expectStillThere(NoFile::Folder, store); break;
      case Link: {
        struct stat st {};
        ASSERT_EQ(::lstat(store.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        // The file the link names took the settings and kept what it held.
        const std::string text = readFileText(linked);
        EXPECT_NE(text.find("kept=1"), std::string::npos) << text;
        EXPECT_NE(text.find(cnclinkvaluenames[2]), std::string::npos) << text;
        break;
      }
    }
    pipe.reset();
    if (r.target == Link) TRegistry().DeleteKey(productLinkKey());
    cnclinkactive = 0;
    refocus = 0;
  }
}

// A settings store the system will not let the program read or write, or
// one that is a loop of links: the start says so in one box, and the file
// (or the links) is left as it was.
TEST_F(Installed, ASettingsStoreTheSystemRefusesOrALinkLoopIsLeftAsItIsAndSaidOnce) {
  enum Target { Unreadable, Unwritable, Loop };
  const std::string held = "[links]\n.key=1\nkept=1\n";
  struct Row {
    const char* what;
    Target target;
    std::string said;  // the box's text before the store's name, and after it
    std::string after;
  } rows[] = {
      {"a file that may not be read", Unreadable,
       "The settings file could not be read: the program starts with its defaults and leaves the file as it is.", ""},
      {"a file that may not be written, in a folder that may not be written", Unwritable,
       "The settings file could not be written: it was left as it is.", ""},
      {"a loop of links", Loop, "The settings file was not read: the program starts with its defaults.",
       "\n\nThat name is a link that leads round in a loop, to no file: it was left as it is."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string dir = scratch + "/refused" + std::to_string(&r - rows);
    fs::create_directories(dir);
    const std::string store = dir + "/quorvik.ini";
    switch (r.target) {
      case Unreadable:
        writeFileText(store, held);
        ::chmod(store.c_str(), 0);
        break;
      case Unwritable:
        // The link's key is there without its values: the start writes them.
        writeFileText(store, held);
        ::chmod(store.c_str(), 0444);
        ::chmod(dir.c_str(), 0555);
        break;
      case Loop:
        ASSERT_EQ(::symlink("other.ini", store.c_str()), 0);
        ASSERT_EQ(::symlink("quorvik.ini", (dir + "/other.ini").c_str()), 0);
        break;
    }
    EnvVar settings("QUORVIK_SETTINGS", store);
    {
      FilePermissionsHeld asAUser;
      ScopedScriptedUi ui;
      start();
      EXPECT_EQ(ui->boxes(), std::vector<std::string>{"box|      Warning !|" + r.said + "\n\n" + store + r.after + "|OK"});
    }
    ::chmod(dir.c_str(), 0755);
    ::chmod(store.c_str(), 0644);
    if (r.target == Loop) {
      char to[64] = {};
      EXPECT_EQ(::readlink(store.c_str(), to, sizeof to - 1), 9);
      EXPECT_STREQ(to, "other.ini");
      EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    } else {
      EXPECT_EQ(readFileText(store), held);
      EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }
    cnclinkactive = 0;
    refocus = 0;
  }
}

}  // namespace
