// Whole jobs exported from project files, byte for byte against the golden
// G-code files beside this test. scripts/check-gcode runs the same golden
// files through an independent G-code interpreter.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "app/form.h"
#include "costing/material_globals.h"
#include "gcode_support.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace {
void feeds(TForm_Quorvik* f) {
  f->issuefeedrate = 1;
  f->rapidmoverate = 500;
  f->cuttingmoverate = 100;
  f->downcutrate = 50;
  f->clearancetomaterial = 0.5;
}

// name picks the scratch files and the golden file; setup changes the form after the fixture is
// loaded.
struct Job {
  const char* name;
  const char* fixture;
  std::function<void(TForm_Quorvik*)> setup;
};
}  // namespace

TEST(GoldenJobs, ExportedGcodeMatchesTheGoldenFiles) {
  const Job jobs[] = {
      {"mill_rect_circle", "rect_circle.cad", feeds},
      {"mill_parabolas", "parabolas.cad", feeds},
      {"axis4_rect_circle", "rect_circle.cad",
       [](TForm_Quorvik* f) {
         feeds(f);
         f->axis4enabled = 1;
         f->axis4mode = 1;
       }},
      {"laser_marks", "laser_marks.cad",
       [](TForm_Quorvik* f) {
         feeds(f);
         f->lasermode = 1;
         f->spindlerpm = 1000;
         f->torchondwell = 500;
         f->torchoffdwell = 200;
       }},
      {"torch_rect_circle", "rect_circle.cad",
       [](TForm_Quorvik* f) {
         feeds(f);
         f->torchmode = 1;
         f->torchondwell = 300;
         f->torchoffdwell = 100;
       }},
      {"inch_words_rect_circle", "rect_circle.cad",
       [](TForm_Quorvik* f) {
         feeds(f);
         f->imperialfunc();
         f->group01style = 1;
         f->issuelinenumber = 0;
         f->feedrateonsameline = 1;
         f->peckdrilling = 1;
       }},
  };
  for (const Job& job : jobs) {
    freshMainForm();
    TForm_Quorvik* f = Form_Quorvik;
    f->depthwarningshown = 1;
    ScopedScriptedUi u;
    // A fixture that fails to open ends the whole test, whereas a mismatch below is only recorded
    // and the next job still runs.
    ASSERT_TRUE(f->openProjectPath(fixturePath(std::string("gcode/") + job.fixture))) << job.name;
    matkind = 0;  // keep the configured depth per pass
    job.setup(f);
    const std::string rs = gcodeScratch(std::string(job.name) + ".rs"), nc = gcodeScratch(std::string(job.name) + ".nc");
    // Handed out in this order: the rout script first, then the G-code, which alone is compared.
    u->files = {rs, nc};
    u->answers = {IDOK, IDYES, IDYES};
    f->Export1Click();
    // The golden path is relative, so the test has to run from the folder that holds golden/.
    const std::string got = slurp(nc), want = slurp(std::string("golden/") + job.name + ".nc");
    // EXPECT_TRUE on the comparison keeps gtest from printing two whole files, as EXPECT_EQ would
    // on a mismatch.
    EXPECT_TRUE(got == want) << job.name << ": differs from golden/" << job.name << ".nc; the output is " << nc;
    // Puts metric units back after the inch job, whose setup called imperialfunc, so the switch
    // does not reach whatever runs next.
    f->metricfunc();
  }
}
