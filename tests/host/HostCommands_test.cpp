// The room, spot, user and message commands in a real room with the script host installed
// as the program installs it: each query's answer, each change's effect, the refusals.
#include "tests/host/HostTestSupport.h"

#include <cstdint>
#include <map>
#include <limits>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/ScriptHosts.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomViewState.h"
#include "room/media/RoomMediaInstall.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/UserInfo.h"
#include "room/session/SessionHooks.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;

namespace {

// One status text as the host got it. A plain status fills in the text and leaves the rest at the
// defaults, so coloured tells which of the two calls came.
struct Status {
  std::string text {};
  bool coloured = false;
  std::string colour {};
  bool valid = false;
  int64_t seconds = 0, opacity = 0;
};

// Stands in for the host. Both kinds of status go into one list, so a test can check their number
// and order together, and the mouse stands still at (12, 34) to give MOUSEPOS a known answer.
struct StatusRecorder : HostRecorder {
  std::vector<Status> shown;
  void StatusMsg(const std::string& text) override { shown.push_back({text}); }
  void ShowColoredStatus(const std::string& text, fw::Color c, bool valid, int64_t seconds, int64_t opacity) override {
    shown.push_back({text, true, Hex6(c), valid, seconds, opacity});
  }
  bool RoomMouse(int64_t& x, int64_t& y) override {
    x = 12;
    y = 34;
    return true;
  }
};

// Answers in upper case, so that the lower-case answer of NATIVELANG shows the conversion.
struct Lang : ChatHooks {
  std::string ResolveTargetLang() override { return "DE"; }
};

// Supplies one of the conditions for KILLUSER; the test sets the room's server flag itself.
struct OperatorTabs : SessionHooks::Tabs {
  bool OperatorChecked() override { return true; }
};

// A room with known users and spots, filled before each test. status and the base's hooks are the
// same object, seen once as the recorder with its list of statuses and once as the general host.
class HostCommands : public HostTest {
protected:
  std::shared_ptr<StatusRecorder> status = std::make_shared<StatusRecorder>();
  bool shown = true;

  void SetUp() override {
    // Comes before the base's SetUp, so that what the base does with hooks already meets the
    // recorder.
    hooks = status;
    HostTest::SetUp();
    ClearCrashRing();
    // Reads the member at each call, so a test can send the room to the background halfway through
    // by clearing shown.
    RoomModelHooks::Current().IsShownRoom = [this](const TheRoomModel&) { return shown; };
    RoomViewState::Shared() = RoomViewState {};
    populate();
  }
  void TearDown() override {
    RoomViewState::Shared() = RoomViewState {};
    // Single tests install an operator's tabs and a translator. Both are taken out here, even when
    // a test stopped early, so neither reaches the next one.
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
    ChatHooks::Install(nullptr);
    HostTest::TearDown();
  }

  // Appends the user, so the order of the calls is the order in which ROOMUSER counts and in which
  // a search by name meets the two Bobs.
  std::shared_ptr<UserInfo> addUser(int64_t id, const std::string& name, int64_t x, int64_t y) {
    auto u = std::make_shared<UserInfo>();
    u->userid = id;
    u->name = name;
    u->x = x;
    u->y = y;
    u->parentroom = room.get();
    room->user.push_back(u);
    return u;
  }
  // Leaves the making of the spot to addSpot and sets the fields the queries read. An id in use is
  // not refused: the new spot stands behind the older one in the room's list.
  std::shared_ptr<DoorInfo> spot(int64_t id, const std::string& name, int64_t type, int64_t dest, int64_t state,
                                 const std::string& script = "") {
    auto d = addSpot(id, script);
    d->name = name;
    d->type = type;
    d->dest = dest;
    d->state = state;
    return d;
  }

  // The own user Me (5) at (100, 200) among two users named Bob; four spots, two of id 1.
  void populate() {
    room->currentUserId = 5;
    room->currentUser = addUser(5, "Me", 100, 200);
    addUser(9, "Bob", 30, 40);
    addUser(11, "Bob", 70, 80);
    // The last speaker and the whisper target get different ids, 9 and 11, so WHOCHAT and
    // WHOTARGET cannot pass by reading each other's field.
    room->tempInt = 9;
    room->whisperuserid = 11;
    room->ROOMINFOid = 86;
    room->ROOMINFOname = "Lobby";
    room->servername = "Lighthouse";
    room->CurrentBGWidth = 640;
    room->CurrentBGHeight = 480;
    room->currentUserStatus = 1;
    auto door = spot(1, "Door", DoorInfo::kPassage, 20, 1);
    door->x = 120;
    door->y = 45;
    // The order of the calls gives the state number: picture 3 at (5, 6) belongs to state 0 and
    // picture 4 at (7, 8) to state 1. The door is in state 1, so a query for state -1, the current
    // one, finds (7, 8).
    door->AddStatePic(3, 5, 6, false);
    door->AddStatePic(4, 7, 8, false);
    // State 99 lies past the pictures this spot has, so the tests also cover a state without a
    // picture.
    spot(2, "Sign", DoorInfo::kNormal, 0, 99);
    spot(3, "Vault", DoorInfo::kLockable, 30, 1);
    spot(1, "Twin", DoorInfo::kNormal, 99, 0);
  }

