#pragma once
// Helpers shared by the interchange tests: a private folder for the files
// they write and read, and whole-file reads and writes.
#include <string>

std::string scratchFile(const std::string& name);
std::string readWhole(const std::string& path);
void writeWhole(const std::string& path, const std::string& text);
// DXF text from "code\nvalue\n" pairs written one pair per argument line.
std::string dxfLines(std::initializer_list<const char*> lines);
