/*
 * Connects the embedded web views to the main window's room view, the rooms, the script media
 * commands and the start-up. InstallWebViews fills callback tables and installs service objects; a
 * spot's request goes through EmbedViews to WebView2 or WebViewMac, and page events come back
 * through PageEvent to the room view. The callbacks find the window and room anew at each call
 * instead of holding them. WebViewRoomHooks and EmbedMedia wrap the hooks found at install time,
 * and UninstallWebViews unwraps them again.
 */
#include "app/WebViewsInstall.h"

#include <memory>

#include "app/StartupServices.h"
#include "host/ScriptMediaHooks.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "core/Globals.h"
#include "core/PerfLog.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Window.h"
#include "platform/web/HTMLViewer.h"
#include "room/TheRoom.h"
#include "room/embeds/WebViewService.h"
#include "room/session/SessionHooks.h"
#include "ui/webviews/WebView2.h"
#include "ui/webviews/WebControls.h"
#include "ui/webviews/WebViewMac.h"

namespace {
// Null while no main window is open. The hooks can be called at such a time, so each user of this
// tests the result and answers with nothing, zero or false.
std::shared_ptr<ChatEnvironment> view() {
  auto w = MainIfOpen();
  return w ? w->ChatEnvironment1() : nullptr;
}

// The room hooks installed before, with the room's web views closed at its tear-down.
class WebViewRoomHooks : public SessionHooks::Room {
public:
  explicit WebViewRoomHooks(std::shared_ptr<SessionHooks::Room> inner) : inner_(std::move(inner)) {}
  void ConnectReset(TheRoom& room) override { inner_->ConnectReset(room); }
  void Connected(TheRoom& room) override { inner_->Connected(room); }
  void DisconnectReset(TheRoom& room) override { inner_->DisconnectReset(room); }
  void TearDown(TheRoom& room) override {
    // The inner hooks run first, while the room still has its embeds.
    inner_->TearDown(room);
    // A copy of the list: its pointers keep each spot alive and the loop valid even if closing an
    // embed changes room.door.
    const auto spots = room.door;
    for (const auto& d : spots)
      if (d) d->closeWebEmbed(false);
    WebView2::CloseViews(room.createdWebViewHandles);  // what no spot holds any more
  }
  void SignedOn(TheRoom& room) override { inner_->SignedOn(room); }
  std::shared_ptr<SessionHooks::Room> inner_;
};

// The room hooks that stood before InstallWebViews, kept so that UninstallWebViews can put the
// same object back. Empty before the install and after the uninstall.
std::shared_ptr<SessionHooks::Room>& wrapped() {
  static std::shared_ptr<SessionHooks::Room> w;
  return w;
}

// The spots' embeds reach the facade and the main window through this.
struct EmbedViews : WebViewService {
  int32_t CreateView() override {
    // The engine is started by the first view that needs it. The flag is read at each call, so
    // while it stays false every new view asks for the start again.
    if (!WebView2::webView2Available) WebView2::WebView2Init(0);
    return WebView2::WV2_CreateView(0);
  }
  int64_t MaxViews() override { return WebViewMac::MaxViews(); }
  bool RecycleOne(TheRoom& room) override { return WebViewMac::RecycleOne(room); }
  void NavigateView(int32_t h, const std::string& url) override { WebView2::WV2_NavigateView(h, url); }
  // The form with a check goes to WebViewMac directly, as the WV2 call used above is given only a
  // handle and an address.
  void NavigateView(int32_t h, const std::string& url, NavigationCheck check) override {
    WebViewMac::NavigateView(h, url, std::move(check));
  }
  void ExecuteScriptView(int32_t h, const std::string& s) override { WebView2::WV2_ExecuteScriptView(h, s); }
  void SetZoomView(int32_t h, double z) override { WebView2::WV2_SetZoomView(h, z); }
  void SetBoundsView(int32_t h, int32_t l, int32_t t, int32_t r, int32_t b) override {
    WebView2::WV2_SetBoundsView(h, l, t, r, b);
  }
  void SetVisibleView(int32_t h, bool v) override { WebView2::WV2_SetVisibleView(h, v ? 1 : 0); }
  void SetTransparentView(int32_t h, bool t) override { WebView2::WV2_SetTransparentView(h, t ? 1 : 0); }
  void SetClickThroughView(int32_t h, bool on) override { WebView2::WV2_SetClickThroughView(h, on ? 1 : 0); }
  void SuspendView(int32_t h) override { WebView2::WV2_SuspendView(h); }
  void DestroyView(int32_t h) override { WebView2::WV2_DestroyView(h); }
  double GetRasterScaleView(int32_t h) override { return WebView2::WV2_GetRasterScaleView(h); }
  // A borrowed pointer: the window's currentroom owns the room, so use it at once and do not keep
  // it across a tab switch.
  TheRoom* ShownRoom() override {
    auto w = MainIfOpen();
    return w ? w->currentroom.get() : nullptr;
  }
  // On false, left and top keep the caller's values, so test the result before using them.
  bool CanvasOrigin(int64_t& left, int64_t& top) override {
    auto v = view();
    if (!v || !v->bg) return false;
    left = v->bg->Left();
    top = v->bg->Top();
    return true;
  }
  void SetInterfaceBusy(bool busy) override {
    if (auto w = MainIfOpen()) w->interfaceBusy = busy;
  }
  void StartPollTimer() override {
    if (auto v = view()) v->StartPollTimer();
  }
  bool CompositionMode() override { return WebView2::compositionMode; }
  // A snapshot, not a live link: later moves of the canvas do not show in it. Without a canvas it
  // returns before exists is set, so callers read exists before the other fields.
  OverlayCanvas Overlay(int64_t slot) override {
    OverlayCanvas c;
    auto ov = overlayCanvas(slot);
    if (!ov) return c;
    c.exists = true;
    c.visible = ov->Visible();
    c.enabled = ov->Enabled();
    c.left = ov->Left();
    c.top = ov->Top();
    c.width = ov->Width();
    c.height = ov->Height();
    return c;
  }
  void SetOverlayVisible(int64_t slot, bool visible) override {
    auto ov = overlayCanvas(slot);
    if (!ov) return;
    ov->SetVisible(visible);
  }
  bool OverlayBlocksClicks(int64_t slot) override {
    return WebViewMac::OverlayBlocksClicks(slot);
  }
  void SetOverlayInputPassThrough(int64_t slot, bool pass) override { WebViewMac::SetOverlayInputPassThrough(slot, pass); }
  void RepaintOverlayNow(int64_t slot) override {
    if (auto ov = overlayCanvas(slot)) ov->UpdateNow();
  }
  void RefreshOverlay(int64_t slot) override {
    if (auto ov = overlayCanvas(slot)) ov->Invalidate(false);
  }

