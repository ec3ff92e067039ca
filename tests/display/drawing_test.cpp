// Pens by object state, the layered redraw, grid, readout, border, repaint,
// routing arrows and the printer.
#include <cstdio>
#include <fstream>

#include "costing/material_globals.h"
#include "display_fixture.h"
#include "support/events.h"
#include "support/files.h"
#include "platform/cursors.h"
#include "platform/printer.h"
#include "preview3d/rendering3d_form.h"

using Strokes = std::vector<std::string>;

namespace {
CadObject routedLine(double depth, double diameter = 0.3175) {
  CadObject o = makeLine(100 * 10, 100 * 10, 100 * 20, 100 * 10);
  o.depth = depth;
  o.diameter = diameter;
  return o;
}
std::string hexColour(TColor c) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", static_cast<unsigned>(c));
  return b;
}
}  // namespace

TEST_F(DisplayTest, ToolWidthsByZoomAndDiameter) {
  struct Case {
    double diameter, zoom, tracewidth;
    int width, routpenwidth;
  } cases[] = {
      {0.3175, 1, 1.0, 5, 5},     // 6.36 -> 6, even -> 5
      {0.3175, 2, 1.0, 13, 5},    // 12.72 -> 13
      {0.05, 8, 1.0, 1, 1},       // at most 0.05 cm: always one pixel
      {0.050001, 8, 1.0, 7, 1},   // 8.01 -> 8 -> 7
      {0.06, 1, 0.1, 1, -1},      // the tool rounds to nothing: still one pixel wide
      // Stored values no tool has: no wider than a screen, never below one pixel.
      {1e9, 1, 1.0, 16383, 16383},
      {1e9, 8, 1.0, 16383, 16383},
      {-1e10, 1, 1.0, 1, -1},
  };
  for (const Case& c : cases) {
    SetUp();
    f()->zoomfactor = f()->drawnzoomfactor = c.zoom;
    f()->tracewidthcanvas = c.tracewidth;
    rout(add(routedLine(0.1, c.diameter)), 1);
    drawobject.Linefunc(0);
    ASSERT_FALSE(lineWidths().empty());
    EXPECT_EQ(lineWidths()[0], c.width) << c.diameter << " at zoom " << c.zoom;
    EXPECT_EQ(f()->routpenwidth, c.routpenwidth) << c.diameter << " at zoom " << c.zoom;
    EXPECT_EQ(rec->Pen.Width, 1);
  }
}

TEST_F(DisplayTest, PenColoursByState) {
  matthick = 0.3;
  const int32_t through = add(routedLine(0.4)), first = add(routedLine(0.2)), keepout = add(routedLine(-1000000.0)),
                picked = add(routedLine(0.2)), other = add(routedLine(0.2)), plain = add(routedLine(0.2));
  rout(through, 0);
  rout(picked, 1);
  rout(other, 2);
  routindex[first] = 0, routedobj[first] = 1;
  routindex[keepout] = 0, routedobj[keepout] = 1;
  f()->breaksegsel = 1, f()->breakobj = picked;
  struct Case {
    int32_t i;
    uint8_t showrout;
    TColor colour;
    int width;
  } cases[] = {
      {through, 1, clGreen, 5},  {first, 1, clOlive, 5}, {keepout, 1, clHighlight, 5},
      {picked, 1, clNavy, 5},    {other, 1, clRed, 5},   {plain, 1, clRed, 1},
      {first, 0, clGreen, 1},    {other, 0, clFuchsia, 1},
  };
  for (const Case& c : cases) {
    rec->log.clear();
    f()->showrout = c.showrout;
    drawobject.Linefunc(c.i);
    ASSERT_EQ(lineColours().size(), 1u) << c.i;
    EXPECT_EQ(lineColours()[0], c.colour) << "object " << c.i << " showrout " << int(c.showrout);
    EXPECT_EQ(lineWidths()[0], c.width) << c.i;
  }
  // The properties panel's object is aqua.
  rec->log.clear();
  f()->propertiesobj = plain;
  drawobject.Linefunc(plain);
  EXPECT_EQ(lineColours(), (std::vector<TColor>{clAqua}));
  // Another kind is passed over, the pen still reset.
  rec->log.clear();
  drawobject.Circlefunc(plain);
  EXPECT_TRUE(rec->log.empty());
}

