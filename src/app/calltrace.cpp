/*
 * Storage behind the call trace, initially recording, empty and idle.
 */
#include "app/calltrace.h"

const char* tracenames[TRACECAPACITY] = {};
int32_t tracedepths[TRACECAPACITY] = {};
int32_t tracepos = 0;
int32_t tracedepth = -1;
uint8_t traceoff = 0;
uint8_t tracefileset = 0;
