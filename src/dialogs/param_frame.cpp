/*
 * Carries typed entries from edit text to checked coordinates and passes control between a dialog
 * and the main form. Failures of single edits are gathered in one flag that is tested after the
 * last edit is read. Apart from loadDialogIcon, which tests for it, the routines that use the main
 * form need it to exist already.
 */
#include "dialogs/param_frame.h"

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "commands/modes.h"
#include "platform/graphics.h"
#include "platform/guarded.h"
#include "platform/system.h"
#include "platform/ui.h"

void readParamEdit(TEdit* edit, std::string& buffer, double& value, bool& invalid) {
  TRACE("readParamEdit");
  buffer = edit->Text();
  if (buffer.empty()) {
    invalid = true;
    return;
  }
  // The flag is only ever raised here, so the caller must start it at false. After an empty first
  // edit, a second one holding "abc" is not converted and raises nothing; in the other order "abc"
  // raises.
  if (!invalid) value = StrToFloat(buffer);
}

void setEditGroup(std::initializer_list<TEdit*> group, bool active) {
  TRACE("setEditGroup");
  for (TEdit* e : group) {
    e->SetEnabled(active);
    e->SetColor(active ? clWindow : clBtnFace);
  }
  // The focus goes to the first edit listed, so the order of the list matters. It is set after the
  // loop because a disabled edit cannot take it.
  if (active && group.size() > 0) (*group.begin())->SetFocus();
}

void giveControlBack(TForm* dialog) {
  TRACE("giveControlBack");
  dialog->Hide();
  Form_Quorvik->SetContentEnabled(true);
  Form_Quorvik->BringToFront();
}

void armMouseEntry(byte ModeFlags::*own, int tipentry) {
  TRACE("armMouseEntry");
  TForm_Quorvik& f = *Form_Quorvik;
  clearModeSet(f, own);
  // Set after the clearing, so the chosen flag ends at 1 whatever the clearing did to it.
  f.*own = 1;
  f.oriset = 0;
  f.pt2set = 0;
  f.StaticText4->SetCaption(MessageTable[tipentry]);
}

void paramWarning(int textentry, int captionentry) {
  TRACE("paramWarning");
  ui().MessageBox(MessageTable[textentry], MessageTable[captionentry], MB_OK);
  refocus = 1;
}

double newObjectDepth() {
  TRACE("newObjectDepth");
  return Form_Quorvik->keepout ? KEEPOUTDEPTH : Form_Quorvik->depthofcut;
}


void loadDialogIcon(TForm* dialog) {
  TRACE("loadDialogIcon");
  TBitmap icon;
  icon.LoadFromFile(Form_Quorvik && !Form_Quorvik->installfolder.empty()
                        ? joinPath(Form_Quorvik->installfolder, "qvlogo.ico")
                        : std::string("qvlogo.ico"));
  dialog->SetIcon(icon);
}

bool readThreeWorkPoints(std::initializer_list<TEdit*> xs, std::initializer_list<TEdit*> ys, std::string& buffer,
                         double x[3], double y[3]) {
  TForm_Quorvik& f = *Form_Quorvik;
  bool invalid = false;
  TEdit* const* ex = xs.begin();
  TEdit* const* ey = ys.begin();
  for (int i = 0; i < 3; ++i) {
    readParamEdit(ex[i], buffer, x[i], invalid);
    readParamEdit(ey[i], buffer, y[i], invalid);
  }
  // Leaves before the conversion, as some values were never read.
  if (invalid) return false;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    x[i] = f.usertoaxisxdfunc(x[i]);
    y[i] = f.usertoaxisydfunc(y[i]);
    // The limits belong to the work frame, so they are tested after the conversion, and the edges
    // count as inside: with a width of 30, both 0 and 30 pass and 30.01 does not. On a false
    // result x and y may already hold converted values.
    if (x[i] < 0 || x[i] > f.workareawidth || y[i] < 0 || y[i] > f.workareaheight) inside = false;
  }
  return inside;
}

void placeLabelledEdits(TControl* parent, std::initializer_list<LabelledEdit> rows, const LabelledEditColumns& at) {
  int top = at.top;
  for (const LabelledEdit& r : rows) {
    *r.label = new TLabel(parent, r.lname, r.caption);
    (*r.label)->SetBounds(at.labelleft, top + 2, at.labelwidth, 16);
    *r.edit = new TEdit(parent, r.ename, r.text);
    (*r.edit)->SetBounds(at.editleft, top, at.editwidth, 21);
    // With top 12 and step 30 the edits start at 12, 42 and 72, their labels at 14, 44 and 74.
    top += at.step;
  }
}
