#include "app/objectstore.h"

#include <algorithm>

#include "app/form.h"
#include "platform/ui.h"

CadObject* objects = nullptr;
CadObject* objectssaved = nullptr;
CadObject* objectsscratch = nullptr;
CadObject* objectstemp = nullptr;
CadObject* routs = nullptr;
CadObject* routssaved = nullptr;
CadObject* routsscratch = nullptr;
CadObject* undoobjects[UNDOSLOTS + 1] = {};
CadObject* undorouts[UNDOSLOTS + 1] = {};

uint8_t* selectedobj = nullptr;
uint8_t* revolutionobj = nullptr;
uint8_t* copyselobj = nullptr;
uint8_t* lastopobj = nullptr;
uint8_t* redonewobj = nullptr;
uint8_t* routedobj = nullptr;
int32_t* routindex = nullptr;
uint8_t* offsetdoneobj = nullptr;
uint8_t* todrawscreen = nullptr;
uint8_t* todrawprinter = nullptr;
uint8_t* undorouted[UNDOSLOTS + 1] = {};
int32_t* undoroutindex[UNDOSLOTS + 1] = {};
uint8_t* undolastop[UNDOSLOTS + 1] = {};

namespace {
// What the modified test compares against besides the two saved arrays.
int32_t savedobjnum = 0;
int32_t savedtracecnt = 0;
uint8_t* routedobjsaved = nullptr;
int32_t* routindexsaved = nullptr;
}  // namespace

void allocateObjectStore() {
  if (objects) return;
  // The arrays in their fixed order; nothing is ever allocated per object.
  objects = new CadObject[MAXOBJECTS];
  objectssaved = new CadObject[MAXOBJECTS];
  objectsscratch = new CadObject[MAXOBJECTS];
  objectstemp = new CadObject[MAXOBJECTS];
  routs = new CadObject[MAXOBJECTS];
  routssaved = new CadObject[MAXOBJECTS];
  routsscratch = new CadObject[MAXOBJECTS];
  for (int s = 1; s <= UNDOSLOTS; ++s) undoobjects[s] = new CadObject[MAXOBJECTS];
  for (int s = 1; s <= UNDOSLOTS; ++s) undorouts[s] = new CadObject[MAXOBJECTS];
  selectedobj = new uint8_t[MAXOBJECTS]();
  revolutionobj = new uint8_t[MAXOBJECTS]();
  copyselobj = new uint8_t[MAXOBJECTS]();
  lastopobj = new uint8_t[MAXOBJECTS]();
  redonewobj = new uint8_t[MAXOBJECTS]();
  routedobj = new uint8_t[MAXOBJECTS]();
  routindex = new int32_t[MAXOBJECTS];
  std::fill_n(routindex, MAXOBJECTS, -1);
  offsetdoneobj = new uint8_t[MAXOBJECTS]();
  todrawscreen = new uint8_t[MAXOBJECTS];
  std::fill_n(todrawscreen, MAXOBJECTS, 1);
  todrawprinter = new uint8_t[MAXOBJECTS];
  std::fill_n(todrawprinter, MAXOBJECTS, 1);
  for (int s = 1; s <= UNDOSLOTS; ++s) {
    undorouted[s] = new uint8_t[MAXOBJECTS]();
    undoroutindex[s] = new int32_t[MAXOBJECTS];
    std::fill_n(undoroutindex[s], MAXOBJECTS, -1);
    undolastop[s] = new uint8_t[MAXOBJECTS]();
  }
  routedobjsaved = new uint8_t[MAXOBJECTS]();
  routindexsaved = new int32_t[MAXOBJECTS];
  std::fill_n(routindexsaved, MAXOBJECTS, -1);
  for (CadObject* a : {objects, objectssaved, objectsscratch, objectstemp, routs, routssaved, routsscratch})
    resetRecords(a);
  for (int s = 1; s <= UNDOSLOTS; ++s) {
    resetRecords(undoobjects[s]);
    resetRecords(undorouts[s]);
  }
}

