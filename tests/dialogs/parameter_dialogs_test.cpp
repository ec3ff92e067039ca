// Typed entry of lines, arcs, parabolas and points: the stored record per
// unit and work origin, the refusals and the mouse-entry arming.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "app/cadobject.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "dialogs/circle_parameters.h"
#include "dialogs/line_parameters.h"
#include "dialogs/parabolic_parameters.h"
#include "dialogs/point_parameters.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "support/events.h"
#include "support/fixtures.h"

namespace {

// Each test types into one of four dialogs, presses Continue and reads the new record at the end
// of the objects array. Loops call SetUp again for every case, which renews the main form and the
// dialogs and returns to metric units, so a case must make its own settings after that call.
// Refusals are judged by three things together: the recorded message box, the unchanged object
// count and, where checked, the undo slot.
class ParamDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    freshMainForm();
    // The dialogs hold state between uses: a fresh set per test.
    delete Form_LineParameters;
    delete Form_CircleParameters;
    delete Form_ParabolicParameters;
    delete Form_PointParameters;
    Form_LineParameters = new TForm_LineParameters();
    Form_CircleParameters = new TForm_CircleParameters();
    Form_ParabolicParameters = new TForm_ParabolicParameters();
    Form_PointParameters = new TForm_PointParameters();
    conv.metric = 1;
    conv.imperial = 0;
  }
  void TearDown() override {
    conv.metric = 1;
    conv.imperial = 0;
  }
  // Edits are found by name, and those not listed keep what they hold. Some start with a usable
  // default: a circle is accepted below without any angle being typed.
  static void fill(TForm* d, const std::vector<std::pair<const char*, std::string>>& texts) {
    for (auto& [name, text] : texts) d->Find<TEdit>(name)->SetText(text);
  }
  // The global is read at each call, so the tests keep working after SetUp has renewed the form in
  // the middle of a loop.
  TForm_Quorvik& f() { return *Form_Quorvik; }
};

struct LineCase {
  const char* what;
  int origin;
  bool inches;
  std::string x1, y1, x2, y2;
  // Coordinates are whole machine units, 14400 to the inch. One cm is 14400 / 2.54 = 5669.29,
  // rounded to 5669, and 2 cm give 11339 because rounding comes after the multiplication.
  int32_t mx1, my1, mx2, my2;
};

// With the middle origin, half the work area is added to the typed value: -29.35 + 58.7 / 2 = 0,
// and a y of 0 becomes 38.4 / 2 = 19.2 cm, or 108850 units. The last case lies exactly on the far
// corner, 58.7 by 38.4 cm, and is still accepted.
TEST_F(ParamDialogs, TwoPointLineStoredInMachineUnitsPerUnitAndOrigin) {
  const LineCase cases[] = {
      {"cm, top-left origin", 0, false, "1", "2", "3", "4", 5669, 11339, 17008, 22677},
      {"inches", 0, true, "1", "1", "2", "0.5", 14400, 14400, 28800, 7200},
      // Middle origin: minus half the width is the left border.
      {"cm, middle origin", 2, false, "-29.35", "0", "0", "0", 0, 108850, 166394, 108850},
      {"cm, far borders accepted", 0, false, "0", "0", "58.7", "38.4", 0, 0, 332787, 217701},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // This must come before the switch to inches, since SetUp sets the units back to metric.
    SetUp();
    if (c.inches) {
      conv.metric = 0;
      conv.imperial = 1;
      // The work area is given in the unit in force, here 12 by 16 inches.
      f().workareawidth = 12;
      f().workareaheight = 16;
    }
    f().workspaceorigin = c.origin;
    ScopedScriptedUi ui;
    fill(Form_LineParameters, {{"Edit_X1", c.x1}, {"Edit_Y1", c.y1}, {"Edit_X2", c.x2}, {"Edit_Y2", c.y2}});
    const int32_t slot = f().undoslot;
    Form_LineParameters->Butn_Continue->Click();
    EXPECT_TRUE(ui->boxes().empty());
    ASSERT_EQ(f().objnum, 1);
    const CadObject& o = objects[0];
    EXPECT_EQ(o.x1, c.mx1);
    EXPECT_EQ(o.y1, c.my1);
    EXPECT_EQ(o.x2, c.mx2);
    EXPECT_EQ(o.y2, c.my2);
    EXPECT_EQ(o.kind, KindLine);
    // Diameter and depth are not typed in this dialog; the record takes the main form's current
    // values.
    EXPECT_DOUBLE_EQ(o.diameter, f().drilldiameter);
    EXPECT_DOUBLE_EQ(o.depth, f().depthofcut);
    EXPECT_EQ(o.attrnum, 0);
    EXPECT_NE(f().undoslot, slot);  // one push of the undo ring
  }
}

