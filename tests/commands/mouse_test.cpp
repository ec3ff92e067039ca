// The canvas mouse: button dispatch, the early end of a move without motion,
// the pick distance and cursor shape, and the rubber bands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/cursors.h"
#include "support/fixtures.h"

namespace {
// Puts the main form into a known state and sends its drawing to a recording canvas, so a test can
// fire mouse events and then read two records: the drawing log in rec and the names in the call
// trace.
struct Fixture {
  TForm_Quorvik& f;
  TRecordingCanvas rec{400, 300, clWhite};
  // The comma expression calls freshMainForm() before Form_Quorvik is dereferenced, so the
  // reference binds to whatever form the global holds after that call.
  Fixture() : f((freshMainForm(), *Form_Quorvik)) {
    f.metricfunc();  // the unit scales
    f.TimerEvent();  // past the first tick
    f.canvas = &rec;
    // The setup calls above may leave names in the trace; emptying it last lets traced() answer
    // for the test's own events.
    tracepos = 0;
  }
  // The form is reached through a global and can be used after this fixture, while rec dies with
  // it, so the form must not keep pointing at rec.
  ~Fixture() { f.canvas = &f.PaintBox1->Canvas(); }
  // Looks at the first tracepos entries and no further, which is why setting tracepos to 0 is
  // enough to forget earlier calls.
  bool traced(const std::string& name) const {
    for (int32_t i = 0; i < tracepos; ++i)
      if (name == tracenames[i]) return true;
    return false;
  }
  // The MoveTo/LineTo lines of the log, with the pen colour of each LineTo.
  std::vector<std::string> strokes() const {
    // A LineTo entry is cut at its first comma, which leaves the end point and the pen colour, as
    // in "LineTo 30 40 pen=0x...". MoveTo entries stay whole, other entries are skipped, and the
    // order of the log is kept.
    std::vector<std::string> out;
    for (const std::string& l : rec.log) {
      if (l.rfind("MoveTo", 0) == 0) out.push_back(l);
      else if (l.rfind("LineTo", 0) == 0) out.push_back(l.substr(0, l.find(",")));
    }
    return out;
  }
};

// Gives eight upper-case hex digits with leading zeros, the form in which the log writes a pen
// colour, so the result can be joined to an expected "pen=" text.
std::string col(TColor c) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", static_cast<unsigned>(c));
  return b;
}
}  // namespace

// All three flags start at 1 for each button. Every button must clear newroutmark, but oriset
// falls to 0 for the right button alone.
TEST(MouseDown, EachButtonRunsOnlyItsOwnStep) {
  struct Case {
    TMouseButton button;
    const char* runs;
    uint8_t orisetAfter;
  } cases[] = {
      {mbLeft, "TForm_Quorvik::leftClickToEngine", 1},
      {mbMiddle, "TForm_Quorvik::MseDwnClkEventObjPropfunc", 1},
      {mbRight, "TForm_Quorvik::EscKeyPressfunc", 0},  // the right button is escape
  };
  const char* all[] = {"TForm_Quorvik::leftClickToEngine", "TForm_Quorvik::MseDwnClkEventObjPropfunc",
                       "TForm_Quorvik::EscKeyPressfunc"};
  for (const Case& c : cases) {
    Fixture x;
    x.f.drawline = 1;
    x.f.oriset = 1;
    x.f.newroutmark = 1;
    x.f.PaintBox1->OnMouseDown(c.button, 0, 50, 60);
    EXPECT_EQ(x.f.newroutmark, 0);
    EXPECT_EQ(x.f.oriset, c.orisetAfter) << c.runs;
    // Comparing the two booleans checks both directions at once: the button's own step must be in
    // the trace and the other two must be absent.
    for (const char* name : all) EXPECT_EQ(x.traced(name), std::string(name) == c.runs) << c.runs << " " << name;
  }
}

