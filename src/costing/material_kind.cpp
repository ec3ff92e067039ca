/*
 * Defines the material's kind, colour and texts as global variables.
 */
#include "costing/material_kind.h"

int32_t matkind = 0;
int32_t matcolour = 0;
std::string matname, matcolourname, matthickcmtext, matthickintext;
