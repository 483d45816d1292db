/*
 * Routes classic-log output from the rooms into the shared LogWindow by wrapping the chat and
 * session hooks already installed. Writes ask for the window and the room's view, creating either
 * when needed, while flushing, tear-down and title calls look only at an existing window. Both
 * wrappers hold the hooks they replace and pass the remaining calls on to them, so the hooks to be
 * wrapped have to be in place before the install runs.
 */
#include "ui/chatlog/ClassicLogInstall.h"

#include <memory>

#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/model/RoomModelHooks.h"
#include "room/session/SessionHooks.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"

namespace {

// The chat hooks installed before, with the classic log's four entries answered here.
class ClassicLogChat : public ForwardingChatHooks {
public:
  using ForwardingChatHooks::ForwardingChatHooks;

  bool HasClassicLog(TheRoom&) override { return true; }
  fw::Color ClassicLogBackground(TheRoom& room) override {
    return LogWindow::Instance()->ViewOf(room, true)->CurrentBackColor();
  }
  void ClassicLogmsg(TheRoom& room, const std::string& text, fw::Color colour, bool bold) override {
    LogWindow::Instance()->ViewOf(room, true)->logmsg(text, colour, bold);
  }
  void ClassicLogchat(TheRoom& room, const std::string& name, fw::Color colour, const std::string& text,
                      bool whisper) override {
    LogWindow::Instance()->ViewOf(room, true)->logchat(name, colour, text, whisper);
  }
  void EndOfChatBatch(TheRoom& room) override {
    // A flush is no reason to make a window, so with none open, or no view for this room, only the
    // forwarded call runs.
    if (auto w = LogWindow::IfOpen())
      if (auto view = w->ViewOf(room, false)) view->FlushPendingLines();
    ForwardingChatHooks::EndOfChatBatch(room);
  }
};

// The session's room hooks installed before, with the room's view released at tear-down.
class ClassicLogRoom : public SessionHooks::Room {
public:
  explicit ClassicLogRoom(std::shared_ptr<SessionHooks::Room> inner) : inner_(std::move(inner)) {}
  void ConnectReset(TheRoom& room) override { inner_->ConnectReset(room); }
  void Connected(TheRoom& room) override { inner_->Connected(room); }
  void DisconnectReset(TheRoom& room) override { inner_->DisconnectReset(room); }
  void TearDown(TheRoom& room) override {
    // The inner hooks finish first, while the room still has its view; only then is the view
    // dropped from an open window.
    inner_->TearDown(room);
    if (auto w = LogWindow::IfOpen()) w->CurrentLogRemove(room);
  }
  void SignedOn(TheRoom& room) override { inner_->SignedOn(room); }

private:
  std::shared_ptr<SessionHooks::Room> inner_;
};

}  // namespace

void InstallClassicChatLog() {
  ChatHooks::Install(std::make_shared<ClassicLogChat>(ChatHooks::Slot()));
  SessionHooks::Install(std::shared_ptr<SessionHooks::Room>(
      std::make_shared<ClassicLogRoom>(SessionHooks::Slot<SessionHooks::Room>())));
  auto& h = RoomModelHooks::Current();
  h.LogWindowTitle = []() -> std::string {
    auto w = LogWindow::IfOpen();
    // Without an open window the title reads as empty, and the setter below does nothing.
    return w ? w->Title() : std::string();
  };
  h.SetLogWindowTitle = [](const std::string& title) {
    if (auto w = LogWindow::IfOpen()) w->SetTitle(title);
  };
}

namespace ClassicLogs {
void ShowRoom(TheRoom& room) { LogWindow::Instance()->CurrentLogSet(&room); }
void AppendRoom(TheRoom& room) { LogWindow::Instance()->CurrentLogAppend(room); }
}  // namespace ClassicLogs
