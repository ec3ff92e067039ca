#pragma once
// The rout script: the plain-text machining plan between the rout list and
// the G-code. One command a line: decimal integers and one lowercase command
// letter, separated by single blanks. This is the reader that every
// translator (milling and lathe) shares.
#include <cstdint>
#include <string>
#include <vector>

// Reads a script file back, every line whole, without its line break (LF,
// CRLF or CR). False when the file cannot be opened (a folder or a pipe
// neither), a read fails or a line is longer than any script line can be.
bool readRoutScript(const std::string& path, std::vector<std::string>& lines);

// The reader's grammar, line after line:
// - a line whose first character is not a digit or "-" is skipped;
// - A is the integer at the start of the line;
// - after the first blank: a digit or "-" starts B, and the command letter
//   follows the next blank; otherwise that character is the letter and B
//   keeps the value it had on the previous line;
// - the letter's own fields are read one by one, each after the next blank.
// A line that ends before its letter is skipped; the reader never reads past
// the end of a line.
class RoutScriptReader {
 public:
  // Parses the head of a line. False when the line is to be skipped. The
  // reader points into the line: it must outlive the reading of its fields.
  bool parse(const std::string& line);
  bool parse(std::string&&) = delete;
  int32_t a() const { return a_; }
  int32_t b() const { return b_; }
  char letter() const { return letter_; }
  // The next field of the line: the integer after the next blank. False
  // when the line has no further field.
  bool next(int32_t& v);
  // Reads n fields; false when the line holds fewer.
  bool fields(int32_t* v, int n);

 private:
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  int32_t a_ = 0, b_ = 0;
  char letter_ = 0;
};

// The decimal integer at p (optional "-"), saturated to 32 bits; p moves past
// it. No digits read as 0.
int32_t scriptInt(const char*& p, const char* end);
// Appends a decimal integer, as "%d" would write it.
void appendScriptInt(std::string& out, int64_t v);
