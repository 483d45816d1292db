/*
 * Turns a video file into a list of pictures with matching display times, using the libmf bridge.
 * ExtractFrames drives it: open, check the size, cut the frame budget to fit memory, let the
 * bridge extract, then copy each frame into a picture. A bridge with timed extraction scales and
 * times the frames itself; with an older one they are shrunk here and share one computed display
 * time. The small rule functions hold arithmetic only. After a false result,
 * lastExtractOutOfMemory tells an import that ran out of memory from other failures.
 */
#include "graphics/VideoCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Globals.h"
#include "graphics/GdiPlus.h"
#include "graphics/LinuxGdkPixbuf.h"
#include "graphics/MyPicture.h"
#include "graphics/libmf.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MemoryBlock.h"
#include "platform/base/OutOfMemoryException.h"
#include "platform/base/String.h"

namespace VideoCodec {
namespace {
const fw::Color kRed = fw::Color::RGB(0xCC, 0, 0), kGreen = fw::Color::RGB(0, 0x88, 0);
void Log(const std::string& s, fw::Color c) { Globals::DebugLogCat(Globals::WEB, s, c); }
std::string Fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}
// Halves round upward, so 2.5 gives 3 and -2.5 gives -2.
int64_t Round(double v) { return int64_t(std::floor(v + 0.5)); }
}  // namespace

bool IsAvailable() { return libmf::IsAvailable(); }

// Judges by the name's ending, ignoring case, and does not look at the content. ExtractFrames does
// not ask this, so a type absent from the list can still be given to it.
bool IsVideoFile(const fw::FolderItem& file) {
  if (!file || !file.Exists()) return false;
  const std::string name = fw::String::Lowercase(file.Name());
  for (const char* ext : {".mp4", ".avi", ".mov", ".wmv", ".mkv", ".m4v", ".mpg", ".asf", ".3gp", ".mpeg", ".webm"})
    if (name.size() >= std::strlen(ext) && name.compare(name.size() - std::strlen(ext), std::string::npos, ext) == 0)
      return true;
  return false;
}

// Opens the file just to read the size the bridge reports. Both sizes are 0 if the file cannot be
// opened; false with a successful open means a side was not positive.
bool PeekInfo(const fw::FolderItem& file, int64_t& width, int64_t& height) {
  width = height = 0;
  if (!IsAvailable() || !file || !file.Exists()) return false;
  int64_t w = 0, h = 0;
  double d = 0, f = 0;
  void* handle = libmf::MFOpen(file.NativePath(), w, h, d, f);
  if (!handle) return false;
  libmf::MFClose(handle);
  width = w;
  height = h;
  return w > 0 && h > 0;
}

// Shrinks only, keeping the proportions: 1920x1080 with longest 480 becomes 480x270. The short
// side stays at least 1, so a very thin picture does not lose a dimension.
void FitLongest(int64_t& w, int64_t& h, int64_t longest) {
  if (longest <= 0 || (longest >= w && longest >= h) || w <= 0 || h <= 0) return;
  if (w < h) {
    w = std::max<int64_t>(1, Round(double(longest) * double(w) / double(h)));
    h = longest;
  } else {
    h = std::max<int64_t>(1, Round(double(longest) * double(h) / double(w)));
    w = longest;
  }
}

// A frame costs 4 bytes a pixel. At 1920x1080 that is 8294400 bytes, so 25 frames fit and a
// request for 75 becomes 25. The floor of 2 also lifts a smaller request.
int64_t BudgetFor(int64_t requested, int64_t w, int64_t h) {
  const int64_t bytes = w * h * 4;
  if (bytes <= 0) return requested;
  const int64_t allowed = kBudgetBytes / bytes;
  if (allowed < requested) requested = allowed;
  return std::max<int64_t>(2, requested);
}

