// File > Print Setup, the "Page Setup" dialog and File > Print: the drawing
// on a recorded page at the printer's scale, fitted pages, the caption line,
// and the screen scale put back however the printout ends.
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <sys/stat.h>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/numbers.h"
#include "display/display_fixture.h"
#include "display/manual_page_setup.h"
#include "display/printing.h"
#include "platform/errors.h"
#include "platform/printer.h"
#include "platform/printer_p.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// A page that fails in the middle of a printout.
class FailingPaper : public TRecordingCanvas {
 public:
  using TRecordingCanvas::TRecordingCanvas;
  void LineTo(int, int) override { throw Exception("the printer went away"); }
};

class PrintTest : public DisplayTest {
 protected:
  static constexpr int PPI = 600;
  TRecordingCanvas paper{10, 10};

  void SetUp() override {
    DisplayTest::SetUp();
    if (!Form_ManualPageSetup) Form_ManualPageSetup = new TForm_ManualPageSetup();
    Form_ManualPageSetup->Style->SetItemIndex(0);
    screenScale(true);
    f()->zoomfactor = f()->drawnzoomfactor = 1.0;
    f()->scrollx = f()->scrolly = 0;
    f()->originx = f()->originy = f()->drawnoriginx = f()->drawnoriginy = 0.0;
    f()->showroutarrow = 0;
    f()->printfilename = 0;
    f()->printcolor = 0;
    printersetupdone = 1;
    // A Letter page of 8.5 x 11 inches.
    Printer()->SetTestCanvas(&paper, 5100, 6600, PPI);
  }
  void TearDown() override {
    Printer()->SetTestCanvas(nullptr, 0, 0);
    Printer()->SetOutputFile("");
    printersetupdone = 0;
    screenScale(true);
    DisplayTest::TearDown();
  }
  // The screen scale of a unit, as the unit commands leave it.
  static void screenScale(bool metric) {
    conv.metric = metric ? 1 : 0;
    conv.imperial = metric ? 0 : 1;
    f()->pixelspercm = metric ? 20.0 : 19.68503937007874;
    f()->gridresolution = metric ? 0.05 : 0.0508;
    conv.pixtomach = f()->gridresolution * conv.cmtomach;
    conv.machtopix = conv.machtocm * f()->pixelspercm;
  }
  static int32_t cm(double v) { return roundhalf(v * conv.cmtomach); }
  void print() {
    ui->printAnswers.push_back(true);
    f()->Print1Click();
  }
  // The printed segments as (x1, y1, x2, y2) in page pixels.
  struct Segment {
    int x1, y1, x2, y2;
  };
  std::vector<Segment> segments() const {
    std::vector<Segment> out;
    int x = 0, y = 0;
    for (const auto& l : paper.log) {
      int a = 0, b = 0;
      if (std::sscanf(l.c_str(), "MoveTo %d %d", &a, &b) == 2) {
        x = a, y = b;
      } else if (std::sscanf(l.c_str(), "LineTo %d %d", &a, &b) == 2) {
        out.push_back({x, y, a, b});
        x = a, y = b;
      }
    }
    return out;
  }
  static double cmOnPaper(int pixels) { return pixels / static_cast<double>(PPI) * 2.54; }
};

