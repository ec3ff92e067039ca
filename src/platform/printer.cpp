#include "platform/printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "platform/graphics_p.h"
#include "platform/printer_p.h"
#include "platform/safe_file.h"

// Draws through a painter on the printer while a document is open; without
// one every call is a no-op, so a stray call cannot crash.
class PrinterCanvas : public TCanvas {
 public:
  QPainter* painter = nullptr;
  int width = 0, height = 0;
  // Shades of grey for every colour: the grayscale mode the user chose for
  // a PDF file, which the PDF writer does not apply itself.
  bool grayscale = false;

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
    painter->setPen(QPen(colour(c), 1));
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
                      colour(Brush.Color));
  }
  void FloodFill(int, int, TColor, TFillStyle) override {}  // not possible on paper
  void Draw(int x, int y, const TBitmap& bmp) override {
    if (painter && !bmp.Empty()) painter->drawImage(x, y, picture(bmp));
  }
  void StretchDraw(const TRect& r, const TBitmap& bmp) override {
    if (painter && !bmp.Empty())
      painter->drawImage(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)), picture(bmp));
  }
  void TextOut(int x, int y, const std::string& text) override {
    if (!painter) return;
    QFont f = font();
    painter->setFont(f);
    QFontMetrics fm(f, painter->device());
    QString s = QString::fromUtf8(text.c_str());
    painter->setPen(colour(Font.Color));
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
    QPen pen(colour(Pen.Color), std::max(1, Pen.Width), qtPenStyle(Pen.Style), Qt::RoundCap,
             Qt::RoundJoin);
    painter->setPen(pen);
  }
  void shape() {
    if (Pen.Style == psClear) painter->setPen(Qt::NoPen);
    else painter->setPen(QPen(colour(Pen.Color), std::max(1, Pen.Width), qtPenStyle(Pen.Style)));
    if (Brush.Style == bsClear) painter->setBrush(Qt::NoBrush);
    else painter->setBrush(colour(Brush.Color));
  }
  QColor colour(TColor c) const {
    const QRgb rgb = toQRgb(c);
    if (!grayscale) return QColor::fromRgb(rgb);
    const int g = qGray(rgb);
    return QColor(g, g, g);
  }
  QImage picture(const TBitmap& bmp) const {
    const QImage& image = bmp.Canvas().impl()->image();
    return grayscale ? image.convertToFormat(QImage::Format_Grayscale8) : image;
  }
  QFont font() const {
    QFont q(QString::fromStdString(Font.Name));
    q.setPointSize(std::max(1, Font.Size));
    q.setBold(Font.Bold);
    return q;
  }
};

struct TPrinter::Impl {
  // The PDF writer's output, handed to the program's file writer: the
  // toolkit's own file output neither checks its writes nor keeps the old file.
  class FileDevice : public QIODevice {
   public:
    explicit FileDevice(SafeFileWriter& file) : file_(file) {}

   protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 n) override {
      file_.write(data, static_cast<size_t>(n));
      return file_.failed() ? -1 : n;
    }

   private:
    SafeFileWriter& file_;
  };

  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  PrinterCanvas canvas;
  std::string outputFile;
  bool landscape = false;
  bool printing = false;
  int error = 0;
  TCanvas* testCanvas = nullptr;
  int testWidth = 0, testHeight = 0, testResolution = 600;
  // A printout to a PDF file, while its document is open: the file being
  // written, the device over it and the PDF writer painting on it.
  std::unique_ptr<SafeFileWriter> file;
  std::unique_ptr<FileDevice> fileDevice;
  std::unique_ptr<QPdfWriter> pdf;

  QPrinter& device() {
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
  }
  // The device painted on: the PDF writer of a printout to a file, else the printer.
  QPaintDevice& target() { return pdf ? static_cast<QPaintDevice&>(*pdf) : device(); }

  // Starts a PDF file with the page layout and resolution the printer has
  // for it; false, with the error kept, when no file can be started.
  bool beginPdf(const std::string& title) {
    file = std::make_unique<SafeFileWriter>(outputFile);
    if (!file->open()) {
      error = file->error();
      file.reset();
      return false;
    }
    fileDevice = std::make_unique<FileDevice>(*file);
    fileDevice->open(QIODevice::WriteOnly);
    QPrinter& p = device();
    pdf = std::make_unique<QPdfWriter>(fileDevice.get());
    pdf->setPageLayout(p.pageLayout());
    pdf->setResolution(p.resolution());
    pdf->setTitle(QString::fromStdString(title));
    pdf->setCreator(p.creator());
    return true;
  }
  // Ends the PDF writer and, when `keep`, puts the file in place; false
  // when the file is not the whole document.
  bool endPdf(bool painted, bool keep) {
    pdf.reset();
    fileDevice.reset();
    bool written = false;
    if (keep && painted) {
      written = file->commit();
      error = file->error();
    }
    file.reset();  // an uncommitted file is removed
    return written;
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
  d_->error = 0;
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
  if (!d_->outputFile.empty() && !d_->beginPdf(Title)) return false;
  QPaintDevice& target = d_->target();
  if (!d_->painter.begin(&target)) {
    if (d_->pdf) d_->endPdf(false, false);
    return false;
  }
  d_->painter.setRenderHint(QPainter::Antialiasing, false);
  d_->canvas.painter = &d_->painter;
  d_->canvas.width = target.width();
  d_->canvas.height = target.height();
  d_->canvas.grayscale = d_->pdf && p.colorMode() == QPrinter::GrayScale;
  d_->printing = true;
  return true;
}

void TPrinter::NewPage() {
  if (!d_->printing || d_->testCanvas) return;
  if (d_->pdf) d_->pdf->newPage();
  else if (d_->printer) d_->printer->newPage();
}

bool TPrinter::EndDoc() {
  if (!d_->printing) return false;
  d_->printing = false;
  if (d_->testCanvas) return true;
  d_->canvas.painter = nullptr;
  const bool painted = d_->painter.end();
  if (d_->pdf) return d_->endPdf(painted, true);
  return painted;
}

void TPrinter::AbandonDoc() {
  if (!d_->printing) return;
  if (!d_->pdf) {
    EndDoc();
    return;
  }
  d_->printing = false;
  d_->canvas.painter = nullptr;
  d_->painter.end();
  d_->endPdf(false, false);
}

bool TPrinter::Printing() const { return d_->printing; }
int TPrinter::Error() const { return d_->error; }

int TPrinter::PageWidth() const {
  if (d_->testCanvas) return d_->testWidth;
  return d_->target().width();
}
int TPrinter::PageHeight() const {
  if (d_->testCanvas) return d_->testHeight;
  return d_->target().height();
}
int TPrinter::Resolution() const {
  if (d_->testCanvas) return d_->testResolution;
  return d_->pdf ? d_->pdf->resolution() : d_->device().resolution();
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
