#include "app/form.h"

#include <cstdio>
#include <map>
#include <memory>

#include "app/calltrace.h"
#include "app/globals.h"
#include "app/objectstore.h"

TForm_Quorvik* Form_Quorvik = nullptr;

TForm_Quorvik::TForm_Quorvik() : TForm("Form_Quorvik", true) {
  TRACE("TForm_Quorvik::TForm_Quorvik");
  Form_Quorvik = this;
  SetCaption("Quorvik");
  SetBounds(0, 0, 1024, 740);
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  PaintBox1 = new TPaintBox(this, "PaintBox1");
  PaintBox1->SetBounds(0, 0, 980, 620);
  ScrollBar1 = new TScrollBar(this, "ScrollBar1", false);
  ScrollBar1->SetBounds(0, 620, 980, 17);
  ScrollBar2 = new TScrollBar(this, "ScrollBar2", true);
  ScrollBar2->SetBounds(980, 0, 17, 620);
  StaticText4 = new TStaticText(this, "StaticText4");
  StaticText4->SetBounds(4, 642, 900, 18);
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetBounds(900, 0, 80, 300);
  Panel2 = new TPanel(this, "Panel2");
  Panel2->SetBounds(760, 300, 220, 320);
  TEdit** boxes[] = {&Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,  &Edit9, &Edit10,
                     &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18, &Edit19, &Edit20};
  int row = 0;
  for (TEdit** b : boxes) {
    std::string name = "Edit" + std::to_string(row < 10 ? row + 1 : row + 2);
    *b = new TEdit(Panel2, name);
    (*b)->SetBounds(4, 4 + 16 * row, 210, 15);
    (*b)->SetReadOnly(true);
    ++row;
  }
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(250);
  SaveDialog1 = new TSaveDialog("SaveDialog1");
  Register(SaveDialog1);
  OpenDialog1 = new TOpenDialog("OpenDialog1");
  Register(OpenDialog1);
  canvas = &PaintBox1->Canvas();
  buildMainMenu();
  fillinitialtexts();
  bindDisplayEvents();
}

TForm_Quorvik::~TForm_Quorvik() {
  if (Form_Quorvik == this) Form_Quorvik = nullptr;
}

void TForm_Quorvik::canvasChanged() {
  canvasuptodate = 1;
  PaintBox1->Invalidate();
}

TMenuItem* TForm_Quorvik::menuitem(const std::string& name) {
  if (TMenuItem* m = MainMenu1->Find(name)) return m;
  static std::map<std::string, std::unique_ptr<TMenuItem>> standins;
  auto& slot = standins[name];
  if (!slot) {
    std::fprintf(stderr, "quorvik: no menu item named %s\n", name.c_str());
    slot = std::make_unique<TMenuItem>(nullptr, name, name);
  }
  return slot.get();
}
