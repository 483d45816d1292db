// Attaching a skin, keeping it in step with its control, and taking it off after a failure.
#include "ui/controls/ScrollSkin.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Window.h"

namespace {
// Limits the stack part of the failure line. The entries come innermost first, so a cut loses the
// outer callers.
constexpr int64_t kStackTextChars = 1500;

// Where a control lies in the window or page that holds it, through containers between.
void PlaceInHolder(const fw::Control& c, int64_t& left, int64_t& top) {
  left = c.Left();
  top = c.Top();
  // Adds the offsets of the containers between and stops at a page panel without adding its
  // position, so the result counts from the page. A control at 10,5 in a container at 100,40 gives
  // 110,45.
  for (fw::Control* p = c.Parent(); p && !dynamic_cast<fw::PagePanel*>(p); p = p->Parent()) {
    left += p->Left();
    top += p->Top();
  }
}
// The page panel whose page holds the control, through containers between; nullptr when
// the control sits in the window itself.
fw::PagePanel* HolderPanel(const fw::Control& c, int64_t& page) {
  const fw::Control* child = &c;
  // The variable child trails one step behind p, so when p is the panel, child is the panel's
  // direct child, and its index names the page even for a deeply nested control. Without a panel,
  // page is left as the caller set it.
  for (fw::Control* p = c.Parent(); p; child = p, p = p->Parent())
    if (auto* panel = dynamic_cast<fw::PagePanel*>(p)) {
      page = child->PanelIndex();
      return panel;
    }
  return nullptr;
}
}  // namespace

// Fills the skin and passes painting and pointer events to it, so the handlers and their state
// live in ScrollSkin alone.
class ScrollSkin::SurfaceCanvas : public fw::Canvas {
public:
  explicit SurfaceCanvas(ScrollSkin& skin) : skin_(skin) {}
  void Event_Paint(fw::Graphics& g, const std::vector<Area>&) override { skin_.Event_Paint(g); }
  bool Event_MouseDown(int64_t x, int64_t y) override { return skin_.Event_MouseDown(x, y); }
  void Event_MouseDrag(int64_t x, int64_t y) override { skin_.Event_MouseDrag(x, y); }
  void Event_MouseUp(int64_t x, int64_t y) override { skin_.Event_MouseUp(x, y); }
  void Event_MouseMove(int64_t x, int64_t y) override { skin_.Event_MouseMove(x, y); }
  void Event_MouseEnter() override { skin_.Event_MouseEnter(); }
  void Event_MouseExit() override { skin_.Event_MouseExit(); }
  bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) override {
    return skin_.Event_MouseWheel(x, y, dx, dy);
  }

private:
  // A plain reference, because the skin holds this canvas through a shared pointer and owning it
  // back would keep both alive for good.
  ScrollSkin& skin_;
};

ScrollSkin::ScrollSkin() : surface_(std::make_shared<SurfaceCanvas>(*this)) {
  SetBounds(0, 0, 16, 100);
  SetLocks(false, false, false, false);
  surface_->SetBounds(0, 0, 16, 100);
  surface_->SetLocks(false, false, false, false);
  AddControl(surface_, "surface");
}

ScrollSkin::~ScrollSkin() = default;

fw::Canvas& ScrollSkin::Surface() { return *surface_; }

// Moves skin and surface together. The surface has no locks, so it must be resized here or it
// would no longer fill the skin.
void ScrollSkin::place(int64_t left, int64_t top, int64_t width, int64_t height) {
  SetBounds(left, top, width, height);
  surface_->SetBounds(0, 0, width, height);
  ++writes_;
}

void ScrollSkin::show(bool visible) {
  SetVisible(visible);
  ++writes_;
}

void ScrollSkin::requestRepaint() {
  ++repaints_;
  surface_->Invalidate(false);
}

// Embeds the skin in the same page or window as the control, at the control's place there. The
// control must already be in a window or on a page panel, otherwise this throws.
void ScrollSkin::embed(fw::Control& control, int64_t width, int64_t height) {
  int64_t left, top;
  PlaceInHolder(control, left, top);
  int64_t page = 0;
  if (fw::PagePanel* panel = HolderPanel(control, page)) {
    EmbedWithinPanel(*panel, page, left, top, width, height);
  } else {
    fw::Window* w = control.TrueWindow();
    if (!w) throw fw::NilObjectException("the control is in no window");
    EmbedWithin(*w, left, top, width, height);
  }
  surface_->SetBounds(0, 0, width, height);
}

