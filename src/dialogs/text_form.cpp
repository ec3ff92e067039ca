/*
 * Runs the text wizard, which sizes a line of text and hands its characters one by one to the main
 * form as glyph files to be merged into the drawing. Scale, height and width describe one size in
 * three ways: the edit being typed in drives the other two, and its Tag marks it as the driver.
 * Lengths are held in centimetres and turned into inches only for display. Font and routing share
 * txtfontcode, which also selects the glyph file and the advance of each character. Inserting
 * checks the size again, works out all the offsets, appends the characters and then merges once.
 */
#include "dialogs/text_form.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "dialogs/glyphs.h"
#include "dialogs/input_parameter.h"
#include "dialogs/param_frame.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"
#include "platform/system.h"
#include "platform/ui.h"

FormOnDemand<TForm_Text> Form_Text;

namespace {
// Turns centimetres into the whole-number unit of the character offsets; 1 cm becomes 5669 after
// rounding.
constexpr double MUPERCM = 5669.29133858;
// The reciprocal of the 2.54 used when a typed length is read back, so showing and reading must
// change together.
constexpr double INCHPERCM = 0.3937007874015748;

std::string installPath(const std::string& name) {
  const std::string folder = Form_Quorvik ? Form_Quorvik->installfolder : std::string();
  return folder.empty() ? name : joinPath(folder, name);
}
bool metricUnit() { return conv.imperial == 0; }
}  // namespace

std::string wizardLengthText(double cm) { return FloatToStrF(metricUnit() ? cm : cm * INCHPERCM, 4, 3); }

