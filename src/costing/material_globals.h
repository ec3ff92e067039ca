#pragma once
// The material of the current project: set by the material dialogs and by
// the project readers, written into every project header.
#include <cstdint>
#include <string>

extern int32_t matkind;    // MaterialKind: 1 plastic, 2 aluminium 6061, 3 plywood, 4 other, 5 aluminium 2024
extern double matthick;    // thickness, cm
extern int32_t matcolour;  // ColourIndex 1 to 12 for plastic, -1 otherwise
extern std::string matname, matcolourname, matthickcmtext, matthickintext;

// The material state as the material dialog found it when it was shown; the
// window's close box puts it back.
struct DesignAttributes {
  int32_t colour = -1;
  std::string colourname;
  int32_t kind = 4;
  std::string name;
  double thickness = 0.635;
  std::string inchtext, cmtext;
};
extern DesignAttributes savedmaterial;
extern uint8_t designmetric;  // the thickness lists are in cm (1) or in inches (0)
extern uint8_t designkeep;    // the dialog is being shown: keep thickness and colour

// Takes the seven values into `a`, or puts them back from it.
void saveMaterialState(DesignAttributes& a);
void restoreMaterialState(const DesignAttributes& a);
