// The chat field of the real window sending to a real session logged on to a scripted
// server: room talk, whispers (one, a group with a target gone, all gone), "~" and "/"
// lines, the scripts' OUTCHAT and a tab closed while it runs.
#include "core/Strings.h"
#include "host/ScriptHostInstall.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace kc_test {
namespace {

constexpr int32_t kOwnId = 5;

class ChatLineTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ChatBarServices::Current() = ChatBarServices {};
    room = w->currentroom;
    DialShownTab(server, false);
    server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
                Message(T("rprs"), UserRecord(31, "Ann") + UserRecord(32, "Bob"), 2, false) +
                Message(T("nprs"), UserRecord(kOwnId, "Me"), kOwnId, false));
    ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin; }, 20000));
  }
  void TearDown() override {
    if (scriptHost) UninstallScriptHost();
    ChatBarServices::Current() = ChatBarServices {};
    RoomModelHooks::Current().triggerHotspotEvents = nullptr;
    room.reset();
    MainWindowTest::TearDown();
  }

  // Types the line into the field and presses Return.
  void Say(const std::string& line) {
    auto field = w->TextField2();
    field->SetText(line);
    EXPECT_TRUE(w->TextField2_KeyDown(*field, "\r"));
    EXPECT_EQ(field->Text(), "") << "the field is cleared at once";
  }
  // The chat messages sent after the log-on, once the marker talk line has arrived after them.
  // Earlier markers are left out.
  std::vector<Framed> SentBeforeMarker() {
    const std::string marker = "--marker " + std::to_string(++markers) + "--";
    Say(marker);
    std::vector<Framed> chat;
    const bool arrived = RunLoopUntil([&] {
      chat.clear();
      // One look at what arrived, so the marker found is in the same bytes as the lines before it.
      const auto messages = SplitMessages(server.Received(), false, 140);
      for (auto& m : messages)
        if ((m.type == "xtlk" || m.type == "xwis" || m.type == "talk") && ChatText(m, false).rfind("--marker ", 0) != 0)
          chat.push_back(m);
      for (auto& m : messages)
        if (m.type == "xtlk" && ChatText(m, false) == marker) return true;
      return false;
    }, 10000);
    EXPECT_TRUE(arrived) << "the marker never arrived";
    return chat;
  }
  std::vector<std::string> RedLines() const {
    std::vector<std::string> out;
    for (const auto& l : recorder_->lines)
      if (l.colour == 0xFF0000) out.push_back(l.text);
    return out;
  }

  ScriptedServer server;
  std::shared_ptr<TheRoom> room;
  bool scriptHost { false };
  int markers { 0 };
};

TEST_F(ChatLineTest, ReturnSendsRoomTalkWithTheOwnIdAndKeepsTheLineInTheHistory) {
  room->mWhisperSentCount = 4;
  Say("Hello, room");
  const auto sent = SentBeforeMarker();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, "xtlk");
  EXPECT_EQ(sent[0].reference, kOwnId);
  EXPECT_EQ(ChatText(sent[0], false), "Hello, room");
  EXPECT_EQ(room->mWhisperSentCount, 0);
  EXPECT_EQ(w->chathistory, (std::vector<std::string> {"Hello, room", "--marker 1--"}));
  EXPECT_EQ(w->historyindex, 2);
  // An empty line sends and stores nothing; a line of blanks is talk like any other.
  Say("");
  EXPECT_EQ(w->chathistory.size(), 2u);
}

TEST_F(ChatLineTest, ALineTypedOfflineIsNotSentAndSaysSo) {
  // The scripts' OUTCHAT sees the line first, offline too; one that empties it stops it.
  std::vector<std::string> outchat;
  RoomModelHooks::Current().triggerHotspotEvents = [&](TheRoomModel& m, const std::string& event) {
    auto& r = static_cast<TheRoom&>(m);
    if (event == "OUTCHAT") outchat.push_back(r.chatstr);
    if (r.chatstr == "hush") r.chatstr = "";
    return false;
  };
  room->ryit = false;  // the connection has not (or no longer) completed its opening
  Say("hush");
  Say("into the void");
  EXPECT_EQ(outchat, (std::vector<std::string> {"hush", "into the void"}));
  EXPECT_EQ(RedLines(), std::vector<std::string> {Strings::notsentoffline()});
  EXPECT_EQ(Strings::notsentoffline(), "Not sent: you are not connected to a server.");
  w->chathistory.erase(w->chathistory.begin());
  EXPECT_EQ(w->chathistory, std::vector<std::string> {"into the void"}) << "Up brings it back";
  room->ryit = true;
  EXPECT_TRUE(SentBeforeMarker().empty()) << "the offline line went out after all";
}

