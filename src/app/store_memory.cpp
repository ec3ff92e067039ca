#include "app/store_memory.h"

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "app/cadobject.h"
#include "app/form.h"

namespace storememory {
namespace {

struct Array {
  char* base = nullptr;         // entry 0
  char* reservation = nullptr;  // the guard pages and the mapping between them
  std::size_t reservedbytes = 0;
  std::size_t entrysize = 0;
  int32_t count = 0;
  Initial initial = Initial::Zero;
  Follows follows = Follows::Nothing;
  int32_t extent = 0;
  bool lazy = false;
  // The leading pages mapped from a shared snapshot instead of the image.
  std::size_t sharedpages = 0;
  // The leading pages that may hold anything but the image: written, or
  // mapped from a snapshot. Only known for the arrays nothing but this file
  // writes (Follows::Nothing); past them such an array needs no hand-back.
  std::size_t writtenpages = 0;
  int imagefd = -1;
};

// A fixed table: arrays are made once, before any window, and the table
// must not depend on the order of static construction.
constexpr int MAXARRAYS = 128;
Array arrays[MAXARRAYS];
int arraycount = 0;

std::size_t pageSize() {
  static const std::size_t page = [] {
    const long p = sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<std::size_t>(p) : std::size_t{4096};
  }();
  return page;
}

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

Array* find(const void* p) {
  for (int i = 0; i < arraycount; ++i)
    if (arrays[i].base == p) return &arrays[i];
  return nullptr;
}

// The bytes of one entry in its initial state.
void initialEntry(Initial initial, std::size_t entrysize, unsigned char* out) {
  if (initial == Initial::Record && entrysize == sizeof(CadObject)) std::memcpy(out, &emptyobject, sizeof(CadObject));
  else std::memset(out, initial == Initial::MinusOne ? 0xFF : 0, entrysize);
}

// A block of bytes of each initial value of the marks and links, to compare
// an array with.
constexpr std::size_t BLOCK = 4096;
const unsigned char* initialBlock(unsigned char value) {
  static const struct Blocks {
    unsigned char zero[BLOCK], ones[BLOCK];
    Blocks() : zero{} { std::memset(ones, 0xFF, BLOCK); }
  } blocks;
  return value == 0xFF ? blocks.ones : blocks.zero;
}

// An entry that already holds the initial value is not written again: a
// page nothing wrote stays the shared image's, costing neither memory nor
// the copy a first write makes (a fresh store is reset at the start).
void fillInitial(const Array& a, int32_t from, int32_t to) {
  if (to <= from) return;
  if (a.initial == Initial::Record && a.entrysize == sizeof(CadObject)) {
    // Every field, the doubles by their bits (0.0 and -0.0 differ); the
    // padding after the last field is not compared.
    constexpr std::size_t fields = offsetof(CadObject, attrnum) + sizeof(int32_t);
    for (CadObject* o = reinterpret_cast<CadObject*>(a.base) + from; o < reinterpret_cast<CadObject*>(a.base) + to; ++o)
      if (std::memcmp(o, &emptyobject, fields) != 0) *o = emptyobject;
    return;
  }
  const unsigned char v = a.initial == Initial::MinusOne ? 0xFF : 0;
  unsigned char* p = reinterpret_cast<unsigned char*>(a.base) + static_cast<std::size_t>(from) * a.entrysize;
  unsigned char* const end = reinterpret_cast<unsigned char*>(a.base) + static_cast<std::size_t>(to) * a.entrysize;
  // A block at a time, never across a page: a page that holds the value
  // throughout is left alone.
  while (p < end) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
    const std::size_t n = std::min({static_cast<std::size_t>(end - p), BLOCK, roundUp(at + 1, pageSize()) - at});
    if (std::memcmp(p, initialBlock(v), n) != 0) std::memset(p, v, n);
    p += n;
  }
}

// The read-only image of a freshly reset array, laid out so that its entries
// end at the end of the image (the arrays end at a guard page). One image per
// kind of array; every array of that kind maps it copy-on-write.
struct Image {
  Initial initial;
  std::size_t entrysize;
  int32_t count;
  int fd;
};
Image images[4];
int imagecount = 0;

int imageFor(Initial initial, std::size_t entrysize, int32_t count) {
  for (int i = 0; i < imagecount; ++i)
    if (images[i].initial == initial && images[i].entrysize == entrysize && images[i].count == count) return images[i].fd;
  if (imagecount == 4) return -1;
  const std::size_t bytes = entrysize * static_cast<std::size_t>(count);
  const std::size_t mapped = roundUp(bytes, pageSize());
  const int fd = memfd_create("quorvik-store", MFD_CLOEXEC);
  if (fd < 0) return -1;
  if (ftruncate(fd, static_cast<off_t>(mapped)) != 0) {
    close(fd);
    return -1;
  }
  // One small block of entries written over and over, many times a call:
  // the image is made at every start. The head of the first page stays 0.
  constexpr int32_t BLOCK = 512;
  unsigned char block[sizeof(CadObject) * BLOCK];
  if (entrysize > sizeof(CadObject)) {
    close(fd);
    return -1;
  }
  for (int32_t i = 0; i < BLOCK; ++i) initialEntry(initial, entrysize, block + entrysize * i);
  const std::size_t blockbytes = entrysize * BLOCK;
  std::size_t done = 0;
  while (done < bytes) {
    iovec parts[256];
    int n = 0;
    std::size_t batch = 0;
    // Each part starts at an entry boundary, so the block reads right.
    for (; n < 256 && done + batch < bytes; ++n) {
      const std::size_t len = std::min(blockbytes, bytes - done - batch);
      parts[n] = {block, len};
      batch += len;
    }
    const ssize_t w = pwritev(fd, parts, n, static_cast<off_t>(mapped - bytes + done));
    if (w <= 0) {
      close(fd);
      return -1;
    }
    // A short write ends on any byte: the rest starts again at an entry.
    done += static_cast<std::size_t>(w) / entrysize * entrysize;
  }
  images[imagecount++] = {initial, entrysize, count, fd};
  return fd;
}

bool mapLazily(Array& a) {
  const std::size_t page = pageSize();
  const std::size_t bytes = a.entrysize * static_cast<std::size_t>(a.count);
  const std::size_t mapped = roundUp(bytes, page);
  const int fd = a.initial == Initial::Zero ? -1 : imageFor(a.initial, a.entrysize, a.count);
  if (a.initial != Initial::Zero && fd < 0) return false;
  // A guard page on either side: a stray index past either end faults
  // instead of writing into a neighbour.
  void* r = mmap(nullptr, mapped + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (r == MAP_FAILED) return false;
  char* inner = static_cast<char*>(r) + page;
  void* m = fd < 0 ? mmap(inner, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
                   : mmap(inner, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0);
  if (m == MAP_FAILED) {
    munmap(r, mapped + 2 * page);
    return false;
  }
  a.reservation = static_cast<char*>(r);
  a.reservedbytes = mapped + 2 * page;
  a.imagefd = fd;
  a.base = inner + (mapped - bytes);
  a.lazy = true;
  return true;
}

int32_t liveFloor(const Array& a) {
  if (a.follows == Follows::Nothing || a.follows == Follows::Anywhere || !Form_Quorvik) return 0;
  const int32_t n = a.follows == Follows::Objects ? Form_Quorvik->objnum : Form_Quorvik->tracecnt;
  const int32_t used = std::clamp(n, 0, a.count);
  return std::min(used, a.count - PENDINGRECORDS) + PENDINGRECORDS;
}

// The number of leading entries of an array of marks or links that differ
// from the initial value, found from the end: such arrays are written
// anywhere, so no count bounds them, but a drawing uses only their first
// entries and the rest is compared a block at a time.
int32_t entriesSet(const Array& a) {
  if (a.initial == Initial::Record) return a.count;
  const unsigned char* const initial = initialBlock(a.initial == Initial::MinusOne ? 0xFF : 0);
  const unsigned char* const base = reinterpret_cast<const unsigned char*>(a.base);
  std::size_t end = a.entrysize * static_cast<std::size_t>(a.count);
  while (end > 0) {
    std::size_t begin = end - std::min(end, BLOCK);
    if (std::memcmp(base + begin, initial, end - begin) == 0) {
      end = begin;
      continue;
    }
    // Halved down to a few bytes, the last of them set.
    while (end - begin > 16) {
      const std::size_t mid = begin + (end - begin) / 2;
      if (std::memcmp(base + mid, initial, end - mid) != 0) begin = mid;
      else end = mid;
    }
    while (base[end - 1] == initial[0]) --end;
    return static_cast<int32_t>((end + a.entrysize - 1) / a.entrysize);
  }
  return 0;
}

int32_t extentOf(Array& a) {
  a.extent = a.follows == Follows::Anywhere ? entriesSet(a) : std::max(a.extent, liveFloor(a));
  return a.extent;
}

char* entryAddress(const Array& a, int32_t i) { return a.base + static_cast<std::size_t>(i) * a.entrysize; }

char* firstPage(const Array& a) { return a.reservation + pageSize(); }

// Where the pages that may differ from the image end.
char* writtenEnd(const Array& a) {
  char* const end = entryAddress(a, a.count);
  if (a.follows != Follows::Nothing) return end;
  return std::min(end, firstPage(a) + a.writtenpages * pageSize());
}

void noteWritten(Array& a, const char* upto) {
  const std::size_t pages = (roundUp(reinterpret_cast<std::uintptr_t>(upto), pageSize()) -
                             reinterpret_cast<std::uintptr_t>(firstPage(a))) / pageSize();
  a.writtenpages = std::max(a.writtenpages, pages);
}

// The whole pages from `whole` to `end` read as the image again and cost no
// memory. Pages of a shared snapshot are mapped from the image anew (giving
// them back would only bring the snapshot back); the others are handed back.
bool giveBackPages(Array& a, char* whole, char* end) {
  const std::size_t page = pageSize();
  char* const sharedend = firstPage(a) + a.sharedpages * page;
  if (whole < sharedend) {
    const std::size_t offset = static_cast<std::size_t>(whole - firstPage(a));
    const std::size_t bytes = static_cast<std::size_t>(sharedend - whole);
    void* m = a.imagefd < 0
                  ? mmap(whole, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
                  : mmap(whole, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, a.imagefd,
                         static_cast<off_t>(offset));
    if (m == MAP_FAILED) return false;
    a.sharedpages = offset / page;
  }
  char* const rest = std::max(whole, sharedend);
  if (rest < end && madvise(rest, static_cast<std::size_t>(end - rest), MADV_DONTNEED) != 0) return false;
  if (end >= writtenEnd(a)) a.writtenpages = std::min(a.writtenpages, static_cast<std::size_t>(whole - firstPage(a)) / page);
  return true;
}

// The pages an emptied array may keep past the entries it still uses
// instead of handing them back: at most 64 KB per array.
constexpr std::size_t KEPTPAGES = 16;

char* pageAfter(const Array& a, int32_t i) {
  return reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(entryAddress(a, i)), pageSize()));
}

// Entries `from` on get the initial value up to the page boundary `whole`.
// An entry reaching past it gets only its bytes before it: the page behind
// is handed back and reads as the image, and writing it would first take it.
void fillInitialBefore(const Array& a, int32_t from, char* whole) {
  const int32_t before = static_cast<int32_t>(
      std::min<std::size_t>(static_cast<std::size_t>(whole - a.base) / a.entrysize, static_cast<std::size_t>(a.count)));
  fillInitial(a, from, before);
  if (before < from || before == a.count) return;
  char* const at = entryAddress(a, before);
  if (at >= whole) return;
  unsigned char entry[sizeof(CadObject)];
  if (a.entrysize > sizeof entry) return fillInitial(a, before, before + 1);
  initialEntry(a.initial, a.entrysize, entry);
  std::memcpy(at, entry, static_cast<std::size_t>(whole - at));
}

// `onlywritten`: an array only this file writes is emptied only as far as
// this file wrote it (the copies, which leave whatever lies past both
// extents alone too); a reset asked for from outside empties its whole
// capacity, whatever a stray write may have left there.
void clearArrayFrom(Array& a, int32_t from, bool onlywritten = false) {
  from = std::clamp(from, 0, a.count);
  if (!a.lazy) {
    fillInitial(a, from, a.count);
    a.extent = std::min(a.extent, from);
    return;
  }
  const int32_t used = std::max(from, extentOf(a));
  char* const end = entryAddress(a, a.count);
  if (a.follows == Follows::Anywhere) {
    // Past the entries in use every entry already reads as reset, and pages
    // nobody wrote are left alone. The few pages of a small drawing's marks
    // and links are written back and stay with the array: handing them back
    // makes the system flush every processor's address cache, and the next
    // drawing takes them again page by page. More than that go back (a
    // reset array would otherwise hold all of its pages for ever).
    if (used == from) return;
    char* const whole = pageAfter(a, from);
    char* const usedend = std::min(pageAfter(a, used), end);
    if (usedend <= whole || static_cast<std::size_t>(usedend - whole) <= KEPTPAGES * pageSize()) {
      fillInitial(a, from, used);
    } else {
      fillInitialBefore(a, from, std::min(whole, entryAddress(a, used)));
      if (!giveBackPages(a, whole, usedend)) fillInitial(a, from, used);
    }
    a.extent = from;
    return;
  }
  // The entries that were in use, and those sharing a page with the last of
  // them, are written back: their pages stay with the program, so the next
  // drawing of that size needs no new memory. Every whole page past them
  // goes back to the system and reads as the image again.
  char* whole = pageAfter(a, used);
  const bool pastused = whole < end;
  // Pages of a shared snapshot are not the program's own: writing them back
  // would copy each one first, mapping them from the image anew does not.
  if (pageAfter(a, from) < firstPage(a) + a.sharedpages * pageSize()) whole = std::min(whole, pageAfter(a, from));
  fillInitialBefore(a, from, std::min(whole, end));
  noteWritten(a, std::min(whole, end));
  // An array only this file writes holds the initial value past its
  // extent: a few pages it wrote past the entries in use (an earlier, larger
  // drawing) stay with it as they are. Handing back pages in use makes the
  // system flush every processor's address cache, which costs more than the
  // memory. Past the pages it wrote such an array reads as the image: a copy
  // hands back nothing there, and does not call the system for it.
  char* giveback = whole;
  char* const written = std::min(writtenEnd(a), end);
  if (a.follows == Follows::Nothing && pastused && whole == pageAfter(a, used)) {
    if (written > whole && static_cast<std::size_t>(written - whole) <= KEPTPAGES * pageSize()) giveback = written;
  }
  char* const givebackend = onlywritten && a.follows == Follows::Nothing ? written : end;
  if (giveback < givebackend && !giveBackPages(a, giveback, givebackend)) {
    fillInitial(a, from, a.count);
    noteWritten(a, end);
  }
  a.extent = std::min(a.extent, from);
}

// Takes the pages for entries `from` to `to` in one call before they are
// written: far cheaper than a fault per page.
void prepareForWriting(const Array& a, int32_t from, int32_t to) {
#ifdef MADV_POPULATE_WRITE
  if (!a.lazy || to <= from) return;
  const std::size_t page = pageSize();
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(entryAddress(a, from)) / page * page;
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(entryAddress(a, to));
  if (last - first >= 16 * page) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)a, (void)from, (void)to;
#endif
}

// `bytes` of `src` into `dst`, writing only the pages of `dst` that differ:
// a page still shared with a snapshot or the image costs no memory for an
// unchanged copy (saving a drawing just opened copies all of it).
void copyChangedPages(char* dst, const char* src, std::size_t bytes) {
  const std::size_t page = pageSize();
  std::size_t at = 0;
  while (at < bytes) {
    const std::size_t toboundary = page - reinterpret_cast<std::uintptr_t>(dst + at) % page;
    const std::size_t n = std::min(toboundary, bytes - at);
    if (std::memcmp(dst + at, src + at, n) != 0) std::memcpy(dst + at, src + at, n);
    at += n;
  }
}

// `d` becomes a copy of `s`, whose entries from `used` on hold the initial value.
void copyEntriesInUse(Array& d, const Array& s, int32_t used) {
  // Beyond both extents the two arrays already agree.
  const int32_t was = extentOf(d);
  prepareForWriting(d, was, used);
  copyChangedPages(d.base, s.base, d.entrysize * static_cast<std::size_t>(used));
  if (d.lazy) noteWritten(d, entryAddress(d, used));
  if (was > used) clearArrayFrom(d, used, true);
  d.extent = used;
}

}  // namespace

