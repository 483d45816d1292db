// The directory page: making it from the stored copy, starting, watching and leaving it,
// the script calls into it, the commands it sends through its title, and where it may go.
#include <cmath>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "net/HTTPFileManager.h"
#include "platform/base/String.h"
#include "platform/data/Codec.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "services/directory/LiveDirectory.h"
#include "services/directory/PageScramble.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/UiClock.h"
#include "ui/controls/SuperListBox.h"
#include "ui/webviews/WebViewMac.h"

namespace {
const fw::Color kGreen = fw::Color::RGB(0, 0xFF, 0);
const char* const kViewLabel = "live directory";
constexpr int64_t kWatchMs = 1500;
constexpr int64_t kWatchTries = 14;

bool startsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && fw::String::Equals(std::string_view(s).substr(0, prefix.size()), prefix);
}
}  // namespace

// ---------------------------------------------------------------- making the page

std::string LiveDirectory::PageHTML() { return PageHTML(PageData()); }

std::string LiveDirectory::PageHTML(const StoredPage& stored) {
  try {
    std::string bytes = fw::Codec::DecodeBase64(stored.base64);
    if (bytes.size() < 64) return {};
    DirectoryPage::Scramble(bytes, stored.seed);
    if (bytes.compare(0, 15, "<!DOCTYPE html>") != 0) return {};
    return bytes;
  } catch (...) {
    return {};
  }
}

// ---------------------------------------------------------------- start, watch, fallback

void LiveDirectory::StartWebDirectory() {
  const std::string page = PageHTML();
  if (page.empty()) {
    Globals::DebugLogCat(Globals::UI, "[DIR] the page did not come out of the program -- the classic directory", kGreen);
    return;
  }
  mWebMode = true;
  mWebReady = false;
  mPage = page;
  mPageWatchTries = 0;
  mPageLoaded = false;
  for (fw::Control* c : std::initializer_list<fw::Control*> {Listbox1.get(), gotoButton.get(), refreshButton.get(),
                                                              OptionsButton.get(), SearchFilter.get()})
    c->SetVisible(false);
  keepARowShown();
  if (!Pref::liveDirectoryPageSized) {
    const int64_t w = AskedWidth(), h = AskedHeight();
    SizeTo(w <= 420 ? 780 : w, h < 540 ? 560 : h);
    Pref::liveDirectoryPageSized = true;
  }
  WebViewMac::HardenLinuxViewer(*dirWeb, kViewLabel);
  WebViewMac::NoInspector(*dirWeb, kViewLabel);
  PlaceWebView();
  dirWeb->SetVisible(true);
  mPageLoaded = WebViewMac::LoadHTMLLinux(*dirWeb, mPage, kViewLabel);
  mPageWatching = true;
  std::weak_ptr<fw::Window> self = shared_from_this();
  UiClock::CallLater(kWatchMs, [self] {
    if (auto w = std::static_pointer_cast<LiveDirectory>(self.lock())) w->PageWatch();
  });
  Globals::DebugLogCat(Globals::UI, "[DIR] the directory as a page", kGreen);
}

void LiveDirectory::PageWatch() {
  if (mClosed || !mWebMode || mWebReady) {
    mPageWatching = false;
    return;
  }
  ++mPageWatchTries;
  if (!mPageLoaded && !mPage.empty()) mPageLoaded = WebViewMac::LoadHTMLLinux(*dirWeb, mPage, kViewLabel);
  if (mPageWatchTries < kWatchTries) {
    std::weak_ptr<fw::Window> self = shared_from_this();
    UiClock::CallLater(kWatchMs, [self] {
      if (auto w = std::static_pointer_cast<LiveDirectory>(self.lock())) w->PageWatch();
    });
    return;
  }
  mPageWatching = false;
  Globals::DebugLogCat(Globals::UI, "[DIR] the page never said it was ready -- the classic directory", kGreen);
  FallBackToClassic();
}

