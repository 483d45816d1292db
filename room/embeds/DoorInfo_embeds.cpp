// A spot's web embed: placing and parking its view, the page zoom, closing, and the page
// scripts that mute it, fade it and lay the room under a see-through page.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/data/Codec.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "platform/base/Exceptions.h"
#include "graphics/MyPicture.h"
#include "graphics/PicturePlus.h"
#include "room/TheRoom.h"
#include "room/embeds/WebViewService.h"
#include "room/model/DoorInfo.h"

namespace {

void log(const std::string& text) { Globals::DebugLogCat(Globals::WEB, text, fw::Color::RGB(0, 255, 0)); }

// Text longer than 63 characters is cut off by snprintf, not written past the buffer. fixed(2.5,
// 3) gives "2.500".
std::string fixed(double v, int places) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", places, v);
  return b;
}

// Null both when the spot has no parent room and when the parent is some other type than TheRoom,
// so callers test the result before using it.
TheRoom* roomOf(const DoorInfo& d) { return dynamic_cast<TheRoom*>(d.parentroom); }

// Halves go away from zero.
int32_t roundAway(double v) { return int32_t(std::round(v)); }

// The view's rectangle over the spot in window pixels: room zoom, monitor scale, and the
// room canvas's place in the window.
void screenRect(const DoorInfo& d, TheRoom& room, const char* who, int32_t& l, int32_t& t, int32_t& r, int32_t& b) {
  const double s = room.winDpiScale();
  const double z = double(room.zoom);
  if (s != 1.0)
    Globals::DebugLogCat(Globals::WEB,
                         std::string("[HiDPI] ") + who + " zoom=" + fixed(z, 1) + " dpiScale=" + fixed(s, 2),
                         fw::Color::RGB(0, 0x88, 0xFF));
  // Position and size are rounded separately, so a spot keeps the same pixel size wherever it
  // stands. With zoom 1.5, scale 1.25 and edges 101 to 201, x is 189.375 rounded to 189 and w is
  // 187.5 rounded to 188.
  const int32_t x = roundAway(z * double(d.LeftEdge) * s), y = roundAway(z * double(d.TopEdge) * s);
  const int32_t w = roundAway(z * double(d.RightEdge - d.LeftEdge) * s);
  const int32_t h = roundAway(z * double(d.BottomEdge - d.TopEdge) * s);
  int64_t cl = 0, ct = 0;
  // A failed lookup resets both values, so a half-filled origin is not used and the rectangle
  // counts from the window's corner.
  if (!WebViewService::Get().CanvasOrigin(cl, ct)) cl = ct = 0;
  l = int32_t(cl) + x;
  t = int32_t(ct) + y;
  r = l + w;
  b = t + h;
}

// A parked view is a one-pixel box at this coordinate on both axes.
constexpr int32_t kPark = -10000;

// Leaves the busy mark on every way out, the view service's errors included.
struct BusyGuard {
  BusyGuard() { WebViewService::Get().SetInterfaceBusy(true); }
  ~BusyGuard() { WebViewService::Get().SetInterfaceBusy(false); }
};
// Leaves the open web view call on every way out, so a failed call cannot hold the
// permission prompt and the stall watch for the rest of the run.
struct CallGuard {
  explicit CallGuard(const char* name) { Globals::WV2CallEnter(name); }
  ~CallGuard() { Globals::WV2CallLeave(); }
};

// The refresh summary's counters, shared by every spot of every room.
struct RefreshCounters {
  int64_t sent { 0 }, same { 0 };
  double spentUs { 0 }, reportUs { 0 };
};
RefreshCounters counters;

}  // namespace

// Goes by the handle alone and does not ask which room is on show; moveWebViewer makes that check.
// Hiding means parking here: the view is moved away but stays marked visible.
void DoorInfo::setWebViewerLoc(bool show) {
  if (webViewHandle < 0) return;
  auto& svc = WebViewService::Get();
  if (!show) {
    webParked = true;
    svc.SetBoundsView(webViewHandle, kPark, kPark, kPark + 1, kPark + 1);
    svc.SetVisibleView(webViewHandle, true);  // a parked view stays loaded, off the screen
    return;
  }
  TheRoom* room = roomOf(*this);
  if (!room) return;
  int32_t l, t, r, b;
  screenRect(*this, *room, "setWebViewerLoc", l, t, r, b);
  // Cleared only once the room is known, so a spot without a room keeps its parked mark.
  webParked = false;
  svc.SetBoundsView(webViewHandle, l, t, r, b);
  svc.SetVisibleView(webViewHandle, true);
  svc.SetTransparentView(webViewHandle, webViewTransparent);
}

