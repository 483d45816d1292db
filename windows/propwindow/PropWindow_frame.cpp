// The classic bag window itself: its single instance, its settings and its sixteen controls
// from one table, the accessors, and the pictures it draws with.
#include <algorithm>

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/Slider.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"
#include "windows/propwindow/PropWindow.h"

namespace {

// Holds the shared services object in a function-local static, built with defaults on first use.
// It returns a reference to the pointer itself so that Install can replace the object. Install
// puts a fresh default in place of null, which is why Current can dereference the slot without a
// check.
std::shared_ptr<PropWindowServices>& servicesSlot() {
  static std::shared_ptr<PropWindowServices> s = std::make_shared<PropWindowServices>();
  return s;
}

// The slot owns the window, so a closed window stays in memory until Instance puts a new one in
// its place. Whoever reads the slot must therefore test IsClosed as well as null.
std::shared_ptr<PropWindow>& slot() {
  static std::shared_ptr<PropWindow> s;
  return s;
}

// Wraps a setter for a concrete control class as the general hook that a ControlSpec stores. The
// cast is unchecked, so the class C has to match the kind named in the same row; a mismatch is
// undefined behaviour, not an error at run time.
template <typename C>
std::function<void(fw::Control&)> as(std::function<void(C&)> set) {
  return [set](fw::Control& c) { set(static_cast<C&>(c)); };
}

// Builds the hook for a themed button. Caption and tip arrive as function pointers and are called
// only when the hook runs, so building the static table looks up no button text. A captionSize of
// 0 keeps the control's own size, and a null tip sets none.
std::function<void(fw::Control&)> bevel(std::string (*caption)(std::string_view), bool menu, bool enabled,
                                        std::string (*tip)(std::string_view) = nullptr, int64_t type = 0,
                                        int64_t captionSize = 0, bool bold = false) {
  return as<ThemedBevelButton>([=](ThemedBevelButton& b) {
    b.SetCaption(caption({}));
    if (captionSize > 0) b.SetCaptionSize(captionSize);
    b.SetBold(bold);
    b.SetHasMenu(menu);
    b.SetButtonType(type);
    // Buttons decline the focus, while Canvas1 is set up to accept it.
    b.SetAcceptFocus(false);
    b.SetEnabled(enabled);
    if (tip) b.SetHelpTag(tip({}));
  });
}

// Fills one ControlSpec. Positions are for the window's first size of 265 × 350, and locks names
// the window edges the control follows when that size changes.
fw::ControlSpec row(const char* name, const char* kind, int64_t l, int64_t t, int64_t w, int64_t h, unsigned locks,
                    bool visible, std::function<void(fw::Control&)> hook) {
  fw::ControlSpec r;
  r.name = name;
  r.kind = kind;
  r.left = l, r.top = t, r.width = w, r.height = h;
  r.locks = locks;
  r.visible = visible;
  r.hook = std::move(hook);
  return r;
}

// The lock sets follow the layout: the grid and its bar hold to the top left, the button column to
// the top right, the list to the bottom left, and Add and Delete to the bottom right.
constexpr unsigned kTopLeft = fw::LockLeftEdge | fw::LockTopEdge, kTopRight = fw::LockTopEdge | fw::LockRightEdge,
                   kBottom = fw::LockLeftEdge | fw::LockBottomEdge,
                   kBottomRight = fw::LockBottomEdge | fw::LockRightEdge;

// The controls in creation order in the first 265 × 350 window; SetControls sizes the grid,
// its scroll bar, the list and the progress bar. "Back" lies under them all and takes the
// window's own presses (the divider above the list, clicks into empty space).
const std::vector<fw::ControlSpec>& controlRows() {
  // The lambda runs once, on the first call, so the two kinds are registered once and before any
  // caller can get rows that refer to them by name.
  static const std::vector<fw::ControlSpec> rows = [] {
    fw::LayoutTable::RegisterKind("ThemedBevelButton", [] { return std::make_shared<ThemedBevelButton>(); });
    fw::LayoutTable::RegisterKind("SuperListBox", [] { return std::make_shared<SuperListBox>(); });
    const unsigned all = fw::LockLeftEdge | fw::LockTopEdge | fw::LockRightEdge | fw::LockBottomEdge;
    return std::vector<fw::ControlSpec> {
        row("Back", "Canvas", 0, 0, 265, 350, all, true, as<fw::Canvas>([](fw::Canvas& c) { c.SetTransparent(true); })),
        row("Canvas1", "Canvas", 4, 3, 132, 250, kTopLeft, true, as<fw::Canvas>([](fw::Canvas& c) {
              c.SetTransparent(true);
              c.SetAcceptFocus(true);
            })),
        row("ScrollBar1", "ScrollBar", 139, 2, 16, 252, kTopLeft, true, as<fw::ScrollBar>([](fw::ScrollBar& s) {
              s.SetMinimum(0);
              // Minimum and maximum both start at 0, leaving no range to scroll until the maximum
              // is raised.
              s.SetMaximum(0);
              s.SetLineStep(1);
              s.SetPageStep(3);
              s.SetTabStop(false);
            })),
        row("BevelButton1", "ThemedBevelButton", 171, 138, 90, 22, kTopRight, true, bevel(Strings::wear, false, false)),
        row("BevelButton2", "ThemedBevelButton", 171, 103, 90, 22, kTopRight, true, bevel(Strings::moveto, true, false)),
        row("BevelButton3", "ThemedBevelButton", 171, 76, 90, 22, kTopRight, true, bevel(Strings::copyto, true, false)),
        row("BevelButton4", "ThemedBevelButton", 171, 49, 90, 22, kTopRight, true, bevel(Strings::edit, false, false)),
        row("BevelButton5", "ThemedBevelButton", 171, 14, 90, 22, kTopRight, true, bevel(Strings::neww, true, true)),
        row("Listbox1", "SuperListBox", 4, 259, 160, 86, kBottom, true, as<SuperListBox>([](SuperListBox& l) {
              l.SetColumnCount(2);
              l.SetColumnWidths("*,31%");
              l.SetHasHeading(true);
              // The two headings are joined by a tab, one for each of the two columns set above.
              // updatepropcounts later fills column 1 with the counts.
              l.SetInitialValue(Strings::categories() + "\t" + Strings::props());
              l.SetRowHeight(13);
              l.SetFont("System", 11);
              l.keySearchColumn = 0;
              l.lastOverRow = -1;
            })),
        row("BevelButton6", "ThemedBevelButton", 179, 266, 80, 20, kBottomRight, true,
            bevel(Strings::add, false, true, nullptr, 0, 11)),
        row("BevelButton7", "ThemedBevelButton", 179, 293, 80, 20, kBottomRight, true,
            bevel(Strings::delete_, false, true, nullptr, 0, 11)),
        row("ProgressBar1", "ProgressBar", 198, 381, 22, 187, kTopRight | fw::LockBottomEdge, false,
            as<fw::ProgressBar>([](fw::ProgressBar& p) { p.SetMaximum(100); })),
        row("BevelButton8", "ThemedBevelButton", 171, 165, 90, 22, kTopRight, true, bevel(Strings::naked, false, true)),
        row("btnCombine", "ThemedBevelButton", 171, 217, 90, 22, kTopRight, true,
            bevel(Strings::combineprops, false, true, Strings::combinepropstip)),
        row("chkIndicators", "ThemedBevelButton", 171, 190, 90, 22, kTopRight, true,
            bevel(Strings::showtag, false, true, Strings::showtagtip, 1, 0, true)),
        row("btnGiphySearch", "Canvas", 206, 317, 26, 24, kBottomRight, true,
            as<fw::Canvas>([](fw::Canvas& c) { c.SetTransparent(true); })),
    };
  }();
  return rows;
}

}  // namespace