void LiveDirectory::FallBackToClassic() {
  if (mClosed) return;
  StopWebDirectory();
  dirWeb->SetVisible(false);
  for (fw::Control* c : std::initializer_list<fw::Control*> {OptionsButton.get(), Listbox1.get(), gotoButton.get(),
                                                              refreshButton.get(), SearchFilter.get()})
    c->SetVisible(true);
  keepARowShown();
  AttachClassicMenu();
  if (Bookmarks::liveDirectoryDic) ProccessInfo("");
}

void LiveDirectory::StopWebDirectory() {
  mWebMode = false;
  mWebReady = false;
  mPage.clear();
}

void LiveDirectory::PlaceWebView() { dirWeb->SetBounds(0, 0, Width(), Height()); }

void LiveDirectory::Event_Resizing() {
  if (mWebMode) PlaceWebView();
  fw::Window::Event_Resizing();
}

// ---------------------------------------------------------------- calls into the page

void LiveDirectory::PageJS(const std::string& statement) {
  if (!mWebMode) return;
  try {
    dirWeb->ExecuteJavaScript(statement);
  } catch (...) {
    // A statement the viewer cannot take is not repeated.
  }
}

std::string LiveDirectory::JSQuote(const std::string& value) {
  std::string out;
  out.reserve(value.size() + 8);
  AppendJSQuoted(out, value);
  return out;
}

