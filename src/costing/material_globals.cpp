#include "costing/material_globals.h"

double matthick = 0.3;
