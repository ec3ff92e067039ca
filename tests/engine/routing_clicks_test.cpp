// The routing clicks: Rout Automatically with its questions, semi-automatic
// routing by click and by window, attribute edits and rout removal. The
// orderings themselves are tested headless under the toolpath label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/statedump.h"
#include "engine_fixture.h"
#include "geometry/compute.h"
#include "toolpath/routing.h"

namespace {

// One pixel is about 283.46 MachineUnit at the fixture's zoom, origin 0.
// A rectangle from (10000, 10000) to (40000, 30000), sides drawn in mixed
// directions; the bottom side (y = 30000, larger y is lower on screen) runs
// right to left.
void rectangle(EngineFixture& x) {
  x.add(makeLine(40000, 30000, 10000, 30000));  // bottom
  x.add(makeLine(40000, 10000, 40000, 30000));  // right
  x.add(makeLine(10000, 10000, 40000, 10000));  // top
  x.add(makeLine(10000, 10000, 10000, 30000));  // left
}

// Every routed object owns exactly one element of the same kind, the next
// slot is empty, and the integrity check (which would empty the list) agrees.
::testing::AssertionResult linksHold(const TForm_Quorvik& f) {
  std::vector<int> owners(std::max(f.tracecnt, 0), 0);
  for (int32_t i = 0; i < f.objnum; ++i) {
    if (!routedobj[i]) continue;
    if (routindex[i] < 0 || routindex[i] >= f.tracecnt) return ::testing::AssertionFailure() << "object " << i;
    ++owners[routindex[i]];
  }
  for (int32_t k = 0; k < f.tracecnt; ++k)
    if (owners[k] != 1) return ::testing::AssertionFailure() << "element " << k << " owners " << owners[k];
  if (routs[f.tracecnt].kind != 0) return ::testing::AssertionFailure() << "next slot";
  if (compute.integritycheck()) return ::testing::AssertionFailure() << "integrity check";
  return ::testing::AssertionSuccess();
}

std::vector<int> ends(const CadObject& o) { return {o.x1, o.y1, o.x2, o.y2}; }

const std::string KEEPOUTREFUSAL =
    "box|Warning !|To apply rout automatically, first uncheck the 'Keep Out of Routing'.\n"
    "Go to Menu [Option] -> [Keep Out of Routing]|OK";

}  // namespace

