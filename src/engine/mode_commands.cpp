// The menu commands that arm a mode of the click engine: Erase, the Edit
// and Machine commands, Select Segment / Window, Show Rout, Refresh and the
// Option toggles. Each ends the running command through the escape
// routine, sets its own flags and shows its first prompt; the clicks that
// follow are the click engine's.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "commands/modes.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "dialogs/input_parameter.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"
#include "platform/ui.h"
#include "toolpath/pocket_form.h"

namespace {
using M = ModeFlags;
// Character code of the Escape key; passed to EscKeyPressfunc, it ends the running command.
constexpr uint16_t ESC = 27;

// The entry indexes MessageTable unchecked, so a caller that may have no prompt to show holds -1
// and tests for it before calling.
void tip(TForm_Quorvik& f, int entry) { f.StaticText4->SetCaption(MessageTable[entry]); }

// fullredraw is up just for this one update and is 0 afterwards, whatever it was before.
void repaint(TForm_Quorvik& f) {
  f.fullredraw = 1;
  attribute.UpdateFillExtArea();
  f.fullredraw = 0;
}

// Toggles a menu item's check mark and returns the new state.
bool toggle(TForm_Quorvik& f, const char* item) {
  // The name must be that of an existing menu item, as the pointer is used unchecked.
  TMenuItem* m = f.menuitem(item);
  m->SetChecked(!m->Checked());
  return m->Checked();
}

// Tells the user that smoothedges is off; the calling command goes on either way.
void smoothEdgesNotice(TForm_Quorvik& f) {
  if (f.smoothedges) return;
  ui().Beep();
  ui().ShowMessage(MessageTable[260]);
  refocus = 1;
}

// Both numbers are MessageTable entries, the text first and the box's caption second.
void notice(int text, int caption) {
  ui().MessageBox(MessageTable[text], MessageTable[caption], MB_OK);
  refocus = 1;
}

// Escape already ran: the whole mode set cleared, the command's own flags set.
void arm(TForm_Quorvik& f, std::initializer_list<ModeFlag> own) {
  // Clearing comes first, or it would wipe the flags just raised. Each ModeFlag is a pointer to a
  // member: arm(f, {&M::eraserout}) ends by setting f.eraserout to 1.
  clearModeSet(f);
  for (ModeFlag m : own) f.*m = 1;
}

// The form is made on first use and then shared by the factor and translation prompts. It keeps
// the captions, texts and colours of its last use, so each caller must set the ones it depends on.
TForm_InputParameter* prompt() {
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  return Form_InputParameter;
}

// The one-value prompt for a factor in percent (Scale, Protrusion).
void askFactor(TForm_Quorvik& f) {
  tip(f, 155);
  TForm_InputParameter* p = prompt();
  p->Edit_X2->SetText("");
  // One value is wanted, so the second box is locked and greyed. InputTranslation1Click, which
  // needs both, has to enable it again.
  p->Edit_X2->SetEnabled(false);
  p->Edit_X2->SetColor(clInactiveCaption);
  p->Edit_X1->SetText("");
  p->Edit_X2->SetText("");
  p->Label1->SetCaption(f.languageselection == 1 ? "Facteur(%):" : "Factor(%):");
  p->Label2->SetCaption("");
  p->showPrompt();
}
}  // namespace

void TForm_Quorvik::EraseSegmentClickEvent() {
  TRACE("TForm_Quorvik::EraseSegmentClickEvent");
  // winchk is 1 while objects are picked by window and 0 while they are picked one by one; it
  // chooses between the two prompts, here 124 for the window and 125 for single segments.
  startCommand(*this, true, {&M::eraseseg}, MessageTable[winchk ? 124 : 125]);
}

void TForm_Quorvik::Copy1Click() {
  TRACE("TForm_Quorvik::Copy1Click");
  startCommand(*this, true, {&M::copyseg}, MessageTable[winchk ? 141 : 142]);
}

void TForm_Quorvik::Mirror1Click() {
  TRACE("TForm_Quorvik::Mirror1Click");
  startCommand(*this, false, {&M::mirrorseg}, MessageTable[winchk ? 143 : 144]);
}

