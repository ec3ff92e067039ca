/*
 * Runs the dialog that collects leader sizes, typed in the user's unit and kept in cm. The change
 * handlers maintain working values and bases while the user types, apart from adim to edim, which
 * are filled from the edit texts when the leader is inserted. The active page and the radio
 * buttons decide which edits show and which sizes are read. A successful insert clears the main
 * form's drawing modes, selects the operation in the pocket form and gives control back; nothing
 * is drawn on the work area here.
 */
#include "dialogs/leader_form.h"

#include <cmath>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "dialogs/param_frame.h"
#include "dialogs/text_form.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "toolpath/pocket_form.h"

FormOnDemand<TForm_Leader> Form_Leader;

namespace {
bool metricUnit() { return conv.imperial == 0; }
std::string unitTag() { return metricUnit() ? "(cm)" : "(in)"; }
// A number typed in the user unit, in cm.
double readCm(TEdit* e) { return StrToFloat(e->Text()) * (metricUnit() ? 1 : 2.54); }

// A linear dimension with its sizes: witness lines, arrows, the gap.
void drawMeasurementPicture(TImage* image) {
  // Coordinates are pixels with y growing downwards. The witness lines stop at y 90, 10 pixels
  // short of the edge at y 100, which is the clearance marked E. The dimension line breaks between
  // x 90 and 110, the spacing marked C.
  TCanvas& c = image->Canvas();
  image->Canvas().Resize(200, 120);
  c.Pen.Color = clBlack;
  auto line = [&](int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
  };
  line(20, 100, 180, 100);                                            // the measured edge
  line(20, 90, 20, 40), line(180, 90, 180, 40);                       // witness lines, E above the edge
  line(20, 65, 90, 65), line(110, 65, 180, 65);                       // dimension line with its gap
  line(20, 65, 36, 59), line(20, 65, 36, 71), line(36, 59, 36, 71);   // arrows
  line(180, 65, 164, 59), line(180, 65, 164, 71), line(164, 59, 164, 71);
  c.Pen.Color = clRed;
  c.TextOut(24, 44, "A"), c.TextOut(40, 70, "B"), c.TextOut(95, 48, "C");
  c.TextOut(184, 44, "D"), c.TextOut(184, 88, "E");
  image->Refresh();
}

void loadReference(int picture) {
  // Without the shared bitmap there is nothing to load into, and callers repeat this test before
  // assigning it to the image. With no install folder known, the bare file name is used.
  if (!bmpleadref) return;
  const std::string name = picture == 1 ? "leadrefpic1.bmp" : "leadrefpic2.bmp";
  const std::string folder = Form_Quorvik ? Form_Quorvik->installfolder : std::string();
  bmpleadref->LoadFromFile(folder.empty() ? name : joinPath(folder, name));
}
}  // namespace

