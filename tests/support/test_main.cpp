// The shared main of every test program: a headless application object,
// the C numeric locale, the store allocated, and a private settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/globals.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string settings = "/tmp/quorvik-test-settings-" + std::to_string(getpid()) + ".ini";
  setenv("QUORVIK_SETTINGS", settings.c_str(), 1);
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
  std::remove(settings.c_str());
  return rc;
}
