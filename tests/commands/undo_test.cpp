// The undo ring: push and restore walk back at most nine steps, and a
// restore brings the objects, the routs and their side arrays back together.
#include <gtest/gtest.h>

#include "app/form.h"
#include "app/objectstore.h"
#include "commands/undo_push.h"
#include "display/drawobject.h"
#include "support/fixtures.h"

namespace {
// Change number n: one more line, routed, marked as made by the last operation.
void change(int n) {
  TForm_Quorvik& f = *Form_Quorvik;
  const int i = f.objnum;
  appendObject(makeLine(n * 100, 0, n * 100, 50));
  appendRout(makeLine(n * 100, 0, n * 100, 50));
  routedobj[i] = 1;
  routindex[i] = f.tracecnt - 1;
  lastopobj[i] = 1;
  drawobject.Undo();
}
}  // namespace

TEST(UndoRing, RestoreRoundTripsEverySnapshotPart) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  change(1);
  change(2);
  selectedobj[0] = 1;
  f.drawline = 1;
  f.UndoClkfunc();
  EXPECT_EQ(f.objnum, 1);
  EXPECT_EQ(f.tracecnt, 1);
  EXPECT_TRUE(sameRecord(objects[0], makeLine(100, 0, 100, 50)));
  EXPECT_TRUE(sameRecord(objects[1], emptyobject));
  EXPECT_TRUE(sameRecord(routs[1], emptyobject));
  EXPECT_EQ(routedobj[1], 0);
  EXPECT_EQ(routindex[1], -1);
  EXPECT_EQ(lastopobj[1], 0);
  EXPECT_EQ(routedobj[0], 1);
  EXPECT_EQ(routindex[0], 0);
  // Neither the selection nor the modes are part of a snapshot.
  EXPECT_EQ(selectedobj[0], 1);
  EXPECT_EQ(f.drawline, 1);
  // Undoing past the first push gives the empty drawing after a reset.
  f.UndoClkfunc();
  EXPECT_EQ(f.objnum, 0);
  EXPECT_EQ(f.tracecnt, 0);
}

TEST(UndoRing, TwelveChangesUndoNineStepsThenStay) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  for (int n = 1; n <= 12; ++n) change(n);
  EXPECT_EQ(f.undoslot, 2);  // the tenth slot wrapped to the first
  const int want[12] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 3, 3, 3};
  for (int u = 0; u < 12; ++u) {
    f.UndoClkfunc();
    EXPECT_EQ(f.objnum, want[u]) << "undo " << u + 1;
  }
}

TEST(UndoRing, ANewChangeAfterUndoDropsTheUndoneStates) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  for (int n = 1; n <= 5; ++n) change(n);
  for (int u = 0; u < 3; ++u) f.UndoClkfunc();
  EXPECT_EQ(f.objnum, 2);
  change(9);
  f.UndoClkfunc();
  EXPECT_EQ(f.objnum, 2);
  EXPECT_TRUE(sameRecord(objects[1], makeLine(200, 0, 200, 50)));
}

TEST(UndoRing, NothingPushedOrMergePendingLeavesTheDrawing) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  f.UndoClkfunc();
  EXPECT_EQ(f.undoslot, 0);
  EXPECT_EQ(f.objnum, 0);
  change(1);
  appendObject(makeLine(0, 0, 5, 5));  // merged objects following the mouse
  f.mergesel = 1;
  f.menuitem("Undo2")->Click();
  EXPECT_EQ(f.objnum, 2);
  EXPECT_EQ(f.undoslot, 1);
  f.mergesel = 0;
  f.menuitem("Undo2")->Click();
  EXPECT_EQ(f.objnum, 0);
}
