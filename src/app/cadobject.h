#pragma once
// The record of one drawing object or rout element, and its kinds.
#include <cstdint>

enum ObjectKind : int32_t {
  KindEmpty = 0,          // empty slot, or an object excluded from a pass
  KindTransient = 1,      // only inside the parabola construction; never stored
  KindSpline = 2,         // a parabola through three points ("Parabola" to the user)
  KindLine = 3,
  KindArc = 4,            // arc or full circle
  KindRotatedSpline = 5,  // a horizontal parabola stored in its own frame
  KindPoint = 6,
};

// Coordinates are MachineUnit (1/14400 inch), angles 1/3600 degree, tool
// diameter and depth in cm. The layout is part of the program's design:
// sixteen fields, 88 bytes with the trailing padding.
struct CadObject {
  int32_t x1, y1, x2, y2, x3, y3;
  int32_t radius;      // arc radius; rotation of a RotatedSpline
  int32_t beginangle;  // arc start angle; x of a RotatedSpline's translation
  int32_t endangle;    // arc end angle; y of a RotatedSpline's translation
  int32_t kind;
  double coefa, coefb, coefc;
  double diameter;  // tool diameter, cm
  double depth;     // > 0.000001 cut; <= -999999 kept out of routing
  int32_t attrnum;  // laser power step or thread type
};
static_assert(sizeof(CadObject) == 88, "CadObject is an 88-byte record");

// The template every reset copies: all zero but the default tool and depth.
constexpr CadObject emptyobject{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.3175, 0.4, 0};

constexpr double KEEPOUTDEPTH = -1000000.0;

// The reach of a real machine and drawing: work area, thickness, depths and
// tools within 100000 cm, coordinates within as many machine units. Values
// read from files beyond it are refused like malformed ones.
constexpr double MAXDRAWINGCM = 100000.0;
constexpr int32_t MAXDRAWINGUNITS = 566929133;
inline bool isKeptOut(const CadObject& o) { return o.depth <= -999999.0; }
inline bool isCut(const CadObject& o) { return o.depth > 0.000001; }

// Field by field: the record has padding, so never compare its bytes.
inline bool sameRecord(const CadObject& a, const CadObject& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.x3 == b.x3 && a.y3 == b.y3 &&
         a.radius == b.radius && a.beginangle == b.beginangle && a.endangle == b.endangle && a.kind == b.kind &&
         a.coefa == b.coefa && a.coefb == b.coefb && a.coefc == b.coefc && a.diameter == b.diameter &&
         a.depth == b.depth && a.attrnum == b.attrnum;
}
