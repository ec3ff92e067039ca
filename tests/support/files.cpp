#include "support/files.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

std::string makeScratchDir(const std::string& tag) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvik-" + tag + "-XXXXXX";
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
