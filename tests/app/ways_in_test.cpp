// What the user sees of a drawing on every way into it, on every axis
// setting: the same view for the same work area whether the file comes from
// the command line, File > Open or an import; Zoom > Extent and Zoom Window
// clear of the option panel; a text, symbol or merged file on the canvas
// before the first placement click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "dialogs/elecsymb_form.h"
#include "dialogs/input_parameter.h"
#include "dialogs/text_form.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "startup_support.h"
#include "support/files.h"
#include "support/fixtures.h"

namespace ways_in_tests {

using ViewNow = std::tuple<double, double, double, int32_t, int32_t>;
ViewNow viewOf(const TForm_Quorvik& f) { return {f.zoomfactor, f.originx, f.originy, f.scrollx, f.scrolly}; }

std::pair<int32_t, int32_t> canvasPoint(const TForm_Quorvik& f, double x, double y) {
  return {display::toCanvas((x * conv.machtopix - f.originx) * f.zoomfactor, f.scrollx),
          display::toCanvas((y * conv.machtopix - f.originy) * f.zoomfactor, f.scrolly)};
}

// A store point on the canvas, left of the option panel and above the tip lines.
bool shown(const TForm_Quorvik& f, double x, double y) {
  const display::Area a = display::drawingArea();
  const int32_t right = f.Panel1->Visible() ? std::min(a.W - 2, f.Panel1->Left() - 1) : a.W - 2;
  const auto [cx, cy] = canvasPoint(f, x, y);
  return cx >= 0 && cx <= right && cy >= 0 && cy <= a.H - 2;
}

// Every end point of the objects from `first` on shows.
void expectObjectsShown(const TForm_Quorvik& f, int32_t first = 0) {
  ASSERT_GT(f.objnum, first);
  for (int32_t i = first; i < f.objnum; ++i) {
    const CadObject& o = objects[i];
    EXPECT_TRUE(shown(f, o.x1, o.y1) && shown(f, o.x2, o.y2)) << "object " << i << " at " << o.x1 << " " << o.y1;
  }
}

// The store point of a user point given in cm.
std::pair<int32_t, int32_t> userPoint(TForm_Quorvik& f, double xcm, double ycm) {
  return {f.usertoaxisxfunc(roundhalf(xcm * conv.cmtomach)), f.usertoaxisyfunc(roundhalf(ycm * conv.cmtomach))};
}

// Which way the user's axis runs into the work area from the origin.
double intoWorkArea(TForm_Quorvik& f, bool x) {
  const int32_t v = roundhalf(2 * conv.cmtomach);
  const int32_t s = x ? f.usertoaxisxfunc(v) : f.usertoaxisyfunc(v);
  return s >= 0 && s <= (x ? f.workareawidth : f.workareaheight) * conv.cmtomach ? 1 : -1;
}

// A length in cm as the mm of a G-code or DXF file.
std::string mm(double cm) { return std::to_string(cm * 10); }

// A DXF file in mm of the outline through four points given in cm, then
// the `more` entities.
std::string dxfOutline(const double xs[4], const double ys[4], const std::string& more = "") {
  std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$MEASUREMENT\n70\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int k = 0; k < 4; ++k)
    dxf += "0\nLINE\n8\n0\n10\n" + mm(xs[k]) + "\n20\n" + mm(ys[k]) + "\n11\n" + mm(xs[(k + 1) % 4]) + "\n21\n" +
           mm(ys[(k + 1) % 4]) + "\n";
  return dxf + more + "0\nENDSEC\n0\nEOF\n";
}

// The drawing saved to `path` as File > Save writes it; false when a write failed.
bool saveProject(TForm_Quorvik& f, const std::string& path) {
  TextWriter out;
  out.open(path);
  f.writeProjectFile(out);
  return out.close() && f.writeCheckSumDouble(path);
}

