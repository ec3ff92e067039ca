// The diagnosis keys. The trace dump folds what floods a trace: a run of
// consecutive mouse-move sequences (or timer ticks) is written once, as its
// first sequence in full between a start and an end marker, and the end
// marker tells how many sequences the run held.
#include "commands/trace_keys.h"

#include <cstring>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/statedump.h"
#include "app/textfile.h"
#include "platform/places.h"
#include "platform/ui.h"

namespace {

const std::string equals39(39, '=');

// A kind of sequence that the dump folds.
struct Run {
  const char* first;  // the entry that opens a sequence
  const char* last;   // the entry that closes it
  const char* word;   // "mouse" or "timer"
  bool open = false;
  int32_t count = 0;
};

}  // namespace

void traceDumpSwitch() {
  TRACE("TForm_Quorvik::traceDumpSwitch");
  trackon = trackon ? 0 : 1;
  for (int i = trackon ? 10 : 1; i > 0; --i) ui().Beep();
}

void traceClear() {
  TRACE("TForm_Quorvik::traceClear");
  for (int32_t i = 0; i < TRACECAPACITY; ++i) {
    tracenames[i] = "";
    tracedepths[i] = 0;
  }
  tracepos = 0;
  // The depth is left as it is: it is the nesting of the handlers still
  // running, which bring it back to -1 as they return.
}

bool writeTraceFile(const std::string& path) {
  TRACE("TForm_Quorvik::writeTraceFile");
  TextWriter out;
  if (path.empty() || !out.open(path)) return false;
  // The end is fixed before the walk, so the walk never chases entries
  // recorded while it runs; entries at or beyond it count as absent.
  const int32_t end = tracepos;
  auto named = [end](int32_t i, const char* name) {
    return i >= 0 && i < end && i < TRACECAPACITY && tracenames[i] && std::strcmp(tracenames[i], name) == 0;
  };
  auto plain = [&out](int32_t i) { out.printf("%s    %d\n", tracenames[i] ? tracenames[i] : "", tracedepths[i]); };
  Run runs[2] = {{"TForm_Quorvik::MseMoved", "ComputeClass::endofmousemove", "mouse"},
                 {"TForm_Quorvik::TimerEvent", "ComputeClass::endoftimer", "timer"}};

  for (int32_t k = 0; k < end && end < TRACECAPACITY; ++k) {
    bool found = false;
    for (Run& r : runs) {
      if (!named(k, r.first)) continue;
      found = true;
      int32_t len = 1;
      for (int32_t c = 1; c <= 1000; ++c) {
        if (k + c < end && !named(k + c, r.last)) ++len;
        else break;
      }
      if (!r.open) {
        out.write(equals39 + " " + r.word + " sequence start\\|/ \n");
        for (int32_t c = 0; c <= len && c < 1000 && k + c < end; ++c) plain(k + c);
        r.open = true;
      }
      ++r.count;
      k += len;
      if (r.open && !named(k + 1, r.first)) {
        out.write(equals39 + " " + r.word + " sequence end   /|\\  seq. count =  ");
        out.printf("%d\n", r.count);
        r.open = false;
        r.count = 0;
      }
    }
    if (!found) plain(k);
  }
  return out.close();
}

void traceWriteDump() {
  TRACE("TForm_Quorvik::traceWriteDump");
  TForm_Quorvik& f = *Form_Quorvik;
  const bool asked = tracefileset == 0;
  if (asked) {
    // The project's save dialog serves, with its own title even when no
    // project was saved yet.
    f.SaveDialog1->Title = "Save File to cad Format";
    f.SaveDialog1->FileName = "tracer.txt";
    if (executeInStateFolder(*f.SaveDialog1)) {
      refocus = 1;
      f.tracefilename = f.SaveDialog1->FileName;
    }
  }
  if (!writeTraceFile(f.tracefilename)) return;
  if (asked) {
    f.SaveDialog1->FileName = "";
    tracefileset = 1;
  }
}
