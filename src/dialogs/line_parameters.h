#pragma once
#include <string>

#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/form_on_demand.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_LineParameters : public TForm {
 public:
  TForm_LineParameters();

  TRadioButton *RadioButton1, *RadioButton2;
  TEdit *Edit_X1, *Edit_Y1, *Edit_X2, *Edit_Y2, *Edit_X, *Edit_Y, *Edit_Angle, *Edit_Length;
  TLabel *Lbl_Point1, *Lbl_X, *Lbl_Y, *Lbl_Point2, *Label3, *Label1, *Label2, *Lbl_Angle, *Label4, *Label5;
  TCheckBox* ChkBox_UseMouse;
  TButton* Butn_Continue;
  uint8_t usemouse = 0;

  void RadioButton1Click();
  void RadioButton2Click();
  void ChkBox_UseMouse_clickEvent();
  void Butn_ContinueClickEvent();
  void Butn_Continue_clickEventfunc();
  void EnterKeyPress(int key);
  void CloseWindowClicked();
  void ClickEvent();
};
extern FormOnDemand<TForm_LineParameters> Form_LineParameters;

// Switches the line dialog's edit groups and reads them into a record.
class LineParametersAttributeClass {
 public:
  void TwoPointsEntryActive();
  void TwoPointsEntryInactive();
  void OnePointEntryActive();
  void OnePointEntryInactive();
  // Both return true when the entry is invalid. The one-point reading puts
  // the angle into beginangle and the length into radius.
  bool GetTwoPointsData(DoubleObject& rec);
  bool GetOnePointData(DoubleObject& rec);

 private:
  std::string text_;
};
extern LineParametersAttributeClass lineparametersattribute;
