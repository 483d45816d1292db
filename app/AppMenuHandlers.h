#pragma once
// The application's menu handlers: one table of item names and handlers, entered once in
// early start-up, and the operations behind them (room history moves, view toggles, the
// sound volume steps, the Operator menu, the media purge).
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/files/FolderItem.h"

class App;
namespace fw { class MenuItem; }

namespace AppMenus {

struct Row {
  const char* name;
  bool (*run)(class App& app, fw::MenuItem& item);
};
// The table in registration order (72 rows).
std::span<const Row> Rows();

// The web pages the Help menu opens: settings, under the maker's domain by default.
// The maker's site holds the documentation (its "wiki/") and the release notes.
inline std::string siteURL = "https://www.keldarchat.example/";
inline std::string supportURL = "https://www.keldarchat.example/support/";
inline std::string hostingURL = "https://hosting.keldarchat.example/";

// One step back or forward in the shown tab's rooms; true when the position moved.
bool backaroom();
bool forwardaroom();
void toggledoors();
void togglenames();
bool toggleuserlist();
bool toggleroomlist();
// The shown room back to 100 %: no pending or manual zoom, the screen fit forgotten, its
// buffers and embeds at the new scale, the window laid out, repainted and retitled.
void zoomReset();
// The chat log of the chosen kind shown or hidden, as Window > Chat Log does.
void ShowChatLog(bool shown);
int64_t getSoundVolume();
void setSoundVolume(int64_t step);
// Builds and inserts the Operator menu before Help when the bar has none.
void opmenuopen(class App& app);

// Empties the media cache under `media` (the server folders' "Pictures" and "Sounds"),
// reporting each file; folders named "Pictures" or "Sounds" at the top and plain files
// stay. A symbolic link is deleted itself and never followed. The number of files counted.
int64_t PurgeMediaFolder(const fw::FolderItem& media);

}  // namespace AppMenus

// Enters the table into the application's menu handlers (and gives the application the
// shared main menu bar when it has none yet), installs the Operator menu hooks the main
// window calls.
void RegisterAppMenuHandlers(class App& app);