void LiveDirectory::AppendJSQuoted(std::string& out, std::string_view value) {
  out += '"';
  const size_t n = value.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c >= 0x20 && c < 0x80) {
      if (c == '\\') {
        out += "\\\\";
      } else if (c == '"') {
        out += "\\\"";
      } else {
        // A run of plain characters goes over at once.
        size_t end = i + 1;
        while (end < n) {
          const unsigned char d = static_cast<unsigned char>(value[end]);
          if (d < 0x20 || d >= 0x80 || d == '\\' || d == '"') break;
          ++end;
        }
        out.append(value, i, end - i);
        i = end - 1;
      }
      continue;
    }
    if (c < 0x20) {
      if (c == '\r') {
        out += "\\n";
        if (i + 1 < n && value[i + 1] == '\n') ++i;
      } else if (c == '\n') {
        out += "\\n";
      } else if (c == '\t') {
        out += ' ';
      }
      continue;  // other control characters go
    }
    // A UTF-8 sequence; bytes that form none become U+FFFD, so the statement stays text.
    const size_t len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? (c < 0xF0 ? 3 : 0) : c >= 0xC2 ? 2 : 0;
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(value[i + k]) & 0xC0) == 0x80;
    if (!ok) {
      out += "\xEF\xBF\xBD";
      continue;
    }
    if (len == 3 && c == 0xE2 && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(value[i + 2]) == 0xA8 || static_cast<unsigned char>(value[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(value[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
    } else {
      out.append(value, i, len);
    }
    i += len - 1;
  }
  out += '"';
}

std::string LiveDirectory::MixHex(fw::Color a, fw::Color b, double fraction) {
  auto mix = [fraction](uint8_t x, uint8_t y) {
    const long v = std::lround(double(x) + (double(y) - double(x)) * fraction);
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  };
  return Theme::HexFromColor(fw::Color::RGB(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)));
}

std::string LiveDirectory::AccentText(fw::Color accent) {
  const double luma = 0.299 * accent.red + 0.587 * accent.green + 0.114 * accent.blue;
  return luma > 150 ? "#111111" : "#ffffff";
}

// ---------------------------------------------------------------- what the page says

void LiveDirectory::HandlePageTitle(const std::string& title) {
  if (!startsWith(title, "kcdir|")) return;
  const std::string rest = title.substr(6);
  const size_t field = rest.find('|');
  if (field == std::string::npos) return;
  const std::string command = rest.substr(field + 1);
  const size_t bar = command.find('|');
  const std::string word = command.substr(0, bar);
  const std::string argument = bar == std::string::npos ? std::string() : command.substr(bar + 1);

  if (word == "ready") {
    mWebReady = true;
    mPicSent.clear();
    Globals::DebugLogCat(Globals::UI, "[DIR] the directory page is ready", kGreen);
    SendTexts();
    SendTheme();
    SendDefaultLogo();
    SendCategories();
    SendPageChoices();
    if (Bookmarks::liveDirectoryDic) SendKeldars();
    else if (mDirectoryFailed) SendDirectoryFailed();
  } else if (word == "sort") {
    if (argument == "pop" || argument == "name") Pref::liveDirectorySort = argument;
  } else if (word == "lang") {
    if (argument.size() <= 60) Pref::liveDirectoryLanguage = argument;
  } else if (word == "go" || word == "cat") {
    // Dialling or asking the age question from inside the viewer's own event is not safe:
    // the commands run from the loop once the event has returned.
    mPageCmds.push_back(word + "|" + argument);
    std::weak_ptr<fw::Window> self = shared_from_this();
    fw::CallLater(0, [self] {
      if (auto w = std::static_pointer_cast<LiveDirectory>(self.lock())) w->RunPageCommands();
    });
  } else if (word == "size") {
    SetDirSize(argument == "s" ? 25 : argument == "l" ? 100 : 50);
  } else if (word == "help") {
    if (OpenInBrowser) OpenInBrowser("https://" + PortalHost() + "/");
  } else if (word == "web") {
    if (const std::string link = WebLink(argument); !link.empty() && OpenInBrowser) OpenInBrowser(link);
  } else if (word == "refresh") {
    IconSoccer->Shutdown();
    ClearPagePictures();
    GetDirectory();
    refreshButton->SetEnabled(false);
  }
}

void LiveDirectory::RunPageCommands() {
  if (mClosed) return;
  if (Globals::WV2CallInProgress()) {
    std::weak_ptr<fw::Window> self = shared_from_this();
    fw::CallLater(100, [self] {
      if (auto w = std::static_pointer_cast<LiveDirectory>(self.lock())) w->RunPageCommands();
    });
    return;
  }
  while (!mPageCmds.empty() && !mClosed) {
    const std::string entry = mPageCmds.front();
    mPageCmds.erase(mPageCmds.begin());
    const size_t bar = entry.find('|');
    if (bar == std::string::npos) continue;
    const std::string word = entry.substr(0, bar), argument = entry.substr(bar + 1);
    if (word == "go") {
      if (fw::String::Trim(argument).empty() || Globals::MainClosed) continue;
      if (ShowMainWindow) ShowMainWindow();
      Globals::newconnection(false, true, argument, "");
    } else if (word == "cat") {
      ToggleCategory(argument);
      if (!mClosed) SendCategories();
    }
  }
}

void LiveDirectory::ToggleCategory(const std::string& label) {
  static const std::pair<const char*, const char*> kItems[] = {
      {"All Ages", "CategoryOptionsAllAges"}, {"Teens", "CategoryOptionsTeens"},   {"Adults", "CategoryOptionsAdults"},
      {"Anime", "CategoryOptionsAnime"},      {"Props", "CategoryOptionsProps"},   {"Scripts", "CategoryOptionsScripts"},
      {"Other", "CategoryOptionsOther"},      {"Unrated", "CategoryOptionsUnrated"}};
  const char* name = nullptr;
  for (const auto& [l, item] : kItems)
    if (label == l) name = item;
  if (!name) return;
  auto item = DirItem(name);
  if (std::string_view(name) == "CategoryOptionsAdults" && !item->Checked()) {
    if (!(AskAdultAge && AskAdultAge())) {
      SendCategories();  // the page shows the unchanged choice
      return;
    }
    Globals::suppressBgClickUntil = fw::Microseconds() + 250000;
  }
  item->SetChecked(!item->Checked());
  ProccessInfo("");
}

// ---------------------------------------------------------------- where the page may go

bool LiveDirectory::dirWeb_CancelLoad(const std::string& address) {
  // The page comes from memory and its pictures are data addresses: no local file is ever
  // its to load.
  if (startsWith(address, "file:")) return true;
  if (startsWith(address, "data:") || address == "about:blank" || address.empty()) return false;
  if (startsWith(address, "http://data:")) return true;
  if (startsWith(address, "http://") || startsWith(address, "https://")) {
    if (OpenInBrowser) OpenInBrowser(address);
    return true;
  }
  return true;
}
