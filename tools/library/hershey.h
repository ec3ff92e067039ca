// The Hershey stroke fonts' .jhf files, read by the library generator and by
// the tests that letter with them.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace hershey {

using HPoint = std::pair<double, double>;
using Stroke = std::vector<HPoint>;
struct HGlyph {
  int left = 0, right = 0;
  std::vector<Stroke> strokes;
};

// A .jhf file: per glyph a 5-character number, a 3-character count of
// coordinate pairs (the bounds pair included), then the pairs, each
// character an offset from 'R'; " R" lifts the pen. Long glyphs continue on
// further lines.
inline bool readJhf(const std::string& path, std::vector<HGlyph>& glyphs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && (text[p] == '\n' || text[p] == '\r')) ++p;
    if (p + 8 > text.size()) break;
    const int count = std::atoi(text.substr(p + 5, 3).c_str());
    p += 8;
    std::string pairs;
    while (p < text.size() && static_cast<int>(pairs.size()) < 2 * count) {
      if (text[p] != '\n' && text[p] != '\r') pairs += text[p];
      ++p;
    }
    if (static_cast<int>(pairs.size()) < 2 * count || count < 1) return false;
    HGlyph g;
    g.left = pairs[0] - 'R';
    g.right = pairs[1] - 'R';
    Stroke s;
    for (int i = 1; i < count; ++i) {
      if (pairs[2 * i] == ' ' && pairs[2 * i + 1] == 'R') {
        if (!s.empty()) g.strokes.push_back(s);
        s.clear();
        continue;
      }
      s.emplace_back(pairs[2 * i] - 'R', pairs[2 * i + 1] - 'R');
    }
    if (!s.empty()) g.strokes.push_back(s);
    glyphs.push_back(g);
  }
  return true;
}

}  // namespace hershey
