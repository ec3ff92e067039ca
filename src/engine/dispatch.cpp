// The entry of the click engine: every left click on the canvas ends here.
// The click conditions are taken once, the blocks run in their fixed order,
// and every click closes the same way (the hint for a missed click, the
// state log, the mouse-move refresh and a full repaint).
#include "engine/dispatch.h"

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/statedump.h"
#include "display/attribute.h"
#include "platform/places.h"
#include "platform/ui.h"

namespace {
// The order of the rows is the order in which the blocks run, and one click can run several of
// them, so moving a row can change what a click does. A condition may stand in more than one row:
// OffsetAutoSegment and OffsetAutoWindow are shared by the wizard operations, and the row's test
// picks among them. The number in the third column is read for PocketOpIs alone; the 0 in rows
// with another test has no effect, while in the CircularPocket row it means operation 0.
constexpr ClickRow rows[] = {
    {cond::FirstLinePoint, RowTest::None, 0, &TForm_Quorvik::clickFirstLinePoint, "FirstLinePoint"},
    {cond::SecondLinePoint, RowTest::None, 0, &TForm_Quorvik::clickSecondLinePoint, "SecondLinePoint"},
    {cond::FirstSegmentPointArc, RowTest::None, 0, &TForm_Quorvik::clickFirstSegmentPointArc, "FirstSegmentPointArc"},
    {cond::SecondSegmentPointArc, RowTest::None, 0, &TForm_Quorvik::clickSecondSegmentPointArc, "SecondSegmentPointArc"},
    {cond::ThirdSegmentPointArc, RowTest::None, 0, &TForm_Quorvik::clickThirdSegmentPointArc, "ThirdSegmentPointArc"},
    {cond::SnapPointFirstLinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapPointFirstLinePoint, "SnapPointFirstLinePoint"},
    {cond::SnapPointSecondLinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapPointSecondLinePoint, "SnapPointSecondLinePoint"},
    {cond::SnapLineFirstLinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapLineFirstLinePoint, "SnapLineFirstLinePoint"},
    {cond::SnapLineSecondLinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapLineSecondLinePoint, "SnapLineSecondLinePoint"},
    {cond::SnapCircleFirstLinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapCircleFirstLinePoint, "SnapCircleFirstLinePoint"},
    {cond::SnapCircleSecondLinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapCircleSecondLinePoint, "SnapCircleSecondLinePoint"},
    {cond::SnapSplineFirstLinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapSplineFirstLinePoint, "SnapSplineFirstLinePoint"},
    {cond::SnapSplineSecondLinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapSplineSecondLinePoint, "SnapSplineSecondLinePoint"},
    {cond::SnapLineCirclePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapLineCirclePoint, "SnapLineCirclePoint"},
    {cond::SnapCircleCirclePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapCircleCirclePoint, "SnapCircleCirclePoint"},
    {cond::SnapSplineCirclePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapSplineCirclePoint, "SnapSplineCirclePoint"},
    {cond::SnapLineSplinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapLineSplinePoint, "SnapLineSplinePoint"},
    {cond::SnapCircleSplinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapCircleSplinePoint, "SnapCircleSplinePoint"},
    {cond::SnapSplineSplinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapSplineSplinePoint, "SnapSplineSplinePoint"},
    {cond::FirstSegmentPointCircle, RowTest::None, 0, &TForm_Quorvik::clickFirstSegmentPointCircle, "FirstSegmentPointCircle"},
    {cond::SecondSegmentPointCircle, RowTest::None, 0, &TForm_Quorvik::clickSecondSegmentPointCircle, "SecondSegmentPointCircle"},
    {cond::EraseSegment, RowTest::None, 0, &TForm_Quorvik::clickEraseSegment, "EraseSegment"},
    {cond::CopySegment, RowTest::None, 0, &TForm_Quorvik::clickCopySegment, "CopySegment"},
    {cond::SetBasePoint, RowTest::None, 0, &TForm_Quorvik::clickSetBasePoint, "SetBasePoint"},
    {cond::PasteSegment, RowTest::None, 0, &TForm_Quorvik::clickPasteSegment, "PasteSegment"},
    {cond::BreakSegment, RowTest::None, 0, &TForm_Quorvik::clickBreakSegment, "BreakSegment"},
    {cond::BreakSupport, RowTest::None, 0, &TForm_Quorvik::clickBreakSupport, "BreakSupport"},
    {cond::MirrorSegment, RowTest::None, 0, &TForm_Quorvik::clickMirrorSegment, "MirrorSegment"},
    {cond::MirrorWindow, RowTest::None, 0, &TForm_Quorvik::clickMirrorWindow, "MirrorWindow"},
    {cond::MirrorSupport, RowTest::None, 0, &TForm_Quorvik::clickMirrorSupport, "MirrorSupport"},
    {cond::FirstSegmentSpline, RowTest::None, 0, &TForm_Quorvik::clickFirstSegmentSpline, "FirstSegmentSpline"},
    {cond::SecondSegmentSpline, RowTest::None, 0, &TForm_Quorvik::clickSecondSegmentSpline, "SecondSegmentSpline"},
    {cond::ThirdSegmentSpline, RowTest::None, 0, &TForm_Quorvik::clickThirdSegmentSpline, "ThirdSegmentSpline"},
    {cond::WindowOrigin, RowTest::None, 0, &TForm_Quorvik::clickWindowOrigin, "WindowOrigin"},
    {cond::EraseWindow, RowTest::None, 0, &TForm_Quorvik::clickEraseWindow, "EraseWindow"},
    {cond::RoutSemiAutoWindow, RowTest::None, 0, &TForm_Quorvik::clickRoutSemiAutoWindow, "RoutSemiAutoWindow"},
    {cond::ScaleSegment, RowTest::None, 0, &TForm_Quorvik::clickScaleSegment, "ScaleSegment"},
    {cond::ScaleWindow, RowTest::None, 0, &TForm_Quorvik::clickScaleWindow, "ScaleWindow"},
    {cond::CopyWindow, RowTest::None, 0, &TForm_Quorvik::clickCopyWindow, "CopyWindow"},
    {cond::PasteWindow, RowTest::None, 0, &TForm_Quorvik::clickPasteWindow, "PasteWindow"},
    {cond::PasteMerge, RowTest::None, 0, &TForm_Quorvik::clickPasteMerge, "PasteMerge"},
    {cond::ZoomOrigin, RowTest::None, 0, &TForm_Quorvik::clickZoomOrigin, "ZoomOrigin"},
    {cond::ZoomWindow, RowTest::None, 0, &TForm_Quorvik::clickZoomWindow, "ZoomWindow"},
    {cond::RoutProfil, RowTest::None, 0, &TForm_Quorvik::clickRoutProfil, "RoutProfil"},
    {cond::RoutProfilSemiAuto, RowTest::None, 0, &TForm_Quorvik::clickRoutProfilSemiAuto, "RoutProfilSemiAuto"},
    {cond::Point, RowTest::None, 0, &TForm_Quorvik::clickPoint, "Point"},
    {cond::SnapLinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapLinePoint, "SnapLinePoint"},
    {cond::SnapCirclePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapCirclePoint, "SnapCirclePoint"},
    {cond::SnapSplinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapSplinePoint, "SnapSplinePoint"},
    {cond::SnapPointCirclePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapPointCirclePoint, "SnapPointCirclePoint"},
    {cond::SnapPointSplinePoint, RowTest::None, 0, &TForm_Quorvik::clickSnapPointSplinePoint, "SnapPointSplinePoint"},
    {NOCONDITION, RowTest::NoCommand, 0, &TForm_Quorvik::clickIdleTip, "IdleTip"},
    {cond::BreakSegModifyWinchk, RowTest::None, 0, &TForm_Quorvik::clickBreakSegModifyWinchk, "BreakSegModifyWinchk"},
    {cond::ModifyObject, RowTest::None, 0, &TForm_Quorvik::clickModifyObject, "ModifyObject"},
    {cond::EraseRoutObject, RowTest::None, 0, &TForm_Quorvik::clickEraseRoutObject, "EraseRoutObject"},
    {cond::ModifyWindow, RowTest::None, 0, &TForm_Quorvik::clickModifyWindow, "ModifyWindow"},
    {cond::EraseRoutWindow, RowTest::None, 0, &TForm_Quorvik::clickEraseRoutWindow, "EraseRoutWindow"},
    {cond::ProtrudeFocusPoint, RowTest::None, 0, &TForm_Quorvik::clickProtrudeFocusPoint, "ProtrudeFocusPoint"},
    {cond::ProtrudeSegment, RowTest::None, 0, &TForm_Quorvik::clickProtrudeSegment, "ProtrudeSegment"},
    {cond::ProtrudeWindow, RowTest::None, 0, &TForm_Quorvik::clickProtrudeWindow, "ProtrudeWindow"},
    {cond::OffsetAutoFocusPoint, RowTest::None, 0, &TForm_Quorvik::clickOffsetAutoFocusPoint, "OffsetAutoFocusPoint"},
    {cond::OffsetAutoSegment, RowTest::PocketOpBelowZero, 0, &TForm_Quorvik::clickOffsetAutoSegment, "OffsetAutoSegment"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 0, &TForm_Quorvik::clickCircularPocket, "CircularPocket"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 1, &TForm_Quorvik::clickContourPocket, "ContourPocket"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 3, &TForm_Quorvik::clickContourOfRevolution, "ContourOfRevolution"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 4, &TForm_Quorvik::clickFillet, "Fillet"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 5, &TForm_Quorvik::clickEllipse, "Ellipse"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 6, &TForm_Quorvik::clickSquareRectangle, "SquareRectangle"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 7, &TForm_Quorvik::clickLeaderMeasurement, "LeaderMeasurement"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 8, &TForm_Quorvik::clickLeaderReference, "LeaderReference"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 9, &TForm_Quorvik::clickTab, "Tab"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 10, &TForm_Quorvik::clickCalculateArea, "CalculateArea"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 11, &TForm_Quorvik::clickDrillingCycle, "DrillingCycle"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 12, &TForm_Quorvik::clickTappingCycle, "TappingCycle"},
    {cond::OffsetAutoSegment, RowTest::PocketOpIs, 13, &TForm_Quorvik::clickThreadingCycle, "ThreadingCycle"},
    {cond::OffsetAutoSegment, RowTest::BackgroundLoaded, 0, &TForm_Quorvik::clickBackgroundPicture, "BackgroundPicture"},
    {cond::OffsetAutoWindow, RowTest::PocketOpBelowZero, 0, &TForm_Quorvik::clickOffsetAutoWindow, "OffsetAutoWindow"},
    {cond::OffsetAutoWindow, RowTest::PocketOpIs, 2, &TForm_Quorvik::clickZigZagPocketWindow, "ZigZagPocketWindow"},
};
constexpr int ROWCOUNT = sizeof rows / sizeof rows[0];
// Adding or removing a row stops the build until this number is changed too, so the table cannot
// grow or shrink unnoticed.
static_assert(ROWCOUNT == 78, "78 rows before the closing steps");

// Asks one dump file name with the main form's save dialog; a cancelled
// dialog leaves the name as it was.
void askDumpFile(TForm_Quorvik& f, const char* preset, std::string& name) {
  // The preset is only a suggestion. The dialog belongs to the form and is reused for each file,
  // so its name is set anew before every question.
  f.SaveDialog1->FileName = preset;
  if (executeInStateFolder(*f.SaveDialog1)) {
    refocus = 1;
    name = f.SaveDialog1->FileName;
  }
}
}  // namespace

