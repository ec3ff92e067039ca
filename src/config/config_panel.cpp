/*
 * Builds the configuration dialog and keeps its sheets, captions and status labels consistent with
 * each other. The constructor creates the controls by string name, and the later methods reach
 * them again through the same names, so those strings tie the whole code together. Caption
 * switching changes labels only, while the mill and lathe copies move values between the two pairs
 * of sheets when cnclathe is set. The colour of the apply label doubles as the applied state, and
 * shown_ remembers what was last written into a field so that edits can be told apart. The free
 * functions at the end turn stored numbers into field text in the unit wanted.
 */
#include "config/config_panel.h"

#include <cmath>

#include "app/calltrace.h"
#include "app/config_format.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "platform/errors.h"
#include "platform/guarded.h"
#include "platform/system.h"

FormOnDemand<TForm_ConfigPanel> Form_ConfigPanel;

namespace {
constexpr int ROW = 22;  // height of one line of controls

// Like the helpers after it, this passes the parent to the constructor, places the control and
// returns the raw pointer so a caller can chain one more setter. Nothing here deletes the control.
// Callers give positions counted from the parent's own corner, which is why each group starts
// again at small x and y values.
TGroupBox* group(TControl* p, const std::string& name, const std::string& caption, int x, int y, int w, int h) {
  auto* g = new TGroupBox(p, name, caption);
  g->SetBounds(x, y, w, h);
  return g;
}
TPanel* panel(TControl* p, const std::string& name, int x, int y, int w, int h) {
  auto* g = new TPanel(p, name);
  g->SetBounds(x, y, w, h);
  return g;
}
// The label sits 2 pixels inside its row at top and bottom, so it centres on an edit placed at the
// same y. With y = 24 the label covers 26 to 44, while the 22 high edit covers 24 to 46.
TLabel* label(TControl* p, const std::string& name, const std::string& caption, int x, int y, int w) {
  auto* l = new TLabel(p, name, caption);
  l->SetBounds(x, y + 2, w, ROW - 4);
  return l;
}
TEdit* edit(TControl* p, const std::string& name, int x, int y, int w = 90) {
  auto* e = new TEdit(p, name);
  e->SetBounds(x, y, w, ROW);
  e->SetColor(clWhite);
  return e;
}
TCheckBox* check(TControl* p, const std::string& name, const std::string& caption, int x, int y, int w) {
  auto* c = new TCheckBox(p, name, caption);
  c->SetBounds(x, y, w, ROW);
  return c;
}
TRadioButton* radio(TControl* p, const std::string& name, const std::string& caption, int x, int y, int w) {
  auto* r = new TRadioButton(p, name, caption);
  r->SetBounds(x, y, w, ROW);
  return r;
}
// Used for explanatory text: the memo is disabled and painted in the button face colour, so it
// reads as part of the sheet and not as an input.
TMemo* memo(TControl* p, const std::string& name, const std::string& text, int x, int y, int w, int h) {
  auto* m = new TMemo(p, name);
  m->SetBounds(x, y, w, h);
  m->SetCaption(text);
  m->SetColor(clBtnFace);
  m->SetEnabled(false);
  return m;
}
TImage* image(TControl* p, const std::string& name, int x, int y, int w, int h) {
  auto* i = new TImage(p, name);
  i->SetBounds(x, y, w, h);
  return i;
}
// An illustration of a sheet from the install folder; the dialog works
// without it.
TImage* illustration(TControl* p, const std::string& name, const char* file, int x, int y, int w, int h) {
  // The control is created before anything can fail, so callers get a valid pointer and the name
  // exists on the form even when no picture could be loaded.
  TImage* i = image(p, name, x, y, w, h);
  if (!Form_Quorvik) return i;
  try {
    TBitmap bmp;
    const std::string& folder = Form_Quorvik->installfolder;
    // With no install folder set, the bare file name is used, which resolves against the current
    // directory.
    bmp.LoadFromFile(folder.empty() ? std::string(file) : joinPath(folder, file));
    i->Assign(bmp);
  } catch (const Exception&) {
    // A failed load leaves an empty picture and the exception goes no further, so one unreadable
    // image cannot stop the dialog from being built.
    i->Clear();
  }
  return i;
}
}  // namespace

// The order matters: build creates the named controls, and bindHandlers comes after it so that the
// controls exist when handlers are attached. It also means that the initial values set during
// build are written before this class has bound its handlers.
TForm_ConfigPanel::TForm_ConfigPanel() : TForm("Form_ConfigPanel", false) {
  TRACE("TForm_ConfigPanel::TForm_ConfigPanel");
  convertingunits = 0;
  SetCaption("Configuration");
  SetBounds(20, 40, 1200, 610);
  if (Form_Quorvik) {
    try {
      TBitmap icon;
      icon.LoadFromFile(Form_Quorvik->installfolder.empty()
                            ? std::string("qvlogo.ico")
                            : joinPath(Form_Quorvik->installfolder, "qvlogo.ico"));
      SetIcon(icon);
    } catch (const Exception&) {
      // The dialog works without its icon.
    }
  }
  build();
  bindHandlers();
}

// These five are shorthand for a typed lookup by control name. Their results are used here without
// a null test, so a name passed in must match a control made in build, spelling and type included.
// Rename a control in build and the string has to change at every lookup as well.
TEdit* TForm_ConfigPanel::E(const char* name) const { return Find<TEdit>(name); }
TCheckBox* TForm_ConfigPanel::C(const char* name) const { return Find<TCheckBox>(name); }
TRadioButton* TForm_ConfigPanel::R(const char* name) const { return Find<TRadioButton>(name); }
TLabel* TForm_ConfigPanel::L(const char* name) const { return Find<TLabel>(name); }
TImage* TForm_ConfigPanel::I(const char* name) const { return Find<TImage>(name); }

