// The option panel at the right of the canvas: the input settings (typed
// rotation and translation), the nine snap boxes, and the selection,
// duplicate and parabola pictures, which act as the Option and Select menu
// commands do. The timer brings the boxes and pictures in line with the flags.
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
  // A picture's OnClick runs at the mouse press.
  Image3->OnClick = guarded([this] { OptionSELECTMouseDwnEvent(); });
  Image4->OnClick = guarded([this] { OptionDUPLICATEMouseDwnEvent(); });
  Image5->OnClick = guarded([this] { Option2PTSTANGENTMouseDwnEvent(); });
  // The keyboard belongs to the main window: keys reach the dispatcher.
  auto handBack = [] { refocus = 1; };
  for (TControl* c : {static_cast<TControl*>(Rotation), static_cast<TControl*>(Translation),
                      static_cast<TControl*>(Panel1)})
    c->OnEnter = handBack;
  for (int i = 0; i < 9; ++i) snapCheckBox(i)->OnEnter = handBack;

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
  // Unlike the menu items, the picture always switches: the selection kind
  // is set against the check marks, so that the menu command acts.
  const bool wasSingle = menuitem("Segment1")->Checked();
  winchk = wasSingle ? 0 : 1;
  if (wasSingle) Window1Click();
  else Segment1Click();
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