TForm_Leader::TForm_Leader() : TForm("Form_Leader", false) {
  TRACE("TForm_Leader::TForm_Leader");
  SetCaption("Leader Wizard");
  SetBounds(0, 0, 560, 280);
  PageControl1 = new TPageControl(this, "PageControl1");
  PageControl1->SetBounds(8, 8, 260, 200);
  TabSheet1 = PageControl1->AddPage("TabSheet1", "Reference");
  R = PageControl1->AddPage("R", "Measurement");
  RadiusSheet = PageControl1->AddPage("TabSheet3", "Radius");
  DiameterSheet = PageControl1->AddPage("TabSheet4", "Diameter");
  PageControl1->SetTabVisible(RadiusSheet, false);
  PageControl1->SetTabVisible(DiameterSheet, false);
  Image1 = new TImage(TabSheet1, "Image1");
  Image1->SetBounds(4, 4, 200, 120);
  RadioButton1 = new TRadioButton(TabSheet1, "RadioButton1", "Rectangular Identifier");
  RadioButton1->SetBounds(4, 128, 200, 18);
  RadioButton2 = new TRadioButton(TabSheet1, "RadioButton2", "Circular Identifier");
  RadioButton2->SetBounds(4, 148, 200, 18);
  RadioButton1->SetChecked(true);
  Image2 = new TImage(R, "Image2");
  Image2->SetBounds(4, 4, 200, 120);
  drawMeasurementPicture(Image2);
  PageControl1->SetActivePageIndex(1);

  // The edit numbers do not follow the letters on the labels: A is Edit4, B is Edit3, C is Edit1,
  // D is Edit5 and E is Edit6. InsertLeaderOnClickEvent relies on this same pairing.
  placeLabelledEdits(this,
                     {
                         {&Label2, "Label2", "Leader Arrow Scaling (%) ", &Edit2, "Edit2", "100"},
                         {&Label4, "Label4", "A:Leader Arrow Width (cm)", &Edit4, "Edit4", "1.0"},
                         {&Label3, "Label3", "B:Leader Arrow Height (cm)", &Edit3, "Edit3", "1.0"},
                         {&Label1, "Label1", "C:Leader Spacing (cm) ", &Edit1, "Edit1", "2.0"},
                         {&Label5, "Label5", "D:Leader Vertical Height (cm)", &Edit5, "Edit5", "1.0"},
                         {&Label6, "Label6", "E:Leader Clearance (cm)", &Edit6, "Edit6", "1.0"},
                     },
                     {12, 280, 200, 486, 60, 30});
  Button1 = new TButton(this, "Button1", "Insert Leader");
  Button1->SetBounds(280, 220, 110, 25);
  Button2 = new TButton(this, "Button2", "Exit");
  Button2->SetBounds(400, 220, 80, 25);

  leaderfirstpt = 0;
  loadReference(1);
  if (bmpleadref) Image1->Assign(*bmpleadref);
  loadDialogIcon(this);

  // Handlers are attached last, once the edits have their start texts, the page is chosen and the
  // first radio button is checked. Attached earlier, they could run on controls that are only
  // partly set up.
  Button1->OnClick = guarded([this] { InsertLeaderOnClickEvent(); });
  Button2->OnClick = guarded([this] { OnClickEvent(); });
  OnClose = guarded([this] { LeaderOnCloseEvent(); });
  Edit2->OnClick = Edit2->OnEnter = guarded([this] { ScaleFactOnClickEvent(); });
  Edit3->OnClick = Edit3->OnEnter = guarded([this] { HeightOnClickEvent(); });
  Edit4->OnClick = Edit4->OnEnter = guarded([this] { WidthOnClickEvent(); });
  Edit2->OnChange = guarded([this] { ScaleFactOnChangeEvent(); });
  Edit3->OnChange = guarded([this] { HeightOnChangeEvent(); });
  Edit4->OnChange = guarded([this] { WidthOnChangeEvent(); });
  Edit1->OnChange = guarded([this] { CdimOnChangeEvent(); });
  Edit5->OnChange = guarded([this] { DdimOnChangeEvent(); });
  Edit6->OnChange = guarded([this] { EdimOnChangeEvent(); });
  RadioButton1->OnClick = guarded([this] { RadioButton1OnClickEvent(); });
  RadioButton2->OnClick = guarded([this] { RadioButton2OnClickEvent(); });
  // Turns page changes into show and hide events for the reference page, index 0. shownpage_
  // starts at 1 to match the page selected above, so the first switch to page 0 counts as a show,
  // and a repeated event for the same page does nothing.
  PageControl1->OnChange = guarded([this] {
    const int page = PageControl1->ActivePageIndex();
    if (page == 0 && shownpage_ != 0) TabSheet1OnShowEvent();
    if (page != 0 && shownpage_ == 0) TabSheet1OnHideEvent();
    shownpage_ = page;
  });
}

// Marks the one arrow edit the user is in with Tag 1 and clears the other two. The change handlers
// test this mark, so text that the scaling writes into Edit3 and Edit4 is not taken for typed
// input and cannot move the bases.
void TForm_Leader::typing(TEdit* edit) {
  for (TEdit* e : {Edit2, Edit3, Edit4}) e->Tag = e == edit ? 1 : 0;
}
void TForm_Leader::ScaleFactOnClickEvent() { typing(Edit2); }
void TForm_Leader::HeightOnClickEvent() { typing(Edit3); }
void TForm_Leader::WidthOnClickEvent() { typing(Edit4); }

