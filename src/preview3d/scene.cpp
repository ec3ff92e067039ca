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
  // The work area where the cuts are placed: (p - origin) x zoom.
  double x0 = -v.originx * v.zoomfactor, x1 = (v.workwidth - v.originx) * v.zoomfactor;
  double y0 = -v.originy * v.zoomfactor, y1 = (v.workheight - v.originy) * v.zoomfactor;
  const double H = roundhalf(v.matthick * v.pixelspercm * v.zoomfactor);
  if (v.picturewidth > 0 && v.pictureheight > 0) {
    // What can show in the picture: window pixel ([i] + 150 - scroll x,
    // [j] + 100 - scroll y) with i = (2x - y + z) / sqrt 6, j = (y + z) / sqrt 2.
    // A blank larger than that is cut back to it (one pixel outside), so
    // that the seeds of its fills lie in the picture. The back and left
    // sides are hidden: their edges are taken at the top; the front and
    // right sides show below it.
    const double s2 = std::sqrt(2.0), s6 = std::sqrt(6.0);
    const double ja = v.scrolly - 100 - 1, jb = v.pictureheight + v.scrolly - 100 + 1;
    const double ia = v.scrollx - 150 - 1, ib = v.picturewidth + v.scrollx - 150 + 1;
    const double ya = ja * s2, yb = jb * s2;
    const double xa = (ia * s6 + ya) / 2, xb = (ib * s6 + yb) / 2;
    const double cx0 = std::max(x0, xa), cx1 = std::min(x1, xb), cy0 = std::max(y0, ya), cy1 = std::min(y1, yb);
    if (cx0 < cx1 && cy0 < cy1) x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1;
  }
  const double X0 = roundhalf(x0), X = roundhalf(x1), Y0 = roundhalf(y0), Y = roundhalf(y1);
  pointcount3d = 0;
  facecount = 0;
  contournum = 0;
  facecolours[0] = clBtnFace;
  facestart[0] = 0;
  faceisland[0] = 0;
  faceterrace[0] = FaceTerrace{};
  faceparts[0] = FaceParts{5, 5};
  facecount = 1;
  const double corner[5][2] = {{X0, Y0}, {X, Y0}, {X, Y}, {X0, Y}, {X0, Y0}};
  for (const auto& c : corner) append(c[0], c[1], 0);
  for (const auto& c : corner) append(c[0], c[1], H);
  for (int k = 0; k < 4; ++k) {
    append(corner[k][0], corner[k][1], 0);
    append(corner[k][0], corner[k][1], H);
    append(corner[k][0], corner[k][1], 0);
  }
}

bool Preview3dScene::Circle3D_case6(TColor colour, const View3d& v, const Preview3dModel& m, int32_t cornerfrom,
                                    const FaceTerrace& terrace) {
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
  // A terrace's top outline lies on the floor of the cut it is cut into.
  const double Z = terrace.parent >= 0 ? std::min(terrace.top * f * z, T) : 0.0;
  double W;
  TColor face;
  constexpr double ISLANDWALL = 2.0;  // pixels: the floor outline never meets the top's
  if (roundhalf(F) < Tr) W = F, face = cl3DLight;
  else W = T, face = colour;

  // The cut lies on the left of the contour's way round: a contour that
  // turns the other way bounds material left standing. Its top stays the
  // blank's, and its floor outline is kept just under its top outline; on
  // a terrace it is whatever lies there, drawn before the terrace.
  double turn = 0;
  for (int32_t i = c.topfirst; i < outlinetopcount; ++i)
    turn += static_cast<double>(outlinetop[i].x1) * outlinetop[i].y2 - static_cast<double>(outlinetop[i].x2) * outlinetop[i].y1;
  const bool island = turn < 0;
  // A terrace's island stands on the floor around the terrace: its wall
  // reaches down to the terrace's floor, in the colour of the terrace's
  // wall.
  if (island && terrace.parent >= 0) face = roundhalf(F) < Tr ? cl3DLight : clBtnFace;
  else if (island) W = std::min(W, ISLANDWALL), face = clBtnFace;

  // Where a cut leaves the blank over its back or left edge there is no
  // wall: the floor outline along that edge is moved back by the depth, so
  // that it is seen on the top's edge and the cut shows through there.
  const auto edgeshift = [W](int32_t u) { return u == 0 ? W : 0.0; };
  const auto topshift = [Z](int32_t u) { return u == 0 ? Z : 0.0; };

  // The two loops, thinned to a point every 3 pixels of travel. The drawing
  // keeps the two loops and eight edge points of one face for its
  // hidden-line tests: a longer outline is thinned further until it fits,
  // so that no cut is left out of the picture for its size.
  int32_t toppoints = 0, floorpoints = 0;
  for (double spacing = 3.0;; spacing *= 1.5) {
    pointcount3d = start;
    append(Sx - topshift(top0.x1), Sy - topshift(top0.y1), Z);
    for (int32_t i = c.topfirst; i < c.toplast; ++i) {
      const CadObject& o = outlinetop[i];
      appendfar(viewx(o.x2) - topshift(o.x2), viewy(o.y2) - topshift(o.y2), Z, spacing);
    }
    append(Sx - topshift(top0.x1), Sy - topshift(top0.y1), Z);
    toppoints = pointcount3d - start;
    append(Bx - edgeshift(floor0.x1), By - edgeshift(floor0.y1), W);
    for (int32_t i = c.floorfirst; i < c.floorlast; ++i) {
      const CadObject& o = outlinefloor[i];
      appendfar(viewx(o.x2) - edgeshift(o.x2), viewy(o.y2) - edgeshift(o.y2), W, spacing);
    }
    append(Bx - edgeshift(floor0.x1), By - edgeshift(floor0.y1), W);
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
    append(Cx, Cy, Z);
    append(Cx, Cy, W);
    append(Cx, Cy, Z);
  }
  facestart[facecount] = start;
  faceisland[facecount] = island ? (terrace.parent >= 0 ? 2 : 1) : 0;
  faceterrace[facecount] = terrace;
  faceparts[facecount] = FaceParts{toppoints, floorpoints};
  facecolours[facecount++] = face;
  return true;
}

