/*
 * Takes three typed points for a parabola, or arms the drawing of one by mouse. Continue and Enter
 * share one path: the dialog is hidden first, then either the mouse mode is armed or the typed
 * points are read, checked and built into the object slot behind the last one. The choice between
 * the two is kept in usemouse, while the parabola's direction is kept on the main form, so it
 * outlives the dialog's own state. A refused entry leaves before the object store is touched.
 */
#include "dialogs/parabolic_parameters.h"

#include "app/cadobject.h"
#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "dialogs/param_frame.h"
#include "display/drawobject.h"
#include "platform/guarded.h"

FormOnDemand<TForm_ParabolicParameters> Form_ParabolicParameters;
ParabolicParametersAttributeClass parabolicparametersattribute;

// The edit rows are 26 pixels apart (50, 76, 102) and each point label sits 2 pixels below the top
// of its edits, so a new row has to keep both distances.
TForm_ParabolicParameters::TForm_ParabolicParameters() : TForm("Form_ParabolicParameters", false) {
  TRACE("TForm_ParabolicParameters::TForm_ParabolicParameters");
  SetCaption("Parabolic Parameters");
  SetBounds(0, 0, 330, 240);
  ChkBox_UseMouse = new TCheckBox(this, "ChkBox_UseMouse", "Use Mouse");
  ChkBox_UseMouse->SetBounds(8, 8, 120, 17);
  CheckBox1HoriPara = new TCheckBox(this, "CheckBox1HoriPara", "Horizontal Parabola");
  CheckBox1HoriPara->SetBounds(140, 8, 170, 17);
  // The point labels end before the edits of their row.
  auto label = [this](const char* name, const char* caption, int x, int y, int width = 80) {
    TLabel* l = new TLabel(this, name, caption);
    l->SetBounds(x, y, width, 13);
    return l;
  };
  auto edit = [this](const char* name, int x, int y) {
    TEdit* e = new TEdit(this, name);
    e->SetBounds(x, y, 90, 21);
    return e;
  };
  Lbl_X = label("Lbl_X", "X (cm):", 90, 34);
  Lbl_Y = label("Lbl_Y", "Y (cm):", 200, 34);
  Lbl_Point1 = label("Lbl_Point1", "Point 1", 16, 52, 70);
  Edit_X1 = edit("Edit_X1", 90, 50);
  Edit_Y1 = edit("Edit_Y1", 200, 50);
  Lbl_Point2 = label("Lbl_Point2", "Point 2", 16, 78, 70);
  Edit_X2 = edit("Edit_X2", 90, 76);
  Edit_Y2 = edit("Edit_Y2", 200, 76);
  Lbl_Point3 = label("Lbl_Point3", "Point 3", 16, 104, 70);
  Edit_X3 = edit("Edit_X3", 90, 102);
  Edit_Y3 = edit("Edit_Y3", 200, 102);
  Butn_Continue = new TButton(this, "Butn_Continue", "Continue");
  Butn_Continue->SetBounds(200, 134, 100, 25);
  Label1 = new TLabel(this, "Label1", "Note : Click to clear input fields.");
  Label1->SetBounds(8, 170, 300, 13);

  usemouse = 0;
  // A missing icon file raises here, before any handler is attached.
  loadDialogIcon(this);
  ChkBox_UseMouse->OnClick = guarded([this] { ChkBox_UseMouseClickEvent(); });
  CheckBox1HoriPara->OnClick = guarded([this] { ChkBox_HoriParabolaClickEvent(); });
  Butn_Continue->OnClick = guarded([this] { Butn_ContinueClickEvent(); });
  OnKeyDown = guarded([this](int key, TShiftState) { EnterKeyPress(key); });
  OnClose = guarded([this] { CloseWindowClicked(); });
  OnClick = guarded([this] { ClickEvent(); });
  // The labels get the form's click handler as well, so a click on one of them clears the edits
  // just like a click on the bare form.
  for (TLabel* l : {Lbl_Point1, Lbl_X, Lbl_Y, Lbl_Point2, Lbl_Point3, Label1})
    l->OnClick = guarded([this] { ClickEvent(); });
}

void TForm_ParabolicParameters::ChkBox_UseMouseClickEvent() {
  TRACE("TForm_ParabolicParameters::ChkBox_UseMouseClickEvent");
  // The flag is flipped, not read from the box, so the two agree only while each change of the
  // tick runs this handler once. Continue goes by usemouse; ClickEvent goes by the box.
  usemouse = usemouse ? 0 : 1;
  setEditGroup({Edit_X1, Edit_Y1, Edit_X2, Edit_Y2, Edit_X3, Edit_Y3}, usemouse == 0);
}

