#pragma once
// The lathe cycles of the pocket wizard: drilling (pecks with retracts and
// dwells), tapping and threading. Each is a run of Point and Line elements
// along the drawing's x axis, computed here without touching the store; the
// click block appends the run as routed objects in this order.
#include <cstdint>
#include <string>
#include <vector>

#include "app/cadobject.h"

namespace cycles {

// The drilling parameters in machine units (dwell in microseconds).
struct DrillParams {
  int32_t A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, W = 0, G = 0, H = 0;
};

// What every element shares: the direction (-1 right to left, +1 left to
// right), the tool diameter and the depth of cut.
struct CycleFrame {
  int32_t px = 0, py = 0;
  int32_t s = -1;
  // Which way the turning axis lies from the contact point in the drawing's
  // y: -1 toward smaller y, +1 toward greater y. A thread is cut toward it
  // and the tool waits and returns on the side away from it.
  int32_t toaxis = -1;
  double drilldiameter = 0.3175;
  double depthofcut = 0.4;
};

// A run of elements, or the reason none can be made (`error` not empty).
struct CycleRun {
  std::vector<CadObject> elements;
  std::string error;
};

// The diameter of the points and approach moves, cm.
constexpr double APPROACHDIAMETER = 0.05;
// A dwell travels in a point's attribute as whole microseconds in this range.
constexpr int32_t DWELLMIN = 10000, DWELLMAX = 999999999;
// Thread codes: the spindle turn count over a cut rides on 1000000000.
constexpr int32_t THREADBIAS = 1000000000;

CycleRun drilling(const CycleFrame& f, const DrillParams& p);

// T: the spindle turn over the cut length, in minutes of arc (turns x 21600).
// lengthcm > 0, pitchmm the thread pitch in millimetres.
int64_t turnCount(double lengthcm, double pitchmm);
// Why a turn count cannot be coded (empty when it can: 1 <= T < 1000000000).
std::string threadCodeProblem(double lengthcm, double pitchmm);

// A, B in machine units; T from turnCount.
CycleRun tapping(const CycleFrame& f, int32_t A, int32_t B, int64_t T);
// Z, I, K, R in machine units; T from turnCount.
CycleRun threading(const CycleFrame& f, int32_t Z, int32_t I, int32_t K, int32_t R, int64_t T);

}  // namespace cycles
