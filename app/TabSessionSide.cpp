/*
 * Ties the tabbed main window to its neighbours: the splash picture, script cursors, web embeds,
 * the HTML chat log, the users panel and the prop bag. InstallTabSession puts a TabSessionSide
 * into the start-up's main window slot, in place of what was there, and AppTabsHooks behind the
 * tabs. The zoom, author and theme callbacks look the window up at each call, so they do nothing
 * while none is open.
 */
#include "app/TabSessionSide.h"

#include "app/Splash.h"
#include "host/KeldarController.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainTabsHooks.h"
#include "mainwindow/MainWindowServices.h"
#include "props/PropBagStore.h"
#include "room/TheRoom.h"
#include "room/embeds/WebViewService.h"
#include "ui/ThemeHooks.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "windows/users/UsersPanel.h"

namespace {
struct AppTabsHooks : MainTabsHooks {
  std::shared_ptr<fw::Picture> Splash(bool graphicsToggle) override { return Pref::getSplash(graphicsToggle); }
  std::shared_ptr<fw::MouseCursor> ScriptCursor(TheRoom& room) override {
    return room.KeldarControl ? room.KeldarControl->customCursor : nullptr;
  }
  // The spots' web embeds follow tab switches and zoom.
  void SetWebViewerLoc(DoorInfo& spot, bool show) override { spot.setWebViewerLoc(show); }
  // A negative handle means that the spot has no view; SetTransparentView applies the same test.
  bool HasWebView(DoorInfo& spot) override { return spot.webViewHandle >= 0; }
  void SetTransparentView(DoorInfo& spot) override {
    if (spot.webViewHandle >= 0) WebViewService::Get().SetTransparentView(spot.webViewHandle, spot.webViewTransparent);
  }
  void ZoomWebEmbeds(TheRoom& room) override { room.zoomWebEmbeds(); }
  // The HTML chat log shows the new tab's lines at once and lets a closed tab's go.
  void ChatLogSwitchToRoom(TheRoom& room) override {
    if (ChatLogPrototypeExists()) ChatLogPrototypeInstance()->SwitchToRoom(room);
  }
  void ChatLogRemoveRoomBuffer(TheRoom& room) override {
    if (ChatLogPrototypeExists()) ChatLogPrototypeInstance()->RemoveRoomBuffer(room);
  }
  void UsersPanelSyncOperator() override { UsersPanel::SyncOperator(); }
  void UsersPanelSyncAuthoring() override { UsersPanel::SyncAuthoring(); }
  // A prop dropped on the toolbar's Prop Bag joins the bag's current category.
  void FileBagProp(int64_t index) override {
    // With three entries in PBid, 0 to 2 pass, while -1 and 3 are dropped. PBcrc is read at the
    // same index, so it must be at least as long as PBid.
    if (index < 0 || index >= int64_t(PropM::PBid.size())) return;
    if (PropM::PropBagSaveFav(PropM::PBid[size_t(index)], PropM::PBcrc[size_t(index)], true)) PropM::updatepropwindow();
  }
};
}  // namespace

// Main() and not MainIfOpen(): the start-up may call this before anything else has made the
// window.
int64_t TabSessionSide::RestoreTabSession() { return Main()->RestoreTabSession(); }
void TabSessionSide::StartTabAutoConnect() { Main()->StartTabAutoConnect(); }

void InstallTabSession() {
  StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(std::make_shared<TabSessionSide>()));
  MainTabsHooks::Install(std::make_shared<AppTabsHooks>());
  auto& services = MainWindowServices::Current();
  services.Zlarger = [] {
    if (auto w = MainIfOpen()) w->Zlarger();
  };
  services.Zsmaller = [] {
    if (auto w = MainIfOpen()) w->Zsmaller();
  };
  // A theme switch repaints the scroll skins and the chat field's frame.
  ThemeHooks::UpdateFieldFrame = [] {
    if (auto w = MainIfOpen()) w->UpdateFieldFrame(true);
  };
  ThemeHooks::SyncScrollSkins = [] {
    if (auto w = MainIfOpen()) w->SyncScrollSkins(true);
  };
  // Set only when still empty, so an author mode handler installed earlier stays; the zoom steps
  // above replace theirs.
  if (!services.SetAuthorMode)
    services.SetAuthorMode = [] {
      if (auto w = MainIfOpen()) w->SetAuthorMode();
    };
}