// Creates the fixed layout sheet by sheet. The two lathe sheets are made whether or not cnclathe
// is set, so their controls exist in both cases. Names must stay unique over the whole dialog, not
// just within one sheet, because lookups start from the form. Values from the configuration are
// not loaded here.
void TForm_ConfigPanel::build() {
  TRACE("TForm_ConfigPanel::build");
  auto* apply = new TButton(this, "Button2", "APPLY");
  apply->SetBounds(10, 8, 90, 28);
  apply->SetHint("Click to permanently apply your settings. When the text is gray the [APPLY] button needs to be clicked.");
  label(this, "Label34", "(Settings are current.)", 108, 10, 280);
  auto* save = new TButton(this, "Button1", "SAVE");
  save->SetBounds(392, 8, 90, 28);
  save->SetHint("Click to permanently save your settings.");
  label(this, "Label35", "(Current settings were saved.)", 490, 10, 700);
  // Both labels start in the same green, bold, size 10 look that statusText gives to the "on"
  // state. The green is more than decoration: applied() compares the font colour of Label34, so a
  // new dialog counts as applied from the start.
  for (const char* n : {"Label34", "Label35"}) {
    L(n)->SetFontColor(clGreen);
    L(n)->SetFontBold(true);
    L(n)->SetFontSize(10);
  }

  PageControl1 = new TPageControl(this, "PageControl1");
  PageControl1->SetBounds(8, 44, 1184, 558);
  // Nine sheets side by side: narrow tabs keep every one in view.
  PageControl1->SetTabFontSize(7);
  // The order of these calls fixes the page indexes, which other methods rely on. Quick Setting
  // must stay at index 6 for clearquicksetting, and LanguageRBClickfunc writes its nine captions
  // by index.
  TTabSheet* s1 = PageControl1->AddPage("TabSheet1", "Language, Unit");
  TTabSheet* s2 = PageControl1->AddPage("TabSheet2", "Work Area, Depth of Cut, Tool Size");
  TTabSheet* s3 = PageControl1->AddPage("TabSheet3", "Rapid, Cutting, & Down Move Rate");
  TTabSheet* s4 = PageControl1->AddPage("TabSheet4", "G-Code Options");
  TTabSheet* s5 = PageControl1->AddPage("TabSheet5", "Tolerance");
  TTabSheet* s6 = PageControl1->AddPage("TabSheet6", "Canvas/Print Color");
  TTabSheet* s7 = PageControl1->AddPage("TabSheet7", "Quick Setting");
  TTabSheet* s8 = PageControl1->AddPage("TabSheet8", "Work Area, Depth of Cut, Tool Size");
  TTabSheet* s9 = PageControl1->AddPage("TabSheet9", "Rapid, Cutting, & Down Move Rate");

  // Language and unit.
  TGroupBox* g = group(s1, "PanelLanguage", "Work Language", 16, 16, 340, 140);
  radio(g, "RadioButton1", "English", 16, 28, 200);
  radio(g, "RadioButton2", "French", 16, 58, 200);
  radio(g, "RadioButton3", "Spanish", 16, 88, 200);
  illustration(g, "ImageFlagEnglish", "config_flag_english.JPG", 230, 27, 36, 24);
  illustration(g, "ImageFlagFrench", "config_flag_french.JPG", 230, 57, 36, 24);
  illustration(g, "ImageFlagSpanish", "config_flag_spanish.JPG", 230, 87, 36, 24);
  g = group(s1, "PanelUnit", "Work Unit", 380, 16, 340, 140);
  radio(g, "RadioButton4", "Imperial (inch)", 16, 28, 200);
  radio(g, "RadioButton5", "SI (cm)", 16, 58, 200);
  illustration(g, "ImageUnit", "config_unit.JPG", 60, 86, 220, 44);

  // Milling work area, depths and tool.
  g = group(s2, "PanelWorkArea", "Work Area", 8, 8, 364, 90);
  check(g, "CheckBox6", "Use Default Width", 10, 24, 160);
  label(g, "Label2", "Width   (cm):", 176, 24, 96);
  edit(g, "EditWidth", 272, 24, 80);
  check(g, "CheckBox7", "Use Default Height", 10, 56, 160);
  label(g, "Label3", "Height (cm):", 176, 56, 96);
  edit(g, "EditHeight", 272, 56, 80);
  g = group(s2, "PanelFinishDepth", "Finish Depth of Cut", 8, 106, 364, 110);
  check(g, "CheckBox1", "Link to Material", 10, 24, 160);
  label(g, "Label5", "(cm):", 200, 24, 70);
  edit(g, "Edit2", 272, 24, 80);
  label(g, "Label6", "Note: a Finish Depth of Cut equal to the Depth", 10, 54, 344)->SetFontColor(clBlue);
  label(g, "Label7", "of Cut means no finishing pass cycle.", 10, 74, 344)->SetFontColor(clBlue);
  g = group(s2, "PanelDepth", "Depth of Cut", 8, 224, 364, 60);
  check(g, "CheckBox2", "Link to Material", 10, 24, 160);
  label(g, "Label10", "(cm):", 200, 24, 70);
  edit(g, "Edit4", 272, 24, 80);
  g = group(s2, "PanelDepthPerPass", "Depth of Cut per Pass", 384, 8, 364, 90);
  check(g, "CheckBox3", "Link to Material", 10, 24, 150);
  label(g, "Label12", "Roughing (cm):", 160, 24, 110);
  edit(g, "Edit5", 272, 24, 80);
  check(g, "CheckBox8", "Link to Material", 10, 56, 150);
  label(g, "Label13", "Finishing  (cm):", 160, 56, 110);
  edit(g, "Edit6", 272, 56, 80);
  g = group(s2, "PanelTool", "", 384, 106, 364, 130);
  label(g, "Label8", "Tool Diameter", 10, 6, 200)->SetFontBold(true);
  radio(g, "RadioButton7", "0.125\"", 10, 32, 150);
  radio(g, "RadioButton9", "0.1875\"", 10, 62, 150);
  radio(g, "RadioButton8", "Custom   (in):", 10, 92, 130);
  // The custom diameter field starts inactive. Its text is read later by
  // setcncmilltolathemillfunc, where an empty field means there is no custom diameter to carry
  // over.
  setEditActive(edit(g, "Edit3", 150, 92, 110), false);

  // Milling rates, clearance, spindle and origin.
  g = group(s3, "PanelFirstRout", "1st Rout Location", 8, 8, 364, 84);
  radio(g, "RadioButton6", "Is at Machine Home (cnc : x=0, y=0)", 10, 24, 344);
  radio(g, "RadioButton10", "Is Relative to Quorvik Axis Origin", 10, 52, 344);
  g = group(s3, "PanelClearance", "Clearance to Material", 8, 100, 364, 84);
  label(g, "Label14", "Height  (cm):", 10, 26, 110);
  edit(g, "Edit7", 124, 26, 90);
  label(g, "Label16", "", 10, 54, 240)->Hide();
  illustration(g, "ImageClearance", "config_clearance.bmp", 240, 16, 110, 60);
  g = group(s3, "PanelSpindle", "CNC Spindle RPM (+CW, - CCW)", 8, 192, 364, 84);
  label(g, "Label37", "RPM :", 10, 26, 110);
  edit(g, "Edit11", 124, 26, 90);
  label(g, "Label36", "", 10, 54, 240)->Hide();
  g = group(s3, "PanelToolOrigin", "", 8, 284, 364, 96);
  label(g, "Label30", "Cutting Tool Z-Axis Origin Defined at :", 10, 6, 344)->SetFontBold(true);
  radio(g, "RadioButton21", "Clearance Height", 10, 34, 344);
  radio(g, "RadioButton22", "Material Work Surface", 10, 62, 344);
  // Each row holds the panel name, panel title, check box, label and edit, in that order, and the
  // loop picks them by column index. The boxes are 88 high and 96 apart, so they start at y = 8,
  // 104 and 200 with a gap of 8 between them.
  const char* rateGroups[3][5] = {{"PanelRapid", "Rapid Move Rate", "CheckBox13", "Label18", "Edit8"},
                                  {"PanelCut", "Cutting Move Rate", "CheckBox14", "Label20", "Edit9"},
                                  {"PanelDown", "Down Cutting Rate", "CheckBox15", "Label23", "Edit10"}};
  for (int i = 0; i < 3; ++i) {
    g = group(s3, rateGroups[i][0], rateGroups[i][1], 384, 8 + 96 * i, 364, 88);
    check(g, rateGroups[i][2], "Rate Defined in Machine Controller", 10, 24, 320);
    label(g, rateGroups[i][3], "Rate   (cm/min):", 10, 54, 130);
    edit(g, rateGroups[i][4], 144, 54, 100);
  }

  // G-code options.
  check(s4, "CheckBox4", "Swap Quorvik X-Axis with Y-Axis", 16, 16, 420);
  check(s4, "CheckBox5", "Issue Fx.xx Command", 16, 44, 420);
  check(s4, "CheckBox12", "G61 and G64 Commands are Issued", 16, 72, 420);
  g = group(s4, "PanelGroup01", "G-Code Group 01 Style", 16, 100, 420, 56);
  radio(g, "RadioButton19", "G0 , G1 , G2 , G3 ", 10, 24, 190);
  radio(g, "RadioButton20", "G00, G01, G02, G03", 210, 24, 190);
  check(s4, "CheckBox9", "G-Code Line Number are Issued", 16, 166, 420);
  check(s4, "CheckBox10", "Feed Rate is Issued on Same G-Code Block Line", 16, 194, 420);
  label(s4, "Label33", "Drilling :", 16, 226, 100);
  TPanel* pk = panel(s4, "Panel18", 120, 222, 316, 30);
  check(pk, "CheckBox11", "Peck Drilling", 6, 4, 300);
  label(s4, "Label79", "Maximum Distance Between Consecutive", 16, 276, 420);
  label(s4, "Label80", "Routed Object for Holding Cutting Speed", 16, 298, 420);
  label(s4, "Label81", "Tolerance (cm): ", 16, 324, 124);
  edit(s4, "Edit29", 144, 324, 100);

  // Tolerances.
  struct Row {
    const char *title, *range, *rangeName, *edit;
  } rows[] = {{"Ellipse (.dxf import) : delta degree step", "degree :", "Label50", "Edit12"},
              {"Parabola (.dxf export) : delta x step", "0.01cm to 1cm:", "Label54", "Edit17"},
              {"Routed object trace width on the canvas", "0.5 to 1.5 :", "Label56", "Edit14"},
              {"Routed object trace width on paper", "0.5 to 1.5 :", "Label58", "Edit15"},
              {"Routing arrow length (pixel)", "2 to 20 :", "Label60", "Edit16"},
              {"Mouse middle button scroll", "Scrooll Count :", "Label62", "Edit13"}};
  int y = 16;
  for (const Row& r : rows) {
    label(s5, std::string("LabelTitle") + r.edit, r.title, 16, y, 360);
    label(s5, r.rangeName, r.range, 384, y, 130);
    edit(s5, r.edit, 520, y, 100);
    y += 40;
  }

  // Colours and display choices.
  g = group(s6, "PanelCanvasColor", "Canvas Drawing Color", 8, 8, 176, 196);
  // The table order is the order on screen and does not follow the button numbers: RadioButton36
  // (Red) stands above RadioButton35 (Green). Map a button to its colour by name, not by position
  // or by counting up the numbers. The background and print colour tables below have the same kind
  // of swap.
  const char* canvasColors[6][2] = {{"RadioButton33", "Default Quorvik"}, {"RadioButton34", "Black"},
                                    {"RadioButton36", "Red"},             {"RadioButton35", "Green"},
                                    {"RadioButton37", "Blue"},            {"RadioButton38", "White"}};
  for (int i = 0; i < 6; ++i) radio(g, canvasColors[i][0], canvasColors[i][1], 10, 24 + 28 * i, 160);
  g = group(s6, "PanelBackgroundColor", "Canvas Background Color", 192, 8, 184, 140);
  const char* backColors[4][2] = {{"RadioButton39", "Default Quorvik"}, {"RadioButton40", "White"},
                                  {"RadioButton42", "Black"},           {"RadioButton41", "Light Gray"}};
  for (int i = 0; i < 4; ++i) radio(g, backColors[i][0], backColors[i][1], 10, 24 + 28 * i, 168);
  g = group(s6, "PanelPrintColor", "Print Color", 384, 8, 168, 168);
  const char* printColors[5][2] = {{"RadioButton26", "Default Quorvik"}, {"RadioButton27", "Black"},
                                   {"RadioButton29", "Red"},             {"RadioButton28", "Green"},
                                   {"RadioButton30", "Blue"}};
  for (int i = 0; i < 5; ++i) radio(g, printColors[i][0], printColors[i][1], 10, 24 + 28 * i, 150);
  g = group(s6, "PanelPrintFileName", "Print File Name at Bottom of Printed Page", 560, 8, 300, 80);
  radio(g, "RadioButton31", "Yes", 10, 44, 70);
  radio(g, "RadioButton32", "No", 90, 44, 70);
  g = group(s6, "PanelDisplayPoint", "Display Point as X", 560, 96, 300, 56);
  radio(g, "RadioButtonDisplayPointYes", "Yes", 10, 24, 70);
  radio(g, "RadioButtonDisplayPointNo", "No", 90, 24, 70);
  g = group(s6, "PanelPrintPoint", "Print Point as X", 560, 160, 300, 56);
  radio(g, "RadioButtonPrintPointYes", "Yes", 10, 24, 70);
  radio(g, "RadioButtonPrintPointNo", "No", 90, 24, 70);
  TPanel* cs = panel(s6, "PanelCoordinateSystem", 8, 224, 368, 92);
  label(cs, "LabelCoordinateSystem", "Coordinate System", 8, 4, 300)->SetFontBold(true);
  radio(cs, "RadioButtonLeftHanded", "Left-Handed Cartesian (Default Quorvik)", 8, 32, 350);
  radio(cs, "RadioButtonRightHanded", "Right-Handed Cartesian", 8, 60, 350);
  TPanel* og = panel(s6, "PanelOriginLocation", 384, 224, 366, 120);
  label(og, "LabelWorkspace", "Workspace Origin ", 8, 4, 140)->SetFontBold(true);
  label(og, "LabelOriginLocation", "Location  (x=0, y=0)", 150, 4, 200)->SetFontBold(true);
  radio(og, "RadioButtonTopLeft", "Top-Left (Default)", 8, 32, 170);
  radio(og, "RadioButtonBottomLeft", "Bottom-Left", 8, 60, 170);
  radio(og, "RadioButtonMiddle", "Middle", 8, 88, 170);
  radio(og, "RadioButtonTopRight", "Top-Right", 190, 32, 170);
  radio(og, "RadioButtonBottomRight", "Bottom-Right", 190, 60, 170);
  TPanel* ex = panel(s6, "PanelGCodeFileExtension", 8, 324, 368, 120);
  label(ex, "LabelGCodeFileExtension", "G-Code File Extension", 8, 4, 300)->SetFontBold(true);
  const char* exts[6][2] = {{"RadioButtonGCodeFileExtensionNC", ".nc (Default)"},
                            {"RadioButtonGCodeFileExtensionNGC", ".ngc"},
                            {"RadioButtonGCodeFileExtensionTAP", ".tap"},
                            {"RadioButtonGCodeFileExtensionCNC", ".cnc"},
                            {"RadioButtonGCodeFileExtensionTXT", ".txt"},
                            {"RadioButtonGCodeFileExtensionGCD", ".gcd"}};
  // Fills two columns of three from top to bottom: i / 3 gives the column and i % 3 the row. For i
  // = 4 (".txt") that is column 1, row 1, so x = 188 and y = 60.
  for (int i = 0; i < 6; ++i) radio(ex, exts[i][0], exts[i][1], 8 + 180 * (i / 3), 32 + 28 * (i % 3), 170);
  for (TControl* hidden : std::initializer_list<TControl*>{cs, og, ex}) hidden->Hide();

  // Quick setting.
  memo(s7, "Memo2",
       "The Quick Setting allows to rapidly customize the g-code for a specific : work material, cnc motor type, "
       "and cnc controller type. To obtainned optimized results, you may need to manually  fine tune the g-code "
       "settings after selecting the desired Quick Settings. To make the Quick Settings current you must click on "
       "[APPLY].",
       8, 6, 740, 54);
  TPanel* mat = panel(s7, "Panel11", 8, 64, 740, 126);
  label(mat, "LabelMaterial", "1. Select the Material you want  to Machine", 8, 2, 400)->SetFontBold(true);
  // Each button in the material, motor and controller tables is also listed by name in
  // clearquicksetting. A button added here but not there would stay checked when the quick setting
  // is cleared.
  const char* materials[6][2] = {{"RadioButton15", "Soft Plastic"}, {"RadioButton16", "Hard Plastic"},
                                 {"RadioButton18", "Particle Board"}, {"RadioButton55", "Hard Wood"},
                                 {"RadioButton17", "Aluminum"},     {"RadioButton23", "Steel"}};
  // Two columns of three, filled downwards. For i = 5 the button lands at x = 12 + 170 = 182 and y
  // = 28 + 56 = 84.
  for (int i = 0; i < 6; ++i) radio(mat, materials[i][0], materials[i][1], 12 + 170 * (i / 3), 28 + 28 * (i % 3), 160);
  memo(mat, "Memo3", "G-Code cutting speed will be adjusted based on this selection.", 360, 28, 200, 60);
  // Image1 here, and Image2 and Image3 on the two panels below, start without a picture.
  // clearquicksetting empties them again together with the choices they stand beside.
  image(mat, "Image1", 572, 12, 160, 100);
  TPanel* mot = panel(s7, "Panel29", 8, 194, 740, 126);
  label(mot, "LabelMotor", "2. Select your CNC Machine Motor Type", 8, 2, 400)->SetFontBold(true);
  const char* motors[4][2] = {{"RadioButton24", "Stepper X-Y-Z"},
                              {"RadioButton43", "Stepper X, Y , X-Y, and Servo Z"},
                              {"RadioButton25", "Servo X, Y, X-Y, and Stepper Z"},
                              {"RadioButton44", "Servo X-Y-Z"}};
  for (int i = 0; i < 4; ++i) radio(mot, motors[i][0], motors[i][1], 12, 26 + 24 * i, 330);
  memo(mot, "Memo4", "G-Code rapid move rate will be adjusted based on this selection", 360, 28, 200, 60);
  image(mot, "Image2", 572, 12, 160, 100);
  TPanel* cnc = panel(s7, "Panel30", 8, 324, 740, 200);
  label(cnc, "LabelController",
        "3. Select your CNC Controller Type (some g-code options may be adjusted based on this selection)", 8, 2,
        724)
      ->SetFontBold(true);
  const char* controllers[15][2] = {
      {"RadioButton12", "EMC2 Linux"}, {"RadioButton49", "MAXNC"},       {"RadioButton47", "Elu 860"},
      {"RadioButton11", "Mach 3"},     {"RadioButton48", "Mach 4"},      {"RadioButton14", "Fanuc"},
      {"RadioButton45", "Haas"},       {"RadioButton52", "Mazak"},       {"RadioButton13", "Torch Mate"},
      {"RadioButton50", "FlashCut CNC"}, {"RadioButton53", "Desk CNC"},  {"RadioButton54", "Turbo CNC"},
      {"RadioButton51", "USB CNC"},    {"RadioButton46", "Vandrel CNC"}, {"RadioButton56", "Proto Track"}};
  // Three columns of five, filled downwards. For i = 7, i / 5 = 1 and i % 5 = 2 place
  // RadioButton52 at x = 130 and y = 80. A sixteenth entry would open a fourth column at x = 366,
  // almost touching the memo that starts at x = 384, and the loop bound would have to change too.
  for (int i = 0; i < 15; ++i)
    radio(cnc, controllers[i][0], controllers[i][1], 12 + 118 * (i / 5), 28 + 26 * (i % 5), 116);
  memo(cnc, "Memo5", "1:Select Material Type\n2:Select Motor Type \n3:Select Controller Type\n4:Click [APPLY]", 384,
       28, 180, 80);
  image(cnc, "Image3", 572, 28, 160, 100);

  // Lathe work area, depths and tool.
  g = group(s8, "PanelLatheWorkArea", "Work Area", 8, 8, 364, 90);
  check(g, "CheckBox16", "Use Default Width", 10, 24, 160);
  label(g, "Label1", "Width   (cm):", 176, 24, 96);
  edit(g, "Edit1", 272, 24, 80);
  check(g, "CheckBox17", "Use Default Height", 10, 56, 160);
  label(g, "Label57", "Height (cm):", 176, 56, 96);
  edit(g, "Edit18", 272, 56, 80);
  g = group(s8, "PanelLatheFinish", "Finish Cut", 8, 106, 364, 60);
  label(g, "Label76", "Number of Finish Cut Pass:", 10, 24, 250);
  edit(g, "Edit28", 272, 24, 80);
  g = group(s8, "PanelLatheClearance", "Clearance to Material", 8, 174, 364, 60);
  label(g, "Label77", "(cm):", 200, 24, 70);
  edit(g, "Edit27", 272, 24, 80);
  g = group(s8, "PanelLatheDepthPerPass", "Depth of Cut per Pass", 384, 8, 364, 90);
  check(g, "CheckBox20", "Link to Material", 10, 24, 150);
  label(g, "Label65", "Roughing (cm):", 160, 24, 110);
  edit(g, "Edit21", 272, 24, 80);
  check(g, "CheckBox21", "Link to Material", 10, 56, 150);
  label(g, "Label66", "Finishing  (cm):", 160, 56, 110);
  edit(g, "Edit22", 272, 56, 80);
  g = group(s8, "Panel33", "Round Tool Diameter", 384, 106, 364, 156);
  radio(g, "RadioButton57", "0.125\"", 10, 26, 150);
  radio(g, "RadioButton58", "0.1875\"", 10, 56, 150);
  radio(g, "RadioButton59", "Custom   (in):", 10, 86, 130);
  // As on the milling sheet, the custom diameter starts inactive. setcncmilltolathemillfunc may
  // later copy both the text and the active state of the milling field into it.
  setEditActive(edit(g, "Edit23", 150, 86, 110), false);
  radio(g, "RadioButton64", "Straight Tool", 10, 118, 150);

  // Lathe rates, clearance, spindle and origin.
  label(s9, "Label59", "1st Rout Location (Note: Quorvik x-axis is cnc-z and Quorvik y-axis is cnc-x )", 8, 6, 740)
      ->SetFontBold(true);
  g = group(s9, "PanelLatheFirstRout", "", 8, 30, 364, 70);
  radio(g, "RadioButton60", "Is at Machine Home (cnc : x=0, z=0)", 10, 10, 344);
  radio(g, "RadioButton61", "Is Relative to Quorvik Axis Origin", 10, 38, 344);
  g = group(s9, "PanelLatheClearanceHeight", "Clearance to Material", 8, 108, 364, 60);
  label(g, "Label61", "Height  (cm):", 10, 26, 110);
  edit(g, "Edit19", 124, 26, 90);
  g = group(s9, "PanelLatheSpindle", "CNC Spindle RPM (+CW, - CCW)", 8, 176, 364, 60);
  // The suffix is needed because "Label62" already names the mouse scroll label on the tolerance
  // sheet, and a lookup by name could not tell the two apart.
  label(g, "Label62Lathe", "RPM :", 10, 26, 110);
  edit(g, "Edit20", 124, 26, 90);
  g = group(s9, "PanelLatheToolOrigin", "Cutting Tool Z-Axis Origin Defined at :", 8, 244, 364, 88);
  radio(g, "RadioButton62", "Clearance Height", 10, 26, 344);
  radio(g, "RadioButton63", "Material Work Surface", 10, 54, 344);
  const char* latheRates[3][5] = {{"PanelLatheRapid", "Rapid Move Rate", "CheckBox18", "Label70", "Edit24"},
                                  {"PanelLatheCut", "Cutting Move Rate", "CheckBox19", "Label72", "Edit25"},
                                  {"PanelLatheDown", "Down Cutting Rate", "CheckBox22", "Label74", "Edit26"}};
  // Same layout as the milling rates but 22 pixels lower, to leave room for the heading across the
  // top: the boxes start at y = 30, 126 and 222.
  for (int i = 0; i < 3; ++i) {
    g = group(s9, latheRates[i][0], latheRates[i][1], 384, 30 + 96 * i, 364, 88);
    check(g, latheRates[i][2], "Rate Defined in Machine Controller", 10, 24, 320);
    label(g, latheRates[i][3], "Rate   (cm/min):", 10, 54, 130);
    edit(g, latheRates[i][4], 144, 54, 100);
  }
  PageControl1->SetActivePageIndex(0);
}

