// Machine > Export for milling through the scripted Ui: the reminder, both
// save dialogs, the overwrite questions, every failure path, and files that
// are never left half written.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "gcode/continuity.h"
#include "gcode_support.h"
#include "platform/ui.h"
#include "support/files.h"
#include "support/fixtures.h"

namespace {
// The scripted Ui logs a box as box|caption|text|buttons. This text has no reason after "File not
// saved.", so an exact match counts cancelled dialogs and not write failures, whose box goes on to
// say why.
const std::string NOTSAVED = "box|      Warning !|File not saved.|OK";
const std::string OVERWRITE =
    "box|      Warning !|File already exist. Yes to Overwrite, No to Exit without save.|YESNO";

// Starts a fresh form and makes object i rout element i, so the two lists stay index for index in
// step. Tests that want broken or empty routing begin from this state. It returns void because
// ASSERT_TRUE needs that.
void routed(const std::vector<CadObject>& objs) {
  freshMainForm();
  for (size_t i = 0; i < objs.size(); ++i) {
    ASSERT_TRUE(appendObject(objs[i]));
    ASSERT_TRUE(appendRout(objs[i]));
    routedobj[i] = 1;
    routindex[i] = static_cast<int32_t>(i);
  }
}

// Two cuts 0.4 cm deep, the second starting where the first ends, so the script needs one move
// only. 5669 units at about 566.929 a millimetre give the 9.999486 mm looked for in the G-code.
void twoLines() { routed({routLine(0, 0, 5669, 0, 0.4), routLine(5669, 0, 11338, 0, 0.4)}); }

bool exists(const std::string& p) {
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// Files in the scratch folder whose names start with `prefix`.
int filesStartingWith(const std::string& prefix) { return countFilesStartingWith(gcodeScratch(""), prefix); }

// Compares whole boxes, buttons included; a box with extra text does not count.
int boxesLike(const ScriptedUi& u, const std::string& box) {
  int n = 0;
  for (const auto& b : u.boxes()) n += b == box;
  return n;
}
}  // namespace

TEST(MillExport, CompleteExportWritesTheScriptThenTheGcodeFromIt) {
  twoLines();
  Form_Quorvik->gcodefileextension = 2;
  // Marks the depth warning as already given, because the box count below allows for the reminder
  // alone.
  Form_Quorvik->depthwarningshown = 1;
  const std::string rs = gcodeScratch("full.rs"), nc = gcodeScratch("full.tap");
  // Files left by an earlier run would bring overwrite questions, and those would add boxes too.
  std::remove(rs.c_str());
  std::remove(nc.c_str());
  ScopedScriptedUi u;
  // The dialogs take these names in order: the script first, then the G-code.
  u->files = {rs, nc};
  Form_Quorvik->Export1Click();
  ASSERT_EQ(u->fileRequests.size(), 2u);
  EXPECT_EQ(u->fileRequests[0].title, "Save to rs Format");
  EXPECT_EQ(u->fileRequests[0].filter, "\"rs Files\"|*.rs");
  EXPECT_EQ(u->fileRequests[1].title, "Save to nc Format");
  EXPECT_EQ(u->fileRequests[1].filter, "\"tap Files\"|*.tap");
  EXPECT_EQ(u->fileRequests[1].defaultExt, "txt");
  ASSERT_EQ(u->boxes().size(), 1u);  // the reminder only
  EXPECT_NE(u->boxes()[0].find("Select how deep is the cut per pass"), std::string::npos);
  // Coordinates are relative: the second cut also reads 5669, not 11338. The depth is 0.4 cm,
  // about 2267.7 units, rounded to 2268.
  EXPECT_EQ(slurp(rs), "0 0 m\n5669 0 r 1 2268 0\n5669 0 r 3 2268 0\n");
  EXPECT_EQ(slurp(nc).substr(0, 7), "N0 G21\n");
  EXPECT_NE(slurp(nc).find("G01 X9.999486 Y0.000000\n"), std::string::npos);
  EXPECT_EQ(filesStartingWith("full."), 2);  // no temporary file left beside them
}

// Settings 0 to 5 each pick an extension, and 7, which is outside that range, falls back to nc.
// Cancelling the second dialog ends each run once its filter has been recorded.
TEST(MillExport, FilterFollowsTheExtensionSetting) {
  const char* want[] = {"\"nc Files\"|*.nc", "\"ngc Files\"|*.ngc", "\"tap Files\"|*.tap", "\"cnc Files\"|*.cnc",
                        "\"txt Files\"|*.txt", "\"gcd Files\"|*.gcd", "\"nc Files\"|*.nc"};
  const int settings[] = {0, 1, 2, 3, 4, 5, 7};
  twoLines();
  for (int i = 0; i < 7; ++i) {
    Form_Quorvik->gcodefileextension = settings[i];
    ScopedScriptedUi u;
    u->files = {gcodeScratch("filter.rs"), std::nullopt};
    Form_Quorvik->Export1Click();
    ASSERT_EQ(u->fileRequests.size(), 2u);
    EXPECT_EQ(u->fileRequests[1].filter, want[i]) << settings[i];
  }
}

// Cancelling a dialog brings the "File not saved." box, while answering No to an overwrite
// question ends the export without it. The script is written before the G-code dialog opens, so it
// remains when that second step is given up.
TEST(MillExport, CancelAndOverwritePaths) {
  twoLines();
  const std::string rs = gcodeScratch("paths.rs"), nc = gcodeScratch("paths.nc");
  struct Row {
    const char* what;
    bool scriptthere, gcodethere;
    std::vector<std::optional<std::string>> files;
    // The first answer closes the reminder; the later ones go to the overwrite questions in the
    // order they are asked.
    std::vector<int> answers;
    bool notsaved;
    const char* script;  // expected script text afterwards, "" for none
    const char* gcode;   // expected start of the G-code afterwards, "" for none
  } rows[] = {
      {"script dialog cancelled", false, false, {std::nullopt}, {}, true, "", ""},
      {"script exists, No", true, false, {rs}, {IDOK, IDNO}, false, "old", ""},
      {"G-code dialog cancelled", false, false, {rs, std::nullopt}, {}, true, "0 0 m\n", ""},
      {"G-code exists, No", false, true, {rs, nc}, {IDOK, IDNO}, false, "0 0 m\n", "old"},
      {"both exist, Yes twice", true, true, {rs, nc}, {IDOK, IDYES, IDYES}, false, "0 0 m\n", "N0 G21\n"},
  };
  for (const Row& r : rows) {
    std::remove(rs.c_str());
    std::remove(nc.c_str());
    if (r.scriptthere) writeAllText(rs, "old");
    if (r.gcodethere) writeAllText(nc, "old");
    // 9 is a marker: without it, the 1 computed for the previous row would pass the check below
    // even if this export computed nothing.
    std::fill_n(ContinuityCode, 2, 9);
    ScopedScriptedUi u;
    u->files = {r.files.begin(), r.files.end()};
    u->answers = {r.answers.begin(), r.answers.end()};
    Form_Quorvik->Export1Click();
    EXPECT_EQ(boxesLike(u.get(), NOTSAVED), r.notsaved ? 1 : 0) << r.what;
    EXPECT_EQ(ContinuityCode[0], 1) << r.what;  // recomputed before any dialog
    // An empty expected text has 0 as its first character, so this asks for the file to be absent
    // in those rows.
    EXPECT_EQ(exists(rs), *r.script != 0) << r.what;
    if (*r.script) {
      EXPECT_EQ(slurp(rs).substr(0, std::string(r.script).size()), r.script) << r.what;
    }
    EXPECT_EQ(exists(nc), *r.gcode != 0) << r.what;
    if (*r.gcode) {
      EXPECT_EQ(slurp(nc).substr(0, std::string(r.gcode).size()), r.gcode) << r.what;
    }
  }
}

TEST(MillExport, DamagedRoutingEndsWithTheIntegrityMessage) {
  twoLines();
  // Only elements 0 and 1 exist. The export has to notice this before it opens a dialog, hence no
  // file requests below.
  routindex[1] = 5;  // a link to a rout element that does not exist
  ScopedScriptedUi u;
  Form_Quorvik->Export1Click();
  ASSERT_EQ(u->boxes().size(), 1u);
  EXPECT_NE(u->boxes()[0].find("An error in the integrity of the routed elements"), std::string::npos);
  EXPECT_TRUE(u->fileRequests.empty());
  EXPECT_EQ(Form_Quorvik->tracecnt, 0);
}

// With nothing routed the export still runs to its end: the script is empty, and the G-code holds
// just its opening and closing blocks.
TEST(MillExport, EmptyRoutListGivesAnEmptyScript) {
  freshMainForm();
  const std::string rs = gcodeScratch("empty.rs"), nc = gcodeScratch("empty.nc");
  std::remove(rs.c_str());
  std::remove(nc.c_str());
  ScopedScriptedUi u;
  u->files = {rs, nc};
  Form_Quorvik->Export1Click();
  EXPECT_EQ(slurp(rs), "");
  EXPECT_EQ(slurp(nc), "N0 G21\nN10 G61\nN20 G90\nN30 G00 Z0.0\nN40 M02\n");
}

// The script is already on disk under this name when the G-code replaces it. The cut must still
// appear in the result, so the translation may not depend on the script file surviving.
TEST(MillExport, SamePathForBothFilesEndsWithTheGcode) {
  twoLines();
  const std::string both = gcodeScratch("both.txt");
  std::remove(both.c_str());
  ScopedScriptedUi u;
  u->files = {both, both};
  Form_Quorvik->Export1Click();
  EXPECT_EQ(slurp(both).substr(0, 7), "N0 G21\n");
  EXPECT_NE(slurp(both).find("G01 X9.999486"), std::string::npos);
}

TEST(MillExport, FullDiskLeavesNoPartFileUnderTheUsersName) {
  // A file size limit stands in for a full disk: writes beyond it fail.
  std::vector<CadObject> many;
  // Each line is 500 long and starts 1000 after the last, so no two join and each needs its own
  // move. That makes the script larger than 2000 bytes but small enough for 16000, a limit the
  // G-code exceeds.
  for (int i = 0; i < 400; ++i) many.push_back(routLine(i * 1000, 0, i * 1000 + 500, 0, 0.4));
  routed(many);
  const std::string rs = gcodeScratch("disk.rs"), nc = gcodeScratch("disk.nc");
  struct Row {
    const char* what;
    rlim_t limit;
    bool gcodeold;
    const char* why;  // the failure box says why, and what became of the file
  } rows[] = {{"script too big", 2000, false, "File too large.\n\nNo file was written."},
              {"G-code too big, old file kept", 16000, true, "File too large.\n\nThe file on disk is unchanged."}};
  for (const Row& r : rows) {
    std::remove(rs.c_str());
    std::remove(nc.c_str());
    if (r.gcodeold) writeAllText(nc, "old");
    ScopedScriptedUi u;
    u->files = {rs, nc};
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal kills the process when a write passes the limit. Ignored, the write
    // fails with "File too large", which the export can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the saved value can be put back without privileges.
    small.rlim_cur = r.limit;
    setrlimit(RLIMIT_FSIZE, &small);
    Form_Quorvik->Export1Click();
    // Restored before the checks, since the limit holds for every file the process writes, test
    // output included.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(boxesLike(u.get(), "box|      Warning !|File not saved.\n\n" + std::string(r.why) + "|OK"), 1) << r.what;
    if (r.gcodeold) {
      EXPECT_GT(slurp(rs).size(), 10000u) << r.what;
      EXPECT_TRUE(slurp(nc) == "old") << r.what;
    } else {
      EXPECT_FALSE(exists(rs)) << r.what;
      EXPECT_TRUE(u->fileRequests.size() == 1u) << r.what;
    }
    // The trailing dot leaves out disk.rs itself and catches temporary files named after it.
    EXPECT_EQ(filesStartingWith("disk.rs."), 0) << r.what;
    EXPECT_EQ(filesStartingWith("disk.nc."), 0) << r.what;
  }
}

// Each row's last name is the one refused, and the number of requests shows that the export stops
// there without asking again.
TEST(MillExport, APipeOrAFolderOfTheChosenNameIsRefusedAtOnce) {
  twoLines();
  const std::string folder = gcodeScratch("folder.rs");
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string pipename = gcodeScratch("pipe.nc");
  std::remove(pipename.c_str());
  // Opening a pipe that has no other end can block for good. The releaser keeps a faulty export
  // from hanging the test, and its count shows whether it had to step in.
  PipeReleaser pipe(pipename);
  ASSERT_TRUE(pipe.made());
  const std::string rs = gcodeScratch("beside-pipe.rs");
  std::remove(rs.c_str());
  struct Row {
    const char* what;
    std::vector<std::optional<std::string>> files;
    std::string box;
  } rows[] = {
      {"a folder for the script", {folder},
       "box|      Warning !|File not saved.\n\nThat name is a folder, not a file: it was left as it is.|OK"},
      {"a pipe for the G-code", {rs, pipename},
       "box|      Warning !|File not saved.\n\nThat name is a pipe or a device, not a file: it was left as it is.|OK"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ScopedScriptedUi u;
    u->files = {r.files.begin(), r.files.end()};
    Form_Quorvik->Export1Click();
    ASSERT_FALSE(u->boxes().empty());
    EXPECT_EQ(u->boxes().back(), r.box);
    EXPECT_EQ(u->fileRequests.size(), r.files.size());
  }
  EXPECT_EQ(pipe.released(), 0) << "the export waited on the pipe";
  EXPECT_TRUE(std::filesystem::is_directory(folder) && std::filesystem::is_empty(folder));
  EXPECT_TRUE(std::filesystem::is_fifo(pipename));
}

TEST(MillExport, DepthWarningOnceWhenACutReachesTheThickness) {
  // 0.29 cm already counts as reaching a thickness of 0.3 cm, although it is 0.01 short. The
  // drawing is routed once for both runs, so the second shows that the warning is not repeated.
  routed({routLine(0, 0, 5669, 0, 0.29)});
  matthick = 0.3;
  const std::string warning = "box|Warning !|There is an object(s) with a depth of cut that exceeds";
  int shown[2];
  for (int run = 0; run < 2; ++run) {
    ScopedScriptedUi u;
    u->files = {gcodeScratch("warn.rs"), gcodeScratch("warn.nc")};
    u->answers = {IDOK, IDYES, IDYES};
    Form_Quorvik->Export1Click();
    shown[run] = 0;
    // rfind from position 0 tests for a prefix, as the box text continues after the part compared.
    for (const auto& b : u->boxes()) shown[run] += b.rfind(warning, 0) == 0;
  }
  EXPECT_EQ(shown[0], 1);
  EXPECT_EQ(shown[1], 0);
  // 0.02 cm shallower than the thickness: no warning.
  routed({routLine(0, 0, 5669, 0, 0.28)});
  ScopedScriptedUi u;
  u->files = {gcodeScratch("warn.rs"), gcodeScratch("warn.nc")};
  u->answers = {IDOK, IDYES, IDYES};
  Form_Quorvik->Export1Click();
  for (const auto& b : u->boxes()) EXPECT_NE(b.rfind(warning, 0), 0u);
}

TEST(MillExport, MaterialSetsTheDepthPerPass) {
  // 3.0 cm at 2.54 cm a pass takes two passes: the first goes down to 14400 units, the second from
  // there to 17008. The script moves back to 0 0 between them.
  routed({routLine(0, 0, 5669, 0, 3.0)});
  matkind = 3;  // wood: 2.54 cm a pass
  Form_Quorvik->depthofcutfinish = 5.0;
  ScopedScriptedUi u;
  u->files = {gcodeScratch("wood.rs"), std::nullopt};
  u->answers = {IDOK, IDYES};
  Form_Quorvik->Export1Click();
  EXPECT_DOUBLE_EQ(Form_Quorvik->depthofsinglecut, 2.54);
  EXPECT_EQ(slurp(gcodeScratch("wood.rs")), "0 0 m\n5669 0 r 0 14400 0\n0 0 m\n5669 0 r 0 17008 14400\n");
  // The material is a global that outlives this test, so it is set to 4 again for those that
  // follow.
  matkind = 4;
}

// The material's 2.54 cm is applied only once a script name has been chosen. Here the first dialog
// is cancelled, so the 0.3 set beforehand must survive although the material is the same wood.
TEST(MillExport, CancellingTheFirstDialogLeavesTheDepthPerPass) {
  routed({routLine(0, 0, 5669, 0, 3.0)});
  matkind = 3;
  Form_Quorvik->depthofsinglecut = 0.3;
  ScopedScriptedUi u;
  u->files = {std::nullopt};
  u->answers = {IDOK};
  Form_Quorvik->Export1Click();
  EXPECT_DOUBLE_EQ(Form_Quorvik->depthofsinglecut, 0.3);
  matkind = 4;
}
