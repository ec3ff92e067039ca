// What a failed write tells the user besides its own message, in the user's
// language: the system's reason, and what became of the file on disk.
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "platform/safe_file.h"
#include "platform/system.h"

namespace {
struct WriteFailureTexts {
  const char* unchanged;  // the target was there before: it still is, as it was
  const char* nofile;     // there was none: none was left behind
};

const WriteFailureTexts WRITEFAILURETEXTS[3] = {
    {"The file on disk is unchanged.", "No file was written."},
    {"Le fichier sur le disque n'a pas changé.", "Aucun fichier n'a été écrit."},
    {"El archivo en el disco no ha cambiado.", "No se escribió ningún archivo."},
};
}  // namespace

std::string TForm_Quorvik::writeFailureText(int error, const std::string& path) {
  TRACE("TForm_Quorvik::writeFailureText");
  if (path.empty()) return error ? "\n\n" + systemErrorText(error) + "." : std::string();
  const WriteFailureTexts& t = WRITEFAILURETEXTS[languageselection >= 0 && languageselection <= 2 ? languageselection : 0];
  std::string text = "\n\n";
  if (error) text += systemErrorText(error) + ".\n\n";
  // A failed write never leaves a file under the target's name: one that is
  // there now is the old one.
  return text + (fileExists(path) ? t.unchanged : t.nofile);
}
