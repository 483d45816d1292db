// The bag window's controls and its one layout pass: every rectangle from the window's size
// and the category list's height, which the divider between grid and list changes.
#include <algorithm>

#include "core/Strings.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FieldMeasure.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/TextField.h"
#include "platform/draw/Graphics.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"
#include "windows/bag/PropPreview.h"

namespace {

// Width of the button column on the right. With a margin of 4 it makes the 94 that LayoutFor takes
// off the window's width.
constexpr int64_t kColumn = 90;

template <typename C>
std::function<void(fw::Control&)> as(std::function<void(C&)> set) {
  // Wraps a setter for one control type as the general hook a row wants. The cast is unchecked, so
  // the type named in a row's hook must be the one its kind creates.
  return [set](fw::Control& c) { set(static_cast<C&>(c)); };
}

std::function<void(fw::Control&)> bevel(std::string (*caption)(std::string_view), bool menu, bool enabled,
                                        int64_t type = 0) {
  // The arguments are captured by value because the hook runs after bevel has returned. The
  // caption is kept as a function and called when the hook runs.
  return as<ThemedBevelButton>([=](ThemedBevelButton& b) {
    b.SetCaption(caption({}));
    b.SetHasMenu(menu);
    b.SetButtonType(type);
    b.SetAcceptFocus(false);
    b.SetEnabled(enabled);
  });
}

fw::ControlSpec row(const char* name, const char* kind, int64_t l, int64_t t, int64_t w, int64_t h, bool visible,
                    std::function<void(fw::Control&)> hook) {
  fw::ControlSpec r;
  r.name = name;
  r.kind = kind;
  r.left = l, r.top = t, r.width = w, r.height = h;
  r.visible = visible;
  r.hook = std::move(hook);
  return r;
}

// The controls in creation order at the first size, 300 × 380; LayoutAll places them again.
const std::vector<fw::ControlSpec>& controlRows() {
  // A local static, so the kinds are registered and the rows built once, on the first call.
  // Registration comes first because the rows name those kinds, and LayoutTable::Apply needs them
  // to create the controls.
  static const std::vector<fw::ControlSpec> rows = [] {
    fw::LayoutTable::RegisterKind("PropGrid", [] { return std::make_shared<PropGrid>(); });
    fw::LayoutTable::RegisterKind("PropPreview", [] { return std::make_shared<PropPreview>(); });
    fw::LayoutTable::RegisterKind("ThemedBevelButton", [] { return std::make_shared<ThemedBevelButton>(); });
    fw::LayoutTable::RegisterKind("ThemedList", [] { return std::make_shared<ThemedList>(); });
    return std::vector<fw::ControlSpec> {
        row("grid", "PropGrid", 4, 30, 198, 238, true, as<PropGrid>([](PropGrid& g) { g.SetTransparent(true); })),
        row("search", "TextField", 4, 4, 122, 22, true, nullptr),
        row("btnSize", "ThemedBevelButton", 130, 4, 72, 22, true, bevel(Strings::size, true, true)),
        row("hint", "Label", 4, 6, 198, 20, false, as<fw::Label>([](fw::Label& l) { l.SetTextSize(11); })),
        row("cats", "ThemedList", 4, 290, 198, 86, true, as<ThemedList>([](ThemedList& l) {
              l.SetRowHeight(24);
              l.SetSearchColumn(0);
              l.SetFilterColumn(-1);
              l.SetAcceptFocus(true);
              l.SetTransparent(true);
            })),
        row("btnNew", "ThemedBevelButton", 206, 4, 90, 22, true, bevel(Strings::neww, true, true)),
        row("btnEdit", "ThemedBevelButton", 206, 30, 90, 22, true, bevel(Strings::edit, false, false)),
        row("btnCopy", "ThemedBevelButton", 206, 56, 90, 22, true, bevel(Strings::copyto, true, false)),
        row("btnMove", "ThemedBevelButton", 206, 82, 90, 22, true, bevel(Strings::moveto, true, false)),
        row("btnWear", "ThemedBevelButton", 206, 112, 90, 22, true, bevel(Strings::wear, false, false)),
        row("btnNaked", "ThemedBevelButton", 206, 138, 90, 22, true, bevel(Strings::naked, false, true)),
        row("btnTags", "ThemedBevelButton", 206, 168, 90, 22, true,
            [](fw::Control& c) {
              // Calls the common hook by hand and then adds the help tag, since a row has room for
              // a single hook.
              bevel(Strings::showtag, false, true, 1)(c);
              c.SetHelpTag(Strings::showtagtip());
            }),
        row("btnCombine", "ThemedBevelButton", 206, 194, 90, 22, true,
            [](fw::Control& c) {
              bevel(Strings::combineprops, false, true)(c);
              c.SetHelpTag(Strings::combinepropstip());
            }),
        row("btnAddCat", "ThemedBevelButton", 206, 290, 90, 22, true, bevel(Strings::add, false, true)),
        row("btnDelCat", "ThemedBevelButton", 206, 317, 90, 22, true, bevel(Strings::delete_, false, true)),
        row("btnGiphy", "Canvas", 239, 344, 24, 24, true, as<fw::Canvas>([](fw::Canvas& c) { c.SetTransparent(true); })),
        row("preview", "PropPreview", 206, 242, 44, 44, true, as<PropPreview>([](PropPreview& p) { p.SetTransparent(true); })),
        row("progress", "ProgressBar", 206, 222, 90, 12, false, as<fw::ProgressBar>([](fw::ProgressBar& p) {
              p.SetMaximum(100);
            })),
        // The gap between grid and list, where the divider is dragged.
        row("divider", "Canvas", 4, 268, 198, 6, true, as<fw::Canvas>([](fw::Canvas& c) { c.SetTransparent(true); })),
    };
  }();
  return rows;
}

void place(fw::Control& c, const BagWindow::Rect& r) {
  // Compares with the size after it is raised to 1, the same value SetBounds gets. Comparing the
  // raw size would make a control with a computed width of 0 look out of place on each pass.
  if (c.Left() != r.left || c.Top() != r.top || c.Width() != std::max<int64_t>(1, r.width) ||
      c.Height() != std::max<int64_t>(1, r.height))
    c.SetBounds(r.left, r.top, std::max<int64_t>(1, r.width), std::max<int64_t>(1, r.height));
}

}  // namespace