TEST_F(PrintTest, RealDimensionsPrintTheViewAtTheDrawingsSize) {
  // A 5 cm line from (1 cm, 2 cm), under four views.
  add(makeLine(cm(1), cm(2), cm(6), cm(2)));
  // The origin is in screen pixels: 10 of them are half a centimetre.
  struct View {
    double zoom, originx, originy;
  } views[] = {{1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {1.0, 10.0, 5.0}, {2.0, 10.0, 5.0}};
  for (const View& v : views) {
    SCOPED_TRACE(std::to_string(v.zoom) + " zoom, origin " + std::to_string(v.originx));
    paper.log.clear();
    f()->zoomfactor = f()->drawnzoomfactor = v.zoom;
    f()->originx = f()->drawnoriginx = v.originx;
    f()->originy = f()->drawnoriginy = v.originy;
    print();
    const auto s = segments();
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(cmOnPaper(s[0].x2 - s[0].x1), 5.0 * v.zoom, 0.1);
    EXPECT_EQ(s[0].y1, s[0].y2);
    EXPECT_NEAR(cmOnPaper(s[0].x1), (1.0 - v.originx / 20.0) * v.zoom, 0.1);
    EXPECT_NEAR(cmOnPaper(s[0].y1), (2.0 - v.originy / 20.0) * v.zoom, 0.1);
    // The view is the screen's again.
    EXPECT_EQ(f()->pixelspercm, 20.0);
    EXPECT_EQ(f()->originx, v.originx);
    EXPECT_EQ(f()->drawnoriginy, v.originy);
  }
}

TEST_F(PrintTest, FitToPageShrinksTheWholeWorkAreaOntoThePage) {
  // The work area's diagonal, from corner to corner.
  f()->workareawidth = 58.7;
  f()->workareaheight = 38.4;
  add(makeLine(0, 0, cm(58.7), cm(38.4)));
  Printer()->SetTestCanvas(&paper, 8 * PPI, 10 * PPI + PPI / 2, PPI);
  Form_ManualPageSetup->Style->SetItemIndex(1);
  print();
  EXPECT_NEAR(f()->printscale, 58.7 / 20.32, 1e-9);
  const auto s = segments();
  ASSERT_FALSE(s.empty());
  // The width fills the page; the height keeps the proportions.
  EXPECT_NEAR(s[0].x2, 8 * PPI, 2);
  EXPECT_NEAR(s[0].y2, 8 * PPI * 38.4 / 58.7, 2);
  EXPECT_EQ(f()->pixelspercm, 20.0);
}

TEST_F(PrintTest, FitToPageTakesTheLargerRatio) {
  struct Case {
    bool metric;
    double width, height;  // the work area in the unit
    double scale;
  } cases[] = {
      {true, 58.7, 38.4, 58.7 / 20.32},             // wide: the horizontal ratio
      {true, 10.0, 40.0, 40.0 / 26.67},             // tall: the vertical ratio
      {true, 10.0, 10.0, 10.0 / 20.32},             // small: enlarged to the page
      {false, 58.7 / 2.54, 38.4 / 2.54, 58.7 / 2.54 / 8.0},  // inches, the same page
  };
  for (const Case& c : cases) {
    screenScale(c.metric);
    f()->workareawidth = c.width;
    f()->workareaheight = c.height;
    f()->pixelspercm = 600 * 0.3937007874015748;
    PrintingOptions::fitToPage(8 * 600, 10.5 * 600, 600);
    EXPECT_NEAR(f()->printscale, c.scale, 1e-4) << c.width << " x " << c.height;
    EXPECT_NEAR(f()->pixelspercm, 600 * 0.3937007874015748 / c.scale, 1e-6);
  }
}

TEST_F(PrintTest, TheScreenScaleComesBackOnEveryPath) {
  const std::string unwritable = "/nonexistent-quorvik-folder/print.pdf";
  enum Printing { Paper, NoPrinter, FailsMidway };
  struct Case {
    const char* what;
    bool setup;
    bool confirm;
    Printing printer;
    bool metric;
    const char* event;  // the last thing the user was shown
  } cases[] = {
      {"printed", true, true, Paper, true, "print|ok"},
      {"printed in inches", true, true, Paper, false, "print|ok"},
      {"not set up", false, true, Paper, true, "message|Setup printer in File->Print Setup first"},
      {"dialog cancelled", true, false, Paper, true, "print|cancel"},
      {"printer fails to start", true, true, NoPrinter, false,
       "box|      Warning !|The printer could not start the printout; nothing was printed.\n\nNo such file or "
       "directory.\n\nNo file was written.|OK"},
      {"printer fails midway", true, true, FailsMidway, false, "print|ok"},
  };
  FailingPaper failing(10, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui->events.clear();
    paper.log.clear();
    add(makeLine(cm(1), cm(1), cm(3), cm(1)));
    // A scale that is not the unit's own: a printout that began puts the
    // fixed one back; one that never began leaves the scale alone.
    screenScale(c.metric);
    f()->pixelspercm = 33.0;
    f()->originx = f()->drawnoriginx = 7.0;
    f()->originy = f()->drawnoriginy = -3.0;
    printersetupdone = c.setup;
    ui->printAnswers = {c.confirm};
    if (c.printer == NoPrinter) {
      Printer()->SetTestCanvas(nullptr, 0, 0);
      Printer()->SetOutputFile(unwritable);
    } else if (c.printer == FailsMidway) {
      Printer()->SetTestCanvas(&failing, 5100, 6600, PPI);
    }
    if (c.printer == FailsMidway) EXPECT_THROW(f()->menuitem("Print1")->Click(), Exception);
    else f()->menuitem("Print1")->Click();
    ASSERT_FALSE(ui->events.empty());
    EXPECT_EQ(ui->events.back(), c.event);
    EXPECT_EQ(paper.ops("LineTo").empty(), !(c.setup && c.confirm && c.printer == Paper));
    const bool began = c.setup && c.confirm && c.printer != NoPrinter;
    EXPECT_EQ(f()->pixelspercm, !began ? 33.0 : c.metric ? 20.0 : 19.68503937007874);
    EXPECT_EQ(f()->gridresolution, c.metric ? 0.05 : 0.0508);
    if (began) {
      EXPECT_EQ(conv.machtopix, conv.machtocm * f()->pixelspercm);
    }
    EXPECT_EQ(conv.pixtomach, f()->gridresolution * conv.cmtomach);
    EXPECT_EQ(f()->originx, 7.0);
    EXPECT_EQ(f()->drawnoriginx, 7.0);
    EXPECT_EQ(f()->originy, -3.0);
    EXPECT_EQ(f()->drawnoriginy, -3.0);
    EXPECT_FALSE(Printer()->Printing());
    Printer()->SetOutputFile("");
    Printer()->SetTestCanvas(&paper, 5100, 6600, PPI);
  }
  // After the failures the printer prints again.
  printersetupdone = 1;
  print();
  EXPECT_FALSE(paper.ops("LineTo").empty());
}

namespace {
// The scripted service with the toolkit's own print dialog in it: the dialog
// the user fills in, every other box scripted.
class RealPrintDialogUi : public ScriptedUi {
 public:
  bool PrintDialog(TPrinter& printer) override {
    Ui* self = uiOverride();
    setUi(nullptr);
    const bool accepted = ui().PrintDialog(printer);
    setUi(self);
    events.push_back(std::string("print|") + (accepted ? "ok" : "cancel"));
    return accepted;
  }
};

// Runs `step` from the event loop of whatever window is modal then.
template <class Step>
void whenModal(Step step) {
  QMetaObject::invokeMethod(qApp, step, Qt::QueuedConnection);
}

// File > Print through the toolkit's own dialog, with "Print to File (PDF)"
// chosen and `name` typed; the events of the scripted service. Should the
// toolkit answer with a box of its own, its text goes into `toolkit` and it
// is closed, and so is the dialog it keeps open.
std::vector<std::string> printThroughTheDialog(const std::string& name, std::vector<std::string>& toolkit) {
  RealPrintDialogUi scripted;
  Ui* before = uiOverride();
  setUi(&scripted);
  whenModal([&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* printers = dialog->findChild<QComboBox*>("printers");
    auto* edit = dialog->findChild<QLineEdit*>("filename");
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(printers && edit && buttons);
    printers->setCurrentIndex(printers->count() - 1);  // Print to File (PDF)
    edit->setText(QString::fromStdString(name));
    whenModal([&toolkit] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        toolkit.push_back(box->text().toStdString());
        box->reject();
      }
      if (auto* left = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) left->reject();
    });
    buttons->button(QDialogButtonBox::Ok)->click();
  });
  Form_Quorvik->Print1Click();
  QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
  setUi(before);
  return scripted.events;
}
}  // namespace