// The table is local to this source file; callers get a pointer to its first row and must take the
// length from clickRowCount.
const ClickRow* clickRows() { return rows; }
int clickRowCount() { return ROWCOUNT; }

// Decides whether one row's block runs. The conditions come from the start of the click, while the
// wizard operation and the picture flag come from the environment passed as now. With
// OffsetAutoSegment true and operation 11, the DrillingCycle row passes, the row for operations
// below zero does not, and the BackgroundPicture row still runs if a picture is loaded.
bool rowRuns(const ClickRow& row, const ClickContext& c, const ClickEnvironment& now) {
  // Answered before the condition is looked at, because the row with this test carries NOCONDITION
  // and has no entry in the condition array.
  if (row.test == RowTest::NoCommand) return !c.commandactive;
  // The range check must come before the array access, since the row's condition is used directly
  // as the index.
  if (row.condition < 0 || row.condition >= CLICKCONDITIONCOUNT || !c.cond[row.condition]) return false;
  switch (row.test) {
    case RowTest::None: return true;
    case RowTest::PocketOpBelowZero: return now.pocketop < 0;
    case RowTest::PocketOpIs: return now.pocketop == row.pocketop;
    case RowTest::BackgroundLoaded: return now.bgbitmaploaded;
    // Already answered at the top of the function; the case is listed so that the switch names
    // each test.
    case RowTest::NoCommand: break;
  }
  return false;
}

