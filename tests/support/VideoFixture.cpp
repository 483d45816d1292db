/*
 * Builds a GStreamer pipeline from its text description, plays it and blocks until end of stream,
 * an error or 30 seconds.
 */
#include "tests/support/VideoFixture.h"

#include <gst/gst.h>

namespace kc_test {

bool RunGstPipeline(const std::string& description) {
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  GError* error = nullptr;
  GstElement* pipe = gst_parse_launch(description.c_str(), &error);
  if (error) g_clear_error(&error);
  if (!pipe) return false;
  gst_element_set_state(pipe, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipe);
  GstMessage* m = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  // No message within the 30 s leaves m null, which counts as failure just as an error does.
  const bool ok = m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS;
  if (m) gst_message_unref(m);
  gst_object_unref(bus);
  gst_element_set_state(pipe, GST_STATE_NULL);
  gst_object_unref(pipe);
  return ok;
}

}  // namespace kc_test
