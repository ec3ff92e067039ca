// The line reader every text file of the program goes through: its line
// ends, its longest line and what it leaves unread; and the writer of every
// file the user keeps, which replaces a file whole or not at all.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/textfile.h"
#include "support/files.h"

namespace {

// What one pass of readTextLine over a text gives back: the lines in order, whether a line was
// over the limit, and the character the next read finds. If no stream can be opened the defaults
// stay, and the recorded failure tells that case from an empty text.
struct Lines {
  std::vector<std::string> lines;
  bool toolong = false;
  int next = EOF;  // the first character left unread
};

Lines readEveryLine(const std::string& text) {
  Lines r;
  // fmemopen wants a writable buffer, but mode "rb" never writes to it, so casting the const away
  // leaves the text untouched. The empty case passes a size of 0, which the C library has to
  // accept for that case to pass.
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  if (!f) {
    ADD_FAILURE() << "no memory stream";
    return r;
  }
  // Starts filled so that the check after the loop means something: for an empty text the first
  // call already returns false, and it still has to clear the line.
  std::string line = "left from before";
  while (readTextLine(f, line, &r.toolong)) r.lines.push_back(line);
  EXPECT_TRUE(line.empty()) << "the line after the last one read";
  // Must come before fclose. EOF here means that the whole text was used up; any other character
  // shows where the reader stopped.
  r.next = std::fgetc(f);
  std::fclose(f);
  return r;
}

TEST(TextLines, LineEndsLongestLineAndWhatIsLeftUnread) {
  // A line of exactly MAXTEXTLINE characters is still read, and neither \n nor \r\n after it
  // counts towards the limit. In the last case 'y' is the one character too many: it is consumed,
  // so the next one read is 'z'.
  const std::string longest(MAXTEXTLINE, 'x');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    bool toolong;
    int next;
  } cases[] = {
      {"", {}, false, EOF},
      {"a\nb\r\nc\rd", {"a", "b", "c", "d"}, false, EOF},
      {"\n\n", {"", ""}, false, EOF},
      {"\r", {""}, false, EOF},
      {"a\r", {"a"}, false, EOF},
      {"\r\r\nz\n", {"", "", "z"}, false, EOF},
      {longest + "\nz", {longest, "z"}, false, EOF},
      {longest + "\r\n", {longest}, false, EOF},
      // One character more ends the reading there: the line is not kept and
      // the rest of the file stays where it is.
      {"a\n" + longest + "yz\nb\n", {"a"}, true, 'z'},
  };
  for (const Case& c : cases) {
    // Long texts are named by their size, which keeps a failure message readable.
    SCOPED_TRACE(c.text.size() < 40 ? c.text : "a line of " + std::to_string(c.text.size()) + " characters");
    const Lines r = readEveryLine(c.text);
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_EQ(r.toolong, c.toolong);
    EXPECT_EQ(r.next, c.next);
  }
}

}  // namespace

// ---------------- the writer of the user's files ----------------

namespace {
// The permission bits with set-user, set-group and sticky, without the file type. stat follows
// links, so a link reports the mode of its file; 0 stands for a path that cannot be looked up.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The names in a folder that look like a writer's temporary file: a dot and
// six letters or digits at the end.
std::vector<std::string> temporaryFiles(const std::string& folder) {
  std::vector<std::string> found;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      // For "file.txt.Ab12Cd", 15 characters long, the dot is at index 8 and the loop checks
      // indexes 9 to 14. On names shorter than six characters the loop's start wraps round to a
      // huge number, but temp is already false then and no character is read.
      bool temp = n.size() > 7 && n[n.size() - 7] == '.';
      // The cast matters for bytes above 127: isalnum is undefined for negative values, which a
      // plain char may hold.
      for (size_t i = n.size() - 6; temp && i < n.size(); ++i) temp = std::isalnum(static_cast<unsigned char>(n[i]));
      if (temp) found.push_back(n);
    }
    closedir(d);
  }
  return found;
}