// A PDF file named like a pipe, a device or a folder: the print dialog takes
// the name without opening it (the toolkit's own check opens it for writing,
// and waits on a pipe for a reader), and the print command refuses it with
// the saves' message; nothing is printed and the name is left as it is.
TEST_F(PrintTest, APdfNameThatIsNoFileIsRefusedAndNothingWaitsOnIt) {
  const std::string dir = makeScratchDir("print-target");
  const std::string pipeOrDevice = "That name is a pipe or a device, not a file: it was left as it is.";
  enum Target { Pipe, Device, Folder };
  struct Row {
    const char* what;
    Target target;
    std::string name, why;
  } rows[] = {
      {"a named pipe", Pipe, dir + "/pipe.pdf", pipeOrDevice},
      {"a device", Device, "/dev/null", pipeOrDevice},
      {"a folder", Folder, dir + "/folder.pdf", "That name is a folder, not a file: it was left as it is."},
  };
  add(makeLine(cm(1), cm(1), cm(6), cm(1)));
  Printer()->SetTestCanvas(nullptr, 0, 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::unique_ptr<PipeReleaser> pipe;
    if (r.target == Pipe) {
      pipe = std::make_unique<PipeReleaser>(r.name, PipeReleaser::Writers);
      ASSERT_TRUE(pipe->made());
    }
    if (r.target == Folder) {
      ASSERT_EQ(::mkdir(r.name.c_str(), 0755), 0);
    }
    // What the toolkit itself said, were it to check the name its own way.
    std::vector<std::string> toolkit;
    const std::vector<std::string> events = printThroughTheDialog(r.name, toolkit);
    EXPECT_EQ(toolkit, std::vector<std::string>{});
    EXPECT_EQ(events, (std::vector<std::string>{"print|ok", "box|      Warning !|File not saved.\n\n" + r.why + "|OK"}));
    EXPECT_EQ(Printer()->OutputFile(), r.name);
    EXPECT_FALSE(Printer()->Printing());
    struct stat st {};
    ASSERT_EQ(::stat(r.name.c_str(), &st), 0);
    switch (r.target) {
      case Pipe:
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(pipe->released(), 0) << "the pipe was opened";
        break;
      case Device: EXPECT_TRUE(S_ISCHR(st.st_mode)); break;
      case Folder: EXPECT_TRUE(S_ISDIR(st.st_mode)); break;
    }
    EXPECT_EQ(f()->pixelspercm, 20.0);
  }
  EXPECT_EQ(countFilesStartingWith(dir, "pipe.pdf."), 0);
}

