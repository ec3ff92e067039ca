/*
 * Gives the project tests their files and drawings: paths in a scratch folder, plain reading and
 * writing, saving the workspace, a drawing with every kind of object, and a readable comparison of
 * two records. Saving and building work on the global form and object store, so the main form must
 * exist before either is called. A typical path is to build a drawing, save it, load it again and
 * compare the records.
 */
#include "project_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "app/form.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "costing/material_globals.h"
#include "support/files.h"
#include "support/fixtures.h"

std::string scratchPath(const std::string& name) {
  // The static makes the folder once, on the first call; later calls share it, so reusing a name
  // means the same file.
  static const std::string dir = makeScratchDir("project");
  return dir + "/" + name;
}

std::string readAll(const std::string& path) { return readFileText(path); }

// ASSERT_TRUE needs a void function, and a failure leaves only this helper, not the calling test.
void writeAll(const std::string& path, const std::string& text) { ASSERT_TRUE(writeFileText(path, text)) << path; }

bool fileThere(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool saveWorkspaceTo(const std::string& path) {
  TextWriter out;
  if (!out.open(path)) return false;
  Form_Quorvik->writeProjectFile(out);
  // The writer is closed first, because the checksum step goes back to the file by its path.
  if (!out.close()) return false;
  return Form_Quorvik->writeCheckSumDouble(path);
}

void buildEveryKindDrawing() {
  TForm_Quorvik* f = Form_Quorvik;
  matkind = 1;
  matthick = 0.635;
  matcolour = 3;
  f->workareawidth = 40.0;
  f->workareaheight = 30.0;
  CadObject line = makeLine(-1000, 2000, 14400, 7200);
  line.attrnum = 7;
  line.diameter = 0.635;
  CadObject arc = makeArc(7200, 7200, 3600, 0, 648000);
  arc.depth = 1.25;
  CadObject point = makePoint(300, -400);
  point.attrnum = 2;
  CadObject spline = emptyobject;
  spline.kind = KindSpline;
  spline.x1 = 0, spline.y1 = 0, spline.x3 = 7200, spline.y3 = 3600, spline.x2 = 14400, spline.y2 = 0;
  // One third has no finite decimal and 1e-13 vanishes at six decimals, so a loss of digits in the
  // file shows.
  spline.coefa = -0.00006944444444444444, spline.coefb = 1.0 / 3.0, spline.coefc = 1e-13;
  CadObject rotated = spline;
  rotated.kind = KindRotatedSpline;
  rotated.radius = 324000, rotated.beginangle = -5000, rotated.endangle = 9000;
  rotated.coefa = 12345.678901234567;
  CadObject kept = makeLine(0, 0, 0, 14400);
  kept.depth = KEEPOUTDEPTH;
  for (const CadObject& o : {line, arc, point, spline, rotated, kept}) appendObject(o);
  // Route the line, the parabola and the arc, in that order.
  for (int i : {0, 3, 1}) {
    // The indices count from the first object, so the store must be empty beforehand. The links
    // become 0 for the line, 1 for the parabola and 2 for the arc.
    routedobj[i] = 1;
    routindex[i] = f->tracecnt;
    appendRout(objects[i]);
  }
}

std::string recordDiff(const CadObject& a, const CadObject& b) {
  if (sameRecord(a, b)) return "";
  std::ostringstream s;
  // Seventeen significant digits tell any two different doubles apart.
  s.precision(17);
  auto field = [&](const char* n, auto x, auto y) {
    if (x != y) s << n << ": " << x << " vs " << y << "; ";
  };
  field("x1", a.x1, b.x1), field("y1", a.y1, b.y1), field("x2", a.x2, b.x2), field("y2", a.y2, b.y2);
  field("x3", a.x3, b.x3), field("y3", a.y3, b.y3), field("radius", a.radius, b.radius);
  field("beginangle", a.beginangle, b.beginangle), field("endangle", a.endangle, b.endangle);
  field("kind", a.kind, b.kind), field("coefa", a.coefa, b.coefa), field("coefb", a.coefb, b.coefb);
  field("coefc", a.coefc, b.coefc), field("diameter", a.diameter, b.diameter), field("depth", a.depth, b.depth);
  field("attrnum", a.attrnum, b.attrnum);
  return s.str();
}
