// Showing a tool tip: the text laid out, measured and placed beside the pointer in the
// passive window, or handed to the room canvas in canvas mode.
#include <algorithm>

#include "core/Globals.h"
#include "platform/base/String.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/Screen.h"
#include "ui/controls/ControlClock.h"
#include "ui/controls/MacTooltipWin.h"
#include "ui/controls/ToolTip2.h"
#include "ui/controls/ToolTipHooks.h"

namespace {
// Turns a tip's text into lines that fit, sizes the one shared tip window to them and puts it near
// the pointer. Show picks the way: canvas mode hands the text to the current room, otherwise
// showInWindow does the work. There the text is cut to its limits, set in the label, measured in
// that label's font and wrapped; the size follows from the lines and the place from the size, so
// the steps can't be swapped. The window and its label outlive each call, and their present text
// and visibility decide how much is done again.
constexpr fw::Color kBack = fw::Color::RGB(255, 255, 196);
// The margin equals the 8 units the label is inset on each side. With a maximum width of 400,
// lines wrap at 384; at 56 or less the text is not wrapped at all.
constexpr double kWrapMargin = 16, kMinWrap = 40;

// A "\r\n" pair counts as one break and a lone "\r" as one too: "a\r\nb\rc" becomes "a\nb\nc".
std::string LineEndsToLF(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') {
      out += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      out += raw[i];
    }
  }
  return out;
}

// Empty parts are kept, so blank lines survive and even an empty string gives one part.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\n" : "") + parts[i];
  return out;
}

}  // namespace

// Line ends are converted first, so that a "\r\n" pair uses up one character of the limit. The
// text is then cut before the break that would start one line too many: with a limit of 3,
// "a\nb\nc\nd" ends after "c".
std::string NormaliseTipText(const std::string& raw) {
  std::string text = fw::String::Left(LineEndsToLF(raw), int64_t(ToolTip2::kMaxChars));
  size_t lines = 1;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && ++lines > ToolTip2::kMaxLines) return text.substr(0, i);
  return text;
}

void PlaceTip(int64_t px, int64_t py, int64_t pyAgain, int64_t w, int64_t h, const fw::Screen* s, int64_t& x,
              int64_t& y) {
  x = px + 14;
  y = py + 18;
  if (!s) return;
  if (s->AvailableLeft + s->AvailableWidth < x + w) x = s->AvailableLeft + s->AvailableWidth - w - 4;
  // At the bottom edge the tip flips above the pointer instead of sliding up, which would put it
  // under the pointer. On the right it slides: with an area from 0 to 1000, px 950 and w 100, x
  // goes from 964 to 896.
  if (s->AvailableTop + s->AvailableHeight < y + h) y = pyAgain - h - 4;
  // The left and top limits come last, so a tip larger than the area still shows its beginning.
  if (x < s->AvailableLeft) x = s->AvailableLeft + 4;
  if (y < s->AvailableTop) y = s->AvailableTop + 4;
}

void ToolTip2::Show() {
  if (DrawOnRoomCanvas) {
    // Without a room nothing is shown; the window is no fallback. The length and line limits of
    // NormaliseTipText are not applied here.
    if (CanvasTipRoom* room = ToolTipHooks::Room()) room->ShowCanvasTip(LineEndsToLF(mText));
    return;
  }
  try {
    showInWindow();
  } catch (...) {
    // Whatever was applied to the window stays; a tip is not worth an error.
  }
}

