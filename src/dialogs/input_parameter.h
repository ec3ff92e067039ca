#pragma once
#include <string>

#include "platform/controls.h"
#include "platform/form_on_demand.h"

// The value prompt: one small dialog through which many commands ask for one
// to five numbers. The command that opens it sets its mode flag on the main
// form, writes labels and start texts, and shows it; Continue applies the
// values of the first mode whose flags are set, closing undoes the opening.
class TForm_InputParameter : public TForm {
 public:
  TForm_InputParameter();
  // The numbers of the custom-size captions of the Machine menu, as shown.
  std::string customwidthtext, customheighttext, customdrilltext, customdepthtext;
  // The last typed texts of the other modes.
  std::string entrytext, finishdepthtext;

  TLabel* Lbl_Point1;
  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label4;
  TLabel* Label5;
  TEdit* Edit_X1;
  TEdit* Edit_X2;
  TEdit* Edit_X3;
  TEdit* Edit_X4;
  TEdit* Edit_X5;
  TButton* Butn_Continue;

  void Butn_ContinueClickEvent();
  void EnterKeyPress(int key);
  void CloseWindowClicked();
  void OnShowEvent();
  void Butn_ContinueClickEventfunc();
  void CloseWindowClickedfunc();

  // Shows the prompt in front and takes the main form's input away.
  void showPrompt();

 private:
  void ending(bool repaint);
  void workSizeMode();
  void toolDiameterMode();
  void depthMode();
  void scaleMode();
  void rotationMode();
  void translationMode();
  void filletMode();
  void fixedAngleMode();
  void trackMode(bool trackx);
};
extern FormOnDemand<TForm_InputParameter> Form_InputParameter;

// The deepest total cut a typed depth may have for the material and tool (cm).
double depthEntryLimit(int32_t materialkind, double drilldiameter);
// The depth caption's number: fixed 4/2 in cm, or fixed 5/3 in inches.
std::string depthCaptionText(double depthcm, bool metric);
// The tool diameter as an odd pixel count for drawing.
int32_t drillPixelsFor(double drilldiameter);
