#pragma once
// A video (or animated GIF) file as picture frames with a display time each, within a
// memory budget, for imports; and a video's size without decoding a frame. Everything
// goes through the video bridge (libmf).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files/FolderItem.h"

class MyPicture;

namespace VideoCodec {
inline constexpr int64_t kMaxSide = 1920;
inline constexpr int64_t kBudgetBytes = 209715200;  // 200 MiB of frames

inline bool lastExtractOutOfMemory = false;
inline bool simulateOOMOnNext = false;

bool IsAvailable();
bool IsVideoFile(const fw::FolderItem& file);
bool PeekInfo(const fw::FolderItem& file, int64_t& width, int64_t& height);
bool ExtractFrames(const fw::FolderItem& file, std::vector<std::shared_ptr<MyPicture>>& frames,
                   std::vector<int64_t>& delays, int64_t budget, int64_t spanMs, double fps, int64_t startMs,
                   int64_t longestSide);

// ---- the rules, for tests
// The size frames get under a longest side (0 or less: none).
void FitLongest(int64_t& width, int64_t& height, int64_t longest);
// The frame budget for frames of that size: at most 200 MiB of them, at least 2.
int64_t BudgetFor(int64_t requested, int64_t width, int64_t height);
// The display time of frames taken evenly over a span by the older extractors.
int64_t FrameTimeMs(double fps, double durationS, int64_t startMs, int64_t spanMs, int64_t budget, int64_t& step);
}  // namespace VideoCodec