TEST_F(ParamDialogs, RefusedEntriesWarnAndAddNothing) {
  // A recorded box holds its kind, title, text and button, joined by bars.
  const std::string line = "box|      Warning !|Line points outside limits or Entry Invalid.|OK";
  // Limits are checked before rounding: -0.0000001 cm would round to 0 units, yet it is refused.
  // For a line by angle the computed end is checked as well: from x = 1 cm, 2 cm at 180 degrees
  // end at -1 cm.
  struct Case {
    const char* what;
    bool onepoint;
    std::vector<std::pair<const char*, std::string>> texts;
  } cases[] = {
      {"x beyond the width", false, {{"Edit_X1", "58.71"}, {"Edit_Y1", "1"}, {"Edit_X2", "1"}, {"Edit_Y2", "1"}}},
      {"first point below 0", false, {{"Edit_X1", "-0.0000001"}, {"Edit_Y1", "1"}, {"Edit_X2", "1"}, {"Edit_Y2", "1"}}},
      {"an empty edit", false, {{"Edit_X1", "1"}, {"Edit_Y1", ""}, {"Edit_X2", "1"}, {"Edit_Y2", "1"}}},
      {"angle 360.5", true, {{"Edit_X", "1"}, {"Edit_Y", "1"}, {"Edit_Angle", "360.5"}, {"Edit_Length", "1"}}},
      {"second point left of 0", true, {{"Edit_X", "1"}, {"Edit_Y", "1"}, {"Edit_Angle", "180"}, {"Edit_Length", "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ScopedScriptedUi ui;
    // RadioButton2 selects entry by one point, angle and length, which reads its own set of edits.
    if (c.onepoint) Form_LineParameters->RadioButton2->SetChecked(true);
    fill(Form_LineParameters, c.texts);
    // A global that the warning sets to 1. It is zeroed here so that a value left by the previous
    // case cannot satisfy the check.
    refocus = 0;
    const int32_t slot = f().undoslot;
    Form_LineParameters->Butn_Continue->Click();
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0], line);
    EXPECT_EQ(refocus, 1);
    EXPECT_EQ(f().objnum, 0);
    // The undo ring moves only when an object is really added, so a refusal costs the user no undo
    // step.
    EXPECT_EQ(f().undoslot, slot);
    // As with an accepted entry, the dialog closes and the main form takes control again.
    EXPECT_FALSE(Form_LineParameters->Visible());
    EXPECT_TRUE(f().ContentEnabled());
  }
}

// Here the conversion error does not reach the test: the button's Click reports it as an event.
// That it is the only event shows that no range warning follows it.
TEST_F(ParamDialogs, TextThatIsNoNumberIsReportedAndAddsNothing) {
  ScopedScriptedUi ui;
  fill(Form_PointParameters, {{"Edit_X1", "1,5"}, {"Edit_Y1", "1"}});
  Form_PointParameters->Butn_Continue->Click();
  ASSERT_EQ(ui->events.size(), 1u);
  EXPECT_EQ(ui->events[0], "exception|'1,5' is not a valid floating point value");
  EXPECT_EQ(f().objnum, 0);
}

// The end point is the first point plus the length along the angle. With y down, 90 degrees and 2
// cm lead from y = 2 to y = 4 cm, or 22677 units; with y up the same entry leads to internal y =
// 0. A length of -0.5 at 0 degrees moves x from 1 to 0.5 cm. A zero length is accepted and leaves
// both ends equal.
TEST_F(ParamDialogs, LineByPointAngleAndLength) {
  struct Case {
    const char* what;
    int coordsys;
    std::string angle, length;
    int32_t mx2, my2;
  } cases[] = {
      {"90 degrees, y down", 1, "90", "2", 5669, 22677},
      {"90 degrees, y up turns the other way", 0, "90", "2", 5669, 0},
      {"negative length goes backwards", 1, "0", "-0.5", 2835, 11339},
      {"360 accepted, zero length", 1, "360", "0", 5669, 11339},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    f().coordinatesystem = c.coordsys;
    ScopedScriptedUi ui;
    Form_LineParameters->RadioButton2->SetChecked(true);
    // y typed so that the first point is at internal y = 2 in either system.
    fill(Form_LineParameters, {{"Edit_X", "1"}, {"Edit_Y", c.coordsys == 1 ? "2" : "-2"},
                               {"Edit_Angle", c.angle}, {"Edit_Length", c.length}});
    Form_LineParameters->Butn_Continue->Click();
    EXPECT_TRUE(ui->boxes().empty());
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(objects[0].x1, 5669);
    EXPECT_EQ(objects[0].y1, 11339);
    EXPECT_EQ(objects[0].x2, c.mx2);
    EXPECT_EQ(objects[0].y2, c.my2);
  }
}

// One object of each type is entered with keepout set. The records follow the order of entry:
// line, arc, parabola, point. Only the first two take the special depth; the others keep the
// normal depth of cut.
TEST_F(ParamDialogs, KeepOutDepthForLinesAndArcsButNotParabolasOrPoints) {
  ScopedScriptedUi ui;
  f().keepout = 1;
  fill(Form_LineParameters, {{"Edit_X1", "1"}, {"Edit_Y1", "1"}, {"Edit_X2", "2"}, {"Edit_Y2", "2"}});
  Form_LineParameters->Butn_Continue->Click();
  Form_CircleParameters->RadBut_CenterPointRadius->SetChecked(true);
  fill(Form_CircleParameters, {{"Edit_XCenter", "10"}, {"Edit_YCenter", "10"}, {"Edit_Radius", "2"}});
  Form_CircleParameters->Butn_Continue->Click();
  fill(Form_ParabolicParameters,
       {{"Edit_X1", "1"}, {"Edit_Y1", "5"}, {"Edit_X2", "3"}, {"Edit_Y2", "1"}, {"Edit_X3", "5"}, {"Edit_Y3", "5"}});
  Form_ParabolicParameters->Butn_Continue->Click();
  fill(Form_PointParameters, {{"Edit_X1", "4"}, {"Edit_Y1", "4"}});
  Form_PointParameters->Butn_Continue->Click();
  EXPECT_TRUE(ui->boxes().empty());
  ASSERT_EQ(f().objnum, 4);
  EXPECT_EQ(objects[0].depth, KEEPOUTDEPTH);
  EXPECT_EQ(objects[1].depth, KEEPOUTDEPTH);
  EXPECT_DOUBLE_EQ(objects[2].depth, f().depthofcut);
  EXPECT_DOUBLE_EQ(objects[3].depth, f().depthofcut);
}

// Angles are stored in arc seconds, 3600 to the degree, so 360 degrees are 1296000. The smaller
// angle is stored first: 90 to 0 becomes 0 to 324000. With y up the signs turn, and 0 to 360 is
// stored as -1296000 to 0.
TEST_F(ParamDialogs, ArcByCentreRadiusAndAngles) {
  struct Case {
    const char* what;
    int coordsys;
    std::string begin, end;
    int32_t b, e, sx, sy;
  } cases[] = {
      {"full circle", 1, "0.0", "360.0", 0, 1296000, 68031, 56693},
      {"swapped angles", 1, "90", "0", 0, 324000, 68031, 56693},
      {"full circle, y up", 0, "0", "360", -1296000, 0, 68031, 56693},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    f().coordinatesystem = c.coordsys;
    ScopedScriptedUi ui;
    Form_CircleParameters->RadBut_CenterPointRadius->SetChecked(true);
    // With y up the centre is typed as -10, so that all cases share the same internal centre.
    fill(Form_CircleParameters, {{"Edit_XCenter", "10"}, {"Edit_YCenter", c.coordsys == 1 ? "10" : "-10"},
                                 {"Edit_Radius", "2"}, {"Edit_BeginAngle", c.begin}, {"Edit_EndAngle", c.end}});
    Form_CircleParameters->Butn_Continue->Click();
    EXPECT_TRUE(ui->boxes().empty());
    ASSERT_EQ(f().objnum, 1);
    const CadObject& o = objects[0];
    EXPECT_EQ(o.kind, KindArc);
    EXPECT_EQ(o.x3, 56693);
    EXPECT_EQ(o.y3, 56693);
    EXPECT_EQ(o.radius, 11339);
    EXPECT_EQ(o.beginangle, c.b);
    EXPECT_EQ(o.endangle, c.e);
    // The start lies one radius to the right of the centre in each case: 10 + 2 = 12 cm, or 68031
    // units.
    EXPECT_EQ(o.x1, c.sx);
    EXPECT_EQ(o.y1, c.sy);
  }
}

// For the centre case, both ends have x = -1 + 2 * cos(60) = 0, which is on the border and
// allowed, so the centre alone causes the refusal. Angle edits that were emptied are refused too,
// although edits left at their defaults are accepted.
TEST_F(ParamDialogs, CircleRefusals) {
  const std::string centre = "box|      Warning !|Circle points outside limits or Entry Invalid.|OK";
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> texts;
  } cases[] = {
      {"angle 400", {{"Edit_XCenter", "10"}, {"Edit_YCenter", "10"}, {"Edit_Radius", "1"}, {"Edit_EndAngle", "400"}}},
      // Start and end inside the work area, centre outside it.
      {"centre outside", {{"Edit_XCenter", "-1"}, {"Edit_YCenter", "10"}, {"Edit_Radius", "2"},
                          {"Edit_BeginAngle", "-60"}, {"Edit_EndAngle", "60"}}},
      {"cleared angle edits", {{"Edit_XCenter", "10"}, {"Edit_YCenter", "10"}, {"Edit_Radius", "1"},
                               {"Edit_BeginAngle", ""}, {"Edit_EndAngle", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ScopedScriptedUi ui;
    Form_CircleParameters->RadBut_CenterPointRadius->SetChecked(true);
    fill(Form_CircleParameters, c.texts);
    Form_CircleParameters->Butn_Continue->Click();
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0], centre);
    EXPECT_EQ(f().objnum, 0);
  }
}

// The three points each lie 2 cm from (10, 10), so that is the centre expected. Points on one
// straight line have no such centre and must be refused.
TEST_F(ParamDialogs, ThreePointArcAndCollinearRefusal) {
  ScopedScriptedUi ui;
  objects[0] = makeLine(1, 2, 3, 4);  // a stale record behind the last object
  // Values that an arc does not set itself. They must read zero afterwards, which shows that the
  // slot is cleared before it is filled.
  objects[0].coefa = 7.0;
  objects[0].attrnum = 9;
  fill(Form_CircleParameters,
       {{"Edit_X1", "8"}, {"Edit_Y1", "10"}, {"Edit_X2", "10"}, {"Edit_Y2", "8"}, {"Edit_X3", "12"}, {"Edit_Y3", "10"}});
  Form_CircleParameters->Butn_Continue->Click();
  EXPECT_TRUE(ui->boxes().empty());
  ASSERT_EQ(f().objnum, 1);
  EXPECT_EQ(objects[0].kind, KindArc);
  EXPECT_EQ(objects[0].x3, 56693);
  EXPECT_EQ(objects[0].y3, 56693);
  EXPECT_DOUBLE_EQ(objects[0].diameter, f().drilldiameter);
  EXPECT_EQ(objects[0].coefa, 0.0);
  EXPECT_EQ(objects[0].attrnum, 0);

  // Taken after the first arc, which has already moved the undo ring.
  const int32_t slot = f().undoslot;
  fill(Form_CircleParameters,
       {{"Edit_X1", "1"}, {"Edit_Y1", "1"}, {"Edit_X2", "2"}, {"Edit_Y2", "2"}, {"Edit_X3", "3"}, {"Edit_Y3", "3"}});
  Form_CircleParameters->Butn_Continue->Click();
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(ui->boxes()[0].find(MessageTable[202]), std::string::npos);
  EXPECT_EQ(f().objnum, 1);
  EXPECT_EQ(f().undoslot, slot);
  // The failure flag is global and must be down again, or it could spoil the next arc.
  EXPECT_EQ(arcfailed, 0);
}

// An upright parabola gives y as a function of x, so two points with the same x and different y
// cannot be fitted. That is the last case: x is 1 for both the first and the second point.
TEST_F(ParamDialogs, ParabolaOrientationAndRefusal) {
  ScopedScriptedUi ui;
  const std::vector<std::pair<const char*, std::string>> pts = {
      {"Edit_X1", "5"}, {"Edit_Y1", "5"}, {"Edit_X2", "3"}, {"Edit_Y2", "1"}, {"Edit_X3", "1"}, {"Edit_Y3", "5"}};
  fill(Form_ParabolicParameters, pts);
  Form_ParabolicParameters->Butn_Continue->Click();
  ASSERT_EQ(f().objnum, 1);
  EXPECT_EQ(objects[0].kind, KindSpline);
  EXPECT_LT(objects[0].x1, objects[0].x2);  // end points in order of abscissa

  // The option reaches the main form as soon as the box is ticked, before Continue is pressed.
  Form_ParabolicParameters->CheckBox1HoriPara->SetChecked(true);
  EXPECT_EQ(f().horizontalparabola, 1);
  // Opening sideways: x is a function of y.
  fill(Form_ParabolicParameters,
       {{"Edit_X1", "5"}, {"Edit_Y1", "5"}, {"Edit_X2", "1"}, {"Edit_Y2", "3"}, {"Edit_X3", "5"}, {"Edit_Y3", "1"}});
  Form_ParabolicParameters->Butn_Continue->Click();
  ASSERT_EQ(f().objnum, 2);
  EXPECT_EQ(objects[1].kind, KindRotatedSpline);

  // Back to upright, so that the refusal below tests equal x values.
  Form_ParabolicParameters->CheckBox1HoriPara->SetChecked(false);
  const int32_t slot = f().undoslot;
  fill(Form_ParabolicParameters,
       {{"Edit_X1", "1"}, {"Edit_Y1", "5"}, {"Edit_X2", "1"}, {"Edit_Y2", "1"}, {"Edit_X3", "4"}, {"Edit_Y3", "5"}});
  Form_ParabolicParameters->Butn_Continue->Click();
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(ui->boxes()[0].find("Invalid parabolic points."), std::string::npos);
  EXPECT_EQ(f().objnum, 2);
  EXPECT_EQ(f().undoslot, slot);
  // As for the arc, a failed fit must not leave its global flag set.
  EXPECT_EQ(splinefailed, 0);
}

// A point is stored with both ends equal, and attrnum carries the tap number, which stays 0 for
// lines and arcs. The far border itself, 58.7 cm, is allowed; 38.5 cm is beyond the height of
// 38.4.
TEST_F(ParamDialogs, PointCarriesTheTapAndStaysOnTheBorder) {
  ScopedScriptedUi ui;
  f().tapnumber = 5;
  fill(Form_PointParameters, {{"Edit_X1", "58.7"}, {"Edit_Y1", "0"}});
  Form_PointParameters->Butn_Continue->Click();
  ASSERT_EQ(f().objnum, 1);
  const CadObject& o = objects[0];
  EXPECT_EQ(o.kind, KindPoint);
  EXPECT_EQ(o.x1, 332787);
  EXPECT_EQ(o.x2, o.x1);
  EXPECT_EQ(o.y1, 0);
  EXPECT_EQ(o.y2, 0);
  EXPECT_EQ(o.attrnum, 5);

  fill(Form_PointParameters, {{"Edit_X1", "1"}, {"Edit_Y1", "38.5"}});
  Form_PointParameters->Butn_Continue->Click();
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->boxes()[0], "box|      Warning !|Point outside limits or Entry Invalid.|OK");
  EXPECT_EQ(f().objnum, 1);
}

