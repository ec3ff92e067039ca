// The object-properties panel: the pick, the three panel states, and the
// texts of every kind in both units and on each machine kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "support/fixtures.h"

namespace properties_tests {
// Coordinates in these tests are whole machine units, so 2 * INCH is 28800 and shows as 2.00000 in
// inches or 5.08000 in centimetres.
constexpr int INCH = 14400;  // MachineUnit per inch
// A quarter turn is 90 * DEG = 324000 and a full circle 360 * DEG = 1296000.
constexpr int DEG = 3600;    // stored angle units per degree

// Resets the form, then sets each global and form field the panel texts depend on. Tests that need
// a lathe, laser mode or another thickness must change them after this call, since it overwrites
// them. Tag is cleared last, so a 2 seen later comes from the code under test.
TForm_Quorvik& fresh(bool metric = false) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  if (metric) f.metricfunc();
  else f.imperialfunc();
  f.coordinatesystem = 1;
  f.workspaceorigin = 0;
  f.lasermode = 0;
  cnclathe = 0;
  matname = "Pine";
  matcolourname = "Natural";
  // The number scales the depth gauge, while the two strings below are shown as they are. They
  // have to be kept in step by hand: 0.3 / 2.54 = 0.118.
  matthick = 0.3;
  matthickcmtext = "0.300 cm";
  matthickintext = "0.118 \"";
  f.Tag = 0;
  return f;
}

// Puts `o` at index i of the store and the cursor `distance` pixels from it.
void under(TForm_Quorvik& f, int i, CadObject o, int distance = 0) {
  // Writes the slot directly instead of appending, so a test can choose the index. objnum only
  // ever grows here, and the slots below i keep what the reset left in them.
  objects[i] = o;
  if (f.objnum <= i) f.objnum = i + 1;
  f.nearestroutobj = i;
  f.nearestroutdistance = distance;
}

// 1000 pixels is far beyond the pick limit of ten, so the next request finds no object although
// the store still holds one.
void away(TForm_Quorvik& f) { f.nearestroutdistance = 1000; }

// Collects the rows from top to bottom. There is no Edit11 in the list, so positions 0 to 9 are
// Edit1 to Edit10, and from position 10 on the number is two higher: v[13] is Edit15 and v[18] is
// Edit20.
std::vector<std::string> panel(const TForm_Quorvik& f) {
  std::vector<std::string> v;
  for (TEdit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9, f.Edit10,
                   f.Edit12, f.Edit13, f.Edit14, f.Edit15, f.Edit16, f.Edit17, f.Edit18, f.Edit19, f.Edit20})
    v.push_back(e->Text());
  return v;
}

// Fills the expected rows up to the 19 that panel() returns with empty strings, so a comparison
// also proves that the rows below the last text are blank. A list longer than 19 would be cut
// silently.
std::vector<std::string> padded(std::vector<std::string> v) {
  v.resize(19);
  return v;
}

CadObject cut(CadObject o, double diameter = 0.3175, double depth = 0.15) {
  o.diameter = diameter;
  o.depth = depth;
  return o;
}

// Shape3 stands for the whole gauge here; the depth test also checks that Shape4, the slot, shows
// and hides with it.
bool gaugeShown(TForm_Quorvik& f) { return f.Find<TPanel>("Shape3")->Visible(); }
// The height grows with the depth of cut, from 0 for no cut to 57 for a cut through the material.
int slotHeight(TForm_Quorvik& f) { return f.Find<TPanel>("Shape4")->Height(); }

// Holds only for the state fresh(true) sets up: metric, no lathe, Pine. A change of those values
// there has to be repeated here.
const std::vector<std::string> materialMetric = padded({"Material Properties", "Type : Pine", "Thickness : 0.300 cm",
                                                        "Colour : Natural"});

