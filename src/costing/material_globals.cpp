/*
 * Holds the current material as global variables and copies it as a whole to and from a snapshot.
 */
#include "costing/material_globals.h"

int32_t matkind = 0;
double matthick = 0.3;
int32_t matcolour = 0;
std::string matname, matcolourname, matthickcmtext, matthickintext;

// Until the first save this holds the struct's defaults, kind 4 and 0.635 cm, not the start values
// above.
DesignAttributes savedmaterial;
uint8_t designmetric = 1;
uint8_t designkeep = 0;

void saveMaterialState(DesignAttributes& a) {
  a.colour = matcolour;
  a.colourname = matcolourname;
  a.kind = matkind;
  a.name = matname;
  a.thickness = matthick;
  a.inchtext = matthickintext;
  a.cmtext = matthickcmtext;
}

void restoreMaterialState(const DesignAttributes& a) {
  matcolour = a.colour;
  matcolourname = a.colourname;
  matkind = a.kind;
  matname = a.name;
  matthick = a.thickness;
  matthickintext = a.inchtext;
  matthickcmtext = a.cmtext;
}
