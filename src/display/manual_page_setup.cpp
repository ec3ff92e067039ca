/*
 * Builds the page set-up dialog and records in printersetupdone whether a paper size has been
 * confirmed. The constructor creates the controls, hides those for the paper size, connects the
 * handlers and ends with FormCreate. Choosing a print style changes only the description below it.
 * Done takes the size from the hidden controls, which start out on the letter size, leaves it in
 * Width and Height, and hands control back to the main form. Closing the window hands control back
 * too, but leaves printersetupdone as it was.
 */
#include "display/manual_page_setup.h"

#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "platform/guarded.h"
#include "platform/ui.h"

FormOnDemand<TForm_ManualPageSetup> Form_ManualPageSetup;
uint8_t printersetupdone = 0;

namespace {
// A text of the language table; the English one while the table is still
// empty (the dialog is made before the first language routine runs).
std::string entry(int n, const char* english) {
  // The table is read on every call, so the constructor's captions hold what it had at that
  // moment, while StyleChange picks up later texts.
  return MessageTable[n].empty() ? std::string(english) : MessageTable[n];
}

// The entry's text without its last character (the colon of the style
// description's heading).
std::string withoutLast(const std::string& s) { return s.empty() ? s : s.substr(0, s.size() - 1); }

// The paper sizes of the list, width and height in cm.
struct Paper {
  const char* text;
  double width, height;
};
// The sizes are inches times 2.54: 8.5 by 11 gives 21.59 by 27.94. Button1Click finds an entry by
// its text, so two entries must differ in more than blanks. The first one is also the initial text
// of SizeSelect.
const Paper papers[] = {{"Letter 8.5\" X 11\"", 21.59, 27.94},
                        {"Letter 11\" X 8.5\"", 27.94, 21.59},
                        {"Wide 4\" X 7.1\"", 10.16, 18.034},
                        {"Card 2.16\" X 3/58\"", 5.4864, 9.0932}};
constexpr double otherWidth = 8.9, otherHeight = 12.7;  // "L 89mm X 127mm" and anything else

// The list's texts compared without their blanks, so that the size text the
// first radio button puts back ('Letter 8.5"X 11"') still names the letter
// size of the list.
std::string withoutBlanks(const std::string& s) {
  // Only the space character is dropped, so letter case and other characters still have to match.
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}
}  // namespace

