/*
 * Places a single point, typed in or picked with the mouse. Continue and Enter first give control
 * back to the main form, then either arm the mouse mode or read the two edits. A typed point is
 * converted to the work frame, checked against the work area, converted again to machine
 * coordinates, and only then stored and drawn. The clicks on the check box flip usemouse, which
 * decides between the two ways.
 */
#include "dialogs/point_parameters.h"

#include "app/cadobject.h"
#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "dialogs/param_frame.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"

FormOnDemand<TForm_PointParameters> Form_PointParameters;
PointParametersAttributeClass pointparametersattribute;

TForm_PointParameters::TForm_PointParameters() : TForm("Form_PointParameters", false) {
  TRACE("TForm_PointParameters::TForm_PointParameters");
  SetCaption("Point Parameters");
  SetBounds(0, 0, 330, 160);
  ChkBox_UseMouse = new TCheckBox(this, "ChkBox_UseMouse", "Use Mouse");
  ChkBox_UseMouse->SetBounds(8, 8, 120, 17);
  Lbl_X = new TLabel(this, "Lbl_X", "X(cm):");
  Lbl_X->SetBounds(90, 34, 80, 13);
  Lbl_Y = new TLabel(this, "Lbl_Y", "Y(cm):");
  Lbl_Y->SetBounds(200, 34, 80, 13);
  Lbl_Point1 = new TLabel(this, "Lbl_Point1", "Point");
  Lbl_Point1->SetBounds(16, 52, 60, 13);
  Edit_X1 = new TEdit(this, "Edit_X1");
  Edit_X1->SetBounds(90, 50, 90, 21);
  Edit_Y1 = new TEdit(this, "Edit_Y1");
  Edit_Y1->SetBounds(200, 50, 90, 21);
  Butn_Continue = new TButton(this, "Butn_Continue", "Continue");
  Butn_Continue->SetBounds(200, 82, 100, 25);
  Label1 = new TLabel(this, "Label1", "Note : Click to clear input fields.");
  Label1->SetBounds(8, 118, 300, 13);

  usemouse = 0;
  loadDialogIcon(this);
  ChkBox_UseMouse->OnClick = guarded([this] { ChkBox_UseMouseClickEvent(); });
  Butn_Continue->OnClick = guarded([this] { Butn_ContinueClickEvent(); });
  OnKeyDown = guarded([this](int key, TShiftState) { EnterKeyPress(key); });
  OnClose = guarded([this] { CloseWindowClicked(); });
  OnClick = guarded([this] { ClickEvent(); });
  for (TLabel* l : {Lbl_Point1, Lbl_X, Lbl_Y, Label1}) l->OnClick = guarded([this] { ClickEvent(); });
}

// Adds the keyboard focus to the shared hand-back, so that the next keys go to the main form and
// not to the hidden dialog. Each way out of the dialog in this class passes through here.
void TForm_PointParameters::giveBack() {
  TRACE("TForm_PointParameters::giveBack");
  giveControlBack(this);
  Form_Quorvik->SetFocus();
}

void TForm_PointParameters::ChkBox_UseMouseClickEvent() {
  TRACE("TForm_PointParameters::ChkBox_UseMouseClickEvent");
  usemouse = usemouse ? 0 : 1;
  setEditGroup({Edit_X1, Edit_Y1}, usemouse == 0);
}

void TForm_PointParameters::Butn_ContinueClickEvent() {
  TRACE("TForm_PointParameters::Butn_ContinueClickEvent");
  Butn_ContinueClickEventfunc();
}

void TForm_PointParameters::EnterKeyPress(int key) {
  TRACE("TForm_PointParameters::EnterKeyPress");
  if (key == VK_RETURN) Butn_ContinueClickEventfunc();
  if (key == VK_ESCAPE) giveBack();
}

void TForm_PointParameters::CloseWindowClicked() {
  TRACE("TForm_PointParameters::CloseWindowClicked");
  giveBack();
}

void TForm_PointParameters::ClickEvent() {
  TRACE("TForm_PointParameters::ClickEvent");
  Edit_X1->SetText("");
  Edit_Y1->SetText("");
  // With the box ticked the edits are disabled, so none of them is given the focus.
  if (!ChkBox_UseMouse->Checked()) Edit_X1->SetFocus();
}

void TForm_PointParameters::Butn_ContinueClickEventfunc() {
  TRACE("TForm_PointParameters::Butn_ContinueClickEventfunc");
  giveBack();
  TForm_Quorvik& f = *Form_Quorvik;
  if (usemouse) {
    armMouseEntry(&ModeFlags::drawpoint, 182);
    return;
  }
  bool invalid = false;
  double x = 0, y = 0;
  readParamEdit(Edit_X1, text_, x, invalid);
  readParamEdit(Edit_Y1, text_, y, invalid);
  // The conversion runs even after an empty edit, on the starting 0 or on whatever was read. That
  // does no harm to the result, because the test below refuses an invalid entry whatever the
  // coordinates are.
  x = f.usertoaxisxdfunc(x);
  y = f.usertoaxisydfunc(y);
  // Points on the border are accepted: in a work area 20 high, y = 20 passes and y = 20.5 brings
  // the warning.
  if (invalid || x < 0 || x > f.workareawidth || y < 0 || y > f.workareaheight) {
    paramWarning(244, 245);
    return;
  }
  DoubleObject rec;
  rec.x1 = x;
  rec.y1 = y;
  rec.kind = KindPoint;
  // The machine coordinates are taken from machobj below, not from rec, so this call must come
  // before the object is filled, with no other conversion in between.
  conv.UserToMachine(rec);
  CadObject obj = emptyobject;
  // A point has no extent, so both ends of the object get the same coordinates.
  obj.x1 = obj.x2 = machobj.x1;
  obj.y1 = obj.y2 = machobj.y1;
  obj.kind = KindPoint;
  obj.diameter = f.drilldiameter;
  obj.depth = f.depthofcut;  // keep-out mode is not applied to points
  // For a point the attribute number carries the main form's current tap number.
  obj.attrnum = f.tapnumber;
  // A refused object ends the entry here, so nothing is drawn that is not in the store.
  if (!appendObject(obj)) return;
  drawobject.Point(machobj);
  drawobject.Undo();
}

// Also puts the focus into Edit_X1; usemouse and the check box stay as they are.
void PointParametersAttributeClass::PointEntryActive() {
  TRACE("PointParametersAttributeClass::PointEntryActive");
  setEditGroup({Form_PointParameters->Edit_X1, Form_PointParameters->Edit_Y1}, true);
}
void PointParametersAttributeClass::PointEntryInactive() {
  TRACE("PointParametersAttributeClass::PointEntryInactive");
  setEditGroup({Form_PointParameters->Edit_X1, Form_PointParameters->Edit_Y1}, false);
}
