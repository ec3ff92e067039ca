// A picture loaded through File > Load Background .BMP from a file named
// *.jpg, placed, repainted and cleared again.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "harness.h"
#include "platform/graphics.h"

namespace {
// The most pixels an input may declare and still be decoded here. Our code
// takes the same branches for every size from the large-picture buffer's
// threshold (2 MB of pixels, 512K) up to the reader's limit: allocate the
// picture, decode row by row into it, place, draw clipped, clear. Above that
// threshold only libjpeg's work grows, and a few hundred bytes can declare
// 98 M pixels that take it seconds. Sizes above the reader's limit are still
// run, to reach its refusal.
constexpr unsigned long long MAXDECODED = 1ULL << 20;

struct HeaderError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
void headerErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<HeaderError*>(cinfo->err)->jump, 1); }

// The pixels the input's frame header declares, as libjpeg reads it; 0 when
// libjpeg reads no header (the reader refuses such a file at once).
unsigned long long declaredPixels(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  jpeg_decompress_struct cinfo;
  HeaderError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = headerErrorExit;
  err.mgr.output_message = [](j_common_ptr) {};
  volatile unsigned long long pixels = 0;
  if (setjmp(err.jump) == 0) {
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK)
      pixels = static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height;
  }
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const unsigned long long pixels = declaredPixels(data, size);
  // Kept out of the corpus too, so that no mutation starts from it.
  if (pixels > MAXDECODED && pixels <= MAXPICTUREPIXELS) return -1;
  fuzzing::loadBackgroundPicture(data, size, "input.jpg");
  return 0;
}
