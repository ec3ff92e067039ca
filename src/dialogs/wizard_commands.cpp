// The Wizard menu: commands that arm the wizard click mode (the click engine
// builds or measures from the next clicks), the wizard dialogs, and the
// notices that point to the symbol libraries; and the Edit menu's automatic
// contour offset, which arms the same mode.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "commands/modes.h"
#include "dialogs/hatch_form.h"
#include "dialogs/input_parameter.h"
#include "dialogs/leader_form.h"
#include "dialogs/text_form.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"
#include "toolpath/pocket_form.h"

namespace {
// Divisor that turns parabolaexportdeltax into cm: a step of 5669.29 reads as 1 cm, and INCHPERCM
// then makes it 0.3937 in.
constexpr double MUPERCM = 5669.29133858;
constexpr double INCHPERCM = 0.3937007874015748;
bool metricUnit() { return conv.imperial == 0; }

// The offset start every wizard-click command makes.
void resetOffsetProgress(TForm_Quorvik& f) {
  // Both remembered segments go back to emptyobject and the warning flags to 0, so a new command
  // starts with nothing picked and can warn again. offsetauto is the one flag that is raised here.
  f.offsetseg1 = emptyobject;
  f.offsetseg2 = emptyobject;
  f.offsetauto = 1;
  f.offsetchainopen = f.offsetpointwarned = f.offsetsplinewarned = f.offsetrotsplinewarned = 0;
}

// The wizard-click commands work on single objects: under window selection
// they refuse with a beep and the message, and change nothing.
bool refusedUnderWindowSelection(const TForm_Quorvik& f, const char* refusal) {
  if (!f.winchk) return false;
  ui().Beep();
  ui().ShowMessage(refusal);
  refocus = 1;
  return true;
}

// Arms the wizard click mode with an operation code; false when refused.
bool armWizardClick(TForm_Quorvik& f, const char* refusal, int32_t op, const char* tip) {
  // The refusal comes before the Escape call and the resets, so a refused command leaves the
  // running one as it was. Callers that go on to open a prompt or show a notice must test the
  // result.
  if (refusedUnderWindowSelection(f, refusal)) return false;
  // 27 is the Escape key code: the command in progress is cancelled first, so that the values set
  // below are the ones that stand afterwards.
  f.EscKeyPressfunc(27);
  resetOffsetProgress(f);
  f.wizardstepset = 0;
  drawobject.NotInDrawingMode();
  f.drawline = 0;
  clearModeSet(f, &ModeFlags::copyseg);
  // Raised again after the mode clear, so it ends up as 1 whatever the clear did to the value from
  // resetOffsetProgress.
  f.offsetauto = 1;
  // The operation code travels through the pocket form: 4 fillet, 5 ellipse, 6 square or
  // rectangle, 10 area. Without that form the code is not stored.
  if (Form_Pocket) Form_Pocket->PocketOp = op;
  f.StaticText4->SetCaption(tip);
  return true;
}

void showWizard(TForm_Quorvik& f, TForm* wizard) {
  wizard->Show();
  wizard->BringToFront();
  // Show does not wait for the wizard to close, so the command returns with the main content
  // disabled. Nothing in these commands enables it again.
  f.SetContentEnabled(false);
}

// Only shows a message and arms no mode, so it needs no window selection check. The kind carries
// its own article, and the folder is the directory name under library.
void libraryNotice(TForm_Quorvik& f, const char* kind, const char* folder) {
  ui().ShowMessage(std::string("To insert ") + kind +
                   " go to [File]->[Merge] then browse the parts library.\n\nThe path is :\n" + f.installfolder +
                   "/library/" + folder);
  refocus = 1;
}
}  // namespace

void TForm_Quorvik::AutoContOffsetClick() {
  TRACE("TForm_Quorvik::AutoContOffsetClick");
  EscKeyPressfunc(27);
  resetOffsetProgress(*this);
  // Unlike the wizard-click commands, this one accepts window selection: it then raises the copy
  // flags with copyobj at -1, meaning no single object, instead of leaving drawing mode.
  if (winchk) {
    copyseg = drawline = oriset = 1;
    copyobj = -1;
  } else {
    drawobject.NotInDrawingMode();
    drawline = 0;
  }
  // The three skipped flags carry the state prepared above: clearing copyseg or drawline would
  // undo the window selection branch, and clearing offsetauto would undo resetOffsetProgress.
  for (ModeFlag m : modeSet)
    if (m != &ModeFlags::copyseg && m != &ModeFlags::drawline && m != &ModeFlags::offsetauto) this->*m = 0;
  // -1 differs from each code the wizard-click commands pass, which keeps the automatic offset
  // apart from them.
  if (Form_Pocket) Form_Pocket->PocketOp = -1;
  StaticText4->SetCaption(MessageTable[508]);
}