TEST(PropertiesPanel, PicksBelowTenPixelsAndOnlyDrawingKinds) {
  // The limit is strict: 9 pixels picks and 10 does not. Kind 0 and KindTransient are refused even
  // at distance 0, and a refused pick falls back to the material view instead of leaving the panel
  // closed.
  struct Case {
    int distance;
    int32_t kind;
    bool picked;
  } cases[] = {{9, KindLine, true}, {10, KindLine, false}, {0, 0, false}, {0, KindTransient, false}};
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh(true);
    CadObject o = cut(makeLine(0, 0, INCH, 0));
    // Only the kind is replaced, so the record keeps the geometry of a good line and the kind
    // alone decides the outcome.
    o.kind = c.kind;
    // Index 3 can be mistaken neither for the -1 of no object nor for a zero left by the reset.
    under(f, 3, o, c.distance);
    f.MseDwnClkEventObjPropfunc(0, 0);
    EXPECT_EQ(f.propertiesobj, c.picked ? 3 : -1) << c.distance << " " << c.kind;
    EXPECT_EQ(f.Edit1->Text(), c.picked ? "Line : units cm" : "Material Properties") << c.distance;
    EXPECT_TRUE(f.Panel2->Visible());
    EXPECT_EQ(f.Tag, 2);
  }
}

// A request away from objects toggles objpropshown and shows or hides the panel with it. A request
// over an object shows that object and leaves the flag alone. So in the third run the flag is
// still 1 from the material view when the object is shown, and the next request away hides the
// panel.
TEST(PropertiesPanel, RequestsStepThroughHiddenMaterialAndObjectViews) {
  // Each step: over an object or away; then Panel2 shown, objpropshown, propertiesobj.
  struct Step {
    bool over;
    bool shown;
    // Expected objpropshown. It is not the same as the panel being visible: the second run shows
    // an object with the flag at 0.
    int flag;
    int obj;
  };
  // Each inner list is a separate run on a reset form; within a run every step starts from the
  // state the step before it left.
  const std::vector<std::vector<Step>> runs = {
      {{false, true, 1, -1}, {false, false, 0, -1}, {false, true, 1, -1}},
      {{true, true, 0, 5}, {false, true, 1, -1}},
      {{false, true, 1, -1}, {true, true, 1, 5}, {false, false, 0, -1}},
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    TForm_Quorvik& f = fresh(true);
    // The object stays at index 5 for the whole run, and the steps change only the cursor
    // distance.
    under(f, 5, cut(makeLine(0, 0, INCH, 0)));
    int n = 0;
    for (const Step& s : runs[r]) {
      if (s.over) f.nearestroutdistance = 0;
      else away(f);
      // Cleared before each request, otherwise the 2 from the step before would satisfy the check
      // below.
      f.Tag = 0;
      f.MseDwnClkEventObjPropfunc(0, 0);
      EXPECT_EQ(f.Panel2->Visible(), s.shown) << r << "/" << n;
      EXPECT_EQ(f.Edit20->Visible(), s.shown) << r << "/" << n;
      EXPECT_EQ(f.objpropshown, s.flag) << r << "/" << n;
      EXPECT_EQ(f.propertiesobj, s.obj) << r << "/" << n;
      EXPECT_EQ(f.Tag, 2) << r << "/" << n;
      // Only the material view has a fixed text to compare; the gauge belongs to object views and
      // must be gone here, also right after an object was shown.
      if (!s.over && s.shown) {
        EXPECT_EQ(panel(f), materialMetric) << r << "/" << n;
        EXPECT_FALSE(gaugeShown(f));
      }
      ++n;
    }
  }
}

// The thickness row takes the stored text of the current unit, but a lathe replaces it with dashes
// in both units.
TEST(PropertiesPanel, MaterialViewByUnitAndMachine) {
  struct Case {
    bool metric, lathe;
    std::string thickness;
  } cases[] = {{true, false, "Thickness : 0.300 cm"},
               {false, false, "Thickness : 0.118 \""},
               {true, true, "---------------"},
               {false, true, "---------------"}};
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh(c.metric);
    // Has to follow fresh(), which sets the global back to 0.
    cnclathe = c.lathe;
    away(f);
    f.MseDwnClkEventObjPropfunc(0, 0);
    EXPECT_EQ(panel(f), padded({"Material Properties", "Type : Pine", c.thickness, "Colour : Natural"}))
        << c.metric << c.lathe;
  }
  // cnclathe is a global that outlives the form, so it is put back for tests that do not start
  // from fresh().
  cnclathe = 0;
}

