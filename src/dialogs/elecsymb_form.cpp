/*
 * Builds the symbol wizard, remembers which picture was clicked and adds the matching library
 * drawing to the main form's project. A click on a picture goes through raise, which records the
 * choice and colours its panel, while the routing buttons decide whether the insert-before box can
 * be ticked. InsertSymbolClickEvent combines these choices with the typed scale, appends the
 * drawing and starts the merge. Control then returns to the main form, either at once or, when the
 * translation prompt is open, after that prompt ends.
 */
#include "dialogs/elecsymb_form.h"

#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "dialogs/input_parameter.h"
#include "dialogs/param_frame.h"
#include "platform/guarded.h"
#include "platform/ui.h"

FormOnDemand<TForm_ElecSymb> Form_ElecSymb;

namespace {
// A small schematic of the symbol, drawn on the picture's canvas.
void drawResistor(TImage* im) {
  TCanvas& c = im->Canvas();
  c.Pen.Color = clBlack;
  // A straight lead from x 4 to 20, a zigzag between y 20 and 40 around the axis at y 30, then a
  // lead out to x 76, which fits the 80 by 60 canvas.
  const int pts[][2] = {{4, 30}, {20, 30}, {24, 20}, {32, 40}, {40, 20}, {48, 40}, {56, 20}, {60, 30}, {76, 30}};
  c.MoveTo(pts[0][0], pts[0][1]);
  for (const auto& p : pts) c.LineTo(p[0], p[1]);
  im->Refresh();
}
void drawBattery(TImage* im) {
  TCanvas& c = im->Canvas();
  c.Pen.Color = clBlack;
  c.MoveTo(4, 30), c.LineTo(36, 30), c.MoveTo(36, 12), c.LineTo(36, 49);
  c.MoveTo(44, 20), c.LineTo(44, 41), c.MoveTo(44, 30), c.LineTo(76, 30);
  im->Refresh();
}
}  // namespace

TForm_ElecSymb::TForm_ElecSymb() : TForm("Form_ElecSymb", false) {
  TRACE("TForm_ElecSymb::TForm_ElecSymb");
  SetCaption("Electrical Symbol Wizard");
  SetBounds(0, 0, 470, 330);
  PageControl1 = new TPageControl(this, "PageControl1");
  PageControl1->SetBounds(8, 8, 450, 170);
  TabSheet1 = PageControl1->AddPage("TabSheet1", "Basic");
  R = PageControl1->AddPage("R", "Logic");
  TabSheet2 = PageControl1->AddPage("TabSheet2", "Semiconductor");
  // A step of 88 with a width of 84 leaves gaps of 4 pixels; the fifth panel ends at 6 + 352 + 84
  // = 442, inside the page control's 450.
  for (int i = 0; i < 5; ++i) {
    Bevel[i] = new TPanel(TabSheet1, "Bevel" + std::to_string(i + 1));
    Bevel[i]->SetBounds(6 + 88 * i, 6, 84, 64);
  }
  Image1 = new TImage(Bevel[0], "Image1");
  Image1->SetBounds(2, 2, 80, 60);
  Image2 = new TImage(Bevel[1], "Image2");
  Image2->SetBounds(2, 2, 80, 60);
  // The canvases get their size before anything is drawn, because both drawing helpers use fixed
  // coordinates that fit 80 by 60.
  Image1->Canvas().Resize(80, 60);
  Image2->Canvas().Resize(80, 60);
  drawResistor(Image1);
  drawBattery(Image2);

  Label2 = new TLabel(this, "Label2", "Scaling (%) :");
  Label2->SetBounds(12, 190, 90, 16);
  Edit2 = new TEdit(this, "Edit2", "100");
  Edit2->SetBounds(110, 188, 70, 21);
  Label3 = new TLabel(this, "Label3", "Height (cm) : 1");
  Label3->SetBounds(12, 216, 120, 16);
  Label4 = new TLabel(this, "Label4", "Width (cm) : 0.5");
  Label4->SetBounds(12, 236, 120, 16);
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetBounds(200, 186, 160, 52);
  RadioButton6 = new TRadioButton(Panel1, "RadioButton6", "Not Routed");
  RadioButton6->SetBounds(6, 4, 150, 18);
  RadioButton7 = new TRadioButton(Panel1, "RadioButton7", "Rout Left to Right");
  RadioButton7->SetBounds(6, 28, 150, 18);
  CheckBox1 = new TCheckBox(this, "CheckBox1", "Insert Before 1st Routed Object");
  CheckBox1->SetBounds(200, 244, 250, 18);
  Button1 = new TButton(this, "Button1", "Insert Symbol");
  Button1->SetBounds(200, 280, 110, 25);
  Button2 = new TButton(this, "Button2", "Exit");
  Button2->SetBounds(320, 280, 80, 25);

  RadioButton6->SetChecked(true);
  CheckBox1->SetChecked(false);
  CheckBox1->SetEnabled(false);
  loadDialogIcon(this);

  Image1->OnClick = guarded([this] { Image1OnClickEvent(); });
  Image2->OnClick = guarded([this] { Image2OnClickEvent(); });
  RadioButton6->OnClick = guarded([this] { RoutedOnClickEvent(); });
  RadioButton7->OnClick = guarded([this] { RoutedLROnClickEvent(); });
  Button1->OnClick = guarded([this] { InsertSymbolClickEvent(); });
  Button2->OnClick = guarded([this] { ExitElecSymbOnClickEvent(); });
  OnClose = guarded([this] { ElecSymbOnCloseEvent(); });
}