  // The slot's canvas, painting the shown room's drawing for it.
  static std::shared_ptr<fw::Canvas> overlayCanvas(int64_t slot) {
    auto v = view();
    auto ov = v ? v->WebOverlayAt(slot) : nullptr;
    // The paint handler is attached at the first lookup that finds the canvas without one, so
    // slots added later get it too and a handler already there is kept. It captures only the slot
    // number and takes the shown room when it paints; after a tab switch the same canvas therefore
    // draws the new room's overlay.
    if (ov && !ov->OnPaint)
      ov->OnPaint = [slot](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
        auto w = MainIfOpen();
        if (!w || !w->currentroom) {
          Globals::DebugLogCat(Globals::WEB, "[MAC-OVL] Paint slot=" + std::to_string(slot) + ": no currentroom -> skip",
                               fw::Color::RGB(0, 255, 0));
          return;
        }
        w->currentroom->PaintCompositionOverlay(g, slot);
      };
    return ov;
  }
};

// A spot's live embed as the sound and media commands see it.
struct SpotEmbed : ScriptWebEmbed {
  std::shared_ptr<DoorInfo> spot;
  // The flag is copied from the spot here, may be changed by a command on this object, and goes
  // back to the spot in ApplyWebMute. It is read through spot because d has already been moved
  // from; d must not be null.
  explicit SpotEmbed(std::shared_ptr<DoorInfo> d) : spot(std::move(d)) { mutedBySoundStop = spot->mutedBySoundStop; }
  int64_t Handle() override { return spot->webViewHandle; }
  bool WebMuted() override { return spot->webMuted; }
  void ApplyWebMute(bool mute) override {
    // Written back first, so that the spot already holds the new flag when applyWebMute runs.
    spot->mutedBySoundStop = mutedBySoundStop;
    spot->applyWebMute(mute);
  }
};

// The media hooks installed before, with the spots' web embeds and page scripts.
struct EmbedMedia : ScriptMediaHooks {
  explicit EmbedMedia(std::shared_ptr<ScriptMediaHooks> inner) : inner_(std::move(inner)) {}
  void SoundStop() override { inner_->SoundStop(); }
  void MidiStop() override { inner_->MidiStop(); }
  bool IsPlayingSound() override { return inner_->IsPlayingSound(); }
  void PreloadMedia(TheRoom& room, const std::string& name) override { inner_->PreloadMedia(room, name); }
  std::vector<std::shared_ptr<ScriptVideoPlayer>> VideoPlayers(TheRoom& room) override {
    return inner_->VideoPlayers(room);
  }
  std::shared_ptr<ScriptAnimationPlayer> WebPPlayer(TheRoom& r, const fw::Picture* p) override {
    return inner_->WebPPlayer(r, p);
  }
  std::shared_ptr<ScriptAnimationPlayer> GifPlayer(TheRoom& r, const fw::Picture* p) override {
    return inner_->GifPlayer(r, p);
  }
  // The search turns the plain reference into the room's shared pointer, so the returned embed
  // keeps its spot alive. A spot without a live view, or one that is not in room.door, gives null.
  std::shared_ptr<ScriptWebEmbed> WebEmbed(TheRoom& room, DoorInfo& d) override {
    if (!d.WebViewLive()) return nullptr;
    for (const auto& s : room.door)
      if (s.get() == &d) return std::make_shared<SpotEmbed>(s);
    return nullptr;
  }
  int64_t ExecuteScriptView(int64_t handle, const std::string& script) override {
    // Without a viewer behind the handle the script is not run and the caller gets -1.
    if (!WebViewMac::ViewerForHandle(int32_t(handle))) return -1;
    return WebView2::WV2_ExecuteScriptView(int32_t(handle), script);
  }
  void Speak(const std::string& text, bool interrupt) override { inner_->Speak(text, interrupt); }
  std::shared_ptr<ScriptMediaHooks> inner_;
};

struct WebViewsSide : StartupServices::WebViews {
  void AutoCleanCacheIfNeeded() override { WebControls::AutoCleanWebView2CacheIfNeeded(); }
};
}  // namespace

