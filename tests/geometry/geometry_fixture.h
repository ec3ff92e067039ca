#pragma once
// A fresh main form and store, with the metric unit factors that the unit
// switch leaves, and the circle dialog form that holds the arc records.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "dialogs/circle_parameters.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "support/fixtures.h"

inline void setMetric() {
  conv.metric = 1, conv.imperial = 0;
  Form_Quorvik->pixelspercm = 20.0;
  Form_Quorvik->gridresolution = 0.05;
  conv.pixtomach = conv.cmtomach * Form_Quorvik->gridresolution;
  conv.machtopix = conv.machtocm * Form_Quorvik->pixelspercm;
}

inline void setImperial() {
  conv.metric = 0, conv.imperial = 1;
  Form_Quorvik->pixelspercm = 19.68503937007874;
  Form_Quorvik->gridresolution = 0.0508;
  conv.pixtomach = conv.cmtomach * Form_Quorvik->gridresolution;
  conv.machtopix = conv.machtocm * Form_Quorvik->pixelspercm;
}

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    freshMainForm();
    if (!Form_CircleParameters) Form_CircleParameters = new TForm_CircleParameters();
    for (uint8_t* a : {selectedobj, copyselobj, lastopobj, redonewobj}) std::fill_n(a, MAXOBJECTS, 0);
    setMetric();
  }
  void TearDown() override { setMetric(); }

  TForm_Quorvik& F() { return *Form_Quorvik; }
  ArcResult& probe() { return Form_CircleParameters->arcprobe; }

  // Puts the objects into the store, in order.
  void store(std::initializer_list<CadObject> objs) {
    for (const CadObject& o : objs) ASSERT_TRUE(appendObject(o, true));
  }
};

// A parabola y = a x^2 + b x + c over [x1, x2], its third point in the middle.
inline CadObject makeParabola(double a, double b, double c, int x1, int x2, int32_t kind = KindSpline) {
  CadObject o = emptyobject;
  o.kind = kind;
  auto y = [&](int x) { return roundhalf(a * x * x + b * x + c); };
  o.x1 = x1, o.y1 = y(x1), o.x2 = x2, o.y2 = y(x2);
  o.x3 = (x1 + x2) / 2, o.y3 = y((x1 + x2) / 2);
  o.coefa = a, o.coefb = b, o.coefc = c;
  return o;
}

// The same in a rotated frame: rotation in 1/3600 degree, translation (tx, ty).
inline CadObject makeRotatedParabola(double a, double b, double c, int x1, int x2, int32_t rot, int32_t tx,
                                     int32_t ty) {
  CadObject o = makeParabola(a, b, c, x1, x2, KindRotatedSpline);
  o.radius = rot, o.beginangle = tx, o.endangle = ty;
  return o;
}