TEST_F(DisplayTest, PointColourAndTapWidth) {
  CadObject p = makePoint(100 * 100, 50 * 100);
  p.attrnum = 4;  // 1/8-inch drill: 0.3175 x 1.375 x 1.25 x 20.0352 = 10.93 -> 11
  rout(add(p), 3);
  drawobject.Pointfunc(0);
  EXPECT_EQ(f()->routpenwidth, 11);
  ASSERT_EQ(rec->ops("Ellipse").size(), 1u);
  EXPECT_EQ(rec->ops("Ellipse")[0].substr(0, 35), "Ellipse 94 44 106 56 pen=0x00008080");
  EXPECT_EQ(rec->Pen.Color, clRed);  // the drawing colour afterwards
  // In laser mode the screen uses the plain tool width: 6.36 -> 5.
  f()->lasermode = 1;
  drawobject.Pointfunc(0);
  EXPECT_EQ(f()->routpenwidth, 5);
}

TEST_F(DisplayTest, PointColoursByAttribute) {
  // Screen colours pass the scheme (only red follows the drawing colour);
  // an entry outside the table keeps the pen the point found.
  struct Case {
    int32_t attrnum;
    int scheme;
    TColor colour;
  } cases[] = {
      {0, 0, clRed},   {0, 3, clGreen},  {12, 3, clGreen}, {1, 0, clNavy},
      {8, 5, clWhite}, {18, 0, clBtnShadow}, {-1, 0, clTeal}, {19, 4, clTeal},
  };
  add(makePoint(100 * 100, 100 * 50));
  for (const Case& c : cases) {
    rec->log.clear();
    f()->canvasdrawingcolor = c.scheme;
    objects[0].attrnum = c.attrnum;
    rec->Pen.Color = clTeal;
    drawobject.Pointfunc(0);
    const auto pixels = rec->ops("Pixel");
    ASSERT_EQ(pixels.size(), 13u) << c.attrnum;
    EXPECT_EQ(pixels[0].substr(pixels[0].rfind(' ') + 1), hexColour(c.colour)) << "attrnum " << c.attrnum;
    EXPECT_EQ(rec->Pen.Color, f()->pencolorfunc(clRed, 0));
  }
  // On paper the colour is taken as it stands, whatever the scheme.
  TRecordingCanvas paper(10, 10);
  Printer()->SetTestCanvas(&paper, 5000, 4000);
  f()->printpointascross = 0;
  paper.Pen.Color = clTeal;
  drawobject.PointToPrinterfunc(0);
  ASSERT_EQ(paper.ops("Pixel").size(), 1u);
  EXPECT_EQ(paper.ops("Pixel")[0].substr(paper.ops("Pixel")[0].rfind(' ') + 1), hexColour(clTeal));
  objects[0].attrnum = 0;
  paper.log.clear();
  drawobject.PointToPrinterfunc(0);
  EXPECT_EQ(paper.ops("Pixel")[0].substr(paper.ops("Pixel")[0].rfind(' ') + 1), hexColour(clRed));
  Printer()->SetTestCanvas(nullptr, 0, 0);
}

