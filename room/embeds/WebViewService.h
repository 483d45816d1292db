#pragma once
// What the spots' web embeds need of the layers above the room: the web view facade
// (views named by handle, slot + 1) and the main window that shows the room (its shown
// room, the room canvas's place, the busy mark that holds the canvas's painting, the
// room view's poll timer). Every default does nothing and answers "none" (-1, 0, false),
// so rooms work without a window; the program installs the real one at start-up:
//
//   WebViewService::Install(std::make_shared<MyService>());
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TheRoom;

struct WebViewService {
  virtual ~WebViewService() = default;

  // ---- the facade
  virtual int32_t CreateView() { return -1; }
  virtual int64_t MaxViews() { return 16; }
  // Frees a view of another tab's embed for this room; true when one is free on return.
  virtual bool RecycleOne(TheRoom& /*room*/) { return false; }
  virtual void NavigateView(int32_t /*handle*/, const std::string& /*url*/) {}
  // The same, the page's later navigations and redirects each asked of check first.
  using NavigationCheck = std::function<void(const std::string& url, std::function<void(bool allowed)> done)>;
  virtual void NavigateView(int32_t handle, const std::string& url, NavigationCheck check) {
    (void)check;
    NavigateView(handle, url);
  }
  virtual void ExecuteScriptView(int32_t /*handle*/, const std::string& /*script*/) {}
  virtual void SetZoomView(int32_t /*handle*/, double /*zoom*/) {}
  virtual void SetBoundsView(int32_t /*handle*/, int32_t /*l*/, int32_t /*t*/, int32_t /*r*/, int32_t /*b*/) {}
  virtual void SetVisibleView(int32_t /*handle*/, bool /*visible*/) {}
  virtual void SetTransparentView(int32_t /*handle*/, bool /*transparent*/) {}
  virtual void SetClickThroughView(int32_t /*handle*/, bool /*on*/) {}
  virtual void SuspendView(int32_t /*handle*/) {}
  virtual void DestroyView(int32_t /*handle*/) {}
  virtual double GetRasterScaleView(int32_t /*handle*/) { return 0.0; }

  // ---- the main window
  virtual TheRoom* ShownRoom() { return nullptr; }
  // The room canvas's place in the window; false when there is no room view.
  virtual bool CanvasOrigin(int64_t& /*left*/, int64_t& /*top*/) { return false; }
  virtual void SetInterfaceBusy(bool /*busy*/) {}
  virtual void StartPollTimer() {}

  // Whether the composition overlays run ("~webcomp on" / "off").
  virtual bool CompositionMode() { return true; }

  // ---- the overlay canvas of a web slot: it lies over the slot's view with the view's
  //      bounds and shows what of the room stands in front of the page
  struct OverlayCanvas {
    bool exists { false }, visible { false };
    bool enabled { false };  // enabled marks a click-through embed: the canvas takes the clicks
    int64_t left { 0 }, top { 0 }, width { 0 }, height { 0 };
  };
  virtual OverlayCanvas Overlay(int64_t /*slot*/) { return {}; }
  virtual void SetOverlayVisible(int64_t /*slot*/, bool /*visible*/) {}
  // True when the canvas cannot let the pointer through to the page.
  virtual bool OverlayBlocksClicks(int64_t /*slot*/) { return false; }
  virtual void SetOverlayInputPassThrough(int64_t /*slot*/, bool /*pass*/) {}
  // The canvas paints now, handling no other event; or, inside a paint of the window, soon.
  virtual void RepaintOverlayNow(int64_t /*slot*/) {}
  virtual void RefreshOverlay(int64_t /*slot*/) {}

  static std::shared_ptr<WebViewService>& Slot() {
    static std::shared_ptr<WebViewService> installed = std::make_shared<WebViewService>();
    return installed;
  }
  static WebViewService& Get() { return *Slot(); }
  // Null puts the defaults back.
  static void Install(std::shared_ptr<WebViewService> s) {
    Slot() = s ? std::move(s) : std::make_shared<WebViewService>();
  }
};
