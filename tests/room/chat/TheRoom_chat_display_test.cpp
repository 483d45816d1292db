/*
 * Sends chat lines through the room's CHAT method and checks which outputs they reach, in what
 * order and with what text. The outputs leave entries in one shared list, calls, and only() picks
 * out the kinds a test cares about. Preferences, script rewrites and cached translations have to
 * be set before the line is sent. The password prompt comes later, from the event loop, so its
 * tests run the loop before looking.
 */
#include "tests/room/chat/ChatTestSupport.h"

#include "platform/loop/Loop.h"

using namespace kc_test;

namespace {

// Gives two palette entries known values, so a colour in an expected string shows which entry was
// used. The palette is global, so it is copied before SetUp changes it and put back afterwards.
class DisplayTest : public ChatTest {
protected:
  std::array<fw::Color, 16> savedColours = Globals::bubblecolors;
  void TearDown() override {
    Globals::bubblecolors = savedColours;
    ChatTest::TearDown();
  }
  void SetUp() override {
    ChatTest::SetUp();
    Globals::bubblecolors[3] = fw::Color::RGB(0x11, 0x22, 0x33);
    Globals::bubblecolors[0] = fw::Color::RGB(0xAA, 0xBB, 0xCC);
    room->serverflags = 2;  // the server lets user scripts run
  }
};

}  // namespace

