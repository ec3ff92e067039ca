// The unit switch: metric (cm, 20 pixels per cm) or imperial (inch, 50
// pixels per inch). The units command of the Machine menu calls these; the
// start-up calls them with the flags already set, so the work size stays.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "locale/mainmenu.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"

namespace {
// The items that carry a size, in the current unit, language and machine
// wording: the presets always, the custom items when they are ticked.
void recaptionUnitItems(TForm_Quorvik* f) {
  TRACE("TForm_Quorvik::recaptionUnitItems");
  qvlocale::UnitPhaseState s;
  s.metric = conv.metric != 0;
  s.lasermode = f->lasermode != 0;
  s.drilllabel = drilllabel;
  s.customWorkRecorded = f->menuitem("WorkCustom2")->Checked();
  s.customDrillRecorded = f->menuitem("DrillCustom1")->Checked();
  s.customDepthRecorded = f->menuitem("DepthofCut1")->Checked();
  s.W = qvlocale::workSizeText(f->workareawidth, s.metric);
  s.H = qvlocale::workSizeText(f->workareaheight, s.metric);
  s.D = qvlocale::toolSizeText(f->drilldiameter, s.metric);
  s.P = qvlocale::toolSizeText(f->depthofcut, s.metric);
  const auto lang = static_cast<qvlocale::Language>(f->languageselection);
  for (const char* name : qvlocale::unitPhaseItems) {
    const std::string caption = qvlocale::unitPhaseCaption(name, lang, s);
    if (!caption.empty()) f->menuitem(name)->SetCaption(caption);
  }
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
