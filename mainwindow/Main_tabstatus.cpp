// The status icon and unread count of each connection tab, and whether an address is the
// media server of an open tab.
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "room/TheRoom.h"

void Main::ChangeTabStatus(TheRoom& room, int64_t code) {
  int64_t i = -1;
  for (size_t k = 0; k < roomarray.size(); ++k)
    if (roomarray[k].get() == &room) {
      i = int64_t(k);
      break;
    }
  if (i < 0) return;
  auto strip = CustomTabPanelTabs1();
  if (!strip || i >= strip->tabCount()) return;
  CustomTab& tab = strip->tabs[size_t(i)];
  // Every chat line and whisper on a background tab counts, even when the icon stays.
  if (Pref::showTabUnread && (code == 2 || code == 6) && currentroom.get() != &room) ++tab.pendingCount;
  if (code == tab.wtfstatus || (code == 2 && tab.wtfstatus == 6)) return;
  switch (code) {
    case 1: strip->icon(i, room.servericon ? room.servericon : strip->tab_active); break;
    case 2: strip->icon(i, strip->tab_chat); break;
    case 3: strip->icon(i, strip->tab_killed); break;
    case 4: strip->icon(i, strip->tab_offline); break;
    case 5: strip->icon(i, strip->tab_page); break;
    case 6: strip->icon(i, strip->tab_whisper); break;
    case -1:
      if (room.servericon) strip->icon(i, room.servericon);
      break;
    default: break;
  }
  tab.wtfstatus = code;
}

void Main::ForceRefreshTabIcon(const std::shared_ptr<TheRoom>& room) {
  if (!room || !room->servericon) return;
  for (size_t k = 0; k < roomarray.size(); ++k) {
    if (roomarray[k] != room) continue;
    if (auto strip = CustomTabPanelTabs1()) {
      strip->icon(int64_t(k), room->servericon);
      strip->Invalidate(true);
    }
    return;
  }
}

bool Main::isKeldarHTTP(const std::string& address) const {
  for (const auto& room : roomarray) {
    // An empty media address would be found in every address: it matches none.
    if (!room || room->serverhttp.empty()) continue;
    if (address.find(room->serverhttp) != std::string::npos) return true;
  }
  return false;
}