void releaseObjectStore() {
  // The order matters only to the trace of the exit; the scratch arrays go
  // with the process.
  delete[] objects;
  delete[] objectssaved;
  delete[] routs;
  delete[] routssaved;
  objects = objectssaved = routs = routssaved = nullptr;
  for (int s = 1; s <= UNDOSLOTS; ++s) {
    delete[] undoobjects[s];
    undoobjects[s] = nullptr;
  }
  for (int s = 1; s <= UNDOSLOTS; ++s) {
    delete[] undorouts[s];
    undorouts[s] = nullptr;
  }
}

void resetRecords(CadObject* a) { std::fill_n(a, MAXOBJECTS, emptyobject); }
void copyRecords(CadObject* dst, const CadObject* src) { std::copy_n(src, MAXOBJECTS, dst); }

std::string capacityMessage(const char* what) {
  return std::string("The drawing cannot hold more ") + what + ": 100000 is the most. Nothing more was added.";
}

bool roomFor(int32_t used, int32_t count, const char* what, bool quiet) {
  if (count >= 0 && used >= 0 && used <= MAXOBJECTS - count) return true;
  if (!quiet) ui().MessageBox(capacityMessage(what), "      Warning !", MB_OK);
  return false;
}

bool appendObject(const CadObject& rec, bool quiet) {
  if (!roomFor(Form_Quorvik->objnum, 1, "objects", quiet)) return false;
  objects[Form_Quorvik->objnum++] = rec;
  return true;
}

bool appendRout(const CadObject& rec, bool quiet) {
  if (!roomFor(Form_Quorvik->tracecnt, 1, "rout elements", quiet)) return false;
  routs[Form_Quorvik->tracecnt++] = rec;
  return true;
}

bool workspaceModified() {
  const int32_t n = Form_Quorvik->objnum, t = Form_Quorvik->tracecnt;
  if (n != savedobjnum || t != savedtracecnt) return true;
  for (int32_t i = 0; i < n; ++i) {
    if (!sameRecord(objects[i], objectssaved[i])) return true;
    if (routedobj[i] != routedobjsaved[i] || routindex[i] != routindexsaved[i]) return true;
  }
  for (int32_t i = 0; i < t; ++i)
    if (!sameRecord(routs[i], routssaved[i])) return true;
  return false;
}

void takeSavedCopies() {
  copyRecords(objectssaved, objects);
  copyRecords(routssaved, routs);
  std::copy_n(routedobj, MAXOBJECTS, routedobjsaved);
  std::copy_n(routindex, MAXOBJECTS, routindexsaved);
  savedobjnum = Form_Quorvik->objnum;
  savedtracecnt = Form_Quorvik->tracecnt;
}

void fillUndoRingWithWorkspace() {
  for (int s = 1; s <= UNDOSLOTS; ++s) {
    copyRecords(undoobjects[s], objects);
    copyRecords(undorouts[s], routs);
    std::copy_n(routedobj, MAXOBJECTS, undorouted[s]);
    std::copy_n(routindex, MAXOBJECTS, undoroutindex[s]);
  }
  std::fill(std::begin(Form_Quorvik->undoobjnum), std::end(Form_Quorvik->undoobjnum), Form_Quorvik->objnum);
  std::fill(std::begin(Form_Quorvik->undotracecnt), std::end(Form_Quorvik->undotracecnt), Form_Quorvik->tracecnt);
}

void resetWorkspaceArrays() {
  resetRecords(objects);
  for (int s = 1; s <= UNDOSLOTS; ++s) resetRecords(undoobjects[s]);
  std::fill_n(routedobj, MAXOBJECTS, 0);
  resetRecords(routs);
  for (int s = 1; s <= UNDOSLOTS; ++s) std::fill_n(undorouted[s], MAXOBJECTS, 0);
  for (int s = 1; s <= UNDOSLOTS; ++s) resetRecords(undorouts[s]);
  std::fill_n(routindex, MAXOBJECTS, -1);
  for (int s = 1; s <= UNDOSLOTS; ++s) std::fill_n(undoroutindex[s], MAXOBJECTS, -1);
  for (int s = 1; s <= UNDOSLOTS; ++s) std::fill_n(undolastop[s], MAXOBJECTS, 0);
  // The emptied store is the saved state: nothing to ask about.
  takeSavedCopies();
}
