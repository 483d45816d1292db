#include "windows/debugconsole/DebugConsole.h"

#include <cstdio>
#include <ctime>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/files/PrivateAppendFile.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedKinds.h"
#include "windows/debugconsole/ConsoleText.h"

const char* const DebugConsole::kLogFileName = "KeldarChat5_cv_debug.log";

namespace {

constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;
const fw::Color kConsoleBack = fw::Color::RGB(0x1E, 0x1E, 0x1E);
const fw::Color kGreen = fw::Color::RGB(0, 255, 0);

std::weak_ptr<DebugConsole> gConsole;

// The category row: box, label, label text, tooltip; by category number 1 to 8.
struct Category {
  const char* box;
  const char* label;
  const char* tag;
};
const Category kCategories[8] = {
    {"chkPersistent", "lblPersistent", "[USR] "}, {"chkHotspots", "lblHotspots", "[HOT] "},
    {"chkNetwork", "lblCommon", "[NET] "},        {"chkGfx", "lblGfx", "[GFX] "},
    {"chkWeb", "lblWeb", "[WEB] "},               {"chkZirn", "lblZirn", "[ZIRN] "},
    {"chkUI", "lblUI", "[UI ] "},                 {"chkBoot", "lblBoot", "[BOO] "},
};

fw::ControlSpec row(const char* name, const char* kind, int64_t l, int64_t t, int64_t w, int64_t h, unsigned locks,
                    std::vector<std::pair<std::string, std::string>> settings = {}) {
  fw::ControlSpec s {name, kind, l, t, w, h, locks};
  s.settings = std::move(settings);
  return s;
}

// The category switches along the bottom: a box at (x, 325), its caption 22 pixels to the
// right of it and 2 lower.
struct Switch {
  const char* box;
  const char* caption;
  int64_t x, captionWidth;
  const char* text;
};
constexpr Switch kSwitches[] = {
    {"chkPersistent", "lblPersistent", 10, 95, "Users"}, {"chkHotspots", "lblHotspots", 100, 95, "Hotspots"},
    {"chkNetwork", "lblCommon", 195, 95, "Network"},     {"chkGfx", "lblGfx", 285, 95, "Graphics"},
    {"chkWeb", "lblWeb", 380, 95, "Web"},                {"chkUI", "lblUI", 605, 30, "UI"},
    {"chkZirn", "lblZirn", 480, 100, "Zirn errors"},     {"chkBoot", "lblBoot", 670, 55, "Boot"},
};

const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    std::vector<fw::ControlSpec> out = {
        row("txtLog", "TextArea", 0, 0, 760, 318, L | T | R | B),
        row("btnPause", "ThemedButton", 10, 353, 80, 22, L | B, {{"Caption", "Pause"}}),
        row("btnSave", "ThemedButton", 100, 353, 80, 22, L | B, {{"Caption", "Save Log"}}),
        row("btnClear", "ThemedButton", 570, 353, 80, 22, R | B, {{"Caption", "Clear"}}),
        row("fldSearch", "TextField", 190, 353, 250, 22, L | B),
        row("lblSearchCount", "Label", 450, 356, 112, 20, L | B),
    };
    for (const Switch& s : kSwitches) {
      out.push_back(row(s.box, "ThemedCheckBox", s.x, 325, 20, 20, L | B));
      out.push_back(row(s.caption, "Label", s.x + 22, 327, s.captionWidth, 20, L | B, {{"Text", s.text}}));
    }
    return out;
  }();
  return rows;
}

const char* const kTips[8] = {
    "User join/leave/move, save events, session activity",
    "Door / spot rollover, rollout, select, tooltip events",
    "Common recurring cases (connections, prefs, room changes)",
    "Picture decode, GIF/WebP frame loading, GdiPlus, animation rendering",
    "WebView2 / WEBEMBED / YouTube player events",
    "Zirnscript script errors with full context",
    "UI / window / bookmark / directory diagnostics",
    "App startup lifecycle, prefs load/save, version checks, bring-up diagnostics",
};

bool debuggingOn() {
  auto main = MainIfOpen();
  return main && main->DebugEnabled;
}

template <typename V>
void dropFirstPast(V& a, size_t cap) {
  if (a.size() > cap) a.erase(a.begin());
}
template <typename T>
void dropFirstPast(std::deque<T>& a, size_t cap) {
  if (a.size() > cap) a.pop_front();
}

}  // namespace

std::shared_ptr<DebugConsole> DebugConsole::Instance() {
  if (auto open = IfOpen()) return open;
  auto made = std::make_shared<DebugConsole>();
  gConsole = made;
  return made;
}

std::shared_ptr<DebugConsole> DebugConsole::IfOpen() {
  auto c = gConsole.lock();
  return c && !c->IsClosed() ? c : nullptr;
}

