#pragma once
// A main form with a recording canvas and a scripted user, ready for clicks.
#include <initializer_list>
#include <string>

#include "app/form.h"
#include "app/objectstore.h"
#include "commands/modes.h"
#include "platform/graphics.h"
#include "platform/ui.h"
#include "support/fixtures.h"

struct EngineFixture {
  TForm_Quorvik& f;
  TRecordingCanvas rec{800, 600, clWhite};
  ScopedScriptedUi user;
  EngineFixture() : f((freshMainForm(), *Form_Quorvik)) {
    f.metricfunc();  // the unit scales
    f.TimerEvent();  // past the first tick
    f.canvas = &rec;
  }
  ~EngineFixture() { f.canvas = &f.PaintBox1->Canvas(); }
  void add(const CadObject& o) { objects[f.objnum++] = o; }
  void set(std::initializer_list<ModeFlag> flags) {
    for (ModeFlag m : flags) f.*m = 1;
  }
  // A left click as the canvas delivers it: the mouse moves there first.
  void click(int x, int y) {
    f.MseMovedfunc(x, y);
    f.PaintBox1->OnMouseDown(mbLeft, 0, x, y);
  }
  std::string tip() const { return f.StaticText4->Caption(); }
};
