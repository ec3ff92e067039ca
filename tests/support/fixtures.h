#pragma once
// Helpers to build small workspaces in tests.
#include <string>

#include "app/cadobject.h"

class TForm_Quorvik;
class TImageCanvas;

CadObject makeLine(int x1, int y1, int x2, int y2);
CadObject makeArc(int cx, int cy, int r, int begin, int end);  // end points computed
CadObject makePoint(int x, int y);
// A fresh main form (the previous one is deleted), with the store reset.
void freshMainForm();
// The same, in English and in metric (or imperial) units.
TForm_Quorvik& freshEnglishForm(bool metric = true);
// Path of a fixture file in tests/fixtures.
std::string fixturePath(const std::string& name);
// The pixels of `a` whose colour differs in `b` at the same place (b at
// least as large as a).
int differingPixels(const TImageCanvas& a, const TImageCanvas& b);