void InstallWebViews() {
  WebViewMac::EmbedLoaded = PerfLog::EmbedLoaded;  // each page load of a slot, timed
  // The engine keeps its disk cache where the cache cleaning looks for it.
  fw::HTMLViewer::SetCacheFolder(WebControls::OwnCacheFolder().string());
  // These functions are how the slot pool sees the room view. They may be set before the window
  // exists: until then there are no slots, addSlot fails, and viewers and overlays are null.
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
    // Viewers sit inside the room view, not among the window's own controls.
    return w && c && w->FocusIsIn(*c);
  };
  r.shownRoom = []() -> TheRoom* {
    auto w = MainIfOpen();
    return w ? w->currentroom.get() : nullptr;
  };
  // Borrowed pointers, good only while roomarray keeps the rooms. The list is built anew at each
  // call and is empty without a window.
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
    // Handles run one above slots: slot 0 counts as shown when an active spot of the current room
    // has handle 1. A spot in another tab's room never matches, even if its view is live.
    for (const auto& d : w->currentroom->door)
      if (d && d->webViewerActive && d->webViewHandle == slot + 1) return true;
    return false;
  };
  auto& rv = RoomViewHooks::Current();
  rv.GetZoomView = [](int64_t handle) { return WebViewMac::GetZoomView(int32_t(handle)); };
  rv.WebState = [](DoorInfo& d) {
    return RoomViewHooks::SpotWeb {d.webViewHandle, d.webPageZoomApplied, d.webRoomBgDirty};
  };
  rv.RoomBgRefreshDue = [](DoorInfo& d) { return d.RoomBgRefreshDue(); };
  rv.RefreshTransparentRoomBg = [](DoorInfo& d) { d.RefreshTransparentRoomBg(); };
  rv.applyWebPageZoom = [](DoorInfo& d, bool force) { d.applyWebPageZoom(force); };
  WebViewService::Install(std::make_shared<EmbedViews>());
  // The test keeps a repeated install from wrapping EmbedMedia in itself. It sees only the
  // outermost hooks.
  if (!std::dynamic_pointer_cast<EmbedMedia>(ScriptMediaHooks::Slot()))
    ScriptMediaHooks::Install(std::make_shared<EmbedMedia>(ScriptMediaHooks::Slot()));
  // Events are matched by exact name and any other is dropped, as are all events that come while
  // there is no room view.
  WebViewMac::PageEvent = [](int64_t slot, const std::string& event, const std::string& text) {
    auto v = view();
    if (!v) return;
    if (event == "WEBDOCDONE") v->webHtmlViewer_DocumentComplete(slot, text);
    else if (event == "WEBTITLE") v->webHtmlViewer_TitleChanged(slot, text);
    else if (event == "BEGIN") v->webHtmlViewer_DocumentBegin(slot, text);
  };
  WebControls::ShownRoomLog = [](const std::string& text) {
    auto w = MainIfOpen();
    if (w && w->currentroom) w->currentroom->logmsg(text, fw::Color::RGB(0, 0, 255));
  };
  StartupServices::Install(std::shared_ptr<StartupServices::WebViews>(std::make_shared<WebViewsSide>()));
  auto current = SessionHooks::Slot<SessionHooks::Room>();
  if (!std::dynamic_pointer_cast<WebViewRoomHooks>(current)) {
    // Stored only when the outermost hooks are not ours yet. Otherwise a second install would
    // remember the wrapper itself, and the uninstall would put that back instead of the original.
    wrapped() = current;
    SessionHooks::Install(std::shared_ptr<SessionHooks::Room>(std::make_shared<WebViewRoomHooks>(current)));
  }
}

