#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

ScreenArea availableScreenArea() {
  ScreenArea a;
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r = s->availableGeometry();
    a.left = r.x();
    a.top = r.y();
    a.width = r.width();
    a.height = r.height();
  }
  return a;
}
