/*
 * Lets the user choose the blank's kind, grade, thickness and colour, and writes the choices into
 * the shared material globals. FormShow has to run before the dialog is shown: it saves those
 * globals, notes the unit and sets designkeep, which lets the next kind handler keep the current
 * thickness if the kind is unchanged. The kind handlers rebuild the lists under filling_, so that
 * OnChange reacts to the user and not to the code. Done keeps the globals and lowers a depth of
 * cut too great for the material; closing restores the saved ones. Both give control back to the
 * main form.
 */
#include "costing/design_select.h"

#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/startmessages.h"
#include "costing/colour_select.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"
#include "platform/errors.h"
#include "platform/guarded.h"
#include "platform/system.h"
#include "platform/ui.h"

FormOnDemand<TForm_DesignSelect> Form_DesignSelect;

namespace {

// Entries of the message table the dialog shows.
enum : int {
  // showNotes counts on from the aluminium notes, so 482 to 485 and 486 to 489 have to stay runs
  // of four entries.
  TxtMaterial = 326, TxtPlastic = 327, TxtAluminium = 328, TxtWood = 329, TxtOptions = 330, TxtType = 331,
  TxtSelectType = 332, TxtThickness = 333, TxtSelectThickness = 334, TxtColour = 335, TxtPickColour = 336,
  TxtDone = 337, TxtReset = 338, TxtWhite = 350, TxtPlywood = 371, TxtPlasticNote = 372, TxtPlasticLines = 398,
  TxtDepthCustom = 433, TxtNone = 454, TxtOther = 459, TxtDepthClamped = 480, TxtNote = 481, TxtAlu6061Note = 482,
  TxtAlu2024Note = 486, TxtAlu6061 = 490, TxtAlu2024 = 491,
};
constexpr int WHITE = 12;
const char INCHMARK = '"';

// The cm value is what calculations use; the inch text is a nominal label and not always its
// conversion: 1.5 cm is 0.591 in but is listed as 0.594.
struct ThicknessEntry {
  double cm;
  const char* cmtext;
  const char* inchnumber;
};
// The row order is fixed: the kind handlers select list rows by number, and ThicknessChange names
// the sheets by position.
const ThicknessEntry plasticSheets[3] = {{0.3, "0.3cm", "0.12"}, {0.6, "0.6cm", "0.24"}, {1.2, "1.2cm", "0.47"}};
const ThicknessEntry aluminiumSheets[3] = {
    {0.16, "0.16cm", "0.064"}, {0.30, "0.30cm", "0.120"}, {0.48, "0.48cm", "0.188"}};
const ThicknessEntry woodSheets[2] = {{1.11, "1.11cm", "0.438"}, {1.5, "1.50cm", "0.594"}};

struct SheetList {
  const ThicknessEntry* entries;
  int count;
};
// Both aluminium grades, 2 and 5, share one list. A kind without sheets gives count 0, so
// fillThickness adds nothing.
SheetList sheetsOf(int kind) {
  switch (kind) {
    case 1: return {plasticSheets, 3};
    case 2:
    case 5: return {aluminiumSheets, 3};
    case 3: return {woodSheets, 2};
    default: return {nullptr, 0};
  }
}

std::string inchText(const char* number) { return std::string(number) + INCHMARK; }

bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// Sets the thickness and both its texts from a list entry; wood's 1.5 cm
// keeps the short form of its cm text.
void takeSheet(const ThicknessEntry& e) {
  matthick = e.cm;
  matthickcmtext = near(e.cm, 1.5) ? "1.5cm" : e.cmtext;
  matthickintext = inchText(e.inchnumber);
}

// Holds a flag set for the life of a scope, whatever way the scope ends.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  // Clears the flag rather than restoring its earlier value, so two scopes on one flag must not
  // nest: the inner one would end the outer one's protection. An exception, such as from an
  // unreadable preview, clears it too.
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

// A lathe's stock is bar, not sheet: the thickness is not chosen on a machine
// that only turns. Where milling is there too, the blank's thickness is
// needed and stays on show.
bool latheOnly() { return cnclathe && !cncmilling; }

// Undoes the disabling done in MaterialSelect; leaving without it would lock the main form.
void giveBackToMain(TForm* dialog) {
  dialog->Hide();
  if (Form_Quorvik) {
    Form_Quorvik->SetContentEnabled(true);
    Form_Quorvik->BringToFront();
  }
}

}  // namespace