// One inch each way gives 2.54000 per axis and 2.54 * sqrt(2) = 3.59210 for the length. The
// spelling "Lenght" is what the panel shows and must match to the letter.
TEST(PropertiesPanel, LineInCentimetres) {
  TForm_Quorvik& f = fresh(true);
  under(f, 0, cut(makeLine(0, 0, INCH, INCH)));
  f.MseDwnClkEventObjPropfunc(0, 0);
  EXPECT_EQ(panel(f), padded({"Line : units cm", "x1 = 0.00000", "y1 = 0.00000", "x2 = 2.54000", "y2 = 2.54000",
                              "Lenght = 3.59210", "Slope (deg.) = 45.00000", "Drill Size        : 0.31750",
                              "Depth of Cut : 0.15000", "Object NOT routed !"}));
}

// The slope is the direction from the first to the second point, from above -180 up to and
// including 180 degrees. (-1", -1") gives -135 and not 45. A line of no length has no direction
// and shows -90, the same as one pointing straight down.
TEST(PropertiesPanel, LineLengthAndDirection) {
  struct Case {
    int x2, y2;
    std::string length, slope;
  } cases[] = {
      {0, -INCH, "Lenght = 1.00000", "Slope (deg.) = -90.00000"},
      {0, 0, "Lenght = 0.00000", "Slope (deg.) = -90.00000"},
      {0, INCH, "Lenght = 1.00000", "Slope (deg.) = 90.00000"},
      {-INCH, 0, "Lenght = 1.00000", "Slope (deg.) = 180.00000"},
      {INCH, 0, "Lenght = 1.00000", "Slope (deg.) = 0.00000"},
      {INCH, -INCH, "Lenght = 1.41421", "Slope (deg.) = -45.00000"},
      {-INCH, INCH, "Lenght = 1.41421", "Slope (deg.) = 135.00000"},
      {-INCH, -INCH, "Lenght = 1.41421", "Slope (deg.) = -135.00000"},
  };
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh();
    under(f, 0, cut(makeLine(0, 0, c.x2, c.y2)));
    f.MseDwnClkEventObjPropfunc(0, 0);
    EXPECT_EQ(f.Edit6->Text(), c.length) << c.x2 << "," << c.y2;
    EXPECT_EQ(f.Edit7->Text(), c.slope) << c.x2 << "," << c.y2;
  }
}

TEST(PropertiesPanel, DepthRowAndGauge) {
  struct Case {
    double depth;
    bool lathe;
    std::string row;
    bool gauge;
    // Expected height of Shape4; -1 marks the cases with a hidden gauge, where the height is not
    // compared.
    int slot;
  } cases[] = {
      {KEEPOUTDEPTH, false, "Keep Out of Rout Line", false, -1},
      {KEEPOUTDEPTH, true, "Keep Out of Rout Line", false, -1},
      {0.0, false, "Depth of Cut : 0.00000", true, 0},
      {0.0, true, "Using Rapid Speed", true, 0},
      {0.15, false, "Depth of Cut : 0.15000", true, 29},
      {0.4, false, "Depth of Cut : 0.40000", true, 57},
      {0.2, true, "Using Cutting Speed", true, 38},
      {-0.5, false, "Depth of Cut : -0.50000", false, -1},
  };
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh(true);
    cnclathe = c.lathe;
    under(f, 0, cut(makeLine(0, 0, INCH, 0), 0.3175, c.depth));
    f.MseDwnClkEventObjPropfunc(0, 0);
    // Only the label depends on the machine; the diameter after it is the same number for both.
    EXPECT_EQ(f.Edit8->Text(), std::string(c.lathe ? "Round Tool Size   : " : "Drill Size        : ") + "0.31750");
    EXPECT_EQ(f.Edit9->Text(), c.row) << c.depth << c.lathe;
    EXPECT_EQ(gaugeShown(f), c.gauge) << c.depth;
    EXPECT_EQ(f.Find<TPanel>("Shape4")->Visible(), c.gauge);
    if (c.gauge) {
      EXPECT_EQ(slotHeight(f), c.slot) << c.depth;
    }
  }
  cnclathe = 0;
}

// With a thickness of 0 the ratio cannot be formed, so any positive depth takes the full 57 and
// depth 0 still gives 0.
TEST(PropertiesPanel, GaugeWithoutAThickness) {
  // No thickness to scale by: a cut object shows the slot through the block.
  for (double depth : {0.1, 0.0}) {
    TForm_Quorvik& f = fresh(true);
    // Set after fresh(), which would put 0.3 back.
    matthick = 0.0;
    under(f, 0, cut(makeLine(0, 0, INCH, 0), 0.3175, depth));
    f.MseDwnClkEventObjPropfunc(0, 0);
    EXPECT_TRUE(gaugeShown(f));
    EXPECT_EQ(slotHeight(f), depth > 0 ? 57 : 0);
  }
  matthick = 0.3;
}

