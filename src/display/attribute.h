#pragma once
// The canvas's live feedback and the full repaint: cursor shapes, the
// position readout, the work-area border, the plain drawing pen.
#include <cstdint>
#include <string>

class TLabel;
using TStaticText = TLabel;

class QuorvikAttributeClass {
 public:
  // Two texts; the second receives the position readout. Other code also
  // uses both as scratch texts.
  std::string attributetext;
  std::string readouttext;

  void CursorTurnToCross();
  void CursorTurnToDrag();
  void UpdateDisplayOfCursorPosition(int32_t x, int32_t y);
  void UpdateBorder();
  void PenStyleForDrawing();
  // The repaint, in its fixed layer order.
  void UpdateFillExtArea();
  // Brings the option panel's check boxes in line with the snap flags.
  void UpdateProperties();
  // The text without its first and last character (a quoted command line).
  std::string removeQuote(const std::string& s);
};

extern QuorvikAttributeClass attribute;

// The position readout under the canvas.
TStaticText* readoutText();