// The longest name the system allows.
const std::string LONGEST = std::string(251, 'n') + ".txt";
}  // namespace

TEST(SafeFile, WhatANameStandsForIsAskedWithoutOpeningIt) {
  const std::string dir = makeScratchDir("pathkind");
  writeFileText(dir + "/file", "x");
  ::mkdir((dir + "/folder").c_str(), 0755);
  ::symlink("file", (dir + "/tofile").c_str());
  ::symlink("folder", (dir + "/tofolder").c_str());
  ::symlink("nothing", (dir + "/tonothing").c_str());
  // Opening a pipe blocks until the other end is opened too. A pathKind that opened what it asks
  // about would hang here, so the releaser stands by to let it go, and its count at the end must
  // be 0.
  PipeReleaser pipe(dir + "/pipe");
  ASSERT_TRUE(pipe.made());
  // Links count as what they lead to, so a link to nothing is None, like a missing name.
  // "/file/under" is None because a plain file cannot have anything below it.
  const struct {
    const char* name;
    PathKind kind;
  } cases[] = {
      {"/file", PathKind::File},       {"/nothing", PathKind::None},    {"/folder", PathKind::Folder},
      {"/pipe", PathKind::Special},    {"/tofile", PathKind::File},     {"/tofolder", PathKind::Folder},
      {"/tonothing", PathKind::None},  {"/file/under", PathKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(pathKind(dir + c.name), c.kind) << c.name;
  EXPECT_EQ(pathKind("/dev/null"), PathKind::Special);
  EXPECT_EQ(pathKind(""), PathKind::None);
  EXPECT_EQ(pipe.released(), 0) << "the pipe was opened and waited on";
}

TEST(SafeFile, TheTargetIsReplacedWholeOrLeftAsItWas) {
  const std::string old = "the old file, every byte of it\n";
  // Well over the 100 bytes that the full-disk cases allow, so the save breaks off with EFBIG
  // partway through the text.
  const std::string big(8192, 'n');
  enum Target { Plain, Missing, ThroughLink, Folder, Pipe, NoFolder, ToNothing, Longest, LongestOld };
  struct Case {
    const char* what;
    Target target;
    bool full;        // writes beyond 100 bytes fail
    bool saved;
    // The errno value expected from a failed save; it is not compared when the save succeeds.
    int error;
  } cases[] = {
      {"replaces a file, keeping its permissions", Plain, false, true, 0},
      {"makes a new file", Missing, false, true, 0},
      {"full disk: the old file stays", Plain, true, false, EFBIG},
      {"full disk: no file is left", Missing, true, false, EFBIG},
      {"a link stays a link to the new text", ThroughLink, false, true, 0},
      {"a folder is not replaced", Folder, false, false, EISDIR},
      {"a pipe is not replaced", Pipe, false, false, EPERM},
      {"a folder that is not there", NoFolder, false, false, ENOENT},
      {"a link to nothing stays a link to the file it makes", ToNothing, false, true, 0},
      {"the longest name the system allows", Longest, false, true, 0},
      {"the longest name on a full disk: the old file stays", LongestOld, true, false, EFBIG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string sub = makeScratchDir("safefile-case");
    std::string path = sub + "/file.txt";
    const std::string real = sub + "/real.txt";
    switch (c.target) {
      // The mode is set by chmod because the one a new file gets depends on the umask. 0640 also
      // differs from the temporary file's 0600, so finding it afterwards shows that the writer
      // carried it over.
      case Plain: writeFileText(path, old), ::chmod(path.c_str(), 0640); break;
      case Missing: break;
      // The link's text is relative and is resolved from the link's own folder, so it leads to
      // real.txt beside it. The mode is set on that file, which is the one to be replaced.
      case ThroughLink: writeFileText(real, old), ::chmod(real.c_str(), 0604), ::symlink("real.txt", path.c_str()); break;
      case Folder: ::mkdir(path.c_str(), 0755); break;
      case Pipe: ::mkfifo(path.c_str(), 0644); break;
      case NoFolder: path = sub + "/none/file.txt"; break;
      case ToNothing: ::symlink("real.txt", path.c_str()); break;
      // LONGEST has 251 + 4 = 255 characters. A temporary name made by adding a dot and six
      // characters to all of it would have 262 and be refused, so this case needs a shorter one.
      case Longest: path = sub + "/" + LONGEST; break;
      case LongestOld: path = sub + "/" + LONGEST, writeFileText(path, old); break;
    }
    // No errno value is -1, so a failed save that reports no error does not pass by chance.
    int error = -1;
    bool saved = false;
    {
      // The limit is held for the save alone. It ends with this block, before the checks and
      // before the next case writes its own files.
      std::unique_ptr<FileSizeLimit> limit;
      if (c.full) limit = std::make_unique<FileSizeLimit>(100);
      saved = saveTextFile(path, big, &error);
    }
    EXPECT_EQ(saved, c.saved);
    if (!c.saved) {
      EXPECT_EQ(error, c.error) << systemErrorText(error);
    }
    struct stat st {};
    switch (c.target) {
      case Plain:
        EXPECT_EQ(readFileText(path), c.saved ? big : old);
        EXPECT_EQ(modeOf(path), 0640u);
        break;
      case Missing: EXPECT_EQ(::access(path.c_str(), F_OK) == 0, c.saved); break;
      case ThroughLink:
        // lstat looks at the link itself. stat would follow it, and S_ISLNK could then never be
        // true, even with the link intact.
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(readFileText(real), big);
        EXPECT_EQ(modeOf(real), 0604u);
        break;
      case Folder: EXPECT_TRUE(::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)); break;
      case Pipe: EXPECT_TRUE(::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)); break;
      case NoFolder: break;
      case ToNothing:
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(readFileText(real), big);
        break;
      case Longest: EXPECT_EQ(readFileText(path), big); break;
      case LongestOld: EXPECT_EQ(readFileText(path), old); break;
    }
    // Nothing but the target (and the link's file) is left in the folder.
    EXPECT_EQ(temporaryFiles(sub), std::vector<std::string>{});
  }
}

TEST(SafeFile, TheTemporaryFileIsPrivateUntilItTakesTheTargetsPlace) {
  const std::string dir = makeScratchDir("private");
  const std::string path = dir + "/shared.txt";
  writeFileText(path, "old");
  // The target is readable by others, so the 0600 found on the temporary file cannot have been
  // copied from it. commit() then has to bring 0644 back.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  SafeFileWriter w(path);
  ASSERT_TRUE(w.open());
  w.write("new");
  // Looked up between write and commit, the only time the temporary file exists beside the target.
  // Its random ending is unknown, so it is found by its form.
  const std::vector<std::string> temps = temporaryFiles(dir);
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_EQ(modeOf(dir + "/" + temps[0]), 0600u);
  ASSERT_TRUE(w.commit());
  EXPECT_EQ(readFileText(path), "new");
  EXPECT_EQ(modeOf(path), 0644u);
  EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{});
}

TEST(SafeFile, TextWriterPutsTheTextInPlaceOnlyWhenClosed) {
  const std::string path = makeScratchDir("textwriter") + "/dump.txt";
  writeFileText(path, "old");
  {
    // This writer goes out of scope without close(), which must drop its text and leave the old
    // file as it was.
    TextWriter out;
    ASSERT_TRUE(out.open(path));
    out.printf("%d %.1f\n", 7, 0.5);
    EXPECT_EQ(readFileText(path), "old");  // still the old text while writing
  }
  EXPECT_EQ(readFileText(path), "old");  // dropped unclosed: nothing changed
  // The same text once more, this time closed: close() puts it in place and reports whether that
  // worked.
  TextWriter out;
  ASSERT_TRUE(out.open(path));
  out.printf("%d %.1f\n", 7, 0.5);
  EXPECT_TRUE(out.close());
  EXPECT_EQ(readFileText(path), "7 0.5\n");
}