// The plate from (2, 2) to (20, 15) cm in the user's axes (with the signs
// that put it on the work area): a project file, a G-code program and a
// DXF drawing of it.
struct PlateFiles {
  std::string cad, nc, dxf;
};
PlateFiles writePlate(TForm_Quorvik& f, const std::string& dir) {
  const double sx = intoWorkArea(f, true), sy = intoWorkArea(f, false);
  const double xs[4] = {2 * sx, 20 * sx, 20 * sx, 2 * sx}, ys[4] = {2 * sy, 2 * sy, 15 * sy, 15 * sy};
  for (int k = 0; k < 4; ++k) {
    const auto [x1, y1] = userPoint(f, xs[k], ys[k]);
    const auto [x2, y2] = userPoint(f, xs[(k + 1) % 4], ys[(k + 1) % 4]);
    appendObject(makeLine(x1, y1, x2, y2));
  }
  PlateFiles p{dir + "/plate.cad", dir + "/plate.nc", dir + "/plate.dxf"};
  EXPECT_TRUE(saveProject(f, p.cad));
  std::string nc = "G90 G21\nG00 X" + mm(xs[0]) + " Y" + mm(ys[0]) + " Z5\nG01 Z-1\n";
  for (int k = 1; k <= 4; ++k) nc += "G01 X" + mm(xs[k % 4]) + " Y" + mm(ys[k % 4]) + "\n";
  writeFileText(p.nc, nc + "G00 Z5\n");
  writeFileText(p.dxf, dxfOutline(xs, ys));
  return p;
}

// The form as it starts on one axis setting, with the command line given.
TForm_Quorvik& startOn(StartFolder& dir, int handed, int origin, const std::string& cmdline = "") {
  dir.writeConfig({{40, std::to_string(handed)}, {41, std::to_string(origin)}});
  dir.useIt();
  commandline = cmdline;
  TForm_Quorvik& f = *Form_Quorvik;
  f.Show();
  commandline.clear();
  f.installfolder = defaultInstallFolder();  // the glyph and symbol library
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  return f;
}

void click(TForm_Quorvik& f, int32_t x, int32_t y) {
  f.MseMovedfunc(x, y);
  f.PaintBox1->OnMouseDown(mbLeft, 0, x, y);
}

void forgetStart() {
  TRegistry().DeleteKey(productLinkKey());
  cnclinkactive = 0;
  refocus = 0;
}

template <typename Test>
void onEveryAxisSetting(Test test) {
  for (int handed : {0, 1})
    for (int origin = 0; origin <= 4; ++origin) {
      SCOPED_TRACE("coordinate system " + std::to_string(handed) + ", origin " + std::to_string(origin));
      test(handed, origin);
      forgetStart();
    }
}

}  // namespace ways_in_tests

using namespace ways_in_tests;

