#pragma once
// The object store: fixed-capacity arrays allocated once at start, the side
// arrays parallel to the objects, and the undo snapshots. Counts (`objnum`,
// `tracecnt`) are members of the main form.
#include <cstdint>
#include <string>
#include <vector>

#include "app/cadobject.h"

constexpr int32_t MAXOBJECTS = 100000;
constexpr int32_t UNDOSLOTS = 10;

extern CadObject* objects;
extern CadObject* objectssaved;
extern CadObject* objectsscratch;
extern CadObject* objectstemp;
extern CadObject* routs;
extern CadObject* routssaved;
extern CadObject* routsscratch;
extern CadObject* undoobjects[UNDOSLOTS + 1];  // slots 1 to 10
extern CadObject* undorouts[UNDOSLOTS + 1];

extern uint8_t* selectedobj;
extern uint8_t* revolutionobj;
extern uint8_t* copyselobj;
extern uint8_t* lastopobj;
extern uint8_t* redonewobj;
extern uint8_t* routedobj;
extern int32_t* routindex;
extern uint8_t* offsetdoneobj;
extern uint8_t* todrawscreen;
extern uint8_t* todrawprinter;
extern uint8_t* undorouted[UNDOSLOTS + 1];
extern int32_t* undoroutindex[UNDOSLOTS + 1];
extern uint8_t* undolastop[UNDOSLOTS + 1];

// Allocates every array once (idempotent). Runs before the first form.
void allocateObjectStore();
// True once after an allocateObjectStore that made every array, which then
// reads as reset throughout: the start need not reset it (a reset would
// write the pages it compares, and hand back pages nobody took).
bool takeFreshStore();
// Hands the arrays back (the exit clean-up).
void releaseObjectStore();

// The arrays cost memory and time only for the entries in use: an entry
// never written already holds its initial value (the empty record, 0, or -1
// for a rout link) without anyone writing it, so the resets and copies of
// record arrays stop at the records in use (for `objects` and `routs` the
// count plus the pending records past it, for the marks and links of
// objects the last entry set) instead of the capacity. Code reads and writes
// the arrays directly as before.

// Every record of the array becomes the template record.
void resetRecords(CadObject* a);
// `dst` becomes a copy of all of `src`.
void copyRecords(CadObject* dst, const CadObject* src);
// Entries from `from` to the capacity get their initial value again.
void clearEntries(CadObject* a, int32_t from = 0);
void clearEntries(uint8_t* a, int32_t from = 0);
void clearEntries(int32_t* a, int32_t from = 0);
// `dst` becomes a copy of all of `src` (side arrays and their snapshots).
void copyEntries(uint8_t* dst, const uint8_t* src);
void copyEntries(int32_t* dst, const int32_t* src);
// How many leading entries may differ from the initial value; every entry
// from there on holds it.
int32_t entriesInUse(const void* a);

// The one way to append: at capacity it tells the user (unless quiet) and
// returns false, leaving the store unchanged.
bool appendObject(const CadObject& rec, bool quiet = false);
bool appendRout(const CadObject& rec, bool quiet = false);
// True when `count` more records fit behind `used`; otherwise tells the user.
bool roomFor(int32_t used, int32_t count, const char* what, bool quiet = false);
// The message shown at capacity.
std::string capacityMessage(const char* what);
// The text with the capacity (100000) in place of every "%1".
std::string withCapacityText(const char* text);

// The workspace differs from its last saved copy: the counts, every used
// record field by field, and the rout links.
bool workspaceModified();
// Takes the saved copies the modified test compares against.
void takeSavedCopies();
// Empties the objects, the routs, their links and every undo slot, and
// takes the emptied store as the saved state.
void resetWorkspaceArrays();
// The same, and nothing selected, copied, last operated on, pending or
// offset, every object to be drawn: the store as the form starts with it.
void resetStoreAndMarks();
// The same but for the objects, the routs and their links, which stay as
// they are: the undo slots and the saved state are those of an empty store.
void resetUndoAndSavedArrays();
// Every undo slot becomes the present workspace, so that Undo cannot go
// back past a drawing just opened.
void fillUndoRingWithWorkspace();
// Both of the above for a drawing just opened or imported, in one go.
void takeSavedCopiesAndFillUndoRing();

// The drawing as it stands: its objects, its rout elements, their links and
// counts, kept aside while the store holds something else, and put back
// whole. The undo slots and the saved copies are not part of it.
struct KeptDrawing {
  std::vector<CadObject> objects, routs;
  std::vector<uint8_t> routed;
  std::vector<int32_t> index;
  int32_t objnum = 0, tracecnt = 0;
};
KeptDrawing keepDrawing();
void putDrawingBack(const KeptDrawing& kept);
// No objects, no rout elements, no links; the undo slots and the saved
// copies stay as they are.
void emptyDrawing();