TForm_Text::TForm_Text() : TForm("Form_Text", false) {
  TRACE("TForm_Text::TForm_Text");
  SetCaption("Text Wizard");
  SetBounds(0, 0, 430, 330);
  Label1 = new TLabel(this, "Label1", "Text :");
  Label1->SetBounds(12, 14, 90, 16);
  Edit1 = new TEdit(this, "Edit1");
  Edit1->SetBounds(110, 12, 300, 21);
  // One place of the buffer is kept for the closing zero.
  Edit1->SetMaxLength(TXTCAPACITY - 1);
  Label2 = new TLabel(this, "Label2", "Scaling (%) :");
  Label2->SetBounds(12, 44, 90, 16);
  Edit2 = new TEdit(this, "Edit2", "100");
  Edit2->SetBounds(110, 42, 80, 21);
  Label3 = new TLabel(this, "Label3", "Height (cm) :");
  Label3->SetBounds(12, 74, 90, 16);
  Edit3 = new TEdit(this, "Edit3");
  Edit3->SetBounds(110, 72, 80, 21);
  Label4 = new TLabel(this, "Label4", "Width (cm) :");
  Label4->SetBounds(12, 104, 90, 16);
  Edit4 = new TEdit(this, "Edit4");
  Edit4->SetBounds(110, 102, 80, 21);
  // The width edit is hidden but still filled by the handlers, so its text follows the size.
  Label4->Hide();
  Edit4->Hide();

  // Our fonts: the first two are offered, the others exist but stay hidden.
  TRadioButton** fonts[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5};
  // The index n ties each button to its entry in glyphFonts and is also the number handed to
  // FontOnClickEvent, so buttons and fonts must stay in the same order.
  for (int n = 0; n < 5; ++n) {
    *fonts[n] = new TRadioButton(this, "RadioButton" + std::to_string(n + 1), glyphFonts[n].name);
    (*fonts[n])->SetBounds(220, 42 + 22 * n, 100, 18);
    if (n >= 2) (*fonts[n])->Hide();
  }
  RadioButton3->SetEnabled(false);
  // Checked before the click handlers are attached, so this does not run FontOnClickEvent and the
  // starting sizes do not come from here.
  RadioButton1->SetChecked(true);

  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetBounds(12, 200, 180, 76);
  // These buttons have the panel as parent, which makes them a group of their own: choosing a
  // routing does not uncheck the font.
  RadioButton6 = new TRadioButton(Panel1, "RadioButton6", "Not Routed");
  RadioButton6->SetBounds(6, 4, 160, 18);
  RadioButton7 = new TRadioButton(Panel1, "RadioButton7", "Routed (Up Milling)");
  RadioButton7->SetBounds(6, 28, 160, 18);
  RadioButton8 = new TRadioButton(Panel1, "RadioButton8", "Routed (Down Milling)");
  RadioButton8->SetBounds(6, 52, 160, 18);
  RadioButton6->SetChecked(true);
  Panel1->Hide();
  CheckBox1 = new TCheckBox(this, "CheckBox1", "Insert Before 1st Rout");
  CheckBox1->SetBounds(12, 280, 180, 18);
  CheckBox1->SetChecked(false);
  CheckBox1->SetEnabled(false);

  Bevel1 = new TPanel(this, "Bevel1");
  Bevel1->SetBounds(216, 150, 172, 72);
  Image1 = new TImage(Bevel1, "Image1");
  Image1->SetBounds(6, 6, 160, 60);
  Button1 = new TButton(this, "Button1", "Insert Text");
  Button1->SetBounds(216, 250, 90, 25);
  Button2 = new TButton(this, "Button2", "Exit");
  Button2->SetBounds(316, 250, 72, 25);

  outlinepicture_.LoadFromFile(installPath("outline_pic.bmp"));
  sanspicture_.LoadFromFile(installPath("sans_pic.bmp"));
  Image1->Assign(outlinepicture_);
  loadDialogIcon(this);

  // Click and enter share a handler, so an edit becomes the driver whether it is reached by mouse
  // or by the Tab key.
  Edit2->OnClick = Edit2->OnEnter = guarded([this] { ScaleFactOnClickEvent(); });
  Edit3->OnClick = Edit3->OnEnter = guarded([this] { HeightOnClickEvent(); });
  Edit4->OnClick = Edit4->OnEnter = guarded([this] { WidthOnClickEvent(); });
  Edit2->OnChange = guarded([this] { ScaleFactOnChangeEvent(); });
  Edit3->OnChange = guarded([this] { HeightOnChangeEvent(); });
  Edit4->OnChange = guarded([this] { WidthOnChangeEvent(); });
  // The handler keeps its own copy of n; the array fonts is local to the constructor and is gone
  // by the time a click arrives.
  for (int n = 0; n < 5; ++n) (*fonts[n])->OnClick = guarded([this, n] { FontOnClickEvent(n); });
  RadioButton6->OnClick = guarded([this] { RoutedOnClickEvent(); });
  RadioButton7->OnClick = guarded([this] { RoutedCWOnClickEvent(); });
  RadioButton8->OnClick = guarded([this] { RoutedCCWOnClickEvent(); });
  Button1->OnClick = guarded([this] { InsertTextOnClickEvent(); });
  Button2->OnClick = guarded([this] { ExitTextOnClickEvent(); });
  OnClose = guarded([this] { TextOnCloseEvent(); });
}

std::string TForm_Text::txtchrfilenmefunc(int32_t character, uint8_t fontcode) const {
  return glyphPath(Form_Quorvik ? Form_Quorvik->installfolder : std::string(), character, fontcode);
}

double TForm_Text::txtchrwidthcmfunc(int32_t character, uint8_t fontcode) const {
  return glyphAdvanceCm(character, fontcode);
}

// At most one edit carries Tag 1. The change handlers write into the other edits, which may set
// off their change events in turn; with Tag 0 those return at once, so a rounded text is not read
// back as a new size.
void TForm_Text::typing(TEdit* edit) {
  for (TEdit* e : {Edit2, Edit3, Edit4}) e->Tag = e == edit ? 1 : 0;
}
void TForm_Text::ScaleFactOnClickEvent() { typing(Edit2); }
void TForm_Text::HeightOnClickEvent() { typing(Edit3); }
void TForm_Text::WidthOnClickEvent() { typing(Edit4); }

void TForm_Text::showLength(TEdit* edit, double cm) { edit->SetText(wizardLengthText(cm)); }

