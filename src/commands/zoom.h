#pragma once
// The view helpers the zoom commands share with the click engine's zoom window.
#include <cstdint>

class TForm_Quorvik;

// The bounds of the zoom factor: x 2.0 and the zoom window stop at the
// largest, Zoom Out at the smallest.
constexpr double ZOOMMAX = 16384.0;
constexpr double ZOOMMIN = 0.056313514709;

// The work area in screen pixels at the current zoom.
void recomputeWorkPixels(TForm_Quorvik* f);
// Records the view just reached; at most nine views are kept.
void pushZoomHistory(TForm_Quorvik* f);
// Goes back to the view before the current one (the home view after the first).
void popZoomHistory(TForm_Quorvik* f);

// The part of the canvas that shows the drawing: left of the option panel
// where the panel stands over the canvas, above the tip lines. Canvas
// columns 0 to w - 1 and rows 0 to h - 1.
struct FreeCanvas {
  int32_t w, h;
};
FreeCanvas freeCanvas(const TForm_Quorvik* f);

// A rectangle of the drawing, in MachineUnit.
struct MachineBox {
  double xmin, ymin, xmax, ymax;
};
// Whether the whole box shows in the free part of the canvas.
bool boxInView(const TForm_Quorvik* f, const MachineBox& b);
// The point of the drawing at the middle of the free part of the canvas.
void freeCanvasCentre(const TForm_Quorvik* f, double& x, double& y);
// Brings the box into view: nothing when it shows already; else the view is
// centred on it, zoomed out as far as the box needs to show whole, and
// recorded in the zoom history. True when the view changed.
bool showBox(TForm_Quorvik* f, const MachineBox& b);
