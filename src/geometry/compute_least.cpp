/*
 * Defines the one shared compute object and nothing else.
 */
#include "geometry/compute_least.h"

ComputeClass compute;