// ---- captions ----

namespace {
// One control with its caption in either unit. The lathe flag marks controls on the two lathe
// sheets, which captionUnits passes over unless cnclathe is set.
struct UnitCaption {
  const char* control;
  const char* cm;
  const char* in;
  bool lathe;
};
// A control whose caption names a unit needs a row here to follow the unit choice. The fixed sizes
// are rounded conversions: 0.125 in x 2.54 = 0.3175 cm, and 0.1875 in x 2.54 = 0.47625 cm, written
// as 0.4763. The range on Label54 is approximate too, as 0.4 in is 1.016 cm.
const UnitCaption unitCaptions[] = {
    {"Label2", "Width   (cm):", "Width   (in):", false},
    {"Label3", "Height (cm):", "Height (in):", false},
    {"Label5", "(cm):", "(in):", false},
    {"Label10", "(cm):", "(in):", false},
    {"Label12", "Roughing (cm):", "Roughing (in):", false},
    {"Label13", "Finishing  (cm):", "Finishing  (in):", false},
    {"RadioButton7", "0.3175cm", "0.125\"", false},
    {"RadioButton9", "0.4763cm", "0.1875\"", false},
    {"RadioButton8", "Custom   (cm):", "Custom   (in):", false},
    {"Label81", "Tolerance (cm): ", "Tolerance (in): ", false},
    {"Label14", "Height  (cm):", "Height  (in):", false},
    {"Label18", "Rate   (cm/min):", "Rate   (in/min):", false},
    {"Label20", "Rate   (cm/min):", "Rate   (in/min):", false},
    {"Label23", "Rate   (cm/min):", "Rate   (in/min):", false},
    {"Label54", "0.01cm to 1cm:", "0.004\" to 0.4\":", false},
    {"Label1", "Width   (cm):", "Width   (in):", true},
    {"Label57", "Height (cm):", "Height (in):", true},
    {"Label77", "(cm):", "(in):", true},
    {"Label65", "Roughing (cm):", "Roughing (in):", true},
    {"Label66", "Finishing  (cm):", "Finishing  (in):", true},
    {"RadioButton59", "Custom   (cm):", "Custom   (in):", true},
    {"Label61", "Height  (cm):", "Height  (in):", true},
    {"Label70", "Rate   (cm/min):", "Rate   (in/min):", true},
    {"Label72", "Rate   (cm/min):", "Rate   (in/min):", true},
    {"Label74", "Rate   (cm/min):", "Rate   (in/min):", true},
};
void captionUnits(TForm_ConfigPanel* d, bool metric) {
  for (const UnitCaption& u : unitCaptions) {
    if (u.lathe && !cnclathe) continue;
    // A row whose control is not found is skipped, so a stale name in the table leaves a caption
    // unchanged and does not stop the remaining rows from being handled.
    if (TControl* c = d->Find<TControl>(u.control)) c->SetCaption(metric ? u.cm : u.in);
  }
}
}  // namespace

