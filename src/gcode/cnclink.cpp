// The "CNC MILL" button: starts the companion CNC control program when it is
// not running, hands it the window position and the project path through
// the link values of the settings store, and minimises the main window.
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "gcode/cnclink_flag.h"
#include "platform/system.h"
#include "platform/ui.h"

void TForm_Quorvik::ZavovavIDEOnClickEvent(TComponent*) {
  TRACE("TForm_Quorvik::ZavovavIDEOnClickEvent");
  cnclinkticks = 0;
  cnclinkflags = 0;
  cnclinkvalues[2].assign(1, '0');
  bool keyopened = false;
  {
    TRegistry reg;
    if (reg.OpenKey(productLinkKey(), false)) {
      keyopened = true;
      cnclinkvalues[2] = reg.ReadString(cnclinkvaluenames[2]);
      reg.CloseKey();
    } else {
      cnclinkactive = 0;
    }
  }
  cnclinkflags = parseLinkFlags(cnclinkvalues[2]);
  bool startfailed = false;
  if (!(cnclinkflags & 1)) {
    // Only the program inside the install folder, by its absolute path and
    // with no shell in between; a failed start is said and not recorded.
    const std::string program = companionProgramPath(installfolder);
    if (!program.empty() && startProgram(program, {})) {
      cnclinkflags |= 1;
    } else {
      startfailed = true;
      ui().MessageBox("The CNC control program could not be started:\n" +
                          (program.empty() ? std::string("ZAVOVAVIDE.exe") : program),
                      "Warning !", MB_OK);
    }
  }
  if (!projectpath.empty() && !workspaceModified() && cnclinkpathsent == 0 && keyopened) {
    cnclinkflags |= 16;
    cnclinkvalues[3] = projectpath;
    cnclinkpathsent = 1;
  } else {
    cnclinkflags &= ~16;
    cnclinkvalues[3] = "none";
  }
  cnclinkflags |= 2;
  cnclinkflags &= ~8;
  cnclinkvalues[0] = IntToStr(Left());
  cnclinkvalues[1] = IntToStr(Top());
  cnclinkvalues[2] = IntToStr(static_cast<uint32_t>(cnclinkflags));
  {
    TRegistry reg;
    if (reg.OpenKey(productLinkKey(), false)) {
      for (int i = 0; i < 4; ++i) reg.WriteString(cnclinkvaluenames[i], cnclinkvalues[i]);
      reg.CloseKey();
      cnclinkactive = 1;
      // Nothing takes over a window that no program was started for.
      if (!startfailed) SetWindowState(wsMinimized);
    }
  }
  refocus = 1;
}
