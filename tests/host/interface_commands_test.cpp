// The interface commands in a room with the script host installed as the program installs
// it: boxes answered through the box's own hook (alarms, nested and repeated boxes, a tab
// closed under a box), prompts, bubbles and smileys, user details, alarms on the test's
// tick clock, and facts of the client.
#include "tests/host/HostTestSupport.h"

#include "core/Declares.h"
#include "core/GlobalsHelpers.h"
#include "host/interface/ScriptModal.h"
#include "room/model/UserInfo.h"
#include "script/commands/ZirnCommands.h"
#include "script/engine/ZirnCommand.h"
#include "script/engine/ZirnTokenStack.h"
#include "tests/support/CrashRing.h"
#include "wire/KeldarFramer.h"

using namespace kc_test;

namespace {

struct PeopleHooks : HostRecorder {
  std::vector<std::string> prompts, forward;
  std::optional<std::string> answer;
  bool focused = false;
  std::string ReplaceWithUnicode(const std::string& t) override {
    std::string s = t;
    for (size_t at; (at = s.find(":)")) != std::string::npos;) s.replace(at, 2, "\xE2\x98\xBA");
    return s;
  }
  std::optional<std::string> Prompt(const std::string& title, const std::string& q, const std::string& d) override {
    prompts.push_back(title + "|" + q + "|" + d);
    return answer;
  }
  void BringRoomForward(TheRoom&) override { forward.push_back("forward"); }
  bool RoomViewFocused() override { return focused; }
};

struct ChatLines : ChatHooks {
  std::vector<std::string> lines;
  void AppendRealMessage(TheRoom&, const std::string& text, fw::Color) override { lines.push_back(text); }
};

class InterfaceCommands : public HostTest {
protected:
  std::shared_ptr<PeopleHooks> people = std::make_shared<PeopleHooks>();
  std::shared_ptr<ChatLines> chat = std::make_shared<ChatLines>();
  std::vector<std::string> boxes;  // "title|message|cancel?"
  std::function<bool()> answer = [] { return true; };

