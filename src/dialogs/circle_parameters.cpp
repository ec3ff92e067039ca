/*
 * Takes an arc or full circle from the user, either as three points or as centre, radius and two
 * angles, and adds it to the drawing. Two flags steer the dialog: threepoints picks the method and
 * usemouse hands the entry over to the mouse, and the click handlers keep the matching edit fields
 * switched on or off. Continue and the Return key share one routine, which gives control back
 * first and then follows the flags. The centre method computes and checks a record before
 * appending it, while the three-point method has the arc built directly in the object list's next
 * slot.
 */
#include "dialogs/circle_parameters.h"

#include <cmath>
#include <utility>

#include "app/cadobject.h"
#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "dialogs/param_frame.h"
#include "display/drawobject.h"
#include "platform/guarded.h"

FormOnDemand<TForm_CircleParameters> Form_CircleParameters;
CircleParametersAttributeClass circleparametersattribute;

namespace {
TEdit* edit(TForm* f, const char* name, int x, int y, const std::string& text = "") {
  TEdit* e = new TEdit(f, name, text);
  e->SetBounds(x, y, 90, 21);
  return e;
}
TLabel* label(TForm* f, const char* name, const std::string& caption, int x, int y) {
  TLabel* l = new TLabel(f, name, caption);
  l->SetBounds(x, y, 100, 13);
  return l;
}
}  // namespace

TForm_CircleParameters::TForm_CircleParameters() : TForm("Form_CircleParameters", false) {
  TRACE("TForm_CircleParameters::TForm_CircleParameters");
  SetCaption("Circle Parameters");
  SetBounds(0, 0, 350, 420);
  RadBut_3Points = new TRadioButton(this, "RadBut_3Points", "3 Points");
  RadBut_3Points->SetBounds(8, 8, 200, 17);
  Lbl_Point1 = label(this, "Lbl_Point1", "Point 1", 16, 48);
  Lbl_X = label(this, "Lbl_X", "X(cm):", 120, 30);
  Lbl_Y = label(this, "Lbl_Y", "Y(cm):", 230, 30);
  Edit_X1 = edit(this, "Edit_X1", 120, 46);
  Edit_Y1 = edit(this, "Edit_Y1", 230, 46);
  Lbl_Point2 = label(this, "Lbl_Point2", "Point 2", 16, 74);
  Edit_X2 = edit(this, "Edit_X2", 120, 72);
  Edit_Y2 = edit(this, "Edit_Y2", 230, 72);
  Lbl_Point3 = label(this, "Lbl_Point3", "Point 3", 16, 100);
  Edit_X3 = edit(this, "Edit_X3", 120, 98);
  Edit_Y3 = edit(this, "Edit_Y3", 230, 98);
  RadBut_CenterPointRadius = new TRadioButton(this, "RadBut_CenterPointRadius", "Center Point + Radius");
  RadBut_CenterPointRadius->SetBounds(8, 128, 250, 17);
  Lbl_Center = label(this, "Lbl_Center", "Center", 16, 168);
  Lbl2_X = label(this, "Lbl2_X", "X(cm):", 120, 150);
  Lbl2_Y = label(this, "Lbl2_Y", "Y(cm):", 230, 150);
  Edit_XCenter = edit(this, "Edit_XCenter", 120, 166);
  Edit_YCenter = edit(this, "Edit_YCenter", 230, 166);
  Lbl_Radius = label(this, "Lbl_Radius", "Radius(cm)", 16, 194);
  Edit_Radius = edit(this, "Edit_Radius", 120, 192);
  Lbl_Angle = label(this, "Lbl_Angle", "Angle(deg)", 16, 240);
  Lbl_Begin = label(this, "Lbl_Begin", "Begin :", 120, 220);
  // The two angles start at 0.0 and 360.0, so a user who leaves them alone gets a full circle.
  Edit_BeginAngle = edit(this, "Edit_BeginAngle", 120, 236, "0.0");
  Lbl_End = label(this, "Lbl_End", "End :", 230, 220);
  Edit_EndAngle = edit(this, "Edit_EndAngle", 230, 236, "360.0");
  ChkBox_UseMouse = new TCheckBox(this, "ChkBox_UseMouse", "Use Mouse");
  ChkBox_UseMouse->SetBounds(8, 270, 120, 17);
  Butn_Continue = new TButton(this, "Butn_Continue", "Continue");
  Butn_Continue->SetBounds(230, 266, 100, 25);
  Label1 = new TLabel(this, "Label1", "Note : Click to clear input fields.");
  Label1->SetBounds(8, 300, 320, 13);
  Label2 = new TLabel(this, "Label2",
                      "A full circle has 360.0 degrees. The Begin Angle is 0.0 and the End Angle is 360.0");
  Label2->SetBounds(8, 320, 320, 56);
  Label2->SetWordWrap(true);

  usemouse = 0;
  loadDialogIcon(this);
  threepoints = 1;
  // Checked before the click handlers are attached, so the handler cannot run during construction;
  // threepoints above and the edit group at the end are therefore set by hand to match.
  RadBut_3Points->SetChecked(true);
  RadBut_3Points->OnClick = guarded([this] { RadBut_3Points_clickEvent(); });
  RadBut_CenterPointRadius->OnClick = guarded([this] { RadBut_CenterPointRadius_clickEvent(); });
  ChkBox_UseMouse->OnClick = guarded([this] { ChkBox_UseMouse_clickEvent(); });
  Butn_Continue->OnClick = guarded([this] { Butn_ContinueClickEvent(); });
  OnKeyDown = guarded([this](int key, TShiftState) { EnterKeyPress(key); });
  OnClose = guarded([this] { CloseWindowClicked(); });
  OnClick = guarded([this] { ClickEvent(); });
  // The labels get the clearing handler as well as the form itself. Label2 is left out, so it has
  // no click handler of its own.
  for (TLabel* l : {Lbl_Point1, Lbl_X, Lbl_Y, Lbl_Point2, Lbl_Point3, Lbl_Center, Lbl2_X, Lbl2_Y, Lbl_Radius,
                    Lbl_Angle, Lbl_Begin, Lbl_End, Label1})
    l->OnClick = guarded([this] { ClickEvent(); });
  // Starts in step with threepoints = 1: the centre fields are off and the three-point fields stay
  // as they were created.
  setEditGroup({Edit_XCenter, Edit_YCenter, Edit_Radius, Edit_BeginAngle, Edit_EndAngle}, false);
}

