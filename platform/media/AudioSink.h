#pragma once
// For the media area's own sources: the audio sink its players play into.
namespace fw::media_detail {
// A new GstElement* (floating): KC_AUDIO_SINK when set, else the desktop's sink when it
// can open its device, else a silent sink that keeps real time.
void* MakeAudioSink();
}  // namespace fw::media_detail
