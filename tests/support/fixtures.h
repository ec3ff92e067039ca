#pragma once
// Helpers to build small workspaces in tests.
#include <cstddef>
#include <string>

#include "app/cadobject.h"

class TForm_Quorvik;
class TImageCanvas;

CadObject makeLine(int x1, int y1, int x2, int y2);
CadObject makeArc(int cx, int cy, int r, int begin, int end);  // end points computed
CadObject makePoint(int x, int y);
// How far apart, at most, the ends of a drawing's lines and arcs lie where
// they meet within `within` units (an arc's ends taken both as stored and
// where its angles put them): the drawing's own error. Ends farther from
// every other end are loose and count for nothing.
double largestEndMiss(const CadObject* pieces, size_t count, double within);
// A fresh main form (the previous one is deleted), with the store reset.
void freshMainForm();
// The same, in English and in metric (or imperial) units.
TForm_Quorvik& freshEnglishForm(bool metric = true);
// Path of a fixture file in tests/fixtures.
std::string fixturePath(const std::string& name);
// The pixels of `a` whose colour differs in `b` at the same place (b at
// least as large as a).
int differingPixels(const TImageCanvas& a, const TImageCanvas& b);
