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
  bool isOpen() const { return f_ != nullptr; }
  void write(const std::string& s);
  // printf-style, with the C numeric locale in force for the whole program.
  void printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // Flushes and closes; true only when every byte reached the file.
  bool close();
  bool failed() const { return failed_; }

 private:
  std::FILE* f_ = nullptr;
  bool failed_ = false;
};