// While the mouse is in use only the choice is recorded and all fields stay off; unticking the
// mouse box later switches on the group that threepoints names.
void TForm_CircleParameters::RadBut_3Points_clickEvent() {
  TRACE("TForm_CircleParameters::RadBut_3Points_clickEvent");
  threepoints = 1;
  if (usemouse) return;
  setEditGroup({Edit_XCenter, Edit_YCenter, Edit_Radius, Edit_BeginAngle, Edit_EndAngle}, false);
  setEditGroup({Edit_X1, Edit_Y1, Edit_X2, Edit_Y2, Edit_X3, Edit_Y3}, true);
}

void TForm_CircleParameters::RadBut_CenterPointRadius_clickEvent() {
  TRACE("TForm_CircleParameters::RadBut_CenterPointRadius_clickEvent");
  threepoints = 0;
  if (usemouse) return;
  setEditGroup({Edit_X1, Edit_Y1, Edit_X2, Edit_Y2, Edit_X3, Edit_Y3}, false);
  setEditGroup({Edit_XCenter, Edit_YCenter, Edit_Radius, Edit_BeginAngle, Edit_EndAngle}, true);
}

// Flips usemouse rather than reading the box, so flag and box agree only while each click event
// stands for one change of the box. Going back to typed entry switches on just the group of the
// chosen method.
void TForm_CircleParameters::ChkBox_UseMouse_clickEvent() {
  TRACE("TForm_CircleParameters::ChkBox_UseMouse_clickEvent");
  if (usemouse) {
    usemouse = 0;
    if (threepoints)
      setEditGroup({Edit_X1, Edit_Y1, Edit_X2, Edit_Y2, Edit_X3, Edit_Y3}, true);
    else
      setEditGroup({Edit_XCenter, Edit_YCenter, Edit_Radius, Edit_BeginAngle, Edit_EndAngle}, true);
  } else {
    usemouse = 1;
    setEditGroup({Edit_X1, Edit_Y1, Edit_X2, Edit_Y2, Edit_X3, Edit_Y3}, false);
    setEditGroup({Edit_XCenter, Edit_YCenter, Edit_Radius, Edit_BeginAngle, Edit_EndAngle}, false);
  }
  Form_Quorvik->drawcircle = 1;
}

void TForm_CircleParameters::Butn_ContinueClickEvent() {
  TRACE("TForm_CircleParameters::Butn_ContinueClickEvent");
  Butn_Continue_clickEventfunc();
}

