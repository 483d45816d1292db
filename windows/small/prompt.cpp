/*
 * Builds a modal question window, sizes it to its message and hands it back closed with the
 * answer. The constructor measures with the font that Event_Paint uses later: WrapLines breaks the
 * message, WindowHeight turns the line count into a height, and FittingLines drops what that
 * height cannot hold. The outcome stays in lines_ and lineHeight_, which painting reads back. Ask
 * makes the window, shows it, closes it if it is still open and returns it; the OK action stores
 * the answer before closing, so the caller finds it there.
 */
#include "windows/small/prompt.h"

#include <algorithm>
#include <cmath>

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/base/TextCut.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/PromptDialog.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"

namespace {
constexpr double kFontSize = 12;

// Shared by measuring and painting. If the two used different fonts, lines wrapped to the width
// could run past it on screen.
void setFont(fw::Graphics& g) {
  g.SetTextFont("Arial");
  g.SetTextSize(kFontSize);
}

// The byte length of the UTF-8 character that starts at i.
size_t charLength(const std::string& s, size_t i) {
  // The lead byte gives the length: 0x41 is one byte, 0xC3 two, 0xE2 three. The result is capped
  // at what is left of the string, so a character cut short at the end cannot reach past it. The
  // caller must pass i below s.size().
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(n, s.size() - i);
}

// Breaks one paragraph (no line ends) into lines no wider than width.
void wrapParagraph(const std::string& para, double width, const prompt::Measure& measure, std::vector<std::string>& out) {
  std::string line;
  size_t i = 0;
  // The bound is inclusive so that an empty paragraph still runs once and ends up as one blank
  // line, and a trailing space still yields its last, empty word.
  while (i <= para.size()) {
    size_t end = para.find(' ', i);
    if (end == std::string::npos) end = para.size();
    std::string word = para.substr(i, end - i);
    std::string tried = line.empty() ? word : line + " " + word;
    if (measure(tried) <= width) {
      line = std::move(tried);
    } else {
      if (!line.empty()) out.push_back(line);
      line.clear();
      // A word wider than the line is cut between characters; each cut measures about what
      // the line holds, not the rest of the word.
      std::string_view rest = word;
      while (!rest.empty()) {
        const size_t cut = fw::LongestFittingStart(rest, [&](size_t n) { return measure(std::string(rest.substr(0, n))) <= width; });
        // The rest stays as the open line, so later words can join it, only if it really fits. A
        // cut of more than one character is taken as fitting; a cut of a single character may be
        // too wide even alone, so that one is measured again and, if too wide, put out as its own
        // line.
        if (cut >= rest.size() && (cut > charLength(word, word.size() - rest.size()) || measure(std::string(rest)) <= width))
          break;
        out.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut);
      }
      line = std::string(rest);
    }
    // Steps over the space. With one unit per character and width 5, "ab cdefghij" gives "ab",
    // then "cdefg", and leaves "hij" as the open line.
    i = end + 1;
  }
  out.push_back(line);
}
}  // namespace

// Takes the text paragraph by paragraph and lets wrapParagraph append to the same list. Each
// paragraph adds at least one line, so an empty text gives one empty line and "a\n" gives "a" and
// an empty one.
std::vector<std::string> prompt::WrapLines(const std::string& text, double width, const Measure& measure) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t end = text.find_first_of("\r\n", start);
    const std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    wrapParagraph(para, width, measure, out);
    if (end == std::string::npos) break;
    // A "\r\n" pair counts as one line end; taken as two it would add a blank line between
    // paragraphs.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

// The 8 is the gap between the text and the field. Three lines of height 14 give 42 + 105 + 8 =
// 155; with 141 available the result is 141.
int64_t prompt::WindowHeight(size_t lines, double lineHeight, int64_t available) {
  const int64_t grown = static_cast<int64_t>(std::trunc(double(lines) * lineHeight + double(kLayoutHeight) + 8));
  return available > 0 ? std::min(grown, available) : grown;
}

std::vector<std::string> prompt::FittingLines(const std::vector<std::string>& lines, double lineHeight, double room,
                                              double width, const Measure& measure) {
  if (lineHeight <= 0) return lines;
  // At least one line is kept, even when room is negative, so kept.back() below has a line to work
  // on. Room 28 at line height 14 keeps two lines.
  const size_t fit = static_cast<size_t>(std::max(1.0, std::floor(room / lineHeight)));
  if (lines.size() <= fit) return lines;
  std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(fit));
  std::string& last = kept.back();
  while (!last.empty() && measure(last + "...") > width) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so that a whole character goes at a
    // time. For a line ending in 0xC3 0xA9 both bytes are erased.
    size_t back = last.size() - 1;
    while (back > 0 && (static_cast<unsigned char>(last[back]) & 0xC0) == 0x80) --back;
    last.erase(back);
  }
  last += "...";
  return kept;
}

