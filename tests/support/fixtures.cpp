#include "support/fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "platform/graphics.h"
#include "platform/system.h"

CadObject makeLine(int x1, int y1, int x2, int y2) {
  CadObject o = emptyobject;
  o.kind = KindLine;
  o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
  return o;
}

CadObject makeArc(int cx, int cy, int r, int begin, int end) {
  CadObject o = emptyobject;
  o.kind = KindArc;
  o.x3 = cx, o.y3 = cy, o.radius = r, o.beginangle = begin, o.endangle = end;
  const double pi = 3.14159265359;
  o.x1 = cx + roundhalf(r * std::cos(begin / 3600.0 * pi / 180.0));
  o.y1 = cy + roundhalf(r * std::sin(begin / 3600.0 * pi / 180.0));
  o.x2 = cx + roundhalf(r * std::cos(end / 3600.0 * pi / 180.0));
  o.y2 = cy + roundhalf(r * std::sin(end / 3600.0 * pi / 180.0));
  return o;
}

double largestEndMiss(const CadObject* pieces, size_t count, double within) {
  struct End {
    double x, y;
    size_t piece;
  };
  std::vector<End> ends;
  for (size_t i = 0; i < count; ++i) {
    const CadObject& o = pieces[i];
    ends.push_back({double(o.x1), double(o.y1), i});
    ends.push_back({double(o.x2), double(o.y2), i});
    if (o.kind == KindArc)
      for (const int32_t a : {o.beginangle, o.endangle}) {
        const double w = a / 3600.0 * 3.14159265358979323846 / 180.0;
        ends.push_back({o.x3 + o.radius * std::cos(w), o.y3 + o.radius * std::sin(w), i});
      }
  }
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.x < b.x; });
  double worst = 0;
  for (size_t k = 0; k < ends.size(); ++k) {
    // The nearest end of another piece, looked for among ends within reach in x.
    double nearest = within + 1;
    for (size_t j = k; j-- > 0 && ends[k].x - ends[j].x <= within;)
      if (ends[j].piece != ends[k].piece)
        nearest = std::min(nearest, std::hypot(ends[k].x - ends[j].x, ends[k].y - ends[j].y));
    for (size_t j = k + 1; j < ends.size() && ends[j].x - ends[k].x <= within; ++j)
      if (ends[j].piece != ends[k].piece)
        nearest = std::min(nearest, std::hypot(ends[k].x - ends[j].x, ends[k].y - ends[j].y));
    if (nearest <= within) worst = std::max(worst, nearest);
  }
  return worst;
}

CadObject makePoint(int x, int y) {
  CadObject o = emptyobject;
  o.kind = KindPoint;
  o.x1 = o.x2 = x;
  o.y1 = o.y2 = y;
  return o;
}

namespace {
// Every member state of the main form, as a plain copy: the form's own
// values apart from its controls.
struct FormStates : CoreState,
                    GeometryState,
                    DisplayState,
                    CommandState,
                    DialogState,
                    EngineState,
                    ProjectState,
                    ToolpathState,
                    ConfigState,
                    GcodeState,
                    InterchangeState,
                    CostingState,
                    Preview3dState,
                    LocaleState {};

template <class... States, class To, class From>
void copyStates(To& to, const From& from) {
  ((static_cast<States&>(to) = static_cast<const States&>(from)), ...);
}
// `to` takes every member state of `from` (a form or a FormStates).
template <class To, class From>
void copyFormStates(To& to, const From& from) {
  copyStates<CoreState, GeometryState, DisplayState, CommandState, DialogState, EngineState, ProjectState,
             ToolpathState, ConfigState, GcodeState, InterchangeState, CostingState, Preview3dState, LocaleState>(
      to, from);
}

// The form renewedMainForm keeps and the states it had when made; null
// once freshMainForm made another.
TForm_Quorvik* keptform = nullptr;
std::unique_ptr<FormStates> keptstates;

void resetStoreForAFreshForm() {
  resetRecords(objects);
  resetRecords(routs);
  // Only the entries in use are written back: a fill of the whole
  // capacity would write every page, and each later count of the entries
  // in use would then read them all.
  clearEntries(routedobj);
  clearEntries(routindex);
}

// What the constructor does besides setting its members' initial values,
// on a store left as a previous drawing left it: the arrays it resets, the
// shared values it sets, and the texts and tip line.
void redoConstructorSettings(TForm_Quorvik& f) {
  resetStoreAndMarks();
  std::fill_n(zoomhist, 10, 1.0);
  std::fill_n(zoomhistx, 10, 0.0);
  std::fill_n(zoomhisty, 10, 0.0);
  attribute.PenStyleForDrawing();
  useCNumericLocale();
  f.canvas = &f.PaintBox1->Canvas();
  f.showPropertiesPanel(false);
  f.fillinitialtexts();
}
}  // namespace

void freshMainForm() {
  keptform = nullptr;
  delete Form_Quorvik;
  Form_Quorvik = nullptr;
  resetStoreForAFreshForm();
  Form_Quorvik = new TForm_Quorvik();
  // Tests tick the timer by calling TimerEvent: a tick that came on its own
  // clock would make what a test counts depend on the machine's load.
  Form_Quorvik->Timer1->SetEnabled(false);
  takeSavedCopies();
}

TForm_Quorvik& renewedMainForm() {
  if (!keptform || Form_Quorvik != keptform) {
    freshMainForm();
    keptform = Form_Quorvik;
    keptstates = std::make_unique<FormStates>();
    copyFormStates(*keptstates, *keptform);
    return *keptform;
  }
  TForm_Quorvik& f = *keptform;
  copyFormStates(f, *keptstates);
  redoConstructorSettings(f);
  resetStoreForAFreshForm();
  f.Timer1->SetEnabled(false);
  takeSavedCopies();
  return f;
}

TForm_Quorvik& freshEnglishForm(bool metric) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  f.englishfunc();
  if (metric) f.metricfunc();
  else f.imperialfunc();
  return f;
}

std::string fixturePath(const std::string& name) {
  const char* dir = std::getenv("QUORVIK_FIXTURES");
  return std::string(dir ? dir : "tests/fixtures") + "/" + name;
}

int differingPixels(const TImageCanvas& a, const TImageCanvas& b) {
  int differ = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differ += a.Pixels(x, y) != b.Pixels(x, y);
  return differ;
}