// The control must already be owned by a shared pointer, as shared_from_this needs one. The 16 by
// 16 size is provisional: for a bar, the forced Sync at the end copies the real bounds and shows
// the skin if the bar is visible.
void ScrollSkin::Attach(fw::Control& control, bool vertical, int64_t kind) {
  mTarget = control.shared_from_this();
  mVertical = vertical;
  mKind = kind;
  embed(control, 16, 16);
  show(false);
  Sync(true);
}

// Side 0 is the top, 1 the bottom, 2 the left and any other value the right edge. SyncFrame then
// gives the strip its real place and length.
void ScrollSkin::AttachFrame(fw::Control& control, int64_t side) {
  mTarget = control.shared_from_this();
  mKind = kFrame;
  mSide = side;
  mVertical = side >= 2;
  embed(control, 1, 1);
  show(false);
  SyncFrame();
}

// Sync skips this kind, so the line keeps these bounds and stays hidden until other code places
// and shows it.
void ScrollSkin::AttachLine(fw::Control& control) {
  mTarget = control.shared_from_this();
  mKind = kLine;
  mVertical = false;
  embed(control, 16, 2);
  show(false);
}

// Copies the bar's state into the skin and repaints when something differs or force is set, so
// repeated calls on an unchanged bar cost no repaint. A target that is not a scroll bar throws
// under kBar.
void ScrollSkin::Sync(bool force) {
  if (!mTarget || mKind == kLine) return;
  if (mKind == kFrame) {
    SyncFrame();
    return;
  }
  if (mKind != kBar) return;
  auto* bar = dynamic_cast<fw::ScrollBar*>(mTarget.get());
  if (!bar) throw fw::TypeMismatchException("the skinned control is no scroll bar");
  int64_t left, top;
  PlaceInHolder(*bar, left, top);
  const int64_t width = bar->Width(), height = bar->Height();
  const bool visible = bar->Visible();
  const double page = double(std::max<int64_t>(1, bar->PageStep()));
  // The bar's Maximum is the highest first position, while the skin counts to the last position in
  // view. Minimum 0, Maximum 90 and PageStep 10 give an end of 99, so the whole range is 100 and
  // the thumb touches the end at Value 90.
  const double min = double(bar->Minimum()), end = double(bar->Maximum()) + page - 1;
  const double pos = double(bar->Value()), length = double(mVertical ? height : width);

  bool changed = false;
  const int64_t w1 = std::max<int64_t>(1, width), h1 = std::max<int64_t>(1, height);
  if (Left() != left || Top() != top || Width() != w1 || Height() != h1) {
    place(left, top, w1, h1);
    changed = true;
  }
  if (Visible() != visible) {
    show(visible);
    changed = true;
  }
  // The range is not stored while the bar is hidden. Nothing is lost, since showing the skin again
  // sets changed and leads to a full update.
  if (!visible) return;
  if (changed || force || mMin != min || mMax != end || mPage != page || mPos != pos || mLength != length) {
    mMin = min;
    mMax = end;
    mPage = page;
    mPos = pos;
    mLength = length;
    requestRepaint();
  }
}

void ScrollSkin::SyncFrame() {
  if (!mTarget) return;
  fw::Control& t = *mTarget;
  bool shown = t.Visible();
  // A control on a page that is not the panel's current one counts as hidden, or its frame would
  // be drawn over the page in front.
  if (shown)
    if (auto* panel = dynamic_cast<fw::PagePanel*>(t.Parent())) shown = panel->Value() == t.PanelIndex();
  if (!shown) {
    if (Visible()) show(false);
    return;
  }
  int64_t L, T;
  PlaceInHolder(t, L, T);
  const int64_t W = t.Width(), H = t.Height();
  // The top and bottom strips are two pixels longer than the control and so cover the corners. For
  // a control at 20,30 of 100 by 50, the top strip is at 19,29 and the bottom one at 19,80, both
  // 102 by 1; the left one is at 19,30 and the right one at 120,30, both 1 by 50.
  int64_t l, tp, w, h;
  switch (mSide) {
    case 0: l = L - 1, tp = T - 1, w = W + 2, h = 1; break;
    case 1: l = L - 1, tp = T + H, w = W + 2, h = 1; break;
    case 2: l = L - 1, tp = T, w = 1, h = H; break;
    default: l = L + W, tp = T, w = 1, h = H; break;
  }
  // Moves the strip before showing it, so it does not appear at its old place first.
  if (Left() != l || Top() != tp || Width() != w || Height() != h) place(l, tp, w, h);
  if (!Visible()) show(true);
}