void TForm_Text::ScaleFactOnChangeEvent() {
  TRACE("TForm_Text::ScaleFactOnChangeEvent");
  // An empty text is a normal state while typing, so the last size is kept.
  if (Edit2->Tag != 1 || Edit2->Text().empty()) return;
  txtscale = StrToFloat(Edit2->Text());
  // An out-of-range scale has already been stored at this point, while height and width keep their
  // old values. Typing 20000 leaves txtscale at 20000, which InsertTextOnClickEvent then refuses.
  if (txtscale < 1 || txtscale > 10000) return;
  // With a base height of 0.5 cm, a scale of 200 gives 0.5 * 200 * 0.01 = 1 cm.
  txtheight = txtbaseheight * txtscale * 0.01;
  txtwidth = txtbasewidth * txtscale * 0.01;
  showLength(Edit3, txtheight);
  showLength(Edit4, txtwidth);
}

void TForm_Text::HeightOnChangeEvent() {
  TRACE("TForm_Text::HeightOnChangeEvent");
  if (Edit3->Tag != 1 || Edit3->Text().empty()) return;
  txtheight = StrToFloat(Edit3->Text()) * (metricUnit() ? 1 : 2.54);
  // The same limits as 1% to 10000%, expressed as a height: a base of 0.5 cm accepts 0.005 to 50
  // cm.
  if (txtheight < txtbaseheight * 0.01 || txtheight > txtbaseheight * 100) return;
  // A height of 1.5 cm over a base of 0.5 cm gives 300%. The base height must not be zero.
  txtscale = txtheight / txtbaseheight * 100;
  txtwidth = txtbasewidth * txtscale * 0.01;
  Edit2->SetText(FloatToStrF(txtscale, 4, 3));
  showLength(Edit4, txtwidth);
}

// Mirrors the height handler with the width as the driver; the scale found from it is applied to
// the height, so the proportions of the font are kept.
void TForm_Text::WidthOnChangeEvent() {
  TRACE("TForm_Text::WidthOnChangeEvent");
  if (Edit4->Tag != 1 || Edit4->Text().empty()) return;
  txtwidth = StrToFloat(Edit4->Text()) * (metricUnit() ? 1 : 2.54);
  if (txtwidth < txtbasewidth * 0.01 || txtwidth > txtbasewidth * 100) return;
  txtscale = txtwidth / txtbasewidth * 100;
  txtheight = txtbaseheight * txtscale * 0.01;
  Edit2->SetText(FloatToStrF(txtscale, 4, 3));
  showLength(Edit3, txtheight);
}

void TForm_Text::FontOnClickEvent(int n) {
  TRACE("TForm_Text::FontOnClickEvent");
  if (n == 0) Image1->Assign(outlinepicture_);
  if (n == 1) Image1->Assign(sanspicture_);
  if (n == 2) {
    Label4->Hide();
    Edit4->Hide();
  }
  txtbaseheight = glyphFonts[n].baseheight;
  txtbasewidth = glyphFonts[n].basewidth;
  // Keeps the routing flags and replaces only the font number, so changing the font does not undo
  // the routing choice. The flags must not overlap the numbers 0 to 4.
  txtfontcode = (txtfontcode & (FONTROUTEDUP | FONTROUTEDDOWN)) | n;
  // The scale is kept across a font change, and the lengths follow from the new base sizes.
  txtheight = txtbaseheight * txtscale * 0.01;
  txtwidth = txtbasewidth * txtscale * 0.01;
  showLength(Edit3, txtheight);
  showLength(Edit4, txtwidth);
}

void TForm_Text::RoutedOnClickEvent() {
  txtfontcode &= ~(FONTROUTEDUP | FONTROUTEDDOWN);
  // Without routing there is no choice of inserting before the rout, so the box is cleared as well
  // as disabled; otherwise a tick set earlier would still be read on insertion.
  CheckBox1->SetChecked(false);
  CheckBox1->SetEnabled(false);
}
void TForm_Text::RoutedCWOnClickEvent() {
  // The opposite flag is removed first, so at most one direction is set.
  txtfontcode = (txtfontcode & ~FONTROUTEDDOWN) | FONTROUTEDUP;
  CheckBox1->SetEnabled(true);
}
void TForm_Text::RoutedCCWOnClickEvent() {
  txtfontcode = (txtfontcode & ~FONTROUTEDUP) | FONTROUTEDDOWN;
  CheckBox1->SetEnabled(true);
}

