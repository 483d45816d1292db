/*
 * Helpers that work on a text area passed in by the caller and know nothing of the window around
 * it. Stamped and AppendLine are used together for a line, and SaveShownText hands a failure back
 * as text for the caller to append. The only state kept between calls is the cached time stamp.
 */
#include "windows/debugconsole/ConsoleText.h"

#include <ctime>

#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/data/DateTime.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/TextArea.h"

namespace ConsoleText {

namespace {
// The same value the console windows set as their own back, so the borderless area blends in;
// change them together.
const fw::Color kConsoleBack = fw::Color::RGB(0x1E, 0x1E, 0x1E);

// The result must fit 64 bytes with its terminator, as strftime leaves the buffer unspecified
// otherwise; the longest pattern used here gives 17 characters.
std::string localNow(const char* pattern) {
  const std::time_t t = std::time(nullptr);
  std::tm local {};
  localtime_r(&t, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, pattern, &local);
  return buf;
}
}  // namespace

// The stamp is made once a second: a flood of lines shares it.
std::string Stamped(const std::string& text) {
  static std::time_t last = -1;
  static std::string stamp;
  const std::time_t now = std::time(nullptr);
  // Compared for inequality, so a clock set back also renews the stamp.
  if (now != last) {
    last = now;
    stamp = "[" + localNow("%H:%M:%S") + "] ";
  }
  return stamp + text;
}

void SetUpLogArea(fw::TextArea& area, fw::Color text) {
  area.SetReadOnly(true);
  area.SetMultiline(true);
  area.SetTextFont("Consolas", 11);
  area.SetTextColor(text);
  area.SetBackColor(kConsoleBack);
  area.SetTabStop(false);
  area.SetHasBorder(false);
  area.SetHideSelection(true);
}

std::string BannerTime() {
  const fw::DateTime now;
  return now.ShortDate() + " " + now.LongTime();
}

std::string PauseCaption(bool paused) { return paused ? Strings::resume() : Strings::pause(); }

void AppendLine(fw::TextArea& area, const std::string& line, fw::Color colour) {
  int64_t start = area.Length();
  // An empty selection at the end makes the next call insert rather than replace.
  area.SetSelection(start, 0);
  area.SetSelectedText(start == 0 ? line : "\n" + line);
  // Steps over the line feed: with 20 characters present, "abc" goes in as 4, and the style covers
  // 3 from offset 21.
  if (start > 0) start += 1;
  fw::TextStyle style;
  style.color = colour;
  area.SetStyle(start, area.Length() - start, style);
  area.SetSelection(area.Length(), 0);
}

std::string SaveShownText(const fw::TextArea& area, const std::string& prefix) {
  fw::FileDialog d(fw::FileDialog::Kind::Save);
  d.Owner = area.TrueWindow();
  if (const auto desktop = fw::SpecialFolder::Desktop()) d.InitialFolder = desktop.NativePath();
  d.SuggestedFileName = prefix + localNow("%Y-%m-%d_%H%M%S") + ".txt";
  const std::string path = d.ShowModal();
  if (path.empty()) return {};
  try {
    // The text is read after the dialog returns, not when Save was pressed.
    fw::SaveAtomically(fw::FolderItem(path), area.Text());
  } catch (const std::exception& e) {
    return "Could not save the log to " + path + ": " + e.what();
  }
  return {};
}

}  // namespace ConsoleText