TEST_F(ParamDialogs, UseMouseArmsOnlyTheDialogsFlagWithItsTip) {
  struct Case {
    const char* what;
    TForm* dialog;
    std::function<void()> prepare;
    // A pointer to member lets one loop check a different flag for each case.
    byte ModeFlags::*flag;
    int tip;
  } cases[] = {
      {"line", nullptr, [] { Form_LineParameters->ChkBox_UseMouse->SetChecked(true); }, &ModeFlags::drawline, 184},
      {"arc", nullptr, [] { Form_CircleParameters->ChkBox_UseMouse->SetChecked(true); }, &ModeFlags::drawarc, 186},
      {"circle", nullptr,
       [] {
         Form_CircleParameters->RadBut_CenterPointRadius->SetChecked(true);
         Form_CircleParameters->ChkBox_UseMouse->SetChecked(true);
       },
       &ModeFlags::drawcircle, 187},
      {"parabola", nullptr, [] { Form_ParabolicParameters->ChkBox_UseMouse->SetChecked(true); },
       &ModeFlags::drawspline, 190},
      {"parabola by tangent", nullptr,
       [] {
         Form_Quorvik->tangent2pts = 1;
         Form_ParabolicParameters->ChkBox_UseMouse->SetChecked(true);
       },
       &ModeFlags::drawspline, 246},
      {"point", nullptr, [] { Form_PointParameters->ChkBox_UseMouse->SetChecked(true); }, &ModeFlags::drawpoint, 182},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ScopedScriptedUi ui;
    // Run after SetUp, because it acts on the dialogs that SetUp has just created.
    c.prepare();
    // Two other modes are armed first, so that Continue has something to clear.
    f().eraseseg = 1;
    f().oriset = 1;
    // Ticking the circle dialog's box has already armed this flag. It is cleared so that only
    // Continue can set it again.
    f().drawcircle = 0;
    // Arc and circle share one dialog, so both fall through to the last choice.
    TButton* go = c.flag == &ModeFlags::drawline        ? Form_LineParameters->Butn_Continue
                  : c.flag == &ModeFlags::drawspline    ? Form_ParabolicParameters->Butn_Continue
                  : c.flag == &ModeFlags::drawpoint     ? Form_PointParameters->Butn_Continue
                                                         : Form_CircleParameters->Butn_Continue;
    // Typed values must be ignored while the mouse box is ticked: no object may be added.
    fill(go->OwnerForm(), {{"Edit_X1", "1"}, {"Edit_Y1", "1"}});
    go->Click();
    EXPECT_EQ(f().objnum, 0);
    EXPECT_EQ(f().*c.flag, 1);
    // The sum runs over eight mode flags. Together with the check above, a sum of 1 means that the
    // expected flag is the only one of them set.
    int set = 0;
    for (auto m : {&ModeFlags::drawline, &ModeFlags::drawcircle, &ModeFlags::drawarc, &ModeFlags::drawspline,
                   &ModeFlags::drawpoint, &ModeFlags::eraseseg, &ModeFlags::oriset, &ModeFlags::pt2set})
      set += f().*m;
    EXPECT_EQ(set, 1);
    EXPECT_EQ(f().StaticText4->Caption(), MessageTable[c.tip]);
  }
}

