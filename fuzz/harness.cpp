#include "harness.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/entry.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "geometry/convcl.h"
#include "toolpath/pocket_form.h"
#include "app/objectstore.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "preview3d/rendering3d_form.h"
#include "project/neighbours.h"

namespace fs = std::filesystem;

namespace fuzzing {
namespace {
std::string& folder() {
  static std::string dir;
  return dir;
}

// The members of every subsystem's state, copied from the form and back.
template <class... S>
struct StateCopy : S... {
  void take(const TForm_Quorvik& f) { ((static_cast<S&>(*this) = static_cast<const S&>(f)), ...); }
  void restore(TForm_Quorvik& f) const { ((static_cast<S&>(f) = static_cast<const S&>(*this)), ...); }
};
using FormState = StateCopy<CoreState, GeometryState, DisplayState, CommandState, DialogState, EngineState,
                            ProjectState, ToolpathState, ConfigState, GcodeState, InterchangeState, CostingState,
                            Preview3dState, LocaleState>;
// The state of the shown form before its first show, and right after it.
FormState& beforeShow() {
  static FormState* state = new FormState();
  return *state;
}
FormState& afterShow() {
  static FormState* state = new FormState();
  return *state;
}

// The store emptied again where the last input used it, then the form's
// state as it was kept.
void resetForm(const FormState& state) {
  fuzzing::shownMainForm();
  TForm_Quorvik* f = Form_Quorvik;
  // While the counts still say how far the last input wrote.
  clearEntries(objects, 0);
  clearEntries(routs, 0);
  clearEntries(routedobj, 0);
  clearEntries(routindex, 0);
  state.restore(*f);
  takeSavedCopies();
}
ScriptedUi& service() {
  static ScriptedUi ui;
  return ui;
}
}  // namespace

void startProgram() {
  static bool started = false;
  if (started) return;
  started = true;
  // In memory where there is such a folder: every input is a file written,
  // read and, through the settings, synced.
  char shm[] = "/dev/shm/quorvik-fuzz-XXXXXX", tmp[] = "/tmp/quorvik-fuzz-XXXXXX";
  const char* made = mkdtemp(shm);
  if (!made) made = mkdtemp(tmp);
  if (!made) std::abort();
  folder() = made;
  {
    const std::string screens = folder() + "/screen.json";
    std::FILE* f = std::fopen(screens.c_str(), "w");
    if (!f) std::abort();
    std::fputs("{\"screens\": [{\"name\": \"small\", \"x\": 0, \"y\": 0, \"width\": 200, \"height\": 150}]}\n", f);
    std::fclose(f);
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str(), 1);
  }
  const std::string settings = folder() + "/settings.ini";
  setenv("QUORVIK_SETTINGS", settings.c_str(), 1);
  // The user's configuration and state folders too: a harness never reads
  // the settings of whoever runs it, nor leaves files behind.
  setenv("XDG_CONFIG_HOME", (folder() + "/config").c_str(), 1);
  setenv("XDG_STATE_HOME", (folder() + "/state").c_str(), 1);
  // The shipped data files, in a folder the harness may overwrite.
  const fs::path install = fs::path(folder()) / "install";
  fs::create_directories(install);
  for (const auto& e : fs::directory_iterator(defaultInstallFolder()))
    if (e.is_regular_file()) fs::copy_file(e.path(), install / e.path().filename());
  setUi(&service());
  varinitglobals();
  commandline.clear();
  static int argc = 1;
  static char name[] = "quorvik";
  static char* argv[] = {name, nullptr};
  Application.Initialize(argc, argv);
  useCNumericLocale();
  createForms();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(folder(), ec);
  });
}

const std::string& freshMainForm() {
  static const std::string install = folder() + "/install";
  delete Form_Quorvik;
  Form_Quorvik = nullptr;
  resetRecords(objects);
  resetRecords(routs);
  std::fill_n(routedobj, MAXOBJECTS, 0);
  std::fill_n(routindex, MAXOBJECTS, -1);
  Form_Quorvik = new TForm_Quorvik();
  Form_Quorvik->installfolder = install;
  takeSavedCopies();
  return install;
}

