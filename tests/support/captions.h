#pragma once
// Whether the captions of a form show whole: each measured with its
// control's own font against the room its control gives the text.
#include <string>
#include <vector>

class TForm;
class TPageControl;

// One line per caption cut short: the control's name, its text, the width
// the text needs and the room it has (pixels). Labels, check boxes, radio
// buttons, group boxes, buttons and the tabs of page controls; a label that
// breaks its text into lines must hold them all.
std::vector<std::string> captionsCutShort(TForm& form);

// One line per pair of controls of one parent that overlap, among the
// controls not hidden (on any sheet) that show a caption or take an entry;
// containers and pictures are left out.
std::vector<std::string> overlappingControls(TForm& form);

// The page controls of a form, so that each of their sheets can be shown.
std::vector<TPageControl*> pageControls(TForm& form);
