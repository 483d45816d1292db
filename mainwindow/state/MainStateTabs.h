#pragma once
// The connection tabs of the main window: their rooms in tab order, the shown one, the
// reopened tabs waiting to connect and the unread-badge timer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/Loop.h"

class TheRoom;

struct MainStateTabs {
  std::vector<std::shared_ptr<TheRoom>> roomarray;  // the window owns its tabs' rooms
  std::shared_ptr<TheRoom> currentroom;
  std::vector<std::shared_ptr<TheRoom>> mAutoConnectQueue;
  int64_t mAutoConnectNext { 0 };
  std::shared_ptr<TheRoom> mAutoConnectRoom;
  double mAutoConnectDeadline { 0 };
  std::shared_ptr<fw::Timer> mAutoConnectTimer;
  std::shared_ptr<fw::Timer> mTabBadgeTimer;
  std::map<std::string, int64_t> mDownloadRetries;
  bool mTabSwitchKeepsFocus { false };
};
