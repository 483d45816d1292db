/*
 * Shows the emoticons as a grid in one floating window and puts the short code of a pressed cell
 * into the chat line. ShowNear leads the way in: it fills the picture cache, fits the window to
 * the grid, places it if no position was saved, then shows it. Painting, hovering and pressing
 * each take a fresh CurrentGrid, and Grid holds the geometry that turns positions into cells and
 * points back into positions. cachedPics is indexed by those same positions and is not refilled
 * while cacheReady is set, so a changed seasonal pack has to go through RebuildSeasonal.
 */
#include "windows/small/EmojiPicker.h"

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "mainwindow/Main.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "ui/Theme.h"
#include "ui/emoticons/Emoticons.h"
#include "ui/emoticons/SeasonalEmojis.h"

namespace {
// The slot keeps a closed window alive until it is replaced, which is why Instance and IfOpen both
// test IsClosed as well as null.
std::shared_ptr<EmojiPicker>& slot() {
  static std::shared_ptr<EmojiPicker> instance;
  return instance;
}
// The pitch is a 36-pixel cell plus a one-pixel gap; kBand is the height put between the built-in
// rows and the seasonal ones.
constexpr int64_t kPitch = 37, kCell = 36, kBand = 22;

// The byte offset of character n of s (its length when s is shorter).
size_t byteOfChar(const std::string& s, int64_t n) {
  size_t i = 0;
  for (int64_t c = 0; c < n && i < s.size(); ++c) {
    // Steps over the lead byte, then over UTF-8 continuation bytes (10xxxxxx), so a two-byte
    // letter counts as one character and is never cut in half.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}
int64_t charCount(const std::string& s) {
  int64_t n = 0;
  // Counts the bytes that start a character: a plain letter followed by a two-byte one is three
  // bytes and gives 2.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

void refreshChatBar() {
  if (Globals::MainClosed) return;
  if (auto m = MainIfOpen()) m->RefreshChatBarIcons();
}
}  // namespace

std::shared_ptr<EmojiPicker> EmojiPicker::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    // Made hidden; its open step (the saved place, the owner, the theme) runs at its first
    // showing, from ShowNear.
    s = std::make_shared<EmojiPicker>();
  }
  return s;
}

std::shared_ptr<EmojiPicker> EmojiPicker::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

EmojiPicker::EmojiPicker() : fw::Window(Kind::Floating, Placement::OverParent, 370, 200) {
  SetTitle("Emoji");
  // A provisional size; ResizePickerWindow sets the grid's own before ShowNear shows the window.
  SetMinimumSize(370, 200);
  SetMaximumSize(370, 200);
  SetResizeable(false);
  SetTitleBarBoxes(true, false, false);
  SetBackColor(fw::Color::RGB(0xF2, 0xF2, 0xF2));
  cvsPicker = std::make_shared<fw::Canvas>();
  cvsPicker->SetBounds(0, 0, 370, 200);
  cvsPicker->SetLocks(true, true, true, true);
  cvsPicker->SetTabStop(false);
  cvsPicker->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { cvsPicker_Paint(g); };
  cvsPicker->OnMouseMove = [this](fw::Canvas&, int64_t x, int64_t y) { cvsPicker_MouseMove(x, y); };
  cvsPicker->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return cvsPicker_MouseDown(x, y); };
  cvsPicker->OnMouseExit = [this](fw::Canvas&) { cvsPicker_MouseExit(); };
  AddControl(cvsPicker, "cvsPicker");
}

// Seasonal cells start a new row below the band, even when the last built-in row is not full. With
// 30 positions and seasonalStart 25 there are 3 built-in rows, so index 27 is k = 2 and lies at x
// = 75, y = 1 + 111 + 22 = 134. A false result leaves x and y untouched.
bool EmojiPicker::Grid::CellRectForIndex(int64_t index, int64_t& x, int64_t& y) const {
  if (index < 0 || index >= count) return false;
  if (seasonalStart >= 0 && index >= seasonalStart) {
    const int64_t k = index - seasonalStart;
    x = 1 + kPitch * (k % 10);
    y = 1 + kPitch * rows() + kBand + kPitch * (k / 10);
  } else {
    x = 1 + kPitch * (index % 10);
    y = 1 + kPitch * (index / 10);
  }
  return true;
}

// The inverse of CellRectForIndex, except that it divides by the whole pitch, so the gap pixels
// count as part of a cell. It gives -1 for the band and for the unused places at the end of either
// block's last row.
int64_t EmojiPicker::Grid::IndexForPoint(int64_t x, int64_t y) const {
  if (count <= 0 || x < 0) return -1;
  const int64_t c = x / kPitch;
  if (c > 9) return -1;
  const int64_t r = rows();
  if (y < 1 + kPitch * r) {
    if (y < 0) return -1;
    const int64_t index = 10 * (y / kPitch) + c;
    return index < builtIn() ? index : -1;
  }
  // The sum is the top of the first seasonal cell, 1 + kPitch * r + kBand; anything between the
  // built-in rows and there is band.
  if (seasonalStart < 0 || y < kPitch * r + 23) return -1;
  const int64_t k = 10 * ((y - (kPitch * r + 23)) / kPitch) + c;
  const int64_t index = seasonalStart + k;
  return k < 0 || index >= count ? -1 : index;
}

