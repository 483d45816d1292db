#pragma once
// The "~" commands as the program installs them, typed into the real main window's chat
// field, on tabs logged on to scripted servers on loopback: what the server receives and
// what the room's log shows.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ChatCommandsSide.h"
#include "app/ScriptEditorSide.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "net/TransferHooks.h"
#include "room/model/RoomViewState.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/wire/WireMessages.h"
#include "ui/chatlog/LogWindow.h"
#include "windows/ScriptErrors.h"

namespace kc_test {

using Logged = std::vector<std::pair<std::string, uint32_t>>;

// The rooms' log lines, as the chat log receives them.
struct CommandLines : ChatHooks {
  Logged lines;
  fw::FolderItem ChatLogsFolder() override { return {}; }
  void AppendRealMessage(TheRoom&, const std::string& text, fw::Color colour) override {
    lines.emplace_back(text, uint32_t(colour.ToInteger() & 0xFFFFFF));
  }
};

// A tab logged on to its own server, in that server's byte order.
struct Tab {
  std::shared_ptr<TheRoom> room;
  std::unique_ptr<ScriptedServer> server;
  bool little { false };
  size_t mark { 0 };  // what the server had received when the test last looked
};

class CommandLineTest : public MainWindowTest {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    ChatBarServices::Current() = ChatBarServices {};
    ChatHooks::Install(log);
    // A code that is no master code asks the code sources: here a closed port on loopback.
    for (int i = 0; i < 3; ++i) {
      keptCodeSources[i] = TransferHooks::debugCodeSources[i];
      TransferHooks::debugCodeSources[i] = "http://127.0.0.1:9/";
    }
    InstallChatCommands();
    InstallScriptEditorSide();
  }
  void TearDown() override {
    for (auto& t : tabs)
      if (t.room) t.room->disconnect();
    tabs.clear();
    // The windows the commands open (the packet log's Error window, which a tab's goodbye
    // above may have opened again, and the classic log) go with the test: left on the screen
    // they would lie over, and take the focus from, the windows of the tests after it.
    if (auto errors = ScriptErrors::IfOpen()) errors->Close();
    LogWindow::Discard();
    for (int i = 0; i < 3; ++i) TransferHooks::debugCodeSources[i] = keptCodeSources[i];
    ChatBarServices::Current() = ChatBarServices {};
    MainWindowTest::TearDown();
    app.reset();
  }

  // A new tab, shown, logged on as user 12 with the operator's status on a server whose
  // flags grant operators (64) and user scripts (2).
  Tab& LogOn(bool little) {
    tabs.push_back({AddTab("Testbed"), std::make_unique<ScriptedServer>(), little, 0});
    Tab& t = tabs.back();
    DialShownTab(*t.server, little);
    fw::MemoryBlock info(4 + 1 + 7);
    info.SetLittleEndian(little);
    info.SetInt32Value(0, 64 | 2);
    info.SetPString(4, "Testbed");
    fw::MemoryBlock status(2);
    status.SetLittleEndian(little);
    status.SetInt16Value(0, 0x2001);  // an announced status (0x2000) with the operator bit
    fw::MemoryBlock own(124);
    own.SetLittleEndian(little);
    own.SetInt32Value(0, 12);
    own.SetInt16Value(86, 1);
    own.SetPString(92, "Me");
    t.server->Send(Message(T("sinf"), info.ToString(), 0, little) + Message(T("uSta"), status.ToString(), 12, little) +
                   Message(T("nprs"), own.ToString(), 12, little));
    EXPECT_TRUE(RunLoopUntil([&] { return t.room->fullyloggedin && t.room->currentUser; }, 20000));
    t.room->ROOMINFOid = 5;
    t.mark = t.server->ReceivedSize();
    Sent(t);  // the log-on's own lines are in before the test looks
    ClearLines();
    return t;
  }
  void Say(const std::string& line) {
    auto field = w->TextField2();
    field->SetText(line);
    EXPECT_TRUE(w->TextField2_KeyDown(*field, "\r"));
  }
  // Every message the tab's server got since the last look, once a "~ping" sent after them
  // has arrived (the connection keeps their order); pings and pongs left out.
  std::vector<Framed> Sent(Tab& t) {
    Say("~ping");
    std::vector<Framed> out;
    RunLoopUntil([&] {
      const auto all = SplitMessages(t.server->Received(), t.little, t.mark);
      return !all.empty() && all.back().type == "pong";
    }, 20000);
    for (auto& m : SplitMessages(t.server->Received(), t.little, t.mark))
      if (!IsOwnTraffic(m.type)) out.push_back(m);
    t.mark = t.server->ReceivedSize();
    return out;
  }
  // What the session sends by itself: keep-alives, the lists it asks for after log-on and
  // the props it asks the server for.
  static bool IsOwnTraffic(const std::string& type) {
    return type == "pong" || type == "ping" || type == "uLst" || type == "rLst" || type == "qAst";
  }
  static std::vector<std::string> Types(const std::vector<Framed>& sent) {
    std::vector<std::string> out;
    for (auto& m : sent) out.push_back(m.type);
    return out;
  }
  // Types the line; checks the types of the messages it sent and the lines it logged, and
  // hands the messages back.
  std::vector<Framed> Expect(Tab& t, const std::string& line, const std::vector<std::string>& types,
                             const Logged& lines) {
    ClearLines();
    Say(line);
    const Logged logged = Lines();
    auto sent = Sent(t);
    EXPECT_EQ(Types(sent), types) << line;
    EXPECT_EQ(logged, lines) << line;
    return sent;
  }
  const Logged& Lines() const { return log->lines; }
  std::string keptCodeSources[3];
  void ClearLines() { log->lines.clear(); }

  std::unique_ptr<AppClass> app;
  std::shared_ptr<CommandLines> log = std::make_shared<CommandLines>();
  std::deque<Tab> tabs;
};

}  // namespace kc_test