TEST_F(DisplayTest, DepthLevelsAndLayerOrder) {
  matthick = 0.3;
  // Depths in index order 0.4, 0.25, 0.1, 0.2, and a selected 0.1 cut.
  const double depths[] = {0.4, 0.25, 0.1, 0.2, 0.1};
  for (int k = 0; k < 5; ++k) {
    CadObject o = makeLine(100 * (10 + k), 100 * 10, 100 * (10 + k), 100 * 20);
    o.depth = depths[k];
    rout(add(o), k + 1);
  }
  selectedobj[4] = 1;
  drawobject.AllObjects();
  EXPECT_EQ(f()->depthlevel[4], 0.25);
  EXPECT_EQ(f()->depthlevel[3], 0.1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(f()->depthlevel[k], 0.1);
  EXPECT_EQ(std::vector<int>(f()->depthlevelset, f()->depthlevelset + 5), (std::vector<int>{0, 0, 0, 1, 1}));
  // Level 4 (0.1), level 5 (0.25, then 0.2), the through cut, the selection.
  EXPECT_EQ(lineColours(), (std::vector<TColor>{clWindowFrame, clMaroon, clMaroon, clRed, clWindowFrame}));
  std::vector<std::string> order;
  for (const auto& l : rec->ops("LineTo")) order.push_back(l.substr(7, 2));
  EXPECT_EQ(order, (std::vector<std::string>{"12", "11", "13", "10", "14"}));
  EXPECT_EQ(erasepass, 1);
  EXPECT_EQ(drawpass, 1);

  // Only keep-out routed objects: no level, and no layer draws them.
  rec->log.clear();
  f()->objnum = 0;
  CadObject k = makeLine(100 * 10, 100 * 30, 100 * 40, 100 * 30);
  k.depth = KEEPOUTDEPTH;
  rout(add(k), 0);
  drawobject.AllObjects();
  EXPECT_TRUE(rec->ops("LineTo").empty());

  // No objects: the levels stay at 0.4 with no flag.
  f()->objnum = 0;
  drawobject.ComputeDepthLevels();
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(f()->depthlevel[k], 0.4);
    EXPECT_EQ(f()->depthlevelset[k], 0);
  }
}

TEST_F(DisplayTest, GridColumnsForOriginStepAndZoom) {
  f()->workareawidth = 3.0;  // 60 pixels
  f()->workareaheight = 0.5;
  struct Case {
    double origin, zoom;
    std::vector<int> columns;
  } cases[] = {
      {0, 1, {0, 10, 20, 30, 40, 50, 60}},  // the last mark is the first beyond the work area
      {13, 2, {14, 34, 54, 74, 94}},        // (20 - 13) x 2, then every 20
      {-13, 1, {13, 23, 33, 43, 53, 63, 73}},
  };
  for (const Case& c : cases) {
    rec->log.clear();
    f()->originx = f()->drawnoriginx = c.origin;
    f()->zoomfactor = f()->drawnzoomfactor = c.zoom;
    drawobject.Grid(10, 1);
    std::vector<int> columns;
    for (const auto& l : rec->ops("MoveTo")) {
      int x = 0, y = 0;
      std::sscanf(l.c_str(), "MoveTo %d %d", &x, &y);
      if (y == 0 && (columns.empty() || columns.back() != x)) columns.push_back(x);
    }
    EXPECT_EQ(columns, c.columns) << "origin " << c.origin << " zoom " << c.zoom;
  }
  // One plus: the centre and one pixel each way, in the drawing colour.
  rec->log.clear();
  f()->originx = f()->drawnoriginx = 0;
  f()->zoomfactor = f()->drawnzoomfactor = 1;
  drawobject.Grid(10, 1);
  const Strokes marks = strokes();
  EXPECT_EQ(Strokes(marks.begin(), marks.begin() + 8),
            (Strokes{mv(0, 0), ln(-2, 0), mv(0, 0), ln(2, 0), mv(0, 0), ln(0, -2), mv(0, 0), ln(0, 2)}));
  EXPECT_EQ(lineColours()[0], clRed);
  // Shown clear: the same marks in the background colour, no erase pass.
  rec->log.clear();
  f()->scrollx = 5;
  drawobject.Grid(10, 0);
  EXPECT_EQ(lineColours().front(), clBtnFace);
  EXPECT_EQ(rec->ops("MoveTo").front(), mv(-5, 0));
}

