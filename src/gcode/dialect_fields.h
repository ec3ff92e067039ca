#pragma once
// The machine settings that the milling and the lathe G-code dialects both
// carry, copied from the form in one place so the two exports cannot drift.
#include <cstdint>

#include "app/form.h"
#include "geometry/convcl.h"

template <class Dialect>
void fillSharedDialectFields(TForm_Quorvik& f, Dialect& d) {
  d.linenumbers = f.issuelinenumber != 0;
  d.group01style = f.group01style;
  d.issueg61g64 = f.issueg61g64;
  d.issuefeedrate = f.issuefeedrate;
  d.feedrateonsameline = f.feedrateonsameline != 0;
  d.invertxwithy = f.invertxwithy;
  d.coordinatesystem = f.coordinatesystem;
  d.firstroutlocation = f.firstroutlocation;
  d.spindlerpm = f.spindlerpm;
  d.rapidmoverate = f.rapidmoverate;
  d.cuttingmoverate = f.cuttingmoverate;
  d.metric = conv.metric != 0;
  d.machtocm = conv.machtocm;
  d.userx = [&f](int32_t x) { return f.axistouserxfunc(x); };
  d.usery = [&f](int32_t y) { return f.axistouseryfunc(y); };
}
