#pragma once
// A session under test: hooks that record what the session tells the window, the chat log,
// the dialogs and the sounds, periods the test chooses, preferences reset before and after,
// and a scripted server on loopback.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/base/MemoryBlock.h"
#include "wire/KeldarCrypt.h"
#include "wire/KeldarSocketHooks.h"
#include "room/chat/ChatHooks.h"
#include "room/session/SessionHooks.h"
#include "room/TheRoom.h"
#include "tests/wire/WireMessages.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"

namespace kc_test {

struct Line {
  std::string text;
  uint32_t colour;
};

struct RecordingRoom : SessionHooks::Room {
  std::vector<Line> lines;
  int disconnectResets = 0;
  int tearDowns = 0;
  void DisconnectReset(TheRoom&) override { ++disconnectResets; }
  void TearDown(TheRoom&) override { ++tearDowns; }
};

// The session's system lines as the HTML chat log receives them; no archive files. Named
// apart from the main window fixture's recorder: a test program may hold both.
struct SessionLineRecorder : ChatHooks {
  std::vector<Line>* lines = nullptr;
  fw::FolderItem ChatLogsFolder() override { return {}; }
  void AppendRealMessage(TheRoom&, const std::string& text, fw::Color colour) override {
    if (lines) lines->push_back({text, colour.ToInteger() & 0xFFFFFF});
  }
};

struct RecordingTabs : SessionHooks::Tabs {
  std::vector<TheRoom*> rooms;
  std::vector<int64_t> statuses;
  bool operatorChecked = false;
  std::vector<TheRoom*> Rooms() override { return rooms; }
  void ChangeTabStatus(TheRoom&, int64_t status) override { statuses.push_back(status); }
  bool OperatorChecked() override { return operatorChecked; }
};

// Tabs of which one is the shown tab.
struct ShownTabs : RecordingTabs {
  TheRoom* shown = nullptr;
  bool IsCurrentRoom(const TheRoom& r) override { return &r == shown; }
};

struct TestPrefs : SessionHooks::Prefs {
  SessionSettings settings;
  SessionSettings Read() override { return settings; }
};

// One 124-byte user record as 'rprs' and 'nprs' carry it: id, place, face and name.
inline std::string UserRecord(bool little, int32_t id, const std::string& name, int16_t x = 0, int16_t y = 0) {
  fw::MemoryBlock b(124);
  b.SetLittleEndian(little);
  b.SetInt32Value(0, id);
  b.SetInt16Value(4, y);
  b.SetInt16Value(6, x);
  b.SetInt16Value(86, 1);
  b.SetPString(92, name.substr(0, 31));
  return b.ToString();
}

// A remembered log-on answer for "address:port", kept enciphered as the log-on dialog keeps it.
inline void storeAnswer(const std::string& key, const std::string& answer) {
  Pref::autoauthlist.push_back(key);
  Pref::autoauthlistPass.push_back(KeldarCrypt::EncryptString(fw::MemoryBlock::FromString(answer)));
}
// A remembered operator password (already enciphered) for a server name.
inline void storeOperatorPassword(const std::string& servername, const std::string& enciphered) {
  Pref::autooplist.push_back(servername);
  Pref::autooplistPass.push_back(enciphered);
}

struct RecordingDialogs : SessionHooks::Dialogs {
  int authenticate = 0, authenticateWithError = 0, closedAuthenticate = 0;
  std::vector<std::string> boxes;
  std::vector<std::optional<std::string>> answers;  // prompts answered in order
  std::vector<std::string> questions;
  std::function<void()> whileAsked;  // runs while a prompt is up, as the loop does
  void ShowAuthenticate(TheRoom&) override { ++authenticate; }
  void ShowAuthenticateWithError(TheRoom&) override { ++authenticateWithError; }
  void CloseAuthenticate() override { ++closedAuthenticate; }
  void MessageBox(const std::string& text) override { boxes.push_back(text); }
  std::optional<std::string> Prompt(const std::string&, const std::string& question, bool) override {
    questions.push_back(question);
    if (whileAsked) whileAsked();
    if (answers.empty()) return {};
    auto a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};

struct RecordingSounds : SessionHooks::Sounds {
  std::vector<std::string> played;
  bool otherRoomExists = true;
  bool InternalSoundExists(const std::string& name) override { return otherRoomExists && name == "SignOnOtherRoom"; }
  void PlayInternalSound(const std::string& name) override { played.push_back(name); }
};

class SessionTest : public ::testing::Test {
protected:
  std::shared_ptr<RecordingRoom> room = std::make_shared<RecordingRoom>();
  std::shared_ptr<RecordingTabs> tabs = std::make_shared<RecordingTabs>();
  std::shared_ptr<TestPrefs> prefs = std::make_shared<TestPrefs>();
  std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
  std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
  std::shared_ptr<SessionLineRecorder> chatLines = std::make_shared<SessionLineRecorder>();
  KeldarSocketHooks::Registration registration;

