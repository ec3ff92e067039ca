#pragma once
// Small grids for the carving tests, and the main form whose intersection
// members the crossing tests read.
#include <gtest/gtest.h>

#include <vector>

#include "app/cadobject.h"
#include "app/form.h"
#include "app/numbers.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"
#include "preview3d/carve_tables.h"
#include "preview3d/cube_grid.h"
#include "preview3d/rendering3d_form.h"
#include "support/fixtures.h"

class Preview3dTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Form_Quorvik) freshMainForm();
  }
};

inline CadObject hole(int x, int y, double diameter, double depth) {
  CadObject o = makePoint(x, y);
  o.diameter = diameter;
  o.depth = depth;
  return o;
}

// A full circle of radius r about (cx, cy).
inline CadObject disc(int cx, int cy, int r) { return makeArc(cx, cy, r, 0, 1296000); }

// An object routed with a tool of this diameter to this depth.
inline CadObject tooled(CadObject o, double diameter, double depth) {
  o.diameter = diameter;
  o.depth = depth;
  return o;
}

// The level-0 cell of column (ix, iy) as the carving left it.
inline Obj3dCube top(const Preview3dModel& m, int ix, int iy, int k = 0) {
  Obj3dCube c{};
  EXPECT_TRUE(m.cubegrid.get(ix, iy, k, c)) << ix << "," << iy << "," << k;
  return c;
}

// Box and carve one object, as a rendering does.
inline void carve(Preview3dModel& m, const CadObject& o, bool drawing) {
  m.objrectlimit(o, 0);
  m.obj3dempty(o, drawing ? 1 : 0, 0, 0, 0);
}

// The seed-mode carving of a chain of lines: region polygon 0 of their
// second end points, the box over them, the seed at the polygon's centroid.
inline void seedRegion(Preview3dModel& m, const CadObject* lines, int n) {
  m.regionstart[0] = 0;
  m.rectxmin = m.rectymin = 1000000;
  m.rectxmax = m.rectymax = 0;
  for (int i = 0; i < n; ++i) {
    m.objrectlimit(lines[i], 1);
    m.regionx[i] = lines[i].x2;
    m.regiony[i] = lines[i].y2;
  }
  m.regionend[0] = n;
  m.regionobjects = lines;
  m.regionobjectcount = n;
  m.obj3dempty(emptyobject, 1, 1, roundhalf(m.cxofpolygone(n, m.regionx, m.regiony)),
               roundhalf(m.cyofpolygone(n, m.regionx, m.regiony)));
  m.regionobjects = nullptr;
  m.regionobjectcount = 0;
}

// Every cell of two grids of the same size, compared.
inline ::testing::AssertionResult sameGrid(const Preview3dModel& a, const Preview3dModel& b) {
  for (int ix = 0; ix < a.cubecountx; ++ix)
    for (int iy = 0; iy < a.cubecounty; ++iy)
      for (int k = 0; k < a.cubecountz; ++k) {
        Obj3dCube p{}, q{};
        a.cubegrid.get(ix, iy, k, p);
        b.cubegrid.get(ix, iy, k, q);
        if (!sameCube(p, q))
          return ::testing::AssertionFailure() << "cell " << ix << "," << iy << "," << k << " differs";
      }
  return ::testing::AssertionSuccess();
}

// The main form in metric units at zoom 1 with no scroll, the shipped work
// area, a 3 mm blank, and a fresh 3D window with its buffers.
inline TForm_3DRendering& freshWindow() {
  freshEnglishForm(true);
  matthick = 0.3;
  delete Form_3DRendering;
  Form_3DRendering = new TForm_3DRendering();
  Form_3DRendering->Surface->SetBounds(0, 0, 942, 638);
  EXPECT_TRUE(Form_3DRendering->obtainbuffers());
  return *Form_3DRendering;
}

// Centimetres in machine units.
inline int32_t cm(double v) { return roundhalf(v * conv.cmtomach); }
