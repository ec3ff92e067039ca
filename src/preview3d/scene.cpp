#include "preview3d/scene.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/calltrace.h"
#include "app/numbers.h"

void Preview3dScene::obtain() {
  try {
    // Value-initialised: every point starts at (0, 0, 0).
    points3d.reset(new Point3D[MAXPOINTS3D]());
    contourtable.reset(new ContourIndex[MAXCONTOURS]());
  } catch (const std::bad_alloc&) {
    release();
    throw;
  }
}

void Preview3dScene::release() {
  points3d.reset();
  contourtable.reset();
  pointcount3d = facecount = contournum = 0;
}

// ---- the view plane ----

namespace {
void projectOnPlane(const double pl[4], double& x, double& y, double& z) {
  const double t = -(pl[0] * x + pl[1] * y + pl[2] * z + pl[3]) / (pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
  x = x + pl[0] * t;
  y = y + pl[1] * t;
  z = z + pl[2] * t;
}
void normalise(double v[3]) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  v[0] /= len, v[1] /= len, v[2] /= len;
}
}  // namespace

void Preview3dScene::defineprojplane() {
  TRACE("TForm_3DRendering::defineprojplane");
  plane.projplane[0] = 1, plane.projplane[1] = 1, plane.projplane[2] = -1, plane.projplane[3] = -200;
  plane.viewdirection[0] = 1, plane.viewdirection[1] = 1, plane.viewdirection[2] = -1;
}

void Preview3dScene::project3dpointonplane() {
  TRACE("TForm_3DRendering::project3dpointonplane");
  double* o = plane.planeorigin;
  o[0] = o[1] = o[2] = 0;
  projectOnPlane(plane.projplane, o[0], o[1], o[2]);
  double* u = plane.unitpointonplane;
  u[0] = 1, u[1] = 0, u[2] = 0;
  projectOnPlane(plane.projplane, u[0], u[1], u[2]);
  for (int32_t k = 0; k < pointcount3d; ++k) projectOnPlane(plane.projplane, points3d[k].x, points3d[k].y, points3d[k].z);
}

void Preview3dScene::projectonplaneijvect() {
  TRACE("TForm_3DRendering::projectonplaneijvect");
  double* ai = plane.planeaxisi;
  double* aj = plane.planeaxisj;
  const double* o = plane.planeorigin;
  const double* n = plane.viewdirection;
  for (int c = 0; c < 3; ++c) ai[c] = plane.unitpointonplane[c] - o[c];
  aj[0] = ai[1] * n[2] - ai[2] * n[1];
  aj[1] = ai[2] * n[0] - ai[0] * n[2];
  aj[2] = ai[0] * n[1] - ai[1] * n[0];
  normalise(ai);
  normalise(aj);
  for (int32_t k = 0; k < pointcount3d; ++k) {
    Point3D& p = points3d[k];
    const double dx = p.x - o[0], dy = p.y - o[1], dz = p.z - o[2];
    const double i = dx * ai[0] + dy * ai[1] + dz * ai[2];
    const double j = dx * aj[0] + dy * aj[1] + dz * aj[2];
    p = Point3D{i, j, 0.0};
  }
}

// ---- faces ----

void Preview3dScene::append(double x, double y, double z) {
  points3d[pointcount3d++] = Point3D{x, y, z};
}

bool Preview3dScene::appendfar(double x, double y, double z, double spacing) {
  const Point3D& last = points3d[pointcount3d - 1];
  const double dx = x - last.x, dy = y - last.y;
  if (std::sqrt(dx * dx + dy * dy) > spacing) {
    append(x, y, z);
    return true;
  }
  return false;
}

void Preview3dScene::workpiecebox(const View3d& v) {
  const double X = roundhalf(500 - v.originx * v.zoomfactor) - v.scrollx;
  const double Y = roundhalf(300 - v.originy * v.zoomfactor) - v.scrolly;
  const double H = roundhalf(v.matthick * v.pixelspercm * v.zoomfactor);
  pointcount3d = 0;
  facecount = 0;
  contournum = 0;
  facecolours[0] = clBtnFace;
  faceparts[0] = FaceParts{5, 5};
  facecount = 1;
  const double corner[5][2] = {{0, 0}, {X, 0}, {X, Y}, {0, Y}, {0, 0}};
  for (const auto& c : corner) append(c[0], c[1], 0);
  for (const auto& c : corner) append(c[0], c[1], H);
  for (int k = 0; k < 4; ++k) {
    append(corner[k][0], corner[k][1], 0);
    append(corner[k][0], corner[k][1], H);
    append(corner[k][0], corner[k][1], 0);
  }
}

