// The picker's grid: painting the cells that meet the canvas, wearing a pressed one, the
// hover preview and the context menu.
#include <cmath>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/PopUpItem.h"
#include "platform/gui/Slider.h"
#include "platform/loop/Loop.h"
#include "props/decorations/DecorationManager.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedCheckBox.h"
#include "windows/decorations/DecorationWindow.h"

namespace {

// A colour the theme cannot give must not stop the painting, so the caller's fixed colour takes
// its place.
fw::Color themed(const char* role, fw::Color fixed) {
  try {
    return Theme::GetColor(role);
  } catch (...) {
    return fixed;
  }
}

// The own name tag, when the shown room has the own user with a tag of some size.
std::shared_ptr<fw::Picture> ownTag() {
  // The room, its own user and the tag can each be absent. A tag less than 1 px wide or high
  // counts as none, so callers test only for null.
  auto main = MainIfOpen();
  if (!main || !main->currentroom || !main->currentroom->currentUser) return nullptr;
  auto tag = main->currentroom->currentUser->NameTag();
  return tag && tag->Width() >= 1 && tag->Height() >= 1 ? tag : nullptr;
}

// The measuring in EmptyTextNeededWidth and the drawing in Canvas1_Paint share this margin and the
// font below. Changed in one place only, the window would open at a width that does not fit the
// text.
constexpr int64_t kEmptyTextLeft = 12;
void emptyTextFont(fw::Graphics& g) {
  g.SetTextFont("SmallSystem");
  g.SetTextSize(11);
}

double now() { return DecorationWindow::Clock ? DecorationWindow::Clock() : fw::Microseconds(); }

// The pointer form of any_cast gives null for a tag of another type instead of throwing, so such
// an item ends as an empty text that matches no action.
std::string tagText(const fw::MenuItem& item) {
  const std::any& t = item.Tag();
  if (const auto* s = std::any_cast<std::string>(&t)) return *s;
  return {};
}

}  // namespace

int64_t DecorationWindow::EmptyTextNeededWidth() {
  // The 1 x 1 picture is never shown; it only lends a Graphics to measure with. A text 200.3 px
  // wide needs 2 * 12 + 201 = 225.
  auto g = fw::Picture::New(1, 1, 32)->Graphics();
  emptyTextFont(*g);
  // As far from the right edge as from the left.
  return 2 * kEmptyTextLeft + int64_t(std::ceil(g->TextWidth(Strings::noDecorationsFound())));
}

void DecorationWindow::Canvas1_Paint(fw::Graphics& g) {
  g.SetForeColor(themed("bg_panel", fw::Color::RGB(0xF0, 0xF0, 0xF0)));
  g.FillRect(0, 0, g.Width(), g.Height());
  if (mIDs.empty()) {
    g.SetForeColor(themed("text_secondary", fw::Color::RGB(0x60, 0x60, 0x60)));
    emptyTextFont(g);
    g.DrawString(Strings::noDecorationsFound(), kEmptyTextLeft, 24);
    return;
  }
  // The cell sizes are 0 until the first layout has run.
  if (mCellW <= 0 || mCellH <= 0) return;
  const int64_t worn = Pref::currentDecorationID;
  // The watch set in Event_Open compares the worn id with this one, so a change already drawn here
  // causes no second repaint.
  mOutlinedDecoID = worn;
  const int64_t scroll = ScrollBar1()->Value();
  const auto l = Layout();
  // With last below first the loop does not run unless VisibleRows finds rows to draw.
  int64_t first = 0, last = -1;
  // Only the rows that meet the canvas are drawn, from the list kept at the last layout.
  DecorationGrid::VisibleRows(l, scroll, int64_t(g.Height()), first, last);
  for (int64_t row = first; row <= last; ++row) {
    for (int64_t column = 0; column < 2; ++column) {
      const int64_t i = row * 2 + column;
      // The last row may be half full: with 7 ids, row 3 draws cell 6 and stops before cell 7.
      if (i >= int64_t(mIDs.size())) break;
      int64_t x = 0, y = 0;
      DecorationGrid::CellOrigin(l, i, scroll, x, y);
      paintCell(g, x, y, mCellW, mCellH, mIDs[size_t(i)], mIDs[size_t(i)] == worn);
    }
  }
}