std::string writeInput(const uint8_t* data, size_t size, const std::string& name) {
  const std::string path = folder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
  return path;
}

ScriptedUi& freshUi() {
  ScriptedUi& ui = service();
  ui.answers.clear();
  ui.files.clear();
  ui.printAnswers.clear();
  ui.events.clear();
  ui.fileRequests.clear();
  return ui;
}

void sampleDrawing() {
  CadObject line = emptyobject, arc = emptyobject, point = emptyobject, parabola = emptyobject;
  line.kind = KindLine, line.x2 = 14400, line.y2 = 7200;
  arc.kind = KindArc, arc.x3 = arc.y3 = 7200, arc.radius = 3600, arc.endangle = 1296000;
  arc.x1 = arc.x2 = 10800, arc.y1 = arc.y2 = 7200;
  point.kind = KindPoint, point.x1 = point.x2 = 300, point.y1 = point.y2 = 400, point.attrnum = 5;
  parabola.kind = KindSpline, parabola.x3 = 7200, parabola.y3 = 3600, parabola.x2 = 14400;
  parabola.coefa = -0.00006944444444444444, parabola.coefb = 1.0;
  for (const CadObject& o : {line, arc, point, parabola}) {
    routedobj[Form_Quorvik->objnum] = 1;
    routindex[Form_Quorvik->objnum] = Form_Quorvik->tracecnt;
    appendObject(o, true);
    appendRout(o, true);
  }
  takeSavedCopies();
}

void repaint() { projectRepaintFull(); }

void settingsInForce() {
  TForm_Quorvik* f = Form_Quorvik;
  f->readconfigfunc();
  if (f->lasermode || f->torchmode) f->programversionsetfunc();
  if (Form_Pocket) {
    Form_Pocket->loadLatheValues();
    Form_Pocket->applyMachineKind();
  }
  double w = f->workareawidth, h = f->workareaheight;
  if (!conv.metric) {
    w = f->workareawidth * 2.54;
    h = f->workareaheight * 2.54;
  }
  f->workSizeTickfunc(w, h);
  if (conv.metric) f->metricfunc();
  else f->imperialfunc();
  f->workwidthpixels = truncint(w * f->pixelspercm * f->zoomfactor);
  f->workheightpixels = truncint(h * f->pixelspercm * f->zoomfactor);
  f->savedpencolor = f->pencolorfunc(255, 0);
}

void loadBackgroundPicture(const uint8_t* data, size_t size, const std::string& name) {
  shownMainForm();
  const std::string path = writeInput(data, size, name);
  freshUi().files.push_back(path);
  Form_Quorvik->ImportBMP1Click();
  if (Form_3DRendering->bgbitmaploaded) {
    // Placed as the origin click places it, so that the repaint draws it.
    Form_3DRendering->bgbitmapshown = 1;
    repaint();
    Form_Quorvik->ImportBMP1Click();  // clears it
  }
  Form_Quorvik->EscKeyPressfunc(27);
}

void shownMainForm() {
  startProgram();
  static bool shown = false;
  if (shown) return;
  freshMainForm();
  beforeShow().take(*Form_Quorvik);
  freshUi();
  Form_Quorvik->Show();
  // The first show takes the whole screen; the window stays that small.
  Form_Quorvik->SetWindowState(wsNormal);
  Form_Quorvik->SetBounds(0, 0, 200, 150);
  Form_Quorvik->layoutEdges();
  afterShow().take(*Form_Quorvik);
  shown = true;
}

void formBeforeFirstShow() { resetForm(beforeShow()); }

void formAfterFirstShow() { resetForm(afterShow()); }

}  // namespace fuzzing

// Every harness runs on the shown main form: the program starts before the
// first input, outside its time limit (the replay main does without, since
// each harness asks for the form itself).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::shownMainForm();
  return 0;
}
