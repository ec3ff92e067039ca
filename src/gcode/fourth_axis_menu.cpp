// The 4th Axis Control menu: enables the A axis, chooses angle or position
// input, and the fixed-angle or tracking mode with the value prompt.
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "dialogs/input_parameter.h"
#include "geometry/convcl.h"
#include "platform/ui.h"

namespace {
// Inches per centimetre. The axis lengths are held in centimetres and scaled only for display, so
// 2.54 shows as 1 inch.
constexpr double INCH = 0.39370078740157477;

void axisMessage(const std::string& text) { ui().MessageBox(text, "Warning !", MB_OK); }

// The prompt form is created on first use and then shared, so texts, colours and enabled states
// left by one opening are still there at the next; each opener has to set the fields it depends
// on.
TForm_InputParameter* prompt() {
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  return Form_InputParameter;
}

// The value prompt serves the fourth axis only while no other command holds it.
void clearPromptRouting(TForm_Quorvik* f) {
  // These flags live on the main form, not on the prompt, so they have to be cleared before the
  // prompt is shown.
  f->inputworkenter = f->inputdrillenter = f->inputdepthenter = 0;
  f->scalesel = f->protrusion = f->rotateseg = f->copyseg = 0;
}

// One format serves both the menu captions and the prompt fields, so a value reads the same in
// either place.
std::string num(double v) { return FloatToStrF(v, 10, 5); }

// Exactly one item ends up checked for modes 0 to 2; a value outside that range would uncheck all
// three.
void checkModes(TForm_Quorvik* f, int mode) {
  f->menuitem("FixedAngle1")->SetChecked(mode == 0);
  f->menuitem("AngleTrackXAxis1")->SetChecked(mode == 1);
  f->menuitem("AngleTrackYAxis1")->SetChecked(mode == 2);
}

// The items that are shown and hidden together with the fourth axis; the enabling item itself is
// not among them and stays reachable.
const char* const MODEITEMS[5] = {"Rotary1", "Linear1", "FixedAngle1", "AngleTrackXAxis1", "AngleTrackYAxis1"};
}  // namespace

// Builds the caption from the stored range, so it has to be called again after a value or the unit
// changes. Only the two input positions and the diameter are scaled by k; the output values are
// written as degrees in either unit system.
std::string TForm_Quorvik::axis4trackcaptionfunc(bool trackx) {
  TRACE("TForm_Quorvik::axis4trackcaptionfunc");
  const bool metric = conv.metric != 0;
  const double k = metric ? 1.0 : INCH;
  const std::string u = metric ? "cm" : "in";
  const std::string axis = trackx ? "X" : "Y";
  return "4th Axis Angle Track " + axis + "-Axis (" + axis + "ini=" + num(axis4initialinput * k) + u + ", " + axis +
         "fin=" + num(axis4finalinput * k) + u + ", Aini=" + num(axis4initialoutput) +
         "deg, Afin=" + num(axis4finaloutput) + "deg, Diam=" + num(axis4referencediameter * k) + u + ")";
}

// Toggles the axis. Disabling changes only axis4enabled and the menu, leaving mode, angles and
// ranges as they are, so enabling again brings back the earlier choice. The milling export copies
// axis4enabled and axis4mode when it builds its dialect, so a change here reaches the next G-code
// made.
void TForm_Quorvik::Enable4thAxisOnClickEvent(TComponent*) {
  if (axis4enabled == 1) {
    axis4enabled = 0;
    menuitem("Enable4thAxis1")->SetChecked(false);
    for (const char* name : MODEITEMS) menuitem(name)->SetVisible(false);
    axisMessage(
        "The 4th Axis has been disabled!\ng-code will be generated for the x-y-z axis.\nThe 4th axis will be "
        "stationary.\nTo re-enable the 4th axis, click this menu item again.");
    return;
  }
  axis4enabled = 1;
  menuitem("Enable4thAxis1")->SetChecked(true);
  for (const char* name : MODEITEMS) menuitem(name)->SetVisible(true);
  axisMessage(
      "The 4th Axis been enabled!\ng-code will be generated for the x-y-z axis and for the a-axis.\nThe 4th axis "
      "will move; depending on the setting you have selected.\nTo select how the 4th axis move, go back to the [4th "
      "Axis Control].\nTo disable the 4th axis, click this menu item again.");
  // The captions carry numbers, so they are rebuilt here from the current settings rather than
  // trusted to be up to date.
  menuitem("FixedAngle1")
      ->SetCaption("Fixed Angle (4th Axis will rotate to an initial angle=" + num(axis4initialangle) +
                   " deg. and remain fixed)");
  menuitem("Rotary1")->SetChecked(axis4angular == 1);
  menuitem("Linear1")->SetChecked(axis4angular == 0);
  // The range test leaves the check marks untouched for an unknown mode instead of clearing all of
  // them.
  if (axis4mode >= 0 && axis4mode <= 2) checkModes(this, axis4mode);
  // Only the active tracking mode gets its range in the caption; both modes share the same stored
  // range, and the other item keeps its text.
  if (axis4mode == 1) menuitem("AngleTrackXAxis1")->SetCaption(axis4trackcaptionfunc(true));
  if (axis4mode == 2) menuitem("AngleTrackYAxis1")->SetCaption(axis4trackcaptionfunc(false));
}

