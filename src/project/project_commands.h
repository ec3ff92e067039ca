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

// Opens the path for writing (emptying an existing file), runs `opened`,
// writes the project and appends the checksum trailer. Every write is
// checked; only Saved means the file is complete.
ProjectWriteOutcome writeProjectTo(const std::string& path, const std::function<void()>& opened,
                                   bool clearcnclink);
// The message after a trailer that could not be appended: a beep and
// "File Corrupted !" in the plain message window.
void reportTrailerFailure();
// One message box with texts of the language table; sets refocus unless told not to.
int projectMessage(int textentry, int captionentry, int buttons, bool refocusafter = true);
