/*
 * Takes a line as numbers, either as two end points or as a start point with angle and length, and
 * adds it to the drawing. The form switches between the two groups of edits, and the attribute
 * class reads the chosen group into a record and reports invalid input. Continue then converts
 * that record to axis coordinates, checks it against the work area, converts it to machine
 * coordinates, and stores and draws the line. With the mouse option on, the edits are bypassed and
 * line drawing by mouse is armed instead.
 */
#include "dialogs/line_parameters.h"

#include <cmath>

#include "app/calltrace.h"
#include "app/cadobject.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "dialogs/param_frame.h"
#include "display/drawobject.h"
#include "platform/guarded.h"

FormOnDemand<TForm_LineParameters> Form_LineParameters;
LineParametersAttributeClass lineparametersattribute;

TForm_LineParameters::TForm_LineParameters() : TForm("Form_LineParameters", false) {
  TRACE("TForm_LineParameters::TForm_LineParameters");
  SetCaption("Line Parameters");
  SetBounds(0, 0, 350, 330);
  RadioButton1 = new TRadioButton(this, "RadioButton1", "2 Points");
  RadioButton1->SetBounds(8, 8, 200, 17);
  Lbl_Point1 = new TLabel(this, "Lbl_Point1", "Point 1");
  Lbl_Point1->SetBounds(16, 30, 60, 13);
  Lbl_X = new TLabel(this, "Lbl_X", "X(cm):");
  Lbl_X->SetBounds(120, 30, 50, 13);
  Lbl_Y = new TLabel(this, "Lbl_Y", "Y(cm):");
  Lbl_Y->SetBounds(230, 30, 50, 13);
  Edit_X1 = new TEdit(this, "Edit_X1");
  Edit_X1->SetBounds(120, 46, 100, 21);
  Edit_Y1 = new TEdit(this, "Edit_Y1");
  Edit_Y1->SetBounds(230, 46, 100, 21);
  Lbl_Point2 = new TLabel(this, "Lbl_Point2", "Point 2");
  Lbl_Point2->SetBounds(16, 74, 60, 13);
  Edit_X2 = new TEdit(this, "Edit_X2");
  Edit_X2->SetBounds(120, 72, 100, 21);
  Edit_Y2 = new TEdit(this, "Edit_Y2");
  Edit_Y2->SetBounds(230, 72, 100, 21);
  RadioButton2 = new TRadioButton(this, "RadioButton2", "1st Point + Angle, Length");
  RadioButton2->SetBounds(8, 104, 250, 17);
  Label3 = new TLabel(this, "Label3", "Point 1");
  Label3->SetBounds(16, 126, 60, 13);
  Label1 = new TLabel(this, "Label1", "X(cm):");
  Label1->SetBounds(120, 126, 50, 13);
  Label2 = new TLabel(this, "Label2", "Y(cm):");
  Label2->SetBounds(230, 126, 50, 13);
  Edit_X = new TEdit(this, "Edit_X");
  Edit_X->SetBounds(120, 142, 100, 21);
  Edit_Y = new TEdit(this, "Edit_Y");
  Edit_Y->SetBounds(230, 142, 100, 21);
  Lbl_Angle = new TLabel(this, "Lbl_Angle", "Angle(deg)");
  Lbl_Angle->SetBounds(16, 172, 100, 13);
  Edit_Angle = new TEdit(this, "Edit_Angle");
  Edit_Angle->SetBounds(120, 170, 100, 21);
  Label4 = new TLabel(this, "Label4", "Length(cm)");
  Label4->SetBounds(16, 198, 100, 13);
  Edit_Length = new TEdit(this, "Edit_Length");
  Edit_Length->SetBounds(120, 196, 100, 21);
  ChkBox_UseMouse = new TCheckBox(this, "ChkBox_UseMouse", "Use Mouse");
  ChkBox_UseMouse->SetBounds(8, 230, 120, 17);
  Butn_Continue = new TButton(this, "Butn_Continue", "Continue");
  Butn_Continue->SetBounds(230, 226, 100, 25);
  Label5 = new TLabel(this, "Label5", "Note : Click to clear input fields.");
  Label5->SetBounds(8, 262, 300, 13);

  // Must agree with the unchecked box at the start, because the box's handler flips this flag and
  // does not read the box.
  usemouse = 0;
  loadDialogIcon(this);
  RadioButton1->OnClick = guarded([this] { RadioButton1Click(); });
  RadioButton2->OnClick = guarded([this] { RadioButton2Click(); });
  ChkBox_UseMouse->OnClick = guarded([this] { ChkBox_UseMouse_clickEvent(); });
  Butn_Continue->OnClick = guarded([this] { Butn_ContinueClickEvent(); });
  OnKeyDown = guarded([this](int key, TShiftState) { EnterKeyPress(key); });
  OnClose = guarded([this] { CloseWindowClicked(); });
  OnClick = guarded([this] { ClickEvent(); });
  // The labels get the form's click handler too, so a click on a caption clears the fields just as
  // one on the bare form does.
  for (TLabel* l : {Lbl_Point1, Lbl_X, Lbl_Y, Lbl_Point2, Label3, Label1, Label2, Lbl_Angle, Label4, Label5})
    l->OnClick = guarded([this] { ClickEvent(); });
  // The form is not yet the global one while it is built: switch its own groups.
  setEditGroup({Edit_X1, Edit_Y1, Edit_X2, Edit_Y2}, true);
  setEditGroup({Edit_X, Edit_Y, Edit_Angle, Edit_Length}, false);
  RadioButton1->SetChecked(true);
}

