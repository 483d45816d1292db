/*
 * Tries the candidate sinks in turn and hands back the first that can be made, null only when
 * fakesink cannot be made either.
 */
#include "platform/media/AudioSink.h"

#include <gst/gst.h>

#include <cstdlib>

namespace fw::media_detail {

void* MakeAudioSink() {
  if (const char* name = std::getenv("KC_AUDIO_SINK"); name && *name)
    if (GstElement* s = gst_element_factory_make(name, nullptr)) return s;
  if (GstElement* s = gst_element_factory_make("autoaudiosink", nullptr)) {
    // READY is where a sink opens its device, so a missing one shows here.
    if (gst_element_set_state(s, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
      gst_element_set_state(s, GST_STATE_NULL);
      return s;
    }
    gst_object_unref(s);
  }
  GstElement* fake = gst_element_factory_make("fakesink", nullptr);
  if (fake) g_object_set(fake, "sync", TRUE, nullptr);
  return fake;
}

}  // namespace fw::media_detail
