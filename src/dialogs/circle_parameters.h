#pragma once
#include <string>

#include "geometry/arc_result.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/form_on_demand.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_CircleParameters : public TForm {
 public:
  TForm_CircleParameters();

  // Records of the geometry kernel's arc measurements; the dialog itself
  // never reads them: the last arc measured, the arc of the nearest object
  // found, and the scratch of the second-nearest pass.
  ArcResult arcprobe, arcbest, arcsecond;

  TRadioButton *RadBut_3Points, *RadBut_CenterPointRadius;
  TEdit *Edit_X1, *Edit_Y1, *Edit_X2, *Edit_Y2, *Edit_X3, *Edit_Y3;
  TEdit *Edit_XCenter, *Edit_YCenter, *Edit_Radius, *Edit_BeginAngle, *Edit_EndAngle;
  TLabel *Lbl_Point1, *Lbl_X, *Lbl_Y, *Lbl_Point2, *Lbl_Point3, *Lbl_Center, *Lbl2_X, *Lbl2_Y, *Lbl_Radius,
      *Lbl_Angle, *Lbl_Begin, *Lbl_End, *Label1, *Label2;
  TCheckBox* ChkBox_UseMouse;
  TButton* Butn_Continue;
  uint8_t usemouse = 0;
  uint8_t threepoints = 1;

  void RadBut_3Points_clickEvent();
  void RadBut_CenterPointRadius_clickEvent();
  void ChkBox_UseMouse_clickEvent();
  void Butn_ContinueClickEvent();
  void Butn_Continue_clickEventfunc();
  void EnterKeyPress(int key);
  void CloseWindowClicked();
  void ClickEvent();
};
extern FormOnDemand<TForm_CircleParameters> Form_CircleParameters;

// Switches the circle dialog's edit groups and reads them.
class CircleParametersAttributeClass {
 public:
  void ThreePointsEntryActive();
  void ThreePointsEntryInactive();
  void CenterPointPlusRadiusEntryActive();
  void CenterPointPlusRadiusEntryInactive();
  // True when the entry is invalid.
  bool GetCenterPointPlusRadiusData(DoubleObject& rec);
  // The whole three-point branch: reads, checks, adds the arc.
  void GetThreePointsData();

 private:
  std::string text_;
};
extern CircleParametersAttributeClass circleparametersattribute;
