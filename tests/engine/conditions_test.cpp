// The click conditions as a function of the mode flags and the nearest
// object, and the fixed order of the blocks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/click_conditions.h"
#include "engine/dispatch.h"
#include "engine_fixture.h"
#include "toolpath/pocket_form.h"

namespace {
using M = ModeFlags;
using SnapFlag = byte SnapOptions::*;

// One row of the table: the flags to raise, the nearest object to pretend, and the full set of
// conditions that must result. A condition left out of expected is required to be false.
struct CondCase {
  const char* name;
  std::vector<ModeFlag> modes;
  // Pointers to members, so a case can name the flags it wants and the test can raise them on the
  // form in a loop.
  std::vector<SnapFlag> snaps;  // set to 1 (after all snap flags were cleared)
  int nearestKind;              // kind of the nearest object
  // Picking depends on it: erase holds at 9 pixels and fails at 10, while the object snap cases
  // still hold at 500.
  int nearestDistance;          // pixels
  std::set<int> expected;       // the conditions that hold
  bool tangent2pts = false;     // parabolas by two points and a tangent
};

// An empty expected set is a real check: no condition may hold, even with a mode flag raised. Some
// cases expect two at once, such as a rotate pick, which also raises MirrorSegment.
const std::vector<CondCase> condCases = {
    {"no command", {}, {}, KindLine, 3, {}},
    {"line, first point, snap off", {&M::drawline}, {}, KindLine, 50, {cond::FirstLinePoint}},
    {"line, next point, grid snap", {&M::drawline, &M::oriset}, {&SnapOptions::snapon, &SnapOptions::snapgrid},
     KindLine, 50, {cond::SecondLinePoint}},
    // Object snap: the kind of the nearest object decides, not its distance.
    {"line, first point, snapped to a far line", {&M::drawline}, {&SnapOptions::snapon}, KindLine, 500,
     {cond::SnapLineFirstLinePoint}},
    {"line, next point, line snap needs a point option", {&M::drawline, &M::oriset}, {&SnapOptions::snapon},
     KindLine, 500, {}},
    {"line, next point, arc", {&M::drawline, &M::oriset}, {&SnapOptions::snapon}, KindArc, 500,
     {cond::SnapCircleSecondLinePoint}},
    {"point object needs point or nearest", {&M::drawline}, {&SnapOptions::snapon, &SnapOptions::snappoint},
     KindPoint, 500, {cond::SnapPointFirstLinePoint}},
    {"arc third point", {&M::drawarc, &M::oriset, &M::pt2set}, {}, KindLine, 5, {cond::ThirdSegmentPointArc}},
    {"circle snapped to a parabola", {&M::drawcircle}, {&SnapOptions::snapon}, KindRotatedSpline, 500,
     {cond::SnapSplineCirclePoint}},
    {"parabola tangent click with snap off", {&M::drawspline, &M::oriset, &M::pt2set}, {}, KindLine, 500,
     {cond::SnapLineSplinePoint}, true},
    {"erase near an object", {&M::eraseseg}, {}, KindArc, 9, {cond::EraseSegment}},
    {"erase too far", {&M::eraseseg}, {}, KindArc, 10, {}},
    {"erase, window first corner", {&M::eraseseg, &M::winchk}, {}, KindLine, 50, {cond::WindowOrigin}},
    {"erase, window second corner", {&M::eraseseg, &M::winchk, &M::winoriset}, {}, KindLine, 50,
     {cond::EraseWindow}},
    {"rotate pick enters through mirror", {&M::rotateseg}, {}, KindLine, 2,
     {cond::RotateSegment, cond::MirrorSegment}},
    {"copy waiting for its base point", {&M::copyseg, &M::copysegsel, &M::drawline, &M::oriset}, {}, KindLine, 50,
     {cond::SecondLinePoint, cond::SetBasePoint}},
    {"zoom window second corner", {&M::zoomwin, &M::winoriset}, {}, KindLine, 50, {cond::ZoomWindow}},
    {"point, free", {&M::drawpoint}, {}, KindPoint, 50, {cond::Point}},
    {"point with snap on a point object: nothing", {&M::drawpoint}, {&SnapOptions::snapon}, KindPoint, 1, {}},
};
}  // namespace

