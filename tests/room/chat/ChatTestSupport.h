/*
 * Lets chat tests compare what the room does, and in which order, as plain strings. The fixture
 * owns the list of calls and hands its address to the recorders and the room, which hold bare
 * pointers that are null until SetUp has run. Script events pass through run, which logs the chat
 * text and may then replace it, so a test sees what the room makes of a script's change. TearDown
 * ends the room while the recorders are still installed and then clears the global hooks.
 */
#pragma once
// A real TheRoom with every hook above the room recording into one ordered list of calls,
// the script runs recorded (and able to rewrite chatstr), an injected clock, and the
// archive folder a test chooses. Sends of the room are recorded by a thin subclass; the
// tests that need the wire use the scripted server instead.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/base/MemoryBlock.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/model/RoomModelHooks.h"
#include "room/session/SessionHooks.h"

namespace kc_test {

// The mask leaves 24 bits, so the result has exactly six digits, with white as FFFFFF, and fits
// the buffer with its closing zero.
inline std::string Hex6(fw::Color c) {
  char b[8];
  std::snprintf(b, sizeof b, "%06X", c.ToInteger() & 0xFFFFFF);
  return b;
}

// The fields are the answers the room gets, and tests set them directly. Recorded strings begin
// with the kind of call and a bar or space, which lets ChatTest::only pick them out by prefix.
struct ChatRecorder : ChatHooks {
  std::vector<std::string>* calls = nullptr;
  // Time stands still unless a test changes this value, so waiting periods can be passed without
  // waiting. 1e9 microseconds are 1000 seconds.
  double microseconds = 1e9;
  fw::DateTime now { 2026, 3, 7, 14, 5, 9 };
  fw::FolderItem folder;  // nil: no archive
  bool classic = true;
  fw::Color background = fw::Color::RGB(255, 255, 255);
  bool translatorReady = false;
  std::string cached;
  std::set<std::string> emoticons;
  std::shared_ptr<fw::BinaryStream> macro;
  bool shift = false, alt = false;

