// The 4th Axis Control menu and the "CNC MILL" hand-over to the companion
// program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "dialogs/input_parameter.h"
#include "gcode/cnclink_flag.h"
#include "gcode_support.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace {
// Opens the key without creating it, so a link key that was never written gives "(no key)" and not
// just an empty value.
std::string linkValue(const std::string& name) {
  TRegistry reg;
  if (!reg.OpenKey(productLinkKey(), false)) return "(no key)";
  return reg.ReadString(name);
}

// cnxpar3 holds bit flags as decimal text; true lets OpenKey create the key when it is absent.
void setLinkFlags(const std::string& flags) {
  TRegistry reg;
  reg.OpenKey(productLinkKey(), true);
  reg.WriteString("cnxpar3", flags);
  reg.CloseKey();
}

// An install folder holding a companion program that starts and ends at once.
std::string folderWithCompanion(bool withprogram) {
  const std::string dir = gcodeScratch(withprogram ? "install" : "empty-install");
  ::mkdir(dir.c_str(), 0700);
  if (withprogram) {
    const std::string exe = dir + "/ZAVOVAVIDE.exe";
    // A shell script under the .exe name, which can be run only because the chmod below makes it
    // executable.
    writeAllText(exe, "#!/bin/sh\nexit 0\n");
    ::chmod(exe.c_str(), 0700);
  }
  return dir;
}
}  // namespace

TEST(CompanionLink, HandOverOfASavedProjectThenNoneUntilTheNextSave) {
  freshMainForm();
  TForm_Quorvik* f = Form_Quorvik;
  f->installfolder = folderWithCompanion(true);
  f->projectpath = "/tmp/some/project.cad";
  cnclinkpathsent = 0;
  // 12 is binary 01100: bit 0 is clear, so the first click has to start the program.
  setLinkFlags("12");
  ScopedScriptedUi u;
  f->ZavovavIDEOnClickEvent();
  EXPECT_TRUE(u->boxes().empty());
  // 23 is binary 10111: bit 0 now records the program as running, and bit 4 is set along with the
  // path.
  EXPECT_EQ(linkValue("cnxpar3"), "23");
  EXPECT_EQ(linkValue("cnxpar4"), "/tmp/some/project.cad");
  EXPECT_EQ(f->WindowState(), wsMinimized);
  // Again, without saving: not started again, no path.
  f->SetWindowState(wsNormal);
  f->ZavovavIDEOnClickEvent();
  // 7 is binary 00111: bit 0 stays, so nothing is started again, and bit 4 goes because no path is
  // sent.
  EXPECT_EQ(linkValue("cnxpar3"), "7");
  EXPECT_EQ(linkValue("cnxpar4"), "none");
  // An unsaved change: no path either, whatever the sent flag says.
  cnclinkpathsent = 0;
  // With the flag reset, the added object is the one thing left to hold the path back.
  appendObject(makeLine(0, 0, 100, 100));
  f->ZavovavIDEOnClickEvent();
  EXPECT_EQ(linkValue("cnxpar4"), "none");
}

TEST(CompanionLink, FailedStartIsSaidAndNotRecordedAsRunning) {
  for (bool emptyfolder : {false, true}) {
    freshMainForm();
    TForm_Quorvik* f = Form_Quorvik;
    f->installfolder = emptyfolder ? "" : folderWithCompanion(false);
    // Replaces the flags left by the previous round, so each round is judged on its own click.
    setLinkFlags("");
    ScopedScriptedUi u;
    f->ZavovavIDEOnClickEvent();
    ASSERT_EQ(u->boxes().size(), 1u);
    EXPECT_NE(u->boxes()[0].find("could not be started"), std::string::npos);
    EXPECT_EQ(linkValue("cnxpar3"), "2");  // bit 0 clear: the next click tries again
    EXPECT_NE(f->WindowState(), wsMinimized);
  }
}

