#pragma once
// Live user counts on the Bookmarks menu: the maker's server directory is fetched, kept
// parsed (the server directory window shares it), and each bookmark entry's caption becomes
// the server's directory name, a TAB and its count ("Lobby\t12 Users"); a bookmark whose
// server is not listed gets a TAB and an em dash once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/HTTP11Socket.h"
#include "platform/data/JSONItem.h"

namespace fw {
class MenuItem;
}

// The one socket of the bookmarks' directory fetch, reused by every refresh.
class updateBookmarkStatus : public HTTP11Socket {
public:
  // Asks for the directory again; a request of this socket still in flight is dropped.
  void execute();

protected:
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;
};

namespace Bookmarks {

// The last directory answer, parsed; none until one arrives.
extern std::optional<fw::JSONItem> liveDirectoryDic;
extern std::shared_ptr<updateBookmarkStatus> bmStatusUpdater;

// "http://.../" + "webservice/directory/get/": the address both this fetch and the server
// directory window ask.
std::string DirectoryURL();

// What the module needs of the menus: the Bookmarks menu, and whether Auto-update
// Bookmarks carries its check mark. The application installs both.
extern std::function<std::shared_ptr<fw::MenuItem>()> BookmarksMenu;
extern std::function<bool()> AutoUpdateOn;

struct StatusSummary {
  int64_t entries { 0 };  // keys of the match table (addresses and hosts)
  int64_t hits { 0 };
  int64_t misses { 0 };
};
// Applies the held directory to the entries after the menu's five fixed items.
StatusSummary updateStatus(fw::MenuItem& menu);
// updateStatus on the installed Bookmarks menu, if there is one.
void updateStatus();

// Starts one directory fetch while Auto-update Bookmarks is checked.
void RefreshBookmarkStatus();
// The fetch once, whatever the check mark says (the editor's close checks it itself).
void ExecuteStatusUpdater();
// Auto-update switched off: a request in flight is dropped; captions stay.
void CloseBookmarkStatusUpdater();

}  // namespace Bookmarks
