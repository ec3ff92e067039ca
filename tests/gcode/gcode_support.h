#pragma once
// Helpers shared by the G-code tests.
#include <string>
#include <vector>

#include "app/cadobject.h"

std::vector<std::string> splitLines(const std::string& text);
// A private folder for the files a test writes.
std::string gcodeScratch(const std::string& name);
std::string slurp(const std::string& path);
CadObject routLine(int x1, int y1, int x2, int y2, double depth);
CadObject routPoint(int x, int y, double depth, int level = 0);
void writeAllText(const std::string& path, const std::string& text);