// Deepest cut allowed, in cm, which Button1Click uses as its limit. Wood allows 2.54 with a drill
// of 1/8 in (0.3175 cm) or 3/16 in (0.47625 cm), within 0.0001, and 6 with others. In the default
// case the limit is 6 up to a thickness of 5 cm and 1 cm beyond the thickness above that: 8 cm
// gives 9.
double materialMaxDepth(int32_t kind, double thickness, double drilldiameter) {
  switch (kind) {
    case 1: return 1.4;
    case 2: return 1.0;
    case 3:
      return std::fabs(drilldiameter - 0.3175) <= 0.0001 || std::fabs(drilldiameter - 0.47625) <= 0.0001 ? 2.54 : 6.0;
    default: return thickness < 5.0 ? 6.0 : thickness + 1.0;
  }
}

// Quarter inch stock of kind 4 without a colour: 0.25 in is 0.635 cm, and -1 fails validColour.
// The constructor calls this, so building the dialog overwrites the material globals.
void setStartMaterial() {
  matkind = 4;
  matname = MessageTable[TxtOther];
  matthick = 0.635;
  matthickcmtext = "0.635cm";
  matthickintext = inchText("0.25");
  matcolour = -1;
  matcolourname = MessageTable[TxtNone];
  designmetric = conv.metric;
}

TForm_DesignSelect::TForm_DesignSelect() : TForm("Form_DesignSelect", false) {
  TRACE("TForm_DesignSelect::TForm_DesignSelect");
  SetCaption("Select Material");
  SetBounds(0, 0, 396, 497);
  Material = new TGroupBox(this, "Material");
  Material->SetBounds(8, 8, 372, 56);
  Plastic = new TRadioButton(Material, "Plastic");
  Plastic->SetBounds(12, 24, 86, 20);
  Aluminium = new TRadioButton(Material, "Aluminium");
  Aluminium->SetBounds(100, 24, 90, 20);
  Wood = new TRadioButton(Material, "Wood");
  Wood->SetBounds(196, 24, 80, 20);
  Other = new TRadioButton(Material, "Other");
  Other->SetBounds(282, 24, 80, 20);
  Other->SetCaption(MessageTable[TxtOther]);

  Options = new TGroupBox(this, "Options");
  Options->SetBounds(8, 72, 372, 170);
  Label3 = new TLabel(Options, "Label3");
  Label3->SetBounds(12, 28, 96, 16);
  Type = new TComboBox(Options, "Type");
  Type->SetBounds(112, 24, 240, 22);
  Label1 = new TLabel(Options, "Label1");
  Label1->SetBounds(12, 64, 96, 16);
  Thickness = new TComboBox(Options, "Thickness");
  Thickness->SetBounds(112, 60, 240, 22);
  // Takes the same place as the Thickness list: showCommon hides this edit and OtherClick hides
  // the list, so the two do not overlap.
  ThickMatEdit = new TEdit(Options, "ThickMatEdit");
  ThickMatEdit->SetBounds(112, 60, 120, 22);
  Label2 = new TLabel(Options, "Label2");
  Label2->SetBounds(12, 100, 96, 16);
  PickColour = new TButton(Options, "PickColour");
  PickColour->SetBounds(112, 96, 120, 25);
  Image1 = new TImage(Options, "Image1");
  Image1->SetBounds(244, 96, 73, 25);
  colour = new TEdit(Options, "colour");
  colour->SetBounds(112, 132, 120, 22);
  colour->SetReadOnly(true);

  Label4 = new TLabel(this, "Label4");
  Label4->SetBounds(16, 256, 360, 16);
  TLabel** notes[4] = {&Label5, &Label6, &Label7, &Label8};
  for (int i = 0; i < 4; ++i) {
    *notes[i] = new TLabel(this, "Label" + std::to_string(5 + i));
    (*notes[i])->SetBounds(16, 280 + 22 * i, 360, 16);
  }
  Button1 = new TButton(this, "Button1");
  Button1->SetBounds(150, 420, 96, 28);
  Button2 = new TButton(this, "Button2");
  Button2->SetBounds(260, 420, 96, 28);
  Button2->Hide();
  Button2->SetEnabled(false);

  {
    FlagScope fill(filling_);
    Type->AddItem("Plastic PVC");
    Type->SetItemIndex(0);
  }

  setStartMaterial();

  Material->SetCaption(MessageTable[TxtMaterial]);
  Plastic->SetCaption(MessageTable[TxtPlastic]);
  Aluminium->SetCaption(MessageTable[TxtAluminium]);
  Wood->SetCaption(MessageTable[TxtWood]);
  Options->SetCaption(MessageTable[TxtOptions]);
  Label3->SetCaption(MessageTable[TxtType]);
  {
    FlagScope fill(filling_);
    Type->SetCaption(MessageTable[TxtSelectType]);
    Thickness->SetCaption(MessageTable[TxtSelectThickness]);
  }
  Label1->SetCaption(MessageTable[TxtThickness]);
  Label2->SetCaption(MessageTable[TxtColour]);
  PickColour->SetCaption(MessageTable[TxtPickColour]);
  Button1->SetCaption(MessageTable[TxtDone]);
  colour->SetText(MessageTable[TxtWhite]);
  loadPreview(plasticColours[WHITE].swatch);
  Label4->SetCaption(MessageTable[TxtNote]);
  showNotes(1);
  Button2->SetCaption(MessageTable[TxtReset]);
  TBitmap icon;
  icon.LoadFromFile(Form_Quorvik && !Form_Quorvik->installfolder.empty()
                        ? joinPath(Form_Quorvik->installfolder, "qvlogo.ico")
                        : std::string("qvlogo.ico"));
  SetIcon(icon);
  ThickMatEdit->Hide();

  // Handlers are connected after the controls have been filled, so that nothing set above can run
  // them.
  Plastic->OnClick = guarded([this] { PlasticClick(); });
  Aluminium->OnClick = guarded([this] { AluminiumClick(); });
  Wood->OnClick = guarded([this] { WoodClick(); });
  Other->OnClick = guarded([this] { OtherClick(); });
  Type->OnChange = guarded([this] {
    if (!filling_) TypeChange();
  });
  Thickness->OnChange = guarded([this] {
    if (!filling_) ThicknessChange();
  });
  PickColour->OnClick = guarded([this] { PickColourClick(); });
  Button1->OnClick = guarded([this] { Button1Click(); });
  Button2->OnClick = guarded([this] { Button2Click(); });
  OnClose = guarded([this] { CloseWindowClicked(); });
}

