#pragma once
// A fresh main form and store for the generators, and the rout-link check
// every routing test ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "app/form.h"
#include "app/objectstore.h"
#include "geometry/compute.h"
#include "support/fixtures.h"

class ToolpathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    freshMainForm();
    for (uint8_t* a : {selectedobj, offsetdoneobj}) std::fill_n(a, MAXOBJECTS, 0);
  }
  TForm_Quorvik& F() { return *Form_Quorvik; }

  void store(std::initializer_list<CadObject> objs) {
    for (const CadObject& o : objs) ASSERT_TRUE(appendObject(o, true));
  }
  void markAll() {
    for (int32_t i = 0; i < F().objnum; ++i) selectedobj[i] = objects[i].depth > -1.0 ? 1 : 0;
  }
};

// Every element belongs to exactly one object and the next slot is empty;
// the integrity check agrees (and would have emptied the list otherwise).
inline ::testing::AssertionResult linksConsistent() {
  const int32_t t = Form_Quorvik->tracecnt, n = Form_Quorvik->objnum;
  std::vector<int> owners(std::max(t, 0), 0);
  for (int32_t i = 0; i < n; ++i) {
    if (!routedobj[i]) continue;
    if (routindex[i] < 0 || routindex[i] >= t) return ::testing::AssertionFailure() << "object " << i << " links outside";
    if (++owners[routindex[i]] > 1) return ::testing::AssertionFailure() << "element " << routindex[i] << " twice";
  }
  for (int32_t k = 0; k < t; ++k)
    if (owners[k] != 1) return ::testing::AssertionFailure() << "element " << k << " has no object";
  if (t < MAXOBJECTS && routs[t].kind != 0) return ::testing::AssertionFailure() << "next slot not empty";
  if (compute.integritycheck()) return ::testing::AssertionFailure() << "integrity check failed";
  return ::testing::AssertionSuccess();
}

inline CadObject keptOut(CadObject o) {
  o.depth = KEEPOUTDEPTH;
  return o;
}
