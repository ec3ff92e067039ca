// Copy, move and paste by clicks: one picked object or the objects of a
// window are copied at once and follow the mouse until the paste point (or
// the typed translation of the value prompt) places them; with Duplicate off
// the sources then go, so the same command moves. The placing of a merged
// drawing uses the same base-point and paste steps. Break splits one object
// where another crosses it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "dialogs/text_form.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/edit_helpers.h"
#include "engine/point_resolution.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"

using namespace engine;

namespace {

// An index must lie below both objnum and the array capacity, so a store count past MAXOBJECTS
// still can't lead outside the arrays. With objnum 5, the indices 0 to 4 pass and -1 fails.
bool validIndex(const TForm_Quorvik& f, int32_t i) { return i >= 0 && i < f.objnum && i < MAXOBJECTS; }

// The displacement of a paste: the typed translation (the prompt left the
// base at (0, 0)), or from the base to the point picked in this click.
// False when this click gives neither.
bool takePastePoint(TForm_Quorvik& f, const ClickContext& c) {
  // The callers move by previewcursor minus previewlast. For a typed translation previewcursor
  // stays as it stands and the rotate centre becomes the start. For a picked point previewlast
  // stays and previewcursor becomes the click: base (1000, 500) and click (1600, 300) give a move
  // of (600, -200).
  if (c.inputtransenter) {
    f.previewlastx = f.rotatecenterx;
    f.previewlasty = f.rotatecentery;
    return true;
  }
  if (f.clickpointx < 0) return false;
  f.previewcursorx = f.clickpointx;
  f.previewcursory = f.clickpointy;
  return true;
}

// The reference direction of a rotation by mouse, in (-180, 180] degrees.
double referenceAngle(int32_t dx, int32_t dy) {
  // The axis directions are answered exactly and the zero vector gives 0, so atan2 sees slanted
  // directions alone. (0, 5) gives 90, (-3, 0) gives 180 and (1, 1) gives 45.
  if (dx == 0 && dy == 0) return 0.0;
  if (dx == 0) return dy > 0 ? 90.0 : -90.0;
  if (dy == 0) return dx > 0 ? 0.0 : 180.0;
  return std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / M_PI;
}

}  // namespace