// Both blocks round up to whole rows: 25 built-in and 5 seasonal positions give 3 rows and 1, so 1
// + 111 + 22 + 37 = 171.
int64_t EmojiPicker::Grid::Height() const {
  const int64_t builtRows = (count - seasonalCount + 9) / 10;
  const int64_t seasonRows = seasonalCount > 0 ? (seasonalCount + 9) / 10 : 0;
  return 1 + kPitch * builtRows + (seasonRows > 0 ? kBand + kPitch * seasonRows : 0);
}

EmojiPicker::Grid EmojiPicker::CurrentGrid() {
  return {Emoticons::EmoticonCount(), Emoticons::SeasonalStartIndex(), Emoticons::SeasonalCount()};
}

std::string EmojiPicker::InsertCode(const std::string& text, int64_t start, int64_t length, const std::string& code,
                                    int64_t& caret) {
  const size_t from = byteOfChar(text, std::max<int64_t>(0, start));
  // Negative start and length count as zero, and the end never comes before the start, so an odd
  // selection cannot make the two cuts overlap.
  const size_t to = std::max(from, byteOfChar(text, std::max<int64_t>(0, start) + std::max<int64_t>(0, length)));
  const std::string before = text.substr(0, from), after = text.substr(to);
  std::string inserted = code;
  // The leading space is added at the very start of the line too, the trailing one only when text
  // follows. Inserting ":x:" at the end of "hi" gives "hi :x:" with the caret at 2 + 4 = 6.
  if (before.empty() || before.back() != ' ') inserted = " " + inserted;
  if (!after.empty() && after.front() != ' ') inserted += " ";
  caret = charCount(before) + charCount(inserted);
  return before + inserted + after;
}

void EmojiPicker::PlaceNear(int64_t x, int64_t y, int64_t w, int64_t h, int64_t screenWidth, int64_t& left,
                            int64_t& top) {
  // Above the button with 4 pixels between, or below it when that would leave the top of the
  // screen: with h = 171, y = 600 gives 425, while y = 100 gives -75 and so 130.
  top = y - h - 4;
  if (top < 0) top = y + 30;
  left = x;
  if (screenWidth < x + w) left = screenWidth - w - 8;
}

std::shared_ptr<fw::Picture> EmojiPicker::CellPicture(const std::shared_ptr<fw::Picture>& picture) {
  // Null passes through, and a picture that already fits is shared rather than copied.
  if (!picture || (picture->Width() == 32 && picture->Height() == 32)) return picture;
  auto cell = fw::Picture::New(32, 32, 32);
  auto g = cell->Graphics();
  g->ClearRectangle(0, 0, 32, 32);
  g->DrawPicture(*picture, 0, 0, 32, 32, 0, 0, double(picture->Width()), double(picture->Height()));
  return cell;
}

void EmojiPicker::BuildCache() {
  if (cacheReady) return;
  cachedPics.clear();
  const int64_t n = Emoticons::EmoticonCount();
  for (int64_t i = 0; i < n; ++i) {
    auto image = Emoticons::EmoticonImage(i);
    // A missing image is stored as null instead of being skipped, so the later pictures keep their
    // positions; PaintGrid writes the short code in such a cell.
    cachedPics.push_back(CellPicture(image ? image->RBPicture(true) : nullptr));
  }
  cacheReady = true;
}

void EmojiPicker::ResizePickerWindow() {
  const Grid grid = CurrentGrid();
  const int64_t w = grid.Width(), h = grid.Height();
  // The limits go first, since they still hold the previous size when the grid has changed. Equal
  // minimum and maximum keep the window at exactly this size.
  SetMinimumSize(w, h);
  SetMaximumSize(w, h);
  Resize(w, h);
  cvsPicker->SetBounds(0, 0, w, h);
}

void EmojiPicker::cvsPicker_Paint(fw::Graphics& g) {
  PaintGrid(g, CurrentGrid(), cachedPics, hoverIndex, double(cvsPicker->Width()), double(cvsPicker->Height()),
            SeasonalEmojis::SeasonalLabel());
}

