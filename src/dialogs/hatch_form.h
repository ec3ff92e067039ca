#pragma once
#include "platform/controls.h"
#include "platform/form_on_demand.h"

// The hatch wizard: hatch patterns and their sizes to look at; it inserts
// nothing.
class TForm_Hatch : public TForm {
 public:
  TForm_Hatch();

  TButton *Button1, *Button2;
  TLabel *Label1, *Label2, *Label3, *Label4;
  TEdit *Edit1, *Edit2, *Edit3, *Edit4;
  TPanel* Panel1;
  TRadioButton *RadioButton6, *RadioButton7;
  TPageControl* PageControl1;

  void OnClickEvent();  // Exit
  void HatchOnCloseEvent();
};
extern FormOnDemand<TForm_Hatch> Form_Hatch;
