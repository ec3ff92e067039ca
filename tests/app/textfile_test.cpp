// The line reader every text file of the program goes through: its line
// ends, its longest line and what it leaves unread; and the writer of every
// file the user keeps, which replaces a file whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/textfile.h"
#include "support/files.h"

namespace {

struct Lines {
  std::vector<std::string> lines;
  bool toolong = false;
  int next = EOF;  // the first character left unread
};

Lines readEveryLine(const std::string& text) {
  Lines r;
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  if (!f) {
    ADD_FAILURE() << "no memory stream";
    return r;
  }
  std::string line = "left from before";
  while (readTextLine(f, line, &r.toolong)) r.lines.push_back(line);
  EXPECT_TRUE(line.empty()) << "the line after the last one read";
  r.next = std::fgetc(f);
  std::fclose(f);
  return r;
}

TEST(TextLines, LineEndsLongestLineAndWhatIsLeftUnread) {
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
mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
}  // namespace

TEST(SafeFile, TheTargetIsReplacedWholeOrLeftAsItWas) {
  const std::string old = "the old file, every byte of it\n";
  const std::string big(8192, 'n');
  enum Target { Plain, Missing, ThroughLink, Folder, Pipe, NoFolder };
  struct Case {
    const char* what;
    Target target;
    bool full;        // writes beyond 100 bytes fail
    bool saved;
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string sub = makeScratchDir("safefile-case");
    std::string path = sub + "/file.txt";
    const std::string real = sub + "/real.txt";
    switch (c.target) {
      case Plain: writeFileText(path, old), ::chmod(path.c_str(), 0640); break;
      case Missing: break;
      case ThroughLink: writeFileText(real, old), ::chmod(real.c_str(), 0604), ::symlink("real.txt", path.c_str()); break;
      case Folder: ::mkdir(path.c_str(), 0755); break;
      case Pipe: ::mkfifo(path.c_str(), 0644); break;
      case NoFolder: path = sub + "/none/file.txt"; break;
    }
    int error = -1;
    bool saved = false;
    {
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
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(readFileText(real), big);
        EXPECT_EQ(modeOf(real), 0604u);
        break;
      case Folder: EXPECT_TRUE(::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)); break;
      case Pipe: EXPECT_TRUE(::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)); break;
      case NoFolder: break;
    }
    // Nothing but the target (and the link's file) is left in the folder.
    EXPECT_EQ(countFilesStartingWith(sub, "file.txt."), 0);
    EXPECT_EQ(countFilesStartingWith(sub, "real.txt."), 0);
  }
}

TEST(SafeFile, TextWriterPutsTheTextInPlaceOnlyWhenClosed) {
  const std::string path = makeScratchDir("textwriter") + "/dump.txt";
  writeFileText(path, "old");
  {
    TextWriter out;
    ASSERT_TRUE(out.open(path));
    out.printf("%d %.1f\n", 7, 0.5);
    EXPECT_EQ(readFileText(path), "old");  // still the old text while writing
  }
  EXPECT_EQ(readFileText(path), "old");  // dropped unclosed: nothing changed
  TextWriter out;
  ASSERT_TRUE(out.open(path));
  out.printf("%d %.1f\n", 7, 0.5);
  EXPECT_TRUE(out.close());
  EXPECT_EQ(readFileText(path), "7 0.5\n");
}
