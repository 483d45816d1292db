#pragma once
// The binding to the video bridge Reelhost.so: loaded once per run from the program's
// folder; without it every call answers its neutral value and calls nothing, so video
// work is simply off. A missing export raises FunctionNotFoundException.
#include <cstdint>
#include <string>

namespace libmf {
bool EnsureLoadedMac();
bool IsAvailable();
bool MFHasTimedExtract();

void* MFOpen(const std::string& nativePath, int64_t& width, int64_t& height, double& durationS, double& fps);
int64_t MFExtractFrames(void* handle, int64_t budget, int64_t spanMs, double fps);
int64_t MFExtractFramesRange(void* handle, int64_t budget, int64_t spanMs, double fps, int64_t startMs);
int64_t MFExtractFramesTimed(void* handle, int64_t startMs, int64_t spanMs, double fps, int64_t budget,
                             int64_t longestSide);
int64_t MFGetOutWidth(void* handle);
int64_t MFGetOutHeight(void* handle);
// BGRA, width x height x 4 bytes, good until the handle closes; nil when the frame has none.
const uint8_t* MFGetFramePixels(void* handle, int64_t index);
int64_t MFGetFrameDelay(void* handle, int64_t index);
int64_t MFGetDuration(void* handle);
void MFClose(void* handle);
int64_t MFGetLastError();
int64_t MFGetLastHR();
// 0 a frame, 1 end of the stream, 2 none yet, else a failure.
int64_t MFStreamNextFrame(void* handle, void* buffer, int64_t size, int64_t& timestampMs);
int64_t MFStreamSeek(void* handle, int64_t positionMs);
int64_t MFExtractAudio(const std::string& videoPath, const std::string& outPath);

// Tests only: the folder searched instead of the program's, and a fresh load state.
void SetFolderForTests(const std::string& folder);
void ResetForTests();
}  // namespace libmf
