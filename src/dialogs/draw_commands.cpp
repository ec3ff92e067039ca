// The Draw menu commands that open the line, circle, parabola and point
// dialogs. They arm no mode themselves: the dialog's Continue does.
#include "app/calltrace.h"
#include "app/form.h"
#include "commands/modes.h"
#include "dialogs/circle_parameters.h"
#include "dialogs/line_parameters.h"
#include "dialogs/parabolic_parameters.h"
#include "dialogs/point_parameters.h"
#include "display/drawobject.h"
#include "platform/graphics.h"
#include "platform/guarded.h"

namespace {
// Ends the running command, focuses the first edit to fill (unless the
// dialog is in mouse entry), shows the dialog in front and disables the
// main form's content.
void openParamDialog(TForm_Quorvik& f, TForm* dialog, TCheckBox* usemouse, TEdit* first) {
  TRACE("openParamDialog");
  f.EscKeyPressfunc(VK_ESCAPE);
  drawobject.NotInDrawingMode();
  dialog->Show();
  if (!usemouse->Checked()) first->SetFocus();
  dialog->BringToFront();
  f.SetContentEnabled(false);
}
}  // namespace

void TForm_Quorvik::DrawLineClickEvent() {
  TRACE("TForm_Quorvik::DrawLineClickEvent");
  auto* d = Form_LineParameters.get();
  openParamDialog(*this, d, d->ChkBox_UseMouse, d->RadioButton1->Checked() ? d->Edit_X1 : d->Edit_X);
}

void TForm_Quorvik::DrawArcClickEvent() {
  TRACE("TForm_Quorvik::DrawArcClickEvent");
  auto* d = Form_CircleParameters.get();
  openParamDialog(*this, d, d->ChkBox_UseMouse, d->RadBut_3Points->Checked() ? d->Edit_X1 : d->Edit_XCenter);
  // Erase the last rubber-band line.
  canvas->Pen.Color = pencolorfunc(clBtnFace, 1);
  canvas->MoveTo(bandstartx, bandstarty);
  canvas->LineTo(bandendx, bandendy);
  canvasChanged();
}

void TForm_Quorvik::DrawSpineClickEvent() {
  TRACE("TForm_Quorvik::DrawSpineClickEvent");
  auto* d = Form_ParabolicParameters.get();
  openParamDialog(*this, d, d->ChkBox_UseMouse, d->Edit_X1);
}

void TForm_Quorvik::DrawPointClickEvent() {
  TRACE("TForm_Quorvik::DrawPointClickEvent");
  auto* d = Form_PointParameters.get();
  openParamDialog(*this, d, d->ChkBox_UseMouse, d->Edit_X1);
}

void TForm_Quorvik::bindDrawDialogs() {
  TRACE("TForm_Quorvik::bindDrawDialogs");
  // Exceptions never cross the event loop: each handler shows its own.
  menuitem("Line1")->OnClick = guarded([this] { DrawLineClickEvent(); });
  menuitem("Arc1")->OnClick = guarded([this] { DrawArcClickEvent(); });
  menuitem("Spine1")->OnClick = guarded([this] { DrawSpineClickEvent(); });
  menuitem("Point1")->OnClick = guarded([this] { DrawPointClickEvent(); });
}