void TForm_Quorvik::FilletOnClickEvent() {
  TRACE("TForm_Quorvik::FilletOnClickEvent");
  if (!armWizardClick(*this, "Before creating a fillet, you must have:\n|Select| -> |Segment| checked in the main menu.",
                      4, "TIP : 'Enter the FILLET RADIUS'"))
    return;
  // The input dialog has two fields and a fillet needs one value, so the second is emptied,
  // disabled and greyed. Both texts are cleared before the prompt opens, so no value from an
  // earlier use shows up.
  TForm_InputParameter* p = Form_InputParameter;
  p->Edit_X2->SetText("");
  p->Edit_X2->SetEnabled(false);
  p->Edit_X2->SetColor(clInactiveCaption);
  p->Edit_X1->SetText("");
  p->Label1->SetCaption(metricUnit() ? "Radius (cm):" : "Radius (in):");
  p->Label2->SetCaption("");
  p->showPrompt();
}

void TForm_Quorvik::SquareRectOnClickEvent() {
  TRACE("TForm_Quorvik::SquareRectOnClickEvent");
  armWizardClick(*this,
                 "Before creating a square/rect., you must have:\n|Select| -> |Segment| checked in the main menu.", 6,
                 "TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'");
}

void TForm_Quorvik::EllipseOnClickEvent() {
  TRACE("TForm_Quorvik::EllipseOnClickEvent");
  if (!armWizardClick(*this,
                      "Before creating an ellipse, you must have:\n|Select| -> |Segment| checked in the main menu.", 5,
                      "TIP : 'click to locate FIRST point of ELLIPSE box'"))
    return;
  // The step size notice appears once, until the flag is cleared. A refused attempt has already
  // returned above and does not use it up.
  if (ellipsenoticeshown) return;
  const bool metric = metricUnit();
  // For example, 566.93 machine units give 0.1 cm, or 0.0394 in when the unit is imperial.
  const double step = parabolaexportdeltax / MUPERCM * (metric ? 1 : INCHPERCM);
  ui().ShowMessage("The ellipse step size was set to : " + FloatToStrF(step, 2, 4) +
                   (metric ? "cm\nto use a different step size value go to\nthe menu item : [CONFIGURATION] then "
                             "select\nthe [TOLERANCE] tab and change the value\nof the [delta x increment](2nd box "
                             "from top)."
                           : "inch\nto use a different step size value go to\nthe menu item : [CONFIGURATION] then "
                             "select\nthe [TOLERANCE] tab and change the value\nof the [delta x increment] (2nd box "
                             "from top)."));
  refocus = 1;
  ellipsenoticeshown = 1;
}

void TForm_Quorvik::CalculateAreaOnClickEvent() {
  TRACE("TForm_Quorvik::CalculateAreaOnClickEvent");
  const char* refusal =
      "Before calculating the area of a closed polygone, you must have:\n|Select| -> |Segment| checked in the main "
      "menu.";
  // Checked here as well as in armWizardClick, because the totals are cleared in between: without
  // this test a refused command would wipe the area measured so far.
  if (refusedUnderWindowSelection(*this, refusal)) return;
  // Each pick of the command starts a new global area and centroid.
  if (Form_3DRendering) {
    TForm_3DRendering& r = *Form_3DRendering;
    r.areasegcount = r.areafirstseg = 0;
    r.areasum = r.areamomentx = r.areamomenty = 0;
    // -1 stands for no marker, since 0 is a valid object index.
    r.areamarkerobj = -1;
  }
  armWizardClick(*this, refusal, 10, "TIP : 'click on the first segment of a closed POLYGONE'");
}

void TForm_Quorvik::TextOnClickEvent() {
  TRACE("TForm_Quorvik::TextOnClickEvent");
  TForm_Text* t = Form_Text;
  const bool metric = metricUnit();
  t->Label3->SetCaption(metric ? "Height (cm) :" : "Height (in) :");
  t->Label4->SetCaption(metric ? "Width (cm) :" : "Width (in) :");
  // The sizes are stored in cm at 100 %, and the scale is a percentage: 1.4 cm at 150 % gives 1.4
  // * 150 * 0.01 = 2.1 cm, which wizardLengthText then shows in the user unit.
  t->Edit3->SetText(wizardLengthText(t->txtbaseheight * t->txtscale * 0.01));
  t->Edit4->SetText(wizardLengthText(t->txtbasewidth * t->txtscale * 0.01));
  showWizard(*this, t);
}

