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
// The main form as freshMainForm leaves it, for tables that import and
// offset a drawing per row: under the sanitizers, building the form's
// windows again takes a fifth of such a row's time. The first call (and
// the first after freshMainForm) makes a fresh form; later ones keep it,
// put back the state it had when it was made, reset the store as a new
// form does and redo the constructor's own settings. Its controls keep
// what earlier rows left in them, so a test that reads or sets the main
// form's controls takes freshMainForm instead.
TForm_Quorvik& renewedMainForm();
// Path of a fixture file in tests/fixtures.
std::string fixturePath(const std::string& name);
// The pixels of `a` whose colour differs in `b` at the same place (b at
// least as large as a).
int differingPixels(const TImageCanvas& a, const TImageCanvas& b);
