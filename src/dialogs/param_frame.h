#pragma once
// What the four parameter dialogs share: reading edits, switching edit
// groups, giving control back to the main form, arming mouse entry and the
// warning box.
#include <initializer_list>
#include <string>

#include "app/form_state.h"
#include "platform/controls.h"

// Reads one edit into `value`. An empty text makes the entry invalid; once
// the entry is invalid nothing further is converted. A text that is not a
// number raises the conversion error.
void readParamEdit(TEdit* edit, std::string& buffer, double& value, bool& invalid);

// Reads the three typed points of an arc or parabola and converts them to
// the work frame. False when one is empty or lies outside the work area.
bool readThreeWorkPoints(std::initializer_list<TEdit*> xs, std::initializer_list<TEdit*> ys, std::string& buffer,
                         double x[3], double y[3]);

// Enables (window colour) or disables (button-face colour) every edit.
void setEditGroup(std::initializer_list<TEdit*> group, bool active);

// Hides the dialog, enables the main form and brings it to the front.
void giveControlBack(TForm* dialog);

// Sets `own` and clears every other drawing/editing flag plus the stage
// flags, then writes the tip (a MessageTable entry) into the tip line.
void armMouseEntry(byte ModeFlags::*own, int tipentry);

// The warning box of a refused entry; sets refocus.
void paramWarning(int textentry, int captionentry);

// The depth a new line or arc gets: the keep-out depth in keep-out mode.
double newObjectDepth();

// Sets the dialog's icon from the install folder (the current folder when
// none is known); a missing file raises the file error.
void loadDialogIcon(TForm* dialog);

// One caption-and-edit row of a dialog: the members to fill, their design
// names, the caption and the edit's first text.
struct LabelledEdit {
  TLabel** label;
  const char* lname;
  const char* caption;
  TEdit** edit;
  const char* ename;
  const char* text;
};
// Where the rows go: the first row's top, the label's and the edit's left
// and width, and the step from one row to the next.
struct LabelledEditColumns {
  int top, labelleft, labelwidth, editleft, editwidth, step;
};
// Makes the rows on `parent` one under the other, each label 2 pixels below
// its edit's top so the texts line up.
void placeLabelledEdits(TControl* parent, std::initializer_list<LabelledEdit> rows, const LabelledEditColumns& at);

inline constexpr double PARAM_PI = 3.14159265359;