TEST_F(ParamDialogs, DrawCommandsOpenTheDialogAndEscapeGivesControlBack) {
  ScopedScriptedUi ui;
  f().menuitem("Line1")->Click();
  EXPECT_TRUE(Form_LineParameters->Visible());
  EXPECT_FALSE(f().ContentEnabled());
  // Set by hand, only to see whether Escape touches it.
  f().drawpoint = 1;
  Form_LineParameters->OnKeyDown(VK_ESCAPE, 0);
  EXPECT_FALSE(Form_LineParameters->Visible());
  EXPECT_TRUE(f().ContentEnabled());
  EXPECT_EQ(f().drawpoint, 1);  // escape changes no mode flag

  f().menuitem("Point1")->Click();
  EXPECT_TRUE(Form_PointParameters->Visible());
  fill(Form_PointParameters, {{"Edit_X1", "2"}, {"Edit_Y1", "2"}});
  Form_PointParameters->OnKeyDown(VK_RETURN, 0);  // Enter acts as Continue
  EXPECT_FALSE(Form_PointParameters->Visible());
  EXPECT_TRUE(f().ContentEnabled());
  EXPECT_EQ(f().objnum, 1);

  for (const char* item : {"Arc1", "Spine1"}) {
    f().menuitem(item)->Click();
    EXPECT_FALSE(f().ContentEnabled()) << item;
    // Without this, the second item would find the content already disabled by the first and its
    // check would pass for nothing. Neither dialog is closed, so both are visible at the end.
    f().SetContentEnabled(true);
  }
  EXPECT_TRUE(Form_CircleParameters->Visible());
  EXPECT_TRUE(Form_ParabolicParameters->Visible());
}

