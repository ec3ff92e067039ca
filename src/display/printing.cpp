// File > Print Setup and File > Print: the drawing on paper, at its real size
// or fitted to the page, with an optional caption line at the foot.
#include "display/printing.h"

#include <cmath>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "display/manual_page_setup.h"
#include "geometry/convcl.h"
#include "platform/printer.h"
#include "platform/safe_file.h"
#include "platform/screen.h"
#include "platform/ui.h"

namespace {
constexpr double cmPerInch = 2.54;
constexpr double inchPerCm = 0.3937007874015748;
constexpr double inchPerMm = 0.03937007874015748;

// The view scale a printout changes, as it was on the screen.
struct ViewOrigin {
  double originx, originy, drawnoriginx, drawnoriginy, pixelspercm;
};

// Puts the screen scale back: the fixed scale of the current unit and the
// view origin as it was. Runs however the printout ends.
class ScreenScaleKeeper {
 public:
  ScreenScaleKeeper(TForm_Quorvik& f, TPrinter& p)
      : f_(f), p_(p), kept_{f.originx, f.originy, f.drawnoriginx, f.drawnoriginy, f.pixelspercm} {}
  ~ScreenScaleKeeper() {
    // A printout left open by a failure is abandoned (a PDF file is not put
    // in place), so that the next one can begin.
    if (p_.Printing()) p_.AbandonDoc();
    const bool metric = conv.metric != 0;
    f_.pixelspercm = metric ? 20.0 : 19.68503937007874;
    f_.gridresolution = metric ? 0.05 : 0.0508;
    conv.pixtomach = f_.gridresolution * conv.cmtomach;
    conv.machtopix = conv.machtocm * f_.pixelspercm;
    f_.originx = kept_.originx;
    f_.originy = kept_.originy;
    f_.drawnoriginx = kept_.drawnoriginx;
    f_.drawnoriginy = kept_.drawnoriginy;
  }
  ScreenScaleKeeper(const ScreenScaleKeeper&) = delete;
  ScreenScaleKeeper& operator=(const ScreenScaleKeeper&) = delete;
  const ViewOrigin& kept() const { return kept_; }

 private:
  TForm_Quorvik& f_;
  TPrinter& p_;
  ViewOrigin kept_;
};

// A printout to a file also says why it failed and what became of the file.
void printFailed(TForm_Quorvik& f, const TPrinter& p, const std::string& text) {
  ui().MessageBox(text + f.writeFailureText(p.Error(), p.OutputFile()), MessageTable[213], MB_OK);
  refocus = 1;
}

// The main window's caption near the foot of the page: about 5 mm from the
// left edge and 7.5 mm plus four text heights above the bottom.
void printCaptionLine(TForm_Quorvik& f, TPrinter& p, int pageheight, int ppi) {
  TRACE("PrintingOptions::printCaptionLine");
  TCanvas& c = p.Canvas();
  const double permm = ppi * inchPerMm;
  c.Font.Name = "MS Sans Serif";
  c.Font.Size = 8;
  c.Font.Bold = false;
  const int h = c.Font.Size * ppi / 72;
  const int x = 2 * truncint(2.5 * permm);
  const int y = truncint(permm * (static_cast<double>(pageheight) / ppi * cmPerInch * 10.0 - 7.5)) - 4 * h;
  static const TColor printcolours[5] = {0, clBlack, clRed, clGreen, clBlue};
  if (f.printcolor >= 1 && f.printcolor <= 4) c.Font.Color = printcolours[f.printcolor];
  c.TextOut(x, y, f.Caption());
}
}  // namespace

void PrintingOptions::fitToPage(double pagewidth, double pageheight, double printerppi) {
  TRACE("PrintingOptions::fitToPage");
  TForm_Quorvik* f = Form_Quorvik;
  const double heightin = pageheight / printerppi, widthin = pagewidth / printerppi;
  const double unit = conv.metric != 0 ? cmPerInch : 1.0;
  const double vertical = f->workareaheight / (heightin * unit);
  const double horizontal = f->workareawidth / (widthin * unit);
  const double scale = vertical >= horizontal ? vertical : horizontal;
  // A page or work area without size leaves the real size.
  if (!(scale > 0.0) || !std::isfinite(scale)) return;
  f->printscale = scale;
  f->pixelspercm = f->pixelspercm / scale;
}

void TForm_Quorvik::PrintSetup1Click(TComponent*) {
  TRACE("TForm_Quorvik::PrintSetup1Click");
  if (!ui().PrinterSetupDialog(*Printer())) return;
  refocus = 1;
  TForm_ManualPageSetup* d = Form_ManualPageSetup;
  if (!d) return;
  d->FormActivate();
  d->Show();
  d->BringToFront();
  SetContentEnabled(false);
}

bool TForm_Quorvik::printDrawing() {
  TRACE("TForm_Quorvik::printDrawing");
  TPrinter& p = *Printer();
  p.Title = "Quorvik";
  if (!p.BeginDoc()) {
    printFailed(*this, p, "The printer could not start the printout; nothing was printed.");
    return false;
  }
  bool completed = false;
  {
    // The screen scale is back before anything else can run, a message
    // box's paints included.
    ScreenScaleKeeper keeper(*this, p);
    const int pageheight = p.PageHeight(), pagewidth = p.PageWidth();
    const int ppi = p.Resolution() > 0 ? p.Resolution() : 600;
    printerpenwidth = roundhalf(static_cast<double>(ppi) / screenPixelsPerInch());

    pixelspercm = ppi * inchPerCm;
    printscale = 1.0;
    if (Form_ManualPageSetup && Form_ManualPageSetup->Style->ItemIndex() == 1)
      PrintingOptions::fitToPage(pagewidth, pageheight, ppi);
    gridresolution = 1.0 / pixelspercm;
    conv.pixtomach = gridresolution * conv.cmtomach;
    conv.machtopix = conv.machtocm * pixelspercm;
    const double ratio = pixelspercm / keeper.kept().pixelspercm;
    originx *= ratio;
    originy *= ratio;
    drawnoriginx *= ratio;
    drawnoriginy *= ratio;

    drawobject.AllObjectsToPrinter();
    if (showroutarrow) drawobject.DrawRoutingArrow();
    if (printfilename) printCaptionLine(*this, p, pageheight, ppi);
    completed = p.EndDoc();
  }
  if (!completed) printFailed(*this, p, "The printout could not be completed.");
  return completed;
}

void TForm_Quorvik::Print1Click(TComponent*) {
  TRACE("TForm_Quorvik::Print1Click");
  if (!printersetupdone) {
    ui().ShowMessage(MessageTable[179].empty() ? std::string("Setup printer in File->Print Setup first")
                                               : MessageTable[179]);
  } else if (ui().PrintDialog(*Printer())) {
    refocus = 1;
    // A PDF file's name is asked about before anything opens it: a pipe of
    // that name would hold the program until something read it.
    const std::string file = Printer()->OutputFile();
    const PathKind kind = file.empty() ? PathKind::None : pathKind(file);
    if (kind == PathKind::Folder || kind == PathKind::Special)
      ui().MessageBox(MessageTable[206] + notAFileText(file), MessageTable[207], MB_OK);
    else
      printDrawing();
  }
  refocus = 1;
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
}

void TForm_Quorvik::bindPrintMenu() {
  menuitem("PrintSetup1")->OnClick = [this] { PrintSetup1Click(); };
  menuitem("Print1")->OnClick = [this] { Print1Click(); };
}
