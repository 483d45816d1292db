/*
 * Carries the start-up's requests to the main window, and through it to the room in the shown tab.
 * Calls that go through MainIfOpen or ShownRoom do nothing, or return an empty value, when there
 * is no window or room, while those that go through Main() use its result directly. The user
 * script and bubble installers put callbacks into MainWindowServices, and both ways of parsing the
 * script meet in parseUserScript.
 */
#include "app/MainWindowSide.h"

#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "room/TheRoom.h"
#include "room/paint/Bubbles.h"
#include "room/session/SessionHooks.h"
#include "room/session/TheRoomConnection.h"
#include "ui/Theme.h"
#include "windows/author/author.h"
#include "ui/Declares.h"

namespace {

// Null both when no main window is open and when the window has no current room, so callers need
// just one test.
std::shared_ptr<TheRoom> ShownRoom() {
  auto main = MainIfOpen();
  return main ? main->currentroom : nullptr;
}

}  // namespace

void MainWindowSide::Hide() {
  if (auto main = MainIfOpen()) main->Hide();
}
void MainWindowSide::Show() { Main()->Show(); }
void MainWindowSide::SetDebugEnabled(bool on) { Main()->DebugEnabled = on; }
void MainWindowSide::ToggleToolBar(bool shown, bool animate) { Main()->ToggleToolBar(shown, animate); }
void MainWindowSide::Resizer(bool a, bool b, bool c) { Main()->Resizer(a, b, c); }
void MainWindowSide::ApplySavedWindowPosition() { Main()->ApplySavedWindowPosition(); }
void MainWindowSide::LinuxSplashResizeAgain() {
  if (auto main = MainIfOpen()) main->LinuxSplashResizeAgain();
}
void MainWindowSide::Maximize() { Declares::MaximizeWindow(Main().get()); }
void MainWindowSide::SetFitHold(bool hold) { Main()->fuckerSnatch = hold; }
// The toolbar's button, as the session's operator status sets it.
void MainWindowSide::SetAuthoringButtonEnabled(bool enabled) {
  SessionHooks::Get<SessionHooks::Tabs>().SetAuthoringButtonEnabled(enabled);
}
// Sets only the room's error flag; nothing is closed or sent here.
void MainWindowSide::MarkShownRoomUnconnected() {
  if (auto room = ShownRoom()) room->error = true;
}
void MainWindowSide::RefreshToolbar() {
  if (auto main = MainIfOpen()) {
    if (auto bar = main->MainToolbar1()) bar->reDraw();
  }
}
void MainWindowSide::ApplyChatBarStyle(bool relayout) {
  if (auto main = MainIfOpen()) main->ApplyChatBarStyle(relayout);
}

void MainWindowSide::RefreshEmojiButtonIcon() {
  if (auto main = MainIfOpen()) main->RefreshEmojiButtonIcon();
}

// Kaddy "host" with Kport 9000 gives the scheme followed by host:9000. The room number is not part
// of it, and a room with an empty Kaddy gives an empty string.
std::string MainWindowSide::ShownRoomAddress() {
  auto room = ShownRoom();
  if (!room || room->Kaddy.empty()) return {};
  return "keldar://" + room->Kaddy + ":" + std::to_string(room->Kport);
}

void MainWindowSide::LogToShownRoom(const std::string& text, fw::Color colour) {
  if (auto room = ShownRoom()) room->logmsg(text, colour);
}

void MainWindowSide::LocalChatInShownRoom(const std::string& text) {
  if (auto room = ShownRoom()) room->CHAT(nullptr, text, false, true);
}

std::vector<std::shared_ptr<Globals::ConnectionTarget>> MainWindowSide::Connections() {
  std::vector<std::shared_ptr<Globals::ConnectionTarget>> out;
  if (auto main = MainIfOpen()) {
    for (const auto& room : main->roomarray) {
      // Each call wraps the rooms in new objects, so two results must not be compared by pointer.
      // Empty entries are skipped, so a position here may differ from the one in roomarray.
      if (room) out.push_back(std::make_shared<TheRoomConnection>(room));
    }
  }
  return out;
}

std::vector<std::string> MainWindowSide::ShownRoomHistory() {
  auto room = ShownRoom();
  return room ? room->RoomHistory : std::vector<std::string> {};
}

// 0 also stands for no shown room, so it does not tell by itself that a history exists.
int64_t MainWindowSide::ShownRoomHistoryIndex() {
  auto room = ShownRoom();
  return room ? room->RoomHistoryINDEX : 0;
}

void ThemeSide::Init() { ::Theme::Init(); }

namespace {

// The text is parsed on the given room's controller, but the handlers go into the one HostHooks
// object, so a later parse from another room hands over its own handlers there too.
std::shared_ptr<ZirnEventHandlers> parseUserScript(TheRoom& room, const std::string& text) {
  auto handlers = KeldarController::Of(room).parseCYBORG(text);
  HostHooks::Get().SetCyborgZirn(handlers);
  return handlers;
}

}  // namespace

void ScriptEngineSide::ParseUserScript(const std::string& text) {
  // Start-up reads the script once the window has its first tab.
  if (auto room = ShownRoom()) parseUserScript(*room, text);
}

void InstallBubbleRebuild() {
  // Each bubble of the room made anew from what it says and where, so that it is measured
  // and laid out in the current text settings; the old ones leave with their timers.
  MainWindowServices::Current().RebuildBubbles = [](TheRoom& room) {
    // The list is moved out first, so the loop walks its own copy while BUBBLEcreate works on the
    // room's. The clear() gives the moved-from list a known empty state.
    const auto old = std::move(room.bubble);
    room.bubble.clear();
    for (const auto& b : old) {
      if (!b) continue;
      // Copied before Detach, so the new bubble gets its owner whatever Detach does to the old
      // one.
      const auto owner = b->owner;
      b->Detach();
      room.BUBBLEcreate(b->whisper, b->chatstr, owner, b->originx, b->originy, b->type, b->kind);
    }
    room.PAINTROOM();
  };
}

void InstallUserScriptParser() {
  // The std::any holds a std::shared_ptr<ZirnEventHandlers>, and a reader must cast to exactly
  // that type; changing the return type of parseUserScript changes what is stored.
  MainWindowServices::Current().ParseUserScript = [](TheRoom& room, const std::string& text) -> std::any {
    return parseUserScript(room, text);
  };
}

void MainWindowSide::CloseRoomInfoWindow() {
  if (auto w = author::IfOpen()) w->Close();
}
