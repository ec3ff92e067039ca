// File > New: an empty, unnamed project in place of the current one.
#include <initializer_list>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "dialogs/parabolic_parameters.h"
#include "gcode/cnclink_flag.h"
#include "project/neighbours.h"

void TForm_Quorvik::FileNewClickEvent(TComponent*) {
  TRACE("TForm_Quorvik::FileNewClickEvent");
  projectCancelRunningCommand();
  projectRepaintFull();
  if (!savepromptfunc(SavePromptVariant::New)) return;
  cnclinkpathsent = 0;
  varinitnewcadobjects();  // also takes the emptied workspace as the saved state, and the view at start

  StaticText3->SetCaption(MessageTable[266] + std::string(34, ' '));
  StaticText2->SetWidth(216);
  menuitem("SnapMenu")->SetChecked(false);
  TMenuItem* grid = menuitem("Grid1");
  grid->SetChecked(false);
  projectDrawGrid();
  switch (languageselection) {
    case 0: grid->SetCaption("Grid"); break;
    case 1: grid->SetCaption("Grille"); break;
    case 2: grid->SetCaption("Cuadrícula"); break;
    default: break;
  }
  for (TControl* c : std::initializer_list<TControl*>{StaticText2, StaticText3, StaticText4, StaticText5, Shape1, Shape2})
    c->SetVisible(true);
  tipvisible = 1;
  SetCaption("Quorvik");
  StaticText4->SetCaption(MessageTable[81]);
  if (Form_ParabolicParameters)
    if (auto* box = Form_ParabolicParameters->Find<TCheckBox>("CheckBox1HoriPara")) box->SetChecked(false);
  horizontalparabola = 0;
  projectRepaintFull();
}