// Brings a live view back over its spot after the layout changed, or parks it when its room is not
// the one on show. Visibility and transparency are left as setWebViewerLoc set them.
void DoorInfo::moveWebViewer() {
  if (!WebViewLive()) return;
  TheRoom* room = roomOf(*this);
  if (!room) return;
  // Taken after the early returns, so a spot with no live view or no room does not touch the busy
  // mark. It then covers both the parking and the placing.
  BusyGuard busy;
  auto& svc = WebViewService::Get();
  if (room != svc.ShownRoom()) {
    webParked = true;
    svc.SetBoundsView(webViewHandle, kPark, kPark, kPark + 1, kPark + 1);
    return;
  }
  webParked = false;
  int32_t l, t, r, b;
  screenRect(*this, *room, "moveWebViewer", l, t, r, b);
  // Not forced, so a plain move with unchanged zoom sends only the new bounds.
  applyWebPageZoom(false);
  svc.SetBoundsView(webViewHandle, l, t, r, b);
}

// The page zoom is the room's zoom times the user's, so room zoom 2 with user zoom 1.25 gives 2.5.
// A page lying over the room takes no user zoom, because it has to stay in line with the room
// drawn under it. Pass force to send the value even if it equals the last one.
void DoorInfo::applyWebPageZoom(bool force) {
  if (!WebViewLive()) return;
  TheRoom* room = roomOf(*this);
  if (!room) return;
  auto& svc = WebViewService::Get();
  const bool over = isRoomOverlay();
  double user = Pref::webEmbedZoom;
  // A preference of zero or below counts as no user zoom.
  if (user <= 0 || over) user = 1;
  const double roomZoom = double(room->zoom);
  double z = roomZoom * user;
  double raster = 0, monitor = 0;
  if (over) {
    raster = svc.GetRasterScaleView(webViewHandle);
    monitor = room->winDpiScale();
    // Makes up for a view that rasterizes at another scale than the monitor's: room zoom 1.5 on a
    // 1.5 monitor with raster 1 becomes 2.25. A scale of zero or less is taken as unknown and
    // leaves the zoom alone.
    if (raster > 0 && monitor > 0 && std::fabs(raster - monitor) > 0.001) z = monitor * z / raster;
  }
  z = std::clamp(z, 0.25, 5.0);
  // Compares the value after clamping, so going from a product of 8 to one of 6 sends nothing:
  // both end as 5.
  if (!force && std::fabs(z - webPageZoomApplied) < 0.001) return;
  webPageZoomApplied = z;
  svc.SetZoomView(webViewHandle, z);
  std::string line = "[ZOOM] spot " + std::to_string(id) + " page zoom " + fixed(z, 3) + " = room " + fixed(roomZoom, 2);
  if (over)
    line += " (over the room: no user zoom; raster " + fixed(raster, 3) + " for monitor " +
            fixed(room->winDpiScale(), 2) + ")";
  else
    line += " x user " + fixed(user, 2);
  log(line);
}

// The page state is reset even when no viewer is active. With recycle set, the view is destroyed
// directly, without first stopping its media and blanking the page.
void DoorInfo::closeWebEmbed(bool recycle) {
  webEmbedDocLoaded = false;
  webBgPushed = false;
  webRoomBgDirty = false;
  webRoomBgSent.clear();
  webMediaEndedAt = 0;
  webMediaSuspended = false;
  if (!webViewerActive) return;
  log("closeWebEmbed: destroying spot=" + std::to_string(id) + " handle=" + std::to_string(webViewHandle) +
      (recycle ? " (recycle)" : ""));
  // Cleared before the calls into the view service, so a second close arriving during them returns
  // at the test above.
  webViewerActive = false;
  if (webViewHandle < 0) return;
  const int32_t handle = webViewHandle;
  auto& svc = WebViewService::Get();
  if (!recycle) {
    // Media is paused and its source dropped while the page can still run scripts; only then is
    // the page replaced, hidden and suspended.
    svc.ExecuteScriptView(handle,
                          "document.querySelectorAll('video,audio').forEach(function(e){try{e.pause();e.src='';e."
                          "load();}catch(_){}});");
    svc.NavigateView(handle, "about:blank");
    svc.SetVisibleView(handle, false);
    svc.SuspendView(handle);
  }
  {
    CallGuard call("WV2_DestroyView");
    svc.DestroyView(handle);
  }
  if (TheRoom* room = roomOf(*this)) {
    auto& list = room->createdWebViewHandles;
    // The handle may already be gone from the room's list, and erasing the end iterator would be
    // undefined behaviour.
    auto it = std::find(list.begin(), list.end(), handle);
    if (it != list.end()) list.erase(it);
  }
  // Reset last; from here on the handle tests in this class treat the spot as having no view.
  webViewHandle = -1;
}

