// The operator pane's sign-on sound list and the connection's own sign-on check agree on a
// server's key: a server whose name has accented capitals, chosen with a click in the shown
// pane, plays the sign-on sound when somebody logs on there.
#include "tests/mainwindow/MainWindowFixture.h"

#include <unistd.h>

#include "tests/support/ControlPlace.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/themedlist/ThemedList.h"
#include "ui/themedlist/ThemedListRow.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/prefs.h"

namespace kc_test {
namespace {

struct HeardSounds : SessionHooks::Sounds {
  std::vector<std::string> played;
  bool InternalSoundExists(const std::string& name) override { return name == "SignOnOtherRoom"; }
  void PlayInternalSound(const std::string& name) override { played.push_back(name); }
};

class PrefsOperatorPane : public MainWindowTest {
protected:
  std::shared_ptr<HeardSounds> sounds = std::make_shared<HeardSounds>();
  void SetUp() override {
    MainWindowTest::SetUp();
    SessionHooks::Install(sounds);
  }
  void TearDown() override {
    if (auto p = prefsIfOpen()) {
      p->dontSave = true;
      p->Close();
    }
    fw::DoEvents(1);
    SessionHooks::Install(std::shared_ptr<SessionHooks::Sounds>());
    MainWindowTest::TearDown();
  }
};

TEST_F(PrefsOperatorPane, AServerChosenUnderItsAccentedNameIsHeardWhenSomebodySignsOn) {
  constexpr int32_t kOwnId = 5, kNewcomerId = 77;
  ScriptedServer server;
  auto room = w->currentroom;
  DialShownTab(server, false);
  // In as a wizard.
  server.Send(Message(T("uSta"), std::string("\x20\x01", 2), kOwnId, false) +
              Message(T("nprs"), std::string(124, '\0'), kOwnId, false));
  ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && (room->currentUserStatus & 1) != 0; }, 20000));
  // The dial takes plain letters only; the key is made from the host the tab names.
  room->Kaddy = "\xC3\x89" "CHO.example";

  Pref::signOnSoundAnyRoom = true;
  Pref::signOnSoundOnlyChosen = true;
  Pref::signOnSoundKeldars.clear();
  auto p = prefs();
  p->ShowPage(7);
  p->Show();
  XObserver x;
  XPointer pointer;
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "KeldarChat Options")).has_value(); }, 20000));
  auto list = p->signOnKeldarList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->RowCount(), 1) << "the server the user is a wizard on";
  ASSERT_EQ(list->RowAt(0)->Flags, 0);
  ASSERT_TRUE(list->Enabled());
  x.Focus(*id);
  ASSERT_TRUE(RunLoopUntil([&] { return x.HasFocus(*id) && list->OnScreen(); }, 20000));
  const auto [left, top] = PlaceInWindow(*list);
  // A click that comes while the window just opened is still being sized anew can be lost,
  // as a key typed then can: clicked again until it chooses, each one waited for first.
  bool chosen = false;
  for (int attempt = 0; attempt < 4 && !chosen; ++attempt) {
    ASSERT_TRUE(pointer.Click(*id, int(left + 60), int(top + list->RowHeight() / 2)));
    chosen = RunLoopUntil([&] { return list->RowAt(0)->Flags == 1; }, 5000);
  }
  ASSERT_TRUE(chosen) << "the click chooses the server";
  p->Close();  // closing saves the panes shown
  ASSERT_NE(Pref::signOnSoundKeldars.find('\t'), std::string::npos);
  EXPECT_EQ(Pref::signOnSoundKeldars.substr(0, Pref::signOnSoundKeldars.find('\t')),
            "\xC3\xA9" "cho.example:" + std::to_string(server.Port()));

  // Somebody logs on there and does not come to this room: the sound for another room.
  server.Send(Message(T("log "), std::string("\0\0\0\x02", 4), kNewcomerId, false));
  EXPECT_TRUE(RunLoopUntil([&] { return !sounds->played.empty(); }, 20000)) << "no sign-on sound";
  EXPECT_EQ(sounds->played, std::vector<std::string>{"SignOnOtherRoom"});
}

}  // namespace
}  // namespace kc_test
