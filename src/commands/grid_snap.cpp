// The grid (shown or hidden, and its step) and the nine snap choices, from
// the Option menu and from the option panel's check boxes.
#include "commands/grid_snap.h"

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"

namespace {
// Ascending order matters, since nextGridStep moves by position and gridCaptionEntry adds that
// position to a message base. Seven steps exactly fill entries 417 to 423 and 424 to 430, and 431
// captions a hidden grid, so an eighth step would run into entries already used.
constexpr int32_t GRIDSTEPS[7] = {1, 2, 5, 10, 20, 25, 50};

// fullredraw is raised for this one call only, so callers finish changing the grid state before
// they come here.
void repaint(TForm_Quorvik* f) {
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
}

// The snaps in the order of the option panel's boxes.
struct SnapRow {
  const char* item;
  byte TForm_Quorvik::*flag;
  byte TForm_Quorvik::*saved;  // nullptr for an exclusive snap
};
// A row's position is its identity: the click handlers below pass 0 to 8 as literals, and
// UpdateProperties lists its flags in the same order.
const SnapRow SNAPS[9] = {
    {"Nearest1", &TForm_Quorvik::snapnearest, nullptr},
    {"Center1", &TForm_Quorvik::snapcenter, &TForm_Quorvik::snapcentersaved},
    {"Grid2", &TForm_Quorvik::snapgrid, nullptr},
    {"MidPoint1", &TForm_Quorvik::snapmidpoint, &TForm_Quorvik::snapmidpointsaved},
    {"EndPoint1", &TForm_Quorvik::snapendpoint, &TForm_Quorvik::snapendpointsaved},
    {"Vertex1", &TForm_Quorvik::snapvertex, &TForm_Quorvik::snapvertexsaved},
    {"Tangent1", &TForm_Quorvik::snaptangent, &TForm_Quorvik::snaptangentsaved},
    {"Point2", &TForm_Quorvik::snappoint, &TForm_Quorvik::snappointsaved},
    {"Intersection1", &TForm_Quorvik::snapintersection, nullptr},
};
}  // namespace

int32_t nextGridStep(int32_t step, bool bigger) {
  // Step 20 sits at position 4, so bigger gives 25 and smaller gives 10.
  for (int i = 0; i < 7; ++i)
    if (GRIDSTEPS[i] == step) return GRIDSTEPS[bigger ? (i < 6 ? i + 1 : 6) : (i > 0 ? i - 1 : 0)];
  return step;
}

// Step 10 sits at position 3 and gives 420 in metric, 427 otherwise.
int gridCaptionEntry(int32_t step, bool metric) {
  for (int i = 0; i < 7; ++i)
    if (GRIDSTEPS[i] == step) return (metric ? 417 : 424) + i;
  return -1;
}

void captionGridItem(TForm_Quorvik* f) {
  const int entry = gridCaptionEntry(f->gridstep, conv.metric != 0);
  if (entry >= 0) f->menuitem("Grid1")->SetCaption(MessageTable[entry]);
}

void toggleSnap(TForm_Quorvik* f, int i) {
  TRACE("TForm_Quorvik::toggleSnap");
  const SnapRow& row = SNAPS[i];
  TMenuItem* item = f->menuitem(row.item);
  // The check mark, not the flag, decides the direction, so code that changes one must change the
  // other.
  const bool on = !item->Checked();
  if (row.saved) {
    item->SetChecked(on);
    f->*row.flag = on;
    f->*row.saved = !on;
    return;
  }
  if (on) {
    // With Center and Vertex on, a click on Nearest saves both as 1 and clears them; a second
    // click on Nearest brings both back.
    for (const SnapRow& r : SNAPS) {
      if (r.saved) {
        // The copy has to come before the clear, or the saved value would be 0.
        f->*r.saved = f->*r.flag;
        f->*r.flag = 0;
        f->menuitem(r.item)->SetChecked(false);
      } else if (&r != &row) {
        // Another exclusive snap is cleared without a copy, so it is not given back later.
        f->*r.flag = 0;
        f->menuitem(r.item)->SetChecked(false);
      }
    }
    item->SetChecked(true);
    f->*row.flag = 1;
  } else {
    item->SetChecked(false);
    f->*row.flag = 0;
    for (const SnapRow& r : SNAPS) {
      if (!r.saved) continue;
      // The OR keeps an object snap that was switched on while the exclusive one was active: its
      // saved value is 0 by then, but its flag is 1.
      f->*r.flag = (f->*r.saved || f->*r.flag) ? 1 : 0;
      if (f->*r.flag) f->menuitem(r.item)->SetChecked(true);
    }
  }
}