// The picture is read into a local bitmap first; if the load throws, Image1 keeps what it showed.
void TForm_DesignSelect::loadPreview(const std::string& file) {
  TRACE("TForm_DesignSelect::loadPreview");
  TBitmap bmp;
  bmp.LoadFromFile(swatchPath(file));
  Image1->Assign(bmp);
}

void TForm_DesignSelect::showNotes(int kind) {
  TRACE("TForm_DesignSelect::showNotes");
  int first = -1, count = 0;
  if (kind == 1) first = TxtPlasticNote;
  if (kind == 2) first = TxtAlu6061Note;
  if (kind == 5) first = TxtAlu2024Note;
  TLabel* lines[4] = {Label5, Label6, Label7, Label8};
  if (first < 0) {
    Label4->Hide();
    for (TLabel* l : lines) l->Hide();
    return;
  }
  // Plastic shows entries 372, 398, 399 and 400; kind 5 shows 486 to 489. count is both the line's
  // number and the offset.
  for (TLabel* l : lines) {
    // The plastic note's first line has an entry of its own, apart from its three points.
    const int entry = kind == 1 ? (count == 0 ? TxtPlasticNote : TxtPlasticLines + count - 1) : first + count;
    l->SetCaption(MessageTable[entry]);
    l->Show();
    ++count;
  }
  Label4->Show();
}