// Writes the click state to a file at the start and at the end of a click while tracking is on.
// Both calls share the one clickstate record, and Assign is called after its dumpfile has been set
// to the file meant.
void TForm_Quorvik::clickStateLog(bool atStart, const ClickContext& c) {
  TRACE("TForm_Quorvik::clickStateLog");
  if (!trackon) return;
  if (!atStart) {
    // Only the file name changes here. The conditions are not filled again, so the end record goes
    // out with those entered at the start of the click.
    clickstate.dumpfile = trackendfile;
    executer.Assign(clickstate);
    return;
  }
  // The file names are asked for during the first tracked click only; later clicks reuse them.
  const bool first = dumpfileschosen == 0;
  if (first) {
    // Each ESC file is named and then written at once with all conditions cleared. The pointers
    // lead to the form's own name members, so the chosen names outlast this call.
    for (const auto& [preset, name] : {std::pair<const char*, std::string*>{"ESCbegin.txt", &escbeginfile},
                                       std::pair<const char*, std::string*>{"ESCend.txt", &escendfile}}) {
      askDumpFile(*this, preset, *name);
      for (uint8_t& b : clickstate.conditions) b = 0;
      clickstate.dumpfile = *name;
      executer.Assign(clickstate);
    }
    askDumpFile(*this, "trackbegin.txt", trackbeginfile);
  }
  // Must follow the ESC files, whose loop has set the same array to zero. All 63 entries are
  // written, so nothing is left over from an earlier click.
  for (int i = 0; i < CLICKCONDITIONCOUNT; ++i) clickstate.conditions[i] = c.cond[i] ? 1 : 0;
  clickstate.dumpfile = trackbeginfile;
  executer.Assign(clickstate);
  if (first) {
    // The end file is named after the start record is written but before the click's blocks run,
    // so its name is ready when the end record is due.
    askDumpFile(*this, "trackend.txt", trackendfile);
    SaveDialog1->FileName = "";
    // Set even if some dialogs were cancelled; those names then stay as they were and are not
    // asked for again.
    dumpfileschosen = 1;
  }
}

