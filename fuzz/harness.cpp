#include "harness.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/entry.h"
#include "app/form.h"
#include "app/globals.h"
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
ScriptedUi& service() {
  static ScriptedUi ui;
  return ui;
}
}  // namespace

void startProgram() {
  static bool started = false;
  if (started) return;
  started = true;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  char tmpl[] = "/tmp/quorvik-fuzz-XXXXXX";
  const char* made = mkdtemp(tmpl);
  if (!made) std::abort();
  folder() = made;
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
  freshUi();
  Form_Quorvik->Show();
  shown = true;
}

}  // namespace fuzzing
