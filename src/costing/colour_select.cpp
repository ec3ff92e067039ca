/*
 * Turns a click on a colour button into a plastic colour index and hands it to the material
 * dialog. The constructor lays the buttons and swatches out from plasticColours; a click handler
 * passes its fixed index to choose, which sets the shared matcolour and matcolourname, updates the
 * material dialog and leaves through backToMaterial. Closing the window takes the same exit with
 * the colour unchanged. The table, the message entries from MsgFirstColour on and the handlers
 * have to keep one order, because the index alone links them.
 */
#include "costing/colour_select.h"

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/startmessages.h"
#include "costing/design_select.h"
#include "costing/material_globals.h"
#include "platform/errors.h"
#include "platform/guarded.h"
#include "platform/system.h"

FormOnDemand<TForm_ColourSelect> Form_ColourSelect;

// The position is the colour's index, and the button names do not follow it: Button3 is purple at
// 4, Button1 green at 7. Entries 1, 6 and 9 sit in the hidden row 3 but have to stay, or the
// indexes after them would shift, and with them the colours the cost estimate prices specially, 4
// and 12.
const PlasticColour plasticColours[13] = {
    {"", "", 0, 0},
    {"DarkBlue", "DarkBlue.JPG", 0, 3},   {"LightBlue", "LightBlue.JPG", 1, 0}, {"Red", "Red.JPG", 2, 1},
    {"Button3", "Purple.JPG", 0, 1},      {"Button2", "Yellow.JPG", 1, 1},      {"Button4", "Orange.JPG", 2, 3},
    {"Button1", "Green.JPG", 2, 0},       {"Button5", "Beige.JPG", 1, 2},       {"Button6", "DarkGrey.JPG", 1, 3},
    {"Button7", "LightGrey.JPG", 0, 2},   {"Button8", "Black.JPG", 2, 2},       {"Button9", "White.JPG", 0, 0},
};

std::string swatchPath(const std::string& file) {
  const std::string folder = Form_Quorvik ? Form_Quorvik->installfolder : std::string();
  return folder.empty() ? "./" + file : joinPath(folder, file);
}

TForm_ColourSelect::TForm_ColourSelect() : TForm("Form_ColourSelect", false) {
  TRACE("TForm_ColourSelect::TForm_ColourSelect");
  SetCaption("Colour Selection");
  SetBounds(0, 0, 306, 325);
  for (int i = 1; i <= 12; ++i) {
    const PlasticColour& c = plasticColours[i];
    const bool hidden = c.row == 3;
    // Purple, index 4, is column 0 and row 1: its swatch lands at x 16, y 80 and its button at x
    // 8, y 112.
    const int x = 16 + 97 * c.column;
    const int picture = 8 + 72 * c.row;
    auto* image = new TImage(this, "Image" + std::to_string(i));
    image->SetBounds(x, picture, 73, 25);
    // The swatches belong to the layout: the dialog works without them.
    try {
      TBitmap bmp;
      bmp.LoadFromFile(swatchPath(c.swatch));
      image->Assign(bmp);
    } catch (const Exception&) {
      image->Clear();
    }
    buttons_[i] = new TButton(this, c.button, MessageTable[MsgFirstColour + i - 1]);
    // Wider than the swatch, centred under it: the longest colour names
    // show whole in every language.
    buttons_[i]->SetBounds(x - 8, picture + (hidden ? 24 : 32), 89, 25);
    if (hidden) {
      image->Hide();
      buttons_[i]->Hide();
      buttons_[i]->SetEnabled(false);
    }
  }
  buttons_[1]->OnClick = guarded([this] { DarkBlueClick(); });
  buttons_[2]->OnClick = guarded([this] { LightBlueClick(); });
  buttons_[3]->OnClick = guarded([this] { RedClick(); });
  buttons_[4]->OnClick = guarded([this] { Button3Click(); });
  buttons_[5]->OnClick = guarded([this] { Button2Click(); });
  buttons_[6]->OnClick = guarded([this] { Button4Click(); });
  buttons_[7]->OnClick = guarded([this] { Button1Click(); });
  buttons_[8]->OnClick = guarded([this] { Button5Click(); });
  buttons_[9]->OnClick = guarded([this] { Button6Click(); });
  buttons_[10]->OnClick = guarded([this] { Button7Click(); });
  buttons_[11]->OnClick = guarded([this] { Button8Click(); });
  buttons_[12]->OnClick = guarded([this] { Button9Click(); });
  OnClose = guarded([this] { CloseWindowClicked(); });
  TBitmap icon;
  icon.LoadFromFile(Form_Quorvik && !Form_Quorvik->installfolder.empty()
                        ? joinPath(Form_Quorvik->installfolder, "qvlogo.ico")
                        : std::string("qvlogo.ico"));
  SetIcon(icon);
}

