// The chat bar's icon buttons (translate, emoji, group PM), the group PM switch behind the
// hidden multi-whisper toggle, and the rebuild of every tab's name tags.
#include <cmath>

#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/PushButton.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"

namespace {
fw::Color withAlpha(fw::Color c, int alpha) {
  c.alpha = uint8_t(alpha);
  return c;
}
// The size loses its fraction before the halving, so icons start on whole pixels: 24.6 less 17
// gives 7, and half of that is 3.
int64_t half(double size, int64_t less) { return (int64_t(size) - less) / 2; }
}  // namespace

// Fills the button when it is active or hovered, with active winning over hover, and returns the
// ink for the shapes. The colour behind them goes out through background, so that callers can draw
// details which look cut out of the icon.
fw::Color Main::ChatIconInk(fw::Graphics& g, bool active, bool hover, fw::Color& background) {
  g.SetAntiAlias(true);
  if (active || hover) {
    background = Theme::GetColor(active ? "accent" : "accent_hover");
    g.SetForeColor(background);
    g.FillRoundRect(0, 0, g.Width(), g.Height(), 10, 10);
    return active ? fw::Color::RGB(255, 255, 255) : Theme::GetColor("text_secondary");
  }
  background = Theme::GetColor("bg_window");
  return Theme::GetColor("text_secondary");
}

void Main::DrawTranslateIcon(fw::Graphics& g) {
  fw::Color detail;
  const fw::Color ink = ChatIconInk(g, Pref::TranslatorComposerVisible, mTranslateHover, detail);
  const double ox = double(half(g.Width(), 18)), oy = double(half(g.Height(), 17));
  g.SetForeColor(withAlpha(ink, 110));
  g.FillRoundRect(ox + 6, oy, 12, 9, 6, 6);
  // This square covers the rear bubble's rounded lower right corner, both ending at ox + 18 and oy
  // + 9, which gives the bubble its point. The front bubble gets the same at its lower left.
  g.FillRect(ox + 14, oy + 5, 4, 4);
  g.SetForeColor(withAlpha(ink, 0));
  g.FillRoundRect(ox, oy + 6, 13, 11, 6, 6);
  g.FillRect(ox, oy + 13, 4, 4);
  g.SetForeColor(detail);
  g.SetTextFont("System");
  g.SetTextSize(9);
  g.SetBold(true);
  // Centres the letter on the front bubble, which is 13 wide: a letter 7 wide starts 3 in from ox.
  g.DrawString("A", ox + (13 - g.TextWidth("A")) / 2, oy + 15);
  g.SetBold(false);
}

void Main::DrawEmojiIcon(fw::Graphics& g) {
  fw::Color detail;
  const fw::Color ink = ChatIconInk(g, Pref::EmojiPickerVisible, mEmojiHover, detail);
  const double ox = double(half(g.Width(), 16)), oy = double(half(g.Height(), 16));
  g.SetForeColor(ink);
  g.FillOval(ox, oy, 16, 16);
  g.SetForeColor(detail);
  g.FillOval(ox + 4, oy + 4, 3, 4);
  g.FillOval(ox + 9, oy + 4, 3, 4);
  // The mouth is 17 overlapping dots along half a sine wave. It runs from ox + 4 to ox + 12 and is
  // lowest in the middle, at i = 8, where y is oy + 13.1.
  for (int i = 0; i <= 16; ++i) {
    const double t = double(i) / 16.0;
    const double x = ox + 4 + 8 * t, y = oy + 10.5 + 2.6 * std::sin(3.14159 * t);
    g.FillOval(x - 1, y - 1, 2, 2);
  }
}

void Main::RefreshChatBarIcons() {
  if (auto c = btnTranslate()) c->Invalidate(false);
  if (auto c = btnEmojiPicker()) c->Invalidate(false);
}

namespace {
// The screen point of the canvas's top-left corner.
std::pair<int64_t, int64_t> screenCorner(const Main& w, const fw::Canvas& c) { return {w.Left() + c.Left(), w.Top() + c.Top()}; }
}  // namespace

// The preference decides between closing and showing, and it is only read here. A service that is
// not set makes the click do nothing.
void Main::EmojiPickerClicked() {
  auto& s = ChatBarServices::Current();
  if (Pref::EmojiPickerVisible) {
    if (s.CloseEmojiPicker) s.CloseEmojiPicker();
  } else if (auto c = btnEmojiPicker(); c && s.ShowEmojiPicker) {
    auto [x, y] = screenCorner(*this, *c);
    s.ShowEmojiPicker(x, y);
  }
}

