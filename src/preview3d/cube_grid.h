#pragma once
// The model under the 3D preview: the grid of cubes that stands for the blank,
// the box of the object being carved, the region polygons, and the carving
// routines that empty the grid cell by cell.
//
// Units: every coordinate is MachineUnit. A cell is a cube of 2000 units; cell
// (ix, iy, k) spans x 2000 ix .. 2000 ix + 2000, y 2000 iy .. 2000 iy + 2000
// and depth 2000 k .. 2000 k + 2000 below the surface (level 0 is the top).
//
// One cell record, one set of names. The carving walks and the cell crossing
// are also described with other names for the same fields; they all mean the
// fields below:
//   centrex/centrey/centrez, centerx/centery/centerz  -> cx, cy, cz
//   bottompoints, upperpoints (face nearer the surface) -> nearpt
//   toppoints, lowerpoints (the deeper face)           -> farpt
//   secondbottompoints, secondtoppoints                -> auxpt 0-1, auxpt 2-3
//   cellstate -> state, cutcase -> cutcode, secondcutcase -> cutcode2,
//   contourtraced -> traced, axiscross -> startmark, visited -> visited
//   objxmin..objymax, objrect                           -> rectxmin..rectymax
//   cellxmin..cellymax, objrectcells                    -> cellxmin, cellymin, cellxend, cellyend
//   gridcellsx/gridcellsy/gridlayers                    -> cubecountx/cubecounty/cubecountz
//   firstlayer/lastlayer, cutdepthz                     -> levelmin/levelmax, rectzmax
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/cadobject.h"

struct Cube3dPoint {
  int32_t x, y, z;
};

// Cell states.
constexpr int32_t CELL_EMPTY = 0;         // emptied
constexpr int32_t CELL_CUT = 2;           // a cut boundary crosses the column
constexpr int32_t CELL_FULL = 3;          // untouched material
constexpr int32_t CELL_FLOOR = 20;        // level holding the bottom of a hole, boundary column
constexpr int32_t CELL_FLOOREMPTY = 30;   // level holding the bottom of a hole, column removed whole

// The cell record, fields in their design order.
struct Obj3dCube {
  int32_t cx, cy, cz;       // cell centre
  Cube3dPoint nearpt[7];    // points on the face nearer the surface (z = 2000 k)
  Cube3dPoint farpt[7];     // the same points on the deeper face (z = 2000 k + 2000)
  Cube3dPoint auxpt[4];     // second boundary of a drilled hole: start, end (near), their copies (far)
  int32_t state;            // CELL_*
  int32_t cutcode;          // cut case of the latest boundary: 1-12, 21-24; 0 none
  int32_t cutcode2;         // cut case of the earlier boundary in a doubly cut column; 0 none
  uint8_t traced;           // taken by the edge-list routine
  uint8_t startmark;        // nearpt 6 holds the foot of a vertical wall edge
  uint8_t visited;          // stepped on by the current carving walk
};
// Face points: 0-3 crossings with sides 1-4 (side 1 low y, 2 high x, 3 high
// y, 4 low x), 4 and 5 a region vertex in the cell or the crossing of two
// boundaries (5 at -1, -1 means none), 6 the foot of a wall edge.

// Full cell (ix, iy, k) as every rendering starts from.
Obj3dCube initialCube(int32_t ix, int32_t iy, int32_t k);
bool sameCube(const Obj3dCube& a, const Obj3dCube& b);

// The grid. Its size is fixed by the constructor (500 x 500 x 10 in the
// program; tests use small grids). No cell storage exists before the first
// refill. Columns that no rendering has touched since the last refill are
// not stored: they read as full cells. Every access goes through the
// accessors below, which refuse cells outside the grid.
class CubeGrid {
 public:
  // plainrefill: every refill stores and resets every cell, the whole grid
  // (the reference the compact refill is tested against).
  explicit CubeGrid(int32_t countx = 500, int32_t county = 500, int32_t countz = 10, bool plainrefill = false);
  ~CubeGrid();
  CubeGrid(const CubeGrid&) = delete;
  CubeGrid& operator=(const CubeGrid&) = delete;

