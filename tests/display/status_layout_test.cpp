// The status line and the side panels in small and large windows, in each
// language: no text runs into another, the key help is whole, and the
// option panel leaves the status line and its button alone.
#include <gtest/gtest.h>

#include <string>

#include "app/form.h"
#include "app/globals.h"
#include "display/attribute.h"
#include "support/fixtures.h"

namespace {
bool overlap(TControl* a, TControl* b) {
  return a->Left() < b->Left() + b->Width() && b->Left() < a->Left() + a->Width() && a->Top() < b->Top() + b->Height() &&
         b->Top() < a->Top() + a->Height();
}
}  // namespace

TEST(StatusLayout, ReadableFromEightHundredBySixHundredUp) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  f.OnShow = nullptr;
  f.Show();
  f.BitBtn1->Show();
  for (int lang = 0; lang < 3; ++lang) {
    if (lang == 0) f.englishfunc();
    if (lang == 1) f.frenchfunc();
    if (lang == 2) f.spanishfunc();
    for (int size : {800, 1024, 1280}) {
      f.SetBounds(0, 0, size, size * 3 / 4);
      f.tipvisible = 1;
      f.StaticText4->SetCaption(MessageTable[134]);  // one of the longest tips
      attribute.UpdateDisplayOfCursorPosition(300, 300);
      f.TimerEvent();
      const std::string what = "language " + std::to_string(lang) + " width " + std::to_string(size);
      TControl* texts[] = {f.StaticText2, f.StaticText3, f.StaticText4, f.StaticText5};
      for (TControl* t : texts) {
        EXPECT_FALSE(overlap(t, f.BitBtn1)) << t->Name << " " << what;
        EXPECT_LE(t->Left() + t->Width(), f.ScrollBar2->Left()) << t->Name << " " << what;
        for (TControl* u : texts)
          if (t != u) {
            EXPECT_FALSE(overlap(t, u)) << t->Name << "/" << u->Name << " " << what;
          }
      }
      EXPECT_GE(f.StaticText5->Width(), f.StaticText5->CaptionWidth()) << what;
      EXPECT_GE(f.StaticText4->Width(), f.StaticText4->CaptionWidth()) << what;
      EXPECT_GE(f.StaticText2->Width(), f.StaticText2->TextWidth(f.StaticText2->Caption().substr(0, 36))) << what;
      EXPECT_LE(f.Panel1->Top() + f.Panel1->Height(), f.StaticText2->Top()) << what;
      EXPECT_FALSE(overlap(f.Panel1, f.BitBtn1)) << what;
    }
  }
}
