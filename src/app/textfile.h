#pragma once
// Reading and writing the program's text files: lines end in LF or CRLF on
// reading; every write is checked, so that a full disk or a vanished folder
// is reported instead of leaving a short file that looks saved.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/safe_file.h"

// The longest line any file of the program holds is about a thousand
// characters; a longer one is no file of ours.
constexpr size_t MAXTEXTLINE = 4096;

// Opens an existing regular file for reading: a folder, a device or a pipe
// is no file of ours and gives nullptr, as a missing file does.
std::FILE* openTextFileForReading(const std::string& path);
// The size of an open regular file in bytes, -1 when unknown.
long long openFileSize(std::FILE* f);

// Reads one line without its end (LF, CRLF or a lone CR). False at end of
// file when nothing was read, and for a line longer than MAXTEXTLINE, which
// sets `toolong` and ends the reading: callers stop there with their message.
bool readTextLine(std::FILE* f, std::string& line, bool* toolong = nullptr);

// A text written line by line for the user, through SafeFileWriter: open()
// makes the temporary file beside the target, close() puts the whole text in
// place, and a writer dropped unclosed leaves the target as it was.
class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  bool open(const std::string& path);  // false when it cannot be written
  bool isOpen() const { return file_ != nullptr; }
  void write(const std::string& s);
  // printf-style, with the C numeric locale in force for the whole program.
  void printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // Puts the text in place; true only when every byte reached the file.
  bool close();
  bool failed() const { return failed_; }

 private:
  std::unique_ptr<SafeFileWriter> file_;
  bool failed_ = false;
};