  const int32_t cubecountx, cubecounty, cubecountz;

  bool inside(int32_t ix, int32_t iy) const { return ix >= 0 && iy >= 0 && ix < cubecountx && iy < cubecounty; }
  bool inside(int32_t ix, int32_t iy, int32_t k) const { return inside(ix, iy) && k >= 0 && k < cubecountz; }

  // Writable cell; nullptr outside the grid. Stores the column (as full
  // cells) when it was not stored. Pointers stay valid until the next refill.
  Obj3dCube* at(int32_t ix, int32_t iy, int32_t k);
  // Read-only: the cell's value; false (and `out` untouched) outside the grid.
  bool get(int32_t ix, int32_t iy, int32_t k, Obj3dCube& out) const;
  // The stored column (levels 0 .. cubecountz - 1), or nullptr when the
  // column is outside the grid or untouched since the refill (all full).
  const Obj3dCube* column(int32_t ix, int32_t iy) const;
  Obj3dCube* column(int32_t ix, int32_t iy);

  // Every cell back to full (the work of initializeobj3dcube).
  void refill();
  bool allocated() const { return !index_.empty(); }
  bool plain() const { return plain_; }
  size_t storedColumns() const { return used_; }
  size_t bytesHeld() const;

 private:
  Obj3dCube* store(int32_t ix, int32_t iy);
  void fillColumn(Obj3dCube* c, int32_t ix, int32_t iy) const;

  bool plain_;
  std::vector<int32_t> index_;                 // column -> slot, -1 untouched
  std::vector<std::unique_ptr<Obj3dCube[]>> chunks_;
  std::vector<int32_t> slotcolumn_;            // slot -> column
  size_t used_ = 0;
};

// Crossing-number test of (px, py) against the polygon of `count` vertices
// from entry `start` of the parallel arrays: 1 inside, 0 outside (the strict
// comparisons decide points on an edge).
int32_t pointInPolygon(int32_t count, int32_t start, const double* xs, const double* ys, double px, double py);

constexpr int32_t REGIONVERTICES = 1000;
constexpr int32_t REGIONPOLYGONS = 10;
constexpr int32_t OUTLINECAPACITY = 100000;
// Ends of lines and arcs this near (MachineUnit, each axis) join an outline.
constexpr int32_t OUTLINEGAP = 100;
// The drawing rendering takes the region of its closed outlines and the
// disc of its circles one level down.
constexpr int32_t TOPLEVELDEPTH = 2000;
// A rendering draws a cut of several depths as terraces, each a
// grid of its own below the one it lies in; a deeper terrace than this
// many is drawn at the depth of the last, but what goes through the blank
// still shows through.
constexpr int32_t MAXTERRACES = 8;

// Polygons of double vertices: polygon k spans vertices regionstart[k] up to,
// not including, regionend[k]. Shared scratch of the preview and of the main
// window's area command and mouse-move test.
struct RegionPolygons {
  double regionx[REGIONVERTICES] = {};
  double regiony[REGIONVERTICES] = {};
  int32_t regionstart[REGIONPOLYGONS] = {};
  int32_t regionend[REGIONPOLYGONS] = {};
  int32_t regioncount = 0;
};

// Everything the carving owns; the 3D window inherits it.
class Preview3dModel {
 public:
  explicit Preview3dModel(int32_t countx = 500, int32_t county = 500, int32_t countz = 10, bool plainrefill = false);

  CubeGrid cubegrid;
  const int32_t& cubecountx = cubegrid.cubecountx;
  const int32_t& cubecounty = cubegrid.cubecounty;
  const int32_t& cubecountz = cubegrid.cubecountz;

