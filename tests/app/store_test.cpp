/*
 * Checks the layout of the stored record, the capacity limit and change detection of the object
 * store, the creation of the forms at the start and the clean-up at the exit. The tests work
 * straight on global arrays and on counts held by the main form, so the store tests call
 * freshMainForm before they touch either. Boxes and exception messages go to a scripted ui, whose
 * event list the tests compare. The exit tests run in the same process as the rest: runExit turns
 * the process exit into an exception and then makes the store anew.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "app/calltrace.h"
#include "app/entry.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "support/events.h"
#include "support/fixtures.h"

TEST(CadObjectLayout, SixteenFieldsInTheirOrder) {
  EXPECT_EQ(sizeof(CadObject), 88u);
  EXPECT_EQ(offsetof(CadObject, x1), 0u);
  EXPECT_EQ(offsetof(CadObject, y3), 20u);
  EXPECT_EQ(offsetof(CadObject, radius), 24u);
  EXPECT_EQ(offsetof(CadObject, kind), 36u);
  EXPECT_EQ(offsetof(CadObject, coefa), 40u);
  EXPECT_EQ(offsetof(CadObject, diameter), 64u);
  EXPECT_EQ(offsetof(CadObject, depth), 72u);
  EXPECT_EQ(offsetof(CadObject, attrnum), 80u);
  EXPECT_EQ(emptyobject.diameter, 0.3175);
  EXPECT_EQ(emptyobject.depth, 0.4);
  CadObject kept = emptyobject;
  // The mark for a kept-out object sits in its depth: -999999.5 counts as marked, while -999998 is
  // still an ordinary number.
  kept.depth = -999999.5;
  EXPECT_TRUE(isKeptOut(kept));
  kept.depth = -999998;
  EXPECT_FALSE(isKeptOut(kept));
}

TEST(ObjectStore, AppendRefusesAtCapacityAndKeepsTheStore) {
  freshMainForm();
  ScopedScriptedUi ui;
  // Raising the count by hand saves 99999 appends: the next one takes the last record, index
  // 99999, and the one after it must be refused.
  Form_Quorvik->objnum = MAXOBJECTS - 1;
  EXPECT_TRUE(appendObject(makeLine(0, 0, 10, 10)));
  EXPECT_EQ(Form_Quorvik->objnum, MAXOBJECTS);
  EXPECT_FALSE(appendObject(makeLine(0, 0, 10, 10)));
  EXPECT_EQ(Form_Quorvik->objnum, MAXOBJECTS);
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(ui->boxes()[0].find("100000"), std::string::npos);
  EXPECT_FALSE(roomFor(10, MAXOBJECTS, "objects", true));
  // A request that fills the store exactly still fits: 99990 + 10 = 100000.
  EXPECT_TRUE(roomFor(10, MAXOBJECTS - 10, "objects", true));
  Form_Quorvik->objnum = 0;
}

// Changes are taken back before the next one, so that a single difference has to be enough.
// routs[0] may keep its copy, since it lies past the count once tracecnt is 0 again.
TEST(ObjectStore, ModifiedTestSeesEveryChange) {
  freshMainForm();
  for (int i = 0; i < 800; ++i) appendObject(makeLine(i, 0, i, 100));
  takeSavedCopies();
  EXPECT_FALSE(workspaceModified());
  // A change far beyond the first records still counts.
  objects[750].x2 += 1;
  EXPECT_TRUE(workspaceModified());
  objects[750].x2 -= 1;
  EXPECT_FALSE(workspaceModified());
  objects[700].attrnum = 3;
  EXPECT_TRUE(workspaceModified());
  objects[700].attrnum = 0;
  // Routing an object changes the routs and the links.
  routs[0] = objects[5];
  Form_Quorvik->tracecnt = 1;
  EXPECT_TRUE(workspaceModified());
  Form_Quorvik->tracecnt = 0;
  routedobj[5] = 1;
  EXPECT_TRUE(workspaceModified());
  routedobj[5] = 0;
  // No record changes here; the lower count alone must read as a modification.
  Form_Quorvik->objnum = 799;
  EXPECT_TRUE(workspaceModified());
  Form_Quorvik->objnum = 0;
}

TEST(Entry, FormsAreCreatedInTheirFixedOrder) {
  delete Form_Quorvik;
  Form_Quorvik = nullptr;
  createForms();
  Form_Quorvik->Timer1->SetEnabled(false);  // ticks are driven by hand in tests
  const std::vector<std::string> expected = {
      "TForm_Quorvik",          "TForm_CircleParameters", "TForm_LineParameters", "TForm_ParabolicParameters",
      "TForm_PointParameters",  "TForm_InputParameter",   "TForm_DesignSelect",   "TForm_ColourSelect",
      "TForm_ManualPageSetup",  "TForm_ConfigPanel",      "TForm_Pocket",         "TForm_3DRendering",
      "TForm_Text",             "TForm_ElecSymb",         "TForm_Leader",         "TForm_Hatch"};
  EXPECT_EQ(formCreationOrder, expected);
  // With a count of zero there is no argument array to read, so null is allowed.
  EXPECT_EQ(joinCommandLine(0, nullptr), "");
}

TEST(Entry, AnExceptionRaisedInAnEventHandlerIsShownAndTheLoopGoesOn) {
  ScopedScriptedUi ui;
  TTimer timer(nullptr, "ThrowingTimer");
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    // Stopped before the throw, as nothing after it runs; a timer still enabled could tick again
    // and spoil the count of one.
    timer.SetEnabled(false);
    throw EConvertError("'x' is not a valid floating point value");
  };
  timer.SetInterval(0);
  timer.SetEnabled(true);
  ASSERT_TRUE(processEventsUntil([&] { return ticks > 0; }));
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(ui->events, std::vector<std::string>{"exception|'x' is not a valid floating point value"});
}

namespace {
// Runs the exit clean-up with the process exit replaced by an exception.
int runExit() {
  setExitHook([](int code) { throw ProcessExit{code}; });
  // Stays -1 if the clean-up returns without reaching the process exit.
  int code = -1;
  try {
    Form_Quorvik->cleardynamemallocexitappfunc();
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  setExitHook(nullptr);
  // The clean-up has handed back the record arrays, so they must exist again before another test
  // uses the store.
  allocateObjectStore();
  varinitglobals();
  return code;
}
}  // namespace

TEST(Exit, HandsTheLinkBackAndEndsWithZero) {
  struct Case { const char* flags; bool keyExists; const char* written; };
  // A number is rewritten ("17" becomes "3"), while text that is no number and a missing value
  // both end as "2". Null flags go only with a missing key, because flags is dereferenced when the
  // key exists.
  const Case cases[] = {{"17", true, "3"}, {"abc", true, "2"}, {"", true, "2"}, {nullptr, false, nullptr}};
  for (const Case& c : cases) {
    freshMainForm();
    cnclinkvaluenames[2] = "cnxpar3";
    cnclinkvaluenames[3] = "cnxpar4";
    TRegistry reg;
    reg.DeleteKey(productLinkKey());
    if (c.keyExists) {
      reg.OpenKey(productLinkKey(), true);
      // Empty flags leave the value out altogether instead of storing an empty string.
      if (*c.flags) reg.WriteString("cnxpar3", c.flags);
      reg.WriteString("cnxpar4", "/tmp/x.cad");
      reg.CloseKey();
    }
    int depth = tracedepth;
    EXPECT_EQ(runExit(), 0);
    EXPECT_EQ(tracedepth, depth);
    TRegistry check;
    if (c.keyExists) {
      ASSERT_TRUE(check.OpenKey(productLinkKey(), false));
      EXPECT_EQ(check.ReadString("cnxpar3"), c.written) << c.flags;
      EXPECT_EQ(check.ReadString("cnxpar4"), "none");
    } else {
      // The exit must not create a key that was not there.
      EXPECT_FALSE(check.OpenKey(productLinkKey(), false));
    }
  }
}

// The start leaves a store it has just made as it is (it reads as reset
// throughout); a form made after the exit clean-up, which hands back only the
// record arrays and makes them anew, must still empty the marks, links and
// scratch records the session left behind.
TEST(ObjectStore, AFormMadeOnAStoreMadeAgainEmptiesWhatTheSessionLeft) {
  freshMainForm();
  objectstemp[4] = makeLine(0, 0, 5, 5);
  selectedobj[7] = copyselobj[8] = lastopobj[9] = redonewobj[10] = offsetdoneobj[11] = 1;
  routedobj[12] = 1;
  routindex[13] = 2;
  undolastop[3][14] = undorouted[4][15] = 1;
  undoroutindex[5][16] = 3;
  // These two rest at 1, so 0 is the value that shows whether they were reset.
  todrawscreen[17] = todrawprinter[18] = 0;
  ASSERT_EQ(runExit(), 0);
  freshMainForm();
  EXPECT_TRUE(sameRecord(objectstemp[4], emptyobject));
  EXPECT_EQ(selectedobj[7] + copyselobj[8] + lastopobj[9] + redonewobj[10] + offsetdoneobj[11], 0);
  EXPECT_EQ(routedobj[12], 0);
  // An empty link is -1, because 0 is the index of the first rout.
  EXPECT_EQ(routindex[13], -1);
  EXPECT_EQ(undolastop[3][14] + undorouted[4][15], 0);
  EXPECT_EQ(undoroutindex[5][16], -1);
  EXPECT_EQ(todrawscreen[17] + todrawprinter[18], 2);
}
