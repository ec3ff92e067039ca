#pragma once
#include <cstdint>

#include "platform/controls.h"
#include "platform/form_on_demand.h"

// Set once the page set-up was confirmed with a paper size; printing needs
// it. Cleared by a confirmation with an incomplete custom size.
extern uint8_t printersetupdone;

// The "Page Setup" dialog: the print style (real dimensions or fitted to the
// page) with its description and "Done". The paper size controls stay
// hidden: the printed page is the printer's own page.
class TForm_ManualPageSetup : public TForm {
 public:
  TForm_ManualPageSetup();

  TRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
  TComboBox *SizeSelect = nullptr, *MetricSelect = nullptr, *Style = nullptr;
  TEdit *Width = nullptr, *Height = nullptr;
  TButton* Button1 = nullptr;
  TListBox* StyleDescription = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;

  // Handlers.
  void FormCreate();
  void FormActivate();
  void RadioButton1Click();
  void RadioButton2Click();
  void WidthExit();
  void HeightExit();
  void MetricSelectChange();
  void Button1Click();
  void StyleChange();
  void CloseWindowClicked();

 private:
  void checkDigits(const TEdit* edit);
  void giveBack();  // hides the dialog and hands control back to the main form
};
extern FormOnDemand<TForm_ManualPageSetup> Form_ManualPageSetup;
