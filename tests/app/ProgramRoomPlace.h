#pragma once
// Where the room lies in the real program's window: two clicks on the floor, each answered
// by the own place the server receives, give the room point under a window point and the
// scale; room points are then clicked where the window shows them.
#include <optional>
#include <string>
#include <vector>

#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {

struct RoomPoint {
  int x, y;
};

// Every own-position message the server received after offset, in order (y comes first).
inline std::vector<RoomPoint> Locations(const std::string& bytes, size_t from) {
  std::vector<RoomPoint> out;
  for (size_t at = bytes.find("uLoc", from); at != std::string::npos && at + 16 <= bytes.size();
       at = bytes.find("uLoc", at + 4)) {
    auto s16 = [&](size_t o) { return int(int16_t(uint16_t(uint8_t(bytes[o])) << 8 | uint8_t(bytes[o + 1]))); };
    out.push_back({s16(at + 14), s16(at + 12)});
  }
  return out;
}

struct RoomPlace {
  static constexpr RoomPoint kFirst {200, 260}, kSecond {300, 330};
  std::optional<RoomPoint> first, second;
  double scaleX { 1 }, scaleY { 1 };

  // Both clicks; false when either sent no place or the scale makes no sense.
  // On a loaded machine the view may still be settling (moved by a few pixels) between the
  // clicks: the pair is clicked again until both land where they did, which leaves the own
  // avatar at the second point as before.
  bool Locate(kc_test::XPointer& pointer, unsigned long window, kc_test::ScriptedServer& server) {
    first = ClickAndLocate(pointer, window, server, kFirst);
    second = ClickAndLocate(pointer, window, server, kSecond);
    for (int round = 0; round < 5 && first && second; ++round) {
      const std::optional<RoomPoint> firstAgain = ClickAndLocate(pointer, window, server, kFirst);
      const std::optional<RoomPoint> secondAgain = ClickAndLocate(pointer, window, server, kSecond);
      const bool same = firstAgain && secondAgain && firstAgain->x == first->x && firstAgain->y == first->y &&
                        secondAgain->x == second->x && secondAgain->y == second->y;
      first = firstAgain;
      second = secondAgain;
      if (same) break;
    }
    scaleX = double(second->x - first->x) / (kSecond.x - kFirst.x);
    scaleY = double(second->y - first->y) / (kSecond.y - kFirst.y);
    return scaleX > 0.2 && scaleY > 0.2;
  }
  // A click the room did not act on yet (its view still settling) is given again, once the
  // first has had long enough to send the place.
  static std::optional<RoomPoint> ClickAndLocate(kc_test::XPointer& pointer, unsigned long window,
                                                 kc_test::ScriptedServer& server, RoomPoint at) {
    const size_t from = server.ReceivedSize();
    std::optional<RoomPoint> got;
    for (int attempt = 0; attempt < 3 && !got; ++attempt) {
      pointer.Click(window, at.x, at.y);
      WaitFor([&] {
        auto all = Locations(server.Received(), from);
        if (!all.empty()) got = all.back();
        return got.has_value();
      }, 6000);
    }
    return got;
  }
  // The window point where a room point is shown.
  RoomPoint OnScreen(int rx, int ry) const {
    return {kFirst.x + int((rx - first->x) / scaleX), kFirst.y + int((ry - first->y) / scaleY)};
  }
};

}  // namespace kc_app_test