void* allocate(std::size_t entrysize, int32_t count, Initial initial, Follows follows) {
  if (arraycount == MAXARRAYS) throw std::bad_alloc();
  Array a;
  a.entrysize = entrysize;
  a.count = count;
  a.initial = initial;
  a.follows = follows;
  if (!mapLazily(a)) {
    // An ordinary allocation, filled once: slower to start, same contents.
    a.base = static_cast<char*>(::operator new(entrysize * static_cast<std::size_t>(count), std::align_val_t{16}));
    a.lazy = false;
    fillInitial(a, 0, count);
  }
  arrays[arraycount++] = a;
  return a.base;
}

void release(void* array) {
  Array* a = find(array);
  if (!a) return;
  if (a->lazy) munmap(a->reservation, a->reservedbytes);
  else ::operator delete(a->base, std::align_val_t{16});
  *a = arrays[--arraycount];
  arrays[arraycount] = Array{};
}

int32_t extent(const void* array) {
  Array* a = find(array);
  return a ? extentOf(*a) : INT32_MAX;
}

void clearFrom(void* array, int32_t from) {
  if (Array* a = find(array)) clearArrayFrom(*a, from);
}

void copy(void* dst, const void* src, std::size_t entrysize, int32_t count) {
  if (dst == src) return;
  Array* d = find(dst);
  Array* s = find(src);
  if (!d || !s || d->entrysize != entrysize || s->entrysize != entrysize || d->count != count ||
      s->count != count) {
    std::memmove(dst, src, entrysize * static_cast<std::size_t>(count));
    if (d) d->extent = d->count;
    if (d && d->lazy) noteWritten(*d, entryAddress(*d, d->count));
    return;
  }
  copyEntriesInUse(*d, *s, extentOf(*s));
}