void TForm_Quorvik::Break1Click() {
  TRACE("TForm_Quorvik::Break1Click");
  // Break has one prompt for both ways of picking, so winchk is not asked.
  startCommand(*this, true, {&M::breakseg}, MessageTable[145]);
}

void TForm_Quorvik::Rotate1Click() {
  TRACE("TForm_Quorvik::Rotate1Click");
  startCommand(*this, false, {&M::rotateseg}, MessageTable[winchk ? 146 : 147]);
}

void TForm_Quorvik::Attributes1Click() {
  TRACE("TForm_Quorvik::Attributes1Click");
  // The same two entries that Window1Click and Segment1Click show for modify, so switching the way
  // of picking keeps the wording.
  startCommand(*this, false, {&M::modify}, MessageTable[winchk ? 171 : 183]);
}

void TForm_Quorvik::Routs1Click() {
  TRACE("TForm_Quorvik::Routs1Click");
  EscKeyPressfunc(ESC);
  // Hidden rout elements bring a notice but do not stop the command.
  if (!showrout) notice(254, 255);
  arm(*this, {&M::eraserout});
  tip(*this, winchk ? 173 : 170);
}

void TForm_Quorvik::Rout1Click() {
  TRACE("TForm_Quorvik::Rout1Click");
  TMenuItem* item = menuitem("Rout1");
  // Tag holds the on/off state and the check mark follows it. Any value other than 1 counts as
  // off, so 0 becomes 1 and 1 becomes 0.
  item->Tag = item->Tag == 1 ? 0 : 1;
  item->SetChecked(item->Tag == 1);
  EscKeyPressfunc(ESC);
  smoothEdgesNotice(*this);
  if (!showrout) notice(252, 253);
  arm(*this, {&M::routprof});
  tip(*this, 148);
}

void TForm_Quorvik::RoutSemiAutoClick() {
  TRACE("TForm_Quorvik::RoutSemiAutoClick");
  EscKeyPressfunc(ESC);
  smoothEdgesNotice(*this);
  // Both notices belong to the first use: once hintsemiauto is 1, hidden rout elements are no
  // longer mentioned here either.
  if (!hintsemiauto) {
    if (!showrout) notice(460, 461);
    notice(499, 500);
    hintsemiauto = 1;
  }
  arm(*this, {&M::routprofsemiauto});
  tip(*this, winchk ? 153 : 154);
}

void TForm_Quorvik::ScaleClick() {
  TRACE("TForm_Quorvik::ScaleClick");
  EscKeyPressfunc(ESC);
  arm(*this, {&M::scalesel});
  askFactor(*this);
}

void TForm_Quorvik::Protrusion1Click() {
  TRACE("TForm_Quorvik::Protrusion1Click");
  EscKeyPressfunc(ESC);
  smoothEdgesNotice(*this);
  ui().MessageBox(MessageTable[539], MessageTable[540], MB_OK);
  // With copyseg up, the line-point blocks record the click in clickpointx and clickpointy and
  // make no Line.
  arm(*this, {&M::protrusion, &M::copyseg, &M::drawline});
  // The first-point blocks of a line raise oriset once their point is placed; raised here, it
  // marks that point as already taken.
  oriset = 1;
  // Object indices start at 0, so -1 names no object.
  copyobj = -1;
  askFactor(*this);
}

void TForm_Quorvik::Segment1Click() {
  TRACE("TForm_Quorvik::Segment1Click");
  // Already picking by segment: the running command is left alone.
  if (!winchk) return;
  winchk = 0;
  EscKeyPressfunc(ESC);
  // The flags are read after the escape routine, so the prompt belongs to a mode still armed at
  // that point. The first match wins; an automatic offset or a protrusion keeps its own tip.
  if (!offsetauto && !protrusion) {
    int entry = -1;
    if (eraseseg) entry = 126;
    else if (copyseg) entry = 127;
    else if (mirrorseg) entry = 128;
    else if (rotateseg) entry = 129;
    else if (routprofsemiauto) entry = 130;
    else if (scalesel) entry = 131;
    else if (breakseg) entry = 133;
    else if (modify) entry = 183;
    else if (eraserout) entry = 170;
    if (entry >= 0) tip(*this, entry);
  }
  if (!menuitem("Segment1")->Checked()) {
    menuitem("Segment1")->SetChecked(true);
    menuitem("Window1")->SetChecked(false);
  }
}

