#include "costing/material_globals.h"

int32_t matkind = 0;
double matthick = 0.3;
int32_t matcolour = 0;
std::string matname, matcolourname, matthickcmtext, matthickintext;
