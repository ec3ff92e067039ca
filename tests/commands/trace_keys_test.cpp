// The trace keys: C writes the call trace with mouse and timer runs folded,
// I empties it, T switches the state dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/statedump.h"
#include "commands/trace_keys.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string tempPath(const char* name) { return testing::TempDir() + name; }

// Loads a trace of (name, depth) entries; tracing is switched off so that
// the writer records nothing of its own.
void loadTrace(const std::vector<std::pair<const char*, int>>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    tracenames[i] = entries[i].first;
    tracedepths[i] = entries[i].second;
  }
  tracenames[entries.size()] = "TForm_Quorvik::MseMoved";  // stale entry past the end: must be ignored
  tracepos = static_cast<int32_t>(entries.size());
}

const std::string EQ(39, '=');

}  // namespace

TEST(TraceDump, FoldsRunsOfMouseAndTimerSequences) {
  loadTrace({{"A", 0},
             {"TForm_Quorvik::MseMoved", 1}, {"X", 2}, {"ComputeClass::endofmousemove", 2},
             {"TForm_Quorvik::MseMoved", 1}, {"Y", 2}, {"ComputeClass::endofmousemove", 2},
             {"B", 0},
             {"TForm_Quorvik::MseMoved", 1}, {"ComputeClass::endofmousemove", 2},
             {"TForm_Quorvik::TimerEvent", 1}, {"ComputeClass::endoftimer", 2},
             {"TForm_Quorvik::TimerEvent", 1}, {"Z", 2}});  // the last sequence is never closed
  const std::string path = tempPath("trace_fold.txt");
  traceoff = 1;
  ASSERT_TRUE(writeTraceFile(path));
  traceoff = 0;
  const std::string want =
      "A    0\n" +
      EQ + " mouse sequence start\\|/ \n"
      "TForm_Quorvik::MseMoved    1\nX    2\nComputeClass::endofmousemove    2\n" +
      EQ + " mouse sequence end   /|\\  seq. count =  2\n"
      "B    0\n" +
      EQ + " mouse sequence start\\|/ \n"
      "TForm_Quorvik::MseMoved    1\nComputeClass::endofmousemove    2\n" +
      EQ + " mouse sequence end   /|\\  seq. count =  1\n" +
      EQ + " timer sequence start\\|/ \n"
      "TForm_Quorvik::TimerEvent    1\nComputeClass::endoftimer    2\n" +
      EQ + " timer sequence end   /|\\  seq. count =  2\n";
  EXPECT_EQ(readAll(path), want);
  std::remove(path.c_str());
}

TEST(TraceDump, LongSequenceIsCutAndAFullTraceWritesNothing) {
  std::vector<std::pair<const char*, int>> entries{{"TForm_Quorvik::MseMoved", 0}};
  for (int i = 0; i < 1200; ++i) entries.push_back({"N", 1});
  loadTrace(entries);
  const std::string path = tempPath("trace_long.txt");
  traceoff = 1;
  ASSERT_TRUE(writeTraceFile(path));
  std::string out = readAll(path);
  // Start marker, 1000 lines of the sequence, end marker, then the walk goes
  // on after the 1001 entries it skipped.
  size_t lines = 0;
  for (char ch : out) lines += ch == '\n';
  EXPECT_EQ(lines, 1u + 1000u + 1u + (1201u - 1002u));
  EXPECT_NE(out.find("seq. count =  1\n"), std::string::npos);

  tracepos = TRACECAPACITY;
  ASSERT_TRUE(writeTraceFile(path));
  EXPECT_EQ(readAll(path), "");
  traceoff = 0;
  tracepos = 0;
  std::remove(path.c_str());
}

TEST(TraceKeys, CAsksOnceThenWritesWithoutAsking) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  ScopedScriptedUi ui;
  tracefileset = 0;
  f.tracefilename.clear();
  f.EscKeyPressfunc(67);  // cancelled: nothing written, asked again next time
  EXPECT_EQ(tracefileset, 0);
  ASSERT_EQ(ui->fileRequests.size(), 1u);
  EXPECT_EQ(ui->fileRequests[0].fileName, "tracer.txt");
  EXPECT_EQ(ui->fileRequests[0].title, "Save File to cad Format");

  const std::string path = tempPath("tracer_key.txt");
  ui->files.push_back(path);
  f.EscKeyPressfunc(67);
  EXPECT_EQ(tracefileset, 1);
  EXPECT_EQ(f.tracefilename, path);
  EXPECT_EQ(f.SaveDialog1->FileName, "");
  EXPECT_NE(readAll(path).find("TForm_Quorvik::EscKeyPressfunc    "), std::string::npos);
  f.EscKeyPressfunc(67);
  EXPECT_EQ(ui->fileRequests.size(), 2u);
  tracefileset = 0;
  std::remove(path.c_str());
}

TEST(TraceKeys, IEmptiesTheTraceAndKeepsTheDepthBalanced) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  tracedepth = -1;
  f.EscKeyPress(73);
  EXPECT_EQ(tracedepth, -1);
  EXPECT_LT(tracepos, 20);  // only what the handlers recorded after the clear
  traceoff = 1;
  const int32_t before = tracepos;
  f.EscKeyPressfunc(73);  // tracing off: an ordinary key
  EXPECT_EQ(tracepos, before);
  traceoff = 0;
}

TEST(TraceKeys, TSwitchesTheStateDumpAroundEveryKey) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  ScopedScriptedUi ui;
  escbeginfile = tempPath("escbegin_test.txt");
  escendfile = tempPath("escend_test.txt");
  std::remove(escbeginfile.c_str());
  std::remove(escendfile.c_str());
  f.EscKeyPressfunc(84);
  EXPECT_EQ(trackon, 1);
  EXPECT_EQ(ui->beeps(), 10);
  EXPECT_FALSE(readAll(escbeginfile).empty());  // the switching key is dumped too
  EXPECT_FALSE(readAll(escendfile).empty());
  f.EscKeyPressfunc(84);
  EXPECT_EQ(trackon, 0);
  EXPECT_EQ(ui->beeps(), 11);
  std::remove(escbeginfile.c_str());
  std::remove(escendfile.c_str());
  escbeginfile.clear();
  escendfile.clear();
}