void TForm_Leader::ScaleFactOnChangeEvent() {
  TRACE("TForm_Leader::ScaleFactOnChangeEvent");
  if (Edit2->Tag != 1 || Edit2->Text().empty()) return;
  arrowscale = StrToFloat(Edit2->Text());
  if (arrowscale < 1 || arrowscale > 10000) return;
  // Both sizes are worked out from the bases, not from the previous result, so the keystrokes of
  // one number do not compound. With a base of 1.0, typing 150 passes through 1, 15 and 150 and
  // gives 0.01, 0.15 and finally 1.5 cm.
  arrowwidth = arrowwidthbase * arrowscale * 0.01;
  arrowheight = arrowheightbase * arrowscale * 0.01;
  Edit4->SetText(wizardLengthText(arrowwidth));
  Edit3->SetText(wizardLengthText(arrowheight));
}

void TForm_Leader::HeightOnChangeEvent() {
  TRACE("TForm_Leader::HeightOnChangeEvent");
  if (Edit3->Tag != 1 || Edit3->Text().empty()) return;
  arrowheight = readCm(Edit3);
  // The base follows only a value within a hundredth to a hundred times its present size. From a
  // base of 1.0, a typed 0.5 is accepted and the next window is 0.005 to 50. A lone 0 at the start
  // of a number is left out, which keeps the base from becoming zero and scaling from then on
  // giving zero.
  if (arrowheight >= arrowheightbase * 0.01 && arrowheight <= arrowheightbase * 100) arrowheightbase = arrowheight;
}

void TForm_Leader::WidthOnChangeEvent() {
  TRACE("TForm_Leader::WidthOnChangeEvent");
  if (Edit4->Tag != 1 || Edit4->Text().empty()) return;
  arrowwidth = readCm(Edit4);
  if (arrowwidth >= arrowwidthbase * 0.01 && arrowwidth <= arrowwidthbase * 100) arrowwidthbase = arrowwidth;
}

void TForm_Leader::dimChanged(TEdit* edit, double& entry, double& base) {
  if (edit->Text().empty()) return;
  entry = readCm(edit);
  // A value that only went through the inch formatting stays off the base.
  if (entry >= 0 && entry <= 10000 && std::abs(entry - base) > 0.005) base = entry;
}
void TForm_Leader::CdimOnChangeEvent() { dimChanged(Edit1, cdimentry, cdimbase); }
void TForm_Leader::DdimOnChangeEvent() { dimChanged(Edit5, ddimentry, ddimbase); }
void TForm_Leader::EdimOnChangeEvent() { dimChanged(Edit6, edimentry, edimbase); }

void TForm_Leader::rectangularLabels() {
  Label5->Show(), Edit5->Show(), Label6->Hide(), Edit6->Hide();
  Label1->SetCaption("C:Reference Lenght " + unitTag() + " ");
  Label5->SetCaption("D:Reference Height " + unitTag());
}

void TForm_Leader::TabSheet1OnShowEvent() {
  TRACE("TForm_Leader::TabSheet1OnShowEvent");
  if (RadioButton1->Checked()) {
    rectangularLabels();
    return;
  }
  // A circular reference has a diameter in place of length and height, so D and E are hidden and C
  // changes its meaning.
  Label5->Hide(), Edit5->Hide(), Label6->Hide(), Edit6->Hide();
  Label1->SetCaption("C:Reference Diam. " + unitTag() + " ");
}

void TForm_Leader::TabSheet1OnHideEvent() {
  TRACE("TForm_Leader::TabSheet1OnHideEvent");
  Label5->Show(), Edit5->Show(), Label6->Show(), Edit6->Show();
  Label1->SetCaption("C:Leader Spacing " + unitTag() + " ");
  Label5->SetCaption("D:Leader Vertical Height " + unitTag());
  Label6->SetCaption("E:Leader Clearance " + unitTag());
}

void TForm_Leader::showReference(int picture) {
  loadReference(picture);
  if (bmpleadref) Image1->Assign(*bmpleadref);
}

void TForm_Leader::RadioButton1OnClickEvent() {
  TRACE("TForm_Leader::RadioButton1OnClickEvent");
  rectangularLabels();
  showReference(1);
}