// A PDF file named by a link to a file not made yet: the link stays a link
// and the printout is written where it points, as a save does; a loop of
// links is refused with the writer's reason and left as it is.
TEST_F(PrintTest, APdfNameThatIsALinkToNoFileStaysALink) {
  const std::string dir = makeScratchDir("print-link");
  ASSERT_EQ(::mkdir((dir + "/out").c_str(), 0755), 0);
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it names
    std::string written;                                    // where the printout goes; none for a loop
  } rows[] = {
      {"a link to a file not there, by its full name", {{dir + "/full.pdf", dir + "/out/full-target.pdf"}},
       dir + "/out/full-target.pdf"},
      {"a link to a file not there, by a name relative to the link", {{dir + "/relative.pdf", "out/relative.pdf"}},
       dir + "/out/relative.pdf"},
      {"a chain of links to a file not there",
       {{dir + "/chain.pdf", "chain-next.pdf"}, {dir + "/chain-next.pdf", "out/chain-end.pdf"}},
       dir + "/out/chain-end.pdf"},
      {"a loop of links", {{dir + "/loop.pdf", "loop-back.pdf"}, {dir + "/loop-back.pdf", "loop.pdf"}}, ""},
  };
  add(makeLine(cm(1), cm(1), cm(6), cm(1)));
  Printer()->SetTestCanvas(nullptr, 0, 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    for (const auto& [name, to] : r.links) ASSERT_EQ(::symlink(to.c_str(), name.c_str()), 0);
    const std::string name = r.links.front().first;
    std::vector<std::string> toolkit;
    const std::vector<std::string> events = printThroughTheDialog(name, toolkit);
    EXPECT_EQ(toolkit, std::vector<std::string>{});
    if (r.written.empty()) {
      EXPECT_EQ(events, (std::vector<std::string>{"print|ok",
                                                  "box|      Warning !|The printer could not start the printout; "
                                                  "nothing was printed.\n\nToo many levels of symbolic links.\n\n"
                                                  "No file was written.|OK"}));
    } else {
      EXPECT_EQ(events, std::vector<std::string>{"print|ok"});
      const std::string pdf = readFileText(r.written);
      EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
      EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
    }
    // Every link is there as it was, naming what it named.
    for (const auto& [link, to] : r.links) {
      std::string text(4096, '\0');
      const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
      EXPECT_EQ(text.substr(0, n > 0 ? static_cast<size_t>(n) : 0), to) << link;
    }
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(f()->pixelspercm, 20.0);
  }
  // Nothing besides the links and the printouts: no temporary file, no empty one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 7);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/out"), fs::directory_iterator()), 3);
}

