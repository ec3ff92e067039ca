#pragma once
// The quick-start tutorials of the Help menu: each item opens its video from
// the install folder when the folder holds one, else its help page.

namespace qvlocale {

struct TutorialDef {
  const char* item;     // the menu item's object name
  const char* handler;  // the click handler's name (recorded in the call trace)
  const char* stem;     // file name without ".wmv" / ".html"
};

// The 41 tutorials in menu order.
extern const TutorialDef tutorials[];
extern const int tutorialCount;

}  // namespace qvlocale
