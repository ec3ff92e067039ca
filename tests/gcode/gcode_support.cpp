/*
 * File helpers and rout-object builders for the export tests; reading and writing both use binary
 * mode, so comparisons see the exact bytes.
 */
#include "gcode_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/files.h"
#include "support/fixtures.h"

// A closing newline adds no empty last entry.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string gcodeScratch(const std::string& name) {
  // Made on the first call and shared afterwards, so equal names mean the same file.
  static const std::string dir = makeScratchDir("gcode");
  return dir + "/" + name;
}

// An unopenable file reads as an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

CadObject routLine(int x1, int y1, int x2, int y2, double depth) {
  CadObject o = makeLine(x1, y1, x2, y2);
  o.depth = depth;
  return o;
}

CadObject routPoint(int x, int y, double depth, int level) {
  CadObject o = makePoint(x, y);
  o.depth = depth;
  o.attrnum = level;
  return o;
}

void writeAllText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}