// Changes captions only, as does its metric counterpart. The numbers in the edits are left as they
// are, so calling it alone would put inch labels beside centimetre values.
void TForm_ConfigPanel::ImperialRBClickfunc() {
  TRACE("TForm_ConfigPanel::ImperialRBClickfunc");
  captionUnits(this, false);
}

void TForm_ConfigPanel::MetricRBClickfunc() {
  TRACE("TForm_ConfigPanel::MetricRBClickfunc");
  captionUnits(this, true);
}

void TForm_ConfigPanel::LanguageRBClickfunc() {
  TRACE("TForm_ConfigPanel::LanguageRBClickfunc");
  // Indexed by page, so the order must match the AddPage calls in build. Entries 1 and 7 carry the
  // same text, as do 2 and 8, because the milling and lathe sheets share their titles.
  static const char* const captions[9] = {"Language, Unit",
                                          "Work Area, Depth of Cut, Tool Size",
                                          "Rapid, Cutting, & Down Move Rate",
                                          "G-Code Options",
                                          "Tolerance",
                                          "Canvas/Print Color",
                                          "Quick Setting",
                                          "Work Area, Depth of Cut, Tool Size",
                                          "Rapid, Cutting, & Down Move Rate"};
  for (int i = 0; i < 9; ++i) PageControl1->Page(i)->SetCaption(captions[i]);
}

