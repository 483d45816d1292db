// The data commands under a tab's script host: SGLOBAL's globals by script kind, and the
// remembered match that all scripts of one tab share.
#include "tests/host/HostTestSupport.h"
#include "platform/base/String.h"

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

// JSON read by a tab's script: a text cut short ends in the error of what was due at its
// end (the end reads as a zero byte, named by nothing), and "alse" after any of the three
// literal letters is false.
TEST_F(HostTest, JsonCutShortFailsWhereItEndsAndTheLiteralWordsReadByTheirBytes) {
  const std::string bad = "Could not parse content as json.";
  struct Case {
    const char* json;
    std::string said;   // what HASHTOJSON of the hash says, when it is read
    std::string error;  // else the script error's message
  };
  const Case cases[] = {
      {R"({"a":{})", "", bad + " Unexpected character: "},
      {R"({"a":{"b":{})", "", bad + " Unexpected character: "},
      {R"({"a":[)", "", bad + " Expected , or ] but got  instead."},
      {R"({"a":1)", "", bad + " Unexpected character: "},
      {R"({"a":"x")", "", bad + " Unexpected character: "},
      {R"({"a":null)", "", bad + " Unexpected character: "},
      {R"({"a":{}})", R"({"a":{}})", ""},
      {R"({"a":nalse,"b":talse,"c":false})", R"({"a":"false","b":"false","c":"false"})", ""},
      {R"({"a":null,"b":true})", R"({"a":null,"b":"true"})", ""},
  };
  for (const auto& c : cases) {
    const std::string said = runScript("\"" + fw::String::ReplaceAll(c.json, "\"", "\\\"") + "\" JSONTOHASH HASHTOJSON SAY");
    EXPECT_EQ(said, c.said.empty() ? "" : "talk " + c.said) << c.json;
    if (c.error.empty()) EXPECT_EQ(errorText(), "") << c.json;
    else EXPECT_NE(errorText().find(c.error + "\n"), std::string::npos) << c.json << "\n" << errorText();
  }
  // A zero byte inside a string is one of its bytes.
  EXPECT_EQ(runScript(R"z("{\"a\":\"x" 0 NUMTOCHAR & "y\"}" & JSONTOHASH "a" GET STRLEN ITOA SAY)z"), "talk 3")
      << errorText();
}
