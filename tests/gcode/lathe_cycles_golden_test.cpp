// A lathe job of cycles: a peck-drilled hole, a tapped hole and a thread in
// passes, laid by clicks and exported. scripts/check-gcode runs the golden
// file through LinuxCNC's interpreter.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/engine_fixture.h"
#include "gcode_support.h"
#include "geometry/convcl.h"
#include "support/fixtures.h"
#include "toolpath/pocket_form.h"

TEST(LatheExport, GoldenCyclesJob) {
  EngineFixture x;
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  TForm_Pocket& w = *Form_Pocket;
  w.drilldepth = 2.0, w.drillabove = 0.5, w.drillpeck1 = 0.9, w.drillpeck2 = 0.6, w.drillpeck3 = 0.3;
  w.drillpeckn = 0.3, w.drilldwell = 0.5, w.drillrapidclear = 0.2, w.drillretract = 0.1;
  w.tapdepth = 1.5, w.tapabove = 0.5, w.tappitch = 1.25;
  w.threadlength = 3.0, w.threadxabove = 0.3, w.threaddepth = 0.1, w.threadpitch = 1.5;
  w.depthroughcontrev = 0.04;
  x.set({&ModeFlags::offsetauto});
  x.user->answers = {IDYES, IDNO, IDYES};  // right to left, left to right, right to left
  for (int op : {11, 12, 13}) {
    w.PocketOp = op;
    x.click(300, 100 + 100 * (op - 11));
  }
  w.PocketOp = -1;
  ASSERT_TRUE(x.user->boxes().size() == 3u);
  x.f.issuefeedrate = 1, x.f.cuttingmoverate = 50, x.f.rapidmoverate = 200;
  const std::string rs = gcodeScratch("lathe_cycles.rs"), nc = gcodeScratch("lathe_cycles.nc");
  x.user->files = {rs, nc};
  x.user->answers = {IDOK, IDYES, IDYES};
  x.f.Export2Click();
  const std::string got = slurp(nc), want = slurp("golden/lathe_cycles.nc");
  EXPECT_TRUE(got == want) << "differs from golden/lathe_cycles.nc; the output is " << nc;
}
