// Editing by clicks: copy, move, paste, merge placement, break, mirror,
// rotate, scale and protrusion, and what they leave for F9.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/globals.h"
#include "dialogs/input_parameter.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/point_resolution.h"
#include "engine_fixture.h"
#include "geometry/convcl.h"

namespace {
// Tests here place objects by pixel and expect machine units, so both sides go through this one
// rounding. Each coordinate rounds alone: a distance is therefore written mu(450) - mu(400), since
// mu(50) can differ from it by one unit.
int32_t mu(int px) { return static_cast<int32_t>(std::lround(px * conv.pixtomach)); }
CadObject lineAt(int x1, int y1, int x2, int y2) { return makeLine(mu(x1), mu(y1), mu(x2), mu(y2)); }

// Gives object i the routing element i, so routindex starts as the identity and
// routs[routindex[i]] equals objects[i]. Tests that delete or move objects check that this last
// relation still holds after the renumbering. It must run after the last add that is meant to be
// routed.
void routAll(TForm_Quorvik& f) {
  for (int32_t i = 0; i < f.objnum; ++i) {
    routs[i] = objects[i];
    routedobj[i] = 1;
    routindex[i] = i;
  }
  f.tracecnt = f.objnum;
}

// The arguments run along the curve: first end, middle point, second end, so the middle one lands
// in x3, y3 and the last in x2, y2.
CadObject spline(int32_t x1, int32_t y1, int32_t x3, int32_t y3, int32_t x2, int32_t y2) {
  CadObject o = emptyobject;
  o.kind = KindSpline;
  o.x1 = x1, o.y1 = y1, o.x3 = x3, o.y3 = y3, o.x2 = x2, o.y2 = y2;
  // Solves y = a*x*x + b*x + c through the three points. The three x values must differ, or D is
  // zero. For (1000,1000), (2000,0), (3000,1000), D is -2e9 and the coefficients come to 0.001, -4
  // and 4000; at x = 2000 that gives 4000 - 8000 + 4000 = 0.
  const double p = x1, P = y1, q = x3, Q = y3, r = x2, R = y2, D = (p - q) * (p - r) * (q - r);
  o.coefa = ((p - q) * R + (q - r) * P - (p - r) * Q) / D;
  o.coefb = ((p * p - r * r) * Q - (q * q - r * r) * P - (p * p - q * q) * R) / D;
  o.coefc = ((p * p * q - q * q * p) * R + (q * q * r - r * r * q) * P - (p * p * r - r * r * p) * Q) / D;
  o.diameter = 0.3;
  o.depth = 0.2;
  return o;
}

// The conversion leaves its result in the global machobj, so the value is read at once, before
// another conversion replaces it. It depends on the units in force, so call it with the fixture
// already built.
int32_t cmToMachine(double cm) {
  DoubleObject d;
  d.x1 = cm;
  d.kind = KindPoint;
  conv.UserToMachine(d);
  return machobj.x1;
}

// Object snap on with no characteristic point chosen: a click resolves no point.
void noPointFromSnap(TForm_Quorvik& f) {
  f.snapon = 1;
  f.snapgrid = f.snapendpoint = f.snapmidpoint = f.snapnearest = f.snapintersection = f.snappoint = 0;
}

// The form is made on first use and then shared by later tests, so text typed in one test can
// still be there in the next. Tests call it before the click that needs the prompt.
TForm_InputParameter& prompt() {
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  return *Form_InputParameter;
}
}  // namespace

// ------------------------------------------------------------------ Break

TEST(Break, AHorizontalLineCutByAVerticalOneGivesTwoExactPieces) {
  for (bool routed : {false, true}) {
    SCOPED_TRACE(routed);
    EngineFixture x;
    x.add(lineAt(100, 100, 300, 100));
    x.add(lineAt(200, 50, 200, 150));
    if (routed) routAll(x.f);
    x.f.breakseg = 1;
    x.click(150, 100);
    EXPECT_EQ(x.tip(), MessageTable[47]);
    // The click picks the cutter at y = 60, away from the crossing; the cut still falls at (200,
    // 100), where the two lines meet.
    x.click(200, 60);
    ASSERT_EQ(x.f.objnum, 3);
    EXPECT_TRUE(sameRecord(objects[0], lineAt(100, 100, 200, 100)));
    // The first piece keeps slot 0 and the second is appended, so the cutter stays in slot 1.
    EXPECT_TRUE(sameRecord(objects[2], lineAt(200, 100, 300, 100)));
    EXPECT_EQ(x.f.breaksegsel, 0);
    if (routed) {  // both pieces unrouted; the cutter's element moves down
      EXPECT_EQ(x.f.tracecnt, 1);
      EXPECT_EQ(routedobj[0] + routedobj[2], 0);
      EXPECT_EQ(routindex[1], 0);
      EXPECT_TRUE(sameRecord(routs[0], objects[1]));
    }
  }
}

