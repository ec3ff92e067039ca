// The unit switch: metric (cm, 20 pixels per cm) or imperial (inch, 50
// pixels per inch). The Units menu, start-up and the configuration dialog
// call these; calling the routine of the active unit sets everything again
// and leaves the work size as it is.
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "commands/grid_snap.h"
#include "config/config_panel.h"
#include "dialogs/circle_parameters.h"
#include "dialogs/line_parameters.h"
#include "dialogs/parabolic_parameters.h"
#include "dialogs/point_parameters.h"
#include "display/attribute.h"
#include "display/manual_page_setup.h"
#include "geometry/convcl.h"

namespace {
// 1 / 2.54.
constexpr double INCHPERCM = 0.3937007874015748;
const std::string IM = "\"";

// A unit-bearing caption of the Machine menu, by language (0 English,
// 1 French, 2 Spanish); the caller has checked the language.
struct UnitCaptions {
  bool metric;
  bool laser;
  int lang;
  // All but dl arrive as finished numbers in the chosen unit; caption only joins them with words
  // and unit signs.
  std::string dl, W, H, D, T;

  // Any language other than 1 and 2 gets the English text.
  std::string pick(const std::string& en, const std::string& fr, const std::string& es) const {
    return lang == 1 ? fr : lang == 2 ? es : en;
  }
  // Builds the text for one menu item and returns an empty string for a name it doesn't know. In
  // metric English, WorkCustom2 with W "40.0" and H "24.1" gives "Custom : 40.0cmx24.1cm".
  std::string caption(const std::string& item) const {
    const std::string u = metric ? "cm" : IM;
    if (item == "Work12x16" || item == "Work24x32") {
      const bool small = item == "Work12x16";
      const std::string size = metric ? (small ? "40.0cmx24.1cm" : "60.6cmx40.3cm")
                                      : (small ? "15.750" + IM + "x9.500" + IM : "23.875" + IM + "x15.875" + IM);
      return pick("Work : ", "Aire de Machinage : ", "Plano : ") + size;
    }
    if (item == "WorkCustom2")
      return pick("Custom : ", "Aire de Machinage : ", "A medida : ") + W + (metric ? "cmx" : IM + "x") + H + u;
    if (item == "BiteDremel181" || item == "DrillDiameter04763cm1") {
      const bool small = item == "BiteDremel181";
      const std::string size = metric ? (small ? "0.3175cm" : "0.4763cm") : (small ? "0.125" : "0.1875") + IM;
      // English takes its label from dl in laser mode too. It returns here, so the empty English
      // text in the next line is not reached.
      if (lang == 0) return dl + " : " + size;
      return (laser ? std::string("Laser Width : ") : pick("", "Diamètre Mèche : ", "Diámetro de Taladro : ")) + size;
    }
    if (item == "DepthofCut500cm1") {
      // The laser caption counts passes and has no length, so it is the same in both units and all
      // languages.
      if (laser) return "Laser Pass : 1";
      return metric ? pick("&Depth of Cut : 0.40cm", "&Profondeur de Coupe : 0.40cm", "&Profundidad de Corte : 0.40cm")
                    : pick("Depth of Cut : 0.157", "Profondeur de Coupe : 0.157", "Profundidad de Corte : 0.157") + IM;
    }
    if (item == "DrillCustom1") {
      if (lang == 0) return dl + " : Custom " + D + u;
      if (lang == 1)
        return (laser ? (metric ? "Laser Width : Custom " : "Laser Width : Utilisateur ") : "Diamètre Mèche : Utilisateur ") +
               D + u;
      return (laser ? (metric ? "Laser Width : Custom " : "Laser Width : ")
                    : (metric ? "Diámetro de Taladro    : " : "Diámetro de Taladro : ")) +
             D + u;
    }
    if (item == "DepthofCut1")
      return pick("Depth of Cut : Custom ", "Profondeur de Coupe : Utilisateur ",
                  metric ? "&Profundidad de Corte : " : "Profundidad de Corte : ") +
             T + u;
    return std::string();
  }
};

// A dialog not built yet takes the text when it is built.
void setText(FormOnDemandBase& form, const char* name, const std::string& text) {
  // The name and text are captured by value because the write may run after this call has
  // returned. A control that isn't found is skipped.
  form.write(std::string("caption ") + name, [name = std::string(name), text](TForm& f) {
    if (TControl* c = f.Find<TControl>(name)) c->SetCaption(text);
  });
}

void recaptionMachineMenu(TForm_Quorvik* f, bool metric) {
  if (f->languageselection < 0 || f->languageselection > 2) return;
  UnitCaptions c{metric, f->lasermode != 0, f->languageselection, drilllabel, "", "", "", ""};
  c.W = metric ? FloatToStrF(f->workareawidth, 3, 1) : FloatToStrF(f->workareawidth, 5, 3);
  c.H = metric ? FloatToStrF(f->workareaheight, 3, 1) : FloatToStrF(f->workareaheight, 5, 3);
  c.D = metric ? FloatToStrF(f->drilldiameter, 5, 4) : FloatToStrF(f->drilldiameter * INCHPERCM, 4, 3);
  c.T = metric ? FloatToStrF(f->depthofcut, 4, 2) : FloatToStrF(f->depthofcut * INCHPERCM, 4, 3);
  for (const char* item : {"Work12x16", "Work24x32", "BiteDremel181", "DrillDiameter04763cm1", "DepthofCut500cm1"})
    f->menuitem(item)->SetCaption(c.caption(item));
  // The custom items are rewritten only while checked, since their captions show the values now in
  // use; the fixed sizes above are rewritten regardless.
  for (const char* item : {"WorkCustom2", "DrillCustom1", "DepthofCut1"})
    if (f->menuitem(item)->Checked()) f->menuitem(item)->SetCaption(c.caption(item));
}

// The unit labels of the dialogs that take lengths.
void relabelDialogs(TForm_Quorvik* f, bool metric) {
  const std::string x = metric ? "X(cm):" : "X(in):", y = metric ? "Y(cm):" : "Y(in):";
  // These four dialogs share the names of their X and Y labels; the second pair in the line and
  // circle dialogs follows separately.
  for (FormOnDemandBase* form : std::initializer_list<FormOnDemandBase*>{
           &Form_PointParameters, &Form_LineParameters, &Form_CircleParameters, &Form_ParabolicParameters}) {
    setText(*form, "Lbl_X", x);
    setText(*form, "Lbl_Y", y);
  }
  setText(Form_LineParameters, "Label1", x);
  setText(Form_LineParameters, "Label2", y);
  setText(Form_CircleParameters, "Lbl2_X", x);
  setText(Form_CircleParameters, "Lbl2_Y", y);
  const int lang = f->languageselection;
  // Only French has its own words here; Spanish takes the English ones. With an unknown language
  // these labels are left as they are.
  if (lang >= 0 && lang <= 2) {
    const std::string u = metric ? "(cm)" : "(in)";
    setText(Form_LineParameters, "Label4", (lang == 1 ? "Longeur" : "Length") + u);
    setText(Form_CircleParameters, "Lbl_Radius",
            lang == 1 ? (metric ? "Rayon(cm):" : "Rayon(in)") : "Radius" + u + ":");
  }
  setText(Form_ManualPageSetup, "MetricSelect", metric ? "cm" : "in");
  if (lang >= 0 && lang <= 2) {
    const std::string u = metric ? "cm" : "in";
    setText(Form_ConfigPanel, "Label2", "Width   (" + u + "):");
    setText(Form_ConfigPanel, "Label3", "Height (" + u + "):");
    setText(Form_ConfigPanel, "Label5", "(" + u + "):");
    setText(Form_ConfigPanel, "Label10", "(" + u + "):");
    setText(Form_ConfigPanel, "Label12", "Roughing (" + u + "):");
    setText(Form_ConfigPanel, "Label13", "Finishing  (" + u + "):");
    setText(Form_ConfigPanel, "RadioButton8", "Custom   (" + u + "):");
    setText(Form_ConfigPanel, "Label81", "Tolerance (" + u + "): ");
    setText(Form_ConfigPanel, "Label14", "Height  (" + u + "):");
    for (const char* rate : {"Label18", "Label20", "Label23"}) setText(Form_ConfigPanel, rate, "Rate   (" + u + "/min):");
    setText(Form_ConfigPanel, "Label54", metric ? "cm   :" : "inch :");
  }
  // These two captions hold a bare size and no words, so they are set whatever the language.
  setText(Form_ConfigPanel, "RadioButton7", metric ? "0.3175cm" : "0.125" + IM);
  setText(Form_ConfigPanel, "RadioButton9", metric ? "0.4763cm" : "0.1875" + IM);
}

// The order matters: scale, repaint, work size, unit flags, then the captions, which read the
// results of the earlier steps.
void switchUnits(TForm_Quorvik* f, bool toMetric) {
  // 50 pixels per inch divided by 2.54 gives 19.685 per cm.
  f->pixelspercm = toMetric ? 20.0 : 19.68503937007874;
  // The length of one pixel in cm: 1 / 20 = 0.05, and 2.54 / 50 = 0.0508. It has to change
  // together with pixelspercm.
  f->gridresolution = toMetric ? 0.05 : 0.0508;
  // Both factors derive from the scale just set and must be renewed before the repaint, which
  // would otherwise mix the old scale with the new.
  conv.pixtomach = f->gridresolution * conv.cmtomach;
  conv.machtopix = conv.machtocm * f->pixelspercm;
  // Repainted while the unit flags and the work size are still the old
  // ones: together they give the same work area at the new scale.
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
  // The size is converted only when the other unit was active, so a repeated call doesn't scale it
  // twice. A width of 15.75 inches becomes 40.005 cm.
  if (toMetric && conv.imperial) {
    f->workareawidth *= 2.54;
    f->workareaheight *= 2.54;
  } else if (!toMetric && conv.metric) {
    f->workareawidth *= INCHPERCM;
    f->workareaheight *= INCHPERCM;
  }
  // The flags change only after the tests above have read the old unit; set earlier, they would
  // keep the work size from being converted.
  conv.metric = toMetric ? 1 : 0;
  conv.imperial = toMetric ? 0 : 1;
  f->menuitem("Metric1")->SetChecked(toMetric);
  f->menuitem("Imperial1")->SetChecked(!toMetric);
  // Runs after the size conversion because the custom work caption prints workareawidth and
  // workareaheight as they stand.
  recaptionMachineMenu(f, toMetric);
  captionGridItem(f);
  relabelDialogs(f, toMetric);
  // A visible properties panel is shown again in the new unit.
  f->objpropshown = 0;
  if (f->Edit1->Visible()) f->MseDwnClkEventObjPropfunc(f->mousex, f->mousey);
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

void TForm_Quorvik::UnitMetricClickEvent() {
  TRACE("TForm_Quorvik::UnitMetricClickEvent");
  metricfunc();
}

void TForm_Quorvik::UnitImperialClickEvent() {
  TRACE("TForm_Quorvik::UnitImperialClickEvent");
  imperialfunc();
}
