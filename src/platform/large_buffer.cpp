#include "platform/large_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace largebuffer {

namespace {
bool large(std::size_t bytes) { return bytes >= LARGE; }
std::size_t mapped(std::size_t bytes) { return (bytes + LARGE - 1) / LARGE * LARGE; }
}  // namespace

void* take(std::size_t bytes) {
  if (!large(bytes)) {
    void* p = std::calloc(1, bytes ? bytes : 1);
    if (!p) throw std::bad_alloc();
    return p;
  }
  // A mapping one huge page longer than needed, trimmed to the aligned part.
  const std::size_t len = mapped(bytes);
  void* raw = mmap(nullptr, len + LARGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto begin = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t start = (begin + LARGE - 1) / LARGE * LARGE;
  if (start > begin) munmap(raw, start - begin);
  const std::size_t tail = begin + len + LARGE - (start + len);
  if (tail > 0) munmap(reinterpret_cast<void*>(start + len), tail);
  void* p = reinterpret_cast<void*>(start);
#ifdef MADV_HUGEPAGE
  madvise(p, len, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  // The pages the buffer covers; where huge pages are granted each of them
  // is one whole, the rest of the mapping stays untouched until written.
  const long page = sysconf(_SC_PAGESIZE);
  const std::size_t step = page > 0 ? static_cast<std::size_t>(page) : 4096;
  madvise(p, (bytes + step - 1) / step * step, MADV_POPULATE_WRITE);
#endif
  return p;
}

void give(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (!large(bytes)) std::free(p);
  else munmap(p, mapped(bytes));
}

}  // namespace largebuffer
