#pragma once
// Memory for the store's fixed arrays that costs nothing until it is used.
//
// Every array is reserved at its full capacity, but an entry that was never
// written since the array's last reset already reads as the array's initial
// value (the empty record, 0 or -1) without the program writing it: the pages
// are mapped copy-on-write from one shared, read-only image of a freshly reset
// array. A reset writes the entries that were in use back to their initial
// value (their pages stay, so the next drawing of that size needs no new
// memory) and hands every whole page past them back to the system, which
// then reads as the image again.
//
// Each array also has its extent: the number of leading entries that may
// differ from the initial value. Copies and resets stop there instead of at
// the capacity.
#include <cstddef>
#include <cstdint>

namespace storememory {

enum class Initial { Record, Zero, MinusOne };

// What bounds the entries in use. Nothing: only the copies and resets here
// write the array. Objects, Routs: code writes the array directly, below that
// count of the main form and in a command's pending records just past it.
// Anywhere: code may leave entries set past any count (the marks and links
// of objects a command dropped again), so the entries in use are found by
// comparing the array with its initial value from the end.
enum class Follows { Nothing, Objects, Routs, Anywhere };

// Reserves an array of `count` entries of `entrysize` bytes. Falls back to an
// ordinary allocation, filled with the initial value, when the system cannot
// map it lazily. Never returns null (throws std::bad_alloc instead).
void* allocate(std::size_t entrysize, int32_t count, Initial initial, Follows follows);
// Gives an array from `allocate` back; other pointers are ignored.
void release(void* array);

// The number of leading entries that may differ from the initial value; every
// entry from there on holds it. An array that `allocate` did not make counts
// as wholly in use.
int32_t extent(const void* array);
// Entries `from` to the capacity get the initial value again.
void clearFrom(void* array, int32_t from);
// `dst` becomes equal to `src` over all `count` entries, touching only the
// entries in use in either; arrays `allocate` did not make are copied whole.
void copy(void* dst, const void* src, std::size_t entrysize, int32_t count);
// Each of the `n` arrays of `dsts` becomes equal to `src`, as `copy` makes
// it, but all of them share one read-only snapshot of the entries in use:
// a page costs memory for an array only once that array writes it.
void copyShared(void* const* dsts, int n, const void* src, std::size_t entrysize, int32_t count);
// Takes the pages of entries `from` to `to` of an array from `allocate` in
// one call, ahead of writes that would otherwise take them one fault at a
// time; what the entries read does not change.
void prepareForAppends(void* array, int32_t from, int32_t to);
// True when the array is mapped lazily (false after a fall-back allocation).
bool isLazy(const void* array);

// The number of extra records past a count that commands keep as pending
// records (a line waiting for its second point, a break's two pieces).
constexpr int32_t PENDINGRECORDS = 2;

}  // namespace storememory
