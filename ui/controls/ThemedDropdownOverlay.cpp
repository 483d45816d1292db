/*
 * Runs one dropdown list from opening to closing. Present copies the owner's rows, works out a
 * place inside the owner's window, embeds the overlay and starts a timer that looks for presses
 * outside it. The inner canvas hands its paint, pointer and key events back to the overlay, which
 * changes the selection, hover or scroll offset and repaints. A choice goes to the owner through
 * DropdownOwner, and each way of closing ends in Dismiss.
 */
#include "ui/controls/ThemedDropdownOverlay.h"

#include <algorithm>
#include <cmath>

#include "core/GlobalsHelpers.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Window.h"
#include "ui/DropdownOwner.h"
#include "ui/Theme.h"

namespace {
// Milliseconds between two looks at the pointer button.
constexpr int64_t kWatchMs = 50;
constexpr char kEscape = 27, kUp = 30, kDown = 31, kReturn = 13, kEnter = 3;
}  // namespace

// Holds a plain reference to the overlay, which owns this canvas; a shared pointer back would keep
// both alive for good.
class ThemedDropdownOverlay::ListCanvas : public fw::Canvas {
public:
  explicit ListCanvas(ThemedDropdownOverlay& o) : o_(o) {}
  void Event_Paint(fw::Graphics& g, const std::vector<Area>&) override { o_.listCanvas_Paint(g); }
  bool Event_MouseDown(int64_t x, int64_t y) override { return o_.listCanvas_MouseDown(x, y); }
  void Event_MouseUp(int64_t x, int64_t y) override { o_.listCanvas_MouseUp(x, y); }
  void Event_MouseMove(int64_t x, int64_t y) override { o_.listCanvas_MouseMove(x, y); }
  void Event_MouseExit() override { o_.listCanvas_MouseExit(); }
  bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) override {
    return o_.listCanvas_MouseWheel(x, y, dx, dy);
  }
  bool Event_KeyDown(const std::string& key) override { return o_.listCanvas_KeyDown(key); }

private:
  ThemedDropdownOverlay& o_;
};

// The 300 by 300 size is provisional, as Present sets the real one. The canvas must accept the
// focus, or the arrow keys, Return and Escape would not reach it.
ThemedDropdownOverlay::ThemedDropdownOverlay() : canvas_(std::make_shared<ListCanvas>(*this)) {
  SetBounds(0, 0, 300, 300);
  canvas_->SetBounds(0, 0, 300, 300);
  canvas_->SetLocks(true, true, true, true);
  canvas_->SetTransparent(true);
  canvas_->SetAcceptFocus(true);
  AddControl(canvas_, "listCanvas");
}

fw::Canvas& ThemedDropdownOverlay::listCanvas() { return *canvas_; }
void ThemedDropdownOverlay::repaint() { canvas_->Invalidate(true); }

ThemedDropdownOverlay::~ThemedDropdownOverlay() {
  // The timer's action captures a bare this, so it is cleared before the overlay goes.
  if (mWatch) mWatch->Action = nullptr;
}

// An owner that is null or no DropdownOwner yields no rows, which makes Present return without
// opening anything.
std::vector<std::string> ThemedDropdownOverlay::OwnerItems(fw::Control* owner) {
  auto* o = dynamic_cast<DropdownOwner*>(owner);
  return o ? o->ItemsSnapshot() : std::vector<std::string> {};
}

int64_t ThemedDropdownOverlay::OwnerSelected(fw::Control* owner) {
  auto* o = dynamic_cast<DropdownOwner*>(owner);
  return o ? o->HighlightedRow() : -1;
}

void ThemedDropdownOverlay::OwnerChoose(int64_t row) {
  if (auto* o = dynamic_cast<DropdownOwner*>(mOwner.get())) o->ChooseIndex(row);
}