BagWindow::BagWindow() : fw::Window(fw::Window::Kind::Floating, Placement::OverParent, 300, 380) {
  SetTitle(Strings::propwindow());
  SetMinimumSize(265, 330);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  // Creates the controls, which the rest of the constructor looks up by name. The search hint
  // follows because LeastWidth measures it, and the handlers are bound last, so the first layout
  // runs without them.
  fw::LayoutTable::Apply(*this, controlRows());
  // Wide enough for its hints, and laid out at that width, before it is first shown: placed
  // for that width, not widened on the screen after with its controls moving.
  search()->SetHint(Strings::bagSearchCue());
  if (const int64_t least = LeastWidth(); Width() < least) SetWidth(least);
  LayoutAll();
  progTimer.SetPeriod(800);
  bindEvents();
}

BagWindow::~BagWindow() {
  // The timers' actions hold a bare pointer to this window, so they are stopped here too, for a
  // window destroyed without Event_Close.
  progTimer.SetRunMode(fw::Timer::Mode::Off);
  mAwayTimer.SetRunMode(fw::Timer::Mode::Off);
}

// These accessors look a control up by name on each call; the names must match those in
// controlRows.
std::shared_ptr<PropGrid> BagWindow::grid() const { return ControlAs<PropGrid>("grid"); }
std::shared_ptr<fw::TextField> BagWindow::search() const { return ControlAs<fw::TextField>("search"); }
std::shared_ptr<ThemedBevelButton> BagWindow::btnSize() const { return ControlAs<ThemedBevelButton>("btnSize"); }
std::shared_ptr<fw::Label> BagWindow::hint() const { return ControlAs<fw::Label>("hint"); }
std::shared_ptr<ThemedList> BagWindow::cats() const { return ControlAs<ThemedList>("cats"); }
std::shared_ptr<ThemedBevelButton> BagWindow::button(const char* name) const {
  return ControlAs<ThemedBevelButton>(name);
}
std::shared_ptr<PropPreview> BagWindow::preview() const { return ControlAs<PropPreview>("preview"); }
std::shared_ptr<fw::ProgressBar> BagWindow::progress() const { return ControlAs<fw::ProgressBar>("progress"); }

