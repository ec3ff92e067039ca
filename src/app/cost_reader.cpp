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
#include "platform/places.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace {
constexpr double MAXCOSTFIGURE = 1000000.0;
}

bool TForm_Quorvik::readcostfunc() {
  TRACE("TForm_Quorvik::readcostfunc");
  auto notfound = [] {
    ui().Beep();
    ui().MessageBox(MessageTable[MsgCostNotFound], MessageTable[MsgCostWarningCaption], MB_OK);
    refocus = 1;
  };
  // The user's copy when there is one, else the shipped figures.
  const std::string path = settingsFileToRead(installfolder, "cost.txt");
  // A folder or device of that name is as good as no file.
  std::FILE* f = openTextFileForReading(path);
  bool complete = true;
  if (!f) {
    notfound();
    // A user's copy that cannot be read leaves the shipped figures in force.
    const std::string shipped = shippedFile(installfolder, "cost.txt");
    if (path != shipped) f = openTextFileForReading(shipped);
    if (!f) return false;
    complete = false;
  }
  bool toolong = false;
  std::string line;
  const bool any = readTextLine(f, line, &toolong);
  if (toolong) {
    std::fclose(f);
    if (complete) notfound();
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
  return complete;
}
