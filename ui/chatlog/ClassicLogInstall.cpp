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
class ClassicLogChat : public ChatHooks {
public:
  explicit ClassicLogChat(std::shared_ptr<ChatHooks> inner) : inner_(std::move(inner)) {}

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

  double Microseconds() override { return inner_->Microseconds(); }
  fw::DateTime Now() override { return inner_->Now(); }
  fw::FolderItem ChatLogsFolder() override { return inner_->ChatLogsFolder(); }
  void AppendRealChat(TheRoom& r, const std::string& n, const std::string& t, bool w, fw::Color c) override {
    inner_->AppendRealChat(r, n, t, w, c);
  }
  void AppendRealMessage(TheRoom& r, const std::string& t, fw::Color c) override { inner_->AppendRealMessage(r, t, c); }
  bool TranslatorIsReady() override { return inner_->TranslatorIsReady(); }
  std::string ResolveTargetLang() override { return inner_->ResolveTargetLang(); }
  void Translate(const std::string& text, const std::string& source, const std::string& target,
                 const std::string& purpose, TheRoom& room, bool isPrivate, const std::string& context) override {
    inner_->Translate(text, source, target, purpose, room, isPrivate, context);
  }
  std::string LookupCached(const std::string& text, const std::string& source, const std::string& target) override {
    return inner_->LookupCached(text, source, target);
  }
  bool IsWholeEmoticon(const std::string& text) override { return inner_->IsWholeEmoticon(text); }
  void playsound(TheRoom& r, const std::string& n, bool a, bool b, bool d) override { inner_->playsound(r, n, a, b, d); }
  void SoundStopped(bool stopped) override { inner_->SoundStopped(stopped); }
  void FlashWindow(int64_t count) override { inner_->FlashWindow(count); }
  void SetStatusLabelItalic(bool italic) override { inner_->SetStatusLabelItalic(italic); }
  void SetStatusLabelAccent(bool accent) override { inner_->SetStatusLabelAccent(accent); }
  void SetWhisperStatusLine(const std::string& text) override { inner_->SetWhisperStatusLine(text); }
  void UpdateWhisperPill() override { inner_->UpdateWhisperPill(); }
  void ShowAndFocusChatInput() override { inner_->ShowAndFocusChatInput(); }
  void MouseOverUserAgain(TheRoom& room) override { inner_->MouseOverUserAgain(room); }
  void PunishChanged(TheRoom& room) override { inner_->PunishChanged(room); }
  void ListGagChanged(TheRoom& room) override { inner_->ListGagChanged(room); }
  bool DecorationKnown(int64_t id) override { return inner_->DecorationKnown(id); }
  void DecorationRequestRemoteFetch(int64_t id) override { inner_->DecorationRequestRemoteFetch(id); }
  std::shared_ptr<fw::BinaryStream> MacroStream() override { return inner_->MacroStream(); }
  bool TakeMacroIOFault() override { return inner_->TakeMacroIOFault(); }
  bool AsyncShiftKey() override { return inner_->AsyncShiftKey(); }
  bool AsyncAltKey() override { return inner_->AsyncAltKey(); }

private:
  std::shared_ptr<ChatHooks> inner_;
};

// The session's room hooks installed before, with the room's view released at tear-down.
class ClassicLogRoom : public SessionHooks::Room {
public:
  explicit ClassicLogRoom(std::shared_ptr<SessionHooks::Room> inner) : inner_(std::move(inner)) {}
  void ConnectReset(TheRoom& room) override { inner_->ConnectReset(room); }
  void DisconnectReset(TheRoom& room) override { inner_->DisconnectReset(room); }
  void TearDown(TheRoom& room) override {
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