// Setting one entry clears the other four, so at most one symbol is chosen. Before the first click
// none is.
void TForm_ElecSymb::raise(int bevel) {
  for (int i = 0; i < 5; ++i) {
    raised_[i] = i == bevel;
    Bevel[i]->SetColor(raised_[i] ? clHighlight : clBtnFace);
  }
}
void TForm_ElecSymb::Image1OnClickEvent() { raise(0); }
void TForm_ElecSymb::Image2OnClickEvent() { raise(1); }

// The tick is removed as well as locked; otherwise InsertSymbolClickEvent would still hand an old
// tick to appendfunc for an unrouted symbol.
void TForm_ElecSymb::RoutedOnClickEvent() {
  CheckBox1->SetChecked(false);
  CheckBox1->SetEnabled(false);
}
void TForm_ElecSymb::RoutedLROnClickEvent() { CheckBox1->SetEnabled(true); }

void TForm_ElecSymb::InsertSymbolClickEvent() {
  TRACE("TForm_ElecSymb::InsertSymbolClickEvent");
  const std::string text = Edit2->Text();
  // Empty text is caught before the conversion. The limits are inclusive: 1 and 10000 pass, while
  // 0.5 is refused and the wizard stays open for another try.
  const double scale = text.empty() ? 0 : StrToFloat(text);
  if (text.empty() || scale < 1 || scale > 10000) {
    ui().ShowMessage(
        "The Scale Factor you have enter is invalid.\n Please enter a scale factor between 1% and 10000%.");
    refocus = 1;
    return;
  }
  TForm_Quorvik& f = *Form_Quorvik;
  const uint8_t notrouted = RadioButton6->Checked() ? 1 : 0;
  std::string path;
  if (raised_[0]) path = "/library/electrical_symbol/resistor1.cad";
  else if (raised_[1]) path = "/library/electrical_symbol/battery.cad";
  // Without a chosen symbol the path stays empty instead of becoming the bare install folder.
  if (!path.empty()) path = f.installfolder + path;
  // The merge starts only when the append reports 1; the wizard gives up control afterwards in
  // either case.
  if (f.appendfunc(path, scale, CheckBox1->Checked() ? 1 : 0, 1, f.appendroutnext, 0, 0, notrouted) == 1)
    f.mergefunc(MergedBlock::FromLibrary);
  refocus = 1;
  // A typed translation keeps the main form disabled until its Continue.
  if (Form_InputParameter && Form_InputParameter->Visible()) {
    // giveControlBack is skipped here because the prompt's own ending enables the main form and
    // brings it to the front.
    Hide();
    return;
  }
  giveControlBack(this);
  f.SetFocus();
}

void TForm_ElecSymb::ExitElecSymbOnClickEvent() {
  TRACE("TForm_ElecSymb::ExitElecSymbOnClickEvent");
  refocus = 1;
  giveControlBack(this);
  Form_Quorvik->SetFocus();
}

void TForm_ElecSymb::ElecSymbOnCloseEvent() {
  Form_Quorvik->SetContentEnabled(true);
  refocus = 1;
}