PropWindowServices& PropWindowServices::Current() { return *servicesSlot(); }
// Passing null goes back to default services instead of emptying the slot. A reference obtained
// earlier from Current does not keep the old object alive, so don't hold one across this call.
void PropWindowServices::Install(std::shared_ptr<PropWindowServices> services) {
  servicesSlot() = services ? std::move(services) : std::make_shared<PropWindowServices>();
}

// Returns the open window, or makes one if there is none or the last was closed. The new window is
// fully constructed before it is assigned, so while its constructor runs the slot still holds null
// or the closed one, and IfOpen gives null.
std::shared_ptr<PropWindow> PropWindow::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) s = std::make_shared<PropWindow>();
  return s;
}

// For callers that must not bring the window up as a side effect: it creates nothing, and a closed
// window counts as none.
std::shared_ptr<PropWindow> PropWindow::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

// The controls are created before bindEvents runs, and both timer periods are set by then too. The
// minimum height follows from the table: Combine ends at 217 + 22 = 239, and Add, at 266 in a
// height of 350, moves up to 246 at 330, leaving 7 pixels. Check this sum again when moving either
// row.
PropWindow::PropWindow() : fw::Window(fw::Window::Kind::Floating, Placement::ParentScreen, 265, 350) {
  SetTitle(Strings::propwindow());
  // Add, locked to the bottom, comes no nearer to Combine above it than 7 pixels, which
  // leaves the upload bar between them a row.
  SetMinimumSize(265, 330);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  fw::Window::SetBackColor(fw::Color::RGB(0, 0, 0));
  fw::LayoutTable::Apply(*this, controlRows());
  progTimer.SetPeriod(800);
  progTimer.SetRunMode(fw::Timer::Mode::Off);
  // Integer division gives 16 milliseconds, about sixty ticks a second.
  mBandTimer.SetPeriod(1000 / 60);
  bindEvents();
}