void Main::TranslateClicked() {
  auto& s = ChatBarServices::Current();
  if (Pref::TranslatorComposerVisible) {
    if (s.CloseTranslatorComposer) s.CloseTranslatorComposer();
  } else if (auto c = btnTranslate(); c && s.ShowTranslatorComposer) {
    auto [x, y] = screenCorner(*this, *c);
    s.ShowTranslatorComposer(x, y);
  }
}

// The toggle holds the state for the shown tab and the room keeps a copy, from which
// ShowTabChatState fills the toggle again. A disabled toggle ignores the click.
void Main::GroupPMClicked() {
  auto toggle = btnMultiWhisper();
  if (!currentroom || !toggle || !toggle->Enabled()) return;
  const bool on = !toggle->Value();
  toggle->SetValue(on);
  currentroom->multiWhisperOn = on;
  // Switching off drops the whisper only with two or more targets; a single target is still an
  // ordinary whisper and stays.
  if (!on && currentroom->whisperIds.size() >= 2) currentroom->CancelWhisper();
  RefreshGroupPM();
}

// DrawGroupPMIcon reads the toggle when it paints, so each change of the toggle needs this call
// for the icon and its tip to follow.
void Main::RefreshGroupPM() {
  auto icon = btnGroupPM();
  if (!icon) return;
  auto toggle = btnMultiWhisper();
  icon->SetHelpTag(toggle && toggle->Value() ? Strings::grouppmOnTip() : Strings::grouppm());
  icon->Invalidate(false);
}

void Main::DrawGroupPMIcon(fw::Graphics& g) {
  auto toggle = btnMultiWhisper();
  const bool on = toggle && toggle->Value();
  const bool enabled = toggle && toggle->Enabled();
  const double W = double(int64_t(g.Width())), H = double(int64_t(g.Height()));
  g.SetAntiAlias(true);
  // Hover counts only while the toggle is enabled, but a toggle that is on keeps its accent fill
  // even when disabled.
  if (on || (enabled && mGroupPMHover)) {
    g.SetForeColor(Theme::GetColor(on ? "accent" : "accent_hover"));
    g.FillRoundRect(0, 0, W, H, 10, 10);
  }
  const fw::Color ink = on ? fw::Color::RGB(255, 255, 255) : Theme::GetColor("text_secondary");
  // A higher alpha is more transparent here, so a disabled icon looks fainter: 190 and 150 instead
  // of 110 and 0.
  const int rear = enabled ? 110 : 190, front = enabled ? 0 : 150;
  const double x0 = double((int64_t(W) - 16) / 2), y0 = double((int64_t(H) - 17) / 2);
  g.SetForeColor(withAlpha(ink, rear));
  g.FillOval(x0 + 9, y0, 6, 6);
  g.FillRoundRect(x0 + 7, y0 + 7, 10, 7, 8, 8);
  g.SetForeColor(withAlpha(ink, front));
  g.FillOval(x0 + 3, y0 + 3, 7, 7);
  g.FillRoundRect(x0, y0 + 10, 13, 7, 9, 9);
}

// Without closed, the whisper targets stay and the toggle remains usable; with it, the toggle is
// disabled and the whisper cancelled as well.
void Main::ResetGroupPM(TheRoom& room, bool closed) {
  room.multiWhisperOn = false;
  if (auto toggle = btnMultiWhisper()) {
    toggle->SetValue(false);
    toggle->SetCaption(Strings::grouppm());
    if (closed) toggle->SetEnabled(false);
  }
  if (closed) room.CancelWhisper();
  RefreshGroupPM();
}

// The toggle must take the room's values first, because RefreshGroupPM reads its tip and look from
// the toggle.
void Main::ShowTabChatState() {
  if (!currentroom) return;
  if (auto toggle = btnMultiWhisper()) {
    toggle->SetEnabled(currentroom->fullyloggedin);
    toggle->SetValue(currentroom->multiWhisperOn);
  }
  RefreshGroupPM();
  UpdateWhisperPill();
}

void Main::updateusernametags() {
  for (const auto& room : roomarray) {
    if (!room) continue;
    for (const auto& u : room->user)
      if (u) u->CreateNameTag();
  }
}
