#pragma once
// What one rendering of the 3D window builds after the carving: the point
// list of the faces to draw, their fill colours, the contour table and the
// view plane. The buffers are obtained together at
// the first use of the window (all or none) and reused by every rendering.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/cadobject.h"
#include "platform/graphics.h"
#include "preview3d/cube_grid.h"

struct Point3D {
  double x = 0.0, y = 0.0, z = 0.0;
};

// Per contour: the first record in each outline list and the first record of
// the latest column after the first (top and floor), and the wall edges.
struct ContourIndex {
  int32_t topfirst = 0, toplast = 0, floorfirst = 0, floorlast = 0, cornerfirst = 0, cornerlast = 0;
};

constexpr int32_t MAXPOINTS3D = 1000000;
constexpr int32_t MAXFACES = 1000;
constexpr int32_t MAXCONTOURS = 100000;
// The vertices of one face that the drawing keeps for its hidden-line tests.
constexpr int32_t FACESTORE = 1000;

// The main window's view that places the picture: zoom, origin and scroll,
// the pixel scale and the material thickness.
struct View3d {
  double originx = 0.0, originy = 0.0, zoomfactor = 1.0;
  int32_t scrollx = 0, scrolly = 0;
  double pixelspercm = 20.0;
  double machtopix = 0.0;  // zoom-1 pixels per MachineUnit
  double matthick = 0.0;   // cm
  // The work area in zoom-1 pixels: the blank it stands for.
  double workwidth = 0.0, workheight = 0.0;
  // The picture the blank is drawn into; 0: no limit. The blank is cut
  // back to what can show in it, so that its faces are filled from seeds
  // within the picture.
  int32_t picturewidth = 0, pictureheight = 0;
};

// The fixed oblique view: the plane x + y - z = 200 seen along (1, 1, -1).
struct ViewPlane {
  double projplane[4] = {0, 0, 0, 0};
  double viewdirection[3] = {0, 0, 0};
  double planeorigin[3] = {0, 0, 0};
  double unitpointonplane[3] = {0, 0, 0};
  double planeaxisi[3] = {0, 0, 0};
  double planeaxisj[3] = {0, 0, 0};
};

// Where a face lies among the terraces of a cut of several depths: the
// terrace (0: a cut from the surface), the number of the cut it bounds, the
// number of the cut around it whose floor it is cut into (-1: none) and the
// depth of that floor (MachineUnit), where its top outline lies.
struct FaceTerrace {
  int32_t terrace = 0, part = -1, parent = -1, top = 0;
};

class Preview3dScene {
 public:
  // Obtains every buffer; throws std::bad_alloc when one cannot be had, and
  // then holds none.
  void obtain();
  void release();
  bool ready() const { return points3d != nullptr; }

  std::unique_ptr<Point3D[]> points3d;
  int32_t pointcount3d = 0;
  TColor facecolours[MAXFACES] = {};
  // Points of each face's top and bottom loops; its four wall edges (twelve
  // points) follow them. The drawing reads the faces by these counts, so a
  // loop or an edge that projects onto one pixel still ends where it should.
  struct FaceParts {
    int32_t top = 0, bottom = 0;
  };
  FaceParts faceparts[MAXFACES] = {};
  int32_t facecount = 0;
  std::unique_ptr<ContourIndex[]> contourtable;
  int32_t contournum = 0;
  ViewPlane plane;

  // The view plane and the projection of the point list onto it.
  void defineprojplane();
  void project3dpointonplane();
  void projectonplaneijvect();

  // Turns the contour of contourtable[contournum] into its face: the top
  // loop, the floor loop and four wall edges, and its fill colour (`colour`
  // when the cut goes through the material). The outline records of the
  // contour's wall edges start at `cornerfrom` in the outline lists. False when the point list or
  // the colour list has no room left: the caller stops tracing.
  bool Circle3D_case6(TColor colour, const View3d& view, const Preview3dModel& outlines, int32_t cornerfrom,
                      const FaceTerrace& terrace = FaceTerrace{});

  // Per face: the first of its points, and whether its contour bounds
  // material the cut around it left standing (an island: the inside of a
  // groove cut all round, the middle of a ring) rather than a cut: 1 on
  // the surface, 2 on a terrace (what lies there is drawn as before the
  // terrace's cut).
  int32_t facestart[MAXFACES] = {};
  uint8_t faceisland[MAXFACES] = {};
  // Per face: its place among the terraces.
  FaceTerrace faceterrace[MAXFACES] = {};
  // Puts the faces in the order of their nesting, outermost first: the
  // material a cut leaves standing is drawn over the cut's opening, its top
  // in the blank's colour, and a cut inside it over that; each terrace
  // after the one above it.
  void nestedorder();

  // Appends the 22 points of the work-piece box (face 0), after restarting
  // the point and colour lists: the work area at the view's zoom and
  // origin, as deep as the material is thick.
  void workpiecebox(const View3d& view);

 private:
  std::vector<Point3D> scratch_;
  std::vector<TColor> scratchcolours_;
  std::vector<uint8_t> scratchislands_;
  std::vector<FaceTerrace> scratchterraces_;
  void append(double x, double y, double z);
  // Appended when farther than `spacing` pixels from the point appended last.
  bool appendfar(double x, double y, double z, double spacing);
};
