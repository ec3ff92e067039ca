// First show of the main window: the machine kind, the settings, the units,
// the window and its scroll ranges, the cost table, the project named on the
// command line and the announcement on the companion-program link.
#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/startmessages.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "toolpath/pocket_form.h"

void TForm_Quorvik::workSizeTickfunc(double w, double h) {
  TRACE("TForm_Quorvik::workSizeTickfunc");
  TMenuItem* small = menuitem("Work12x16");
  TMenuItem* large = menuitem("Work24x32");
  TMenuItem* custom = menuitem("WorkCustom2");
  if (w >= 38.099999 && w <= 38.100001 && h >= 22.199999 && h <= 22.200001) {
    small->SetChecked(true);
    large->SetChecked(false);
    custom->SetChecked(false);
    custom->SetCaption(MessageTable[MsgCustomWork]);
  } else if (w >= 58.699999 && w <= 58.700001 && h >= 38.399999 && h <= 38.400001) {
    large->SetChecked(true);
    small->SetChecked(false);
    custom->SetChecked(false);
    custom->SetCaption(MessageTable[MsgCustomWork]);
  } else {
    small->SetChecked(false);
    large->SetChecked(false);
    custom->SetChecked(true);  // the unit switch writes its caption
  }
}

void TForm_Quorvik::Initialize() {
  TRACE("TForm_Quorvik::Initialize");
  programversionsetfunc();

  menuitem("PrintSetup1")->SetEnabled(true);
  menuitem("Print1")->SetEnabled(true);
  menuitem("ExportDXF1")->SetCaption("Export .DXF");
  menuitem("ExportDXF1")->SetEnabled(true);
  menuitem("Export1")->SetCaption("&Export '.rs' and G-Code '.nc' for CNC Milling");
  menuitem("Export2")->SetCaption("E&xport '.rs' and G-Code '.nc' for CNC Lathe");
  menuitem("SmoothEdges1")->SetCaption("");
  menuitem("SmoothEdges1")->SetChecked(false);
  menuitem("SmoothEdges1")->SetEnabled(false);

  readconfigfunc();
  if (lasermode || torchmode) programversionsetfunc();
  // A settings store whose name a folder, a pipe, a device or a loop of
  // links has taken was never read (the install folder and the link stay at
  // their defaults) and is never written: said once, in the language just
  // read.
  if (!TRegistry::storeUsable()) {
    const std::string store = TRegistry::settingsPath();
    const std::string what =
        TRegistry::storeIsLinkLoop() ? "\n\n" + addedMessage(MsgLinkLoop) : notAFileText(store);
    ui().MessageBox(addedMessage(MsgSettingsStoreUnread) + "\n\n" + store + what, MessageTable[MsgWarningCaption],
                    MB_OK);
    refocus = 1;
  }

  if (Form_Pocket.present()) {
    TForm_Pocket::loadLatheValuesOnBuild();
    TForm_Pocket::applyMachineKind();
  }

  double w = workareawidth, h = workareaheight;
  if (!conv.metric) {
    w = workareawidth * 2.54;
    h = workareaheight * 2.54;
  }
  workSizeTickfunc(w, h);
  if (conv.metric) metricfunc();
  else imperialfunc();
  workwidthpixels = truncint(w * pixelspercm * zoomfactor);
  workheightpixels = truncint(h * pixelspercm * zoomfactor);

  // The window takes the whole screen; the scroll ranges follow the client area.
  SetWindowState(wsMaximized);
  layoutEdges();
  ScrollBar1->SetRange(0, std::max(0, ClientWidth() - 48));
  ScrollBar2->SetRange(0, std::max(0, ClientHeight() - 64));
  // The first view shows where X = 0, Y = 0 is.
  originviewfunc();

  savedpencolor = pencolorfunc(255, 0);
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;

  readcostfunc();
  opencommandlineprojectfunc();
  if (!commandline.empty()) {
    // A project brings its own work area and view.
    fullredraw = 1;
    attribute.UpdateFillExtArea();
    fullredraw = 0;
  }

  Panel1->SetEnabled(false);
  BitBtn1->SetEnabled(false);
  SetFocus();
  Panel1->SetEnabled(true);
  BitBtn1->SetEnabled(true);
  for (int i = 0; i < 9; ++i) snapCheckBox(i)->SetEnabled(false);

  // Announce this program on the companion-program link.
  cnclinkvalues[2].assign(1, '0');
  {
    TRegistry reg;
    if (reg.OpenKey(productLinkKey(), false)) {
      cnclinkvalues[2] = reg.ReadString(cnclinkvaluenames[2]);
      reg.CloseKey();
    } else if (reg.OpenKey(productLinkKey(), true)) {
      reg.CloseKey();
    }
  }
  cnclinkflags = parseLinkFlags(cnclinkvalues[2]);
  cnclinkflags |= 4 | 8;
  cnclinkvalues[0] = IntToStr(Left());
  cnclinkvalues[1] = IntToStr(Top());
  cnclinkvalues[2] = IntToStr(cnclinkflags);
  cnclinkvalues[3] = "none";
  {
    TRegistry reg;
    if (reg.OpenKey(productLinkKey(), false)) {
      for (int i = 0; i < 4; ++i) reg.WriteString(cnclinkvaluenames[i], cnclinkvalues[i]);
      reg.CloseKey();
      cnclinkactive = 1;
    }
  }
  // A store the system would not let the program read (read before this
  // for the install folder) or write: said once, and the file is left as
  // it was.
  const TRegistry::Refusal refusal = TRegistry::takeRefusal();
  if (refusal != TRegistry::Refusal::None) {
    ui().MessageBox(addedMessage(refusal == TRegistry::Refusal::Read ? MsgSettingsStoreReadFailed
                                                                      : MsgSettingsStoreWriteFailed) +
                        "\n\n" + TRegistry::settingsPath(),
                    MessageTable[MsgWarningCaption], MB_OK);
    refocus = 1;
  }
}