// Records that the output is given as angles. The prompt is not opened here: openTrackingPrompt
// reads axis4angular when it next picks labels and decides whether the diameter can be entered.
void TForm_Quorvik::Rotary4thAxisOnClickEvent(TComponent*) {
  axis4angular = 1;
  menuitem("Rotary1")->SetChecked(true);
  menuitem("Linear1")->SetChecked(false);
  axisMessage(
      "The 4th Axis motion is defined in degrees.\nIn order to control the 4th Axis, its range of motion must be "
      "defined.\nThe values entered are in degrees.\nThe diameter of the part is not required !");
}

// The counterpart of the rotary choice: with axis4angular at 0 the tracking prompt asks for axis
// positions as lengths and leaves the diameter field enabled.
void TForm_Quorvik::Linear4thAxisOnClickEvent(TComponent*) {
  axis4angular = 0;
  menuitem("Rotary1")->SetChecked(false);
  menuitem("Linear1")->SetChecked(true);
  const std::string u = conv.metric ? "cm" : "inch";
  axisMessage("The 4th Axis motion is defined in " + u +
              ".\nIn order to control the 4th Axis, its range of motion must be defined.\nThe values entered are "
              "in " +
              u + ".\nThe diameter of the part is required !");
}

// Switches to mode 0 and opens the shared prompt for a single value. The mode changes before the
// prompt opens, and the entered angle is not read here.
void TForm_Quorvik::FixedAngle4thAxisOnClickEvent(TComponent*) {
  TRACE("TForm_Quorvik::FixedAngle4thAxisOnClickEvent");
  axis4mode = 0;
  checkModes(this, 0);
  clearPromptRouting(this);
  TForm_InputParameter* p = prompt();
  p->Edit_X2->SetText("");
  // Only one angle is needed, so the second field is emptied, disabled and greyed;
  // openTrackingPrompt has to undo this.
  p->Edit_X2->SetEnabled(false);
  p->Edit_X2->SetColor(clInactiveCaption);
  p->Label2->SetCaption("");
  p->Edit_X1->SetText(num(axis4initialangle));
  p->Label1->SetCaption("A-Axis Ang.  (deg):");
  p->showPrompt();
}

