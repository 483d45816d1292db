#pragma once
// What the room chat needs of the layers above the room: the two chat log views, the
// translator, the emoticon table, the chat bar's status label, status line and whisper
// pill, the users panel, the room sounds, the decoration store and the
// prop bag's macro file. Every default does nothing and answers "no" (false, empty), so a
// room shows, archives and scripts its chat with no window at all; the clocks and the
// keyboard default to the real ones. The layer that owns a service installs its own:
//
//   ChatHooks::Install(std::make_shared<MyChat>());
//
// Tab status, the current room, the prompt and the internal sounds are the session's
// (SessionHooks); the script runs are the room model's (RoomModelHooks).
#include <cstdint>
#include <memory>
#include <string>

#include "core/GlobalsHelpers.h"
#include "platform/base/Color.h"
#include "platform/data/DateTime.h"
#include "platform/files/BinaryStream.h"
#include "platform/gui/Keyboard.h"
#include "platform/loop/Loop.h"
#include "room/EmoticonTextHooks.h"

class TheRoom;
class UserInfo;

struct ChatHooks {
  virtual ~ChatHooks() = default;

  // ---- clocks: the monotonic microseconds of rejections, the date and time of the archive
  virtual double Microseconds() { return fw::Microseconds(); }
  virtual fw::DateTime Now() { return fw::DateTime::Now(); }

  // ---- where the archive files go (the program's "Chat Logs" folder)
  virtual fw::FolderItem ChatLogsFolder() { return Globals::ChatLogsFolder(); }

  // ---- the tab's classic chat log view (none: the room has no view)
  virtual bool HasClassicLog(TheRoom&) { return false; }
  virtual fw::Color ClassicLogBackground(TheRoom&) { return fw::Color::RGB(255, 255, 255); }
  virtual void ClassicLogmsg(TheRoom&, const std::string& /*text*/, fw::Color /*colour*/, bool /*bold*/) {}
  virtual void ClassicLogchat(TheRoom&, const std::string& /*name*/, fw::Color /*colour*/,
                              const std::string& /*text*/, bool /*whisper*/) {}

  // ---- the HTML chat log window
  virtual void AppendRealChat(TheRoom&, const std::string& /*name*/, const std::string& /*text*/,
                              bool /*whisper*/, fw::Color /*colour*/) {}
  virtual void AppendRealMessage(TheRoom&, const std::string& /*text*/, fw::Color /*colour*/) {}
  // The room's read is done: lines the logs held back while it ran are shown now, at once.
  virtual void EndOfChatBatch(TheRoom&) {}

  // ---- translation: requests return at once, the service shows its answer later
  virtual bool TranslatorIsReady() { return false; }
  virtual std::string ResolveTargetLang() { return {}; }
  virtual void Translate(const std::string& /*text*/, const std::string& /*source*/, const std::string& /*target*/,
                         const std::string& /*purpose*/, TheRoom&, bool /*isPrivate*/,
                         const std::string& /*context*/) {}
  virtual std::string LookupCached(const std::string& /*text*/, const std::string& /*source*/,
                                   const std::string& /*target*/) {
    return {};
  }

  // ---- emoticons, bubbles and room sounds
  // The emoticon table's answer, when one is installed.
  virtual bool IsWholeEmoticon(const std::string& text) {
    const auto& test = EmoticonTextHooks::Current().IsWholeEmoticon;
    return test && test(text);
  }
  // By default the room's own sounds (room media) play the sound and hold the flag.
  virtual void playsound(TheRoom& room, const std::string& name, bool loop, bool midi, bool download);
  virtual void SoundStopped(bool stopped);

  // ---- the main window's chat bar and status line
  virtual void SetStatusLabelItalic(bool /*italic*/) {}
  // The theme's status colour: its accent for a group whisper, else the normal text colour.
  virtual void SetStatusLabelAccent(bool /*accent*/) {}
  // Status kind 2 (whisper) and its text; an empty text clears the line.
  virtual void SetWhisperStatusLine(const std::string& /*text*/) {}
  virtual void UpdateWhisperPill() {}
  // The main window to the front and the chat input focused.
  virtual void ShowAndFocusChatInput() {}
  // The room view's roll-over again at the mouse's place over the room.
  virtual void MouseOverUserAgain(TheRoom&) {}

  // ---- the users panel
  virtual void PunishChanged(TheRoom&) {}
  virtual void ListGagChanged(TheRoom&) {}
  // A room list or user list stored in RoomlistDATA / UserlistDATA; someone entered or left
  // the room or the server; the own status changed. The panel acts only for the shown room
  // while a users window is open.
  virtual void RoomsArrived(TheRoom&) {}
  virtual void UsersArrived(TheRoom&) {}
  virtual void NoteChange(TheRoom&) {}
  virtual void SyncOperator(TheRoom&) {}