bool Preview3dScene::Circle3D_case6(TColor colour, const View3d& v, const Preview3dModel& m, int32_t cornerfrom) {
  const CadObject* outlinetop = m.outlinetop.data();
  const CadObject* outlinefloor = m.outlinefloor.data();
  const CadObject* outlinecorner = m.outlinecorner.data();
  const int32_t outlinetopcount = m.outlinetopcount, outlinecornercount = m.outlinecornercount;
  TRACE("TForm_3DRendering::Circle3D_case6");
  const ContourIndex& c = contourtable[contournum];
  // Room for the whole face before anything is written: a contour that
  // does not fit is left out and the trace stops.
  const int64_t most = 16 + int64_t(c.toplast - c.topfirst) + int64_t(c.floorlast - c.floorfirst);
  if (facecount >= MAXFACES || pointcount3d + most > MAXPOINTS3D) return false;
  const int32_t start = pointcount3d;
  const double z = v.zoomfactor, f = v.machtopix;
  auto viewx = [&](int32_t x) { return (x * f - v.originx) * z; };
  auto viewy = [&](int32_t y) { return (y * f - v.originy) * z; };

  const double T = v.matthick * v.pixelspercm * z;
  const int32_t Tr = roundhalf(T);

  const CadObject& top0 = outlinetop[c.topfirst];
  const double Sx = viewx(top0.x1), Sy = viewy(top0.y1);
  const CadObject& floor0 = outlinefloor[c.floorfirst];
  const double Bx = viewx(floor0.x1), By = viewy(floor0.y1);
  const double F = (floor0.kind == KindArc ? floor0.x3 * f : 0.0) * z;
  double W;
  TColor face;
  if (roundhalf(F) < Tr) W = F, face = cl3DLight;
  else W = T, face = colour;

  // The two loops, thinned to a point every 3 pixels of travel. The drawing
  // keeps the two loops and eight edge points of one face for its
  // hidden-line tests: a longer outline is thinned further until it fits,
  // so that no cut is left out of the picture for its size.
  int32_t toppoints = 0, floorpoints = 0;
  for (double spacing = 3.0;; spacing *= 1.5) {
    pointcount3d = start;
    append(Sx, Sy, 0);
    for (int32_t i = c.topfirst; i < c.toplast; ++i)
      appendfar(viewx(outlinetop[i].x2), viewy(outlinetop[i].y2), 0, spacing);
    append(Sx, Sy, 0);
    toppoints = pointcount3d - start;
    append(Bx, By, W);
    for (int32_t i = c.floorfirst; i < c.floorlast; ++i)
      appendfar(viewx(outlinefloor[i].x2), viewy(outlinefloor[i].y2), W, spacing);
    append(Bx, By, W);
    floorpoints = pointcount3d - start - toppoints;
    if (toppoints + floorpoints + 8 <= FACESTORE || !std::isfinite(spacing)) break;
  }
  if (toppoints + floorpoints + 8 > FACESTORE) {
    pointcount3d = start;
    return true;
  }

  // Wall edges at the contour's marked columns; a contour with fewer than
  // four marks takes the missing ones at even steps along its top outline.
  const int32_t marks = outlinecornercount - cornerfrom;
  const int32_t tops = std::max<int32_t>(1, outlinetopcount - c.topfirst);
  for (int k = 0; k < 4; ++k) {
    const CadObject& r = k < marks ? outlinecorner[cornerfrom + k] : outlinetop[c.topfirst + k * tops / 4];
    const double Cx = viewx(r.x1), Cy = viewy(r.y1);
    append(Cx, Cy, 0);
    append(Cx, Cy, W);
    append(Cx, Cy, 0);
  }
  faceparts[facecount] = FaceParts{toppoints, floorpoints};
  facecolours[facecount++] = face;
  return true;
}
