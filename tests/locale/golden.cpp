/*
 * Writes a message table as golden text and reads a golden file unchanged, so the two compare as
 * strings.
 */
#include "locale/golden.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::string serializeGolden(const std::vector<std::string>& t) {
  std::ostringstream out;
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    char idx[16];
    std::snprintf(idx, sizeof idx, "%03d ", i);
    out << idx << '"';
    for (char c : t[i]) {
      if (c == '\\') out << "\\\\";
      else if (c == '"') out << "\\\"";
      else if (c == '\n') out << "\\n";
      else out << c;
    }
    out << "\"\n";
  }
  return out.str();
}

// A file that cannot be opened gives an empty string, not an error.
std::string readGolden(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