// The owner and its rows are checked before the old list is dismissed, so a call with nothing to
// show leaves an open list alone. The overlay must already be held by a shared_ptr, since
// shared_from_this is used below.
void ThemedDropdownOverlay::Present(const std::shared_ptr<fw::Control>& owner, int64_t screenLeft,
                                    int64_t screenBottom, int64_t minWidth) {
  if (!owner) return;
  std::vector<std::string> items = OwnerItems(owner.get());
  if (items.empty()) return;
  if (auto old = Globals::gActiveDropdown) old->Dismiss(false);
  fw::Window* w = owner->TrueWindow();
  if (!w) return;
  mOwner = owner;
  mItems = std::move(items);
  mSelected = OwnerSelected(owner.get());
  mHover = -1;
  const int64_t rows = int64_t(mItems.size());

  // The 2 extra pixels are the border: 3 rows need 68, while 15 rows need 332 and are cut to 320.
  int64_t height = std::min(rows * kRowHeight + 2, kMaxHeight);
  int64_t width = std::max(minWidth, kMinWidth);
  {
    // A throwaway picture supplies a Graphics to measure with, as the list is not on screen yet. A
    // widest row of 150 pixels asks for a width of at least 186.
    auto scratch = fw::Picture::New(400, 32);
    auto g = scratch->Graphics();
    double widest = 0;
    for (const auto& t : mItems) widest = std::max(widest, g->TextWidth(t));
    const int64_t wide = int64_t(widest);
    if (width < wide + kTextRoom) width = wide + kTextRoom;
  }
  if (w->Width() < width) width = w->Width();
  // Screen coordinates become window coordinates here; y is the owner's bottom edge.
  int64_t x = screenLeft - w->Left(), y = screenBottom - w->Top();
  // Flipping above takes off the owner's height as well as the list's. With the owner's bottom at
  // 100 in a window 300 high, a list of 320 lands below zero, is moved to 0 and is then shortened
  // to 300.
  if (y + height > w->Height()) y = y - owner->Height() - height;
  if (y < 0) y = 0;
  if (x + width > w->Width()) x = w->Width() - width;
  if (x < 0) x = 0;
  if (w->Height() - y < height) height = w->Height() - y;
  if (height < kMinHeight) height = kMinHeight;

  mVisibleRows = std::max<int64_t>(1, (height - 2) / kRowHeight);
  // Scrolls just far enough to show the selected row last. With 15 rows, a height of 300 and row
  // 14 selected, 13 rows fit and the offset is 2, which is also the largest allowed.
  mScrollOffset = mSelected >= mVisibleRows ? mSelected - mVisibleRows + 1 : 0;
  mScrollOffset = std::max<int64_t>(0, std::min(mScrollOffset, std::max<int64_t>(0, rows - mVisibleRows)));

  EmbedWithin(*w, x, y, width, height);
  canvas_->SetBounds(0, 0, width, height);
  open_ = true;
  // This reference keeps the overlay alive once PresentThemedDropdown has let go of its own.
  Globals::gActiveDropdown = std::static_pointer_cast<ThemedDropdownOverlay>(shared_from_this());
  RaiseToTop();
  // Needs the position set by EmbedWithin, and must run before the watch compares the pointer with
  // it.
  CaptureScreenRect();
  StartWatch();
  canvas_->SetFocus();
  repaint();
}

void ThemedDropdownOverlay::CaptureScreenRect() {
  if (!mOwner) return;
  if (fw::Window* w = mOwner->TrueWindow()) {
    mScreenX = w->Left() + Left();
    mScreenY = w->Top() + Top();
  }
}

void ThemedDropdownOverlay::StartWatch() {
  // Unarmed until the button is seen up, so the press that opened the list cannot also close it.
  mArmed = false;
  mPrevDown = false;
  mWatch = ControlClock::NewTimer();
  mWatch->SetPeriod(kWatchMs);
  mWatch->Action = [this](ControlTimer& t) { WatchTick(t); };
  mWatch->SetRunMode(fw::Timer::Mode::Multiple);
}