// ---- status labels ----

namespace {
// Sets text, size, colour and weight together so a label cannot end up half in one state. Callers
// may change the wording freely, but the colour for the "on" state has to remain the one that
// applied() tests for.
void statusText(TLabel* l, bool on, const char* onText, const char* offText) {
  l->SetCaption(on ? onText : offText);
  l->SetFontSize(on ? 10 : 8);
  l->SetFontColor(on ? clGreen : clWindowText);
  l->SetFontBold(on);
}
}  // namespace

// Zero means changes are still waiting to be applied, and any other value means the settings are
// current. The call also decides what applied() returns from then on, because the label is where
// that state is kept.
void TForm_ConfigPanel::applysettingtext(uint8_t current) {
  TRACE("TForm_ConfigPanel::applysettingtext");
  statusText(L("Label34"), current != 0, "(Settings are current.)", "(Settings will be applied and made current.)");
}

// Works like applysettingtext but on Label35, so the saved state and the applied state are
// independent: settings can be current without having been saved.
void TForm_ConfigPanel::savesettingtext(uint8_t saved) {
  TRACE("TForm_ConfigPanel::savesettingtext");
  statusText(L("Label35"), saved != 0, "(Current settings were saved.)",
             "(Current settings will be saved and applied when the program is started.)");
}

