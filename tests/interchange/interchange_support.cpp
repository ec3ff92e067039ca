/*
 * Backs the tests' file round trips with scratch paths and DXF text.
 */
#include "interchange_support.h"

#include "support/files.h"

std::string scratchFile(const std::string& name) {
  // Made on the first call only, so equal names share one path.
  static const std::string dir = makeScratchDir("interchange");
  return dir + "/" + name;
}

std::string readWhole(const std::string& path) { return readFileText(path); }

void writeWhole(const std::string& path, const std::string& text) { writeFileText(path, text); }

std::string dxfLines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) {
    s += l;
    // The last line gets one too: {"0", "EOF"} gives "0\nEOF\n".
    s += '\n';
  }
  return s;
}
