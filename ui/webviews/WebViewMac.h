#pragma once
// The pool of web view slots behind the web view facade: up to 16 viewer and overlay
// pairs of the room view, handed out by handle (slot + 1) and reused for the whole run.
// Each slot carries a generation that rises at every claim, every navigation to a real
// page and every give-back; delayed work (the web process release, queued permission
// requests) records it and drops itself once it has moved on.
//
// The pool reaches the room view only through RoomView, which the main window installs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DoorInfo;
class TheRoom;

namespace fw {
class Canvas;
class Control;
class HTMLViewer;
class PermissionRequest;
}  // namespace fw

namespace WebViewMac {

constexpr int64_t kSlots = 16;
constexpr int64_t kReleaseDelayMs = 60000;

// The room view as the pool sees it; every entry may be empty (no room view).
struct RoomView {
  std::function<bool()> exists;
  std::function<int64_t()> slotCount;
  std::function<bool()> addSlot;
  std::function<std::shared_ptr<fw::HTMLViewer>(int64_t)> viewerAt;  // makes the viewer on first use
  std::function<std::shared_ptr<fw::Canvas>(int64_t)> overlayAt;
  std::function<bool(const fw::Control*)> isFocused;                 // the main window's focused control
  std::function<bool(int64_t slot)> slotShown;  // the slot's embed belongs to the shown room
  std::function<TheRoom*()> shownRoom;             // the shown tab's room, or none
  std::function<std::vector<TheRoom*>()> rooms;   // every tab's room, in tab order (may hold none)
};
RoomView& Room();

// ---- pool state (per slot)
extern bool mInUse[kSlots], mParked[kSlots], mPermBlocked[kSlots], mInspectorEnabled[kSlots], mOvNoPass[kSlots];
extern int64_t mSlotGen[kSlots], mPermLogCount[kSlots], mOvMisfit[kSlots];
extern void* mLxWebView[kSlots];
extern double mNavStartUs[kSlots], mNavBeginUs[kSlots];
extern int64_t TestMaxViews;
extern int64_t mLxTerminateAvail;
// The release delay, shortened by tests.
extern int64_t releaseDelayMs;
// Schemes a room page may load besides http and https: none of the local ones.
bool SchemeAllowed(const std::string& url);

int64_t SlotCap();
int64_t MaxViews();
int32_t CreateView();
int32_t NavigateView(int32_t handle, const std::string& url);
// The same, the page's later navigations and redirects (http and https) each asked of check
// before they load; an empty check asks nothing.
int32_t NavigateView(int32_t handle, const std::string& url,
                     std::function<void(const std::string& url, std::function<void(bool allowed)> done)> check);
int32_t DestroyView(int32_t handle);
std::shared_ptr<fw::HTMLViewer> ViewerForSlot(int64_t slot);
std::shared_ptr<fw::HTMLViewer> ViewerForHandle(int32_t handle);

// ---- placement
int32_t SetBoundsView(int32_t handle, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t SetVisibleView(int32_t handle, int32_t visible);
bool IsViewFocused(int32_t handle);

// ---- page script, zoom and transparency
int32_t ExecuteScriptView(int32_t handle, const std::string& script);
double GetZoomView(int32_t handle);
int32_t SetZoomView(int32_t handle, double zoom);
int32_t SetTransparentView(int32_t handle, int32_t transparent);
// Whether the slot's page plays sound; true when that cannot be told.
bool IsPlayingAudio(int64_t slot);
// The spot whose embed shows the handle: the shown room first, then (allTabs) the others.
DoorInfo* FindDoorByHandle(int32_t handle, bool allTabs);
// Reclaims no slot from another embed: a full pool refuses new embeds.
inline bool RecycleOne(TheRoom&) { return false; }
// The logged form of a page script: at most 120 bytes, cut at a character boundary.
std::string ScriptLogText(const std::string& script);

// ---- load timing and the web process release
void NoteDocumentBegin(int64_t slot);
void NoteDocumentComplete(int64_t slot, const std::string& url);
void FreeWebContentLater(int64_t slot, int64_t generation);
void FreeWebContentProcess(const std::shared_ptr<fw::HTMLViewer>& viewer);
// One line per timed load; the performance log of the program.
extern std::function<void(int64_t slot, double beginUs, double loadUs, const std::string& url)> EmbedLoaded;

// The page events of a slot's viewer ("BEGIN" with the address; "WEBDOCDONE" with the
// address, not for about: pages; "WEBTITLE" with the new title), handed to the room view.
extern std::function<void(int64_t slot, const std::string& event, const std::string& text)> PageEvent;

// ---- overlay input
void SetOverlayInputPassThrough(int64_t slot, bool pass);
// True once pass-through was asked for and the overlay showed no input window of its own
// three times in a row; the caller then hides the overlay. Cleared when the slot is claimed.
bool OverlayBlocksClicks(int64_t slot);
// Forgets the states applied and the diagnoses written (for a fresh start in tests).
void ForgetOverlayState();

// ---- viewer set-up and hardening
void EnableInspector(fw::HTMLViewer& viewer);
void EnableAutoplay(fw::HTMLViewer& viewer);
// The browser identity chosen for web content (Globals::App.browserUserAgent); empty, the
// engine's own. Given at each claim of a slot and to every hardened viewer.
void ApplyUserAgent(fw::HTMLViewer& viewer);
void HardenLinuxViewer(fw::HTMLViewer& viewer, const std::string& label);
void NoInspector(fw::HTMLViewer& viewer, const std::string& label);
bool LoadHTMLLinux(fw::HTMLViewer& viewer, const std::string& html, const std::string& label);

// ---- permissions
// True when the request was answered or queued; every request is answered exactly once.
bool OnPermissionRequest(int64_t slot, const std::shared_ptr<fw::PermissionRequest>& r);
void LxPermDropSlot(int64_t slot);
// The site shown in the prompt: the address's host, or the address itself.
std::string PermissionHost(const std::string& url);
// Asks the user; true allows. The default shows the program's privacy dialog.
extern std::function<bool(const std::string& site, const std::string& what)> AskUser;
bool AskUserDialog(const std::string& site, const std::string& what);

// For tests: every slot back to its start state (the pairs of the room view stay).
void ResetForTests();

}  // namespace WebViewMac
