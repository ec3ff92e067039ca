#include "interchange/import_summary.h"

#include <algorithm>
#include <vector>

#include "app/numbers.h"
#include "app/objectstore.h"
#include "interchange/dxf_import.h"
#include "interchange/gcode_import.h"

namespace {
struct Texts {
  const char* nothing;
  const char* entitiesread;
  const char* entitiesleft;
  const char* linesread;
  const char* linesleft;
  const char* entitiesfull;  // entities left out because the drawing is full (%1: its capacity)
  const char* linesfull;     // lines left out likewise
  const char* nodistancemode;
  // Places where a piece too short to keep lay among the ends of three or
  // more outlines, left as the file puts them: the text before the count,
  // and the texts around the first place.
  const char* unjoined[3];
  const char* objects[2];  // " object", " objects"
  const char* unit;
  const char* colon;  // between a kind and its count
  const char* units[4];  // millimetre, centimetre, metre, inch
  const char* made[4];   // linear moves, plunges, arcs, repeated moves
  const char* left[LeftKinds];
  // Lines of text or commands left out, and the first of them.
  const char* unread;
  const char* firstunread;
  // Programs of the file neither run nor called, left out, and their lines
  // (one line, several).
  const char* programs;
  const char* programlines[2];
  // The program's path hangs on values not worked out from a line on; its
  // calls were not followed past the reading's bound from a line on: the
  // texts before and after the line's number.
  const char* unworked[2];
  const char* bound[2];
  // Lines that call a body the file does not hold, and lines of M99 P whose
  // jump is not followed: the texts before and after the line's number, for
  // one line and for several. A list of lines ends with `and` before its
  // last, or with `more` around how many more lines there are: the text
  // before the count, and the text after it for one line and for several.
  const char* missing[2];
  const char* missingmany[2];
  const char* unended[2];
  const char* unendedmany[2];
  const char* jump[2];
  const char* jumpmany[2];
  const char* andword;
  const char* more[3];
};

const Texts TEXTS[3] = {
    {"The file holds nothing this program can read.",
     "Entities read: ",
     "Entities left out: ",
     "Lines read — ",
     "Lines left out — ",
     "Entities left out because the drawing is full (%1 objects at most): ",
     "Lines left out because the drawing is full (%1 objects at most) — ",
     "The file sets no distance mode (no G90 or G91): its moves were read as incremental (G91).",
     {"Places where a piece too short to keep lies among the ends of three or more outlines, the file not saying "
      "which of them join there, their ends left as the file puts them: ",
      " (the first near ", " in the file)."},
     {" object", " objects"},
     "Unit: ",
     ": ",
     {"millimetres", "centimetres", "metres", "inches"},
     {"linear moves", "plunges", "arcs", "repeated moves merged"},
     {"arcs given by a radius (R)", "arcs without a centre (I or J)", "moves without their own G word",
      "coordinates under other G codes (cycles, probing, offsets)", "subroutine, parameter or expression lines"},
     "Lines of text or of commands this program does not read, left out: ",
     "the first: line ",
     "Programs of the file that are neither the main program nor called, left out: ",
     {" line", " lines"},
     {"From line ", ", the program's path depends on values this program does not work out (a loop, a "
     "condition, a jump, a subroutine calling itself, a macro call's arguments, or a count or call arguments "
     "from parameters): those lines were read once, where they "
     "stand."},
     {"The program calls further than this program follows (a million lines read, or calls a thousand deep): "
      "the calls from line ",
      " on were not followed."},
     {"Line ", " calls a subroutine the file does not hold (M98, M97, G65 or o… call): the call was passed over "
      "and the program read on."},
     {"Lines ", " call subroutines the file does not hold (M98, M97, G65 or o… call): the calls were passed over "
      "and the program read on."},
     {"Line ", " calls a subroutine the file holds without its end (M99 or endsub): the call was passed over and "
      "the program read on."},
     {"Lines ", " call subroutines the file holds without their end (M99 or endsub): the calls were passed over "
      "and the program read on."},
     {"Line ", " returns or jumps to a numbered line (M99 P…), which this program does not follow: the drawing "
      "goes on after the call (in the main program, after that line) and may hold lines the controller skips."},
     {"Lines ", " return or jump to numbered lines (M99 P…), which this program does not follow: the drawing "
      "goes on after the call (in the main program, after those lines) and may hold lines the controller skips."},
     " and ",
     {" and ", " more", " more"}},
    {"Le fichier ne contient rien que ce programme sache lire.",
     "Entités lues : ",
     "Entités laissées de côté : ",
     "Lignes lues — ",
     "Lignes laissées de côté — ",
     "Entités laissées de côté car le dessin est plein (%1 objets au plus) : ",
     "Lignes laissées de côté car le dessin est plein (%1 objets au plus) — ",
     "Le fichier ne fixe aucun mode de distance (ni G90 ni G91) : ses déplacements ont été lus comme incrémentaux "
     "(G91).",
     {"Endroits où un élément trop court pour être gardé se trouve parmi les extrémités de trois contours ou plus, "
      "sans que le fichier dise lesquels s'y joignent, leurs extrémités laissées telles que le fichier les donne : ",
      " (le premier vers ", " dans le fichier)."},
     {" objet", " objets"},
     "Unité : ",
     " : ",
     {"millimètres", "centimètres", "mètres", "pouces"},
     {"déplacements linéaires", "plongées", "arcs", "déplacements répétés fusionnés"},
     {"arcs donnés par un rayon (R)", "arcs sans centre (I ou J)", "déplacements sans leur propre mot G",
      "coordonnées sous d'autres codes G (cycles, palpage, décalages)",
      "lignes de sous-programme, de paramètre ou d'expression"},
     "Lignes de texte ou de commandes que ce programme ne lit pas, laissées de côté : ",
     "la première : ligne ",
     "Programmes du fichier qui ne sont ni le programme principal ni appelés, laissés de côté : ",
     {" ligne", " lignes"},
     {"À partir de la ligne ", ", le parcours du programme dépend de valeurs que ce programme ne calcule pas (une "
     "boucle, une condition, un saut, un sous-programme qui s'appelle lui-même, les arguments d'un appel de "
     "macro, ou un nombre ou des arguments d'appel tirés de paramètres) : ces lignes ont "
     "été lues une fois, là où elles se trouvent."},
     {"Le programme appelle plus loin que ce programme ne suit (un million de lignes lues, ou mille appels "
      "imbriqués) : les appels à partir de la ligne ",
      " n'ont pas été suivis."},
     {"La ligne ", " appelle un sous-programme que le fichier ne contient pas (M98, M97, G65 ou o… call) : "
      "l'appel a été passé et la lecture a continué."},
     {"Les lignes ", " appellent des sous-programmes que le fichier ne contient pas (M98, M97, G65 ou o… call) : "
      "les appels ont été passés et la lecture a continué."},
     {"La ligne ", " appelle un sous-programme que le fichier contient sans sa fin (M99 ou endsub) : l'appel a "
      "été passé et la lecture a continué."},
     {"Les lignes ", " appellent des sous-programmes que le fichier contient sans leur fin (M99 ou endsub) : les "
      "appels ont été passés et la lecture a continué."},
     {"La ligne ", " revient ou saute à une ligne numérotée (M99 P…), ce que ce programme ne suit pas : le dessin "
      "continue après l'appel (dans le programme principal, après cette ligne) et peut contenir des lignes que la "
      "commande saute."},
     {"Les lignes ", " reviennent ou sautent à des lignes numérotées (M99 P…), ce que ce programme ne suit pas : "
      "le dessin continue après l'appel (dans le programme principal, après ces lignes) et peut contenir des "
      "lignes que la commande saute."},
     " et ",
     {" et ", " autre", " autres"}},
    {"El archivo no contiene nada que este programa pueda leer.",
     "Entidades leídas: ",
     "Entidades omitidas: ",
     "Líneas leídas — ",
     "Líneas omitidas — ",
     "Entidades omitidas porque el dibujo está lleno (%1 objetos como máximo): ",
     "Líneas omitidas porque el dibujo está lleno (%1 objetos como máximo) — ",
     "El archivo no fija ningún modo de distancia (ni G90 ni G91): sus movimientos se leyeron como incrementales "
     "(G91).",
     {"Lugares donde una pieza demasiado corta para guardarse queda entre los extremos de tres o más contornos, "
      "sin que el archivo diga cuáles se unen allí, sus extremos dejados como el archivo los da: ",
      " (el primero cerca de ", " en el archivo)."},
     {" objeto", " objetos"},
     "Unidad: ",
     ": ",
     {"milímetros", "centímetros", "metros", "pulgadas"},
     {"movimientos lineales", "penetraciones", "arcos", "movimientos repetidos fusionados"},
     {"arcos dados por un radio (R)", "arcos sin centro (I o J)", "movimientos sin su propia palabra G",
      "coordenadas bajo otros códigos G (ciclos, palpado, decalajes)",
      "líneas de subprograma, de parámetro o de expresión"},
     "Líneas de texto o de órdenes que este programa no lee, omitidas: ",
     "la primera: línea ",
     "Programas del archivo que no son el principal ni se llaman, omitidos: ",
     {" línea", " líneas"},
     {"Desde la línea ", ", el recorrido del programa depende de valores que este programa no calcula (un bucle, "
     "una condición, un salto, un subprograma que se llama a sí mismo, los argumentos de una llamada de macro, "
     "o un número o argumentos de llamada tomados de parámetros): esas líneas se "
     "leyeron una vez, donde están."},
     {"El programa llama más allá de lo que este programa sigue (un millón de líneas leídas, o mil llamadas "
      "anidadas): las llamadas desde la línea ",
      " no se siguieron."},
     {"La línea ", " llama a un subprograma que el archivo no contiene (M98, M97, G65 u o… call): se pasó por "
      "alto la llamada y se siguió leyendo."},
     {"Las líneas ", " llaman a subprogramas que el archivo no contiene (M98, M97, G65 u o… call): se pasaron "
      "por alto las llamadas y se siguió leyendo."},
     {"La línea ", " llama a un subprograma que el archivo contiene sin su fin (M99 o endsub): se pasó por alto "
      "la llamada y se siguió leyendo."},
     {"Las líneas ", " llaman a subprogramas que el archivo contiene sin su fin (M99 o endsub): se pasaron por "
      "alto las llamadas y se siguió leyendo."},
     {"La línea ", " vuelve o salta a una línea numerada (M99 P…), lo que este programa no sigue: el dibujo "
      "continúa tras la llamada (en el programa principal, tras esa línea) y puede contener líneas que el control "
      "salta."},
     {"Las líneas ", " vuelven o saltan a líneas numeradas (M99 P…), lo que este programa no sigue: el dibujo "
      "continúa tras la llamada (en el programa principal, tras esas líneas) y puede contener líneas que el "
      "control salta."},
     " y ",
     {" y ", " más", " más"}},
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

// "12 objects"
std::string objectCount(const Texts& t, int64_t n) { return std::to_string(n) + t.objects[n == 1 ? 0 : 1]; }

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
    s = t.entitiesread + kindList(out.read) + " (" + objectCount(t, objects) + ").";
    s += std::string("\n") + t.unit + t.units[static_cast<int>(out.unit)] + ".";
  }
  if (!out.leftout.empty()) s += std::string("\n") + t.entitiesleft + kindList(out.leftout) + ".";
  // What the file would have made past the capacity: the entities that made
  // nothing, and the objects of those and of an entity cut short.
  if (out.objectsleftout > 0) {
    s += "\n" + withCapacityText(t.entitiesfull);
    if (out.fullleftout.empty()) s += objectCount(t, out.objectsleftout) + ".";
    else s += kindList(out.fullleftout) + " (" + objectCount(t, out.objectsleftout) + ").";
  }
  if (out.unjoinedcuts > 0)
    s += std::string("\n") + t.unjoined[0] + std::to_string(out.unjoinedcuts) + t.unjoined[1] +
         FloatToStr(out.unjoinedx) + ", " + FloatToStr(out.unjoinedy) + t.unjoined[2];
  return s;
}

