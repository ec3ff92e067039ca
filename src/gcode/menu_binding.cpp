// Connects the milling export, the 4th Axis Control menu and the "CNC MILL"
// button, and makes the export's two save dialogs (at construction).
#include "app/calltrace.h"
#include "app/form.h"
#include "platform/guarded.h"

// Run this once per form, after the menu and BitBtn1 exist: a second call would allocate and
// register another pair of dialogs and overwrite both pointers.
void TForm_Quorvik::bindGcodeCommands() {
  TRACE("TForm_Quorvik::bindGcodeCommands");
  SaveDialog2 = new TSaveDialog("SaveDialog2");
  SaveDialog2->Title = "Save to rs Format";
  SaveDialog2->Filter = "\"rs Files\"|*.rs";
  SaveDialog2->DefaultExt = "txt";
  Register(SaveDialog2);
  // Unlike the dialog above, this one gets no Filter and keeps whatever TSaveDialog starts with.
  SaveDialog3 = new TSaveDialog("SaveDialog3");
  SaveDialog3->Title = "Save to nc Format";
  SaveDialog3->DefaultExt = "txt";
  Register(SaveDialog3);

  // Items are looked up by name, so renaming one in the menu means changing its string here. Each
  // handler captures the form's bare pointer, so the form must outlive every item and button that
  // can still fire.
  menuitem("Export1")->OnClick = guarded([this] { Export1Click(); });
  menuitem("Export2")->OnClick = guarded([this] { Export2Click(); });
  menuitem("Enable4thAxis1")->OnClick = guarded([this] { Enable4thAxisOnClickEvent(); });
  menuitem("Rotary1")->OnClick = guarded([this] { Rotary4thAxisOnClickEvent(); });
  menuitem("Linear1")->OnClick = guarded([this] { Linear4thAxisOnClickEvent(); });
  menuitem("FixedAngle1")->OnClick = guarded([this] { FixedAngle4thAxisOnClickEvent(); });
  menuitem("AngleTrackXAxis1")->OnClick = guarded([this] { AngleTrackX4thAxisOnClickEvent(); });
  menuitem("AngleTrackYAxis1")->OnClick = guarded([this] { AngleTrackY4thAxisOnClickEvent(); });
  BitBtn1->OnClick = guarded([this] { ZavovavIDEOnClickEvent(); });
}