// Acts once per press, on the first tick that sees the button down. A press that began inside and
// is dragged out does not close the list, because mPrevDown is already set.
void ThemedDropdownOverlay::WatchTick(ControlTimer&) {
  if (!ControlPointer::Down()) {
    mPrevDown = false;
    mArmed = true;
    return;
  }
  if (!mArmed || mPrevDown) return;
  mPrevDown = true;
  const int64_t x = ControlPointer::X(), y = ControlPointer::Y();
  if (x < mScreenX || y < mScreenY || x > mScreenX + Width() || y > mScreenY + Height()) Dismiss(false);
}

void ThemedDropdownOverlay::Dismiss(bool) {
  if (!open_) return;
  // Cleared before anything else, so a call made while closing returns at once.
  open_ = false;
  // The timer may be the one whose tick is running this; it is dropped once that returns.
  auto keep = std::static_pointer_cast<ThemedDropdownOverlay>(shared_from_this());
  if (mWatch) {
    mWatch->SetRunMode(fw::Timer::Mode::Off);
    // Moved into a shared_ptr so that the deferred lambda can hold the timer by copy.
    std::shared_ptr<ControlTimer> dropped(std::move(mWatch));
    dropped->Action = nullptr;
    fw::CallLater(0, [dropped] {});
  }
  if (Globals::gActiveDropdown.get() == this) Globals::gActiveDropdown.reset();
  // The window is looked up before Close, then refreshed to redraw what the list covered, unless
  // it has closed meanwhile.
  fw::Window* w = mOwner ? mOwner->TrueWindow() : nullptr;
  if (TrueWindow()) Close();
  if (w && !w->IsClosed()) w->Refresh();
}

void ThemedDropdownOverlay::listCanvas_Paint(fw::Graphics& g) {
  const fw::Color input = Theme::GetColor("bg_input"), text = Theme::GetColor("text_primary"),
                  border = Theme::GetColor("border"), accent = Theme::GetColor("accent"),
                  hover = Theme::GetColor("accent_hover"), window = Theme::GetColor("bg_window");
  const double W = g.Width(), H = g.Height();
  g.SetForeColor(input);
  g.FillRect(0, 0, W, H);
  g.SetForeColor(border);
  g.DrawRect(0, 0, W, H);
  const int64_t rows = int64_t(mItems.size());
  if (rows == 0) return;
  const int64_t last = std::min(mScrollOffset + mVisibleRows - 1, rows - 1);
  // Centres the text roughly in the row: with an ascent of 12 the baseline is (22 + 12) / 2 = 17.
  const int64_t baseline = int64_t(kRowHeight + g.TextAscent()) / 2;
  for (int64_t i = mScrollOffset; i <= last; ++i) {
    const int64_t top = (i - mScrollOffset) * kRowHeight + 1;
    fw::Color ink = text;
    // Selection wins over hover when both fall on the same row.
    if (i == mSelected) {
      g.SetForeColor(accent);
      g.FillRect(1, double(top), W - 2, kRowHeight);
      ink = window;
    } else if (i == mHover) {
      g.SetForeColor(hover);
      g.FillRect(1, double(top), W - 2, kRowHeight);
    }
    g.SetForeColor(ink);
    g.DrawString(mItems[size_t(i)], 8, double((i - mScrollOffset) * kRowHeight + baseline), W - 12, true);
  }
  // A scroll mark appears only when some rows are hidden. For 15 rows, 13 visible and a height of
  // 300, the track is 298 and the mark 258; at offset 2 it starts at 41 and ends at 299, just
  // inside the border.
  if (mVisibleRows > 0 && mVisibleRows < rows) {
    const int64_t track = int64_t(H - 2);
    const int64_t length = std::max<int64_t>(12, track * mVisibleRows / rows);
    const int64_t range = std::max<int64_t>(1, rows - mVisibleRows);
    const int64_t top = (track - length) * mScrollOffset / range + 1;
    g.SetForeColor(hover);
    g.FillRect(W - 4, double(top), 3, double(length));
  }
}

