#pragma once
// The users windows on the real main window: a room logged on to a scripted server on
// loopback, the program's interface graphics, a clock and a mouse button of the test's
// own, and helpers that read back what the server received.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <set>

#include "core/Strings.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "room/dispatch/RoomDescription.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/controls/ToolTip2.h"
#include "windows/users/RoomCommandQueue.h"
#include "windows/users/UsersLists.h"
#include "windows/users/UsersPanel.h"
#include "windows/users/UsersRooms.h"

namespace kc_test {


inline constexpr int32_t kOwnId = 5;

inline std::string RoomMessage(int64_t id, const std::string& name = "Lobby") {
  RoomDescription r;
  r.id = id;
  r.name = name;
  fw::MemoryBlock m = fw::MemoryBlock::FromString(r.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

inline fw::MemoryBlock RoomsMsg(const std::vector<UsersLists::Entry>& e, int64_t count = UsersLists::kEntriesCount) {
  return UsersLists::Build("rLst", e, false, count);
}
inline fw::MemoryBlock UsersMsg(const std::vector<UsersLists::Entry>& e, int64_t count = UsersLists::kEntriesCount) {
  return UsersLists::Build("uLst", e, false, count);
}

class UsersWindowTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedResources_ = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
    UsersPanel::Clock = [this] { return now; };
    UsersPanel::MouseHeld = [this] { return held; };
    UsersPanel::mLastRequestUS = UsersPanel::mPendingSinceUS = 0;
    UsersPanel::mLastTab = 0;
    UsersPanel::ForgetPunishPic();
    room = w->currentroom;
    DialShownTab(server, false);
    server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) + RoomMessage(1) +
                Message(T("nprs"), UserRecord(kOwnId, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
    ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->ROOMINFOid == 1; }, 20000));
    // The log-on asks for both lists itself; what the tests look at comes after.
    ASSERT_TRUE(RunLoopUntil([&] { return Requests() == "ur"; }, 10000));
    from = server.Received().size();
  }
  void TearDown() override {
    fw::MenuItem::PopUpTestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    if (auto q = UsersPanel::Queue()) q->StopNow();
    if (auto u = UsersPanel::NewWindow()) u->Close();
    UsersPanel::StopClock();
    UsersPanel::Classic() = {};
    UsersPanel::Clock = nullptr;
    UsersPanel::MouseHeld = nullptr;
    Globals::App.ResourceFiles = savedResources_;
    room.reset();
    MainWindowTest::TearDown();
  }

  std::vector<Framed> Sent() { return SplitMessages(server.Received(), false, from); }
  // The list requests since the start: "r" and "u" in order.
  std::string Requests() {
    std::string out;
    for (auto& m : Sent())
      if (m.type == "rLst" || m.type == "uLst") out += m.type[0];
    return out;
  }
  std::vector<std::string> Talk() {
    std::vector<std::string> out;
    for (auto& m : Sent())
      if (m.type == "xtlk") out.push_back(ChatText(m, false));
    return out;
  }
  // The messages since the start as "navR 4", "xtlk `uplist 3", "rLst"...
  std::vector<std::string> Trace() {
    std::vector<std::string> out;
    for (auto& m : Sent()) {
      if (m.type == "navR" && m.body.size() >= 2)
        out.push_back("navR " + std::to_string(int16_t(uint8_t(m.body[0]) << 8 | uint8_t(m.body[1]))));
      else if (m.type == "xtlk")
        out.push_back("xtlk " + ChatText(m, false));
      else if (m.type == "rLst" || m.type == "uLst")
        out.push_back(m.type);
    }
    return out;
  }
  bool ServerSees(size_t messages) {
    return RunLoopUntil([&] { return Sent().size() >= messages; }, 10000);
  }
  // Waits until the server has seen exactly these list requests since the start.
  bool Asked(const std::string& requests) {
    return RunLoopUntil([&] { return Requests() == requests; }, 10000);
  }
  std::shared_ptr<UsersRooms> Open(int64_t tab = 0) {
    const std::string before = Requests();
    UsersPanel::ShowOn(tab);
    EXPECT_TRUE(Asked(before + "ru")) << Requests();
    auto u = UsersPanel::NewWindow();
    EXPECT_TRUE(u);
    if (u) { EXPECT_TRUE(RunLoopUntil([&] { return u->OnScreen(); }, 10000)); }
    return u;
  }
  // Runs the queue on the test's clock, answering each navigation as a server does,
  // until the run ends (at most `limit` ticks of 0.2 s).
  void RunQueueToEnd(int limit = 400, std::set<int64_t> unreachable = {}) {
    auto* q = UsersPanel::Queue();
    ASSERT_TRUE(q);
    // Only the test's ticks step the run, so each navigation it makes is seen here; the
    // clock moves on only once the server has that navigation, or a slow socket would
    // let the 6 s for entering run out on the test's clock and skip the room.
    q->SetRunMode(fw::Timer::Mode::Off);
    size_t navs = 0;  // the navigations answered already are not answered again
    for (auto& m : Sent()) navs += m.type == "navR" ? 1 : 0;
    size_t made = navs;  // the navigations the run has made
    const size_t requests = Requests().size();
    for (int i = 0; i < limit && q->Busy(); ++i) {
      const int64_t phase = q->Phase();
      q->Tick();
      if (q->Busy() && q->Phase() == 1 && phase != 1) ++made;
      std::vector<int64_t> wanted;
      ASSERT_TRUE(RunLoopUntil([&] {
        wanted.clear();
        for (auto& m : Sent())
          if (m.type == "navR" && m.body.size() >= 2)
            wanted.push_back(int16_t(uint8_t(m.body[0]) << 8 | uint8_t(m.body[1])));
        return wanted.size() >= made;
      }, 10000)) << "the server never saw the run's navigation";
      for (; navs < wanted.size(); ++navs) {
        if (unreachable.count(wanted[navs])) continue;
        const int64_t id = wanted[navs];
        server.Send(RoomMessage(id, "R" + std::to_string(id)));
        ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == id; }, 10000));
      }
      now += 200'000;
    }
    ASSERT_FALSE(q->Busy());
    // A run that ends connected asks for both lists once more: the trace is whole once
    // the server has them.
    if (room->IsConnected()) {
      ASSERT_TRUE(RunLoopUntil([&] { return Requests().size() >= requests + 2; }, 10000)) << Requests();
    }
  }

  double now = 1e12;
  bool held = false;
  ScriptedServer server;
  std::shared_ptr<TheRoom> room;
  size_t from = 140;
  fw::FolderItem savedResources_;
};

}  // namespace kc_test