// The plate shows whole from the command line, in the view the program
// starts with; File > Open, the G-code and the DXF import of it give that
// same view, from wherever the view stood;
// Zoom Window around it and Zoom > Extent leave it clear of the option panel.
TEST(WaysIn, TheSameDrawingGetsTheSameViewHoweverItIsOpened) {
  onEveryAxisSetting([](int handed, int origin) {
    StartFolder dir;
    TForm_Quorvik& start = startOn(dir, handed, origin);
    const ViewNow atStart = viewOf(start);
    const PlateFiles plate = writePlate(start, dir.path());
    ScopedScriptedUi ui;
    TForm_Quorvik& f = startOn(dir, handed, origin, plate.cad);
    ASSERT_EQ(f.objnum, 4);
    ASSERT_TRUE(f.Panel1->Visible());
    expectObjectsShown(f);
    const ViewNow fromCommandLine = viewOf(f);
    EXPECT_EQ(fromCommandLine, atStart);  // the start view shows the plate whole: it stays

    const auto wayIn = [&](const char* name, auto open) {
      SCOPED_TRACE(name);
      f.Factor1Click();  // the view somewhere else first
      open();
      EXPECT_EQ(viewOf(f), fromCommandLine);
      EXPECT_EQ(f.ScrollBar1->Position(), f.scrollx);
      EXPECT_EQ(f.ScrollBar2->Position(), f.scrolly);
      expectObjectsShown(f);
    };
    wayIn("File > New, File > Open", [&] {
      f.FileNewClickEvent();
      f.Factor1Click();
      ui->files = {plate.cad};
      f.Open1Click();
      EXPECT_EQ(f.objnum, 4);
    });
    wayIn("Import G-Code", [&] {
      ui->files = {plate.nc};
      ui->answers = {IDOK, IDNO, IDNO};  // what was read; no report; no offset
      f.ImportGCode1Click();
    });
    wayIn("Import .DXF", [&] {
      ui->files = {plate.dxf};
      ui->answers = {IDOK};
      f.ImportDXFClickEvent();
      EXPECT_EQ(f.objnum, 4);
    });

    // Zoom Window from corner to corner of the plate, a few pixels out.
    int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (int32_t i = 0; i < f.objnum; ++i)
      for (const auto& [px, py] : {canvasPoint(f, objects[i].x1, objects[i].y1), canvasPoint(f, objects[i].x2, objects[i].y2)})
        x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
    f.Window2Click();
    click(f, x0 - 3, y0 - 3);
    click(f, x1 + 3, y1 + 3);
    EXPECT_GT(f.zoomfactor, 1.0);
    expectObjectsShown(f);

    // Zoom > Extent: the whole work area.
    f.zoomextentfunc();
    const double W = f.workareawidth * conv.cmtomach, H = f.workareaheight * conv.cmtomach;
    EXPECT_EQ(canvasPoint(f, 0, 0), (std::pair{0, 0}));
    EXPECT_TRUE(shown(f, W, H));
  });
  commandline.clear();
}

// An imported drawing is in view and whole, wherever its coordinates put
// it on the axis setting: a small part drawn at positive coordinates (which
// some settings put beside the work area, and the DXF placement then moves
// to its margin), and a part larger than the canvas around the origin (the
// view zooms out). The G-code offset keeps the moved part in view too.
TEST(WaysIn, AnImportedDrawingIsInViewAndWholeOnEveryAxisSetting) {
  // Outlines in the user's axes, in cm: a rectangle and a circle in it.
  struct Part {
    const char* name;
    double x0, y0, x1, y1, cx, cy, r;
  };
  const Part parts[] = {{"small part at positive coordinates", 1, 1, 6, 4, 3, 2.5, 1},
                        {"part larger than the canvas", -60, -40, 150, 90, 20, 20, 10}};
  const auto wholeShown = [](const TForm_Quorvik& f) {
    ASSERT_GT(f.objnum, 0);
    for (int32_t i = 0; i < f.objnum; ++i) {
      const CadObject& o = objects[i];
      EXPECT_TRUE(shown(f, o.x1, o.y1) && shown(f, o.x2, o.y2)) << "object " << i << " at " << o.x1 << " " << o.y1;
      if (o.kind == KindArc) {
        EXPECT_TRUE(shown(f, o.x3 - o.radius, o.y3 - o.radius) && shown(f, o.x3 + o.radius, o.y3 + o.radius))
            << "circle " << i << " around " << o.x3 << " " << o.y3;
      }
    }
  };
  onEveryAxisSetting([&](int handed, int origin) {
    StartFolder dir;
    for (const Part& p : parts) {
      SCOPED_TRACE(p.name);
      const double xs[4] = {p.x0, p.x1, p.x1, p.x0}, ys[4] = {p.y0, p.y0, p.y1, p.y1};
      const std::string circle =
          "0\nCIRCLE\n8\n0\n10\n" + mm(p.cx) + "\n20\n" + mm(p.cy) + "\n40\n" + mm(p.r) + "\n";
      const std::string dxfpath = dir.path() + "/part.dxf", ncpath = dir.path() + "/part.nc";
      writeFileText(dxfpath, dxfOutline(xs, ys, circle));
      std::string nc = "G90 G21\nG00 X" + mm(xs[0]) + " Y" + mm(ys[0]) + " Z5\nG01 Z-1\n";
      for (int k = 1; k <= 4; ++k) nc += "G01 X" + mm(xs[k % 4]) + " Y" + mm(ys[k % 4]) + "\n";
      nc += "G00 Z5\nG00 X" + mm(p.cx + p.r) + " Y" + mm(p.cy) + "\nG01 Z-1\nG03 X" + mm(p.cx + p.r) + " Y" +
            mm(p.cy) + " I" + mm(-p.r) + " J0\nG00 Z5\n";
      writeFileText(ncpath, nc);

      TForm_Quorvik& f = startOn(dir, handed, origin);
      ScopedScriptedUi ui;
      {
        SCOPED_TRACE("Import .DXF");
        ui->files = {dxfpath};
        ui->answers = {IDOK};
        f.ImportDXFClickEvent();
        ASSERT_EQ(f.objnum, 5);
        wholeShown(f);
      }
      {
        SCOPED_TRACE("Import G-Code");
        ui->files = {ncpath};
        ui->answers = {IDOK, IDNO, IDYES};  // what was read; no report; offset the origin
        f.ImportGCode1Click();
        ASSERT_EQ(f.objnum, 7);  // with the two plunges' points
        wholeShown(f);
        EXPECT_EQ(f.ScrollBar1->Position(), f.scrollx);
        EXPECT_EQ(f.ScrollBar2->Position(), f.scrolly);
      }
      {
        SCOPED_TRACE("the G-code moved by a typed offset");
        ASSERT_TRUE(Form_InputParameter->Visible());
        Form_InputParameter->Edit_X1->SetText("-300");
        Form_InputParameter->Edit_X2->SetText("250");
        Form_InputParameter->Butn_ContinueClickEventfunc();
        wholeShown(f);
      }
    }
  });
}

