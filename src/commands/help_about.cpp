// Commands that show information rather than change the drawing: the About
// box, the user manual, the status-area toggle and the how-to pages of the
// tutorial panel.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "display/attribute.h"
#include "platform/controls.h"
#include "platform/installed_file.h"
#include "platform/ui.h"

// Answers the information commands by way of the form's own controls, a message box or an
// installed document, without touching any drawing object. The status-area toggle keeps its state
// in tipvisible and ends in a full repaint, while the how-to command fills named controls with
// text and then reveals them. The handlers are independent of each other and can run in any order.
void TForm_Quorvik::About1Click() {
  TRACE("TForm_Quorvik::About1Click");
  ui().MessageBox(MessageTable[226], MessageTable[532], MB_OK);
  // Asks for the keyboard to go back to the main window once the box has closed, so that keys
  // reach the dispatcher.
  refocus = 1;
}

void TForm_Quorvik::HelpTopics1Click() {
  TRACE("TForm_Quorvik::HelpTopics1Click");
  // The shell's answer is not examined: a missing manual or viewer is the
  // desktop's to report.
  openInstalledFile(installfolder, "usermanual_english.pdf");
}

void TForm_Quorvik::Tip1Click() {
  TRACE("TForm_Quorvik::Tip1Click");
  const bool show = !tipvisible;
  for (TControl* c : {static_cast<TControl*>(StaticText2), static_cast<TControl*>(StaticText3),
                      static_cast<TControl*>(StaticText4), static_cast<TControl*>(StaticText5),
                      static_cast<TControl*>(Shape1), static_cast<TControl*>(Shape2)})
    c->SetVisible(show);
  // layoutOptionPanel reads this flag to choose whether the option panel must end above
  // StaticText2 or may reach down to ScrollBar1, so it has to match what the controls show.
  tipvisible = show ? 1 : 0;
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
}

void TForm_Quorvik::MoveanObjectOnClickEvent() {
  TRACE("TForm_Quorvik::MoveanObjectOnClickEvent");
  // This runs before the lookups because they find the page's controls by name; a control that is
  // not found is skipped.
  makeHowToPage();
  if (TButton* b = Find<TButton>("eBookPrevPageButton")) b->SetCaption("Close How To");
  if (TEdit* e = Find<TEdit>("eBookTopPageMainHeadingEdit")) e->SetText("How to move an object.");
  if (TMemo* m = Find<TMemo>("eBookTopPageMainDescriptionMemo")) {
    // Without the clear, a second click would add the same four lines below the first ones.
    m->Clear();
    for (const char* line :
         {"To move an object go to Edit->Paste|Move then select Segment or Window in the",
          "pannel then left click on the object or select a Window by (left click and release)",
          "then moving to define the Window and left click again. Then left click to define the",
          "initial point of translation and move to the final point."})
      m->AddLine(line);
  }
  for (const char* name : {"eBookPrevPageButton", "eBookTopPageMainHeadingEdit", "eBookTopPageMainDescriptionMemo",
                           "PanelMediaPlayer", "MediaPlayer"}) {
    // The cast gives null both for a name that is not found and for a component that is not a
    // control, so either is passed over.
    if (TControl* c = dynamic_cast<TControl*>(FindComponent(name))) {
      c->SetVisible(true);
      c->SetEnabled(true);
    }
  }
}

void TForm_Quorvik::eBookListBox1OnClickEvent() { TRACE("TForm_Quorvik::eBookListBox1OnClickEvent"); }
void TForm_Quorvik::eBookEdit1OnEnterEvent() { TRACE("TForm_Quorvik::eBookEdit1OnEnterEvent"); }
void TForm_Quorvik::eBookEdit2OnEnterEvent() { TRACE("TForm_Quorvik::eBookEdit2OnEnterEvent"); }
void TForm_Quorvik::eBookButton1OnClickEvent() { TRACE("TForm_Quorvik::eBookButton1OnClickEvent"); }
void TForm_Quorvik::eBookButton2OnClickEvent() { TRACE("TForm_Quorvik::eBookButton2OnClickEvent"); }
