// The key dispatcher of the main window and the escape routine. Escape is a
// step back, not a reset: it drops the figure or selection stage in
// progress, puts the first prompt of the running command back in the tip
// line and leaves the command armed. Only merging and automatic routing are
// left by escape; every other command is left by starting another one.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "app/statedump.h"
#include "commands/modes.h"
#include "commands/trace_keys.h"
#include "dialogs/leader_form.h"
#include "display/drawobject.h"
#include "platform/errors.h"
#include "platform/guarded.h"
#include "platform/ui.h"
#include "toolpath/pocket_form.h"

namespace {

// These are Windows virtual key codes: a letter has the code of its capital, so C is 67 with or
// without Shift.
constexpr uint16_t KEY_SHIFT = 16, KEY_ESC = 27, KEY_C = 67, KEY_I = 73, KEY_T = 84, KEY_F1 = 112,
                   KEY_F3 = 114, KEY_F5 = 116, KEY_F7 = 118, KEY_F9 = 120;

void tip(TForm_Quorvik& f, int entry) { f.StaticText4->SetCaption(MessageTable[entry]); }

// Both limits are tested, so a count above MAXOBJECTS cannot lead past the end of the arrays.
// Entries from objnum up are not touched.
void clearSelection(TForm_Quorvik& f, bool alsoCopy) {
  for (int32_t i = 0; i < f.objnum && i < MAXOBJECTS; ++i) {
    selectedobj[i] = 0;
    if (alsoCopy) copyselobj[i] = 0;
  }
}

// A negative x alone means "no marker", so the y values may stay. Nothing is erased on the canvas
// here; eraseMarker1 does that for the first marker.
void clearMarkers(TForm_Quorvik& f) {
  f.marking1x = -1;
  f.marking2x = -1;
}

// Back to the newest snapshot: whatever the interrupted stage put into the
// live store is dropped.
void revert(TForm_Quorvik& f) {
  drawobject.Undo();
  f.UndoClkfunc();
}

// Marker 1 drawn in the background colour, then forgotten.
void eraseMarker1(TForm_Quorvik& f) {
  if (f.marking1x >= 0) {
    f.canvas->Pen.Color = f.pencolorfunc(clBtnFace, 1);
    drawobject.Marking(f.marking1x, f.marking1y);
  }
  f.marking1x = -1;
}

// The conditions and the file name are set before Assign, which works from the shared clickstate.
// EscKeyPressfunc calls this on entry and at its end, with a different file each time.
void dumpState(const std::string& file) {
  for (uint8_t& c : clickstate.conditions) c = 0;
  clickstate.dumpfile = file;
  executer.Assign(clickstate);
}

// Switches snapping as a whole. The flags of the single snaps are left alone, so the same choice
// is back when snapping is turned on again, and the panel boxes are enabled only while it is on.
void snapToggle(TForm_Quorvik& f) {
  f.snapon = f.snapon ? 0 : 1;
  const bool on = f.snapon != 0;
  f.StaticText3->SetCaption(MessageTable[on ? 264 : 265] + std::string(34, ' '));
  for (int i = 0; i < 9; ++i) f.snapCheckBox(i)->SetEnabled(on);
  f.StaticText2->SetWidth(216);
  f.menuitem("SnapMenu")->SetChecked(on);
}

// The first prompt of the wizard click mode for the operations that have
// no prompt of their own: a background picture waiting for its origin asks
// for the origin again, as it did when it was loaded; the others ask for the
// first object to offset.
void offsetWizardTip(TForm_Quorvik& f, int pocketop) {
  if (pocketop == POCKETOP_BACKGROUND) f.StaticText4->SetCaption(BACKGROUNDORIGINTIP);
  else tip(f, 508);
}

// Steps 1 to 25 are separate tests run in order, so each sees the flags as the earlier ones left
// them, and the last prompt written is the one that stays. In step 6, for instance,
// dropMirrorStage clears copyseg and pasteseg, which keeps step 10 from running on the same press.
// Step 26 is a single chain in which one branch runs.
void escapeCascade(TForm_Quorvik& f) {
  // This is the exact opposite of "snapon and not snapgrid" in steps 11 and 12, so one press takes
  // either those two or steps 13, 14, 16 and 17.
  const bool allowedSnap = !f.snapon || f.snapgrid;
  // An intersection snap counts without a nearest object. Otherwise nearestobj is checked against
  // the store before it is used as an index, and the kind test relies on the numeric order of the
  // kinds from KindSpline to KindPoint.
  auto objectSnapHit = [&f] {
    if (f.snapintersection) return true;
    if (f.nearestobj < 0 || f.nearestobj >= MAXOBJECTS) return false;
    const int k = objects[f.nearestobj].kind;
    return k >= KindSpline && k <= KindPoint;
  };

  f.propertiesobj = -1;  // 1
  if (f.drawline && f.oriset) tip(f, 94);  // 2
  // Steps 3 and 5 are the same step back for one object and for a window, told apart by winchk.
  // copyseg stays set, so the copy command remains armed.
  if (f.copyseg && f.copysegsel && f.oriset && f.drawline && !f.pasteseg && !f.winchk) {  // 3
    f.drawline = 0;
    f.copysegsel = 0;
    clearSelection(f, true);
    tip(f, 95);
    revert(f);
  }
  if (f.copyseg && f.winoriset && f.winchk && !f.pasteseg) tip(f, 96);  // 4
  if (f.oriset && f.drawline && f.copysegsel && f.copyseg && f.winchk && !f.winoriset && !f.pasteseg) {  // 5
    f.drawline = 0;
    f.copysegsel = 0;
    clearSelection(f, true);
    tip(f, 97);
    revert(f);
  }
  const bool mirrorOrRotate = f.mirrorseg || f.rotateseg;
  // mirrorseg and rotateseg are not in this list: they keep the command armed while its stage is
  // dropped.
  auto dropMirrorStage = [&f] {
    f.mirrorsegsel = f.copyseg = f.drawline = f.oriset = f.pasteseg = f.pt2set = 0;
  };
  if (mirrorOrRotate && f.mirrorsegsel && !f.winchk) {  // 6
    dropMirrorStage();
    f.mirrorobj = -1;
    if (f.rotateseg) {
      tip(f, 98);
      clearSelection(f, true);
      clearMarkers(f);
      revert(f);
    } else {
      tip(f, 99);
    }
  }
  if ((f.mirrorseg || f.rotateseg) && f.winoriset && f.winchk && !f.mirrorsegsel)  // 7
    tip(f, f.rotateseg ? 100 : 101);
  if ((f.mirrorseg || f.rotateseg) && f.mirrorsegsel && f.winchk && !f.winoriset) {  // 8
    dropMirrorStage();
    // A mirror clears only selectedobj and leaves copyselobj as it is; a rotation clears both just
    // below.
    clearSelection(f, false);
    if (f.rotateseg) {
      tip(f, 102);
      clearSelection(f, true);
      clearMarkers(f);
      revert(f);
    } else {
      tip(f, 103);
    }
  }
  if (f.breakseg && f.breaksegsel) {  // 9
    f.breaksegsel = 0;
    tip(f, 104);
  }
  // Steps 3 and 5 exclude a copy with pasteseg set; it is handled here for one object and for a
  // window alike.
  if (f.copyseg && f.copysegsel && f.pasteseg) {  // 10
    tip(f, f.winchk ? 106 : 105);
    f.drawline = f.copysegsel = f.pasteseg = f.mirrorsegsel = 0;
    clearSelection(f, true);
    clearMarkers(f);
    revert(f);
  }
  if ((f.drawarc || f.drawcircle) && f.snapon && !f.snapgrid && objectSnapHit()) {  // 11
    tip(f, f.drawcircle ? 107 : 108);
    f.pt2set = 0;
    clearMarkers(f);
  }
  if (f.drawspline && f.snapon && !f.snapgrid && objectSnapHit()) {  // 12
    tip(f, f.tangent2pts ? 246 : 113);
    f.pt2set = 0;
    clearMarkers(f);
  }
  if ((f.drawarc || f.drawcircle) && f.oriset && allowedSnap) {  // 13
    tip(f, f.drawcircle ? 109 : 116);
    clearMarkers(f);
  }
  // Runs after step 13 on the same press when the second point is set: step 13 writes entry 116,
  // this one replaces it with 117 and takes back the second point only.
  if (f.drawarc && f.oriset && f.pt2set && allowedSnap) {  // 14
    tip(f, 117);
    f.pt2set = 0;
    clearMarkers(f);
  }
  // With snapping off, step 13 has just written entry 109, and 118 replaces it.
  if (f.drawcircle && f.oriset && !f.snapon) {  // 15
    tip(f, 118);
    clearMarkers(f);
  }
  if (f.drawspline && f.oriset && allowedSnap) {  // 16
    tip(f, f.tangent2pts ? 246 : 119);
    clearMarkers(f);
  }
  if (f.drawspline && f.oriset && f.pt2set && allowedSnap) {  // 17
    tip(f, f.tangent2pts ? 246 : 120);
    f.pt2set = 0;
    clearMarkers(f);
  }
  // Unlike the copy steps, this one clears the mode's own flag, so the next escape does not come
  // here again. The marker has to be erased before its position is forgotten, which eraseMarker1
  // does in that order.
  if (f.mergesel) {  // 18
    f.mergesel = f.copyseg = f.drawline = 0;
    clearSelection(f, false);
    eraseMarker1(f);
    tip(f, 121);
    drawobject.Undo();
  }
  if (f.routprofsemiauto && f.winoriset && f.winchk) {  // 19
    f.winoriset = 0;
    tip(f, 122);
  }
  if (f.routprof) {  // 20
    f.routprof = 0;
    tip(f, 81);
  }
  struct WindowRow {
    ModeFlag mode;
    int tip;
  };
  // In these four modes only the started window is dropped and the mode flag stays set. Another
  // mode that needs just this takes one more row.
  static constexpr WindowRow windowRows[] = {
      {&ModeFlags::scalesel, 123}, {&ModeFlags::eraseseg, 72}, {&ModeFlags::modify, 171}, {&ModeFlags::eraserout, 173}};
  for (const WindowRow& r : windowRows)  // 21 to 24
    if (f.*r.mode && f.winoriset && f.winchk) {
      f.winoriset = 0;
      tip(f, r.tip);
    }
  if (f.zoomwin) tip(f, 140);  // 25

  // 26: the first that holds.
  const int pocketop = Form_Pocket ? Form_Pocket->PocketOp : 0;
  auto resetOffsetProgress = [&f] {
    f.offsetchainopen = f.offsetpointwarned = f.offsetsplinewarned = f.offsetrotsplinewarned = 0;
  };
  // The order matters, as the narrower cases come first: a state that fits 26a would also fit 26b
  // and 26d, and one that fits 26e would also fit 26g, which clears copysegsel where 26e sets it.
  if (f.protrusion && f.copysegsel && f.winoriset && f.winchk) {  // 26a
    f.winoriset = 0;
    f.oriset = 1;
    tip(f, 408);
  } else if (f.protrusion && f.copysegsel) {  // 26b, 26c
    if (f.winchk) f.winoriset = 0;
    f.copysegsel = 0;
    f.drawline = f.oriset = f.copyseg = 1;
    eraseMarker1(f);
    tip(f, 407);
  } else if (f.protrusion) {  // 26d
    // Step 3 may have cleared drawline and copysegsel on this same press, which brings a
    // protrusion here instead of to 26b; the three flags are therefore set again.
    f.drawline = f.oriset = f.copyseg = 1;
    tip(f, 407);
  } else if (f.offsetauto && f.winchk && pocketop == 2) {  // 26e
    resetOffsetProgress();
    f.offsetseg1 = emptyobject;
    f.offsetseg2 = emptyobject;
    f.oriset = 1;
    f.copyobj = -1;
    f.drawline = f.copyseg = 0;
    // The selection stage stays open here, while 26g goes back to picking the first object.
    f.copysegsel = 1;
  } else if (f.offsetauto && f.winchk && f.winoriset && f.copysegsel && f.oriset) {  // 26f
    // Only the started window goes; the selection made before it stays.
    f.winoriset = 0;
    tip(f, 505);
  } else if (f.offsetauto && f.winchk) {  // 26g
    resetOffsetProgress();
    f.copysegsel = 0;
    f.copyseg = f.drawline = f.oriset = 1;
    f.copyobj = -1;
    offsetWizardTip(f, pocketop);
  } else if (f.offsetauto) {  // 26h
    f.copysegsel = f.copyseg = 0;
    f.offsetchainopen = 0;
    if (Form_Leader) Form_Leader->leaderfirstpt = 0;
    f.wizardstepset = 0;  // the shape and leader wizards start a new figure
    f.offsetpointwarned = f.offsetsplinewarned = f.offsetrotsplinewarned = 0;
    drawobject.NotInDrawingMode();
    f.drawline = 0;
    switch (pocketop) {
      // These leave the tip line as it is, instead of falling to the default prompt. A missing
      // Form_Pocket counts as 0 and ends here too.
      case 0: case 1: case 2: case 3: case 4: break;
      case 5: f.StaticText4->SetCaption("TIP : 'click to locate FIRST point of ELLIPSE box'"); break;
      case 6: f.StaticText4->SetCaption("TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'"); break;
      case 7: f.StaticText4->SetCaption("TIP : 'click to locate FIRST point of LEADER MEASUREMENT'"); break;
      case 8: f.StaticText4->SetCaption("TIP : 'click to locate the point of LEADER REFERENCE'"); break;
      default: offsetWizardTip(f, pocketop); break;
    }
  } else if (f.zoomwin && f.winoriset && f.oriset && zoomSaved(f, &ModeFlags::drawline) &&
             !zoomSaved(f, &ModeFlags::copyseg)) {  // 26i
    // Only the started zoom window is dropped. NotInDrawingMode is not called, as the zoom
    // interrupted a command that had drawline set.
    f.winoriset = 0;
  } else {  // 26j
    drawobject.NotInDrawingMode();
  }
}

}  // namespace

