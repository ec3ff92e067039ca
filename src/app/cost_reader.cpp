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

namespace {
constexpr double MAXCOSTFIGURE = 1000000.0;
}

bool TForm_Quorvik::readcostfunc() {
  TRACE("TForm_Quorvik::readcostfunc");
  const std::string path = joinPath(installfolder, "cost.txt");
  // A folder or device of that name is as good as no file.
  std::FILE* f = openTextFileForReading(path);
  bool toolong = false;
  std::string line;
  const bool any = f && readTextLine(f, line, &toolong);
  if (!f || toolong) {
    if (f) std::fclose(f);
    ui().Beep();
    ui().MessageBox(MessageTable[MsgCostNotFound], MessageTable[MsgCostWarningCaption], MB_OK);
    refocus = 1;
    return false;
  }
  if (any) {
    costindex = leadingInt(line.c_str());
    // Each figure starts after the next blank. A line with fewer fields
    // keeps the defaults of the figures it does not hold.
    size_t p = 0;
    for (int k = 0; k < 12; ++k) {
      const size_t blank = line.find(' ', p);
      if (blank == std::string::npos) break;
      p = blank + 1;
      const double v = leadingDouble(line.c_str() + p);
      // A price beyond any real one reads as a field without a number.
      materialcosts[k] = v >= 0.0 && v <= MAXCOSTFIGURE ? v : 0.0;
    }
  }
  std::fclose(f);
  return true;
}
