#pragma once
#include <string>

#include "platform/controls.h"
#include "platform/form_on_demand.h"

// The twelve plastic colours, by ColourIndex 1 to 12: the button that picks
// it and the swatch picture shown for it (the file names are as installed).
struct PlasticColour {
  const char* button;
  const char* swatch;
  int column, row;  // place in the dialog's grid; row 3 is hidden
};
// Entry 0 is unused, so that the table is indexed by ColourIndex.
extern const PlasticColour plasticColours[13];
inline bool validColour(int32_t index) { return index >= 1 && index <= 12; }
// Where a swatch is read: the install folder, or the working folder.
std::string swatchPath(const std::string& file);

// "Colour Selection": picks the colour of a plastic blank for the material
// dialog, which it disables while it is up.
class TForm_ColourSelect : public TForm {
 public:
  TForm_ColourSelect();

  TButton* button(int index) const;  // the button of ColourIndex 1 to 12

  void DarkBlueClick();
  void LightBlueClick();
  void RedClick();
  void Button3Click();
  void Button2Click();
  void Button4Click();
  void Button1Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void CloseWindowClicked();

 private:
  TButton* buttons_[13] = {};
  void choose(int index);
  void backToMaterial();
};
extern FormOnDemand<TForm_ColourSelect> Form_ColourSelect;
