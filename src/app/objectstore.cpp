#include "app/objectstore.h"

#include <algorithm>

#include "app/form.h"
#include "app/store_memory.h"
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

namespace {
// Set when the last allocateObjectStore made every array: see takeFreshStore.
bool freshstore = false;
}  // namespace

namespace {
using storememory::Follows;
using storememory::Initial;

CadObject* records(Follows follows = Follows::Nothing) {
  return static_cast<CadObject*>(
      storememory::allocate(sizeof(CadObject), MAXOBJECTS, Initial::Record, follows));
}
uint8_t* flags(Follows follows = Follows::Nothing) {
  return static_cast<uint8_t*>(storememory::allocate(1, MAXOBJECTS, Initial::Zero, follows));
}
int32_t* links(Follows follows = Follows::Nothing) {
  return static_cast<int32_t*>(storememory::allocate(sizeof(int32_t), MAXOBJECTS, Initial::MinusOne, follows));
}
template <class T>
void allocateOnce(T*& array, T* (*make)(Follows), Follows follows = Follows::Nothing) {
  if (!array) array = make(follows);
}
template <class T>
void releaseArray(T*& array) {
  storememory::release(array);
  array = nullptr;
}
}  // namespace

void allocateObjectStore() {
  // The marks are never handed back: without them nothing was made yet.
  freshstore = selectedobj == nullptr;
  // The arrays in their fixed order; nothing is ever allocated per object.
  // The memory behind them is reserved here but used only as the drawing
  // grows: a fresh array already reads as reset.
  allocateOnce(objects, records, Follows::Objects);
  allocateOnce(objectssaved, records);
  allocateOnce(objectsscratch, records);
  // Routing copies the drawing into it directly.
  allocateOnce(objectstemp, records, Follows::Objects);
  allocateOnce(routs, records, Follows::Routs);
  allocateOnce(routssaved, records);
  allocateOnce(routsscratch, records);
  for (int s = 1; s <= UNDOSLOTS; ++s) allocateOnce(undoobjects[s], records);
  for (int s = 1; s <= UNDOSLOTS; ++s) allocateOnce(undorouts[s], records);
  // The marks and links of objects a command dropped again may stay past
  // the count: these arrays are copied and reset up to their last entry set.
  allocateOnce(selectedobj, flags, Follows::Anywhere);
  allocateOnce(revolutionobj, flags, Follows::Anywhere);
  allocateOnce(copyselobj, flags, Follows::Anywhere);
  allocateOnce(lastopobj, flags, Follows::Anywhere);
  allocateOnce(redonewobj, flags, Follows::Anywhere);
  allocateOnce(routedobj, flags, Follows::Anywhere);
  allocateOnce(routindex, links, Follows::Anywhere);
  allocateOnce(offsetdoneobj, flags, Follows::Anywhere);
  if (!todrawscreen) {
    todrawscreen = new uint8_t[MAXOBJECTS];
    std::fill_n(todrawscreen, MAXOBJECTS, 1);
  }
  if (!todrawprinter) {
    todrawprinter = new uint8_t[MAXOBJECTS];
    std::fill_n(todrawprinter, MAXOBJECTS, 1);
  }
  for (int s = 1; s <= UNDOSLOTS; ++s) {
    allocateOnce(undorouted[s], flags);
    allocateOnce(undoroutindex[s], links);
    allocateOnce(undolastop[s], flags);
  }
  allocateOnce(routedobjsaved, flags);
  allocateOnce(routindexsaved, links);
}

bool takeFreshStore() {
  const bool fresh = freshstore;
  freshstore = false;
  return fresh;
}

void releaseObjectStore() {
  // The order matters only to the trace of the exit; the scratch arrays go
  // with the process.
  releaseArray(objects);
  releaseArray(objectssaved);
  releaseArray(routs);
  releaseArray(routssaved);
  for (int s = 1; s <= UNDOSLOTS; ++s) releaseArray(undoobjects[s]);
  for (int s = 1; s <= UNDOSLOTS; ++s) releaseArray(undorouts[s]);
}

void resetRecords(CadObject* a) { clearEntries(a, 0); }
void copyRecords(CadObject* dst, const CadObject* src) {
  storememory::copy(dst, src, sizeof(CadObject), MAXOBJECTS);
}

void clearEntries(CadObject* a, int32_t from) {
  from = std::clamp(from, 0, MAXOBJECTS);
  if (storememory::extent(a) == INT32_MAX) std::fill(a + from, a + MAXOBJECTS, emptyobject);
  else storememory::clearFrom(a, from);
}
void clearEntries(uint8_t* a, int32_t from) {
  from = std::clamp(from, 0, MAXOBJECTS);
  if (storememory::extent(a) == INT32_MAX) std::fill(a + from, a + MAXOBJECTS, uint8_t{0});
  else storememory::clearFrom(a, from);
}
void clearEntries(int32_t* a, int32_t from) {
  from = std::clamp(from, 0, MAXOBJECTS);
  if (storememory::extent(a) == INT32_MAX) std::fill(a + from, a + MAXOBJECTS, -1);
  else storememory::clearFrom(a, from);
}
void copyEntries(uint8_t* dst, const uint8_t* src) { storememory::copy(dst, src, 1, MAXOBJECTS); }
void copyEntries(int32_t* dst, const int32_t* src) { storememory::copy(dst, src, sizeof(int32_t), MAXOBJECTS); }

int32_t entriesInUse(const void* a) { return std::min(storememory::extent(a), MAXOBJECTS); }

std::string capacityMessage(const char* what) {
  return std::string("The drawing cannot hold more ") + what + ": 100000 is the most. Nothing more was added.";
}

