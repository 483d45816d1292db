// Event dispatch through the hooks the program installs: the cached script, then the spots
// in list order, then the user's script, each with its own script kind and spot.
#include "tests/host/HostTestSupport.h"
#include "tests/script/ZirnLogCapture.h"

using namespace kc_test;

namespace {
// Handlers made from this body append their ME and a comma to the room's chatstr, so a single
// string records which handlers ran, in what order and for which spot. Tests put scripts in the
// cached, spot and user's places, trigger an event through the room or the controller, and compare
// that string, the error headers or the sends. chatstr is also the channel for event variables: it
// is filled before a run and may be written back after it, depending on the event. Tests that run
// several cases therefore set it again before each one.
const char* kTag = "CHATSTR ME & \",\" & CHATSTR =";
std::string On(const std::string& event, const std::string& body) { return "ON " + event + " { " + body + " }"; }
}  // namespace

TEST_F(HostTest, EventsRunCachedThenSpotsThenTheUsersScriptEachInItsOwnKind) {
  // BAD pops an empty stack, so each script that handles it leaves an error header naming the kind
  // it ran as.
  cachedScript(On("ENTER", kTag) + On("BAD", "POP"));
  addSpot(5, On("ENTER", kTag) + On("BAD", "POP"));
  addSpot(6, On("OTHER", kTag));
  // Spot 7 keeps its place in the list but runs as the user's kind, because roomGenerated is
  // false.
  addSpot(7, On("ENTER", kTag) + On("BAD", "POP"), false);  // made by the user's own script
  userScript(On("ENTER", kTag) + On("BAD", "POP"));
  room->chatstr = "";
  room->triggerEvents("ENTER");  // the room's own call, through the installed hook
  // Spot 6 has no ENTER handler and leaves no mark; the user's script runs with ME as 0.
  EXPECT_EQ(room->chatstr, "-999999999,5,7,0,");

  room->triggerEvents("BAD");
  EXPECT_EQ(headers(), (std::vector<std::string>{"Zirnscript error in Cached Script (server).",
                                                 "Zirnscript error in Room Script (spot ID: 5).",
                                                 "Zirnscript error in User-provided Script (cyborg/macro, spot ID: 7).",
                                                 "Zirnscript error in User-provided Script (cyborg/macro, spot ID: 0)."}));
  // Each run's kind was its own; the outer state is back afterwards.
  EXPECT_FALSE(kc().isRoomScript());
  EXPECT_EQ(kc().lastParsedSpotid, 0);
}

// The error report names its scope: a room script with its spot, the cached script and the
// user's scripts without one.
TEST_F(HostTest, ErrorReportsNameTheSpotOnlyForRoomScripts) {
  cachedScript(On("BAD", "POP"));
  addSpot(5, On("BAD", "POP"));
  addSpot(7, On("BAD", "POP"), false);
  userScript(On("BAD", "POP"));
  zirn_test::LogCapture log;
  room->triggerEvents("BAD");
  std::vector<std::string> scopes;
  for (const auto& l : log.lines) {
    const size_t at = l.text.find("\nscope: ");
    if (l.text.rfind("--- ZIRN ERROR ---", 0) != 0 || at == std::string::npos) continue;
    // Takes the scope line without the newline before it; if no newline follows, the rest of the
    // text is taken.
    scopes.push_back(l.text.substr(at + 1, l.text.find('\n', at + 1) - at - 1));
  }
  // Spot 7 is reported as a plain user script, without its id, unlike in the error window's
  // header.
  EXPECT_EQ(scopes, (std::vector<std::string> {"scope: cached script", "scope: room script (spot id=5)",
                                               "scope: user script", "scope: user script"}));
}

