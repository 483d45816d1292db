#include "platform/media/MediaPlayer.h"

#include <gst/gst.h>

#include <algorithm>

#include "platform/media/AudioSink.h"

namespace fw {

namespace {
GstElement* E(void* p) { return GST_ELEMENT(p); }
}  // namespace

std::shared_ptr<MediaPlayer> MediaPlayer::Create(const std::string& uri) {
  if (uri.empty()) return nullptr;
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  GstElement* bin = gst_element_factory_make("playbin", "KeldarChatPlayer");
  if (!bin) return nullptr;
  g_object_set(bin, "uri", uri.c_str(), nullptr);
  if (auto* sink = static_cast<GstElement*>(media_detail::MakeAudioSink())) g_object_set(bin, "audio-sink", sink, nullptr);
  if (GstElement* none = gst_element_factory_make("fakesink", nullptr)) g_object_set(bin, "video-sink", none, nullptr);
  std::shared_ptr<MediaPlayer> p(new MediaPlayer());
  p->element_ = gst_object_ref_sink(bin);
  p->uri_ = uri;
  return p;
}

MediaPlayer::~MediaPlayer() {
  gst_element_set_state(E(element_), GST_STATE_NULL);
  gst_object_unref(element_);
}

void MediaPlayer::Play() {
  requested_ = "playing";
  gst_element_set_state(E(element_), GST_STATE_PLAYING);
}

void MediaPlayer::Pause() {
  requested_ = "paused";
  gst_element_set_state(E(element_), GST_STATE_PAUSED);
}

void MediaPlayer::Stop() {
  requested_ = "null";
  gst_element_set_state(E(element_), GST_STATE_NULL);
}

void MediaPlayer::SetVolume(double linear) {
  volume_ = std::clamp(linear, 0.0, 1.0);
  // playbin's own volume is the linear one of its stream-volume interface.
  g_object_set(element_, "volume", volume_, nullptr);
}

int64_t MediaPlayer::PositionMs() const {
  gint64 ns = 0;
  if (!gst_element_query_position(E(element_), GST_FORMAT_TIME, &ns)) return -1;
  return NanosToMs(ns);
}

std::string MediaPlayer::CurrentState() const {
  GstState state = GST_STATE_NULL;
  gst_element_get_state(E(element_), &state, nullptr, 0);
  switch (state) {
    case GST_STATE_READY: return "ready";
    case GST_STATE_PAUSED: return "paused";
    case GST_STATE_PLAYING: return "playing";
    default: return "null";
  }
}

}  // namespace fw