TEST_F(DisplayTest, MarkingIsAFivePixelPlus) {
  f()->zoomfactor = 2;
  rec->Pen.Color = clGreen;
  drawobject.Marking(10, 20);
  EXPECT_EQ(strokes(), (Strokes{px(20, 41), px(21, 40), px(20, 40), px(20, 39), px(19, 40)}));
}

TEST_F(DisplayTest, ReadoutTextInUserUnits) {
  conv.pixtomach = conv.cmtomach * 0.05;
  conv.machtopix = conv.machtocm * 20;
  attribute.UpdateDisplayOfCursorPosition(30, 0);
  const std::string expected = "METRIC [cm]: X: 1.5000  Y: 0.0000           ";
  EXPECT_EQ(attribute.readouttext, expected);
  EXPECT_EQ(readoutText()->Caption(), expected);
  // As wide as the text needs in the font in use, never below 216.
  EXPECT_GE(readoutText()->Width(), 216);
  EXPECT_GE(readoutText()->Width(), readoutText()->TextWidth("METRIC [cm]: X: -888.88  Y: -888.88"));
  // Rebuilt each time; zoom 2 halves the step.
  f()->zoomfactor = 2;
  attribute.UpdateDisplayOfCursorPosition(30, 1);
  EXPECT_EQ(attribute.readouttext, "METRIC [cm]: X: 0.7500  Y: 0.0250           ");
}

TEST_F(DisplayTest, CursorShapes) {
  attribute.CursorTurnToCross();
  EXPECT_EQ(Cursor(f()), crCross);
  attribute.CursorTurnToDrag();
  EXPECT_EQ(Cursor(f()), crDrag);
}

TEST_F(DisplayTest, BorderCornerAndEraseWhenScrolledBack) {
  f()->workwidthpixels = 1174, f()->workheightpixels = 768;  // 58.7 x 38.4 cm
  attribute.UpdateBorder();
  EXPECT_EQ(strokes(), (Strokes{mv(0, 0), ln(0, 767), ln(1173, 767), ln(1173, 0), ln(0, 0)}));
  EXPECT_EQ(lineColours()[0], clBtnShadow);
  // Scrolled back toward the origin: the old border goes first, in plain clBtnFace.
  rec->log.clear();
  f()->drawnscrollx = 100;
  f()->scrollx = 40;
  attribute.UpdateBorder();
  EXPECT_EQ(strokes(), (Strokes{mv(0, 0), ln(0, 767), ln(1073, 767), ln(1073, 0), ln(0, 0), mv(0, 0), ln(0, 767),
                                ln(1133, 767), ln(1133, 0), ln(0, 0)}));
  EXPECT_EQ(lineColours()[0], clBtnFace);
}

