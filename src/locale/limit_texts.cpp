// What the drawing could not take of a project file, in the user's language:
// a file read in part, a merge refused because the file does not fit, and a
// file too large to be read at all.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "project/projectfile.h"

namespace {
struct LimitTexts {
  // One and several of each: objects, rout elements, rout links.
  const char* kinds[3][2];
  const char* of;             // "50000" + of + "150000 objects"
  const char* also;           // between two counts
  const char* holds;          // the capacity (%1)
  const char* partread;       // before the counts of a partly read file
  const char* notfile;        // what that means for the drawing and its file
  const char* nothingmerged;  // before the counts of the file
  const char* mergeroom;      // before the room left in the drawing
  const char* partof;         // the title of a drawing that is part of its file: "Quorvik : " + partof + path
  // A file beyond the size limit: %p its path, %m and %b its size in
  // megabytes and bytes, %l and %c the limit in megabytes and bytes.
  const char* toolarge;
  bool zerosingular;          // 0 takes the singular
};

const LimitTexts LIMITTEXTS[3] = {
    {{{"object", "objects"}, {"rout element", "rout elements"}, {"rout link", "rout links"}},
     " of its ",
     " and ",
     "The drawing holds at most %1 objects and %1 rout elements.",
     "Left out of this project file: ",
     "The drawing is not the whole file: File > Save asks for a name, and writes over the file only if you "
     "choose it.",
     "Nothing of this file was merged: it holds ",
     ", and the drawing has room left for ",
     "part of ",
     "File too large to open: %p\n\nThe file holds %m MB (%b bytes); project files are read up to %l MB (%c bytes).",
     false},
    {{{"objet", "objets"}, {"élément de machinage", "éléments de machinage"}, {"lien de machinage", "liens de machinage"}},
     " de ses ",
     " et ",
     "Le dessin contient au plus %1 objets et %1 éléments de machinage.",
     "Partie de ce fichier de projet laissée de côté : ",
     "Le dessin n'est pas le fichier entier : Fichier > Enregistrer demande un nom, et n'écrase le fichier que si "
     "vous le choisissez.",
     "Rien de ce fichier n'a été fusionné : il contient ",
     ", et il reste dans le dessin de la place pour ",
     "partie de ",
     "Fichier trop grand pour être ouvert : %p\n\nLe fichier contient %m Mo (%b octets) ; les fichiers de projet "
     "sont lus jusqu'à %l Mo (%c octets).",
     true},
    {{{"objeto", "objetos"}, {"elemento de tallado", "elementos de tallado"}, {"enlace de tallado", "enlaces de tallado"}},
     " de sus ",
     " y ",
     "El dibujo contiene como máximo %1 objetos y %1 elementos de tallado.",
     "Parte de este archivo de proyecto omitida: ",
     "El dibujo no es el archivo entero: Archivo > Salvar pide un nombre, y solo sobrescribe el archivo si usted lo "
     "elige.",
     "No se juntó nada de este archivo: contiene ",
     ", y en el dibujo queda lugar para ",
     "parte de ",
     "Archivo demasiado grande para abrirlo: %p\n\nEl archivo contiene %m MB (%b bytes); los archivos de proyecto "
     "se leen hasta %l MB (%c bytes).",
     false},
};

const LimitTexts& limitTexts(int language) { return LIMITTEXTS[language >= 0 && language <= 2 ? language : 0]; }

// "3 rout elements"
std::string counted(const LimitTexts& t, int kind, int32_t n) {
  const bool one = n == 1 || (n == 0 && t.zerosingular);
  return std::to_string(n) + " " + t.kinds[kind][one ? 0 : 1];
}
}  // namespace

std::string TForm_Quorvik::partlyReadText(int32_t objectsleft, int32_t objects, int32_t routsleft, int32_t routs,
                                          int32_t linksleft, int32_t links) {
  TRACE("TForm_Quorvik::partlyReadText");
  const LimitTexts& t = limitTexts(languageselection);
  std::string list;
  const int32_t left[3] = {objectsleft, routsleft, linksleft}, all[3] = {objects, routs, links};
  for (int k = 0; k < 3; ++k) {
    // The links of objects left out go with them; only links beyond the
    // objects are counted apart.
    if (left[k] <= 0 || (k == 2 && objectsleft > 0)) continue;
    if (!list.empty()) list += t.also;
    list += std::to_string(left[k]) + t.of + counted(t, k, all[k]);
  }
  return withCapacityText(t.holds) + " " + t.partread + list + ".\n\n" + t.notfile;
}

std::string TForm_Quorvik::mergeRefusedText(int32_t objects, int32_t objectroom, int32_t routs, int32_t routroom) {
  TRACE("TForm_Quorvik::mergeRefusedText");
  const LimitTexts& t = limitTexts(languageselection);
  return std::string(t.nothingmerged) + counted(t, 0, objects) + t.also + counted(t, 1, routs) + t.mergeroom +
         counted(t, 0, objectroom) + t.also + counted(t, 1, routroom) + ". " + withCapacityText(t.holds);
}

std::string TForm_Quorvik::partlyReadCaption(const std::string& path) {
  TRACE("TForm_Quorvik::partlyReadCaption");
  return "Quorvik : " + std::string(limitTexts(languageselection).partof) + path;
}

std::string TForm_Quorvik::projectTooLargeText(const std::string& path, long long bytes) {
  TRACE("TForm_Quorvik::projectTooLargeText");
  auto megabytes = [](long long n) { return FloatToStrF(static_cast<double>(n) / 1048576.0, 15, 1); };
  const std::pair<const char*, std::string> fields[] = {{"%p", path},
                                                        {"%m", megabytes(bytes)},
                                                        {"%b", std::to_string(bytes)},
                                                        {"%l", megabytes(MAXPROJECTBYTES)},
                                                        {"%c", std::to_string(MAXPROJECTBYTES)}};
  // One pass over the text, so that a path holding "%" stays as it is.
  std::string s;
  for (const char* p = limitTexts(languageselection).toolarge; *p; ++p) {
    const auto field = std::find_if(std::begin(fields), std::end(fields),
                                    [p](const auto& f) { return p[0] == f.first[0] && p[1] == f.first[1]; });
    if (field == std::end(fields)) {
      s += *p;
    } else {
      s += field->second;
      ++p;
    }
  }
  return s;
}