TEST_F(ChatLineTest, WhispersGoToEachTargetStillOnlineWithTheGroupPrefixForSeveral) {
  room->AddWhisperUser(31, "Ann");
  Say("psst");
  EXPECT_EQ(room->mWhisperSentCount, 1);
  room->CancelWhisper();  // the marker goes as talk
  auto sent = SentBeforeMarker();
  ASSERT_EQ(sent.size(), 1u) << "one target: one whisper, no talk";
  EXPECT_EQ(sent[0].type, "xwis");
  EXPECT_EQ(WhisperTarget(sent[0], false), 31);
  EXPECT_EQ(ChatText(sent[0], false), "psst") << "one target keeps the line unchanged";

  // Three targets; the third has left the server.
  room->CancelWhisper();
  room->multiWhisperOn = true;
  room->MarkUserOnline(31);
  room->MarkUserOnline(32);
  room->AddWhisperUser(31, "Ann");
  room->AddWhisperUser(32, "Bob");
  room->AddWhisperUser(77, "Gone");
  Say("all of you");
  EXPECT_EQ(room->whisperIds, (std::vector<int64_t> {31, 32})) << "the target who left is dropped";
  EXPECT_EQ(room->mGroupWhisperSkip, 1);
  EXPECT_EQ(room->mWhisperSentCount, 2);
  room->CancelWhisper();  // the marker goes as talk
  const auto all = SentBeforeMarker();
  std::vector<std::pair<int32_t, std::string>> whispers;
  for (const auto& m : all)
    if (m.type == "xwis") whispers.push_back({WhisperTarget(m, false), ChatText(m, false)});
  ASSERT_GE(whispers.size(), 3u);
  EXPECT_EQ(std::vector(whispers.end() - 2, whispers.end()),
            (std::vector<std::pair<int32_t, std::string>> {{31, "[Group PM] all of you"}, {32, "[Group PM] all of you"}}));
}

// The server signs on more fresh ids than the online set holds: from then on every target
// of the whisper bar counts as online, as before any list (also one who signed off since),
// until the next user list says who is; the line is typed and sent with Return on the
// shown window.
TEST_F(ChatLineTest, PastTheOnlineSetsBoundTheWhisperBarKeepsEveryTargetUntilTheNextList) {
  const auto userList = [](const std::vector<int32_t>& ids) {
    std::string body;
    for (int32_t id : ids) body += UserListRecord(id, "u");
    return Message(T("uLst"), body, int32_t(ids.size()), false);
  };
  const auto whispered = [&](const std::string& text) {
    std::vector<int32_t> to;
    for (const auto& m : SentBeforeMarker())
      if (m.type == "xwis" && ChatText(m, false) == "[Group PM] " + text) to.push_back(WhisperTarget(m, false));
    return to;
  };
  const std::string body(4, '\0');
  server.Send(userList({kOwnId, 31, 32}));
  std::string flood;
  const int64_t bound = int64_t(TheRoomStatePresence::kMaxOnlineUserIds);
  flood.reserve(size_t(bound) * 16);
  for (int64_t id = 1000; id < 1000 + bound; ++id) flood += Message(T("log "), body, int32_t(id), false);
  // Bob signs off and Carol on, after the set has gone past its bound.
  flood += Message(T("bye "), "", 32, false) + Message(T("log "), body, 33, false);
  server.Send(flood);
  ASSERT_TRUE(RunLoopUntil([&] { return room->LastLogOnUserID == 33; }, 120000)) << "the sign-ons did not arrive";
  room->multiWhisperOn = true;
  room->AddWhisperUser(31, "Ann");
  room->AddWhisperUser(32, "Bob");
  room->AddWhisperUser(33, "Carol");

  DisplayPointerLock lock;
  XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), "KeldarChat")).has_value(); }));
  ASSERT_TRUE(x.FocusSteadily(*id));
  auto field = w->TextField2();
  field->SetFocus();
  ASSERT_TRUE(RunLoopUntil([&] { return field->HasFocus(); }));
  ASSERT_TRUE(x.TypeText("psst"));
  ASSERT_TRUE(RunLoopUntil([&] { return field->Text() == "psst"; })) << field->Text();
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(RunLoopUntil([&] { return field->Text().empty(); })) << "Return sent nothing";
  EXPECT_EQ(room->whisperIds, (std::vector<int64_t> {31, 32, 33})) << "the bar dropped a target";
  room->CancelWhisper();  // the marker goes as talk
  EXPECT_EQ(whispered("psst"), (std::vector<int32_t> {31, 32, 33}));

  // The next user list replaces the set: Bob, not in it, is dropped again.
  server.Send(userList({kOwnId, 31, 33}));
  ASSERT_TRUE(RunLoopUntil([&] { return room->mOnlineUserIds && room->mOnlineUserIds->size() == 3; }));
  room->multiWhisperOn = true;
  room->AddWhisperUser(31, "Ann");
  room->AddWhisperUser(32, "Bob");
  room->AddWhisperUser(33, "Carol");
  Say("again");
  EXPECT_EQ(room->whisperIds, (std::vector<int64_t> {31, 33}));
  room->CancelWhisper();
  EXPECT_EQ(whispered("again"), (std::vector<int32_t> {31, 33}));
  x.ParkPointer();
}