void TForm_Quorvik::Window1Click() {
  TRACE("TForm_Quorvik::Window1Click");
  if (winchk) return;
  winchk = 1;
  EscKeyPressfunc(ESC);
  if (!offsetauto && !protrusion) {
    // breakseg has no window prompt: entry stays -1 and the tip is left as it is.
    int entry = -1;
    if (eraseseg) entry = 134;
    else if (copyseg) entry = 135;
    else if (mirrorseg) entry = 136;
    else if (routprofsemiauto) entry = 137;
    else if (scalesel) entry = 138;
    else if (rotateseg) entry = 139;
    else if (modify) entry = 171;
    else if (eraserout) entry = 173;
    if (entry >= 0) tip(*this, entry);
  }
  if (!menuitem("Window1")->Checked()) {
    menuitem("Window1")->SetChecked(true);
    menuitem("Segment1")->SetChecked(false);
  }
}

void TForm_Quorvik::RoutElements1Click() {
  TRACE("TForm_Quorvik::RoutElements1Click");
  showrout = showrout ? 0 : 1;
  menuitem("RoutElements1")->SetChecked(showrout != 0);
  // The arrows go off whether the rout elements were just shown or hidden, flag and check mark
  // together.
  menuitem("ShowRoutArrow1")->SetChecked(false);
  showroutarrow = 0;
  repaint(*this);
}

void TForm_Quorvik::Refresh2Click() {
  TRACE("TForm_Quorvik::Refresh2Click");
  TControl* status[] = {StaticText2, StaticText3, StaticText4, StaticText5, Shape1, Shape2};
  // Remembers whether the button was showing before it is hidden, so that a button already hidden,
  // or not there at all, is not brought up afterwards.
  const bool companion = BitBtn1 && BitBtn1->Visible();
  if (tipvisible) {
    for (TControl* c : status) c->SetVisible(false);
    if (companion) BitBtn1->SetVisible(false);
  }
  EscKeyPressfunc(ESC);
  clearModeSet(*this);
  // -1 stands for no marking, so both marked points are dropped before the repaint.
  marking1x = marking1y = marking2x = marking2y = -1;
  mirrorobj = -1;
  if (Form_Pocket) Form_Pocket->PocketOp = -1;
  compute.objectoutcheck();
  repaint(*this);
  if (tipvisible) {
    for (TControl* c : status) c->SetVisible(true);
    if (companion) BitBtn1->SetVisible(true);
  }
  // Comes last, so it replaces any tip the escape routine left.
  tip(*this, 156);
}

void TForm_Quorvik::Duplicate1Click() {
  TRACE("TForm_Quorvik::Duplicate1Click");
  duplicate = toggle(*this, "Duplicate1") ? 1 : 0;
}

void TForm_Quorvik::InputRotation1Click() {
  TRACE("TForm_Quorvik::InputRotation1Click");
  inputrotation = toggle(*this, "InputRotation1") ? 1 : 0;
}

void TForm_Quorvik::KeepOut1Click() {
  TRACE("TForm_Quorvik::KeepOut1Click");
  // While keepout is 1, clickCircularPocket and clickContourPocket refuse the click and ask for
  // this item to be un-selected.
  keepout = toggle(*this, "KeepOut1") ? 1 : 0;
}

void TForm_Quorvik::InputTranslation1Click() {
  TRACE("TForm_Quorvik::InputTranslation1Click");
  inputtranslation = toggle(*this, "InputTranslation1") ? 1 : 0;
  // A copy or merge waiting for its translation switches to typed entry.
  if (!inputtranslation || !oriset || !drawline || !(copysegsel || mergesel)) return;
  tip(*this, 157);
  // Raised for a merge as well, so from here both commands carry copysegsel and pasteseg.
  copysegsel = 1;
  pasteseg = 1;
  TForm_InputParameter* p = prompt();
  // askFactor may have left this box locked and grey.
  p->Edit_X2->SetEnabled(true);
  p->Edit_X2->SetColor(clWindow);
  p->Edit_X1->SetText("");
  p->Edit_X2->SetText("");
  const bool metric = conv.metric != 0;
  p->Label1->SetCaption(metric ? "X(cm):" : "X(in):");
  p->Label2->SetCaption(metric ? "Y(cm):" : "Y(in):");
  p->showPrompt();
  // With oriset and drawline down, the test above fails, so toggling the item again does not
  // reopen the prompt until a point is awaited once more.
  oriset = 0;
  drawline = 0;
}