// The stored centimetres are divided by 2.54: 0.3175 becomes 0.12500 and 0.4 becomes 0.15748. The
// title names the unit by the inch sign.
TEST(PropertiesPanel, ImperialToolAndDepth) {
  TForm_Quorvik& f = fresh(false);
  under(f, 0, cut(makeLine(0, 0, INCH, 0), 0.3175, 0.4));
  f.MseDwnClkEventObjPropfunc(0, 0);
  EXPECT_EQ(f.Edit1->Text(), "Line : units \"");
  EXPECT_EQ(f.Edit8->Text(), "Drill Size        : 0.12500");
  EXPECT_EQ(f.Edit9->Text(), "Depth of Cut : 0.15748");
}

// The sixth row shows attrnum in a way that depends on the machine. Laser mode wins over the
// lathe, also for the tool and depth rows, as the case with both set shows. In laser mode 9 gives
// 50.0 %, 17 gives 5.5 % and 18 gives 0.0 %, while 25 and -1 both read 100 %. Without laser mode a
// lathe shows dashes and a mill the thread type.
TEST(PropertiesPanel, PointByMachine) {
  struct Case {
    bool laser, lathe;
    int attr;
    std::string tool, depth, sixth;
  } cases[] = {
      {true, false, 9, "Drill Size        : 0.12500", "Depth of Cut : 0.05906", "Laser Power : 50.0 %"},
      {true, false, 25, "Drill Size        : 0.12500", "Depth of Cut : 0.05906", "Laser Power : 100 %"},
      {true, false, 18, "Drill Size        : 0.12500", "Depth of Cut : 0.05906", "Laser Power : 0.0 %"},
      {true, false, -1, "Drill Size        : 0.12500", "Depth of Cut : 0.05906", "Laser Power : 100 %"},
      {true, true, 17, "Drill Size        : 0.12500", "Depth of Cut : 0.05906", "Laser Power : 5.5 %"},
      {false, true, 3, "Round Tool Size   : 0.12500", "Using Cutting Speed", "---------------"},
      {false, false, 3, "Drill Size        : 0.12500", "Depth of Cut : 0.05906", "Thread type  : 3"},
  };
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh(false);
    f.lasermode = c.laser;
    cnclathe = c.lathe;
    CadObject p = cut(makePoint(INCH, 2 * INCH));
    p.attrnum = c.attr;
    under(f, 0, p);
    f.MseDwnClkEventObjPropfunc(0, 0);
    EXPECT_EQ(panel(f), padded({"Point : units \"", "x1 = 1.00000", "y1 = 2.00000", c.tool, c.depth, c.sixth,
                                "Object NOT routed !"}))
        << c.laser << c.lathe << c.attr;
  }
  cnclathe = 0;
}

// The object runs from 0 to 2", its rout from 2" back to 0. The panel must take the end points
// from the rout, so x1 is 2.00000 and the slope 180 instead of 0.
TEST(PropertiesPanel, RoutedLineShowsTheDirectionOfCut) {
  TForm_Quorvik& f = fresh(false);
  under(f, 4, cut(makeLine(0, 0, 2 * INCH, 0)));
  routs[0] = makeLine(0, 0, INCH, INCH);  // another element before it
  routs[1] = cut(makeLine(2 * INCH, 0, 0, 0));
  f.tracecnt = 2;
  // routedobj says that object 4 is routed and routindex where its rout is. Index 1 is shown as
  // "Object # 2", since the panel counts from one.
  routedobj[4] = 1;
  routindex[4] = 1;
  f.MseDwnClkEventObjPropfunc(0, 0);
  EXPECT_EQ(f.Edit2->Text(), "x1 = 2.00000");
  EXPECT_EQ(f.Edit4->Text(), "x2 = 0.00000");
  EXPECT_EQ(f.Edit7->Text(), "Slope (deg.) = 180.00000");
  EXPECT_EQ(f.Edit10->Text(), "Object # 2 routed");
}