void ToolTip2::showInWindow() {
  MacTooltipWin& win = MacTooltipWin::Instance();
  if (mText.empty()) {
    win.RequestDeferredHide();
    return;
  }
  std::string norm = NormaliseTipText(mText);
  fw::Label& lbl = win.lbl();
  // A tip carries names from outside (a server's description, a user's): shown as written.
  win.SetShownText(mText);
  // The visible label already holds this text: only a pending hide is called off, and the window
  // keeps its size and place.
  if (win.Visible() && lbl.Text() == fw::Label::LiteralText(norm)) {
    win.CancelDeferredHide();
    return;
  }
  lbl.SetText(fw::Label::LiteralText(norm));
  win.SetBackColor(kBack);
  lbl.SetTextColor(fw::Color::RGB(0, 0, 0));

  // Measured in the label's own font, so that a line measured to fit is drawn on one line.
  auto width = [&lbl](const std::string& text) {
    int64_t w = 0, h = 0;
    fw::MeasureLabelText(lbl, fw::Label::LiteralText(text), w, h);
    return w;
  };
  int64_t lineH = 0;
  {
    int64_t w = 0;
    // "Ag" has both an ascender and a descender, so its height serves for any line.
    fw::MeasureLabelText(lbl, "Ag", w, lineH);
  }

  std::vector<std::string> lines = Split(norm, '\n');
  if (lines.empty()) lines.push_back(norm);
  const double W = double(win.MaximumWidth()) - kWrapMargin;
  if (W > kMinWrap) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
      if (width(line) <= W) {
        out.push_back(line);
        continue;
      }
      std::string current;
      for (const auto& word : Split(line, ' ')) {
        // Leading spaces give empty words that leave current empty, so a line that has to be
        // wrapped loses them.
        std::string candidate = current.empty() ? word : current + " " + word;
        if (width(candidate) <= W) {
          current = std::move(candidate);
        } else {
          if (!current.empty()) out.push_back(current);
          // A word wider than W is not broken; it gets a line of its own.
          current = word;
        }
      }
      if (!current.empty()) out.push_back(current);
    }
    if (!out.empty()) {
      lines = std::move(out);
      norm = Join(lines);
      lbl.SetText(fw::Label::LiteralText(norm));
    }
  }

  int64_t maxLineW = 0;
  for (const auto& line : lines) maxLineW = std::max(maxLineW, width(line));
  maxLineW += 10;
  const int64_t count = std::max<int64_t>(1, int64_t(lines.size()));
  const int64_t effLineH = lineH + 5;
  // Three lines with lineH 15 give 20 * 3 + 4 = 64, and a window 76 high.
  int64_t totalH = effLineH * count + 4;
  if (totalH < effLineH) totalH = effLineH;
  MacTooltipWin::Log("[MacTooltip] textLen=" + std::to_string(fw::String::Len(mText)) + " normLen=" + std::to_string(fw::String::Len(norm)) +
         " splitLines=" + std::to_string(count) + " maxLineW=" + std::to_string(maxLineW) +
         " lineH=" + std::to_string(lineH) + " effLineH=" + std::to_string(effLineH) +
         " totalH=" + std::to_string(totalH));

  int64_t w = std::max<int64_t>(30, maxLineW + 16);
  if (win.MaximumWidth() > 0) w = std::min(w, win.MaximumWidth());
  int64_t h = totalH + 12;
  if (win.MaximumHeight() > 0) h = std::min(h, win.MaximumHeight());
  win.Resize(w, h);
  lbl.SetBounds(8, 6, w - 16, h - 12);

  int64_t x = 0, y = 0;
  const int64_t px = ControlPointer::X(), py = ControlPointer::Y();
  fw::Screen screen;
  const bool hasScreen = fw::ScreenCount() > 0;
  if (hasScreen) screen = fw::ScreenAt(0);
  PlaceTip(px, py, ControlPointer::Y(), w, h, hasScreen ? &screen : nullptr, x, y);
  win.Move(x, y);

  // A hide requested earlier by an empty text would otherwise take this tip away.
  win.CancelDeferredHide();
  if (!win.Visible()) {
    MacTooltipWin::Log("[TT-LX] show pos=(" + std::to_string(x) + "," + std::to_string(y) + ") size=(" + std::to_string(w) + "x" +
           std::to_string(h) + ") txt='" + fw::String::Left(norm, 40) + "'");
    win.ShowWithoutActivating();
    win.Move(x, y);  // GTK may map a window it hid at the place it had before
  }
  win.ReassertPassiveOverlay();
}