  void SetUp() override {
    HostTest::SetUp();
    hooks = people;
    HostHooks::Install(people);
    ChatHooks::Install(chat);
    ClearCrashRing();
    room->servername = "Testbed";
    Globals::ScriptMessageBoxAsk = [this](const std::string& title, const std::string& message, bool cancel) {
      boxes.push_back(title + "|" + message + (cancel ? "|cancel" : ""));
      return answer();
    };
  }
  void TearDown() override {
    Globals::ScriptMessageBoxAsk = nullptr;
    ChatHooks::Install(nullptr);
    HostTest::TearDown();
  }
  // Runs the code as spot 1's handler (a room script).
  std::string spotRun(const std::string& code) {
    if (!room->RETURNdoorINDEX(1)) addSpot(1, "");
    room->RETURNdoorINDEX(1)->script = "ON SIGNAL { " + code + " }";
    room->sent.clear();
    kc().triggerHotspotEvent(1, "SIGNAL");
    return Joined(room->sent);
  }
};

TEST_F(InterfaceCommands, BoxesAreTitledByWhoSpeaksAndAnswerOkOrCancel) {
  EXPECT_EQ(spotRun("\"hi :)\" ALERTBOX \"Sure?\" CONFIRMBOX ITOA SAY"), "talk 1");
  answer = [] { return false; };
  EXPECT_EQ(runScript("\"mine\" CONFIRMBOX ITOA SAY"), "talk 0");
  EXPECT_EQ(boxes, (std::vector<std::string> {"The Testbed server says:|hi \xE2\x98\xBA", "The Testbed server says:|Sure?|cancel",
                                              "Your Cyborg says:|mine|cancel"}));
  room->servername.clear();
  spotRun("\"x\" ALERTBOX");
  EXPECT_EQ(boxes.back(), "The  server says:|x");
}

TEST_F(InterfaceCommands, AnAlarmRunsWhileTheBoxIsOpenAndTheScriptResumesWithItsKind) {
  runScript("{ \"user alarm\" SAY } 5 TIMEREXEC");
  bool emptyMeanwhile = false;
  answer = [&] {
    emptyMeanwhile = kc().scriptManager->callStack.empty();
    advance(10);
    return true;
  };
  // Only a room script may add a spot: the kind the alarm ran with must not stay.
  EXPECT_EQ(spotRun("\"Sure?\" CONFIRMBOX ITOA SAY [0 0 1 1] 0 0 ADDSPOT ITOA SAY ME ITOA SAY"),
            "talk user alarm|talk 1|talk 20000|talk 1");
  EXPECT_TRUE(emptyMeanwhile) << "the waiting script's items are set aside";
  EXPECT_EQ(kc().lastParsedSpotid, 0) << "the outer run's kind is back after the handler";
}

// An alarm that shares the waiting script's context (TIMEREXEC) and runs while its box is open
// leaves that context to the script, be it a spot's handler or a line the user typed.
TEST_F(InterfaceCommands, AScriptWhoseAlarmRunsWhileItsBoxIsOpenGoesOnWithItsVariables) {
  answer = [&] {
    advance(10);
    return true;
  };
  const std::string script =
      "5 x = { \"alarm\" SAY } 5 TIMEREXEC \"box\" CONFIRMBOX ITOA SAY x ITOA SAY { \"block\" SAY } EXEC";
  for (bool typed : {true, false}) {
    hooks->lines.clear();
    EXPECT_EQ(typed ? runScript(script) : spotRun(script), "talk alarm|talk 1|talk 5|talk block") << typed;
    EXPECT_EQ(errorText(), "") << typed;
  }
}

// An alarm's box opened while the room's box is open nests in it: each sets aside what it
// found and puts it back; boxes nest only so deep (an alarm a tick would nest without end).
TEST_F(InterfaceCommands, ABoxOpenedWhileAnotherIsOpenNestsUpToABound) {
  runScript("{ \"inner\" CONFIRMBOX ITOA SAY } 5 TIMEREXEC");
  std::vector<size_t> stacks;
  bool fired = false;
  answer = [&] {
    stacks.push_back(kc().scriptManager->callStack.size());
    if (!std::exchange(fired, true)) advance(10);
    return true;
  };
  // Only a room script may add a spot: the outer box brings back the room script's kind.
  EXPECT_EQ(spotRun("\"outer\" CONFIRMBOX ITOA SAY [0 0 1 1] 0 0 ADDSPOT ITOA SAY"), "talk 1|talk 1|talk 20000");
  EXPECT_EQ(boxes, (std::vector<std::string> {"The Testbed server says:|outer|cancel", "Your Cyborg says:|inner|cancel"}));
  EXPECT_EQ(stacks, (std::vector<size_t> {0, 0}));
  EXPECT_TRUE(kc().scriptManager->callStack.empty());

  // The user's own alarms, one due each time a box is answered, each opening a box.
  std::string alarms;
  for (int i = 1; i <= 2 * int(ScriptModal::kMaxNested); ++i)
    alarms += "{ \"" + std::to_string(i) + "\" CONFIRMBOX ITOA SAY } " + std::to_string(5 * i) + " TIMEREXEC ";
  runScript(alarms);
  boxes.clear();
  int depth = 0, deepest = 0;
  answer = [&] {
    deepest = std::max(deepest, ++depth);
    advance(5);
    --depth;
    return true;
  };
  ClearCrashRing();
  advance(5);
  EXPECT_EQ(deepest, ScriptModal::kMaxNested);
  EXPECT_NE(Globals::DumpCrashLog().find("script box refused: too many are open in this tab"), std::string::npos);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(kc().modalBoxes, 0);
}

TEST_F(InterfaceCommands, ARoomsFourthBoxInTenSecondsAndItsLaterOnesAnswerAtOnce) {
  EXPECT_EQ(spotRun("\"1\" CONFIRMBOX \"2\" CONFIRMBOX \"3\" CONFIRMBOX + + ITOA SAY"), "talk 3");
  EXPECT_EQ(spotRun("\"4\" CONFIRMBOX ITOA SAY \"5\" \"6\" PROMPT SAY"), "talk 0|talk ");
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(people->prompts.empty());
  const std::string said = Joined(chat->lines);
  EXPECT_NE(said.find("answered as cancelled"), std::string::npos);
  EXPECT_EQ(said.find("answered as cancelled"), said.rfind("answered as cancelled")) << "said once";
  EXPECT_EQ(runScript("\"own\" CONFIRMBOX ITOA SAY"), "talk 1") << "the user's own boxes still show";

  ++room->roomVisit;  // the next room's scripts start afresh
  EXPECT_EQ(spotRun("\"8\" CONFIRMBOX ITOA SAY"), "talk 1");
}

// The tab's controller torn down, or the room left, under an open box (run under ASan).
TEST_F(InterfaceCommands, TheScriptEndsWhenItsTabOrRoomWentWhileTheBoxWasOpen) {
  answer = [&] {
    ++room->roomVisit;
    return true;
  };
  EXPECT_EQ(spotRun("\"x\" CONFIRMBOX ITOA SAY"), "");
  EXPECT_NE(Globals::DumpCrashLog().find("script box closed after the room changed"), std::string::npos);
  EXPECT_EQ(spotRun("\"after\" SAY"), "talk after") << "the tab's scripts go on";

  runScript("{ \"late\" SAY } 5 TIMEREXEC");
  answer = [&] {
    room->KeldarControl->Destroy();
    fw::DoEvents(0);
    advance(10);
    return true;
  };
  std::weak_ptr<KeldarController> held = room->KeldarControl;
  EXPECT_EQ(spotRun("\"x\" CONFIRMBOX ITOA SAY \"never\" SAY"), "");
  EXPECT_FALSE(held.expired());
  room->KeldarControl.reset();
  fw::DoEvents(0);
  EXPECT_TRUE(held.expired()) << "let go once the run is over";
}

// A due alarm's box, and the tab torn down under it: the firing returns into a stopped
// timer of a manager still held (run under ASan).
TEST_F(InterfaceCommands, TheTabTornDownUnderAnAlarmsBox) {
  spotRun("{ \"x\" CONFIRMBOX ITOA SAY } 5 TIMEREXEC");
  answer = [&] {
    room->KeldarControl->Destroy();
    fw::DoEvents(0);
    return true;
  };
  room->sent.clear();
  advance(10);
  EXPECT_TRUE(room->sent.empty());
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(InterfaceCommands, PromptBringsItsRoomForwardAndAnswersTheFieldOrNothing) {
  people->answer = "typed";
  EXPECT_EQ(spotRun("\"Name?\" \"Bob :)\" PROMPT SAY"), "talk typed");
  people->answer.reset();
  EXPECT_EQ(runScript("\"Again?\" \"x\" PROMPT \"<\" & SAY"), "talk <");
  EXPECT_EQ(people->prompts, (std::vector<std::string> {"The Testbed server says:|Name?|Bob :)", "Your Cyborg says:|Again?|x"}));
  EXPECT_EQ(people->forward.size(), 2u);
  EXPECT_TRUE(boxes.empty());
}

// Every text these commands show is cut as any shown text is: a megabyte of one letter
// reaches the box, the prompt and the tip as its first 16 KiB, whole characters only, and
// the tip's log line keeps its first 60 characters.
TEST_F(InterfaceCommands, ShownTextsAreCutToTheShownTextLength) {
  std::vector<std::string> tips;
  int tipObject = 0;
  Globals::AuthorSpotTip = std::shared_ptr<ToolTip2>(std::shared_ptr<void>(), reinterpret_cast<ToolTip2*>(&tipObject));
  Globals::ShowToolTip = [&](ToolTip2&, const std::string& text) { tips.push_back(text); };
  const std::string megabyte = "\"x\" T = 0 K = { T T & T = K ++ } { K 20 < } WHILE ";
  // A letter, then two-byte characters: the cut falls inside one, which goes whole.
  const std::string straddling = "\"\xC3\xA9\" E = 0 K = { E E & E = K ++ } { K 14 < } WHILE \"x\" E & T = ";
  std::string shown;
  Globals::ScriptMessageBoxAsk = [&](const std::string&, const std::string& message, bool) {
    shown = message;
    return true;
  };
  struct Case {
    const char* command;
    std::string script;
    std::function<std::string()> reached;
    size_t bytes;
  };
  const Case cases[] = {
      {"ALERTBOX", megabyte + "T ALERTBOX", [&] { return shown; }, 16 << 10},
      {"CONFIRMBOX", megabyte + "T CONFIRMBOX POP", [&] { return shown; }, 16 << 10},
      // "Your Cyborg says:|" before the question, "|" and the answer after it.
      {"PROMPT question", megabyte + "T \"\" PROMPT POP", [&] { return people->prompts.back(); }, (16 << 10) + 19},
      {"PROMPT answer", megabyte + "\"?\" T PROMPT POP", [&] { return people->prompts.back(); }, (16 << 10) + 20},
      {"SETTOOLTIP", megabyte + "T SETTOOLTIP", [&] { return tips.back(); }, 16 << 10},
      {"SETHELPTAG", megabyte + "T SETHELPTAG", [&] { return tips.back(); }, 16 << 10},
      {"SETTOOLTIP of a character across the cut", straddling + "T SETTOOLTIP", [&] { return tips.back(); }, 16383},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ClearCrashRing();
    runScript(c.script);  // the user's own: a room's fourth box in ten seconds would not open
    EXPECT_EQ(errorText(), "");
    EXPECT_EQ(c.reached().size(), c.bytes);
  }
  std::string logged = "SETTOOLTIP text=x";
  for (int i = 0; i < 59; ++i) logged += "\xC3\xA9";
  const std::string ring = Globals::DumpCrashLog();
  EXPECT_NE(ring.find(logged), std::string::npos) << ring;
  EXPECT_EQ(ring.find(logged + "\xC3\xA9"), std::string::npos) << "the log line holds 60 characters";
  Globals::ShowToolTip = nullptr;
  Globals::AuthorSpotTip.reset();
}

TEST_F(InterfaceCommands, BubblesSmileysAndBubbleStyle) {
  runScript("5 HIDEBUBBLES");
  EXPECT_TRUE(room->hideBubbles);
  EXPECT_EQ(runScript("\"0\" HIDEBUBBLES [1] HIDEBUBBLES HIDEBUBBLES \"on\" SAY"), "talk on");
  EXPECT_FALSE(room->hideBubbles) << "a text is read as its number";
  const std::string ring = Globals::DumpCrashLog();
  EXPECT_NE(ring.find("HIDEBUBBLES error: Expected"), std::string::npos);
  EXPECT_NE(ring.find("HIDEBUBBLES error: Cannot pop from an empty stack."), std::string::npos);
  runScript("HIDESMILEYS");
  EXPECT_TRUE(room->hideSmileys);
  runScript("SHOWSMILEYS");
  EXPECT_FALSE(room->hideSmileys);
  Pref::bubbleboldtext = true;
  Pref::bubblecentertext = false;
  Pref::speechfontsize = 17;
  Pref::speechfontmenu = "Serif";
  EXPECT_EQ(runScript("GETBUBBLESTYLE SAY ITOA SAY ITOA SAY ITOA SAY"), "talk Serif|talk 17|talk 0|talk 1");
}

TEST_F(InterfaceCommands, OccupantsFacesColoursAndPinnedNameTags) {
  auto u = std::make_shared<UserInfo>();
  u->userid = 7;
  u->face = 12;
  u->facecolor = 200;
  u->x = 30;
  u->y = 40;
  room->user.push_back(u);
  room->userLayered.push_back(u);
  EXPECT_EQ(runScript("7 WHOFACE ITOA SAY 7 WHOCOLOR ITOA SAY 8 WHOFACE ITOA SAY 8 WHOCOLOR ITOA SAY"),
            "talk 12|talk 200|talk 0|talk 0");
  spotRun("7 LOCKNAMEPOS 8 LOCKNAMEPOS");
  u->x = 300;
  EXPECT_EQ(u->customNameTagPosition, (std::vector<int64_t> {30, 40}));
  runScript("7 LOCKNAMEPOS");
  EXPECT_EQ(u->customNameTagPosition, (std::vector<int64_t> {300, 40}));
  runScript("7 RESETNAMEPOS");
  EXPECT_TRUE(u->customNameTagPosition.empty());
  runScript("LOCKUSERPROPS");
  EXPECT_TRUE(room->lockUserProps);
  spotRun("UNLOCKUSERPROPS");
  EXPECT_FALSE(room->lockUserProps);
}

TEST_F(InterfaceCommands, StopAlarmsCancelsTheRunningKindsAlarmsOnly) {
  addSpot(5, "ON ALARM { \"s5\" SAY }");
  addSpot(6, "ON ALARM { \"s6\" SAY }");
  userScript("ON ALARM { \"u\" SAY }");
  struct Case {
    bool room;
    const char* code;
    const char* left;  // what still runs
  } cases[] = {
      {true, "STOPALARMS", "talk u"},
      {false, "STOPALARMS", "talk s5|talk s6"},
      {true, "6 STOPALARM", "talk s5|talk u"},
      {true, "0 STOPALARM", "talk s5|talk s6|talk u"},
      {false, "5 STOPALARM", "talk s5|talk s6|talk u"},
      {false, "0 STOPALARM", "talk s5|talk s6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    kc().scriptManager->clearAlarms();
    kc().setSpotAlarm(true, 5, 10);
    kc().setSpotAlarm(true, 6, 10);
    kc().setSpotAlarm(false, 0, 10);
    if (c.room) spotRun(c.code);
    else runScript(c.code);
    room->sent.clear();
    advance(10);
    EXPECT_EQ(Joined(room->sent), c.left);
  }
}

TEST_F(InterfaceCommands, TimerExecRunsAtOnceNestedOrLaterAndNeverGrowsTheStack) {
  EXPECT_EQ(runScript("{ \"now\" SAY 41 } 0 TIMEREXEC 1 + ITOA SAY \"after\" SAY"), "talk now|talk 42|talk after");
  EXPECT_EQ(runScript("{ \"neg\" SAY } \"none\" TIMEREXEC { \"later\" SAY } 3 TIMEREXEC \"first\" SAY"),
            "talk neg|talk first");
  room->sent.clear();
  advance(3);
  EXPECT_EQ(Joined(room->sent), "talk later");

  // A list that runs itself again with no delay waits for the timer each time.
  runScript("0 n = { n 1 + n = n ITOA SAY { body 0 TIMEREXEC } n 3 < IF } body = body 0 TIMEREXEC");
  EXPECT_EQ(Joined(room->sent), "talk 1");
  for (int i = 0; i < 3; ++i) advance(1);
  EXPECT_EQ(Joined(room->sent), "talk 1|talk 2|talk 3");
  EXPECT_TRUE(kc().scriptManager->alarms.empty());
}

TEST_F(InterfaceCommands, KeysCountOnlyWithTheRoomViewFocusedInTheActiveProgram) {
  int64_t asked = -1;
  Globals::AsyncKeyDown = [&](int64_t code) {
    asked = code;
    return true;
  };
  Globals::AppActive = true;
  EXPECT_EQ(runScript("123 ISKEYDOWN ITOA SAY"), "talk 0");
  people->focused = true;
  EXPECT_EQ(runScript("123 ISKEYDOWN ITOA SAY"), "talk 1");
  EXPECT_EQ(asked, 123);
  Globals::AppActive = false;
  EXPECT_EQ(runScript("123 ISKEYDOWN ITOA SAY"), "talk 0");
  Globals::AppActive = true;
  Globals::AsyncKeyDown = nullptr;
  EXPECT_EQ(runScript("ISRIGHTCLICK ITOA SAY"), "talk 0") << "no press is being handled";
}

TEST_F(InterfaceCommands, ClientFactsAndTheTopVariablesName) {
  const std::string id = std::to_string(Declares::GetHardDriveSerial());
  room->serverusercount = 31;
  EXPECT_EQ(runScript("CLIENTID ITOA SAY CLIENTID ITOA SAY NBRSERVERUSERS ITOA SAY USERLANGUAGE SAY"),
            "talk " + id + "|talk " + id + "|talk 31|talk " + Declares::LanguageID());
  EXPECT_EQ(runScript("MyVar TOPNAME SAY POP TOPNAME \"<\" & SAY 5 TOPNAME \"<\" & SAY"), "talk myvar|talk <|talk <");
}

}  // namespace

namespace {

// A signal past the framing's limit is not sent: the server would take it for a broken
// stream and close the connection.
TEST_F(InterfaceCommands, ASignalPastTheMessageLimitIsNotSent) {
  addSpot(1, "");
  auto ctx = kc().scriptManager->newExecutionContext(1);
  ctx->stack->Push(ZirnRef<ZirnToken>(new StringToken(std::string(size_t(KeldarFramer::kMaxMessageSize), 'x'))));
  ctx->stack->Push(ZirnRef<ZirnToken>(new IntegerToken(int64_t(7))));
  kc().misRoomScript = true;
  static_cast<ZirnCommand&>(*ZirnCommands::DefaultCommands("SIGNALMSG")).execute(*ctx);
  kc().misRoomScript = false;
  EXPECT_NE(Globals::DumpCrashLog().find("SIGNALMSG not sent: 8388608 bytes is too long"), std::string::npos);
  EXPECT_EQ(ctx->stack->depth(), 0);
}

}  // namespace
