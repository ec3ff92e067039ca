// Machine presets (work size, tool, depth) and the thread taps.
#include <gtest/gtest.h>

#include <string>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "commands/presets.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace machine_tests {
// matkind is a global outside the form, and the depth limits and tap refusals depend on it. Every
// test here starts from material 1, and those that change it put 1 back.
TForm_Quorvik& fresh(bool metric = true) {
  TForm_Quorvik& f = freshEnglishForm(metric);
  matkind = 1;
  return f;
}
// Gives one digit per named item in the order listed, so "010" means that only the second is
// checked.
std::string checked(TForm_Quorvik& f, std::initializer_list<const char*> group) {
  std::string s;
  for (const char* n : group) s += f.menuitem(n)->Checked() ? '1' : '0';
  return s;
}
// Counts over the whole life of the scripted ui, so a second click adds to the first.
int count(const ScriptedUi& ui, const std::string& prefix) {
  int n = 0;
  for (const auto& e : ui.events) n += e.rfind(prefix, 0) == 0;
  return n;
}

TEST(Presets, WorkAreaPerUnit) {
  struct Case {
    bool metric, larger;
    double w, h;
    const char* marks;
  };
  // Metric sizes are the inch sizes converted and rounded to a tenth: 15.0 x 2.54 is 38.1 exactly,
  // while 8.75 x 2.54 is 22.225 and appears as 22.2. Each unit therefore needs its own numbers.
  const Case cases[] = {{true, false, 38.1, 22.2, "100"},
                        {true, true, 58.7, 38.4, "010"},
                        {false, false, 15.0, 8.75, "100"},
                        {false, true, 23.125, 15.125, "010"}};
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh(c.metric);
    // Starts with the custom item checked and carrying a size, so that a preset has to take away
    // the mark and restore the plain caption.
    f.menuitem("WorkCustom2")->SetChecked(true);
    f.menuitem("WorkCustom2")->SetCaption("Custom : 1.0cmx1.0cm");
    f.zoomfactor = 2.0;
    f.menuitem(c.larger ? "Work24x32" : "Work12x16")->Click();
    EXPECT_DOUBLE_EQ(f.workareawidth, c.w);
    EXPECT_DOUBLE_EQ(f.workareaheight, c.h);
    EXPECT_EQ(checked(f, {"Work12x16", "Work24x32", "WorkCustom2"}), c.marks);
    EXPECT_EQ(f.menuitem("WorkCustom2")->Caption(), "Work : Custom");
    const double unit = c.metric ? 1.0 : 2.54;
    // The width is brought to centimetres, scaled by pixels per centimetre and by the zoom of 2.0
    // set above, then cut to a whole number. For 15.0 inches that is 76.2 times pixelspercm.
    EXPECT_EQ(f.workwidthpixels, static_cast<int32_t>(c.w * unit * f.pixelspercm * 2.0));
  }
}

TEST(Presets, ToolPresetsSetTheDiameterAndItsPixels) {
  ScopedScriptedUi ui;
  TForm_Quorvik& f = fresh();
  f.menuitem("DrillDiameter04763cm1")->Click();
  EXPECT_DOUBLE_EQ(f.drilldiameter, 0.47625);
  EXPECT_EQ(f.drillpixels, 9);
  EXPECT_EQ(checked(f, {"BiteDremel181", "DrillDiameter04763cm1", "DrillCustom1"}), "010");
  EXPECT_EQ(count(ui.get(), "beep"), 1);
  EXPECT_EQ(count(ui.get(), "message|" + MessageTable[476]), 1);
  // Always the notice, even when already selected.
  f.menuitem("DrillDiameter04763cm1")->Click();
  EXPECT_EQ(count(ui.get(), "message|" + MessageTable[476]), 2);
  f.menuitem("BiteDremel181")->Click();
  EXPECT_EQ(f.drillpixels, 5);
  EXPECT_EQ(f.menuitem("DrillCustom1")->Caption(), MessageTable[464]);
  EXPECT_EQ(refocus, 1);
}

