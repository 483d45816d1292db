#pragma once
// Small videos made at test time by GStreamer's own elements (a test pattern and a tone),
// never a file from elsewhere.
#include <filesystem>
#include <string>

#include "core/Globals.h"

namespace kc_test {

// Runs a gst-launch style description to its end; false when it fails.
bool RunGstPipeline(const std::string& description);

enum class VideoKind { WebM, MP4, MP4Silent };

// frames frames of width x height at fps of a moving ball, with a tone of the same length
// (VP8 and Vorbis in WebM; motion JPEG and MP3 in an MP4 container; or no sound).
inline bool MakeTestVideo(const std::filesystem::path& path, VideoKind kind, int width = 64, int height = 48,
                          int fps = 25, int frames = 25, const std::string& pattern = "ball") {
  const std::string video = "videotestsrc num-buffers=" + std::to_string(frames) + " pattern=" + pattern +
                            " ! video/x-raw,width=" + std::to_string(width) + ",height=" + std::to_string(height) +
                            ",framerate=" + std::to_string(fps) + "/1 ! ";
  // 1024 samples a buffer at 44100 Hz.
  const int audioBuffers = int(double(frames) / fps * 44100 / 1024) + 1;
  const std::string audio = " audiotestsrc num-buffers=" + std::to_string(audioBuffers) + " ! audioconvert ! ";
  const std::string sink = "filesink location=\"" + path.string() + "\"";
  switch (kind) {
    case VideoKind::WebM:
      return RunGstPipeline(video + "vp8enc deadline=1 ! webmmux name=m ! " + sink + audio + "vorbisenc ! m.");
    case VideoKind::MP4:
      return RunGstPipeline(video + "jpegenc ! qtmux name=m ! " + sink + audio + "lamemp3enc ! mpegaudioparse ! m.");
    case VideoKind::MP4Silent:
      return RunGstPipeline(video + "jpegenc ! qtmux ! " + sink);
  }
  return false;
}

inline int CountLogLines(const std::string& text) {
  int n = 0;
  for (const auto& line : Globals::mCrashRing)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace kc_test
