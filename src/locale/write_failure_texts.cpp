// What a failed write tells the user besides its own message, in the user's
// language: the system's reason, and what became of the file on disk; and
// why a name given to be read is no file.
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "platform/safe_file.h"

namespace {
struct WriteFailureTexts {
  const char* unchanged;  // the target was there before: it still is, as it was
  const char* nofile;     // there was none: none was left behind
  const char* folder;     // the name is a folder's, left as it is
  const char* special;    // the name is a pipe's or a device's, left as it is
};

const WriteFailureTexts WRITEFAILURETEXTS[3] = {
    {"The file on disk is unchanged.", "No file was written.", "That name is a folder, not a file: it was left as it is.",
     "That name is a pipe or a device, not a file: it was left as it is."},
    {"Le fichier sur le disque n'a pas changé.", "Aucun fichier n'a été écrit.",
     "Ce nom est celui d'un dossier, pas d'un fichier : il est resté tel quel.",
     "Ce nom est celui d'un tube ou d'un périphérique, pas d'un fichier : il est resté tel quel."},
    {"El archivo en el disco no ha cambiado.", "No se escribió ningún archivo.",
     "Ese nombre es una carpeta, no un archivo: se dejó como estaba.",
     "Ese nombre es una tubería o un dispositivo, no un archivo: se dejó como estaba."},
};

const WriteFailureTexts& textsOf(int language) { return WRITEFAILURETEXTS[language >= 0 && language <= 2 ? language : 0]; }
}  // namespace

std::string TForm_Quorvik::notAFileText(const std::string& path) {
  TRACE("TForm_Quorvik::notAFileText");
  const WriteFailureTexts& t = textsOf(languageselection);
  switch (pathKind(path)) {
    case PathKind::Folder: return std::string("\n\n") + t.folder;
    case PathKind::Special: return std::string("\n\n") + t.special;
    case PathKind::None:
    case PathKind::File: break;
  }
  return std::string();
}

std::string TForm_Quorvik::notOpenedText(const std::string& path) {
  TRACE("TForm_Quorvik::notOpenedText");
  // Asked without opening anything, so a pipe never holds the program.
  int entry = 0;
  switch (pathKind(path)) {
    case PathKind::Folder: entry = 570; break;
    case PathKind::Special: entry = 571; break;
    case PathKind::None:
      if (danglingLink(path)) entry = 572;
      break;
    case PathKind::File: break;
  }
  return entry ? "\n\n" + addedMessage(entry) : std::string();
}

std::string TForm_Quorvik::writeFailureText(int error, const std::string& path) {
  TRACE("TForm_Quorvik::writeFailureText");
  if (path.empty()) return error ? "\n\n" + systemErrorText(error) + "." : std::string();
  // A folder, a pipe or a device of that name was refused before anything
  // was written: that is the whole reason.
  const std::string notafile = notAFileText(path);
  if (!notafile.empty()) return notafile;
  const WriteFailureTexts& t = textsOf(languageselection);
  std::string text = "\n\n";
  if (error) text += systemErrorText(error) + ".\n\n";
  // A failed write never leaves a file under the target's name: one that is
  // there now is the old one.
  return text + (pathKind(path) == PathKind::File ? t.unchanged : t.nofile);
}
