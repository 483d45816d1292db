// The chat log page: the skeleton, style sheet and script are resource files beside the
// program, put together into one self-contained document with the current settings
// written in, each value escaped for the place it lands in (markup, CSS or script).
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

#include "core/StringUtils.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/PrivateFiles.h"
#include "platform/files/SpecialFolder.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/htmllog/ChatLogPrototype.h"

namespace {

constexpr fw::Color kError = fw::Color::RGB(0xCC, 0x00, 0x00);

std::string readResource(const std::string& name) {
  const fw::FolderItem program = fw::SpecialFolder::ProgramFolder();
  if (!program) return {};
  fw::FolderItem f = program.Child("htmllog").Child(name);
  if (!f.Exists()) return {};
  auto in = fw::BinaryStream::Open(f, false);
  std::string text = in->Read(in->Length());
  in->Close();
  return text;
}

std::string htmlEscape(const std::string& s) { return StringUtils::HtmlEscape(s); }

// A quoted CSS string: anything but plain letters, digits and spaces as a hex escape.
std::string cssString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c >= 0x80) {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%X ", unsigned(c));
      out += buf;
    }
  }
  return out + "\"";
}

// A script string that also cannot close the script element it sits in.
// The inside of a style sheet string: the text between its quotes.
std::string cssStringBody(const std::string& s) {
  const std::string quoted = cssString(s);
  return quoted.substr(1, quoted.size() - 2);
}

std::string scriptString(const std::string& s) {
  std::string out;
  for (char c : ChatLogPrototype::jsEscape(s)) {
    if (c == '<') out += "\\x3C";
    else if (c == '>') out += "\\x3E";
    else out += c;
  }
  return "'" + out + "'";
}

// Replaces every @NAME@ in one pass, so that a value holding "@X@" stays as it is.
std::string fill(const std::string& text, const std::map<std::string, std::string>& values) {
  std::string out;
  out.reserve(text.size() + 4096);
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = text.find('@', i);
    if (at == std::string::npos) break;
    const size_t end = text.find('@', at + 1);
    if (end == std::string::npos) break;
    auto it = values.find(text.substr(at + 1, end - at - 1));
    if (it == values.end()) {
      out.append(text, i, end - i);
      i = end;
      continue;
    }
    out.append(text, i, at - i);
    out += it->second;
    i = end + 1;
  }
  out.append(text, i, std::string::npos);
  return out;
}


}  // namespace

namespace {
// The location service's origin as the page may ask it: "http" or "https", a host name or
// address and an optional port, nothing more; anything else (a path, a quote, a blank from a
// hand-edited settings file) gives "", and the page then asks no one.
std::string LocationServiceOrigin(const std::string& setting) {
  std::string s = setting;
  while (!s.empty() && s.back() == '/') s.pop_back();
  size_t at = s.compare(0, 8, "https://") == 0 ? 8 : s.compare(0, 7, "http://") == 0 ? 7 : 0;
  if (at == 0 || at == s.size()) return {};
  const size_t colon = s.find(':', at);
  for (size_t i = at; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const bool ok = i > colon ? (c >= '0' && c <= '9') : (std::isalnum(c) || c == '.' || c == '-' || (c == ':' && i == colon));
    if (!ok) return {};
  }
  if (colon == at || colon + 1 == s.size()) return {};
  return s;
}
}  // namespace

