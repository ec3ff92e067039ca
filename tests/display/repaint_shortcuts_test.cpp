// The full repaint's shortcuts (objects skipped off the image, repeated
// vertices dropped, walks batched and kept from one repaint to the next)
// against the plain walk that makes one canvas call per chord: random mixed
// drawings, plain and routed, at several zooms and scrolls, must come out
// with the very same pixels.
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include <cstdio>

#include "display/screen_view.h"
#include "project/projectfile.h"
#include "display_fixture.h"
#include "support/files.h"

namespace {

struct PlainRepaint {
  explicit PlainRepaint(bool on) { display::setPlainRepaint(on); }
  ~PlainRepaint() { display::setPlainRepaint(false); }
};

std::string encoded(const TImageCanvas& c) {
  static const std::string path = makeScratchDir("repaint") + "/image.png";
  EXPECT_TRUE(c.SavePng(path));
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pixels that differ; the images are compared whole first (pixel by pixel
// only when they differ), which keeps the sanitizer build quick.
int countDifferences(const TImageCanvas& a, const TImageCanvas& b) {
  if (a.Width() == b.Width() && a.Height() == b.Height() && encoded(a) == encoded(b)) return 0;
  int differ = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixels(x, y) != b.Pixels(x, y)) ++differ;
  return differ;
}
}  // namespace

class RepaintShortcutsTest : public DisplayTest {
 protected:
  // Objects spread over a field larger than the view, so that the zoomed
  // and scrolled views cut through many of them.
  void randomDrawing(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(-150, 1300), size(0.3, 90), unit(0, 1);
    f()->objnum = 0;
    f()->tracecnt = 0;
    for (int i = 0; i < count; ++i) {
      CadObject o = emptyobject;
      const double x = pos(rng), y = pos(rng) * 0.7, s = size(rng);
      switch (i % 6) {
        case 0:
        case 1:
          o.kind = KindLine;
          o.x1 = mu(x), o.y1 = mu(y), o.x2 = mu(x + s * (unit(rng) - 0.5) * 4), o.y2 = mu(y + s * (unit(rng) - 0.5) * 4);
          break;
        case 2: {
          o.kind = KindArc;
          o.x3 = mu(x), o.y3 = mu(y), o.radius = mu(s);
          // Whole circles, whole-degree arcs and arcs starting between degrees.
          const int begin = (i % 3 == 0) ? 0 : static_cast<int>(unit(rng) * 360) * 3600 + (i % 3 == 1 ? 0 : 1234);
          o.beginangle = begin;
          o.endangle = (i % 3 == 0) ? 1296000 : begin + static_cast<int>(unit(rng) * 300 * 3600) + 3600;
          break;
        }
        case 3:
          o.kind = KindSpline;
          o.x1 = mu(x - s), o.y1 = mu(y);
          o.x3 = mu(x + s * (unit(rng) - 0.5)), o.y3 = mu(y + s * (unit(rng) - 0.5) * 3);
          o.x2 = mu(x + s), o.y2 = mu(y + s * (unit(rng) - 0.5));
          break;
        case 4:
          o.kind = KindRotatedSpline;
          o.x1 = mu(-s), o.y1 = mu(0);
          o.x3 = mu(0), o.y3 = mu(-s * unit(rng));
          o.x2 = mu(s), o.y2 = mu(0);
          // The translation in MachineUnit, the angle in arc seconds.
          o.beginangle = mu(x), o.endangle = mu(y), o.radius = static_cast<int>(unit(rng) * 360 * 3600);
          break;
        default:
          o.kind = KindPoint;
          o.x1 = o.x2 = mu(x), o.y1 = o.y2 = mu(y);
          o.attrnum = static_cast<int>(unit(rng) * 19);
          break;
      }
      o.depth = 0.1 + 0.1 * (i % 4);
      o.diameter = (i % 7 == 0) ? 0.02 : 0.3175;
      const int32_t k = add(o);
      if (unit(rng) < 0.4) rout(k, f()->tracecnt);
      selectedobj[k] = unit(rng) < 0.05 ? 1 : 0;
    }
  }