void TForm_ParabolicParameters::ChkBox_HoriParabolaClickEvent() {
  TRACE("TForm_ParabolicParameters::ChkBox_HoriParabolaClickEvent");
  // The direction is flipped on the main form and is read from there when GetThreePointsData
  // builds the curve.
  Form_Quorvik->horizontalparabola = Form_Quorvik->horizontalparabola ? 0 : 1;
}

void TForm_ParabolicParameters::Butn_ContinueClickEvent() {
  TRACE("TForm_ParabolicParameters::Butn_ContinueClickEvent");
  Butn_ContinueClickEventfunc();
}

void TForm_ParabolicParameters::EnterKeyPress(int key) {
  TRACE("TForm_ParabolicParameters::EnterKeyPress");
  if (key == VK_RETURN) Butn_ContinueClickEventfunc();
  if (key == VK_ESCAPE) giveControlBack(this);
}

void TForm_ParabolicParameters::CloseWindowClicked() {
  TRACE("TForm_ParabolicParameters::CloseWindowClicked");
  giveControlBack(this);
}

void TForm_ParabolicParameters::ClickEvent() {
  TRACE("TForm_ParabolicParameters::ClickEvent");
  for (TEdit* e : {Edit_X1, Edit_Y1, Edit_X2, Edit_Y2, Edit_X3, Edit_Y3}) e->SetText("");
  // In mouse mode the edits are disabled, so the focus is left where it is.
  if (!ChkBox_UseMouse->Checked()) Edit_X1->SetFocus();
}

void TForm_ParabolicParameters::Butn_ContinueClickEventfunc() {
  TRACE("TForm_ParabolicParameters::Butn_ContinueClickEventfunc");
  // The main form is given back before anything is read, so a warning or a conversion error comes
  // up with the dialog already hidden. The typed texts stay in the edits.
  giveControlBack(this);
  if (usemouse) {
    // The tip depends on tangent2pts: entry 246 when it is set, otherwise 190.
    armMouseEntry(&ModeFlags::drawspline, Form_Quorvik->tangent2pts ? 246 : 190);
    return;
  }
  parabolicparametersattribute.GetThreePointsData();
}

// Besides enabling the edits this moves the focus to Edit_X1, the first of the list. Neither
// usemouse nor the check box is changed, so a caller has to keep them in step.
void ParabolicParametersAttributeClass::ThreePointsEntryActive() {
  TRACE("ParabolicParametersAttributeClass::ThreePointsEntryActive");
  auto* d = Form_ParabolicParameters.get();
  setEditGroup({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, true);
}
void ParabolicParametersAttributeClass::ThreePointsEntryInactive() {
  TRACE("ParabolicParametersAttributeClass::ThreePointsEntryInactive");
  auto* d = Form_ParabolicParameters.get();
  setEditGroup({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, false);
}

void ParabolicParametersAttributeClass::GetThreePointsData() {
  TRACE("ParabolicParametersAttributeClass::GetThreePointsData");
  auto* d = Form_ParabolicParameters.get();
  TForm_Quorvik& f = *Form_Quorvik;
  double x[3] = {}, y[3] = {};
  // Both lists must name the points in the same order, since x[i] and y[i] are taken as one point.
  if (!readThreeWorkPoints({d->Edit_X1, d->Edit_X2, d->Edit_X3}, {d->Edit_Y1, d->Edit_Y2, d->Edit_Y3}, text_, x, y)) {
    paramWarning(262, 263);
    return;
  }
  // Built in the slot behind the last object; refuse at capacity first.
  if (!roomFor(f.objnum, 1, "objects")) return;
  // Keep-out mode is not applied to typed parabolas.
  // Nothing of an earlier occupant of the slot may survive into the new object.
  objects[f.objnum] = emptyobject;
  // These fields are set after the reset above, which would otherwise wipe them.
  objects[f.objnum].diameter = f.drilldiameter;
  objects[f.objnum].depth = f.depthofcut;
  objects[f.objnum].attrnum = 0;
  drawobject.SpineUsing3Points(x[0], y[0], x[1], y[1], x[2], y[2], 0, f.horizontalparabola);
  // The failure flag is shared, so it is cleared here; left set, it would make the next good
  // parabola look failed.
  if (splinefailed) {
    splinefailed = 0;
    return;
  }
  // This takes the new object to be the last one, so objnum must have gone up during the building.
  // With objnum 4 at the start, slot 4 is filled, and objnum 5 makes objnum - 1 name slot 4 again.
  drawobject.Spline(objects[f.objnum - 1]);
  drawobject.Undo();
}
