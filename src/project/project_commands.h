#pragma once
// Steps that every command saving a project shares.
#include <functional>
#include <string>

class TForm_Quorvik;
class TFileDialog;

// Shows the open dialog for a project file. Its preview loads files into the
// live arrays, so the workspace (links included) waits in the scratch copies
// until the dialog has closed. False when the user cancelled; otherwise the
// chosen file in `path`, and refocus set.
bool chooseProjectKeepingWorkspace(TForm_Quorvik& f, TFileDialog* dialog, std::string& path);

enum class ProjectWriteOutcome { NotOpened, WriteFailed, TrailerFailed, Saved };

// Writes the project, checksum trailer included, through the one file
// writer (a temporary file beside the path, renamed over it when complete),
// then runs `saved`. Only Saved means the file is complete; on any other
// outcome the file at the path is as it was and `saved` does not run. A
// failed write gives the system's error number in `error`, when given.
ProjectWriteOutcome writeProjectTo(const std::string& path, const std::function<void()>& saved, bool clearcnclink,
                                   int* error = nullptr);
// Tells the user how a save ended: nothing when the file is saved (true),
// else the caller's "File not saved." message with the system's reason and
// what became of the file, or the checksum failure.
bool reportProjectWrite(ProjectWriteOutcome outcome, int error, const std::string& path, int failtext,
                        int failcaption);
// The message after a trailer that could not be appended: a beep and
// "File Corrupted !" in the plain message window.
void reportTrailerFailure();
// One message box with texts of the language table; sets refocus unless told not to.
int projectMessage(int textentry, int captionentry, int buttons, bool refocusafter = true);
