/*
 * Runs a pool of web view slots whose state lives in parallel arrays indexed by slot, while
 * callers hold slot + 1 as the handle. CreateView claims a slot and hooks up its viewer once,
 * NavigateView starts a page under fresh permission state, and DestroyView blanks the viewer and
 * schedules the end of its web process. Permission requests travel from the viewer's hook into one
 * queue, from which a scheduled routine asks the user about one embed at a time. Room() supplies
 * the viewers and overlays and must be filled in before a slot can be claimed.
 */
#include "ui/webviews/WebViewMac.h"

#include <functional>
#include <utility>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include "core/Globals.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/gui/Canvas.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "room/TheRoom.h"

namespace WebViewMac {

// mInspectorEnabled records that a slot's viewer has had its one-time set-up. DestroyView leaves
// it set, so a reused slot keeps the hooks it already has.
bool mInUse[kSlots], mParked[kSlots], mPermBlocked[kSlots], mInspectorEnabled[kSlots], mOvNoPass[kSlots];
// The generations only rise during a run; delayed work compares them for equality. mPermLogCount
// starts again at each claim, not at each navigation.
int64_t mSlotGen[kSlots], mPermLogCount[kSlots], mOvMisfit[kSlots];
// What each slot's page asks before it goes on to another address (the room's rule).
std::function<void(const std::string&, std::function<void(bool)>)> mNavCheck[kSlots];
void* mLxWebView[kSlots];
// Times in microseconds. A start of 0 means no load is being timed, and a begin of 0 means the
// document has not begun yet.
double mNavStartUs[kSlots], mNavBeginUs[kSlots];
int64_t TestMaxViews = 0;
// 0 is not yet looked at, 1 is available; a negative value turns the ending of web processes off.
int64_t mLxTerminateAvail = 0;
int64_t releaseDelayMs = kReleaseDelayMs;
std::function<void(int64_t, double, double, const std::string&)> EmbedLoaded;
std::function<bool(const std::string&, const std::string&)> AskUser;

namespace {
void log(const std::string& text) { Globals::DebugLogCat(Globals::WEB, text, fw::Color::RGB(0, 255, 0)); }
std::string num(int64_t v) { return std::to_string(v); }
std::string two(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}
std::string lower(std::string s) {
  // The cast keeps bytes above 127 from reaching tolower as negative values, which would be
  // undefined.
  for (char& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}
bool isBlank(const std::string& url) { return lower(url) == "about:blank"; }
bool validSlot(int64_t slot) { return slot >= 0 && slot < kSlots; }
bool validHandle(int32_t h) { return h >= 1 && h <= kSlots; }
std::shared_ptr<fw::Canvas> overlay(int64_t slot) {
  auto& r = Room();
  if (!r.exists || !r.exists() || !r.overlayAt) return nullptr;
  return r.overlayAt(slot);
}

// gen is the slot's generation when the page asked. A later yes counts only while the slot still
// has that generation.
struct Queued {
  int64_t slot, gen;
  std::shared_ptr<fw::PermissionRequest> req;
};
std::deque<Queued> gQueue;
constexpr int64_t kMaxWaitingPerEmbed = 8;
// The first flag keeps at most one timer pending. The second stops another dialog from opening
// while the first one runs its own event loop.
bool gPromptScheduled = false, gPromptOpen = false;
void promptRoutine();
}  // namespace

RoomView& Room() {
  static RoomView r;
  return r;
}

bool SchemeAllowed(const std::string& url) {
  const std::string u = lower(url);
  for (const char* p : {"http://", "https://", "about:", "data:", "blob:", "javascript:"})
    if (u.rfind(p, 0) == 0) return true;
  return false;
}

// Only 1 to 15 lower the cap; 0, 16 or a negative number give the full 16 slots.
int64_t SlotCap() { return TestMaxViews >= 1 && TestMaxViews <= 15 ? TestMaxViews : kSlots; }
int64_t MaxViews() { return SlotCap(); }

// The room view must exist before its other entries are called. Null covers no room view, a slot
// out of range and a slot not added yet, so callers need one test.
std::shared_ptr<fw::HTMLViewer> ViewerForSlot(int64_t slot) {
  auto& r = Room();
  if (!r.exists || !r.exists() || !r.viewerAt) return nullptr;
  if (!validSlot(slot)) return nullptr;
  if (r.slotCount && slot >= r.slotCount()) return nullptr;
  return r.viewerAt(slot);
}

// A handle whose slot has been given back yields null, which makes the calls built on this refuse
// it.
std::shared_ptr<fw::HTMLViewer> ViewerForHandle(int32_t handle) {
  if (!validHandle(handle) || !mInUse[handle - 1]) return nullptr;
  return ViewerForSlot(handle - 1);
}

// Takes the lowest free slot that has a viewer. A slot without one is passed over, and -1 comes
// back when none is left.
int32_t CreateView() {
  auto& r = Room();
  if (!r.exists || !r.exists()) {
    log("[MAC-WEB] CreateView: main / ChatEnvironment1 nil");
    return -1;
  }
  for (int64_t i = 0; i <= SlotCap() - 1; ++i) {
    if (mInUse[i]) continue;
    auto viewer = ViewerForSlot(i);
    // The room view grows one pair at a time, and only at its end. With 6 pairs all in use, i = 6
    // finds no viewer, addSlot is asked for a seventh and the lookup is repeated.
    if (!viewer && r.slotCount && i == r.slotCount() && r.addSlot && r.addSlot()) viewer = ViewerForSlot(i);
    if (!viewer) continue;
    mInUse[i] = true;
    mParked[i] = false;
    mPermBlocked[i] = false;
    mPermLogCount[i] = 0;
    // Makes a web process release still pending from the slot's last owner drop itself.
    ++mSlotGen[i];
    if (auto ov = overlay(i)) {
      ov->SetVisible(false);
      ov->SetEnabled(false);
    }
    mOvNoPass[i] = false;
    mOvMisfit[i] = 0;
    // The hooks capture the slot number, not the claim, so one set-up serves every later owner of
    // the slot.
    if (!mInspectorEnabled[i]) {
      mInspectorEnabled[i] = true;
      EnableInspector(*viewer);
      EnableAutoplay(*viewer);
    }
    ApplyUserAgent(*viewer);
    // EnableAutoplay records the web view widget. Without it, a slot from 6 up is given back at
    // once, and its set-up flag is cleared so that the next claim tries the set-up again.
    if (i >= 6 && !mLxWebView[i]) {
      mInUse[i] = false;
      mInspectorEnabled[i] = false;
      log("[MAC-WEB] CreateView: cloned slot=" + num(i) +
          " has no permission handler of ours (WebKitWebView not found): NOT used");
      return -1;
    }
    log("[MAC-WEB] CreateView: claimed slot=" + num(i) + " handle=" + num(i + 1));
    return int32_t(i + 1);
  }
  log("[MAC-WEB] CreateView: pool exhausted, no free slot of " + num(SlotCap()));
  return -1;
}

// The null check also removes a rule left by the slot's previous page, unless the address is
// blank.
int32_t NavigateView(int32_t handle, const std::string& url) { return NavigateView(handle, url, nullptr); }

int32_t NavigateView(int32_t handle, const std::string& url,
                     std::function<void(const std::string& url, std::function<void(bool allowed)> done)> check) {
  auto viewer = ViewerForHandle(handle);
  if (!viewer) {
    log("[MAC-WEB] NavigateView: handle=" + num(handle) + " viewer nil");
    return -1;
  }
  log("[MAC-WEB] NavigateView handle=" + num(handle) + " url=" + url);
  const int64_t slot = handle - 1;
  const bool blank = isBlank(url);
  // A blank page is not timed: with a start of 0 both timing functions ignore it.
  mNavStartUs[slot] = blank ? 0 : fw::Microseconds();
  mNavBeginUs[slot] = 0;
  // A real page starts with a clean slate: an earlier refusal by the user is lifted and waiting
  // requests of the old page are denied. The rising generation turns a yes from a dialog still
  // open for the old page into a denial.
  if (!blank) {
    mPermBlocked[slot] = false;
    LxPermDropSlot(slot);
    ++mSlotGen[slot];
  }
  // A blank page keeps the rule of the page before it, whose redirect may still be on its way.
  if (!blank) mNavCheck[slot] = std::move(check);
  // Loading comes last because the viewer's hooks read the check and the times set above.
  viewer->LoadURL(url);
  return 0;
}

// Works on a valid handle even if its slot is not claimed. A second call raises the generation
// again, so the first release drops itself and the delay starts anew.
int32_t DestroyView(int32_t handle) {
  if (!validHandle(handle)) return -1;
  const int64_t slot = handle - 1;
  log("[MAC-WEB] DestroyView handle=" + num(handle) + " slot=" + num(slot));
  auto viewer = ViewerForSlot(slot);
  if (viewer) {
    try {
      // Media is stopped before the page is replaced. A failure here or in the blank load is
      // swallowed so that the slot is still given back.
      viewer->ExecuteJavaScript(
          "document.querySelectorAll('video,audio').forEach(function(e){try{e.pause();e.src='';e.load();}catch(_){}});");
    } catch (const std::exception&) {
    }
    try {
      viewer->LoadURL("about:blank");
    } catch (const std::exception&) {
    }
    viewer->SetVisible(false);
  }
  if (auto ov = overlay(slot)) {
    ov->SetVisible(false);
    ov->SetEnabled(false);
  }
  LxPermDropSlot(slot);
  mPermBlocked[slot] = false;
  ++mSlotGen[slot];
  mInUse[slot] = false;
  mParked[slot] = false;
  if (viewer) {
    // Read after the rise above. If it is 5 here, the next claim makes it 6, and the release that
    // recorded 5 leaves the web process alone.
    const int64_t gen = mSlotGen[slot];
    fw::CallLater(releaseDelayMs, [slot, gen] { FreeWebContentLater(slot, gen); });
  }
  return 0;
}

// ---------------------------------------------------------------- placement
int32_t SetBoundsView(int32_t handle, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!validHandle(handle) || !mInUse[handle - 1]) return -1;
  const int64_t slot = handle - 1;
  auto viewer = ViewerForSlot(slot);
  if (!viewer) return -1;
  auto ov = overlay(slot);
  // Both coordinates must be at or below -9999 to park: (-10000, -10000) parks, (-10000, 0) is an
  // ordinary placement. The viewer keeps its size and stays visible off-screen; right and bottom
  // are ignored.
  if (left <= -9999 && top <= -9999) {
    viewer->SetBounds(left, top, viewer->Width(), viewer->Height());
    viewer->SetVisible(true);
    if (ov) ov->SetVisible(false);
    mParked[slot] = true;
    log("[MAC-WEB] SetBounds handle=" + num(handle) + " PARKED off-screen");
    return 0;
  }
  // Subtracting in 64 bits avoids overflow at extreme coordinates. An empty or reversed rectangle
  // becomes 1 wide or high: left 10 and right 10 give a width of 1.
  const int64_t w = std::max<int64_t>(1, int64_t(right) - left), h = std::max<int64_t>(1, int64_t(bottom) - top);
  viewer->SetBounds(left, top, w, h);
  if (ov) ov->SetBounds(left, top, w, h);
  const std::string rect = "(" + num(left) + "," + num(top) + ") " + num(w) + "x" + num(h);
  if (mParked[slot]) log("[MAC-WEB] SetBounds handle=" + num(handle) + " UNPARK -> " + rect);
  mParked[slot] = false;
  log("[MAC-WEB] SetBounds handle=" + num(handle) + " pedido=" + rect + " quedo=(" + num(viewer->Left()) + "," +
      num(viewer->Top()) + ") " + num(viewer->Width()) + "x" + num(viewer->Height()) +
      " visible=" + (viewer->Visible() ? "True" : "False"));
  return 0;
}

int32_t SetVisibleView(int32_t handle, int32_t visible) {
  if (!validHandle(handle) || !mInUse[handle - 1]) return -1;
  const int64_t slot = handle - 1;
  auto viewer = ViewerForSlot(slot);
  if (!viewer) return -1;
  if (visible != 0) {
    // Reports success although nothing changes. A parked view comes back only through
    // SetBoundsView with on-screen bounds; hiding it is still possible.
    if (mParked[slot]) {
      log("[MAC-WEB] SetVisible handle=" + num(handle) + " visible=1 BLOCKED (still parked)");
      return 0;
    }
    viewer->SetVisible(true);
    log("[MAC-WEB] SetVisible handle=" + num(handle) + " -> visible");
    return 0;
  }
  viewer->SetVisible(false);
  log("[MAC-WEB] SetVisible handle=" + num(handle) + " -> hidden");
  return 0;
}

bool IsViewFocused(int32_t handle) {
  auto viewer = ViewerForHandle(handle);
  auto& r = Room();
  if (!viewer || !r.isFocused) return false;
  return r.isFocused(viewer.get());
}

// ---------------------------------------------------------------- page
std::string ScriptLogText(const std::string& script) {
  if (script.size() <= 120) return script;
  // If a two-byte character occupies bytes 119 and 120, byte 120 is a continuation byte, so the
  // cut moves back to 119 and the whole character is left out.
  size_t cut = 120;
  // Back to the start of the character the cut falls in, so the log holds valid text.
  while (cut > 0 && (static_cast<unsigned char>(script[cut]) & 0xC0) == 0x80) --cut;
  return script.substr(0, cut) + "...";
}

int32_t ExecuteScriptView(int32_t handle, const std::string& script) {
  auto viewer = ViewerForHandle(handle);
  if (!viewer) return -1;
  log("[MAC-WEB] ExecuteScript handle=" + num(handle) + " js=" + ScriptLogText(script));
  viewer->ExecuteJavaScript(script);
  return 0;
}

double GetZoomView(int32_t handle) {
  auto viewer = ViewerForHandle(handle);
  // 0 means the zoom cannot be read.
  if (!viewer || !viewer->WebViewWidget()) return 0;
  return viewer->Zoom();
}

int32_t SetZoomView(int32_t handle, double zoom) {
  auto viewer = ViewerForHandle(handle);
  if (!viewer) return -1;
  // Without the engine's widget the zoom is refused rather than reported as done.
  if (!viewer->WebViewWidget()) {
    log("[MAC-WEB] SetZoom handle=" + num(handle) + ": WebKitWebView not found");
    return -1;
  }
  viewer->SetZoom(zoom);
  log("[MAC-WEB] SetZoom handle=" + num(handle) + " zoom=" + two(zoom) + " (reads back " + two(viewer->Zoom()) + ")");
  return 0;
}

int32_t SetTransparentView(int32_t handle, int32_t transparent) {
  auto viewer = ViewerForHandle(handle);
  if (!viewer || !viewer->Handle()) return -1;
  if (!viewer->WebViewWidget()) {
    log("Linux WebKitGTK setTransparent: WebKitWebView not found in widget tree");
    return -1;
  }
  viewer->SetBackgroundTransparent(transparent != 0);
  log("Linux WebKitGTK setTransparent handle=" + num(handle) + " transparent=" + num(transparent));
  return 0;
}

bool IsPlayingAudio(int64_t slot) {
  auto viewer = ViewerForSlot(slot);
  if (!viewer || !viewer->WebViewWidget()) return true;
  return viewer->IsPlayingAudio();
}

DoorInfo* FindDoorByHandle(int32_t handle, bool allTabs) {
  auto& r = Room();
  auto inRoom = [handle](TheRoom* room) -> DoorInfo* {
    if (!room) return nullptr;
    // The handle alone is not enough: a spot that still holds an old number but has no active
    // viewer must not match. The pointer returned stays owned by the room.
    for (const auto& d : room->door)
      if (d && d->webViewerActive && d->webViewHandle == handle) return d.get();
    return nullptr;
  };
  TheRoom* shown = r.shownRoom ? r.shownRoom() : nullptr;
  if (DoorInfo* d = inRoom(shown)) return d;
  if (!allTabs || !r.rooms) return nullptr;
  for (TheRoom* room : r.rooms()) {
    // Already searched above.
    if (room == shown) continue;
    if (DoorInfo* d = inRoom(room)) return d;
  }
  return nullptr;
}

// ---------------------------------------------------------------- timing and release
void NoteDocumentBegin(int64_t slot) {
  if (!validSlot(slot)) return;
  // Only the first begin after a navigation counts, so a redirect's second begin does not shorten
  // the measured load.
  if (mNavStartUs[slot] > 0 && mNavBeginUs[slot] == 0) mNavBeginUs[slot] = fw::Microseconds();
}

void NoteDocumentComplete(int64_t slot, const std::string& url) {
  if (!validSlot(slot) || mNavStartUs[slot] <= 0) return;
  // An about: page leaves the times standing, so the real page that follows is still measured from
  // its own navigation.
  if (lower(url).rfind("about:", 0) == 0) return;
  const double now = fw::Microseconds();
  // With start 1000, begin 1400 and completion at 2400, the report is 400 before the document and
  // 1000 loading it. If no begin was seen, all the time goes to the first figure and the second is
  // 0.
  const double begin = mNavBeginUs[slot] > 0 ? mNavBeginUs[slot] : now;
  if (EmbedLoaded) EmbedLoaded(slot, begin - mNavStartUs[slot], now - begin, url);
  // Cleared so that further completions without a new NavigateView call are not reported again.
  mNavStartUs[slot] = 0;
  mNavBeginUs[slot] = 0;
}

void FreeWebContentLater(int64_t slot, int64_t generation) {
  if (!validSlot(slot)) return;
  // The generation also catches a slot that was claimed and given back during the delay: it is
  // free again, but a newer release is due for it.
  if (mInUse[slot] || mSlotGen[slot] != generation) {
    log("[MAC-WEB] slot=" + num(slot) + " in use again: its WebContent process stays");
    return;
  }
  log("[MAC-WEB] slot=" + num(slot) + " free for a minute: its web process goes");
  FreeWebContentProcess(ViewerForSlot(slot));
}

void FreeWebContentProcess(const std::shared_ptr<fw::HTMLViewer>& viewer) {
  if (!viewer) return;
  if (mLxTerminateAvail == 0) mLxTerminateAvail = 1;  // WebKitGTK 4.1 always has it
  if (mLxTerminateAvail < 0) return;
  try {
    if (!viewer->WebViewWidget()) {
      log("Linux WebKitGTK: WebKitWebView not found; its web process NOT freed");
      return;
    }
    viewer->TerminateWebProcess();
    log("Linux WebKitGTK: a closed embed's web process ended (its memory freed)");
  } catch (const std::exception& e) {
    log(std::string("Linux WebKitGTK: could not end the web process: ") + e.what());
  }
}

// ---------------------------------------------------------------- set-up
void EnableInspector(fw::HTMLViewer&) {}

std::function<void(int64_t slot, const std::string& event, const std::string& text)> PageEvent;

void EnableAutoplay(fw::HTMLViewer& viewer) {
  if (!viewer.Handle()) return;
  // The framework's own handler refuses everything; the slot's requests go to ours instead.
  for (int64_t i = 0; i < kSlots; ++i) {
    // The slot is found by comparing viewer addresses. A viewer outside the pool gets none of
    // these hooks, though the media settings below are still applied to it.
    if (ViewerForSlot(i).get() != &viewer) continue;
    mLxWebView[i] = viewer.WebViewWidget();
    viewer.OnPermissionAsk = [i](fw::HTMLViewer&, const std::shared_ptr<fw::PermissionRequest>& r) {
      return OnPermissionRequest(i, r);
    };
    viewer.OnDocumentBegin = [i](fw::HTMLViewer&, const std::string& url) {
      // Timing is noted before the event is passed on, so a slow listener does not lengthen the
      // measured wait.
      NoteDocumentBegin(i);
      if (PageEvent) PageEvent(i, "BEGIN", url);
    };
    viewer.OnDocumentComplete = [i](fw::HTMLViewer&, const std::string& url) {
      NoteDocumentComplete(i, url);
      if (PageEvent && lower(url).rfind("about:", 0) != 0) PageEvent(i, "WEBDOCDONE", url);
    };
    viewer.OnTitleChanged = [i](fw::HTMLViewer&, const std::string& title) {
      if (PageEvent) PageEvent(i, "WEBTITLE", title);
    };
    // A page from a server never reaches the user's files or other local schemes.
    viewer.OnCancelLoad = [](fw::HTMLViewer&, const std::string& url) {
      // Returning true cancels the load, false lets it go on.
      if (SchemeAllowed(url)) return false;
      log("[MAC-WEB] refused a page of a local scheme: " + url);
      return true;
    };
    // A web address the page goes on to, by a redirect or otherwise, meets the room's rule first.
    viewer.OnCheckNavigation = [i](fw::HTMLViewer&, const fw::HTMLViewer::Navigation& n, std::function<void(bool)> done) {
      const std::string u = lower(n.url);
      // The rule is looked up at each navigation, so NavigateView can replace it without touching
      // the hook. Addresses other than http and https go on at once. Otherwise done passes to the
      // rule, which has to call it with its answer.
      if (!mNavCheck[i] || (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0)) return done(true);
      mNavCheck[i](n.url, std::move(done));
    };
  }
  const auto r = viewer.SetMediaSettings(true);
  for (const auto& [depth, type] : r.walk) log("Linux WebKitGTK:   depth=" + num(depth) + " widget=" + type);
  if (!r.viewFound) {
    log("Linux WebKitGTK: WebKitWebView not found in widget tree (max depth 5); autoplay not configured");
    return;
  }
  if (!r.settingsFound) {
    log("Linux WebKitGTK: webkit_web_view_get_settings returned nil");
    return;
  }
  log("Linux WebKitGTK: media_playback_allows_inline=true");
  log("Linux WebKitGTK: enable_mediasource=true");
  log("Linux WebKitGTK: hardware_acceleration_policy=NEVER");
  // A missing signal does not end the set-up; the results for media stream and WebRTC are still
  // logged below.
  if (!r.signalFound) {
    log("Linux WebKitGTK: permission-request signal not found; the framework's own handler was not removed");
  } else {
    log("Linux WebKitGTK: permission-request handlers removed=" + num(r.handlersRemoved) +
        " (the framework's own handler; 1 expected)");
    log("Linux WebKitGTK: our permission handler connected id=" + num(int64_t(r.handlerId)));
  }
  log(r.mediaStream ? "Linux WebKitGTK: enable_media_stream=true (camera/microphone ask first)"
                    : "Linux WebKitGTK: enable_media_stream=false (our handler is not in)");
  if (r.webrtc == fw::HTMLViewer::MediaSetup::WebRTC::On) log("Linux WebKitGTK: enable_webrtc=true");
  if (r.webrtc == fw::HTMLViewer::MediaSetup::WebRTC::Missing)
    log("Linux WebKitGTK: no webkit_settings_set_enable_webrtc (WebKitGTK older than 2.38): no video calls");
  log("Linux WebKitGTK: can_focus + focus_on_click enabled");
  log("Linux WebKitGTK: autoplay + media settings applied");
}

void ApplyUserAgent(fw::HTMLViewer& viewer) { viewer.SetUserAgent(Globals::App.browserUserAgent); }

// For viewers that must not ask for anything: both permission hooks are emptied and the media
// stream is switched off, unlike a pool viewer after EnableAutoplay.
void HardenLinuxViewer(fw::HTMLViewer& viewer, const std::string& label) {
  ApplyUserAgent(viewer);
  viewer.OnPermissionAsk = nullptr;
  viewer.OnPermissionRequest = nullptr;
  viewer.SetMediaStream(false);
  log("Linux WebKitGTK (" + label + "): permission-request handlers removed=0, enable_media_stream=false");
}

void NoInspector(fw::HTMLViewer& viewer, const std::string& label) {
  viewer.SetDeveloperExtras(false);
  log("Linux WebKitGTK (" + label + "): developer extras off");
}

bool LoadHTMLLinux(fw::HTMLViewer& viewer, const std::string& html, const std::string& label) {
  viewer.LoadPage(html, "");
  log("Linux WebKitGTK (" + label + "): page loaded from memory, " + num(int64_t(html.size())) + " bytes");
  return true;
}

// ---------------------------------------------------------------- permissions
namespace {
// The first n characters of a UTF-8 text.
std::string firstChars(const std::string& s, size_t n) {
  // Each round takes one lead byte and its continuation bytes. For "añb" and n = 2, i goes from 1
  // to 3, and the result is "añ" whole.
  size_t i = 0, chars = 0;
  while (i < s.size() && chars < n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return s.substr(0, i);
}
}  // namespace

std::string PermissionHost(const std::string& url) {
  std::string s = url;
  // The scheme goes first, or the cut at '/' below would leave only "https:".
  if (const size_t scheme = s.find("://"); scheme != std::string::npos) s = s.substr(scheme + 3);
  // The path is cut before the user part is looked for, so an '@' in the path cannot pass for one:
  // user@host:8443/a@b becomes user@host:8443 and then host:8443. The port stays.
  for (char c : {'/', '?', '#'})
    if (const size_t at = s.find(c); at != std::string::npos) s = s.substr(0, at);
  while (s.find('@') != std::string::npos) s = s.substr(s.find('@') + 1);
  return s.empty() ? firstChars(url, 80) : s;
}

namespace {
int64_t gPermLogUnowned = 0;
void permLog(int64_t slot, const std::string& text) {
  // Capped: a page that asks in a loop cannot fill the log.
  if (!validSlot(slot)) {
    if (gPermLogUnowned > 50) return;
    ++gPermLogUnowned;
    return log("[LX perm] " + text);
  }
  if (mPermLogCount[slot] > 50) return;
  // The first 50 messages of a claim are written as they are, the 51st becomes the closing notice,
  // and later ones are dropped.
  const bool last = ++mPermLogCount[slot] > 50;
  log("[LX perm] embed " + num(slot) + ": " + (last ? std::string("more permission requests, no longer logged") : text));
}
// The request's address ends each line: the page of the slot's viewer.
std::string addressOf(int64_t slot) {
  auto v = validSlot(slot) ? ViewerForSlot(slot) : nullptr;
  return v ? v->URL() : std::string();
}

std::string kindText(const fw::PermissionRequest& r) {
  return r.audio && r.video ? "camera + microphone" : r.video ? "camera" : "microphone";
}

// Denied with the line what + why + the address.
void deny(int64_t slot, const std::shared_ptr<fw::PermissionRequest>& r, const std::string& what,
          const std::string& why) {
  r->Deny();
  permLog(slot, what + why + addressOf(slot));
}

std::string what(bool audio, bool video) {
  return audio && video ? Strings::webperm_both() : video ? Strings::webperm_camera() : Strings::webperm_mic();
}

void schedulePrompt(int64_t ms) {
  // A pending timer wins over a new call, whatever its delay: a call with 0 does not hurry a
  // prompt already waiting 250 ms.
  if (gPromptScheduled) return;
  gPromptScheduled = true;
  fw::CallLater(ms, [] {
    // Cleared first, because the routine may need to schedule itself again.
    gPromptScheduled = false;
    promptRoutine();
  });
}

void promptRoutine() {
  if (gQueue.empty()) return;
  if (gPromptOpen) return;  // the open dialog's routine reaches the new entries
  // A dialog's own loop inside a web-view call would run the page's events in the middle
  // of it: the prompt waits for the call to end.
  if (Globals::WV2CallInProgress()) return schedulePrompt(250);
  // The first entry's page asks once it has loaded.
  if (auto v = ViewerForSlot(gQueue.front().slot); v && v->IsLoading()) return schedulePrompt(250);
  // The first queued embed's requests go to one dialog.
  const int64_t slot = gQueue.front().slot, gen = gQueue.front().gen;
  // The slot's requests leave the queue before the dialog opens. LxPermDropSlot can no longer
  // reach them, so the loop after the dialog has to answer each one.
  std::vector<Queued> mine;
  bool audio = false, video = false;
  for (auto it = gQueue.begin(); it != gQueue.end();) {
    if (it->slot == slot) {
      // The needs are joined: a microphone request and a camera request become one question about
      // both.
      audio |= it->req->audio;
      video |= it->req->video;
      mine.push_back(*it);
      it = gQueue.erase(it);
    } else {
      ++it;
    }
  }
  std::string site;
  // Read before the dialog, so the question and the log name the same site even if the page moves
  // on meanwhile.
  if (auto v = ViewerForSlot(slot)) site = PermissionHost(v->URL());
  gPromptOpen = true;
  bool allow = false;
  try {
    allow = AskUser ? AskUser(site, what(audio, video)) : AskUserDialog(site, what(audio, video));
  } catch (...) {
    // A dialog that fails counts as a refusal, and gPromptOpen is still cleared below; left set,
    // it would block all later prompts.
    allow = false;
  }
  gPromptOpen = false;
  // The dialog ran a loop of its own: the slot may have been given back, taken or
  // navigated, so each request is answered against the slot as it is now.
  for (auto& q : mine) {
    if (q.req->Answered()) continue;
    // A yes holds only for the claim and page that asked. If the slot went from generation 3 to 4
    // while the dialog was open, the request recorded with 3 is denied.
    if (allow && mInUse[slot] && q.gen == mSlotGen[slot]) q.req->Allow();
    else q.req->Deny();
  }
  // The answer was about an earlier page, so a no must not block the slot's present one.
  if (!mInUse[slot] || mSlotGen[slot] != gen) {
    permLog(slot, "answered after the embed changed: denied");
  } else if (allow) {
    permLog(slot, "allowed by the user for " + site + " (WebKit keeps it until the page navigates)");
  } else {
    // The block lasts until the slot is claimed, sent to a real page or given back. Requests that
    // arrived while the dialog was open are denied with it.
    mPermBlocked[slot] = true;
    LxPermDropSlot(slot);
    permLog(slot, "blocked by the user; this embed will not ask again");
  }
  // One run serves one slot; requests of other slots, or newly arrived ones, get the next run.
  if (!gQueue.empty()) schedulePrompt(0);
}
}  // namespace

// Sorts from the cheapest refusal to the question: the kind of request, then whether the embed is
// claimed and shown, then an earlier block, then the queue's length. False is returned only for a
// null request.
bool OnPermissionRequest(int64_t slot, const std::shared_ptr<fw::PermissionRequest>& r) {
  if (!r) return false;
  if (r->kind == "pointer-lock") {
    r->Allow();
    permLog(slot, r->typeName + " allowed (WebKitGTK's default): " + addressOf(slot));
    return true;
  }
  if (r->kind != "media") return deny(slot, r, r->typeName, " denied: "), true;
  // A media request for neither sound nor picture is refused as screen capture too.
  if (r->display || (!r->audio && !r->video)) return deny(slot, r, "screen capture", " denied: "), true;
  auto& room = Room();
  if (!validSlot(slot) || !mInUse[slot] || (room.slotShown && !room.slotShown(slot)))
    return deny(slot, r, kindText(*r), " denied, nobody to ask: "), true;
  if (mPermBlocked[slot]) return deny(slot, r, kindText(*r), " denied without asking, already blocked on this embed: "), true;
  // A page that asks in a loop while its dialog is open must not grow the queue without end:
  // the one dialog answers a few together, the rest are refused now.
  const auto waiting = std::count_if(gQueue.begin(), gQueue.end(), [&](const Queued& q) { return q.slot == slot; });
  // With 8 waiting, the ninth is refused. Requests already taken into an open dialog are no longer
  // in the queue and do not count.
  if (waiting >= kMaxWaitingPerEmbed)
    return deny(slot, r, kindText(*r), " denied, " + num(kMaxWaitingPerEmbed) + " requests already waiting: "), true;
  gQueue.push_back({slot, mSlotGen[slot], r});
  // Even without delay the prompt goes through the loop, so the dialog does not open inside the
  // viewer's own callback.
  schedulePrompt(0);
  permLog(slot, kindText(*r) + " requested, asking the user: " + addressOf(slot));
  return true;
}

void LxPermDropSlot(int64_t slot) {
  for (auto it = gQueue.begin(); it != gQueue.end();) {
    if (it->slot == slot) {
      // Answered before it is removed, since an erased entry would leave the page waiting for a
      // reply.
      it->req->Deny();
      it = gQueue.erase(it);
    } else {
      ++it;
    }
  }
}

void ResetForTests() {
  // Waiting requests are denied before the queue is emptied, so none is left without an answer.
  for (auto& q : gQueue) q.req->Deny();
  gQueue.clear();
  for (int64_t i = 0; i < kSlots; ++i) {
    // Clearing mInspectorEnabled makes the next claim run the viewer set-up again, which also
    // fills mLxWebView anew.
    mInUse[i] = mParked[i] = mPermBlocked[i] = mInspectorEnabled[i] = mOvNoPass[i] = false;
    mSlotGen[i] = mPermLogCount[i] = mOvMisfit[i] = 0;
    mLxWebView[i] = nullptr;
    mNavStartUs[i] = mNavBeginUs[i] = 0;
  }
  TestMaxViews = 0;
  releaseDelayMs = kReleaseDelayMs;
  // Empty again, so prompts go back to AskUserDialog. The navigation rules, PageEvent and
  // EmbedLoaded are not reset here.
  AskUser = nullptr;
  ForgetOverlayState();
}

}  // namespace WebViewMac