void Preview3dScene::nestedorder() {
  if (facecount <= 2) return;
  const int32_t n = pointcount3d;
  const int32_t faces = std::min(facecount, MAXFACES);
  // Each face's depth of nesting: how many other faces' top outlines hold
  // its first point (the top outlines of separate contours never cross).
  std::vector<int32_t> depth(static_cast<size_t>(faces), 0);
  std::vector<double> box(static_cast<size_t>(faces) * 4);
  for (int32_t k = 1; k < faces; ++k) {
    double* b = &box[static_cast<size_t>(k) * 4];
    b[0] = b[2] = points3d[facestart[k]].x, b[1] = b[3] = points3d[facestart[k]].y;
    for (int32_t p = 1; p < faceparts[k].top; ++p) {
      const Point3D& q = points3d[facestart[k] + p];
      b[0] = std::min(b[0], q.x), b[1] = std::min(b[1], q.y), b[2] = std::max(b[2], q.x), b[3] = std::max(b[3], q.y);
    }
  }
  for (int32_t g = 1; g < faces; ++g) {
    const Point3D& p = points3d[facestart[g]];
    for (int32_t k = 1; k < faces; ++k) {
      const double* b = &box[static_cast<size_t>(k) * 4];
      // The faces of one terrace nest among themselves.
      if (k == g || faceterrace[k].terrace != faceterrace[g].terrace || p.x < b[0] || p.x > b[2] || p.y < b[1] ||
          p.y > b[3])
        continue;
      // Crossing number over face k's top loop, its repeated last point left out.
      bool in = false;
      const int32_t cnt = faceparts[k].top - 1;
      for (int32_t i = 0, j = cnt - 1; i < cnt; j = i++) {
        const Point3D& a = points3d[facestart[k] + i];
        const Point3D& c = points3d[facestart[k] + j];
        if ((a.y > p.y) != (c.y > p.y) && p.x < (p.y - a.y) * (c.x - a.x) / (c.y - a.y) + a.x) in = !in;
      }
      depth[static_cast<size_t>(g)] += in;
    }
  }
  // The faces drawn outermost first: a cut, then the material it left
  // standing (drawn over the cut's opening, its top the blank's), then a
  // cut inside that material.
  std::vector<int32_t> order;
  for (int32_t k = 1; k < faces; ++k) order.push_back(k);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    if (faceterrace[a].terrace != faceterrace[b].terrace) return faceterrace[a].terrace < faceterrace[b].terrace;
    return depth[static_cast<size_t>(a)] < depth[static_cast<size_t>(b)];
  });
  if (static_cast<int32_t>(scratch_.size()) < n) scratch_.resize(static_cast<size_t>(n));
  scratchcolours_.resize(MAXFACES);
  scratchislands_.resize(MAXFACES);
  scratchterraces_.resize(MAXFACES);
  std::vector<int32_t> starts(static_cast<size_t>(faces));
  std::vector<FaceParts> parts(static_cast<size_t>(faces));
  int32_t at = facestart[1], f = 1;
  std::copy(points3d.get(), points3d.get() + at, scratch_.begin());
  for (int32_t k : order) {
    const int32_t from = facestart[k], to = k + 1 < faces ? facestart[k + 1] : n;
    std::copy(points3d.get() + from, points3d.get() + to, scratch_.begin() + at);
    starts[static_cast<size_t>(f)] = at;
    scratchcolours_[static_cast<size_t>(f)] = facecolours[k];
    scratchislands_[static_cast<size_t>(f)] = faceisland[k];
    scratchterraces_[static_cast<size_t>(f)] = faceterrace[k];
    parts[static_cast<size_t>(f)] = faceparts[k];
    at += to - from;
    ++f;
  }
  std::copy(scratch_.begin(), scratch_.begin() + n, points3d.get());
  for (int32_t k = 1; k < faces; ++k) {
    facestart[k] = starts[static_cast<size_t>(k)];
    facecolours[k] = scratchcolours_[static_cast<size_t>(k)];
    faceisland[k] = scratchislands_[static_cast<size_t>(k)];
    faceterrace[k] = scratchterraces_[static_cast<size_t>(k)];
    faceparts[k] = parts[static_cast<size_t>(k)];
  }
}