// A member's line marks the tab and fills both logs before the scripts see it, and the bubble
// comes last. A plain server message goes to the scripts first, so a handler can still drop it
// before it is logged. A local notice skips the scripts.
TEST_F(DisplayTest, EachPathReachesItsOutputsInOrder) {
  Pref::translateEnabled = true;
  chat->translatorReady = true;
  room->Kaddy = "chat.example";
  room->Kport = 9998;
  auto bob = addUser(7, "Bob", 3);
  struct Case {
    const char* name;
    bool withUser, whisper, local, active;
    std::string text;
    // Bubble entries read text, position, style, kind, whisper flag and speaker. Position -1,-1
    // means the line asked for none. Kind is 0 for talk, 1 for a member's whisper, 2 for server
    // and local messages, 3 for a whisper without a user.
    std::vector<std::string> expected;
  } cases[] = {
      {"member talk", true, false, false, true, "hi there",
       {"tab 2", "classicchat|Bob|112233|\nhi there|0", "htmlchat|Bob|hi there|0|112233",
        "translate|hi there|auto>de|chatlog|0|chat.example:9998#7#Bob", "room INCHAT 7 [hi there]",
        "cyborg INCHAT 7 [hi there]", "bubble|hi there|-1,-1|style 0|kind 0|0|Bob"}},
      {"member whisper", true, true, false, true, "psst",
       {"tab 6", "classicchat|Bob|112233|\npsst|1", "htmlchat|Bob|psst|1|112233",
        "translate|psst|auto>de|chatlog|1|chat.example:9998#7#Bob", "room INCHAT 7 [psst]",
        "cyborg INCHAT 7 [psst]", "bubble|psst|-1,-1|style 0|kind 1|1|Bob"}},
      {"server whisper, inactive app", false, true, false, false, "Page from Ann: yo",
       {"classic|Page from Ann: yo|009600", "html|Page from Ann: yo|009600",
        "translate|Page from Ann: yo|auto>de|chatlog|1|", "room INCHAT 0 [Page from Ann: yo]",
        "cyborg INCHAT 0 [Page from Ann: yo]", "tab 6", "internal Whispered",
        "bubble|Page from Ann: yo|-1,-1|style 0|kind 3|1|-"}},
      {"server message", false, false, false, true, "Welcome",
       {"room SERVERMSG 0 [Welcome]", "cyborg SERVERMSG 0 [Welcome]", "classic|*** Welcome|FF0000",
        "html|*** Welcome|FF0000", "bubble|Welcome|-1,-1|style 0|kind 2|0|-"}},
      {"local notice", false, false, true, true, "Update ready",
       {"classic|*** Update ready|FF0000", "html|*** Update ready|FF0000",
        "bubble|Update ready|-1,-1|style 0|kind 2|0|-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    Globals::AppActive = c.active;
    room->tempInt = 0;
    room->CHAT(c.withUser ? bob : nullptr, c.text, c.whisper, c.local);
    EXPECT_EQ(calls, c.expected);
  }
}

// Marks at the start of a line steer the bubble and are cut from its text. "@100,200 word" places
// the bubble at 100,200 and shows word; "@x word" has no numbers, so just the @ goes. Huge numbers
// are held at 32767 or -32767. A line with nothing left makes no bubble.
TEST_F(DisplayTest, BubblePrefixesAreTakenOffTheBubbleOnly) {
  auto bob = addUser(7, "Bob");
  // The colon is also a style mark, as in "!:^word", so a line that is a listed emoticon must be
  // recognised and keep it.
  chat->emoticons = {":-)"};
  Pref::dlsound = true;
  struct Case {
    std::string text;
    std::vector<std::string> expected;  // sounds and bubble
  } cases[] = {
      {"!:^word", {"bubble|word|-1,-1|style 7|kind 0|0|Bob"}},
      {")ding hello", {"sound|ding|1", "bubble|hello|-1,-1|style 0|kind 0|0|Bob"}},
      {") hello", {"bubble| hello|-1,-1|style 0|kind 0|0|Bob"}},
      {"@100,200 word", {"bubble|word|100,200|style 8|kind 0|0|Bob"}},
      {"@-5 7 word", {"bubble|word|-5,7|style 8|kind 0|0|Bob"}},
      {"@x word", {"bubble|x word|-1,-1|style 0|kind 0|0|Bob"}},
      {"@12", {}},  // a greedy pattern splits run-together digits: x 1, y 2, nothing left
      {"@99999999999999999999999,-99999999999999999999 far", {"bubble|far|32767,-32767|style 8|kind 0|0|Bob"}},
      {";secret", {}},
      {":-)", {"bubble|:-)|-1,-1|style 0|kind 0|0|Bob"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    calls.clear();
    room->CHAT(bob, c.text, false, false);
    EXPECT_EQ(only({"sound", "bubble"}), c.expected);
    // The logs keep the whole line with its prefixes.
    EXPECT_EQ(only({"htmlchat"}), std::vector<std::string>{"htmlchat|Bob|" + c.text + "|0|AABBCC"});
  }
}

// The palette has 16 entries, so 200 used as an index would read past its end. It must fall back
// to entry 0, AABBCC.
TEST_F(DisplayTest, AFaceColourBeyondTheTableTakesTheFirstEntry) {
  auto odd = addUser(8, "Odd", 200);
  room->CHAT(odd, "x", false, false);
  EXPECT_EQ(only({"htmlchat"}), std::vector<std::string>{"htmlchat|Odd|x|0|AABBCC"});
}

// Style 1 puts a colon and padding after the name instead of a line break. Amy's 3 letters and 14
// blanks make 17; a 17-letter name leaves nothing to pad, yet one blank still parts it from the
// text.
TEST_F(DisplayTest, ClassicSeparatorFollowsTheLogStyle) {
  Pref::logstyle = 1;
  auto amy = addUser(7, "Amy");
  auto longName = addUser(8, "Abcdefghijklmnopq");  // 17 characters
  room->CHAT(amy, "a", false, false);
  room->CHAT(longName, "b", false, false);
  EXPECT_EQ(only({"classicchat"}),
            (std::vector<std::string>{"classicchat|Amy|AABBCC|:" + std::string(14, ' ') + "a|0",
                                      "classicchat|Abcdefghijklmnopq|AABBCC|: b|0"}));
}

// The counter says how many of the user's own whispers to hide: "one" takes it from 2 to 1, "two"
// to 0, and "three" is shown. Bob's whisper in between is neither hidden nor counted.
TEST_F(DisplayTest, GroupWhisperEchoesAreSwallowed) {
  auto self = addUser(5, "Me");
  auto bob = addUser(7, "Bob");
  room->mGroupWhisperSkip = 2;
  room->CHAT(self, "one", true, false);
  room->CHAT(bob, "theirs", true, false);
  room->CHAT(self, "two", true, false);
  room->CHAT(self, "three", true, false);
  EXPECT_EQ(room->mGroupWhisperSkip, 0);
  EXPECT_EQ(only({"bubble"}), (std::vector<std::string>{"bubble|theirs|-1,-1|style 0|kind 1|1|Bob",
                                                        "bubble|three|-1,-1|style 0|kind 1|1|Me"}));
  // Only a line from someone else marks a background tab.
  EXPECT_EQ(only({"tab"}), std::vector<std::string>{"tab 6"});
}

// Blocking leaves just the tab mark; the silent switches keep the log entry and drop the bubble.
// The new-room line also starts as a page, yet it is the server-message switch that silences it
// here.
TEST_F(DisplayTest, PagesAndNewRoomNoticesFollowThePreferences) {
  const std::string newRoom = "Page from System: Zed created a new room called Attic";
  const std::string page = "Page from Ann: hello";
  struct Case {
    const char* name;
    bool block, silentServer, silentPages;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"new room, blocked", true, false, false, newRoom, {"tab 5"}},
      {"new room, silent", false, true, false, newRoom, {"tab 5", "html|*** " + newRoom + "|FF0000"}},
      {"new room, nothing set", false, false, false, newRoom,
       {"tab 5", "html|*** " + newRoom + "|FF0000", "bubble|" + newRoom + "|-1,-1|style 0|kind 2|0|-"}},
      {"page in a background tab", false, false, false, page,
       {"tab 5", "html|*** " + page + "|FF0000", "bubble|" + page + "|-1,-1|style 0|kind 2|0|-"}},
      {"page, silent pages", false, false, true, page, {"tab 5", "html|*** " + page + "|FF0000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    Pref::blocknewroompages = c.block;
    Pref::silentservermessages = c.silentServer;
    Pref::silentpages = c.silentPages;
    room->CHAT(nullptr, c.text, false, false);
    EXPECT_EQ(only({"html", "bubble", "tab"}), c.expected);
  }
}

// The room's script runs first, and its new text is what the next script and the bubble get.
TEST_F(DisplayTest, ServerMessageHandlersRewriteTheBubbleOrDropTheLine) {
  rewrite["room SERVERMSG"] = "rewritten";
  room->CHAT(nullptr, "original", false, false);
  EXPECT_EQ(only({"html", "bubble", "cyborg"}),
            (std::vector<std::string>{"cyborg SERVERMSG 0 [rewritten]", "html|*** original|FF0000",
                                      "bubble|rewritten|-1,-1|style 0|kind 2|0|-"}));
  calls.clear();
  // One zero byte as the new text means drop the line. It is built by length because a "\0"
  // literal would convert to an empty string.
  rewrite["room SERVERMSG"] = std::string(1, '\0');
  room->CHAT(nullptr, "gone", false, false);
  EXPECT_EQ(only({"html", "bubble", "classic"}), std::vector<std::string>{});
}

TEST_F(DisplayTest, VideoTitlesAreDecodedForLogAndBubble) {
  room->CHAT(nullptr, "Ann has played: Caf&#xe9; &#x1F600;", false, false);
  EXPECT_EQ(only({"html", "bubble"}),
            (std::vector<std::string>{"html|*** Ann has played: Caf\xC3\xA9 \xF0\x9F\x98\x80|FF0000",
                                      "bubble|Ann has played: Caf\xC3\xA9 \xF0\x9F\x98\x80|-1,-1|style 0|kind 2|0|-"}));
}

// Byte E9 in windows-1252 must come out as the UTF-8 pair C3 A9. The break byte 0B stays in the
// log entry but reaches the script as a blank.
TEST_F(DisplayTest, ServerBytesAreDecodedAndBreaksBlankedForScripts) {
  room->serverTextEncoding = "windows-1252";
  auto bob = addUser(7, "Bob");
  room->CHAT(bob, "caf\xE9\x0Bnow", false, false);
  EXPECT_EQ(only({"htmlchat", "room"}), (std::vector<std::string>{"htmlchat|Bob|caf\xC3\xA9\x0Bnow|0|AABBCC",
                                                                   "room INCHAT 7 [caf\xC3\xA9 now]"}));
}

// The user's own line is shown as written. A cached text that differs just in capitals, HELLO for
// hello, counts as no translation, so Bob's second bubble keeps the original.
TEST_F(DisplayTest, BubbleTakesOnlyACachedTranslation) {
  Pref::translateEnabled = true;
  Pref::translateBubbles = true;
  auto self = addUser(5, "Me");
  auto bob = addUser(7, "Bob");
  chat->cached = "Hallo";
  room->CHAT(bob, "hello", false, false);
  room->CHAT(self, "hello", false, false);
  chat->cached = "HELLO";
  room->CHAT(bob, "hello", false, false);
  EXPECT_EQ(only({"bubble"}), (std::vector<std::string>{"bubble|Hallo|-1,-1|style 0|kind 0|0|Bob",
                                                        "bubble|hello|-1,-1|style 0|kind 0|0|Me",
                                                        "bubble|hello|-1,-1|style 0|kind 0|0|Bob"}));
}

// Case and leading blanks don't matter, and a letter before "Page", as in RPage, is accepted. The
// sender's name decides between the pages.
TEST_F(DisplayTest, ServerLinesWorthTranslatingArePagesFromPeople) {
  struct Case {
    std::string line;
    bool worth;
  } cases[] = {
      {"   page from Ann: hi", true},         {"Page from system: maintenance", false},
      {"Room Page from gatekeeper: x", false}, {"RPage from Bo: hey", true},
      {"Owner Page from Authenticator", false}, {"Welcome to the server", false},
  };
  for (const auto& c : cases) EXPECT_EQ(room->ServerLineWorthTranslating(c.line), c.worth) << c.line;
}

// CHAT only queues the question, so no dialog opens while a line is being handled. The loop then
// brings the select, the prompt and the talk, in that order.
TEST_F(DisplayTest, ThePasswordHintAsksAfterTheLineAndSendsTheAnswer) {
  const std::string hint = "That room has a password.  Use 'password <text> to go there";
  room->servername = "Lighthouse";
  room->serverHasEntryPasswords = true;
  prompt->answer = "sesame";
  room->CHAT(nullptr, hint, false, false);
  EXPECT_EQ(calls, std::vector<std::string>{}) << "nothing shown, nothing asked inside the line";
  ASSERT_TRUE(fw::RunLoopUntil([&] { return !only({"talk"}).empty(); }, 10000));
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "select",
                       "prompt|The Lighthouse server says:|That room has a password. Please type it now.|1",
                       "talk 5 'password sesame"}));

  // A cancelled prompt sends nothing; a local line or a server without entry passwords
  // shows the hint as an ordinary message.
  calls.clear();
  prompt->answer.reset();
  room->CHAT(nullptr, hint, false, false);
  // Gives the queued prompt time to run; without it the empty talk list would prove nothing.
  fw::DoEvents(50);
  EXPECT_EQ(only({"talk"}), std::vector<std::string>{});
  calls.clear();
  room->CHAT(nullptr, hint, false, true);
  room->serverHasEntryPasswords = false;
  room->CHAT(nullptr, hint, false, false);
  EXPECT_EQ(only({"html"}).size(), 2u);
}

TEST_F(DisplayTest, APromptForATabThatClosesMeanwhileSendsNothing) {
  room->serverHasEntryPasswords = true;
  prompt->answer = "sesame";
  room->CHAT(nullptr, "That room has a password.  Use 'password <text> to go there", false, false);
  // Must come after the prompt is queued and before the loop runs: that is the gap in which a
  // queued step could still reach a closed room.
  room->Destroy();
  fw::DoEvents(50);
  EXPECT_EQ(only({"prompt", "talk"}), std::vector<std::string>{});
}
