#pragma once
// A real room for the painting tests: preferences and hooks reset around each test, a
// background of a chosen colour, occupants with a face prop and a worn prop, and pixel
// reads of the composed frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"
#include "room/paint/Bubbles.h"
#include "room/paint/PaintHooks.h"

namespace painttest {

// Counts the frames; a frame can be made to throw.
class CountingRoom : public TheRoom {
public:
  int frames = 0;
  bool throwInFrame = false;
  bool realFrame = true;
  void PAINTROOMmac() override {
    ++frames;
    if (throwInFrame) throw fw::RuntimeException("frame failed");
    if (realFrame) TheRoom::PAINTROOMmac();
  }
};

inline std::shared_ptr<fw::Picture> Solid(int64_t w, int64_t h, fw::Color c, int64_t depth = 32) {
  auto p = fw::Picture::New(w, h, depth);
  auto g = p->Graphics();
  g->SetForeColor(c);
  g->FillRect(0, 0, double(w), double(h));
  return p;
}

inline uint32_t Pixel(const fw::Picture& p, int64_t x, int64_t y) {
  return const_cast<fw::Picture&>(p).Pixels()[size_t(y * p.Width() + x)];
}

// A frame of the room, every pixel of it.
inline std::vector<uint32_t> Frame(TheRoom& room) {
  room.PAINTROOM();
  auto& b = *room.bufferDbl;
  const uint32_t* px = b.Pixels();
  return std::vector<uint32_t>(px, px + b.Width() * b.Height());
}

class PaintTest : public ::testing::Test {
protected:
  std::unique_ptr<CountingRoom> room;

  void SetUp() override {
    Pref::ResetToInitialValues();
    RoomModelHooks::Current() = RoomModelHooks();
    RoomViewState::Shared() = RoomViewState();
    PaintHooks::Install(nullptr);
    Globals::mPaintBenchActive = false;
    Globals::mPaintBenchPaintRoomCount = Globals::mPaintBenchPaintRectCount = Globals::mPaintBenchRectsCumul = 0;
    room = std::make_unique<CountingRoom>();
  }
  void TearDown() override {
    room->Destroy();
    room.reset();
    PaintHooks::Install(nullptr);
    RoomModelHooks::Current() = RoomModelHooks();
    Pref::ResetToInitialValues();
    Globals::mPaintBenchActive = false;
  }

  void Background(int64_t w, int64_t h, fw::Color c = fw::Color::RGB(200, 30, 30)) {
    room->SetBackground(Solid(w, h, c));
  }

  std::shared_ptr<UserInfo> AddUser(int64_t id, const std::string& name, int64_t x, int64_t y,
                                    std::shared_ptr<PropInfo> face = nullptr) {
    auto u = std::make_shared<UserInfo>();
    u->userid = id;
    u->name = name;
    u->x = x;
    u->y = y;
    u->parentroom = room.get();
    u->Smiley = std::move(face);
    room->user.push_back(u);
    room->userLayered.push_back(u);
    return u;
  }

  static std::shared_ptr<PropInfo> Prop(int64_t id, int64_t w, int64_t h, fw::Color c, int64_t flags = 0) {
    // The record keeps data offsets less 21, so these centre the picture on its wearer.
    return Shown(std::make_shared<PropInfo>(id, 0u, int16_t(21 - w / 2), int16_t(21 - h / 2), flags, Solid(w, h, c)));
  }
  // A prop done fading in, as the cache holds it once its fade has run.
  static std::shared_ptr<PropInfo> Shown(std::shared_ptr<PropInfo> p) {
    p->fadein = 10;
    return p;
  }

  std::vector<int64_t> Rects() const {
    return std::vector<int64_t>(room->PAINTrects.begin() + 1, room->PAINTrects.end());
  }
};

}  // namespace painttest
