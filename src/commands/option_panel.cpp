// The option panel at the right of the canvas: the input settings (typed
// rotation and translation), the nine snap boxes, the selection, duplicate
// and parabola pictures, and the Option and Select menu commands they
// mirror. The timer brings the boxes and pictures in line with the flags.
#include <algorithm>
#include <iterator>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "commands/grid_snap.h"
#include "dialogs/input_parameter.h"
#include "display/attribute.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"

namespace {

void tip(TForm_Quorvik* f, int entry) { f->StaticText4->SetCaption(MessageTable[entry]); }

// Inverts a menu item's check mark and copies it into its option.
byte toggleOption(TForm_Quorvik* f, const char* item, byte TForm_Quorvik::*flag) {
  TMenuItem* m = f->menuitem(item);
  const bool on = !m->Checked();
  m->SetChecked(on);
  f->*flag = on ? 1 : 0;
  return f->*flag;
}

// The tip of the running command for the selection kind now in force: the
// first armed flag of the row decides; with none armed the tip stays.
void selectionTip(TForm_Quorvik* f, bool window) {
  if (f->offsetauto || f->protrusion) return;
  struct Row {
    byte TForm_Quorvik::*flag;
    int entry;
  };
  static const Row single[] = {{&TForm_Quorvik::eraseseg, 126},  {&TForm_Quorvik::copyseg, 127},
                               {&TForm_Quorvik::mirrorseg, 128}, {&TForm_Quorvik::rotateseg, 129},
                               {&TForm_Quorvik::routprofsemiauto, 130}, {&TForm_Quorvik::scalesel, 131},
                               {&TForm_Quorvik::breakseg, 133},  {&TForm_Quorvik::modify, 183},
                               {&TForm_Quorvik::eraserout, 170}};
  // Break has no window form.
  static const Row windows[] = {{&TForm_Quorvik::eraseseg, 134},  {&TForm_Quorvik::copyseg, 135},
                                {&TForm_Quorvik::mirrorseg, 136}, {&TForm_Quorvik::routprofsemiauto, 137},
                                {&TForm_Quorvik::scalesel, 138},  {&TForm_Quorvik::rotateseg, 139},
                                {&TForm_Quorvik::modify, 171},    {&TForm_Quorvik::eraserout, 173}};
  auto first = [f](const Row* r, const Row* end) {
    for (; r != end; ++r)
      if (f->*r->flag) return tip(f, r->entry);
  };
  if (window) first(std::begin(windows), std::end(windows));
  else first(std::begin(single), std::end(single));
}

void checkSelectionItems(TForm_Quorvik* f, bool window) {
  f->menuitem("Window1")->SetChecked(window);
  f->menuitem("Segment1")->SetChecked(!window);
}

// The controls of the panel from top to bottom, with the gap before each.
struct Slot {
  const char* name;
  int gap;
};
const Slot panelOrder[] = {{"Label2", 2},    {"Rotation", 1},  {"Translation", 0}, {"Image1", 1},   {"Label3", 3},
                           {"Nearest", 1},   {"Center", 0},    {"Grid", 0},        {"MidPoint", 0}, {"EndPoint", 0},
                           {"Vertex", 0},    {"Tangent", 0},   {"Point", 0},       {"Intersection", 0},
                           {"Label4", 3},    {"Image3", 1},    {"DUPLICATE", 3},   {"Image4", 1},   {"Label5", 3},
                           {"Image5", 1},    {"ImageAxis", 3}};
constexpr int PICTUREWIDTH = 80, ROW = 16, LABELROW = 14;

}  // namespace