std::string DebugConsole::Tag(int64_t category) {
  return category >= 1 && category <= 8 ? kCategories[category - 1].tag : "";
}

DebugConsole::DebugConsole() : fw::Window(Kind::Floating, Placement::ParentScreen, 760, 380) {
  SetTitle("KeldarChat Debug Console");
  SetMinimumSize(760, 180);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  SetBackColor(kConsoleBack);
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  ConsoleText::SetUpLogArea(*txtLog(), kGreen);
  for (int64_t n = 1; n <= 8; ++n) {
    CategoryBox(n)->SetHelpTag(kTips[n - 1]);
    ControlAs<fw::Label>(kCategories[n - 1].label)->SetTextColor(fw::Color::RGB(0xCC, 0xCC, 0xCC));
  }
  btnPause()->OnAction = [this](ThemedButton& b) { btnPause_Action(b); };
  btnSave()->OnAction = [this](ThemedButton&) { btnSave_Action(); };
  btnClear()->OnAction = [this](ThemedButton&) { btnClear_Action(); };
  fldSearch()->OnTextChange = [this](fw::TextField&) { fldSearch_TextChange(); };
  for (int64_t n = 1; n <= 8; ++n) {
    const int64_t bit = int64_t(1) << (n - 1);
    CategoryBox(n)->OnAction = [this, n, bit](ThemedCheckBox&) { setCatFlag(bit, CategoryBox(n)->Value()); };
  }
  mSearchField = fldSearch();
  for (int64_t n = 1; n <= 8; ++n) mBoxes[n - 1] = CategoryBox(n);
  // A console made hidden by the first line takes lines by the stored switches at once.
  ApplyCategoryFlags();
}

DebugConsole::~DebugConsole() = default;

std::shared_ptr<fw::TextArea> DebugConsole::txtLog() const { return ControlAs<fw::TextArea>("txtLog"); }
std::shared_ptr<ThemedButton> DebugConsole::btnPause() const { return ControlAs<ThemedButton>("btnPause"); }
std::shared_ptr<ThemedButton> DebugConsole::btnSave() const { return ControlAs<ThemedButton>("btnSave"); }
std::shared_ptr<ThemedButton> DebugConsole::btnClear() const { return ControlAs<ThemedButton>("btnClear"); }
std::shared_ptr<fw::TextField> DebugConsole::fldSearch() const { return ControlAs<fw::TextField>("fldSearch"); }
std::shared_ptr<fw::Label> DebugConsole::lblSearchCount() const { return ControlAs<fw::Label>("lblSearchCount"); }
std::shared_ptr<ThemedCheckBox> DebugConsole::CategoryBox(int64_t category) const {
  return ControlAs<ThemedCheckBox>(kCategories[category - 1].box);
}

// ---- intake

void DebugConsole::ApplyCategoryFlags() {
  for (int64_t n = 1; n <= 8; ++n) CategoryBox(n)->SetValue((Pref::debugCategoryFlags >> (n - 1)) & 1);
}

bool DebugConsole::IsCategoryEnabled(int64_t category) {
  return category >= 1 && category <= 8 && mBoxes[category - 1]->Value();
}

void DebugConsole::setCatFlag(int64_t mask, bool on) {
  if (on) Pref::debugCategoryFlags |= mask;
  else Pref::debugCategoryFlags &= ~mask;
}

void DebugConsole::LogCat(int64_t category, const std::string& text, fw::Color colour) {
  if (!debuggingOn() || !IsCategoryEnabled(category)) return;
  Log(Tag(category) + text, colour);
}

void DebugConsole::Log(const std::string& text, fw::Color colour) {
  if (!debuggingOn() || Paused) return;
  const std::string line = ConsoleText::Stamped(text);
  try {
    // A file that could not be opened is tried again, at most once a second: looking for the
    // desktop folder on every line of a flood would cost more than the lines.
    if (!FileStream && std::time(nullptr) != mLastOpenTry) {
      mLastOpenTry = std::time(nullptr);
      openLogFile("==== DebugConsole log started (lazy) " + ConsoleText::BannerTime() + " ====");
    }
    if (FileStream) writeToFile(line);
  } catch (...) {
    // The file is best effort; the line still reaches the history and the view.
  }
  mEntries.push_back(line);
  mEntryColors.push_back(colour);
  dropFirstPast(mEntries, kHistory);
  dropFirstPast(mEntryColors, kHistory);
  if (MatchesFilter(line)) {
    mPendingText.push_back(line);
    mPendingColors.push_back(colour);
    dropFirstPast(mPendingText, kHistory);
    dropFirstPast(mPendingColors, kHistory);
  }
  armFlush();
}