void copyShared(void* const* dsts, int n, const void* src, std::size_t entrysize, int32_t count) {
  Array* s = find(src);
  bool shareable = s && s->lazy && s->entrysize == entrysize && s->count == count;
  for (int i = 0; i < n && shareable; ++i) {
    const Array* d = find(dsts[i]);
    shareable = d && d != s && d->lazy && d->entrysize == entrysize && d->count == count;
  }
  const std::size_t page = pageSize();
  const int32_t used = shareable ? extentOf(*s) : 0;
  const std::size_t pages =
      shareable ? (roundUp(reinterpret_cast<std::uintptr_t>(entryAddress(*s, used)), page) -
                   reinterpret_cast<std::uintptr_t>(firstPage(*s))) / page
                : 0;
  // A small drawing is copied: a snapshot pays off from a few pages on.
  const int fd = pages >= 16 ? memfd_create("quorvik-snapshot", MFD_CLOEXEC) : -1;
  bool written = fd >= 0 && ftruncate(fd, static_cast<off_t>(pages * page)) == 0;
  for (std::size_t done = 0; written && done < pages * page;) {
    const ssize_t w = pwrite(fd, firstPage(*s) + done, pages * page - done, static_cast<off_t>(done));
    if (w <= 0) written = false;
    else done += static_cast<std::size_t>(w);
  }
  for (int i = 0; i < n; ++i) {
    Array* d = written ? find(dsts[i]) : nullptr;
    const int32_t was = d ? extentOf(*d) : 0;
    if (!d || mmap(firstPage(*d), pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
      // The entries in use were found once for all of them.
      Array* c = shareable ? find(dsts[i]) : nullptr;
      if (c) copyEntriesInUse(*c, *s, used);
      else copy(dsts[i], src, entrysize, count);
      continue;
    }
    // Past the snapshot the entries read as the image again.
    char* const snapshotend = firstPage(*d) + pages * page;
    d->sharedpages = std::max(d->sharedpages, pages);
    noteWritten(*d, snapshotend);
    if ((entryAddress(*d, was) > snapshotend || d->sharedpages > pages) &&
        !giveBackPages(*d, snapshotend, entryAddress(*d, d->count))) {
      fillInitial(*d, used, d->count);
      noteWritten(*d, entryAddress(*d, d->count));
    }
    d->extent = used;
  }
  if (fd >= 0) close(fd);
}

void prepareForAppends(void* array, int32_t from, int32_t to) {
  if (const Array* a = find(array)) prepareForWriting(*a, std::clamp(from, 0, a->count), std::clamp(to, 0, a->count));
}

bool isLazy(const void* array) {
  const Array* a = find(array);
  return a && a->lazy;
}

}  // namespace storememory