void TForm_Quorvik::buildOptionPanel() {
  TRACE("TForm_Quorvik::buildOptionPanel");
  new TLabel(Panel1, "Label2", "INPUT");
  Rotation = new TCheckBox(Panel1, "Rotation", "Rotation");
  Translation = new TCheckBox(Panel1, "Translation", "Translation");
  Image1 = new TImage(Panel1, "Image1");
  new TLabel(Panel1, "Label3", "SNAP");
  new TLabel(Panel1, "Label4", "SELECT");
  Image3 = new TImage(Panel1, "Image3");
  new TLabel(Panel1, "DUPLICATE", "DUPLICATE");
  Image4 = new TImage(Panel1, "Image4");
  new TLabel(Panel1, "Label5", MessageTable[tangent2pts ? 502 : 503]);
  Image5 = new TImage(Panel1, "Image5");

  // A box clicked by the user differs from its option until the toggle has
  // run; when the timer brings a box in line with its option they agree.
  Rotation->OnClick = guarded([this] {
    if (Rotation->Checked() == (inputrotation != 0)) return;
    OptionRotationMouseDwnEvent();
  });
  Translation->OnClick = guarded([this] {
    if (Translation->Checked() == (inputtranslation != 0)) return;
    OptionTranslationMouseDwnEvent();
  });
  Image3->OnMouseDown = guarded([this](TMouseButton, TShiftState, int, int) { OptionSELECTMouseDwnEvent(); });
  Image4->OnMouseDown = guarded([this](TMouseButton, TShiftState, int, int) { OptionDUPLICATEMouseDwnEvent(); });
  Image5->OnMouseDown = guarded([this](TMouseButton, TShiftState, int, int) { Option2PTSTANGENTMouseDwnEvent(); });
  // The keyboard belongs to the main window: keys reach the dispatcher.
  auto handBack = [] { refocus = 1; };
  for (TControl* c : {static_cast<TControl*>(Rotation), static_cast<TControl*>(Translation),
                      static_cast<TControl*>(Panel1)})
    c->OnEnter = handBack;
  for (int i = 0; i < 9; ++i) snapCheckBox(i)->OnEnter = handBack;

  menuitem("Duplicate1")->OnClick = guarded([this] { Duplicate1Click(); });
  menuitem("InputRotation1")->OnClick = guarded([this] { InputRotation1Click(); });
  menuitem("InputTranslation1")->OnClick = guarded([this] { InputTranslation1Click(); });
  menuitem("Tangent2pts1")->OnClick = guarded([this] { Tangent2pts1Click(); });
  menuitem("Segment1")->OnClick = guarded([this] { Segment1Click(); });
  menuitem("Window1")->OnClick = guarded([this] { Window1Click(); });
  layoutOptionPanel();
}

// Each control as wide as its text needs (the pictures keep their own
// width), the panel as wide as its widest control, and no taller than the
// room above the status line.
void TForm_Quorvik::layoutOptionPanel() {
  TRACE("TForm_Quorvik::layoutOptionPanel");
  int width = PICTUREWIDTH;
  for (const Slot& s : panelOrder) {
    TControl* c = Find<TControl>(s.name);
    if (c && !dynamic_cast<TImage*>(c)) width = std::max(width, c->CaptionWidth() + 2);
  }
  int y = 0;
  for (const Slot& s : panelOrder) {
    TControl* c = Find<TControl>(s.name);
    if (!c) continue;
    y += s.gap;
    const bool picture = dynamic_cast<TImage*>(c) != nullptr;
    const int h = picture ? (std::string(s.name) == "ImageAxis" ? 80 : std::string(s.name) == "Image5" ? 48 : 40)
                          : dynamic_cast<TCheckBox*>(c) ? ROW : LABELROW;
    c->SetBounds(picture ? (width - PICTUREWIDTH) / 2 : 2, y, picture ? PICTUREWIDTH : width - 2, h);
    y += h;
  }
  // The depth gauge of the properties panel sits under the axis picture.
  const int gaugeTop = y + 4;
  struct Gauge {
    const char* name;
    int dx, dy;
  };
  for (const Gauge& g : {Gauge{"Bevel6", -1, 0}, Gauge{"Shape3", 4, 5}, Gauge{"Bevel7", 4, 5}, Gauge{"Bevel8", 21, 5},
                         Gauge{"Shape4", 11, 5}})
    if (TControl* c = Find<TControl>(g.name)) {
      c->SetLeft(width - 30 + g.dx);
      c->SetTop(gaugeTop + g.dy);
    }
  const int content = gaugeTop + 70;
  const int room = tipvisible ? StaticText2->Top() - Panel1->Top() - 1 : ScrollBar1->Top() - Panel1->Top() - 1;
  Panel1->SetWidth(width + 2);
  Panel1->SetHeight(std::max(0, std::min(content, room)));
}

void TForm_Quorvik::OptionRotationMouseDwnEvent() {
  TRACE("TForm_Quorvik::OptionRotationMouseDwnEvent");
  InputRotation1Click();
}

void TForm_Quorvik::OptionTranslationMouseDwnEvent() {
  TRACE("TForm_Quorvik::OptionTranslationMouseDwnEvent");
  InputTranslation1Click();
}

void TForm_Quorvik::OptionSELECTMouseDwnEvent() {
  TRACE("TForm_Quorvik::OptionSELECTMouseDwnEvent");
  const bool wasSingle = menuitem("Segment1")->Checked();
  winchk = wasSingle ? 1 : 0;
  EscKeyPressfunc(27);
  checkSelectionItems(this, wasSingle);
  selectionTip(this, wasSingle);
  refocus = 1;
}

void TForm_Quorvik::OptionDUPLICATEMouseDwnEvent() {
  TRACE("TForm_Quorvik::OptionDUPLICATEMouseDwnEvent");
  Duplicate1Click();
  refocus = 1;
}

void TForm_Quorvik::Option2PTSTANGENTMouseDwnEvent() {
  TRACE("TForm_Quorvik::Option2PTSTANGENTMouseDwnEvent");
  Tangent2pts1Click();
  refocus = 1;
}

void TForm_Quorvik::Duplicate1Click() {
  TRACE("TForm_Quorvik::Duplicate1Click");
  toggleOption(this, "Duplicate1", &TForm_Quorvik::duplicate);
}

