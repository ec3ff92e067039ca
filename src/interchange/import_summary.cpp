#include "interchange/import_summary.h"

#include <algorithm>
#include <vector>

#include "interchange/dxf_import.h"
#include "interchange/gcode_import.h"

namespace {
struct Texts {
  const char* nothing;
  const char* entitiesread;
  const char* entitiesleft;
  const char* linesread;
  const char* linesleft;
  const char* objects[2];  // " object", " objects"
  const char* unit;
  const char* colon;  // between a kind and its count
  const char* units[4];  // millimetre, centimetre, metre, inch
  const char* made[4];   // linear moves, plunges, arcs, repeated moves
  const char* left[LeftKinds];
};

const Texts TEXTS[3] = {
    {"The file holds nothing this program can read.",
     "Entities read: ",
     "Entities left out: ",
     "Lines read — ",
     "Lines left out — ",
     {" object", " objects"},
     "Unit: ",
     ": ",
     {"millimetres", "centimetres", "metres", "inches"},
     {"linear moves", "plunges", "arcs", "repeated moves merged"},
     {"arcs given by a radius (R)", "arcs without a centre (I or J)", "moves without their own G word",
      "coordinates under other G codes (cycles, probing, offsets)", "subroutine, parameter or expression lines"}},
    {"Le fichier ne contient rien que ce programme sache lire.",
     "Entités lues : ",
     "Entités laissées de côté : ",
     "Lignes lues — ",
     "Lignes laissées de côté — ",
     {" objet", " objets"},
     "Unité : ",
     " : ",
     {"millimètres", "centimètres", "mètres", "pouces"},
     {"déplacements linéaires", "plongées", "arcs", "déplacements répétés fusionnés"},
     {"arcs donnés par un rayon (R)", "arcs sans centre (I ou J)", "déplacements sans leur propre mot G",
      "coordonnées sous d'autres codes G (cycles, palpage, décalages)",
      "lignes de sous-programme, de paramètre ou d'expression"}},
    {"El archivo no contiene nada que este programa pueda leer.",
     "Entidades leídas: ",
     "Entidades omitidas: ",
     "Líneas leídas — ",
     "Líneas omitidas — ",
     {" objeto", " objetos"},
     "Unidad: ",
     ": ",
     {"milímetros", "centímetros", "metros", "pulgadas"},
     {"movimientos lineales", "penetraciones", "arcos", "movimientos repetidos fusionados"},
     {"arcos dados por un radio (R)", "arcos sin centro (I o J)", "movimientos sin su propia palabra G",
      "coordenadas bajo otros códigos G (ciclos, palpado, decalajes)",
      "líneas de subprograma, de parámetro o de expresión"}},
};

const Texts& textsFor(int language) { return TEXTS[language >= 0 && language <= 2 ? language : 0]; }

// "12 LINE, 3 ARC", the most frequent kind first.
std::string kindList(std::vector<DxfKindCount> kinds) {
  std::stable_sort(kinds.begin(), kinds.end(), [](const DxfKindCount& a, const DxfKindCount& b) {
    if (a.count != b.count) return a.count > b.count;
    return a.kind < b.kind;
  });
  std::string s;
  for (const auto& k : kinds) {
    if (!s.empty()) s += ", ";
    s += std::to_string(k.count) + " " + k.kind;
  }
  return s;
}

// "linear moves: 30, arcs: 8"
std::string countList(const int32_t* counts, const char* const* words, int n, const char* colon) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (counts[i] <= 0) continue;
    if (!s.empty()) s += ", ";
    s += std::string(words[i]) + colon + std::to_string(counts[i]);
  }
  return s;
}
}  // namespace

std::string dxfImportSummary(const DxfImportOutcome& out, int objects, int language) {
  const Texts& t = textsFor(language);
  std::string s;
  if (out.read.empty() || objects <= 0) {
    s = t.nothing;
  } else {
    s = t.entitiesread + kindList(out.read) + " (" + std::to_string(objects) + t.objects[objects == 1 ? 0 : 1] + ").";
    s += std::string("\n") + t.unit + t.units[static_cast<int>(out.unit)] + ".";
  }
  if (!out.leftout.empty()) s += std::string("\n") + t.entitiesleft + kindList(out.leftout) + ".";
  return s;
}

std::string gcodeImportSummary(const GcodeImportOutcome& out, int objects, int language) {
  const Texts& t = textsFor(language);
  std::string s;
  const int32_t made[4] = {out.madelines, out.madepoints, out.madearcs, out.repeats};
  if (objects <= 0) s = t.nothing;
  else s = t.linesread + countList(made, t.made, 4, t.colon) + " (" + std::to_string(objects) + t.objects[objects == 1 ? 0 : 1] + ").";
  const std::string left = countList(out.leftout, t.left, LeftKinds, t.colon);
  if (!left.empty()) s += std::string("\n") + t.linesleft + left + ".";
  return s;
}