void EmojiPicker::PaintGrid(fw::Graphics& g, const Grid& grid, const std::vector<std::shared_ptr<fw::Picture>>& pictures,
                            int64_t hover, double width, double height, const std::string& label) {
  g.SetForeColor(Theme::GetColor("bg_panel"));
  g.FillRect(0, 0, width, height);
  for (int64_t i = 0; i < grid.count; ++i) {
    int64_t x = 0, y = 0;
    if (!grid.CellRectForIndex(i, x, y)) continue;
    if (i == hover) {
      g.SetForeColor(Theme::GetColor("accent_hover"));
      g.FillRect(double(x), double(y), kCell, kCell);
    }
    // The list can be shorter than the grid when the emoticon count has grown since the cache was
    // built; those cells get their short code.
    const auto& pic = size_t(i) < pictures.size() ? pictures[size_t(i)] : nullptr;
    if (pic) {
      // Cache pictures are 32 x 32 already; any other is scaled here.
      if (pic->Width() == 32 && pic->Height() == 32) g.DrawPicture(*pic, double(x + 2), double(y + 2));
      else g.DrawPicture(*pic, double(x + 2), double(y + 2), 32, 32, 0, 0, double(pic->Width()), double(pic->Height()));
    } else {
      g.SetForeColor(Theme::GetColor("text_secondary"));
      g.SetTextSize(9);
      g.DrawString(Emoticons::EmoticonShortcode(i), double(x + 2), double(y + 22), 32);
    }
  }
  if (grid.seasonalStart < 0) return;
  const double line = double(grid.SeparatorY());
  g.SetForeColor(Theme::GetColor("border"));
  g.DrawLine(4, line, width - 4, line);
  if (label.empty()) return;
  // Size and bold are set before measuring, so that the width is that of the text as drawn.
  g.SetTextSize(10);
  g.SetBold(true);
  const double w = g.TextWidth(label);
  const double left = double(int64_t(width - w) / 2);
  g.SetForeColor(Theme::GetColor("bg_panel"));
  // Blots out the separator behind the label, with 4 pixels to spare on each side. At width 371
  // and a label 51 wide, left is 160 and the gap runs from 156 to 215.
  g.FillRect(left - 4, line - 7, w + 8, 14);
  g.SetForeColor(Theme::GetColor("text_secondary"));
  g.DrawString(label, left, line + 4);
  g.SetBold(false);
}

void EmojiPicker::cvsPicker_MouseMove(int64_t x, int64_t y) {
  const int64_t index = CurrentGrid().IndexForPoint(x, y);
  // Moves within one cell end here, so the canvas repaints only when the hovered cell changes.
  if (index == hoverIndex) return;
  hoverIndex = index;
  cvsPicker->Invalidate(false);
  cvsPicker->SetHelpTag(index >= 0 ? Emoticons::EmoticonShortcode(index) : std::string());
}

bool EmojiPicker::cvsPicker_MouseDown(int64_t x, int64_t y) {
  const int64_t index = CurrentGrid().IndexForPoint(x, y);
  if (index < 0) return true;
  const std::string code = Emoticons::EmoticonShortcode(index);
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  auto field = m ? m->TextField2() : nullptr;
  if (code.empty() || !field) return true;
  int64_t caret = 0;
  const std::string text = InsertCode(field->Text(), field->SelectionStart(), field->SelectionLength(), code, caret);
  field->SetText(text);
  // The typing goes on in the chat line: its window takes the keyboard back.
  m->Show();
  field->SetFocus();
  // Comes after SetText because the caret counts characters in the new text.
  field->SetSelection(caret, 0);
  return true;
}

void EmojiPicker::cvsPicker_MouseExit() {
  if (hoverIndex == -1) return;
  hoverIndex = -1;
  cvsPicker->Invalidate(false);
}

void EmojiPicker::Event_Open() {
  auto self = std::static_pointer_cast<fw::Window>(shared_from_this());
  auto placed = std::make_shared<Pref::FrameworkWindow>(self);
  Pref::loadwindowposition(*placed, Pref::EmojiPickerXY);
  Globals::MakeOwnedByMain(self);
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window keeps its own background.
  }
  fw::Window::Event_Open();
}

bool EmojiPicker::Event_CancelClose(bool appQuitting) {
  // When the application quits, the flag keeps its value, so a picker that was showing stays
  // recorded as visible.
  if (!appQuitting) {
    Pref::EmojiPickerVisible = false;
    refreshChatBar();
  }
  fw::Window::Event_CancelClose(appQuitting);
  return false;
}

void EmojiPicker::Event_Close() {
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::EmojiPickerXY);
  fw::Window::Event_Close();
}

void EmojiPicker::RebuildSeasonal() {
  cacheReady = false;
  BuildCache();
  // A hidden picker can wait: ShowNear sizes it before the next showing.
  if (Visible()) ResizePickerWindow();
  cvsPicker->Invalidate(false);
}

void EmojiPicker::ShowNear(int64_t x, int64_t y) {
  BuildCache();
  ResizePickerWindow();
  // A stored position of 0, 0 counts as none saved. PlaceNear works from the window's width and
  // height, so the resize above has to come first.
  if (Pref::EmojiPickerXY.size() >= 2 && Pref::EmojiPickerXY[0] == 0 && Pref::EmojiPickerXY[1] == 0) {
    int64_t left = 0, top = 0;
    PlaceNear(x, y, Width(), Height(), fw::ScreenAt(0).Width, left, top);
    Move(left, top);
  }
  hoverIndex = -1;
  Pref::EmojiPickerVisible = true;
  refreshChatBar();
  Show();
  cvsPicker->Invalidate(false);
}