namespace {
// Common path of both tracking commands: set the mode, restore the shared fields, explain the
// mode, then label and fill the prompt. The unit and axis4angular together select one of four
// label sets, while trackx only changes the mode number, the axis letter and the message.
void openTrackingPrompt(TForm_Quorvik* f, bool trackx) {
  f->axis4mode = trackx ? 1 : 2;
  checkModes(f, f->axis4mode);
  TForm_InputParameter* p = prompt();
  // Undoes what an earlier opening left behind: the fixed-angle prompt disables and greys the
  // second field, and an angular one disables the fifth.
  for (TEdit* e : {p->Edit_X2, p->Edit_X3, p->Edit_X4, p->Edit_X5}) {
    e->SetEnabled(true);
    e->SetColor(clWindow);
  }
  clearPromptRouting(f);
  if (trackx)
    axisMessage(
        "When the 4th Axis track the x-axis, the motion of the 4th Axis is geared to the x-position. In this mode "
        "the cnc x-axis do not physically move ! The part is placed on the cnc bed along the y-axis. The g-code "
        "will be generated such that any motion that should have been on the x-axis is transformed into a rotation "
        "on the 4th Axis. This allows the creation of part of revolution using the xy-plane. The range of motion in "
        "the x-axis is tied to the range of rotation on the 4th Axis. The 4th Axis initial angle is the angle "
        "defined in the 'Fixed Angle' setting above. By default the initial angle is 0.0 degree, but it can be set "
        "to any value between 0.0 degree and 360.0 degrees. The 4th Axis will always rotate to the initial angle "
        "first and then the z-axis will moved to clearance height, then in the material to the specified deep of "
        "cut, finally the 4th Axis will rotate in proportion to the x-position. The y-axis will move according to "
        "what is specified.");
  else
    axisMessage(
        "When the 4th Axis track the y-axis, the motion of the 4th Axis is geared to the y-position. In this mode "
        "the cnc y-axis do not physically move ! The part is placed on the cnc bed along the x-axis. The g-code "
        "will be generated such that any motion that should have been on the y-axis is transformed into a rotation "
        "on the 4th Axis. This allows the creation of part of revolution using the xy-plane. The range of motion in "
        "the y-axis is tied to the range of rotation on the 4th Axis. The 4th Axis initial angle is the angle "
        "defined in the 'Fixed Angle' setting above. By default the initial angle is 0.0 degree, but it can be set "
        "to any values between 0.0 degree and 360.0 degrees. The 4th Axis will always rotate to the initial angle "
        "first and then the z-axis will move to clearance height, then in the material to the specified deep of "
        "cut, finally the 4th Axis will rotate in proportion to the y-position. The x-axis will move according to "
        "what is specified.");
  const bool metric = conv.metric != 0;
  const bool angles = f->axis4angular == 1;
  const std::string a = trackx ? "X" : "Y";
  // Entries start empty, and the angular branches leave the fifth that way, which blanks the
  // diameter label.
  std::string l[5];
  if (angles && metric) {
    l[0] = "Initial " + a + " Work Pos. (cm):";
    l[1] = "Final " + a + " Work Pos.  (cm):";
    l[2] = "Initial A-Axis Ang. (deg):";
    l[3] = "Final A-Axis Ang.  (deg):";
  } else if (angles) {
    l[0] = "Initial " + a + " Work Pos. (in):";
    l[1] = "Final " + a + " Work Pos.   (in):";
    l[2] = "Initial A-Axis Ang.(deg):";
    l[3] = "Final A-Axis Ang.  (deg):";
  } else if (metric) {
    l[0] = "Initial " + a + " Work Pos. (cm):";
    l[1] = "Final " + a + " Work Pos.   (cm):";
    l[2] = "Initial A-Axis Pos. (cm):";
    l[3] = "Final A-Axis Pos.   (cm):";
    l[4] = "Diameter            (cm):";
  } else {
    l[0] = "Initial " + a + " Work Pos. (in):";
    l[1] = "Final " + a + " Work Pos.   (in):";
    l[2] = "Initial A-Axis Ang. (in):";
    l[3] = "Final A-Axis Ang.   (in):";
    l[4] = "Diameter            (in):";
  }
  // All five captions are written, empty ones included, so no text from an earlier use of the
  // prompt remains.
  TLabel* labels[5] = {p->Label1, p->Label2, p->Label3, p->Label4, p->Label5};
  for (int i = 0; i < 5; ++i) labels[i]->SetCaption(l[i]);
  // The same scaling as in the menu caption: a stored 5.08 cm fills the field with 2 when inches
  // are set.
  const double k = metric ? 1.0 : INCH;
  p->Edit_X1->SetText(num(f->axis4initialinput * k));
  p->Edit_X2->SetText(num(f->axis4finalinput * k));
  // Not multiplied by k, because these two are angles; the linear case below empties them again.
  p->Edit_X3->SetText(num(f->axis4initialoutput));
  p->Edit_X4->SetText(num(f->axis4finaloutput));
  p->Edit_X5->SetText(num(f->axis4referencediameter * k));
  // Degrees need no diameter, so the field shows the stored value but cannot be edited.
  if (angles) {
    p->Edit_X5->SetEnabled(false);
  } else {
    // The labels now ask for lengths, so the stored angles must not appear under them; both fields
    // start empty.
    p->Edit_X3->SetText("");
    p->Edit_X4->SetText("");
  }
  // Comes last, once labels, values and enabled states are all in place.
  p->showPrompt();
}
}  // namespace

void TForm_Quorvik::AngleTrackX4thAxisOnClickEvent(TComponent*) {
  TRACE("TForm_Quorvik::AngleTrackX4thAxisOnClickEvent");
  openTrackingPrompt(this, true);
}

void TForm_Quorvik::AngleTrackY4thAxisOnClickEvent(TComponent*) {
  TRACE("TForm_Quorvik::AngleTrackY4thAxisOnClickEvent");
  openTrackingPrompt(this, false);
}