// Needs fps above 0, as it divides by it. At 30 fps over 10 s with budget 75 there are 300 source
// frames, so every 4th is taken and each shows for 133 ms. The result is at least 20 ms.
int64_t FrameTimeMs(double fps, double duration, int64_t startMs, int64_t spanMs, int64_t budget, int64_t& step) {
  // The upper bound is kept at 0 or more because std::clamp needs its low bound not to exceed the
  // high one.
  double startS = std::clamp(double(startMs) / 1000, 0.0, std::max(0.0, duration));
  double spanS = duration - startS;
  if (spanMs > 0 && spanS > double(spanMs) / 1000) spanS = double(spanMs) / 1000;
  if (spanS <= 0) spanS = 1;
  // No budget counts as 75 frames, and 500 is the ceiling. The next lines also hold the cap to the
  // frames the span has, which keeps the step at 1 or more.
  int64_t cap = budget <= 0 ? 75 : std::min<int64_t>(budget, 500);
  const int64_t total = std::max<int64_t>(1, int64_t(std::floor(fps * spanS)));
  cap = std::max<int64_t>(1, std::min(cap, total));
  step = std::max<int64_t>(1, total / cap);
  return std::max<int64_t>(20, Round(double(step) * 1000 / fps));
}

bool ExtractFrames(const fw::FolderItem& file, std::vector<std::shared_ptr<MyPicture>>& frames,
                   std::vector<int64_t>& delays, int64_t budget, int64_t spanMs, double fps, int64_t startMs,
                   int64_t longest) {
  // Cleared before the first return, so an earlier import's result cannot be taken for this one's.
  lastExtractOutOfMemory = false;
  if (!IsAvailable() || !file || !file.Exists()) return false;
  const std::string name = file.Name();
  int64_t W = 0, H = 0;
  double D = 0, R = 0;
  void* handle = libmf::MFOpen(file.NativePath(), W, H, D, R);
  if (!handle) {
    char hr[16];
    std::snprintf(hr, sizeof hr, "%X", uint32_t(libmf::MFGetLastHR()));
    Log("[video] MFOpen failed: " + name + " stage=" + std::to_string(libmf::MFGetLastError()) + " hr=0x" + hr, kRed);
    return false;
  }
  // Closes the bridge handle on each way out, exceptions included. The pixel pointers are read
  // from the handle, so it has to stay open through the copy loop.
  struct Closer {
    void*& h;
    ~Closer() {
      if (h) libmf::MFClose(h);
    }
  } closer{handle};
  Log("[video] opened " + name + " " + std::to_string(W) + "x" + std::to_string(H) + " dur=" + Fixed(D, 1) +
          "s fps=" + Fixed(R, 1),
      kGreen);
  if (W > kMaxSide || H > kMaxSide || W < 1 || H < 1) {
    Log("[video] rejected " + name + " " + std::to_string(W) + "x" + std::to_string(H) + " (exceeds 1920px, would OOM Win32)",
        kRed);
    return false;
  }
  const bool timed = libmf::MFHasTimedExtract();
  int64_t ew = W, eh = H;
  // Only the timed extractor is told the longest side. Otherwise the budget must count full-size
  // frames, since they are shrunk only after they are extracted.
  if (timed) FitLongest(ew, eh, longest);
  const int64_t allowed = BudgetFor(budget, ew, eh);
  if (allowed < budget)
    Log("[video] frame budget " + std::to_string(budget) + " -> " + std::to_string(allowed) + " for " +
            std::to_string(ew) + "x" + std::to_string(eh),
        fw::Color::RGB(0xFF, 0x88, 0));
  budget = allowed;
  int64_t n;
  if (!timed) {
    n = startMs <= 0 ? libmf::MFExtractFrames(handle, budget, spanMs, fps)
                     : libmf::MFExtractFramesRange(handle, budget, spanMs, fps, startMs);
  } else {
    const double startS = std::max(0.0, double(startMs) / 1000);
    double spanS = D - startS;
    if (spanMs > 0 && spanS > double(spanMs) / 1000) spanS = double(spanMs) / 1000;
    if (spanS <= 0) spanS = 1;
    // Without a requested rate the budget is spread over the span: 25 frames over 10 s gives 2.5
    // fps.
    const double rate = fps > 0 ? fps : double(budget) / spanS;
    n = libmf::MFExtractFramesTimed(handle, startMs, spanMs, rate, budget, longest);
    // The timed extractor may deliver another size than the file's. The copy below reads W * H * 4
    // bytes a frame, so W and H must be the delivered size.
    W = libmf::MFGetOutWidth(handle);
    H = libmf::MFGetOutHeight(handle);
    Log("[video] timed extraction: " + Fixed(rate, 1) + " fps over " + Fixed(spanS, 1) + " s from " + Fixed(startS, 1) +
            " s, frames " + std::to_string(W) + "x" + std::to_string(H),
        kGreen);
  }
  // The bridge's frames stand within the picture limits before a byte of them is read.
  if (n < 1 || !LinuxGdkPixbuf::SizeAllowed(W, H)) {
    Log("[video] no frames extracted from " + name, kRed);
    return false;
  }
  Log("[video] extracted " + std::to_string(n) + " frames from " + name, kGreen);
  // The caller's lists are emptied only here, so the failures above leave their contents alone.
  frames.clear();
  delays.clear();
  int64_t i = 0;
  try {
    for (; i < n; ++i) {
      const uint8_t* px = libmf::MFGetFramePixels(handle, i);
      if (!px) continue;
      // One-shot test switch: with 10 frames it throws at index 5, when some frames are already
      // held, and turns itself off first.
      if (simulateOOMOnNext && i >= n / 2) {
        simulateOOMOnNext = false;
        throw fw::OutOfMemoryException("Simulated by ~xt videooom");
      }
      std::shared_ptr<MyPicture> pic;
      try {
        pic = MyPicture::New(W, H, W * 4, GdiPlus::Format32bppARGB,
                             fw::MemoryBlock::FromString(std::string_view(reinterpret_cast<const char*>(px),
                                                                          size_t(W) * size_t(H) * 4)),
                             false);
      } catch (const fw::RuntimeException& e) {
        // Memory running out ends the import below; any other fault costs this frame only.
        if (fw::IsOutOfMemory(e)) throw;
        continue;
      }
      if (!pic) continue;
      // Shrinks what an older extractor delivered at full size; a frame already within the limit
      // passes unchanged.
      if (longest > 0 && (pic->Width > longest || pic->Height > longest)) {
        int64_t nw = pic->Width, nh = pic->Height;
        FitLongest(nw, nh, longest);
        pic = pic->Resize(nw, nh, 7);
        if (!pic) continue;
      }
      // Picture and delay are added together, after the last skip, so both lists keep matching
      // indexes even when frames are dropped.
      frames.push_back(pic);
      delays.push_back(libmf::MFGetFrameDelay(handle, i));
    }
  } catch (const std::exception& e) {
    if (!fw::IsOutOfMemory(e)) throw;
    // Logging builds strings and can itself run out of memory. Such a fault is swallowed so that
    // the lists are still emptied and the flag set.
    try {
      Globals::LogMemory("video oom");
      Log("[video] out of memory at frame " + std::to_string(i + 1) + " of " + std::to_string(n) + " (" +
              std::to_string(W) + "x" + std::to_string(H) + ") from " + name + ", import cancelled",
          kRed);
    } catch (...) {
    }
    frames.clear();
    delays.clear();
    lastExtractOutOfMemory = true;
    return false;
  }
  // The older extractors' own delays are replaced by one time worked out from the file's frame
  // rate. R must be above 0 for the division, and the log keeps the bridge's first figure for
  // comparison.
  if (!timed && R > 0 && !frames.empty()) {
    int64_t step = 1;
    const int64_t t = FrameTimeMs(R, D, startMs, spanMs, budget, step);
    const int64_t said = delays.front();
    std::fill(delays.begin(), delays.end(), t);
    Log("[video] frame time " + std::to_string(t) + " ms (1 frame in " + std::to_string(step) + " at " + Fixed(R, 2) +
            " fps; the bridge said " + std::to_string(said) + " ms)",
        kGreen);
  }
  Log("[video] converted " + std::to_string(frames.size()) + " frames to MyPicture " + std::to_string(W) + "x" +
          std::to_string(H) + " kept at " +
          (frames.empty() ? std::to_string(W) + "x" + std::to_string(H)
                          : std::to_string(frames[0]->Width) + "x" + std::to_string(frames[0]->Height)),
      kGreen);
  return !frames.empty();
}

}  // namespace VideoCodec
