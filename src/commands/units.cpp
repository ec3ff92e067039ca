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

namespace {
// The work size follows the unit it is kept in; the grid resolution and
// the pixel density follow the unit, and with them the two factors.
void switchUnits(TForm_Quorvik* f, bool toMetric) {
  if (toMetric && conv.imperial) {
    f->workareawidth *= 2.54;
    f->workareaheight *= 2.54;
  } else if (!toMetric && conv.metric) {
    f->workareawidth *= 0.3937007874015748;
    f->workareaheight *= 0.3937007874015748;
  }
  conv.metric = toMetric ? 1 : 0;
  conv.imperial = toMetric ? 0 : 1;
  f->pixelspercm = toMetric ? 20.0 : 19.68503937007874;
  f->gridresolution = toMetric ? 0.05 : 0.0508;
  conv.pixtomach = conv.cmtomach * f->gridresolution;
  conv.machtopix = conv.machtocm * f->pixelspercm;
  f->menuitem(toMetric ? "Metric1" : "Imperial1")->SetChecked(true);
  f->menuitem(toMetric ? "Imperial1" : "Metric1")->SetChecked(false);
  recaptionUnitItems(f);
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
}
}  // namespace

void TForm_Quorvik::metricfunc() {
  TRACE("TForm_Quorvik::metricfunc");
  switchUnits(this, true);
}

void TForm_Quorvik::imperialfunc() {
  TRACE("TForm_Quorvik::imperialfunc");
  switchUnits(this, false);
}