  void view(double zoom, double ox, double oy, int sx, int sy) {
    f()->zoomfactor = f()->drawnzoomfactor = zoom;
    f()->originx = f()->drawnoriginx = ox;
    f()->originy = f()->drawnoriginy = oy;
    f()->scrollx = f()->drawnscrollx = sx;
    f()->scrolly = f()->drawnscrolly = sy;
    f()->workwidthpixels = static_cast<int32_t>(f()->workareawidth * f()->pixelspercm * zoom);
    f()->workheightpixels = static_cast<int32_t>(f()->workareaheight * f()->pixelspercm * zoom);
  }

  void repaintOn(TImageCanvas& c) {
    f()->canvas = &c;
    f()->fullredraw = 1;
    attribute.UpdateFillExtArea();
    f()->fullredraw = 0;
  }
};

TEST_F(RepaintShortcutsTest, FullRepaintKeepsThePixelsOfThePlainWalk) {
  struct Case {
    double zoom, ox, oy;
    int sx, sy;
  };
  const Case cases[] = {{1, 0, 0, 0, 0},       {1, 0, 0, 250, 180},   {2.5, 120, 60, 0, 0},
                        {8, 300, 200, 40, 30}, {8, 0, 0, 3000, 2000}, {0.5, 0, 0, 0, 0}};
  for (bool routed : {false, true}) {
    f()->showrout = routed ? 1 : 0;
    randomDrawing(routed ? 17 : 5, 600);
    for (const Case& k : cases) {
      view(k.zoom, k.ox, k.oy, k.sx, k.sy);
      TImageCanvas plain(1000, 700, clWhite), fast(1000, 700, clWhite), again(1000, 700, clWhite);
      {
        PlainRepaint on(true);
        repaintOn(plain);
      }
      repaintOn(fast);
      // The second repaint of the same view reuses the walks of the first.
      repaintOn(again);
      const std::string what = std::string(routed ? "routed" : "plain") + " zoom " + std::to_string(k.zoom) +
                               " scroll " + std::to_string(k.sx) + "," + std::to_string(k.sy);
      EXPECT_EQ(countDifferences(plain, fast), 0) << what;
      EXPECT_EQ(countDifferences(plain, again), 0) << what << " (repeated)";
      // A scroll redraws every object twice: erased where the last view had
      // it, drawn where the new one has it.
      auto scrolled = [&](TImageCanvas& c) {
        f()->scrollx = k.sx + 37, f()->scrolly = k.sy + 23;
        f()->drawnscrollx = k.sx, f()->drawnscrolly = k.sy;
        f()->canvas = &c;
        f()->scrollpending = 1;
        attribute.UpdateFillExtArea();
        f()->scrollpending = 0;
        f()->scrollx = f()->drawnscrollx = k.sx;
        f()->scrolly = f()->drawnscrolly = k.sy;
      };
      {
        PlainRepaint on(true);
        scrolled(plain);
      }
      scrolled(fast);
      EXPECT_EQ(countDifferences(plain, fast), 0) << what << " (scrolled)";
    }
  }
}

// An object edited between two repaints is drawn anew, not from the walk
// its old shape left behind.
TEST_F(RepaintShortcutsTest, ChangedObjectIsNotDrawnFromAnOldWalk) {
  randomDrawing(9, 60);
  view(1, 0, 0, 0, 0);
  TImageCanvas first(1000, 700, clWhite);
  repaintOn(first);
  for (int32_t i = 0; i < f()->objnum; ++i)
    if (objects[i].kind == KindArc || objects[i].kind == KindSpline) objects[i].y3 += mu(7);
  TImageCanvas plain(1000, 700, clWhite), fast(1000, 700, clWhite);
  {
    PlainRepaint on(true);
    repaintOn(plain);
  }
  repaintOn(fast);
  EXPECT_EQ(countDifferences(plain, fast), 0);
  EXPECT_GT(countDifferences(first, fast), 0);
}

// The mixed drawing kept for looking at the display (every kind, plain and
// routed at several depths) reads whole and repaints like the plain walk.
TEST_F(RepaintShortcutsTest, MixedDrawingFixtureReadsWholeAndRepaintsAlike) {
  const std::string path = fixturePath("display/mixed_drawing.cad");
  ASSERT_TRUE(f()->verifyCheckSum(path));
  f()->objnum = 0;
  f()->tracecnt = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  ProjectHeader header;
  const ProjectReadReport report = f()->readProjectFile(file, header);
  std::fclose(file);
  EXPECT_TRUE(report.header);
  EXPECT_EQ(report.linksrejected, 0);
  int kinds[7] = {}, routed = 0;
  for (int32_t i = 0; i < f()->objnum; ++i) {
    ++kinds[objects[i].kind];
    routed += routedobj[i];
  }
  for (int32_t kind : {KindSpline, KindLine, KindArc, KindRotatedSpline, KindPoint}) EXPECT_GT(kinds[kind], 0) << kind;
  EXPECT_GT(routed, 0);
  EXPECT_LT(routed, f()->objnum);

  f()->showrout = 1;
  for (double zoom : {1.0, 3.0}) {
    view(zoom, 0, 0, 0, 0);
    TImageCanvas plain(1000, 700, clWhite), fast(1000, 700, clWhite);
    {
      PlainRepaint on(true);
      repaintOn(plain);
    }
    repaintOn(fast);
    EXPECT_EQ(countDifferences(plain, fast), 0) << zoom;
  }
}

// The objects kept from one repaint to the next: each step changes the
// drawing the way commands do (objects added at the end and taken back, an
// object edited or selected in the middle of the order, a routed object's
// depth, the view) and the repaint after it must match the plain walk.
TEST_F(RepaintShortcutsTest, KeptObjectsFollowEveryChangeOfTheDrawing) {
  f()->showrout = 1;
  randomDrawing(23, 400);
  view(1, 0, 0, 0, 0);
  const int32_t base = f()->objnum;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"first repaint", [] {}},
      {"same again", [] {}},
      {"lines added", [&] {
         for (int k = 0; k < 3; ++k) {
           CadObject o = emptyobject;
           o.kind = KindLine;
           o.x1 = mu(100 + 40 * k), o.y1 = mu(50), o.x2 = mu(400), o.y2 = mu(300 + 20 * k);
           add(o);
         }
       }},
      {"lines taken back", [&] { f()->objnum = base; }},
      {"one line added again", [&] {
         CadObject o = emptyobject;
         o.kind = KindLine;
         o.x1 = mu(10), o.y1 = mu(400), o.x2 = mu(700), o.y2 = mu(20);
         add(o);
       }},
      {"object edited in the middle", [] { objects[150].x1 += mu(30), objects[150].y1 -= mu(20); }},
      {"object selected in the middle", [] { selectedobj[90] = 1 - selectedobj[90]; }},
      {"routed depth changed", [] {
         for (int32_t i = 0; i < Form_Quorvik->objnum; ++i)
           if (routedobj[i]) {
             objects[i].depth += 0.3;
             break;
           }
       }},
      // The tool and the attribute reach the picture through the pen alone.
      {"routed tools changed", [] {
         for (int32_t i = 0; i < Form_Quorvik->objnum; ++i)
           if (routedobj[i]) objects[i].diameter += 0.2;
       }},
      {"point attributes changed", [] {
         for (int32_t i = 0; i < Form_Quorvik->objnum; ++i)
           if (objects[i].kind == KindPoint) objects[i].attrnum = (objects[i].attrnum + 5) % 19;
       }},
      {"zoomed", [&] { view(2, 40, 30, 0, 0); }},
      {"points as plain pixels", [] { Form_Quorvik->displaypointascross = 1 - Form_Quorvik->displaypointascross; }},
      {"rout hidden", [] { Form_Quorvik->showrout = 0; }},
      {"object edited again", [] { objects[200].x2 -= mu(15); }},
      // A new drawing differs from its first object on; what was kept of
      // the last one must not come back into it.
      {"another drawing", [&] { randomDrawing(31, 400); }},
      {"a routed object edited in it", [] {
         for (int32_t i = Form_Quorvik->objnum - 1; i >= 0; --i)
           if (routedobj[i] && !selectedobj[i]) {
             objects[i].x1 += mu(9);
             break;
           }
       }},
      {"a line added to it", [&] {
         CadObject o = emptyobject;
         o.kind = KindLine;
         o.x1 = mu(30), o.y1 = mu(30), o.x2 = mu(600), o.y2 = mu(500);
         add(o);
       }},
  };
  for (const Step& s : steps) {
    s.change();
    TImageCanvas plain(1000, 700, clWhite), fast(1000, 700, clWhite);
    {
      PlainRepaint on(true);
      repaintOn(plain);
    }
    repaintOn(fast);
    EXPECT_EQ(countDifferences(plain, fast), 0) << s.what;
  }
}
