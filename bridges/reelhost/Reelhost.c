/* The video bridge: opens a video with GStreamer, streams its frames
   as BGRA into the caller's buffer, extracts frames into memory it keeps until close, and
   writes the audio track into an MP4 audio file. Every pipeline is
   uridecodebin -> videoconvert -> videoscale -> capsfilter(BGRA) -> appsink; audio and
   other streams go to a fakesink (or to the encoder when the audio track is written). */
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define REELHOST_EXPORT __attribute__((visibility("default")))

enum {
  kErrArgs = 1,
  kErrPipeline = 2,
  kErrPreroll = 3,
  kErrNoVideo = 4,
  kErrExtract = 5,
  kErrStream = 6,
  kErrAudio = 7,
  kErrNoAudio = 8,
  kErrSize = 9
};

/* The most recent failure, process-wide (audio extraction runs on a worker thread). */
static volatile int32_t gLastError = 0;
static volatile int32_t gLastHR = 0;

/* What hr means depends on the stage: a GStreamer error code taken from the bus, the rejected
   buffer size for kErrSize, or a small number telling which kErrPipeline step failed. Success does
   not reset either value, so they are worth reading only after a call has reported failure. */
static void fail(int32_t stage, int32_t hr) {
  gLastError = stage;
  gLastHR = hr;
}

/* The pipeline owns the elements once they are added to it, so the other pointers are borrowed and
   end with pipe. The address of this struct is handed to the pad callbacks, so it must not move or
   go out of scope before dropPipeline. */
typedef struct {
  GstElement* pipe;
  GstElement* convert; /* the video branch's first element */
  GstElement* sink;
  int audioOnly;       /* the audio writer: video pads go to a fakesink */
  GstElement* audioIn; /* the audio writer's first element */
  int audioLinked;
} Pipeline;

/* The stream pipeline lives from open to close, while each extraction builds a pipeline of its own
   from uri. Extracting therefore does not move the streaming position. The frames belong to the
   Reel and are replaced by the next extraction. */
typedef struct {
  char* uri;
  int32_t width, height;
  double duration, fps;
  Pipeline stream;
  int streamStarted;
  GstClockTime prerollPts;
  GstSample* preroll;
  /* extraction */
  uint8_t** frames;
  int32_t* delays;
  int32_t count;
  int32_t outWidth, outHeight;
} Reel;

static void ensureInit(void) {
  if (!gst_is_initialized()) gst_init(NULL, NULL);
}

static void linkToFakesink(GstElement* pipe, GstPad* pad) {
  GstElement* fake = gst_element_factory_make("fakesink", NULL);
  if (!fake) return;
  /* With async off this sink takes no part in prerolling, so a sparse or late stream cannot hold
     up the change to PAUSED. With sync off it discards data without waiting for the clock. */
  g_object_set(fake, "sync", FALSE, "async", FALSE, NULL);
  gst_bin_add(GST_BIN(pipe), fake);
  /* The pipeline is already changing state when a pad appears, and an element added late does not
     follow by itself. Left in its initial state it would refuse the data. */
  gst_element_sync_state_with_parent(fake);
  GstPad* sinkPad = gst_element_get_static_pad(fake, "sink");
  gst_pad_link(pad, sinkPad);
  gst_object_unref(sinkPad);
}

/* Called by uridecodebin for each stream it exposes. The first pad of the wanted kind gets the
   real branch; a second video or audio track, and whatever else turns up, drains into a fakesink
   so that its source is not left with an unlinked pad. */
static void onPadAdded(GstElement* src, GstPad* pad, gpointer data) {
  (void)src;
  Pipeline* p = data;
  GstCaps* caps = gst_pad_get_current_caps(pad);
  /* A pad may not have settled its caps yet; then the caps it could produce are enough to tell
     video from audio. With no caps at all kind is empty and the pad goes to a fakesink. */
  if (!caps) caps = gst_pad_query_caps(pad, NULL);
  const char* kind = caps && gst_caps_get_size(caps) ? gst_structure_get_name(gst_caps_get_structure(caps, 0)) : "";
  GstElement* target = NULL;
  if (!p->audioOnly && g_str_has_prefix(kind, "video/")) target = p->convert;
  if (p->audioOnly && g_str_has_prefix(kind, "audio/") && !p->audioLinked) target = p->audioIn;
  if (caps) gst_caps_unref(caps);
  if (target) {
    GstPad* sinkPad = gst_element_get_static_pad(target, "sink");
    if (!gst_pad_is_linked(sinkPad) && gst_pad_link(pad, sinkPad) == GST_PAD_LINK_OK) {
      if (p->audioOnly) p->audioLinked = 1;
      gst_object_unref(sinkPad);
      return;
    }
    gst_object_unref(sinkPad);
  }
  linkToFakesink(p->pipe, pad);
}