TEST_F(HostTest, SpotEventsCachedFallbackAndAllSpotAnswers) {
  // HTTPERROR runs kTag, but changes to CHATSTR are not written back for that event, so the cases
  // below expect "x" to stay. KEYDOWN does write KEYSTR back, which is how the cached handler
  // empties "k".
  cachedScript(On("KEYDOWN", "\"\" KEYSTR =") + On("HTTPERROR", kTag));
  addSpot(5, On("SELECT", kTag));
  struct Case {
    const char* what;
    std::function<bool()> run;
    // The answer expected from the trigger: whether some handler ran, the cached one included.
    bool ran;
    const char* before;
    const char* chatstr;
  } cases[] = {
      {"spot by id", [&] { return kc().triggerHotspotEvent(5, "SELECT"); }, true, "", "5,"},
      {"unknown id", [&] { return kc().triggerHotspotEvent(9, "SELECT"); }, false, "", ""},
      {"cached by its id", [&] { return kc().triggerHotspotEvent(-999999999, "HTTPERROR"); }, true, "x", "x"},
      {"cached never by a spot", [&] { return kc().triggerHotspotEvent(*room->door[0], "HTTPERROR"); }, false, "x", "x"},
      {"only the cached handler ran", [&] { return kc().triggerHotspotEvents("KEYDOWN"); }, true, "k", ""},
      {"nothing handles it", [&] { return kc().triggerHotspotEvents("KEYUP"); }, false, "k", "k"},
  };
  for (const auto& c : cases) {
    room->chatstr = c.before;
    EXPECT_EQ(c.run(), c.ran) << c.what;
    EXPECT_EQ(room->chatstr, c.chatstr) << c.what;
  }
}

TEST_F(HostTest, EventVariablesAreSetBeforeAndWrittenBackAfter) {
  // The first four values after the event name go into the room, the body reads them through the
  // event's variables, and the last is chatstr afterwards. KEYDOWN writes KEYSTR back and drops
  // the change to CHATSTR, giving "ab"; KEYUP writes neither back, so "a" stays. ENTER sets no
  // WHOENTER, so it reads 0 although tempInt is 99.
  struct Case {
    const char* event;
    int64_t tempInt;
    const char* chatstr;
    int64_t iswhisper;
    const char* body;
    const char* after;
  } cases[] = {
      {"INCHAT", 7, "hi", 1, "CHATSTR ISWHISPER & CHATSTR =", "hi1"},
      {"USERENTER", 8, "", 0, "WHOENTER CHATSTR =", "8"},
      {"USERMOVE", 9, "", 0, "WHOMOVE CHATSTR =", "9"},
      {"USERSIGNON", 10, "", 0, "WHOSIGNON CHATSTR =", "10"},
      {"USERLEAVE", 11, "", 0, "WHOLEAVE CHATSTR =", "11"},
      {"FACECHANGE", 12, "", 0, "WHOCHANGE CHATSTR =", "12"},
      {"NAMECHANGE", 13, "Old", 0, "WHOCHANGE LASTNAME & CHATSTR =", "13Old"},
      {"PROPDROPPED", 14, "", 0, "WHATPROP CHATSTR =", "14"},
      {"STATECHANGE", 2, "", 0, "LASTSTATE CHATSTR =", "2"},
      {"SIGNAL", 15, "go", 1, "WHOSENT SIGNALSTR & ISPRIVATE & CHATSTR =", "15go1"},
      {"KEYDOWN", 0, "a", 0, "KEYSTR \"b\" & KEYSTR = \"zz\" CHATSTR =", "ab"},
      {"KEYUP", 0, "a", 0, "\"b\" KEYSTR = \"zz\" CHATSTR =", "a"},
      {"WEBDOCDONE", 0, "http://x/", 0, "DOCURL \"!\" & CHATSTR =", "http://x/!"},
      {"WEBTITLE", 0, "T", 0, "NEWTITLE \"!\" & CHATSTR =", "T!"},
      {"FRAMECHANGE", 3, "", 0, "FRAME CHATSTR =", "3"},
      {"HTTPERROR", 0, "timeout", 0, "\"zz\" CHATSTR = ERRORMSG \"!\" & ERRORMSG =", "timeout"},
      {"ENTER", 99, "", 0, "WHOENTER CHATSTR =", "0"},
  };
  auto spot = addSpot(1, "");
  for (const auto& c : cases) {
    // The same spot gets a new text for each case, so its handlers must be parsed again when the
    // script changes.
    spot->script = On(c.event, c.body);
    room->tempInt = c.tempInt;
    room->chatstr = c.chatstr;
    room->iswhisper = c.iswhisper;
    EXPECT_TRUE(kc().triggerHotspotEvent(*spot, c.event)) << c.event;
    EXPECT_EQ(room->chatstr, c.after) << c.event;
  }
}