void TForm_Quorvik::LeaderOnClickEvent() {
  TRACE("TForm_Quorvik::LeaderOnClickEvent");
  TForm_Leader* l = Form_Leader;
  const std::string u = metricUnit() ? "(cm)" : "(in)";
  l->Label4->SetCaption("A:Leader Arrow Width " + u);
  l->Label3->SetCaption("B:Leader Arrow Height " + u);
  l->Label1->SetCaption("C:Leader Spacing " + u + " ");
  l->Label5->SetCaption("D:Leader Vertical Height " + u);
  l->Label6->SetCaption("E:Leader Clearance " + u);
  // Only the arrow width and height follow arrowscale. Spacing, vertical height and clearance are
  // shown at their base values.
  l->Edit4->SetText(wizardLengthText(l->arrowwidthbase * l->arrowscale * 0.01));
  l->Edit3->SetText(wizardLengthText(l->arrowheightbase * l->arrowscale * 0.01));
  l->Edit1->SetText(wizardLengthText(l->cdimbase));
  l->Edit5->SetText(wizardLengthText(l->ddimbase));
  l->Edit6->SetText(wizardLengthText(l->edimbase));
  l->Edit2->Tag = 1;
  l->Edit4->Tag = l->Edit3->Tag = 0;
  showWizard(*this, l);
}

void TForm_Quorvik::HatchOnClickEvent() {
  TRACE("TForm_Quorvik::HatchOnClickEvent");
  showWizard(*this, Form_Hatch);
}

void TForm_Quorvik::ElecSymbOnClickEvent() { libraryNotice(*this, "an eletrical symbol", "electrical_symbol"); }
void TForm_Quorvik::MechSymbOnClickEvent() { libraryNotice(*this, "a mechanical symbol", "mechanical_symbol"); }
void TForm_Quorvik::DraftingSymbOnClickEvent() { libraryNotice(*this, "a drafting symbol", "drafting_symbol"); }
void TForm_Quorvik::FireAlarmSymbolOnClickEvent() {
  libraryNotice(*this, "a fire alarm symbol", "fire_alarm_symbol");
}
void TForm_Quorvik::DrawingTemplateOnClickEvent() {
  libraryNotice(*this, "a drawing template", "drawing_template");
}

// Items are found by name at run time, so renaming a menu item means changing its string here too.
// The handlers capture this, so the form must outlive them.
void TForm_Quorvik::bindWizardCommands() {
  TRACE("TForm_Quorvik::bindWizardCommands");
  menuitem("AutomaticContourOffseting1")->OnClick = guarded([this] { AutoContOffsetClick(); });
  // The item names do not follow the commands: Text2 opens the text wizard and Text1 the leader
  // wizard.
  menuitem("Text2")->OnClick = guarded([this] { TextOnClickEvent(); });
  menuitem("Text1")->OnClick = guarded([this] { LeaderOnClickEvent(); });
  menuitem("Hatch1")->OnClick = guarded([this] { HatchOnClickEvent(); });
  menuitem("Fillet1")->OnClick = guarded([this] { FilletOnClickEvent(); });
  menuitem("Elipse1")->OnClick = guarded([this] { EllipseOnClickEvent(); });
  menuitem("Rectangle1")->OnClick = guarded([this] { SquareRectOnClickEvent(); });
  menuitem("CalculateArea1")->OnClick = guarded([this] { CalculateAreaOnClickEvent(); });
  menuitem("ElectricalSymbol1")->OnClick = guarded([this] { ElecSymbOnClickEvent(); });
  menuitem("MechanicalSymbol1")->OnClick = guarded([this] { MechSymbOnClickEvent(); });
  menuitem("DraftingSymbol1")->OnClick = guarded([this] { DraftingSymbOnClickEvent(); });
  menuitem("FireAlarmSymbol1")->OnClick = guarded([this] { FireAlarmSymbolOnClickEvent(); });
  menuitem("DrawingTemplate1")->OnClick = guarded([this] { DrawingTemplateOnClickEvent(); });
}
