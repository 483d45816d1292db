// The picker's shell: its controls from one table, the single instance, the window's
// events and the layout of the grid.
#include "windows/decorations/DecorationWindow.h"

#include <algorithm>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Slider.h"
#include "platform/loop/Loop.h"
#include "props/decorations/DecorationManager.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedCheckBox.h"

std::function<double()> DecorationWindow::Clock;
std::function<void()> DecorationWindow::ShowEditor;
std::function<void(int64_t)> DecorationWindow::EditDecoration;

namespace {

std::shared_ptr<DecorationWindow>& slot() {
  static std::shared_ptr<DecorationWindow> instance;
  return instance;
}

constexpr unsigned kAll = fw::LockLeftEdge | fw::LockTopEdge | fw::LockRightEdge | fw::LockBottomEdge;

// A themed button's row: its caption, tooltip and action; the rest as the other buttons.
fw::ControlSpec button(const std::string& name, int64_t left, int64_t top, int64_t w, int64_t h, unsigned locks,
                       const std::string& caption, const std::string& tip, void (DecorationWindow::*action)(),
                       DecorationWindow* window) {
  fw::ControlSpec row {name, "ThemedBevelButton", left, top, w, h, locks};
  row.tabIndex = -1;
  row.hook = [=](fw::Control& c) {
    auto& b = static_cast<ThemedBevelButton&>(c);
    b.SetCaption(caption);
    b.SetHelpTag(tip);
    b.SetTabStop(false);
    b.OnAction = [window, action](ThemedBevelButton&) { (window->*action)(); };
  };
  return row;
}

}  // namespace

std::shared_ptr<DecorationWindow> DecorationWindow::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) s = std::make_shared<DecorationWindow>();
  return s;
}

std::shared_ptr<DecorationWindow> DecorationWindow::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

DecorationWindow::DecorationWindow() : fw::Window(Kind::Floating, Placement::ParentScreen, 380, 552) {
  SetTitle(Strings::decorationsTitle());
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  fw::LayoutTable::RegisterKind("ThemedBevelButton", [] { return std::make_shared<ThemedBevelButton>(); });
  fw::LayoutTable::RegisterKind("ThemedCheckBox", [] { return std::make_shared<ThemedCheckBox>(); });
  using W = DecorationWindow;
  const unsigned leftBottom = fw::LockLeftEdge | fw::LockBottomEdge;
  const unsigned rightBottom = fw::LockRightEdge | fw::LockBottomEdge;
  fw::ControlSpec canvas {"Canvas1", "Canvas", 8, 8, 336, 438, kAll};
  canvas.tabIndex = 0;
  canvas.hook = [this](fw::Control& c) {
    auto& v = static_cast<fw::Canvas&>(c);
    v.SetHelpTag(Strings::decorationsGridTip());
    v.SetAcceptFocus(true);
    v.OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { Canvas1_Paint(g); };
    v.OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return Canvas1_MouseDown(x, y); };
    v.OnMouseMove = [this](fw::Canvas&, int64_t x, int64_t y) { Canvas1_MouseMove(x, y); };
    v.OnMouseExit = [this](fw::Canvas&) { Canvas1_MouseExit(); };
    v.OnDoubleClick = [this](fw::Canvas&, int64_t x, int64_t y) { Canvas1_DoubleClick(x, y); };
    // The grid's delta is positive toward its top; the framework's is positive for the wheel
    // turned toward the user, which scrolls every list toward its bottom.
    v.OnMouseWheel = [this](fw::Canvas&, int64_t x, int64_t y, int64_t dx, int64_t dy) {
      return Canvas1_MouseWheel(x, y, dx, -dy);
    };
  };
  fw::ControlSpec scroll {"ScrollBar1", "ScrollBar", 348, 8, 16, 438,
                          fw::LockTopEdge | fw::LockRightEdge | fw::LockBottomEdge};
  scroll.hook = [this](fw::Control& c) {
    auto& s = static_cast<fw::ScrollBar&>(c);
    s.SetMinimum(0);
    s.SetMaximum(0);
    s.SetValue(0);
    s.SetLineStep(16);
    s.SetPageStep(80);
    s.SetTabStop(false);
    s.OnValueChanged = [this](fw::RangeControl&) { ScrollBar1_ValueChanged(); };
  };
  fw::ControlSpec check {"chkShowNick", "ThemedCheckBox", 88, 490, 120, 20, leftBottom};
  check.hook = [this](fw::Control& c) {
    auto& b = static_cast<ThemedCheckBox&>(c);
    b.SetCaption(Strings::showNickOnPreviews());
    b.SetValue(true);
    b.SetTabStop(false);
    b.SetCaptionFont("SmallSystem");
    b.OnAction = [this](ThemedCheckBox&) { chkShowNick_Action(); };
  };
  fw::LayoutTable::Apply(
      *this, {canvas, scroll,
              button("btnImport", 8, 488, 72, 22, leftBottom, "Import...", Strings::importDecoTip(),
                     &W::btnImport_Action, this),
              check,
              button("btnNone", 216, 488, 72, 22, rightBottom, Strings::noneDeco(), Strings::noneDecoTip(),
                     &W::btnNone_Action, this),
              button("btnSave", 8, 456, 72, 22, leftBottom, Strings::save(), Strings::savewornDecoTip(),
                     &W::btnSave_Action, this),
              button("btnClose", 296, 488, 72, 22, rightBottom, Strings::close(), Strings::closeDecoWindowTip(),
                     &W::btnClose_Action, this),
              button("btnCreate", 288, 457, 80, 24, leftBottom, "Create...", "", &W::btnCreate_Action, this)});
  // Without an installed editor there is nothing to create with.
  btnCreate()->SetEnabled(bool(ShowEditor));
  // "Create..." and the check box keep their places from the left while None and Close
  // follow the right edge: the window is never so narrow that Create comes nearer that edge
  // than Close, or the check box nearer None than 8 px.
  const auto right = [this](const fw::Control& c) { return Width() - (c.Left() + c.Width()); };
  const int64_t createNeeds = btnCreate()->Left() + btnCreate()->Width() + right(*btnClose());
  const int64_t checkNeeds = chkShowNick()->Left() + chkShowNick()->Width() + 8 + (Width() - btnNone()->Left());
  SetMinimumSize(std::max({int64_t(320), createNeeds, checkNeeds}), 272);
}