int64_t BagWindow::ClampCatsH(int64_t wanted, int64_t windowHeight) {
  // Keeps 246 points for what stands above the list, so a window 380 high allows at most 134. The
  // lower limit is applied last and wins: at a height of 280 there would be room for 34, but the
  // result is 50.
  return std::max<int64_t>(50, std::min(std::min<int64_t>(350, windowHeight - 246), wanted));
}

// Computes the rectangles from its arguments alone and touches no control. At 300 × 380 with a
// list of 86: L is 198, R 206, B 290, G 254 and P 42, so the grid ends at 284, the list starts at
// 290 and the preview is hidden.
BagWindow::Layout BagWindow::LayoutFor(int64_t W, int64_t H, int64_t catsH) {
  Layout l;
  l.L = std::max<int64_t>(60, W - 102);
  l.R = W - 94;
  l.minHeight = std::max<int64_t>(catsH, 80) + 246;
  // Top of the lower button group, level with the list when that is at least 80 high. The two
  // buttons and the sticker canvas need 78 points, so beside a shorter list the group starts
  // higher: with a list of 50 at height 380, B is 296 while the list starts at 326.
  l.B = (H - 4) - std::max<int64_t>(catsH, 80);
  // The 40 is the 30 above the grid, a gap of 6 for the divider and the bottom margin of 4.
  l.G = std::max<int64_t>(40, H - catsH - 40);
  l.P = std::min<int64_t>(90, l.B - 248);
  const int64_t L = l.L, R = l.R, B = l.B;
  // Search field and size button together span the grid's width: the field ends at L - 72, the
  // button starts 4 further on and ends at L + 4, the grid's right edge.
  l.search = {4, 4, L - 76, 22};
  l.btnSize = {L - 68, 4, 72, 22};
  l.hint = {4, 7, L, 20};
  l.grid = {4, 30, L, l.G};
  l.cats = {4, H - 4 - catsH, L, catsH};
  l.btnNew = {R, 4, kColumn, 22};
  l.btnEdit = {R, 30, kColumn, 22};
  l.btnCopy = {R, 56, kColumn, 22};
  l.btnMove = {R, 82, kColumn, 22};
  l.btnWear = {R, 112, kColumn, 22};
  l.btnNaked = {R, 138, kColumn, 22};
  l.btnTags = {R, 168, kColumn, 22};
  l.btnCombine = {R, 194, kColumn, 22};
  l.progress = {R, 222, kColumn, 12};
  l.btnAddCat = {R, B, kColumn, 22};
  l.btnDelCat = {R, B + 27, kColumn, 22};
  l.btnGiphy = {W - 61, B + 54, 24, 24};
  // The preview starts at 242 and has to end 6 above B. With a list of 86, a window 394 high gives
  // B 304 and P 56, the first height at which it appears.
  l.previewShown = l.P >= 56;
  l.preview = {R + (kColumn - l.P) / 2, 242, l.P, l.P};
  return l;
}

