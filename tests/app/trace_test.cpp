#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/statedump.h"
#include "geometry/compute.h"
#include "platform/ui.h"
#include "support/files.h"
#include "support/fixtures.h"

namespace {
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// A function with an early return, as most of the program's handlers have.
int earlyReturn(int v) {
  TRACE("TraceTest::earlyReturn");
  if (v > 0) return v;
  compute.endoftimer();
  return 0;
}
}  // namespace

TEST(CallTrace, ConstructorIsEnteredFromThePlatformAtDepthZero) {
  tracepos = 0;
  tracedepth = -1;
  freshMainForm();
  EXPECT_STREQ(tracenames[0], "TForm_Quorvik::TForm_Quorvik");
  EXPECT_EQ(tracedepths[0], 0);
  EXPECT_STREQ(tracenames[1], "TForm_Quorvik::buildMainMenu");
  EXPECT_EQ(tracedepths[1], 1);
  EXPECT_EQ(tracedepth, -1);
}

TEST(CallTrace, EveryReturnPathLeavesTheDepthBalanced) {
  tracedepth = -1;
  tracepos = 10;
  earlyReturn(1);
  earlyReturn(0);
  EXPECT_EQ(tracedepth, -1);
  EXPECT_EQ(tracepos, 13);
  // The marker adds one entry, one deeper than its caller.
  EXPECT_STREQ(tracenames[12], "ComputeClass::endoftimer");
  EXPECT_EQ(tracedepths[12], tracedepths[11] + 1);
  ExecuterClass().Assign(ClickState{});  // nothing to write: returns at once
  EXPECT_EQ(tracedepth, -1);
}

TEST(CallTrace, StoresNothingPastTheEndAndTheTimerWrapsIt) {
  freshMainForm();
  ScopedScriptedUi ui;
  tracepos = TRACECAPACITY - 1;
  compute.endoftimer();
  compute.endofmousemove();
  EXPECT_EQ(tracepos, TRACECAPACITY + 1);
  EXPECT_STREQ(tracenames[TRACECAPACITY - 1], "ComputeClass::endoftimer");
  EXPECT_EQ(tracedepth, -1);

  tracefileset = 0;
  Form_Quorvik->TimerEvent();
  EXPECT_EQ(ui->beeps(), 0);
  // The wrap happens inside the tick: the rest of the tick records from 0.
  EXPECT_GT(tracepos, 0);
  EXPECT_LT(tracepos, 50);
  EXPECT_STREQ(tracenames[tracepos - 1], "ComputeClass::endoftimer");

  // Once the trace has been written to a file, the wrap is audible.
  tracefileset = 1;
  tracepos = TRACECAPACITY;
  Form_Quorvik->TimerEvent();
  EXPECT_EQ(ui->beeps(), 3);
  tracefileset = 0;
}

TEST(StateDump, WritesTheFlagsAndConditionsByteForByte) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  f.drawline = 1;
  f.tracecnt = 2;
  f.objnum = 3;
  f.snapon = 1;
  f.winchk = 1;
  ClickState s;
  s.conditions[0] = s.conditions[13] = s.conditions[48] = s.conditions[62] = 1;
  s.dumpfile = makeScratchDir("dump") + "/state.txt";
  ExecuterClass().Assign(s);
  EXPECT_EQ(readAll(s.dumpfile), readAll(fixturePath("statedump_small.txt")));
  std::remove(s.dumpfile.c_str());
  f.objnum = f.tracecnt = 0;
}

TEST(StateDump, AFileThatCannotBeCreatedIsSkippedQuietly) {
  freshMainForm();
  ScopedScriptedUi ui;
  ClickState s;
  s.dumpfile = "/nonexistent-folder/ESCbegin.txt";
  ExecuterClass().Assign(s);
  EXPECT_TRUE(ui->events.empty());
  EXPECT_FALSE(std::ifstream(s.dumpfile).good());
}