  // What the user's own script (a typed line) says; each line's talk in order.
  std::vector<std::string> say(const std::string& script) {
    room->sent.clear();
    kc().executeScript(script, false);
    return room->sent;
  }
  // For scripts that should send one line. Cuts the five characters of "talk " from it, so "talk
  // 30,40" gives "30,40". Any other number of lines gives a text such as "<0 lines>", which makes
  // the failed comparison tell what happened.
  std::string said(const std::string& script) {
    auto s = say(script);
    return s.size() == 1 ? s[0].substr(5) : "<" + std::to_string(s.size()) + " lines>";
  }
  // What spot `id`'s SELECT handler says.
  std::vector<std::string> spotSays(int64_t id, const std::string& body) {
    auto d = addSpot(id, "ON SELECT { " + body + " }");
    room->sent.clear();
    kc().triggerHotspotEvent(*d, "SELECT");
    return room->sent;
  }
  // Looks for a part of a line anywhere in the ring. Older lines stay there until ClearCrashRing,
  // so a test that expects no line has to clear the ring before the run.
  bool crashLine(const std::string& part) const {
    for (const auto& l : Globals::mCrashRing)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

// Two values as text: "first,second".
std::string Two(const std::string& expr) { return expr + " \",\" SWAP & & SAY"; }
// Script literals are 32-bit; the extremes of 64 bits are worked out.
const std::string kMax = "2147483647 2147483647 * 2 * 65536 65536 * 2 * + 3 -";
// kMax passes through 2^63 + 2 before the 3 is taken off, so it counts on script sums wrapping at
// 64 bits to end at 2^63 - 1. From there 0 - kMax - 1 gives -2^63 without another wrap.
const std::string kMin = "0 " + kMax + " - 1 -";

TEST_F(HostCommands, QueriesAnswerFromTheRoom) {
  // Many rows join several answers into one text: SPOTIDX for 0, 2, 4 and -1 gives 1, 3, 0 and 0,
  // read as "1300". An unknown id or index answers 0 or an empty text. A quoted number is an id to
  // WHONAME but a name to WHOPOS, which is why "9" WHOPOS finds nobody, and of the two Bobs the
  // first one answers.
  const struct {
    const char* script;
    std::string answer;
  } cases[] = {
      // users
      {"\"\" WHOME & SAY", "5"},
      {"\"\" USERID & \"/\" & whome & SAY", "5/5"},
      {"USERNAME SAY", "Me"},
      {"\"\" WHOCHAT & SAY", "9"},
      {"\"\" WHOTARGET & SAY", "11"},
      {"9 WHONAME SAY", "Bob"},
      {"\"9\" WHONAME SAY", "Bob"},
      {"\"[\" 42 WHONAME & \"]\" & SAY", "[]"},
      {"9 WHOPOS \",\" SWAP & & SAY", "30,40"},
      {"\"Bob\" WHOPOS \",\" SWAP & & SAY", "30,40"},
      {"\"bob\" WhoPos \",\" SWAP & & SAY", "30,40"},
      {"\"9\" WHOPOS \",\" SWAP & & SAY", "0,0"},
      {"42 WHOPOS \",\" SWAP & & SAY", "0,0"},
      {"[ 9 ] WHOPOS \",\" SWAP & & SAY", "0,0"},
      {"\"\" NBRROOMUSERS & SAY", "3"},
      {"\"\" 1 ROOMUSER & 3 ROOMUSER & -1 ROOMUSER & SAY", "900"},
      {"\"\" ISWIZARD & ISGOD & ISGUEST & SAY", "100"},
      {"POSX \",\" POSY & & SAY", "100,200"},
      // spots: the first of two spots with id 1 answers
      {"1 SPOTNAME SAY", "Door"},
      {"\"[\" 42 SPOTNAME & \"]\" & SAY", "[]"},
      {"\"\" 1 SPOTDEST & \"/\" & 42 SPOTDEST & SAY", "20/0"},
      {"\"\" 0 SPOTIDX & 2 SPOTIDX & 4 SPOTIDX & -1 SPOTIDX & SAY", "1300"},
      {"\"\" 2 GETSPOTSTATE & 42 GETSPOTSTATE & SAY", "990"},
      {"\"\" 4 ISLOCKED & 1 ISLOCKED & 2 ISLOCKED & 42 ISLOCKED & SAY", "0110"},
      {"\"\" NBRSPOTS & NBRDOORS & SAY", "42"},
      {"\"\" 0 DOORIDX & 1 DOORIDX & 2 DOORIDX & -1 DOORIDX & SAY", "1300"},
      {"1 GETSPOTLOC \",\" SWAP & & SAY", "120,45"},
      {"42 GETSPOTLOC \",\" SWAP & & SAY", "0,0"},
      {"\"7\" GETSPOTLOC \",\" SWAP & & SAY", "0,0"},
      {"-1 1 GETPICLOC \",\" SWAP & & SAY", "7,8"},
      {"0 1 GETPICLOC \",\" SWAP & & SAY", "5,6"},
      {"2 1 GETPICLOC \",\" SWAP & & SAY", "0,0"},
      // the room, the session, the client
      {"\"\" ROOMID & SAY", "86"},
      {"ROOMNAME SAY", "Lobby"},
      {"\"\" ROOMWIDTH & \"x\" & ROOMHEIGHT & SAY", "640x480"},
      {"SERVERNAME SAY", "Lighthouse"},
      {"\"\" KELDARCHAT & SAY", std::to_string(Globals::AppVersionShort())},
      {"CLIENTTYPE SAY", "KeldarChat"},
      {"\"\" ME & ID & DEST & SAY", "000"},
      {"\"said\" CHAT", "said"},
      {"7 5 DIMROOM \"\" SWAP & SAY", "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(said(c.script), c.answer) << c.script;
  // Checked once for the whole table: unknown ids, indexes out of range and operands WHOPOS cannot
  // use are answered, not reported as errors.
  EXPECT_TRUE(headers().empty()) << "no case raised a script error";
}

TEST_F(HostCommands, TheSpotsScriptKnowsItselfAndItsDestination) {
  // The new spot shares id 3 with the Vault, and DEST gives the Vault's 30, so the destination is
  // looked up by id and the first match counts. Id 12 has no older spot and gives the new spot's
  // own 0.
  EXPECT_EQ(spotSays(3, "\"\" ME & \":\" & DEST & SAY"), std::vector<std::string>{"talk 3:30"});
  EXPECT_EQ(spotSays(12, "\"\" ME & \":\" & DEST & SAY"), std::vector<std::string>{"talk 12:0"});
  // The cached script has no spot of its own.
  cachedScript("ON SIGNAL { \"\" ME & \":\" & DEST & SAY }");
  room->sent.clear();
  kc().triggerCachedScript("SIGNAL");
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk -999999999:0"});
}

TEST_F(HostCommands, NativeLanguageIsTheTranslatorsTargetInLowerCase) {
  ChatHooks::Install(std::make_shared<Lang>());
  EXPECT_EQ(said("NATIVELANG SAY"), "de");
}

TEST_F(HostCommands, OperandErrorsNameTheCommandAndPushNothing) {
  // The name in the message is not always the keyword: STATUSMSGEX reports as STATUSMSGCommand and
  // SHELLCMD as UnsupportedCommand.
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"WHONAME", "  WHONAMECommand:\nCannot pop from an empty stack."},
      {"[ 1 ] WHONAME", "  WHONAMECommand:\nExpected IntegerToken element.  Got ArrayToken element instead."},
      {"{ 1 } GETSPOTLOC", "  GETSPOTLOCCommand:\nExpected IntegerToken element.  Got ZirnTokenList element instead."},
      {"WHOPOS", "  WHOPOSCommand:\nCannot pop from an empty stack."},
      {"\"hi\" \"#00FF00\" STATUSMSGEX", "  STATUSMSGCommand:\nCannot pop from an empty stack."},
      {"SHELLCMD", "  UnsupportedCommand:\nCannot pop from an empty stack."},
  };
  for (const auto& c : cases) {
    hooks->lines.clear();
    status->shown.clear();
    EXPECT_TRUE(say(c.script).empty()) << c.script;
    std::string all;
    // Drops the seven characters in front of each line and joins the rest, because an expected
    // message runs over two lines and would not be found in one of them.
    for (const auto& l : hooks->lines) all += l.substr(7) + "\n";
    EXPECT_NE(all.find(c.message), std::string::npos) << c.script << "\n" << all;
    EXPECT_TRUE(status->shown.empty()) << c.script;
  }
}

TEST_F(HostCommands, UnsupportedKeywordsTakeExactlyOneToken) {
  // The 1 and 2 below the operand show how much was taken. Had the word left the operand, & would
  // join it to the 2; had it taken more, & would not find both numbers. A block, an array and a
  // variable without a value count as one token each.
  for (const char* word : {"LAUNCHAPP", "LAUNCHEVENT", "LAUNCHKVB", "LAUNCHPPA", "LOADJAVA", "SHELLCMD"}) {
    for (const char* operand : {"\"x\"", "{ 3 }", "unreadvariable", "[ 4 5 ]"})
      EXPECT_EQ(said(std::string("1 2 ") + operand + " " + word + " & SAY"), "12") << word << " " << operand;
  }
}

TEST_F(HostCommands, LocalSpotChangesActOnTheFirstSpotOfTheIdAndNotWhileAuthoring) {
  // The operands are x, y and then the id, so the spot goes to (300, 200).
  say("\"Gate\" 1 SETSPOTNAMELOCAL 300 200 1 SETLOCLOCAL");
  EXPECT_EQ(room->door[0]->name, "Gate");
  EXPECT_EQ(room->door[3]->name, "Twin");
  EXPECT_EQ(said("1 GETSPOTLOC \",\" SWAP & & SAY"), "300,200");
  ASSERT_TRUE(room->door[0]->copy) << "the server's spot is kept before the first local change";
  EXPECT_EQ(room->door[0]->copy->name, "Door");
  EXPECT_EQ(room->door[0]->copy->x, 120);
  say("9 8 1 SETPICLOCLOCAL");
  EXPECT_EQ(said("-1 1 GETPICLOC \",\" SWAP & & SAY"), "9,8") << "the current state's picture moved";

  // Authoring holds back all four local commands in the shown room: the name, the place and the
  // state of the checks below keep their earlier values.
  RoomViewState::Shared().authoring = true;
  say("\"Other\" 1 SETSPOTNAMELOCAL 1 1 1 SETLOCLOCAL 0 2 SETSPOTSTATELOCAL 1 1 1 SETPICLOCLOCAL");
  EXPECT_EQ(room->door[0]->name, "Gate");
  EXPECT_EQ(room->door[0]->x, 300);
  EXPECT_EQ(room->door[1]->state, 99);
  // Authoring in the shown room does not hold back a room in the background.
  shown = false;
  say("\"Other\" 1 SETSPOTNAMELOCAL");
  EXPECT_EQ(room->door[0]->name, "Other");
  // No spot has id 42. The commands take their operands and raise no error.
  say("\"Ghost\" 42 SETSPOTNAMELOCAL 5 5 42 SETLOCLOCAL");
  EXPECT_TRUE(headers().empty());
}

TEST_F(HostCommands, LocalStateChangeRunsStateChangeOnceWithTheStateLeft) {
  auto d = room->door[1];
  // Written straight into the spot's script field, so the handler is in place before the first
  // change. LASTSTATE gives the state left, here 99, and GETSPOTSTATE the one already stored, 0.
  d->script = "ON STATECHANGE { \"was \" LASTSTATE & \" now \" & ME GETSPOTSTATE & SAY }";
  EXPECT_EQ(say("0 2 SETSPOTSTATELOCAL \"after\" SAY"), (std::vector<std::string>{"talk was 99 now 0", "talk after"}))
      << "the handler runs inside the command, before the script goes on";
  EXPECT_TRUE(say("0 2 SETSPOTSTATELOCAL").empty()) << "the same state again fires nothing";
  say("99 2 SETSPOTSTATELOCAL");
  EXPECT_EQ(said("\"\" 2 GETSPOTSTATE & SAY"), "99") << "a state past the spot's states is stored";
}

TEST_F(HostCommands, StateChangesThatNestWithoutEndStopAtTheCallDepth) {
  auto d = room->door[1];
  // The spot goes from 99 to 0, then the handler sets 100, 1, 101, 2 and so on. No value equals
  // the one before it, so the rule that an unchanged state fires nothing does not end the chain.
  // As the values climb by one every second step, 256 nested calls stay below 300.
  d->script = "ON STATECHANGE { LASTSTATE 1 + ME SETSPOTSTATELOCAL }";
  say("0 2 SETSPOTSTATELOCAL");
  std::string all;
  for (const auto& l : hooks->lines) all += l + "\n";
  EXPECT_NE(all.find("Max call stack depth of 256 exceeded."), std::string::npos) << all;
  EXPECT_LT(d->state, 300);
  // A spot that selects itself nests its SELECT handler the same way.
  hooks->lines.clear();
  spotSays(8, "ME SELECT");
  all.clear();
  for (const auto& l : hooks->lines) all += l + "\n";
  EXPECT_NE(all.find("Max call stack depth of 256 exceeded."), std::string::npos) << all;
}

TEST_F(HostCommands, StaleRunsFindNoSpotAndSendNothingThatNamesOne) {
  // While the flag is set, lookups find no spot even though the room has four: names come back
  // empty, numbers and counts as 0, and changes are dropped without an error.
  kc().staleRun = true;
  EXPECT_EQ(said("\"[\" 1 SPOTNAME & \"]\" & 1 SPOTDEST & 0 SPOTIDX & NBRSPOTS & NBRDOORS & 0 DOORIDX & SAY"),
            "[]00000");
  EXPECT_EQ(said("1 GETSPOTLOC \",\" SWAP & & SAY"), "0,0");
  // The checks below compare with the values populate() set, as no change may have got through.
  say("\"Stale\" 1 SETSPOTNAMELOCAL 5 5 1 SETLOCLOCAL 0 3 SETSPOTSTATELOCAL");
  EXPECT_EQ(room->door[0]->name, "Door");
  EXPECT_EQ(room->door[0]->x, 120);
  EXPECT_EQ(room->door[2]->state, 1);
  kc().staleRun = false;
}

TEST_F(HostCommands, TheOwnAvatarMovesInsideTheRoomWithoutOverflow) {
  say("300 250 SETPOS");
  EXPECT_EQ(said(Two("POSX POSY")), "300,250");
  say("10 -20 MOVE");
  EXPECT_EQ(said(Two("POSX POSY")), "310,230");
  EXPECT_EQ(said("\"\" " + kMax + " & SAY"), std::to_string(std::numeric_limits<int64_t>::max()));
  // The avatar stands at (310, 230). A wrapped sum for x would turn negative and end at the left
  // edge, 22; the answer 618, which is 640 - 22, shows that the sum is held at the limit instead.
  // y falls far below 0 and ends at 22.
  say(kMax + " " + kMin + " MOVE");
  EXPECT_EQ(said(Two("POSX POSY")), "618,22") << "kept 22 pixels inside the background";
  EXPECT_EQ(said("\"\" 1 INSPOT & SAY"), "0");
  // One leading number, then four corner pairs: (0, 0), (400, 0), (400, 400) and (0, 400). The
  // spot is moved to (0, 0) as well, so the avatar at (100, 100) lies inside, and doorPrep follows
  // once outline and place are both set.
  room->door[0]->Points = {0, 0, 0, 400, 0, 400, 400, 0, 400};
  room->door[0]->x = 0;
  room->door[0]->y = 0;
  room->door[0]->doorPrep();
  say("100 100 SETPOS");
  EXPECT_EQ(said("\"\" 1 INSPOT & 42 INSPOT & SAY"), "10");
}

TEST_F(HostCommands, SpeechPlacesBubblesAndKeepsServerCommandsFromRoomScripts) {
  EXPECT_EQ(said("\"hi\" 100 200 SAYAT"), "@100,200 hi");
  EXPECT_EQ(say("\"hello\" 9 PRIVATEMSG"), std::vector<std::string>{"whisper 9 hello"});
  EXPECT_EQ(said("\"'password x\" SAY"), "'password x") << "the user's own script is not limited";
  // A leading ' or ` marks a server command. SAY, SAYAT and PRIVATEMSG each get one from a spot's
  // script, and none of the three sends a line.
  EXPECT_TRUE(spotSays(4, "\"'password x\" SAY \" `kill 9\" 1 2 SAYAT \"'gag\" 9 PRIVATEMSG").empty());
  EXPECT_TRUE(crashLine("SAY blocked server command: 'password x"));
  EXPECT_TRUE(crashLine("PRIVATEMSG blocked server command: 'gag"));
  // Plain speech from a room script still goes out, with the place written in front of the text.
  EXPECT_EQ(spotSays(5, "\"fine\" 3 4 SAYAT"), std::vector<std::string>{"talk @3,4 fine"});
}

TEST_F(HostCommands, KillUserOnlyFromTheOperatorsOwnScript) {
  // Refused for the kind of script alone, before the operator conditions come into play below.
  EXPECT_TRUE(spotSays(4, "9 KILLUSER").empty());
  EXPECT_TRUE(crashLine("KILLUSER refused in a room script: 9"));
  EXPECT_TRUE(say("9 KILLUSER").empty()) << "not while the user is no operator";
  SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>(std::make_shared<OperatorTabs>()));
  // Both conditions hold from here on, the operator's tab and the server flag, so the next refusal
  // comes from the targets: 0 is no one and 5 is the own user.
  room->serverflags |= 0x40;
  EXPECT_TRUE(say("0 KILLUSER 5 KILLUSER").empty()) << "never no one or the user";
  EXPECT_EQ(say("9 KILLUSER"), std::vector<std::string>{"whisper 9 `kill"});
}

TEST_F(HostCommands, StatusTextsShowOnlyForTheShownRoom) {
  // Seconds from 1 to 60 are kept, while 0 and 61 become 6. A colour is six or eight hex digits
  // with at most one # in front, and spaces around it are dropped. The last two of eight digits
  // give the opacity, hex 80 being 128; without them it is 235.
  const struct {
    const char* script;
    const char* colour;
    bool valid;
    int64_t seconds, opacity;
  } cases[] = {
      {"\"t\" \"#00FF00\" 5 STATUSMSGEX", "00FF00", true, 5, 235},
      {"\"t\" \" 00ff0080 \" 60 STATUSMSGEX", "00FF00", true, 60, 128},
      {"\"t\" \"green\" 0 STATUSMSGEX", "000000", false, 6, 235},
      {"\"t\" \"#0F0\" 61 STATUSMSGEX", "000000", false, 6, 235},
      {"\"t\" \"&h00FF00\" 1 STATUSMSGEX", "000000", false, 1, 235},
      {"\"t\" \"##00FF00\" 3 STATUSMSGEX", "000000", false, 3, 235},
  };
  for (const auto& c : cases) {
    status->shown.clear();
    say(c.script);
    // An ASSERT, because the next line takes the first entry.
    ASSERT_EQ(status->shown.size(), 1u) << c.script;
    const Status& s = status->shown[0];
    EXPECT_TRUE(s.coloured);
    EXPECT_EQ(s.text, "t");
    EXPECT_EQ(s.valid, c.valid) << c.script;
    // A refused colour is reported by valid alone; the colour in those rows is a filler and is not
    // compared.
    if (c.valid) { EXPECT_EQ(s.colour, c.colour) << c.script; }
    EXPECT_EQ(s.seconds, c.seconds) << c.script;
    EXPECT_EQ(s.opacity, c.opacity) << c.script;
  }
  status->shown.clear();
  say("\"a & b\" STATUSMSG 42 STATUSMSG");
  ASSERT_EQ(status->shown.size(), 2u);
  EXPECT_EQ(status->shown[0].text, "a & b");
  EXPECT_EQ(status->shown[1].text, "42");
  EXPECT_FALSE(status->shown[0].coloured);
  shown = false;
  status->shown.clear();
  say("\"bg\" STATUSMSG \"bg\" \"#FF0000\" 5 STATUSMSGEX");
  EXPECT_TRUE(status->shown.empty()) << "a tab in the background shows nothing";
  EXPECT_TRUE(headers().empty());
}

// The test's name resolver: what each name resolves to; nothing for any other.
std::vector<std::string> TestNames(const std::string& host) {
  static const std::map<std::string, std::vector<std::string>> names = {
      {"somehost", {"203.0.113.7"}},
      {"loop.test", {"127.0.0.1"}},
      {"lan.test", {"203.0.113.9", "192.168.1.20"}},
      {"link.test", {"169.254.3.4"}},
      {"six.test", {"::1"}}};
  auto it = names.find(host);
  return it == names.end() ? std::vector<std::string> {} : it->second;
}
// Swaps the resolver for the life of the object, so names are answered from the table without a
// network. The destructor puts the real one back however the test ends.
struct TestResolver {
  TestResolver() { Globals::ScriptHostResolver = TestNames; }
  ~TestResolver() { Globals::ScriptHostResolver = Globals::ResolveHostAddresses; }
};

TEST_F(HostCommands, AddressesFromScriptsArePlainWebOrChatServersOutThere) {
  TestResolver names;
  // Judges the address as it is written: example.org is not in the test's table and passes all the
  // same. What a name resolves to matters in the NETGOTO and GOTOURL runs below.
  EXPECT_FALSE(KeldarController::ScriptHostAllowed("keldar://192.168.0.10"));
  EXPECT_FALSE(KeldarController::ScriptHostAllowed("http://127.0.0.1:8080/x"));
  EXPECT_FALSE(KeldarController::ScriptHostAllowed("http://localhost/"));
  EXPECT_FALSE(KeldarController::ScriptHostAllowed("http://[::1]/"));
  EXPECT_FALSE(KeldarController::ScriptHostAllowed("http://user@10.1.2.3/"));
  EXPECT_TRUE(KeldarController::ScriptHostAllowed("keldar://somehost:9999/86"));
  EXPECT_TRUE(KeldarController::ScriptHostAllowed("https://example.org/page"));
  EXPECT_TRUE(KeldarController::ScriptHostAllowed("http://8.8.8.8/"));

  int connects = 0;
  // Counts how often the shown tab's connection is asked for. The lambda refers to a local
  // counter, so it must be taken out before the test returns.
  Globals::CurrentConnection = [&]() -> std::shared_ptr<Globals::ConnectionTarget> {
    ++connects;
    return nullptr;
  };
  // Refused as written, or by the addresses the name resolves to: this machine, the
  // user's network, a link-local or an IPv6 loopback address.
  const struct {
    const char* command;
    const char* address;
  } refused[] = {{"NETGOTO", "somehost"},
                 {"NETGOTO", "keldar://192.168.0.10"},
                 {"NETGOTO", "keldar://127%2e0%2e0%2e1:9998/1"},
                 {"NETGOTO", "keldar://loop.test:9998/1"},
                 {"GOTOURL", "file:///etc/passwd"},
                 {"GOTOURL", "javascript:alert(1)"},
                 {"GOTOURL", "http://10.0.0.1/"},
                 {"GOTOURL", "http://lan.test/"},
                 {"GOTOURL", "http://link.test/"},
                 {"GOTOURL", "http://six.test/"}};
  for (const auto& r : refused) say(std::string("\"") + r.address + "\" " + r.command);
  // A second loop, since a refusal that depends on resolving the name comes while the run loop
  // turns, after the script has ended.
  for (const auto& r : refused)
    EXPECT_TRUE(RunLoopUntil([&] { return crashLine(std::string(r.command) + " refused address: " + r.address); }))
        << r.address;
  EXPECT_EQ(connects, 0);
  // The spaces around the address and the capitals in the scheme do not matter.
  say("\"  KELDAR://somehost:9999/86 \" NETGOTO");
  EXPECT_NE(room->Kport, 9999) << "the connection starts once the host is checked, after the run";
  EXPECT_TRUE(RunLoopUntil([&] { return room->Kport == 9999; })) << "a chat server out there is connected to";
  EXPECT_EQ(connects, 0) << "the tab whose script asked moves, not the one shown";
  shown = false;
  // The refusals from above are still in the ring and would break the check that nothing was
  // refused.
  ClearCrashRing();
  say("\"keldar://somehost:9997/86\" NETGOTO \"file:///etc/passwd\" GOTOURL");
  EXPECT_EQ(room->Kport, 9999) << "a tab in the background goes nowhere";
  EXPECT_FALSE(crashLine("refused")) << "nor is it asked";
  // The checks since the lambda was set are EXPECTs, which do not leave the test, so this line is
  // reached after a failure too.
  Globals::CurrentConnection = nullptr;
  EXPECT_TRUE(headers().empty());
}

TEST_F(HostCommands, AlarmExecRunsTheListLaterAsTheSpotWithAStackOfItsOwn) {
  // The 99 stays on the stack of the script that arms the alarm. The list later reports a depth of
  // 0, so it did not get that stack, while ME still gives 12, the spot that armed it.
  EXPECT_TRUE(spotSays(12, "99 { \"\" ME & SAY STACKDEPTH ITOA SAY } 10 ALARMEXEC \"now\" SAY") ==
              std::vector<std::string>{"talk now"});
  room->sent.clear();
  advance(5);
  EXPECT_TRUE(room->sent.empty());
  // 5 + 6 = 11, past the delay of 10.
  advance(6);
  EXPECT_EQ(room->sent, (std::vector<std::string>{"talk 12", "talk 0"}));
  room->sent.clear();
  // kMax added to the present time would wrap into the past and make the first alarm due at once;
  // only "soon" may be said.
  say("{ \"\" ME & SAY } " + kMax + " ALARMEXEC { \"soon\" SAY } -5 ALARMEXEC");
  advance(1);
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk soon"}) << "a negative delay is due at once, a huge one never";
  say("5 ALARMEXEC");
  EXPECT_FALSE(headers().empty()) << "a missing list is an error";
}

// An ALARMEXEC alarm runs as the kind of script that armed it, for the spot that armed it:
// a spot the user's own script runs may send a server command later as it may now, a room
// spot's stays held back; once it has run, the kind outside every script comes back.
TEST_F(HostCommands, AnAlarmExecRunsAsTheKindOfScriptThatArmedIt) {
  const struct {
    int64_t spot;
    bool roomGenerated;
    std::vector<std::string> sent;
  } cases[] = {{40, false, {"talk `accept 40"}}, {41, true, {}}};
  for (const auto& c : cases) {
    auto d = addSpot(c.spot, "ON SELECT { { \"`accept \" ME & SAY } 3 ALARMEXEC }", c.roomGenerated);
    room->sent.clear();
    // Needed for the first case, which expects no blocked line at all, and keeps the second from
    // passing on an older one.
    ClearCrashRing();
    kc().triggerHotspotEvent(*d, "SELECT");
    advance(3);
    EXPECT_EQ(room->sent, c.sent) << c.spot;
    // Compares in both directions: the line must be there for the room's spot 41 and must be
    // missing for spot 40.
    EXPECT_EQ(crashLine("SAY blocked server command: `accept " + std::to_string(c.spot)), c.roomGenerated) << c.spot;
    EXPECT_FALSE(kc().isRoomScript()) << c.spot;
    EXPECT_EQ(kc().lastParsedSpotid, 0) << c.spot;
  }
}

TEST_F(HostCommands, PictureSizeLoadsTheShownPictureOnce) {
  const auto folder = FreshFolder("host-picsize");
  const std::string good = (folder / "door.png").string();
  const std::string bad = (folder / "bad.png").string();
  auto write = [](const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  // Width and height differ, so a swapped answer would show.
  write(good, fw::Picture::New(33, 21, 32)->ToData(fw::Picture::FormatPNG).ToString());
  write(bad, "not a picture");
  auto record = [&](int64_t id, const std::string& file) {
    auto p = std::make_shared<PictureInfo>();
    p->id = id;
    p->f = file;
    room->PICTURES.push_back(p);
    return p;
  };
  auto shownPic = record(4, good);   // the door's current state (1) shows picture 4
  auto hidden = record(3, good);     // state 0's, shown by no spot now
  auto broken = record(7, bad);
  // The vault is in state 1, so picture 7 has to be added twice: the first call fills state 0, the
  // second the state shown.
  room->door[2]->AddStatePic(7, 0, 0, false);
  room->door[2]->AddStatePic(7, 0, 0, false);  // the vault shows it in state 1
  EXPECT_EQ(said(Two("-1 1 GETPICDIMENSIONS")), "33,21");
  EXPECT_TRUE(shownPic->loaded);
  // The file of picture 3 is good. The answer is 0,0 because asking for the size does not start a
  // load for a picture that is not on show.
  EXPECT_EQ(said(Two("0 1 GETPICDIMENSIONS")), "0,0");
  EXPECT_FALSE(hidden->loaded) << "a picture no spot shows is not loaded";
  EXPECT_EQ(said(Two("-1 3 GETPICDIMENSIONS")), "0,0");
  EXPECT_TRUE(broken->loaded);
  // Now the file could be read, so a second load would answer 33,21.
  broken->f = good;
  EXPECT_EQ(said(Two("-1 3 GETPICDIMENSIONS")), "0,0") << "a started load is not started again";
  // The door has no state 5 and there is no spot 42; both answer 0,0 instead of raising an error.
  EXPECT_EQ(said(Two("5 1 GETPICDIMENSIONS")), "0,0");
  EXPECT_EQ(said(Two("-1 42 GETPICDIMENSIONS")), "0,0");
}

// A picture large enough to decode off the loop, as room media loads it.
TEST_F(HostCommands, PictureSizeOfALargePictureIsItsRealSizeWhileItDecodes) {
  // Room media brings the loading of large pictures that this test is about; its hooks are
  // replaced with empty ones at the end so that later tests do not load through them.
  InstallRoomMedia();
  const std::string path = (FreshFolder("host-picsize-large") / "big.png").string();
  const std::string png = fw::Picture::New(1100, 1000, 32)->ToData(fw::Picture::FormatPNG).ToString();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  auto big = std::make_shared<PictureInfo>();
  big->id = 4;  // the door's current state (1) shows picture 4
  big->name = "big.png";
  big->f = path;
  room->PICTURES.push_back(big);
  // The answer has to be right at the first call, before the run loop has turned and while the
  // image may still be missing.
  EXPECT_EQ(said(Two("-1 1 GETPICDIMENSIONS")), "1100,1000");
  EXPECT_EQ(said(Two("-1 1 GETPICDIMENSIONS")), "1100,1000") << "asked again before the picture is in";
  EXPECT_TRUE(RunLoopUntil([&] { return big->image != nullptr; })) << "the picture never came in";
  EXPECT_EQ(said(Two("-1 1 GETPICDIMENSIONS")), "1100,1000");
  RoomMediaHooks::Current() = RoomMediaHooks();
}

TEST_F(HostCommands, MouseAndMacrosActForTheShownTabsUser) {
  EXPECT_EQ(said(Two("MOUSEPOS")), "12,34");
  shown = false;
  EXPECT_EQ(said(Two("MOUSEPOS")), "0,0") << "a tab in the background does not see the mouse";
  userScript("ON MACRO3 { \"macro three\" SAY }");
  // Runs with the tab still in the background: the macro speaks there too. The -1 names no macro
  // and adds neither a line nor a second run.
  EXPECT_EQ(say("3 MACRO -1 MACRO"), std::vector<std::string>{"talk macro three"});
}

TEST_F(HostCommands, ATornDownTabTakesOperandsAndAnswersNothing) {
  // The room object outlives the teardown, so its sent list can still be read below.
  kc().Destroy();
  room->sent.clear();
  // The manager is gone with the tab: nothing runs, nothing is sent, nothing fails.
  kc().executeScript("WHOME SAY", false);
  EXPECT_TRUE(room->sent.empty());
}

}  // namespace
