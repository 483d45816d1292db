// Performance log: video frames, streamed GIFs, web embeds and the prop bag windows.
#include <algorithm>
#include <cmath>

#include "core/PerfLog.h"
#include "core/PerfLog_state.h"

namespace PerfLog {

using namespace detail;

namespace {
// An unset hook counts as an empty name, because calling an empty std::function would throw.
std::string shownRoom() { return Quoted(ShownRoomName ? ShownRoomName() : std::string()); }
std::string whole(double v) { return std::to_string(std::llround(v)); }
}  // namespace

// Keeps the sum, the count and the largest single pull, so the minute line can show one slow frame
// that the total would hide.
void VideoTick(double pullUs, double mediaMs) {
  Minute& m = S().minute;
  ++m.videoFrames;
  m.videoPullUs += pullUs;
  m.videoMediaMs += mediaMs;
  m.videoPullMaxUs = std::max(m.videoPullMaxUs, pullUs);
}

void VideoHiddenPull(double microseconds) {
  ++S().minute.hiddenPulls;
  S().minute.hiddenPullUs += microseconds;
}

void VideoHiddenRest() { ++S().minute.hiddenRests; }

void GifFrameBuilt(double microseconds) {
  Minute& m = S().minute;
  ++m.gifFrames;
  m.gifUs += microseconds;
  m.gifMaxUs = std::max(m.gifMaxUs, microseconds);
}

// The frame and kept counts end up in the budget text too: with 48 frames, 30 kept and released
// false, the line reads "30 of 48 frames" and "the other 18 built each time they show".
void GifKept(const std::string& name, int64_t width, int64_t height, int64_t frames, int64_t kept, double keptBytes,
             int64_t passes, bool released) {
  WriteLine("gif kept " + name + " " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(kept) +
            " of " + std::to_string(frames) + " frames after " + std::to_string(passes) + " loops, " +
            whole(keptBytes / 1048576) + " MB | " +
            (released ? std::string("all kept, the GIF itself let go")
                      : "budget full, the other " + std::to_string(frames - kept) + " built each time they show") +
            " | " + shownRoom());
}

void GifLoaded(const std::string& name, int64_t width, int64_t height, int64_t frames, double bytes, double totalUs,
               double openUs, double frame0Us, double delaysUs, const std::string& mode) {
  WriteLine("gif load " + name + " " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(frames) +
            " frames " + whole(bytes / 1024) + " kB in " + Ms(totalUs) + " ms (open " + Ms(openUs) + " ms, frame 0 " +
            Ms(frame0Us) + " ms, delays " + Ms(delaysUs) + " ms) " + mode + " | " + shownRoom());
}

void EmbedLoaded(int64_t slot, double beginUs, double loadUs, const std::string& url) {
  // Drops the query so it does not reach the log. Without a "?" find gives npos, and substr then
  // takes the whole address.
  std::string address = url.substr(0, url.find('?'));
  if (address.size() > 120) address.resize(120);
  // Each figure is rounded by itself, so the parts need not add up: 1400 us and 1400 us print as 3
  // ms: begin 1 + load 1.
  WriteLine("embed " + Ms(beginUs + loadUs) + " ms: begin " + Ms(beginUs) + " + load " + Ms(loadUs) + " | slot " +
            std::to_string(slot) + " " + address + " | " + shownRoom());
}

void BagWindowPainted(const std::string& label, double microseconds, double paintUs) {
  BagCategory category;
  if (CurrentBagCategory) category = CurrentBagCategory();
  // With no hook or no current category the count reads -1, which keeps that case apart from an
  // empty category with 0 props.
  WriteLine("bag " + label + " " + Ms(microseconds) + " ms to first paint (paint " + Ms(paintUs) + " ms) | " +
            std::to_string(category.exists ? category.props : -1) + " props in " + Quoted(category.name));
  // Kept in milliseconds and in the session, so the value outlives the minute's counters.
  S().session.bagPaintMs.push_back(microseconds / 1000);
}

}  // namespace PerfLog