// Runs one click from start to finish. It takes the conditions into a ClickContext, clears the
// marks of the previous click, logs the start, offers the click to each table row in turn, and
// then closes with the hint, the end log and the repaint. A block can cut this short through its
// outcome.
void TForm_Quorvik::MseDwnClkEventfunc(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::MseDwnClkEventfunc");
  // Continuous drawing: a click with no figure started starts a line.
  if (menuitem("Continuous1")->Tag == 1 && !oriset) drawline = 1;

  ClickContext c;
  c.x = x;
  c.y = y;
  c.env = currentClickEnvironment();
  // Continuous drawing has to set drawline before this point, because the conditions are worked
  // out from the form's flags and then stay fixed for the click.
  c.cond = evaluateClickConditions(*this, c.env);
  // Can be true while no condition holds, when a command flag is set but the click fits none of
  // its steps. The closing hint depends on that difference.
  c.commandactive = commandIsActive(*this, c.cond);
  c.stepfound = anyConditionHolds(c.cond);
  // Copied before the member is cleared below; the blocks can learn from the context how the click
  // was entered, but no longer from the form.
  c.inputtransenter = inputtransenter;

  // What one click did is known only after it: the repeat marks start clear.
  lastpasteseg = lastpastewin = lastrotate = lastprotrudeseg = lastprotrudewin = 0;
  // Cleared before the rows run, so a value found here afterwards was set during this click and
  // not by an earlier one.
  clickpointx = -1;
  inputtransenter = 0;

  // Logged before the first block runs, so the start record shows the state the blocks are about
  // to change.
  clickStateLog(true, c);

  for (const ClickRow& row : rows) {
    // The environment is read again for every row, not taken from c.env. If a block changes the
    // wizard operation or the picture flag, the rows after it are tested against the new value,
    // while the conditions stay as they were.
    if (!rowRuns(row, c, currentClickEnvironment())) continue;
    // The context is passed by reference and not as const, so what one block writes into it is
    // seen by later blocks and by the closing steps.
    const BlockOutcome outcome = (this->*row.block)(c);
    // Leaves at once: the remaining rows, the end record, the hint and the repaint are all
    // skipped.
    if (outcome == BlockOutcome::EndClickSilently) return;
    // Also skips the remaining rows, the hint and the repaint, but still writes the end record so
    // that the start record has its partner. Any other outcome goes on to the next row.
    if (outcome == BlockOutcome::EndClick) {
      clickStateLog(false, c);
      return;
    }
  }

  // The closing steps of every click.
  if (c.commandactive && !c.stepfound) {
    // The beeps sound on every missed click, but the message box appears only while
    // hintnothingselected is 0, so it does not come up again until that flag is cleared.
    for (int i = 0; i < 3; ++i) ui().Beep();
    if (!hintnothingselected) {
      ui().MessageBox(MessageTable[537], MessageTable[538], MB_OK);
      hintnothingselected = 1;
    }
  }
  clickStateLog(false, c);
  // Uses the position in the context, so the refresh follows any change a block made to c.x or
  // c.y.
  MseMovedfunc(c.x, c.y);
  // The flag is raised just around this one update and lowered straight after, so later repaints
  // do not inherit the full redraw.
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
}

// Reached through the NoCommand row, so it runs only when no command was active at the start of
// the click. It changes nothing but the tip text and returns Done, which lets the closing steps
// follow.
BlockOutcome TForm_Quorvik::clickIdleTip(ClickContext&) {
  TRACE("TForm_Quorvik::clickIdleTip");
  StaticText4->SetCaption(MessageTable[91]);
  return BlockOutcome::Done;
}
