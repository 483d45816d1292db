#include "app/WebViewsInstall.h"

#include <memory>

#include "app/StartupServices.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "platform/gui/Window.h"
#include "platform/web/HTMLViewer.h"
#include "room/TheRoom.h"
#include "room/session/SessionHooks.h"
#include "ui/webviews/WebView2.h"
#include "ui/webviews/WebControls.h"
#include "ui/webviews/WebViewMac.h"

namespace {
std::shared_ptr<ChatEnvironment> view() {
  auto w = MainIfOpen();
  return w ? w->ChatEnvironment1() : nullptr;
}

// The room hooks installed before, with the room's web views closed at its tear-down.
class WebViewRoomHooks : public SessionHooks::Room {
public:
  explicit WebViewRoomHooks(std::shared_ptr<SessionHooks::Room> inner) : inner_(std::move(inner)) {}
  void ConnectReset(TheRoom& room) override { inner_->ConnectReset(room); }
  void DisconnectReset(TheRoom& room) override { inner_->DisconnectReset(room); }
  void TearDown(TheRoom& room) override {
    inner_->TearDown(room);
    WebView2::CloseViews(room.createdWebViewHandles);
  }
  void SignedOn(TheRoom& room) override { inner_->SignedOn(room); }
  std::shared_ptr<SessionHooks::Room> inner_;
};

std::shared_ptr<SessionHooks::Room>& wrapped() {
  static std::shared_ptr<SessionHooks::Room> w;
  return w;
}

struct WebViewsSide : StartupServices::WebViews {
  void AutoCleanCacheIfNeeded() override { WebControls::AutoCleanWebView2CacheIfNeeded(); }
};
}  // namespace

void InstallWebViews() {
  // The engine keeps its disk cache where the cache cleaning looks for it.
  fw::HTMLViewer::SetCacheFolder(WebControls::OwnCacheFolder().string());
  auto& r = WebViewMac::Room();
  r.exists = [] { return view() != nullptr; };
  r.slotCount = [] {
    auto v = view();
    return v ? v->WebSlotCount() : int64_t(0);
  };
  r.addSlot = [] {
    auto v = view();
    return v && v->AddWebSlot();
  };
  r.viewerAt = [](int64_t i) {
    auto v = view();
    return v ? v->WebViewerAt(i) : nullptr;
  };
  r.overlayAt = [](int64_t i) {
    auto v = view();
    return v ? v->WebOverlayAt(i) : nullptr;
  };
  r.isFocused = [](const fw::Control* c) {
    auto w = MainIfOpen();
    return w && c && w->Focus() == c;
  };
  r.shownRoom = []() -> TheRoom* {
    auto w = MainIfOpen();
    return w ? w->currentroom.get() : nullptr;
  };
  r.rooms = [] {
    std::vector<TheRoom*> all;
    if (auto w = MainIfOpen())
      for (const auto& room : w->roomarray) all.push_back(room.get());
    return all;
  };
  // Camera and microphone are put to the user only for an embed of the shown room.
  r.slotShown = [](int64_t slot) {
    auto w = MainIfOpen();
    if (!w || !w->currentroom) return false;
    for (const auto& d : w->currentroom->door)
      if (d && d->webViewerActive && d->webViewHandle == slot + 1) return true;
    return false;
  };
  RoomViewHooks::Current().GetZoomView = [](int64_t handle) { return WebViewMac::GetZoomView(int32_t(handle)); };
  WebControls::ShownRoomLog = [](const std::string& text) {
    auto w = MainIfOpen();
    if (w && w->currentroom) w->currentroom->logmsg(text, fw::Color::RGB(0, 0, 255));
  };
  StartupServices::Install(std::shared_ptr<StartupServices::WebViews>(std::make_shared<WebViewsSide>()));
  auto current = SessionHooks::Slot<SessionHooks::Room>();
  if (!std::dynamic_pointer_cast<WebViewRoomHooks>(current)) {
    wrapped() = current;
    SessionHooks::Install(std::shared_ptr<SessionHooks::Room>(std::make_shared<WebViewRoomHooks>(current)));
  }
}

void UninstallWebViews() {
  WebViewMac::Room() = {};
  RoomViewHooks::Current().GetZoomView = nullptr;
  WebControls::ShownRoomLog = nullptr;
  fw::HTMLViewer::SetCacheFolder({});
  StartupServices::Install(std::shared_ptr<StartupServices::WebViews>());
  if (std::dynamic_pointer_cast<WebViewRoomHooks>(SessionHooks::Slot<SessionHooks::Room>())) {
    SessionHooks::Install(wrapped());
    wrapped().reset();
  }
}