void TForm_DesignSelect::FormShow() {
  TRACE("TForm_DesignSelect::FormShow");
  designmetric = conv.metric;
  designkeep = 1;
  saveMaterialState(savedmaterial);
  showNotes(1);
  Button2->SetCaption(MessageTable[TxtReset]);
  // Clearing all four leaves none checked for an unknown kind and makes the check below a real
  // change even for the button that was already on.
  for (TRadioButton* r : {Plastic, Aluminium, Wood, Other}) r->SetChecked(false);
  switch (matkind) {
    case 1: Plastic->SetChecked(true); break;
    case 2:
    case 5: Aluminium->SetChecked(true); break;
    case 3: Wood->SetChecked(true); break;
    case 4: Other->SetChecked(true); break;
    default:
      // A kind no button stands for (from an old or damaged project): nothing
      // to set until the user picks a kind.
      Options->Hide();
      showNotes(0);
      break;
  }
  const bool metric = conv.metric != 0;
  std::string text;
  switch (matkind) {
    case 1:
      text = metric ? FloatToStrF(matthick, 2, 1) + "cm" : FloatToStrF(matthick / 2.54, 3, 2) + INCHMARK;
      break;
    case 2:
    case 5:
      text = metric ? FloatToStrF(matthick, 3, 2) + "cm" : FloatToStrF(matthick / 2.54, 3, 2) + INCHMARK;
      break;
    case 3:
      text = metric ? FloatToStrF(matthick, 4, 3) + "cm" : FloatToStrF(matthick / 2.54, 4, 3) + INCHMARK;
      break;
    default: break;
  }
  if (!text.empty()) {
    // ThicknessChange takes any text it does not recognise for the last sheet in the list, so
    // setting this caption must not reach it.
    FlagScope fill(filling_);
    Thickness->SetCaption(text);
  }
  // The other kinds hide the preview, so it is shown again. An index outside 1 to 12 leaves box
  // and preview as they are.
  if (matkind == 1) {
    Image1->Show();
    if (validColour(matcolour)) {
      loadPreview(plasticColours[matcolour].swatch);
      colour->SetText(MessageTable[MsgFirstColour + matcolour - 1]);
    }
  }
}

void TForm_DesignSelect::showCommon() {
  TRACE("TForm_DesignSelect::showCommon");
  for (TControl* c : std::initializer_list<TControl*>{Label3, Type, Label2, PickColour, Image1, colour}) c->Show();
  Thickness->SetVisible(!latheOnly());
  ThickMatEdit->Hide();
  Label1->SetCaption(MessageTable[TxtThickness]);
}

// Fills the thickness list of a kind in the unit the dialog was shown in.
void TForm_DesignSelect::fillThickness(int kind) {
  TRACE("TForm_DesignSelect::fillThickness");
  // Adds to what is there, so the callers clear the list first or entries would double.
  const SheetList sheets = sheetsOf(kind);
  for (int i = 0; i < sheets.count; ++i)
    Thickness->AddItem(designmetric ? sheets.entries[i].cmtext : inchText(sheets.entries[i].inchnumber));
}

void TForm_DesignSelect::PlasticClick() {
  TRACE("TForm_DesignSelect::PlasticClick");
  showCommon();
  // Tested before matkind is overwritten below. A thickness from another kind is dropped on
  // switching, even if this list has the same size, and the first sheet in white is taken.
  if (matkind != 1) designkeep = 0;
  {
    FlagScope fill(filling_);
    Type->Clear();
    Thickness->Clear();
    Type->AddItem("Plastic PVC");
    Options->SetCaption(MessageTable[TxtPlastic]);
    Type->SetItemIndex(0);
    matkind = 1;
    matname = MessageTable[TxtPlastic];
    if (!designkeep) {
      matcolour = WHITE;
      matcolourname = MessageTable[TxtWhite];
      loadPreview(plasticColours[WHITE].swatch);
      colour->SetText(MessageTable[TxtWhite]);
      takeSheet(plasticSheets[0]);
    }
    fillThickness(1);
    // A kept thickness that is neither 0.3 nor 0.6 selects the 1.2 cm row, and that sheet comes in
    // white only, so the colour button goes off.
    int entry = 2;
    if (!designkeep || near(matthick, 0.3)) entry = 0;
    else if (near(matthick, 0.6)) entry = 1;
    Thickness->SetItemIndex(entry);
    PickColour->SetEnabled(entry != 2);
  }
  // The flag serves one click after FormShow; a later click on the same button starts again from
  // the first sheet.
  designkeep = 0;
  Options->Show();
  showNotes(1);
}