std::shared_ptr<prompt> prompt::Ask(const std::string& title, const std::string& message, const std::string& defaultText,
                                    bool password) {
  auto p = std::make_shared<prompt>(title, message, defaultText, password);
  // Tests answer the question as they answer the platform's own prompt.
  fw::Timer answering;
  if (auto hook = fw::PromptTestHook) {
    const fw::PromptRequest request {title, message, defaultText, password};
    // A weak pointer, so the timer does not keep the window alive; a tick after the window has
    // gone or closed does nothing.
    std::weak_ptr<prompt> weak = p;
    answering.SetPeriod(10);
    answering.Action = [hook, request, weak](fw::Timer& t) {
      auto w = weak.lock();
      if (!w || w->IsClosed()) return;
      // The hook's result has two levels. An empty outer value means no answer yet, and the next
      // tick asks again; an empty inner value means Cancel; a string is typed into the field and
      // confirmed with OK.
      if (auto answer = hook(request)) {
        // Switched off before the button action, so the question is answered once.
        t.SetRunMode(fw::Timer::Mode::Off);
        if (*answer) {
          w->TextField1->SetText(**answer);
          w->PushButton2_Action();
        } else {
          w->PushButton1_Action();
        }
      }
    };
    answering.SetRunMode(fw::Timer::Mode::Multiple);
  }
  // The timer is declared outside the if above so that it lives until this call has returned.
  p->ShowModal();
  if (!p->IsClosed()) p->Close();
  return p;
}

prompt::prompt(const std::string& title, const std::string& message, const std::string& defaultText, bool password)
    : fw::Window(Kind::MovableModal, Placement::ParentScreen, 369, kLayoutHeight), question(message), password_(password) {
  SetTitle(title);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetResizeable(false);
  SetTitleBarBoxes(true, true, false);

  TextField1 = std::make_shared<fw::TextField>();
  TextField1->SetBounds(20, 14, 329, 22);
  TextField1->SetLocks(true, false, true, true);
  TextField1->SetText(defaultText);
  TextField1->SetMasked(password);
  TextField1->OnKeyDown = [this](fw::TextField&, const std::string& key) { return TextField1_KeyDown(key); };
  AddControl(TextField1, "TextField1");

  PushButton2 = std::make_shared<ThemedButton>();
  PushButton2->SetCaption(Strings::okay());
  PushButton2->SetBounds(177, 63, 80, 22);
  PushButton2->SetLocks(false, false, true, true);
  PushButton2->SetDefault(true);
  PushButton2->SetTabStop(false);
  PushButton2->OnAction = [this](ThemedButton&) { PushButton2_Action(); };
  AddControl(PushButton2, "PushButton2");

  PushButton1 = std::make_shared<ThemedButton>();
  PushButton1->SetCaption(Strings::cancel());
  PushButton1->SetBounds(269, 63, 80, 22);
  PushButton1->SetLocks(false, false, true, true);
  PushButton1->SetCancel(true);
  PushButton1->SetTabStop(false);
  PushButton1->OnAction = [this](ThemedButton&) { PushButton1_Action(); };
  AddControl(PushButton1, "PushButton1");

  // The message is measured as it is painted: Arial, wrapped to the field's width.
  auto probe = fw::Picture::New(1, 1, 32);
  auto g = probe->Graphics();
  setFont(*g);
  const Measure measure = [&g](const std::string& s) { return g->TextWidth(s); };
  lineHeight_ = g->TextHeight();
  const auto all = WrapLines(message, double(kTextWidth), measure);
  const fw::Screen screen = fw::ScreenAt(0);
  // The frame's title bar takes some of the free height too.
  const int64_t available = screen.AvailableHeight > 0 ? screen.AvailableHeight - 40 : 0;
  const int64_t height = WindowHeight(all.size(), lineHeight_, available);
  // Takes off the same 105 and 8 that WindowHeight added, which leaves the room for text alone.
  lines_ = FittingLines(all, lineHeight_, double(height - kLayoutHeight - 8), double(kTextWidth), measure);
  // The field and the buttons, locked to the bottom edge, keep their distance to it.
  SetHeight(height);
}

void prompt::PushButton1_Action() { Close(); }

// The answer is stored before Close, because closing ends the modal wait in Ask. Cancel just
// closes and leaves canceled at its starting value, true.
void prompt::PushButton2_Action() {
  returnvalue = TextField1->Text();
  canceled = false;
  Close();
}

bool prompt::TextField1_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
bool prompt::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

void prompt::Event_Open() {
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  TextField1->SetFocus();
  fw::Window::Event_Open();
}

void prompt::Event_Close() {
  // An absolute moment a quarter of a second after the close, on the clock of fw::Microseconds,
  // not a duration.
  Globals::suppressBgClickUntil = fw::Microseconds() + 250000;
  fw::Window::Event_Close();
}

void prompt::Event_Paint(fw::Graphics& g) {
  g.SetForeColor(Theme::GetColor("text_primary"));
  setFont(g);
  // DrawString places text by its baseline, so the ascent is added to the top. With ascent 11 and
  // line height 14 the lines sit at 25, 39 and so on.
  const double ascent = g.TextAscent();
  for (size_t i = 0; i < lines_.size(); ++i)
    g.DrawString(lines_[i], kTextLeft, kTextTop + ascent + double(i) * lineHeight_);
  fw::Window::Event_Paint(g);
}