// The length is r * (tf - ti) with its sign, so a clockwise quarter gives -1.57080. Slope i points
// backwards out of the arc at its start and slope f onwards at its end: a counterclockwise circle
// starting at 0 degrees moves towards 90, so i is -90 and f is 90. With coordinatesystem 0 both
// angles change sign, 90 and 180 becoming -90 and -180.
TEST(PropertiesPanel, Arcs) {
  struct Case {
    const char* name;
    byte lefthanded;
    CadObject obj;
    bool routedcw;  // routed with the angles swapped (cut clockwise)
    std::vector<std::string> from9;  // r, ti, tf, length, slope i, slope f
  } cases[] = {
      {"full circle", 1, makeArc(0, 0, INCH, 0, 360 * DEG), false,
       {"r  = 1.00000", "ti = 0.00000", "tf = 360.00000", "Lenght = 6.28319", "Slope i (deg.) : -90.00000",
        "Slope f (deg.) : 90.00000"}},
      {"right-handed", 0, makeArc(0, 0, INCH, 90 * DEG, 180 * DEG), false,
       {"r  = 1.00000", "ti = -90.00000", "tf = -180.00000", "Lenght = -1.57080", "Slope i (deg.) : 0.00000",
        "Slope f (deg.) : -270.00000"}},
      {"clockwise rout", 1, makeArc(0, 0, INCH, 0, 90 * DEG), true,
       {"r  = 1.00000", "ti = 90.00000", "tf = 0.00000", "Lenght = -1.57080", "Slope i (deg.) : 180.00000",
        "Slope f (deg.) : -90.00000"}},
  };
  for (const auto& c : cases) {
    TForm_Quorvik& f = fresh(false);
    f.coordinatesystem = c.lefthanded;
    under(f, 0, cut(c.obj));
    if (c.routedcw) {
      CadObject r = c.obj;
      // Angles and end points are swapped together, so that the rout is the same quarter travelled
      // from 90 degrees back to 0.
      std::swap(r.beginangle, r.endangle);
      std::swap(r.x1, r.x2);
      std::swap(r.y1, r.y2);
      routs[0] = r;
      f.tracecnt = 1;
      routedobj[0] = 1;
      routindex[0] = 0;
    }
    f.MseDwnClkEventObjPropfunc(0, 0);
    const auto v = panel(f);
    EXPECT_EQ(v[0], "Circle : units \"") << c.name;
    // Positions 7 to 12 are Edit8, Edit9, Edit10, Edit12, Edit13 and Edit14, the six rows from the
    // radius to slope f.
    EXPECT_EQ(std::vector<std::string>(v.begin() + 7, v.begin() + 13), c.from9) << c.name;
    EXPECT_EQ(v[13], "Drill Size        : 0.12500");
    EXPECT_EQ(v[15], c.routedcw ? "Object # 1 routed" : "Object NOT routed !") << c.name;
    EXPECT_EQ(v[16], "") << c.name;
  }
}

TEST(PropertiesPanel, ParabolaLayoutLengthAndSlopes) {
  // y = a x^2 + b x through (0,0), (0.5", 0.36"), (1", 0).
  CadObject p = cut(emptyobject);
  p.kind = KindSpline;
  p.x1 = 0, p.y1 = 0, p.x2 = INCH, p.y2 = 0, p.x3 = INCH / 2, p.y3 = 5184;
  // The coefficients work on machine units: at x = 7200, -1e-4 * 7200 * 7200 + 1.44 * 7200 = 5184,
  // which is 0.36". The panel shows them without conversion.
  p.coefa = -1e-4, p.coefb = 1.44, p.coefc = 0;
  struct Case {
    int delta;
    std::string length;
  } cases[] = {{100, "Lenght = 1.27970"}, {INCH, "Lenght = 1.00000"}, {20000, "Lenght = 1.00000"},
               {0, "Lenght = 1.00000"}, {-100, "Lenght = 1.00000"}};  // no usable step: the chord
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh(false);
    // The step, in machine units, used to add up the length. 100 follows the curve to 1.27970; a
    // step as long as the curve is wide, or longer, zero or negative, leaves the straight 1.00000
    // between the ends.
    f.parabolaexportdeltax = c.delta;
    under(f, 0, p);
    f.MseDwnClkEventObjPropfunc(0, 0);
    EXPECT_EQ(panel(f), padded({"Parabola : units \"", "x1 = 0.00000", "y1 = 0.00000", "x2 = 0.50000", "y2 = 0.36000",
                                "x3 = 1.00000", "y3 = 0.00000", "a = -0.0001", "b = 1.44", "c = 0", c.length,
                                "Slope P1 (deg.) : -124.77783", "Slope P3 (deg.) : -55.22217",
                                "Drill Size        : 0.12500", "Depth of Cut : 0.05906", "Object NOT routed !"}))
        << c.delta;
  }
}