TEST(RoutAutomatically, ARectangleIsOneClosedChainFromTheClickedEnd) {
  EngineFixture x;
  rectangle(x);
  x.add(makeLine(10000, 30000, 10000, 36000));  // kept out, touching the start corner
  objects[4].depth = KEEPOUTDEPTH;
  const CadObject keep = objects[4];
  x.set({&ModeFlags::routprof});
  const int32_t slot = x.f.undoslot;
  x.click(40, 106);  // on the bottom side, near its left end

  ASSERT_EQ(x.f.tracecnt, 4);
  EXPECT_EQ(ends(routs[0]), std::vector<int>({10000, 30000, 40000, 30000}));  // reversed: entered at the click
  for (int k = 0; k < 4; ++k) {
    const CadObject& next = routs[(k + 1) % 4];
    EXPECT_EQ(routs[k].x2, next.x1) << k;
    EXPECT_EQ(routs[k].y2, next.y1) << k;
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(routs[routindex[i]].kind, KindLine);
  EXPECT_EQ(routindex[0], 0);
  EXPECT_EQ(routedobj[4], 0);
  EXPECT_TRUE(sameRecord(objects[4], keep));
  EXPECT_TRUE(linksHold(x.f));
  EXPECT_EQ(x.f.routprof, 0);
  EXPECT_EQ(x.tip(), "TIP : 'To save sequence of machining select -> Menu | Machine | Export'");
  EXPECT_EQ(x.user->beeps(), 1);
  EXPECT_TRUE(x.user->boxes().empty());
  EXPECT_NE(x.f.undoslot, slot);
}

TEST(RoutAutomatically, QuestionsAndRefusalsBeforeTheRouting) {
  struct Case {
    const char* name;
    bool keepout, routedbefore;
    int answer;
    bool routes;  // the list is rebuilt
    std::vector<std::string> boxes;
    bool endlog;  // the end-of-click state log is written
  };
  const std::string question = "box|" + MessageTable[404] + "|" + MessageTable[493] + "|YesNo";
  const std::vector<Case> cases = {
      {"Keep Out of Routing on", true, false, IDOK, false, {KEEPOUTREFUSAL}, false},
      {"routs exist, No", false, true, IDNO, false, {question}, true},
      {"routs exist, Yes", false, true, IDYES, true, {question}, true},
  };
  // State logging on, its files already chosen.
  const std::string endfile = ::testing::TempDir() + "routing_trackend.txt";
  trackbeginfile = ::testing::TempDir() + "routing_trackbegin.txt";
  trackendfile = endfile;
  for (const Case& k : cases) {
    EngineFixture x;
    rectangle(x);
    if (k.routedbefore) {
      ASSERT_TRUE(appendRoutElement(2, true, false));
      ASSERT_TRUE(appendRoutElement(0, false, false));
    }
    const std::vector<CadObject> before(routs, routs + 3);
    const std::vector<int32_t> links(routindex, routindex + 4);
    x.f.keepout = k.keepout;
    x.set({&ModeFlags::routprof});
    x.f.StaticText4->SetCaption("the tip before");
    x.user->answers.push_back(k.answer);
    std::remove(endfile.c_str());
    trackon = 1, dumpfileschosen = 1;
    x.click(40, 106);
    trackon = 0;

    EXPECT_EQ(x.user->boxes(), k.boxes) << k.name;
    EXPECT_EQ(std::ifstream(endfile).good(), k.endlog) << k.name;
    if (k.routes) {
      EXPECT_EQ(x.f.tracecnt, 4) << k.name;
      EXPECT_EQ(x.f.routprof, 0) << k.name;
      EXPECT_EQ(x.user->beeps(), 1) << k.name;
    } else {
      // Nothing changes and the mode stays armed for the next click.
      EXPECT_EQ(x.f.tracecnt, k.routedbefore ? 2 : 0) << k.name;
      for (int r = 0; r < 3; ++r) EXPECT_TRUE(sameRecord(routs[r], before[r])) << k.name << r;
      EXPECT_TRUE(std::equal(links.begin(), links.end(), routindex)) << k.name;
      EXPECT_EQ(x.f.routprof, 1) << k.name;
      EXPECT_EQ(x.tip(), "the tip before") << k.name;
      EXPECT_EQ(x.user->beeps(), 0) << k.name;
    }
    EXPECT_TRUE(linksHold(x.f)) << k.name;
  }
  std::remove(endfile.c_str());
  std::remove(trackbeginfile.c_str());
  trackbeginfile.clear(), trackendfile.clear();
  dumpfileschosen = 0;
}

TEST(RoutAutomatically, TheDurationWarningIsGivenOnceARun) {
  EngineFixture x;
  for (int i = 0; i < 11; ++i) x.add(makeLine(10000, 10000 + i * 1000, 40000, 10000 + i * 1000));
  const std::string warning = "box|" + MessageTable[554] + "|" + MessageTable[560] + "|OK";
  x.set({&ModeFlags::routprof});
  x.click(40, 35);
  EXPECT_EQ(x.user->boxes(), std::vector<std::string>({warning}));
  EXPECT_EQ(x.f.tracecnt, 11);
  // Routing again: only the overwrite question, answered Yes.
  x.user->answers.push_back(IDYES);
  x.set({&ModeFlags::routprof});
  x.click(40, 35);
  ASSERT_EQ(x.user->boxes().size(), 2u);
  EXPECT_NE(x.user->boxes()[1].find(MessageTable[493]), std::string::npos);
  EXPECT_EQ(x.f.tracecnt, 11);
  EXPECT_TRUE(linksHold(x.f));
}

TEST(RoutSemiAutomatically, OneClickOneElementRunFromTheNearerEnd) {
  // At the fixture's view, pixel 0 is MachineUnit 0: a click at (0, 0) is
  // exactly halfway along a line centred on the origin.
  const CadObject circle = makeArc(20000, 20000, 5000, 0, 1296000);  // starts and ends at (25000, 20000)
  struct Case {
    const char* name;
    CadObject o;
    int px, py;
    std::vector<int> element;
    bool angleswapped;
  } cases[] = {
      {"near the second end: reversed", makeLine(-5000, 0, 5000, 0), 15, 0, {5000, 0, -5000, 0}, false},
      {"exactly halfway: as drawn", makeLine(5000, 0, -5000, 0), 0, 0, {5000, 0, -5000, 0}, false},
      {"full circle clicked below its start", circle, 88, 74, ends(circle), false},
      {"full circle clicked above its start", circle, 88, 67, ends(circle), true},
      {"point", makePoint(2000, 3000), 7, 11, {2000, 3000, 2000, 3000}, false},
  };
  for (const Case& k : cases) {
    EngineFixture x;
    x.add(k.o);
    x.set({&ModeFlags::routprofsemiauto});
    x.click(k.px, k.py);
    ASSERT_EQ(x.f.tracecnt, 1) << k.name;
    EXPECT_EQ(ends(routs[0]), k.element) << k.name;
    EXPECT_EQ(routs[0].beginangle, k.angleswapped ? k.o.endangle : k.o.beginangle) << k.name;
    EXPECT_EQ(x.tip(), MessageTable[82]) << k.name;
    EXPECT_EQ(x.user->beeps(), 1) << k.name;
    EXPECT_EQ(x.f.newroutmark, 1) << k.name;
    EXPECT_TRUE(linksHold(x.f)) << k.name;

    // The same object again: already routed, the click serves nothing.
    x.click(k.px, k.py);
    EXPECT_EQ(x.f.tracecnt, 1) << k.name;
    EXPECT_EQ(x.user->beeps(), 4) << k.name;
  }
}

TEST(RoutSemiAutomatically, AKeptOutObjectIsNeverRouted) {
  EngineFixture x;
  x.add(makeLine(-5000, 0, 5000, 0));
  objects[0].depth = KEEPOUTDEPTH;
  x.set({&ModeFlags::routprofsemiauto});
  x.click(5, 0);
  EXPECT_EQ(x.f.tracecnt, 0);
  EXPECT_EQ(routedobj[0], 0);
  EXPECT_EQ(x.user->beeps(), 0);  // the click was served, silently
  EXPECT_TRUE(x.user->events.empty());
}

TEST(RoutSemiAutomatically, AWindowGoesOnFromItsLatestElement) {
  // Twelve separate lines along y = 0; objects 9 and then 2 routed first.
  EngineFixture x;
  for (int i = 0; i < 12; ++i) x.add(makeLine(i * 10000, 0, i * 10000 + 5000, 0));
  ASSERT_TRUE(appendRoutElement(9, false, false));
  ASSERT_TRUE(appendRoutElement(2, false, false));
  objects[11].depth = KEEPOUTDEPTH;
  const auto window = [&] {
    x.set({&ModeFlags::routprofsemiauto, &ModeFlags::winchk, &ModeFlags::winoriset});
    x.f.windowcornerx = -10, x.f.windowcornery = -10;
    x.f.bandendx = 500, x.f.bandendy = 10;
    x.f.MseDwnClkEventfunc(500, 10);
  };
  window();
  // From the end of element 1 (object 2, at x = 25000) the nearest is object 3.
  ASSERT_EQ(x.f.tracecnt, 11);
  EXPECT_EQ(routindex[3], 2);
  EXPECT_EQ(routindex[4], 3);
  EXPECT_EQ(routedobj[11], 0);
  EXPECT_TRUE(linksHold(x.f));
  EXPECT_EQ(x.f.winoriset, 0);
  EXPECT_EQ(x.f.routprof, 1);
  EXPECT_EQ(x.tip(), MessageTable[73]);
  const std::string advice = "box|" + MessageTable[554] + "|" + MessageTable[553] + "|OK";
  EXPECT_EQ(x.user->boxes(), std::vector<std::string>({advice}));
  EXPECT_EQ(x.user->beeps(), 4);  // three with the advice, one for the window

  // The same window again: nothing to add, no advice, one beep.
  window();
  EXPECT_EQ(x.f.tracecnt, 11);
  EXPECT_EQ(x.user->boxes().size(), 1u);
  EXPECT_EQ(x.user->beeps(), 5);
  EXPECT_TRUE(linksHold(x.f));
}

TEST(Attributes, TheToolDepthAndAttributeOfAnObjectAndItsElement) {
  struct Case {
    const char* name;
    CadObject o;
    bool routed, keepout;
    double depth;  // of the object afterwards
    int attr;
  } cases[] = {
      {"unrouted line", makeLine(-5000, 0, 5000, 0), false, false, 0.7, 0},
      {"unrouted line, Keep Out on", makeLine(-5000, 0, 5000, 0), false, true, KEEPOUTDEPTH, 0},
      {"routed line, Keep Out on", makeLine(-5000, 0, 5000, 0), true, true, 0.7, 0},
      {"routed point takes the tap entry", makePoint(0, 0), true, false, 0.7, 5},
  };
  for (const Case& k : cases) {
    EngineFixture x;
    CadObject o = k.o;
    o.attrnum = 2;
    x.add(o);
    if (k.routed) {
      ASSERT_TRUE(appendRoutElement(0, false, false));
    }
    x.f.drilldiameter = 0.25, x.f.depthofcut = 0.7, x.f.tapnumber = 5, x.f.keepout = k.keepout;
    x.set({&ModeFlags::modify});
    x.click(0, 0);
    EXPECT_EQ(objects[0].diameter, 0.25) << k.name;
    EXPECT_EQ(objects[0].depth, k.depth) << k.name;
    EXPECT_EQ(objects[0].attrnum, k.attr) << k.name;
    if (k.routed) {
      EXPECT_EQ(routs[0].diameter, 0.25) << k.name;
      EXPECT_EQ(routs[0].depth, 0.7) << k.name;
      EXPECT_EQ(routs[0].attrnum, k.attr) << k.name;
    }
    EXPECT_EQ(x.tip(), MessageTable[188]) << k.name;
    EXPECT_EQ(x.user->beeps(), 1) << k.name;
    EXPECT_EQ(x.f.modify, 1) << k.name;
    EXPECT_TRUE(linksHold(x.f)) << k.name;
  }
}

TEST(Attributes, AWindowOfTenObjectsRingsThreeTimes) {
  EngineFixture x;
  for (int i = 0; i < 10; ++i) x.add(makeLine(i * 1000, 0, i * 1000 + 500, 0));
  x.add(makeLine(200000, 0, 210000, 0));  // outside
  x.f.depthofcut = 0.9;
  x.set({&ModeFlags::modify, &ModeFlags::winchk, &ModeFlags::winoriset});
  x.f.windowcornerx = -10, x.f.windowcornery = -10;
  x.f.bandendx = 100, x.f.bandendy = 10;
  x.f.MseDwnClkEventfunc(100, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(objects[i].depth, 0.9) << i;
  EXPECT_NE(objects[10].depth, 0.9);
  EXPECT_EQ(x.user->beeps(), 3);
  EXPECT_EQ(x.tip(), MessageTable[171]);
  EXPECT_EQ(x.f.winoriset, 0);
}

TEST(EraseRout, TheMiddleElementGoesAndTheLaterOnesMoveUp) {
  EngineFixture x;
  rectangle(x);
  for (int i : {3, 0, 1, 2}) ASSERT_TRUE(appendRoutElement(i, false, false));
  const CadObject last = routs[3], bottom = objects[0];
  x.set({&ModeFlags::eraserout});
  x.click(40, 106);  // the bottom side: element 1
  ASSERT_EQ(x.f.tracecnt, 3);
  EXPECT_EQ(routedobj[0], 0);
  EXPECT_EQ(routindex[0], -1);
  EXPECT_EQ(routindex[3], 0);
  EXPECT_EQ(routindex[1], 1);
  EXPECT_EQ(routindex[2], 2);
  EXPECT_TRUE(sameRecord(routs[2], last));
  EXPECT_TRUE(sameRecord(objects[0], bottom));
  EXPECT_EQ(x.f.objnum, 4);
  EXPECT_EQ(x.tip(), MessageTable[189]);
  EXPECT_TRUE(linksHold(x.f));
}

TEST(EraseRout, AWindowTakesTheRoutsOfItsRoutedObjectsOnly) {
  EngineFixture x;
  for (int i = 0; i < 4; ++i) x.add(makeLine(i * 10000, 0, i * 10000 + 5000, 0));
  ASSERT_TRUE(appendRoutElement(3, false, false));
  ASSERT_TRUE(appendRoutElement(1, false, false));
  ASSERT_TRUE(appendRoutElement(2, false, false));
  const CadObject kept = routs[0];
  x.set({&ModeFlags::eraserout, &ModeFlags::winchk, &ModeFlags::winoriset});
  // Pixels -10 to 90: objects 0 (unrouted), 1 and 2.
  x.f.windowcornerx = -10, x.f.windowcornery = -10;
  x.f.bandendx = 90, x.f.bandendy = 10;
  x.f.MseDwnClkEventfunc(90, 10);
  ASSERT_EQ(x.f.tracecnt, 1);
  EXPECT_EQ(routindex[3], 0);
  EXPECT_TRUE(sameRecord(routs[0], kept));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(routedobj[i], 0) << i;
  EXPECT_EQ(x.f.objnum, 4);
  EXPECT_EQ(x.tip(), MessageTable[173]);
  EXPECT_TRUE(linksHold(x.f));
}