void TForm_Quorvik::Tangent2pts1Click() {
  TRACE("TForm_Quorvik::Tangent2pts1Click");
  tangent2pts = toggle(*this, "Tangent2pts1") ? 1 : 0;
  // The label may be missing; the option itself is switched all the same.
  if (TLabel* label = Find<TLabel>("Label5")) label->SetCaption(MessageTable[tangent2pts ? 502 : 503]);
  if (!drawspline) return;
  // The prompt follows how far the spline has got. With the option on and both points set, entry
  // 26 needs snapping to objects (snapon without snapgrid); with snapon off, entry stays -1 and
  // the old tip remains.
  int entry = -1;
  if (tangent2pts) {
    if (!oriset && !pt2set) entry = 246;
    else if (oriset && !pt2set) entry = 247;
    else if (oriset && pt2set && snapon && !snapgrid) entry = 26;
  } else {
    if (oriset && pt2set) entry = 159;
    else if (oriset && !pt2set) entry = 28;
    else if (!oriset && !pt2set) entry = 29;
  }
  if (entry >= 0) tip(*this, entry);
}

void TForm_Quorvik::DrawContinuousOnClickEvent() {
  TRACE("TForm_Quorvik::DrawContinuousOnClickEvent");
  // The running command ends before the state flips; no mode is armed here.
  EscKeyPressfunc(ESC);
  TMenuItem* item = menuitem("Continuous1");
  item->Tag = item->Tag == 1 ? 0 : 1;
  item->SetChecked(item->Tag == 1);
}

void TForm_Quorvik::bindModeCommands() {
  TRACE("TForm_Quorvik::bindModeCommands");
  struct Binding {
    const char* item;
    void (TForm_Quorvik::*handler)();
  };
  // Ties menu item names to handlers. Names can mislead: Segment2 starts Erase, while Segment1
  // switches to picking by segment. A new command needs a row here, and its item must exist, as
  // the loop uses the result of menuitem unchecked.
  static constexpr Binding bindings[] = {
      {"Segment2", &TForm_Quorvik::EraseSegmentClickEvent},
      {"Routs1", &TForm_Quorvik::Routs1Click},
      {"Copy1", &TForm_Quorvik::Copy1Click},
      {"Rotate1", &TForm_Quorvik::Rotate1Click},
      {"Mirror1", &TForm_Quorvik::Mirror1Click},
      {"Break1", &TForm_Quorvik::Break1Click},
      {"Scale1", &TForm_Quorvik::ScaleClick},
      {"Protrusion1", &TForm_Quorvik::Protrusion1Click},
      {"Attributes1", &TForm_Quorvik::Attributes1Click},
      {"Segment1", &TForm_Quorvik::Segment1Click},
      {"Window1", &TForm_Quorvik::Window1Click},
      {"RoutElements1", &TForm_Quorvik::RoutElements1Click},
      {"Refresh2", &TForm_Quorvik::Refresh2Click},
      {"Duplicate1", &TForm_Quorvik::Duplicate1Click},
      {"InputRotation1", &TForm_Quorvik::InputRotation1Click},
      {"InputTranslation1", &TForm_Quorvik::InputTranslation1Click},
      {"Tangent2pts1", &TForm_Quorvik::Tangent2pts1Click},
      {"KeepOut1", &TForm_Quorvik::KeepOut1Click},
      {"Continuous1", &TForm_Quorvik::DrawContinuousOnClickEvent},
      {"Rout1", &TForm_Quorvik::Rout1Click},
      {"RoutSemiAutomatic1", &TForm_Quorvik::RoutSemiAutoClick},
  };
  for (const Binding& b : bindings) {
    // Copied so that the lambda holds the member pointer itself. It also holds this, so the form
    // must outlive the menu items' use of it.
    auto handler = b.handler;
    menuitem(b.item)->OnClick = guarded([this, handler] { (this->*handler)(); });
  }
}