  void add(const std::string& s) { calls->push_back(s); }
  double Microseconds() override { return microseconds; }
  fw::DateTime Now() override { return now; }
  fw::FolderItem ChatLogsFolder() override { return folder; }
  bool HasClassicLog(TheRoom&) override { return classic; }
  fw::Color ClassicLogBackground(TheRoom&) override { return background; }
  // A plain line ends with the colour; bold adds a suffix. White bold "hi" becomes
  // "classic|hi|FFFFFF|bold".
  void ClassicLogmsg(TheRoom&, const std::string& t, fw::Color c, bool bold) override {
    add("classic|" + t + "|" + Hex6(c) + (bold ? "|bold" : ""));
  }
  void ClassicLogchat(TheRoom&, const std::string& n, fw::Color c, const std::string& t, bool w) override {
    add("classicchat|" + n + "|" + Hex6(c) + "|" + t + "|" + std::to_string(w));
  }
  void AppendRealChat(TheRoom&, const std::string& n, const std::string& t, bool w, fw::Color c) override {
    add("htmlchat|" + n + "|" + t + "|" + std::to_string(w) + "|" + Hex6(c));
  }
  void AppendRealMessage(TheRoom&, const std::string& t, fw::Color c) override { add("html|" + t + "|" + Hex6(c)); }
  bool TranslatorIsReady() override { return translatorReady; }
  std::string ResolveTargetLang() override { return "de"; }
  // Records the request without delivering a translation, so a test has to supply the result
  // itself.
  void Translate(const std::string& t, const std::string& src, const std::string& dst, const std::string& purpose,
                 TheRoom&, bool priv, const std::string& context) override {
    add("translate|" + t + "|" + src + ">" + dst + "|" + purpose + "|" + std::to_string(priv) + "|" + context);
  }
  // The arguments are ignored: any lookup gets the same cached text, whatever its languages.
  std::string LookupCached(const std::string&, const std::string&, const std::string&) override { return cached; }
  // The text is trimmed before the lookup, so entries in emoticons must have no spaces around them
  // or they will not match.
  bool IsWholeEmoticon(const std::string& t) override { return emoticons.count(fw::String::Trim(t)) > 0; }
  // Of the three flags only the last is recorded; a change in the other two goes unnoticed here.
  void playsound(TheRoom&, const std::string& name, bool, bool, bool dl) override {
    add("sound|" + name + "|" + std::to_string(dl));
  }
  void SetStatusLabelItalic(bool on) override { add(std::string("italic ") + (on ? "on" : "off")); }
  void SetStatusLabelAccent(bool on) override { add(std::string("accent ") + (on ? "on" : "off")); }
  void SetWhisperStatusLine(const std::string& t) override { add("status|" + t); }
  void UpdateWhisperPill() override { add("pill"); }
  void ShowAndFocusChatInput() override { add("focus"); }
  void MouseOverUserAgain(TheRoom&) override { add("rollover"); }
  void PunishChanged(TheRoom&) override { add("PunishChanged"); }
  void ListGagChanged(TheRoom&) override { add("ListGagChanged"); }
  // The same stream object is handed out each time, so its read position carries over from one
  // call to the next.
  std::shared_ptr<fw::BinaryStream> MacroStream() override { return macro; }
  bool AsyncShiftKey() override { return shift; }
  bool AsyncAltKey() override { return alt; }
};

struct TabsRecorder : SessionHooks::Tabs {
  std::vector<std::string>* calls = nullptr;
  std::vector<TheRoom*> rooms;
  // Null until a test sets it, so the room counts as being in a background tab by default.
  TheRoom* current = nullptr;
  std::vector<TheRoom*> Rooms() override { return rooms; }
  bool IsCurrentRoom(const TheRoom& r) override { return current == &r; }
  void ChangeTabStatus(TheRoom&, int64_t s) override { calls->push_back("tab " + std::to_string(s)); }
  void SelectRoom(TheRoom&) override { calls->push_back("select"); }
};

struct PromptRecorder : SessionHooks::Dialogs {
  std::vector<std::string>* calls = nullptr;
  // With no value set, the prompt returns an empty optional, which differs from an answer that is
  // an empty text.
  std::optional<std::string> answer;
  std::optional<std::string> Prompt(const std::string& title, const std::string& question, bool hidden) override {
    calls->push_back("prompt|" + title + "|" + question + "|" + std::to_string(hidden));
    return answer;
  }
};

struct SoundRecorder : SessionHooks::Sounds {
  std::vector<std::string>* calls = nullptr;
  void PlayInternalSound(const std::string& n) override { calls->push_back("internal " + n); }
};

// The room under test; what it would send is recorded.
class ChatRoom : public TheRoom {
public:
  std::vector<std::string>* calls = nullptr;
  // The overrides do not call the base class, so nothing recorded here reaches a connection.
  void sendTalk(int64_t ref, const std::string& t) override { calls->push_back("talk " + std::to_string(ref) + " " + t); }
  void sendWhisper(int64_t ref, int64_t to, const std::string& t) override {
    calls->push_back("whisper " + std::to_string(ref) + ">" + std::to_string(to) + " " + t);
  }
  void netSendBlow(int64_t, bool, int64_t, const std::string&, int64_t, const std::string& text) override {
    calls->push_back("blow " + text);
  }
  // Ids 3 and 4 with face 1 and colour 2 give "usrD 3 4 face 1 colour 2"; with no ids the text
  // goes straight on to the face.
  void sendMacroDress(const std::vector<int64_t>& ids, int64_t face, int64_t colour) override {
    std::string s = "usrD";
    for (auto id : ids) s += " " + std::to_string(id);
    calls->push_back(s + " face " + std::to_string(face) + " colour " + std::to_string(colour));
  }
  void BUBBLEcreate(bool priv, const std::string& t, const std::shared_ptr<UserInfo>& u, int64_t x, int64_t y,
                    int64_t style, int64_t kind) override {
    // A bubble without a user is recorded with "-" in place of the name.
    calls->push_back("bubble|" + t + "|" + std::to_string(x) + "," + std::to_string(y) + "|style " +
                     std::to_string(style) + "|kind " + std::to_string(kind) + "|" + std::to_string(priv) + "|" +
                     (u ? u->name : "-"));
  }
  void PAINTROOM() override { calls->push_back("PAINTROOM"); }
};

class ChatTest : public ::testing::Test {
protected:
  // Declared first and so destroyed last, after the recorders and the room that point to it.
  std::vector<std::string> calls;
  std::shared_ptr<ChatRecorder> chat = std::make_shared<ChatRecorder>();
  std::shared_ptr<TabsRecorder> tabs = std::make_shared<TabsRecorder>();
  std::shared_ptr<PromptRecorder> prompt = std::make_shared<PromptRecorder>();
  std::shared_ptr<SoundRecorder> sounds = std::make_shared<SoundRecorder>();
  std::map<std::string, std::string> rewrite;  // "room INCHAT" / "cyborg INCHAT" -> new chatstr
  std::set<std::string> cyborgHandlers;        // events the user's script handles
  std::unique_ptr<ChatRoom> room;