void DecorationWindow::paintCell(fw::Graphics& g, int64_t x, int64_t y, int64_t w, int64_t h, int64_t id, bool worn) {
  g.SetForeColor(themed("bg_input", fw::Color::RGB(0xFF, 0xFF, 0xFF)));
  g.FillRect(double(x), double(y), double(w), double(h));
  if (worn) {
    g.SetForeColor(themed("accent", fw::Color::RGB(0x40, 0x80, 0xFF)));
    g.SetPenSize(3);
    g.DrawRect(double(x), double(y), double(w), double(h));
    g.SetPenSize(1);
  } else {
    g.SetForeColor(themed("border", fw::Color::RGB(0xBB, 0xBB, 0xBB)));
    g.DrawRect(double(x), double(y), double(w), double(h));
  }
  auto tag = ownTag();
  // One box places both the decoration and the name tag, so the two stay aligned. Without a tag,
  // TagBox is given a size of 0 x 0.
  int64_t bx = 0, by = 0, bw = 0, bh = 0;
  DecorationGrid::TagBox(x, y, w, h, tag ? tag->Width() : 0, tag ? tag->Height() : 0, bx, by, bw, bh);
  // Only the hovered cell is given a running frame number; the others pass -1. The tag is drawn
  // after the decoration and so lies over it.
  DecorationManager::PaintFor(g, bx, by, bw, bh, id, 0, 1.0, id == mHoverDecoID ? mBagAnimFrame : -1);
  if (tag && chkShowNick()->Value()) g.DrawPicture(*tag, double(bx), double(by), double(bw), double(bh));
  if (auto deco = DecorationManager::GetByID(id); deco && deco->isAnimated) {
    // The badge for animated decorations is a 16 px disc, 4 px from the cell's top and right
    // edges. The transparency found here is put back at the end, so the cells drawn next are not
    // affected.
    const double was = g.Transparency();
    g.SetTransparency(35);
    g.SetForeColor(fw::Color::RGB(0, 0, 0));
    g.FillOval(double(x + w - 20), double(y + 4), 16, 16);
    g.SetTransparency(0);
    g.SetForeColor(fw::Color::RGB(0xFF, 0xFF, 0xFF));
    for (int64_t k = -4; k <= 4; ++k) {
      // Builds a triangle pointing right from rows 1 px high. Integer division gives widths of 8,
      // 7, 5, 3 and 1 for k = 0 to 4, mirrored above and below the disc's centre line at y + 12.
      const int64_t width = 8 - int64_t(7 * std::llabs(k)) / 4;
      if (width > 0) g.FillRect(double(x + w - 15), double(y + 12 + k), double(width), 1);
    }
    g.SetTransparency(was);
  }
}

// An id of 0 takes the decoration off. The menu's tick is set here too, but only while a room is
// shown.
void DecorationWindow::wear(int64_t id) {
  DecorationManager::Wear(id);
  auto main = MainIfOpen();
  if (main && main->currentroom) MenuState::SetChecked("WindowDecorations", id > 0);
}

bool DecorationWindow::Canvas1_MouseDown(int64_t x, int64_t y) {
  // This is tested first so that opening the menu on a cell does not also wear its decoration.
  if (fw::Mouse::IsContextualClick()) {
    showContextMenu(x, y);
    return true;
  }
  const int64_t index = cellAt(x, y);
  if (index < 0 || index >= int64_t(mIDs.size())) return true;
  const int64_t id = mIDs[size_t(index)];
  wear(id);
  DecorationManager::RequestUpload(id);
  repaintGrid();
  return true;
}

void DecorationWindow::Canvas1_MouseMove(int64_t x, int64_t y) {
  const int64_t index = cellAt(x, y);
  const int64_t id = index >= 0 && index < int64_t(mIDs.size()) ? mIDs[size_t(index)] : 0;
  // mHoverDecoID only ever holds the id of an animated decoration, so it is 0 over a still one as
  // well as between cells. Moves inside the cell being played stop here and do not restart it.
  if (id == mHoverDecoID) return;
  auto deco = id > 0 ? DecorationManager::GetByID(id) : nullptr;
  const bool preview = deco && deco->isAnimated;
  // The old preview's frames go before the new one is decoded, so the hover never holds two
  // decoded decorations at once.
  if (mHoverDecoID > 0) DecorationManager::FreeFrames(mHoverDecoID);
  mHoverDecoID = 0;
  mBagAnimFrame = 0;
  if (!preview) {
    stopBagTimer();
    repaintGrid();
    return;
  }
  mHoverDecoID = id;
  if (!deco->framesDecoded) DecorationManager::EnsureFullyDecoded(id);
  // The preview starts at the middle frame, for example frame 5 of 10, and loops from there. Fewer
  // than two frames leave it at 0, and bagAnimTick then does not advance.
  if (deco->webpFrames.size() >= 2) mBagAnimFrame = int64_t(deco->webpFrames.size()) / 2;
  mBagAnimMicros = now();
  startBagTimer();
  repaintGrid();
}

void DecorationWindow::Canvas1_MouseExit() {
  if (mHoverDecoID <= 0) return;
  DecorationManager::FreeFrames(mHoverDecoID);
  mHoverDecoID = 0;
  mBagAnimFrame = 0;
  stopBagTimer();
  repaintGrid();
}

void DecorationWindow::Canvas1_DoubleClick(int64_t, int64_t) { Close(); }

