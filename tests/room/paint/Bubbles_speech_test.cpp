// Bubbles of the shown room read aloud through a stand-in for the desktop's speech command.
#include "core/TTSBridge.h"
#include "room/session/SessionHooks.h"
#include "tests/room/paint/PaintTestSupport.h"
#include "tests/support/SpeechStandIn.h"

using namespace painttest;

namespace {

// Answers by address whether a room is the one shown. With shown null no room matches, which
// stands for the user being on another tab.
struct ShownRoom : SessionHooks::Tabs {
  const TheRoom* shown = nullptr;
  bool IsCurrentRoom(const TheRoom& room) override { return &room == shown; }
};

class BubbleSpeechTest : public PaintTest {
protected:
  kc_test::SpeechStandIn speech;
  // Kept here as well as in the hooks, so a case can change the shown room after installation.
  std::shared_ptr<ShownRoom> tabs = std::make_shared<ShownRoom>();
  void SetUp() override {
    PaintTest::SetUp();
    Background(500, 400);
    TTSBridge::Reset();
    tabs->shown = room.get();
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>(tabs));
    Pref::SetMenuChecked("OptionsSpeechOn", true);
  }
  // The tabs hold a plain pointer to the room, so they are uninstalled before the base fixture is
  // torn down.
  void TearDown() override {
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
    TTSBridge::Reset();
    PaintTest::TearDown();
  }
};

// The cases build on each other: a setting changed in one stays changed for those after it. Chat
// is still off when "a whisper" is spoken, for example, so their order matters. The length limit
// is inclusive: at 5, "short" (5 characters) is spoken and "too long" (8) is not.
TEST_F(BubbleSpeechTest, OnlyWhatTheSettingsAllowIsSpoken) {
  auto me = AddUser(1, "Me", 100, 100);
  auto ann = AddUser(7, "Ann", 300, 100);
  room->currentUser = me;
  struct Case {
    std::function<void()> set;
    std::shared_ptr<UserInfo> who;
    std::string text;
    int64_t kind;
    bool spoken;
  } cases[] = {
      {[] {}, ann, "hello there", 0, true},
      {[] {}, me, "my own line", 0, false},
      {[] { Pref::speechReadOwn = true; }, me, "my own again", 0, true},
      {[] { Pref::speechReadChat = false; }, ann, "chat off", 0, false},
      {[] {}, ann, "a whisper", 1, true},
      {[] { Pref::speechReadWhispers = false; }, ann, "whisper off", 1, false},
      {[] { Pref::speechMaxLength = 5; }, ann, "too long", 1, false},
      {[] { Pref::speechReadWhispers = true; }, ann, "short", 1, true},
      {[this] { tabs->shown = nullptr; }, ann, "another tab", 1, false},
      {[this] { tabs->shown = room.get(); Pref::SetMenuChecked("OptionsSpeechOn", false); }, ann, "off", 1, false},
  };
  // Holds the output of all runs so far, so a line spoken against the settings shows up as extra
  // text in a later comparison.
  std::string expected;
  size_t runs = 0;
  for (auto& c : cases) {
    c.set();
    room->BUBBLEcreate(c.kind == 1, c.text, c.who, 0, 0, 0, c.kind);
    room->BUBBLEpopUserBubbles(*c.who);
    if (!c.spoken) continue;
    expected += "-r\n0\n-i\n60\n-C\n--\n" + c.text + "\n--end--\n";
    EXPECT_EQ(speech.WaitRuns(++runs), expected) << c.text;
  }
  // The last two cases must stay silent, so a late run gets 200 ms to appear before the final
  // comparison.
  fw::DoEvents(200);
  EXPECT_EQ(speech.Runs(), expected);
}

}  // namespace
