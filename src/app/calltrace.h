#pragma once
// The call trace: every function of the program records its class-qualified
// name and nesting depth on entry, so that the last calls can be written to
// a file when something misbehaves. One guard does the entry and exit steps,
// so the depth stays balanced on every return path.
#include <cstdint>

constexpr int32_t TRACECAPACITY = 100000;

extern const char* tracenames[TRACECAPACITY];
extern int32_t tracedepths[TRACECAPACITY];
extern int32_t tracepos;    // next position; keeps counting past the end
extern int32_t tracedepth;  // current nesting depth, -1 when idle
extern uint8_t traceoff;    // 1 = not recording
extern uint8_t tracefileset;

inline void traceEnter(const char* name) {
  if (traceoff) return;
  ++tracedepth;
  if (tracepos >= 0 && tracepos < TRACECAPACITY) {
    tracenames[tracepos] = name;
    tracedepths[tracepos] = tracedepth;
  }
  if (tracepos < INT32_MAX) ++tracepos;
}
inline void traceExit() {
  if (!traceoff) --tracedepth;
}

class TraceGuard {
 public:
  explicit TraceGuard(const char* name) { traceEnter(name); }
  ~TraceGuard() { traceExit(); }
  TraceGuard(const TraceGuard&) = delete;
  TraceGuard& operator=(const TraceGuard&) = delete;
};

// TRACE("TForm_Quorvik::metricfunc"); as the first statement of a function.
#define TRACE(name) TraceGuard qv_trace_guard_(name)