/* Without an audio pad nothing ever reaches the file branch, so no end of stream would come from
   it. The application message wakes the bus wait in Reelhost_ExtractAudio, which turns it into
   kErrNoAudio. */
static void onNoMorePads(GstElement* src, gpointer data) {
  Pipeline* p = data;
  if (p->audioOnly && !p->audioLinked) {
    GstStructure* s = gst_structure_new_empty("reelhost-no-audio");
    gst_element_post_message(src, gst_message_new_application(GST_OBJECT(src), s));
  }
}

/* Returns a new string to be released with g_free, or NULL for a missing or empty path. Something
   already in URI form is copied as it is; a plain file name is converted. */
static char* toUri(const char* path) {
  if (!path || !*path) return NULL;
  if (gst_uri_is_valid(path)) return g_strdup(path);
  return gst_filename_to_uri(path, NULL);
}

/* The video branch with frames scaled to width x height (0: the video's own size). */
static int buildVideo(Pipeline* p, const char* uri, int32_t width, int32_t height) {
  memset(p, 0, sizeof *p);
  p->pipe = gst_pipeline_new(NULL);
  GstElement* dec = gst_element_factory_make("uridecodebin", NULL);
  p->convert = gst_element_factory_make("videoconvert", NULL);
  GstElement* scale = gst_element_factory_make("videoscale", NULL);
  GstElement* filter = gst_element_factory_make("capsfilter", NULL);
  p->sink = gst_element_factory_make("appsink", NULL);
  if (!p->pipe || !dec || !p->convert || !scale || !filter || !p->sink) {
    fail(kErrPipeline, 1);
    if (p->pipe) gst_object_unref(p->pipe);
    p->pipe = NULL;
    return 0;
  }
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRA", NULL);
  /* The size is pinned only when both sides are given. Square pixels are asked for along with it,
     so that width and height alone describe the shape of the picture. */
  if (width > 0 && height > 0)
    gst_caps_set_simple(caps, "width", G_TYPE_INT, width, "height", G_TYPE_INT, height, "pixel-aspect-ratio",
                        GST_TYPE_FRACTION, 1, 1, NULL);
  g_object_set(filter, "caps", caps, NULL);
  gst_caps_unref(caps);
  /* Frames come as fast as they are pulled, not at playing speed. A queue of 3 without dropping
     makes the decoder wait for a slow reader, which bounds memory and loses no frame. */
  g_object_set(p->sink, "sync", FALSE, "max-buffers", 3, "drop", FALSE, "emit-signals", FALSE, NULL);
  g_object_set(dec, "uri", uri, NULL);
  gst_bin_add_many(GST_BIN(p->pipe), dec, p->convert, scale, filter, p->sink, NULL);
  gst_element_link_many(p->convert, scale, filter, p->sink, NULL);
  /* uridecodebin has no source pads until it has looked into the stream, so the link to
     videoconvert can only be made from the callback. */
  g_signal_connect(dec, "pad-added", G_CALLBACK(onPadAdded), p);
  return 1;
}

static void dropPipeline(Pipeline* p) {
  if (!p->pipe) return;
  /* The NULL state stops the streaming threads and must come before the last reference is dropped.
     Clearing the struct afterwards makes a second call do nothing. */
  gst_element_set_state(p->pipe, GST_STATE_NULL);
  gst_object_unref(p->pipe);
  memset(p, 0, sizeof *p);
}

