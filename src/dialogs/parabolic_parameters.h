#pragma once
#include <string>

#include "platform/controls.h"
#include "platform/form_on_demand.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_ParabolicParameters : public TForm {
 public:
  TForm_ParabolicParameters();

  TCheckBox *ChkBox_UseMouse, *CheckBox1HoriPara;
  TEdit *Edit_X1, *Edit_Y1, *Edit_X2, *Edit_Y2, *Edit_X3, *Edit_Y3;
  TLabel *Lbl_Point1, *Lbl_X, *Lbl_Y, *Lbl_Point2, *Lbl_Point3, *Label1;
  TButton* Butn_Continue;
  uint8_t usemouse = 0;

  void ChkBox_UseMouseClickEvent();
  void ChkBox_HoriParabolaClickEvent();
  void Butn_ContinueClickEvent();
  void Butn_ContinueClickEventfunc();
  void EnterKeyPress(int key);
  void CloseWindowClicked();
  void ClickEvent();
};
extern FormOnDemand<TForm_ParabolicParameters> Form_ParabolicParameters;

// Switches the parabola dialog's edit group and carries out a typed entry.
class ParabolicParametersAttributeClass {
 public:
  void ThreePointsEntryActive();
  void ThreePointsEntryInactive();
  void GetThreePointsData();

 private:
  std::string text_;
};
extern ParabolicParametersAttributeClass parabolicparametersattribute;
