#pragma once
// The HTML chat log window with its real page in the real web view, over one room of a
// tab list of the test's own; Eval reads the page back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/session/SessionHooks.h"
#include "tests/support/TestEnv.h"
#include "ui/Theme.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "ui/htmllog/HtmlLogInstall.h"

namespace kc_htmllog_test {

namespace fs = std::filesystem;
using Nav = fw::HTMLViewer::Navigation;

struct Tabs : SessionHooks::Tabs {
  std::vector<TheRoom*> rooms;
  TheRoom* current = nullptr;
  bool operatorChecked = false;
  std::vector<TheRoom*> Rooms() override { return rooms; }
  bool OperatorChecked() override { return operatorChecked; }
  bool IsCurrentRoom(const TheRoom& r) override { return current == &r; }
};

// A room that keeps the whispers it would send (it has no server).
struct WhisperRoom : TheRoom {
  struct Whisper {
    int64_t reference, target;
    std::string text;
  };
  std::vector<Whisper> whispers;
  void sendWhisper(int64_t reference, int64_t target, const std::string& text) override {
    whispers.push_back({reference, target, text});
  }
};

class HtmlLogTest : public ::testing::Test {
protected:
  std::shared_ptr<Tabs> tabs = std::make_shared<Tabs>();
  std::unique_ptr<WhisperRoom> room;
  std::shared_ptr<ChatLogPrototype> log;
  std::vector<std::string> opened;
  fs::path folder;

  void SetUp() override {
    fw::Application::StartForTests();
    Pref::ResetToInitialValues();
    ChatHooks::Install(nullptr);
    ChatLogPrototypeReset();
    InstallHtmlChatLog();
    folder = kc_test::FreshFolder("htmllog");
    auto& s = ChatLogPrototypeServices();
    s.PrivateFolder = [this] { return (folder / "private").string(); };
    s.FallbackFolder = [this] { return (folder / "data").string(); };
    s.OpenInBrowser = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    SessionHooks::Install(tabs);
    room = std::make_unique<WhisperRoom>();
    room->currentUserId = 5;
    tabs->rooms = {room.get()};
    tabs->current = room.get();
    log = ChatLogPrototypeInstance();
  }
  void TearDown() override {
    log.reset();
    ChatLogPrototypeReset();
    ChatLogPrototypeServices() = ChatLogPrototype::Services();
    if (room) room->Destroy();
    room.reset();
    ChatHooks::Install(nullptr);
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
    Pref::ResetToInitialValues();
    Theme::IsDark = false;
  }

  void Open() {
    log->ShowAndReplay(room.get());
    fw::RunLoopUntil([&] { return log->DocumentLoaded(); }, 30000);
    ASSERT_TRUE(log->DocumentLoaded());
    // The page laid out at the viewer's size: the web process may take the size the window
    // gave the viewer only after the page loaded, and a view that grows then moves the
    // scroll position a test reads.
    std::string page, viewer;
    ASSERT_TRUE(fw::RunLoopUntil([&] {
      viewer = "\"" + std::to_string(log->viewer()->Width()) + "x" + std::to_string(log->viewer()->Height()) + "\"";
      page = Eval("window.innerWidth + 'x' + window.innerHeight");
      return log->OnScreen() && page == viewer;
    }, 20000)) << "the page " << page << " in the viewer " << viewer;
  }
  // The script's value as JSON text, after every earlier call has run.
  std::string Eval(const std::string& script) {
    bool done = false;
    std::string json, error;
    log->viewer()->EvaluateJavaScript(script, [&](const std::string& j, const std::string& e) {
      json = j;
      error = e;
      done = true;
    });
    fw::RunLoopUntil([&] { return done; }, 20000);
    EXPECT_TRUE(done);
    EXPECT_EQ(error, "");
    return json;
  }
  std::shared_ptr<UserInfo> AddUser(int64_t id, const std::string& name) {
    room->AppendRoomuser(name, id, 100, 120, 3, 0, fw::MemoryBlock(), false);
    return room->getUser(id);
  }
};


}  // namespace kc_htmllog_test
