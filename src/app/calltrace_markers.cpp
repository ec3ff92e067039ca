// The two markers that close one mouse-move run and one timer run in the
// call trace, so that the trace writer can fold them.
#include "app/calltrace.h"
#include "geometry/compute_least.h"

void ComputeClass::endofmousemove() { TRACE("ComputeClass::endofmousemove"); }
void ComputeClass::endoftimer() { TRACE("ComputeClass::endoftimer"); }
