#pragma once
// Reading and writing the program's text files: lines end in LF or CRLF on
// reading; every write is checked, so that a full disk or a vanished folder
// is reported instead of leaving a short file that looks saved.
#include <cstdio>
#include <string>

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

// A file written for the user (G-code, rout script, settings, drawings): the
// text goes to a temporary file in the target's folder; commit() checks every
// write, the flush and the close, then renames the temporary file over the
// target. Until a commit succeeds the target is left as it was, and a failed
// or abandoned write removes the temporary file, so a full disk never leaves
// a short file under the user's name.
class SafeFileWriter {
 public:
  explicit SafeFileWriter(std::string target);
  ~SafeFileWriter();  // an uncommitted temporary file is removed
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  bool open();  // false when no temporary file can be made beside the target
  void write(const char* data, size_t n);
  void write(const std::string& s) { write(s.data(), s.size()); }
  bool commit();  // true only when the whole text is in the target
  void discard();
  bool failed() const { return failed_; }

 private:
  std::string target_, temp_;
  std::FILE* f_ = nullptr;
  bool failed_ = false;
};

// Writes a whole text to a file through SafeFileWriter; true when it is saved.
bool saveTextFile(const std::string& path, const std::string& text);
