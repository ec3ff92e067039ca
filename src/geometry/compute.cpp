/*
 * Holds the shared compute object and two methods that only trace.
 */
#include "geometry/compute.h"

#include "app/calltrace.h"

ComputeClass compute;

void ComputeClass::endofmousemove() { TRACE("ComputeClass::endofmousemove"); }

void ComputeClass::endoftimer() { TRACE("ComputeClass::endoftimer"); }