TEST_F(PrintTest, CaptionLineAtTheFootOfThePage) {
  f()->SetCaption("Quorvik : /tmp/plate.cad");
  struct Case {
    uint8_t printfilename;
    int32_t printcolor;
    bool printed;
    TColor colour;
  } cases[] = {
      {0, 1, false, clTeal},
      {1, 0, true, clTeal},  // the font keeps its colour
      {1, 1, true, clBlack},
      {1, 3, true, clGreen},
      {1, 4, true, clBlue},
  };
  for (const Case& c : cases) {
    paper.log.clear();
    paper.Font.Color = clTeal;
    f()->printfilename = c.printfilename;
    f()->printcolor = c.printcolor;
    print();
    const auto text = paper.ops("TextOut");
    if (!c.printed) {
      EXPECT_TRUE(text.empty());
      continue;
    }
    // 600 pixels per inch on an 11 inch page: 5 mm in, 7.5 mm and four
    // text heights of 66 pixels up from the foot.
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0], "TextOut 118 6158 Quorvik : /tmp/plate.cad");
    EXPECT_EQ(paper.Font.Color, c.colour) << int(c.printcolor);
    EXPECT_EQ(paper.Font.Size, 8);
  }
}

TEST_F(PrintTest, RoutingArrowsArePrintedWhenShown) {
  add(makeLine(cm(1), cm(1), cm(4), cm(1)));
  rout(0, 0);
  f()->firstroutlocation = 1;
  print();
  const size_t without = paper.ops("LineTo").size();
  paper.log.clear();
  f()->showroutarrow = 1;
  print();
  EXPECT_GT(paper.ops("LineTo").size(), without);
}

TEST_F(PrintTest, PrintToPdfFile) {
  const std::string path = makeScratchDir("print") + "/print.pdf";
  add(makeLine(cm(1), cm(1), cm(6), cm(1)));
  Printer()->SetTestCanvas(nullptr, 0, 0);
  Printer()->SetOutputFile(path);
  print();
  EXPECT_EQ(ui->events.back(), "print|ok");
  std::FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  char head[5] = {};
  EXPECT_EQ(std::fread(head, 1, 4, in), 4u);
  std::fclose(in);
  EXPECT_STREQ(head, "%PDF");
  std::remove(path.c_str());
  EXPECT_EQ(f()->pixelspercm, 20.0);
}

TEST_F(PrintTest, APdfFileReplacesTheOldOneOnlyWhenWhole) {
  const std::string dir = makeScratchDir("print-full");
  const std::string path = dir + "/old.pdf";
  const std::string old = "%PDF-1.4 an old printout\n";
  writeFileText(path, old);
  add(makeLine(cm(1), cm(1), cm(6), cm(1)));
  Printer()->SetTestCanvas(nullptr, 0, 0);
  Printer()->SetOutputFile(path);
  {
    // Writes beyond 600 bytes fail, as on a full disk.
    FileSizeLimit full(600);
    print();
  }
  EXPECT_EQ(ui->events.back(),
            "box|      Warning !|The printout could not be completed.\n\nFile too large.\n\nThe file on disk is "
            "unchanged.|OK");
  EXPECT_EQ(readFileText(path), old);
  EXPECT_EQ(countFilesStartingWith(dir, "old.pdf."), 0);
  EXPECT_FALSE(Printer()->Printing());
  EXPECT_EQ(f()->pixelspercm, 20.0);

  // With room, the whole document takes the old file's place.
  print();
  EXPECT_EQ(ui->events.back(), "print|ok");
  const std::string pdf = readFileText(path);
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_GT(pdf.size(), 600u);
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
  EXPECT_EQ(countFilesStartingWith(dir, "old.pdf."), 0);
}

namespace {
// The stroke colours of a one-page PDF the toolkit wrote, from its one
// content stream ("r g b SCN").
std::vector<std::array<double, 3>> pdfStrokeColours(const std::string& pdf) {
  std::vector<std::array<double, 3>> colours;
  const size_t from = pdf.find("stream\n"), to = pdf.find("\nendstream");
  if (from == std::string::npos || to == std::string::npos || to < from) return colours;
  // qUncompress wants the inflated size first: an upper bound serves.
  QByteArray packed("\x01\x00\x00\x00", 4);
  packed.append(pdf.data() + from + 7, static_cast<qsizetype>(to - from - 7));
  std::istringstream content(qUncompress(packed).toStdString());
  std::string line;
  while (std::getline(content, line)) {
    std::array<double, 3> c{};
    char op[8] = {};
    if (std::sscanf(line.c_str(), "%lf %lf %lf %7s", &c[0], &c[1], &c[2], op) == 4 && std::string(op) == "SCN")
      colours.push_back(c);
  }
  return colours;
}
}  // namespace

