#pragma once
// What the room benchmarks build a busy room from: pictures of one colour and users with a
// face, nine worn props and a name tag at places drawn from the caller's number source.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"

namespace kc_bench {

inline std::shared_ptr<fw::Picture> Solid(int64_t w, int64_t h, fw::Color c) {
  auto p = fw::Picture::New(w, h, 32);
  auto g = p->Graphics();
  g->SetForeColor(c);
  g->FillRect(0, 0, double(w), double(h));
  return p;
}

// Users 1 to users in the room, each at (next(w), next(h)), already faded in.
template <class Next>
void AddBusyUsers(TheRoom& room, int64_t users, uint32_t w, uint32_t h, Next& next) {
  auto shown = [](std::shared_ptr<PropInfo> p) {
    p->fadein = 10;
    return p;
  };
  for (int64_t i = 0; i < users; ++i) {
    auto u = std::make_shared<UserInfo>();
    u->userid = i + 1;
    u->name = "user" + std::to_string(i);
    u->x = next(w);
    u->y = next(h);
    u->parentroom = &room;
    u->Smiley = shown(std::make_shared<PropInfo>(1, 0u, -22, -22, 0, Solid(44, 44, fw::Color::RGB(250, 200, 0))));
    for (int k = 0; k < 9; ++k)
      u->props.push_back(shown(std::make_shared<PropInfo>(10 + k, 0u, int16_t(-22 + k), int16_t(-22), 0,
                                                          Solid(44, 44, fw::Color::RGB(0, 0, 200)))));
    u->tag = Solid(60, 14, fw::Color::RGB(255, 255, 255));
    room.user.push_back(u);
    room.userLayered.push_back(u);
  }
}

}  // namespace kc_bench
