/*
 * Gives the prop cache its view of the open tabs. TabRooms keeps no room pointers but asks the tab
 * hooks at each call, skips null rooms, and returns null when no room is current.
 */
#include "room/PropCacheInstall.h"

#include "props/PropRooms.h"
#include "room/TheRoom.h"
#include "room/session/SessionHooks.h"

namespace {
class TabRooms : public PropRooms {
public:
  std::vector<PropRoom*> Rooms() override {
    std::vector<PropRoom*> out;
    for (TheRoom* r : SessionHooks::Get<SessionHooks::Tabs>().Rooms())
      if (r) out.push_back(r);
    return out;
  }
  PropRoom* CurrentRoom() override {
    auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
    for (TheRoom* r : tabs.Rooms())
      if (r && tabs.IsCurrentRoom(*r)) return r;
    return nullptr;
  }
};
}  // namespace

void PropCacheInstall() { PropM::SetPropRooms(std::make_shared<TabRooms>()); }
