// Grid steps and captions, snap exclusivity and the saved set, the panel
// boxes, F3, and the unit switch.
#include <gtest/gtest.h>

#include <string>

#include "app/form.h"
#include "app/globals.h"
#include "commands/grid_snap.h"
#include "geometry/convcl.h"
#include "support/fixtures.h"

namespace options_tests {
TForm_Quorvik& fresh() { return freshEnglishForm(); }

// The nine snap flags in panel order, as a string of 0 and 1.
std::string snaps(const TForm_Quorvik& f) {
  std::string s;
  // The position in this list is also the index that toggleSnap and snapCheckBox take: 0 is
  // nearest, 2 grid, 4 end point and 8 intersection. Changing the order would break the tables
  // below.
  for (byte b : {f.snapnearest, f.snapcenter, f.snapgrid, f.snapmidpoint, f.snapendpoint, f.snapvertex,
                 f.snaptangent, f.snappoint, f.snapintersection})
    s += b ? '1' : '0';
  return s;
}
// Reads the check marks of the menu in the same order as snaps(), so flags and menu can be
// compared with one expected string.
std::string marks(TForm_Quorvik& f) {
  std::string s;
  for (const char* n : {"Nearest1", "Center1", "Grid2", "MidPoint1", "EndPoint1", "Vertex1", "Tangent1", "Point2",
                        "Intersection1"})
    s += f.menuitem(n)->Checked() ? '1' : '0';
  return s;
}

// The steps are 1, 2, 5, 10, 20, 25 and 50. Both ends hold their value, and a step outside the
// sequence, such as 7, is returned unchanged in both directions.
TEST(Grid, StepSequence) {
  struct Case {
    int step, bigger, smaller;
  };
  const Case cases[] = {{1, 2, 1}, {2, 5, 1}, {5, 10, 2}, {10, 20, 5}, {20, 25, 10}, {25, 50, 20}, {50, 50, 25},
                        {7, 7, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(nextGridStep(c.step, true), c.bigger) << c.step;
    EXPECT_EQ(nextGridStep(c.step, false), c.smaller) << c.step;
  }
}

// One unit of the step is 0.05cm or 0.02 inch, so step 10 reads 0.5cm, and step 20 reads 1.0cm or
// 0.4 inch.
TEST(Grid, CaptionsFollowTheStepInEitherUnit) {
  TForm_Quorvik& f = fresh();
  f.Grid1Click();
  EXPECT_EQ(f.gridon, 1);
  EXPECT_EQ(f.menuitem("Grid1")->Caption(), "Grid = 0.5cm");
  f.GridBiggerClick();
  EXPECT_EQ(f.gridstep, 20);
  EXPECT_EQ(f.menuitem("Grid1")->Caption(), "Grid = 1.0cm");
  f.imperialfunc();
  EXPECT_EQ(f.menuitem("Grid1")->Caption(), "Grid = 0.4\"");
  f.GridSmallerClick();
  f.GridSmallerClick();
  f.GridSmallerClick();
  f.GridSmallerClick();
  // The fifth click has no effect: the first four go from 20 through 10, 5 and 2 to 1, which is
  // the smallest step.
  f.GridSmallerClick();
  EXPECT_EQ(f.gridstep, 1);
  EXPECT_EQ(f.menuitem("Grid1")->Caption(), "Grid = 0.02\"");
  f.Grid1Click();
  EXPECT_EQ(f.gridon, 0);
  EXPECT_EQ(f.menuitem("Grid1")->Caption(), "Grid");
  EXPECT_FALSE(f.menuitem("Grid1")->Checked());
  // Hidden: the step stays, but a unit switch still captions the step.
  f.GridBiggerClick();
  EXPECT_EQ(f.gridstep, 1);
  f.metricfunc();
  EXPECT_EQ(f.menuitem("Grid1")->Caption(), "Grid = 0.05cm");
  f.gridstep = 7;
  // A step outside the sequence has no caption of its own, so the text from the metric switch
  // stays, still in centimetres.
  f.imperialfunc();
  EXPECT_EQ(f.menuitem("Grid1")->Caption(), "Grid = 0.05cm");
}

// Turning on an exclusive snap saves the object snaps and clears them; turning it off gives them
// back. In the nearest-then-grid case the second save happens when the set is already empty, so
// nothing is left to return.
TEST(Snap, ExclusiveSnapsSaveAndGiveBackTheObjectSnaps) {
  struct Case {
    const char* name;
    std::vector<int> toggles;  // panel order
    const char* flags;
    const char* saved;  // center, midpoint, endpoint, vertex, tangent, point
  };
  const Case cases[] = {
      {"defaults", {}, "010110000", "111000"},
      {"nearest on", {0}, "100000000", "111000"},
      {"nearest on and off", {0, 0}, "010110000", "111000"},
      {"nearest then grid: the saved set is overwritten", {0, 2, 2}, "000000000", "000000"},
      {"center on under nearest, nearest off keeps it", {0, 1, 0}, "010110000", "011000"},
      {"center on and off under nearest comes back", {0, 1, 1, 0}, "010110000", "111000"},
      {"object snap off", {4}, "010100000", "111000"},
      {"intersection clears nearest", {0, 8}, "000000001", "000000"},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh form, since both the flags and the saved set carry over from one
    // toggle to the next.
    TForm_Quorvik& f = fresh();
    for (int i : c.toggles) toggleSnap(&f, i);
    EXPECT_EQ(snaps(f), c.flags) << c.name;
    EXPECT_EQ(marks(f), c.flags) << c.name;
    std::string saved;
    // This list has six entries and its own order, without nearest, grid and intersection, so its
    // digits do not line up with those of snaps().
    for (byte b : {f.snapcentersaved, f.snapmidpointsaved, f.snapendpointsaved, f.snapvertexsaved,
                   f.snaptangentsaved, f.snappointsaved})
      saved += b ? '1' : '0';
    EXPECT_EQ(saved, c.saved) << c.name;
  }
}

TEST(Snap, PanelBoxesActLikeTheMenuAndFollowTheFlags) {
  TForm_Quorvik& f = fresh();
  f.snapCheckBox(0)->SetChecked(true);  // as a user click on Nearest
  EXPECT_EQ(snaps(f), "100000000");
  f.menuitem("Grid2")->Click();
  EXPECT_EQ(snaps(f), "001000000");
  // The menu click changed the flags but not the boxes. The tick writes the boxes, and the check
  // after the loop shows that this write did not toggle the flags.
  f.TimerEvent();  // the boxes follow at the next tick, without toggling again
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f.snapCheckBox(i)->Checked(), i == 2) << i;
  EXPECT_EQ(snaps(f), "001000000");
}

// Snapping starts off, so the menu click turns it on and the direct call turns it off again.
TEST(Snap, F3SwitchesSnappingAndThePanelBoxes) {
  TForm_Quorvik& f = fresh();
  f.menuitem("SnapMenu")->Click();
  EXPECT_EQ(f.snapon, 1);
  // The caption carries 34 trailing spaces, and the comparison is exact, so they belong to the
  // expected text.
  EXPECT_EQ(f.StaticText3->Caption(), "Snap (F3) : ON" + std::string(34, ' '));
  EXPECT_TRUE(f.menuitem("SnapMenu")->Checked());
  EXPECT_TRUE(f.snapCheckBox(4)->Enabled());
  f.SnapMenuOnClickEvent();
  EXPECT_EQ(f.snapon, 0);
  EXPECT_EQ(f.StaticText3->Caption(), "Snap (F3) : OFF" + std::string(34, ' '));
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(f.snapCheckBox(i)->Enabled());
  // The main switch disables the boxes but leaves the individual choices alone, so they are still
  // there when snapping comes back.
  EXPECT_EQ(snaps(f), "010110000");
}

TEST(Units, RoundTripKeepsTheWorkAreaAndTheStore) {
  TForm_Quorvik& f = fresh();
  f.workareawidth = 58.7;
  f.workareaheight = 38.4;
  // Kept from before the switches, to show that the drill and the depth come back unchanged after
  // the round trip.
  const double drill = f.drilldiameter, depth = f.depthofcut;
  f.metricfunc();  // the active unit again: nothing is converted
  EXPECT_DOUBLE_EQ(f.workareawidth, 58.7);
  f.imperialfunc();
  EXPECT_NEAR(f.workareawidth, 23.110236220472, 1e-9);
  EXPECT_EQ(conv.imperial, 1);
  EXPECT_EQ(conv.metric, 0);
  // This is 50 / 2.54, or 50 pixels to the inch. The grid resolution below is 0.0508cm, or 0.02
  // inch, which is one pixel at that scale.
  EXPECT_DOUBLE_EQ(f.pixelspercm, 19.68503937007874);
  EXPECT_DOUBLE_EQ(f.gridresolution, 0.0508);
  EXPECT_DOUBLE_EQ(conv.machtopix, conv.machtocm * f.pixelspercm);
  EXPECT_TRUE(f.menuitem("Imperial1")->Checked());
  EXPECT_FALSE(f.menuitem("Metric1")->Checked());
  // A repeated switch must not divide again: 58.7cm is about 23.11 inches, and a second conversion
  // would leave about 9.1.
  f.imperialfunc();
  EXPECT_NEAR(f.workareawidth, 23.110236220472, 1e-9);
  f.metricfunc();
  EXPECT_NEAR(f.workareawidth, 58.7, 1e-9);
  EXPECT_NEAR(f.workareaheight, 38.4, 1e-9);
  EXPECT_DOUBLE_EQ(f.drilldiameter, drill);
  EXPECT_DOUBLE_EQ(f.depthofcut, depth);
}

TEST(Units, MachineMenuCaptions) {
  struct Case {
    int lang;
    bool laser, metric;
    const char* item;
    const char* caption;
  };
  // The fixed work areas have separate figures for each unit: 40.0cm is listed as 15.750 inches,
  // where a division would give 15.748. The custom sizes are converted, as in 58.7 / 2.54 =
  // 23.110.
  const Case cases[] = {
      {0, false, true, "Work12x16", "Work : 40.0cmx24.1cm"},
      {0, false, false, "Work24x32", "Work : 23.875\"x15.875\""},
      {1, false, false, "Work12x16", "Aire de Machinage : 15.750\"x9.500\""},
      {0, false, true, "WorkCustom2", "Custom : 58.7cmx38.4cm"},
      {0, false, false, "WorkCustom2", "Custom : 23.110\"x15.118\""},
      {2, false, true, "WorkCustom2", "A medida : 58.7cmx38.4cm"},
      {0, false, false, "BiteDremel181", "Drill Diameter : 0.125\""},
      {1, true, true, "DrillDiameter04763cm1", "Laser Width : 0.4763cm"},
      {2, false, false, "DrillDiameter04763cm1", "Diámetro de Taladro : 0.1875\""},
      {0, false, true, "DepthofCut500cm1", "&Depth of Cut : 0.40cm"},
      {0, false, false, "DepthofCut500cm1", "Depth of Cut : 0.157\""},
      {2, true, false, "DepthofCut500cm1", "Laser Pass : 1"},
      {0, false, true, "DrillCustom1", "Drill Diameter : Custom 0.3175cm"},
      {0, false, false, "DrillCustom1", "Drill Diameter : Custom 0.125\""},
      {2, false, true, "DrillCustom1", "Diámetro de Taladro    : 0.3175cm"},
      {2, true, false, "DrillCustom1", "Laser Width : 0.125\""},
      {0, false, true, "DepthofCut1", "Depth of Cut : Custom 0.40cm"},
      {1, false, false, "DepthofCut1", "Profondeur de Coupe : Utilisateur 0.394\""},
  };
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh();
    f.languageselection = c.lang;
    f.lasermode = c.laser;
    f.workareawidth = 58.7;
    f.workareaheight = 38.4;
    // The French custom depth row needs a depth of its own: 1.0cm becomes 1 / 2.54 = 0.394 inch.
    // The size is set while the form is still metric, so the switch below converts it.
    if (std::string(c.item) == "DepthofCut1" && !c.metric) f.depthofcut = 1.0;
    // A custom item takes a new caption while it is checked, so the item has to be marked before
    // the unit call.
    f.menuitem(c.item)->SetChecked(true);
    if (c.metric) f.metricfunc();
    else f.imperialfunc();
    EXPECT_EQ(f.menuitem(c.item)->Caption(), c.caption) << c.lang << c.laser << c.metric << c.item;
  }
}

TEST(Units, UncheckedCustomItemsKeepTheirCaption) {
  TForm_Quorvik& f = fresh();
  f.menuitem("WorkCustom2")->SetCaption("Work : Custom");
  f.menuitem("WorkCustom2")->SetChecked(false);
  f.imperialfunc();
  EXPECT_EQ(f.menuitem("WorkCustom2")->Caption(), "Work : Custom");
  // Besides the captions, a unit switch also clears the flag for the shown object properties.
  f.objpropshown = 1;
  f.metricfunc();
  EXPECT_EQ(f.objpropshown, 0);
}

}  // namespace options_tests