void BagWindow::LayoutAll() {
  // Setting the window's height below can raise a resize event, which calls this method again; the
  // flag turns such a nested call away.
  if (mLayingOut) return;
  mLayingOut = true;
  mCatsH = ClampCatsH(mCatsH, Height());
  // The same sum as minHeight in LayoutFor, needed here before the layout because the window may
  // have to grow first: a list of 86 needs 332, one of 50 needs 326.
  const int64_t M = std::max<int64_t>(mCatsH, 80) + 246;
  const int64_t minW = LeastWidth();
  if (MinimumHeight() != M || MinimumWidth() != minW) SetMinimumSize(minW, M);
  if (Height() < M) SetHeight(M);
  // Read after SetHeight, so the rectangles belong to the height the window has now.
  const Layout l = LayoutFor(Width(), Height(), mCatsH);
  // The names pair with those in controlRows, and the pointers refer to l, which outlives the
  // loop. The divider and the preview are placed separately below.
  const std::pair<const char*, const Rect*> rects[] = {
      {"search", &l.search},       {"btnSize", &l.btnSize},     {"hint", &l.hint},         {"grid", &l.grid},
      {"cats", &l.cats},           {"btnNew", &l.btnNew},       {"btnEdit", &l.btnEdit},   {"btnCopy", &l.btnCopy},
      {"btnMove", &l.btnMove},     {"btnWear", &l.btnWear},     {"btnNaked", &l.btnNaked}, {"btnTags", &l.btnTags},
      {"btnCombine", &l.btnCombine}, {"progress", &l.progress}, {"btnAddCat", &l.btnAddCat},
      {"btnDelCat", &l.btnDelCat}, {"btnGiphy", &l.btnGiphy},
  };
  for (const auto& [name, r] : rects)
    if (auto c = ControlAs<fw::Control>(name)) place(*c, *r);
  // The divider fills whatever lies between the grid's bottom and the list's top, so it follows
  // both without a rectangle of its own in Layout.
  if (auto d = ControlAs<fw::Control>("divider")) place(*d, {4, l.grid.top + l.grid.height, l.L, l.cats.top - (l.grid.top + l.grid.height)});
  auto p = preview();
  if (l.previewShown) {
    place(*p, l.preview);
    if (!p->Visible()) {
      p->SetVisible(true);
      // Hiding the preview clears it, so it has to be filled again when it comes back.
      UpdatePreview();
    }
  } else if (p->Visible()) {
    p->SetVisible(false);
    p->Clear();
  }
  mLayingOut = false;
}

int64_t BagWindow::LeastWidth() const {
  // The search field is the window's width less 178, the combine hint its width less 102;
  // the hint is measured with a two-digit count, its instruction being its last words.
  int64_t hintW = 0, hintH = 0;
  fw::MeasureLabelText(*hint(), Strings::Fill(Strings::bagCombineHint(), {"00"}), hintW, hintH);
  // The widest need wins: a search hint of 110 asks for 288, a combine hint of 180 for 282, and
  // the result is 288. The 178 and 102 come from LayoutFor and must change with it; 265 is the
  // floor whatever the texts measure.
  return std::max<int64_t>({265, fw::HintNeededWidth(*search()) + 178, hintW + 102});
}

// A magnifying glass: the sticker search's button.
void BagWindow::PaintGiphy(fw::Graphics& g) {
  // The colour follows mGiphyHover, which the canvas's enter and exit handlers set before they ask
  // for a repaint.
  g.SetForeColor(Theme::GetColor(mGiphyHover ? "accent" : "text_secondary"));
  g.SetPenSize(2);
  g.DrawOval(3, 3, 13, 13);
  g.DrawLine(14, 14, 21, 21);
  // Puts the pen back to 1, so later drawing with the same Graphics does not inherit the thick
  // line.
  g.SetPenSize(1);
}

bool BagWindow::InDivider(int64_t x, int64_t y) {
  auto g = grid();
  auto c = cats();
  // Takes window points and includes the top and left edges but not the bottom and right ones. At
  // 300 × 380 with a list of 86 that is y from 284 to 289 and x from 4 to 201, so a press on the
  // list's first line is not taken for the divider.
  return y >= g->Top() + g->Height() && y < c->Top() && x >= 4 && x < g->Width() + 4;
}
