#pragma once
// The diagnosis keys of the key dispatcher, active while call tracing is on:
// T switches the state dump, C writes the call trace to a text file, I
// empties the call trace.

#include <string>

// Key T: the state dump on (ten beeps) or off (one beep).
void traceDumpSwitch();
// Key C: asks for the file the first time (preset "tracer.txt"), then writes
// the trace there, one line per entry, each run of mouse-move or timer
// sequences folded into its first sequence between two marker lines.
void traceWriteDump();
// Writes the trace to `path` as key C does; false when it cannot be opened
// or was not written completely.
bool writeTraceFile(const std::string& path);
// Key I: every entry emptied, the position back to 0.
void traceClear();
