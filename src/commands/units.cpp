// The unit switch: metric (cm, 20 pixels per cm) or imperial (inch, 50
// pixels per inch). The units command of the Machine menu calls these; the
// start-up calls them with the flags already set, so the work size stays.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/startmessages.h"
#include "display/display_least.h"
#include "geometry/conv_least.h"

namespace {
// Captions of the items that carry a size, in the current unit.
void recaptionUnitItems(TForm_Quorvik* f) {
  const bool metric = conv.metric != 0;
  auto len = [metric](double cm) {
    return metric ? FloatToStrF(cm, 4, 2) + "cm" : FloatToStrF(cm * 0.3937007874015748, 5, 3) + "\"";
  };
  if (f->menuitem("WorkCustom2")->Checked()) {
    std::string w = metric ? FloatToStrF(f->workareawidth, 4, 2) : FloatToStrF(f->workareawidth, 5, 3);
    std::string h = metric ? FloatToStrF(f->workareaheight, 4, 2) : FloatToStrF(f->workareaheight, 5, 3);
    std::string u = metric ? "cm" : "\"";
    f->menuitem("WorkCustom2")->SetCaption(MessageTable[MsgCustomWork] + w + u + " x " + h + u);
  }
  if (f->menuitem("DrillCustom1")->Checked())
    f->menuitem("DrillCustom1")->SetCaption(MessageTable[MsgDrillCustomValue] + len(f->drilldiameter));
  if (f->menuitem("DepthofCut1")->Checked())
    f->menuitem("DepthofCut1")->SetCaption(MessageTable[MsgDepthCustomValue] + len(f->depthofcut));
}
}  // namespace

void TForm_Quorvik::metricfunc() {
  TRACE("TForm_Quorvik::metricfunc");
  if (conv.imperial) {
    workareawidth *= 2.54;
    workareaheight *= 2.54;
  }
  conv.metric = 1;
  conv.imperial = 0;
  pixelspercm = 20.0;
  gridresolution = 0.05;
  conv.pixtomach = conv.cmtomach * gridresolution;
  conv.machtopix = conv.machtocm * pixelspercm;
  menuitem("Metric1")->SetChecked(true);
  menuitem("Imperial1")->SetChecked(false);
  recaptionUnitItems(this);
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
}

void TForm_Quorvik::imperialfunc() {
  TRACE("TForm_Quorvik::imperialfunc");
  if (conv.metric) {
    workareawidth *= 0.3937007874015748;
    workareaheight *= 0.3937007874015748;
  }
  conv.metric = 0;
  conv.imperial = 1;
  pixelspercm = 19.68503937007874;
  gridresolution = 0.0508;
  conv.pixtomach = conv.cmtomach * gridresolution;
  conv.machtopix = conv.machtocm * pixelspercm;
  menuitem("Imperial1")->SetChecked(true);
  menuitem("Metric1")->SetChecked(false);
  recaptionUnitItems(this);
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
}
