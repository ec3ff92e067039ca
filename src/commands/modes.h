#pragma once
// The mode set: the flags that tell the click engine and the previews what
// the next canvas click means. A menu command that arms itself first runs
// the escape routine, then clears the whole set and sets its own flags.
#include <initializer_list>
#include <string>

#include "app/form_state.h"

class TForm_Quorvik;

using ModeFlag = byte ModeFlags::*;

// In this fixed order; Zoom Window saves the set in zoomwinsavedmodes in the
// same order, so MODE_DRAWLINE and MODE_COPYSEG index that copy.
inline constexpr ModeFlag modeSet[24] = {
    &ModeFlags::drawline,   &ModeFlags::drawcircle,   &ModeFlags::drawarc,       &ModeFlags::drawspline,
    &ModeFlags::drawpoint,  &ModeFlags::eraseseg,     &ModeFlags::copyseg,       &ModeFlags::copysegsel,
    &ModeFlags::pasteseg,   &ModeFlags::breakseg,     &ModeFlags::breaksegsel,   &ModeFlags::mirrorseg,
    &ModeFlags::mirrorsegsel, &ModeFlags::rotateseg,  &ModeFlags::routprof,      &ModeFlags::routprofsemiauto,
    &ModeFlags::mergesel,   &ModeFlags::scalesel,     &ModeFlags::modify,        &ModeFlags::eraserout,
    &ModeFlags::protrusion, &ModeFlags::offsetauto,   &ModeFlags::zoomwin,       &ModeFlags::winoriset};
inline constexpr int MODE_DRAWLINE = 0;
inline constexpr int MODE_COPYSEG = 6;

// Writes 0 to every flag of the mode set except `keep` (nullptr: none).
void clearModeSet(TForm_Quorvik& f, ModeFlag keep = nullptr);

// The start of a command that arms a mode: escape, then (when asked) no
// figure in progress, then the whole set cleared and the command's own
// flags set, then its prompt in the tip line (left alone when empty).
void startCommand(TForm_Quorvik& f, bool notInDrawingMode, std::initializer_list<ModeFlag> own,
                  const std::string& tip);