  // ---- decorations and the prop bag's macro file
  // The open macro file (big-endian, 42 bytes a slot), none while the bag is closed.
  virtual std::shared_ptr<fw::BinaryStream> MacroStream() { return nullptr; }

  // ---- the keyboard at this moment (digit and function keys go through Globals)
  virtual bool AsyncShiftKey() { return fw::Keyboard::AsyncShiftKey(); }
  virtual bool AsyncAltKey() { return fw::Keyboard::AsyncAltKey(); }

  static std::shared_ptr<ChatHooks>& Slot() {
    static std::shared_ptr<ChatHooks> installed = std::make_shared<ChatHooks>();
    return installed;
  }
  static ChatHooks& Get() { return *Slot(); }
  // Null puts the defaults back.
  static void Install(std::shared_ptr<ChatHooks> hooks) {
    Slot() = hooks ? std::move(hooks) : std::make_shared<ChatHooks>();
  }
};

// Chat hooks that answer some entries themselves and hand every other one to the hooks
// installed before them, so each layer above installs its share without knowing the rest.
struct ForwardingChatHooks : ChatHooks {
  explicit ForwardingChatHooks(std::shared_ptr<ChatHooks> before)
      : next(before ? std::move(before) : std::make_shared<ChatHooks>()) {}
  std::shared_ptr<ChatHooks> next;

  double Microseconds() override { return next->Microseconds(); }
  fw::DateTime Now() override { return next->Now(); }
  fw::FolderItem ChatLogsFolder() override { return next->ChatLogsFolder(); }
  bool HasClassicLog(TheRoom& r) override { return next->HasClassicLog(r); }
  fw::Color ClassicLogBackground(TheRoom& r) override { return next->ClassicLogBackground(r); }
  void ClassicLogmsg(TheRoom& r, const std::string& t, fw::Color c, bool b) override { next->ClassicLogmsg(r, t, c, b); }
  void ClassicLogchat(TheRoom& r, const std::string& n, fw::Color c, const std::string& t, bool w) override {
    next->ClassicLogchat(r, n, c, t, w);
  }
  void AppendRealChat(TheRoom& r, const std::string& n, const std::string& t, bool w, fw::Color c) override {
    next->AppendRealChat(r, n, t, w, c);
  }
  void AppendRealMessage(TheRoom& r, const std::string& t, fw::Color c) override { next->AppendRealMessage(r, t, c); }
  void EndOfChatBatch(TheRoom& r) override { next->EndOfChatBatch(r); }
  bool TranslatorIsReady() override { return next->TranslatorIsReady(); }
  std::string ResolveTargetLang() override { return next->ResolveTargetLang(); }
  void Translate(const std::string& t, const std::string& s, const std::string& g, const std::string& p, TheRoom& r,
                 bool priv, const std::string& ctx) override {
    next->Translate(t, s, g, p, r, priv, ctx);
  }
  std::string LookupCached(const std::string& t, const std::string& s, const std::string& g) override {
    return next->LookupCached(t, s, g);
  }
  bool IsWholeEmoticon(const std::string& t) override { return next->IsWholeEmoticon(t); }
  void playsound(TheRoom& r, const std::string& n, bool a, bool b, bool d) override { next->playsound(r, n, a, b, d); }
  void SoundStopped(bool s) override { next->SoundStopped(s); }
  void SetStatusLabelItalic(bool i) override { next->SetStatusLabelItalic(i); }
  void SetStatusLabelAccent(bool a) override { next->SetStatusLabelAccent(a); }
  void SetWhisperStatusLine(const std::string& t) override { next->SetWhisperStatusLine(t); }
  void UpdateWhisperPill() override { next->UpdateWhisperPill(); }
  void ShowAndFocusChatInput() override { next->ShowAndFocusChatInput(); }
  void MouseOverUserAgain(TheRoom& r) override { next->MouseOverUserAgain(r); }
  void PunishChanged(TheRoom& r) override { next->PunishChanged(r); }
  void ListGagChanged(TheRoom& r) override { next->ListGagChanged(r); }
  void RoomsArrived(TheRoom& r) override { next->RoomsArrived(r); }
  void UsersArrived(TheRoom& r) override { next->UsersArrived(r); }
  void NoteChange(TheRoom& r) override { next->NoteChange(r); }
  void SyncOperator(TheRoom& r) override { next->SyncOperator(r); }
  std::shared_ptr<fw::BinaryStream> MacroStream() override { return next->MacroStream(); }
  bool AsyncShiftKey() override { return next->AsyncShiftKey(); }
  bool AsyncAltKey() override { return next->AsyncAltKey(); }
};