TEST(Break, ARoutedArcCutByALineGoesToTheEndInTwoPiecesAndTheLinksStayRight) {
  EngineFixture x;
  x.add(lineAt(10, 10, 60, 10));
  x.add(makeArc(mu(200), mu(200), mu(50), 0, 648000));  // through (200, 250)
  x.add(lineAt(200, 150, 200, 300));
  routAll(x.f);
  // Sets up the state after the first pick by hand: breakobj is the arc and nearestobj the cutter.
  // The block is then called directly, without the search for the nearest object.
  x.f.breakseg = x.f.breaksegsel = 1;
  x.f.breakobj = 1;
  x.f.nearestobj = 2;
  ClickContext c;
  c.x = 200, c.y = 250;
  EXPECT_EQ(x.f.clickBreakSupport(c), BlockOutcome::EndClick);
  // The arc leaves slot 1, the cutter moves down from 2 to 1 and two pieces are appended: 3 - 1 +
  // 2 = 4.
  ASSERT_EQ(x.f.objnum, 4);
  EXPECT_EQ(objects[2].kind, KindArc);
  EXPECT_EQ(objects[3].kind, KindArc);
  // The pieces share the break point to the unit, so no gap opens between them.
  EXPECT_EQ(objects[2].x2, objects[3].x1);
  EXPECT_EQ(objects[2].x2, mu(200));
  EXPECT_EQ(x.f.tracecnt, 2);
  for (int32_t i : {0, 1}) EXPECT_TRUE(sameRecord(routs[routindex[i]], objects[i])) << i;
  EXPECT_EQ(routedobj[2] + routedobj[3], 0);
}

