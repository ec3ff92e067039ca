// The line reader every text file of the program goes through: its line
// ends, its longest line and what it leaves unread.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/textfile.h"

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
