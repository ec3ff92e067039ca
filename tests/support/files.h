#pragma once
// Scratch folders and whole-file reads and writes for the tests that put
// files on disk.
#include <sys/resource.h>

#include <string>

// Makes a fresh folder <temporary folder>/quorvik-<tag>-XXXXXX. The test
// main points the temporary folder (TMPDIR) at the run's own folder.
// Fails the test program when it cannot.
std::string makeScratchDir(const std::string& tag);
// The whole file as bytes; empty when it cannot be opened.
std::string readFileText(const std::string& path);
// Writes the bytes over the file; false when it cannot be opened.
bool writeFileText(const std::string& path, const std::string& text);
// How many names in a folder begin with `prefix` (a writer's temporary
// files are named after their target).
int countFilesStartingWith(const std::string& folder, const std::string& prefix);

// While it lives, the files this process writes stop at `bytes`: a write
// beyond fails (EFBIG, "File too large") as a write to a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*handler_)(int) = nullptr;
};