void DecorationWindow::bagAnimTick() {
  if (mHoverDecoID <= 0) return;
  auto deco = DecorationManager::GetByID(mHoverDecoID);
  if (!deco || !deco->isAnimated || deco->webpFrames.size() < 2) return;
  const double t = now();
  // Delays are in milliseconds. A frame with no delay listed, or one of 0 or less, is shown for
  // 100.
  int64_t delay = mBagAnimFrame >= 0 && mBagAnimFrame < int64_t(deco->webpDelays.size())
                      ? deco->webpDelays[size_t(mBagAnimFrame)]
                      : 100;
  if (delay <= 0) delay = 100;
  // The clock counts microseconds, hence the division. The timer ticks every 33 ms, so a frame of
  // 100 ms changes at about the fourth tick, near 132 ms.
  if ((t - mBagAnimMicros) / 1000.0 < double(delay)) return;
  ++mBagAnimFrame;
  if (mBagAnimFrame >= int64_t(deco->webpFrames.size())) mBagAnimFrame = 0;
  // Timing restarts from this tick, not from when the frame was due, so after a long pause the
  // animation moves on by one frame and does not race to catch up.
  mBagAnimMicros = t;
  repaintGrid();
}

void DecorationWindow::startBagTimer() {
  // The timer is made at the first animated hover and then reused. Its action holds a bare pointer
  // to the window, which is why Event_Close clears the action and drops the timer.
  if (!mBagTimer) {
    mBagTimer = std::make_unique<fw::Timer>();
    mBagTimer->SetPeriod(33);
    mBagTimer->Action = [this](fw::Timer&) { bagAnimTick(); };
  }
  if (!mBagTimer->Enabled()) mBagTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

void DecorationWindow::stopBagTimer() {
  if (mBagTimer && mBagTimer->Enabled()) mBagTimer->SetRunMode(fw::Timer::Mode::Off);
}

bool DecorationWindow::Canvas1_ConstructContextualMenu(fw::MenuItem& base, int64_t x, int64_t y) {
  const int64_t index = cellAt(x, y);
  if (index < 0 || index >= int64_t(mIDs.size())) return false;
  const int64_t id = mIDs[size_t(index)];
  // Returning false before anything is added keeps showContextMenu from opening an empty menu.
  if (id < 1 || !DecorationManager::GetByID(id)) return false;
  auto add = [&](const std::string& caption, const std::string& tag, bool enabled = true) {
    auto item = fw::PopUpItem::Create("", caption, enabled);
    item->SetTag(tag);
    base.Append(item);
  };
  // Each tag carries the id itself, not the cell's index, so the choice still means the same
  // decoration if the list is fetched again while the menu is open.
  add("decoID: " + std::to_string(id), "copyid:" + std::to_string(id));
  add("-", "");
  add(Strings::edit(), "edit:" + std::to_string(id), bool(EditDecoration));
  add("Delete from my computer", "delete:" + std::to_string(id));
  return true;
}

bool DecorationWindow::Canvas1_ContextualMenuAction(fw::MenuItem& item) {
  const std::string tag = tagText(item);
  if (auto copied = DecorationGrid::CopiedId(tag)) {
    fw::Clipboard::SetText(*copied);
    if (auto main = MainIfOpen(); main && main->currentroom)
      main->currentroom->logmsg(fw::String::ReplaceAllB(Strings::decoid_copied(), "%1", *copied),
                                fw::Color::RGB(0x2E, 0x7D, 0x32));
    return true;
  }
  // Gives the id behind a prefix, or 0 when the tag is another action's: "edit:42" gives 42 for
  // "edit:" and 0 for "delete:". The upper bound lies just under the largest int64_t, so the
  // conversion cannot overflow.
  auto idAfter = [&](const std::string& prefix) -> int64_t {
    if (tag.rfind(prefix, 0) != 0) return 0;
    const double v = std::atof(tag.c_str() + prefix.size());
    return std::isfinite(v) && v >= 1 && v < 9.2e18 ? int64_t(v) : 0;
  };
  if (const int64_t id = idAfter("edit:"); id > 0) {
    if (!EditDecoration) return false;
    EditDecoration(id);
    return true;
  }
  if (const int64_t id = idAfter("delete:"); id > 0) {
    // The menu's choice is the user's say: the files go at once, with no question.
    DecorationManager::DeleteLocal(id);
    // The tick goes only if nothing is worn after the deletion; deleting some other decoration
    // leaves it.
    if (auto main = MainIfOpen(); main && main->currentroom && Pref::currentDecorationID == 0)
      MenuState::SetChecked("WindowDecorations", false);
    refreshList();
    return true;
  }
  return false;
}

void DecorationWindow::showContextMenu(int64_t x, int64_t y) {
  auto base = fw::MenuItem::Create("DecorationGridMenu");
  if (!Canvas1_ConstructContextualMenu(*base, x, y)) return;
  if (auto chosen = base->PopUp()) Canvas1_ContextualMenuAction(*chosen);
}
