// The connection commands on a logged-on tab: what the server receives for each line, what
// the log shows, and what the history keeps of a line with a password.
#include "core/Strings.h"
#include "room/model/DoorInfo.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"
#include "ui/chatlog/ChatLog.h"
#include "windows/ScriptErrors.h"
#include "wire/KeldarCrypt.h"

namespace kc_test {
namespace {

std::string Deciphered(const Framed& susr) {
  if (susr.body.empty()) return {};
  const size_t n = uint8_t(susr.body[0]);
  return KeldarCrypt::DecryptString(fw::MemoryBlock::FromString(susr.body.substr(1, n)));
}

TEST_F(CommandLineTest, ConnectionCommandsSendTheirMessagesAndLogTheirLines) {
  Tab& t = LogOn(false);
  const uint32_t blue = 0x0000FF, orange = 0xFF6600;
  struct Case {
    std::string line;
    std::vector<std::string> sent;
    Logged lines;
  } cases[] = {
      {"~susr x", {"susr"}, {}},
      {"~OP secret", {"susr"}, {}},
      {"~name", {}, {{"Your name cannot be blank.", blue}}},
      {"~name   ", {}, {{"Your name cannot be blank.", blue}}},
      {"~name \xE2\x80\x8B", {}, {{"Your name cannot be blank.", blue}}},  // a zero-width space alone
      {"~name Bob", {"usrN"}, {}},
      {"~kccheck", {"blow"}, {}},
      {"~pktlog", {}, {{"Packet logging ON", orange}}},
      {"~pktlog", {}, {{"Packet logging OFF", orange}}},
      {"~address", {}, {{"127.0.0.1", 0}}},
      {"~fixroomencoding", {}, {{"Server must be set to utf8 with textcontrol first...", blue}}},
  };
  for (const auto& c : cases) {
    const auto sent = Expect(t, c.line, c.sent, c.lines);
    if (c.line == "~susr x") { EXPECT_EQ(Deciphered(sent.at(0)), "x"); }
    if (c.line == "~OP secret") {
      EXPECT_EQ(Deciphered(sent.at(0)), "secret");
      EXPECT_EQ(KeldarCrypt::DecryptString(fw::MemoryBlock::FromString(t.room->password)), "secret");
    }
    if (c.line == "~name Bob") { EXPECT_EQ(t.room->sessionNick, "Bob"); }
    if (c.line == "~kccheck") {
      // flags 0, no whisper target and the operator bit set: to all, then the sub-tag 'verc'
      const auto b = block(sent.at(0).body, false);
      EXPECT_EQ(b.Int32Value(0), 0);
      EXPECT_EQ(b.Int32Value(4), -1);
      EXPECT_EQ(sent.at(0).body.substr(8, 4), "verc");
      EXPECT_EQ(sent.at(0).reference, 12);
    }
  }
  EXPECT_EQ(t.room->logpackets, 0);

  // Two pings are two pongs, each the bare header with the own id.
  const size_t before = t.server->ReceivedSize();
  Say("~ping");
  Say("~ping");
  ASSERT_TRUE(t.server->WaitForBytes(before + 24));
  const auto pongs = SplitMessages(t.server->Received(), false, before);
  ASSERT_EQ(pongs.size(), 2u);
  for (const auto& p : pongs) {
    EXPECT_EQ(p.type, "pong");
    EXPECT_EQ(p.reference, 12);
    EXPECT_TRUE(p.body.empty());
  }
}

// A whisper target gets the version question alone, whatever the status says.
TEST_F(CommandLineTest, VersionQuestionGoesToTheWhisperTargetInTheConnectionsOrder) {
  Tab& t = LogOn(true);
  t.room->whisperuserid = 31;
  Say("~kccheck");
  const auto sent = Sent(t);
  ASSERT_EQ(Types(sent), (std::vector<std::string> {"blow"}));
  const auto b = block(sent[0].body, true);
  EXPECT_EQ(b.Int32Value(4), 1);
  EXPECT_EQ(b.Int32Value(8), 31);
}

// A password or an access code typed after the word stays out of the input history.
TEST_F(CommandLineTest, HistoryKeepsOnlyTheWordOfPasswordCommands) {
  LogOn(false);
  struct Case {
    std::string line, kept;
  } cases[] = {
      {"~op secret", "~op"},
      {"~SUSR secret", "~SUSR"},
      {"~cvdb on CODE", "~cvdb"},
      {"~bdb ON code", "~bdb"},
      {"~cvdb off", "~cvdb off"},
      {"~name Bob", "~name Bob"},
  };
  for (const auto& c : cases) {
    Say(c.line);
    EXPECT_EQ(w->chathistory.back(), c.kept) << c.line;
  }
}

// Spot names written by an older client are Latin-1 bytes: a UTF-8 server gets them
// converted once, and a second run sends them unchanged.
TEST_F(CommandLineTest, FixRoomEncodingConvertsOnlyTextThatIsNotUTF8) {
  Tab& t = LogOn(false);
  RoomViewState::Shared().operatorOn = true;
  t.room->serverTextEncoding = "UTF-8";
  auto spot = std::make_shared<DoorInfo>();
  spot->id = 3;
  spot->name = "Caf\xE9";  // Latin-1 é
  spot->Points = {0, 0, 0, 10, 0, 10, 10, 0, 10};
  spot->parentroom = t.room.get();
  spot->doorPrep();
  t.room->door.push_back(spot);
  t.room->ROOMINFOname = "Caf\xC3\xA9 Lounge";  // already UTF-8
  for (int run = 0; run < 2; ++run) {
    Say("~fixroomencoding");
    const auto sent = Sent(t);
    ASSERT_EQ(Types(sent), (std::vector<std::string> {"sRom"})) << run;
    const auto d = RoomDescription::Read(block(Message(T("sRom"), sent[0].body, 0, false), false));
    ASSERT_EQ(d.spots.size(), 1u);
    EXPECT_EQ(d.spots[0].name, "Caf\xC3\xA9") << run;
    EXPECT_EQ(d.name, "Caf\xC3\xA9 Lounge") << run;
  }
  // Without the operator's rights: the refusal, and nothing sent.
  RoomViewState::Shared().operatorOn = false;
  ClearLines();
  Say("~fixroomencoding");
  EXPECT_TRUE(Sent(t).empty());
  EXPECT_EQ(Lines(), (Logged {{Strings::noprivs(), 0x0000FF}}));
}

// With packet logging on, the tab's sent talk comes up in the Error window's log; the
// room description a command sends shows its type and length only.
TEST_F(CommandLineTest, PacketLogPutsSentMessagesInTheErrorWindow) {
  Tab& t = LogOn(false);
  RoomViewState::Shared().operatorOn = true;
  Say("~pktlog");
  Say("hello there");
  Sent(t);
  auto errors = ScriptErrors::IfOpen();
  ASSERT_TRUE(errors) << "no entry opened the Error window";
  const std::string text = errors->edtScriptErrorssLog->Text();
  EXPECT_NE(text.find("xtlk["), std::string::npos) << text;
  t.room->ROOMINFOpassword = "";
  Say("~copyroom");
  Sent(t);
  EXPECT_EQ(errors->edtScriptErrorssLog->Text().find("sRom["), std::string::npos) << "copyroom sends no room";
  t.room->serverTextEncoding = "UTF-8";
  t.room->ROOMINFOpassword = "hush";
  Say("~fixroomencoding");
  Sent(t);
  const std::string after = errors->edtScriptErrorssLog->Text();
  EXPECT_NE(after.find("sRom["), std::string::npos);
  EXPECT_NE(after.find("bytes not logged)"), std::string::npos);
  EXPECT_EQ(after.find("\\x68\\x75\\x73\\x68"), std::string::npos) << "the room password is in the log";
  errors->Close();
}

}  // namespace
}  // namespace kc_test
