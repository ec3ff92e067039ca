/*
 * Fills a workspace with values that differ from a fresh one, then runs one of the two resets and
 * checks which values went back and which stayed. varinitnewcadobjects serves File New and
 * varinitnewcadproject serves opening a project, which keeps more. The tests share global arrays
 * such as objects, routs and undoobjects, so they begin with freshMainForm. The last test checks
 * the work area's size in pixels.
 */
#include <gtest/gtest.h>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "geometry/convcl.h"
#include "support/fixtures.h"

namespace {
// A busy workspace: 500 objects, 200 rout elements, three undo snapshots,
// a command half done and every kind of option changed.
void fillWorkspace(TForm_Quorvik& f) {
  for (int i = 0; i < 500; ++i) appendObject(makeLine(i, 0, i, 100));
  for (int i = 0; i < 200; ++i) {
    appendRout(objects[i]);
    routedobj[i] = 1;
    routindex[i] = i;
  }
  // Comes after the objects are appended, so that the saved copies hold lines; the open test later
  // expects objectssaved[0] to be one.
  takeSavedCopies();
  for (int s = 1; s <= 3; ++s) {
    copyRecords(undoobjects[s], objects);
    // Snapshots are numbered from 1 but their counts from 0, so snapshot 1 has its count in
    // undoobjnum[0].
    f.undoobjnum[s - 1] = f.objnum;
  }
  for (int* c : {&f.undoobjnum[0], &f.undotracecnt[2]}) *c = 7;
  f.undoslot = 3;
  f.drawline = f.oriset = f.objpropshown = f.winchk = 1;
  f.snappoint = f.snapon = f.gridon = 1;
  f.menuitem("Point2")->SetChecked(true);
  f.warned90 = 1;
  f.propertiesobj = 12;
  f.customdrilldiameter = f.customdepthofcut = f.customfinishdepth = 0.9;
  f.drilldiameter = 0.5;
  f.spindlerpm = 1200;
  f.zoomfactor = 2.0;
  f.scrollx = 40;
  f.offsetactive = 1;
  f.offsetvalue = 3.0;
  // The reset value here is 1, so 0 is what counts as changed.
  f.duplicate = 0;
  f.gridstep = 25;
  f.projectpath = "/tmp/a.cad";
  selectedobj[4] = lastopobj[5] = 1;
  zoomhist[3] = 4.0;
  f.marking1x = 10;
}
}  // namespace

TEST(WorkspaceReset, FileNewEmptiesEverythingButTheSettings) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  fillWorkspace(f);
  f.varinitnewcadobjects();
  // Numbers and flags are cast to double so that one row type fits them. Rows whose wanted value
  // equals what fillWorkspace set, such as drilldiameter 0.5 and spindlerpm 1200, are the settings
  // that must survive.
  const struct {
    const char* what;
    double got, want;
  } table[] = {
      {"objnum", double(f.objnum), 0},           {"tracecnt", double(f.tracecnt), 0},
      {"undoslot", double(f.undoslot), 0},       {"undoobjnum", double(f.undoobjnum[0]), 0},
      {"undotracecnt", double(f.undotracecnt[2]), 0},
      {"drawline", double(f.drawline), 0},       {"oriset", double(f.oriset), 0},
      {"objpropshown", double(f.objpropshown), 0}, {"winchk", double(f.winchk), 0},
      {"snapon", double(f.snapon), 0},           {"snappoint", double(f.snappoint), 0},
      {"gridon", double(f.gridon), 0},           {"snapcenter", double(f.snapcenter), 1},
      {"warned90", double(f.warned90), 0},       {"propertiesobj", double(f.propertiesobj), -1},
      {"customdrilldiameter", f.customdrilldiameter, 0}, {"customdepthofcut", f.customdepthofcut, 0},
      {"customfinishdepth", f.customfinishdepth, 0.9},   {"drilldiameter", f.drilldiameter, 0.5},
      {"spindlerpm", double(f.spindlerpm), 1200}, {"zoomfactor", f.zoomfactor, 1.0},
      {"scrollx", double(f.scrollx), 0},         {"offsetvalue (kept)", f.offsetvalue, 3.0},
      {"duplicate", double(f.duplicate), 1},     {"gridstep", double(f.gridstep), 10},
      {"marking1x", f.marking1x, -1.0},          {"zoomhist[3]", zoomhist[3], 1.0},
      {"selectedobj[4]", double(selectedobj[4]), 0}, {"lastopobj[5]", double(lastopobj[5]), 0},
      {"routedobj[0]", double(routedobj[0]), 0}, {"routindex[0]", double(routindex[0]), -1},
  };
  for (const auto& r : table) EXPECT_EQ(r.got, r.want) << r.what;
  EXPECT_TRUE(f.projectpath.empty());
  EXPECT_FALSE(f.menuitem("Point2")->Checked());
  EXPECT_FALSE(f.Center->Enabled());
  EXPECT_TRUE(sameRecord(objects[0], emptyobject));
  EXPECT_TRUE(sameRecord(routs[199], emptyobject));
  EXPECT_TRUE(sameRecord(undoobjects[1][0], emptyobject));
  EXPECT_FALSE(workspaceModified());
}

// Differs from File New in both directions: undo slots, snaps and projectpath stay, while
// offsetvalue goes back to 1.0 instead of keeping 3.0.
TEST(WorkspaceReset, OpenKeepsUndoSavedCopiesAndSnaps) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  fillWorkspace(f);
  f.StaticText4->SetCaption("TIP : something else");
  f.varinitnewcadproject();
  EXPECT_EQ(f.objnum, 500);  // the reader sets it
  EXPECT_EQ(f.tracecnt, 0);
  EXPECT_EQ(f.undoslot, 3);
  EXPECT_EQ(f.objpropshown, 1);
  EXPECT_EQ(f.snappoint, 1);
  EXPECT_EQ(f.warned90, 1);
  EXPECT_EQ(f.propertiesobj, 12);
  EXPECT_EQ(f.offsetvalue, 1.0);
  EXPECT_EQ(f.offsetactive, 0);
  EXPECT_EQ(f.zoomfactor, 1.0);
  EXPECT_EQ(f.projectpath, "/tmp/a.cad");
  EXPECT_EQ(lastopobj[5], 1);
  EXPECT_EQ(selectedobj[4], 0);
  EXPECT_EQ(routindex[0], -1);
  EXPECT_TRUE(sameRecord(objects[0], emptyobject));
  EXPECT_EQ(objectssaved[0].kind, KindLine);
  EXPECT_EQ(undoobjects[2][0].kind, KindLine);
  EXPECT_EQ(f.StaticText4->Caption(), "TIP : 'select a MENU Command'");
  // The records are blank by now but the count is still 500, so it is cleared to match them.
  f.objnum = 0;
}

// 40 cm gives 800 pixels, so 20 pixels to the centimetre; 24 inches gives 1200, so 50 to the inch.
TEST(WorkspaceReset, WorkAreaInPixelsFollowsTheUnits) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  f.workareawidth = 40.0;
  f.workareaheight = 24.1;
  f.varinitnewcadobjects();
  EXPECT_EQ(f.workwidthpixels, 800);
  EXPECT_EQ(f.workheightpixels, 482);
  f.imperialfunc();
  f.workareawidth = 24;
  f.workareaheight = 16;
  f.varinitnewcadobjects();
  EXPECT_EQ(f.workwidthpixels, 1200);
  EXPECT_EQ(f.workheightpixels, 800);
  f.metricfunc();
}