TEST_F(DisplayTest, RepaintOrder) {
  Form_3DRendering = new TForm_3DRendering();
  bmpbackground->SetSize(8, 8);
  Form_3DRendering->bgbitmapshown = 1;
  f()->workwidthpixels = 400, f()->workheightpixels = 300;
  f()->gridon = 1;
  f()->marking1x = 5, f()->marking1y = 5;
  add(makeLine(100 * 10, 100 * 10, 100 * 50, 100 * 10));
  // The zoom changed: the whole client area is cleared, without the picture.
  f()->zoomfactor = 1;
  f()->drawnzoomfactor = 2;
  attribute.UpdateFillExtArea();
  ASSERT_FALSE(rec->log.empty());
  EXPECT_EQ(rec->log[0].rfind("FillRect 0 0 ", 0), 0u);
  EXPECT_EQ(f()->drawnzoomfactor, 1);
  EXPECT_TRUE(rec->ops("Draw").empty());
  // Same zoom with fullredraw: the work area plus margin, then the picture.
  rec->log.clear();
  f()->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f()->fullredraw = 0;
  std::vector<std::string> kinds;
  for (const auto& l : rec->log) {
    std::string k = l.substr(0, l.find(' '));
    if (k == "LineTo" || k == "Pixel") {
      unsigned c = 0;
      if (k == "LineTo") std::sscanf(l.c_str() + l.find("pen=") + 4, "%x", &c);
      else std::sscanf(l.c_str() + l.rfind(' ') + 1, "%x", &c);
      k += c == unsigned(clBtnShadow) ? ":frame" : c == unsigned(clGreen) ? ":marking" : ":red";
    }
    if (kinds.empty() || kinds.back() != k) kinds.push_back(k);
  }
  EXPECT_EQ(rec->log[0], "FillRect 0 0 404 304 brush=0x8000000F,solid");
  EXPECT_EQ(kinds.front(), "FillRect");
  EXPECT_EQ(kinds[1], "Draw");
  EXPECT_EQ(kinds.back(), "Pixel:marking");
  EXPECT_EQ(rec->Pen.Color, clRed);
  delete Form_3DRendering;
  Form_3DRendering = nullptr;
}

TEST_F(DisplayTest, ArrowsAndConnectorsOfATwoElementRoute) {
  f()->firstroutlocation = 1;
  rout(add(makeLine(100 * 100, 100 * 100, 100 * 110, 100 * 100)), 0);
  rout(add(makeLine(100 * 110, 100 * 100, 100 * 110, 100 * 110)), 1);
  drawobject.DrawRoutingArrow(1);
  EXPECT_EQ(strokes(), (Strokes{mv(110, 100), ln(103, 97), px(103, 97), mv(110, 100), ln(103, 103), px(103, 103),
                                mv(110, 110), ln(113, 103), px(113, 103), mv(110, 110), ln(107, 103), px(107, 103)}));
  EXPECT_EQ(lineColours(), (std::vector<TColor>{clGreen, clGreen, clBlack, clBlack}));

  // The second element starts elsewhere: a dashed connector with a head.
  rec->log.clear();
  objects[1] = makeLine(100 * 120, 100 * 100, 100 * 120, 100 * 110);
  routs[1] = objects[1];
  drawobject.DrawRoutingArrow(1);
  const auto s = strokes();
  ASSERT_GE(s.size(), 15u);
  EXPECT_EQ(Strokes(s.begin() + 6, s.begin() + 15),
            (Strokes{mv(110, 100), ln(120, 100), px(120, 100), mv(120, 100), ln(113, 97), px(113, 97), mv(120, 100),
                     ln(113, 103), px(113, 103)}));
  EXPECT_NE(rec->ops("LineTo")[2].find("pen=0x00000000,1,dashdotdot"), std::string::npos);
  EXPECT_EQ(rec->Pen.Style, psSolid);

  // The first rout placed from the axis origin: a green lead-in, no head.
  rec->log.clear();
  f()->firstroutlocation = 3;
  drawobject.DrawRoutingArrow(1);
  EXPECT_EQ(strokes()[0], mv(0, 0));
  EXPECT_EQ(rec->ops("LineTo")[0].substr(0, 43), "LineTo 100 100 pen=0x00008000,1,dashdotdot,");
}