/* The error code of a failed pipeline from its bus, 0 when there is none. */
static int32_t busError(GstElement* pipe) {
  GstBus* bus = gst_element_get_bus(pipe);
  int32_t code = 0;
  /* This does not wait, and messages queued ahead of the error are discarded. */
  GstMessage* m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
  if (m) {
    GError* err = NULL;
    gst_message_parse_error(m, &err, NULL);
    if (err) code = err->code;
    g_clear_error(&err);
    gst_message_unref(m);
  }
  gst_object_unref(bus);
  return code;
}

/* The change to PAUSED completes once the appsink holds a first frame, so success also means that
   something could be decoded. The wait ends after 20 seconds, and a live source, which does not
   preroll, counts as a failure. */
static int waitPaused(Pipeline* p) {
  if (gst_element_set_state(p->pipe, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return 0;
  GstState state;
  return gst_element_get_state(p->pipe, &state, NULL, 20 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS &&
         state == GST_STATE_PAUSED;
}

static int sampleSize(GstSample* s, int32_t* w, int32_t* h, double* fps) {
  GstCaps* caps = gst_sample_get_caps(s);
  if (!caps || !gst_caps_get_size(caps)) return 0;
  const GstStructure* st = gst_caps_get_structure(caps, 0);
  int iw = 0, ih = 0, n = 0, d = 1;
  if (!gst_structure_get_int(st, "width", &iw) || !gst_structure_get_int(st, "height", &ih)) return 0;
  /* A missing frame rate becomes 0, which the extraction later replaces with 30. A rate of
     30000/1001 gives about 29.97. */
  if (fps) *fps = gst_structure_get_fraction(st, "framerate", &n, &d) && d > 0 ? (double)n / d : 0;
  *w = iw;
  *h = ih;
  return 1;
}

/* The size comes from the first decoded frame, so the pipeline has to be prerolled before anything
   can be reported. The output values are written only on success, and each may be NULL. The
   returned handle is released with Reelhost_Close. */
REELHOST_EXPORT void* Reelhost_Open(const char* path, int32_t* width, int32_t* height, double* duration,
                                    double* fps) {
  ensureInit();
  char* uri = toUri(path);
  if (!uri) {
    fail(kErrArgs, 0);
    return NULL;
  }
  Reel* r = calloc(1, sizeof *r);
  r->uri = uri;
  if (!buildVideo(&r->stream, uri, 0, 0)) {
    g_free(uri);
    free(r);
    return NULL;
  }
  if (!waitPaused(&r->stream)) {
    fail(kErrPreroll, busError(r->stream.pipe));
    dropPipeline(&r->stream);
    g_free(uri);
    free(r);
    return NULL;
  }
  /* The sample is kept, because Reelhost_StreamNextFrame serves it as the first frame. */
  r->preroll = gst_app_sink_try_pull_preroll(GST_APP_SINK(r->stream.sink), 5 * GST_SECOND);
  if (!r->preroll || !sampleSize(r->preroll, &r->width, &r->height, &r->fps) || r->width < 1 || r->height < 1) {
    fail(kErrNoVideo, 0);
    if (r->preroll) gst_sample_unref(r->preroll);
    dropPipeline(&r->stream);
    g_free(uri);
    free(r);
    return NULL;
  }
  GstBuffer* b = gst_sample_get_buffer(r->preroll);
  r->prerollPts = b ? GST_BUFFER_PTS(b) : GST_CLOCK_TIME_NONE;
  gint64 d = 0;
  /* An unknown duration stays 0 and does not make the open fail. */
  if (gst_element_query_duration(r->stream.pipe, GST_FORMAT_TIME, &d) && d > 0) r->duration = (double)d / GST_SECOND;
  if (width) *width = r->width;
  if (height) *height = r->height;
  if (duration) *duration = r->duration;
  if (fps) *fps = r->fps;
  return r;
}

static void freeFrames(Reel* r) {
  for (int32_t i = 0; i < r->count; ++i) free(r->frames[i]);
  free(r->frames);
  free(r->delays);
  r->frames = NULL;
  r->delays = NULL;
  r->count = 0;
}

/* Copies exactly size bytes, counting on BGRA rows of width * 4 bytes without padding. A buffer
   that is too small gives 0 and leaves out untouched; a larger one is cut off at size. */
static int copySample(GstSample* s, uint8_t* out, size_t size) {
  GstBuffer* b = gst_sample_get_buffer(s);
  GstMapInfo map;
  if (!b || !gst_buffer_map(b, &map, GST_MAP_READ)) return 0;
  int ok = map.size >= size;
  if (ok) memcpy(out, map.data, size);
  gst_buffer_unmap(b, &map);
  return ok;
}

/* Pulls frames of [startMs, startMs + spanMs) (span <= 0: to the end) at outW x outH.
   timedFps > 0 keeps one frame per 1000 / timedFps ms; else every step-th source frame
   so that at most budget frames cover the span. */
static int32_t extract(Reel* r, int32_t budget, int32_t spanMs, int32_t startMs, double timedFps, int32_t outW,
                       int32_t outH) {
  /* The previous result goes first, so pointers from Reelhost_GetFramePixels end here, even when
     the budget is 0 and nothing new is extracted. */
  freeFrames(r);
  if (budget <= 0) return 0;
  Pipeline p;
  if (!buildVideo(&p, r->uri, outW, outH)) return 0;
  if (!waitPaused(&p)) {
    fail(kErrExtract, busError(p.pipe));
    dropPipeline(&p);
    return 0;
  }
  /* The seek needs the prerolled pipeline and comes before PLAYING. The flush throws away the
     frame prerolled at the beginning, and the accurate flag avoids landing on an earlier key
     frame. */
  if (startMs > 0)
    gst_element_seek_simple(p.pipe, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE,
                            (gint64)startMs * GST_MSECOND);
  gst_element_set_state(p.pipe, GST_STATE_PLAYING);
  const double srcFps = r->fps > 0 ? r->fps : 30;
  /* Without a span the rest of the video counts; if the duration is unknown too, this is 0 and
     step stays 1, so the budget alone ends the loop. */
  double spanEff = spanMs > 0 ? spanMs : (r->duration > 0 ? r->duration * 1000 - startMs : 0);
  int32_t step = 1;
  if (timedFps <= 0 && spanEff > 0) {
    double expected = ceil(spanEff * srcFps / 1000.0);
    /* Rounding up keeps the picks within the budget. A span of 10000 ms at 30 fps expects 300
       frames; with a budget of 120 that is 2.5, so step is 3, about 100 frames are kept and each
       is shown for 100 ms. */
    step = (int32_t)ceil(expected / budget);
    if (step < 1) step = 1;
  }
  const int32_t stepDelay = (int32_t)lround(timedFps > 0 ? 1000.0 / timedFps : step * 1000.0 / srcFps);
  const size_t size = (size_t)outW * (size_t)outH * 4;
  r->frames = calloc((size_t)budget, sizeof *r->frames);
  r->delays = calloc((size_t)budget, sizeof *r->delays);
  int64_t index = 0, nextKeep = 0;
  const GstClockTime end = spanMs > 0 ? ((GstClockTime)startMs + (GstClockTime)spanMs) * GST_MSECOND : GST_CLOCK_TIME_NONE;
  while (r->count < budget) {
    GstSample* s = gst_app_sink_try_pull_sample(GST_APP_SINK(p.sink), 10 * GST_SECOND);
    /* No sample means the end of the stream, an error or 10 seconds without a frame. In each case
       the frames gathered so far are the result. */
    if (!s) break;
    GstBuffer* b = gst_sample_get_buffer(s);
    GstClockTime pts = b ? GST_BUFFER_PTS(b) : GST_CLOCK_TIME_NONE;
    /* The end is exclusive: a frame stamped exactly at startMs + spanMs is left out. Frames
       without a timestamp cannot be tested and pass. */
    if (end != GST_CLOCK_TIME_NONE && pts != GST_CLOCK_TIME_NONE && pts >= end) {
      gst_sample_unref(s);
      break;
    }
    int keep;
    if (timedFps > 0) {
      /* Frame k belongs at startMs + k * 1000 / fps: keep the first one at or past it. */
      double at = pts == GST_CLOCK_TIME_NONE ? (double)index * 1000.0 / srcFps : (double)pts / GST_MSECOND;
      double due = startMs + (double)nextKeep * 1000.0 / timedFps;
      /* The half millisecond absorbs rounding in the timestamps. With frames every 40 ms, timedFps
         10 and startMs 0, the frame at 0 is kept, 40 and 80 are skipped, 120 is kept for the due
         time 100, 160 is skipped and 200 is kept. */
      keep = at + 0.5 >= due;
      /* All due times already passed are skipped, so a gap in the video yields one frame and not a
         burst. After a frame at 350 with 10 fps, nextKeep becomes 4 and the next due time is 400. */
      if (keep)
        while (startMs + (double)nextKeep * 1000.0 / timedFps <= at + 0.5) ++nextKeep;
    } else {
      keep = index % step == 0;
    }
    ++index;
    if (keep) {
      uint8_t* px = malloc(size);
      if (!px) {
        gst_sample_unref(s);
        break;
      }
      if (copySample(s, px, size)) {
        r->frames[r->count] = px;
        /* The delay is at least 1 ms, since a very high timedFps rounds to 0. */
        r->delays[r->count] = stepDelay > 0 ? stepDelay : 1;
        ++r->count;
      } else {
        free(px);
      }
    }
    gst_sample_unref(s);
  }
  dropPipeline(&p);
  r->outWidth = outW;
  r->outHeight = outH;
  return r->count;
}

/* Extracts from the beginning at the video's own size; the fps argument has no effect, as the
   spacing follows from the budget. */
REELHOST_EXPORT int32_t Reelhost_ExtractFrames(void* h, int32_t budget, int32_t spanMs, double fps) {
  (void)fps;
  Reel* r = h;
  return r ? extract(r, budget, spanMs, 0, 0, r->width, r->height) : 0;
}

REELHOST_EXPORT int32_t Reelhost_ExtractFramesRange(void* h, int32_t budget, int32_t spanMs, double fps,
                                                    int32_t startMs) {
  (void)fps;
  Reel* r = h;
  return r ? extract(r, budget, spanMs, startMs > 0 ? startMs : 0, 0, r->width, r->height) : 0;
}

REELHOST_EXPORT int32_t Reelhost_ExtractFramesTimed(void* h, int32_t startMs, int32_t spanMs, double fps,
                                                    int32_t budget, int32_t longest) {
  Reel* r = h;
  if (!r) return 0;
  int32_t w = r->width, hh = r->height;
  int32_t side = w > hh ? w : hh;
  /* Frames are only ever scaled down, and a longest of 0 or less keeps the original size. */
  if (longest > 0 && side > longest) {
    /* The longer side becomes the longest side, the other in proportion, at least 1. */
    if (w >= hh) {
      /* For 1920 x 1080 and a longest of 480 this gives 1080 * 480 / 1920 = 270, so the frames are
         480 x 270. */
      hh = (int32_t)lround((double)hh * longest / w);
      w = longest;
    } else {
      w = (int32_t)lround((double)w * longest / hh);
      hh = longest;
    }
    /* A very narrow picture can round to 0: 2 x 2000 with a longest of 100 gives a width of 0.1,
       raised to 1 here. */
    if (w < 1) w = 1;
    if (hh < 1) hh = 1;
  }
  return extract(r, budget, spanMs, startMs > 0 ? startMs : 0, fps > 0 ? fps : (r->fps > 0 ? r->fps : 30), w, hh);
}

REELHOST_EXPORT int32_t Reelhost_GetOutWidth(void* h) { return h ? ((Reel*)h)->outWidth : 0; }
REELHOST_EXPORT int32_t Reelhost_GetOutHeight(void* h) { return h ? ((Reel*)h)->outHeight : 0; }

/* The pixels stay owned by the Reel and are valid until the next extraction or Reelhost_Close. An
   index out of range gives NULL. */
REELHOST_EXPORT void* Reelhost_GetFramePixels(void* h, int32_t index) {
  Reel* r = h;
  return r && index >= 0 && index < r->count ? r->frames[index] : NULL;
}

REELHOST_EXPORT int32_t Reelhost_GetFrameDelay(void* h, int32_t index) {
  Reel* r = h;
  return r && index >= 0 && index < r->count ? r->delays[index] : 100;
}

REELHOST_EXPORT int32_t Reelhost_GetDuration(void* h) {
  Reel* r = h;
  return r ? (int32_t)llround(r->duration * 1000) : 0;
}

REELHOST_EXPORT void Reelhost_Close(void* h) {
  Reel* r = h;
  if (!r) return;
  if (r->preroll) gst_sample_unref(r->preroll);
  dropPipeline(&r->stream);
  freeFrames(r);
  g_free(r->uri);
  free(r);
}

REELHOST_EXPORT int32_t Reelhost_GetLastError(void) { return gLastError; }
REELHOST_EXPORT int32_t Reelhost_GetLastHR(void) { return gLastHR; }

/* 0: a frame written; 1: end of the stream; 2: no frame yet; else a failure. */
REELHOST_EXPORT int32_t Reelhost_StreamNextFrame(void* h, void* buffer, int32_t size, int64_t* timestamp) {
  Reel* r = h;
  if (!r || !buffer || !r->stream.pipe) {
    fail(kErrArgs, 0);
    return -1;
  }
  const size_t need = (size_t)r->width * (size_t)r->height * 4;
  /* The buffer must hold a whole frame of width * height * 4 bytes; 640 x 360 needs 921600. On
     failure the offered size is stored as the error detail. */
  if (size < 0 || (size_t)size < need) {
    fail(kErrSize, size);
    return -1;
  }
  GstAppSink* sink = GST_APP_SINK(r->stream.sink);
  if (!r->streamStarted) {
    /* The frame open prerolled is the first one shown. */
    r->streamStarted = 1;
    gst_element_set_state(r->stream.pipe, GST_STATE_PLAYING);
    /* The sample is not released after the copy: the next call still needs it to recognise the
       same frame coming out of the sink. */
    if (r->preroll && copySample(r->preroll, buffer, need)) {
      if (timestamp) *timestamp = r->prerollPts == GST_CLOCK_TIME_NONE ? 0 : (int64_t)(r->prerollPts / GST_MSECOND);
      return 0;
    }
  }
  for (;;) {
    /* A timeout of 0 makes this a poll, so the caller is not blocked and gets 2 when it has to ask
       again later. */
    GstSample* s = gst_app_sink_try_pull_sample(sink, 0);
    if (!s) {
      /* The bus is asked before the end-of-stream test, so that a broken stream is reported as a
         failure and not as a normal end. */
      int32_t code = busError(r->stream.pipe);
      if (code) {
        fail(kErrStream, code);
        return -1;
      }
      return gst_app_sink_is_eos(sink) ? 1 : 2;
    }
    GstBuffer* b = gst_sample_get_buffer(s);
    GstClockTime pts = b ? GST_BUFFER_PTS(b) : GST_CLOCK_TIME_NONE;
    if (r->preroll && pts == r->prerollPts) {
      /* PLAYING hands the prerolled frame over once more. */
      gst_sample_unref(r->preroll);
      r->preroll = NULL;
      gst_sample_unref(s);
      continue;
    }
    /* A different frame came first, so there is no repeat to skip. Dropping the sample ends the
       comparison, and later frames are not tested against prerollPts. */
    if (r->preroll) {
      gst_sample_unref(r->preroll);
      r->preroll = NULL;
    }
    int ok = copySample(s, buffer, need);
    gst_sample_unref(s);
    if (!ok) {
      fail(kErrStream, 0);
      return -1;
    }
    if (timestamp) *timestamp = pts == GST_CLOCK_TIME_NONE ? 0 : (int64_t)(pts / GST_MSECOND);
    return 0;
  }
}

REELHOST_EXPORT int32_t Reelhost_StreamSeek(void* h, int64_t positionMs) {
  Reel* r = h;
  if (!r || !r->stream.pipe) return -1;
  if (positionMs < 0) positionMs = 0;
  /* After a seek back to the beginning the first frame carries the same timestamp as the preroll.
     With the sample still held, Reelhost_StreamNextFrame would skip that frame as a repeat. */
  if (r->preroll) {
    gst_sample_unref(r->preroll);
    r->preroll = NULL;
  }
  /* Seeking before the first read has to start playback itself, because Reelhost_StreamNextFrame
     does so only while streamStarted is 0. */
  if (!r->streamStarted) {
    r->streamStarted = 1;
    gst_element_set_state(r->stream.pipe, GST_STATE_PLAYING);
  }
  return gst_element_seek_simple(r->stream.pipe, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE,
                                 positionMs * GST_MSECOND)
             ? 0
             : -1;
}

/* The first encoder of the list that this system has; MP4 takes each of them. */
static GstElement* audioEncoder(void) {
  /* The order is the preference: the AAC encoders come first, and MP3 is used only when none of
     them can be made. */
  static const char* names[] = {"avenc_aac", "fdkaacenc", "voaacenc", "lamemp3enc"};
  for (size_t i = 0; i < sizeof names / sizeof *names; ++i) {
    GstElement* e = gst_element_factory_make(names[i], NULL);
    if (e) return e;
  }
  return NULL;
}

/* Blocks until the file is written or the attempt fails, and returns 0 or the same kErr code that
   Reelhost_GetLastError gives. The Pipeline is on the stack and the callbacks point to it, so
   dropPipeline has to run before returning. */
REELHOST_EXPORT int32_t Reelhost_ExtractAudio(const char* videoPath, const char* outPath) {
  ensureInit();
  char* uri = toUri(videoPath);
  if (!uri || !outPath || !*outPath) {
    g_free(uri);
    fail(kErrArgs, 0);
    return kErrArgs;
  }
  Pipeline p;
  memset(&p, 0, sizeof p);
  p.audioOnly = 1;
  p.pipe = gst_pipeline_new(NULL);
  GstElement* dec = gst_element_factory_make("uridecodebin", NULL);
  p.audioIn = gst_element_factory_make("audioconvert", NULL);
  GstElement* resample = gst_element_factory_make("audioresample", NULL);
  GstElement* enc = audioEncoder();
  /* MP3 data needs a parser to describe it to mp4mux. For the other encoders identity fills the
     place and passes the data through, so one link call serves both cases. */
  GstElement* parse = enc && strcmp(G_OBJECT_TYPE_NAME(enc), "GstLameMP3Enc") == 0
                          ? gst_element_factory_make("mpegaudioparse", NULL)
                          : gst_element_factory_make("identity", NULL);
  GstElement* mux = gst_element_factory_make("mp4mux", NULL);
  GstElement* file = gst_element_factory_make("filesink", NULL);
  if (!p.pipe || !dec || !p.audioIn || !resample || !enc || !parse || !mux || !file) {
    g_free(uri);
    if (p.pipe) gst_object_unref(p.pipe);
    fail(kErrPipeline, 2);
    return kErrPipeline;
  }
  g_object_set(dec, "uri", uri, NULL);
  g_object_set(file, "location", outPath, NULL);
  g_free(uri);
  gst_bin_add_many(GST_BIN(p.pipe), dec, p.audioIn, resample, enc, parse, mux, file, NULL);
  if (!gst_element_link_many(p.audioIn, resample, enc, parse, mux, file, NULL)) {
    dropPipeline(&p);
    fail(kErrPipeline, 3);
    return kErrPipeline;
  }
  g_signal_connect(dec, "pad-added", G_CALLBACK(onPadAdded), &p);
  g_signal_connect(dec, "no-more-pads", G_CALLBACK(onNoMorePads), &p);
  int32_t status = 0;
  if (gst_element_set_state(p.pipe, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    status = kErrAudio;
    fail(kErrAudio, busError(p.pipe));
  } else {
    GstBus* bus = gst_element_get_bus(p.pipe);
    /* mp4mux completes the file at the end of the stream, so the pipeline must not be torn down
       before EOS arrives. The wait is limited to 600 seconds; running out of time gives kErrAudio
       with the detail -1. */
    GstMessage* m = gst_bus_timed_pop_filtered(
        bus, 600 * GST_SECOND, GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION);
    if (!m) {
      status = kErrAudio;
      fail(kErrAudio, -1);
    } else if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) {
      GError* err = NULL;
      gst_message_parse_error(m, &err, NULL);
      status = kErrAudio;
      fail(kErrAudio, err ? err->code : 0);
      g_clear_error(&err);
    } else if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_APPLICATION) {
      status = kErrNoAudio;
      fail(kErrNoAudio, 0);
    }
    if (m) gst_message_unref(m);
    gst_object_unref(bus);
  }
  dropPipeline(&p);
  return status;
}
