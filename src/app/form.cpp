/*
 * Builds the main window and brings it to its starting state. The constructor publishes the form
 * in Form_Quorvik, creates the controls, lets the subsystems bind their handlers, resets the
 * drawing state, and then loads the pictures from the install folder it has just resolved. The
 * free functions ahead of it turn registry text into a folder, a program path or a flag number,
 * with a fallback for bad input. The small methods after it find controls by name or index and
 * pass finished drawing on to the screen.
 */
#include "app/form.h"

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <map>
#include <memory>

#include "app/calltrace.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "platform/errors.h"
#include "platform/system.h"
#include "platform/ui.h"

TForm_Quorvik* Form_Quorvik = nullptr;

namespace {
// The pictures the constructor loads, in loading order.
struct PictureFile {
  // The address of the global pointer, not its value: the table is static, while the bitmaps are
  // made later, and the constructor fills a slot that is still null.
  TBitmap** bmp;
  const char* file;
};
const PictureFile startPictures[] = {
    {&bmpinpnum, "inp_num.bmp"},
    {&bmpinprotline, "inp_rot_line.bmp"},
    {&bmpinptrans, "inp_trans.bmp"},
    {&bmpselwin, "sel_win.bmp"},
    {&bmpselseg, "sel_seg.bmp"},
    {&bmpduplion, "dupli_on.bmp"},
    {&bmpduplioff, "dupli_off.bmp"},
    {&bmpparahori3pts, "para_hori_3pts.bmp"},
    {&bmpparaverti3pts, "para_verti_3pts.bmp"},
    {&bmpparahori2ptstang, "para_hori_2pts_tang.bmp"},
    {&bmpparaverti2ptstang, "para_verti_2pts_tang.bmp"},
    {&bmpconfigmat, "config_mat_hrdplast.bmp"},
    {&bmpconfigmot, "config_mot_3stp0svr.bmp"},
    {&bmpconfigcnc, "config_cnc_mach3.bmp"},
    {&bmpleadref, "leadrefpic1.bmp"},
};
}  // namespace

// A key that cannot be opened gives an empty text, which resolveInstallFolder() takes as nothing
// registered. The false keeps OpenKey from creating the key.
std::string readregistrystringfunc(const std::string& key, const std::string& name) {
  TRACE("TForm_Quorvik::readregistrystringfunc");
  TRegistry reg;
  if (!reg.OpenKey(key, false)) return "";
  std::string v = reg.ReadString(name);
  reg.CloseKey();
  return v;
}

// A registered "/opt/q" comes back unchanged, while "q" or an empty text falls through to the
// default folder.
std::string resolveInstallFolder(const std::string& registered) {
  // Only an absolute folder is trusted: files (and the companion program)
  // are never looked for in whatever folder the program was started from.
  if (!registered.empty() && registered[0] == '/') return registered;
  std::string folder = defaultInstallFolder();
  // A relative default is fixed against the current directory once, here, so a later change of
  // directory cannot move it. From /usr/bin, "../share/q" becomes "/usr/share/q". An empty default
  // stays empty.
  if (!folder.empty() && folder[0] != '/') folder = std::filesystem::absolute(folder).lexically_normal().string();
  return folder;
}

// An empty result means there is no path to offer; callers must test for it before starting
// anything.
std::string companionProgramPath(const std::string& installfolder) {
  if (installfolder.empty() || installfolder[0] != '/') return "";
  return joinPath(installfolder, "ZAVOVAVIDE.exe");
}

// Text that is not a whole number counts as no flags set: "12" gives 12, "12x" gives 0.
int32_t parseLinkFlags(const std::string& text) {
  int32_t v = 0;
  if (text.empty() || !TryStrToInt(text, v)) return 0;
  return v;
}