void TForm_LineParameters::RadioButton1Click() {
  TRACE("TForm_LineParameters::RadioButton1Click");
  // In mouse mode both groups must stay disabled, so a click on a radio button changes no edits.
  // The old group is otherwise switched off before the new one is switched on.
  if (usemouse) return;
  setEditGroup({Edit_X, Edit_Y, Edit_Angle, Edit_Length}, false);
  setEditGroup({Edit_X1, Edit_Y1, Edit_X2, Edit_Y2}, true);
}

void TForm_LineParameters::RadioButton2Click() {
  TRACE("TForm_LineParameters::RadioButton2Click");
  if (usemouse) return;
  setEditGroup({Edit_X1, Edit_Y1, Edit_X2, Edit_Y2}, false);
  setEditGroup({Edit_X, Edit_Y, Edit_Angle, Edit_Length}, true);
}

void TForm_LineParameters::ChkBox_UseMouse_clickEvent() {
  TRACE("TForm_LineParameters::ChkBox_UseMouse_clickEvent");
  if (usemouse) {
    usemouse = 0;
    // Only the group of the checked radio button comes back. Switching the mouse option on checks
    // the first button, so leaving it normally brings back the two point edits.
    if (RadioButton1->Checked())
      setEditGroup({Edit_X1, Edit_Y1, Edit_X2, Edit_Y2}, true);
    else
      setEditGroup({Edit_X, Edit_Y, Edit_Angle, Edit_Length}, true);
    RadioButton2->SetEnabled(true);
  } else {
    // Set before the radio buttons change below: should changing them run their click handlers,
    // those return at once and do not enable a group again.
    usemouse = 1;
    setEditGroup({Edit_X1, Edit_Y1, Edit_X2, Edit_Y2}, false);
    setEditGroup({Edit_X, Edit_Y, Edit_Angle, Edit_Length}, false);
    RadioButton1->SetChecked(true);
    RadioButton2->SetChecked(false);
    RadioButton2->SetEnabled(false);
  }
}

void TForm_LineParameters::Butn_ContinueClickEvent() {
  TRACE("TForm_LineParameters::Butn_ContinueClickEvent");
  Butn_Continue_clickEventfunc();
}

void TForm_LineParameters::EnterKeyPress(int key) {
  TRACE("TForm_LineParameters::EnterKeyPress");
  // Enter does the same as the Continue button, while Escape hands control back without reading
  // the edits or adding a line.
  if (key == VK_RETURN) Butn_Continue_clickEventfunc();
  if (key == VK_ESCAPE) giveControlBack(this);
}

void TForm_LineParameters::CloseWindowClicked() {
  TRACE("TForm_LineParameters::CloseWindowClicked");
  giveControlBack(this);
}

void TForm_LineParameters::ClickEvent() {
  TRACE("TForm_LineParameters::ClickEvent");
  for (TEdit* e : {Edit_X1, Edit_Y1, Edit_X2, Edit_Y2, Edit_X, Edit_Y, Edit_Angle, Edit_Length}) e->SetText("");
  // Both groups have been cleared, and the focus goes to the first edit of the active one. In
  // mouse mode the edits are disabled, so the focus is left alone.
  if (!ChkBox_UseMouse->Checked()) (RadioButton1->Checked() ? Edit_X1 : Edit_X)->SetFocus();
}

