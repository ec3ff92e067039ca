#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/controls.h"
#include "platform/form_on_demand.h"

// The machine configuration dialog: nine sheets that show the main form's
// machine, unit, feed, g-code and display settings. APPLY copies what it
// shows into the main form, SAVE writes the main form's settings to
// config.txt. With lathe functions present the lathe sheets are the master
// of their milling twins, and the page copies keep the twins equal; the
// depths are the exception: milling and the lathe each have their own.
class TForm_ConfigPanel : public TForm {
 public:
  TForm_ConfigPanel();

  // Set while a unit switch rewrites the value edits: the change handlers
  // of the edits then stay quiet.
  uint8_t convertingunits = 0;

  TPageControl* PageControl1;

  // A value edit's text as the dialog wrote it from a setting. APPLY keeps
  // the setting's exact value for an edit still showing that text, so that
  // a value nobody touched is not changed by the rounding of its display.
  void showValue(TEdit* e, const std::string& text);
  bool untouched(const char* edit) const;

  // What a depth edit shows while linked to the material, in the dialog's
  // unit; and a lathe depth per pass (roughing or finishing), linked or not.
  std::string linkedDepthText() const;
  std::string latheDepthText(bool rough, bool linked, double cm) const;

  // Controls by design name.
  TEdit* E(const char* name) const;
  TCheckBox* C(const char* name) const;
  TRadioButton* R(const char* name) const;
  TLabel* L(const char* name) const;
  TImage* I(const char* name) const;

  // Captions of the unit labels and of the sheets.
  void ImperialRBClickfunc();
  void MetricRBClickfunc();
  void LanguageRBClickfunc();
  // The two status labels: applied (current) or not, saved or not.
  void applysettingtext(uint8_t current);
  void savesettingtext(uint8_t saved);
  bool applied() const;  // the applied state is the colour of Label34
  void clearquicksetting();
  // The page copies: milling onto lathe, lathe rates and locations onto milling.
  void setcncmilltolathemillfunc();
  void assigncnclathetomillfunc();

  // Buttons and closing.
  void ApplyClickEvent();
  void SaveClickEvent();
  void CloseWindowClicked();
  // Leaves the panel: unapplied changes are dropped, the main form takes over.
  void leavePanel();

  // Option handlers.
  void WidthClickEvent(TControl* sender = nullptr);
  void HeightClickEvent(TControl* sender = nullptr);
  void RoughCutPerPassClickEvent(TControl* sender = nullptr);
  void RoughCutClickEvent();
  void FinishCutClickEvent();
  void FinishCutPerPassClickEvent(TControl* sender = nullptr);
  void Drill125ClickEvent();
  void Drill1875ClickEvent();
  void DrillCustomClickEvent();
  void RapidRateClickEvent();
  void CutRateClickEvent();
  void DownRateClickEvent();

  // Unit and language radios.
  void ImperialRBClickEvent();
  void MetricRBClickEvent();
  void EnglishOnClickEvent();
  void FrenchOnClickEvent();
  void SpanishOnClickEvent();

  // Presets of the Quick Setting sheet and the lathe's straight tool.
  void materialPreset(const char* picture, double cut, double plunge, int rpm);
  void motorPreset(const char* picture, double rapid);
  void controllerPreset(int index);
  void StraightToolOnClickEvent();

 private:
  std::map<std::string, std::string> shown_;
  std::string widthtext_, heighttext_, depthtext_, finishtext_, drilltext_, valuetext_;

  void build();
  void bindHandlers();
  void unitSwitch(bool toMetric);
  void languageChoice();
  void changed(bool units, void (TForm_ConfigPanel::*latheStep)(TControl*), TControl* sender);
  // Option handler parts.
  void boxFamily(const char* box, const char* edit, const char* latheBox, const char* latheEdit, TControl* sender,
                 const std::function<void(const char*, const char*)>& show);
  void defaultSize(const char* box, const char* edit, double member, double cmDefault, double inDefault);
  void linkDepth(const char* box, const char* edit, double member, const std::string& linked);
  void perPassLink(TControl* sender, const char* box, const char* edit, const char* lathebox, const char* latheedit,
                   bool rough);
  void rateBox(const char* box, const char* edit, double member);
  void presetRate(const char* box, const char* edit, double cmPerMin);
  bool loadPresetPicture(const char* name, bool latheVariant, TBitmap*& buffer, const char* image);
  bool dialogMetric() const;
  void apply();
  void applyLatheDepths(bool& error);
};
extern FormOnDemand<TForm_ConfigPanel> Form_ConfigPanel;

// An edit in use (enabled, white) or greyed (disabled, inactive caption colour).
void setEditActive(TEdit* e, bool active);

// The settings file's text from the main form's settings, and the file's path.
class TForm_Quorvik;
std::string composeConfigText(const TForm_Quorvik& f);
std::string configFilePath();

// A number as the dialog shows it: seven significant digits at most, and
// from `mindigits` up to `maxdigits` decimals, as many as the value needs.
// A value read back from config.txt (single precision, six decimals) shows
// as it was typed, without the noise of its binary form.
// `precision` significant digits: 15 for a value config.txt keeps in
// double precision.
std::string configNumberText(double v, int mindigits, int maxdigits, int precision = 7);
// The text an edit of the dialog shows for a length held in cm, in the
// dialog's unit: 4 or 5 decimals in cm, 5 or 6 in inches. config.txt keeps
// six decimals of its unit, so a length read from a file in inches is good
// to five decimals of a centimetre.
std::string configLengthText(double cm, bool metric);
// A side of the work area held in the program's unit, in the dialog's unit:
// 1 to 6 decimals, every digit typed (config.txt keeps it in double
// precision).
std::string configWorkSizeText(double size, bool appMetric, bool dialogMetric);
// A rate held in cm/min, in the dialog's unit: 3 to 6 decimals, every digit
// typed (config.txt keeps rates in double precision).
std::string configRateText(double cmPerMin, bool metric);
// A number of passes: a whole number without decimals.
std::string passCountText(double passes);
