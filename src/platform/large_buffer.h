#pragma once
// Buffers of megabytes (an image the size of a window, the calls of a large
// drawing's repaint) taken in whole huge pages where the system offers
// them: writing fresh memory costs a fault per page, and a 2 MB page is one
// fault where 4 kB pages take 512. Smaller buffers, and systems
// without huge pages, get ordinary memory.
#include <cstddef>
#include <new>

namespace largebuffer {

// The size of a huge page, from which on a buffer is taken in them.
constexpr std::size_t LARGE = std::size_t{2} << 20;

// At least `bytes` of zeroed memory with its pages taken now. Never null
// (throws std::bad_alloc instead).
void* take(std::size_t bytes);
// Gives back a buffer from `take` of the same size.
void give(void* p, std::size_t bytes) noexcept;

// For containers whose storage may grow to megabytes.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

}  // namespace largebuffer
