#pragma once
// The real main window under test: opened through Main() with the hooks the program
// installs, in a fresh data folder, with preferences, quit flags, the crash ring and the
// window's services reset before and after, so that tests run in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowInstall.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomViewState.h"
#include "room/session/SessionHooks.h"
#include "tests/support/CrashRing.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"
#include "wire/KeldarCrypt.h"

namespace kc_test {

struct LoggedLine {
  std::string text;
  uint32_t colour;
};
// The chat log lines the rooms write, as the chat log would show them.
struct LineRecorder : ChatHooks {
  std::vector<LoggedLine> lines;
  fw::FolderItem ChatLogsFolder() override { return {}; }
  void AppendRealMessage(TheRoom&, const std::string& text, fw::Color colour) override {
    lines.push_back({text, uint32_t(colour.ToInteger() & 0xFFFFFF)});
  }
};

// Shows a window and waits until the display has it.
inline void ShowAndSettle(fw::Window& window) {
  window.Show();
  ASSERT_TRUE(RunLoopUntil([&] { return window.OnScreen(); }, 10000));
  fw::DoEvents(30);
}

// The height of the menu bar that the main window's X window holds above the content, read
// once the window has settled: any re-snap to the room's size done, and the display's height
// of the window and the content's laid-out height the same across a pause (while a resize is
// on its way through a window manager, the two come from different sizes). False when it
// does not settle within 20 s.
inline bool SettledMenuBarHeight(class Main& w, XObserver& x, XObserver::WindowId id, int64_t& menuBar) {
  if (!RunLoopUntil([&] { return !w.mLinuxSplashResizeTimer; }, 20000)) return false;
  return RunLoopUntil([&] {
    int cx = 0, cy = 0, cw = 0, before = 0, after = 0;
    if (!x.ScreenRect(id, cx, cy, cw, before)) return false;
    const int64_t contentBefore = w.Height();
    fw::DoEvents(100);
    if (!x.ScreenRect(id, cx, cy, cw, after) || after != before || w.Height() != contentBefore ||
        after <= contentBefore)
      return false;
    menuBar = after - contentBefore;
    return true;
  }, 20000);
}

class MainWindowTest : public testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    Pref::ResetToInitialValues();
    Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
    ClearCrashRing();
    Globals::MainClosed = false;
    Globals::appIsQuitting = false;
    Globals::App.AppLocked = false;
    Globals::minimizeHidden.clear();
    // A question answered just before, in another test, would hold the room's clicks back.
    Globals::suppressBgClickUntil = 0;
    savedCtrl_ = Globals::AsyncControlKey;
    savedKey_ = Globals::AsyncKeyDown;
    data_ = FreshFolder("maindata");
    Globals::App.UserSupport = fw::FolderItem(data_.string());
    Globals::SetDataFolder(Globals::App.UserSupport);
    RoomViewState::Shared() = RoomViewState {};
    MainWindowServices::Current() = MainWindowServices {};
    MainMenuBar::Menu() = MainMenuBar::Build();
    KeldarCrypt::InitializeEncryption();
    recorder_ = std::make_shared<LineRecorder>();
    ChatHooks::Install(recorder_);
    quits_ = 0;
    fw::App().OnClose = [this](fw::Application&) { ++quits_; };
    InstallMainWindowHooks();
    w = Main();
    ASSERT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000));
    fw::DoEvents(30);
  }

  void TearDown() override {
    w.reset();
    ForgetMainWindow();
    UninstallMainWindowHooks();
    ChatHooks::Install(nullptr);
    MainWindowServices::Current() = MainWindowServices {};
    fw::App().OnClose = nullptr;
    Globals::AsyncControlKey = savedCtrl_;
    Globals::AsyncKeyDown = savedKey_;
    Globals::MainClosed = false;
    Globals::appIsQuitting = false;
    Globals::App.AppLocked = false;
    Globals::App.UserSupport = fw::FolderItem();
    Globals::SetDataFolder(fw::FolderItem());
    Pref::ResetToInitialValues();
    Pref::Screens = nullptr;
    RoomViewState::Shared() = RoomViewState {};
    fw::DoEvents(0);
  }

  // The lines of the crash ring, oldest first, that contain the text.
  static std::vector<std::string> RingLines(const std::string& containing) {
    std::vector<std::string> out;
    const int64_t n = Globals::mCrashRingCount;
    for (int64_t k = 0; k < n; ++k) {
      const auto slot = size_t((Globals::mCrashRingHead - n + k + 2 * Globals::kCrashRingSize) % Globals::kCrashRingSize);
      const std::string& line = Globals::mCrashRing[slot];
      if (line.find(containing) != std::string::npos) out.push_back(line);
    }
    return out;
  }
  // The text after the "[TAG] " of a ring line.
  static std::string Text(const std::string& line) {
    auto at = line.find("] [");
    at = line.find("] ", at + 3);
    return at == std::string::npos ? line : line.substr(at + 2);
  }
  static void HoldControl(bool held) {
    Globals::AsyncControlKey = [held] { return held; };
  }
  static void HoldShift(bool held) {
    Globals::AsyncKeyDown = [held](int64_t code) { return held && (code == 56 || code == 60); };
  }
  std::shared_ptr<TheRoom> AddTab(const std::string& servername = "") {
    w->ROOMappend(false);
    w->currentroom->servername = servername;
    return w->currentroom;
  }
  // The shown tab dials the scripted server by a name the profile maps to it and logs on;
  // the server's welcome is the test's to send.
  void DialShownTab(ScriptedServer& server, bool little) {
    const std::string address = "scripted.invalid:" + std::to_string(server.Port());
    if (!Pref::kdns) Pref::kdns.emplace();
    (*Pref::kdns)[address] = "127.0.0.1:" + std::to_string(server.Port());
    server.Send(Opening(little));
    w->currentroom->StartConnection(address, "Me", false);
    ASSERT_TRUE(server.WaitForBytes(140)) << "no log-on";
  }
  // Logs the shown tab on to the server as user 5, with another user in the room.
  void LogOnShownTab(ScriptedServer& server, bool little) {
    auto room = w->currentroom;
    DialShownTab(server, little);
    server.Send(Message(T("uSta"), std::string(2, '\0'), 5, little) +
                Message(T("rprs"), UserRecord(31, "Ann", little), 1, little) +
                Message(T("nprs"), UserRecord(5, "Me", little), 5, little));
    ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin; }, 20000));
  }
  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::shared_ptr<class Main> w;
  std::shared_ptr<LineRecorder> recorder_;
  std::filesystem::path data_;
  int quits_ { 0 };
  std::function<bool()> savedCtrl_;
  std::function<bool(int64_t)> savedKey_;
};

}  // namespace kc_test
