#pragma once
// Reading and writing the program's text files: lines end in LF or CRLF on
// reading; every write is checked, so that a full disk or a vanished folder
// is reported instead of leaving a short file that looks saved.
#include <cstdio>
#include <string>

// Reads one whole line (any length) without its LF or CRLF. False at end of file
// when nothing was read.
bool readTextLine(std::FILE* f, std::string& line);

class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  bool open(const std::string& path);  // truncates; false when it cannot be opened
  // Writes into a new temporary file beside `path`; close() renames it over
  // `path` only when every write, the flush and the close succeeded, so a
  // full disk or a failed write never leaves half a file in its place (the
  // earlier file stays whole). A writer dropped without close() removes
  // its temporary file. False when the temporary file cannot be made.
  bool openReplacing(const std::string& path);
  bool isOpen() const { return f_ != nullptr; }
  void write(const std::string& s);
  // printf-style, with the C numeric locale in force for the whole program.
  void printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // Flushes and closes; true only when every byte reached the file.
  bool close();
  bool failed() const { return failed_; }

 private:
  void discardTemporary();
  std::FILE* f_ = nullptr;
  bool failed_ = false;
  std::string target_, temporary_;  // set while writing through openReplacing
};

// Writes `text` as the whole content of `path` through openReplacing: true
// only when the file now holds exactly that text.
bool writeFileReplacing(const std::string& path, const std::string& text);
