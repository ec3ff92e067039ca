/*
 * Builds the main form and checks the state it starts in: default member values, record arrays,
 * message texts, menu marks and loaded pictures. The form and its pictures are globals shared
 * between tests, so tests that depend on them rebuild the form with freshMainForm first. One
 * fixture points the registered install folder at a copy lacking one picture, to show how
 * construction fails and then recovers. The remaining tests exercise pictures decoded on first use
 * and the resolving of folder paths, without building a form.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

TEST(Construction, StartsWithTheDefaultsAndAnEmptyStore) {
  // The message table as at program start: the language routines other
  // tests ran fill entries the constructor leaves empty.
  for (std::string& entry : MessageTable) entry.clear();
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  EXPECT_EQ(f.StaticText4->Caption(), "TIP : 'select a MENU Command'");
  EXPECT_EQ(MessageTable[502], "");
  EXPECT_EQ(MessageTable[413],
            "Project exceeded 90% memory capacity. Please save your work very soon, then start a new project.");
  EXPECT_EQ(MessageTable[504], "Depth of Single Cut : ");
  EXPECT_EQ(cnclinkvaluenames[3], "cnxpar4");
  EXPECT_EQ(f.propertiesobj, -1);
  EXPECT_EQ(f.mirrorobj, -1);
  EXPECT_EQ(f.appendroutnext, -1);
  EXPECT_EQ(f.nearestobj, 0);
  EXPECT_EQ(f.snapon, 0);
  // The sum is 3 when the three snap flags are each 1, while the master switch above is still off.
  EXPECT_EQ(f.snapcenter + f.snapmidpoint + f.snapendpoint, 3);
  EXPECT_EQ(f.installfolder, defaultInstallFolder());
  EXPECT_FALSE(f.Panel2->Visible());
  EXPECT_TRUE(f.menuitem("Center1")->Checked());
  EXPECT_FALSE(f.menuitem("Point2")->Checked());
  // Checking the last record of each array shows that the filling reached the end and did not stop
  // at the first entries.
  for (CadObject* a : {objects, objectssaved, objectstemp, routs, routssaved, undoobjects[10], undorouts[1]})
    EXPECT_TRUE(sameRecord(a[MAXOBJECTS - 1], emptyobject));
  EXPECT_EQ(routindex[MAXOBJECTS - 1], -1);
  EXPECT_EQ(undoroutindex[10][0], -1);
  EXPECT_EQ(todrawscreen[MAXOBJECTS - 1], 1);
  EXPECT_FALSE(bmpselwin->Empty());
  EXPECT_FALSE(bmpleadref->Empty());
}

// The table holds one row per member, so a new default is covered by adding an M entry. Everything
// is compared as double, which lets flags, integers and real values share the same loop.
TEST(Construction, EveryMemberStartsAtItsDefault) {
  freshMainForm();
  const TForm_Quorvik& f = *Form_Quorvik;
// The stringised argument becomes the row's name, and array elements such as materialcosts[3] work
// as well as plain members. The comparison is exact: a member stored as float would widen to a
// different double than a literal like 0.3175 and fail its row.
#define M(member, value) {#member, static_cast<double>(f.member), value}
  const struct {
    const char* name;
    double got, want;
  } table[] = {
      M(objnum, 0), M(appendroutnext, -1), M(undoslot, 0), M(tracecnt, 0), M(drawline, 0), M(zoomwin, 0),
      M(mirrorobj, -1), M(propertiesobj, -1), M(nearestobj, 0), M(copyobj, 0), M(breakobj, 0),
      M(snapon, 0), M(snapcenter, 1), M(snapmidpoint, 1), M(snapendpoint, 1), M(snapvertex, 0),
      M(snapcentersaved, 1), M(snapvertexsaved, 0), M(gridon, 0), M(nearestdistance, 0),
      M(nearestroutdistance, 1000000), M(zoomfactor, 1.0), M(drawnzoomfactor, 1.0), M(originx, 0.0),
      M(scrollpending, 0), M(workwidthpixels, 0), M(pixelspercm, 20.0), M(gridresolution, 0.05),
      M(gridstep, 10), M(marking1x, -1.0), M(marking2y, -1.0),
      M(workareawidth, 58.7), M(workareaheight, 38.4), M(defaultworkwidth, 1), M(defaultworkheight, 1),
      M(depthofsinglecutlinked, 1), M(depthofcutlinked, 1), M(depthofsinglecutfinishlinked, 1),
      M(depthofcutfinishlinked, 1), M(torchmode, 0), M(lasermode, 0), M(torchoffdwell, 0), M(torchondwell, 0),
      M(coordinatesystem, 1), M(workspaceorigin, 0), M(drilldiameter, 0.3175), M(depthofcut, 0.4),
      M(depthofsinglecut, 0.4), M(depthofcutfinish, 0.4), M(depthofsinglecutfinish, 0.4),
      M(clearancetomaterial, 0.0), M(firstroutlocation, 3), M(rapidmoverate, -1.0), M(cuttingmoverate, -1.0),
      M(downcutrate, -1.0), M(invertxwithy, 0), M(issuefeedrate, 0), M(issueg61g64, 1), M(group01style, 0),
      M(toolzorigin, 0), M(issuelinenumber, 1), M(spindlerpm, 600), M(feedrateonsameline, 0),
      M(gcodefileextension, 0), M(peckdrilling, 0), M(ellipsedeltadegree, 5.0), M(scrollincrement, 10),
      M(printcolor, 0), M(parabolaexportdeltax, 100), M(printfilename, 1), M(canvasdrawingcolor, 0),
      M(canvasbackgroundcolor, 0), M(displaypointascross, 1), M(printpointascross, 0), M(axis4angular, 1),
      M(axis4mode, 0), M(axis4referencediameter, 1.0), M(axis4initialangle, 0.0), M(axis4initialinput, 0.0),
      M(axis4finalinput, 10.0), M(axis4initialoutput, 0.0), M(axis4finaloutput, 360.0),
      M(tracewidthcanvas, 1.0), M(tracewidthprint, 1.0), M(arrowlength, 8), M(languageselection, 0),
      M(continuousroutingtolerance, 0.5), M(holdzmaxdistance, 0.15875),
      M(customdrilldiameter, 0.0), M(filletradius, 1.0), M(plasticsinglecut, 0.4), M(aluminumsinglecut, 0.2),
      M(woodsinglecut, 2.54), M(othersinglecut, 6.0), M(tapnumber, 0), M(drillpixels, 7), M(routpenwidth, 7),
      M(splinediscriminanttolerance, 0.001), M(arcdiscriminanttolerance, 100000.0), M(intersectionslack, 10.0),
      M(pointpickdistance, 600.0), M(arcendpointtolerance, 10),
      M(tipvisible, 1), M(propertiesvisible, 1), M(showrout, 1), M(showroutarrow, 0), M(warned90, 0),
      M(startredraw, 1), M(savedpencolor, 255), M(fullredraw, 0),
      M(duplicate, 1), M(keepout, 0), M(smoothedges, 1), M(tangent2pts, 0), M(inputrotation, 1),
      M(inputtranslation, 0), M(horizontalparabola, 0),
      M(costindex, -1), M(materialcosts[0], 0.00222), M(materialcosts[3], 0.03), M(materialcosts[10], 10.0),
      M(materialcosts[11], 2.5), M(offsetvalue, 1.0), M(redopercent, 80.0), M(redodistance, 0.222),
  };
#undef M
  // All rows fail on this same source line, so the name is printed to tell them apart. EXPECT
  // rather than ASSERT lets one run report every wrong default.
  for (const auto& r : table) EXPECT_EQ(r.got, r.want) << r.name;
}

// The setup leaves a valid form in place, then registers a folder that is complete except for
// sel_win.bmp. Forms constructed later in the test look there for their pictures.
class MissingPicture : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time from sharing, and deleting, one
  // folder.
  fs::path dir = fs::temp_directory_path() / ("quorvik-pictures-" + std::to_string(getpid()));
  void SetUp() override {
    freshMainForm();
    fs::create_directories(dir);
    // Only regular files directly in the install folder are copied; subfolders are left out.
    for (const auto& e : fs::directory_iterator(defaultInstallFolder()))
      if (e.is_regular_file() && e.path().filename() != "sel_win.bmp")
        fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
    TRegistry reg;
    reg.OpenKey(productUninstallKey(), true);
    reg.WriteString("InstallLocation", dir.string());
  }
  void TearDown() override {
    // The key has to go before the form is rebuilt; otherwise the new form would look for its
    // pictures in the folder just removed. The rebuild also reloads the shared pictures for the
    // tests that follow.
    TRegistry().DeleteKey(productUninstallKey());
    fs::remove_all(dir);
    freshMainForm();
  }
};

TEST_F(MissingPicture, EndsTheStartWithTheErrorThatNamesIt) {
  TForm_Quorvik* before = Form_Quorvik;
  // The form built in SetUp has already filled these globals. Swapping in empty bitmaps makes
  // Empty() tell what the failing construction itself loaded.
  for (TBitmap** b : {&bmpinpnum, &bmpinprotline, &bmpinptrans, &bmpselwin}) {
    delete *b;
    *b = new TBitmap();
  }
  std::string message;
  try {
    // The pointer is not kept because the constructor is expected to throw, in which case the
    // language frees the memory. If it does not throw, message never receives the path and the
    // check below fails.
    new TForm_Quorvik();
  } catch (const EFOpenError& e) {
    message = e.Message();
  }
  // The full path is required, which also proves that the registered folder was searched and not
  // the default one.
  EXPECT_NE(message.find((dir / "sel_win.bmp").string()), std::string::npos) << message;
  // The three pictures before it were loaded; nothing after it.
  EXPECT_FALSE(bmpinptrans->Empty());
  EXPECT_TRUE(bmpselwin->Empty());
  // A failed construction must leave the global pointer on the earlier form, which TearDown and
  // later tests still rely on.
  EXPECT_EQ(Form_Quorvik, before);

  // Put back, the registered folder is used.
  fs::copy_file(fs::path(defaultInstallFolder()) / "sel_win.bmp", dir / "sel_win.bmp");
  freshMainForm();
  // The folder is unchanged apart from the restored file, so success here ties the earlier failure
  // to that one missing picture.
  EXPECT_EQ(Form_Quorvik->installfolder, dir.string());
  EXPECT_FALSE(bmpselwin->Empty());
}

// The start reads most of its pictures when they are first shown: the same
// pixels as read at once, a missing file still refused at once, a file that
// cannot be decoded refused at its first use.
TEST(Construction, PicturesReadOnFirstUseAreThoseReadAtOnce) {
  const std::string lead = joinPath(defaultInstallFolder(), "leadrefpic1.bmp");
  TBitmap now, later;
  now.LoadFromFile(lead);
  later.LoadFromFileOnUse(lead);
  // Sizes are asserted first, so the pixel comparison runs only on bitmaps of equal dimensions.
  ASSERT_EQ(later.Width(), now.Width());
  ASSERT_EQ(later.Height(), now.Height());
  EXPECT_EQ(differingPixels(later.Canvas(), now.Canvas()), 0);

  TBitmap missing;
  // Existence is checked by the call itself, even though decoding is deferred.
  EXPECT_THROW(missing.LoadFromFileOnUse(joinPath(defaultInstallFolder(), "no_such_picture.bmp")), EFOpenError);
  EXPECT_TRUE(missing.Empty());

  const fs::path broken = fs::temp_directory_path() / "broken-picture.bmp";
  { std::ofstream(broken) << "BM not a picture"; }
  TBitmap bad;
  // This call must succeed because the file exists; its bad content shows only when Canvas()
  // forces the decoding on the next line.
  bad.LoadFromFileOnUse(broken.string());
  EXPECT_THROW(bad.Canvas(), EFOpenError);
  EXPECT_TRUE(bad.Empty());

  // A picture read at once before the pending one was used replaces it.
  TBitmap replaced;
  replaced.LoadFromFileOnUse(broken.string());
  // The immediate load must discard the pending one. Were the broken file still waiting, asking
  // for the width could try to decode it instead of returning the size of the good picture.
  replaced.LoadFromFile(lead);
  EXPECT_EQ(replaced.Width(), now.Width());
  // Deleted last, since the deferred loads above need the file to be present when they are used.
  fs::remove(broken);
}

// An absolute path must come back unchanged. For the other inputs only the leading slash is
// checked, so the test does not fix which folder is chosen in their place.
TEST(Construction, InstallFolderIsAlwaysAbsolute) {
  EXPECT_EQ(resolveInstallFolder("/opt/quorvik"), "/opt/quorvik");
  for (const char* untrusted : {"", "share/quorvik", "."}) {
    const std::string folder = resolveInstallFolder(untrusted);
    ASSERT_FALSE(folder.empty()) << untrusted;
    EXPECT_EQ(folder[0], '/') << untrusted;
  }
  // The program path is formed by joining the file name to an absolute folder.
  EXPECT_EQ(companionProgramPath("/opt/quorvik"), "/opt/quorvik/ZAVOVAVIDE.exe");
  EXPECT_EQ(companionProgramPath(""), "");
  EXPECT_EQ(companionProgramPath("relative"), "");
}
