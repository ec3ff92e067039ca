/*
 * Supplies message texts by language and index, and maps a shown tip back to its index.
 * messageText asks entryIsComposed first: entries built from the context return at once, the rest
 * come from messageLiteral. The functions here keep no state between calls.
 */
#include "locale/messagetexts.h"

namespace qvlocale {

const char* messageLiteral(Language lang, int index) {
  if (index < 0 || index >= MessageTableSize) return nullptr;
  switch (lang) {
    case French: return frenchMessages[index];
    case Spanish: return spanishMessages[index];
    default: return englishMessages[index];
  }
}

bool entryWrittenByRoutine(int index) {
  return (index >= 0 && index <= 271) || (index >= 300 && index <= 376) || (index >= 378 && index <= 562);
}

bool entryIsComposed(Language lang, int index) {
  // Entries 152 to 504 are composed in English only; French and Spanish read them from their
  // literal tables. An entry added here needs a case in messageText too, or it falls through to
  // the literal.
  switch (index) {
    case 513:  // DXF-import notice: names the depth and tool words in every language
    case 532:  // About caption: version and product name
      return true;
    case 152:  // "Input <tool word> size"
    case 238:
    case 464:
    case 492:
    case 504:  // depth-of-single-cut prefix, laser width in laser mode
      return lang == English;
    default:
      return false;
  }
}

std::string messageText(Language lang, int index, const ComposeContext& ctx) {
  if (entryIsComposed(lang, index)) {
    switch (index) {
      case 152: return "TIP : 'Input " + ctx.drilllabel + " size'";
      case 238: return ctx.drilllabel + " outside limits or Entry Invalid.";
      case 464: return ctx.drilllabel + " : Custom";
      case 492: return "The " + ctx.drilllabel + " selected is too large for this thread size !";
      case 504: return ctx.lasermode ? "Laser Width : " : "Depth of Single Cut : ";
      case 513:
        return "You may have to zoom out several times to put drawing in focus. All dxf entities have been "
               "assigned the current Quorvik " +
               ctx.depthlabel + ctx.drilllabel + ".";
      case 532: return "Version:" + ctx.version + " " + ctx.productname;
    }
  }
  // A null literal becomes an empty string, since std::string must not be constructed from null.
  const char* s = messageLiteral(lang, index);
  return s ? std::string(s) : std::string();
}

int findShownTip(const std::string* table, int size, const std::string& shown) {
  int found = DefaultTipEntry;
  // A size of 602 gives 560, 100 gives 99, and 0 gives -1, so the loop is skipped and 78 returned.
  const int last = size - 1 < LastSearchedTipEntry ? size - 1 : LastSearchedTipEntry;
  for (int i = 0; i <= last; ++i)
    if (table[i] == shown) found = i;  // every match overwrites: the highest index wins
  return found;
}

}  // namespace qvlocale
