#include "app/store_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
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

void fillInitial(const Array& a, int32_t from, int32_t to) {
  if (to <= from) return;
  if (a.initial == Initial::Record && a.entrysize == sizeof(CadObject)) {
    std::fill(reinterpret_cast<CadObject*>(a.base) + from, reinterpret_cast<CadObject*>(a.base) + to, emptyobject);
    return;
  }
  std::memset(a.base + static_cast<std::size_t>(from) * a.entrysize, a.initial == Initial::MinusOne ? 0xFF : 0,
              static_cast<std::size_t>(to - from) * a.entrysize);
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
  // Written a block of entries at a time; the head of the first page stays 0.
  constexpr int32_t BLOCK = 4096;
  std::vector<unsigned char> block(entrysize * BLOCK);
  for (int32_t i = 0; i < BLOCK; ++i) initialEntry(initial, entrysize, block.data() + entrysize * i);
  for (int32_t at = 0; at < count; at += BLOCK) {
    const std::size_t n = entrysize * static_cast<std::size_t>(std::min(BLOCK, count - at));
    const off_t offset = static_cast<off_t>(mapped - bytes + entrysize * static_cast<std::size_t>(at));
    std::size_t done = 0;
    while (done < n) {
      const ssize_t w = pwrite(fd, block.data() + done, n - done, offset + static_cast<off_t>(done));
      if (w <= 0) {
        close(fd);
        return -1;
      }
      done += static_cast<std::size_t>(w);
    }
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

int32_t extentOf(Array& a) {
  a.extent = a.follows == Follows::Anywhere ? a.count : std::max(a.extent, liveFloor(a));
  return a.extent;
}

char* entryAddress(const Array& a, int32_t i) { return a.base + static_cast<std::size_t>(i) * a.entrysize; }

char* firstPage(const Array& a) { return a.reservation + pageSize(); }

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
  return rest >= end || madvise(rest, static_cast<std::size_t>(end - rest), MADV_DONTNEED) == 0;
}

void clearArrayFrom(Array& a, int32_t from) {
  from = std::clamp(from, 0, a.count);
  if (!a.lazy) {
    fillInitial(a, from, a.count);
    a.extent = std::min(a.extent, from);
    return;
  }
  // The entries that were in use, and those sharing a page with the last of
  // them, are written back: their pages stay with the program, so the next
  // drawing of that size needs no new memory. Every whole page past them
  // goes back to the system and reads as the image again, whatever a stray
  // write may have left there.
  // The marks and links (written anywhere) keep no pages: they are small,
  // and a reset array would otherwise hold all of its pages for ever.
  const int32_t used = a.follows == Follows::Anywhere ? from : std::max(from, extentOf(a));
  char* const whole = reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(entryAddress(a, used)), pageSize()));
  char* const end = entryAddress(a, a.count);
  const std::size_t wholeentry = (static_cast<std::size_t>(whole - a.base) + a.entrysize - 1) / a.entrysize;
  const int32_t written = static_cast<int32_t>(std::min<std::size_t>(wholeentry, static_cast<std::size_t>(a.count)));
  fillInitial(a, from, written);
  if (whole < end && !giveBackPages(a, whole, end)) fillInitial(a, written, a.count);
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
    return;
  }
  // Beyond both extents the two arrays already agree.
  const int32_t used = extentOf(*s);
  const int32_t was = extentOf(*d);
  prepareForWriting(*d, was, used);
  copyChangedPages(d->base, s->base, entrysize * static_cast<std::size_t>(used));
  if (was > used) clearArrayFrom(*d, used);
  d->extent = used;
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
      copy(dsts[i], src, entrysize, count);
      continue;
    }
    // Past the snapshot the entries read as the image again.
    char* const snapshotend = firstPage(*d) + pages * page;
    d->sharedpages = std::max(d->sharedpages, pages);
    if ((entryAddress(*d, was) > snapshotend || d->sharedpages > pages) &&
        !giveBackPages(*d, snapshotend, entryAddress(*d, d->count)))
      fillInitial(*d, used, d->count);
    d->extent = used;
  }
  if (fd >= 0) close(fd);
}

void prepareMemory(void* p, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const std::size_t page = pageSize();
  const std::uintptr_t first = roundUp(reinterpret_cast<std::uintptr_t>(p), page);
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(p) + bytes) / page * page;
  if (last > first && last - first >= 16 * page) {
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
  }
#else
  (void)p, (void)bytes;
#endif
}

bool isLazy(const void* array) {
  const Array* a = find(array);
  return a && a->lazy;
}

}  // namespace storememory