void TForm_Quorvik::InputRotation1Click() {
  TRACE("TForm_Quorvik::InputRotation1Click");
  toggleOption(this, "InputRotation1", &TForm_Quorvik::inputrotation);
}

void TForm_Quorvik::InputTranslation1Click() {
  TRACE("TForm_Quorvik::InputTranslation1Click");
  if (!toggleOption(this, "InputTranslation1", &TForm_Quorvik::inputtranslation)) return;
  // A copy or merge waiting for its displacement takes it typed instead.
  if (!(oriset && drawline && (copysegsel || mergesel))) return;
  tip(this, 157);
  copysegsel = 1;
  pasteseg = 1;
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  TForm_InputParameter* prompt = Form_InputParameter;
  prompt->Edit_X2->SetEnabled(true);
  prompt->Edit_X2->SetColor(clWindow);
  prompt->Edit_X1->SetText("");
  prompt->Edit_X2->SetText("");
  prompt->Label1->SetCaption(conv.metric ? "X(cm):" : "X(in):");
  prompt->Label2->SetCaption(conv.metric ? "Y(cm):" : "Y(in):");
  prompt->showPrompt();
  oriset = 0;
  drawline = 0;
}

void TForm_Quorvik::Tangent2pts1Click() {
  TRACE("TForm_Quorvik::Tangent2pts1Click");
  const bool on = toggleOption(this, "Tangent2pts1", &TForm_Quorvik::tangent2pts);
  if (TLabel* label = Find<TLabel>("Label5")) label->SetCaption(MessageTable[on ? 502 : 503]);
  if (!drawspline) return;
  // The prompt of the construction now in force, by the first matching row.
  struct Row {
    bool tangent;
    int oriset, pt2set;
    bool needSnap;
    int entry;
  };
  static const Row rows[] = {{true, 0, 0, false, 246}, {true, 1, 0, false, 247}, {true, 1, 1, true, 26},
                             {false, 1, 1, false, 159}, {false, 1, 0, false, 28}, {false, 0, 0, false, 29}};
  for (const Row& r : rows) {
    if (r.tangent != on || r.oriset != (oriset != 0) || r.pt2set != (pt2set != 0)) continue;
    if (r.needSnap && !(snapon && !snapgrid)) continue;
    tip(this, r.entry);
    return;
  }
}

void TForm_Quorvik::Segment1Click() {
  TRACE("TForm_Quorvik::Segment1Click");
  if (winchk != 1) return;
  winchk = 0;
  EscKeyPressfunc(27);
  selectionTip(this, false);
  if (!menuitem("Segment1")->Checked()) checkSelectionItems(this, false);
}

void TForm_Quorvik::Window1Click() {
  TRACE("TForm_Quorvik::Window1Click");
  if (winchk != 0) return;
  winchk = 1;
  EscKeyPressfunc(27);
  selectionTip(this, true);
  if (!menuitem("Window1")->Checked()) checkSelectionItems(this, true);
}

void QuorvikAttributeClass::UpdateProperties() {
  TRACE("QuorvikAttributeClass::UpdateProperties");
  TForm_Quorvik* f = Form_Quorvik;
  if (!f || !f->Rotation) return;
  auto follow = [](TCheckBox* box, byte flag) {
    if (box->Checked() != (flag != 0)) box->SetChecked(flag != 0);
  };
  // 1. The input settings.
  follow(f->Rotation, f->inputrotation);
  follow(f->Translation, f->inputtranslation);
  // 2. How moves and rotations are entered.
  auto show = [](TImage* image, TBitmap* bmp) {
    if (bmp) image->Assign(*bmp);
  };
  if (f->rotateseg) show(f->Image1, f->inputrotation ? bmpinpnum : bmpinprotline);
  else show(f->Image1, f->inputtranslation ? bmpinpnum : bmpinptrans);
  // 3. The snap boxes.
  const byte flags[9] = {f->snapnearest, f->snapcenter, f->snapgrid, f->snapmidpoint, f->snapendpoint,
                         f->snapvertex,  f->snaptangent, f->snappoint, f->snapintersection};
  for (int i = 0; i < 9; ++i) follow(f->snapCheckBox(i), flags[i]);
  // 4. Selection kind and duplicate.
  show(f->Image3, f->winchk ? bmpselwin : bmpselseg);
  show(f->Image4, f->duplicate ? bmpduplion : bmpduplioff);
  // 5. The parabola construction, shown only while a parabola is drawn.
  if (!f->drawspline) {
    f->Image5->Clear();
  } else if (f->tangent2pts) {
    show(f->Image5, f->horizontalparabola ? bmpparahori2ptstang : bmpparaverti2ptstang);
  } else {
    show(f->Image5, f->horizontalparabola ? bmpparahori3pts : bmpparaverti3pts);
  }
}