void TForm_Leader::RadioButton2OnClickEvent() {
  TRACE("TForm_Leader::RadioButton2OnClickEvent");
  Label5->Hide(), Edit5->Hide(), Label6->Hide(), Edit6->Hide();
  Label1->SetCaption("C:Reference Diam. " + unitTag() + " ");
  showReference(2);
}

void TForm_Leader::InsertLeaderOnClickEvent() {
  TRACE("TForm_Leader::InsertLeaderOnClickEvent");
  TForm_Quorvik& f = *Form_Quorvik;
  if (!f.menuitem("Segment1")->Checked()) {
    ui().Beep();
    ui().ShowMessage("Before creating a leader, you must have:\n|Select| -> |Segment| checked in the main menu.");
    refocus = 1;
    OnClickEvent();
    return;
  }
  const bool measurement = PageControl1->ActivePageIndex() == 1;
  struct Size {
    TEdit* edit;
    double* to;
  };
  // The list decides what is checked and stored: A, B and C are always in it, a measurement adds D
  // and E, and a rectangular reference adds D. Hidden edits are thus not validated, and their
  // targets keep their earlier values.
  std::vector<Size> sizes = {{Edit4, &adim}, {Edit3, &bdim}, {Edit1, &cdim}};
  if (measurement) {
    sizes.push_back({Edit5, &ddim});
    sizes.push_back({Edit6, &edim});
  } else if (RadioButton1->Checked()) {
    sizes.push_back({Edit5, &ddim});
  }
  for (const Size& s : sizes) {
    const double limit = 10000;
    const std::string text = s.edit->Text();
    // An empty text becomes -1 without being converted and so fails the range test below. The
    // limit applies to the number as typed, before inches become cm, and zero is accepted.
    const double v = text.empty() ? -1 : StrToFloat(text);
    if (text.empty() || v < 0 || v > limit) {
      ui().Beep();
      ui().ShowMessage(
          "One of the value entered for the \"Leader Dimensions\" is Invalid or Out of Range.\nPlease enter a valid "
          "numerical value for the \"Learder Dimensions\".");
      refocus = 1;
      return;
    }
    *s.to = v * (metricUnit() ? 1 : 2.54);
  }
  // Key code 27 is Escape. It is sent before the resets below, so the state set here is what
  // remains, whatever the Escape handling changes in it.
  f.EscKeyPressfunc(27);
  f.offsetseg1 = emptyobject;
  f.offsetseg2 = emptyobject;
  f.offsetauto = 1;
  f.offsetchainopen = f.offsetpointwarned = f.offsetsplinewarned = f.offsetrotsplinewarned = 0;
  // With this at 0, the next click counts as the first point of a new leader, even if an earlier
  // one was left half done.
  leaderfirstpt = 0;
  f.wizardstepset = 0;
  drawobject.NotInDrawingMode();
  f.drawline = f.eraserout = f.modify = f.eraseseg = f.copysegsel = f.pasteseg = f.breakseg = f.breaksegsel = 0;
  f.mirrorseg = f.mirrorsegsel = f.drawpoint = f.drawcircle = f.drawarc = f.drawspline = f.rotateseg = 0;
  f.routprof = f.routprofsemiauto = f.mergesel = f.scalesel = f.winoriset = f.zoomwin = f.protrusion = 0;
  // Operation 7 stands for a measurement and 8 for a reference, in step with the tip below and
  // with the sizes read above.
  if (Form_Pocket) Form_Pocket->PocketOp = measurement ? 7 : 8;
  f.StaticText4->SetCaption(measurement ? "TIP : 'click to locate FIRST point of LEADER MEASUREMENT'"
                                        : "TIP : 'click to locate the point of LEADER REFERENCE'");
  giveControlBack(this);
  f.SetFocus();
}

void TForm_Leader::OnClickEvent() {
  TRACE("TForm_Leader::OnClickEvent");
  refocus = 1;
  giveControlBack(this);
  Form_Quorvik->SetFocus();
}

// Enables the main form's content when the window is closed directly, since this path does not go
// through giveControlBack.
void TForm_Leader::LeaderOnCloseEvent() {
  TRACE("TForm_Leader::LeaderOnCloseEvent");
  Form_Quorvik->SetContentEnabled(true);
  refocus = 1;
}