TEST(ClickConditions, FollowTheModeFlagsAndTheNearestObject) {
  for (const CondCase& k : condCases) {
    // A new fixture for each case, with one object added at index 0, which nearestobj then points
    // to.
    EngineFixture x;
    TForm_Quorvik& f = x.f;
    for (SnapFlag s : {&SnapOptions::snapon, &SnapOptions::snapgrid, &SnapOptions::snapnearest,
                       &SnapOptions::snapcenter, &SnapOptions::snapmidpoint, &SnapOptions::snapendpoint,
                       &SnapOptions::snapvertex, &SnapOptions::snaptangent, &SnapOptions::snappoint,
                       &SnapOptions::snapintersection})
      f.*s = 0;
    for (SnapFlag s : k.snaps) f.*s = 1;
    for (ModeFlag m : k.modes) f.*m = 1;
    f.tangent2pts = k.tangent2pts;
    CadObject o = makeLine(0, 0, 100, 100);
    // Only the kind changes; an arc or a parabola case keeps the coordinates of the line.
    o.kind = k.nearestKind;
    x.add(o);
    f.nearestobj = 0;
    // Set by hand rather than found by a click, so a case can pair any kind with any distance.
    f.nearestdistance = k.nearestDistance;
    const ClickConditions c = evaluateClickConditions(f, ClickEnvironment{});
    // Every condition is compared, not just the expected ones, so an extra condition that turns
    // true fails the case as well.
    for (int i = 0; i < CLICKCONDITIONCOUNT; ++i)
      EXPECT_EQ(c[i], k.expected.count(i) == 1) << k.name << ": condition " << i;
    // A raised mode counts as an active command even when no condition holds, as in "erase too
    // far"; with no modes and no conditions, as in "no command", the result must be false.
    EXPECT_EQ(commandIsActive(f, c), !k.modes.empty() || !k.expected.empty()) << k.name;
  }
}

// The environment is changed step by step and each step keeps the earlier settings, so the order
// of the checks matters.
TEST(ClickConditions, WizardOperationsNeedNoObject) {
  EngineFixture x;
  x.f.offsetauto = 1;
  x.f.nearestdistance = 500;
  ClickEnvironment env;
  env.pocketop = 5;  // ellipse
  EXPECT_TRUE(evaluateClickConditions(x.f, env)[cond::OffsetAutoSegment]);
  env.pocketop = 3;  // contour of revolution: needs a picked object
  EXPECT_FALSE(evaluateClickConditions(x.f, env)[cond::OffsetAutoSegment]);
  // pocketop is still 3 and the distance still 500, so the loaded picture alone makes the
  // condition true.
  env.bgbitmaploaded = true;
  EXPECT_TRUE(evaluateClickConditions(x.f, env)[cond::OffsetAutoSegment]);
}

// Pins the table by position: a row added, removed or moved fails here, and the lists below must
// then change with it.
TEST(ClickDispatch, EveryConditionHasItsRowsInTheFixedOrder) {
  // The order of the rows by their first condition; RotateSegment has no
  // row (it enters through MirrorSegment).
  const std::vector<int> order = {
      0, 1, 2, 3, 4, 16, 17, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 5, 6, 26, 27, 28, 29, 30,
      31, 33, 38, 34, 7, 8, 9, 35, 36, 41, 42, 43, 37, 39, 40, 44, 45, 46, 47, 48, 49, 50, 51, 18, 19,
      NOCONDITION, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 61, 61, 61, 61, 61, 61, 61, 61, 61, 61, 61,
      61, 61, 61, 62, 62};
  // Stops the test on a different row count, since the loops below index the table and the list by
  // the same number.
  ASSERT_EQ(clickRowCount(), static_cast<int>(order.size()));
  for (int i = 0; i < clickRowCount(); ++i) EXPECT_EQ(clickRows()[i].condition, order[i]) << "row " << i + 1;
  // The wizard rows under condition 61 by their operation code.
  const int ops[] = {-1, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  // The wizard rows start at index 61, which here equals their condition number. Code 2 has no
  // row, so from 3 on the code equals the offset: code 5 is at row index 66 and code 13 at 74.
  for (int i = 0; i < 14; ++i) {
    const ClickRow& r = clickRows()[61 + i];
    if (ops[i] < 0) EXPECT_EQ(r.test, RowTest::PocketOpBelowZero);
    else EXPECT_EQ(r.pocketop, ops[i]) << r.name;
  }
  // The last row under condition 61 is chosen by the loaded picture instead of an operation code,
  // and comes after the 14 rows checked above (61 + 14 = 75).
  EXPECT_EQ(clickRows()[75].test, RowTest::BackgroundLoaded);
}