TEST_F(DisplayTest, PrinterTwinsDrawUnclipped) {
  TRecordingCanvas paper(10, 10);
  Printer()->SetTestCanvas(&paper, 5000, 4000);
  drawobject.LineToPrinter(makeLine(100 * -300, 100 * 10, 100 * 9000, 100 * 10));
  EXPECT_EQ(paper.log[0], mv(-300, 10));
  EXPECT_EQ(paper.log[1].substr(0, 14), "LineTo 9000 10");
  paper.log.clear();
  drawobject.CircleToPrinter(makeArc(0, 0, 100 * 100, 0, 1296000));
  EXPECT_EQ(paper.ops("LineTo").size(), 360u);
  // A printed point as a cross; the screen marker setting plays no part.
  paper.log.clear();
  f()->printpointascross = 1;
  f()->displaypointascross = 0;
  paper.Pen.Width = 1;
  drawobject.PointToPrinter(makePoint(100 * 50, 100 * 50));
  EXPECT_EQ(paper.ops("LineTo").size(), 2u);
  EXPECT_EQ(paper.log[0], mv(45, 45));
  // Print colour 3 prints everything green, highlights included.
  paper.log.clear();
  f()->printcolor = 3;
  f()->propertiesobj = add(makeLine(0, 0, 1000, 0));
  drawobject.LineToPrinterfunc(0);
  EXPECT_NE(paper.ops("LineTo")[0].find("pen=0x00008000"), std::string::npos);
  // Arrowheads on paper are five times longer.
  paper.log.clear();
  f()->printcolor = 2;
  f()->firstroutlocation = 1;
  rout(0, 0);
  drawobject.DrawRoutingArrow();
  ASSERT_EQ(paper.ops("LineTo").size(), 2u);
  EXPECT_EQ(paper.ops("LineTo")[0].substr(0, 35), "LineTo -27 -15 pen=0x000000FF,1,sol");
  Printer()->SetTestCanvas(nullptr, 0, 0);
}