// Reads the state back from the label's colour, with no separate flag behind it. Recolouring
// Label34 anywhere else, or picking another green in build or statusText, would change the answer.
bool TForm_ConfigPanel::applied() const { return L("Label34")->FontColor() == clGreen; }

void TForm_ConfigPanel::clearquicksetting() {
  TRACE("TForm_ConfigPanel::clearquicksetting");
  // Index 6 is the Quick Setting sheet. While it is in front, its choices are left alone;
  // otherwise a change made there could wipe the very selection being made.
  if (PageControl1->ActivePageIndex() == 6) return;
  // All 25 buttons are cleared explicitly: 6 materials, 4 motors and 15 controllers. The order has
  // no meaning, but the set has to match the three tables in build.
  for (const char* n : {"RadioButton15", "RadioButton18", "RadioButton17", "RadioButton16", "RadioButton55",
                        "RadioButton23", "RadioButton24", "RadioButton43", "RadioButton25", "RadioButton44",
                        "RadioButton46", "RadioButton11", "RadioButton48", "RadioButton12", "RadioButton47",
                        "RadioButton49", "RadioButton14", "RadioButton45", "RadioButton52", "RadioButton13",
                        "RadioButton50", "RadioButton53", "RadioButton54", "RadioButton51", "RadioButton56"})
    R(n)->SetChecked(false);
  for (const char* n : {"Image1", "Image2", "Image3"}) I(n)->Clear();
}