  // The box of the object being carved, and its cells.
  int32_t rectxmin = 0, rectymin = 0, rectxmax = 0, rectymax = 0;
  int32_t cellxmin = 0, cellymin = 0, cellxend = 0, cellyend = 0;
  int32_t rectzmin = 0, rectzmax = 0, levelmin = 0, levelmax = 0;

  // Outline lists of the edge-list routine; no storage before the first
  // initializeclsobj.
  std::vector<CadObject> outlinetop, outlinefloor, outlinecorner;
  int32_t outlinetopcount = 0, outlinefloorcount = 0, outlinecornercount = 0;

  RegionPolygons regionpolygons;
  double* const regionx = regionpolygons.regionx;
  double* const regiony = regionpolygons.regiony;
  int32_t* const regionstart = regionpolygons.regionstart;
  int32_t* const regionend = regionpolygons.regionend;
  int32_t& regioncount = regionpolygons.regioncount;
  uint8_t regiontest = 0, regioninside = 0;
  // The objects whose segments form region polygon 0's outline in region
  // mode (indices regionstart[0] + k, below regionobjectcount); nullptr:
  // the store's objects.
  const CadObject* regionobjects = nullptr;
  int32_t regionobjectcount = 0;

  // Every cell full again. Stores nothing before the first call.
  void initializeobj3dcube();
  // The three outline lists filled with the empty record, counts 0.
  void initializeclsobj();
  // widen 0: the box (and for a Point the depth range) of one object;
  // widen 1: the running box widened by both end points.
  void objrectlimit(CadObject obj, uint8_t widen);
  // Carves one object (drawingobject: it comes from the drawing, not the
  // routs), or, with seedmode, the region of polygon 0 around the seed.
  void obj3dempty(CadObject obj, uint8_t drawingobject, uint8_t seedmode, int32_t seedx, int32_t seedy);

  // Crossings of a cut boundary with two sides of the level-0 cell (ix, iy):
  // sides 12, 23, 34, 41 (cubeinterdef), 42 (cubehorinterdef), 13
  // (cubeverinterdef); region 0 the circle of the object, 1 the outline of
  // region polygon 0's objects, 2 the boundary of what the rout elements'
  // tools sweep. Cells outside the grid are left alone.
  void cubeinterdef(CadObject obj, int32_t ix, int32_t iy, int32_t sides, uint8_t region);
  void cubehorinterdef(CadObject obj, int32_t ix, int32_t iy, int32_t sides, uint8_t region);
  void cubeverinterdef(CadObject obj, int32_t ix, int32_t iy, int32_t sides, uint8_t region);

  // Polygon operations on parallel double arrays (no state).
  int32_t pointwithinpolygone(int32_t count, int32_t start, const double* xs, const double* ys, double px,
                              double py) const;
  double areaofpolygone(int32_t count, const double* xs, const double* ys) const;
  double cxofpolygone(int32_t count, const double* xs, const double* ys) const;
  double cyofpolygone(int32_t count, const double* xs, const double* ys) const;

