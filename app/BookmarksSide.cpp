#include "app/BookmarksSide.h"

#include <any>
#include <fstream>
#include <sstream>

#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/base/String.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"

namespace {
constexpr int64_t kFixedItems = 5;
constexpr const char* kEntryName = "MenuBookMark";

struct BookmarksService : StartupServices::Bookmarks {
  void Load() override { BookmarksSide::Bookmarksload(); }
};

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
  for (const std::string& line : fw::String::Split(text, "\n")) {
    const size_t scheme = line.find("keldar://");
    if (scheme != std::string::npos) {
      const std::string caption = line.substr(0, line.find('\t'));
      auto item = fw::MenuItem::Create(kEntryName, caption.empty() ? line.substr(scheme + 9) : caption);
      item->SetTag(line.substr(scheme + 9));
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
  fw::App().AddMenuHandler(kEntryName, [](fw::MenuItem& item) {
    const std::string* tag = std::any_cast<std::string>(&item.Tag());
    const std::string address = tag ? BookmarksSide::AddressOf(*tag) : std::string();
    if (!address.empty()) Globals::newconnection(false, true, address, "");
    return false;  // as chosen: the choice is not claimed
  });
}
