// Connects the view, grid, snap, unit and Machine menu commands, the wheel,
// the scroll bars and the option panel's snap boxes (at construction).
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "commands/grid_snap.h"
#include "platform/errors.h"
#include "platform/guarded.h"
#include "platform/ui.h"

// Connects each command by the name of its menu item, so the items, the paint box and the scroll
// bars must exist before this runs. The lambdas keep a plain pointer to the form and must not be
// called after it is gone.
void TForm_Quorvik::bindViewCommands() {
  TRACE("TForm_Quorvik::bindViewCommands");
  // Exceptions never cross the event loop: each handler shows its own.
  menuitem("x151")->OnClick = guarded([this] { Factor1Click(); });
  menuitem("Window2")->OnClick = guarded([this] { Window2Click(); });
  menuitem("Extent1")->OnClick = guarded([this] { ZoomExtentClick(); });
  menuitem("Unzoom1")->OnClick = guarded([this] { Unzoom1Click(); });
  menuitem("Reset1")->OnClick = guarded([this] { Reset1Click(); });

  menuitem("Grid1")->OnClick = guarded([this] { Grid1Click(); });
  menuitem("GridIncrease")->OnClick = guarded([this] { GridBiggerClick(); });
  // Items are looked up by string at run time: the compiler does not check the spelling, which has
  // to match the menu item's own name as it stands.
  menuitem("GrigSmaller")->OnClick = guarded([this] { GridSmallerClick(); });
  menuitem("Nearest1")->OnClick = guarded([this] { SnapNearestClickEvent(); });
  menuitem("Center1")->OnClick = guarded([this] { SnapCenterClickEvent(); });
  menuitem("Grid2")->OnClick = guarded([this] { SnapGridClickEvent(); });
  menuitem("MidPoint1")->OnClick = guarded([this] { SnapMidPointClickEvent(); });
  menuitem("EndPoint1")->OnClick = guarded([this] { SnapEndPointClickEvent(); });
  menuitem("Vertex1")->OnClick = guarded([this] { SnapVertexClickEvent(); });
  menuitem("Tangent1")->OnClick = guarded([this] { Tangent1Click(); });
  menuitem("Point2")->OnClick = guarded([this] { SnapPointClickEvent(); });
  menuitem("Intersection1")->OnClick = guarded([this] { Intersection1Click(); });
  menuitem("SnapMenu")->OnClick = guarded([this] { SnapMenuOnClickEvent(); });
  menuitem("PropertiesF71")->OnClick = guarded([this] { PropertiesF71Click(); });

  // A panel box clicked by the user differs from its flag until the toggle
  // has run; when the timer brings a box in line with its flag, they agree
  // and nothing more happens.
  for (int i = 0; i < 9; ++i) {
    // The index ties three things together: the box, its flag in the table and the snap that
    // toggleSnap switches. Index 2, for example, is the third box, snapgrid and toggleSnap(this,
    // 2), so a change of order has to be made in all three.
    TCheckBox* box = snapCheckBox(i);
    const byte* flags[9] = {&snapnearest, &snapcenter,  &snapgrid,  &snapmidpoint,    &snapendpoint,
                            &snapvertex,  &snaptangent, &snappoint, &snapintersection};
    // The handler takes a copy of this one pointer, because the flags table is local to the loop
    // pass and is gone by the time a box is clicked.
    const byte* flag = flags[i];
    box->OnClick = guarded([this, box, flag, i] {
      if (box->Checked() == (*flag != 0)) return;
      toggleSnap(this, i);
      refocus = 1;
    });
  }

  menuitem("Metric1")->OnClick = guarded([this] { UnitMetricClickEvent(); });
  menuitem("Imperial1")->OnClick = guarded([this] { UnitImperialClickEvent(); });

  menuitem("Work12x16")->OnClick = guarded([this] { Work12x16Click(); });
  menuitem("Work24x32")->OnClick = guarded([this] { Work24x32Click(); });
  menuitem("WorkCustom2")->OnClick = guarded([this] { WorkCustom2Click(); });
  menuitem("BiteDremel181")->OnClick = guarded([this] { BiteDremel181Click(); });
  menuitem("DrillDiameter04763cm1")->OnClick = guarded([this] { DrillDiameter04763cm1Click(); });
  menuitem("DrillCustom1")->OnClick = guarded([this] { DrillCustom1Click(); });
  menuitem("DepthofCut500cm1")->OnClick = guarded([this] { DepthofCut500cm1Click(); });
  menuitem("DepthofCut1")->OnClick = guarded([this] { DepthofCut1Click(); });
  menuitem("SmoothEdges1")->OnClick = guarded([this] { SmoothEdges1Click(); });
  menuitem("Machine1")->OnClick = guarded([this] { MachineMenuClicked(); });

  // The position in this table is the tap number, with "none" at 0, and the loop below builds the
  // item name from the same number.
  void (TForm_Quorvik::*taps[19])() = {
      &TForm_Quorvik::none1Click,  &TForm_Quorvik::Tap11Click,  &TForm_Quorvik::Tap21Click,
      &TForm_Quorvik::Tap31Click,  &TForm_Quorvik::Tap41Click,  &TForm_Quorvik::Tap51Click,
      &TForm_Quorvik::Tap61Click,  &TForm_Quorvik::Tap71Click,  &TForm_Quorvik::Tap81Click,
      &TForm_Quorvik::Tap91Click,  &TForm_Quorvik::Tap101Click, &TForm_Quorvik::Tap111Click,
      &TForm_Quorvik::Tap121Click, &TForm_Quorvik::Tap131Click, &TForm_Quorvik::Tap141Click,
      &TForm_Quorvik::Tap151Click, &TForm_Quorvik::Tap161Click, &TForm_Quorvik::Tap171Click,
      &TForm_Quorvik::Tap181Click};
  for (int i = 0; i < 19; ++i) {
    // The item name is the number followed by a fixed 1: i = 1 gives Tap11, i = 18 gives Tap181.
    const std::string name = i == 0 ? "none1" : "Tap" + std::to_string(i) + "1";
    auto handler = taps[i];
    menuitem(name)->OnClick = guarded([this, handler] { (this->*handler)(); });
  }

  // The wheel scrolls vertically only; the bars and the wheel leave the
  // drawing to the timer.
  PaintBox1->OnMouseWheel = guarded([this](TShiftState, int delta, int, int) {
    // Only the sign of delta counts, not its size, and a delta of 0 scrolls nothing.
    if (delta < 0) MseWheelDown();
    else if (delta > 0) MseWheelUp();
  });
  // Code that sets a bar's position can raise these events too, so it updates scrollx and scrolly
  // first, as varinitnewcadproject does.
  ScrollBar1->OnChange = guarded([this] { HoriScroll(); });
  ScrollBar2->OnChange = guarded([this] { VertScroll(); });
  // Assigning OnResize replaces the handler already there, so that one is kept and called first;
  // it may be empty, hence the test.
  auto resized = PaintBox1->OnResize;
  PaintBox1->OnResize = [this, resized] {
    if (resized) resized();
    OnResizeEvent();
  };
}