// Real key events are used because setting the text directly would replace the old value in any
// case. Without a selection over the old 2, typing 1.25 would leave a mixture of both.
TEST_F(ParamDialogs, TypingIntoTheReopenedLineDialogReplacesTheLastValue) {
  ScopedScriptedUi ui;
  TForm_LineParameters* d = Form_LineParameters;
  fill(d, {{"Edit_X1", "2"}, {"Edit_Y1", "3"}, {"Edit_X2", "6"}, {"Edit_Y2", "3"}});
  d->Butn_Continue->Click();
  ASSERT_EQ(f().objnum, 1);

  // The dialog opens over the values of the last line, its first edit
  // focused: what the user types takes the place of the old value.
  f().menuitem("Line1")->Click();
  // Focus arrives through the event loop, so events are processed until the edit has it; keys sent
  // earlier could miss the selection.
  ASSERT_TRUE(processEventsUntil([&] { return d->Edit_X1->Focused(); }));
  QTest::keyClicks(d->Edit_X1->widget(), "1.25");
  EXPECT_EQ(d->Edit_X1->Text(), "1.25");
  d->Butn_Continue->Click();
  EXPECT_TRUE(ui->boxes().empty());
  ASSERT_EQ(f().objnum, 2);
  EXPECT_EQ(objects[1].x1, 7087);  // 1.25 cm
  // Edits that were not retyped still hold the last line's values and are used again.
  EXPECT_EQ(objects[1].y1, objects[0].y1);
  EXPECT_EQ(objects[1].x2, objects[0].x2);
}

