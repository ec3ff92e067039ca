// The 250 ms tick: focus hand-back, redraw countdown, pending scrolls,
// layout along the canvas edges, the depth caption, capacity warnings, the
// trace wrap and the companion-program link poll.
#include <algorithm>
#include <string>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/startmessages.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace {
void fullRepaint(TForm_Quorvik* f) {
  TRACE("TForm_Quorvik::fullRepaint");
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
}

// The warnings of a drawing that nears the store's capacity: each once,
// when the drawing holds more objects than its threshold.
struct CapacityWarning {
  byte TForm_Quorvik::*flag;
  int32_t above;
  int entry;
};
const CapacityWarning CAPACITYWARNINGS[3] = {{&TForm_Quorvik::warned90, 90000, MsgCapacity90},
                                             {&TForm_Quorvik::warned95, 95000, MsgCapacity95},
                                             {&TForm_Quorvik::warned99, 99000, MsgCapacity99}};

// A window position from the link is kept where the user can reach the
// title bar: its top on the screen and at least 100 pixels of it showing.
int clampToScreen(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

void TForm_Quorvik::TimerEvent() {
  TRACE("TForm_Quorvik::TimerEvent");

  // Companion-program link, every second tick once it is active.
  ++cnclinkticks;
  if (cnclinkticks >= 2 && cnclinkactive) {
    cnclinkvalues[2].assign(1, '0');
    bool opened = false;
    {
      TRegistry reg;
      if (reg.OpenKey(productLinkKey(), false)) {
        opened = true;
        for (int i = 0; i < 4; ++i) cnclinkvalues[i] = reg.ReadString(cnclinkvaluenames[i]);
        reg.CloseKey();
      }
    }
    cnclinkflags = parseLinkFlags(cnclinkvalues[2]);
    if ((cnclinkflags & 8) && WindowState() == wsMinimized && opened) {
      SetWindowState(wsNormal);
      int left = parseLinkFlags(cnclinkvalues[0]);
      int top = parseLinkFlags(cnclinkvalues[1]);
      ScreenArea area = availableScreenArea();
      left = clampToScreen(left, area.left - 895 + 100, area.left + area.width - 100);
      top = clampToScreen(top, area.top, area.top + area.height - 40);
      SetLeft(left);
      SetTop(top);
      SetWidth(895);
      SetHeight(660);
    }
    cnclinkticks = 0;
  }

  if (Tag < 0) Tag = 0;
  justcreated = 0;
  shiftpressed = 0;

  // The depth-of-single-cut caption of the Machine menu.
  std::string depth = conv.metric ? FloatToStrF(depthofsinglecut, 4, 2) + "cm"
                                  : FloatToStrF(depthofsinglecut * 0.3937007874015748, 5, 3) + "\"";
  menuitem("DepthofSingleCutcm")->SetCaption(MessageTable[MsgDepthOfSingleCut] + depth);

  if (objnum != lastobjnum) {
    lastobjnum = objnum;
    propertiesobj = -1;
  }

  if (!traceoff && tracepos >= TRACECAPACITY) {
    tracepos = 0;
    if (tracefileset)
      for (int i = 0; i < 3; ++i) ui().Beep();
  }

  showTickBoxes();

  // The two edge lines of the canvas.
  const int yb = ClientHeight() - ScrollBar1->Height() - 1;
  const int xr = ClientWidth() - ScrollBar2->Width() - 1;
  canvas->Pen.Color = clBtnShadow;
  canvas->MoveTo(0, yb);
  canvas->LineTo(xr, yb);
  canvas->MoveTo(xr, 0);
  canvas->LineTo(xr, yb);
  canvasChanged();

  attribute.UpdateProperties();

  if (ContentEnabled() && refocus) {
    Panel1->SetEnabled(false);
    BitBtn1->SetEnabled(false);
    SetFocus();
    Panel1->SetEnabled(true);
    BitBtn1->SetEnabled(true);
    ++refocuscount;
    refocus = 0;
  }

  if (!Panel1->Visible()) propertiesvisible = 0;

  layoutEdges();

  if (startredraw && !dragpreview) ++startredrawticks;

  if (scrollpending && !scrollbusy) {
    scrollbusy = 1;
    scrollticks = 0;
    scrollpending = 0;
    VertScrollfunc();
    HoriScrollfunc();
  }
  if (scrollbusy) {
    ++scrollticks;
    if (scrollticks > 2) {
      scrollbusy = 0;
      scrollticks = 0;
    }
  }

  if ((startredrawticks == 1 || refocuscount == 1) && Tag == 0) {
    fullRepaint(this);
    Tag = -1;
  }
  if (Focused() || refocuscount > 0) refocuscount = 0;
  if (startredraw || startredrawticks >= 10) {
    startredraw = 0;
    startredrawticks = 0;
  }
  if (Tag == 1) {
    fullRepaint(this);
    Tag = -1;
  }
  if (Tag > 0) --Tag;

  compute.endoftimer();
}

// The boxes of the tick: what the start-up opening of the command-line file
// has to say, then the capacity warnings, each once. Ticks run on while a
// box is open, so a box comes only while no other is open (one after
// another, never over one another), and only once the start-up redraw has
// shown the drawing behind it.
void TForm_Quorvik::showTickBoxes() {
  TRACE("TForm_Quorvik::showTickBoxes");
  if (startredraw) return;
  if (!startupboxes.empty() && !ui().ModalOpen()) {
    fullRepaint(this);
    // Taken off the list before it is shown, so that no tick during the box
    // shows it again.
    std::vector<std::string> boxes;
    boxes.swap(startupboxes);
    for (const std::string& text : boxes) {
      ui().MessageBox(text, MessageTable[MsgWarningCaption], MB_OK);
      refocus = 1;
    }
  }
  // The flag goes first for the same reason.
  for (const CapacityWarning& w : CAPACITYWARNINGS) {
    if (!(this->*w.flag) && objnum > w.above && !ui().ModalOpen()) {
      this->*w.flag = 1;
      ui().ShowMessage(MessageTable[w.entry]);
      refocus = 1;
    }
  }
}

std::string TForm_Quorvik::takeCapacityWarnings() {
  TRACE("TForm_Quorvik::takeCapacityWarnings");
  std::string text;
  for (const CapacityWarning& w : CAPACITYWARNINGS) {
    if (this->*w.flag || objnum <= w.above) continue;
    this->*w.flag = 1;
    text = MessageTable[w.entry];
  }
  return text;
}

// The status line, the option panel and the properties panel follow the
// canvas edges; the canvas and the scroll bars fill the client area.
void TForm_Quorvik::layoutEdges() {
  TRACE("TForm_Quorvik::layoutEdges");
  const int cw = ClientWidth(), ch = ClientHeight();
  ScrollBar1->SetBounds(0, ch - ScrollBar1->Height(), std::max(0, cw - ScrollBar2->Width()), ScrollBar1->Height());
  ScrollBar2->SetBounds(cw - ScrollBar2->Width(), 0, ScrollBar2->Width(), std::max(0, ch - ScrollBar1->Height()));
  if (PaintBox1->Width() != cw - ScrollBar2->Width() || PaintBox1->Height() != ch - ScrollBar1->Height())
    PaintBox1->SetBounds(0, 0, std::max(1, cw - ScrollBar2->Width()), std::max(1, ch - ScrollBar1->Height()));

  if (tipvisible) layoutStatusLine();

  layoutOptionPanel();
  Panel1->SetLeft(cw - ScrollBar2->Width() - 1 - Panel1->Width());
  layoutPropertiesPanel();
  // The boxes sit in the properties panel, so their place follows it.
}