TEST(FourthAxisMenu, EnableShowsTheModesWithTheirCaptions) {
  freshMainForm();
  Form_Quorvik->metricfunc();
  TForm_Quorvik* f = Form_Quorvik;
  // Set before enabling: the click must keep this mode and check its menu item, not fall back to
  // another.
  f->axis4mode = 2;
  ScopedScriptedUi u;
  f->Enable4thAxisOnClickEvent();
  EXPECT_EQ(f->axis4enabled, 1);
  EXPECT_TRUE(f->menuitem("AngleTrackYAxis1")->Visible());
  EXPECT_TRUE(f->menuitem("AngleTrackYAxis1")->Checked());
  EXPECT_FALSE(f->menuitem("FixedAngle1")->Checked());
  EXPECT_EQ(f->menuitem("AngleTrackYAxis1")->Caption(),
            "4th Axis Angle Track Y-Axis (Yini=0.00000cm, Yfin=10.00000cm, Aini=0.00000deg, Afin=360.00000deg, "
            "Diam=1.00000cm)");
  // Of the two tracking items, the selected one lists its range and the other shows a general
  // text.
  EXPECT_EQ(f->menuitem("AngleTrackXAxis1")->Caption(),
            "4th Axis Angle Track X-Axis (4th Axis motion will be geared to X-Axis motion)");
  EXPECT_EQ(f->menuitem("FixedAngle1")->Caption(),
            "Fixed Angle (4th Axis will rotate to an initial angle=0.00000 deg. and remain fixed)");
  f->Enable4thAxisOnClickEvent();
  EXPECT_EQ(f->axis4enabled, 0);
  EXPECT_FALSE(f->menuitem("Rotary1")->Visible());
  ASSERT_EQ(u->boxes().size(), 2u);
  EXPECT_NE(u->boxes()[1].find("The 4th Axis has been disabled!"), std::string::npos);
  EXPECT_EQ(f->axis4mode, 2);
}

TEST(FourthAxisMenu, TrackingPromptAsksFourAnglesOrFivePositions) {
  freshMainForm();
  Form_Quorvik->metricfunc();
  TForm_Quorvik* f = Form_Quorvik;
  ScopedScriptedUi u;
  f->Enable4thAxisOnClickEvent();
  f->AngleTrackX4thAxisOnClickEvent();
  // The handler returns with the prompt filled in, so the test can type into it and press Continue
  // itself.
  TForm_InputParameter* p = Form_InputParameter;
  EXPECT_EQ(f->axis4mode, 1);
  EXPECT_EQ(p->Label3->Caption(), "Initial A-Axis Ang. (deg):");
  EXPECT_EQ(p->Edit_X4->Caption(), "360.00000");
  EXPECT_FALSE(p->Edit_X5->Enabled());
  // Typed values stored through the prompt's Continue; then the caption follows them.
  p->Edit_X1->SetText("0");
  p->Edit_X2->SetText("5");
  p->Edit_X3->SetText("0");
  p->Edit_X4->SetText("180");
  // Edit_X2 is the end of the input range and Edit_X4 the end of the output range: 5 lands in
  // axis4finalinput, 180 in axis4finaloutput.
  p->Butn_ContinueClickEventfunc();
  EXPECT_DOUBLE_EQ(f->axis4finaloutput, 180.0);
  EXPECT_DOUBLE_EQ(f->axis4finalinput, 5.0);
  // Position input: the A range is typed as lengths on the part, with its diameter.
  f->Linear4thAxisOnClickEvent();
  f->AngleTrackY4thAxisOnClickEvent();
  EXPECT_EQ(f->axis4mode, 2);
  EXPECT_EQ(p->Label1->Caption(), "Initial Y Work Pos. (cm):");
  EXPECT_EQ(p->Label5->Caption(), "Diameter            (cm):");
  EXPECT_EQ(p->Edit_X3->Caption(), "");
  EXPECT_TRUE(p->Edit_X5->Enabled());
  // Fixed angle: one value.
  f->FixedAngle4thAxisOnClickEvent();
  // Mode 0 is the fixed angle, next to 1 for tracking X and 2 for tracking Y.
  EXPECT_EQ(f->axis4mode, 0);
  EXPECT_EQ(p->Label1->Caption(), "A-Axis Ang.  (deg):");
  EXPECT_FALSE(p->Edit_X2->Enabled());
}