TEST_F(HostTest, ReceivedContentsAndFileNameComeBackAndAListStaysUnconsumed) {
  auto spot = addSpot(1, On("HTTPRECEIVED", "CONTENTS \"!\" & CONTENTS = \"new.png\" FILENAME ="));
  // CONTENTS is read from and written back to this static, while FILENAME travels through the
  // room's chatstr.
  KeldarZirnModule::unhandledContents = {"body", {}};
  room->chatstr = "old.png";
  EXPECT_TRUE(kc().triggerHotspotEvent(*spot, "HTTPRECEIVED"));
  EXPECT_EQ(KeldarZirnModule::unhandledContents.text, "body!");
  EXPECT_EQ(room->chatstr, "new.png");

  spot->script = On("HTTPRECEIVED", "5 CONTENTS =");
  KeldarZirnModule::unhandledContents = {"kept", {}};
  kc().triggerHotspotEvent(*spot, "HTTPRECEIVED");
  EXPECT_EQ(KeldarZirnModule::unhandledContents.text, "kept") << "a number is not content";
}

TEST_F(HostTest, TheUsersScriptKeepsQuietWhileGaggedOrNotAllowed) {
  userScript(On("ENTER", kTag));
  // A server flag of 2 lets the user's script run. With the flag at 0, a user status of 1 still
  // lets it run, but no status lifts the gag: gagged with 2 and 1 stays silent.
  struct Case {
    bool gagged;
    int64_t server, status;
    const char* after;
  } cases[] = {{false, 2, 0, "0,"}, {true, 2, 1, ""}, {false, 0, 0, ""}, {false, 0, 1, "0,"}};
  for (const auto& c : cases) {
    room->ZirnGagged = c.gagged;
    room->serverflags = c.server;
    room->currentUserStatus = c.status;
    room->chatstr = "";
    room->triggerEvents("ENTER");
    EXPECT_EQ(room->chatstr, c.after) << c.gagged << c.server << c.status;
  }
}

TEST_F(HostTest, ExecuteScriptRunsAsTheUsersOwnAndTearDownMakesEverythingHarmless) {
  kc().executeScript("\"typed\" SAY ; a comment", true);
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk typed"});
  // After Destroy, events, typed scripts and direct command calls must all return without sending
  // anything.
  kc().Destroy();
  EXPECT_FALSE(kc().triggerEvents("ENTER"));
  kc().executeScript("\"again\" SAY", true);
  kc().SAY("x");
  kc().LOCK(3);
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk typed"});
}

TEST_F(HostTest, ARoomScriptCannotSendServerCommandLinesTheUsersScriptCan) {
  // The blanks before the quote mark do not hide the command line. Both command lines are dropped
  // without ending the run, so "hello" is still said.
  addSpot(5, On("ENTER", "\"  'password x\" SAY \"`kill 3\" SAY \"hello\" SAY"));
  userScript(On("ENTER", "\"'password y\" SAY"));
  room->triggerEvents("ENTER");
  EXPECT_EQ(room->sent, (std::vector<std::string>{"talk hello", "talk 'password y"}));
}

TEST_F(HostTest, EventsNestedThreeHundredDeepEndInTheCallDepthError) {
  // Each SELECT runs the spot's SELECT handler inside the one running: native nesting that
  // only the engine's call depth stops.
  addSpot(5, On("SELECT", "CHATSTR \"x\" & CHATSTR = 5 SELECT"));
  // Starts empty because each nested run adds one "x", which makes the length a count of the runs
  // that got that far.
  room->chatstr = "";
  kc().triggerHotspotEvent(5, "SELECT");
  bool depth = false;
  // Searches all the lines, since the position of the depth error among the reports of the
  // unwinding runs is not what is tested.
  for (const auto& l : hooks->lines) depth = depth || l.find("Max call stack depth of 256 exceeded.") != std::string::npos;
  EXPECT_TRUE(depth);
  // The limit is 256 calls, so fewer than 300 marks shows that the nesting stopped there and did
  // not start over.
  EXPECT_LT(room->chatstr.size(), 300u);
  EXPECT_FALSE(kc().isRoomScript()) << "the kind of the outermost caller is back";
}
