// Any bytes as an animated PNG: detection and decoding answer, never read past the data,
// and give one delay per frame, each frame of the canvas's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "graphics/APNGCodec.h"
#include "graphics/MyPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  APNGCodec::IsAPNGData(bytes);
  std::vector<int64_t> delays;
  int64_t loops = 0;
  auto frames = APNGCodec::DecodeAPNG(bytes, delays, loops);
  if (frames.size() != delays.size()) std::abort();
  for (const auto& f : frames)
    if (!f || f->Width != frames[0]->Width || f->Height != frames[0]->Height) std::abort();
  return 0;
}
