#pragma once
// The message table's texts in the three user-interface languages, and the
// small pieces of logic that go with them: which entries a language
// routine writes, the entries it composes from the machine-kind words, and
// the look-up that finds the entry of the tip on show.
//
// Every text is UTF-8. Leading, trailing and doubled blanks are part of the
// texts; a line break inside a text is a single line feed.
#include <string>

namespace qvlocale {

enum Language : int { English = 0, French = 1, Spanish = 2 };

inline constexpr int MessageTableSize = 602;
// The tip shown when the text on show matches no entry: "select a MENU Command".
inline constexpr int DefaultTipEntry = 78;
// The tip look-up searches entries 0 to this one.
inline constexpr int LastSearchedTipEntry = 560;

// One literal per entry; nullptr where the routine writes nothing or
// composes the entry (see composedEntry).
extern const char* const englishMessages[MessageTableSize];
extern const char* const frenchMessages[MessageTableSize];
extern const char* const spanishMessages[MessageTableSize];

// The literal of an entry in a language, nullptr when there is none.
const char* messageLiteral(Language lang, int index);

// True for the entries every language routine writes: 0..271, 300..376 and
// 378..562. The others stay as the program made them (empty).
bool entryWrittenByRoutine(int index);

// Entries from 563 on are messages the program adds after the routines'
// entries (563: a pocket narrower than the tool; 564: a settings store that
// is no file, left unread; 565: closed contours of an offset window narrower
// than the tool, %1 how many; 570 to 572: why a name given to be read is no
// file; 573: a G-code word without its value, %1 its line, %2 its letter;
// 566, 574 to 576 and 587: why the contour pocket's next pass was not
// made, each to follow "the next pass" (1000 passes made, no loop, a pass
// too small, offset empty with the inside not cleared, cut into the
// contour); 577: config.txt not read; 578 to 580: a settings store that
// could not be read or written, or that is a loop of links; 581: a G-code file that ends
// inside line %1 without a program end; 582: one that ends at line %1
// without the end, or the whole, of the subroutine called at line %2;
// 583 to 586: the contour pocket left unfinished, 583 inside and 584 round
// the contour (%1 the passes made, %2 why the next was not, %3 the width
// cut), 585 with no pass (%1 why), 586 the pass not made (%1) and where
// (%2); 588 and 589: rings of an offset window not made because they did not
// hold to their outline as drawn, 588 one (%1 where), 589 several (%1 how
// many, %2 the list of places, and 593 for those not listed);
// 590 and 591: outlines of an offset window taken as closed across gaps
// narrower than the tool's radius, 590 one gap (%1 how wide, %2 where),
// 591 several (%1 how many, %2 the list: a line 592 for each, %1 how wide
// and %2 where, and 593 for those not listed, %1 how many)); 600 and
// 601: a contour pocket clicked on, or beside (%1 passes, %2 wide), an
// open chain that encloses nothing. No
// routine writes them into the table: they are taken in the current
// language when shown.

// What the composed entries are built from when the table is filled.
struct ComposeContext {
  std::string drilllabel = "Drill Diameter";     // tool-size word of the machine kind
  std::string depthlabel = "Depth of Cut and ";  // depth words before it
  bool lasermode = false;
  std::string version = "1.1.104.51";
  std::string productname = "Quorvik";
};

// True when the entry is built from the context rather than held as a literal.
bool entryIsComposed(Language lang, int index);
// The text of a written entry in a language: its literal or its composition.
std::string messageText(Language lang, int index, const ComposeContext& ctx);

// The tip look-up of a language switch: the highest entry of 0..560 whose
// text equals the shown text exactly, or 78 when none does. `table` is the
// message table in its state before the switch.
int findShownTip(const std::string* table, int size, const std::string& shown);

}  // namespace qvlocale
