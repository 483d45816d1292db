#pragma once
// The facade through which rooms and windows use embedded web views: calls that name a
// view by handle (1 to 16). Int32 results: 0 done, -1 refused; CreateView gives the
// handle or -1.
#include <cstdint>
#include <string>
#include <vector>

namespace WebView2 {

extern bool webView2Available;
extern bool compositionMode;
// Parked embeds keep their composition state on a tab switch (a session switch).
inline bool KeepParkedSurfaces = true;

int32_t WV2_CreateView(int64_t parent);
int32_t WV2_NavigateView(int32_t handle, const std::string& url);
int32_t WV2_ExecuteScriptView(int32_t handle, const std::string& script);
int32_t WV2_SetZoomView(int32_t handle, double zoom);
int32_t WV2_SetBoundsView(int32_t handle, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t WV2_SetVisibleView(int32_t handle, int32_t visible);
int32_t WV2_SetTransparentView(int32_t handle, int32_t transparent);
int32_t WV2_DestroyView(int32_t handle);
int32_t WV2_SetClickThroughView(int32_t handle, int32_t clickThrough);
inline double WV2_GetRasterScaleView(int32_t) { return 0.0; }
inline int32_t WV2_SuspendView(int32_t) { return -1; }
bool WebView2Init(int64_t parent);
// Closes every view of the list as a room's tear-down does (blank, hidden, suspended,
// given back) and empties the list; negative entries are no view.
void CloseViews(std::vector<int32_t>& handles);
inline std::string InstalledRuntimeVersion() { return "?"; }
inline bool CompositionDeviceBusy() { return false; }

}  // namespace WebView2
