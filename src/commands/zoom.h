#pragma once
// The view helpers the zoom commands share with the click engine's zoom window.
class TForm_Quorvik;

// The work area in screen pixels at the current zoom.
void recomputeWorkPixels(TForm_Quorvik* f);
// Records the view just reached; at most nine views are kept.
void pushZoomHistory(TForm_Quorvik* f);
// Goes back to the view before the current one (the home view after the first).
void popZoomHistory(TForm_Quorvik* f);
