#pragma once
// Toolkit widget classes behind the controls (private to the platform layer).
#include <QImage>
#include <QMainWindow>
#include <QWidget>
#include <functional>

#include "platform/controls.h"

class FormWindow : public QMainWindow {
 public:
  explicit FormWindow(TForm* form, bool mainWindow);
  TForm* form;
  bool allowClose = false;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
};

class PaintWidget : public QWidget {
 public:
  PaintWidget(TPaintBox* box, QWidget* parent);
  TPaintBox* box;
  bool inPaint = false;
  std::function<const QImage&()> image;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
};

int virtualKeyFromQt(int qtKey);
TShiftState shiftFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton);
