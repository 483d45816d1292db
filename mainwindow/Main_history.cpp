// The History menu, key routing into the chat field, the user's own script and three
// small services around the shown tab.
#include <algorithm>
#include <any>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/CyborgFile.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/TextField.h"
#include "platform/web/HTMLViewer.h"
#include "room/TheRoom.h"
#include "room/dispatch/TheRoomDispatch.h"
#include "room/model/RoomViewState.h"

namespace {
std::string tagText(const fw::MenuItem& item) {
  const std::any& tag = item.Tag();
  if (auto* s = std::any_cast<std::string>(&tag)) return *s;
  return {};
}

TheRoom& shown(const std::shared_ptr<TheRoom>& room) {
  if (!room) throw fw::NilObjectException("no shown room");
  return *room;
}

}  // namespace

bool Main::ControlHeld() { return Globals::AsyncControlKey ? Globals::AsyncControlKey() : fw::Keyboard::AsyncControlKey(); }

// The first character's code point, 0 for an empty key.
int64_t Main::KeyCode(const std::string& key) {
  if (key.empty()) return 0;
  const unsigned char c = key[0];
  if (c < 0x80) return c;
  const std::string first = fw::String::Left(key, 1);
  int64_t code = 0;
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  code = c & (0x3F >> more);
  for (int i = 1; i <= more && i < int(first.size()); ++i) code = (code << 6) | (first[size_t(i)] & 0x3F);
  return code;
}

void Main::HistoryAdd(const std::string& caption, const std::string& tag) {
  auto menu = HistoryMenu();
  if (!menu) return;
  const int64_t n = menu->Count();
  std::vector<std::shared_ptr<fw::MenuItem>> kept;  // oldest first
  for (int64_t j = 0; j <= n - 4; ++j) {
    auto entry = HistoryItem(j);
    if (!entry) continue;
    if (fw::String::Equals(tagText(*entry), tag)) menu->Remove(entry);
    else kept.push_back(entry);
  }
  // A server that moves the user on from room to room would grow the menu, and the walk
  // above, without end: it lists as many rooms as the tab's back and forward history keeps,
  // the oldest going first. The bar's own empty entry is no room and stays.
  int64_t rooms = std::count_if(kept.begin(), kept.end(), [](const auto& e) { return !tagText(*e).empty(); });
  for (auto it = kept.begin(); rooms >= TheRoomDispatch::kRoomHistoryLength && it != kept.end();) {
    if (tagText(**it).empty()) {
      ++it;
      continue;
    }
    menu->Remove(*it);
    it = kept.erase(it);
    --rooms;
  }
  int64_t next = 0;
  for (const auto& entry : kept) entry->SetArrayIndex(next++);
  auto item = fw::MenuItem::Create("HistoryItem", fw::MenuItem::LiteralCaption(caption));
  item->SetTag(tag);
  item->SetArrayIndex(next);
  item->SetAutoEnable(true);
  menu->Insert(4, item);
}

bool Main::KeyDown(const std::string& key, bool routeToChat) {
  if (TabTabs(key, true)) return true;
  TheRoom& room = shown(currentroom);
  auto& services = MainWindowServices::Current();
  if (services.MacroKeys && services.MacroKeys(room, KeyCode(key), false)) return true;
  if (services.FaceKeys && services.FaceKeys(room, false)) return routeToChat;
  if (routeToChat) return KeyDownChat(key);
  return false;
}

bool Main::KeyDownChat(const std::string& key) {
  if (ControlHeld() || fw::Keyboard::IsUntypedKey(key)) return false;
  const int64_t c = KeyCode(key);
  if (c <= 0 || c == 3 || c == 8 || c == 9 || c == 13 || c == 27 || (c >= 28 && c <= 31) || c == 127) return false;
  auto view = ChatEnvironment1();
  if (view) {
    for (int64_t i = 0; i < view->WebSlotCount(); ++i) {
      auto viewer = view->WebViewerIfMade(i);
      if (viewer && viewer->HasFocus()) {
        viewer->SetFocus();  // the page takes the key
        return false;
      }
    }
  }
  auto field = TextField2();
  if (!field) return false;
  field->SetFocus();
  const std::string text = field->Text();
  const int64_t length = fw::String::Len(text);
  field->SetText(text + key);
  field->SetSelection(length + fw::String::Len(key), 0);
  return true;
}

bool Main::parseCYBORG(const std::string& text) {
  std::string script = text;
  if (script.empty()) {
    auto read = CyborgFile::ReadUserScript(Globals::App.UserSupport);
    if (!read) return false;
    script = std::move(*read);
  }
  TheRoom& room = shown(currentroom);
  if (auto& parse = MainWindowServices::Current().ParseUserScript) CyborgZirn = parse(room, script);
  else CyborgZirn = script;  // kept as text until the script engine parses it
  return true;
}

TheRoom& Main::CurrentController() const { return shown(currentroom); }

bool Main::isAuthoring() const { return RoomViewState::Shared().authoring; }

void Main::DrawNthLine(bool tool, bool behind, fw::Color colour, int64_t size, const std::vector<int64_t>& points) {
  shown(currentroom).sendDraw(tool, behind, colour, size, points, Pref::penAlpha, Pref::fillAlpha, Pref::fillpaintcolor);
}
