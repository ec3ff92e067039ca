/*
 * Asks the toolkit for the primary screen's usable area and logical density, keeping fixed
 * defaults when there is no such screen.
 */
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

int screenPixelsPerInch() {
  QScreen* s = QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInch() : 96.0;
  // Rounds to nearest: 119.6 gives 120.
  return dpi >= 1.0 ? static_cast<int>(dpi + 0.5) : 96;
}