// A 6 x 3 cm part whose top side is an arc of a radius of 18.6 m (a curve's
// nearly straight stretch, as files write it) is framed as the same part
// with a straight top: by the arc, not by its circle, which is metres wide.
TEST(WaysIn, AnImportedDrawingIsFramedByItsArcsNotByTheirCircles) {
  const std::string sides =
      "0\nLINE\n8\n0\n10\n10\n20\n10\n11\n70\n21\n10\n0\nLINE\n8\n0\n10\n70\n20\n10\n11\n70\n21\n39.9758\n"
      "0\nLINE\n8\n0\n10\n10\n20\n39.9758\n11\n10\n21\n10\n";
  const std::string tops[2] = {
      "0\nLINE\n8\n0\n10\n70\n20\n39.9758\n11\n10\n21\n39.9758\n",
      "0\nARC\n8\n0\n10\n40\n20\n-18560\n40\n18600\n50\n89.9075874\n51\n90.0924126\n"};
  onEveryAxisSetting([&](int handed, int origin) {
    StartFolder dir;
    double zoom[2];
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k ? "arc on top" : "line on top");
      const std::string path = dir.path() + "/part.dxf";
      writeFileText(path, "0\nSECTION\n2\nHEADER\n9\n$MEASUREMENT\n70\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                              sides + tops[k] + "0\nENDSEC\n0\nEOF\n");
      TForm_Quorvik& f = startOn(dir, handed, origin);
      ScopedScriptedUi ui;
      ui->files = {path};
      ui->answers = {IDOK};
      f.ImportDXFClickEvent();
      ASSERT_EQ(f.objnum, 4);
      expectObjectsShown(f);
      zoom[k] = f.zoomfactor;
      forgetStart();
    }
    EXPECT_NEAR(zoom[1], zoom[0], zoom[0] * 0.01);
  });
}