// The click also empties the edits of the entry method that is not selected, and the angle edits
// end up empty instead of returning to their defaults. Continue would then refuse a circle by
// centre until angles are typed.
TEST_F(ParamDialogs, ClickOnALabelEmptiesEveryEditOfTheDialog) {
  fill(Form_CircleParameters, {{"Edit_X1", "1"}, {"Edit_XCenter", "2"}});
  Form_CircleParameters->Lbl_Point1->OnClick();
  for (const char* name : {"Edit_X1", "Edit_XCenter", "Edit_BeginAngle", "Edit_EndAngle"})
    EXPECT_EQ(Form_CircleParameters->Find<TEdit>(name)->Text(), "") << name;
  fill(Form_LineParameters, {{"Edit_X1", "1"}, {"Edit_Length", "2"}});
  Form_LineParameters->Label5->OnClick();
  EXPECT_EQ(Form_LineParameters->Edit_X1->Text(), "");
  EXPECT_EQ(Form_LineParameters->Edit_Length->Text(), "");
}

TEST_F(ParamDialogs, UseMouseSwitchesTheEditGroups) {
  TForm_LineParameters* l = Form_LineParameters;
  l->RadioButton2->SetChecked(true);
  EXPECT_FALSE(l->Edit_X1->Enabled());
  EXPECT_TRUE(l->Edit_X->Enabled());
  // Ticking the box also moves the choice to RadioButton1 and locks RadioButton2. Unticking does
  // not bring the earlier choice back: the dialog returns to two-point entry.
  l->ChkBox_UseMouse->SetChecked(true);
  EXPECT_FALSE(l->Edit_X->Enabled());
  EXPECT_TRUE(l->RadioButton1->Checked());
  EXPECT_FALSE(l->RadioButton2->Enabled());
  l->ChkBox_UseMouse->SetChecked(false);
  EXPECT_TRUE(l->Edit_X1->Enabled());
  EXPECT_FALSE(l->Edit_X->Enabled());
  EXPECT_TRUE(l->RadioButton2->Enabled());

  // The circle dialog's box leaves circle mode armed either way, and a
  // numeric entry made afterwards does not clear it.
  ScopedScriptedUi ui;
  TForm_CircleParameters* c = Form_CircleParameters;
  c->ChkBox_UseMouse->SetChecked(true);
  c->ChkBox_UseMouse->SetChecked(false);
  EXPECT_EQ(f().drawcircle, 1);
  EXPECT_TRUE(c->Edit_X1->Enabled());
  EXPECT_FALSE(c->Edit_XCenter->Enabled());
  c->RadBut_CenterPointRadius->SetChecked(true);
  fill(c, {{"Edit_XCenter", "10"}, {"Edit_YCenter", "10"}, {"Edit_Radius", "1"}});
  // The typed circle is added as usual, so the armed flag does not block numeric entry.
  c->Butn_Continue->Click();
  EXPECT_EQ(f().objnum, 1);
  EXPECT_EQ(f().drawcircle, 1);
}

}  // namespace
