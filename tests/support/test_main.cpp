// The shared main of every test program: a headless application object,
// the C numeric locale, the store allocated, and one scratch folder for the
// run that holds every file the tests and the program under test write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/globals.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "support/files.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The temporary folder, the home, the settings file and the user's
  // configuration and state folders all lie in the run's own folder, so
  // that no test reads the developer's settings or leaves files behind.
  const std::string scratch = makeScratchDir("test");
  const std::string home = scratch + "/home";
  std::filesystem::create_directories(home);
  setenv("TMPDIR", scratch.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
  setenv("QUORVIK_SETTINGS", (scratch + "/settings.ini").c_str(), 1);
  Application.Initialize(argc, argv);
  useCNumericLocale();
  varinitglobals();
  // No test may ever wait on a real dialog: outside a test's own scripted
  // service, every box gets its default answer and every file dialog is
  // cancelled.
  ScriptedUi fallback;
  setUi(&fallback);
  int rc = RUN_ALL_TESTS();
  setUi(nullptr);
  // Kept when a test failed: it may hold the output that differed.
  if (rc == 0) {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  } else {
    std::fprintf(stderr, "The files of this run are kept in %s\n", scratch.c_str());
  }
  return rc;
}
