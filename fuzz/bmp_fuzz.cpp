// A picture loaded through File > Load Background .BMP from a file named
// *.bmp, placed, repainted and cleared again.
#include <cstdint>
#include <cstdlib>

#include "harness.h"
#include "platform/graphics.h"

namespace {
// The most pixels an input may declare and still be decoded here. Our code
// takes the same branches for every size up to the reader's limit: read the
// size, decode, convert, place, draw clipped, clear. Beyond a small picture
// only the decoder's work grows (Qt's, not ours), and a few dozen bytes can
// declare millions of pixels. Sizes above the reader's limit are still run,
// to reach its refusal.
constexpr unsigned long long MAXDECODED = 1ULL << 20;

int32_t little(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return bytes == 2 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

// The pixels a Windows or OS/2 bitmap header declares; 0 when there is no
// such header.
unsigned long long declaredPixels(const uint8_t* data, size_t size) {
  if (size < 26 || data[0] != 'B' || data[1] != 'M') return 0;
  const int32_t header = little(data + 14, 4);
  long long w = 0, h = 0;
  if (header == 12) {
    w = little(data + 18, 2);
    h = little(data + 20, 2);
  } else if (header >= 40) {
    w = little(data + 18, 4);
    h = little(data + 22, 4);
  }
  return static_cast<unsigned long long>(std::llabs(w)) * static_cast<unsigned long long>(std::llabs(h));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const unsigned long long pixels = declaredPixels(data, size);
  // Kept out of the corpus too, so that no mutation starts from it.
  if (pixels > MAXDECODED && pixels <= MAXPICTUREPIXELS) return -1;
  fuzzing::loadBackgroundPicture(data, size, "input.bmp");
  return 0;
}