BlockOutcome TForm_Quorvik::clickCopySegment(ClickContext&) {
  TRACE("TForm_Quorvik::clickCopySegment");
  if (!validIndex(*this, nearestobj)) return BlockOutcome::NotHandled;
  // A full store ends the command here, before any flag is set, so no paste step is left waiting
  // for a copy that doesn't exist.
  if (!roomForObjects(*this, 1)) return BlockOutcome::Done;
  // The source index is kept for the paste, which removes that object when Duplicate is off. The
  // old selection has to go because the paste recognises its copy by the mark on the last object.
  copyobj = nearestobj;
  clearAll(selectedobj);
  // With a typed translation no base point is needed, so pasteseg is set at once. Otherwise oriset
  // and drawline are set and clickSetBasePoint sets pasteseg later.
  if (inputtranslation) {
    StaticText4->SetCaption(MessageTable[41]);
    copysegsel = 1;
    pasteseg = 1;
    openTranslationPrompt(*this);
  } else {
    StaticText4->SetCaption(MessageTable[42]);
    oriset = 1;
    drawline = 1;
    copysegsel = 1;
  }
  const int32_t k = objects[copyobj].kind;
  // This is a range test on the kind values, so it depends on their order in the enumeration. For
  // a kind outside the range nothing is appended or marked, and clickPasteSegment then moves
  // nothing.
  if (k >= KindSpline && k <= KindPoint) {
    appendCopyOf(*this, copyobj);
    selectedobj[objnum - 1] = 1;
  }
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickCopyWindow(ClickContext&) {
  TRACE("TForm_Quorvik::clickCopyWindow");
  clearAll(selectedobj);
  clearAll(copyselobj);
  selectWindow(*this);
  // The count is taken before anything is appended, because each marked object needs one free
  // record for its copy. On refusal the selection is dropped again, so the window leaves no marks
  // behind.
  const int32_t n = countMarked(*this, selectedobj);
  if (!roomForObjects(*this, n)) {
    clearAll(selectedobj);
    return BlockOutcome::Done;
  }
  if (inputtranslation) {
    StaticText4->SetCaption(MessageTable[75]);
    copysegsel = 1;
    pasteseg = 1;
  } else {
    StaticText4->SetCaption(MessageTable[76]);
    oriset = 1;
    drawline = 1;
    copysegsel = 1;
  }
  // From here selectedobj marks the copies, which follow the mouse, and copyselobj marks the
  // sources, which the paste may remove. With five objects and 1 and 3 selected, the copies land
  // at 5 and 6.
  copySelectionSelectingCopies(*this);
  if (inputtranslation) openTranslationPrompt(*this);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickSetBasePoint(ClickContext&) {
  TRACE("TForm_Quorvik::clickSetBasePoint");
  if (clickpointx < 0) return BlockOutcome::NotHandled;
  const int32_t px = clickpointx, py = clickpointy;
  // Copy and merge need one click here, rotation needs two: the first takes the centre and the
  // second the reference direction. pt2set tells the two rotation clicks apart.
  if (!rotateseg) {
    StaticText4->SetCaption(MessageTable[mergesel ? 43 : (winchk ? 44 : 45)]);
    // The base and the last preview position start at the same point, so the first displacement is
    // measured from the base itself.
    rotatecenterx = previewlastx = px;
    rotatecentery = previewlasty = py;
    pasteseg = 1;
  } else if (!pt2set) {
    StaticText4->SetCaption(MessageTable[555]);
    pt2set = 1;
    rotatecenterx = px;
    rotatecentery = py;
  } else {
    StaticText4->SetCaption(MessageTable[winchk ? 44 : 45]);
    // The angle is measured from the centre stored by the click before. Centre (100, 100) and
    // click (100, 300) give 90 degrees. Both fields start equal, so no turn has been made yet
    // relative to the reference.
    rotateangle = rotatereferenceangle = referenceAngle(px - rotatecenterx, py - rotatecentery);
    pasteseg = 1;
    // Clearing pt2set makes the next rotation begin with its centre again.
    pt2set = 0;
  }
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickPasteSegment(ClickContext& c) {
  TRACE("TForm_Quorvik::clickPasteSegment");
  // Without a typed translation or a picked point there is no displacement, so the click is left
  // unhandled before any state changes.
  if (!c.inputtransenter && clickpointx < 0) return BlockOutcome::NotHandled;
  eraseMarking(*this, 1);
  StaticText4->SetCaption(MessageTable[46]);
  takePastePoint(*this, c);
  oriset = copysegsel = drawline = pasteseg = 0;
  const int32_t last = objnum - 1;
  // The copy is the last object as long as the pick appended one.
  const bool copied = validIndex(*this, last) && selectedobj[last] == 1;
  if (copied) {
    // The copy has to be erased at its old place before the move, since its record holds the old
    // coordinates only until then.
    backgroundPen(*this);
    drawObjectRecord(objects[last]);
    canvas->Pen.Style = psSolid;
    drawingPen(*this);
    moveObjectBy(*this, last, previewcursorx - previewlastx, previewcursory - previewlasty);
    drawObjectRecord(objects[last]);
    lastpasteseg = 1;
    // The source goes after the copy has been placed. The test against last keeps the copy itself
    // from being removed when both indices are the same. eraseAndRemove leaves the background pen
    // set, so the drawing pen is selected again.
    if (!duplicate && validIndex(*this, copyobj) && copyobj != last) {
      eraseAndRemove(*this, copyobj);
      drawingPen(*this);
    }
  }
  clearAll(selectedobj);
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickPasteWindow(ClickContext& c) {
  TRACE("TForm_Quorvik::clickPasteWindow");
  if (!c.inputtransenter && clickpointx < 0) return BlockOutcome::NotHandled;
  eraseMarking(*this, 1);
  StaticText4->SetCaption(MessageTable[77]);
  takePastePoint(*this, c);
  oriset = copysegsel = drawline = pasteseg = 0;
  // Emptying the earlier marks first leaves lastopobj with the objects moved by this paste.
  clearLastOperation();
  eraseMarked(*this, selectedobj);
  canvas->Pen.Style = psSolid;
  drawingPen(*this);
  // The displacement is worked out once, before the loop, so all copies keep their positions
  // relative to each other.
  const int32_t dx = previewcursorx - previewlastx, dy = previewcursory - previewlasty;
  for (int32_t i = 0; i < objnum && i < MAXOBJECTS; ++i) {
    if (selectedobj[i] != 1) continue;
    // A spline whose rebuild fails stays where it was. It is still redrawn, because it was erased
    // above, but it gets no mark in lastopobj.
    const bool moved = moveObjectBy(*this, i, dx, dy);
    drawObjectRecord(objects[i]);
    if (moved) lastopobj[i] = 1;
    lastpastewin = 1;
  }
  // The sources are still marked in copyselobj from the window copy. Removing them turns the paste
  // into a move, and doing it after the loop keeps the indices steady while the copies are moved.
  if (!duplicate) {
    eraseAndRemoveMarked(*this, copyselobj);
    drawingPen(*this);
  }
  clearBelowObjnum(*this, selectedobj);
  clearBelowObjnum(*this, copyselobj);
  pushUndo();
  repaintFull(*this);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickPasteMerge(ClickContext& c) {
  TRACE("TForm_Quorvik::clickPasteMerge");
  if (!c.inputtransenter && clickpointx < 0) return BlockOutcome::NotHandled;
  eraseMarking(*this, 1);
  StaticText4->SetCaption(MessageTable[78]);
  // The merged objects are erased while their records still hold the old position; moveMergedSet
  // changes the coordinates below.
  eraseMarked(*this, selectedobj);
  takePastePoint(*this, c);
  oriset = copyseg = copysegsel = drawline = pasteseg = mergesel = 0;
  canvas->Pen.Style = psSolid;
  drawingPen(*this);
  // One displacement moves the marked objects and the merged rout elements together, so the
  // routing stays on its geometry. Duplicate is not looked at, as a merge has no sources to
  // remove.
  moveMergedSet(*this, previewcursorx - previewlastx, previewcursory - previewlasty);
  clearBelowObjnum(*this, selectedobj);
  // The pending flag is cleared after the call, so the character file names are handled once per
  // placement that asked for them.
  if (Form_Text && Form_Text->txtchrpending) {
    Form_Text->TextCharacterFileNames();
    Form_Text->txtchrpending = 0;
  }
  pushUndo();
  repaintFull(*this);
  return BlockOutcome::Done;
}

// ---------------------------------------------------------------- Break

namespace {

// Coordinates beyond this size count as not found. The search presets its slots to 10000000, so a
// slot that no routine wrote fails the test.
constexpr int32_t MISSING = 1000000;

// The crossing of the object to break with the cutting object, as the
// intersection routine of their pair of kinds finds it near the click
// point; false when they do not cross (a Point cuts nothing).
bool findBreakPoint(TForm_Quorvik& f, const CadObject& B, const CadObject& K, double cx, double cy, int32_t& ix,
                    int32_t& iy) {
  // A slot is only trusted when this search wrote it.
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = 10000000;
  f.intersectionx3 = f.intersectiony3 = f.intersectionx4 = f.intersectiony4 = 10000000;
  const int32_t b = B.kind, k = K.kind;
  constexpr int32_t L = KindLine, A = KindArc, S = KindSpline, R = KindRotatedSpline;
  auto known = [](int32_t kind) { return kind == KindLine || kind == KindArc || kind == KindSpline || kind == KindRotatedSpline; };
  // Both kinds must be one of the four curve kinds. This also lets the last else of the chain
  // below stand for two rotated splines, the one pair left.
  if (!known(b) || !known(k)) return false;
  double r = 1e9;
  // There is one routine per pair of kinds with a fixed argument order, so K and B are swapped
  // when the kinds come the other way round: an arc cut by a line calls the line and arc routine
  // with the line first.
  if (b == L && k == L) r = compute.FindIntersectionLineLine(B, K);
  else if (b == L && k == A) r = compute.FindIntersectionLineArc(B, K, cx, cy);
  else if (b == L && k == S) r = compute.FindIntersectionLineSpline(B, K, cx, cy);
  else if (b == L && k == R) r = compute.FindIntersectionLineRotatedSpline(B, K, cx, cy);
  else if (b == A && k == L) r = compute.FindIntersectionLineArc(K, B, cx, cy);
  else if (b == A && k == A) r = compute.FindIntersectionArcArc(B, K, cx, cy);
  else if (b == A && k == S) r = compute.FindIntersectionArcSpline(B, K, cx, cy);
  else if (b == A && k == R) r = compute.FindIntersectionArcRotatedSpline(B, K, cx, cy);
  else if (b == S && k == L) r = compute.FindIntersectionLineSpline(K, B, cx, cy);
  else if (b == S && k == A) r = compute.FindIntersectionArcSpline(K, B, cx, cy);
  else if (b == S && k == S) r = compute.FindIntersectionSplineSpline(B, K, cx, cy);
  else if (b == S && k == R) r = compute.FindIntersectionRotatedSplineSpline(K, B, cx, cy);
  else if (b == R && k == L) r = compute.FindIntersectionLineRotatedSpline(K, B, cx, cy);
  else if (b == R && k == A) r = compute.FindIntersectionArcRotatedSpline(K, B, cx, cy);
  else if (b == R && k == S) r = compute.FindIntersectionRotatedSplineSpline(B, K, cx, cy);
  else r = compute.FindIntersectionRotatedSplineRotatedSpline(B, K, cx, cy);
  // A result below 1 counts as a crossing. The negated form also turns away a NaN, which a plain
  // test for 1 or more would let through.
  if (!(r < 1)) return false;
  // A rotated spline reads its crossing from slot 3, with slot 4 as fallback when a line cuts it.
  // The other kinds read slot 1 and fall back to slot 2, except for two lines. The final range
  // test rejects a slot still holding its preset.
  if (b == R) {
    ix = f.intersectionx3, iy = f.intersectiony3;
    if (ix > MISSING && k == L) ix = f.intersectionx4, iy = f.intersectiony4;
  } else {
    ix = f.intersectionx1, iy = f.intersectiony1;
    if (ix > MISSING && !(b == L && k == L)) ix = f.intersectionx2, iy = f.intersectiony2;
  }
  return ix <= MISSING && iy <= MISSING && ix >= -MISSING && iy >= -MISSING;
}

// Both axes must be less than 10 units away: offsets (9, 9) match and (10, 0) does not. The
// subtraction is done in 64 bits so that distant coordinates cannot overflow.
bool within10(int32_t x, int32_t y, int32_t ix, int32_t iy) {
  return std::llabs(static_cast<long long>(x) - ix) < 10 && std::llabs(static_cast<long long>(y) - iy) < 10;
}

// The crossing lies on the segment (one unit of rounding allowed).
bool onSegment(const CadObject& l, int32_t px, int32_t py) {
  const double ax = l.x1, ay = l.y1, bx = l.x2, by = l.y2;
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  // A segment without length has no direction, and the division below would be by zero.
  if (len2 <= 0) return false;
  // t is the position of the point's foot along the segment, 0 at the first end and 1 at the
  // second. On (0, 0) to (100, 0) the point (40, 2) gives t = 0.4 and a squared distance of 4,
  // which passes; (40, 3) gives 9 and fails.
  const double t = ((px - ax) * dx + (py - ay) * dy) / len2;
  if (t < 0 || t > 1) return false;
  const double qx = ax + t * dx - px, qy = ay + t * dy - py;
  return qx * qx + qy * qy <= 4.0;
}

}  // namespace

BlockOutcome TForm_Quorvik::clickBreakSegModifyWinchk(ClickContext&) {
  TRACE("TForm_Quorvik::clickBreakSegModifyWinchk");
  // Break works on single objects, so window mode is switched off, and the two menu marks are
  // brought in line with winchk.
  if (!menuitem("Segment1")->Checked()) {
    menuitem("Segment1")->SetChecked(true);
    menuitem("Window1")->SetChecked(false);
  }
  winchk = 0;
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickBreakSegment(ClickContext&) {
  TRACE("TForm_Quorvik::clickBreakSegment");
  if (!validIndex(*this, nearestobj)) return BlockOutcome::NotHandled;
  switch (objects[nearestobj].kind) {
    case KindLine: StaticText4->SetCaption(MessageTable[47]); break;
    case KindArc: StaticText4->SetCaption(MessageTable[48]); break;
    case KindSpline: StaticText4->SetCaption(MessageTable[49]); break;
    case KindRotatedSpline: StaticText4->SetCaption(MessageTable[50]); break;
    default: break;
  }
  // The picked object is remembered because the next click overwrites nearestobj with the cutting
  // object, and clickBreakSupport needs both.
  breakobj = nearestobj;
  breaksegsel = 1;
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickBreakSupport(ClickContext& c) {
  TRACE("TForm_Quorvik::clickBreakSupport");
  StaticText4->SetCaption(MessageTable[51]);
  // The selection step is closed before the checks, so a click that fails them also ends this
  // break and the next one starts with a new object.
  breaksegsel = 0;
  if (!validIndex(*this, breakobj) || !validIndex(*this, nearestobj)) return BlockOutcome::NotHandled;
  const int32_t b = breakobj;
  // Copies are taken because the store changes below: the second piece of a line still needs the
  // old end point after objects[b] has been shortened.
  const CadObject B = objects[b];
  const CadObject K = objects[nearestobj];
  const ViewPoint v = clickView(*this, c.x, c.y);
  // The click is converted from pixels to machine units, the unit of the stored objects, so that
  // the routines can look for the crossing near it.
  const double cx = v.x * conv.pixtomach, cy = v.y * conv.pixtomach;
  int32_t ix = 0, iy = 0;
  const bool found = findBreakPoint(*this, B, K, cx, cy, ix, iy);

  if (B.kind == KindLine) {
    if (found && onSegment(B, ix, iy)) {
      // A crossing at either end would leave a piece without length.
      if (within10(B.x2, B.y2, ix, iy) || within10(B.x1, B.y1, ix, iy)) return BlockOutcome::EndClick;
      if (!roomForObjects(*this, 1)) return BlockOutcome::Done;
      backgroundPen(*this);
      drawObjectRecord(B);
      // The rout element belongs to the unbroken line and is removed with it. Links behind the gap
      // move down by one: with element 3 removed, links 4 and 5 become 3 and 4.
      if (routedobj[b] == 1) {
        const int32_t removed = routindex[b];
        compute.DeleteRoutObjectFromArray(removed, b, 0);
        routedobj[b] = 0;
        for (int32_t i = 0; i < objnum && i < MAXOBJECTS; ++i)
          if (routindex[i] > removed) --routindex[i];
        routindex[b] = -1;
      }
      // The source keeps its index and its first end, and the new piece runs from the crossing to
      // the old second end. A line (0, 0) to (1000, 0) cut at (400, 0) becomes (0, 0) to (400, 0)
      // plus (400, 0) to (1000, 0).
      objects[b].x2 = ix;
      objects[b].y2 = iy;
      drawingPen(*this);
      drawObjectRecord(objects[b]);
      CadObject piece = emptyobject;
      piece.kind = KindLine;
      piece.x1 = ix, piece.y1 = iy, piece.x2 = B.x2, piece.y2 = B.y2;
      piece.diameter = B.diameter;
      piece.depth = B.depth;
      piece.attrnum = 0;
      if (appendObject(piece)) {
        freshObject(objnum - 1);
        drawObjectRecord(piece);
      }
    }
    repaintFull(*this);
    pushUndo();
    return BlockOutcome::Done;
  }
  if (B.kind == KindPoint) {
    repaintFull(*this);
    pushUndo();
    return BlockOutcome::Done;
  }
  if (!found) return BlockOutcome::Done;

  const uint8_t wasrouted = routedobj[b];
  const int32_t wasindex = routindex[b];
  bool split = false;
  if (B.kind == KindArc) split = drawobject.ArcsFromIntersection(ix, iy, 1);
  else if (B.kind == KindSpline) split = drawobject.SplinesFromIntersection(ix, iy, 1);
  else if (B.kind == KindRotatedSpline) split = drawobject.RotatedSplinesFromIntersection(ix, iy);
  if (split) {
    // The source has left the store and its two pieces stand at the end;
    // the links still have the source's entry at b.
    const int32_t oldcount = std::min(objnum - 1, MAXOBJECTS);
    if (wasrouted == 1) {
      compute.DeleteRoutObjectFromArray(wasindex, b, 1);
    } else {
      // An unrouted source leaves no rout element to delete, but its link entry must still be
      // closed up. With six objects and b = 2 the store now holds seven, oldcount is 6, and
      // entries 3 to 5 move to 2 to 4.
      for (int32_t i = b; i + 1 < oldcount; ++i) {
        routedobj[i] = routedobj[i + 1];
        routindex[i] = routindex[i + 1];
      }
    }
    // The two pieces start without routing. In the same example they are at 5 and 6, where stale
    // links of former objects could otherwise remain.
    for (int32_t i = std::max(objnum - 2, 0); i < objnum && i < MAXOBJECTS; ++i) {
      routedobj[i] = 0;
      routindex[i] = -1;
    }
    repaintFull(*this);
    pushUndo();
  }
  return BlockOutcome::EndClick;
}