TEST_F(PrintTest, AGrayscalePdfFileHasOnlyShadesOfGrey) {
  const std::string path = makeScratchDir("print-grey") + "/grey.pdf";
  add(makeLine(cm(1), cm(1), cm(6), cm(1)));
  Printer()->SetTestCanvas(nullptr, 0, 0);
  Printer()->SetOutputFile(path);
  for (QPrinter::ColorMode mode : {QPrinter::Color, QPrinter::GrayScale}) {
    SCOPED_TRACE(mode == QPrinter::Color ? "colour" : "grayscale");
    printerDevice(*Printer()).setColorMode(mode);
    print();
    const auto colours = pdfStrokeColours(readFileText(path));
    ASSERT_FALSE(colours.empty());
    bool grey = true;
    for (const auto& c : colours) grey = grey && c[0] == c[1] && c[1] == c[2];
    EXPECT_EQ(grey, mode == QPrinter::GrayScale);
  }
  printerDevice(*Printer()).setColorMode(QPrinter::Color);
}

// ---------------- the page set-up dialog ----------------

class PageSetupTest : public DisplayTest {
 protected:
  TForm_ManualPageSetup* d = nullptr;
  void SetUp() override {
    DisplayTest::SetUp();
    delete Form_ManualPageSetup;
    d = Form_ManualPageSetup = new TForm_ManualPageSetup();
    printersetupdone = 0;
  }
  void TearDown() override {
    printersetupdone = 0;
    DisplayTest::TearDown();
  }
  std::vector<std::string> description() const {
    std::vector<std::string> out;
    for (int i = 0; i < d->StyleDescription->Count(); ++i) out.push_back(d->StyleDescription->Item(i));
    return out;
  }
};

TEST_F(PageSetupTest, PrintSetupShowsTheStyleAndDoneConfirmsTheLetterSize) {
  ui->printSetupAnswers = {false, true};
  f()->menuitem("PrintSetup1")->Click();  // the printer set-up cancelled: nothing more
  EXPECT_FALSE(d->Visible());
  EXPECT_TRUE(f()->ContentEnabled());
  f()->menuitem("PrintSetup1")->Click();
  EXPECT_EQ(ui->events, (std::vector<std::string>{"printsetup|cancel", "printsetup|ok"}));
  EXPECT_TRUE(d->Visible());
  EXPECT_FALSE(f()->ContentEnabled());

  EXPECT_EQ(d->Caption(), "Page Setup");
  for (const char* name : {"Label4", "Style", "StyleDescription", "Button1"})
    EXPECT_TRUE(d->Find<TControl>(name)->Visible()) << name;
  for (const char* name : {"Label1", "Label2", "Label3", "RadioButton1", "RadioButton2", "SizeSelect", "Width",
                           "Height", "MetricSelect"})
    EXPECT_FALSE(d->Find<TControl>(name)->Visible()) << name;
  EXPECT_EQ(d->Label4->Caption(), "Print Style");
  EXPECT_EQ(d->Button1->Caption(), "Done");
  ASSERT_EQ(d->Style->Count(), 2);
  EXPECT_EQ(d->Style->Item(0), "Real Dimensions");
  EXPECT_EQ(d->Style->Item(1), "Fit to Page");
  EXPECT_EQ(description(), (std::vector<std::string>{"Real Dimensions:",
                                                     "Print the current drawing with the exact measurements",
                                                     "If any drawings are out of the paper range, it will not print"}));
  d->Style->SetItemIndex(1);
  EXPECT_EQ(description(), (std::vector<std::string>{"Fit to Page:", "Shrink the total workspace to the paper size",
                                                     "For small drawings, the Real Dimensions option is recommended"}));

  d->Button1->Click();
  EXPECT_EQ(printersetupdone, 1);
  EXPECT_EQ(d->Width->Text(), "21.59");
  EXPECT_EQ(d->Height->Text(), "27.94");
  EXPECT_FALSE(d->Visible());
  EXPECT_TRUE(f()->ContentEnabled());
  // The choice of style stays for the print command.
  EXPECT_EQ(d->Style->ItemIndex(), 1);
}