// Insert Text, Insert Symbol and File > Merge with the mouse: the block is
// on the canvas before the first click. A text or symbol comes into the
// view, a merged file keeps the places of its file and the view goes to it;
// the two clicks then move the block by their difference. A typed
// translation leaves the block where it was put.
TEST(WaysIn, ABlockToPlaceIsOnTheCanvasBeforeTheFirstClick) {
  onEveryAxisSetting([](int handed, int origin) {
    StartFolder dir;
    // A small drawing at the corner of the work area opposite the one the
    // start view shows (a corner for the middle origin).
    TForm_Quorvik& g = startOn(dir, handed, origin);
    const int32_t W = truncint(g.workareawidth * conv.cmtomach), H = truncint(g.workareaheight * conv.cmtomach);
    const int32_t inset = truncint(3 * conv.cmtomach);
    const bool right = origin == 0 || origin == 1, bottom = origin == 0 || origin == 3;
    const int32_t mx = right ? W - inset : inset, my = bottom ? H - inset : inset;
    appendObject(makeLine(mx - 3000, my, mx + 3000, my));
    appendObject(makePoint(mx, my + 2000));
    const std::string mergefile = dir.path() + "/far.cad";
    ASSERT_TRUE(saveProject(g, mergefile));
    const std::vector<CadObject> infile(objects, objects + 2);

    struct Insert {
      const char* name;
      bool fromfile;
    };
    for (const Insert& k : {Insert{"Insert Text CNC", false}, Insert{"Insert Symbol", false},
                            Insert{"File > Merge", true}}) {
      SCOPED_TRACE(k.name);
      TForm_Quorvik& f = startOn(dir, handed, origin);
      appendObject(makeLine(0, 0, 1000, 1000));  // a drawing already there
      takeSavedCopies();
      ScopedScriptedUi ui;
      if (std::string(k.name) == "Insert Text CNC") {
        if (!Form_Text) Form_Text = new TForm_Text();
        Form_Text->Edit1->SetText("CNC");
        Form_Text->Button1->Click();
      } else if (std::string(k.name) == "Insert Symbol") {
        if (!Form_ElecSymb) Form_ElecSymb = new TForm_ElecSymb();
        Form_ElecSymb->Image1OnClickEvent();
        Form_ElecSymb->Edit2->SetText("100");
        Form_ElecSymb->Button1->Click();
      } else {
        ui->files = {mergefile};
        ui->answers = {IDNO};  // after the drawing's own rout elements
        f.Merge1Click();
        for (int32_t i = 0; i < 2; ++i) EXPECT_TRUE(sameRecord(objects[1 + i], infile[i])) << i;
      }
      ASSERT_EQ(f.mergesel, 1);
      ASSERT_GT(f.objnum, 1);
      expectObjectsShown(f, 1);
      // A click at the block's first point and one a little towards the
      // middle of the canvas: the block moves by their difference.
      const std::vector<CadObject> before(objects, objects + f.objnum);
      const display::Area a = display::drawingArea();
      const auto [px, py] = canvasPoint(f, objects[1].x1, objects[1].y1);
      click(f, px, py);
      ASSERT_EQ(f.pasteseg, 1);
      const int32_t basex = f.previewlastx, basey = f.previewlasty;
      click(f, px + (px < a.W / 2 ? 37 : -37), py + (py < a.H / 2 ? 23 : -23));
      ASSERT_EQ(f.mergesel, 0);
      const int32_t dx = f.previewcursorx - basex, dy = f.previewcursory - basey;
      EXPECT_NE(dx, 0);
      for (int32_t i = 1; i < f.objnum; ++i) {
        EXPECT_EQ(objects[i].x1, before[i].x1 + dx) << i;
        EXPECT_EQ(objects[i].y1, before[i].y1 + dy) << i;
      }
      EXPECT_TRUE(sameRecord(objects[0], before[0]));
    }

    // A typed translation moves the text from where the wizard puts it.
    TForm_Quorvik& f = startOn(dir, handed, origin);
    f.inputtranslation = 1;
    Form_Text->Edit1->SetText("C");
    ScopedScriptedUi ui;
    Form_Text->Button1->Click();
    const std::vector<CadObject> typed(objects, objects + f.objnum);
    Form_InputParameter->Hide();
    freshMainForm();
    Form_Quorvik->appendfunc(Form_Text->txtchrfilenmefunc('C', 0), 100, 0, 1, -1, 0, 0, 1);
    ASSERT_EQ(Form_Quorvik->objnum, static_cast<int32_t>(typed.size()));
    for (size_t i = 0; i < typed.size(); ++i) EXPECT_TRUE(sameRecord(objects[i], typed[i])) << i;
  });
}

