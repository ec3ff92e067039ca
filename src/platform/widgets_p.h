#pragma once
// Toolkit widget classes behind the controls (private to the platform layer).
#include <QImage>
#include <QLineEdit>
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

// The line edit behind TEdit. Entered by the keyboard, by its form opening
// or by the program, it selects its whole text, so that the first key typed
// replaces the value; a click places the cursor where it falls.
class EditWidget : public QLineEdit {
 public:
  EditWidget(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}
  // The program gives the edit the focus: it selects as it is entered.
  void takeFocus();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  // Set while the edit lost the focus only because its window did (a
  // message box came up, the user went to another program): when the
  // window comes back, the edit goes on as the user left it.
  bool resumes_ = false;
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