  // What the tool sweeps in the rout pass: every rout element stands for
  // the region its tool removes down to its depth (a drilled hole a disc,
  // a line a slot with round ends, an arc a curved slot, a parabola a chain
  // of slots). The grid's corners hold the depth of cut over them (0 where
  // the material stays); the boundary of the cut corners is walked by the
  // same walk as every other carving.
  struct SweepShape {
    double ax = 0, ay = 0, bx = 0, by = 0;  // slot from a to b (a hole: a = b)
    double cx = 0, cy = 0, R = 0;           // curved slot: centre and radius of the tool's path
    double lo = 0, span = 0;                // its angles, radians; span >= 2 pi: the whole circle
    double r = 0;                           // half the tool's width
    int32_t depth = 0;                      // MachineUnit, >= 1
    bool curved = false;
    bool contains(double px, double py) const;
    // Bounds of the swept region.
    void bounds(double& x0, double& y0, double& x1, double& y1) const;
    // The point at fraction t of the tool's path.
    void along(double t, double& px, double& py) const;
    double pathlength() const;
  };
  struct SweepLink {
    int32_t shape, next;
  };
  std::vector<int32_t> cornerdepth;  // (cubecountx + 1) x (cubecounty + 1) corners, x outer
  std::vector<SweepShape> sweeps;
  std::vector<int32_t> sweephead;    // per column: first link of the shapes that reach it, -1 none
  std::vector<SweepLink> sweeplinks;
  // Index of grid corner (i, j), 0 <= i <= cubecountx, 0 <= j <= cubecounty.
  size_t cornerindex(int32_t i, int32_t j) const {
    return static_cast<size_t>(i) * static_cast<size_t>(cubecounty + 1) + static_cast<size_t>(j);
  }
  // Depth of cut at grid corner (i, j); 0 outside the grid.
  int32_t cornercut(int32_t i, int32_t j) const {
    if (i < 0 || j < 0 || i > cubecountx || j > cubecounty || cornerdepth.empty()) return 0;
    return cornerdepth[cornerindex(i, j)];
  }
  // The rout pass's carving of one element (after its box).
  void carveRoutElement(const CadObject& e);
  // Empties the corner depths and shape lists for a new rout pass.
  void preparesweep();
  // After the last element: the crossings of every boundary column from
  // the whole cut, so that columns that share a side share its crossing.
  void finishsweep();
  std::vector<int32_t> sweptcolumns;  // columns the rout pass's walks stepped on
  std::vector<uint8_t> sweptlisted;   // per column: in sweptcolumns
  // Takes the element's swept region into the corner depths; false when no
  // corner changed. [x0, x1) x [y0, y1): the columns whose corners changed.
  bool sweepcorners(const CadObject& e, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);
  // What the tool of a rout element sweeps (nothing for an element that
  // cuts nothing).
  static void sweepshapes(const CadObject& e, std::vector<SweepShape>& out);
  // The same for the shapes from index `first` of `sweeps` on.
  bool takeshapes(size_t first, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);
  // The drawing rendering's cut of one drawing object, into `sweeps`: what
  // its tool sweeps, as in the rout pass, and for a whole circle also its
  // disc one level down (the region of a closed outline) unless `disc` is
  // false (the circle is a ring of a pocket). False when it cuts nothing.
  bool drawingshapes(const CadObject& e, bool disc = true);
  // The region inside the closed outlines, through the top level.
  bool regioncorners(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);
  // The walk of the rout pass over the columns [x0, x1) x [y0, y1) whose
  // corners a cut changed.
  void walkswept(const CadObject& e, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

  // The closed outlines that the drawing's lines and arcs form end to end
  // (their ends within OUTLINEGAP of each other), each followed along its
  // elements, arcs along their curve: ring k spans the vertices ringstart[k]
  // up to ringstart[k + 1] of ringx, ringy. The drawing rendering takes out
  // their inside by the crossing-number rule of pointInPolygon over them
  // (even-odd; a pocket's passes excepted, below), so an outline inside
  // another bounds a hole in its region. Lines and arcs that close no outline take no part; lines and
  // arcs that lie on one another count once. The whole circles follow the
  // outlines as rings of their own (from `outlinerings` on): a circle's
  // disc is its own cut, taken out whatever lies around it.
  std::vector<double> ringx, ringy;
  std::vector<int32_t> ringstart;
  std::vector<double> ringbox;  // per ring: x0, y0, x1, y1
  int32_t outlinerings = 0;
  // The passes of a pocket are closed rings nested one in another, each
  // cut all along at the same distance from the one around it, no farther
  // than the two tools reach: their grooves overlap, so together they are
  // one cut, its floor whole from the outermost ring of the nest to the
  // innermost. Where the innermost ring's groove covers all it holds, the
  // floor goes on to its centre; otherwise the pocket is a band that stops
  // at its inner edge, and what that edge holds (an island, a middle that
  // no pass reaches, the inside of a thin frame) stands at the level the
  // drawing gives it, as it would inside a frame of two outlines: the
  // outermost and the innermost ring of a band bound the region as any
  // outline does, the rings between them do not.
  enum RingBand : uint8_t {
    NoBand = 0,   // no ring of a pocket
    BandFloor,    // what the ring holds, outside its passes, is the pocket's floor
    BandEnd,      // the inner edge of a band: what it holds is no floor
  };
  struct RingRole {
    int32_t depth = 0;    // the shallowest cut of its elements; 0 when one of them cuts nothing
    double reach = 0;     // the narrowest half tool width of its elements
    int32_t parent = -1;  // the smallest ring around it
    int32_t level = 0;    // how many rings lie around it
    int32_t fill = 0;     // BandFloor: the depth of the floor it holds outside its passes
    bool disc = false;    // a whole circle
    bool toolway = false; // a whole circle that is a rout element: the way its tool runs
    bool pass = false;    // a pass of the ring around it
    RingBand band = NoBand;
    // An outline of the region: a closed outline takes its part in the
    // even-odd region, a whole circle has its disc.
    bool outline = true;
  };
  std::vector<RingRole> ringrole;
  // Per object of the drawing: a whole circle that is a pass of a pocket or
  // the outer ring of its floor, whose disc is the pocket's.
  std::vector<uint8_t> pocketcircle;
  // The half width and the depth of what an object's tool cuts; false
  // when it cuts nothing.
  static bool toolcut(const CadObject& e, double& reach, int32_t& depth);
  // Per row of columns (and one below and above the grid), the rings
  // whose box reaches it: bandfirst[b] up to bandfirst[b + 1] of bandrings.
  std::vector<int32_t> bandfirst, bandrings;
  // The rows of the band index that y lies in.
  int32_t bandof(double y) const;
  int32_t ringcount() const { return ringstart.empty() ? 0 : static_cast<int32_t>(ringstart.size()) - 1; }
  // `routed`, when given, marks the objects that are rout elements.
  void closedoutlines(const CadObject* list, int32_t count, const uint8_t* routed = nullptr);
  // The rings' parents, levels, passes, bands and fills (after the band
  // index).
  void pockets();
  // Whether every point ring k holds lies within the reach of its tool.
  bool withinReach(int32_t k) const;
  // The depth the closed outlines cut at (px, py): a pocket's floor where
  // its rings hold the point, else the top level in their region, else 0.
  int32_t areadepth(double px, double py) const;
  // The same from what the rings around the point give: whether it lies in
  // the outlines' region, and the innermost ring of a pocket around it (-1
  // none).
  int32_t ringsdepth(bool region, int32_t pocket) const {
    if (pocket >= 0 && ringrole[static_cast<size_t>(pocket)].band == BandFloor)
      return ringrole[static_cast<size_t>(pocket)].fill;
    return region ? TOPLEVELDEPTH : 0;
  }
  // Whether the ring takes part in the even-odd region (a closed outline
  // that is no disc), and whether it takes part in a pocket's floor.
  bool regionring(int32_t k) const {
    const RingRole& r = ringrole[static_cast<size_t>(k)];
    return r.outline && !r.disc;
  }
  bool pocketring(int32_t k) const { return ringrole[static_cast<size_t>(k)].band != NoBand; }
  // The drawing rendering's carving: a cut narrower than a column marks a
  // corner that an earlier cut took where the column has one.
  bool drawingcut = false;
  // The corner nearest to (px, py) of the column it lies in that is cut
  // already, into (i, j); (i, j) kept when none is.
  void cutcorner(double px, double py, int32_t& i, int32_t& j) const;
  // Where the cut region's boundary crosses the side from corner (x0, y0)
  // to corner (x1, y1) of column (ix, iy), one of them cut: the free
  // coordinate of the crossing.
  int32_t sweptCrossing(int32_t ix, int32_t iy, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
  // The same, kept per side of the grid while the cut stays as it is: the
  // two columns that share a side, and a column stepped on again, find it
  // without working it out anew.
  int32_t sideCrossing(int32_t ix, int32_t iy, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  // The kept crossings no longer hold: the cut's corners or shapes change.
  void forgetcrossings();
  std::vector<int32_t> crossingvalue;
  std::vector<uint32_t> crossingstamp;  // per side: the generation its value was found in
  uint32_t crossinggen = 1;
  // The deepest cut over the column's corners.
  int32_t columnDepth(int32_t ix, int32_t iy) const;

  // The carving of one rendering, as the window's mouse handler runs it
  // after the refill: every rout element (left button), or the region of
  // the drawing's closed outlines and every drawing object's own cut (right
  // button). The region is left out when the drawing has more lines than
  // the region tables hold (REGIONVERTICES).
  enum class RegionOutcome { Carved, NoLines, NoClosedOutline, TooManyLines };
  void carveRouts(const CadObject* list, int32_t count);
  RegionOutcome carveDrawing(const CadObject* list, int32_t count, const uint8_t* routed = nullptr);
  // The separate cuts of the grid: corners joined side by side where both
  // are cut make one cut (no two opposite corners of a column stand alone,
  // so a column's cut corners belong to one). Per corner its cut's number,
  // -1 uncut; per cut its floor, the shallowest depth over its corners.
  std::vector<int32_t> cornerlabel;
  std::vector<int32_t> cutfloor;
  // A terrace's cuts: the depth of the floor of the cut around each, the
  // number of that cut in the scene (partbase + its number there), and the
  // terrace below the surface (0: the surface's own cuts).
  std::vector<int32_t> cuttop, cutparent;
  int32_t partbase = 0, terrace = 0;
  // Some cut has corners deeper than its floor: there is a terrace below.
  bool steppedcut = false;
  void labelcuts();
  // The cut the column's cut corners belong to; -1 when none is cut.
  int32_t columncut(int32_t ix, int32_t iy) const;
  // A rendering's terraces. A cut whose corners do not all lie
  // at one depth is drawn at its floor, and whatever lies deeper within it
  // is carved again on a grid of its own below it: the corners of `above`
  // deeper than the floor of their cut (a depth of `through` or more
  // counts as through the blank), their boundary crossing the columns'
  // sides where the cuts of `source` deeper than that floor end. False
  // when nothing of `above` lies deeper than its floors. `throughonly`:
  // only what goes through the blank (the last terrace the picture keeps
  // apart: what lies between merges with the floor above it, but a cut
  // through the blank always shows through).
  bool carveterrace(const Preview3dModel& above, const Preview3dModel& source, int32_t through,
                    bool throughonly = false);
  // The terrace's links: the grid whose corners it was taken from, the
  // carving (of the routs or of the drawing) whose shapes and region it
  // ends where they end.
  const Preview3dModel* terraceabove = nullptr;
  const Preview3dModel* shapesource = nullptr;
  int32_t throughdepth = INT32_MAX;
  // The depth the terrace's corners lie deeper than at least (besides
  // their cut's floor above).
  int32_t terracebelow = 0;
  // The closed outlines into the region tables, as many as they hold, for
  // the main window's region test; the box over the drawing's lines.
  void loadRegionTables(const CadObject* list, int32_t count);

  // Columns whose level-0 `visited` the current carving set, so that the
  // next carving clears exactly those (the rest of the grid holds 0).
  std::vector<int32_t> visitedcolumns;
  // Marks the level-0 cell visited and remembers it.
  void markvisited(Obj3dCube& c, int32_t ix, int32_t iy);
  // Every level-0 `visited` of the grid back to 0.
  void clearvisited();
};