// Stops both timers first, so that neither is left running for a window that is going away.
PropWindow::~PropWindow() {
  progTimer.SetRunMode(fw::Timer::Mode::Off);
  mBandTimer.SetRunMode(fw::Timer::Mode::Off);
}

// The accessors look controls up by the name given in controlRows, so renaming a row means
// changing the string here too. The grid code tests this result for null before drawing or hit
// testing.
std::shared_ptr<fw::Canvas> PropWindow::Canvas1() const { return ControlAs<fw::Canvas>("Canvas1"); }
std::shared_ptr<fw::ScrollBar> PropWindow::ScrollBar1() const { return ControlAs<fw::ScrollBar>("ScrollBar1"); }
std::shared_ptr<ThemedBevelButton> PropWindow::Button(const char* name) const {
  return ControlAs<ThemedBevelButton>(name);
}
std::shared_ptr<SuperListBox> PropWindow::Listbox1() const { return ControlAs<SuperListBox>("Listbox1"); }
std::shared_ptr<fw::ProgressBar> PropWindow::ProgressBar1() const { return ControlAs<fw::ProgressBar>("ProgressBar1"); }
std::shared_ptr<fw::Canvas> PropWindow::btnGiphySearch() const { return ControlAs<fw::Canvas>("btnGiphySearch"); }

// Prepares the see-through accent square that drawCell lays over selected cells. It is made for
// the current CellSize, and drawCell skips it when its width differs, so call this again after the
// cell size or the accent colour changes.
void PropWindow::SetSelectionPic() {
  const int64_t s = CellSize();
  auto pic = fw::Picture::New(s, s, 32);
  auto g = pic->Graphics();
  g->ClearRect(0, 0, double(s), double(s));
  g->SetForeColor(Theme::GetColor("accent"));
  g->SetTransparency(50);
  g->FillRect(0, 0, double(s), double(s));
  SelectionPic = pic;
}

// Draws a magnifying glass: a ring from 3 to 16 and a handle running down to 22, which fits the 26
// × 24 button. The pen goes back to 1 so that later drawing on the same Graphics doesn't inherit
// the thick line.
void PropWindow::PaintGiphy(fw::Graphics& g) {
  g.SetForeColor(fw::Color::RGB(96, 96, 96));
  g.SetPenSize(2);
  g.DrawOval(3, 3, 13, 13);
  g.DrawLine(14, 14, 22, 22);
  g.SetPenSize(1);
}