TForm_Quorvik::TForm_Quorvik() : TForm("Form_Quorvik", true) {
  TRACE("TForm_Quorvik::TForm_Quorvik");
  TForm_Quorvik* previous = Form_Quorvik;
  // Set before any control exists, so that code run by the build steps below can already reach the
  // form through the global. The earlier value is kept for the catch block.
  Form_Quorvik = this;
  try {
    // The form and its components.
    SetCaption("Quorvik");
    SetBounds(0, 0, 1024, 740);
    MainMenu1 = new TMainMenu(this, "MainMenu1");
    PaintBox1 = new TPaintBox(this, "PaintBox1");
    PaintBox1->SetBounds(0, 0, 1007, 680);
    ScrollBar1 = new TScrollBar(this, "ScrollBar1", false);
    ScrollBar1->SetBounds(0, 680, 1007, 17);
    ScrollBar2 = new TScrollBar(this, "ScrollBar2", true);
    ScrollBar2->SetBounds(1007, 0, 17, 680);
    Shape1 = new TPanel(this, "Shape1");
    Shape1->SetBounds(0, 645, 217, 35);
    Shape2 = new TPanel(this, "Shape2");
    Shape2->SetBounds(216, 645, 791, 35);
    StaticText2 = new TStaticText(this, "StaticText2");
    StaticText2->SetBounds(0, 645, 216, 17);
    StaticText3 = new TStaticText(this, "StaticText3");
    StaticText3->SetBounds(0, 662, 216, 17);
    StaticText4 = new TStaticText(this, "StaticText4");
    StaticText4->SetBounds(217, 645, 700, 17);
    StaticText5 = new TStaticText(this, "StaticText5");
    StaticText5->SetBounds(217, 662, 700, 17);
    BitBtn1 = new TButton(this, "BitBtn1", "CNC MILL");
    BitBtn1->SetBounds(917, 645, 90, 34);
    BitBtn1->Hide();
    Panel1 = new TPanel(this, "Panel1");
    Panel1->SetBounds(926, 0, 80, 360);
    const char* snapNames[9] = {"Nearest", "Center", "Grid", "MidPoint", "EndPoint",
                                "Vertex",  "Tangent", "Point", "Intersection"};
    TCheckBox** snapBoxes[9] = {&Nearest, &Center, &Grid, &MidPoint, &EndPoint, &Vertex, &Tangent, &Point, &Intersection};
    // Names and member addresses pair up by index. The last box, i = 8, has its top at 4 + 18 * 8
    // = 148 and ends at 165, just above the axis picture at 170.
    for (int i = 0; i < 9; ++i) {
      *snapBoxes[i] = new TCheckBox(Panel1, snapNames[i], snapNames[i]);
      (*snapBoxes[i])->SetBounds(2, 4 + 18 * i, 76, 17);
    }
    ImageAxis = new TImage(Panel1, "ImageAxis");
    ImageAxis->SetBounds(2, 170, 76, 76);
    Panel2 = new TPanel(this, "Panel2");
    Panel2->SetBounds(782, 300, 140, 320);
    TEdit** boxes[] = {&Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,  &Edit9, &Edit10,
                       &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18, &Edit19, &Edit20};
    int row = 0;
    for (TEdit** b : boxes) {
      // There is no Edit11, so the number skips one from row 10 on: row 9 is Edit10, row 10 is
      // Edit12, row 18 is Edit20. The names must keep step with the boxes array.
      std::string name = "Edit" + std::to_string(row < 10 ? row + 1 : row + 2);
      *b = new TEdit(Panel2, name);
      (*b)->SetBounds(2, 4 + 16 * row, 136, 15);
      (*b)->SetReadOnly(true);
      ++row;
    }
    Timer1 = new TTimer(this, "Timer1");
    Timer1->SetInterval(250);
    SaveDialog1 = new TSaveDialog("SaveDialog1");
    Register(SaveDialog1);
    OpenDialog1 = new TOpenDialog("OpenDialog1");
    Register(OpenDialog1);
    OpenDialog2 = new TOpenDialog("OpenDialog2");
    Register(OpenDialog2);
    canvas = &PaintBox1->Canvas();
    buildMainMenu();
    bindDisplayEvents();
    bindProjectMenu();
    bindViewCommands();
    bindMouseEvents();
    bindCommandKeysAndUndo();
    bindInfoCommands();
    bindToolpathCommands();
    bindDrawDialogs();
    bindModeCommands();
    bindWizardCommands();
    bindGcodeCommands();
    bindConfigMenu();
    buildOptionPanel();
    bindInterchangeMenu();
    bindCostingCommands();
    bindPreview3dMenu();

    // Handlers: exceptions never cross the event loop.
    Timer1->OnTimer = [this] {
      try {
        TimerEvent();
      } catch (const Exception& e) {
        ui().ShowException(e.Message());
      }
    };
    // Closing the window asks to save, then ends the program.
    OnClose = [this] {
      try {
        TCloseAction action = caFree;
        CloseWindowClicked(this, action);
      } catch (const Exception& e) {
        ui().ShowException(e.Message());
      }
    };
    // WinMain shows the form after createForms() has returned, so Initialize() runs when the
    // dialogs have been set up too.
    OnShow = [this] {
      try {
        Initialize();
      } catch (const Exception& e) {
        ui().ShowException(e.Message());
      }
    };

    zoomwinsavedtip.clear();
    waitsavedtip.clear();
    projectpath.clear();
    installfolder.clear();
    attribute.PenStyleForDrawing();
    // Numbers are formatted and parsed with a decimal point, whatever the
    // user's regional settings.
    useCNumericLocale();

    // The member defaults are the initialisers of the state structs.
    StaticText4->SetCaption("TIP : 'select a MENU Command'");
    showPropertiesPanel(false);

    // The store: empty records, empty links, nothing selected. A store just
    // made is so already.
    if (!takeFreshStore()) resetStoreAndMarks();
    // These arrays are globals and outlive a form, so a newly built form has to clear them itself.
    std::fill_n(zoomhist, 10, 1.0);
    std::fill_n(zoomhistx, 10, 0.0);
    std::fill_n(zoomhisty, 10, 0.0);

    // Snap and option check marks.
    for (const char* n : {"Center1", "MidPoint1", "EndPoint1", "Segment1", "Duplicate1", "InputRotation1"})
      menuitem(n)->SetChecked(true);
    for (const char* n : {"Nearest1", "Grid2", "Vertex1", "Tangent1", "Point2", "Intersection1", "Window1",
                          "InputTranslation1", "Tangent2pts1"})
      menuitem(n)->SetChecked(false);

    // Install folder and pictures: a missing picture ends the start with
    // the error that names it. Most of them belong to dialogs and wizards:
    // their pixels are read when first shown.
    installfolder = resolveInstallFolder(readregistrystringfunc(productUninstallKey(), "InstallLocation"));
    for (const PictureFile& p : startPictures) {
      if (!*p.bmp) *p.bmp = new TBitmap();
      (*p.bmp)->LoadFromFileOnUse(joinPath(installfolder, p.file));
    }
    // The icon is read at once, unlike the pictures above, because this bitmap lasts only to the
    // end of the block.
    TBitmap icon;
    icon.LoadFromFile(joinPath(installfolder, "qvlogo.ico"));
    SetIcon(icon);

    // The English texts, before any language routine runs.
    fillinitialtexts();
    cnclinkvaluenames[0] = "cnxpar1";
    cnclinkvaluenames[1] = "cnxpar2";
    cnclinkvaluenames[2] = "cnxpar3";
    cnclinkvaluenames[3] = "cnxpar4";
    // Started as the last step, once store, pictures and texts are ready for TimerEvent().
    Timer1->SetEnabled(true);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the global is put
    // right here. If the earlier pointer equals this address it would dangle, hence null. The
    // rethrow lets WinMain show the message.
    Form_Quorvik = previous == this ? nullptr : previous;
    throw;
  }
}

