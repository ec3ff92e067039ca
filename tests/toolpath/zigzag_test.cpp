// The eight zig-zag pocket variants.
#include <vector>

#include "platform/ui.h"
#include "toolpath/zigzag.h"
#include "toolpath_fixture.h"

namespace zigzag_tests {

using ZigzagTest = ToolpathTest;

// Endpoints are listed in cutting order, so a pass cut in the opposite direction does not compare
// equal.
std::vector<int> ends(const CadObject& o) { return {o.x1, o.y1, o.x2, o.y2}; }

// Centre lines keep 900 from the zone's sides and step by 900, with a shorter last step. For
// variant 1 over 10000, x runs from 900 to 9000 in nine steps and on to 9100 in a tenth: 11 passes
// and 10 links make 21 records.
TEST_F(ZigzagTest, VariantsOverTheZone) {
  const struct {
    int variant, xmax, ymax, count;
    std::vector<int> first, second, third, beforelast, last;
  } cases[] = {
      {1, 10000, 6000, 21, {900, 900, 900, 5100}, {900, 5100, 1800, 5100}, {1800, 5100, 1800, 900},
       {9000, 900, 9100, 900}, {9100, 900, 9100, 5100}},
      {5, 10000, 6000, 11, {900, 900, 9100, 900}, {9100, 900, 9100, 1800}, {9100, 1800, 900, 1800},
       {9100, 4500, 9100, 5100}, {9100, 5100, 900, 5100}},
      {2, 10000, 6000, 21, {9100, 900, 9100, 5100}, {9100, 5100, 8200, 5100}, {8200, 5100, 8200, 900},
       {1000, 900, 900, 900}, {900, 900, 900, 5100}},
      {4, 10000, 6000, 21, {9100, 5100, 9100, 900}, {9100, 900, 8200, 900}, {8200, 900, 8200, 5100},
       {1000, 5100, 900, 5100}, {900, 5100, 900, 900}},
      {8, 10000, 6000, 11, {9100, 5100, 900, 5100}, {900, 5100, 900, 4200}, {900, 4200, 9100, 4200},
       {900, 1500, 900, 900}, {900, 900, 9100, 900}},
      // Exactly 2R wide: one pass, a step of length zero, the pass back.
      {3, 1800, 6000, 3, {900, 5100, 900, 900}, {900, 900, 900, 900}, {900, 900, 900, 5100},
       {900, 900, 900, 900}, {900, 900, 900, 5100}},
  };
  for (const auto& c : cases) {
    freshMainForm();
    EXPECT_EQ(zigzagPocket(c.variant, 0, 0, c.xmax, c.ymax, 900), c.count) << c.variant;
    // The indexes counted back from the end rely on this count, so a mismatch ends the test here.
    ASSERT_EQ(F().objnum, c.count) << c.variant;
    EXPECT_EQ(ends(objects[0]), c.first) << c.variant;
    EXPECT_EQ(ends(objects[1]), c.second) << c.variant;
    EXPECT_EQ(ends(objects[2]), c.third) << c.variant;
    EXPECT_EQ(ends(objects[c.count - 2]), c.beforelast) << c.variant;
    EXPECT_EQ(ends(objects[c.count - 1]), c.last) << c.variant;
    // Routed in machining order, every record a cut Line of the current tool.
    for (int32_t i = 0; i < c.count; ++i) {
      // Record i must be linked to rout element i, which makes the cutting order the drawing
      // order.
      EXPECT_EQ(routindex[i], i);
      EXPECT_EQ(objects[i].depth, F().depthofcut);
      if (i > 0) {
        EXPECT_EQ(objects[i].x1, objects[i - 1].x2);
      }
    }
    EXPECT_TRUE(linksConsistent());
  }
}

TEST_F(ZigzagTest, NarrowZonesAndAFullStore) {
  // The tool is 1800 across, so a side of 1700 leaves its centre no room and yields 0 records. The
  // exact fit of 1800 above still yields three.
  EXPECT_EQ(zigzagPocket(1, 0, 0, 1700, 6000, 900), 0);
  EXPECT_EQ(zigzagPocket(5, 0, 0, 10000, 1700, 900), 0);
  EXPECT_EQ(F().objnum, 0);
  // 2 x 99 + 1 records do not fit behind 99900 objects: refused whole.
  for (int32_t i = 0; i < 99900; ++i) objects[i] = makeLine(i, 0, i, 5);
  // The count is set directly, without routing the filler lines, so tracecnt can be expected to
  // stay 0 below.
  F().objnum = 99900;
  ScopedScriptedUi ui;
  // A refusal for lack of space returns -1 and shows one message box, unlike the 0 for a zone that
  // is too narrow.
  EXPECT_EQ(zigzagPocket(1, 0, 0, 100 * 900, 6000, 900), -1);
  EXPECT_EQ(F().objnum, 99900);
  EXPECT_EQ(F().tracecnt, 0);
  EXPECT_EQ(ui->boxes().size(), 1u);
}

}  // namespace zigzag_tests
