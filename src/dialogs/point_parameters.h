#pragma once
#include <string>

#include "platform/controls.h"
#include "platform/form_on_demand.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_PointParameters : public TForm {
 public:
  TForm_PointParameters();

  TCheckBox* ChkBox_UseMouse;
  TEdit *Edit_X1, *Edit_Y1;
  TLabel *Lbl_Point1, *Lbl_X, *Lbl_Y, *Label1;
  TButton* Butn_Continue;
  uint8_t usemouse = 0;

  void ChkBox_UseMouseClickEvent();
  void Butn_ContinueClickEvent();
  void Butn_ContinueClickEventfunc();
  void EnterKeyPress(int key);
  void CloseWindowClicked();
  void ClickEvent();

 private:
  std::string text_;  // the edit being read
  void giveBack();
};
extern FormOnDemand<TForm_PointParameters> Form_PointParameters;

// Switches the point dialog's edit group.
class PointParametersAttributeClass {
 public:
  void PointEntryActive();
  void PointEntryInactive();
};
extern PointParametersAttributeClass pointparametersattribute;
