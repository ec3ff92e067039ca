#include "preview3d/drawplane.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "geometry/compute.h"
#include "preview3d/cube_grid.h"

namespace {

constexpr int32_t SCREENOFFSETX = 150, SCREENOFFSETY = 100;

struct Seeds {
  bool found = false;
  double s1x = 0, s1y = 0, s2x = 0, s2y = 0;
};

class PlaneDrawer {
 public:
  PlaneDrawer(Raster3d& r, const Preview3dScene& s, int32_t scrollx, int32_t scrolly)
      : r_(r), s_(s), scrollx_(scrollx), scrolly_(scrolly) {}
  // Returns the number of faces drawn whole (the blank's included).
  int32_t run();

 private:
  enum Phase { Top, Bottom, Edges };
  Raster3d& r_;
  const Preview3dScene& s_;
  const int32_t scrollx_, scrolly_;
  // The stored vertices of the face being drawn: top outline, bottom
  // outline, then two points of each edge triple.
  double vx_[FACESTORE] = {}, vy_[FACESTORE] = {};
  int32_t nA_ = 0, nB_ = 0, nC_ = 0;

  int wx(double i) const { return roundhalffast(i) + SCREENOFFSETX - scrollx_; }
  int wy(double j) const { return roundhalffast(j) + SCREENOFFSETY - scrolly_; }
  void moveW(double i, double j) { r_.moveTo(wx(i), wy(j)); }
  // The pen leaves out the end pixel; the drawing sets it itself.
  void drawW(double i, double j) {
    const int x = wx(i), y = wy(j);
    r_.lineTo(x, y);
    r_.plot(x, y);
  }
  void store(int32_t at, double x, double y) {
    if (at < 0 || at >= FACESTORE) return;
    vx_[at] = x, vy_[at] = y;
  }
  double sx(int32_t at) const { return at >= 0 && at < FACESTORE ? vx_[at] : 0.0; }
  double sy(int32_t at) const { return at >= 0 && at < FACESTORE ? vy_[at] : 0.0; }
  bool inside(double x, double y) const {
    const int32_t count = std::min(nA_ - 1, FACESTORE);
    return count > 0 && pointInPolygon(count, 0, vx_, vy_, x, y) != 0;
  }
  Seeds seedpair(int32_t a, int32_t b) const;
  // A point list whose faces run past the colour list reads the blank's colour.
  TColor facecolour(int32_t f) const {
    return f >= 0 && f < s_.facecount && f < MAXFACES ? s_.facecolours[f] : TColor(clBtnFace);
  }
  // Fills from S when the pixel's colour value equals `test`.
  void fillAt(double x, double y, TColor test, TColor brush) {
    const int px = wx(x), py = wy(y);
    const TColor c = r_.pixel(px, py);
    if (c != test) return;
    r_.brushColor = brush;
    r_.floodFill(px, py, c);
  }
  // The opening of a cut, once both its loops are known, pixel by pixel:
  // where the floor outline shows through the top outline the face's own
  // colour (what is seen through a cut through the material, or the floor
  // of a blind one), elsewhere in the opening the wall, in button face for
  // a cut through the material. The lines drawn so far stay. A terrace
  // keeps to where the floor it is cut into is seen; the pixels where its
  // own floor is seen take its part, the others its wall's.
  void fillOpening(TColor face, bool through, const FaceTerrace& t, bool island);
  // An island of a terrace: what lay within its top outline before the
  // terrace's cut was drawn there comes back, and the wall it stands on in
  // the cut shows where its floor outline reaches past its top outline.
  void islandOpening(TColor wall, const FaceTerrace& t);
  // Pixels inside the loop of `count` stored vertices from `first`, row by
  // row: f(x, y, whether the pixel is also inside the other loop).
  template <class F>
  void eachPixel(int32_t first, int32_t count, int32_t otherfirst, int32_t othercount, F f);
  // How the pen and the fills of face f keep to the floor around them.
  void penFor(int32_t f);
  int32_t terracedrawn_ = 0;
  // The crossings of the polygon of `count` stored vertices from `first`
  // with the row of window pixels y, sorted.
  void rowCrossings(int32_t first, int32_t count, int y, std::vector<double>& xs) const;
  std::vector<double> topx_, floorx_;
  // The first crossing of the segment (x0, y0)-(x1, y1) with a top-outline edge.
  bool topcrossing(double x0, double y0, double x1, double y1, double& cx, double& cy) const;
};

Seeds PlaneDrawer::seedpair(int32_t a, int32_t b) const {
  Seeds out;
  const int32_t xa = roundhalffast(sx(a)), ya = roundhalffast(sy(a));
  const int32_t xb = roundhalffast(sx(b)), yb = roundhalffast(sy(b));
  const double mx = (xa + xb) * 0.5, my = (ya + yb) * 0.5;
  CadObject line = emptyobject;
  line.kind = KindLine;
  line.x1 = xa, line.y1 = ya, line.x2 = xb, line.y2 = yb;
  CadObject arc = emptyobject;
  arc.kind = KindArc;
  arc.x3 = roundhalffast(mx), arc.y3 = roundhalffast(my);
  arc.radius = 2;
  arc.x1 = arc.x2 = arc.x3 + 2;
  arc.y1 = arc.y2 = arc.y3;
  arc.beginangle = 0, arc.endangle = 1296000;
  if (compute.FindIntersectionLineArc(line, arc, mx, my) >= 1) return out;
  const TForm_Quorvik& f = *Form_Quorvik;
  out.found = true;
  out.s1x = mx - (f.intersectionfy1 - my), out.s1y = my + (f.intersectionfx1 - mx);
  out.s2x = mx - (f.intersectionfy2 - my), out.s2y = my + (f.intersectionfx2 - mx);
  return out;
}

void PlaneDrawer::rowCrossings(int32_t first, int32_t count, int y, std::vector<double>& xs) const {
  xs.clear();
  const double py = y - SCREENOFFSETY + scrolly_;
  for (int32_t a = 0, b = count - 1; a < count; b = a++) {
    const double ya = vy_[first + a], yb = vy_[first + b];
    if ((ya > py) != (yb > py)) {
      const double xa = vx_[first + a], xb = vx_[first + b];
      xs.push_back(xa + (py - ya) * (xb - xa) / (yb - ya) + SCREENOFFSETX - scrollx_);
    }
  }
  std::sort(xs.begin(), xs.end());
}

// Marks of the parts: a terrace's wall and lines, and an island's outline.
int32_t wallpart(int32_t part) { return -2 - part; }
constexpr int32_t ISLANDLINE = INT32_MIN;

template <class F>
void PlaneDrawer::eachPixel(int32_t first, int32_t count, int32_t otherfirst, int32_t othercount, F f) {
  if (count < 3 || nA_ + nB_ > FACESTORE) return;
  double lo = vy_[first], hi = vy_[first];
  for (int32_t k = 1; k < count; ++k) lo = std::min(lo, vy_[first + k]), hi = std::max(hi, vy_[first + k]);
  const int y0 = std::max(0, static_cast<int>(std::floor(lo)) + SCREENOFFSETY - scrolly_);
  const int y1 = std::min(r_.height() - 1, static_cast<int>(std::ceil(hi)) + SCREENOFFSETY - scrolly_);
  for (int y = y0; y <= y1; ++y) {
    rowCrossings(first, count, y, topx_);
    if (othercount >= 3) rowCrossings(otherfirst, othercount, y, floorx_);
    else floorx_.clear();
    for (size_t t = 0; t + 1 < topx_.size(); t += 2) {
      const int xa = std::max(0, static_cast<int>(std::ceil(topx_[t])));
      const int xb = std::min(r_.width() - 1, static_cast<int>(std::floor(topx_[t + 1])));
      for (int x = xa; x <= xb; ++x) {
        // Even-odd over the other loop's crossings left of the pixel.
        bool inother = false;
        for (double fx : floorx_) {
          if (fx > x) break;
          inother = !inother;
        }
        f(x, y, inother);
      }
    }
  }
}

void PlaneDrawer::fillOpening(TColor face, bool through, const FaceTerrace& t, bool island) {
  const uint32_t shadow = static_cast<uint32_t>(ColorToRGB(clBtnShadow));
  const uint32_t seen = static_cast<uint32_t>(ColorToRGB(face));
  const uint32_t wall = through ? static_cast<uint32_t>(ColorToRGB(clBtnFace)) : seen;
  const bool terraced = t.parent >= 0, parts = r_.tracking();
  eachPixel(0, nA_ - 1, nA_, nB_ - 1, [&](int x, int y, bool infloor) {
    if (static_cast<uint32_t>(r_.pixel(x, y)) == shadow) return;
    if (terraced && r_.part(x, y) != t.parent) return;
    r_.setPixel(x, y, static_cast<TColor>(infloor ? seen : wall));
    if (!parts) return;
    // Material standing on the surface holds no floor to cut into.
    if (island) r_.setPart(x, y, Raster3d::NOPART);
    else r_.setPart(x, y, infloor ? t.part : terraced ? wallpart(t.part) : Raster3d::NOPART);
  });
}

void PlaneDrawer::islandOpening(TColor wall, const FaceTerrace& t) {
  const uint32_t shadow = static_cast<uint32_t>(ColorToRGB(clBtnShadow));
  const auto ofcut = [&](int x, int y) {
    const int32_t p = r_.part(x, y);
    return p == t.part || p == wallpart(t.part);
  };
  eachPixel(nA_, nB_ - 1, 0, nA_ - 1, [&](int x, int y, bool intop) {
    if (intop || !ofcut(x, y) || static_cast<uint32_t>(r_.pixel(x, y)) == shadow) return;
    r_.setPixel(x, y, wall);
    r_.setPart(x, y, wallpart(t.part));
  });
  eachPixel(0, nA_ - 1, 0, 0, [&](int x, int y, bool) {
    if (ofcut(x, y)) r_.restore(x, y);
  });
}

void PlaneDrawer::penFor(int32_t f) {
  const FaceTerrace t = f > 0 && f < s_.facecount && f < MAXFACES ? s_.faceterrace[f] : FaceTerrace{};
  if (t.terrace > terracedrawn_) {
    // What lies under a terrace, for its islands.
    r_.keep();
    terracedrawn_ = t.terrace;
  }
  r_.clipped = t.parent >= 0;
  if (!r_.clipped) {
    r_.penpart = Raster3d::NOPART;
  } else if (s_.faceisland[f] == 2) {
    r_.clipa = t.part, r_.clipb = wallpart(t.part), r_.penpart = ISLANDLINE;
  } else {
    r_.clipa = r_.clipb = t.parent, r_.penpart = wallpart(t.part);
  }
}

bool PlaneDrawer::topcrossing(double x0, double y0, double x1, double y1, double& cx, double& cy) const {
  CadObject seg = emptyobject;
  seg.kind = KindLine;
  seg.x1 = roundhalffast(x0), seg.y1 = roundhalffast(y0), seg.x2 = roundhalffast(x1), seg.y2 = roundhalffast(y1);
  CadObject edge = emptyobject;
  edge.kind = KindLine;
  for (int32_t l = 0; l <= nA_ - 2 && l + 1 < FACESTORE; ++l) {
    edge.x1 = roundhalffast(vx_[l]), edge.y1 = roundhalffast(vy_[l]);
    edge.x2 = roundhalffast(vx_[l + 1]), edge.y2 = roundhalffast(vy_[l + 1]);
    if (compute.FindIntersectionLineLine(edge, seg) < 1) {
      cx = Form_Quorvik->intersectionx1, cy = Form_Quorvik->intersectiony1;
      return true;
    }
  }
  return false;
}

int32_t PlaneDrawer::run() {
  // The parts of the picture are kept when a terrace must keep to them.
  for (int32_t k = 1; k < s_.facecount && k < MAXFACES; ++k)
    if (s_.faceterrace[k].terrace > 0) {
      r_.trackparts();
      break;
    }
  // The background.
  r_.penColor = clBtnShadow;
  r_.brushColor = clRed;
  r_.fillRect(0, 0, r_.width(), r_.height());

  const Point3D* pts = s_.points3d.get();
  const int32_t n = pts ? s_.pointcount3d : 0;
  bool penup = true;
  Phase phase = Top;
  int32_t bottomstart = 0, polyend = 0;  // polyend: the last point of the current polyline
  double peni = 0, penj = 0;         // the pen position in plane pixels
  double previ = 0, prevj = 0;       // the previous point, unrounded
  int32_t f = 0;
  bool firstface = true, edgedrawn = false, edgepending = true, firstvisibleawaited = false;
  int runstate = 0;
  bool runstartset = false, runendset = false;
  int32_t runstart = 0, runend = 0;
  const TColor btnface = clBtnFace;
  int32_t drawn = 0;

  for (int32_t k = 0; k < n; ++k) {
    const double i = pts[k].x, j = pts[k].y;
    const double ri = roundhalffast(i), rj = roundhalffast(j);
    if (penup) {
      // Each part ends by its count of points: a loop or a wall edge whose
      // points share one pixel still ends where the face says.
      if (phase == Top) {
        if (f >= s_.facecount || f >= MAXFACES) break;
        penFor(f);
        polyend = k + std::max(s_.faceparts[f].top, 2) - 1;
      } else if (phase == Bottom) {
        polyend = k + std::max(s_.faceparts[f].bottom, 2) - 1;
      } else {
        polyend = k + 2;
      }
      moveW(ri, rj);
      peni = ri, penj = rj;
      previ = i, prevj = j;
      penup = false;
      if (phase == Top) {
        nA_ = nB_ = nC_ = 0;
        store(0, i, j);
        nA_ = 1;
      } else if (phase == Bottom) {
        nB_ = nC_ = 0;
        bottomstart = k;
        store(nA_, i, j);
        nB_ = 1;
      } else {
        store(nA_ + nB_ + nC_, i, j);
        ++nC_;
      }
    } else if (phase == Top) {
      drawW(ri, rj);
      store(nA_, i, j);
      ++nA_;
    } else if (phase == Bottom) {
      const bool in0 = inside(previ, prevj), in1 = inside(i, j);
      if (s_.faceisland[f] == 2) {
        // An island of a terrace: the foot of its wall shows outside its
        // top outline; what lies inside comes back with the island.
        drawW(ri, rj);
        peni = ri, penj = rj;
      } else if (firstface) {
        if (in0 || in1) moveW(ri, rj);
        else drawW(ri, rj);
        peni = ri, penj = rj;
      } else {
        const int32_t s = nA_ + nB_, e = in0 ? s - 1 : s;
        if (runstate == 1 && !in0 && !in1) runstate = 2;
        if (in0 || in1) {
          if (!runstartset) runstart = e, runstartset = true, runstate = 1;
          else if (runstate == 1 && nB_ < nA_ - 1) runend = e, runendset = true;
        }
        double cx = 0, cy = 0;
        if (!in0 && !in1) {
          moveW(ri, rj);
          peni = ri, penj = rj;
        } else if (in0 && !in1) {
          if (topcrossing(peni, penj, ri, rj, cx, cy)) drawW(cx, cy), peni = cx, penj = cy;
          else drawW(ri, rj), peni = ri, penj = rj;
        } else if (!in0 && in1) {
          if (topcrossing(peni, penj, ri, rj, cx, cy)) moveW(cx, cy);
          drawW(ri, rj);
          peni = ri, penj = rj;
        } else {
          drawW(ri, rj);
          peni = ri, penj = rj;
        }
      }
      store(nA_ + nB_, i, j);
      ++nB_;
      previ = i, prevj = j;
    } else if (edgepending) {
      const bool in1 = inside(i, j);
      store(nA_ + nB_ + nC_, i, j);
      ++nC_;
      const int32_t nn = nA_ + nB_ + nC_;
      if (firstface) {
        if (!in1) {
          drawW(ri, rj);
          edgedrawn = true;
          if (!firstvisibleawaited) {
            const Seeds sd = seedpair(nn - 2, nn - 1);
            if (sd.found && nn >= 4 && nn <= FACESTORE) {
              if (pointInPolygon(4, nn - 4, vx_, vy_, sd.s1x, sd.s1y)) fillAt(sd.s1x, sd.s1y, clRed, btnface);
              else if (pointInPolygon(4, nn - 4, vx_, vy_, sd.s2x, sd.s2y)) fillAt(sd.s2x, sd.s2y, clRed, btnface);
            }
          }
          firstvisibleawaited = false;
        }
      } else if (in1) {
        // A wall edge seen through the opening; the walls are filled already.
        drawW(ri, rj);
        edgedrawn = true;
      }
      edgepending = false;
    }

    if (k != polyend) continue;
    penup = true;
    if (phase == Top) {
      // The blank's top is filled from a seed; a cut's opening is filled
      // pixel by pixel once its floor outline is known (below).
      const Seeds sd = firstface ? seedpair(0, 1) : Seeds{};
      if (sd.found) {
        double sx0 = 0, sy0 = 0;
        bool have = false;
        if (inside(sd.s1x, sd.s1y)) sx0 = sd.s1x, sy0 = sd.s1y, have = true;
        else if (inside(sd.s2x, sd.s2y)) sx0 = sd.s2x, sy0 = sd.s2y, have = true;
        if (have && r_.pixel(wx(sx0), wy(sy0)) == clRed) fillAt(sx0, sy0, clRed, facecolour(f));
      }
      phase = Bottom;
      if (s_.faceisland[f] == 2) r_.penpart = wallpart(s_.faceterrace[f].part);
    } else if (phase == Bottom) {
      if (!firstface) {
        const TColor face = facecolour(f);
        if (s_.faceisland[f] == 2) islandOpening(face, s_.faceterrace[f]);
        else fillOpening(face, (static_cast<uint32_t>(face) & 0xFF000000u) == 0, s_.faceterrace[f], s_.faceisland[f] != 0);
      }
      phase = Edges;
      firstvisibleawaited = true;
    } else {
      if (k == bottomstart + nB_ + 11) {
        if (!firstface && !edgedrawn && (runstartset || runendset)) {
          // No wall edge showed: one where the floor outline shows through.
          const int32_t m = runstartset && runendset ? (runstart + runend) / 2 : runstartset ? runstart : runend;
          if (m - nA_ >= 0 && m - nA_ < nA_) {
            moveW(roundhalffast(sx(m - nA_)), roundhalffast(sy(m - nA_)));
            drawW(roundhalffast(sx(m)), roundhalffast(sy(m)));
          }
        }
        ++f;
        drawn = f;
        firstface = false;
        phase = Top;
        edgedrawn = false;
        runstate = 0;
        runstartset = runendset = false;
      }
      edgepending = true;
    }
  }
  r_.clipped = false;
  r_.penpart = Raster3d::NOPART;
  return drawn;
}

}  // namespace

int32_t drawplane(Raster3d& r, const Preview3dScene& scene, int32_t scrollx, int32_t scrolly) {
  TRACE("TForm_3DRendering::drawplane");
  PlaneDrawer d(r, scene, scrollx, scrolly);
  return d.run();
}