// The end (1", 1") turned by 90 degrees is (-1", 1"), and moved by (2", 3") it is (1", 4"), shown
// as x3 and y3. The slopes turn too: -135 becomes -45 and 45 becomes 135. This kind fills all 19
// rows, so padded() adds nothing.
TEST(PropertiesPanel, RotatedParabola) {
  // The own-frame line y = x from (0,0) to (1",1"), turned 90 degrees and
  // moved by (2", 3").
  CadObject p = cut(emptyobject);
  p.kind = KindRotatedSpline;
  p.x1 = 0, p.y1 = 0, p.x2 = INCH, p.y2 = INCH, p.x3 = INCH / 2, p.y3 = INCH / 2;
  p.coefa = 1.5e-6, p.coefb = 1, p.coefc = 0;
  // For this kind radius holds the angle of rotation, and beginangle and endangle hold the x and y
  // of the move, not arc data.
  p.radius = 90 * DEG, p.beginangle = 2 * INCH, p.endangle = 3 * INCH;
  TForm_Quorvik& f = fresh(false);
  // With a at 0 the curve is exactly straight, so the length is sqrt(2) and both slopes come out
  // even.
  p.coefa = 0;
  under(f, 0, p);
  f.MseDwnClkEventObjPropfunc(0, 0);
  EXPECT_EQ(panel(f), padded({"Rotated Parabola : units \"", "x1 = 2.00000", "y1 = 3.00000", "x2 = 1.50000",
                              "y2 = 3.50000", "x3 = 1.00000", "y3 = 4.00000", "a = 0", "b = 1", "c = 0", "xv = 2",
                              "yv = 3", "theta = 90", "Lenght = 1.41421", "Slope P1 (deg.) : -45.00000",
                              "Slope P3 (deg.) : 135.00000", "Drill Size        : 0.12500", "Depth of Cut : 0.05906",
                              "Object NOT routed !"}));
  // A small coefficient has to appear in exponent form without padding zeros. Only its own row is
  // compared, since the curve is no longer straight.
  p.coefa = 1.5e-6;
  under(f, 0, p);
  f.MseDwnClkEventObjPropfunc(0, 0);
  EXPECT_EQ(f.Edit8->Text(), "a = 1.5E-6");
}

// The F1 key and the menu item must lead to the same request as a direct call, and a unit switch
// must rewrite a visible panel without counting as a request.
TEST(PropertiesPanel, CallersF1MenuAndUnitSwitch) {
  TForm_Quorvik& f = fresh(true);
  under(f, 0, cut(makeLine(0, 0, INCH, 0)));
  f.EscKeyPressfunc(112);
  EXPECT_EQ(f.propertiesobj, 0);
  away(f);
  f.menuitem("InfoF11")->Click();
  EXPECT_EQ(f.propertiesobj, -1);
  EXPECT_EQ(f.objpropshown, 1);
  EXPECT_EQ(panel(f), materialMetric);

  // An object view, then the unit switch with the cursor away from it: the
  // material view in the new unit.
  f.nearestroutdistance = 0;
  f.MseDwnClkEventObjPropfunc(0, 0);
  away(f);
  // objpropshown is already 1 here, so an ordinary request away from objects would hide the panel.
  // The switch keeps it visible and leaves the flag at 1, and the request further down is the one
  // that hides it.
  f.imperialfunc();
  EXPECT_TRUE(f.Panel2->Visible());
  EXPECT_EQ(f.Edit3->Text(), "Thickness : 0.118 \"");
  EXPECT_EQ(f.objpropshown, 1);
  // A hidden panel stays hidden.
  f.MseDwnClkEventObjPropfunc(0, 0);
  // Stops the test here, because the last check means nothing if the panel is still open.
  ASSERT_FALSE(f.Panel2->Visible());
  f.metricfunc();
  EXPECT_FALSE(f.Panel2->Visible());
}

}  // namespace properties_tests
