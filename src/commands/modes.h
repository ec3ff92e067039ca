#pragma once
// The mode set: the flags that tell the click engine and the previews what
// the next canvas click means. A menu command that arms itself first runs
// the escape routine, then clears the whole set and sets its own flags.
#include <initializer_list>
#include <string>

#include "app/form_state.h"

class TForm_Quorvik;

using ModeFlag = byte ModeFlags::*;

// In this fixed order (the order in which a command clears them).
inline constexpr ModeFlag modeSet[24] = {
    &ModeFlags::drawline,   &ModeFlags::drawcircle,   &ModeFlags::drawarc,       &ModeFlags::drawspline,
    &ModeFlags::drawpoint,  &ModeFlags::eraseseg,     &ModeFlags::copyseg,       &ModeFlags::copysegsel,
    &ModeFlags::pasteseg,   &ModeFlags::breakseg,     &ModeFlags::breaksegsel,   &ModeFlags::mirrorseg,
    &ModeFlags::mirrorsegsel, &ModeFlags::rotateseg,  &ModeFlags::routprof,      &ModeFlags::routprofsemiauto,
    &ModeFlags::mergesel,   &ModeFlags::scalesel,     &ModeFlags::modify,        &ModeFlags::eraserout,
    &ModeFlags::protrusion, &ModeFlags::offsetauto,   &ModeFlags::zoomwin,       &ModeFlags::winoriset};

// The flags that Zoom > Window suspends, in the order of their copy in
// zoomwinsavedmodes. The save, the restore after the zoom and every reader
// of the copy go through this one table, so an index can never name the
// wrong flag.
inline constexpr ModeFlag zoomSavedModes[24] = {
    &ModeFlags::breakseg,   &ModeFlags::breaksegsel,  &ModeFlags::mirrorseg,  &ModeFlags::mirrorsegsel,
    &ModeFlags::copyseg,    &ModeFlags::copysegsel,   &ModeFlags::pasteseg,   &ModeFlags::eraseseg,
    &ModeFlags::drawpoint,  &ModeFlags::drawline,     &ModeFlags::drawcircle, &ModeFlags::drawarc,
    &ModeFlags::drawspline, &ModeFlags::rotateseg,    &ModeFlags::oriset,     &ModeFlags::winoriset,
    &ModeFlags::routprof,   &ModeFlags::routprofsemiauto, &ModeFlags::mergesel, &ModeFlags::scalesel,
    &ModeFlags::modify,     &ModeFlags::eraserout,    &ModeFlags::protrusion, &ModeFlags::offsetauto};

// Position of a flag in zoomwinsavedmodes (-1 when Zoom Window does not save it).
constexpr int zoomSavedIndex(ModeFlag m) {
  for (int i = 0; i < 24; ++i)
    if (zoomSavedModes[i] == m) return i;
  return -1;
}
// The saved value of one flag.
inline byte zoomSaved(const ModeFlags& f, ModeFlag m) {
  const int i = zoomSavedIndex(m);
  return i < 0 ? 0 : f.zoomwinsavedmodes[i];
}

// The wizard operation of a background picture waiting for its origin click,
// and the first prompt of that operation.
inline constexpr int32_t POCKETOP_BACKGROUND = 15;
inline constexpr const char* BACKGROUNDORIGINTIP =
    "TIP : 'click to define the origin (0,0) top-left corner of the background bitmap.'";

// Writes 0 to every flag of the mode set except `keep` (nullptr: none).
void clearModeSet(TForm_Quorvik& f, ModeFlag keep = nullptr);

// The start of a command that arms a mode: escape, then (when asked) no
// figure in progress, then the whole set cleared and the command's own
// flags set, then its prompt in the tip line (left alone when empty).
void startCommand(TForm_Quorvik& f, bool notInDrawingMode, std::initializer_list<ModeFlag> own,
                  const std::string& tip);
