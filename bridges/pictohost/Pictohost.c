/* The WebP bridge: libwebp, libwebpdemux and libwebpmux reached through one library
   opened at run time, plus a small animation encoder over WebPAnimEncoder that takes
   whole BGRA canvases. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#define PICTOHOST_EXPORT __attribute__((visibility("default")))

typedef struct {
  WebPAnimEncoder* enc;
  WebPConfig config;
  int width, height;
  int timestamp;
  WebPData out;
  int finished;
} PictohostAnimEnc;

/* The struct is zeroed on allocation, so the first frame starts at timestamp 0 and the getters
   give NULL and 0 until finishing succeeds. The caller owns the returned handle and releases it
   with Pictohost_AnimEncDelete. */
PICTOHOST_EXPORT void* Pictohost_AnimEncNew(int32_t width, int32_t height, int32_t loopCount, int32_t quality) {
  if (width < 1 || height < 1) return NULL;
  PictohostAnimEnc* e = calloc(1, sizeof *e);
  if (!e) return NULL;
  WebPAnimEncoderOptions opts;
  if (!WebPAnimEncoderOptionsInit(&opts) || !WebPConfigInit(&e->config)) {
    free(e);
    return NULL;
  }
  opts.anim_params.loop_count = loopCount;
  /* Quality is clamped to libwebp's range of 0 to 100: -5 becomes 0 and 250 becomes 100. */
  e->config.quality = quality < 0 ? 0.f : quality > 100 ? 100.f : (float)quality;
  e->enc = WebPAnimEncoderNew(width, height, &opts);
  if (!e->enc) {
    free(e);
    return NULL;
  }
  e->width = width;
  e->height = height;
  WebPDataInit(&e->out);
  return e;
}

PICTOHOST_EXPORT int32_t Pictohost_AnimEncAddFrame(void* handle, const uint8_t* bgra, int32_t stride, int32_t delayMs) {
  PictohostAnimEnc* e = handle;
  if (!e || !bgra || e->finished || stride < e->width * 4) return 0;
  WebPPicture pic;
  if (!WebPPictureInit(&pic)) return 0;
  pic.width = e->width;
  pic.height = e->height;
  pic.use_argb = 1;
  int ok = WebPPictureImportBGRA(&pic, bgra, stride) && WebPAnimEncoderAdd(e->enc, &pic, e->timestamp, &e->config);
  WebPPictureFree(&pic);
  /* The clock moves only after a frame was accepted, so a refused frame leaves no gap. Delays of
     100 and 50 put the frames at 0 and 100 and the end at 150. */
  if (ok) e->timestamp += delayMs;
  return ok ? 1 : 0;
}

PICTOHOST_EXPORT int32_t Pictohost_AnimEncFinish(void* handle) {
  PictohostAnimEnc* e = handle;
  if (!e) return 0;
  if (e->finished) return 1;
  /* A NULL picture marks the end of the animation; its timestamp is what gives the last frame its
     duration, so it must come before assembling. */
  if (!WebPAnimEncoderAdd(e->enc, NULL, e->timestamp, NULL)) return 0;
  if (!WebPAnimEncoderAssemble(e->enc, &e->out)) return 0;
  e->finished = 1;
  return 1;
}

/* The bytes stay owned by the handle, so the caller must copy them before Pictohost_AnimEncDelete. */
PICTOHOST_EXPORT const uint8_t* Pictohost_AnimEncGetOutput(void* handle) {
  PictohostAnimEnc* e = handle;
  return e && e->finished ? e->out.bytes : NULL;
}

PICTOHOST_EXPORT uint64_t Pictohost_AnimEncGetOutputSize(void* handle) {
  PictohostAnimEnc* e = handle;
  return e && e->finished ? (uint64_t)e->out.size : 0;
}

PICTOHOST_EXPORT void Pictohost_AnimEncDelete(void* handle) {
  PictohostAnimEnc* e = handle;
  if (!e) return;
  WebPDataClear(&e->out);
  WebPAnimEncoderDelete(e->enc);
  free(e);
}