TEST_F(ChatLineTest, AWhisperToTargetsWhoAllLeftIsNotSent) {
  room->MarkUserOnline(31);
  room->AddWhisperUser(77, "Gone");
  Say("anyone?");
  EXPECT_FALSE(room->HasWhisperTargets());
  EXPECT_EQ(RedLines(), std::vector<std::string> {Strings::msgnotsent()});
  EXPECT_TRUE(SentBeforeMarker().empty()) << "no whisper and no room talk";
  EXPECT_EQ(w->chathistory.front(), "anyone?") << "the line stays in the history";
}

TEST_F(ChatLineTest, TildeLinesGoWholeToTheChatCommandsAndSlashLinesToTheUsersScript) {
  std::vector<std::string> commands;
  ChatBarServices::Current().ChatComs = [&](TheRoom& r, const std::string& line, bool typed) {
    EXPECT_TRUE(typed);
    EXPECT_EQ(&r, room.get());
    commands.push_back(line);
  };
  room->AddWhisperUser(31, "Ann");  // neither kind becomes a whisper
  Say("~help me");
  EXPECT_EQ(commands, std::vector<std::string> {"~help me"});

  // Scripts barred: the first notice that applies, in red, and nothing sent.
  struct Case {
    bool gagged;
    int64_t serverFlags, roomFlags;
    std::string notice;
  } cases[] = {{true, 2, 0, Strings::zirngagon()},
               {true, 0, 16, Strings::zirngagon()},
               {false, 0, 16, Strings::cyborgdisabledserver()},
               {false, 2, 16, Strings::cyborgdisabledroom()}};
  std::vector<std::string> want;
  for (const auto& c : cases) {
    room->ZirnGagged = c.gagged;
    room->serverflags = c.serverFlags;
    room->ROOMINFOflags = c.roomFlags;
    Say("/\"nope\" SAY");
    want.push_back(c.notice);
  }
  EXPECT_EQ(RedLines(), want);
  // Scripts allowed: the line runs without its "/" and is not sent as chat.
  room->ZirnGagged = false;
  room->serverflags = 2;
  room->ROOMINFOflags = 0;
  room->CancelWhisper();
  InstallScriptHost();
  scriptHost = true;
  Say("/\"from my script\" SAY");
  bool said = false, raw = false;
  for (const auto& m : SentBeforeMarker()) {
    const std::string text = m.type == "talk" ? m.body.substr(0, m.body.find('\0')) : ChatText(m, false);
    said |= text == "from my script";
    raw |= text.find("SAY") != std::string::npos;
  }
  EXPECT_TRUE(said) << "the script ran and said its line";
  EXPECT_FALSE(raw) << "the script line itself went out";
  EXPECT_EQ(w->chathistory.front(), "~help me");
}

TEST_F(ChatLineTest, OutchatMayRewriteOrStopTheLineAndAClosedTabGetsNothing) {
  RoomModelHooks::Current().triggerHotspotEvents = [&](TheRoomModel& m, const std::string& event) {
    auto& r = static_cast<TheRoom&>(m);
    if (event != "OUTCHAT") return false;
    if (r.chatstr == "stop") r.chatstr = "";
    else if (r.chatstr == "shout") r.chatstr = "SHOUT";
    else if (r.chatstr == "close") {
      // The tab goes while its script runs.
      w->roomarray.erase(std::find(w->roomarray.begin(), w->roomarray.end(), room));
    }
    return false;
  };
  Say("stop");
  Say("shout");
  auto sent = SentBeforeMarker();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ChatText(sent[0], false), "SHOUT");
  EXPECT_EQ(w->chathistory[0], "stop") << "the typed line is kept as typed";
  EXPECT_EQ(w->chathistory[1], "shout");

  const size_t before = server.Received().size();
  Say("close");
  fw::DoEvents(200);
  EXPECT_EQ(server.Received().size(), before) << "a tab closed during OUTCHAT sent its line";
  w->roomarray.push_back(room);  // back, so the window closes it as usual
}

}  // namespace
}  // namespace kc_test