TForm_ManualPageSetup::TForm_ManualPageSetup() : TForm("Form_ManualPageSetup", false) {
  TRACE("TForm_ManualPageSetup::TForm_ManualPageSetup");
  SetCaption(entry(362, "Page Setup"));
  SetBounds(0, 0, 470, 250);

  // The paper size controls: kept for the layout, never shown.
  Label3 = new TLabel(this, "Label3", entry(352, "Select Paper Size"));
  Label3->SetBounds(16, 8, 200, 16);
  RadioButton1 = new TRadioButton(this, "RadioButton1", entry(353, "Select A Size"));
  RadioButton1->SetBounds(16, 28, 200, 17);
  // With this button checked and the first paper as the list's text, Done confirms 21.59 by 27.94
  // without any further input.
  RadioButton1->SetChecked(true);
  RadioButton2 = new TRadioButton(this, "RadioButton2",
                                  entry(355, "Input Custom Paper Size.                          Units"));
  RadioButton2->SetBounds(16, 76, 400, 17);
  SizeSelect = new TComboBox(this, "SizeSelect");
  SizeSelect->SetBounds(32, 48, 200, 21);
  SizeSelect->SetEditable(true);
  for (const Paper& p : papers) SizeSelect->AddItem(p.text);
  SizeSelect->AddItem("L 89mm X 127mm");
  SizeSelect->AddItem("");
  SizeSelect->SetCaption(papers[0].text);
  Label1 = new TLabel(this, "Label1", entry(357, "Width"));
  Label1->SetBounds(32, 100, 60, 16);
  Width = new TEdit(this, "Width");
  Width->SetBounds(96, 96, 80, 21);
  Width->SetColor(clScrollBar);
  Label2 = new TLabel(this, "Label2", entry(358, "Height"));
  Label2->SetBounds(32, 124, 60, 16);
  Height = new TEdit(this, "Height");
  Height->SetBounds(96, 120, 80, 21);
  Height->SetColor(clScrollBar);
  MetricSelect = new TComboBox(this, "MetricSelect");
  MetricSelect->SetBounds(200, 96, 60, 21);
  MetricSelect->SetEditable(true);
  for (const char* u : {"in", "cm", "", ""}) MetricSelect->AddItem(u);
  MetricSelect->SetCaption("cm");
  // Button1Click still reads the texts and checked states of these controls, so they must exist
  // even though they are hidden.
  for (TControl* c : std::initializer_list<TControl*>{Label3, RadioButton1, RadioButton2, SizeSelect, Label1, Width,
                                                      Label2, Height, MetricSelect}) {
    c->Hide();
    c->SetEnabled(false);
  }
  // Label3 is only hidden; the edits and lists are disabled as well.
  Label3->SetEnabled(true);
  Label1->SetEnabled(true);
  Label2->SetEnabled(true);

  // What the user sees: the print style, its description and "Done".
  Label4 = new TLabel(this, "Label4", entry(359, "Print Style"));
  Label4->SetBounds(16, 16, 200, 16);
  Style = new TComboBox(this, "Style");
  Style->SetBounds(16, 36, 200, 21);
  // The order matters: StyleChange takes index 0 as real dimensions and index 1 as fitted to the
  // page. The items reuse the description headings, so "Fit to Page:" becomes "Fit to Page"; a
  // heading without a closing colon would lose its last letter.
  Style->AddItem(withoutLast(entry(365, "Real Dimensions:")));
  Style->AddItem(withoutLast(entry(368, "Fit to Page:")));
  Style->SetItemIndex(0);
  StyleDescription = new TListBox(this, "StyleDescription");
  StyleDescription->SetBounds(16, 68, 438, 90);
  StyleDescription->SetColor(clScrollBar);
  Button1 = new TButton(this, "Button1", entry(361, "Done"));
  Button1->SetBounds(191, 176, 88, 28);

  RadioButton1->OnClick = guarded([this] { RadioButton1Click(); });
  RadioButton2->OnClick = guarded([this] { RadioButton2Click(); });
  Width->OnExit = guarded([this] { WidthExit(); });
  Height->OnExit = guarded([this] { HeightExit(); });
  MetricSelect->OnChange = guarded([this] { MetricSelectChange(); });
  Button1->OnClick = guarded([this] { Button1Click(); });
  Style->OnChange = guarded([this] { StyleChange(); });
  OnClose = guarded([this] { CloseWindowClicked(); });
  // This comes last because FormCreate writes to StyleDescription, Width and Height, which are
  // null until they are created above.
  FormCreate();
}

void TForm_ManualPageSetup::FormCreate() {
  TRACE("TForm_ManualPageSetup::FormCreate");
  StyleDescription->Clear();
  StyleDescription->AddItem(entry(365, "Real Dimensions:"));
  StyleDescription->AddItem(entry(366, "Print the current drawing with the exact measurements"));
  StyleDescription->AddItem(entry(367, "If any drawings are out of the paper range, it will not print"));
  Width->SetText("");
  Height->SetText("");
}

void TForm_ManualPageSetup::FormActivate() {
  TRACE("TForm_ManualPageSetup::FormActivate");
  Width->SetText("");
  Height->SetText("");
}

void TForm_ManualPageSetup::StyleChange() {
  TRACE("TForm_ManualPageSetup::StyleChange");
  StyleDescription->Clear();
  // The list has already been cleared, so an index other than 0 or 1 leaves the description empty.
  if (Style->ItemIndex() == 0) {
    StyleDescription->AddItem(entry(365, "Real Dimensions:"));
    StyleDescription->AddItem(entry(366, "Print the current drawing with the exact measurements"));
    StyleDescription->AddItem(entry(367, "If any drawings are out of the paper range, it will not print"));
  } else if (Style->ItemIndex() == 1) {
    StyleDescription->AddItem(entry(368, "Fit to Page:"));
    StyleDescription->AddItem(entry(369, "Shrink the total workspace to the paper size"));
    StyleDescription->AddItem(entry(370, "For small drawings, the Real Dimensions option is recommended"));
  }
}