// Null for 0 and anything else outside 1 to 12, so slot 0, which the constructor never fills, is
// not reached.
TButton* TForm_ColourSelect::button(int index) const { return validColour(index) ? buttons_[index] : nullptr; }

// The colour goes to the material state and to the material dialog's box
// and preview; a swatch that cannot be read stops before the dialog closes,
// with the colour already taken.
void TForm_ColourSelect::choose(int index) {
  TRACE("TForm_ColourSelect::choose");
  // No range check: the handlers pass constants from 1 to 12. Index 1 reads the first colour
  // entry, hence the minus one.
  const std::string& name = MessageTable[MsgFirstColour + index - 1];
  // Without a material dialog the colour still goes into the shared state; just the box and
  // preview are skipped.
  TForm_DesignSelect* design = Form_DesignSelect;
  if (design) design->colour->SetText(name);
  matcolour = index;
  matcolourname = name;
  if (design) design->loadPreview(plasticColours[index].swatch);
  backToMaterial();
}

// Reverses the disabling done by PickColourClick. Without the re-enabling the material dialog
// would stay locked, since its own close handler returns early while its content is disabled.
void TForm_ColourSelect::backToMaterial() {
  TRACE("TForm_ColourSelect::backToMaterial");
  Hide();
  if (TForm_DesignSelect* design = Form_DesignSelect) {
    design->SetContentEnabled(true);
    design->BringToFront();
  }
}

void TForm_ColourSelect::DarkBlueClick() {
  TRACE("TForm_ColourSelect::DarkBlueClick");
  choose(1);
}
void TForm_ColourSelect::LightBlueClick() {
  TRACE("TForm_ColourSelect::LightBlueClick");
  choose(2);
}
void TForm_ColourSelect::RedClick() {
  TRACE("TForm_ColourSelect::RedClick");
  choose(3);
}
void TForm_ColourSelect::Button3Click() {
  TRACE("TForm_ColourSelect::Button3Click");
  choose(4);
}
void TForm_ColourSelect::Button2Click() {
  TRACE("TForm_ColourSelect::Button2Click");
  choose(5);
}
void TForm_ColourSelect::Button4Click() {
  TRACE("TForm_ColourSelect::Button4Click");
  choose(6);
}
void TForm_ColourSelect::Button1Click() {
  TRACE("TForm_ColourSelect::Button1Click");
  choose(7);
}
void TForm_ColourSelect::Button5Click() {
  TRACE("TForm_ColourSelect::Button5Click");
  choose(8);
}
void TForm_ColourSelect::Button6Click() {
  TRACE("TForm_ColourSelect::Button6Click");
  choose(9);
}
void TForm_ColourSelect::Button7Click() {
  TRACE("TForm_ColourSelect::Button7Click");
  choose(10);
}
void TForm_ColourSelect::Button8Click() {
  TRACE("TForm_ColourSelect::Button8Click");
  choose(11);
}
void TForm_ColourSelect::Button9Click() {
  TRACE("TForm_ColourSelect::Button9Click");
  choose(12);
}

void TForm_ColourSelect::CloseWindowClicked() {
  TRACE("TForm_ColourSelect::CloseWindowClicked");
  backToMaterial();
}