// ---- page copies ----

namespace {
// Copies colour and enabled state along with the text, so a field that is greyed out on the
// milling sheet looks and behaves the same on the lathe sheet.
void copyEdit(TEdit* to, const TEdit* from) {
  to->SetText(from->Text());
  to->SetColor(from->Color());
  to->SetEnabled(from->Enabled());
}
}  // namespace

// Carries the milling choices over to the lathe sheets and does nothing when cnclathe is not set.
// Besides filling controls it has a lasting effect: a non-empty custom diameter is stored in
// Form_Quorvik, so the main form must exist by then. assigncnclathetomillfunc is the way back, for
// a smaller set of fields.
void TForm_ConfigPanel::setcncmilltolathemillfunc() {
  TRACE("TForm_ConfigPanel::setcncmilltolathemillfunc");
  if (!cnclathe) return;
  C("CheckBox16")->SetChecked(C("CheckBox6")->Checked());
  copyEdit(E("Edit1"), E("EditWidth"));
  C("CheckBox17")->SetChecked(C("CheckBox7")->Checked());
  copyEdit(E("Edit18"), E("EditHeight"));
  // The depths are not copied: the lathe sheet shows the lathe's own.
  R("RadioButton60")->SetChecked(R("RadioButton6")->Checked());
  R("RadioButton61")->SetChecked(R("RadioButton10")->Checked());
  copyEdit(E("Edit19"), E("Edit7"));
  copyEdit(E("Edit20"), E("Edit11"));
  R("RadioButton62")->SetChecked(R("RadioButton21")->Checked());
  R("RadioButton63")->SetChecked(R("RadioButton22")->Checked());
  C("CheckBox18")->SetChecked(C("CheckBox13")->Checked());
  copyEdit(E("Edit24"), E("Edit8"));
  C("CheckBox19")->SetChecked(C("CheckBox14")->Checked());
  copyEdit(E("Edit25"), E("Edit9"));
  C("CheckBox22")->SetChecked(C("CheckBox15")->Checked());
  copyEdit(E("Edit26"), E("Edit10"));
  R("RadioButton57")->SetChecked(R("RadioButton7")->Checked());
  R("RadioButton58")->SetChecked(R("RadioButton9")->Checked());
  // Kept in a local because Edit3 may be overwritten once RadioButton59 is checked, and the
  // original text is needed afterwards. If the field is empty the method ends here, leaving the
  // fixed size buttons as just copied and both Edit23 and the stored diameter untouched.
  const std::string tool = E("Edit3")->Text();
  if (tool.empty()) return;
  // The diameter is stored as typed, in the unit selected in the dialog. Text that is not a number
  // makes the conversion fail before RadioButton59 or RadioButton64 is touched, but after the
  // other fields have been copied.
  Form_Quorvik->customdrilldiameter = StrToFloat(tool);
  // Converted to centimetres for the comparison only. In inches, 0.25 becomes 0.635 cm and selects
  // the custom round tool, while 0.01 becomes 0.0254 cm and selects the straight tool. A diameter
  // of exactly 0.05 cm falls below the limit, as do zero and negative values.
  const double cm = R("RadioButton5")->Checked() ? Form_Quorvik->customdrilldiameter
                                                 : Form_Quorvik->customdrilldiameter * 2.54;
  if (cm >= 0.050001) {
    // Choosing "Custom" shows the stored diameter: the copied one goes back.
    R("RadioButton59")->SetChecked(true);
    E("Edit3")->SetText(tool);
    copyEdit(E("Edit23"), E("Edit3"));
  } else {
    R("RadioButton64")->SetChecked(true);
    // A straight tool has no diameter to show, so the field is emptied, greyed and disabled here
    // by hand and not copied from Edit3, which still holds a number.
    E("Edit23")->SetText("");
    E("Edit23")->SetColor(clInactiveCaption);
    E("Edit23")->SetEnabled(false);
  }
}

