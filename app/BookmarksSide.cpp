/*
 * Builds the bookmark entries of the menu from the bookmarks file, gives them server icons and
 * opens a connection when one is chosen. Bookmarksload clears the old entries, parses the file and
 * stores each address as the item's tag. That tag is read back later, by RefreshBookmarkIcon to
 * find the entries of a server and by the menu handler to build the address to connect to.
 * Favicons are cached under a key of host and port, which must be formed alike when written and
 * when looked up. InstallBookmarks ties all this to the start-up, menu, media and directory hooks.
 */
#include "app/BookmarksSide.h"

#include <any>
#include <fstream>
#include <optional>
#include <iterator>
#include <sstream>

#include <typeinfo>

#include "app/ForwardingAppMenuServices.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "mainwindow/MainWindowServices.h"
#include "graphics/MyPicture.h"
#include "mainwindow/menus/MenuState.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomMediaHooks.h"
#include "core/StringUtils.h"
#include "platform/base/String.h"
#include "platform/files/AtomicSave.h"
#include "services/bookmarks/BookmarksFile.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"
#include "platform/loop/Loop.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "services/bookmarks/editbookmark.h"
#include "services/directory/LiveDirectory.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/WindowMenuBars.h"
#include "services/whatsnew/WhatsNewService.h"

