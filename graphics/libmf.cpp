#include "graphics/libmf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <memory>

#include "core/Globals.h"
#include "platform/base/SharedLibrary.h"

namespace libmf {
namespace {

struct State {
  bool tried = false;
  bool loaded = false;
  bool probed = false;
  bool hasTimed = false;
  std::shared_ptr<fw::SharedLibrary> lib;
  std::string folder;  // tests only
};
State& state() {
  static State s;
  return s;
}

void Log(const std::string& line) { Globals::DebugLogCat(Globals::WEB, line, fw::Color::RGB(0, 0xFF, 0)); }


template <typename F>
F* Fn(const char* name) {
  return reinterpret_cast<F*>(state().lib->Symbol(name));
}

int32_t Narrow(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

}  // namespace

bool EnsureLoadedMac() {
  State& s = state();
  if (s.tried) return s.loaded;
  s.tried = true;
  const std::string folder = s.folder.empty() ? fw::SharedLibrary::ProgramFolder() : s.folder;
  if (folder.empty()) {
    Log("[mf] Linux: cannot resolve executable parent");
    return false;
  }
  const std::string path = folder + "/Reelhost.so";
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) {  // follows a link, as the loader does
    Log("[mf] Linux: Reelhost.so not present next to binary, video import disabled");
    return false;
  }
  s.lib = fw::SharedLibrary::Open(path);
  if (!s.lib) {
    Log("[mf] Linux dlopen FAILED: " + fw::SharedLibrary::ErrorText());
    return false;
  }
  Log("[mf] Linux: Reelhost.so loaded OK at " + path);
  s.loaded = true;
  return true;
}

bool IsAvailable() { return EnsureLoadedMac(); }

bool MFHasTimedExtract() {
  State& s = state();
  if (s.probed) return s.hasTimed;
  s.probed = true;
  if (EnsureLoadedMac()) s.hasTimed = s.lib->HasSymbol("Reelhost_ExtractFramesTimed");
  Log(std::string("[mf] timed extraction ") +
      (s.hasTimed ? "available" : "not in this bridge, using the old exports"));
  return s.hasTimed;
}

void* MFOpen(const std::string& nativePath, int64_t& width, int64_t& height, double& durationS, double& fps) {
  if (!EnsureLoadedMac()) return nullptr;
  int32_t w = 0, h = 0;
  double d = 0, f = 0;
  void* handle = Fn<void*(const char*, int32_t*, int32_t*, double*, double*)>("Reelhost_Open")(nativePath.c_str(), &w,
                                                                                              &h, &d, &f);
  if (handle) {
    width = w;
    height = h;
    durationS = d;
    fps = f;
  }
  return handle;
}

int64_t MFExtractFrames(void* handle, int64_t budget, int64_t spanMs, double fps) {
  if (!EnsureLoadedMac()) return 0;
  return Fn<int32_t(void*, int32_t, int32_t, double)>("Reelhost_ExtractFrames")(handle, Narrow(budget), Narrow(spanMs),
                                                                                fps);
}

int64_t MFExtractFramesRange(void* handle, int64_t budget, int64_t spanMs, double fps, int64_t startMs) {
  if (!EnsureLoadedMac()) return 0;
  return Fn<int32_t(void*, int32_t, int32_t, double, int32_t)>("Reelhost_ExtractFramesRange")(
      handle, Narrow(budget), Narrow(spanMs), fps, Narrow(startMs));
}

int64_t MFExtractFramesTimed(void* handle, int64_t startMs, int64_t spanMs, double fps, int64_t budget,
                             int64_t longestSide) {
  if (!EnsureLoadedMac()) return 0;
  return Fn<int32_t(void*, int32_t, int32_t, double, int32_t, int32_t)>("Reelhost_ExtractFramesTimed")(
      handle, Narrow(startMs), Narrow(spanMs), fps, Narrow(budget), Narrow(longestSide));
}

int64_t MFGetOutWidth(void* handle) {
  return EnsureLoadedMac() ? Fn<int32_t(void*)>("Reelhost_GetOutWidth")(handle) : 0;
}
int64_t MFGetOutHeight(void* handle) {
  return EnsureLoadedMac() ? Fn<int32_t(void*)>("Reelhost_GetOutHeight")(handle) : 0;
}
const uint8_t* MFGetFramePixels(void* handle, int64_t index) {
  if (!EnsureLoadedMac()) return nullptr;
  return static_cast<const uint8_t*>(Fn<void*(void*, int32_t)>("Reelhost_GetFramePixels")(handle, Narrow(index)));
}
int64_t MFGetFrameDelay(void* handle, int64_t index) {
  return EnsureLoadedMac() ? Fn<int32_t(void*, int32_t)>("Reelhost_GetFrameDelay")(handle, Narrow(index)) : 100;
}
int64_t MFGetDuration(void* handle) {
  return EnsureLoadedMac() ? Fn<int32_t(void*)>("Reelhost_GetDuration")(handle) : 0;
}
void MFClose(void* handle) {
  if (!handle || !EnsureLoadedMac()) return;
  Fn<void(void*)>("Reelhost_Close")(handle);
}
int64_t MFGetLastError() { return EnsureLoadedMac() ? Fn<int32_t()>("Reelhost_GetLastError")() : 0; }
int64_t MFGetLastHR() { return EnsureLoadedMac() ? Fn<int32_t()>("Reelhost_GetLastHR")() : 0; }

int64_t MFStreamNextFrame(void* handle, void* buffer, int64_t size, int64_t& timestampMs) {
  if (!EnsureLoadedMac()) return -1;
  int64_t ts = 0;
  int32_t status =
      Fn<int32_t(void*, void*, int32_t, int64_t*)>("Reelhost_StreamNextFrame")(handle, buffer, Narrow(size), &ts);
  if (status == 0) timestampMs = ts;
  return status;
}
int64_t MFStreamSeek(void* handle, int64_t positionMs) {
  return EnsureLoadedMac() ? Fn<int32_t(void*, int64_t)>("Reelhost_StreamSeek")(handle, positionMs) : -1;
}
int64_t MFExtractAudio(const std::string& videoPath, const std::string& outPath) {
  if (!EnsureLoadedMac()) return -1;
  return Fn<int32_t(const char*, const char*)>("Reelhost_ExtractAudio")(videoPath.c_str(), outPath.c_str());
}

void SetFolderForTests(const std::string& folder) { state().folder = folder; }
void ResetForTests() {
  std::string folder = state().folder;
  state() = State();
  state().folder = folder;
}

}  // namespace libmf