TEST(Break, NoPieceWithoutLengthAndNoBreakAtAStalePoint) {
  struct Case {
    const char* name;
    CadObject cutter;
  } cases[] = {
      {"crossing at the first end", lineAt(100, 50, 100, 150)},
      {"crossing at the second end", lineAt(300, 50, 300, 150)},
      {"a point on the line", makePoint(mu(200), mu(100))},
      {"lines that do not cross", lineAt(200, 120, 200, 180)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EngineFixture x;
    x.add(lineAt(100, 100, 300, 100));
    x.add(k.cutter);
    // An earlier search left a point on the line in the slots.
    x.f.intersectionx1 = mu(250);
    x.f.intersectiony1 = mu(100);
    x.f.breakseg = 1;
    x.f.breakobj = 0;
    x.f.breaksegsel = 1;
    x.f.nearestobj = 1;
    ClickContext c;
    const CadObject cut = objects[1];
    // Dividing by pixtomach undoes mu, which puts the click on the cutter's first end, or on the
    // point itself in the third case.
    c.x = static_cast<int32_t>(std::lround(cut.x1 / conv.pixtomach));
    c.y = static_cast<int32_t>(std::lround(cut.y1 / conv.pixtomach));
    x.f.clickBreakSupport(c);
    // A break would leave three objects. The stale point (250, 100) lies on the line, so using it
    // without a new crossing would show up here as a split.
    EXPECT_EQ(x.f.objnum, 2);
    EXPECT_TRUE(sameRecord(objects[0], lineAt(100, 100, 300, 100)));
  }
}

// ----------------------------------------------------- Copy, move, paste

TEST(CopyPaste, MovingAnObjectTakesItsRoutAndRenumbersTheOthers) {
  EngineFixture x;
  x.add(lineAt(100, 100, 200, 100));
  x.add(lineAt(100, 200, 200, 200));
  x.add(lineAt(100, 300, 200, 300));
  routAll(x.f);
  x.f.copyseg = 1;
  x.f.duplicate = 0;
  x.click(150, 100);
  EXPECT_EQ(x.tip(), MessageTable[42]);
  // The pick has already laid a copy in slot 3; the source in slot 0 goes only with the paste. The
  // other two objects then move down to slots 0 and 1, and the moved one ends in slot 2.
  ASSERT_EQ(x.f.objnum, 4);
  x.click(400, 400);  // base point
  EXPECT_EQ(x.f.pasteseg, 1);
  x.click(450, 420);  // paste point
  ASSERT_EQ(x.f.objnum, 3);
  const int32_t dx = mu(450) - mu(400), dy = mu(420) - mu(400);
  CadObject moved = lineAt(100, 100, 200, 100);
  moved.x1 += dx, moved.x2 += dx, moved.y1 += dy, moved.y2 += dy;
  EXPECT_TRUE(sameRecord(objects[2], moved));
  EXPECT_EQ(routedobj[2], 0);
  // The source's element went with it and the copy has none. The remaining elements move down by
  // one, and their links must follow.
  EXPECT_EQ(x.f.tracecnt, 2);
  EXPECT_EQ(routindex[0], 0);
  EXPECT_EQ(routindex[1], 1);
  EXPECT_TRUE(sameRecord(routs[0], objects[0]));
  EXPECT_TRUE(sameRecord(routs[1], objects[1]));
  EXPECT_EQ(x.f.lastpasteseg, 1);
  EXPECT_EQ(x.f.copyseg, 1);  // the next click picks the next object
}

TEST(CopyPaste, KeepOutCopiesTakeTheDepthOfCutUnlessKeptOut) {
  for (int keepout : {0, 1}) {
    EngineFixture x;
    CadObject l = lineAt(100, 100, 200, 100);
    l.depth = KEEPOUTDEPTH;
    x.add(l);
    x.f.keepout = static_cast<byte>(keepout);
    x.f.copyseg = 1;
    x.click(150, 100);
    // One click is enough here, since the copy exists as soon as the object is picked.
    ASSERT_EQ(x.f.objnum, 2);
    EXPECT_EQ(objects[1].depth, keepout ? KEEPOUTDEPTH : x.f.depthofcut);
  }
}

TEST(CopyPaste, AWindowOfThreePastedByATypedTranslationAndF9GivesSixCopies) {
  EngineFixture x;
  prompt();
  x.add(lineAt(100, 100, 200, 100));
  x.add(makeArc(mu(150), mu(200), mu(30), 0, 648000));
  x.add(makePoint(mu(150), mu(300)));
  x.f.copyseg = x.f.winchk = x.f.inputtranslation = x.f.duplicate = 1;
  x.click(50, 50);
  x.click(350, 350);
  // The second corner copies the three objects in place, before a translation has been typed.
  ASSERT_EQ(x.f.objnum, 6);
  EXPECT_EQ(x.tip(), MessageTable[75]);
  EXPECT_EQ(prompt().Label1->Caption(), "X(cm):");
  prompt().Edit_X1->SetText("3");
  prompt().Edit_X2->SetText("0");
  prompt().Butn_ContinueClickEvent();
  EXPECT_EQ(x.f.lastpastewin, 1);
  // The repeat starts from the copies just pasted, so its objects 6 to 8 lie two steps from the
  // sources.
  x.f.RedoClkfunc();
  ASSERT_EQ(x.f.objnum, 9);
  const int32_t d = cmToMachine(3);
  for (int32_t i = 0; i < 3; ++i) {
    for (int step : {1, 2}) {
      const CadObject& s = objects[i];
      // Copies stand in groups of three: for i = 1, step 2 reads object 7, which must be the arc
      // shifted by 2 * d.
      const CadObject& c = objects[i + 3 * step];
      EXPECT_EQ(c.kind, s.kind);
      EXPECT_EQ(c.x1, s.x1 + step * d);
      EXPECT_EQ(c.x2, s.x2 + step * d);
      EXPECT_EQ(c.y1, s.y1);
      EXPECT_EQ(c.y2, s.y2);
    }
  }
  x.f.SetContentEnabled(true);
}

TEST(CopyPaste, APasteClickWithoutAPointWaits) {
  EngineFixture x;
  x.add(lineAt(100, 100, 200, 100));
  x.f.copyseg = x.f.copysegsel = x.f.pasteseg = x.f.drawline = x.f.oriset = 1;
  noPointFromSnap(x.f);
  // Stands in for the copy a pick would have laid; selectedobj marks it as the one waiting to be
  // placed.
  x.add(objects[0]);
  selectedobj[1] = 1;
  x.click(500, 500);
  // With no point resolved, the paste stays pending and no repeat is recorded, so a later click
  // can still place the copy.
  EXPECT_EQ(x.f.pasteseg, 1);
  EXPECT_EQ(x.f.lastpasteseg, 0);
}

TEST(MergePlacement, TheMergedObjectsAndTheirRoutElementsMoveTogether) {
  // The merged element can stand before or after the drawing's own elements, and the move must
  // find it in both places.
  for (int infront : {0, 1}) {
    SCOPED_TRACE(infront);
    EngineFixture x;
    // Two routed objects of the drawing and one merged, routed object.
    x.add(lineAt(10, 10, 20, 10));
    x.add(lineAt(10, 30, 20, 30));
    x.add(lineAt(100, 100, 200, 100));
    routAll(x.f);
    if (infront) {  // the merged element stands first
      // After the swap the merged object 2 owns element 0 and object 0 owns element 2. Both links
      // change with the elements, or the setup would already break the relation checked at the
      // end.
      std::swap(routs[0], routs[2]);
      routindex[0] = 2, routindex[2] = 0;
      x.f.appendroutnext = 1;
    } else {
      x.f.appendroutnext = -1;
      x.f.mergefirstrout = 2;
    }
    selectedobj[2] = 1;
    x.f.mergesel = x.f.copyseg = x.f.pasteseg = 1;
    x.f.rotatecenterx = x.f.rotatecentery = 0;
    x.f.previewlastx = x.f.previewlasty = 0;
    // With the centre and the last preview point at zero, the expected shift is the cursor's own
    // (1000, -500). The click at (0, 0) does not enter into it.
    x.f.previewcursorx = 1000;
    x.f.previewcursory = -500;
    x.f.inputtransenter = 1;
    x.f.MseDwnClkEventfunc(0, 0);
    EXPECT_EQ(x.f.mergesel + x.f.copyseg + x.f.pasteseg, 0);
    CadObject moved = lineAt(100, 100, 200, 100);
    moved.x1 += 1000, moved.x2 += 1000, moved.y1 -= 500, moved.y2 -= 500;
    EXPECT_TRUE(sameRecord(objects[2], moved));
    // Every link still names its own object's element.
    for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(sameRecord(routs[routindex[i]], objects[i])) << i;
  }
}

// ------------------------------------------------------------------ Mirror

TEST(Mirror, FullCircleArcAndParabolaImages) {
  EngineFixture x;
  // Reflection in a vertical line takes x to 2 * axis - x and keeps y: in pixels, the centre at
  // 200 goes to 800 - 200 = 600.
  const int32_t axis = mu(400);
  x.add(makeArc(mu(200), mu(200), mu(50), 0, 1296000));  // full circle
  x.add(makeArc(mu(200), mu(400), mu(50), 0, 324000));   // quarter arc
  x.add(spline(mu(150), mu(570), mu(200), mu(520), mu(250), mu(570)));
  x.add(makeLine(axis, mu(50), axis, mu(590)));
  x.f.mirrorseg = 1;
  x.f.duplicate = 1;
  const int picks[3][2] = {{250, 200}, {250, 400}, {150, 570}};
  for (auto& p : picks) {
    x.click(p[0], p[1]);
    EXPECT_EQ(x.tip(), MessageTable[54]);
    x.click(400, 300);
    EXPECT_EQ(x.tip(), MessageTable[61]);
  }
  ASSERT_EQ(x.f.objnum, 7);
  const CadObject& c = objects[4];
  EXPECT_EQ(c.x3, 2 * axis - mu(200));
  EXPECT_EQ(c.y3, mu(200));
  // A full circle starts at angle 0 again, so its start is the new centre plus the radius, 650 in
  // pixels. Reflecting the old start at 250 would give 550, the opposite side.
  EXPECT_EQ(c.x1, c.x3 + mu(50));
  EXPECT_EQ(c.x2, c.x1);
  EXPECT_EQ(c.y1, c.y3);
  EXPECT_EQ(c.beginangle, 0);
  EXPECT_EQ(c.endangle, 1296000);
  const CadObject& a = objects[5];
  const CadObject& s = objects[1];
  EXPECT_EQ(a.kind, KindArc);
  // A reflection reverses the sense in which an arc runs, so the image starts where the reflected
  // source ends.
  EXPECT_EQ(a.x1, 2 * axis - s.x2);  // start and end exchanged
  EXPECT_EQ(a.y1, s.y2);
  EXPECT_EQ(a.x2, 2 * axis - s.x1);
  EXPECT_EQ(a.y2, s.y1);
  // The image's radius may differ by one unit, because the image's points are rounded.
  EXPECT_NEAR(a.radius, s.radius, 1);
  const CadObject& r = objects[6];
  EXPECT_EQ(r.kind, KindRotatedSpline);
  // In a rotated parabola, radius holds the turn and beginangle, endangle hold the image of the
  // middle point. The turn is twice the line's angle less 180 degrees, at 3600 units per degree.
  // For a vertical line this is 0: a reflected upright parabola is still upright.
  EXPECT_EQ(r.radius, 2 * 324000 - 648000);  // a vertical line: L = 90 degrees
  EXPECT_EQ(r.beginangle, 2 * axis - mu(200));
  EXPECT_EQ(r.endangle, mu(520));
}

TEST(Mirror, AHorizontalLineTurnsASplineByHalfATurn) {
  EngineFixture x;
  x.add(spline(1000, 1000, 2000, 0, 3000, 1000));
  x.add(makeLine(0, 5000, 9000, 5000));
  x.f.mirrorseg = x.f.mirrorsegsel = 1;
  x.f.duplicate = 0;
  x.f.mirrorobj = 0;
  x.f.nearestobj = 1;
  ClickContext c;
  x.f.clickMirrorSupport(c);
  ASSERT_EQ(x.f.objnum, 2);  // the source went
  EXPECT_EQ(objects[1].kind, KindRotatedSpline);
  // The line's angle is 0 here, so 2 * 0 - 648000 remains. The middle point (2000, 0) is reflected
  // in y = 5000 to (2000, 10000).
  EXPECT_EQ(objects[1].radius, -648000);
  EXPECT_EQ(objects[1].beginangle, 2000);
  EXPECT_EQ(objects[1].endangle, 10000);
}

TEST(Mirror, AFailedImageKeepsItsSourceAndAMirrorLineNeedsALength) {
  EngineFixture x;
  CadObject bad = makeArc(1000, 1000, 0, 0, 324000);  // no radius: no arc through its image
  bad.x2 = 1000, bad.y2 = 1001;
  x.add(bad);
  x.add(makeLine(5000, 0, 5000, 5000));
  x.add(makeLine(7000, 7000, 7000, 7000));
  x.f.mirrorseg = x.f.mirrorsegsel = 1;
  x.f.duplicate = 0;
  x.f.mirrorobj = 0;
  ClickContext c;
  // The line in slot 2 begins and ends at the same point, so it has no direction to mirror in.
  x.f.nearestobj = 2;
  x.f.clickMirrorSupport(c);
  ASSERT_EQ(x.user->boxes().size(), 1u);
  EXPECT_NE(x.user->boxes()[0].find("      Warning !"), std::string::npos);
  EXPECT_EQ(x.f.mirrorsegsel, 1);  // the pick waits for a real line
  x.f.nearestobj = 1;
  x.f.clickMirrorSupport(c);
  // Although duplicate is 0, the source may be deleted only after its image exists; otherwise a
  // failed move would lose the object.
  EXPECT_EQ(x.f.objnum, 3);
  EXPECT_TRUE(sameRecord(objects[0], bad));
}

TEST(Mirror, AWindowHoldingItsOwnMirrorLineMovesOnlyTheOthers) {
  EngineFixture x;
  x.add(lineAt(300, 100, 350, 150));
  x.add(lineAt(400, 80, 400, 200));  // the mirror line, inside the window
  routAll(x.f);
  // A mark left by an earlier operation. It must not survive on a slot that now holds another
  // object, as the last check confirms.
  lastopobj[0] = 1;
  x.f.mirrorseg = x.f.winchk = 1;
  x.f.duplicate = 0;
  x.click(280, 60);
  x.click(420, 220);
  EXPECT_EQ(x.tip(), MessageTable[57]);
  x.click(400, 180);
  EXPECT_EQ(x.tip(), MessageTable[59]);
  ASSERT_EQ(x.f.objnum, 2);
  // In pixels, x = 300 goes to 500 and 350 to 450. The mirror line lies on its own axis, 800 - 400
  // = 400, so its record is unchanged, though its routing element is gone too.
  EXPECT_TRUE(sameRecord(objects[0], makeLine(2 * mu(400) - mu(300), mu(100), 2 * mu(400) - mu(350), mu(150))));
  EXPECT_TRUE(sameRecord(objects[1], lineAt(400, 80, 400, 200)));
  EXPECT_EQ(x.f.tracecnt, 0);
  EXPECT_EQ(routedobj[0] + routedobj[1], 0);
  EXPECT_EQ(lastopobj[0], 0);
}

// ------------------------------------------------------------------ Rotate

TEST(Rotate, AFinalClickOnTheCentreTurnsByNinetyLessTheReference) {
  EngineFixture x;
  x.add(makePoint(mu(300), mu(200)));
  x.f.rotateseg = 1;
  x.f.inputrotation = 0;
  x.f.duplicate = 0;
  x.click(300, 200);
  EXPECT_EQ(x.tip(), MessageTable[164]);
  x.click(200, 200);  // centre
  EXPECT_EQ(x.tip(), MessageTable[555]);
  x.click(250, 250);  // reference: down and to the right, 45 degrees
  EXPECT_DOUBLE_EQ(x.f.rotatereferenceangle, 45.0);
  x.click(200, 200);  // on the centre: the direction of a zero vector is 90
  // The turn is the final direction less the reference: 90 - 45 = 45.
  EXPECT_DOUBLE_EQ(x.f.enteredscale, 45.0);
  EXPECT_EQ(x.f.lastrotate, 1);
  ASSERT_EQ(x.f.objnum, 1);
  // The point lies 100 pixels to the right of the centre, so the turn puts it about 70.7 pixels
  // right of it and as far down.
  const double r = mu(300) - mu(200), a = 45.0 * 3.14159265359 / 180.0;
  EXPECT_EQ(objects[0].x1, static_cast<int32_t>(std::lround(mu(200) + r * std::cos(a))));
  EXPECT_EQ(objects[0].y1, static_cast<int32_t>(std::lround(mu(200) + r * std::sin(a))));
  EXPECT_EQ(x.f.clickpointx, mu(200));
  EXPECT_EQ(lastopobj[0], 1);
}

TEST(Rotate, ATypedAngleTurnsAboutTheNextPointOrSaysWhyNot) {
  for (bool point : {true, false}) {
    SCOPED_TRACE(point);
    EngineFixture x;
    prompt();
    x.add(lineAt(300, 200, 400, 200));
    x.f.rotateseg = x.f.inputrotation = 1;
    x.f.duplicate = 0;
    x.click(350, 200);
    EXPECT_EQ(prompt().Label1->Caption(), "Angle(deg):");
    // An angle is a single value, so the second field is closed.
    EXPECT_FALSE(prompt().Edit_X2->Enabled());
    // The copy already waits beside its source while the prompt is open. The click that follows
    // removes one of the two: the source on success, the copy on failure.
    ASSERT_EQ(x.f.objnum, 2);
    prompt().Edit_X1->SetText("30");
    prompt().Butn_ContinueClickEvent();
    x.f.SetContentEnabled(true);
    ASSERT_EQ(x.f.inputrotenter, 1);
    const double A = x.f.enteredscale;
    // Only the size is checked, because the sign can depend on the axis setting. The expected
    // position below uses the sign found in A.
    EXPECT_DOUBLE_EQ(std::fabs(A), 30.0);
    if (!point) {
      noPointFromSnap(x.f);
    }
    x.click(100, 500);
    ASSERT_EQ(x.f.objnum, 1);
    EXPECT_EQ(x.f.inputrotenter, 0);
    if (point) {
      const double cx = mu(100), cy = mu(500), rad = A * 3.14159265359 / 180.0;
      // The far end is turned about the clicked centre: take the offset from it, rotate, add the
      // centre back, and round once at the end.
      const double dx = mu(400) - cx, dy = mu(200) - cy;
      EXPECT_EQ(objects[0].x2, static_cast<int32_t>(std::lround(std::cos(rad) * dx - std::sin(rad) * dy + cx)));
      EXPECT_EQ(objects[0].y2, static_cast<int32_t>(std::lround(std::sin(rad) * dx + std::cos(rad) * dy + cy)));
      EXPECT_EQ(x.f.lastrotate, 1);
    } else {  // the copy went again; the source stays as it was
      EXPECT_TRUE(sameRecord(objects[0], lineAt(300, 200, 400, 200)));
      EXPECT_EQ(x.user->boxes().size(), 1u);
      EXPECT_EQ(x.f.lastrotate, 0);
    }
  }
}

TEST(Rotate, ATypedAngleTurnsClockwiseOnScreenOnEveryAxisSetting) {
  // A horizontal line turned about its left end: a positive angle takes the
  // far end down the screen, whichever way the axes run and wherever their
  // origin lies.
  for (uint8_t lefthanded : {0, 1})
    for (int32_t origin = 0; origin < 5; ++origin)
      for (const char* typed : {"30", "-30", "90"}) {
        SCOPED_TRACE(std::string(lefthanded ? "left" : "right") + "-handed, origin " + std::to_string(origin) +
                     ", typed " + typed);
        EngineFixture x;
        prompt();
        x.f.coordinatesystem = lefthanded;
        x.f.workspaceorigin = origin;
        x.add(lineAt(300, 200, 400, 200));
        x.f.rotateseg = x.f.inputrotation = 1;
        x.f.duplicate = 0;
        x.click(350, 200);
        prompt().Edit_X1->SetText(typed);
        prompt().Butn_ContinueClickEvent();
        x.f.SetContentEnabled(true);
        x.click(300, 200);  // the centre: the line's left end
        ASSERT_EQ(x.f.objnum, 1);
        // Comparing on the screen removes the axis setting from the result. For a typed 30 the far
        // end should stand near (387, 250), for 90 near (300, 300).
        const engine::ScreenPoint a = engine::machineToScreen(x.f, {objects[0].x1, objects[0].y1});
        const engine::ScreenPoint b = engine::machineToScreen(x.f, {objects[0].x2, objects[0].y2});
        EXPECT_EQ(a.x, 300);
        EXPECT_EQ(a.y, 200);
        // Screen y runs down: the angle from the x axis toward it is the
        // clockwise turn the user sees.
        const double seen = std::atan2(double(b.y - a.y), double(b.x - a.x)) * 180.0 / 3.14159265358979;
        // Screen points are whole pixels, and one pixel at a distance of 100 is about 0.6 degrees,
        // hence the tolerance.
        EXPECT_NEAR(seen, std::atof(typed), 1.0);
        EXPECT_NEAR(std::hypot(double(b.y - a.y), double(b.x - a.x)), 100.0, 1.0);
      }
}

TEST(Rotate, AWindowTurnedByATypedAngleLeavesOnlyTheTurnedCopiesForF9) {
  EngineFixture x;
  prompt();
  x.add(lineAt(300, 100, 350, 100));
  x.add(makePoint(mu(320), mu(150)));
  x.add(lineAt(10, 400, 60, 400));  // outside, routed
  routAll(x.f);
  x.f.rotateseg = x.f.winchk = x.f.inputrotation = 1;
  x.f.duplicate = 0;
  x.click(280, 80);
  x.click(380, 180);
  EXPECT_EQ(prompt().Label1->Caption(), "Angle(deg)");
  // The three objects plus copies of the two inside the window.
  ASSERT_EQ(x.f.objnum, 5);
  prompt().Edit_X1->SetText("90");
  prompt().Butn_ContinueClickEvent();
  x.f.SetContentEnabled(true);
  x.click(300, 100);  // the centre: the first line's start
  // Both sources go, so the line outside moves from slot 2 to 0 and the turned copies stand in 1
  // and 2.
  ASSERT_EQ(x.f.objnum, 3);
  EXPECT_EQ(x.f.lastrotate, 1);
  const int32_t sign = x.f.enteredscale > 0 ? 1 : -1;
  EXPECT_DOUBLE_EQ(std::fabs(x.f.enteredscale), 90.0);
  const CadObject& l = objects[1];
  EXPECT_EQ(l.x1, mu(300));
  EXPECT_EQ(l.y1, mu(100));
  EXPECT_EQ(l.x2, mu(300));
  EXPECT_EQ(l.y2, mu(100) + sign * (mu(350) - mu(300)));
  EXPECT_EQ(lastopobj[0], 0);
  // The marks name the two turned copies and leave out the line outside the window, so the repeat
  // turns just those.
  EXPECT_EQ(lastopobj[1] + lastopobj[2], 2);
  EXPECT_EQ(x.f.tracecnt, 1);  // the routed sources took their elements along
  EXPECT_TRUE(sameRecord(routs[routindex[0]], objects[0]));
  x.f.RedoClkfunc();  // F9 turns the same objects once more about the same centre
  ASSERT_EQ(x.f.objnum, 3);
  const CadObject& again = objects[1];
  EXPECT_EQ(again.x1, mu(300));
  // Two quarter turns make a half turn whichever sign they had, so sign drops out: in pixels the
  // end goes to 300 - 50 = 250 at the old height.
  EXPECT_EQ(again.x2, mu(300) - (mu(350) - mu(300)));
  EXPECT_EQ(again.y2, mu(100));
}

// ------------------------------------------------------- Scale, protrusion

TEST(ScaleProtrude, ScaleTwoHundredDoublesAndProtrusionAboutTheOriginEqualsIt) {
  EngineFixture x;
  // This parabola is given about its own origin, with its middle point at (0, 0). The fields set
  // below give its turn, 90 degrees, and its place in the drawing, (5000, 7000).
  CadObject rs = spline(-1000, 1000, 0, 0, 1000, 1000);
  rs.kind = KindRotatedSpline;
  rs.radius = 324000;
  rs.beginangle = 5000, rs.endangle = 7000;
  const CadObject sources[] = {makeLine(100, 200, 300, -50), makeArc(1000, 1000, 300, 0, 324000),
                               makePoint(-40, 70), spline(1000, 1000, 2000, 0, 3000, 1000), rs};
  for (const CadObject& o : sources) x.add(o);
  // The scale is a percentage: 200 doubles each coordinate.
  x.f.enteredscale = 200;
  x.f.duplicate = 1;
  ClickContext c;
  // Scaling appends its copies in slots 5 to 9 and the protrusion in 10 to 14, both from the same
  // five sources, so copies of one source stand five apart.
  for (int32_t i = 0; i < 5; ++i) {
    x.f.nearestobj = i;
    x.f.clickScaleSegment(c);
  }
  x.f.protrusion = 1;
  x.f.rotatecenterx = x.f.rotatecentery = 0;
  for (int32_t i = 0; i < 5; ++i) {
    x.f.nearestobj = i;
    x.f.clickProtrudeSegment(c);
  }
  ASSERT_EQ(x.f.objnum, 15);
  for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(sameRecord(objects[5 + i], objects[10 + i])) << i;
  EXPECT_TRUE(sameRecord(objects[5], makeLine(200, 400, 600, -100)));
  EXPECT_EQ(objects[6].x3, 2000);
  EXPECT_EQ(objects[6].radius, 600);
  // Lengths and positions double, but angles do not: the arc's radius goes from 300 to 600 while
  // its sweep stays at 90 degrees.
  EXPECT_EQ(objects[6].endangle, 324000);
  EXPECT_EQ(objects[7].x1, -80);
  EXPECT_EQ(objects[7].y2, 140);
  EXPECT_EQ(objects[8].x3, 4000);
  EXPECT_EQ(objects[9].radius, 324000);  // a rotated parabola keeps its rotation
  // Despite its name, this field is a position here and so scales, from 5000 to 10000.
  EXPECT_EQ(objects[9].beginangle, 10000);
  EXPECT_EQ(objects[9].x2, 2000);
  EXPECT_EQ(x.f.lastprotrudeseg, 1);
  EXPECT_DOUBLE_EQ(x.f.lastprotrudefactor, 200);
}

TEST(ScaleProtrude, AWindowKeepsAParabolaWhoseCopyFailed) {
  for (int protrude : {0, 1}) {
    SCOPED_TRACE(protrude);
    EngineFixture x;
    const int32_t a = mu(100);
    // The three x values lie one unit apart. Halved, they are half a unit apart, and rounding
    // makes two of them equal, so no parabola passes through the three points.
    x.add(spline(a, a, a + 1, a + 1, a + 2, a));  // too small to halve
    x.add(lineAt(100, 105, 105, 105));
    x.f.winchk = 1;
    x.f.duplicate = 0;
    x.f.enteredscale = 50;
    if (protrude) {
      x.f.protrusion = x.f.oriset = x.f.copysegsel = 1;
    } else {
      x.f.scalesel = 1;
    }
    x.click(90, 90);
    x.click(110, 110);
    // The line was replaced by its half-size copy, while the parabola keeps its source because no
    // copy of it came about. One failure in a window must not stop the others.
    ASSERT_EQ(x.f.objnum, 2);
    EXPECT_EQ(objects[0].kind, KindSpline);
    EXPECT_EQ(objects[1].kind, KindLine);
    EXPECT_EQ(objects[1].x1, static_cast<int32_t>(std::lround(mu(100) * 0.5)));
    EXPECT_EQ(x.user->boxes().size(), 1u);  // the parabola's own warning
    // Of the two commands, the protrusion marks its result in lastopobj and the scaling does not.
    EXPECT_EQ(lastopobj[1], protrude);
  }
}
