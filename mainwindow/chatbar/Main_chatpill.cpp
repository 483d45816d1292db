// The whisper pill of the compact chat bar: the names of the shown tab's whisper targets
// in a capsule of the theme's accent colour; a click on it stops whispering.
#include <algorithm>
#include <cmath>

#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "platform/base/String.h"
#include "platform/base/TextCut.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"

namespace {
constexpr const char* kEllipsis = "\u2026";

// The pill's text is measured off screen, so no canvas has to exist.
fw::Graphics& measurer() {
  static std::shared_ptr<fw::Picture> picture = fw::Picture::New(4, 4, 32);
  static std::shared_ptr<fw::Graphics> g = picture->Graphics();
  g->SetTextFont("System");
  g->SetTextSize(11);
  g->SetBold(false);
  return *g;
}
}  // namespace

double Main::WhisperPillLimit(int64_t windowWidth) { return double(std::max<int64_t>(90, ((windowWidth - 20) * 2) / 5)); }

std::string Main::FitWhisperPillText(const std::string& full, double limit) {
  fw::Graphics& g = measurer();
  if (g.TextWidth(full) + 50 <= limit) return full;
  // The longest start that fits with the ellipsis, never below one character; found in a few
  // measures, as cutting one character at a time cost a long text the square of its length.
  const std::string_view text = full;
  const size_t kept = fw::LongestFittingStart(
      text, [&](size_t end) { return !(g.TextWidth(std::string(text.substr(0, end)) + kEllipsis) + 50 > limit); });
  return std::string(text.substr(0, std::min(kept, text.size()))) + kEllipsis;
}

void Main::UpdateWhisperPill() {
  auto pill = btnWhisperPill();
  if (!pill) return;
  size_t n = 0;
  std::string full;
  if (Pref::chatBarCompact && currentroom) {
    n = currentroom->whisperIds.size();
    if (n > 0 && !currentroom->whisperNames.empty()) full = fw::String::Join(currentroom->whisperNames, ", ");
  }
  if (full.empty()) n = 0;
  int64_t width = pill->Width();
  if (!full.empty()) {
    const std::string shown = FitWhisperPillText(full, WhisperPillLimit(Width()));
    mWhisperPillText = shown;
    width = int64_t(std::ceil(measurer().TextWidth(shown))) + 50;
    pill->SetHelpTag(full + "  --  " + Strings::clickstopwhispering());
  } else {
    mWhisperPillText.clear();
  }
  mWhisperPillGroup = n > 1;
  const bool visible = !full.empty();
  const bool relayout = visible != pill->Visible() || (visible && width != pill->Width());
  if (visible) pill->SetWidth(width);
  pill->SetVisible(visible);
  if (relayout) RelayoutChatRow();
  pill->Invalidate(false);
}

void Main::DrawWhisperPill(fw::Graphics& g) {
  if (mWhisperPillText.empty()) return;
  const double w = g.Width(), h = g.Height();
  g.SetAntiAlias(true);
  g.SetForeColor(Theme::GetColor("accent"));
  g.FillRoundRect(0, 0, w, h, h, h);
  const double x0 = 8, cy = double(int64_t(h - 14) / 2);
  const fw::Color white = fw::Color::RGB(255, 255, 255);
  if (mWhisperPillGroup) {
    g.SetForeColor(fw::Color::RGB(255, 255, 255, 90));
    g.FillOval(x0 + 8, cy, 5, 5);
    g.FillRoundRect(x0 + 6, cy + 6, 9, 6, 7, 7);
    g.SetForeColor(white);
    g.FillOval(x0 + 2, cy + 2, 6, 6);
    g.FillRoundRect(x0, cy + 8, 11, 6, 8, 8);
  } else {
    g.SetForeColor(white);
    g.FillOval(x0 + 4, cy + 1, 6, 6);
    g.FillRoundRect(x0 + 1, cy + 8, 12, 6, 8, 8);
  }
  g.SetForeColor(white);
  g.SetTextFont("System");
  g.SetTextSize(11);
  g.DrawString(mWhisperPillText, x0 + 20, (g.TextAscent() + h) / 2 - 1);
  g.SetPenSize(2);
  const double m = double(int64_t(w - 16)), o = double(int64_t(h - 8) / 2);
  g.DrawLine(m, o, m + 7, o + 7);
  g.DrawLine(m + 7, o, m, o + 7);
  g.SetPenSize(1);
}

bool Main::population_MouseDown(fw::Label&, int64_t, int64_t) {
  if (currentroom) currentroom->CancelWhisper();
  if (auto view = ChatEnvironment1(); view && view->bg) view->bg->SetFocus();
  return false;
}

bool Main::StaticText2_MouseDown(fw::Label& label, int64_t x, int64_t y) { return population_MouseDown(label, x, y); }

void Main::WhisperPillClicked() {
  if (currentroom) currentroom->CancelWhisper();
  if (auto field = TextField2()) field->SetFocus();
}