// Return does the same as Continue. Escape gives control back without reading the fields, so
// nothing is drawn.
void TForm_CircleParameters::EnterKeyPress(int key) {
  TRACE("TForm_CircleParameters::EnterKeyPress");
  if (key == VK_RETURN) Butn_Continue_clickEventfunc();
  if (key == VK_ESCAPE) giveControlBack(this);
}

void TForm_CircleParameters::CloseWindowClicked() {
  TRACE("TForm_CircleParameters::CloseWindowClicked");
  giveControlBack(this);
}

// Empties the fields of both methods, including the preset 0.0 and 360.0; after that the centre
// method needs its angles typed in again.
void TForm_CircleParameters::ClickEvent() {
  TRACE("TForm_CircleParameters::ClickEvent");
  for (TEdit* e : {Edit_X1, Edit_Y1, Edit_X2, Edit_Y2, Edit_X3, Edit_Y3, Edit_XCenter, Edit_YCenter, Edit_Radius,
                   Edit_BeginAngle, Edit_EndAngle})
    e->SetText("");
  // The focus goes to the first field of the chosen method, and is left alone in mouse mode, where
  // the fields are off.
  if (!ChkBox_UseMouse->Checked()) (RadBut_3Points->Checked() ? Edit_X1 : Edit_XCenter)->SetFocus();
}

// Tries the cases in order: mouse entry only arms the drawing mode, three points are handled by
// the attribute class, and what remains is centre and radius. On that last path a bad value or a
// point outside the work area ends in one shared warning, with no object added.
void TForm_CircleParameters::Butn_Continue_clickEventfunc() {
  TRACE("TForm_CircleParameters::Butn_Continue_clickEventfunc");
  giveControlBack(this);
  TForm_Quorvik& f = *Form_Quorvik;
  if (usemouse) {
    if (threepoints)
      armMouseEntry(&ModeFlags::drawarc, 186);
    else
      armMouseEntry(&ModeFlags::drawcircle, 187);
    return;
  }
  if (threepoints) {
    circleparametersattribute.GetThreePointsData();
    return;
  }
  DoubleObject rec;
  // The result is true on failure, the reverse of readThreeWorkPoints. The axis conversion below
  // is meant for values that were read properly, so it is skipped then.
  bool failed = circleparametersattribute.GetCenterPointPlusRadiusData(rec);
  if (!failed) {
    rec.x3 = f.usertoaxisxdfunc(rec.x3);
    rec.y3 = f.usertoaxisydfunc(rec.y3);
    rec.beginangle = f.usertoaxistdfunc(rec.beginangle);
    rec.endangle = f.usertoaxistdfunc(rec.endangle);
  }
  // Orders the angles after their conversion, so that begin is not above end when the end points
  // are worked out: 270 and 90 become 90 and 270.
  if (rec.endangle < rec.beginangle) std::swap(rec.beginangle, rec.endangle);
  if (!failed) {
    // Point 1 is the arc's begin, point 2 its end and point 3 the centre. Centre (10, 10) with
    // radius 5 from 0 to 90 degrees gives (15, 10) and (10, 15).
    const double b = rec.beginangle * PARAM_PI / 180, e = rec.endangle * PARAM_PI / 180;
    rec.x1 = rec.x3 + rec.radius * std::cos(b);
    rec.y1 = rec.y3 + rec.radius * std::sin(b);
    rec.x2 = rec.x3 + rec.radius * std::cos(e);
    rec.y2 = rec.y3 + rec.radius * std::sin(e);
    // The centre and both arc ends are tested against the work area in the same axis coordinates;
    // values exactly on 0 or on the width or height are accepted.
    const double w = f.workareawidth, h = f.workareaheight;
    auto outx = [w](double x) { return x < 0 || x > w; };
    auto outy = [h](double y) { return y < 0 || y > h; };
    failed = outx(rec.x1) || outx(rec.x2) || outx(rec.x3) || outy(rec.y1) || outy(rec.y2) || outy(rec.y3);
  }
  if (failed) {
    paramWarning(256, 257);
    return;
  }
  f.canvas->Pen.Color = f.pencolorfunc(255, 0);
  // The converted values are read from the global machobj, here and again for the drawing below,
  // so no other conversion may come in between.
  conv.UserToMachine(rec);
  // Starting from emptyobject gives the fields not set below a defined value.
  CadObject obj = emptyobject;
  obj.x1 = machobj.x1;
  obj.y1 = machobj.y1;
  obj.x2 = machobj.x2;
  obj.y2 = machobj.y2;
  obj.x3 = machobj.x3;
  obj.y3 = machobj.y3;
  obj.radius = machobj.radius;
  obj.beginangle = machobj.beginangle;
  obj.endangle = machobj.endangle;
  obj.kind = KindArc;
  obj.diameter = f.drilldiameter;
  obj.depth = newObjectDepth();
  obj.attrnum = 0;
  // When the object cannot be appended nothing is drawn and no undo call is made, which keeps the
  // picture in line with the list.
  if (!appendObject(obj)) return;
  drawobject.Circle(machobj);
  drawobject.Undo();
}