// The file holds what the program logged, so it is ours alone (0600); past 10 MiB it becomes
// ".old" and a new one begins, as the session log does, so it never grows for ever. It is
// written, and its size taken, through the one descriptor opened without following a link:
// a link or another file put at the path afterwards gets none of the lines.
void DebugConsole::openLogFile(const std::string& banner) {
  const fw::FolderItem desktop = fw::SpecialFolder::Desktop();
  if (!desktop) return;
  const fw::FolderItem file = desktop.Child(kLogFileName);
  std::unique_ptr<fw::PrivateAppendFile> log;
  try {
    log = fw::PrivateAppendFile::Open(file);
    if (log->Length() > kLogFileCap) {
      log->Close();
      // The name moves, not what it names: a link put there is set aside as it is.
      const std::string path = file.NativePath();
      std::rename(path.c_str(), (path + ".old").c_str());
      log = fw::PrivateAppendFile::Open(file);
    }
    log->Write("\n" + banner + "\n");
    log->Flush();
  } catch (const fw::RuntimeException&) {
    return;
  }
  FileStream = std::move(log);
}

void DebugConsole::writeToFile(const std::string& line) {
  FileStream->Write(line + "\n");
  mFileDirty = true;
  if (FileStream->Length() > kLogFileCap) {
    auto full = std::move(FileStream);
    full->Close();
    openLogFile("==== DebugConsole log continued " + ConsoleText::BannerTime() + " ====");
  }
}

void DebugConsole::writeFileLine(const std::string& line) {
  if (!FileStream) return;
  try {
    FileStream->Write(line + "\n");
    FileStream->Flush();
  } catch (...) {
  }
}

// The first line of a burst fixes the moment of the flush; later ones do not postpone it.
void DebugConsole::armFlush() {
  if (!mFlushTimer) {
    mFlushTimer = std::make_unique<fw::Timer>();
    mFlushTimer->SetPeriod(kFlushMs);
    mFlushTimer->Action = [this](fw::Timer&) { FlushView(); };
  }
  if (!mFlushTimer->Enabled()) {
    mFlushTimer->SetPeriod(kFlushMs);
    mFlushTimer->SetRunMode(fw::Timer::Mode::Single);
  }
}

void DebugConsole::FlushView() {
  if (mFileDirty) {
    mFileDirty = false;
    try {
      if (FileStream) FileStream->Flush();
    } catch (const fw::RuntimeException&) {
      // The file is best effort; the lines stay in the history and the view.
    }
  }
  if (mPendingText.empty()) return;
  auto texts = std::move(mPendingText);
  auto colours = std::move(mPendingColors);
  mPendingText.clear();
  mPendingColors.clear();
  appendBatchToView(texts, colours);
  updateSearchCount();
}

// The batch goes in as one set of coloured runs (a line feed before each line but the view's
// first, uncoloured), then whole lines are cut from the top while the view is past its cap.
void DebugConsole::appendBatchToView(const std::vector<std::string>& texts, const std::vector<fw::Color>& colours) {
  auto view = txtLog();
  if (!view || texts.empty()) return;
  try {
    std::vector<fw::TextRun> runs;
    runs.reserve(texts.size() * 2);
    bool first = view->Length() == 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      if (!first) runs.push_back({"\n", {}});
      first = false;
      fw::TextRun line {texts[i], {}};
      line.style.color = colours[i];
      runs.push_back(std::move(line));
    }
    view->AppendRuns(runs);
    while (view->Length() > kViewCap) {
      const int64_t at = fw::String::InStr(kViewCut + 1, view->Text(), "\n");  // 1-based, in characters
      if (at <= 0) break;
      view->DeleteText(0, at);
    }
    // The caret alone does not move the view: the newest line is brought into sight.
    view->SetSelection(view->Length(), 0);
    view->ScrollToEnd();
  } catch (const std::exception& e) {
    writeFileLine(std::string("[LOG-RENDER-EXC] ") + e.what());
  }
}

void DebugConsole::RebuildView() {
  auto view = txtLog();
  if (!view) return;
  mPendingText.clear();
  mPendingColors.clear();
  view->SetText("");
  std::vector<std::string> texts;
  std::vector<fw::Color> colours;
  for (size_t i = 0; i < mEntries.size(); ++i)
    if (MatchesFilter(mEntries[i])) {
      texts.push_back(mEntries[i]);
      colours.push_back(mEntryColors[i]);
    }
  appendBatchToView(texts, colours);
  updateSearchCount();
}

void DebugConsole::updateSearchCount() {
  auto label = lblSearchCount();
  if (!label) return;
  int64_t matching = 0;
  for (const auto& e : mEntries)
    if (MatchesFilter(e)) ++matching;
  if (auto field = fldSearch(); field && fw::String::Trim(field->Text()).empty()) {
    label->SetText("");
    return;
  }
  std::string text = Strings::debug_find_count();
  text = fw::String::ReplaceAll(text, "%1", std::to_string(matching));
  text = fw::String::ReplaceAll(text, "%2", std::to_string(mEntries.size()));
  label->SetText(text);
}

