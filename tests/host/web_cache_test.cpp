// CACHESCRIPT: handlers of the connection, run before the spots' in every room until the
// connection is made anew; only room scripts may install them.
#include "tests/host/HostTestSupport.h"

using namespace kc_test;

namespace {

class CacheScript : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    addSpot(1, "ON ENTER { \"spot\" SAY } ON SIGNAL { " + std::string() + " }");
  }
  // Runs the code as spot 1's SIGNAL handler (a room script).
  void roomRun(const std::string& code) {
    room->RETURNdoorINDEX(1)->script = "ON ENTER { \"spot\" SAY } ON SIGNAL { " + code + " }";
    kc().triggerHotspotEvent(1, "SIGNAL");
  }
  std::string enter() {
    room->sent.clear();
    kc().triggerHotspotEvents("ENTER");
    return Joined(room->sent);
  }
};

TEST_F(CacheScript, RoomScriptsInstallReplaceAndRemoveConnectionHandlers) {
  roomRun("{ \"cached\" SAY } \"enter\" CACHESCRIPT");
  EXPECT_EQ(enter(), "talk cached|talk spot") << "a lower-case name runs for ENTER, before the spots";
  roomRun("{ \"again\" SAY } \"ENTER\" CACHESCRIPT");
  EXPECT_EQ(enter(), "talk again|talk spot");
  kc().RoomCleared();  // another room on the same connection
  EXPECT_EQ(enter(), "talk again|talk spot");
  roomRun("{ } \"Enter\" CACHESCRIPT");
  EXPECT_EQ(enter(), "talk spot") << "an empty list removes the handler";
  roomRun("{ } \"LEAVE\" CACHESCRIPT");
  EXPECT_TRUE(kc().CachedZirnEvents->HasKey("LEAVE")) << "and stands for an empty one where there was none";

  roomRun("{ \"x\" SAY } \"ENTER\" CACHESCRIPT");
  kc().ConnectReset();
  EXPECT_EQ(enter(), "talk spot") << "a new connection starts without them";
}

TEST_F(CacheScript, TheUsersScriptAndBadNamesAreRefused) {
  struct Case {
    bool room;
    std::string name;
    const char* error;  // nullptr: stored
  } cases[] = {
      {false, "A", "This function is for room scripting only and will not function in cyborgs."},
      {true, "A", "Invalid event name."},
      {true, "AB", nullptr},
      {true, std::string(30, 'N'), nullptr},
      {true, std::string(31, 'N'), "Invalid event name."},
      {true, [] {
         std::string s;
         for (int i = 0; i < 16; ++i) s += "\xC3\xA9";
         return s;
       }(),
       "Invalid event name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hooks->lines.clear();
    const std::string code = "{ \"h\" SAY } \"" + c.name + "\" CACHESCRIPT";
    if (c.room) roomRun(code);
    else runScript(code);
    if (c.error) EXPECT_NE(errorText().find(c.error), std::string::npos) << errorText();
    else EXPECT_TRUE(kc().CachedZirnEvents && kc().CachedZirnEvents->HasKey(c.name));
  }
}

// The store lasts for the connection: past 64 names a new one is not kept, while a name
// held is still replaced and removed, and what it held runs on.
TEST_F(CacheScript, TheStoreKeeps64Names) {
  roomRun("{ \"cached\" SAY } \"ENTER\" CACHESCRIPT 0 I = { { } \"N\" I ITOA & CACHESCRIPT I ++ } { I 1000 < } WHILE");
  ASSERT_TRUE(kc().CachedZirnEvents);
  EXPECT_EQ(kc().CachedZirnEvents->Count(), 64);
  EXPECT_FALSE(kc().CachedZirnEvents->HasKey("N999"));
  EXPECT_EQ(enter(), "talk cached|talk spot");
  roomRun("{ \"again\" SAY } \"ENTER\" CACHESCRIPT");
  EXPECT_EQ(enter(), "talk again|talk spot");
  roomRun("{ } \"N0\" CACHESCRIPT { \"new\" SAY } \"LEAVE\" CACHESCRIPT");
  EXPECT_TRUE(kc().CachedZirnEvents->HasKey("LEAVE")) << "a removal makes room";
}

}  // namespace
