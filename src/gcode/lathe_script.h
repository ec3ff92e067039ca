#pragma once
// The rout script of the lathe dialect: every element written once, depth
// fields 0, attribute codes carried on rapids and straight cuts, elements
// not cut written as rapids to their end.
#include <cstdint>
#include <string>

#include "app/cadobject.h"

// The gap up to which consecutive elements are joined by a straight link
// instead of a rapid, in MachineUnit; `holdcm` -1 (not holding) gives a
// negative distance, so every gap is a rapid.
double latheHoldDistance(double holdcm);

// The script of routs[0 .. count-1] with the continuity codes `codes`.
std::string writeLatheScript(const CadObject* routs, int32_t count, const int32_t* codes, double holddistance);