// ---------------------------------------------------------------- page scripts

void DoorInfo::applyWebMute(bool mute) {
  if (!WebViewLive()) return;
  const char* on = mute ? "mute" : "unMute";
  const char* flag = mute ? "true" : "false";
  // The script repeats every 300 ms and stops after eight rounds, about 2.4 seconds, to catch a
  // player or media element that appears late. It addresses both a global player object and the
  // page's own media elements. If two calls overlap, the later one also finishes later, so its
  // setting stands.
  const std::string script =
      std::string("(function(){var n=0;var iv=setInterval(function(){n++;try{if(typeof player!=='undefined'&&player&&player.") +
      on + "){player." + on + "();}}catch(e){}try{var m=document.querySelectorAll('video,audio');for(var i=0;i<m.length;i++){try{m[i].muted=" +
      flag + ";}catch(_){}}}catch(e){}if(n>=8)clearInterval(iv);},300);})()";
  WebViewService::Get().ExecuteScriptView(webViewHandle, script);
  log("applyWebMute spot=" + std::to_string(id) + " mute=" + (mute ? "1" : "0"));
}

void DoorInfo::applyWebOpacity(int64_t pct) {
  pct = std::clamp<int64_t>(pct, 0, 100);
  if (!WebViewLive()) return;
  log("applyWebOpacity enter spot=" + std::to_string(id) + " pct=" + std::to_string(pct));
  // Passed as a division for the script to work out: 40 becomes (40/100), with no decimal text to
  // format here.
  const std::string value = "(" + std::to_string(pct) + "/100)";
  std::string script;
  // Below 100 the page's body stays opaque and carries the room's picture as background, while the
  // first iframe and the videos are faded, so the room shows through them. At 100 that background
  // is removed and they become opaque again.
  if (pct < 100) {
    const std::string url = BuildRoomBgDataURL(true);
    // Noted as sent so that RefreshTransparentRoomBg can skip a picture the page already has. An
    // empty one leaves the page's background untouched, but the fading still applies.
    webRoomBgSent = url;
    webRoomBgDirty = false;
    webRoomBgLastUs = fw::Microseconds();
    script = "(function(){var u='" + url + "';var o=" + value +
             ";function ap(){try{var d=document.body;if(d){d.style.opacity=1;if(u)d.style.backgroundImage='url('+u+')';"
             "d.style.backgroundSize='100% 100%';d.style.backgroundRepeat='no-repeat';}document.documentElement.style."
             "opacity=1;var f=document.querySelector('iframe');if(f)f.style.opacity=o;var v=document.querySelectorAll('"
             "video');for(var i=0;i<v.length;i++)v[i].style.opacity=o;}catch(e){}}ap();setTimeout(ap,300);setTimeout("
             "ap,800);})()";
  } else {
    script =
        "(function(){function ap(){try{var d=document.body;if(d){d.style.opacity=1;d.style.backgroundImage='';}"
        "document.documentElement.style.opacity=1;var f=document.querySelector('iframe');if(f)f.style.opacity=1;var "
        "v=document.querySelectorAll('video');for(var i=0;i<v.length;i++)v[i].style.opacity=1;}catch(e){}}ap();"
        "setTimeout(ap,300);})()";
  }
  WebViewService::Get().ExecuteScriptView(webViewHandle, script);
  log("applyWebOpacity spot=" + std::to_string(id) + " pct=" + std::to_string(pct));
  applyWebPageZoom(false);  // whether the page lies over the room may have changed
}

namespace {
// Sets the page root's background to the picture in the script's variable u.
std::string rootBackgroundScript() {
  // Expects the calling script to have declared r, the root element, as well as u. The fixed
  // attachment keeps the picture in place against the view while the page scrolls.
  return "r.style.backgroundImage='url('+u+')';r.style.backgroundSize='100% 100%';r.style.backgroundRepeat='no-"
         "repeat';r.style.backgroundAttachment='fixed';r.style.backgroundPosition='0 0';";
}
}  // namespace