  void SetUp() override {
    Pref::ResetToInitialValues();
    Globals::AppActive = true;
    Globals::pendingAutoCleanMsg.clear();
    Globals::pendingBagBackupMsg.clear();
    // The pointers must be set before the hooks are installed, as a recorder writes through its
    // pointer unchecked.
    chat->calls = tabs->calls = prompt->calls = sounds->calls = &calls;
    ChatHooks::Install(chat);
    SessionHooks::Install(tabs);
    SessionHooks::Install(prompt);
    SessionHooks::Install(sounds);
    auto& h = RoomModelHooks::Current();
    // Starting from default hooks drops whatever was installed earlier; just the two script events
    // are then redirected to run.
    h = RoomModelHooks();
    h.triggerHotspotEvents = [this](TheRoomModel& m, const std::string& e) { return run(m, "room " + e); };
    // The return value tells the room whether the user's script handles the event. The event is
    // logged either way, and a rewrite applies even if the event is not in cyborgHandlers.
    h.triggerCyborgEvent = [this](TheRoomModel& m, const std::string& e) {
      run(m, "cyborg " + e);
      return cyborgHandlers.count(e) > 0;
    };
    room = std::make_unique<ChatRoom>();
    room->calls = &calls;
    room->currentUserId = 5;
    tabs->rooms = { room.get() };
  }
  void TearDown() override {
    // Destroy comes while the hooks are in place, so calls made during shutdown still find their
    // recorders. The check covers a test that has already released the room.
    if (room) room->Destroy();
    room.reset();
    ChatHooks::Install(nullptr);
    // Install is overloaded for tabs, dialogs and sounds, so the null pointer needs a type to
    // select the right one.
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>());
    SessionHooks::Install(std::shared_ptr<SessionHooks::Sounds>());
    RoomModelHooks::Current() = RoomModelHooks();
    Pref::ResetToInitialValues();
    Globals::AppActive = true;
  }

  // Logs the chat text as it was before the rewrite: with tempInt 5 and "hi" the entry is "room
  // INCHAT 5 [hi]". The key in rewrite is the part before the number. The cast holds because the
  // hooks are called with the fixture's own TheRoom.
  bool run(TheRoomModel& m, const std::string& what) {
    auto& r = static_cast<TheRoom&>(m);
    calls.push_back(what + " " + std::to_string(r.tempInt) + " [" + r.chatstr + "]");
    if (auto at = rewrite.find(what); at != rewrite.end()) r.chatstr = at->second;
    return false;
  }
  // The user is placed at 100, 120, the position to expect where a recorded bubble uses the
  // speaker's place.
  std::shared_ptr<UserInfo> addUser(int64_t id, const std::string& name, int64_t colour = 0) {
    room->AppendRoomuser(name, id, 100, 120, colour, 0, fw::MemoryBlock(), false);
    return room->getUser(id);
  }
  // Only the calls that start with one of the prefixes, in order.
  std::vector<std::string> only(std::initializer_list<std::string> prefixes) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      for (const auto& p : prefixes)
        if (c.rfind(p, 0) == 0) {
          out.push_back(c);
          // Leaving the inner loop at the first match keeps a call that fits two prefixes from
          // being listed twice.
          break;
        }
    return out;
  }
};

}  // namespace kc_test
