#pragma once
// Shared pieces of the lathe contour-of-revolution generators: how a pass
// ended, the moving of the user's contour, and the texts the click engine
// shows for the endings that need the user's attention.
#include <cstdint>

#include "app/cadobject.h"

// The lathe's roughing and finishing values as the Contour of Revolution
// sheet shows them: depths and clearance in cm, the finishing passes a
// whole number; and whether the two depths per pass follow the material
// (the configuration dialog's lathe "Link to Material" boxes).
struct LatheDepths {
  double rough = 0.4, clearance = 0.4, finish = 0.05, passes = 2.0;
  uint8_t roughlinked = 0, finishlinked = 0;
};

// How a lathe pass (or the finishing schedule) ended.
enum class LatheEnd {
  Done,    // the pass ran to its end, or stopped where the contour stops
  Full,    // the store is full: the append helper has told the user
  Looped,  // the contour leads back onto itself: the pass was ended there
};

// What the finishing passes report to the click engine.
struct LatheFinishResult {
  LatheEnd end = LatheEnd::Done;
  // A parabola of the contour could not be rebuilt through its moved
  // points and was moved as a whole instead (its shape is unchanged).
  bool parabolakept = false;
  int32_t passes = 0;  // passes appended
};

// The text for a looping contour.
const char* latheLoopMessage();

// World end points of a contour record: the stored points, or for a
// rotated parabola its local end points turned and translated (rounded half
// away from zero).
void latheWorldEnds(const CadObject& o, int32_t& ax, int32_t& ay, int32_t& bx, int32_t& by);

// Moves every record of the contour (indexes below `objcount` flagged in
// `revolutionobj`; Lines, Arcs, parabolas and rotated parabolas) by `dy` in
// y. A parabola is rebuilt through its three moved points in the next free
// record, which is removed again; when that cannot be done it is moved as a
// whole. The next free record's first end point (the carried tool position)
// is the same afterwards. Returns false when some parabola had to be moved
// as a whole.
bool moveRevolutionContour(int32_t objcount, int32_t dy);
