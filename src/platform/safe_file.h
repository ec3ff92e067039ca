#pragma once
// The one writer of the files the program writes for the user (project,
// G-code, rout script, settings, drawings, printouts to a file): the text
// goes to a temporary file in the target's folder; commit() checks every
// write, the flush and the close, then renames the temporary file over the
// target. Until a commit succeeds the target is left as it was, and a failed
// or abandoned write removes the temporary file, so a full disk never leaves
// a short file under the user's name.
//
// The temporary file is private (only its owner may read it) until the
// finished file takes its permissions, and its name fits in the folder
// whatever the length of the target's name.
#include <cstddef>
#include <cstdio>
#include <string>

class SafeFileWriter {
 public:
  explicit SafeFileWriter(std::string target);
  ~SafeFileWriter();  // an uncommitted temporary file is removed
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // False when no temporary file can be made beside the target, or when the
  // target is there and is no regular file (a folder, a device, a pipe).
  bool open();
  void write(const char* data, size_t n);
  void write(const std::string& s) { write(s.data(), s.size()); }
  bool commit();  // true only when the whole text is in the target
  void discard();
  bool failed() const { return failed_; }
  // The system's error number of the first step that failed, 0 when none
  // failed or the system gave none.
  int error() const { return error_; }

 private:
  void fail(int err);

  std::string target_, temp_;
  std::FILE* f_ = nullptr;
  // What the finished file is given before it takes the target's place.
  bool keepowner_ = false;
  unsigned owner_ = 0, group_ = 0, mode_ = 0600;
  bool failed_ = false;
  int error_ = 0;
};

// What stands under a name the user gave, asked of the system without
// opening it: a pipe is never opened, so this never waits for a writer. A
// link counts as what it names, a link to nothing as nothing. Every "is there
// a file of that name" question before a save or a load asks it.
enum class PathKind {
  None,     // nothing there: a save makes the file
  File,     // a regular file
  Folder,
  Special,  // a pipe, a device or a socket: no file of the user's
};
PathKind pathKind(const std::string& path);
// A link (or a chain of links) that ends in a name where nothing is: what
// pathKind calls nothing, though the user sees the link's name in the folder.
bool danglingLink(const std::string& path);
// A link that leads to nothing: to a name where nothing is, or round a loop
// of links.
bool linkToNoFile(const std::string& path);
// A link that leads round in a loop of links.
bool linkLoop(const std::string& path);

// Writes a whole text to a file through SafeFileWriter; true when it is
// saved. On failure `error`, when given, takes the writer's error().
bool saveTextFile(const std::string& path, const std::string& text, int* error = nullptr);

// The system's own words for an error number ("No space left on device"), in
// the language the system speaks to the user.
std::string systemErrorText(int error);
