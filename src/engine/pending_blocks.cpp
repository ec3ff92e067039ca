// Blocks of the click engine whose commands are not built yet: each does
// nothing and lets the click go on. A command family that is built moves
// its blocks into its own file (for instance routing_clicks.cpp) and
// deletes their stand-ins here.
#include "app/calltrace.h"
#include "app/form.h"
#include "engine/click.h"

// Copy, move, paste and merge
BlockOutcome TForm_Quorvik::clickCopySegment(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickSetBasePoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickPasteSegment(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickCopyWindow(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickPasteWindow(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickPasteMerge(ClickContext&) { return BlockOutcome::NotHandled; }

// Break
BlockOutcome TForm_Quorvik::clickBreakSegment(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickBreakSupport(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickBreakSegModifyWinchk(ClickContext&) { return BlockOutcome::NotHandled; }

// Mirror and rotate
BlockOutcome TForm_Quorvik::clickMirrorSegment(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickMirrorWindow(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickMirrorSupport(ClickContext&) { return BlockOutcome::NotHandled; }

// Routing and rout attributes
BlockOutcome TForm_Quorvik::clickRoutSemiAutoWindow(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickRoutProfil(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickRoutProfilSemiAuto(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickModifyObject(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickEraseRoutObject(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickModifyWindow(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickEraseRoutWindow(ClickContext&) { return BlockOutcome::NotHandled; }

// Scale
BlockOutcome TForm_Quorvik::clickScaleSegment(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickScaleWindow(ClickContext&) { return BlockOutcome::NotHandled; }

// Protrusion
BlockOutcome TForm_Quorvik::clickProtrudeFocusPoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickProtrudeSegment(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickProtrudeWindow(ClickContext&) { return BlockOutcome::NotHandled; }

// Offsets and pockets
BlockOutcome TForm_Quorvik::clickOffsetAutoFocusPoint(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickOffsetAutoSegment(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickCircularPocket(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickContourPocket(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickOffsetAutoWindow(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickZigZagPocketWindow(ClickContext&) { return BlockOutcome::NotHandled; }

// Fillet, tab, area, cycles and background picture
BlockOutcome TForm_Quorvik::clickFillet(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickTab(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickCalculateArea(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickDrillingCycle(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickTappingCycle(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickThreadingCycle(ClickContext&) { return BlockOutcome::NotHandled; }
BlockOutcome TForm_Quorvik::clickBackgroundPicture(ClickContext&) { return BlockOutcome::NotHandled; }