void TForm_DesignSelect::AluminiumClick() {
  TRACE("TForm_DesignSelect::AluminiumClick");
  showCommon();
  if (matkind != 2 && matkind != 5) designkeep = 0;
  {
    FlagScope fill(filling_);
    Type->Clear();
    Thickness->Clear();
    Type->AddItem(MessageTable[TxtAlu6061]);
    Type->AddItem(MessageTable[TxtAlu2024]);
    Options->SetCaption(MessageTable[TxtAluminium]);
    PickColour->SetEnabled(false);
    Image1->Hide();
    colour->SetText("");
    // Minus one stands for no colour and fails validColour, so a colour picked for plastic is not
    // carried over.
    matcolour = -1;
    matcolourname = MessageTable[TxtNone];
    // Grade 2024 (kind 5) survives a click; coming from other kinds the grade is 6061.
    if (matkind == 5) {
      Type->SetItemIndex(1);
      matname = MessageTable[TxtAlu2024];
    } else {
      Type->SetItemIndex(0);
      matkind = 2;
      matname = MessageTable[TxtAlu6061];
  }
  if (!designkeep) takeSheet(aluminiumSheets[0]);
  fillThickness(2);
  int entry = 0;
  // 0.16 and 0.30 cm pick rows 0 and 1, any other kept value the 0.48 cm row.
  if (designkeep) entry = near(matthick, 0.16) ? 0 : near(matthick, 0.30) ? 1 : 2;
  Thickness->SetItemIndex(entry);
  }
  designkeep = 0;
  Options->Show();
  showNotes(matkind);
}

void TForm_DesignSelect::WoodClick() {
  TRACE("TForm_DesignSelect::WoodClick");
  showCommon();
  if (matkind != 3) designkeep = 0;
  {
    FlagScope fill(filling_);
    Type->Clear();
    Thickness->Clear();
    Type->AddItem(MessageTable[TxtPlywood]);
    Options->SetCaption(MessageTable[TxtWood]);
    Image1->Hide();
    PickColour->SetEnabled(false);
    Type->SetItemIndex(0);
    matcolour = -1;
    matcolourname = MessageTable[TxtNone];
    matkind = 3;
    matname = MessageTable[TxtPlywood];
    if (!designkeep) takeSheet(woodSheets[0]);
    fillThickness(3);
    Thickness->SetItemIndex(designkeep && near(matthick, 1.5) ? 1 : 0);
  }
  designkeep = 0;
  Options->Show();
  showNotes(3);
}

void TForm_DesignSelect::OtherClick() {
  TRACE("TForm_DesignSelect::OtherClick");
  if (matkind != 4) designkeep = 0;
  Options->SetCaption(MessageTable[TxtOther]);
  for (TControl* c : std::initializer_list<TControl*>{Label3, Type, Label2, PickColour, Image1, colour, Thickness})
    c->Hide();
  ThickMatEdit->SetVisible(!latheOnly());
  Label1->SetCaption(conv.imperial ? "Thickness (in)" : "Thickness (cm)");
  // The thickness of the previous kind is the starting value: 0.3 cm shows as 0.11811 in inches.
  // matthick itself changes when Button1Click reads the edit.
  ThickMatEdit->SetText(FloatToStrF(conv.imperial ? matthick / 2.54 : matthick, 7, 5));
  matcolour = -1;
  matcolourname = MessageTable[TxtNone];
  matkind = 4;
  matname = MessageTable[TxtOther];
  Options->Show();
  showNotes(4);
}

void TForm_DesignSelect::TypeChange() {
  TRACE("TForm_DesignSelect::TypeChange");
  // Only aluminium offers two types. A text that matches neither grade leaves kind and name alone,
  // and the thickness holds for both since they share the sheets.
  if (Aluminium->Checked()) {
    const std::string text = Type->Caption();
    if (text == MessageTable[TxtAlu6061]) {
      matkind = 2;
      matname = MessageTable[TxtAlu6061];
    } else if (text == MessageTable[TxtAlu2024]) {
      matkind = 5;
      matname = MessageTable[TxtAlu2024];
    }
  }
  showNotes(matkind);
}

