// The data commands under a tab's script host: SGLOBAL's globals by script kind, and the
// remembered match that all scripts of one tab share.
#include "tests/host/HostTestSupport.h"

using namespace kc_test;

namespace {
std::string On(const std::string& event, const std::string& body) { return "ON " + event + " { " + body + " }"; }
}  // namespace

TEST_F(HostTest, ScriptKindGlobalsAreSharedByRoomScriptsAndApartFromTheUsersScript) {
  addSpot(5, On("ENTER", "7 X = X SGLOBAL 1 G = G GLOBAL"));
  addSpot(6, On("ENTER", "X SGLOBAL X ITOA SAY") + On("LEAVE", "X SGLOBAL X ITOA SAY 8 X ="));
  // A spot that did not come with the room description runs as the user's kind.
  addSpot(9, On("LEAVE", "X SGLOBAL 3 X ="), false);
  room->triggerEvents("ENTER");
  EXPECT_EQ(Joined(room->sent), "talk 7") << errorText();
  EXPECT_EQ(runScript("X SGLOBAL X ITOA SAY G GLOBAL G ITOA SAY"), "talk 0|talk 1") << "GLOBAL's are shared by all";
  room->sent.clear();
  room->triggerEvents("LEAVE");  // a later run binds again and sees the value kept
  EXPECT_EQ(Joined(room->sent), "talk 7") << errorText();
  EXPECT_EQ(runScript("X SGLOBAL X ITOA SAY"), "talk 3");
  cachedScript(On("ENTER", "X SGLOBAL X ITOA SAY"));  // a cached handler is a room script
  room->sent.clear();
  room->triggerEvents("ENTER");
  EXPECT_EQ(room->sent.front(), "talk 8") << errorText();
}

TEST_F(HostTest, TheRememberedMatchIsTheTabsForAllItsScripts) {
  addSpot(5, On("ENTER", "\"[$1]\" REGEXPREPLACE SAY"));
  EXPECT_EQ(runScript("\"abc\" \"(b)\" REGEXP POP"), "");
  room->triggerEvents("ENTER");
  EXPECT_EQ(Joined(room->sent), "talk [b]") << errorText();
  // Another tab has a manager, and a match, of its own.
  HostRoom other;
  other.door.push_back(room->door.front());
  KeldarController::Of(other).executeScript("\"[$1]\" REGEXPREPLACE SAY", false);
  EXPECT_EQ(Joined(other.sent), "talk [$1]");
  other.door.clear();
  other.Destroy();
}
