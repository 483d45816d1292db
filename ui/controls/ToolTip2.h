#pragma once
// A tool tip for a control, a window or a rectangle of a window. Its text shows either in
// the shared passive window MacTooltipWin (window mode) or, with DrawOnRoomCanvas on, as the
// canvas tip of the room the main window shows (canvas mode). The display settings are kept
// and read back but change nothing on screen: no native tool tip is ever made.
//
// Edges: setting Text never makes the passive window appear; it only re-shows a window that
// is visible already. Hide and the Text setter in window mode swallow every failure.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Color.h"

namespace fw {
class Control;
class Window;
}  // namespace fw

class ToolTip2 : public std::enable_shared_from_this<ToolTip2> {
public:
  // Longest text laid out: a huge description from outside must not stall the loop.
  static constexpr size_t kMaxChars = 4000, kMaxLines = 60;
  static constexpr size_t kMaxTitle = 100;

  static std::shared_ptr<ToolTip2> ForControl(fw::Control* control, bool keepAlive = false);
  static std::shared_ptr<ToolTip2> ForWindow(fw::Window* window, bool keepAlive = false);
  static std::shared_ptr<ToolTip2> ForWindowRect(fw::Window* window, int64_t left, int64_t top, int64_t width,
                                                 int64_t height, bool keepAlive = false);
  ToolTip2() { InitProperties(); }
  // The window hides, closes or gives way to another: the shared window goes at once when
  // it shows the text of one of that window's tips, which no pointer move over the window
  // can then take away; a tip of another window stays.
  static void HideForWindow(const fw::Window& window);

  const std::string& Text() const { return mText; }
  void SetText(const std::string& value);
  const std::string& Title() const { return mTitle; }
  void SetTitle(const std::string& value);  // more than 100 characters: UnsupportedFormatException
  bool Center() const { return mCenter; }
  void SetCenter(bool value);

  bool DrawOnRoomCanvas { false };

  bool AlwaysTip() const { return mAlwaysTip; }
  void SetAlwaysTip(bool v) { mAlwaysTip = v; }
  bool Animate() const { return mAnimate; }
  void SetAnimate(bool v) { mAnimate = v; }
  bool BalloonStyle() const { return mBalloonStyle; }
  void SetBalloonStyle(bool v) { mBalloonStyle = v; }
  bool Fade() const { return mFade; }
  void SetFade(bool v) { mFade = v; }
  bool HidePrefix() const { return mHidePrefix; }
  void SetHidePrefix(bool v) { mHidePrefix = v; }
  bool TransparentClicks() const { return mTransparent; }
  void SetTransparentClicks(bool v) { mTransparent = v; }
  int64_t Icon() const { return mIcon; }
  void SetIcon(int64_t v) { mIcon = v; }
  int64_t InitialShowTime() const { return mInitialShowTime; }
  void SetInitialShowTime(int64_t ms) { mInitialShowTime = ms; }
  int64_t DisplayTime() const { return mDisplayTime; }
  void SetDisplayTime(int64_t ms) { mDisplayTime = ms; }
  int64_t ReshowTime() const { return mReshowTime; }
  void SetReshowTime(int64_t ms) { mReshowTime = ms; }
  // Would be a native tip's; read as opaque black and 0, writes ignored.
  fw::Color BackgroundColor() const { return fw::Color::RGB(0, 0, 0); }
  void SetBackgroundColor(fw::Color) {}
  fw::Color TextColor() const { return fw::Color::RGB(0, 0, 0); }
  void SetTextColor(fw::Color) {}
  int64_t MaxWidth() const { return 0; }
  void SetMaxWidth(int64_t) {}

  void Show();
  void Hide();
  void HideNow();
  bool PointerIsOver() const;
  void AdjustPopRectangle(int64_t left, int64_t top, int64_t width, int64_t height);
  void SetActiveState(bool) {}
  static int64_t MAKELONG(int64_t low, int64_t high) { return low + high * 65536; }

  // The tool rectangle and handles recorded at construction.
  int64_t mLeft { 0 }, mTop { 0 }, mWidth { 0 }, mHeight { 0 };
  int64_t mControlHandle { 0 }, mParentHandle { 0 };
  std::shared_ptr<ToolTip2> mSelf;

protected:
  void SetAutoTime(int64_t ms) { SetTime(0, ms); }
  void SetTime(int64_t kind, int64_t ms) { (void)kind, (void)MAKELONG(ms, 0); }

private:
  void InitProperties();
  void CreateToolTip(int64_t left, int64_t top, int64_t width, int64_t height, int64_t handle);
  void showInWindow();
  void belongTo(const fw::Window* window);

  int64_t mWindowHandle { 0 };  // the top-level window it belongs to
  std::string mText, mTitle;
  bool mCenter { false };
  bool mAlwaysTip { true }, mAnimate { true }, mBalloonStyle { false }, mFade { true }, mHidePrefix { true },
      mTransparent { true };
  int64_t mIcon { 0 }, mInitialShowTime { -1 }, mDisplayTime { -1 }, mReshowTime { -1 };
};

namespace fw {
struct Screen;
}
// Where a tip of w x h goes for a pointer at (px, py): below right of it, kept inside the
// screen's usable area (nullptr: no screen). pyAgain is the pointer's y read afresh.
void PlaceTip(int64_t px, int64_t py, int64_t pyAgain, int64_t w, int64_t h, const fw::Screen* screen, int64_t& x,
              int64_t& y);

// The text as a tip lays it out: every line ending a line feed, at most 60 lines and 4,000
// characters.
std::string NormaliseTipText(const std::string& raw);