void TForm_Text::InsertTextOnClickEvent() {
  TRACE("TForm_Text::InsertTextOnClickEvent");
  // The change handlers store a value before they test it, so the size may be out of range here
  // although the other edits still show a good one.
  if (txtscale < 1 || txtscale > 10000 || txtheight < txtbaseheight * 0.01 || txtheight > txtbaseheight * 100 ||
      txtwidth < txtbasewidth * 0.01 || txtwidth > txtbasewidth * 100) {
    ui().ShowMessage(
        "You've entered an invalid : Scale Factor, Text Width, or Text Height.\n Please enter a scale factor "
        "between 1% and 10000%.");
    return;
  }
  // An empty text has nothing to place: say so instead of arming a
  // placement of nothing.
  const std::string text = Edit1->Text();
  if (text.empty()) {
    ui().ShowMessage("There is no text to insert: type the text first.");
    refocus = 1;
    return;
  }
  TForm_Quorvik& f = *Form_Quorvik;
  const uint8_t notrouted = RadioButton6->Checked() ? 1 : 0;
  // The edit holds at most what the buffer does; a longer text set by code
  // is cut at the buffer's end.
  txtlength = static_cast<int32_t>(std::min<size_t>(text.size(), TXTCAPACITY - 1));
  std::memcpy(txtchars, text.data(), static_cast<size_t>(txtlength));
  txtchars[txtlength] = '\0';
  const bool before = CheckBox1->Checked();
  txtinsertbeforerout = before ? 1 : 0;
  // Set only when there are at least two characters.
  txtchrpending = txtlength >= 2 ? 1 : 0;
  const uint8_t code = static_cast<uint8_t>(txtfontcode & 0xFF);

  // The place of each character: the advances of those before it.
  std::vector<int32_t> offset(static_cast<size_t>(txtlength) + 1, 0);
  for (int32_t i = 0; i < txtlength; ++i) {
    // A byte above 127 becomes a negative code, for example 233 becomes -23. The placing loop
    // below converts the same way, so width and glyph file are looked up under the same code.
    const int32_t c = static_cast<signed char>(txtchars[i]);
    // Each advance is rounded before it is added: 0.5 cm at 100% is 2834.6 and counts as 2835.
    // Advances of 1000, 1200 and 900 give the offsets 0, 1000, 2200 and 3100; the last is the end
    // of the text and places no character.
    offset[i + 1] = offset[i] + roundhalf(txtscale * 0.01 * txtchrwidthcmfunc(c, code) * MUPERCM);
  }
  for (int32_t k = 0; k < txtlength; ++k) {
    // When inserting before the rout, the characters are handed over from last to first, "ABC" as
    // C, B, A. Each keeps the offset of its own position, so the text still reads forwards.
    const int32_t i = before ? txtlength - 1 - k : k;
    const int32_t c = static_cast<signed char>(txtchars[i]);
    // The argument k == 0 marks the first character handed over, which is the last of the text
    // when the order is reversed.
    f.appendfunc(txtchrfilenmefunc(c, code), txtscale, txtinsertbeforerout, k == 0 ? 1 : 0, f.appendroutnext,
                 offset[i], 0, notrouted);
  }
  // One merge after the loop covers the whole text, so it must not move inside.
  f.mergefunc(MergedBlock::FromLibrary);
  refocus = 1;
  Hide();
  // While the input parameter dialog is showing, the main form is not enabled or brought forward,
  // which is why giveControlBack is not used here.
  if (!(Form_InputParameter && Form_InputParameter->Visible())) {
    f.SetContentEnabled(true);
    f.BringToFront();
    f.SetFocus();
  }
}

void TForm_Text::ExitTextOnClickEvent() {
  TRACE("TForm_Text::ExitTextOnClickEvent");
  refocus = 1;
  giveControlBack(this);
  Form_Quorvik->SetFocus();
}

void TForm_Text::TextOnCloseEvent() {
  TRACE("TForm_Text::TextOnCloseEvent");
  Form_Quorvik->SetContentEnabled(true);
  refocus = 1;
}