// This and the next three methods switch the fields of the dialog in Form_CircleParameters but
// leave threepoints and usemouse as they are, so a caller has to keep those in step.
void CircleParametersAttributeClass::ThreePointsEntryActive() {
  TRACE("CircleParametersAttributeClass::ThreePointsEntryActive");
  auto* d = Form_CircleParameters.get();
  setEditGroup({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, true);
}
void CircleParametersAttributeClass::ThreePointsEntryInactive() {
  TRACE("CircleParametersAttributeClass::ThreePointsEntryInactive");
  auto* d = Form_CircleParameters.get();
  setEditGroup({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, false);
}
void CircleParametersAttributeClass::CenterPointPlusRadiusEntryActive() {
  TRACE("CircleParametersAttributeClass::CenterPointPlusRadiusEntryActive");
  auto* d = Form_CircleParameters.get();
  setEditGroup({d->Edit_XCenter, d->Edit_YCenter, d->Edit_Radius, d->Edit_BeginAngle, d->Edit_EndAngle}, true);
}
void CircleParametersAttributeClass::CenterPointPlusRadiusEntryInactive() {
  TRACE("CircleParametersAttributeClass::CenterPointPlusRadiusEntryInactive");
  auto* d = Form_CircleParameters.get();
  setEditGroup({d->Edit_XCenter, d->Edit_YCenter, d->Edit_Radius, d->Edit_BeginAngle, d->Edit_EndAngle}, false);
}

// Fills centre, radius and angles and returns true when something is invalid. The one flag is
// passed through all five reads, and the caller must not use the record after a true result.
bool CircleParametersAttributeClass::GetCenterPointPlusRadiusData(DoubleObject& rec) {
  TRACE("CircleParametersAttributeClass::GetCenterPointPlusRadiusData");
  auto* d = Form_CircleParameters.get();
  bool invalid = false;
  readParamEdit(d->Edit_XCenter, text_, rec.x3, invalid);
  readParamEdit(d->Edit_YCenter, text_, rec.y3, invalid);
  readParamEdit(d->Edit_Radius, text_, rec.radius, invalid);
  readParamEdit(d->Edit_BeginAngle, text_, rec.beginangle, invalid);
  readParamEdit(d->Edit_EndAngle, text_, rec.endangle, invalid);
  // Both limits are allowed: -360 and 360 pass, 361 does not. The test runs only when the reads
  // succeeded, as the angles mean nothing otherwise.
  auto bad = [](double a) { return a < -360 || a > 360; };
  if (!invalid && (bad(rec.beginangle) || bad(rec.endangle))) invalid = true;
  rec.kind = KindArc;
  return invalid;
}

// Reads the three points and has the arc built from them. Unreadable or refused points give a
// warning before the object list is touched.
void CircleParametersAttributeClass::GetThreePointsData() {
  TRACE("CircleParametersAttributeClass::GetThreePointsData");
  auto* d = Form_CircleParameters.get();
  TForm_Quorvik& f = *Form_Quorvik;
  double x[3] = {}, y[3] = {};
  if (!readThreeWorkPoints({d->Edit_X1, d->Edit_X2, d->Edit_X3}, {d->Edit_Y1, d->Edit_Y2, d->Edit_Y3}, text_, x, y)) {
    paramWarning(258, 259);
    return;
  }
  // The arc is built in the slot behind the last object; refuse at capacity
  // before writing the tool values there.
  if (!roomFor(f.objnum, 1, "objects")) return;
  // Nothing of an earlier occupant of the slot may survive into the new object.
  objects[f.objnum] = emptyobject;
  // The tool values go in before the arc is built, but after the slot is emptied, which would wipe
  // them.
  objects[f.objnum].diameter = f.drilldiameter;
  objects[f.objnum].depth = newObjectDepth();
  objects[f.objnum].attrnum = 0;
  drawobject.ArcUsing3Points(x[0], y[0], x[1], y[1], x[2], y[2], 0);
  // The failure comes back through a global flag. It is reset here so that it cannot be taken for
  // a failure of the next arc, and the undo call is skipped.
  if (arcfailed) {
    arcfailed = 0;
    return;
  }
  drawobject.Undo();
}
