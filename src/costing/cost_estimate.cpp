// Communicate > Compute Cost: the price of the blank, the taps, the smoothing
// and the machine time; and the Machine > Material Selection command.
#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "costing/design_select.h"
#include "costing/machining_time.h"
#include "costing/material_globals.h"
#include "gcode/millscript.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"
#include "platform/ui.h"

namespace {
enum : int { TxtTotalCost = 466, TxtMachiningTime = 494 };
}

void TForm_Quorvik::bindCostingCommands() {
  TRACE("TForm_Quorvik::bindCostingCommands");
  menuitem("MaterialSelection1")->OnClick = guarded([this] { MaterialSelect(); });
  menuitem("ComputeCost1")->OnClick = guarded([this] { ComputeCost1Click(); });
}

void TForm_Quorvik::MaterialSelect() {
  TRACE("TForm_Quorvik::MaterialSelect");
  if (!Form_DesignSelect) return;
  // The dialog's controls are rebuilt from the material state at each show.
  Form_DesignSelect->FormShow();
  Form_DesignSelect->SetContentEnabled(true);
  Form_DesignSelect->Show();
  Form_DesignSelect->BringToFront();
  // The main form stays disabled while the dialog is up; the dialog's giveBackToMain enables it
  // again on Done or on closing.
  SetContentEnabled(false);
}

void TForm_Quorvik::ComputeCost1Click() {
  TRACE("TForm_Quorvik::ComputeCost1Click");
  // The estimate reads size, thickness, kind and colour of the blank from this snapshot, so it has
  // to be filled before ComputeCostfunc runs.
  costsnapshot.workwidth = workareawidth;
  costsnapshot.workheight = workareaheight;
  costsnapshot.thickness = matthick;
  costsnapshot.materialkind = matkind;
  costsnapshot.colour = matcolour;
  const long double price = ComputeCostfunc(routs, tracecnt, smoothedges);
  ui().MessageBox(FloatToStrF(static_cast<double>(price), 5, 2) + "$", MessageTable[TxtTotalCost], MB_OK);
  refocus = 1;
  if (!traceoff) {
    ui().ShowMessage(MessageTable[TxtMachiningTime] + FloatToStrF(machiningtime, 6, 2) + "sec");
    refocus = 1;
  }
}

long double TForm_Quorvik::ComputeCostfunc(const CadObject* routlist, int32_t count, byte smoothing) {
  TRACE("TForm_Quorvik::ComputeCostfunc");
  const double* d = materialcosts;
  const CostSnapshot& s = costsnapshot;
  // The work area is held in the program's unit and the prices work per square centimetre: a 10 in
  // side becomes 25.4 cm. The thickness is in cm already.
  const double unit = conv.metric ? 1.0 : 2.54;
  const double area = s.workwidth * unit * (s.workheight * unit);
  const double t = s.thickness;
  long double material = 0.0L;
  switch (s.materialkind) {
    case 1: {
      // Purple (4) has a factor of its own, white (12) costs the plain price, and other colours
      // share d[7]. The thickness term is 1 for the 0.3 cm sheet, so a 1.2 cm sheet costs four
      // times as much.
      const double factor = s.colour == 4 ? d[8] : s.colour == 12 ? 1.0 : d[7];
      material = area * d[0] * (t * 10.0 / 3.0) * factor;
      break;
    }
    // Here the thickness term is 1 at 0.16 cm, for wood at 1.11 cm: the thinnest sheet on offer is
    // the base price.
    case 2: material = area * d[1] * (t * 6.25); break;
    case 3: material = area * d[2] * (t * 0.9009009009); break;
    case 5: material = d[1] * 4 * area * (t * 6.25); break;
    default: break;
  }
  count = std::clamp<int32_t>(count, 0, MAXOBJECTS);
  // Without routs the blank alone is charged, even with smoothing on, and the time is zeroed so
  // that no earlier estimate shows.
  if (!routlist || count == 0) {
    machiningtime = 0.0;
    return material;
  }

  // Taps: each drilled point is charged by the group of its tap number.
  int32_t taps[3] = {0, 0, 0};
  for (int32_t i = 0; i < count; ++i) {
    if (routlist[i].kind != KindPoint) continue;
    // Numbers outside 1 to 18 belong to no group and cost nothing.
    const int32_t n = routlist[i].attrnum;
    if ((n >= 1 && n <= 4) || (n >= 11 && n <= 13)) ++taps[0];
    else if ((n >= 5 && n <= 7) || (n >= 14 && n <= 16)) ++taps[1];
    else if ((n >= 8 && n <= 10) || n == 17 || n == 18) ++taps[2];
  }
  const long double tapcharge = d[4] * taps[0] + d[5] * taps[1] + d[6] * taps[2];

  // The single-cut depth follows the material, and stays so after the
  // estimate while milling's setting is linked to it.
  const double singlecut =
      materialSingleCut(matkind, depthofsinglecut, plasticsinglecut, aluminumsinglecut, woodsinglecut, othersinglecut);
  if (depthofsinglecutlinked && depthofsinglecut != singlecut) depthofsinglecut = singlecut;
  MachiningTimeInput in;
  in.materialkind = matkind;
  in.singlecut = singlecut;
  in.holdmaxdistance = holdzmaxdistance;
  const float seconds = machiningSeconds(routlist, count, in);
  machiningtime = seconds;
  const float timecharge = seconds * static_cast<float>(d[3]);
  double smoothingcharge = 0.0;
  if (smoothing) {
    smoothingcharge = d[9];
    // A base charge plus a thousandth of it per second: with d[9] at 2 and 600 s this gives 2 +
    // 1.2 = 3.2.
    if (d[9] > 0.000001) smoothingcharge = d[9] + 0.001 * d[9] * seconds;
  }
  return material + smoothingcharge + tapcharge + timecharge;
}
