/*
 * Shows the user counts of a server directory in the captions of the bookmarks menu.
 * RefreshBookmarkStatus starts a fetch if automatic updating is on; the page handler stores the
 * parsed answer in liveDirectoryDic and runs updateStatus, which builds a table of addresses and
 * matches each bookmark's tag against it. The directory is kept between calls, so the captions can
 * be redone without a new fetch.
 */
#include "services/bookmarks/BookmarkStatus.h"

#include <any>
#include <unordered_map>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "net/TransferHooks.h"
#include "platform/base/String.h"
#include "platform/gui/MenuItem.h"

namespace Bookmarks {

std::optional<fw::JSONItem> liveDirectoryDic;
std::shared_ptr<updateBookmarkStatus> bmStatusUpdater;
std::function<std::shared_ptr<fw::MenuItem>()> BookmarksMenu;
std::function<bool()> AutoUpdateOn;

namespace {
// Items 0 to 4 of the menu are never touched; bookmarks start at index 5.
constexpr int64_t kFixedItems = 5;
const fw::Color kGreen = fw::Color::RGB(0, 0xFF, 0);

// Straight to the debug console while the main window's debug switch is on; not the ring.
void consoleLine(const std::string& text) {
  if (Globals::MainDebugEnabled && Globals::MainDebugEnabled() && Globals::DebugConsoleLogCat)
    Globals::DebugConsoleLogCat(Globals::UI, text, kGreen);
}

// Changes ASCII letters only. Table keys and bookmark keys both go through it, so they compare
// equal whatever their letter case.
std::string ascii_lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string tagText(const fw::MenuItem& item) {
  // The pointer form of any_cast gives null for a tag of another type instead of throwing, so such
  // an item counts as having no address.
  const std::string* tag = std::any_cast<std::string>(&item.Tag());
  return tag ? *tag : std::string();
}

struct Entry {
  std::string name, population;
};

// A missing or nil field gives the fallback. An object throws, which ends the reading of the
// directory in updateStatus; servers entered before it stay in the table.
std::string textOf(const fw::JSONItem& server, const char* key, const char* fallback) {
  if (!server.HasName(key)) return fallback;
  const fw::Variant v = server.Value(key);
  if (v.IsNil()) return fallback;
  if (v.GetType() == fw::Variant::Type::Object) throw fw::TypeMismatchException(std::string("\"") + key + "\" is no text");
  return v.StringValue();
}
}  // namespace

std::string DirectoryURL() { return TransferHooks::webServiceBase + "webservice/directory/get/"; }

StatusSummary updateStatus(fw::MenuItem& menu) {
  StatusSummary summary;
  std::unordered_map<std::string, Entry> table;
  if (liveDirectoryDic) {
    try {
      const fw::JSONItem& dic = *liveDirectoryDic;
      if (dic.HasName("directory")) {
        const fw::JSONItem servers = dic.Child("directory");
        if (!servers.IsArray()) throw fw::TypeMismatchException("\"directory\" is no list");
        for (int64_t i = 0; i < servers.Count(); ++i) {
          if (servers.TypeAt(i) == fw::JSONItem::Type::Null) continue;
          const fw::JSONItem server = servers.ChildAt(i);
          if (server.IsArray()) throw fw::TypeMismatchException("a server is no object");
          std::string address = textOf(server, "address", "");
          // Only the lower-case scheme is removed, as the directory writes it.
          if (const size_t at = address.find("keldar://"); at != std::string::npos) address.erase(at, 9);
          address = fw::String::Trim(address);
          if (address.find(':') == std::string::npos) address += ":9998";
          Entry e { textOf(server, "name", ""), textOf(server, "population", "0") };
          table[ascii_lower(address)] = e;
          const std::string host = ascii_lower(address.substr(0, address.find(':')));
          // The bare host is a second key for the same server. emplace keeps the first server
          // listed for a host, whereas a repeated full address above takes the last one.
          if (!host.empty()) table.emplace(host, e);
        }
      }
    } catch (const std::exception& e) {
      Globals::DebugLogCat(Globals::UI, std::string("[DIR] the directory did not come out right for the bookmarks: ") + e.what(),
                           fw::Color::RGB(0xCC, 0, 0));
    }
  }
  // Counts keys, not servers: a single server "Hub" adds "hub:9998" and "hub", so it counts as 2.
  summary.entries = int64_t(table.size());
  for (int64_t i = menu.Count() - 1; i >= kFixedItems; --i) {
    auto item = menu.ItemAt(i);
    if (!item) continue;
    std::string key = fw::String::Trim(tagText(*item));
    if (key.empty()) continue;
    // Drops everything from the first slash, so "Hub:7000/room" is looked up as "hub:7000".
    key = key.substr(0, key.find('/'));
    if (key.find(':') == std::string::npos) key += ":9998";
    key = ascii_lower(key);
    auto hit = table.find(key);
    // A bookmark whose port is not listed falls back to the first server entered for its host.
    if (hit == table.end()) {
      const std::string host = key.substr(0, key.find(':'));
      if (!host.empty()) hit = table.find(host);
    }
    const std::string caption = item->Caption();
    if (hit != table.end()) {
      std::string name = fw::MenuItem::LiteralCaption(hit->second.name);
      // A server without a name leaves the bookmark its own; cutting at the tab removes the count
      // written by an earlier pass, so counts do not pile up.
      if (name.empty()) name = caption.substr(0, caption.find('\t'));
      item->SetCaption(name + "\t" + hit->second.population + " " + Strings::users());
      ++summary.hits;
    } else {
      // The dash is added only where no tab exists yet, so a bookmark that drops out of the
      // directory keeps its last shown count.
      if (caption.find('\t') == std::string::npos) item->SetCaption(caption + "\t\u2014");
      ++summary.misses;
    }
  }
  consoleLine("updateStatus: cache=" + std::to_string(summary.entries) + " entries, bookmarks=" +
              std::to_string(summary.hits + summary.misses) + " (" + std::to_string(summary.hits) + " hit / " +
              std::to_string(summary.misses) + " miss)");
  return summary;
}

void updateStatus() {
  auto menu = BookmarksMenu ? BookmarksMenu() : nullptr;
  if (menu) updateStatus(*menu);
}

void ExecuteStatusUpdater() {
  // Made on first use and then reused for later fetches.
  if (!bmStatusUpdater) bmStatusUpdater = std::make_shared<updateBookmarkStatus>();
  bmStatusUpdater->execute();
}

void RefreshBookmarkStatus() {
  if (!AutoUpdateOn || !AutoUpdateOn()) return;
  ExecuteStatusUpdater();
  consoleLine("RefreshBookmarkStatus: directory fetch dispatched");
}

void CloseBookmarkStatusUpdater() {
  if (bmStatusUpdater) bmStatusUpdater->Close();
}

}  // namespace Bookmarks

void updateBookmarkStatus::execute() {
  SetRequestHeader("User-Agent", Globals::UserAgent());
  Get(Bookmarks::DirectoryURL());
}

void updateBookmarkStatus::Event_PageReceived(const std::string&, int64_t, const HTTPHeaders&, const std::string& content) {
  // The first character must be the brace itself; even a leading space makes the answer ignored.
  if (content.empty() || content[0] != '{') return;
  try {
    // Parse runs before the assignment, so if it throws, the earlier directory is still in place.
    Bookmarks::liveDirectoryDic = fw::JSONItem::Parse(content);
    Bookmarks::updateStatus();
  } catch (...) {
    // An answer that does not parse leaves the last directory and the captions.
  }
}
