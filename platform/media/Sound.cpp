/*
 * Plays a local file through a playbin element and learns how it went from the element's bus. Open
 * makes the pipeline and sets a watch on its bus; the loop then calls Glue::bus, which turns an
 * error or the end of the stream into the Sound's state and its events. Errors and endings are
 * therefore heard only while the loop runs.
 */
#include "platform/media/Sound.h"

#include <gst/gst.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "platform/base/Exceptions.h"
#include "platform/loop/Loop.h"
#include "platform/media/AudioSink.h"

namespace fw {

namespace {
GstElement* P(void* p) { return GST_ELEMENT(p); }

}  // namespace

struct Sound::Glue {
  static gboolean bus(GstBus*, GstMessage* m, gpointer p) {
    auto* s = static_cast<Sound*>(p);
    if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) {
      GError* err = nullptr;
      gst_message_parse_error(m, &err, nullptr);
      s->lastError_ = err ? err->message : "the sound cannot be played";
      if (err) g_error_free(err);
      gst_element_set_state(P(s->pipeline_), GST_STATE_NULL);
      s->playing_ = false;
      Guarded([&] { s->Event_Error(s->lastError_); });
    } else if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS) {
      s->playing_ = false;
      // Paused and sought back to 0, the pipeline is ready for Play to start the sound again from
      // its beginning. This comes before the event, so that a handler calling Play is not undone.
      gst_element_set_state(P(s->pipeline_), GST_STATE_PAUSED);
      gst_element_seek_simple(P(s->pipeline_), GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH), 0);
      Guarded([&] { s->Event_Finished(); });
    }
    return G_SOURCE_CONTINUE;
  }
};

std::shared_ptr<Sound> Sound::Open(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw IOException("no sound file at " + path, 2);
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  GstElement* bin = gst_element_factory_make("playbin", nullptr);
  if (!bin) throw UnsupportedOperationException("GStreamer's playbin is missing");
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  g_object_set(bin, "uri", uri, nullptr);
  g_free(uri);
  if (auto* sink = static_cast<GstElement*>(media_detail::MakeAudioSink())) g_object_set(bin, "audio-sink", sink, nullptr);
  // Pictures in a sound file are not shown.
  if (GstElement* none = gst_element_factory_make("fakesink", nullptr)) g_object_set(bin, "video-sink", none, nullptr);
  std::shared_ptr<Sound> s(new Sound());
  s->pipeline_ = gst_object_ref_sink(bin);
  GstBus* bus = gst_element_get_bus(bin);
  // The watch holds a bare pointer and does not keep the Sound alive, so the destructor has to
  // remove it.
  s->watch_ = gst_bus_add_watch(bus, Glue::bus, s.get());
  gst_object_unref(bus);
  return s;
}

Sound::~Sound() {
  if (watch_) g_source_remove(watch_);
  gst_element_set_state(P(pipeline_), GST_STATE_NULL);
  gst_object_unref(pipeline_);
}

void Sound::Play() {
  lastError_.clear();
  // Success here may only mean that the change has begun; a later failure comes over the bus and
  // clears playing_.
  playing_ = gst_element_set_state(P(pipeline_), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

void Sound::Stop() {
  playing_ = false;
  // READY gives up the stream position, so the next Play starts at 0.
  gst_element_set_state(P(pipeline_), GST_STATE_READY);
}

void Sound::SetVolume(int64_t v) {
  volume_ = std::clamp<int64_t>(v, 0, 100);
  // playbin takes a linear factor: 25 becomes 0.25.
  g_object_set(pipeline_, "volume", double(volume_) / 100.0, nullptr);
}

double Sound::Position() const {
  gint64 pos = 0;
  if (!gst_element_query_position(P(pipeline_), GST_FORMAT_TIME, &pos)) return 0;
  return double(pos) / GST_SECOND;
}

void Sound::SetPosition(double seconds) {
  gst_element_seek_simple(P(pipeline_), GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                          gint64(std::max(seconds, 0.0) * GST_SECOND));
}

double Sound::Duration() const {
  gint64 d = 0;
  if (!gst_element_query_duration(P(pipeline_), GST_FORMAT_TIME, &d)) return 0;
  return double(d) / GST_SECOND;
}

}  // namespace fw
