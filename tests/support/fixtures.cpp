#include "support/fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "platform/graphics.h"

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

CadObject makePoint(int x, int y) {
  CadObject o = emptyobject;
  o.kind = KindPoint;
  o.x1 = o.x2 = x;
  o.y1 = o.y2 = y;
  return o;
}

void freshMainForm() {
  delete Form_Quorvik;
  Form_Quorvik = nullptr;
  resetRecords(objects);
  resetRecords(routs);
  std::fill_n(routedobj, MAXOBJECTS, 0);
  std::fill_n(routindex, MAXOBJECTS, -1);
  Form_Quorvik = new TForm_Quorvik();
  // Tests tick the timer by calling TimerEvent: a tick that came on its own
  // clock would make what a test counts depend on the machine's load.
  Form_Quorvik->Timer1->SetEnabled(false);
  takeSavedCopies();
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