int64_t ThemedDropdownOverlay::RowAtY(int64_t y) const {
  if (mItems.empty()) return -1;
  // Undoes the paint layout, including the border pixel: y = 45 at offset 2 gives 44 / 22 + 2 =
  // row 4. Division truncates towards zero, so y = 0 still counts as the top row.
  const int64_t row = (y - 1) / kRowHeight + mScrollOffset;
  return row < 0 || row >= int64_t(mItems.size()) ? -1 : row;
}

// Moves the offset as little as possible: with 13 rows visible from 0, selecting row 13 gives
// offset 1. A selection of -1 would give -1 and is brought back to 0.
void ThemedDropdownOverlay::EnsureSelectedVisible() {
  if (mVisibleRows <= 0) return;
  if (mSelected < mScrollOffset)
    mScrollOffset = mSelected;
  else if (mSelected > mScrollOffset + mVisibleRows - 1)
    mScrollOffset = mSelected - mVisibleRows + 1;
  if (mScrollOffset < 0) mScrollOffset = 0;
}

// A press chooses nothing yet; the row under the pointer at release counts.
bool ThemedDropdownOverlay::listCanvas_MouseDown(int64_t, int64_t) { return true; }

void ThemedDropdownOverlay::listCanvas_MouseUp(int64_t, int64_t y) {
  auto keep = std::static_pointer_cast<ThemedDropdownOverlay>(shared_from_this());
  const int64_t row = RowAtY(y);
  if (row >= 0 && mOwner) OwnerChoose(row);
  // Also runs when no row was hit, so a release past the last row closes the list without a
  // choice.
  Dismiss(true);
}

void ThemedDropdownOverlay::listCanvas_MouseMove(int64_t, int64_t y) {
  const int64_t row = RowAtY(y);
  if (row != mHover) {
    mHover = row;
    repaint();
  }
}

void ThemedDropdownOverlay::listCanvas_MouseExit() {
  if (mHover != -1) {
    mHover = -1;
    repaint();
  }
}

bool ThemedDropdownOverlay::listCanvas_MouseWheel(int64_t, int64_t, int64_t, int64_t dy) {
  const int64_t rows = int64_t(mItems.size());
  if (rows > mVisibleRows) {
    // One unit of dy is one row, held between 0 and the last full page.
    mScrollOffset = std::max<int64_t>(0, std::min(mScrollOffset + dy, rows - mVisibleRows));
    repaint();
  }
  return true;
}

// The arrows move only the list's own selection; the owner hears of it on Return or Enter. From
// -1, Down selects row 0, while Up stays at -1 and Return closes without choosing.
bool ThemedDropdownOverlay::listCanvas_KeyDown(const std::string& key) {
  const char code = key.empty() ? 0 : key[0];
  if (code == kEscape) {
    Dismiss(false);
    return true;
  }
  if (mItems.empty()) return false;
  switch (code) {
    case kUp:
      if (mSelected > 0) --mSelected;
      EnsureSelectedVisible();
      repaint();
      return true;
    case kDown:
      if (mSelected < int64_t(mItems.size()) - 1) ++mSelected;
      EnsureSelectedVisible();
      repaint();
      return true;
    case kReturn:
    case kEnter: {
      auto keep = std::static_pointer_cast<ThemedDropdownOverlay>(shared_from_this());
      if (mSelected >= 0 && mOwner) OwnerChoose(mSelected);
      Dismiss(true);
      return true;
    }
    default:
      return false;
  }
}

// The value passed as screenTop is used by Present as the owner's bottom edge. If Present returns
// early, nothing else holds the overlay and it is destroyed here.
void PresentThemedDropdown(const std::shared_ptr<fw::Control>& owner, int64_t screenLeft, int64_t screenTop,
                           int64_t minWidth) {
  std::make_shared<ThemedDropdownOverlay>()->Present(owner, screenLeft, screenTop, minWidth);
}
