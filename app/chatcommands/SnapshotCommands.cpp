// The diagnostic snapshot of this connection and the program, and the user data folder.
#include <algorithm>

#include "app/chatcommands/Handlers.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/gui/Screen.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"

namespace ChatCommands {

// Reports program state into the chat log and opens the user data folder. Snapshot prints one line
// per fact, reading the room, the prop table, the preferences and the main window if there is one,
// and it leaves out ids that are not set. OpenEmbeds supplies its embed count and skips null
// entries in the spot list. BagFolder works apart from the snapshot and needs no room state.
int64_t OpenEmbeds(const TheRoom& room) {
  return std::count_if(room.door.begin(), room.door.end(), [](const auto& d) { return d && d->webViewerActive; });
}

End Snapshot(Command& c) {
  const fw::Color navy = fw::Color::RGB(0, 0, 0x80);
  TheRoom& r = c.room;
  c.log("--- KeldarChat diagnostic snapshot ---", navy);
  c.log("Version: " + Globals::UserAgent());
  c.log("Platform: Linux");
  // The address is asked for only while connected. An empty answer from a connected room ends in
  // the same "not connected" line.
  const std::string address = r.IsConnected() ? r.RemoteAddress() : "";
  if (!address.empty()) c.log("Server: " + address);
  else c.log("Server: (not connected)", fw::Color::RGB(0xAA, 0, 0));
  if (r.ROOMINFOid > 0) c.log("Room ID: " + std::to_string(r.ROOMINFOid));
  if (r.currentUserId > 0) c.log("User ID: " + std::to_string(r.currentUserId));
  c.log("Active web embeds: " + std::to_string(OpenEmbeds(r)));
  c.log("Props in memory: " + std::to_string(PropM::prop.size()));
  c.log("Users in room: " + std::to_string(r.user.size()));
  if (Pref::lastSeenWhatsNew > 0) c.log("Last seen WhatsNew: build " + std::to_string(Pref::lastSeenWhatsNew));
  // This is null when no main window is open, and the console line then says False.
  const auto main = MainIfOpen();
  c.log(std::string("Debug console enabled: ") + (main && main->DebugEnabled ? "True" : "False"));
  c.log("--- end ---", navy);
  return End::Common;
}

End BagFolder(Command& c) {
  const fw::FolderItem folder = Globals::App.UserSupport;
  // The null test comes first, so Exists is not called on an empty folder item.
  if (!folder || !folder.Exists()) {
    c.log("User data folder not found.", kRed);
    return End::Common;
  }
  const std::string path = folder.NativePath();
  // A desktop without a file manager still gets told where the folder is.
  try {
    // An installed OpenFolder hook takes precedence; without one the folder goes out as a URL.
    if (auto& open = ChatBarServices::Current().OpenFolder) open(folder);
    else fw::ShowURL(folder.URLPath());
  } catch (const std::exception&) {
  }
  const fw::Color grey = fw::Color::RGB(0x60, 0x60, 0x60);
  c.log("Opened user data folder in file manager:", kGreen);
  c.log("  " + path, fw::Color::RGB(0, 0x66, 0xAA));
  c.log("  Default XDG location: ~/.local/share/KeldarChat/", grey);
  c.log("  PropBag.bundle/  -- prop bag", grey);
  c.log("  decorations/     -- nametag decorations", grey);
  return End::Common;
}

}  // namespace ChatCommands
