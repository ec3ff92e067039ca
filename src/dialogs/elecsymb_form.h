#pragma once
#include "platform/controls.h"
#include "platform/form_on_demand.h"

// The electrical-symbol wizard: inserts one of its library symbols at a
// scale through the append, then arms merge placement.
class TForm_ElecSymb : public TForm {
 public:
  TForm_ElecSymb();

  TButton *Button1, *Button2;
  TLabel *Label2, *Label3, *Label4;
  TEdit* Edit2;
  TPanel* Panel1;
  TRadioButton *RadioButton6, *RadioButton7;
  TCheckBox* CheckBox1;
  TPageControl* PageControl1;
  TTabSheet *TabSheet1, *R, *TabSheet2;
  TPanel* Bevel[5];  // Bevel1 to Bevel5; the raised one is the chosen symbol
  TImage *Image1, *Image2;

  bool Raised(int bevel) const { return raised_[bevel]; }

  void Image1OnClickEvent();
  void Image2OnClickEvent();
  void RoutedOnClickEvent();
  void RoutedLROnClickEvent();
  void InsertSymbolClickEvent();
  void ExitElecSymbOnClickEvent();
  void ElecSymbOnCloseEvent();

 private:
  bool raised_[5] = {};
  void raise(int bevel);
};
extern FormOnDemand<TForm_ElecSymb> Form_ElecSymb;
