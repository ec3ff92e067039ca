/*
 * Lays out the hatch wizard and handles leaving it. The constructor creates the pages, draws two
 * sample patterns, fills in default sizes and widens the window if the tabs need more room. Exit
 * and the window's close event both make sure the main form can be used again.
 */
#include "dialogs/hatch_form.h"

#include <algorithm>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "dialogs/param_frame.h"
#include "platform/guarded.h"

FormOnDemand<TForm_Hatch> Form_Hatch;

TForm_Hatch::TForm_Hatch() : TForm("Form_Hatch", false) {
  TRACE("TForm_Hatch::TForm_Hatch");
  SetCaption("Hatch Wizard");
  SetBounds(0, 0, 520, 330);
  PageControl1 = new TPageControl(this, "PageControl1");
  PageControl1->SetBounds(8, 8, 500, 150);
  TTabSheet* solid = PageControl1->AddPage("TabSheet1", "Solid Line");
  // The page count is read before each page is added, so with "Solid Line" already there these
  // five become TabSheet2 to TabSheet6.
  for (const char* page : {"Double Solid Line", "Dashed + Line", "Point + Line", "+ Sign Pattern", "~ Sign Pattern"})
    PageControl1->AddPage("TabSheet" + std::to_string(PageControl1->PageCount() + 1), page);
  // Every tab whole, side by side.
  PageControl1->SetWidth(std::max(PageControl1->Width(), PageControl1->TabsWidth()));
  // At the starting sizes this is 8 + 500 + 12 = 520, the width already set, so the window grows
  // only when the tabs made the page control wider.
  SetWidth(std::max(Width(), PageControl1->Left() + PageControl1->Width() + 12));
  // The panels are 90 wide and the pictures 86, placed 2 pixels further in, so a rim of panel
  // shows around each picture.
  for (int i = 0; i < 5; ++i) {
    auto* bevel = new TPanel(solid, "Bevel" + std::to_string(i + 1));
    bevel->SetBounds(6 + 96 * i, 6, 90, 90);
  }
  // Two pattern pictures: parallel lines at two slopes.
  for (int i = 0; i < 2; ++i) {
    auto* image = new TImage(solid, "Image" + std::to_string(i + 1));
    image->SetBounds(8 + 96 * i, 8, 86, 86);
    image->Canvas().Resize(86, 86);
    image->Canvas().Pen.Color = clBlack;
    // Starting a whole picture width to the left lets the slanted lines reach the lower left
    // corner as well. For k = 4 the first picture runs from (4, 0) to (90, 86), the second from
    // (90, 0) to (4, 86).
    for (int k = -86; k < 86; k += 10) {
      image->Canvas().MoveTo(i == 0 ? k : k + 86, 0);
      image->Canvas().LineTo(i == 0 ? k + 86 : k, 86);
    }
    image->Refresh();
  }
  placeLabelledEdits(this,
                     {
                         {&Label2, "Label2", "Hatch Patern Dim. 1 (cm) :", &Edit2, "Edit2", "0.3"},
                         {&Label3, "Label3", "Hatch Patern Dim. 2  (cm) :", &Edit3, "Edit3", "4.386"},
                         {&Label4, "Label4", "Hatch Patern Dim. 3  (cm) : ", &Edit4, "Edit4", "4.175"},
                         {&Label1, "Label1", "Hatch Pattern Spacing (cm) :", &Edit1, "Edit1", "0.1"},
                     },
                     {170, 12, 190, 206, 70, 28});
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetBounds(300, 170, 170, 52);
  RadioButton6 = new TRadioButton(Panel1, "RadioButton6", "Not Routed");
  RadioButton6->SetBounds(6, 4, 160, 18);
  RadioButton7 = new TRadioButton(Panel1, "RadioButton7", "Rout Left to Right");
  RadioButton7->SetBounds(6, 28, 160, 18);
  RadioButton6->SetChecked(true);
  Button1 = new TButton(this, "Button1", "Insert Hatch");
  Button1->SetBounds(300, 250, 100, 25);
  Button2 = new TButton(this, "Button2", "Exit");
  Button2->SetBounds(410, 250, 80, 25);
  loadDialogIcon(this);
  Button2->OnClick = guarded([this] { OnClickEvent(); });
  OnClose = guarded([this] { HatchOnCloseEvent(); });
}

void TForm_Hatch::OnClickEvent() {
  TRACE("TForm_Hatch::OnClickEvent");
  refocus = 1;
  giveControlBack(this);
  Form_Quorvik->SetFocus();
}

// Closing the window does not pass through OnClickEvent, so the main form has to be enabled here
// too.
void TForm_Hatch::HatchOnCloseEvent() {
  Form_Quorvik->SetContentEnabled(true);
  refocus = 1;
}