// A tool preset lowers the depth only if the custom depth item is checked and the depth exceeds
// the limit for material and tool. A depth of 1.4 against a limit of 1.4 stays, with no message.
TEST(Presets, ToolPresetClampsACustomDepth) {
  struct Case {
    int material;
    bool customDepth, metric;
    double depth;
    const char* tool;
    double after;
    const char* caption;  // empty: untouched
  };
  // The depth stays in centimetres under either unit and only the caption converts: 1.4 / 2.54
  // gives the 0.551 inches of the second row.
  const Case cases[] = {
      {1, true, true, 2.0, "BiteDremel181", 1.4, "Depth of Cut : Custom 1.40cm"},
      {1, true, false, 2.0, "BiteDremel181", 1.4, "Depth of Cut : Custom 0.551\""},
      {1, true, true, 1.4, "BiteDremel181", 1.4, ""},
      {1, false, true, 2.0, "BiteDremel181", 2.0, ""},
      {3, true, true, 3.0, "DrillDiameter04763cm1", 2.54, "Depth of Cut : Custom 2.54cm"},
      {5, true, true, 3.0, "BiteDremel181", 1.0, "Depth of Cut : Custom 1.00cm"},
      {4, true, true, 7.0, "BiteDremel181", 6.0, "Depth of Cut : Custom 6.00cm"},
  };
  for (const Case& c : cases) {
    ScopedScriptedUi ui;
    TForm_Quorvik& f = fresh(c.metric);
    matkind = c.material;
    f.menuitem("DepthofCut1")->SetChecked(c.customDepth);
    f.menuitem("DepthofCut1")->SetCaption("before");
    f.depthofcut = c.depth;
    f.menuitem(c.tool)->Click();
    EXPECT_DOUBLE_EQ(f.depthofcut, c.after) << c.material << " " << c.depth;
    // A row without a caption expects no clamp, so this one test selects both the expected caption
    // and the number of notices.
    const bool clamped = *c.caption != 0;
    EXPECT_EQ(f.menuitem("DepthofCut1")->Caption(), clamped ? c.caption : "before") << c.material;
    EXPECT_EQ(count(ui.get(), "message|" + MessageTable[480]), clamped ? 1 : 0) << c.material;
  }
  matkind = 1;
}

// depthLimit takes the tool as argument but reads the material from the global matkind. In these
// rows the tool matters for material 3 alone: 2.54 at 0.47625, but 6.0 at 0.6.
TEST(Presets, DepthLimitTable) {
  struct Case {
    int material;
    double tool, limit;
  };
  const Case cases[] = {{1, 0.3175, 1.4},  {2, 0.3175, 1.0}, {5, 0.47625, 1.0}, {3, 0.3175, 2.54},
                        {3, 0.47625, 2.54}, {3, 0.6, 6.0},    {4, 0.3175, 6.0}};
  for (const Case& c : cases) {
    matkind = c.material;
    EXPECT_DOUBLE_EQ(depthLimit(c.tool), c.limit) << c.material << " " << c.tool;
  }
  matkind = 1;
}

TEST(Presets, DepthPresetFollowsTheDeepestObjectAndNoticesOnce) {
  ScopedScriptedUi ui;
  TForm_Quorvik& f = fresh();
  matkind = 3;
  f.depthofcut = 2.0;
  f.menuitem("DepthofCut1")->SetChecked(true);
  f.menuitem("DepthofCut500cm1")->Click();
  // With no objects yet, all three depths take the preset value of 0.4.
  EXPECT_DOUBLE_EQ(f.depthofcut, 0.4);
  EXPECT_DOUBLE_EQ(f.woodsinglecut, 0.4);
  EXPECT_DOUBLE_EQ(f.depthofcutfinish, 0.4);
  EXPECT_EQ(f.depthofcutfinishlinked, 0);
  EXPECT_EQ(checked(f, {"DepthofCut500cm1", "DepthofCut1"}), "10");
  EXPECT_EQ(f.menuitem("DepthofCut1")->Caption(), MessageTable[465]);
  CadObject deep = makeLine(0, 0, 100, 100);
  deep.depth = 1.2;
  appendObject(deep);
  CadObject kept = makeLine(0, 0, 100, 100);
  // This extreme negative depth must not disturb the maximum, which stays at the 1.2 of the other
  // line.
  kept.depth = -1000000;
  appendObject(kept);
  EXPECT_DOUBLE_EQ(f.maxfinishdepthfunc(), 1.2);
  f.menuitem("DepthofCut500cm1")->Click();
  // The finish depth follows the deepest object rather than the preset, so the second click gives
  // 1.2 and not 0.4.
  EXPECT_DOUBLE_EQ(f.depthofcutfinish, 1.2);
  EXPECT_EQ(count(ui.get(), "box|Take Notice !|The finish cycle depth of cut has been automatically set"), 1);
  matkind = 1;
}