namespace {
// Items 0 to 4 of the menu are permanent. Loading removes everything from index 5 on, and the icon
// refresh starts there, so a change in the number of permanent items must be matched here.
constexpr int64_t kFixedItems = 5;
// Shared by the created items and the handler registered in InstallBookmarks; a chosen entry finds
// its handler through this name.
constexpr const char* kEntryName = "MenuBookMark";

struct BookmarksService : StartupServices::Bookmarks {
  void Load() override { BookmarksSide::Bookmarksload(); }
  void CheckWhatsNewOnLaunch() override { WhatsNewService::CheckOnLaunch(); }
};

// The 16 x 16 menu picture of a favicon file; none when it holds no picture.
std::shared_ptr<fw::Picture> iconOf(const fw::FolderItem& file) {
  // Any failure to load or scale counts as having no picture, so a damaged favicon can't stop the
  // caller, which then keeps the icon it has.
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
  // "Host.org:9990/12" gives "host.org" and 9990; "host.org:abc" makes stoll throw and ends with
  // 9998. A tag like "/12" still returns true but with an empty host, so callers have to check the
  // host too.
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
  // The pointer form of any_cast yields null instead of throwing, so an item with no tag, or one
  // that isn't a string, reads as an empty tag.
  const std::string* tag = std::any_cast<std::string>(&item.Tag());
  return tag ? *tag : std::string();
}

std::string typeNameOf(const std::exception& e) {
  if (auto* r = dynamic_cast<const fw::RuntimeException*>(&e)) return r->TypeName();
  return typeid(e).name();
}
int64_t errorNumberOf(const std::exception& e) {
  auto* r = dynamic_cast<const fw::RuntimeException*>(&e);
  return r ? r->ErrorNumber() : 0;
}
// " (errno=N Type msg='...')", as the line and outer guards log a failure.
std::string failureTail(const std::exception& e) {
  return " (errno=" + std::to_string(errorNumberOf(e)) + " " + typeNameOf(e) + " msg='" + e.what() + "')";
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
  // An empty item is returned when there is no user data folder or the icon folder can't be
  // created; callers test for it and go on without the cache.
  if (!data) return {};
  fw::FolderItem folder = data.Child("BookmarkIcons");
  if (!folder) return {};
  if (!folder.Exists() && !folder.CreateFolder()) return {};
  return folder;
}

std::string BookmarkIconKey(const std::string& host, int64_t port) {
  if (host.empty()) return {};
  // "Host.org" with port 0 gives "host.org_9998.ico". The lower case and the default port match
  // entryServer, so a favicon saved for a server is found again from a bookmark's tag.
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
  // The copy replaces the old file in one rename: a failed one keeps the favicon there was,
  // and the refresh below works with whatever file is in place.
  try {
    std::ifstream in(source.NativePath(), std::ios::binary);
    if (in) {
      std::ostringstream bytes;
      bytes << in.rdbuf();
      // A read that broke off is not saved, since its partial bytes would replace a whole favicon.
      if (!in.bad()) fw::SaveAtomically(target, bytes.str());
    }
  } catch (...) {
  }
  RefreshBookmarkIcon(target, host, port);
}

void RefreshBookmarkIcon(const fw::FolderItem& iconFile, const std::string& host, int64_t port) {
  auto menu = MenuState::Item("UntitledMenu9");
  if (!iconFile || !iconFile.Exists() || !menu || host.empty()) return;
  if (port <= 0) port = 9998;
  const std::string wanted = fw::String::Lowercase(host);
  // Loaded once ahead of the loop and shared by all matching entries; without a usable picture the
  // entries keep their icons.
  auto icon = iconOf(iconFile);
  if (!icon) return;
  // The loop runs to the end without stopping at a match, because several bookmarks may name rooms
  // on the same server.
  for (int64_t i = kFixedItems; i < menu->Count(); ++i) {
    auto item = menu->ItemAt(i);
    std::string entryHost;
    int64_t entryPort = 0;
    if (item && entryServer(tagText(*item), entryHost, entryPort) && entryHost == wanted && entryPort == port)
      item->SetIcon(icon);
  }
}

// The entry's icon: the server's cached favicon, the one stored with its room pictures,
// else the shared bookmark picture (or "bookmark.png" when that was never loaded).
std::shared_ptr<fw::Picture> EntryIcon(const std::string& caption, const std::string& tag,
                                       std::optional<fw::FolderItem>& icons) {
  std::shared_ptr<fw::Picture> icon = Globals::bookmark;
  bool favicon = false;
  try {
    const std::string media = StringUtils::filterMediaName(caption);
    std::string host;
    int64_t port = 0;
    // The result can be ignored: an empty tag leaves the host empty, and the cache lookup below is
    // then skipped.
    entryServer(tag, host, port);
    fw::FolderItem candidate;
    if (!host.empty()) {
      // The caller's optional is filled on first need and reused for later entries. A failed
      // lookup is stored as well, as an empty item, so it isn't repeated for every bookmark of the
      // load.
      if (!icons) icons = BookmarkIconsFolder();
      const std::string key = BookmarkIconKey(host, port);
      if (*icons && !key.empty()) {
        fw::FolderItem cached = icons->Child(key);
        if (cached && cached.Exists()) candidate = cached;
      }
    }
    const fw::FolderItem& data = Globals::App.UserSupport;
    // The cached favicon wins; the copy among the room pictures, filed under the filtered caption,
    // is tried only without one.
    if (!candidate && data && !media.empty()) {
      fw::FolderItem room = data.Child("Media").Child(media).Child("Pictures").Child("favicon.ico");
      if (room && room.Exists()) candidate = room;
    }
    if (candidate) {
      if (auto small = iconOf(candidate)) {
        icon = small;
        favicon = true;
      } else {
        icon = Globals::bookmark;
      }
    }
    const fw::FolderItem& resources = Globals::App.ResourceFiles;
    // Needed only when the shared picture was null and no favicon loaded.
    if (!favicon && !icon && resources) {
      fw::FolderItem png = resources.Child("bookmark.png");
      if (png && png.Exists()) {
        try {
          if (auto picture = MediaFolders::LoadMyPictureSmart(png)) icon = picture->RBPicture();
        } catch (...) {
        }
      }
    }
  } catch (const std::exception& e) {
    // A failure costs at most the favicon: it is logged, and the icon held at that moment is still
    // returned.
    Globals::AppendCrashLog("BOOKMARKS", "favicon skipped '" + caption + "' (" + typeNameOf(e) + " msg='" + e.what() + "')");
  } catch (...) {
    Globals::AppendCrashLog("BOOKMARKS", "favicon skipped '" + caption + "'");
  }
  return icon;
}

void Bookmarksload() {
  auto menu = MenuState::Item("UntitledMenu9");
  if (!menu) return;
  while (menu->Count() > kFixedItems) menu->Remove(menu->Count() - 1);
  // The old entries are already gone here, so a missing or unreadable file leaves the menu with
  // its permanent items alone.
  const fw::FolderItem file = BookmarksFile::File();
  if (!file || !file.Exists()) return;
  std::string bytes;
  try {
    if (file.IsFolder()) throw fw::IOException(file.NativePath() + " is a folder");
    std::ifstream in(file.NativePath(), std::ios::binary);
    if (!in) throw fw::IOException("cannot open " + file.NativePath());
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw fw::IOException("cannot read " + file.NativePath());
  } catch (const std::exception& e) {
    Globals::AppendCrashLog("BOOKMARKS", "Bookmarksload outer caught" + failureTail(e));
    return;
  }
  std::optional<fw::FolderItem> icons;  // the favicon cache, looked up at the first bookmark
  for (const BookmarksFile::Line& line : BookmarksFile::Parse(bytes)) {
    // Each line has its own try, so one that fails is logged and the lines after it still get
    // their entries.
    try {
      switch (line.kind) {
        case BookmarksFile::Kind::Empty: break;
        case BookmarksFile::Kind::Separator: menu->Append(fw::MenuItem::Create("sep", "-")); break;
        case BookmarksFile::Kind::Caption:
          menu->Append(fw::MenuItem::Create(kEntryName, fw::MenuItem::LiteralCaption(line.text)));
          break;
        case BookmarksFile::Kind::Bookmark: {
          // A line without a TAB is captioned by the whole line; its "&" is shown as typed.
          const std::string& caption = line.name;
          auto item = fw::MenuItem::Create(kEntryName, fw::MenuItem::LiteralCaption(caption));
          item->SetTag(line.address);
          // Every bookmark carries this same call, so it may come many times in a row; the time
          // limit in BookmarksMenuWillShow lets just the first one through.
          item->EnableMenu = [](fw::MenuItem&) { BookmarksSide::BookmarksMenuWillShow(); };
          if (auto icon = EntryIcon(caption, line.address, icons)) item->SetIcon(icon);
          menu->Append(item);
          break;
        }
      }
    } catch (const std::exception& e) {
      Globals::AppendCrashLog("BOOKMARKS", "Bookmarksload line skipped" + failureTail(e));
    }
  }
}

}  // namespace BookmarksSide

