#pragma once
// Small helpers shared by the project tests: a private folder for the files
// the tests write, whole-file reads and writes, and a workspace with one of
// every kind.
#include <cstdio>
#include <string>

#include "app/cadobject.h"

std::string scratchPath(const std::string& name);
std::string readAll(const std::string& path);
void writeAll(const std::string& path, const std::string& text);
bool fileThere(const std::string& path);
// Writes the current workspace as a complete project file (with trailer).
bool saveWorkspaceTo(const std::string& path);
// A drawing with every kind, parabolas of both kinds, a kept-out object, an
// attribute number, and routing for some of the objects.
void buildEveryKindDrawing();
// Field by field over every stored field of a record.
std::string recordDiff(const CadObject& a, const CadObject& b);
