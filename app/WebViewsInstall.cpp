#include "app/WebViewsInstall.h"

#include <memory>

#include "app/StartupServices.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "platform/gui/Window.h"
#include "platform/web/HTMLViewer.h"
#include "room/TheRoom.h"
#include "ui/webviews/WebControls.h"
#include "ui/webviews/WebViewMac.h"

namespace {
std::shared_ptr<ChatEnvironment> view() {
  auto w = MainIfOpen();
  return w ? w->ChatEnvironment1() : nullptr;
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
  RoomViewHooks::Current().GetZoomView = [](int64_t handle) { return WebViewMac::GetZoomView(int32_t(handle)); };
  WebControls::ShownRoomLog = [](const std::string& text) {
    auto w = MainIfOpen();
    if (w && w->currentroom) w->currentroom->logmsg(text, fw::Color::RGB(0, 0, 255));
  };
  StartupServices::Install(std::shared_ptr<StartupServices::WebViews>(std::make_shared<WebViewsSide>()));
}

void UninstallWebViews() {
  WebViewMac::Room() = {};
  RoomViewHooks::Current().GetZoomView = nullptr;
  WebControls::ShownRoomLog = nullptr;
  fw::HTMLViewer::SetCacheFolder({});
}