  void SetUp() override {
    KeldarCrypt::InitializeEncryption();
    Pref::ResetToInitialValues();
    SessionHooks::Install(room);
    SessionHooks::Install(tabs);
    SessionHooks::Install(prefs);
    SessionHooks::Install(dialogs);
    SessionHooks::Install(sounds);
    chatLines->lines = &room->lines;
    ChatHooks::Install(chatLines);
    registration.userName = "Pref Name";
    registration.versionShort = 1020003;
    KeldarSocketHooks::RegistrationSettings = [this] { return registration; };
  }
  void TearDown() override {
    SessionHooks::Install(std::shared_ptr<SessionHooks::Room>());
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
    SessionHooks::Install(std::shared_ptr<SessionHooks::Prefs>());
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>());
    SessionHooks::Install(std::shared_ptr<SessionHooks::Sounds>());
    ChatHooks::Install(nullptr);
    KeldarSocketHooks::RegistrationSettings = nullptr;
    Pref::ResetToInitialValues();
    Globals::appIsQuitting = false;
  }

  bool logged(const std::string& part) const {
    for (const auto& l : room->lines)
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  int countLines(const std::string& part) const {
    int n = 0;
    for (const auto& l : room->lines) n += l.text.find(part) != std::string::npos;
    return n;
  }

  // The address a session reaches the server by. A connect refuses loopback addresses (the
  // machine's first interface is one), so the sessions use a name that the server address
  // map takes to the server's loopback port, as it takes a listed server to its address.
  static std::string serverAddress(const ScriptedServer& server) {
    const std::string key = "scripted.invalid:" + std::to_string(server.Port());
    if (!Pref::kdns) Pref::kdns.emplace();
    (*Pref::kdns)[key] = "127.0.0.1:" + std::to_string(server.Port());
    return key;
  }

  // Connects the session to the server and waits for its log-on message.
  void connect(TheRoom& session, ScriptedServer& server, bool little) {
    server.Send(Opening(little));
    session.StartConnection(serverAddress(server), session.sessionNick, false);
    ASSERT_TRUE(server.WaitForBytes(140)) << "no log-on message";
  }
  // The server lets the session in as user id.
  void letIn(TheRoom& session, ScriptedServer& server, bool little, int32_t id) {
    server.Send(Message(T("uSta"), std::string(2, '\0'), id, little) + Message(T("nprs"), std::string(124, '\0'), id, little));
    ASSERT_TRUE(RunLoopUntil([&] { return session.fullyloggedin; }, 20000));
  }
  // The same with the room's other users listed first and the own record named.
  void letInAs(TheRoom& session, ScriptedServer& server, bool little, int32_t id, const std::string& name,
               const std::vector<std::pair<int32_t, std::string>>& others) {
    std::string list;
    for (const auto& [otherId, otherName] : others) list += UserRecord(little, otherId, otherName);
    server.Send(Message(T("uSta"), std::string(2, '\0'), id, little) +
                Message(T("rprs"), list, int32_t(others.size()), little) +
                Message(T("nprs"), UserRecord(little, id, name), id, little));
    ASSERT_TRUE(RunLoopUntil([&] { return session.fullyloggedin; }, 20000));
  }
};

}  // namespace kc_test