void TForm_DesignSelect::ThicknessChange() {
  TRACE("TForm_DesignSelect::ThicknessChange");
  const std::string text = Thickness->Caption();
  // Accepts the cm and the inch text, so the match does not depend on the unit the list was filled
  // in.
  auto is = [&](const ThicknessEntry& e) { return text == e.cmtext || text == inchText(e.inchnumber); };
  if (Plastic->Checked()) {
    if (is(plasticSheets[0]) || is(plasticSheets[1])) {
      takeSheet(is(plasticSheets[0]) ? plasticSheets[0] : plasticSheets[1]);
      // Coming back from the 1.2 cm sheet enables the button again, but the colour stays white
      // until a new one is picked.
      PickColour->SetEnabled(true);
    } else {
      takeSheet(plasticSheets[2]);
      lockColorToWhite();
    }
  } else if (Aluminium->Checked()) {
    takeSheet(is(aluminiumSheets[0]) ? aluminiumSheets[0] : is(aluminiumSheets[1]) ? aluminiumSheets[1]
                                                                                   : aluminiumSheets[2]);
  } else if (Wood->Checked()) {
    takeSheet(is(woodSheets[0]) ? woodSheets[0] : woodSheets[1]);
  }
}

void TForm_DesignSelect::lockColorToWhite() {
  TRACE("TForm_DesignSelect::lockColorToWhite");
  PickColour->SetEnabled(false);
  loadPreview(plasticColours[WHITE].swatch);
  colour->SetText(MessageTable[TxtWhite]);
  matcolour = WHITE;
  matcolourname = MessageTable[TxtWhite];
}

void TForm_DesignSelect::PickColourClick() {
  TRACE("TForm_DesignSelect::PickColourClick");
  if (!Form_ColourSelect) return;
  Form_ColourSelect->Show();
  Form_ColourSelect->BringToFront();
  // backToMaterial in the colour dialog enables this again. Until then CloseWindowClicked does
  // nothing.
  SetContentEnabled(false);
}

void TForm_DesignSelect::Button1Click() {
  TRACE("TForm_DesignSelect::Button1Click");
  if (Other->Checked()) {
    const std::string text = ThickMatEdit->Text();
    if (!text.empty()) {
      // An unreadable number throws here, before matthick is changed and before the dialog hides,
      // so the user can correct it.
      double v = StrToFloat(text);
      if (!conv.metric) v *= 2.54;
      // Checked after the conversion, so that a value which overflows when multiplied by 2.54 is
      // refused as well.
      if (!std::isfinite(v)) throw EConvertError("'" + text + "' is not a valid floating point value");
      matthick = v;
    }
    matthickcmtext = FloatToStrF(matthick, 4, 3) + "cm";
    matthickintext = FloatToStrF(matthick / 2.54, 5, 4) + INCHMARK;
  }
  // Done before the depth check, whose early return would otherwise leave the main form disabled.
  giveBackToMain(this);
  TForm_Quorvik* f = Form_Quorvik;
  if (!f || !f->menuitem("DepthofCut1")->Checked()) return;
  const double limit = materialMaxDepth(matkind, matthick, f->drilldiameter);
  // With plastic a depth of 2.0 cm becomes 1.4, shown as 1.40cm or 0.551 in; a depth equal to the
  // limit stays.
  if (f->depthofcut > limit) {
    f->depthofcut = limit;
    const std::string depth = conv.metric ? FloatToStrF(f->depthofcut, 4, 2) + "cm"
                                          : FloatToStrF(f->depthofcut / 2.54, 5, 3) + INCHMARK;
    f->menuitem("DepthofCut1")->SetCaption(MessageTable[TxtDepthCustom] + depth);
    ui().ShowMessage(MessageTable[TxtDepthClamped]);
    refocus = 1;
  }
}

void TForm_DesignSelect::Button2Click() { TRACE("TForm_DesignSelect::Button2Click"); }

void TForm_DesignSelect::CloseWindowClicked() {
  TRACE("TForm_DesignSelect::CloseWindowClicked");
  // While the colour dialog is up this one is disabled, close box included:
  // closing it then would leave the colour dialog with nothing to return to.
  if (!ContentEnabled()) return;
  restoreMaterialState(savedmaterial);
  giveBackToMain(this);
}

void TForm_DesignSelect::FormActivate() { TRACE("TForm_DesignSelect::FormActivate"); }
void TForm_DesignSelect::FormDeactivate() { TRACE("TForm_DesignSelect::FormDeactivate"); }