// The flag named by keep is left at its present value, not set, so the caller raises it itself, as
// ImportBMP1Click does with offsetauto.
void clearModeSet(TForm_Quorvik& f, ModeFlag keep) {
  TRACE("TForm_Quorvik::clearModeSet");
  for (ModeFlag m : modeSet)
    if (m != keep) f.*m = 0;
}

// The escape comes first, while the old command's flags are still up, because the cascade reads
// them to know which stage to drop. The new flags are raised after the clearing, and the tip is
// written last since the cascade writes to the same caption. With an empty tiptext the caption is
// left alone.
void startCommand(TForm_Quorvik& f, bool notInDrawingMode, std::initializer_list<ModeFlag> own,
                  const std::string& tiptext) {
  TRACE("TForm_Quorvik::startCommand");
  f.EscKeyPressfunc(KEY_ESC);
  if (notInDrawingMode) drawobject.NotInDrawingMode();
  clearModeSet(f);
  for (ModeFlag m : own) f.*m = 1;
  if (!tiptext.empty()) f.StaticText4->SetCaption(tiptext);
}

// Also called directly with code 27 by startCommand, the cancel menu item and ImportBMP1Click, so
// whatever is added here runs for them too, not just for real key presses.
void TForm_Quorvik::EscKeyPressfunc(uint16_t key) {
  TRACE("TForm_Quorvik::EscKeyPressfunc");
  if (key == KEY_T && !traceoff) traceDumpSwitch();
  if (trackon) dumpState(escbeginfile);
  if (key == KEY_F1) MseDwnClkEventObjPropfunc(mousex, mousey);
  if (key == KEY_SHIFT) shiftpressed = 1;
  if (key == KEY_F5) {
    const bool show = !tipvisible;
    // The casts give the braced list a single element type, which cannot be deduced from pointers
    // to different control classes.
    for (TControl* c : {static_cast<TControl*>(StaticText2), static_cast<TControl*>(StaticText3),
                        static_cast<TControl*>(StaticText4), static_cast<TControl*>(StaticText5),
                        static_cast<TControl*>(Shape1), static_cast<TControl*>(Shape2)})
      c->SetVisible(show);
    tipvisible = show ? 1 : 0;
  }
  if (key == KEY_F7) {
    const bool show = !propertiesvisible;
    Panel1->SetVisible(show);
    propertiesvisible = show ? 1 : 0;
  }
  if (key == KEY_F9) RedoClkfunc();
  if (key == KEY_ESC) escapeCascade(*this);
  if (key == KEY_F3) snapToggle(*this);
  if (key == KEY_C && !traceoff) traceWriteDump();
  if (key == KEY_I && !traceoff) traceClear();

  // Runs after the key's own work, so markers the cascade has dropped are skipped and those still
  // set are drawn again, whatever the key was.
  for (int m = 0; m < 2; ++m) {
    const double x = m == 0 ? marking1x : marking2x, y = m == 0 ? marking1y : marking2y;
    if (x < 0) continue;
    canvas->Pen.Color = static_cast<TColor>(0x8000);
    drawobject.Marking(x, y);
    // Puts the pen back to the drawing colour, so that later strokes do not come out in the
    // marker's.
    canvas->Pen.Color = pencolorfunc(static_cast<TColor>(255), 0);
  }
  if (trackon) dumpState(escendfile);
  Tag = 2;
}

void TForm_Quorvik::EscKeyPress(uint16_t key) {
  TRACE("TForm_Quorvik::EscKeyPress");
  EscKeyPressfunc(key);
}

void TForm_Quorvik::CANCELMenuOnClickEvent() {
  TRACE("TForm_Quorvik::CANCELMenuOnClickEvent");
  EscKeyPressfunc(KEY_ESC);
}

// The escape key and the CANCELMenu item both end in EscKeyPressfunc, so they behave alike.
void TForm_Quorvik::bindCommandKeysAndUndo() {
  TRACE("TForm_Quorvik::bindCommandKeysAndUndo");
  // Exceptions never cross the event loop: each handler shows its own.
  OnKeyDown = guarded([this](int key, TShiftState) { EscKeyPress(static_cast<uint16_t>(key)); });
  menuitem("CANCELMenu")->OnClick = guarded([this] { CANCELMenuOnClickEvent(); });
  menuitem("Undo2")->OnClick = guarded([this] { Undo2Click(); });
  menuitem("Redo1")->OnClick = guarded([this] { Redo1Click(); });
  menuitem("RedoMenu")->OnClick = guarded([this] { RedoMenuOnClickEvent(); });
}
