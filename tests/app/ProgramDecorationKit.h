#pragma once
// Decoration pictures for the program tests: a solid PNG, and the id the store gives bytes;
// and the picker opened from the running program's menu.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "platform/data/Digest.h"
#include "platform/draw/Picture.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"

namespace kc_app_test {

inline std::string SolidPng(int w, int h, uint32_t rgb) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int i = 0; i < w * h; ++i) px[i] = 0xFF000000u | rgb;
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

// The first four bytes of the MD5 digest, big-endian, the top bit cleared, 1 for 0.
inline int64_t DecorationIdOf(const std::string& bytes) {
  const std::string d = fw::Digest::MD5(bytes);
  const uint32_t v = uint32_t(uint8_t(d[0])) << 24 | uint32_t(uint8_t(d[1])) << 16 | uint32_t(uint8_t(d[2])) << 8 |
                     uint32_t(uint8_t(d[3]));
  const int64_t id = int64_t(v & 0x7FFFFFFF);
  return id == 0 ? 1 : id;
}

// Tools > Decoration Bag: the menu from the bar, its item by the keyboard, until the
// picker shows (within 30 s).
inline std::optional<kc_test::XObserver::WindowId> OpenDecorationBag(kc_test::XObserver& x, const ProgramRun& run,
                                                                     kc_test::XObserver::WindowId main) {
  std::optional<kc_test::XObserver::WindowId> picker;
  WaitFor(
      [&] {
        if ((picker = x.MappedWindowTitled(run.pid, "Decorations"))) return true;
        x.Click(main, 341, 11);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < 13; ++i) x.PressKey("Down");
        x.PressKey("Return");
        return WaitFor([&] { return (picker = x.MappedWindowTitled(run.pid, "Decorations")).has_value(); }, 3000);
      },
      30000);
  return picker;
}

}  // namespace kc_app_test