// ---- the search filter: terms split at commas and bars, any one of them found will do

bool DebugConsole::MatchesFilter(const std::string& line) {
  if (!mSearchField) return true;
  const std::string query = fw::String::Trim(mSearchField->Text());
  if (query.empty()) return true;
  if (query != mSearchQuery) {
    mSearchQuery = query;
    mSearchTerms.clear();
    const std::string bars = fw::String::ReplaceAll(fw::String::Lowercase(query), ",", "|");
    size_t at = 0;
    while (at <= bars.size()) {
      const size_t end = std::min(bars.find('|', at), bars.size());
      const std::string term = fw::String::Trim(bars.substr(at, end - at));
      if (!term.empty()) mSearchTerms.push_back(term);
      at = end + 1;
    }
  }
  if (mSearchTerms.empty()) return true;
  const std::string lower = fw::String::Lowercase(line);
  for (const auto& term : mSearchTerms)
    if (lower.find(term) != std::string::npos) return true;
  return false;
}

// ---- the controls

void DebugConsole::btnPause_Action(ThemedButton& button) {
  Paused = !Paused;
  button.SetCaption(Paused ? "Resume" : "Pause");
}

void DebugConsole::btnSave_Action() {
  FlushView();
  const std::string failed = ConsoleText::SaveShownText(*txtLog(), "KeldarChat_debug_");
  // Shown also while paused: the user is waiting for the outcome.
  if (!failed.empty()) ConsoleText::AppendLine(*txtLog(), ConsoleText::Stamped(failed), fw::Color::RGB(0xCC, 0, 0));
}

void DebugConsole::btnClear_Action() {
  txtLog()->SetText("");
  mPendingText.clear();
  mPendingColors.clear();
}

// Every change restarts the wait: the view is rebuilt once, after the typing pauses.
void DebugConsole::fldSearch_TextChange() {
  if (!mSearchTimer) {
    mSearchTimer = std::make_unique<fw::Timer>();
    mSearchTimer->SetPeriod(kSearchMs);
    mSearchTimer->Action = [this](fw::Timer&) { RebuildView(); };
  }
  mSearchTimer->SetRunMode(fw::Timer::Mode::Off);
  mSearchTimer->SetRunMode(fw::Timer::Mode::Single);
}

// ---- the window

void DebugConsole::Event_Open() {
  fldSearch()->SetHint(Strings::debug_find_cue());
  lblSearchCount()->SetText("");
  ControlAs<fw::Label>("lblWeb")->SetText(Strings::webDebug());
  ControlAs<fw::Label>("lblZirn")->SetText(Strings::zirnErrors());
  auto self = std::static_pointer_cast<fw::Window>(shared_from_this());
  Pref::FrameworkWindow placed(self);
  Pref::loadwindowposition(placed, Pref::debugConsoleXY);
  ApplyCategoryFlags();
  try {
    Theme::Apply(this);
  } catch (...) {
  }
  Theme::AttachScrollSkin(txtLog().get(), true, false);
  fw::Window::Event_Open();
  if (!debuggingOn()) return;
  try {
    openLogFile("==== DebugConsole opened " + ConsoleText::BannerTime() + " ====");
  } catch (...) {
    FileStream.reset();
  }
  try {
    const fw::FolderItem logs = Globals::ChatLogsFolder();
    Log(logs ? "[LOGDIR] chat logs are saved in: " + logs.NativePath() : "[LOGDIR] chat logs: no folder available",
        kGreen);
  } catch (...) {
  }
}

bool DebugConsole::Event_CancelClose(bool appQuitting) {
  if (!appQuitting) {
    if (auto main = MainIfOpen()) main->DebugEnabled = false;
    Pref::debugConsoleEnabled = false;
  }
  return false;
}

void DebugConsole::Event_Close() {
  if (mFlushTimer) {
    mFlushTimer->SetRunMode(fw::Timer::Mode::Off);
    mFlushTimer->Action = nullptr;
    mFlushTimer.reset();
  }
  if (mSearchTimer) mSearchTimer->SetRunMode(fw::Timer::Mode::Off);
  auto self = std::static_pointer_cast<fw::Window>(shared_from_this());
  Pref::FrameworkWindow placed(self);
  Pref::savewindowposition(placed, Pref::debugConsoleXY);
  if (FileStream) {
    try {
      FileStream->Write("==== DebugConsole closed " + ConsoleText::BannerTime() + " ====\n");
      FileStream->Close();
    } catch (...) {
    }
    FileStream.reset();
  }
  fw::Window::Event_Close();
}