void DoorInfo::applyTransparentRoomBg(bool transparent) {
  if (!WebViewLive()) return;
  std::string script;
  if (transparent) {
    const std::string url = BuildRoomBgDataURL(true);
    // Without a picture the page and the record of what was sent both stay as they are.
    if (url.empty()) return;
    script = "(function(){var u='" + url + "';function ap(){try{var r=document.documentElement;" +
             rootBackgroundScript() + "}catch(e){}}ap();setTimeout(ap,300);setTimeout(ap,800);})()";
    webRoomBgSent = url;
    webRoomBgDirty = false;
    webRoomBgLastUs = fw::Microseconds();
  } else {
    script =
        "(function(){try{var r=document.documentElement;r.style.backgroundImage='';r.style.backgroundAttachment='';}"
        "catch(e){}})()";
    // Forgetting the sent picture makes the next non-empty one count as changed, so it is sent
    // even if the room looks the same.
    webRoomBgSent.clear();
  }
  WebViewService::Get().ExecuteScriptView(webViewHandle, script);
  log("applyTransparentRoomBg spot=" + std::to_string(id) + " transparent=" + (transparent ? "1" : "0"));
}

// A running average of the refresh cost in microseconds; the first measurement is taken whole.
// With c at 10000 and a refresh of 100000, the new value is capped to 30000 and the result is 8000
// + 6000 = 14000.
double DoorInfo::NextRoomBgCostUs(double c, double elapsed) {
  if (c > 0 && elapsed > 3 * c) elapsed = 3 * c;  // one slow refresh does not set the pace
  return c <= 0 ? elapsed : 0.8 * c + 0.2 * elapsed;
}

double DoorInfo::RoomBgIntervalUs() const {
  // Spacing grows with cost, holding refreshes to roughly a sixteenth of the time while the
  // picture changes and a thirty-third while it does not. A cost of 5000 gives 80 ms or 165 ms;
  // the floors are 50 ms and 100 ms.
  return webRoomBgMoving ? std::max(50000.0, 16 * webRoomBgCostUs) : std::max(100000.0, 33 * webRoomBgCostUs);
}

bool DoorInfo::RoomBgRefreshDue() const { return RoomBgIntervalUs() <= fw::Microseconds() - webRoomBgLastUs; }

void DoorInfo::RefreshTransparentRoomBg() {
  // The mark and the time are set before any early return, so a spot that cannot refresh now also
  // waits a full interval before it is due again.
  webRoomBgDirty = false;
  webRoomBgLastUs = fw::Microseconds();
  if (!WebViewLive() || !webEmbedDocLoaded || !isRoomOverlay()) return;
  const double start = fw::Microseconds();
  const std::string url = BuildRoomBgDataURL(false);
  if (url.empty()) return;
  const bool changed = url != webRoomBgSent;
  // Sets the pace for the next round: a changed picture selects the shorter interval, an identical
  // one the longer.
  webRoomBgMoving = changed;
  if (changed) {
    webRoomBgSent = url;
    ++counters.sent;
    const std::string set =
        webViewTransparent
            ? "try{var r=document.documentElement;" + rootBackgroundScript() + "}catch(e){}"
            : std::string("try{var d=document.body;if(d){d.style.backgroundImage='url('+u+')';d.style.backgroundSize='"
                          "100% 100%';d.style.backgroundRepeat='no-repeat';}}catch(e){}");
    // The picture is loaded into a separate image first and becomes the background only once
    // loaded, so the old one stays up until then.
    WebViewService::Get().ExecuteScriptView(
        webViewHandle, "(function(){var u='" + url + "';var i=new Image();i.onload=function(){" + set + "};i.src=u;})()");
  } else {
    ++counters.same;
  }
  const double now = fw::Microseconds();
  // Covers building and encoding the picture too, so a refresh that sends nothing still counts
  // towards the cost.
  const double elapsed = now - start;
  counters.spentUs += elapsed;
  webRoomBgCostUs = NextRoomBgCostUs(webRoomBgCostUs, elapsed);
  if (counters.reportUs == 0) counters.reportUs = start;
  if (now - counters.reportUs >= 10000000) {
    // One of the two counters was raised just above, so the divisor is at least 1. Dividing by
    // 1000 turns microseconds into milliseconds.
    const double each = counters.spentUs / 1000 / double(counters.same + counters.sent);
    Globals::DebugLogCat(Globals::WEB,
                         "[RoomBG] the room under the see-through embed, last 10 s: sent " +
                             std::to_string(counters.sent) + ", same " + std::to_string(counters.same) + ", " +
                             fixed(each, 1) + " ms each, at most one every " + fixed(RoomBgIntervalUs() / 1000, 0) +
                             " ms",
                         fw::Color::RGB(0, 255, 0));
    counters = {};
    counters.reportUs = fw::Microseconds();
  }
}

