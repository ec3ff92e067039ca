// Connects the view, grid, snap, unit and Machine menu commands, the wheel,
// the scroll bars and the option panel's snap boxes (at construction).
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "commands/grid_snap.h"

void TForm_Quorvik::bindViewCommands() {
  TRACE("TForm_Quorvik::bindViewCommands");
  menuitem("x151")->OnClick = [this] { Factor1Click(); };
  menuitem("Window2")->OnClick = [this] { Window2Click(); };
  menuitem("Extent1")->OnClick = [this] { ZoomExtentClick(); };
  menuitem("Unzoom1")->OnClick = [this] { Unzoom1Click(); };
  menuitem("Reset1")->OnClick = [this] { Reset1Click(); };

  menuitem("Grid1")->OnClick = [this] { Grid1Click(); };
  menuitem("GridIncrease")->OnClick = [this] { GridBiggerClick(); };
  menuitem("GrigSmaller")->OnClick = [this] { GridSmallerClick(); };
  menuitem("Nearest1")->OnClick = [this] { SnapNearestClickEvent(); };
  menuitem("Center1")->OnClick = [this] { SnapCenterClickEvent(); };
  menuitem("Grid2")->OnClick = [this] { SnapGridClickEvent(); };
  menuitem("MidPoint1")->OnClick = [this] { SnapMidPointClickEvent(); };
  menuitem("EndPoint1")->OnClick = [this] { SnapEndPointClickEvent(); };
  menuitem("Vertex1")->OnClick = [this] { SnapVertexClickEvent(); };
  menuitem("Tangent1")->OnClick = [this] { Tangent1Click(); };
  menuitem("Point2")->OnClick = [this] { SnapPointClickEvent(); };
  menuitem("Intersection1")->OnClick = [this] { Intersection1Click(); };
  menuitem("SnapMenu")->OnClick = [this] { SnapMenuOnClickEvent(); };
  menuitem("PropertiesF71")->OnClick = [this] { PropertiesF71Click(); };

  // A panel box clicked by the user differs from its flag until the toggle
  // has run; when the timer brings a box in line with its flag, they agree
  // and nothing more happens.
  for (int i = 0; i < 9; ++i) {
    TCheckBox* box = snapCheckBox(i);
    const byte* flags[9] = {&snapnearest, &snapcenter,  &snapgrid,  &snapmidpoint,    &snapendpoint,
                            &snapvertex,  &snaptangent, &snappoint, &snapintersection};
    const byte* flag = flags[i];
    box->OnClick = [this, box, flag, i] {
      if (box->Checked() == (*flag != 0)) return;
      toggleSnap(this, i);
      refocus = 1;
    };
  }

  menuitem("Metric1")->OnClick = [this] { UnitMetricClickEvent(); };
  menuitem("Imperial1")->OnClick = [this] { UnitImperialClickEvent(); };

  menuitem("Work12x16")->OnClick = [this] { Work12x16Click(); };
  menuitem("Work24x32")->OnClick = [this] { Work24x32Click(); };
  menuitem("WorkCustom2")->OnClick = [this] { WorkCustom2Click(); };
  menuitem("BiteDremel181")->OnClick = [this] { BiteDremel181Click(); };
  menuitem("DrillDiameter04763cm1")->OnClick = [this] { DrillDiameter04763cm1Click(); };
  menuitem("DrillCustom1")->OnClick = [this] { DrillCustom1Click(); };
  menuitem("DepthofCut500cm1")->OnClick = [this] { DepthofCut500cm1Click(); };
  menuitem("DepthofCut1")->OnClick = [this] { DepthofCut1Click(); };
  menuitem("SmoothEdges1")->OnClick = [this] { SmoothEdges1Click(); };
  menuitem("Machine1")->OnClick = [this] { MachineMenuClicked(); };

  void (TForm_Quorvik::*taps[19])() = {
      &TForm_Quorvik::none1Click,  &TForm_Quorvik::Tap11Click,  &TForm_Quorvik::Tap21Click,
      &TForm_Quorvik::Tap31Click,  &TForm_Quorvik::Tap41Click,  &TForm_Quorvik::Tap51Click,
      &TForm_Quorvik::Tap61Click,  &TForm_Quorvik::Tap71Click,  &TForm_Quorvik::Tap81Click,
      &TForm_Quorvik::Tap91Click,  &TForm_Quorvik::Tap101Click, &TForm_Quorvik::Tap111Click,
      &TForm_Quorvik::Tap121Click, &TForm_Quorvik::Tap131Click, &TForm_Quorvik::Tap141Click,
      &TForm_Quorvik::Tap151Click, &TForm_Quorvik::Tap161Click, &TForm_Quorvik::Tap171Click,
      &TForm_Quorvik::Tap181Click};
  for (int i = 0; i < 19; ++i) {
    const std::string name = i == 0 ? "none1" : "Tap" + std::to_string(i) + "1";
    auto handler = taps[i];
    menuitem(name)->OnClick = [this, handler] { (this->*handler)(); };
  }

  // The wheel scrolls vertically only; the bars and the wheel leave the
  // drawing to the timer.
  PaintBox1->OnMouseWheel = [this](TShiftState, int delta, int, int) {
    if (delta < 0) MseWheelDown();
    else if (delta > 0) MseWheelUp();
  };
  ScrollBar1->OnChange = [this] { HoriScroll(); };
  ScrollBar2->OnChange = [this] { VertScroll(); };
  auto resized = PaintBox1->OnResize;
  PaintBox1->OnResize = [this, resized] {
    if (resized) resized();
    OnResizeEvent();
  };
}
