#pragma once
// The small windows installed as the program does (InstallSmallWindows) for one test's
// scope, and every hook that install sets put back to none afterwards, the progress window
// closed.
#include "app/SmallWindowsSide.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "room/model/RoomModelHooks.h"
#include "ui/ProgressDisplay.h"
#include "ui/emoticons/SeasonalEmojis.h"
#include "windows/small/progresswindow.h"

namespace kc_app_test {

struct SmallWindowsInstalled {
  SmallWindowsInstalled() { InstallSmallWindows(); }
  ~SmallWindowsInstalled() {
    if (auto w = progresswindow::IfOpen()) w->Close();
    auto& store = PropM::StoreHooks();
    store.ProgressMessage = nullptr, store.ProgressMaximum = nullptr, store.ProgressValue = nullptr;
    store.ProgressStep = nullptr, store.ProgressClose = nullptr;
    ChatBarServices::Current() = ChatBarServices {};
    SeasonalEmojis::RefreshPicker = nullptr;
    BagThumbCache::ShowPreCacheDialog = nullptr;
    RoomModelHooks::Current().ServerMediaKnown = nullptr;
    MainWindowServices::Current().ListSounds = nullptr;
    ProgressDisplay::Install(nullptr);
  }
  SmallWindowsInstalled(const SmallWindowsInstalled&) = delete;
  SmallWindowsInstalled& operator=(const SmallWindowsInstalled&) = delete;
};

}  // namespace kc_app_test
