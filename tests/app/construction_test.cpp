#include <gtest/gtest.h>

#include <filesystem>

#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "platform/errors.h"
#include "platform/system.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

TEST(Construction, StartsWithTheDefaultsAndAnEmptyStore) {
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
  EXPECT_EQ(f.snapcenter + f.snapmidpoint + f.snapendpoint, 3);
  EXPECT_EQ(f.installfolder, defaultInstallFolder());
  EXPECT_FALSE(f.Panel2->Visible());
  EXPECT_TRUE(f.menuitem("Center1")->Checked());
  EXPECT_FALSE(f.menuitem("Point2")->Checked());
  for (CadObject* a : {objects, objectssaved, objectstemp, routs, routssaved, undoobjects[10], undorouts[1]})
    EXPECT_TRUE(sameRecord(a[MAXOBJECTS - 1], emptyobject));
  EXPECT_EQ(routindex[MAXOBJECTS - 1], -1);
  EXPECT_EQ(undoroutindex[10][0], -1);
  EXPECT_EQ(todrawscreen[MAXOBJECTS - 1], 1);
  EXPECT_FALSE(bmpselwin->Empty());
  EXPECT_FALSE(bmpleadref->Empty());
}

class MissingPicture : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("quorvik-pictures-" + std::to_string(getpid()));
  void SetUp() override {
    freshMainForm();
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(defaultInstallFolder()))
      if (e.is_regular_file() && e.path().filename() != "sel_win.bmp")
        fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
    TRegistry reg;
    reg.OpenKey(productUninstallKey(), true);
    reg.WriteString("InstallLocation", dir.string());
  }
  void TearDown() override {
    TRegistry().DeleteKey(productUninstallKey());
    fs::remove_all(dir);
    freshMainForm();
  }
};

TEST_F(MissingPicture, EndsTheStartWithTheErrorThatNamesIt) {
  TForm_Quorvik* before = Form_Quorvik;
  for (TBitmap** b : {&bmpinpnum, &bmpinprotline, &bmpinptrans, &bmpselwin}) {
    delete *b;
    *b = new TBitmap();
  }
  std::string message;
  try {
    new TForm_Quorvik();
  } catch (const EFOpenError& e) {
    message = e.Message();
  }
  EXPECT_NE(message.find((dir / "sel_win.bmp").string()), std::string::npos) << message;
  // The three pictures before it were loaded; nothing after it.
  EXPECT_FALSE(bmpinptrans->Empty());
  EXPECT_TRUE(bmpselwin->Empty());
  EXPECT_EQ(Form_Quorvik, before);

  // Put back, the registered folder is used.
  fs::copy_file(fs::path(defaultInstallFolder()) / "sel_win.bmp", dir / "sel_win.bmp");
  freshMainForm();
  EXPECT_EQ(Form_Quorvik->installfolder, dir.string());
  EXPECT_FALSE(bmpselwin->Empty());
}

TEST(Construction, InstallFolderIsAlwaysAbsolute) {
  EXPECT_EQ(resolveInstallFolder("/opt/quorvik"), "/opt/quorvik");
  for (const char* untrusted : {"", "share/quorvik", "."}) {
    const std::string folder = resolveInstallFolder(untrusted);
    ASSERT_FALSE(folder.empty()) << untrusted;
    EXPECT_EQ(folder[0], '/') << untrusted;
  }
  EXPECT_EQ(companionProgramPath("/opt/quorvik"), "/opt/quorvik/ZAVOVAVIDE.exe");
  EXPECT_EQ(companionProgramPath(""), "");
  EXPECT_EQ(companionProgramPath("relative"), "");
}
