/*
 * Forwards the handle-based view calls to the slot pool in WebViewMac, so callers share one set of
 * handles and the same 0 or -1 results. Two functions do more than forward: CloseViews gives back
 * a whole list of views, and WV2_SetClickThroughView also switches the slot's overlay canvas and a
 * style in the page.
 */
#include "ui/webviews/WebView2.h"

#include "core/Globals.h"
#include "platform/gui/Canvas.h"
#include "ui/webviews/WebViewMac.h"

namespace WebView2 {

bool webView2Available = false;
bool compositionMode = true;

int32_t WV2_CreateView(int64_t) { return WebViewMac::CreateView(); }
int32_t WV2_NavigateView(int32_t h, const std::string& url) { return WebViewMac::NavigateView(h, url); }
int32_t WV2_ExecuteScriptView(int32_t h, const std::string& s) { return WebViewMac::ExecuteScriptView(h, s); }
int32_t WV2_SetZoomView(int32_t h, double z) { return WebViewMac::SetZoomView(h, z); }
int32_t WV2_SetBoundsView(int32_t h, int32_t l, int32_t t, int32_t r, int32_t b) {
  return WebViewMac::SetBoundsView(h, l, t, r, b);
}
int32_t WV2_SetVisibleView(int32_t h, int32_t v) { return WebViewMac::SetVisibleView(h, v); }
int32_t WV2_SetTransparentView(int32_t h, int32_t t) { return WebViewMac::SetTransparentView(h, t); }
int32_t WV2_DestroyView(int32_t h) { return WebViewMac::DestroyView(h); }

bool WebView2Init(int64_t) {
  webView2Available = true;
  return true;
}

// The blank page must come before the give-back, because NavigateView refuses a handle whose slot
// is no longer claimed. Zero is skipped like a negative entry.
void CloseViews(std::vector<int32_t>& handles) {
  for (const int32_t h : handles) {
    if (h <= 0) continue;
    WV2_NavigateView(h, "about:blank");
    WV2_SetVisibleView(h, 0);
    WV2_SuspendView(h);
    WV2_DestroyView(h);
  }
  handles.clear();
}

int32_t WV2_SetClickThroughView(int32_t handle, int32_t clickThrough) {
  const int64_t slot = int64_t(handle) - 1;
  auto& room = WebViewMac::Room();
  if (!room.exists || !room.exists() || !room.overlayAt || slot < 0) return -1;
  if (room.slotCount && slot >= room.slotCount()) return -1;
  auto ov = room.overlayAt(slot);
  if (!ov) return -1;
  // A nonzero value makes the overlay take the input: it is enabled and shown, and its
  // pass-through is turned off. Zero turns pass-through on but leaves the overlay's visibility as
  // it was.
  ov->SetEnabled(clickThrough != 0);
  if (clickThrough != 0) ov->SetVisible(true);
  WebViewMac::SetOverlayInputPassThrough(slot, clickThrough == 0);
  Globals::DebugLogCat(Globals::WEB,
                       "[MAC-CLT] Canvas slot=" + std::to_string(slot) + " Enabled=" + (ov->Enabled() ? "True" : "False"),
                       fw::Color::RGB(0, 255, 0));
  WV2_ExecuteScriptView(handle, clickThrough != 0 ? "document.documentElement.style.pointerEvents='none';"
                                                  : "document.documentElement.style.pointerEvents='';");
  return 0;
}

}  // namespace WebView2
