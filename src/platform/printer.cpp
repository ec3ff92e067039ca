#include "platform/printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "platform/graphics_p.h"
#include "platform/printer_p.h"

// Draws through a painter on the printer while a document is open; without
// one every call is a no-op, so a stray call cannot crash.
class PrinterCanvas : public TCanvas {
 public:
  QPainter* painter = nullptr;
  int width = 0, height = 0;

  void LineTo(int x, int y) override {
    int x0 = PenPos.x, y0 = PenPos.y;
    PenPos = TPoint{x, y};
    if (!painter || Pen.Style == psClear) return;
    setPen();
    if (x0 == x && y0 == y) painter->drawPoint(x0, y0);
    else painter->drawLine(x0, y0, x, y);
  }
  TColor Pixels(int, int) const override { return -1; }  // a page cannot be read back
  void SetPixel(int x, int y, TColor c) override {
    if (!painter) return;
    painter->setPen(QPen(QColor::fromRgb(toQRgb(c)), 1));
    painter->drawPoint(x, y);
  }
  void Ellipse(int x1, int y1, int x2, int y2) override {
    if (!painter) return;
    shape();
    painter->drawEllipse(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                               QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1)));
  }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    if (!painter) return;
    shape();
    painter->drawRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                            QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1)));
  }
  void FillRect(const TRect& r) override {
    if (!painter || Brush.Style == bsClear) return;
    painter->fillRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)),
                      QColor::fromRgb(toQRgb(Brush.Color)));
  }
  void FloodFill(int, int, TColor, TFillStyle) override {}  // not possible on paper
  void Draw(int x, int y, const TBitmap& bmp) override {
    if (painter && !bmp.Empty()) painter->drawImage(x, y, bmp.Canvas().impl()->image());
  }
  void StretchDraw(const TRect& r, const TBitmap& bmp) override {
    if (painter && !bmp.Empty())
      painter->drawImage(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)), bmp.Canvas().impl()->image());
  }
  void TextOut(int x, int y, const std::string& text) override {
    if (!painter) return;
    QFont f = font();
    painter->setFont(f);
    QFontMetrics fm(f, painter->device());
    QString s = QString::fromUtf8(text.c_str());
    painter->setPen(QColor::fromRgb(toQRgb(Font.Color)));
    painter->drawText(x, y + fm.ascent(), s);
    PenPos = TPoint{x + fm.horizontalAdvance(s), y};
  }
  int TextWidth(const std::string& text) const override {
    if (!painter) return 0;
    return QFontMetrics(font(), painter->device()).horizontalAdvance(QString::fromUtf8(text.c_str()));
  }
  int TextHeight(const std::string&) const override {
    if (!painter) return 0;
    return QFontMetrics(font(), painter->device()).height();
  }
  int Width() const override { return width; }
  int Height() const override { return height; }

 private:
  void setPen() {
    QPen pen(QColor::fromRgb(toQRgb(Pen.Color)), std::max(1, Pen.Width), qtPenStyle(Pen.Style), Qt::RoundCap,
             Qt::RoundJoin);
    painter->setPen(pen);
  }
  void shape() {
    if (Pen.Style == psClear) painter->setPen(Qt::NoPen);
    else painter->setPen(QPen(QColor::fromRgb(toQRgb(Pen.Color)), std::max(1, Pen.Width), qtPenStyle(Pen.Style)));
    if (Brush.Style == bsClear) painter->setBrush(Qt::NoBrush);
    else painter->setBrush(QColor::fromRgb(toQRgb(Brush.Color)));
  }
  QFont font() const {
    QFont q(QString::fromStdString(Font.Name));
    q.setPointSize(std::max(1, Font.Size));
    q.setBold(Font.Bold);
    return q;
  }
};

struct TPrinter::Impl {
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  PrinterCanvas canvas;
  std::string outputFile;
  bool landscape = false;
  bool printing = false;
  TCanvas* testCanvas = nullptr;
  int testWidth = 0, testHeight = 0, testResolution = 600;

  QPrinter& device() {
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
  }
};

TPrinter::TPrinter() : d_(std::make_unique<Impl>()) {}
TPrinter::~TPrinter() {
  if (d_->printing) d_->painter.end();
}

void TPrinter::SetOutputFile(const std::string& path) { d_->outputFile = path; }
std::string TPrinter::OutputFile() const { return d_->outputFile; }
void TPrinter::SetLandscape(bool landscape) { d_->landscape = landscape; }
bool TPrinter::Landscape() const { return d_->landscape; }

bool TPrinter::BeginDoc() {
  if (d_->printing) return false;
  if (d_->testCanvas) {
    d_->printing = true;
    return true;
  }
  QPrinter& p = d_->device();
  if (!d_->outputFile.empty()) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(d_->outputFile));
  } else {
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setOutputFileName(QString());
  }
  p.setDocName(QString::fromStdString(Title));
  p.setPageOrientation(d_->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!d_->painter.begin(&p)) return false;
  d_->painter.setRenderHint(QPainter::Antialiasing, false);
  d_->canvas.painter = &d_->painter;
  d_->canvas.width = p.width();
  d_->canvas.height = p.height();
  d_->printing = true;
  return true;
}

void TPrinter::NewPage() {
  if (d_->printing && !d_->testCanvas && d_->printer) d_->printer->newPage();
}

bool TPrinter::EndDoc() {
  if (!d_->printing) return false;
  d_->printing = false;
  if (d_->testCanvas) return true;
  d_->canvas.painter = nullptr;
  return d_->painter.end();
}

bool TPrinter::Printing() const { return d_->printing; }

int TPrinter::PageWidth() const {
  if (d_->testCanvas) return d_->testWidth;
  return d_->device().width();
}
int TPrinter::PageHeight() const {
  if (d_->testCanvas) return d_->testHeight;
  return d_->device().height();
}
int TPrinter::Resolution() const {
  if (d_->testCanvas) return d_->testResolution;
  return d_->device().resolution();
}

TCanvas& TPrinter::Canvas() {
  if (d_->testCanvas) return *d_->testCanvas;
  return d_->canvas;
}

void TPrinter::SetTestCanvas(TCanvas* canvas, int pageWidth, int pageHeight, int resolution) {
  d_->testCanvas = canvas;
  d_->testResolution = resolution;
  d_->testWidth = pageWidth;
  d_->testHeight = pageHeight;
}

QPrinter& printerDevice(TPrinter& printer) { return printer.impl().device(); }

void takeDeviceChoice(TPrinter& printer) {
  QPrinter& p = printer.impl().device();
  printer.SetOutputFile(p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName().toStdString() : std::string());
  printer.SetLandscape(p.pageLayout().orientation() == QPageLayout::Landscape);
}

TPrinter* Printer() {
  // Lives to the end of the process: a printer device must not outlive the
  // toolkit's application object in the static finalisation.
  static TPrinter* printer = new TPrinter();
  return printer;
}
