// Encoding still and animated WebP pictures with libwebp and libwebpmux's animation encoder.
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <memory>

#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"

namespace fw::WebP {
namespace {
// The picture's straight 0xAARRGGBB words are B, G, R, A in memory on this machine.
void import(Picture& source, WebPPicture& pic) {
  pic.width = int(source.Width());
  pic.height = int(source.Height());
  pic.use_argb = 1;
  const auto* words = reinterpret_cast<const uint8_t*>(source.Pixels());
  if (!WebPPictureImportBGRA(&pic, words, int(source.Width() * 4)))
    throw UnsupportedFormatException("WebP: the picture could not be imported");
}

WebPConfig config(float quality, bool lossless) {
  WebPConfig c;
  if (!WebPConfigInit(&c)) throw UnsupportedFormatException("WebP: libwebp version mismatch");
  c.quality = std::clamp(quality, 0.0f, 100.0f);
  c.lossless = lossless ? 1 : 0;
  return c;
}
}  // namespace

std::string Encode(Picture& picture, float quality, bool lossless) {
  WebPConfig c = config(quality, lossless);
  WebPPicture pic;
  if (!WebPPictureInit(&pic)) throw UnsupportedFormatException("WebP: libwebp version mismatch");
  std::unique_ptr<WebPPicture, void (*)(WebPPicture*)> hold(&pic, WebPPictureFree);
  import(picture, pic);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  std::unique_ptr<WebPMemoryWriter, void (*)(WebPMemoryWriter*)> out(&writer, WebPMemoryWriterClear);
  pic.writer = WebPMemoryWrite;
  pic.custom_ptr = &writer;
  if (!WebPEncode(&c, &pic)) throw UnsupportedFormatException("WebP: encoding failed");
  return std::string(reinterpret_cast<const char*>(writer.mem), writer.size);
}

std::string EncodeAnimated(const std::vector<std::shared_ptr<Picture>>& frames, const std::vector<int64_t>& delaysMs,
                           float quality, int64_t loopCount) {
  if (frames.empty() || !frames[0]) throw InvalidArgumentException("WebP: no frames");
  const int w = int(frames[0]->Width()), h = int(frames[0]->Height());
  WebPAnimEncoderOptions opts;
  if (!WebPAnimEncoderOptionsInit(&opts)) throw UnsupportedFormatException("WebP: libwebpmux version mismatch");
  opts.anim_params.loop_count = int(loopCount);
  std::unique_ptr<WebPAnimEncoder, void (*)(WebPAnimEncoder*)> enc(WebPAnimEncoderNew(w, h, &opts),
                                                                   WebPAnimEncoderDelete);
  if (!enc) throw UnsupportedFormatException("WebP: the animation encoder could not start");
  WebPConfig c = config(quality, false);
  int timestamp = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (!frames[i] || frames[i]->Width() != w || frames[i]->Height() != h)
      throw InvalidArgumentException("WebP: frames differ in size");
    WebPPicture pic;
    WebPPictureInit(&pic);
    std::unique_ptr<WebPPicture, void (*)(WebPPicture*)> hold(&pic, WebPPictureFree);
    import(*frames[i], pic);
    if (!WebPAnimEncoderAdd(enc.get(), &pic, timestamp, &c))
      throw UnsupportedFormatException(std::string("WebP: ") + WebPAnimEncoderGetError(enc.get()));
    timestamp += int(i < delaysMs.size() ? delaysMs[i] : 100);
  }
  if (!WebPAnimEncoderAdd(enc.get(), nullptr, timestamp, nullptr))
    throw UnsupportedFormatException(std::string("WebP: ") + WebPAnimEncoderGetError(enc.get()));
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(enc.get(), &data)) throw UnsupportedFormatException("WebP: assembling failed");
  std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
  WebPDataClear(&data);
  return bytes;
}

}  // namespace fw::WebP
