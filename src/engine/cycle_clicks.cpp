// The lathe cycles of the pocket wizard: each click on a contact point lays
// one whole drilling, tapping or threading cycle there, every element drawn,
// stored and routed at once, in machining order.
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/point_resolution.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "toolpath/cycles.h"
#include "toolpath/pocket_form.h"
#include "toolpath/routing.h"

namespace {

// Turns the wizard's centimetres into whole machine units, the unit the cycle generators are
// given.
int32_t mu(double cm) { return roundhalf(cm * conv.cmtomach); }

void refuseKeptOut(const char* what) {
  for (int i = 0; i < 3; ++i) ui().Beep();
  ui().ShowMessage(std::string("Before making a ") + what +
                   ",\nyou must un-select 'Keep Out of Routing'.\nGo to the menu |Option|->|Keep out of "
                   "Routing|\nthen click to un-select.");
}

// Yes (and anything but No) cuts from right to left.
int32_t askDirection(const char* what, const char* caption) {
  const std::string w = what;
  const int answer = ui().MessageBox("Yes : " + w + " will be from Right to Left <<---\nNo  : " + w +
                                         " will be from Left to Right --->>",
                                     caption, MB_YESNO);
  // Only an explicit No gives 1, so a box closed in some other way counts as right to left.
  return answer == IDNO ? 1 : -1;
}

// Appends the run in its order, red, each element its own rout element.
// The whole run is checked against both stores first, so a refused cycle
// adds nothing.
void appendRun(TForm_Quorvik& f, const cycles::CycleRun& run) {
  // A run that carries an error is reported here and dropped before the stores, the pen or the
  // undo ring are touched.
  if (!run.error.empty()) {
    ui().Beep();
    ui().ShowMessage(run.error);
    return;
  }
  const auto n = static_cast<int32_t>(run.elements.size());
  // n is the full element count, and each element needs one place in both stores. Checking inside
  // the loop instead could leave half a cycle behind.
  if (!engine::roomForObjects(f, n) || !engine::roomForRouts(f, n)) return;
  engine::drawingPen(f);
  for (const CadObject& o : run.elements) appendRoutedObject(o, true, false);
  // One push covers the whole run, so the cycle is one step in the undo ring, however many
  // elements it has.
  engine::pushUndo();
}

// Fills everything but the direction s, which each caller sets from the user's answer before
// generating.
cycles::CycleFrame frame(TForm_Quorvik& f, const ClickContext& c) {
  const engine::MachinePoint p = engine::wizardPoint(f, c);
  cycles::CycleFrame fr;
  fr.px = p.x, fr.py = p.y;
  // The contact point is passed as a span of zero height. Such a span cannot reach across the
  // axis, so the result is -1 or 1 and not 0, even for a point on the axis itself.
  fr.toaxis = engine::towardTurningAxis(f, p.y, p.y);
  fr.drilldiameter = f.drilldiameter;
  fr.depthofcut = f.depthofcut;
  return fr;
}

}  // namespace

BlockOutcome TForm_Quorvik::clickDrillingCycle(ClickContext& c) {
  TRACE("TForm_Quorvik::clickDrillingCycle");
  // Refused before any question is asked, because a cycle's elements are routed as they are added,
  // which Keep Out rules out.
  if (keepout) {
    refuseKeptOut("drilling cycle");
    return BlockOutcome::Done;
  }
  cycles::CycleFrame fr = frame(*this, c);
  const TForm_Pocket& w = *Form_Pocket;
  cycles::DrillParams p;
  p.A = mu(w.drilldepth), p.B = mu(w.drillabove), p.C = mu(w.drillpeck1), p.D = mu(w.drillpeck2);
  p.E = mu(w.drillpeck3), p.F = mu(w.drillpeckn), p.G = mu(w.drillrapidclear), p.H = mu(w.drillretract);
  // The dwell is scaled by a million and rounded, so 0.5 becomes 500000. It is not a length and
  // does not go through mu.
  p.W = roundhalf(w.drilldwell * 1000000);
  fr.s = askDirection("Drilling Cycle", "Select the Drilling Cycle Direction !");
  appendRun(*this, cycles::drilling(fr, p));
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickTappingCycle(ClickContext& c) {
  TRACE("TForm_Quorvik::clickTappingCycle");
  if (keepout) {
    refuseKeptOut("tapping operation");
    return BlockOutcome::Done;
  }
  cycles::CycleFrame fr = frame(*this, c);
  const TForm_Pocket& w = *Form_Pocket;
  const int32_t A = mu(w.tapdepth), B = mu(w.tapabove);
  fr.s = askDirection("Tapping Operation", "Select the Tapping Cycle Direction !");
  cycles::CycleRun run;
  // The depth and pitch are checked before turnCount works with them. If there is a problem, the
  // run holds just the message and no elements, and appendRun shows it.
  run.error = cycles::threadCodeProblem(w.tapdepth, w.tappitch);
  if (run.error.empty()) run = cycles::tapping(fr, A, B, cycles::turnCount(w.tapdepth, w.tappitch));
  appendRun(*this, run);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickThreadingCycle(ClickContext& c) {
  TRACE("TForm_Quorvik::clickThreadingCycle");
  if (keepout) {
    refuseKeptOut("threading operation");
    return BlockOutcome::Done;
  }
  cycles::CycleFrame fr = frame(*this, c);
  const TForm_Pocket& w = *Form_Pocket;
  const int32_t Z = mu(w.threadlength), I = mu(w.threadxabove), K = mu(w.threaddepth),
                R = mu(w.depthroughcontrev);
  fr.s = askDirection("Threading Operation", "Select the Threading Cycle Direction !");
  cycles::CycleRun run;
  run.error = cycles::threadCodeProblem(w.threadlength, w.threadpitch);
  // The assignment replaces the whole run, its error included, so a message set by the generator
  // also reaches appendRun.
  if (run.error.empty()) run = cycles::threading(fr, Z, I, K, R, cycles::turnCount(w.threadlength, w.threadpitch));
  appendRun(*this, run);
  return BlockOutcome::Done;
}
