#pragma once
// Scratch folders and whole-file reads and writes for the tests that put
// files on disk.
#include <sys/resource.h>

#include <atomic>
#include <string>
#include <thread>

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

// Makes a named pipe at `path` and, while it lives, lets go of anything that
// opens it for reading and waits there for a writer: a thread opens the pipe
// for writing without waiting, which the system allows only while a reader
// is there, and closes it at once. Code that waits on a pipe then goes on and
// its test fails on what it did next, instead of hanging; no clock is read.
// With `Writers`, what it lets go of is what opens the pipe for writing and
// waits for a reader: the thread opens it for reading without waiting (which
// wakes a waiting writer), counts a writer found holding it, and closes it.
class PipeReleaser {
 public:
  enum Waiting { Readers, Writers };
  explicit PipeReleaser(std::string path, Waiting waiting = Readers);
  ~PipeReleaser();
  PipeReleaser(const PipeReleaser&) = delete;
  PipeReleaser& operator=(const PipeReleaser&) = delete;
  bool made() const { return made_; }
  // How many times a reader was found on the pipe and let go.
  int released() const { return released_.load(); }

 private:
  std::string path_;
  bool made_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> released_{0};
  std::thread thread_;
};

// While it lives, this thread is held to the files' permissions as any user
// is: root's override of them is set aside (and given back at the end), so a
// file without read or write permission is refused to the test as it is to
// a user. Nothing changes for a process that has no such override.
class FilePermissionsHeld {
 public:
  FilePermissionsHeld();
  ~FilePermissionsHeld();
  FilePermissionsHeld(const FilePermissionsHeld&) = delete;
  FilePermissionsHeld& operator=(const FilePermissionsHeld&) = delete;

 private:
  bool dropped_ = false;
  unsigned effective_[2] = {0, 0};
};
