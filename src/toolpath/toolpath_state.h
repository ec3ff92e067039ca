#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <string>
#include <vector>

#include "app/cadobject.h"
#include "toolpath/lathe.h"

// What one segment offset did: made a segment, refused the kind (with its
// message once per command), did nothing (a degenerate source), or found
// the store full (with the capacity message).
enum class OffsetOutcome { Made, Refused, Nothing, Full };

struct ToolpathState {
  // Progress of the automatic contour offset: a chain is open, and the
  // one-time warnings about points, parabolas and rotated parabolas given.
  uint8_t offsetchainopen = 0, offsetpointwarned = 0, offsetsplinewarned = 0, offsetrotsplinewarned = 0;
  // The two segments the offset remembers between clicks.
  CadObject offsetseg1 = emptyobject, offsetseg2 = emptyobject;
  // The open contour: its last and first offset segments (indices), the
  // first one's source and offset and its unrounded radius when an arc, the
  // segments after the first, and the alternation of two-corner joins.
  int32_t offsetlastobj = 0, offsetfirstobj = 0, offsetsegcount = 0;
  uint8_t offsetjointoggle = 0;
  double offsetfirstradius = 1.0;
  CadObject offsetfirstorig = emptyobject, offsetfirstseg = emptyobject;
  // Window offset: the canvas pixel of the focus click, and the side point
  // (MachineUnit) handed to each segment offset.
  int32_t offsetfocusclickx = 0, offsetfocusclicky = 0;
  double offsetsidepointx = 0.0, offsetsidepointy = 0.0;
  // The gaps the last window offset found in outlines open by more than
  // the drawing tolerance and less than the tool's width: the middle of
  // each (MachineUnit), how wide it is, and whether it was left open (as
  // wide as the tool's radius or wider) rather than taken as closed.
  struct OffsetGap {
    double x = 0, y = 0, width = 0;
    bool open = false;
  };
  std::vector<OffsetGap> offsetwindowgaps;
  // The outlines whose ring the last window offset made but did not keep,
  // as it did not hold to the outline as drawn: the point of each outline
  // where it failed (MachineUnit).
  // `near`: the ring came nearer the outline than the tool allows.
  struct OffsetRefusal {
    double x = 0, y = 0;
    bool near = false;
  };
  std::vector<OffsetRefusal> offsetwindowrefused;
  // The window offset makes a contour pocket's first ring round a drawing:
  // it is held to the drawing's own miss too, not only to what the rules
  // took (see asdrawn::Outline::ownMiss).
  uint8_t offsetwindowownmiss = 0;
  // How much farther than the tool's radius the window offset makes its
  // rings, which are held to the radius (MachineUnit).
  double offsetwindowfarther = 0.0;
  // The running-time notices of the rout window and of automatic routing
  // have been shown in this program run.
  uint8_t routwindowwarned = 0, routautowarned = 0;
  // The object picked for the last contour of revolution.
  int32_t revolutionpickobj = 0;
  // The lathe's roughing and finishing values, kept here once given:
  // reading config.txt gives them, from the lathe's own lines or, in a file
  // without them, from the depth settings milling has; after that only the
  // lathe's commands change them. Until then the lathe shows milling's.
  uint8_t lathedepthskept = 0;
  LatheDepths lathedepths;
};
