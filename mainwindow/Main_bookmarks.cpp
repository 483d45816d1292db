// Adding the shown server to the bookmarks file, unless the Bookmarks menu has it already.
#include <any>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <typeinfo>
#include <vector>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/base/String.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Screen.h"
#include "room/TheRoom.h"
#include "services/bookmarks/BookmarksFile.h"
#include "services/bookmarks/editbookmark.h"

namespace {
std::string tagText(const fw::MenuItem& item) {
  const std::any& tag = item.Tag();
  if (auto* s = std::any_cast<std::string>(&tag)) return *s;
  if (auto* n = std::any_cast<int64_t>(&tag)) return std::to_string(*n);
  return {};
}

// A name with a tab or a line break in it would add a bookmark line of the server's
// choosing: control characters are left out of the line.
std::string lineSafe(const std::string& name) {
  std::string out;
  for (unsigned char c : name)
    if (c >= 32 && c != 127) out += char(c);
  return out;
}

void rebuildMenu() {
  if (auto& load = MainWindowServices::Current().BookmarksLoad) load();
}

void report(TheRoom& room, const std::string& text, uint32_t colour) { room.logLine(text, colour); }
}  // namespace

void Main::addcurrentkeldartobookmarks() {
  if (!currentroom) throw fw::NilObjectException("no shown room");
  TheRoom& room = *currentroom;
  // Only a server that has answered has a name to file it under; a shortcut can come
  // before the menu has been enabled again after a failed connect.
  if (room.servername.empty()) {
    fw::Beep();
    return;
  }
  const std::string address = room.Kaddy + ":" + std::to_string(room.Kport);
  // While the editor is open its list is what will be filed: the menu is rebuilt only when
  // it closes, so a row added or deleted there is not in the menu yet.
  auto editor = editbookmark::IfOpen();
  std::vector<std::string> filed;
  if (editor) filed = editor->Addresses();
  else if (auto menu = UntitledMenu9())
    for (int64_t i = menu->Count() - 1; i >= 5; --i)
      if (auto item = menu->ItemAt(i)) filed.push_back(tagText(*item));
  for (const std::string& tag : filed)
    if (fw::String::Equals(tag, address) || (room.Kport == 9998 && fw::String::Equals(tag, room.Kaddy))) {
      report(room, room.servername + " has already been bookmarked.", 0x0000FF);
      return;
    }
  // The open editor writes its list over the file when it closes: the bookmark goes there.
  if (editor) {
    editor->AddBookmark(lineSafe(room.servername), address);
    report(room, room.servername + " has been bookmarked.", 0x0000FF);
    return;
  }
  fw::FolderItem file = BookmarksFile::File();
  if (!file) {
    rebuildMenu();
    return;
  }
  bool written = false;
  {
    const std::string path = file.NativePath();
    std::fstream f;
    try {
      // A last line left without its ending gets one first, so the new line stands alone.
      bool needsEnding = false;
      {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (in && in.tellg() > 0) {
          in.seekg(-1, std::ios::end);
          const int last = in.get();
          needsEnding = last != '\r' && last != '\n';
        }
      }
      errno = 0;
      f.open(path, std::ios::binary | std::ios::out | std::ios::app);
      if (!f) throw fw::IOException("cannot open " + path + " for writing", errno);
      if (needsEnding) f << '\r';
      f << BookmarksFile::BookmarkLine(lineSafe(room.servername), address) << '\r';
      f.flush();
      if (!f) throw fw::IOException("cannot write " + path, errno);
      f.close();
      written = true;
    } catch (const fw::RuntimeException& e) {
      Globals::AppendCrashLog("BOOKMARKS", "addcurrentkeldartobookmarks failed: errno=" + std::to_string(e.ErrorNumber()) +
                                               " " + typeid(e).name() + " msg='" + e.Message() + "'");
      try {
        if (f.is_open()) f.close();
      } catch (...) {
      }
    }
  }
  if (written) report(room, room.servername + " has been bookmarked.", 0x0000FF);
  else report(room, "Could not save bookmark, please try again", 0xFF0000);
  rebuildMenu();
}
