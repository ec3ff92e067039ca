#pragma once
#include <string>

#include "platform/controls.h"
#include "platform/form_on_demand.h"

// "Select Material": the kind, grade, thickness and (for plastic) colour of
// the blank. Done keeps the choice; the close box puts back what was there
// when the dialog was shown.
class TForm_DesignSelect : public TForm {
 public:
  TForm_DesignSelect();

  TGroupBox *Material, *Options;
  TRadioButton *Plastic, *Aluminium, *Wood, *Other;
  TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
  TComboBox *Type, *Thickness;
  TEdit* ThickMatEdit;
  TEdit* colour;  // read-only: the colour's name
  TButton *PickColour, *Button1, *Button2;
  TImage* Image1;  // the colour's swatch

  // Makes the controls show the current material; run at each show.
  void FormShow();
  void PlasticClick();
  void AluminiumClick();
  void WoodClick();
  void OtherClick();
  void TypeChange();
  void ThicknessChange();
  void lockColorToWhite();
  void PickColourClick();
  void Button1Click();
  void Button2Click();
  void CloseWindowClicked();
  void FormActivate();
  void FormDeactivate();

  // Loads a swatch file into the preview; a missing file raises the file error.
  void loadPreview(const std::string& file);

 private:
  // Set while code fills or selects the lists: only the user's choice in a
  // list is a change of material.
  bool filling_ = false;
  void showCommon();
  void fillThickness(int kind);
  void showNotes(int kind);
};
extern FormOnDemand<TForm_DesignSelect> Form_DesignSelect;

// The material a new material dialog starts the program with (the other
// material, no colour, 0.635 cm in the unit of the moment). The dialog's
// constructor sets it; the start sets it for the dialog it builds later.
void setStartMaterial();

// The deepest custom cut a material allows (cm), by kind, thickness and tool.
double materialMaxDepth(int32_t kind, double thickness, double drilldiameter);
