// The server's favicon: a 16 x 16 icon on the tab and in the bookmarks, fetched from the
// server's HTTP media address and refreshed when a cached copy exists.
#include <algorithm>

#include "graphics/MyPicture.h"
#include "net/HTTPFileManager.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomMediaHooks.h"
#include "room/session/SessionHooks.h"

void TheRoom::LoadFavIcon(const fw::FolderItem& file) {
  auto picture = MediaFolders::LoadMyPictureSmart(file);
  if (!picture) return;
  auto icon = picture->Resize(16, 16, 7, false);
  if (!icon || !icon->RBPicture()) return;
  servericon = icon->RBPicture();
  SessionHooks::Get<SessionHooks::Tabs>().ChangeTabStatus(*this, -1);
  auto& hooks = RoomMediaHooks::Current();
  if (hooks.ForceRefreshTabIcon) hooks.ForceRefreshTabIcon(*this);
  if (hooks.CacheBookmarkFavicon) hooks.CacheBookmarkFavicon(file, Kaddy, Kport);
}

void TheRoom::RequestFavIconRefresh() {
  fw::FolderItem folder = MediaFolders::Sub(MediaFolders::Sub(MediaFolders::Root(false), serverMedia, false),
                                            "Pictures", false);
  if (!folder) return;
  fw::FolderItem cached = folder.Child("favicon.ico");
  if (!cached || !cached.Exists() || cached.Length() == 0) return;
  fw::FolderItem fresh = folder.Child("favicon.refresh.ico");
  if (!fresh) return;
  if (fresh.Exists()) fresh.Delete();
  DownloadKeldarFile(fresh, false, serverhttp + "favicon.ico");
}

void TheRoom::MediaAddressArrived(const std::string& address) {
  const bool first = serverhttp.empty();
  serverhttp = address;
  // The favicon is asked for once per media address on a connection, and of a few
  // addresses only: a server repeating its address would else be asked again each time.
  if (first) faviconAskedFor.clear();
  const bool asked = std::find(faviconAskedFor.begin(), faviconAskedFor.end(), address) != faviconAskedFor.end();
  if (!asked && faviconAskedFor.size() < kFaviconAddresses) {
    faviconAskedFor.push_back(address);
    if (!servericon) RequestPicture("favicon.ico", false, "");
    RequestFavIconRefresh();
  }
  if (first && !serverhttp.empty()) requestDefaultRoomScript("");
}

void TheRoom::requestDefaultRoomScript(const std::string& roomid) {
  if (!roomid.empty() && std::find(roomids.begin(), roomids.end(), roomid) == roomids.end()) return;
  auto& hooks = RoomMediaHooks::Current();
  if (!defaultScriptLoader && hooks.MakeDefaultScriptLoader) defaultScriptLoader = hooks.MakeDefaultScriptLoader(*this);
  if (!defaultScriptLoader) return;
  const std::string url = serverhttp + "defaultscript" + roomid + ".php";
  // The answer is tagged only when the request goes out: a page already waiting keeps
  // its own tag, so later answers never pair with the wrong visit.
  if (defaultScriptLoader->LookupUrl(url)) return;
  if (hooks.QueueDefaultScript)
    hooks.QueueDefaultScript(*this, *defaultScriptLoader, -999999999, roomid.empty() ? -1 : roomVisit);
  defaultScriptLoader->DownloadPage(url, false);
}