void ScrollSkin::Fail(const std::exception& error, const std::string& method) {
  // The frames where the failure was made tell a crash report which step of the skin broke.
  std::vector<std::string> stack;
  // Reading the stack may itself fail; the report then goes out without one.
  try {
    if (auto* rt = dynamic_cast<const fw::RuntimeException*>(&error)) {
      const std::string frames = rt->Stack();
      for (size_t start = 0; start < frames.size();) {
        // The last frame may lack a line break, so a failed find is cut back to the end of the
        // text.
        const size_t end = std::min(frames.find('\n', start), frames.size());
        stack.push_back(frames.substr(start, end - start));
        start = end + 1;
      }
    }
  } catch (...) {
    stack.clear();
  }
  FailWithStack(error, method, stack);
}

void ScrollSkin::FailWithStack(const std::exception& error, const std::string& method,
                               const std::vector<std::string>& stack) {
  // The first failure is the one reported. The flag is set before the rest, so a further failure
  // during the removal returns here.
  if (mFailed) return;
  mFailed = true;
  std::string name;
  if (mTarget) name = mTarget->Name();
  std::string className = "Exception", message = error.what();
  if (auto* rt = dynamic_cast<const fw::RuntimeException*>(&error)) {
    className = rt->TypeName();
    message = rt->Message();
  }
  std::string joined;
  for (size_t i = 0; i < stack.size(); ++i) joined += (i ? " < " : "") + stack[i];
  Globals::DebugLogCat(Globals::UI,
                       "[SCROLLSKIN] " + name + " failed in " + method + " and was taken off: " + className + " " +
                           message + " | " + fw::String::Left(joined, kStackTextChars),
                       fw::Color::RGB(0, 255, 0));
  // Dropping the target is what disables the skin: Sync, StepBy, WheelBy, ScrollTo and DragTo
  // return at once without one. It comes before the hiding, so it holds even if that throws, and
  // after the name was read for the log.
  mTarget.reset();
  try {
    SetVisible(false);
    if (mHeadLine) mHeadLine->SetVisible(false);
    HideHeadSeams();
  } catch (...) {
    // Taking off is best effort: the native control shows once the skin is gone or hidden.
  }
}

// Colours are looked up at paint time, so a repaint is enough to take on a new theme.
void ScrollSkin::ApplyTheme() {
  requestRepaint();
  if (mHeadLine) mHeadLine->Surface().Invalidate(false);
  for (auto& seam : mHeadSeams)
    if (seam) seam->Surface().Invalidate(false);
}

void ScrollSkin::HideHeadSeams() {
  for (auto& seam : mHeadSeams)
    if (seam && seam->Visible()) seam->SetVisible(false);
}

std::string ScrollSkin::RectText(const int32_t rect[4]) {
  return std::to_string(rect[0]) + "," + std::to_string(rect[1]) + "-" + std::to_string(rect[2]) + "," +
         std::to_string(rect[3]);
}

// Writes the colour's lowest byte first, so 0x0C0B0A becomes 0A0B0C; the top byte is ignored. The
// value 0xFFFFFFFF stands for an unknown colour and gives a question mark.
std::string ScrollSkin::RunText(int64_t first, int64_t last, uint32_t colour) {
  std::string c = "?";
  if (colour != 0xFFFFFFFFu) {
    static const char* hex = "0123456789ABCDEF";
    c.clear();
    for (int shift = 0; shift <= 16; shift += 8) {
      unsigned b = (colour >> shift) & 0xFF;
      c += hex[b >> 4];
      c += hex[b & 15];
    }
  }
  return (first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last)) + " " + c;
}
