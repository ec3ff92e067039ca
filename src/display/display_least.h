#pragma once
// The display helpers as far as the application core calls them: the plain
// drawing pen, the full repaint, the option-panel refresh, leaving a figure
// being entered, and the quote removal of the command line. The display's
// own declarations replace this file.
#include <string>

class QuorvikAttributeClass {
 public:
  void PenStyleForDrawing();
  void UpdateFillExtArea();
  void UpdateProperties();
  std::string removeQuote(const std::string& s);
};
extern QuorvikAttributeClass attribute;

class DrawObjectClass {
 public:
  void NotInDrawingMode();
};
extern DrawObjectClass drawobject;
