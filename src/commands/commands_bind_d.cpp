// Connects the properties panel, background picture, Help and tutorial-panel
// commands, and makes the controls they use that the form does not lay out:
// the depth gauge on the option panel, the picture's open dialog and the
// how-to page of the tutorial panel (on first use).
#include "app/calltrace.h"
#include "app/form.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/guarded.h"
#include "platform/graphics.h"
#include "platform/ui.h"

void TForm_Quorvik::bindInfoCommands() {
  TRACE("TForm_Quorvik::bindInfoCommands");
  // Exceptions never cross the event loop: each handler shows its own.

  // The depth gauge: a red block with a slot as deep as the cut, between two
  // walls; only the line to its left is shown at start.
  struct Part {
    const char* name;
    int left, top, width, height;
    TColor colour;
    bool shown;
  };
  const Part parts[] = {{"Bevel6", 49, 264, 2, 65, clBtnShadow, true}, {"Shape3", 54, 269, 25, 57, clRed, false},
                        {"Bevel7", 54, 269, 8, 57, clBtnFace, false},  {"Bevel8", 71, 269, 8, 57, clBtnFace, false},
                        {"Shape4", 61, 269, 10, 57, clBtnFace, false}};
  for (const Part& p : parts) {
    if (Find<TPanel>(p.name)) continue;
    TPanel* c = new TPanel(Panel1, p.name);
    c->SetBounds(p.left, p.top, p.width, p.height);
    c->SetColor(p.colour);
    c->SetVisible(p.shown);
  }
  Edit1->SetFontColor(clBlack);
  Edit1->SetHint("This is the type of material you are using.");
  for (TEdit* e : {Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit12, Edit13, Edit14, Edit15,
                   Edit16, Edit17, Edit18, Edit19, Edit20})
    e->SetFontColor(clBlue);

  if (!Find<TOpenDialog>("OpenDialog5")) {
    TOpenDialog* d = new TOpenDialog("OpenDialog5");
    d->Title = "Open bmp Format File";
    d->Filter = "\"bmp Files\"|*.bmp";
    d->DefaultExt = "txt";
    Register(d);
  }

  menuitem("InfoF11")->OnClick = guarded([this] { InfoF11Click(); });
  menuitem("ImportBMP1")->OnClick = guarded([this] { ImportBMP1Click(); });
  menuitem("About1")->OnClick = guarded([this] { About1Click(); });
  menuitem("HelpTopics1")->OnClick = guarded([this] { HelpTopics1Click(); });
  menuitem("Tip1")->OnClick = guarded([this] { Tip1Click(); });
  menuitem("MoveanObject1")->OnClick = guarded([this] { MoveanObjectOnClickEvent(); });
}

// The how-to page of the tutorial panel, hidden until a How To item shows
// it: made by the first How To item, not by the start.
void TForm_Quorvik::makeHowToPage() {
  if (FindComponent("PanelMediaPlayer")) return;
  TPanel* media = new TPanel(this, "PanelMediaPlayer");
  media->SetBounds(200, 60, 520, 300);
  TButton* prev = new TButton(this, "eBookPrevPageButton");
  prev->SetBounds(200, 30, 120, 25);
  TEdit* heading = new TEdit(this, "eBookTopPageMainHeadingEdit");
  heading->SetBounds(330, 30, 390, 25);
  heading->SetReadOnly(true);
  TMemo* memo = new TMemo(this, "eBookTopPageMainDescriptionMemo");
  memo->SetBounds(200, 360, 520, 80);
  TPanel* player = new TPanel(media, "MediaPlayer");
  player->SetBounds(0, 270, 520, 30);
  for (TControl* c : {static_cast<TControl*>(media), static_cast<TControl*>(prev), static_cast<TControl*>(heading),
                      static_cast<TControl*>(memo), static_cast<TControl*>(player)})
    c->SetVisible(false);
  prev->OnClick = guarded([media, prev, heading, memo] {
    for (TControl* c : {static_cast<TControl*>(media), static_cast<TControl*>(prev),
                        static_cast<TControl*>(heading), static_cast<TControl*>(memo)})
      c->SetVisible(false);
  });
}