// Returns the first rout location, clearance height, spindle speed, tool origin and the three
// rates to the milling sheet. Work area and tool diameter are not carried back. Unlike the copy in
// the other direction, only the text of an edit is moved, so the milling fields keep their own
// colour and enabled state.
void TForm_ConfigPanel::assigncnclathetomillfunc() {
  TRACE("TForm_ConfigPanel::assigncnclathetomillfunc");
  if (!cnclathe) return;
  R("RadioButton6")->SetChecked(R("RadioButton60")->Checked());
  R("RadioButton10")->SetChecked(R("RadioButton61")->Checked());
  E("Edit7")->SetText(E("Edit19")->Text());
  E("Edit11")->SetText(E("Edit20")->Text());
  R("RadioButton21")->SetChecked(R("RadioButton62")->Checked());
  R("RadioButton22")->SetChecked(R("RadioButton63")->Checked());
  // Each rate box is set before the edit that belongs to it, so the lathe's text is what gets
  // written last into the milling field.
  C("CheckBox13")->SetChecked(C("CheckBox18")->Checked());
  E("Edit8")->SetText(E("Edit24")->Text());
  C("CheckBox14")->SetChecked(C("CheckBox19")->Checked());
  E("Edit9")->SetText(E("Edit25")->Text());
  C("CheckBox15")->SetChecked(C("CheckBox22")->Checked());
  E("Edit10")->SetText(E("Edit26")->Text());
}

// Writes a field and remembers the text under the control's name, which is what untouched()
// compares with later. Text set in another way, as copyEdit does, is not recorded, so a differing
// value then counts as a change.
void TForm_ConfigPanel::showValue(TEdit* e, const std::string& text) {
  e->SetText(text);
  shown_[e->Name] = text;
}

// Compares text, not numbers: "1.50" retyped as "1.5" counts as touched, while typing something
// and restoring the same characters does not. A field that never went through showValue has no
// entry and is reported as touched.
bool TForm_ConfigPanel::untouched(const char* edit) const {
  const auto it = shown_.find(edit);
  return it != shown_.end() && it->second == E(edit)->Text();
}

// Tells the unit selected in the dialog, with RadioButton5 being "SI (cm)". It can differ from the
// application's own unit, which is why configWorkSizeText takes the two separately.
bool TForm_ConfigPanel::dialogMetric() const { return R("RadioButton5")->Checked(); }

// Formats with up to maxdigits decimals, then drops trailing zeros but keeps at least mindigits
// decimals. With mindigits 4, "2.54000" becomes "2.5400". Digits other than zero are not cut, so
// trimming does not change the value.
std::string configNumberText(double v, int mindigits, int maxdigits, int precision) {
  std::string t = FloatToStrF(v, precision, maxdigits);
  const size_t point = t.find('.');
  // Text without a point has no decimals to trim. Text with an exponent must be left whole, since
  // its last zeros may belong to the exponent: "1.5E10" would shrink to "1.5E1".
  if (point == std::string::npos || t.find('E') != std::string::npos) return t;
  // end is one past the last character kept. The loop stops at the first digit that is not zero or
  // once mindigits decimals remain. Only with mindigits 0 can it strip all the decimals, turning
  // "12.00" into "12." and leaving the point for the next step.
  size_t end = t.size();
  while (end > point + 1 + static_cast<size_t>(mindigits) && t[end - 1] == '0') --end;
  if (end == point + 1) --end;  // no decimals left: no point either
  t.resize(end);
  return t;
}

// The length passed in is in centimetres whatever the output unit. Inches get one decimal more
// than centimetres because the unit is larger: 0.3175 cm reads "0.3175" in metric and "0.12500" in
// inches.
std::string configLengthText(double cm, bool metric) {
  return metric ? configNumberText(cm, 4, 5) : configNumberText(cm * 0.3937007874015748, 5, 6);
}

// Here the size comes in the application's unit and not always in centimetres, so it is converted
// only when the dialog uses the other one. An application value of 254 cm shows as "100.0" in an
// inch dialog, and 10 in shows as "25.4" in a metric one. When the units agree, the number is not
// scaled at all.
std::string configWorkSizeText(double size, bool appMetric, bool dialogMetric) {
  if (appMetric && !dialogMetric) size *= 0.3937007874015748;
  else if (!appMetric && dialogMetric) size *= 2.54;
  return configNumberText(size, 1, 6, 15);
}

// Takes the rate in centimetres per minute and shows 3 to 6 decimals. A rate of 100 reads
// "100.000" in metric and "39.370079" in inches per minute.
std::string configRateText(double cmPerMin, bool metric) {
  return configNumberText(metric ? cmPerMin : cmPerMin * 0.3937007874015748, 3, 6, 15);
}

// Passes the count through latheWholePasses and rounds it before the integer conversion, so the
// field shows a whole number without a decimal point.
std::string passCountText(double passes) { return IntToStr(roundhalf(latheWholePasses(passes))); }