// A drawing saved after its import comes back whole in view from the
// command line, File > Open and File > Merge (placed with the mouse or by a
// typed translation), on every axis setting, where the view it starts with
// shows only part of it or nothing: a small square at the origin or away
// from it, and a drawing larger than the canvas. The squares come back where
// their import showed them; the large drawing's import fitted the work area
// it enlarged, where the file gives that work area from the start.
TEST(WaysIn, AnOpenedDrawingIsInViewAndWholeOnEveryAxisSetting) {
  struct Drawing {
    const char* name;
    double x0, y0, x1, y1;  // in the user's axes, cm
    bool asimported;
  };
  const Drawing drawings[] = {{"2 x 2 cm square at the origin", 0, 0, 2, 2, true},
                              {"2 x 2 cm square at (30, 20) cm", 30, 20, 32, 22, true},
                              {"80 x 50 cm drawing", 0, 0, 80, 50, false}};
  const auto placesOnCanvas = [](const TForm_Quorvik& f) {
    std::vector<std::pair<int32_t, int32_t>> at;
    for (int32_t i = 0; i < f.objnum; ++i) at.push_back(canvasPoint(f, objects[i].x1, objects[i].y1));
    return at;
  };
  onEveryAxisSetting([&](int handed, int origin) {
    StartFolder dir;
    for (const Drawing& d : drawings) {
      SCOPED_TRACE(d.name);
      const double xs[4] = {d.x0, d.x1, d.x1, d.x0}, ys[4] = {d.y0, d.y0, d.y1, d.y1};
      const std::string dxfpath = dir.path() + "/drawing.dxf", cadpath = dir.path() + "/drawing.cad";
      writeFileText(dxfpath, dxfOutline(xs, ys));

      // Imported, then saved.
      std::vector<std::pair<int32_t, int32_t>> asImported;
      {
        TForm_Quorvik& f = startOn(dir, handed, origin);
        ScopedScriptedUi ui;
        ui->files = {dxfpath};
        ui->answers = {IDOK};
        f.ImportDXFClickEvent();
        ASSERT_EQ(f.objnum, 4);
        expectObjectsShown(f);
        asImported = placesOnCanvas(f);
        ASSERT_TRUE(saveProject(f, cadpath));
      }
      {
        SCOPED_TRACE("command line");
        TForm_Quorvik& f = startOn(dir, handed, origin, cadpath);
        ASSERT_EQ(f.objnum, 4);
        expectObjectsShown(f);
        if (d.asimported) {
          EXPECT_EQ(placesOnCanvas(f), asImported);
        }
      }
      {
        SCOPED_TRACE("File > Open");
        TForm_Quorvik& f = startOn(dir, handed, origin);
        ScopedScriptedUi ui;
        ui->files = {cadpath};
        f.Open1Click();
        ASSERT_EQ(f.objnum, 4);
        expectObjectsShown(f);
        if (d.asimported) {
          EXPECT_EQ(placesOnCanvas(f), asImported);
        }
      }
      for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "File > Merge, typed translation" : "File > Merge, with the mouse");
        TForm_Quorvik& f = startOn(dir, handed, origin);
        f.inputtranslation = typed;
        ScopedScriptedUi ui;
        ui->files = {cadpath};
        ui->answers = {IDNO};
        f.Merge1Click();
        ASSERT_EQ(f.objnum, 4);
        ASSERT_EQ(f.mergesel, 1);
        expectObjectsShown(f);
        Form_InputParameter->Hide();
      }
    }
  });
  commandline.clear();
}
