#include "mainwindow/chatbar/ChatBarInstall.h"

#include <memory>

#include "mainwindow/Main.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/model/RoomModelHooks.h"
#include "room/session/SessionHooks.h"
#include "platform/gui/PushButton.h"
#include "ui/Theme.h"

namespace {
// The chat bar's part of the room chat's hooks; every other call goes to the hooks that
// were installed before.
class ChatBarChat : public ForwardingChatHooks {
public:
  using ForwardingChatHooks::ForwardingChatHooks;

  void SetStatusLabelAccent(bool accent) override {
    if (auto w = MainIfOpen())
      if (auto label = w->StaticText2()) label->SetTextColor(Theme::StatusMsgColor(accent));
    next->SetStatusLabelAccent(accent);
  }
  void SetStatusLabelItalic(bool italic) override {
    if (auto w = MainIfOpen())
      if (auto label = w->StaticText2()) label->SetItalic(italic);
    next->SetStatusLabelItalic(italic);
  }
  void SetWhisperStatusLine(const std::string& text) override {
    if (auto w = MainIfOpen()) {
      w->StatusKind = 2;
      w->SetStatusMsg(text);
    }
    next->SetWhisperStatusLine(text);
  }
  void UpdateWhisperPill() override {
    if (auto w = MainIfOpen()) w->UpdateWhisperPill();
    next->UpdateWhisperPill();
  }
  // The user under the mouse keeps the status line: its roll-over shows again there.
  void MouseOverUserAgain(TheRoom& room) override {
    if (auto w = MainIfOpen(); w && w->currentroom.get() == &room) room.MouseOverUser(w->BGmouseX(), w->BGmouseY());
    next->MouseOverUserAgain(room);
  }
  void ShowAndFocusChatInput() override {
    if (auto w = MainIfOpen()) {
      w->Show();
      if (auto field = w->TextField2(); field && field->Visible()) field->SetFocus();
    }
    next->ShowAndFocusChatInput();
  }
};

// The session's room hooks with the group PM toggle enabled, and the compact bar's user
// counts put into the title, when the shown connection's log-on completes; every call goes
// on to the hooks installed before.
class ChatBarRoom : public SessionHooks::Room {
public:
  explicit ChatBarRoom(std::shared_ptr<SessionHooks::Room> inner) : inner_(std::move(inner)) {}
  std::shared_ptr<SessionHooks::Room> inner_;
  void ConnectReset(TheRoom& r) override { inner_->ConnectReset(r); }
  void Connected(TheRoom& r) override { inner_->Connected(r); }
  void DisconnectReset(TheRoom& r) override { inner_->DisconnectReset(r); }
  void TearDown(TheRoom& r) override { inner_->TearDown(r); }
  void SignedOn(TheRoom& r) override {
    if (auto w = MainIfOpen(); w && w->currentroom.get() == &r) {
      if (auto toggle = w->btnMultiWhisper()) toggle->SetEnabled(true);
      w->RefreshGroupPM();
      w->updatetitle();
    }
    inner_->SignedOn(r);
  }
};

std::shared_ptr<SessionHooks::Room>& wrappedRoom() {
  static std::shared_ptr<SessionHooks::Room> before;
  return before;
}

// The open window while it shows the room.
std::shared_ptr<Main> showing(const TheRoomModel& model) {
  auto w = MainIfOpen();
  if (!w || !w->currentroom || static_cast<const TheRoomModel*>(w->currentroom.get()) != &model) return nullptr;
  return w;
}

std::shared_ptr<ChatHooks>& wrapped() {
  static std::shared_ptr<ChatHooks> before;
  return before;
}
}  // namespace

void InstallChatBar() {
  auto before = ChatHooks::Slot();
  if (std::dynamic_pointer_cast<ChatBarChat>(before)) before = std::static_pointer_cast<ChatBarChat>(before)->next;
  wrapped() = before;
  ChatHooks::Install(std::make_shared<ChatBarChat>(before));
  auto room = SessionHooks::Slot<SessionHooks::Room>();
  if (auto mine = std::dynamic_pointer_cast<ChatBarRoom>(room)) room = mine->inner_;
  wrappedRoom() = room;
  SessionHooks::Install(std::shared_ptr<SessionHooks::Room>(std::make_shared<ChatBarRoom>(room)));
  // A status text of a room reaches the window only while that room is shown.
  auto& h = RoomModelHooks::Current();
  h.SetStatusText = [](TheRoomModel& model, const std::string& text) {
    if (auto w = showing(model)) {
      w->UncolorStatus();
      w->StatusKind = 0;
      w->SetStatusMsg(text);
    }
  };
  h.SetColoredStatusText = [](TheRoomModel& model, const std::string& text, fw::Color colour, bool hasColour,
                              int64_t seconds, int64_t opacity) {
    if (auto w = showing(model)) w->ShowColoredStatus(text, colour, hasColour, seconds, opacity);
  };
  h.SetStatusHint = [](TheRoomModel& model, const std::string& text) {
    if (auto w = showing(model)) {
      w->StatusKind = 1;
      w->SetStatusMsg(text);
    }
  };
}

void UninstallChatBar() {
  if (std::dynamic_pointer_cast<ChatBarChat>(ChatHooks::Slot())) ChatHooks::Install(wrapped());
  wrapped().reset();
  if (std::dynamic_pointer_cast<ChatBarRoom>(SessionHooks::Slot<SessionHooks::Room>()))
    SessionHooks::Install(wrappedRoom());
  wrappedRoom().reset();
  auto& h = RoomModelHooks::Current();
  h.SetStatusText = nullptr;
  h.SetColoredStatusText = nullptr;
  h.SetStatusHint = nullptr;
}