void TForm_Quorvik::Grid1Click() {
  TRACE("TForm_Quorvik::Grid1Click");
  TMenuItem* item = menuitem("Grid1");
  if (gridon) {
    item->SetChecked(false);
    gridon = 0;
    drawobject.Grid(gridstep, 0);
    // gridstep is left alone, so showing the grid again resumes the same step and captionGridItem
    // replaces this text.
    item->SetCaption(MessageTable[431]);
  } else {
    item->SetChecked(true);
    gridon = 1;
    drawobject.Grid(gridstep, 1);
    captionGridItem(this);
  }
  repaint(this);
}

namespace {
void stepGrid(TForm_Quorvik* f, bool bigger) {
  if (f->gridon) {
    f->gridon = 0;
    // The old grid is taken off with the old step, so this call must come before gridstep changes.
    drawobject.Grid(f->gridstep, 0);
    f->gridstep = nextGridStep(f->gridstep, bigger);
    f->gridon = 1;
    drawobject.Grid(f->gridstep, 1);
    captionGridItem(f);
  }
  // With the grid hidden the step stays as it was, and just the repaint runs.
  repaint(f);
}
}  // namespace

void TForm_Quorvik::GridBiggerClick() {
  TRACE("TForm_Quorvik::GridBiggerClick");
  stepGrid(this, true);
}

void TForm_Quorvik::GridSmallerClick() {
  TRACE("TForm_Quorvik::GridSmallerClick");
  stepGrid(this, false);
}

void TForm_Quorvik::SnapNearestClickEvent() { TRACE("TForm_Quorvik::SnapNearestClickEvent"); toggleSnap(this, 0); }
void TForm_Quorvik::SnapCenterClickEvent() { TRACE("TForm_Quorvik::SnapCenterClickEvent"); toggleSnap(this, 1); }
void TForm_Quorvik::SnapGridClickEvent() { TRACE("TForm_Quorvik::SnapGridClickEvent"); toggleSnap(this, 2); }
void TForm_Quorvik::SnapMidPointClickEvent() { TRACE("TForm_Quorvik::SnapMidPointClickEvent"); toggleSnap(this, 3); }
void TForm_Quorvik::SnapEndPointClickEvent() { TRACE("TForm_Quorvik::SnapEndPointClickEvent"); toggleSnap(this, 4); }
void TForm_Quorvik::SnapVertexClickEvent() { TRACE("TForm_Quorvik::SnapVertexClickEvent"); toggleSnap(this, 5); }
void TForm_Quorvik::Tangent1Click() { TRACE("TForm_Quorvik::Tangent1Click"); toggleSnap(this, 6); }
void TForm_Quorvik::SnapPointClickEvent() { TRACE("TForm_Quorvik::SnapPointClickEvent"); toggleSnap(this, 7); }
void TForm_Quorvik::Intersection1Click() { TRACE("TForm_Quorvik::Intersection1Click"); toggleSnap(this, 8); }

// Snapping on and off is the key dispatcher's F3.
void TForm_Quorvik::SnapMenuOnClickEvent() {
  TRACE("TForm_Quorvik::SnapMenuOnClickEvent");
  EscKeyPressfunc(114);
}

void TForm_Quorvik::PropertiesF71Click() {
  TRACE("TForm_Quorvik::PropertiesF71Click");
  if (propertiesvisible) {
    propertiesvisible = 0;
    Panel1->Hide();
  } else {
    Panel1->Show();
    propertiesvisible = 1;
  }
}
