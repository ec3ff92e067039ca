#pragma once
#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/form_on_demand.h"
#include "platform/graphics.h"

// The text wizard: one line of text becomes glyph drawings appended side by
// side at a scale, then placed like a merged drawing.
class TForm_Text : public TForm {
 public:
  TForm_Text();

  double txtscale = 100;          // percent
  double txtbaseheight = 1.4;     // cm at 100 %
  double txtbasewidth = 1.05516;  // cm at 100 %
  double txtheight = 1.4;         // cm at txtscale
  double txtwidth = 1.05516;      // cm at txtscale
  int32_t txtfontcode = 0;        // font number plus the routing bits
  static constexpr int TXTCAPACITY = 260;  // the text buffer, its NUL included
  char txtchars[TXTCAPACITY] = {};
  int32_t txtlength = 0;
  int32_t txtinsertbeforerout = 0;
  uint8_t txtchrpending = 0;  // a text of two or more characters waits to be placed

  TLabel *Label1, *Label2, *Label3, *Label4;
  TEdit *Edit1, *Edit2, *Edit3, *Edit4;
  TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
  TPanel* Panel1;
  TRadioButton *RadioButton6, *RadioButton7, *RadioButton8;
  TCheckBox* CheckBox1;
  TButton *Button1, *Button2;
  TPanel* Bevel1;
  TImage* Image1;

  // The glyph file of a character and its advance in cm at 100 %.
  std::string txtchrfilenmefunc(int32_t character, uint8_t fontcode) const;
  double txtchrwidthcmfunc(int32_t character, uint8_t fontcode) const;

  void ScaleFactOnClickEvent();
  void HeightOnClickEvent();
  void WidthOnClickEvent();
  void ScaleFactOnChangeEvent();
  void HeightOnChangeEvent();
  void WidthOnChangeEvent();
  void FontOnClickEvent(int number);
  void RoutedOnClickEvent();
  void RoutedCWOnClickEvent();
  void RoutedCCWOnClickEvent();
  void InsertTextOnClickEvent();
  void ExitTextOnClickEvent();
  void TextOnCloseEvent();
  // Run by the click engine when it has placed a text block; changes nothing.
  void TextCharacterFileNames() {}

 private:
  TBitmap outlinepicture_, sanspicture_;
  void typing(TEdit* edit);
  void showLength(TEdit* edit, double cm);
};
extern FormOnDemand<TForm_Text> Form_Text;

// A length in cm as the wizards show it: in the user unit, 4 significant
// digits and 3 decimals.
std::string wizardLengthText(double cm);