TEST_F(DisplayTest, PrintingToPdfNeedsNoPrinter) {
  const std::string path = makeScratchDir("display") + "/printout.pdf";
  add(makeLine(0, 0, 100 * 400, 100 * 300));
  add(makeArc(100 * 200, 100 * 200, 100 * 80, 0, 1296000));
  TPrinter* p = Printer();
  p->SetOutputFile(path);
  ASSERT_TRUE(p->BeginDoc());
  EXPECT_GT(p->PageWidth(), 1000);
  p->Canvas().Pen.Color = clBlack;
  drawobject.AllObjectsToPrinter();
  EXPECT_TRUE(p->EndDoc());
  std::ifstream in(path, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
  std::remove(path.c_str());
  p->SetOutputFile("");
}

TEST_F(DisplayTest, ArrowDirectionsOfArcsAndPoints) {
  f()->firstroutlocation = 1;
  // Cut with increasing angles to 90 degrees: the tool leaves along 180.
  CadObject a = makeArc(100 * 200, 100 * 200, 100 * 50, 0, 324000);
  rout(add(a), 0);
  drawobject.DrawRoutingArrow(1);
  EXPECT_EQ(strokes(), (Strokes{mv(200, 250), ln(207, 253), px(207, 253), mv(200, 250), ln(207, 247), px(207, 247)}));
  // The same arc cut in reverse ends at 0 degrees, leaving along -90.
  rec->log.clear();
  std::swap(routs[0].beginangle, routs[0].endangle);
  std::swap(routs[0].x1, routs[0].x2);
  std::swap(routs[0].y1, routs[0].y2);
  drawobject.DrawRoutingArrow(1);
  EXPECT_EQ(strokes(), (Strokes{mv(250, 200), ln(247, 207), px(247, 207), mv(250, 200), ln(253, 207), px(253, 207)}));
  // A routed point gets its connector and head, but no end arrow.
  rec->log.clear();
  rout(add(makePoint(100 * 300, 100 * 200)), 1);
  drawobject.DrawRoutingArrow(1);
  EXPECT_EQ(rec->ops("LineTo").size(), 2u + 3u);
  EXPECT_EQ(strokes()[7], ln(300, 200));  // the dash ends on the point
}

TEST_F(DisplayTest, DisplayRoutArrowCommand) {
  f()->showrout = 1;
  f()->menuitem("RoutElements1")->SetChecked(true);
  f()->DisplayRoutArrowClicked();
  EXPECT_EQ(f()->showroutarrow, 1);
  EXPECT_EQ(f()->showrout, 0);
  EXPECT_TRUE(f()->menuitem("ShowRoutArrow1")->Checked());
  EXPECT_FALSE(f()->menuitem("RoutElements1")->Checked());
  EXPECT_EQ(f()->fullredraw, 0);
  EXPECT_FALSE(rec->log.empty());  // repainted at once
  f()->DisplayRoutArrowClicked();
  EXPECT_EQ(f()->showroutarrow, 0);
  EXPECT_FALSE(f()->menuitem("ShowRoutArrow1")->Checked());
}

TEST_F(DisplayTest, RepaintAfterAScroll) {
  f()->workwidthpixels = 400, f()->workheightpixels = 300;
  f()->workareawidth = 20, f()->workareaheight = 15;
  f()->canvasbackgroundcolor = 1;  // white
  add(makeLine(100 * 10, 100 * 10, 100 * 50, 100 * 10));
  f()->scrollpending = 1;
  f()->scrollx = 30;
  attribute.UpdateFillExtArea();
  // The objects are drawn in the new view only.
  EXPECT_EQ(lineColours()[0], clRed);
  EXPECT_EQ(strokes()[0], mv(-1, 10));
  // The strips outside the old work area are cleared in plain clBtnFace,
  // whatever the background scheme.
  const auto fills = rec->ops("FillRect");
  ASSERT_GE(fills.size(), 3u);
  EXPECT_EQ(fills[0], "FillRect 404 0 979 619 brush=0x8000000F,solid");
  EXPECT_EQ(fills[1], "FillRect 1 304 979 619 brush=0x8000000F,solid");
  // Then the outside area of the new view in the drawing colour.
  EXPECT_EQ(fills[2], "FillRect 374 0 979 619 brush=0x000000FF,solid");
  EXPECT_EQ(rec->Brush.Color, clWhite);
}

TEST_F(DisplayTest, WideStrokesCoverTheToolWidth) {
  TImageCanvas img(100, 100, clWhite);
  img.Pen.Color = clRed;
  img.Pen.Width = 5;
  img.MoveTo(10, 50);
  img.LineTo(60, 50);
  EXPECT_EQ(img.Pixels(35, 52), clRed);
  EXPECT_EQ(img.Pixels(35, 53), clWhite);
  EXPECT_EQ(img.Pixels(8, 50), clRed);  // the round end
  EXPECT_EQ(img.Pixels(7, 50), clWhite);
  EXPECT_EQ(img.Pixels(62, 50), clRed);
  EXPECT_EQ(img.Pixels(62, 52), clWhite);
  // A chord continuing the stroke, and a zero-length one: a dot.
  img.LineTo(60, 80);
  EXPECT_EQ(img.Pixels(62, 70), clRed);
  img.MoveTo(85, 20);
  img.LineTo(85, 20);
  EXPECT_EQ(img.Pixels(85, 22), clRed);
  EXPECT_EQ(img.Pixels(87, 22), clWhite);
}

TEST_F(DisplayTest, PaintEventRepaintsOnlyWhatTheProgramDidNotDraw) {
  // Each step waits for its paint event; the timer is driven by hand.
  f()->canvas = &f()->PaintBox1->Canvas();
  PaintCounter paints(f()->PaintBox1);
  ASSERT_TRUE(paints.waitForNext());  // the first paint of the shown window
  // Showing what the program just drew: no repaint, no timer request.
  f()->Tag = 0;
  f()->canvasChanged();
  ASSERT_TRUE(paints.waitForNext());
  EXPECT_EQ(f()->Tag, 0);
  // The window system asks (here: a resize): the full repaint, then one
  // more from the timer.
  f()->PaintBox1->SetWidth(1000);
  ASSERT_TRUE(paints.waitForNext());
  EXPECT_EQ(f()->Tag, 2);
  EXPECT_EQ(f()->fullredraw, 0);
  f()->TimerEvent();
  EXPECT_EQ(f()->Tag, 1);
}