namespace BookmarksSide {
std::function<int64_t()> TickClock = [] { return fw::Ticks(); };
int64_t lastCheckTicks = 0;

void BookmarksMenuWillShow() {
  if (!MenuState::Checked("StringsbookmarksAutoUpdateBookmarks")) return;
  const int64_t now = TickClock();
  // At least 36001 ticks must lie between two checks: after one at 50000, a call at 86000 is
  // refused and one at 86001 goes through.
  if (lastCheckTicks + 36000 >= now) return;
  // Stored before the refresh starts, so a further call during it is already held back.
  lastCheckTicks = now;
  Bookmarks::RefreshBookmarkStatus();
}
}  // namespace BookmarksSide

namespace {
struct BookmarkMenus : ForwardingAppMenuServices {
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  void ShowBookmarkEditor() override { editbookmark::Instance(); }
  void RefreshBookmarkStatus() override { Bookmarks::RefreshBookmarkStatus(); }
  void CloseBookmarkStatusUpdater() override { Bookmarks::CloseBookmarkStatusUpdater(); }
  void ShowWhatsNew() override { WhatsNewService::ShowFromMenu(); }
  bool LiveDirectoryOpen() override { return LiveDirectory::IfOpen() != nullptr; }
  void ShowLiveDirectory() override { LiveDirectory::Instance(); }
  void CloseLiveDirectories() override {
    if (auto d = LiveDirectory::IfOpen()) d->Close();
  }
};
}  // namespace

void InstallBookmarks() {
  StartupServices::Install(std::shared_ptr<StartupServices::Bookmarks>(std::make_shared<BookmarksService>()));
  MainWindowServices::Current().BookmarksLoad = [] { BookmarksSide::Bookmarksload(); };
  RoomMediaHooks::Current().CacheBookmarkFavicon = BookmarksSide::CacheBookmarkFavicon;
  Bookmarks::BookmarksMenu = [] { return MenuState::Item("UntitledMenu9"); };
  Bookmarks::AutoUpdateOn = [] { return MenuState::Checked("StringsbookmarksAutoUpdateBookmarks"); };
  editbookmark::SetEditItemChecked = [](bool on) { MenuState::SetChecked("BookmarksEditBookmarks", on); };
  editbookmark::RebuildMenu = [] { BookmarksSide::Bookmarksload(); };
  WhatsNewService::Install();
  LiveDirectory::DirectoryMenuBar = WindowMenuBars::DirectoryMenu;
  LiveDirectory::SetMainItemChecked = [](bool on) { MenuState::SetChecked("HelpKeldarDirectory", on); };
  LiveDirectory::ShowMainWindow = [] {
    if (auto m = MainIfOpen()) m->Show();
  };
  // The services are fetched when a link is opened, not now, so the call reaches whatever is
  // installed by then, including the BookmarkMenus put in place just below.
  LiveDirectory::OpenInBrowser = [](const std::string& url) { AppMenuServices::Get().OpenURL(url); };
  AppMenuServices::Install(std::make_shared<BookmarkMenus>(AppMenuServices::Slot()));
  fw::App().AddMenuHandler(kEntryName, [](fw::MenuItem& item) {
    const std::string address = BookmarksSide::AddressOf(tagText(item));
    // Caption lines share this handler but carry no tag, so their address comes out empty and
    // choosing one opens no connection.
    if (!address.empty()) Globals::newconnection(false, true, address, "");
    return false;  // as chosen: the choice is not claimed
  });
}
