// Any bytes as a room's script run by a real room with the host's commands installed as the
// program installs them: spots, pictures, the interface and the data commands act on a
// 640 x 480 room with spots. Every fault must end as a reported script error; and no one
// command step may hold the loop: a watchdog reports any input whose step takes more than
// 50 ms of this thread's time (thirty times that in the fuzzing build: its sanitizers and
// coverage counters make a path gradient over the room 17 to 25 times slower than the same
// code built without them, and up to 37 times with a dozen such runs side by side, as the
// fuzz targets run), so a command whose work a script can make unbounded is found.
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "core/Pref.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnToken.h"

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int64_t kStepLimitNs = 30 * int64_t(50'000'000);
#else
constexpr int64_t kStepLimitNs = 50'000'000;
#endif
#else
constexpr int64_t kStepLimitNs = 50'000'000;
#endif

int64_t CpuNs(clockid_t clock) {
  timespec ts {};
  clock_gettime(clock, &ts);
  return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Times each command step on the fuzzing thread from a thread of its own, so a step that
// never ends is reported as well as a slow one.
class Watchdog : public ZirnManager::CommandWatch {
public:
  Watchdog() {
    pthread_getcpuclockid(pthread_self(), &clock_);
    std::thread([this] { watch(); }).detach();
  }
  void Begin(const ZirnToken& command) override {
    name_.store(command.className(), std::memory_order_relaxed);
    began_.store(CpuNs(clock_), std::memory_order_release);
  }
  void End() override { began_.store(-1, std::memory_order_release); }

private:
  void watch() {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const int64_t began = began_.load(std::memory_order_acquire);
      if (began < 0) continue;
      const int64_t held = CpuNs(clock_) - began;
      if (held > kStepLimitNs && began_.load(std::memory_order_acquire) == began) {
        std::fprintf(stderr, "==hostscript== one step of %s held the loop for %lld ms\n",
                     name_.load(std::memory_order_relaxed), static_cast<long long>(held / 1'000'000));
        std::abort();  // libFuzzer keeps the input as a crash
      }
    }
  }
  clockid_t clock_ {};
  std::atomic<int64_t> began_ { -1 };
  std::atomic<const char*> name_ { "" };
};

// The room's sends go nowhere; the error window's lines are dropped.
class QuietHooks : public HostHooks {
public:
  bool ShowScriptErrors() override { return false; }
};
class SilentRoom : public TheRoom {
public:
  void sendTalk(int64_t, const std::string&) override {}
  void sendWhisper(int64_t, int64_t, const std::string&) override {}
};

std::unique_ptr<SilentRoom> FreshRoom() {
  auto room = std::make_unique<SilentRoom>();
  room->serverflags = 2;
  room->SetBackground(fw::Picture::New(640, 480, 32));
  const int64_t outlines[3][9] = { { 0, 0, 0, 40, 0, 40, 40, 0, 40 },
                                   { 0, 0, 0, 200, 0, 100, 150, 0, 0 },
                                   { 0, -5, -5, 5, -5, 5, 5, -5, 5 } };
  for (int64_t i = 0; i < 3; ++i) {
    auto d = std::make_shared<DoorInfo>();
    d->id = i + 1;
    d->x = 50 + 150 * i;
    d->y = 60 + 40 * i;
    d->Points.assign(std::begin(outlines[i]), std::end(outlines[i]));
    d->roomGenerated = true;
    d->parentroom = room.get();
    d->doorPrep();
    room->door.push_back(d);
  }
  return room;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Pref::ResetToInitialValues();
  HostHooks::Install(std::make_shared<QuietHooks>());
  InstallScriptHost();
  static Watchdog watchdog;
  ZirnManager::commandWatch = &watchdog;
  // Nothing here turns the loop: gradients are painted within their step, where the
  // watchdog and the sanitizers see them.
  DoorInfo::GradientsOffLoop = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16 * 1024) return 0;
  const std::string script(reinterpret_cast<const char*>(data), size);
  auto room = FreshRoom();
  KeldarController& kc = KeldarController::Of(*room);
  // The bytes as the room's own script, as a server sends it: its handlers run as the
  // room's scripts do.
  if (kc.scriptManager) {
    kc.CachedZirnEvents = kc.scriptManager->parseEventHandlers(script);
    kc.triggerCachedScript("ENTER");
    kc.triggerCachedScript("SIGNAL");
    kc.scriptManager->clearAlarms();
    if (kc.scriptManager->moreToExecute()) std::abort();  // a run escaped the step limit
  }
  room->PAINTROOM();  // what the commands left is drawn
  room->Destroy();
  return 0;
}
