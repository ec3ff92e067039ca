// Machine > Thread Hole: the tap that new objects carry (in laser mode the
// same items pick the laser power step).
#include <cmath>
#include <string>

#include "commands/taps.h"

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "costing/material_globals.h"
#include "platform/ui.h"

namespace {
// The index is the tap number, with 0 for none. The order has to match the numbers that the click
// handlers pass, or the wrong item gets the check mark.
const char* const TAPITEMS[19] = {"none1",  "Tap11",  "Tap21",  "Tap31",  "Tap41",  "Tap51",  "Tap61",
                                  "Tap71",  "Tap81",  "Tap91",  "Tap101", "Tap111", "Tap121", "Tap131",
                                  "Tap141", "Tap151", "Tap161", "Tap171", "Tap181"};

// The small taps cannot be cut with the larger tool.
bool needsSmallTool(int tap) { return (tap >= 1 && tap <= 4) || tap == 11 || tap == 12; }

// One pass over the whole table leaves exactly one item checked: tap 5 checks Tap51 and clears the
// other eighteen.
void selectTap(TForm_Quorvik* f, int tap) {
  f->tapnumber = tap;
  for (int i = 0; i < 19; ++i) f->menuitem(TAPITEMS[i])->SetChecked(i == tap);
}
}  // namespace

// A number outside the table is ignored. A refused tap changes neither tapnumber nor the check
// marks, so the former choice stays.
void chooseTap(TForm_Quorvik* f, int tap) {
  TRACE("TForm_Quorvik::chooseTap");
  if (tap < 0 || tap > 18) return;
  // No tap is accepted with any tool and material, so it skips both tests.
  if (tap == 0) {
    selectTap(f, 0);
    return;
  }
  bool refused = false;
  // The diameter is in cm and is compared with a margin: 0.4763 counts as the larger tool, while
  // 0.3175 is about 0.159 away and passes.
  if (needsSmallTool(tap) && std::fabs(f->drilldiameter - 0.47625) < 0.01) {
    ui().ShowMessage(MessageTable[492]);
    refocus = 1;
    refused = true;
  }
  // This material refuses all taps from 1 to 18. The test runs even after a tool refusal, so both
  // messages can appear in turn.
  if (matkind == 3) {
    ui().ShowMessage(MessageTable[474]);
    refocus = 1;
    refused = true;
  }
  if (!refused) selectTap(f, tap);
}

// Each handler passes the index of its item in TAPITEMS, which is the item's number without the
// last digit: Tap101 gives 10.
void TForm_Quorvik::none1Click() { TRACE("TForm_Quorvik::none1Click"); chooseTap(this, 0); }
void TForm_Quorvik::Tap11Click() { TRACE("TForm_Quorvik::Tap11Click"); chooseTap(this, 1); }
void TForm_Quorvik::Tap21Click() { TRACE("TForm_Quorvik::Tap21Click"); chooseTap(this, 2); }
void TForm_Quorvik::Tap31Click() { TRACE("TForm_Quorvik::Tap31Click"); chooseTap(this, 3); }
void TForm_Quorvik::Tap41Click() { TRACE("TForm_Quorvik::Tap41Click"); chooseTap(this, 4); }
void TForm_Quorvik::Tap51Click() { TRACE("TForm_Quorvik::Tap51Click"); chooseTap(this, 5); }
void TForm_Quorvik::Tap61Click() { TRACE("TForm_Quorvik::Tap61Click"); chooseTap(this, 6); }
void TForm_Quorvik::Tap71Click() { TRACE("TForm_Quorvik::Tap71Click"); chooseTap(this, 7); }
void TForm_Quorvik::Tap81Click() { TRACE("TForm_Quorvik::Tap81Click"); chooseTap(this, 8); }
void TForm_Quorvik::Tap91Click() { TRACE("TForm_Quorvik::Tap91Click"); chooseTap(this, 9); }
void TForm_Quorvik::Tap101Click() { TRACE("TForm_Quorvik::Tap101Click"); chooseTap(this, 10); }
void TForm_Quorvik::Tap111Click() { TRACE("TForm_Quorvik::Tap111Click"); chooseTap(this, 11); }
void TForm_Quorvik::Tap121Click() { TRACE("TForm_Quorvik::Tap121Click"); chooseTap(this, 12); }
void TForm_Quorvik::Tap131Click() { TRACE("TForm_Quorvik::Tap131Click"); chooseTap(this, 13); }
void TForm_Quorvik::Tap141Click() { TRACE("TForm_Quorvik::Tap141Click"); chooseTap(this, 14); }
void TForm_Quorvik::Tap151Click() { TRACE("TForm_Quorvik::Tap151Click"); chooseTap(this, 15); }
void TForm_Quorvik::Tap161Click() { TRACE("TForm_Quorvik::Tap161Click"); chooseTap(this, 16); }
void TForm_Quorvik::Tap171Click() { TRACE("TForm_Quorvik::Tap171Click"); chooseTap(this, 17); }
void TForm_Quorvik::Tap181Click() { TRACE("TForm_Quorvik::Tap181Click"); chooseTap(this, 18); }
