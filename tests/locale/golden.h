#pragma once
// The golden files of the message tables: one entry a line, the index, a
// blank, the text in double quotes with backslash, double quote and line
// feed escaped, so that every blank that matters can be seen and compared.
#include <string>
#include <vector>

std::string serializeGolden(const std::vector<std::string>& table);
std::string readGolden(const std::string& path);