std::string withCapacityText(const char* text) {
  std::string s = text;
  const std::string most = std::to_string(MAXOBJECTS);
  for (size_t p; (p = s.find("%1")) != std::string::npos;) s.replace(p, 2, most);
  return s;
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
  copyEntries(routedobjsaved, routedobj);
  copyEntries(routindexsaved, routindex);
  savedobjnum = Form_Quorvik->objnum;
  savedtracecnt = Form_Quorvik->tracecnt;
}

namespace {
// `slots` 1 to 10 (and `saved`, when given) become copies of `src` that
// share one snapshot until each is written: a large drawing just opened
// costs its memory once, not eleven times over.
template <class T>
void shareIntoRing(T* const (&slots)[UNDOSLOTS + 1], T* saved, const T* src) {
  void* dsts[UNDOSLOTS + 1];
  int n = 0;
  if (saved) dsts[n++] = saved;
  for (int s = 1; s <= UNDOSLOTS; ++s) dsts[n++] = slots[s];
  storememory::copyShared(dsts, n, src, sizeof(T), MAXOBJECTS);
}

void setRingCounts() {
  std::fill(std::begin(Form_Quorvik->undoobjnum), std::end(Form_Quorvik->undoobjnum), Form_Quorvik->objnum);
  std::fill(std::begin(Form_Quorvik->undotracecnt), std::end(Form_Quorvik->undotracecnt), Form_Quorvik->tracecnt);
}
}  // namespace

void fillUndoRingWithWorkspace() {
  shareIntoRing<CadObject>(undoobjects, nullptr, objects);
  shareIntoRing<CadObject>(undorouts, nullptr, routs);
  shareIntoRing<uint8_t>(undorouted, nullptr, routedobj);
  shareIntoRing<int32_t>(undoroutindex, nullptr, routindex);
  setRingCounts();
}

void takeSavedCopiesAndFillUndoRing() {
  shareIntoRing<CadObject>(undoobjects, objectssaved, objects);
  shareIntoRing<CadObject>(undorouts, routssaved, routs);
  shareIntoRing<uint8_t>(undorouted, routedobjsaved, routedobj);
  shareIntoRing<int32_t>(undoroutindex, routindexsaved, routindex);
  savedobjnum = Form_Quorvik->objnum;
  savedtracecnt = Form_Quorvik->tracecnt;
  setRingCounts();
}

void resetWorkspaceArrays() {
  resetRecords(objects);
  clearEntries(routedobj);
  resetRecords(routs);
  clearEntries(routindex);
  resetUndoAndSavedArrays();
}

void resetStoreAndMarks() {
  resetRecords(objectstemp);
  resetWorkspaceArrays();
  clearEntries(selectedobj);
  clearEntries(copyselobj);
  clearEntries(lastopobj);
  clearEntries(redonewobj);
  clearEntries(offsetdoneobj);
  std::fill_n(todrawscreen, MAXOBJECTS, 1);
  std::fill_n(todrawprinter, MAXOBJECTS, 1);
}

void resetUndoAndSavedArrays() {
  for (int s = 1; s <= UNDOSLOTS; ++s) resetRecords(undoobjects[s]);
  for (int s = 1; s <= UNDOSLOTS; ++s) clearEntries(undorouted[s]);
  for (int s = 1; s <= UNDOSLOTS; ++s) resetRecords(undorouts[s]);
  for (int s = 1; s <= UNDOSLOTS; ++s) clearEntries(undoroutindex[s]);
  for (int s = 1; s <= UNDOSLOTS; ++s) clearEntries(undolastop[s]);
  // An empty store is the saved state: nothing to ask about. The saved
  // arrays are emptied as their sources were, which leaves them equal
  // without reading every entry of both (the marks and links count as in
  // use throughout, so a copy of them would).
  resetRecords(objectssaved);
  resetRecords(routssaved);
  clearEntries(routedobjsaved);
  clearEntries(routindexsaved);
  savedobjnum = Form_Quorvik->objnum;
  savedtracecnt = Form_Quorvik->tracecnt;
}

KeptDrawing keepDrawing() {
  KeptDrawing k;
  k.objects.assign(objects, objects + entriesInUse(objects));
  k.routs.assign(routs, routs + entriesInUse(routs));
  k.routed.assign(routedobj, routedobj + entriesInUse(routedobj));
  k.index.assign(routindex, routindex + entriesInUse(routindex));
  k.objnum = Form_Quorvik->objnum;
  k.tracecnt = Form_Quorvik->tracecnt;
  return k;
}

void putDrawingBack(const KeptDrawing& k) {
  // The counts first: they bound the records written directly below.
  Form_Quorvik->objnum = k.objnum;
  Form_Quorvik->tracecnt = k.tracecnt;
  // Past what was kept every entry holds its initial value again.
  clearEntries(objects, static_cast<int32_t>(k.objects.size()));
  clearEntries(routs, static_cast<int32_t>(k.routs.size()));
  clearEntries(routedobj, static_cast<int32_t>(k.routed.size()));
  clearEntries(routindex, static_cast<int32_t>(k.index.size()));
  std::copy(k.objects.begin(), k.objects.end(), objects);
  std::copy(k.routs.begin(), k.routs.end(), routs);
  std::copy(k.routed.begin(), k.routed.end(), routedobj);
  std::copy(k.index.begin(), k.index.end(), routindex);
}

void emptyDrawing() {
  resetRecords(objects);
  resetRecords(routs);
  clearEntries(routedobj);
  clearEntries(routindex);
  Form_Quorvik->objnum = 0;
  Form_Quorvik->tracecnt = 0;
}
