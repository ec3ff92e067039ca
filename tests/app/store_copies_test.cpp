// Every routine that copies, restores or empties whole store arrays (undo
// push and restore, saved copies, the ring filled after loading, the resets,
// the scratch copies kept around the open and merge dialogs) is checked over
// the full capacity against plain whole-array copies, on drawings of 0, 1,
// 1000 and 100000 objects. The store touches only the entries in use, so
// each case starts from a ring and saved copies that held a different
// drawing, and keeps a pending record just past the count, as a command
// waiting for its second point does.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "commands/undo_push.h"
#include "platform/controls.h"
#include "platform/ui.h"
#include "project/project_commands.h"
#include "support/fixtures.h"

namespace {

const int32_t SIZES[] = {0, 1, 1000, MAXOBJECTS};

// One set of arrays: the live workspace, an undo slot, the saved copies or
// the scratch copies. A view reads the store in place; `keep` takes a full
// copy of what a view shows. A side array a set does not carry is null.
struct View {
  const CadObject *objects = nullptr, *routs = nullptr;
  const uint8_t* routed = nullptr;
  const int32_t* index = nullptr;
  const uint8_t* lastop = nullptr;
  int32_t objnum = 0, tracecnt = 0;
};

struct Kept {
  std::vector<CadObject> objects, routs;
  std::vector<uint8_t> routed, lastop;
  std::vector<int32_t> index;
  View view;
  operator const View&() const { return view; }
};

template <class T>
const T* keepOne(std::vector<T>& into, const T* from) {
  if (!from) return nullptr;
  into.assign(from, from + MAXOBJECTS);
  return into.data();
}

Kept keep(const View& v) {
  Kept k;
  k.view = v;
  k.view.objects = keepOne(k.objects, v.objects);
  k.view.routs = keepOne(k.routs, v.routs);
  k.view.routed = keepOne(k.routed, v.routed);
  k.view.index = keepOne(k.index, v.index);
  k.view.lastop = keepOne(k.lastop, v.lastop);
  return k;
}

View live() {
  const TForm_Quorvik& f = *Form_Quorvik;
  return {objects, routs, routedobj, routindex, lastopobj, f.objnum, f.tracecnt};
}
View slot(int s) {
  const TForm_Quorvik& f = *Form_Quorvik;
  return {undoobjects[s], undorouts[s], undorouted[s], undoroutindex[s], undolastop[s], f.undoobjnum[s - 1],
          f.undotracecnt[s - 1]};
}
View saved() { return {objectssaved, routssaved, nullptr, nullptr, nullptr, 0, 0}; }
View scratch() {
  return {objectsscratch, routsscratch, nullptr, nullptr, nullptr, Form_Quorvik->scratchobjnum,
          Form_Quorvik->scratchtracecnt};
}
View withoutLastOperation(View v) {
  v.lastop = nullptr;
  return v;
}
Kept empty(int32_t objnum = 0, int32_t tracecnt = 0) {
  Kept k;
  k.objects.assign(MAXOBJECTS, emptyobject);
  k.routs.assign(MAXOBJECTS, emptyobject);
  k.routed.assign(MAXOBJECTS, 0);
  k.index.assign(MAXOBJECTS, -1);
  k.lastop.assign(MAXOBJECTS, 0);
  k.view = {k.objects.data(), k.routs.data(), k.routed.data(), k.index.data(), k.lastop.data(), objnum, tracecnt};
  return k;
}

// The first entry where two sets differ over the whole capacity, or "" when
// they agree everywhere. Side arrays either set lacks are not compared.
std::string difference(const View& got, const View& want, bool counts = true) {
  if (counts && (got.objnum != want.objnum || got.tracecnt != want.tracecnt))
    return "counts " + std::to_string(got.objnum) + "/" + std::to_string(got.tracecnt) + " instead of " +
           std::to_string(want.objnum) + "/" + std::to_string(want.tracecnt);
  for (int32_t i = 0; i < MAXOBJECTS; ++i) {
    if (!sameRecord(got.objects[i], want.objects[i])) return "object record " + std::to_string(i);
    if (!sameRecord(got.routs[i], want.routs[i])) return "rout record " + std::to_string(i);
    if (got.routed && want.routed && got.routed[i] != want.routed[i]) return "rout mark " + std::to_string(i);
    if (got.index && want.index && got.index[i] != want.index[i]) return "rout link " + std::to_string(i);
    if (got.lastop && want.lastop && got.lastop[i] != want.lastop[i])
      return "last-operation mark " + std::to_string(i);
  }
  return "";
}

// A drawing of n objects, every third one routed, every fifth one made by
// the last operation; `seed` makes drawings of the same size differ. The
// record past the count holds a pending first point.
void draw(int32_t n, int seed) {
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t was = f.objnum, wasrouts = f.tracecnt;
  f.objnum = 0, f.tracecnt = 0;
  for (int32_t i = 0; i < n; ++i) {
    CadObject o = makeLine(i, seed * 7 + i % 97, i + 50, seed + i % 13);
    o.attrnum = (i + seed) % 19;
    objects[i] = o;
    lastopobj[i] = (i + seed) % 5 == 0;
    routedobj[i] = 0, routindex[i] = -1;
    if (i % 3 == 0) {
      routedobj[i] = 1, routindex[i] = f.tracecnt;
      routs[f.tracecnt++] = o;
    }
  }
  f.objnum = n;
  // A smaller drawing leaves the records above it empty, as deleting does.
  for (int32_t i = n; i < was; ++i) objects[i] = emptyobject, lastopobj[i] = routedobj[i] = 0, routindex[i] = -1;
  for (int32_t i = f.tracecnt; i < wasrouts; ++i) routs[i] = emptyobject;
  if (n < MAXOBJECTS) objects[n].x1 = 1000 + seed, objects[n].y1 = 2000 + seed;
}

// Each case starts from a ring, saved copies and scratch copies that hold
// another drawing (larger, or smaller for the full one), then draws its own.
void start(int32_t n) {
  freshMainForm();
  const int32_t other = n == MAXOBJECTS ? 1500 : n + 700;
  draw(other, 3);
  fillUndoRingWithWorkspace();
  takeSavedCopies();
  copyRecords(objectsscratch, objects);
  copyRecords(routsscratch, routs);
  pushUndoSnapshot();
  pushUndoSnapshot();
  draw(n, 5);
}

// A dialog that, while it is open, finds the workspace replaced by another
// drawing (what the open and merge commands guard against), then is
// cancelled.
class DialogDrawingMeanwhile : public ScriptedUi {
 public:
  std::optional<std::string> FileDialog(const FileDialogRequest& req) override {
    draw(Form_Quorvik->objnum == 2 ? 3 : 2, 9);
    return ScriptedUi::FileDialog(req);
  }
};

TEST(StoreCopies, UndoPushCopiesTheWholeWorkspaceIntoTheNextSlot) {
  for (int32_t n : SIZES) {
    SCOPED_TRACE(n);
    start(n);
    // Marks and links a command left far past the count go along too.
    routindex[MAXOBJECTS - 1] = 4, lastopobj[MAXOBJECTS / 2] = 1;
    const Kept before = keep(live());
    const int s = Form_Quorvik->undoslot % UNDOSLOTS + 1;
    pushUndoSnapshot();
    EXPECT_EQ(Form_Quorvik->undoslot, s);
    EXPECT_EQ(difference(slot(s), before), "");
    EXPECT_EQ(difference(live(), before), "");
  }
}

TEST(StoreCopies, UndoRestoresTheSlotBeforeAndShiftsTheOneAfter) {
  for (int32_t n : SIZES) {
    SCOPED_TRACE(n);
    start(n);
    pushUndoSnapshot();  // the case's drawing: slot 3
    draw(n == MAXOBJECTS ? 10 : n + 3, 7);
    pushUndoSnapshot();  // a later change: slot 4
    TForm_Quorvik& f = *Form_Quorvik;
    const int c = f.undoslot, p = c - 1, next = c + 1;
    const Kept wantlive = keep(slot(p)), wantleft = keep(slot(next));
    f.UndoClkfunc();
    EXPECT_EQ(f.undoslot, p);
    EXPECT_EQ(difference(live(), wantlive), "");
    EXPECT_EQ(difference(slot(c), wantleft), "");
    // Undo past every push: the oldest snapshot (the slot after the newest,
    // filled when the earlier drawing was loaded) comes back and stays.
    for (int k = 0; k < 12; ++k) f.UndoClkfunc();
    EXPECT_EQ(difference(live(), wantleft), "");
  }
}

TEST(StoreCopies, SavedCopiesAndTheRingFilledAfterLoadingMatchTheWorkspace) {
  for (int32_t n : SIZES) {
    SCOPED_TRACE(n);
    start(n);
    const Kept before = keep(live());
    takeSavedCopies();
    EXPECT_EQ(difference(saved(), before, false), "");
    EXPECT_FALSE(workspaceModified());
    // The last-operation marks are not part of what loading puts in the ring.
    fillUndoRingWithWorkspace();
    for (int s = 1; s <= UNDOSLOTS; ++s)
      EXPECT_EQ(difference(slot(s), withoutLastOperation(before)), "") << "slot " << s;
    // The modified test still sees the last record in use, and nothing past
    // the count.
    if (n > 0) {
      objects[n - 1].attrnum += 1;
      EXPECT_TRUE(workspaceModified());
      objects[n - 1].attrnum -= 1;
    }
    if (n < MAXOBJECTS) {
      objects[n].x2 = 77;
      EXPECT_FALSE(workspaceModified());
    }
  }
}

// After loading, the saved copies and the ten slots share one snapshot of
// the drawing until each is written: a slot written later, or emptied, must
// leave the others and the workspace as they were.
TEST(StoreCopies, TheRingSharingTheLoadedDrawingKeepsEverySlotApart) {
  for (int32_t n : SIZES) {
    SCOPED_TRACE(n);
    start(n);
    const Kept loaded = keep(live());
    takeSavedCopiesAndFillUndoRing();
    EXPECT_EQ(difference(saved(), loaded, false), "");
    EXPECT_FALSE(workspaceModified());
    draw(n == MAXOBJECTS ? 10 : n + 3, 7);
    const Kept later = keep(live());
    pushUndoSnapshot();
    const int written = Form_Quorvik->undoslot;
    for (int s = 1; s <= UNDOSLOTS; ++s)
      EXPECT_EQ(difference(slot(s), withoutLastOperation(s == written ? later : loaded)), "") << "slot " << s;
    EXPECT_EQ(difference(saved(), loaded, false), "");
    // Emptying one slot over a shared snapshot leaves empty records, not the snapshot's.
    const int other = written % UNDOSLOTS + 1;
    resetRecords(undoobjects[other]);
    resetRecords(undorouts[other]);
    const Kept none = empty();
    EXPECT_EQ(difference(View{undoobjects[other], undorouts[other], nullptr, nullptr, nullptr, 0, 0}, none, false), "");
    EXPECT_EQ(difference(slot(other % UNDOSLOTS + 1), withoutLastOperation(loaded)), "");
    // A smaller drawing shared over the larger one leaves nothing of it behind.
    draw(n == 0 ? 0 : 1, 4);
    const Kept small = keep(live());
    takeSavedCopiesAndFillUndoRing();
    for (int s = 1; s <= UNDOSLOTS; ++s)
      EXPECT_EQ(difference(slot(s), withoutLastOperation(small)), "") << "slot " << s;
    EXPECT_EQ(difference(saved(), small, false), "");
  }
}

TEST(StoreCopies, FileNewEmptiesEveryArrayOverItsWholeCapacity) {
  for (int32_t n : SIZES) {
    SCOPED_TRACE(n);
    start(n);
    // Records far past every count: the reset still empties them.
    objects[MAXOBJECTS - 1].x1 = 5, routs[MAXOBJECTS - 1].y2 = 6, undoobjects[4][MAXOBJECTS - 1].kind = KindArc;
    routindex[MAXOBJECTS - 1] = 8, undoroutindex[7][MAXOBJECTS - 1] = 9;
    Form_Quorvik->varinitnewcadobjects();
    const Kept none = empty();
    EXPECT_EQ(difference(live(), none), "");
    EXPECT_EQ(difference(saved(), none, false), "");
    for (int s = 1; s <= UNDOSLOTS; ++s) EXPECT_EQ(difference(slot(s), none), "") << "slot " << s;
    EXPECT_EQ(std::count(selectedobj, selectedobj + MAXOBJECTS, 0), MAXOBJECTS);
    EXPECT_FALSE(workspaceModified());
    // A drawing made after the reset starts from empty records.
    draw(1, 2);
    pushUndoSnapshot();
    Form_Quorvik->UndoClkfunc();
    EXPECT_EQ(difference(live(), none), "");
  }
}

TEST(StoreCopies, OpeningEmptiesTheWorkspaceAndKeepsTheRingAndSavedCopies) {
  for (int32_t n : SIZES) {
    SCOPED_TRACE(n);
    start(n);
    const Kept ring = keep(slot(2)), kept = keep(saved());
    const int32_t objnum = Form_Quorvik->objnum;
    selectedobj[n == 0 ? 0 : n - 1] = 1;
    Form_Quorvik->varinitnewcadproject();
    // The last-operation marks stay: only the arrays the reader fills are emptied.
    EXPECT_EQ(difference(withoutLastOperation(live()), empty(objnum)), "");
    EXPECT_EQ(std::count(selectedobj, selectedobj + MAXOBJECTS, 0), MAXOBJECTS);
    EXPECT_EQ(difference(slot(2), ring), "");
    EXPECT_EQ(difference(saved(), kept, false), "");
  }
}

TEST(StoreCopies, TheWorkspaceComesBackWholeAfterTheOpenAndMergeDialogs) {
  for (int32_t n : SIZES) {
    SCOPED_TRACE(n);
    start(n);
    const Kept before = keep(live());
    DialogDrawingMeanwhile dialogs;
    setUi(&dialogs);
    std::string path;
    EXPECT_FALSE(chooseProjectKeepingWorkspace(*Form_Quorvik, Form_Quorvik->OpenDialog1, path));
    setUi(nullptr);
    // The last-operation marks are not kept: no command runs in a file dialog.
    EXPECT_EQ(difference(withoutLastOperation(live()), before), "");
    EXPECT_EQ(difference(scratch(), before), "");
  }
}

}  // namespace