TEST_F(PageSetupTest, CustomSizesAndTheirMessages) {
  struct Case {
    const char* units;
    const char* width;
    const char* height;
    uint8_t done;
    const char* widthafter;
    const char* heightafter;
    std::vector<std::string> events;
  } cases[] = {
      {"cm", "", "30", 0, "", "30", {"beep", "message|Missing Information"}},
      {"cm", "20", "", 0, "20", "", {"beep", "message|Missing Information"}},
      {"cm", "20", "30.5", 1, "20", "30.5", {}},
      {"in", "2", "3", 1, "5.08", "7.62", {}},
  };
  d->RadioButton2->SetChecked(true);
  EXPECT_TRUE(d->Width->Enabled());
  EXPECT_EQ(d->Width->Color(), clWindow);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height + " " + c.units);
    ui->events.clear();
    printersetupdone = 0;
    d->Show();
    d->MetricSelect->SetCaption(c.units);
    d->Width->SetText(c.width);
    d->Height->SetText(c.height);
    d->Button1->Click();
    EXPECT_EQ(printersetupdone, c.done);
    EXPECT_EQ(d->Width->Text(), c.widthafter);
    EXPECT_EQ(d->Height->Text(), c.heightafter);
    EXPECT_EQ(ui->events, c.events);
    EXPECT_EQ(d->Visible(), !c.done);
  }
  // Not a number in inches: the conversion's error, nothing changed.
  printersetupdone = 1;
  d->MetricSelect->SetCaption("in");
  d->Width->SetText("1.2.3");
  d->Height->SetText("3");
  EXPECT_THROW(d->Button1Click(), EConvertError);
  EXPECT_EQ(printersetupdone, 1);
  EXPECT_EQ(d->Width->Text(), "1.2.3");
  EXPECT_EQ(d->Height->Text(), "3");
}

TEST_F(PageSetupTest, DigitsOnlyInTheSizeEdits) {
  struct Case {
    const char* text;
    bool warned;
  } cases[] = {{"12.5", false}, {"", false}, {"12a", true}, {"-3", true}, {"1,5", true}};
  for (const Case& c : cases) {
    for (TEdit* e : {d->Width, d->Height}) {
      ui->events.clear();
      e->SetText(c.text);
      e == d->Width ? d->WidthExit() : d->HeightExit();
      EXPECT_EQ(ui->events, c.warned ? std::vector<std::string>{"message|Enter digits only"}
                                     : std::vector<std::string>{})
          << c.text;
      EXPECT_EQ(e->Text(), c.text);
    }
  }
}

TEST_F(PageSetupTest, BackToAListedSizeConfirmsTheLetterSize) {
  d->RadioButton2->SetChecked(true);
  d->RadioButton1->SetChecked(true);
  EXPECT_FALSE(d->Width->Enabled());
  EXPECT_EQ(d->Width->Color(), clScrollBar);
  EXPECT_EQ(d->SizeSelect->Text(), "Letter 8.5\"X 11\"");
  d->Button1->Click();
  EXPECT_EQ(printersetupdone, 1);
  EXPECT_EQ(d->Width->Text(), "21.59");
  EXPECT_EQ(d->Height->Text(), "27.94");
  // The other sizes of the list, and a text the list does not know.
  struct Case {
    const char* size;
    const char* width;
    const char* height;
  } cases[] = {{"Letter 11\" X 8.5\"", "27.94", "21.59"},
               {"Wide 4\" X 7.1\"", "10.16", "18.034"},
               {"Card 2.16\" X 3/58\"", "5.4864", "9.0932"},
               {"L 89mm X 127mm", "8.9", "12.7"},
               {"A4", "8.9", "12.7"}};
  for (const Case& c : cases) {
    d->SizeSelect->SetCaption(c.size);
    d->Button1Click();
    EXPECT_EQ(d->Width->Text(), c.width) << c.size;
    EXPECT_EQ(d->Height->Text(), c.height) << c.size;
  }
}

TEST_F(PageSetupTest, ClosingTheWindowKeepsTheConfirmation) {
  for (uint8_t done : {0, 1}) {
    printersetupdone = done;
    d->Show();
    f()->SetContentEnabled(false);
    d->CloseWindowClicked();
    EXPECT_FALSE(d->Visible());
    EXPECT_TRUE(f()->ContentEnabled());
    EXPECT_EQ(printersetupdone, done);
  }
}

}  // namespace