std::string ChatLogPrototype::buildPage() {
  const std::string skeleton = readResource("page.html");
  if (skeleton.empty()) return {};
  // Too small to read is taken as the usual size, too large as the largest the log shows.
  const int64_t size = Pref::logfontsizemenu < 9 ? 13 : std::min<int64_t>(Pref::logfontsizemenu, 30);
  const std::string font = Pref::logfontmenu.empty() ? std::string("system-ui") : Pref::logfontmenu;
  const std::string style =
      fill(readResource("page.css"), {{"FONT", cssString(font)},
                                      {"FONT_SIZE", std::to_string(size)},
                                      {"MULTI", cssStringBody(Strings::multiwhisperLabel())}});
  TheRoom* room = ActiveRoom() ? ActiveRoom() : services.ShownRoom ? services.ShownRoom() : nullptr;
  mPageOpTabLabel = OperatorTabLabel(room);
  const bool opTab = !mPageOpTabLabel.empty();
  std::string strings = "window.__chatLogStrings={";
  const std::pair<const char*, std::string> texts[] = {
      {"userDetailsTitle", Strings::userdetails_title()}, {"userDetailsLoading", Strings::userdetails_loading()},
      {"userDetailsNoResponse", Strings::userdetails_noresponse()}, {"lblRank", Strings::lbl_rank()},
      {"lblRoom", Strings::lbl_room()}, {"lblZcode", Strings::lbl_zcode()}, {"lblSoftware", Strings::lbl_software()}};
  for (const auto& [key, text] : texts) strings += std::string(key) + ":" + scriptString(text) + ",";
  strings.back() = '}';
  const std::string location = LocationServiceOrigin(Pref::chatLogLocationService);
  const std::string config = strings + ";window.__cfg={cmdHost:" + scriptString(kCommandHost) +
                             ",hasOpTab:" + (opTab ? "true" : "false") +
                             ",opTabLabel:" + scriptString(mPageOpTabLabel) +
                             ",geoBase:" + scriptString(location) + "};window.__hasOpTab=" +
                             (opTab ? "true" : "false") + ";window.__time12h=" +
                             (Pref::chatLogTime12h ? "true" : "false") + ";";
  const std::string opTabMarkup =
      opTab ? "  <div class='tab' data-filter='operator' title='" + htmlEscape(mPageOpTabLabel) + "'>&#x1F6E1;</div>\n"
            : std::string();
  // The find button's title: the menu text without its trailing dots.
  std::string find = Strings::chatLogMenuFind();
  if (find.size() >= 3 && find.compare(find.size() - 3, 3, "...") == 0) find.resize(find.size() - 3);
  else if (find.size() >= 3 && find.compare(find.size() - 3, 3, "\u2026") == 0) find.resize(find.size() - 3);
  return fill(skeleton, {{"THEME", Theme::IsDark ? "dark" : "light"},
                         {"TITLE", htmlEscape("Chat Log")},
                         {"STYLE", style},
                         {"CONNECT", location.empty() ? std::string("'none'") : location},
                         {"OPTAB", opTabMarkup},
                         {"FIND_TITLE", htmlEscape(find)},
                         {"M_DARK", htmlEscape(Strings::chatLogMenuToggleDark())},
                         {"M_STRICT", htmlEscape(Strings::chatLogMenuStrict())},
                         {"M_COMPACT", htmlEscape(Strings::chatLogMenuCompact())},
                         {"M_TIME12H", htmlEscape(Strings::chatLogMenuTime12h())},
                         {"M_PAUSE", htmlEscape(Strings::chatLogMenuPauseScroll())},
                         {"M_TITLEBAR", htmlEscape(TitleBarLabel())},
                         {"M_ARCHIVE", htmlEscape(Strings::chatLogMenuArchive())},
                         {"M_CLASSIC", htmlEscape(Strings::chatLogMenuClassic())},
                         {"M_CLEAR", htmlEscape(Strings::chatLogMenuClear())},
                         {"M_SELECTALL", htmlEscape(Strings::selectall())},
                         {"M_COPY", htmlEscape(Strings::copy())},
                         {"CONFIG", config},
                         {"SCRIPT", readResource("page.js")}});
}

std::string ChatLogPrototype::TitleBarLabel() {
  return Strings::chatLogMenuNoTitleBar() + (Pref::chatLogNoTitleBar ? " \u2713" : "");
}

namespace {
// One file per running program: a second instance of the user's must not load, or
// overwrite, this one's page.
std::string pageFileIn(const std::string& folder) { return folder + "/" + fw::RunFileName("chatlog-", ".html"); }
}  // namespace

std::string ChatLogPrototype::logTempFile() const {
  const std::string folder = services.PrivateFolder ? services.PrivateFolder() : std::string();
  return folder.empty() ? std::string() : pageFileIn(folder);
}

bool ChatLogPrototype::loadExamples() {
  const std::string page = buildPage();
  std::string error = "the page resources are missing";
  std::vector<std::string> folders;
  if (services.PrivateFolder) folders.push_back(services.PrivateFolder());
  if (services.FallbackFolder) folders.push_back(services.FallbackFolder());
  if (!page.empty()) {
    for (const std::string& folder : folders) {
      if (folder.empty() || !fw::MakePrivateFolder(folder, error)) continue;
      const std::string path = pageFileIn(folder);
      if (!fw::WritePrivateFile(path, page, error)) continue;
      fw::RemoveFilesOfEndedRuns(folder, "chatlog-", ".html");
      mPageFile = path;
      mPageURL = fw::FolderItem(path).URLPath();
      mDocEverLoaded = false;
      mViewer->LoadURL(mPageURL);
      armLoadWatchdog();
      return true;
    }
  }
  Globals::DebugLogCat(Globals::UI, "[HTMLLOG] the log file could not be written anywhere (" + error + ")", kError);
  // Said once, at the first failure: with no tab shown then, the user is not told later.
  if (!mNoticeShown) {
    mNoticeShown = true;
    if (TheRoom* r = services.ShownRoom ? services.ShownRoom() : nullptr) {
      r->logmsgNoHTMLMirror(
          "The chat log could not be written to disk, so the log window will stay empty. Antivirus or folder "
          "permissions are the usual reason. Details are in the debug log.",
          kError);
    }
  }
  return false;
}
