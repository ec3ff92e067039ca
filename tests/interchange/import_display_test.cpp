// What the window shows after File > Import .DXF and Import G-Code: the
// imported drawing alone, whatever the window showed before. The import
// repaints the emptied workspace only once its file is read, so nothing of
// the earlier drawing, view or marks may stay behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "dialogs/input_parameter.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "interchange_support.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace {

struct ShownImport {
  std::string name;  // ending .dxf or .nc
  std::string text;
};

// A fresh main form shown off screen, as the window is at start.
TForm_Quorvik* shownForm() {
  freshMainForm();
  TForm_Quorvik* f = Form_Quorvik;
  f->OnShow = nullptr;
  f->Show();
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  return f;
}

// A drawing over the whole view, zoomed in and scrolled, both markings set
// and a preview left on the canvas: everything an import has to replace.
void busyWindow(TForm_Quorvik* f) {
  for (int i = 0; i < 40; ++i) {
    appendObject(makeLine(i * 3000, 0, 120000 - i * 2500, 90000));
    appendObject(makeArc(60000, 45000, 1500 + i * 1200, 0, 1296000));
  }
  f->zoomfactor = 2.5;
  f->scrollx = 140;
  f->scrolly = 90;
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
  f->marking1x = 300, f->marking1y = 200;
  f->marking2x = 500, f->marking2y = 260;
  f->canvas->Pen.Color = clGreen;
  drawobject.Marking(f->marking1x, f->marking1y);
  drawobject.Marking(f->marking2x, f->marking2y);
  f->canvas->Brush.Color = clFuchsia;
  f->canvas->FillRect(Rect(350, 150, 700, 400));
  takeSavedCopies();  // no save prompt
}

std::vector<TColor> pixels(const TCanvas& c) {
  std::vector<TColor> p;
  p.reserve(static_cast<size_t>(c.Width()) * c.Height());
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) p.push_back(c.Pixels(x, y));
  return p;
}

std::vector<TColor> importAndLook(const ShownImport& in, TForm_Quorvik* f) {
  const std::string path = scratchFile(in.name);
  writeWhole(path, in.text);
  ScopedScriptedUi ui;
  ui->files.push_back(path);
  ui->answers = {IDOK, IDNO, IDNO};  // what was read; no report; no offset
  if (in.name.ends_with(".nc")) f->ImportGCode1Click();
  else f->ImportDXFClickEvent();
  EXPECT_GT(f->objnum, 0);
  return pixels(*f->canvas);
}

}  // namespace

TEST(Imports, ShowTheImportedDrawingAloneWhateverTheWindowShowedBefore) {
  const ShownImport cases[] = {
      {"part.nc", "G90 G21\nG01 X10 Y0 Z-1\nG03 X0 Y0 I5 J0\nG01 X40 Y30 Z-2\nG00 Z5\n"},
      {"small.dxf", dxfLines({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1", "20", "1", "11", "30", "21",
                              "20", "0", "CIRCLE", "10", "15", "20", "10", "40", "6", "0", "ENDSEC", "0", "EOF"})},
      // Wider than the work area: the import enlarges it and zooms out.
      {"wide.dxf", dxfLines({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "0", "20", "0", "11", "2000", "21",
                             "300", "0", "ENDSEC", "0", "EOF"})},
  };
  for (const ShownImport& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TColor> clean = importAndLook(c, shownForm());
    TForm_Quorvik* f = shownForm();
    busyWindow(f);
    const std::vector<TColor> busy = importAndLook(c, f);
    ASSERT_EQ(clean.size(), busy.size());
    int differ = 0;
    for (size_t i = 0; i < clean.size(); ++i) differ += clean[i] != busy[i];
    EXPECT_EQ(differ, 0);
  }
}
