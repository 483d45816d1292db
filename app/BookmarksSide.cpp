#include "app/BookmarksSide.h"

#include <any>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "mainwindow/MainWindowServices.h"
#include "graphics/MyPicture.h"
#include "mainwindow/menus/MenuState.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomMediaHooks.h"
#include "platform/base/String.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"

namespace {
constexpr int64_t kFixedItems = 5;
constexpr const char* kEntryName = "MenuBookMark";

struct BookmarksService : StartupServices::Bookmarks {
  void Load() override { BookmarksSide::Bookmarksload(); }
};

// The 16 x 16 menu picture of a favicon file; none when it holds no picture.
std::shared_ptr<fw::Picture> iconOf(const fw::FolderItem& file) {
  try {
    auto picture = MediaFolders::LoadMyPictureSmart(file);
    if (!picture || picture->Width < 1) return nullptr;
    auto small = picture->Resize(16, 16, 7, false);
    return small ? small->RBPicture() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

// The server an entry's tag names, host in lower case, port 9998 when it gives none.
bool entryServer(const std::string& tag, std::string& host, int64_t& port) {
  if (tag.empty()) return false;
  const std::string hostPort = tag.substr(0, tag.find('/'));
  const size_t colon = hostPort.find(':');
  host = fw::String::Lowercase(hostPort.substr(0, colon));
  port = 0;
  if (colon != std::string::npos) {
    try {
      port = std::stoll(hostPort.substr(colon + 1));
    } catch (...) {
      port = 0;
    }
  }
  if (port <= 0) port = 9998;
  return true;
}

std::string tagText(const fw::MenuItem& item) {
  const std::string* tag = std::any_cast<std::string>(&item.Tag());
  return tag ? *tag : std::string();
}

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
}  // namespace

namespace BookmarksSide {

std::string AddressOf(const std::string& tag) {
  std::string rest = trimmed(tag);
  const size_t end = rest.find_first_of("/?#");
  const std::string hostPort = rest.substr(0, end);
  const std::string path = end == std::string::npos ? std::string() : rest.substr(end);
  std::string host = hostPort;
  int64_t port = 0;
  const size_t colon = hostPort.rfind(':');
  if (colon != std::string::npos) {
    host = hostPort.substr(0, colon);
    try {
      port = std::stoll(hostPort.substr(colon + 1));
    } catch (...) {
      port = 0;
    }
  }
  if (host.empty()) return {};
  if (port <= 0 || port > 65535) port = 9998;
  return "keldar://" + host + ":" + std::to_string(port) + path;
}

fw::FolderItem BookmarkIconsFolder() {
  const fw::FolderItem& data = Globals::App.UserSupport;
  if (!data) return {};
  fw::FolderItem folder = data.Child("BookmarkIcons");
  if (!folder) return {};
  if (!folder.Exists() && !folder.CreateFolder()) return {};
  return folder;
}

std::string BookmarkIconKey(const std::string& host, int64_t port) {
  if (host.empty()) return {};
  return fw::String::Lowercase(host) + "_" + std::to_string(port > 0 ? port : 9998) + ".ico";
}

void CacheBookmarkFavicon(const fw::FolderItem& source, const std::string& host, int64_t port) {
  if (!source || !source.Exists() || host.empty()) return;
  fw::FolderItem folder = BookmarkIconsFolder();
  if (!folder) return;
  const std::string key = BookmarkIconKey(host, port);
  if (key.empty()) return;
  fw::FolderItem target = folder.Child(key);
  if (!target) return;
  // A failed copy still refreshes from whatever file is in place.
  fw::FolderItem(source.NativePath()).CopyTo(target);
  RefreshBookmarkIcon(target, host, port);
}

void RefreshBookmarkIcon(const fw::FolderItem& iconFile, const std::string& host, int64_t port) {
  auto menu = MenuState::Item("UntitledMenu9");
  if (!iconFile || !iconFile.Exists() || !menu || host.empty()) return;
  if (port <= 0) port = 9998;
  const std::string wanted = fw::String::Lowercase(host);
  auto icon = iconOf(iconFile);
  if (!icon) return;
  for (int64_t i = kFixedItems; i < menu->Count(); ++i) {
    auto item = menu->ItemAt(i);
    std::string entryHost;
    int64_t entryPort = 0;
    if (item && entryServer(tagText(*item), entryHost, entryPort) && entryHost == wanted && entryPort == port)
      item->SetIcon(icon);
  }
}

void Bookmarksload() {
  auto menu = MenuState::Item("UntitledMenu9");
  if (!menu) return;
  while (menu->Count() > kFixedItems) menu->Remove(menu->Count() - 1);
  const fw::FolderItem& folder = Globals::App.UserSupport;
  const fw::FolderItem file = folder ? folder.Child("Keldar Bookmarks") : fw::FolderItem();
  if (!file || !file.Exists()) return;
  std::ifstream in(file.NativePath(), std::ios::binary);
  if (!in) {
    Globals::AppendCrashLog("BOOKMARKS", "Bookmarksload cannot read " + file.NativePath());
    return;
  }
  std::stringstream all;
  all << in.rdbuf();
  std::string text = fw::String::ReplaceAll(fw::String::ReplaceAll(all.str(), "\r\n", "\n"), "\r", "\n");
  std::optional<fw::FolderItem> icons;  // the favicon cache, looked up at the first entry
  for (const std::string& line : fw::String::Split(text, "\n")) {
    const size_t scheme = line.find("keldar://");
    if (scheme != std::string::npos) {
      const std::string tag = line.substr(scheme + 9);
      const std::string caption = line.substr(0, line.find('\t'));
      auto item = fw::MenuItem::Create(kEntryName, caption.empty() ? tag : caption);
      item->SetTag(tag);
      // The server's cached favicon, when one was stored.
      std::string host;
      int64_t port = 0;
      if (entryServer(tag, host, port)) {
        if (!icons) icons = BookmarkIconsFolder();
        if (*icons) {
          fw::FolderItem cached = icons->Child(BookmarkIconKey(host, port));
          if (cached && cached.Exists()) item->SetIcon(iconOf(cached));
        }
      }
      menu->Append(item);
    } else if (!line.empty() && line[0] == '-') {
      menu->Append(fw::MenuItem::Create("sep", "-"));
    }
  }
}

}  // namespace BookmarksSide

void InstallBookmarks() {
  StartupServices::Install(std::shared_ptr<StartupServices::Bookmarks>(std::make_shared<BookmarksService>()));
  MainWindowServices::Current().BookmarksLoad = [] { BookmarksSide::Bookmarksload(); };
  RoomMediaHooks::Current().CacheBookmarkFavicon = BookmarksSide::CacheBookmarkFavicon;
  fw::App().AddMenuHandler(kEntryName, [](fw::MenuItem& item) {
    const std::string address = BookmarksSide::AddressOf(tagText(item));
    if (!address.empty()) Globals::newconnection(false, true, address, "");
    return false;  // as chosen: the choice is not claimed
  });
}
