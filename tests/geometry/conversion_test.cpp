// Unit and pixel conversion, and the work-origin axis conversions.
#include <climits>
#include <cmath>
#include <limits>

#include "geometry_fixture.h"

namespace {

DoubleObject userLine(double x1, double y1, double x2, double y2) {
  DoubleObject o;
  o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
  o.kind = KindLine;
  return o;
}

using ConversionTest = GeometryTest;

TEST_F(ConversionTest, UserUnitsToMachineUnits) {
  conv.UserToMachine(userLine(1.0, -1.0, 0.5, 0.0));
  EXPECT_EQ(machobj.x1, 5669);
  EXPECT_EQ(machobj.y1, -5669);
  EXPECT_EQ(machobj.x2, 2835);  // 2834.65 rounded
  EXPECT_EQ(machobj.kind, KindLine);
  setImperial();
  conv.UserToMachine(userLine(1.0, 2.5, 0.0, 0.0));
  EXPECT_EQ(machobj.x1, 14400);
  EXPECT_EQ(machobj.y1, 36000);
}

TEST_F(ConversionTest, ArcAnglesAndFieldsWrittenByKind) {
  DoubleObject arc;
  arc.x3 = 2.0, arc.y3 = 1.0, arc.radius = 1.0, arc.beginangle = -30.0, arc.endangle = 359.99999;
  arc.kind = KindArc;
  conv.UserToMachine(arc);
  EXPECT_EQ(machobj.x3, 11339);
  EXPECT_EQ(machobj.radius, 5669);
  EXPECT_EQ(machobj.beginangle, -108000);
  EXPECT_EQ(machobj.endangle, 1296000);  // less than half a unit below the full turn

  // A line converted next leaves the arc's own fields as they were.
  conv.UserToMachine(userLine(1, 1, 2, 2));
  EXPECT_EQ(machobj.kind, KindLine);
  EXPECT_EQ(machobj.x3, 11339);
  EXPECT_EQ(machobj.radius, 5669);
  EXPECT_EQ(machobj.endangle, 1296000);

  // Kind code 1 (the parabola construction's temporary record): the user
  // conversion writes its middle point, the pixel conversion does not.
  DoubleObject tmp = userLine(0, 0, 1, 1);
  tmp.x3 = 3.0, tmp.y3 = 4.0, tmp.kind = KindTransient;
  conv.UserToMachine(tmp);
  EXPECT_EQ(machobj.x3, 17008);
  EXPECT_EQ(machobj.y3, 22677);
  tmp.x3 = 100.0, tmp.y3 = 100.0;
  conv.PixelToMachineDouble(tmp);
  EXPECT_EQ(machobj.x3, 17008);
  EXPECT_EQ(machobj.y3, 22677);
  tmp.kind = KindSpline;
  conv.PixelToMachineDouble(tmp);
  EXPECT_EQ(machobj.x3, 28346);
}

TEST_F(ConversionTest, RoundingIsHalfAwayFromZeroAndSaturates) {
  conv.pixtomach = 1.0;
  const struct {
    double in;
    int32_t out;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-0.5, -1}, {-0.49, 0}, {0.4999, 0}, {-2.4999, -2}};
  for (const auto& c : cases) EXPECT_EQ(conv.PixToMachDbl(c.in), c.out) << c.in;
  // Values no integer can hold never reach one through undefined behaviour.
  EXPECT_EQ(conv.PixToMachDbl(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(conv.PixToMachDbl(1e20), INT32_MAX);
  EXPECT_EQ(conv.PixToMachDbl(-1e20), INT32_MIN);
  EXPECT_EQ(conv.PixToMachDbl(std::numeric_limits<double>::infinity()), INT32_MAX);
}

TEST_F(ConversionTest, PixelFactorsOfBothUnits) {
  EXPECT_EQ(conv.PixToMach(1), 283);
  EXPECT_EQ(conv.PixToMach(1000), 283465);
  EXPECT_EQ(conv.MachToPix(5669), 20);
  setImperial();
  EXPECT_EQ(conv.PixToMach(1), 288);
  EXPECT_EQ(conv.PixToMach(1000), 288000);
  EXPECT_EQ(conv.MachToPix(14400), 50);
}

TEST_F(ConversionTest, MachineToPixelKeepsAnglesInUnits) {
  CadObject arc = makeArc(5669, 11339, 2835, 36000, 1296000);
  conv.MachineToPixel(arc);
  EXPECT_EQ(pixintobj.x3, 20);
  EXPECT_EQ(pixintobj.y3, 40);
  EXPECT_EQ(pixintobj.radius, 10);
  EXPECT_EQ(pixintobj.beginangle, 36000);
  EXPECT_EQ(pixintobj.endangle, 1296000);
  conv.MachineToPixelDouble(arc);
  EXPECT_NEAR(pixobj.x3, 20.0, 1e-2);
  EXPECT_NEAR(pixobj.radius, 10.0, 1e-2);
  EXPECT_EQ(pixobj.beginangle, 36000.0);
  EXPECT_EQ(pixobj.kind, KindArc);
  // A rotated parabola's middle point is converted; its rotation is not.
  CadObject par = makeRotatedParabola(0.01, 0, 0, -5669, 5669, -324000, 100, 100);
  conv.MachineToPixel(par);
  EXPECT_EQ(pixintobj.x3, 0);
  EXPECT_EQ(pixintobj.x1, -20);
}

// Internal frame from user values: five origins, both handednesses, on the
// 58.7 cm x 38.4 cm work area; user (1, 2) cm.
TEST_F(ConversionTest, AxisTableForEveryOriginAndHandedness) {
  const struct {
    int origin;
    uint8_t lefthanded;
    double x, y;
  } cases[] = {
      {0, 1, 1.0, 2.0},   {0, 0, 1.0, -2.0},  {1, 1, 1.0, 40.4},  {1, 0, 1.0, 36.4},
      {2, 1, 30.35, 21.2}, {2, 0, 30.35, 17.2}, {3, 1, 59.7, 2.0},  {3, 0, 59.7, -2.0},
      {4, 1, 59.7, 40.4}, {4, 0, 59.7, 36.4},
  };
  for (const auto& c : cases) {
    F().workspaceorigin = c.origin;
    F().coordinatesystem = c.lefthanded;
    SCOPED_TRACE(testing::Message() << "origin " << c.origin << " left " << int(c.lefthanded));
    EXPECT_NEAR(F().usertoaxisxdfunc(1.0), c.x, 1e-9);
    EXPECT_NEAR(F().usertoaxisydfunc(2.0), c.y, 1e-9);
    EXPECT_NEAR(F().axistouserxdfunc(c.x), 1.0, 1e-9);
    EXPECT_NEAR(F().axistouserydfunc(c.y), 2.0, 1e-9);
    // The MachineUnit forms agree with the user-unit ones, scaled.
    const int32_t mx = roundhalf(c.x * conv.cmtomach), my = roundhalf(c.y * conv.cmtomach);
    EXPECT_NEAR(F().axistouserxfunc(mx), 5669, 1);
    EXPECT_NEAR(F().axistouseryfunc(my), 11339, 1);
    EXPECT_EQ(F().usertoaxisxfunc(F().axistouserxfunc(mx)), mx);
    EXPECT_EQ(F().usertoaxisyfunc(F().axistouseryfunc(my)), my);
    EXPECT_NEAR(F().axistouserxmdfunc(c.x * conv.cmtomach), 1.0 * conv.cmtomach, 1e-6);
    EXPECT_NEAR(F().axistouserymdfunc(c.y * conv.cmtomach), 2.0 * conv.cmtomach, 1e-6);
  }
}

TEST_F(ConversionTest, AxisIntegerFormsRoundTheirOwnHalf) {
  F().workspaceorigin = 2;
  F().coordinatesystem = 1;
  // S = 58.7 x 5669.29133858 = 332787.40...: round(S / 2) = 166394, one more
  // than round(S) halved with the remainder dropped.
  EXPECT_EQ(F().usertoaxisxfunc(0), 166394);
  EXPECT_EQ(F().axistouserxfunc(166394), 0);
  EXPECT_NEAR(F().usertoaxisxdfunc(0.0), 29.35, 1e-12);
  EXPECT_NEAR(F().usertoaxisydfunc(0.0), 19.2, 1e-12);

  // Imperial, 24 inch high: S lies just below 24 x 14400 and rounds to it.
  setImperial();
  F().workareaheight = 24.0;
  F().workspaceorigin = 1;
  EXPECT_EQ(F().usertoaxisyfunc(0), 345600);

  // Right-handed, bottom-left origin: the top edge shows as S, the bottom as 0.
  setMetric();
  F().workareaheight = 38.4;
  F().coordinatesystem = 0;
  EXPECT_NEAR(F().axistouserydfunc(0.0), 38.4, 1e-12);
  EXPECT_NEAR(F().axistouserydfunc(38.4), 0.0, 1e-12);
  // Right-handed, top-left origin: y only changes sign.
  F().workspaceorigin = 0;
  EXPECT_EQ(F().axistouseryfunc(100), -100);
  EXPECT_EQ(F().usertoaxisyfunc(-100), 100);
}

TEST_F(ConversionTest, AnglesChangeSignWhenRightHanded) {
  F().coordinatesystem = 0;
  EXPECT_EQ(F().usertoaxistdfunc(30.0), -30.0);
  EXPECT_EQ(F().axistousertdfunc(-30.0), 30.0);
  EXPECT_EQ(F().axistousertfunc(108000), -108000);
  EXPECT_EQ(F().usertoaxistdfunc(400.0), -400.0);  // not reduced to a turn
  F().coordinatesystem = 1;
  EXPECT_EQ(F().usertoaxistdfunc(30.0), 30.0);
  EXPECT_EQ(F().axistousertfunc(108000), 108000);
}

}  // namespace
