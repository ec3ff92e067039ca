/*
 * Passes the project commands' requests on to the main form and the shared display and geometry
 * objects, keeping no state here.
 */
#include "project/neighbours.h"

#include "app/calltrace.h"
#include "app/form.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"

void projectCancelRunningCommand() {
  TRACE("projectfile::projectCancelRunningCommand");
  Form_Quorvik->EscKeyPressfunc(27);
}

void projectRepaintFull() {
  TRACE("projectfile::projectRepaintFull");
  TForm_Quorvik* f = Form_Quorvik;
  // The flag is up only around the update and ends at 0, whatever it held before.
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
}

bool projectIntegrityDamaged() {
  TRACE("projectfile::projectIntegrityDamaged");
  return compute.integritycheck();
}

bool projectUnitIsInch() {
  TRACE("projectfile::projectUnitIsInch");
  // Any nonzero value counts as inch.
  return conv.imperial != 0;
}

void projectDrawGrid() {
  TRACE("projectfile::projectDrawGrid");
  drawobject.Grid(Form_Quorvik->gridstep, Form_Quorvik->gridon);
}
