// The Quick Setting sheet: material, motor and controller presets write
// prepared values into the other sheets' controls (nothing is applied until
// APPLY), and the lathe's straight tool. A preset's writes go to the milling
// controls and reach the lathe sheet through the page copy at its end.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "config/config_panel.h"
#include "platform/system.h"

namespace {
// A rate in cm/min as the dialog shows it: three decimals, in in/min when
// the dialog shows inches.
std::string presetRateText(double cmPerMin, bool metric) {
  return FloatToStrF(metric ? cmPerMin : cmPerMin / 2.54, 15, 3);
}
}  // namespace

// Loads a preset's picture into its buffer and shows it; a picture that
// cannot be loaded stops the preset before it writes anything.
bool TForm_ConfigPanel::loadPresetPicture(const char* stem, bool latheVariant, TBitmap*& buffer, const char* image) {
  const std::string name = std::string(stem) + (latheVariant && cnclathe ? "_lathe.bmp" : ".bmp");
  const std::string& folder = Form_Quorvik->installfolder;
  if (!buffer) buffer = new TBitmap();
  buffer->LoadFromFile(folder.empty() ? name : joinPath(folder, name));
  I(image)->Assign(*buffer);
  return true;
}

void TForm_ConfigPanel::presetRate(const char* box, const char* edit, double cmPerMin) {
  if (C(box)->Checked()) C(box)->SetChecked(false);
  E(edit)->SetText(presetRateText(cmPerMin, dialogMetric()));
}

void TForm_ConfigPanel::materialPreset(const char* picture, double cut, double plunge, int rpm) {
  TRACE("TForm_ConfigPanel::materialPreset");
  if (!Visible()) return;
  loadPresetPicture(picture, true, bmpconfigmat, "Image1");
  presetRate("CheckBox14", "Edit9", cut);
  presetRate("CheckBox15", "Edit10", plunge);
  if (!Form_Quorvik->torchmode && !Form_Quorvik->lasermode) E("Edit11")->SetText(IntToStr(rpm));
  setcncmilltolathemillfunc();
  applysettingtext(0);
}

void TForm_ConfigPanel::motorPreset(const char* picture, double rapid) {
  TRACE("TForm_ConfigPanel::motorPreset");
  if (!Visible()) return;
  loadPresetPicture(picture, true, bmpconfigmot, "Image2");
  presetRate("CheckBox13", "Edit8", rapid);
  setcncmilltolathemillfunc();
}

namespace {
struct Controller {
  const char* picture;  // none: the picture is emptied
  bool latheVariant;
  bool rates, swap, feed, g61, onedigit, lines, sameline;
  const char* extension;  // ticked extension radio, if any
};
// In the order of the sheet: EMC2 Linux, MAXNC, Elu 860, Mach 3, Mach 4,
// Fanuc, Haas, Mazak, Torch Mate, FlashCut CNC, Desk CNC, Turbo CNC,
// USB CNC, Vandrel CNC, Proto Track.
const Controller controllers[15] = {
    {"config_cnc_emc2", false, false, false, true, true, true, false, false, "RadioButtonGCodeFileExtensionNGC"},
    {"config_cnc_maxnc", false, false, false, true, false, true, true, true, nullptr},
    {"config_cnc_elu860", false, true, false, false, true, false, false, false, nullptr},
    {"config_cnc_mach3", false, false, false, true, true, false, true, true, nullptr},
    {"config_cnc_mach4", false, false, false, true, true, false, true, true, nullptr},
    {"config_cnc_fanuc", false, false, false, true, true, false, true, true, nullptr},
    {"config_cnc_haas", false, false, false, true, true, false, true, true, nullptr},
    {"config_cnc_mazak", false, false, false, true, true, false, true, true, nullptr},
    {nullptr, false, false, false, true, false, false, false, false, nullptr},
    {nullptr, false, false, false, true, true, false, true, true, nullptr},
    {nullptr, false, false, false, true, false, true, true, false, nullptr},
    {nullptr, false, false, false, true, false, false, false, false, nullptr},
    {nullptr, false, false, false, true, true, true, true, false, nullptr},
    {"config_cnc_vandrel", true, true, false, false, true, false, true, true, "RadioButtonGCodeFileExtensionNC"},
    {"config_cnc_prototrack", false, false, false, true, true, false, true, true, "RadioButtonGCodeFileExtensionGCD"},
};
constexpr int ELU860 = 2, PROTOTRACK = 14;
}  // namespace

void TForm_ConfigPanel::controllerPreset(int index) {
  TRACE("TForm_ConfigPanel::controllerPreset");
  if (!Visible() || index < 0 || index >= 15) return;
  const Controller& c = controllers[index];
  if (c.picture) loadPresetPicture(c.picture, c.latheVariant, bmpconfigcnc, "Image3");
  else I("Image3")->Clear();
  if (index == ELU860) R("RadioButton5")->SetChecked(true);
  for (const char* box : {"CheckBox13", "CheckBox14", "CheckBox15"}) C(box)->SetChecked(c.rates);
  C("CheckBox4")->SetChecked(c.swap);
  C("CheckBox5")->SetChecked(c.feed);
  C("CheckBox12")->SetChecked(c.g61);
  R("RadioButton19")->SetChecked(c.onedigit);
  C("CheckBox9")->SetChecked(c.lines);
  C("CheckBox10")->SetChecked(c.sameline);
  if (index == PROTOTRACK) {
    R("RadioButtonRightHanded")->SetChecked(true);
    R("RadioButtonBottomLeft")->SetChecked(true);
  }
  if (c.extension) R(c.extension)->SetChecked(true);
  if (index == PROTOTRACK && !Form_Quorvik->torchmode && !Form_Quorvik->lasermode) E("Edit11")->SetText("0.0");
  setcncmilltolathemillfunc();
  applysettingtext(0);
}

void TForm_ConfigPanel::StraightToolOnClickEvent() {
  TRACE("TForm_ConfigPanel::StraightToolOnClickEvent");
  if (!Visible()) return;
  if (cnclathe) {
    R("RadioButton64")->SetChecked(true);
    E("Edit23")->SetText("");
    setEditActive(E("Edit23"), false);
    // The milling custom button first: its handler shows the stored
    // diameter, which the straight tool's 0.05 cm then replaces.
    R("RadioButton8")->SetChecked(R("RadioButton64")->Checked());
    E("Edit3")->SetText(dialogMetric() ? "0.05" : FloatToStrF(0.05 / 2.54, 7, 8));
  }
  clearquicksetting();
  applysettingtext(0);
}
