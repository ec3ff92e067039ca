/*
 * Puts test files on disk, and for the length of a scope changes what the system lets the test do.
 * The guards act in their constructors and undo it in their destructors, so they must outlive the
 * code they are meant to affect. The file size limit holds for the whole process, but capabilities
 * belong to one thread, so that guard has to end on the thread that made it.
 */
#include "support/files.h"

#include <dirent.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

std::string makeScratchDir(const std::string& tag) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvik-" + tag + "-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable copy with its own
  // terminator.
  std::vector<char> t(pattern.begin(), pattern.end());
  t.push_back('\0');
  if (!mkdtemp(t.data())) {
    // Writing anywhere else would leave files outside the test's folder.
    std::perror(pattern.c_str());
    std::abort();
  }
  return std::string(t.data());
}

std::string readFileText(const std::string& path) {
  std::string text;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

bool writeFileText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return true;
}

int countFilesStartingWith(const std::string& folder, const std::string& prefix) {
  int n = 0;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d)) n += std::string(e->d_name).rfind(prefix, 0) == 0;
    closedir(d);
  }
  return n;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  // The signal would end the process; ignored, the write fails instead.
  handler_ = std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &saved_);
  rlimit small = saved_;
  // Only the soft limit moves: an unprivileged process may raise it again up to the untouched hard
  // limit, which the destructor relies on.
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, handler_);
}

PipeReleaser::PipeReleaser(std::string path, Waiting waiting) : path_(std::move(path)) {
  made_ = ::mkfifo(path_.c_str(), 0644) == 0;
  if (!made_) return;
  thread_ = std::thread([this, waiting] {
    while (!stop_.load()) {
      if (waiting == Readers) {
        // With O_NONBLOCK this open fails at once (ENXIO) while no reader has the pipe, so a
        // descriptor proves one was there.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          ++released_;
          ::close(fd);
        }
      } else if (const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
        // An empty pipe reads as its end only when no writer holds it.
        char c;
        if (::read(fd, &c, 1) < 0 && errno == EAGAIN) ++released_;
        ::close(fd);
      }
      ::usleep(200);
    }
  });
}

PipeReleaser::~PipeReleaser() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

namespace {
bool capabilities(bool set, __user_cap_data_struct (&data)[2]) {
  // Version 3 splits the capability bits over two 32-bit entries; pid 0 means the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}
}  // namespace

FilePermissionsHeld::FilePermissionsHeld() {
  __user_cap_data_struct data[2] = {};
  if (!capabilities(false, data)) return;
  effective_[0] = data[0].effective;
  effective_[1] = data[1].effective;
  // Both numbers are below 32, so their bits sit in the first entry. The permitted set stays as it
  // was; without it the destructor could not raise them again.
  data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  dropped_ = capabilities(true, data);
}

FilePermissionsHeld::~FilePermissionsHeld() {
  if (!dropped_) return;
  __user_cap_data_struct data[2] = {};
  if (!capabilities(false, data)) return;
  data[0].effective = effective_[0];
  data[1].effective = effective_[1];
  capabilities(true, data);
}
