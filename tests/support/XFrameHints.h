#pragma once
// What a window asks of a window manager's frame, read as one reads it: the Motif hints
// (_MOTIF_WM_HINTS) that say which boxes and functions the frame offers. A test without
// a window manager can tell from them what the frame would be.
#include <optional>
#include <string>

namespace kc_test {

struct FrameRequest {
  bool titleBar { true };
  bool close { true };
  bool minimise { true };
  bool maximise { true };
  bool resize { true };
};

// The request of the window on the display in DISPLAY; none when the window is gone. A
// window that gives no hints asks for everything.
std::optional<FrameRequest> FrameRequestOf(unsigned long window);
// The size limits the window gives a window manager (WM_NORMAL_HINTS), which bound what a
// person's drag on the frame can make of it; a limit the window does not give is 0 for a
// minimum and -1 for a maximum.
struct SizeLimits {
  int minWidth { 0 }, minHeight { 0 }, maxWidth { -1 }, maxHeight { -1 };
};
// None when the window is gone.
std::optional<SizeLimits> SizeLimitsOf(unsigned long window);

// Whether the window tells a window manager where it wants to stand (a program's or a
// user's position in WM_NORMAL_HINTS), or leaves its place to that one; none when the
// window is gone.
std::optional<bool> AsksForPosition(unsigned long window);

// The sides of the frame a window manager put round the window, as it tells them
// (_NET_FRAME_EXTENTS); none when the window is gone or no frame was told.
struct FrameSides {
  int left { 0 }, right { 0 }, top { 0 }, bottom { 0 };
};
std::optional<FrameSides> FrameSidesOf(unsigned long window);

// The request in words, for a failure's message ("title bar yes, close yes, minimise no,
// ..."); "nothing: the window is gone" for none.
std::string Described(const std::optional<FrameRequest>& request);

}  // namespace kc_test