// Makes the list the source of the size. The custom fields are disabled and take the scroll-bar
// colour to show it, but they keep their texts until Done overwrites them.
void TForm_ManualPageSetup::RadioButton1Click() {
  TRACE("TForm_ManualPageSetup::RadioButton1Click");
  MetricSelect->SetEnabled(false);
  Width->SetEnabled(false);
  Height->SetEnabled(false);
  SizeSelect->SetEnabled(true);
  Width->SetColor(clScrollBar);
  Height->SetColor(clScrollBar);
  SizeSelect->SetCaption(entry(455, "Letter 8.5\"X 11\""));
}

void TForm_ManualPageSetup::RadioButton2Click() {
  TRACE("TForm_ManualPageSetup::RadioButton2Click");
  SizeSelect->SetEnabled(false);
  MetricSelect->SetEnabled(true);
  Width->SetEnabled(true);
  Height->SetEnabled(true);
  // An earlier Done may have left a list size in these fields. Emptying them makes Button1Click
  // refuse the custom size until both are filled in again.
  Width->SetText("");
  Height->SetText("");
  Width->SetColor(clWindow);
  Height->SetColor(clWindow);
}

// Accepts digits and points only, so a minus sign, a comma or a blank is reported. It returns at
// the first such character, so one text gives one message. Empty text passes, and so does "1.2.3",
// because the points are not counted; the text itself is never changed.
void TForm_ManualPageSetup::checkDigits(const TEdit* edit) {
  for (char c : edit->Text()) {
    if ((c >= '0' && c <= '9') || c == '.') continue;
    ui().ShowMessage(entry(363, "Enter digits only"));
    refocus = 1;
    return;
  }
}

void TForm_ManualPageSetup::WidthExit() {
  TRACE("TForm_ManualPageSetup::WidthExit");
  checkDigits(Width);
}

void TForm_ManualPageSetup::HeightExit() {
  TRACE("TForm_ManualPageSetup::HeightExit");
  checkDigits(Height);
}

void TForm_ManualPageSetup::MetricSelectChange() { TRACE("TForm_ManualPageSetup::MetricSelectChange"); }

// Settles the size first and then acts on printersetupdone. With neither radio button checked the
// flag keeps its earlier value, and that value decides whether the dialog closes.
void TForm_ManualPageSetup::Button1Click() {
  TRACE("TForm_ManualPageSetup::Button1Click");
  if (RadioButton1->Checked()) {
    const std::string size = withoutBlanks(SizeSelect->Text());
    // These defaults stay in place when no entry matches, so an empty or unknown text gives 8.9 by
    // 12.7 and still counts as confirmed.
    double w = otherWidth, h = otherHeight;
    for (const Paper& p : papers)
      if (size == withoutBlanks(p.text)) {
        w = p.width;
        h = p.height;
        break;
      }
    Width->SetText(FloatToStr(w));
    Height->SetText(FloatToStr(h));
    printersetupdone = 1;
  } else if (RadioButton2->Checked()) {
    if (Width->Text().empty() || Height->Text().empty()) {
      // An incomplete custom size also withdraws an earlier confirmation.
      printersetupdone = 0;
    } else {
      // Only the exact text "in" is converted: 8.5 becomes 21.59. With another unit text the
      // numbers stay as typed and count as centimetres. MetricSelect keeps its "in", so another
      // Done on the same fields would convert them again.
      if (MetricSelect->Text() == "in") {
        // Both are converted before either is written back: a text that is
        // no number stops here with the conversion's message, nothing changed.
        const double w = StrToFloat(Width->Text()) * 2.54;
        const double h = StrToFloat(Height->Text()) * 2.54;
        Width->SetText(FloatToStr(w));
        Height->SetText(FloatToStr(h));
      }
      printersetupdone = 1;
    }
  }
  if (printersetupdone) {
    giveBack();
  } else {
    ui().Beep();
    ui().ShowMessage(entry(364, "Missing Information"));
    // The dialog stays open here, so the user can complete the size and press Done again.
    refocus = 1;
  }
}

void TForm_ManualPageSetup::CloseWindowClicked() {
  TRACE("TForm_ManualPageSetup::CloseWindowClicked");
  giveBack();
}

void TForm_ManualPageSetup::giveBack() {
  Hide();
  // The main form may not exist, in which case hiding the dialog is all that is done.
  if (Form_Quorvik) {
    Form_Quorvik->SetContentEnabled(true);
    Form_Quorvik->BringToFront();
  }
}