void TForm_LineParameters::Butn_Continue_clickEventfunc() {
  TRACE("TForm_LineParameters::Butn_Continue_clickEventfunc");
  // Done first, so control returns on each path below: mouse entry, rejected input and a stored
  // line. The edits are read after this, so the form object and its texts must still exist.
  giveControlBack(this);
  TForm_Quorvik& f = *Form_Quorvik;
  if (usemouse) {
    armMouseEntry(&ModeFlags::drawline, 184);
    return;
  }
  const bool twopoints = RadioButton1->Checked();
  DoubleObject rec;
  bool failed;
  if (twopoints) {
    failed = lineparametersattribute.GetTwoPointsData(rec);
    if (!failed) {
      // The work area test applies to axis coordinates, so the typed values have to be converted
      // first. Both ends may lie exactly on the border, from 0 up to the full width or height.
      rec.x1 = f.usertoaxisxdfunc(rec.x1);
      rec.x2 = f.usertoaxisxdfunc(rec.x2);
      rec.y1 = f.usertoaxisydfunc(rec.y1);
      rec.y2 = f.usertoaxisydfunc(rec.y2);
      failed = rec.x1 < 0 || rec.x1 > f.workareawidth || rec.x2 < 0 || rec.x2 > f.workareawidth ||
               rec.y1 < 0 || rec.y1 > f.workareaheight || rec.y2 < 0 || rec.y2 > f.workareaheight;
    }
  } else {
    failed = lineparametersattribute.GetOnePointData(rec);
    if (!failed) {
      rec.x1 = f.usertoaxisxdfunc(rec.x1);
      rec.y1 = f.usertoaxisydfunc(rec.y1);
      const double a = f.usertoaxistdfunc(rec.beginangle);
      const double len = rec.radius;
      // The angle is turned from degrees into radians. From point 2, 3 with a converted angle of
      // 30 and a length of 4, the end is about 5.464, 5.
      rec.x2 = rec.x1 + len * std::cos(a * PARAM_PI / 180);
      rec.y2 = rec.y1 + len * std::sin(a * PARAM_PI / 180);
      // Angle and length were only carried in these fields. The record is now a plain line given
      // by its ends, so they are cleared before the conversion to machine coordinates.
      rec.beginangle = 0;
      rec.radius = 0;
      // The computed end may fall as low as -0.000001, because sine and cosine rounding can put an
      // end meant for the zero edge slightly below it, as with y1 at 0 and an angle of 360. The
      // typed start point gets no such margin.
      failed = rec.x1 < 0 || rec.x1 > f.workareawidth || rec.y1 < 0 || rec.y1 > f.workareaheight ||
               rec.x2 < -0.000001 || rec.x2 > f.workareawidth || rec.y2 < -0.000001 ||
               rec.y2 > f.workareaheight;
    }
  }
  if (failed) {
    paramWarning(twopoints ? 248 : 250, twopoints ? 249 : 251);
    return;
  }
  conv.UserToMachine(rec);
  // Starting from the empty object gives the fields not set here their neutral values. The ends
  // come from machobj, so nothing that refills it may run between the conversion and these copies
  // or the drawing below.
  CadObject obj = emptyobject;
  obj.x1 = machobj.x1;
  obj.y1 = machobj.y1;
  obj.x2 = machobj.x2;
  obj.y2 = machobj.y2;
  obj.kind = KindLine;
  obj.diameter = f.drilldiameter;
  obj.depth = newObjectDepth();
  obj.attrnum = 0;
  // Storing comes before drawing, so when the object is not accepted, no line appears on screen
  // without a stored object behind it.
  if (!appendObject(obj)) return;
  drawobject.Line(machobj);
  drawobject.Undo();
}

void LineParametersAttributeClass::TwoPointsEntryActive() {
  TRACE("LineParametersAttributeClass::TwoPointsEntryActive");
  auto* d = Form_LineParameters.get();
  setEditGroup({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2}, true);
}
void LineParametersAttributeClass::TwoPointsEntryInactive() {
  TRACE("LineParametersAttributeClass::TwoPointsEntryInactive");
  auto* d = Form_LineParameters.get();
  setEditGroup({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2}, false);
}
void LineParametersAttributeClass::OnePointEntryActive() {
  TRACE("LineParametersAttributeClass::OnePointEntryActive");
  auto* d = Form_LineParameters.get();
  setEditGroup({d->Edit_X, d->Edit_Y, d->Edit_Angle, d->Edit_Length}, true);
}
void LineParametersAttributeClass::OnePointEntryInactive() {
  TRACE("LineParametersAttributeClass::OnePointEntryInactive");
  auto* d = Form_LineParameters.get();
  setEditGroup({d->Edit_X, d->Edit_Y, d->Edit_Angle, d->Edit_Length}, false);
}

// Returns true when the input is invalid, the reverse of a success flag. One flag goes through the
// four reads, and the caller uses the record only when the result is false. The values are still
// in user coordinates.
bool LineParametersAttributeClass::GetTwoPointsData(DoubleObject& rec) {
  TRACE("LineParametersAttributeClass::GetTwoPointsData");
  auto* d = Form_LineParameters.get();
  bool invalid = false;
  readParamEdit(d->Edit_X1, text_, rec.x1, invalid);
  readParamEdit(d->Edit_Y1, text_, rec.y1, invalid);
  readParamEdit(d->Edit_X2, text_, rec.x2, invalid);
  readParamEdit(d->Edit_Y2, text_, rec.y2, invalid);
  rec.kind = KindLine;
  return invalid;
}

// Uses the record's beginangle for the angle and radius for the length, which the caller turns
// into the second end point. The result is true on invalid input, as with the two point reader.
bool LineParametersAttributeClass::GetOnePointData(DoubleObject& rec) {
  TRACE("LineParametersAttributeClass::GetOnePointData");
  auto* d = Form_LineParameters.get();
  bool invalid = false;
  readParamEdit(d->Edit_X, text_, rec.x1, invalid);
  readParamEdit(d->Edit_Y, text_, rec.y1, invalid);
  readParamEdit(d->Edit_Angle, text_, rec.beginangle, invalid);
  readParamEdit(d->Edit_Length, text_, rec.radius, invalid);
  // The range is tested only after all four reads succeeded, so it does not judge an angle that
  // was not read. Both -360 and 360 are accepted.
  if (!invalid && (rec.beginangle < -360 || rec.beginangle > 360)) invalid = true;
  rec.kind = KindLine;
  return invalid;
}