// Undoes InstallWebViews. The two wrappers are taken off only when they are outermost, since
// removing one from beneath a later wrapper would drop that one as well.
void UninstallWebViews() {
  WebViewMac::EmbedLoaded = nullptr;
  WebViewMac::Room() = {};
  auto& rv = RoomViewHooks::Current();
  rv.GetZoomView = nullptr;
  rv.WebState = nullptr;
  rv.RoomBgRefreshDue = nullptr;
  rv.RefreshTransparentRoomBg = nullptr;
  rv.applyWebPageZoom = nullptr;
  WebViewService::Install(nullptr);
  // EmbedMedia carries its predecessor in inner_, so the media hooks need no counterpart to
  // wrapped().
  if (auto m = std::dynamic_pointer_cast<EmbedMedia>(ScriptMediaHooks::Slot())) ScriptMediaHooks::Install(m->inner_);
  WebViewMac::PageEvent = nullptr;
  WebControls::ShownRoomLog = nullptr;
  fw::HTMLViewer::SetCacheFolder({});
  // The typed null picks the WebViews overload, which puts the default back; a bare nullptr would
  // fit every interface's Install and not compile.
  StartupServices::Install(std::shared_ptr<StartupServices::WebViews>());
  if (std::dynamic_pointer_cast<WebViewRoomHooks>(SessionHooks::Slot<SessionHooks::Room>())) {
    SessionHooks::Install(wrapped());
    // Let go after the hand-back, so this static does not keep the old hooks alive.
    wrapped().reset();
  }
}