TEST(Presets, CustomItemsArmTheirPromptMode) {
  struct Case {
    const char* item;
    int tip;
    byte TForm_Quorvik::*mode;
  };
  // The depth row must stay last, because the check after the loop reads the marks on the form
  // that the last row leaves behind.
  const Case cases[] = {{"WorkCustom2", 149, &TForm_Quorvik::inputworkenter},
                        {"DrillCustom1", 152, &TForm_Quorvik::inputdrillenter},
                        {"DepthofCut1", 191, &TForm_Quorvik::inputdepthenter}};
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh();
    f.StaticText4->SetCaption("TIP : before");
    // All three prompts are armed first. A sum of 1 after the click, together with the row's own
    // flag being 1, proves that the other two were cleared.
    f.inputworkenter = f.inputdrillenter = f.inputdepthenter = 1;
    f.scalesel = f.protrusion = f.rotateseg = f.copyseg = 1;
    f.menuitem(c.item)->Click();
    // The old tip has to be saved before the prompt replaces it, or it could not be put back.
    EXPECT_EQ(savedtip, "TIP : before");
    EXPECT_EQ(f.StaticText4->Caption(), MessageTable[c.tip]);
    EXPECT_EQ(f.inputworkenter + f.inputdrillenter + f.inputdepthenter, 1) << c.item;
    EXPECT_EQ(f.*c.mode, 1) << c.item;
    EXPECT_EQ(f.scalesel + f.protrusion + f.rotateseg + f.copyseg, 0);
  }
  // Only the depth item checks itself.
  EXPECT_EQ(checked(*Form_Quorvik, {"DepthofCut500cm1", "DepthofCut1"}), "01");
}

TEST(Presets, SmoothEdgesChangesNothing) {
  TForm_Quorvik& f = fresh();
  const bool mark = f.menuitem("SmoothEdges1")->Checked();
  // The odd number of clicks matters: an item that toggled would end up changed after three, but
  // not after two or four.
  for (int i = 0; i < 3; ++i) f.menuitem("SmoothEdges1")->Click();
  EXPECT_EQ(f.menuitem("SmoothEdges1")->Checked(), mark);
  EXPECT_EQ(f.smoothedges, 1);
}

TEST(Taps, RefusalsByToolAndMaterial) {
  struct Case {
    int material;
    double tool;
    int tap;
    int expected;  // tapnumber after the pick, starting from 13
    bool toolMsg, woodMsg;
  };
  // The tool rows bracket the switch: tap 2 is accepted at 0.46 and refused at 0.47. Material 3
  // refuses taps 1 and 7 whatever the tool but accepts 0, and its first row expects both messages.
  const Case cases[] = {
      {1, 0.3175, 1, 1, false, false},   {1, 0.47625, 1, 13, true, false},  {1, 0.47625, 4, 13, true, false},
      {1, 0.47625, 5, 5, false, false},  {1, 0.47625, 11, 13, true, false}, {1, 0.47625, 12, 13, true, false},
      {1, 0.47625, 18, 18, false, false}, {1, 0.47, 2, 13, true, false},    {1, 0.46, 2, 2, false, false},
      {3, 0.47625, 1, 13, true, true},   {3, 0.3175, 7, 13, false, true},   {3, 0.47625, 0, 0, false, false},
      {1, 0.3175, 13, 13, false, false},
  };
  for (const Case& c : cases) {
    ScopedScriptedUi ui;
    TForm_Quorvik& f = fresh();
    // Tap 13 is picked while material 1 is still set, because material 3 could refuse this pick
    // too. Only then are the row's material and tool applied.
    f.menuitem("Tap131")->Click();
    ASSERT_EQ(f.tapnumber, 13);
    matkind = c.material;
    f.drilldiameter = c.tool;
    // The item name is the tap number followed by a 1, so tap 5 is "Tap51" and tap 13 is "Tap131";
    // tap 0 has its own name.
    const std::string item = c.tap == 0 ? "none1" : "Tap" + std::to_string(c.tap) + "1";
    f.menuitem(item)->Click();
    EXPECT_EQ(f.tapnumber, c.expected) << c.material << " " << c.tool << " " << c.tap;
    // The vectors are compared in order, so when both refusals apply the tool message must come
    // before the wood message.
    std::vector<std::string> want;
    if (c.toolMsg) want.push_back("message|" + MessageTable[492]);
    if (c.woodMsg) want.push_back("message|" + MessageTable[474]);
    std::vector<std::string> got;
    for (const auto& e : ui->events)
      if (e.rfind("message|", 0) == 0) got.push_back(e);
    EXPECT_EQ(got, want) << c.tap;
    // Exactly one item may be marked and it must agree with tapnumber. After a refusal that is
    // still tap 13, so a refused pick must not move the mark.
    int marks = 0;
    for (int i = 0; i <= 18; ++i) {
      const std::string n = i == 0 ? "none1" : "Tap" + std::to_string(i) + "1";
      if (f.menuitem(n)->Checked()) {
        ++marks;
        EXPECT_EQ(i, f.tapnumber);
      }
    }
    EXPECT_EQ(marks, 1);
  }
  matkind = 1;
}

}  // namespace machine_tests
