#pragma once
// What the operating system gave the original program and Linux does not:
// the registry (an INI file), the install folder, the shell, process exit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSettings;

// A registry stand-in. Keys are paths with "\" separators ("SOFTWARE\...\Quorvik\qvkey");
// they live as groups of an INI file in the user's configuration folder
// (QUORVIK_SETTINGS names another file, for tests). A link in place of the
// file stays a link: the file it names is read and replaced.
//
// When the name is taken by something that is not a file (a folder, a pipe,
// a device) the store is neither read nor written, and it is left as it is:
// every key reads as missing and none can be made, so the program runs on
// its defaults instead of waiting on a pipe for a writer. So is a link that
// leads round in a loop, which the toolkit's store would replace.
//
// A file the system does not let the program read is left as it is, and its
// keys read as missing; one it does not let it write keeps what it held. The
// first such refusal is kept for the start to tell the user.
class TRegistry {
 public:
  TRegistry();
  ~TRegistry();
  // False when the key does not exist and canCreate is false.
  bool OpenKey(const std::string& key, bool canCreate);
  // The values written since the key was opened reach the file together
  // when it is closed (or the registry object goes), one write of the file
  // for all of them: a program watching the file never sees half of them.
  void CloseKey();
  bool ValueExists(const std::string& name) const;
  // Empty when the value does not exist.
  std::string ReadString(const std::string& name) const;
  void WriteString(const std::string& name, const std::string& value);
  void DeleteKey(const std::string& key);

  static std::string settingsPath();
  // False when the store's name is taken by a folder, a pipe, a device or a
  // loop of links. Asked without opening it.
  static bool storeUsable();
  static bool storeIsLinkLoop();
  enum class Refusal { None, Read, Write };
  // The first read or write of the store's file that the system refused
  // since the last call, and forgets it.
  static Refusal takeRefusal();

 private:
  std::string current_;
  bool open_ = false;
  std::unique_ptr<QSettings> settings_;  // the store while a key is open
};

// The install folder laid out beside the program (<bin>/../share/quorvik),
// or QUORVIK_INSTALL_DIR when set.
std::string defaultInstallFolder();
// Joins a folder and a file name with "/"; a bare name when the folder is empty.
std::string joinPath(const std::string& folder, const std::string& name);
bool fileExists(const std::string& path);
std::string programPath();  // absolute path of the running program

// Opens a local file with the desktop's program for its type.
bool shellOpen(const std::string& path);
// Starts another program by absolute path with an argument list (never a
// shell command line). False when the path is not absolute or does not start.
bool startProgram(const std::string& absolutePath, const std::vector<std::string>& args);

// Ends the process at once. Tests replace it with a hook that throws
// ProcessExit, so that the code after it never runs.
struct ProcessExit {
  int code;
};
[[noreturn]] void exitProcess(int code);
void setExitHook(std::function<void(int)> hook);  // empty restores the real exit

// Sets LC_NUMERIC to "C" so that numbers are read and written with a point.
void useCNumericLocale();