// Walks the JPEG's segments up to the frame header, which holds the number of colour components.
// Data that cannot be followed gives false, and the caller then keeps the JPEG.
bool DoorInfo::JpegIsSingleChannel(const uint8_t* b, size_t n) {
  size_t p = 2;  // behind the start-of-image marker
  // The bound covers the component count at p + 9, the furthest byte read in a round.
  while (p + 9 < n) {
    if (b[p] != 0xFF) return false;
    const uint8_t m = b[p + 1];
    const size_t len = size_t(b[p + 2]) * 256 + b[p + 3];
    if (len < 2) return false;
    // Markers C0 to CF are frame headers except C4, C8 and CC. After the marker and length come
    // one byte of precision and two each of height and width, which puts the component count at
    // offset 9.
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) return b[p + 9] == 1;
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 is
    // followed by one at 20.
    p += len + 2;
  }
  return false;
}

// What lies under the spot's box in the room, as a data URL for the page's background.
std::string DoorInfo::BuildRoomBgDataURL(bool verbose) {
  if (verbose) log("[RoomBG] enter spot=" + std::to_string(id));
  TheRoom* room = roomOf(*this);
  if (!room) {
    log("[RoomBG] parentroom nil");
    return {};
  }
  try {
    // The room's own picture of what lies under this embed comes first; only without one does the
    // plain background serve.
    std::shared_ptr<fw::Picture> src = room->RoomUnderEmbedPicture(this);
    const char* label = "room";
    if (!src) {
      label = "bg";
      if (!room->CurrentBG) throw fw::NilObjectException("the room has no background");
      const auto& mp = room->CurrentBG->AsMyPicture();
      const auto& still = room->CurrentBG->AsPicture();
      if (!mp && !still) {
        log("[RoomBG] CurrentBG MyPicture nil");
        return {};
      }
      // An animated or wrapped picture without width yields null, which the test below turns into
      // an empty result.
      src = mp ? (mp->Width >= 1 ? mp->mNativePic : nullptr) : still;
    }
    if (!src) {
      log("[RoomBG] RBPicture nil");
      return {};
    }
    const int64_t x0 = std::max<int64_t>(0, LeftEdge), y0 = std::max<int64_t>(0, TopEdge);
    int64_t w = RightEdge - LeftEdge, h = BottomEdge - TopEdge;
    if (w < 1 || h < 1) {
      log("[RoomBG] bad size w=" + std::to_string(w) + " h=" + std::to_string(h));
      return {};
    }
    const int64_t sw = src->Width(), sh = src->Height();
    // Spot edges are used directly as picture pixels, with no zoom or monitor scale. A spot from
    // 300 to 500 over a picture 400 wide keeps 100; one wholly beyond the picture goes to zero or
    // below and is refused next.
    if (sw < w + x0) w = sw - x0;
    if (sh < h + y0) h = sh - y0;
    if (w < 1 || h < 1) {
      log("[RoomBG] clamped to zero src=" + std::to_string(sw) + "x" + std::to_string(sh));
      return {};
    }
    // Opaque: JPEG keeps no transparency, and an opaque picture encodes without unpremultiplying.
    fw::Picture crop(w, h, 24);
    // The negative offset shifts the source so that its point x0, y0 lands on the crop's top left
    // corner.
    crop.Graphics()->ReplaceWithPicture(*src, double(-x0), double(-y0));
    fw::MemoryBlock bytes = crop.ToData(fw::Picture::FormatJPEG);
    if (bytes.Size() == 0) {
      log("[RoomBG] ToData JPEG empty");
      return {};
    }
    std::string kind = "jpeg";
    if (JpegIsSingleChannel(reinterpret_cast<const uint8_t*>(bytes.Data()), size_t(bytes.Size()))) {
      fw::MemoryBlock png = crop.ToData(fw::Picture::FormatPNG);
      // If the PNG comes out empty, the grey JPEG is still used.
      if (png.Size() >= 1) {
        bytes = png;
        kind = "png";
        if (verbose) log("[RoomBG] el JPEG salio en gris -> PNG " + std::to_string(bytes.Size()) + "B");
      }
    }
    const std::string data =
        fw::Codec::EncodeBase64(std::string_view(reinterpret_cast<const char*>(bytes.Data()), size_t(bytes.Size())));
    if (verbose)
      log("[RoomBG] ok crop=" + std::to_string(w) + "x" + std::to_string(h) + " src=" + label + " " +
          std::to_string(sw) + "x" + std::to_string(sh) + " jpg=" + std::to_string(bytes.Size()) + "B");
    return "data:image/" + kind + ";base64," + data;
  } catch (const std::exception& e) {
    // Errors end here as an empty string, the same answer as having no picture, so callers need
    // only test for empty.
    log(std::string("[RoomBG] EXCEPTION: ") + e.what());
    return {};
  }
}