TForm_Quorvik::~TForm_Quorvik() {
  // Clears the global only while it names this form, so destroying an older form leaves a newer
  // one registered.
  if (Form_Quorvik == this) Form_Quorvik = nullptr;
}

void TForm_Quorvik::canvasChanged() {
  canvasuptodate = 1;
  PaintBox1->Invalidate();
}

TMenuItem* TForm_Quorvik::menuitem(const std::string& name) {
  if (TMenuItem* m = MainMenu1->Find(name)) return m;
  static std::map<std::string, std::unique_ptr<TMenuItem>> standins;
  auto& slot = standins[name];
  if (!slot) {
    std::fprintf(stderr, "quorvik: no menu item named %s\n", name.c_str());
    slot = std::make_unique<TMenuItem>(nullptr, name, name);
  }
  return slot.get();
}

TCheckBox* TForm_Quorvik::snapCheckBox(int i) const {
  TCheckBox* const all[9] = {Nearest, Center, Grid, MidPoint, EndPoint, Vertex, Tangent, Point, Intersection};
  // Any index outside 0 to 8 gives null, so callers looping further must test the result.
  return i >= 0 && i < 9 ? all[i] : nullptr;
}

void TForm_Quorvik::showPropertiesPanel(bool v) {
  TRACE("TForm_Quorvik::showPropertiesPanel");
  Panel2->SetVisible(v);
  // A box added to the constructor's list has to be added here as well, or it keeps its own
  // visibility when the panel is switched.
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit12, Edit13, Edit14,
                   Edit15, Edit16, Edit17, Edit18, Edit19, Edit20})
    e->SetVisible(v);
}