std::string gcodeImportSummary(const GcodeImportOutcome& out, int objects, int language) {
  const Texts& t = textsFor(language);
  std::string s;
  const int32_t made[4] = {out.madelines, out.madepoints, out.madearcs, out.repeats};
  if (objects <= 0) s = t.nothing;
  else s = t.linesread + countList(made, t.made, 4, t.colon) + " (" + objectCount(t, objects) + ").";
  const std::string left = countList(out.leftout, t.left, LeftKinds, t.colon);
  if (!left.empty()) s += std::string("\n") + t.linesleft + left + ".";
  if (out.unreadlines > 0)
    s += std::string("\n") + t.unread + std::to_string(out.unreadlines) + " (" + t.firstunread +
         std::to_string(out.firstunread) + ").";
  if (out.unreadprograms > 0)
    s += std::string("\n") + t.programs + std::to_string(out.unreadprograms) + " (" +
         std::to_string(out.unreadprogramlines) + t.programlines[out.unreadprogramlines == 1 ? 0 : 1] + ", " +
         t.firstunread + std::to_string(out.firstunreadprogram) + ").";
  auto withLine = [](const char* const* text, int64_t line) {
    return std::string(text[0]) + std::to_string(line) + text[1];
  };
  if (out.unworkedline > 0) s += "\n" + withLine(t.unworked, out.unworkedline);
  if (out.boundline > 0) s += "\n" + withLine(t.bound, out.boundline);
  // "Line 3 calls …", "Lines 3, 8 and 9 call …", "Lines 3, …, 30 and 2 more call …".
  auto withLines = [&t](const char* const* one, const char* const* many, const GcodeNamedLines& named) {
    if (named.lines.empty()) return std::string();
    const size_t n = named.lines.size();
    const bool more = named.count > static_cast<int32_t>(n);
    std::string list;
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) list += i + 1 == n && !more ? t.andword : ", ";
      list += std::to_string(named.lines[i]);
    }
    if (more) {
      const int32_t others = named.count - static_cast<int32_t>(n);
      list += t.more[0] + std::to_string(others) + t.more[others == 1 ? 1 : 2];
    }
    const char* const* text = named.count == 1 ? one : many;
    return "\n" + std::string(text[0]) + list + text[1];
  };
  s += withLines(t.missing, t.missingmany, out.missingcalls);
  s += withLines(t.unended, t.unendedmany, out.unendedcalls);
  s += withLines(t.jump, t.jumpmany, out.jumps);
  const std::string full = countList(out.fullleft, t.made, 3, t.colon);
  if (!full.empty()) s += "\n" + withCapacityText(t.linesfull) + full + ".";
  if (out.nodistancemode) s += std::string("\n") + t.nodistancemode;
  return s;
}
