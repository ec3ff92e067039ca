/*
 * Translates classic cursor numbers into toolkit shapes and keeps each number on the control's
 * widget, to be read back later.
 */
#include "platform/cursors.h"

#include <QCursor>
#include <QWidget>

#include "platform/controls.h"

namespace {
Qt::CursorShape shapeOf(int cursor) {
  switch (cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
  }
}
const char* const cursorProperty = "quorvikCursor";
}  // namespace

void SetCursor(TControl* control, int cursor) {
  QWidget* w = control->widget();
  w->setCursor(QCursor(shapeOf(cursor)));
  // The shape alone can't give the number back: crDefault and crArrow both show the arrow.
  w->setProperty(cursorProperty, cursor);
}

int Cursor(const TControl* control) {
  QVariant v = control->widget()->property(cursorProperty);
  // The property is invalid until SetCursor first runs.
  return v.isValid() ? v.toInt() : crDefault;
}