// Edit1 starts visible and Edit5 hidden, so a handler that showed or hid all the fields together
// would fail one of the two checks.
TEST(MouseDown, ThePropertiesFieldsKeepTheirVisibility) {
  Fixture x;
  x.f.objpropshown = 1;
  x.f.Panel2->SetVisible(true);
  x.f.Edit1->SetVisible(true);
  x.f.Edit5->SetVisible(false);
  x.f.MseDwnClkEvent(mbLeft, 0, 5, 5);  // the engine leaves the panel alone
  EXPECT_TRUE(x.f.Panel2->Visible());
  EXPECT_TRUE(x.f.Edit1->Visible());
  EXPECT_FALSE(x.f.Edit5->Visible());
}

// Each case sends the same position twice. The second event has no motion, and the flags set
// between the two decide whether it still does the full work.
TEST(MouseMove, WithoutMotionEndsAtOnceUnlessAFirstPointIsPlacedOrBeforeTheFirstTick) {
  struct Case {
    const char* what;
    uint8_t justcreated, drawline, drawcircle, oriset;
    bool runs;
  } cases[] = {
      {"idle", 0, 0, 0, 0, false},
      {"before the first tick", 1, 0, 0, 0, true},
      {"line mode, first point", 0, 1, 0, 1, true},
      {"circle mode, centre", 0, 0, 1, 1, true},
      {"line mode, no point yet", 0, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    Fixture x;
    x.f.PaintBox1->OnMouseMove(0, 40, 50);
    // The first move has real motion, so its drawing and its trace entries must go before the
    // motionless one is judged.
    x.rec.log.clear();
    tracepos = 0;
    x.f.justcreated = c.justcreated;
    x.f.drawline = c.drawline;
    x.f.drawcircle = c.drawcircle;
    x.f.oriset = c.oriset;
    x.f.PaintBox1->OnMouseMove(0, 40, 50);
    EXPECT_EQ(x.traced("QuorvikAttributeClass::UpdateDisplayOfCursorPosition"), c.runs) << c.what;
    EXPECT_EQ(x.rec.log.empty(), !c.runs) << c.what;
    // The closing step is expected in all five cases, including those that end early.
    EXPECT_TRUE(x.traced("ComputeClass::endofmousemove")) << c.what;
  }
}

// The cursor becomes a cross when there is something to snap to, a line under it or a point of the
// visible grid, and stays the drag shape otherwise, also when snapping is off.
TEST(MouseMove, PickDistanceAndCursorShape) {
  struct Case {
    const char* what;
    bool line;  // a line through the cursor
    uint8_t snapon, gridon, snapgrid;
    int cursor;
  } cases[] = {
      {"empty drawing", false, 1, 0, 0, crDrag},
      {"on a line", true, 1, 0, 0, crCross},
      {"on a line, snap off", true, 0, 0, 0, crDrag},
      {"grid snap, grid hidden", false, 1, 0, 1, crDrag},
      {"grid snap on a grid point", false, 1, 1, 1, crCross},
  };
  for (const Case& c : cases) {
    Fixture x;
    TForm_Quorvik& f = x.f;
    f.snapon = c.snapon;
    f.gridon = c.gridon;
    f.snapgrid = c.snapgrid;
    f.gridstep = 10;
    const int32_t mx = conv.PixToMachDbl(100), my = conv.PixToMachDbl(100);
    // The line is horizontal and runs 500 machine units to each side of the converted cursor
    // position, so the distance to it is exactly 0.
    if (c.line) appendObject(makeLine(mx - 500, my, mx + 500, my));
    f.MseMovedfunc(100, 100);
    EXPECT_EQ(Cursor(Form_Quorvik), c.cursor) << c.what;
    if (c.line) {
      EXPECT_EQ(f.nearestdistance, 0) << c.what;
    } else if (!(c.gridon && c.snapgrid)) {
      // With no object to measure, the distance stays at the 1000000 machine unit limit, converted
      // to pixels. The case that snaps to a visible grid point is left out of this check.
      EXPECT_EQ(f.nearestdistance, conv.MachToPix(1000000)) << c.what;
    }
    EXPECT_EQ(f.drawnscrollx, f.scrollx);
  }
}

TEST(MouseMove, PastTheWorkAreaRepaintsAndComingBackRefocuses) {
  Fixture x;
  TForm_Quorvik& f = x.f;
  f.workwidthpixels = 300, f.workheightpixels = 200;
  // The last column of the work area in window pixels. With a scroll of 0 it is 299, so the moves
  // below go to 294, inside, and 304, outside.
  const int right = f.workwidthpixels - 1 - f.scrollx;
  f.MseMovedfunc(right - 5, 10);
  tracepos = 0;
  f.MseMovedfunc(right + 5, 10);
  EXPECT_TRUE(x.traced("QuorvikAttributeClass::UpdateFillExtArea"));
  // Cleared after the move outside, so the 1 found below must come from the return into the work
  // area.
  refocus = 0;
  tracepos = 0;
  f.MseMovedfunc(right - 5, 10);
  EXPECT_FALSE(x.traced("QuorvikAttributeClass::UpdateFillExtArea"));
  EXPECT_EQ(refocus, 1);
}

TEST(RubberBand, LineBandWipesTheOldLineAndDrawsTheNew) {
  for (uint8_t keepout : {0, 1}) {
    Fixture x;
    TForm_Quorvik& f = x.f;
    f.drawline = f.oriset = 1;
    f.keepout = keepout;
    // The start was stored at scroll 5 and the view is now at scroll 0, so both strokes must begin
    // at 10 + 5 - 0 = 15. The old end point is used as it stands.
    f.bandstartx = 10, f.bandstarty = 20, f.bandscrollx = 5, f.scrollx = 0;
    f.bandendx = 30, f.bandendy = 40;
    f.lineBandStep(70, 80);
    // The expected colours go through pencolorfunc like the drawing itself, with 1 as second
    // argument for the wiping stroke and 0 for the visible one.
    const std::string bg = col(f.pencolorfunc(clBtnFace, 1));
    const std::string band = col(f.pencolorfunc(keepout ? clHighlight : clRed, 0));
    const std::vector<std::string> want = {"MoveTo 15 20", "LineTo 30 40 pen=" + bg, "MoveTo 15 20",
                                           "LineTo 70 80 pen=" + band};
    EXPECT_EQ(x.strokes(), want);
    EXPECT_EQ(f.bandendx, 70);
    // A repaint shows the band as last drawn.
    x.rec.log.clear();
    // The repaint takes its end from bandendx and bandendy, which the step above moved to 70, 80,
    // and it draws one stroke with no wipe before it.
    f.linewindowcirclemousedrawfunc();
    EXPECT_EQ(x.strokes(), (std::vector<std::string>{"MoveTo 15 20", "LineTo 70 80 pen=" + band}));
  }
}

// The fixed corner is 10, 10 and the opposite one goes from 20, 30 to 50, 60. Top, left, bottom
// and right are handled in that order, each wiped at its old place and drawn at its new one before
// the next begins.
TEST(RubberBand, WindowBandMovesEachEdgeInTurnAndStaysRedInKeepOut) {
  Fixture x;
  TForm_Quorvik& f = x.f;
  f.zoomwin = f.winoriset = 1;
  f.keepout = 1;
  f.windowcornerx = 10, f.windowcornery = 10;
  f.bandendx = 20, f.bandendy = 30;
  f.MseMovedfunc(50, 60);
  const std::string bg = col(f.pencolorfunc(clBtnFace, 1)), red = col(f.pencolorfunc(clRed, 0));
  const std::vector<std::string> s = x.strokes();
  const std::vector<std::string> want = {
      "MoveTo 10 10", "LineTo 20 10 pen=" + bg, "MoveTo 10 10", "LineTo 50 10 pen=" + red,
      "MoveTo 10 10", "LineTo 10 30 pen=" + bg, "MoveTo 10 10", "LineTo 10 60 pen=" + red,
      "MoveTo 10 30", "LineTo 20 30 pen=" + bg, "MoveTo 10 60", "LineTo 50 60 pen=" + red,
      "MoveTo 20 10", "LineTo 20 30 pen=" + bg, "MoveTo 50 10", "LineTo 50 60 pen=" + red};
  // This must stop the test when the log is short, because the range built below would otherwise
  // run past the end of s. Strokes after the first sixteen are not compared.
  ASSERT_GE(s.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(s.begin(), s.begin() + want.size()), want);
  EXPECT_EQ(f.dragpreview, 1);
  EXPECT_EQ(f.bandendx, 50);
}

// The first move is 30 across and 40 down from the centre, which gives a radius of 50. On the
// centre the distance would be 0, and the band keeps 50 and its old end point instead.
TEST(RubberBand, CircleOnItsCentreWipesTheOldOneAndKeepsItsRadius) {
  Fixture x;
  TForm_Quorvik& f = x.f;
  f.drawcircle = f.oriset = 1;
  f.bandstartx = 100, f.bandstarty = 100;
  f.MseMovedfunc(130, 140);
  EXPECT_DOUBLE_EQ(f.bandradius, 50.0);
  x.rec.log.clear();
  tracepos = 0;
  f.MseMovedfunc(100, 100);
  EXPECT_DOUBLE_EQ(f.bandradius, 50.0);  // the next move wipes this radius again
  EXPECT_EQ(f.bandendx, 130);
  EXPECT_TRUE(x.traced("DrawObjectClass::Circle"));  // the wipe
  // The frame is drawn even on the centre.
  const int W = f.PaintBox1->Width() - f.ScrollBar2->Width();
  bool frame = false;
  // The top edge of the frame is recognised by a line ending at W - 1, 0 in the shadow colour; the
  // prefix test ignores whatever the log adds after the colour.
  for (const std::string& l : x.rec.log)
    frame |= l.rfind("LineTo " + std::to_string(W - 1) + " 0 pen=" + col(clBtnShadow), 0) == 0;
  EXPECT_TRUE(frame);
  EXPECT_EQ(erasepass, 1);
  EXPECT_EQ(drawpass, 1);
  // Leaving the stage resets the circle.
  f.oriset = 0;
  f.MseMovedfunc(120, 100);
  EXPECT_DOUBLE_EQ(f.bandradius, 0.0);
}

TEST(RubberBand, AZoomRedrawsTheLineBandInTheNewView) {
  Fixture x;
  TForm_Quorvik& f = x.f;
  f.drawline = f.oriset = 1;
  f.linepointcount = 1;
  // The placed point is stored in machine units, so it can be converted again for any zoom: pixel
  // 50 before the zoom becomes 50 * 2 = 100 after it.
  objects[0].x1 = conv.PixToMachDbl(50), objects[0].y1 = conv.PixToMachDbl(50);
  f.mousex = 80, f.mousey = 90;
  f.Factor1Click();
  // The start point doubles its distance from the origin; the band reaches the
  // unmoved cursor.
  EXPECT_EQ(f.bandstartx, 100);
  EXPECT_EQ(f.bandendx, 80);
  EXPECT_EQ(f.bandendy, 90);
  EXPECT_DOUBLE_EQ(f.drawnzoomfactor, 2.0);
}

TEST(RubberBand, CircleRadiusSnapsToTheGrid) {
  Fixture x;
  TForm_Quorvik& f = x.f;
  f.drawcircle = f.oriset = 1;
  f.snapon = f.snapgrid = 1;
  f.gridstep = 10;
  f.bandstartx = 100, f.bandstarty = 100;
  // The moves run in order on one form. Distances of 33, about 34.06 and about 36.01 give 30, 30
  // and 40 at a grid step of 10, and the last move, on the centre, keeps the 40 left by the one
  // before.
  const struct {
    int x, y;
    double radius;
  } moves[] = {{133, 100, 30.0}, {134, 102, 30.0}, {136, 99, 40.0}, {100, 100, 40.0}};
  for (const auto& m : moves) {
    f.MseMovedfunc(m.x, m.y);
    EXPECT_DOUBLE_EQ(f.bandradius, m.radius) << m.x << "," << m.y;
  }
  // The band record is a full circle about the placed point.
  EXPECT_EQ(bandcircle.kind, KindArc);
  EXPECT_EQ(bandcircle.beginangle, 0);
  // Angles are in arc seconds, so a full turn is 360 * 3600 = 1296000.
  EXPECT_EQ(bandcircle.endangle, 1296000);
}
