// cost.txt: one line, a cost-table identifier and twelve cost figures,
// each field starting right after a single blank.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/startmessages.h"
#include "app/textfile.h"
#include "platform/system.h"
#include "platform/ui.h"

bool TForm_Quorvik::readcostfunc() {
  TRACE("TForm_Quorvik::readcostfunc");
  const std::string path = joinPath(installfolder, "cost.txt");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    ui().Beep();
    ui().MessageBox(MessageTable[MsgCostNotFound], MessageTable[MsgCostWarningCaption], MB_OK);
    refocus = 1;
    return false;
  }
  std::string line;
  if (readTextLine(f, line)) {
    costindex = leadingInt(line.c_str());
    // Each figure starts after the next blank. A line with fewer fields
    // keeps the defaults of the figures it does not hold.
    size_t p = 0;
    for (int k = 0; k < 12; ++k) {
      const size_t blank = line.find(' ', p);
      if (blank == std::string::npos) break;
      p = blank + 1;
      const double v = leadingDouble(line.c_str() + p);
      materialcosts[k] = std::isfinite(v) ? v : 0.0;
    }
  }
  std::fclose(f);
  return true;
}