DecorationWindow::~DecorationWindow() = default;

std::shared_ptr<fw::Canvas> DecorationWindow::Canvas1() const { return ControlAs<fw::Canvas>("Canvas1"); }
std::shared_ptr<fw::ScrollBar> DecorationWindow::ScrollBar1() const { return ControlAs<fw::ScrollBar>("ScrollBar1"); }
std::shared_ptr<ThemedBevelButton> DecorationWindow::btnImport() const {
  return ControlAs<ThemedBevelButton>("btnImport");
}
std::shared_ptr<ThemedCheckBox> DecorationWindow::chkShowNick() const { return ControlAs<ThemedCheckBox>("chkShowNick"); }
std::shared_ptr<ThemedBevelButton> DecorationWindow::btnNone() const { return ControlAs<ThemedBevelButton>("btnNone"); }
std::shared_ptr<ThemedBevelButton> DecorationWindow::btnSave() const { return ControlAs<ThemedBevelButton>("btnSave"); }
std::shared_ptr<ThemedBevelButton> DecorationWindow::btnClose() const { return ControlAs<ThemedBevelButton>("btnClose"); }
std::shared_ptr<ThemedBevelButton> DecorationWindow::btnCreate() const {
  return ControlAs<ThemedBevelButton>("btnCreate");
}

void DecorationWindow::Event_Open() {
  DecorationManager::EnsureInit();
  ScrollBar1()->SetValue(0);
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(*placed, Pref::decorationWindowXY);
  // Width and height in one step: one after the other, the second resize would take the
  // size the window had before the first.
  const Pref::Place& xy = Pref::decorationWindowXY;
  const bool sizeStored = xy.size() > 3 && xy[2] >= 1 && xy[3] >= 1;
  if (sizeStored) Resize(xy[3], xy[2]);
  computeLayout();
  mOutlinedDecoID = Pref::currentDecorationID;
  mWornWatch = PrefWatch::Listen([this] {
    if (Pref::currentDecorationID != mOutlinedDecoID) repaintGrid();
  });
  // The empty-state text stays on one line: the grid, and with it the window, first opens as
  // wide as it needs. A size the user left it at is kept, narrower or not.
  if (mIDs.empty() && !sizeStored)
    if (const int64_t more = EmptyTextNeededWidth() - Canvas1()->Width(); more > 0) {
      Resize(Width() + more, Height());
      computeLayout();
    }
  repaintGrid();
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  Theme::AttachScrollSkin(ScrollBar1().get(), true, false);
  fw::Window::Event_Open();
}

void DecorationWindow::Event_Activate() {
  // Files put into the folder meanwhile join the grid.
  DecorationManager::Init();
  refreshList();
  fw::Window::Event_Activate();
}

void DecorationWindow::Event_Resized() {
  refreshList();
  fw::Window::Event_Resized();
}

void DecorationWindow::Event_Close() {
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::decorationWindowXY);
  mWornWatch.reset();
  if (mHoverDecoID > 0) DecorationManager::FreeFrames(mHoverDecoID);
  mHoverDecoID = 0;
  if (mBagTimer) {
    mBagTimer->SetRunMode(fw::Timer::Mode::Off);
    mBagTimer->Action = nullptr;
    mBagTimer.reset();
  }
  fw::Window::Event_Close();
}

DecorationGrid::Layout DecorationWindow::Layout() const {
  DecorationGrid::Layout l;
  l.cellW = mCellW;
  l.cellH = mCellH;
  l.total = mTotalCells;
  return l;
}

void DecorationWindow::computeLayout() {
  mIDs = DecorationManager::AvailableIDs();
  auto canvas = Canvas1();
  const auto l = DecorationGrid::Compute(canvas->Width(), canvas->Height(), int64_t(mIDs.size()));
  mTotalCells = l.total;
  mCellW = l.cellW;
  mCellH = l.cellH;
  auto bar = ScrollBar1();
  if (l.scrollMax > 0) {
    bar->SetMaximum(l.scrollMax);
    bar->SetEnabled(true);
  } else {
    bar->SetMaximum(0);
    bar->SetValue(0);
    bar->SetEnabled(false);
  }
}

void DecorationWindow::refreshList() {
  computeLayout();
  repaintGrid();
}

void DecorationWindow::repaintGrid() {
  if (auto c = Canvas1()) c->Invalidate(true);
}

int64_t DecorationWindow::cellAt(int64_t x, int64_t y) const {
  return DecorationGrid::CellAt(Layout(), x, y, ScrollBar1()->Value());
}

void DecorationWindow::ScrollBar1_ValueChanged() { repaintGrid(); }

bool DecorationWindow::Canvas1_MouseWheel(int64_t, int64_t, int64_t, int64_t dy) {
  auto bar = ScrollBar1();
  if (bar->Maximum() <= 0) return true;
  bar->SetValue(bar->Value() - 16 * dy);
  repaintGrid();
  return true;
}
