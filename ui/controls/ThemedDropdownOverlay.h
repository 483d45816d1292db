#pragma once
// The open row list of a themed popup menu or bevel button: embedded in the owner's window
// below the owner (above when there is no room), drawn in theme colours, chosen from by
// pointer or keys, closed by a choice, Escape or a press outside it. At most one is open,
// held in Globals::gActiveDropdown.
//
// Edges: the owner's ChooseIndex runs its Change or Action handler, which may close the
// window or open another list; the list keeps itself alive across that call, and Dismiss
// may run any number of times (only the first closes anything).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Canvas.h"
#include "platform/gui/ContainerControl.h"
#include "ui/controls/ControlClock.h"

namespace fw {
class Graphics;
class Window;
}  // namespace fw

class ThemedDropdownOverlay : public fw::ContainerControl {
public:
  static constexpr int64_t kRowHeight = 22, kMaxHeight = 320, kMinHeight = 24, kMinWidth = 60, kTextRoom = 36;

  ThemedDropdownOverlay();
  ~ThemedDropdownOverlay() override;

  void Present(const std::shared_ptr<fw::Control>& owner, int64_t screenLeft, int64_t screenBottom, int64_t minWidth);
  void Dismiss(bool chosen);
  bool IsOpen() const { return open_; }

  fw::Canvas& listCanvas();
  void listCanvas_Paint(fw::Graphics& g);
  bool listCanvas_MouseDown(int64_t x, int64_t y);
  void listCanvas_MouseUp(int64_t x, int64_t y);
  void listCanvas_MouseMove(int64_t x, int64_t y);
  void listCanvas_MouseExit();
  bool listCanvas_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy);
  bool listCanvas_KeyDown(const std::string& key);

  int64_t RowAtY(int64_t y) const;
  void EnsureSelectedVisible();
  void WatchTick(ControlTimer& timer);

  std::shared_ptr<fw::Control> mOwner;
  std::vector<std::string> mItems;
  int64_t mSelected { 0 };
  int64_t mHover { -1 };
  std::unique_ptr<ControlTimer> mWatch;
  bool mPrevDown { false }, mArmed { false };
  int64_t mScreenX { 0 }, mScreenY { 0 };
  int64_t mScrollOffset { 0 };
  int64_t mVisibleRows { 0 };

private:
  class ListCanvas;
  static std::vector<std::string> OwnerItems(fw::Control* owner);
  static int64_t OwnerSelected(fw::Control* owner);
  void OwnerChoose(int64_t row);
  void RaiseToTop() {}
  void CaptureScreenRect();
  void StartWatch();
  void repaint();

  std::shared_ptr<ListCanvas> canvas_;
  bool open_ { false };
};

// Dropdown::Present as the themed controls call it.
void PresentThemedDropdown(const std::shared_ptr<fw::Control>& owner, int64_t screenLeft, int64_t screenTop,
                           int64_t minWidth);
