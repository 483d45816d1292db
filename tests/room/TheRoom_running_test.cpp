// A session with only the hooks the program itself installs, against a scripted server:
// what it answers its peers, what it announces on room entry, and what a disconnect
// leaves of the room.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageDialog.h"
#include "room/TheRoom.h"
#include "tests/room/DispatchTestKit.h"
#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

// One message the client sent, split into its parts.
struct Sent {
  uint32_t type = 0;
  int32_t reference = 0;
  std::string body;
};

std::vector<Sent> SplitSent(const std::string& bytes, size_t from, bool little) {
  std::vector<Sent> out;
  while (from + 12 <= bytes.size()) {
    const auto head = block(bytes.substr(from, 12), little);
    const size_t length = static_cast<size_t>(head.Int32Value(4));
    if (from + 12 + length > bytes.size()) break;
    out.push_back({ static_cast<uint32_t>(head.Int32Value(0)), head.Int32Value(8), bytes.substr(from + 12, length) });
    from += 12 + length;
  }
  return out;
}

// A 'blow' the client sent: its receivers, sub-tag and payload (without the closing zero).
struct Blow {
  std::vector<int32_t> receivers;
  uint32_t subTag = 0;
  std::string payload;
};

std::optional<Blow> FindBlow(const std::vector<Sent>& sent, const char (&subTag)[5], bool little) {
  for (const auto& s : sent) {
    if (s.type != T("blow") || s.body.size() < 13) continue;
    const auto b = block(s.body, little);
    Blow blow;
    const int32_t count = b.Int32Value(4);
    if (count < 0 || 8 + 4 * size_t(count) + 5 > s.body.size()) continue;
    for (int32_t i = 0; i < count; ++i) blow.receivers.push_back(b.Int32Value(8 + 4 * i));
    blow.subTag = static_cast<uint32_t>(b.Int32Value(8 + 4 * count));
    if (blow.subTag != T(subTag)) continue;
    blow.payload = s.body.substr(12 + 4 * size_t(count));
    if (!blow.payload.empty() && blow.payload.back() == '\0') blow.payload.pop_back();
    return blow;
  }
  return std::nullopt;
}

std::string RoomMessage(bool little) {
  auto m = fw::MemoryBlock::FromString(dispatch_test::Lobby().Write(little));
  m.SetLittleEndian(little);
  m.SetInt32Value(0, int32_t(T("room")));
  return m.ToString();
}

std::string PeerBlow(bool little, int32_t from, const char (&subTag)[5], const std::string& payload) {
  fw::MemoryBlock tag(4);
  tag.SetLittleEndian(little);
  tag.SetInt32Value(0, int32_t(T(subTag)));
  return Message(T("blow"), tag.ToString() + payload, from, little);
}

class RunningSessionTest : public SessionTest {};

TEST_F(RunningSessionTest, AnnouncesItselfAnswersPeersAndLeavesNoRoomBehind) {
  for (bool little : { false, true }) {
    SCOPED_TRACE(little ? "little-endian server" : "big-endian server");
    Pref::BlowInfoFlags = 0x102;
    Pref::nametext("Tess");
    Pref::profile = "Likes tea";
    ScriptedServer server;
    TheRoom session;
    connect(session, server, little);
    letInAs(session, server, little, 30, "Tess", {});
    size_t mark = server.ReceivedSize();

    // Entering a room announces the own capability byte to everyone in it.
    server.Send(RoomMessage(little) + Message(T("rprs"), UserRecord(little, 31, "Pia") + UserRecord(little, 30, "Tess"), 2, little));
    ASSERT_TRUE(RunLoopUntil([&] { return session.user.size() == 2; }, 20000));
    ASSERT_TRUE(server.WaitForBytes(mark + 12 + 13 + 1));
    auto info = FindBlow(SplitSent(server.Received(), mark, little), "info", little);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->receivers.empty());
    EXPECT_EQ(info->payload, "\x02");
    EXPECT_EQ(session.ROOMINFOname, "Lobby");
    EXPECT_FALSE(session.door.empty());
    EXPECT_GT(session.perfDescUs, 0) << "the room description reached the performance probe";

    // A peer asks for the version, announces its byte and asks for the profile.
    mark = server.ReceivedSize();
    server.Send(PeerBlow(little, 31, "verc", "") + PeerBlow(little, 31, "info", std::string(1, '\x05')) +
                PeerBlow(little, 31, "prof", ""));
    ASSERT_TRUE(RunLoopUntil([&] { return SplitSent(server.Received(), mark, little).size() >= 3; }, 20000));
    const auto sent = SplitSent(server.Received(), mark, little);
    const auto vers = FindBlow(sent, "vers", little);
    ASSERT_TRUE(vers);
    EXPECT_EQ(vers->receivers, std::vector<int32_t>{ 31 });
    EXPECT_EQ(vers->payload, "Tess is on KeldarChat v5.0.3114 for Linux");
    const auto answer = FindBlow(sent, "infO", little);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->payload, "\x02");
    ASSERT_TRUE(session.getUser(31));
    EXPECT_EQ(session.getUser(31)->blowflags, 5);
    const auto prof = FindBlow(sent, "proF", little);
    ASSERT_TRUE(prof);
    EXPECT_EQ(prof->payload, "Likes tea");

    // The peer's profile answer is shown in the room's log.
    server.Send(PeerBlow(little, 31, "proF", std::string("Hi there") + '\0'));
    ASSERT_TRUE(RunLoopUntil([&] { return logged("Pia Profile:\nHi there"); }, 20000));

    server.Send(Message(T("endr"), "", 0, little));
    ASSERT_TRUE(RunLoopUntil([&] { return session.perfEndUs > 0; }, 20000)) << "the end of the room reached the probe";

    session.disconnect();
    EXPECT_TRUE(session.user.empty());
    EXPECT_FALSE(session.currentUser);
    EXPECT_TRUE(session.door.empty());
    EXPECT_TRUE(session.PICTURES.empty());
    EXPECT_EQ(session.loosepropsid.size(), 1u) << "only the placeholder";
    EXPECT_TRUE(session.draw.empty());
    session.Destroy();
    room->lines.clear();
  }
}

TEST_F(RunningSessionTest, TheRoomModelRunsOnTheUsersPreferences) {
  Pref::proprequestdelay = 250;
  Pref::enterleave = true;
  Pref::nametagfontsize = 19;
  Pref::currentDecorationID = 12;
  TheRoom session;
  EXPECT_EQ(session.PropRequester.Period(), 250);
  const RoomModelSettings s = session.Settings();
  EXPECT_TRUE(s.enterleave);
  EXPECT_EQ(s.nametagfontsize, 19);
  EXPECT_EQ(s.currentDecorationID, 12);
}

}  // namespace
}  // namespace kc_test

namespace kc_test {
namespace {

// The server may ask for a prop of the bag only when this session has shown it: worn or
// put down in a room. Anything else stays in the bag, however the server asks.
TEST_F(RunningSessionTest, TheBagServesOnlyPropsThisSessionHasShown) {
  std::vector<int32_t> served;
  KeldarSocketHooks::ServeBagProp = [&](int32_t id, uint32_t crc) -> std::optional<KeldarSocketHooks::ServedProp> {
    served.push_back(id);
    KeldarSocketHooks::ServedProp p;
    p.propId = id;
    p.checksum = crc;
    p.recordHead = std::string(44, '\0');
    p.payload = "data";
    return p;
  };
  for (bool little : { false, true }) {
    SCOPED_TRACE(little ? "little-endian server" : "big-endian server");
    served.clear();
    ScriptedServer server;
    TheRoom session;
    connect(session, server, little);
    letInAs(session, server, little, 30, "Tess", {});
    auto ask = [&](int32_t id) {
      fw::MemoryBlock b(12);
      b.SetLittleEndian(little);
      b.SetInt32Value(4, id);
      b.SetInt32Value(8, 77);
      const size_t before = server.ReceivedSize();
      server.Send(Message(T("qAst"), b.ToString(), 0, little) + Message(T("ping"), "", 0, little));
      // The pong answers the ping that follows, so the question has been handled by then, and
      // an answer to it came in before the pong.
      auto ponged = [&] {
        for (const auto& s : SplitSent(server.Received(), before, little))
          if (s.type == T("pong")) return true;
        return false;
      };
      EXPECT_TRUE(RunLoopUntil(ponged, 20000));
      fw::DoEvents(20);
      return SplitSent(server.Received(), before, little);
    };
    auto answered = [](const std::vector<Sent>& sent) {
      for (const auto& s : sent)
        if (s.type == T("rAst")) return true;
      return false;
    };
    EXPECT_FALSE(answered(ask(5001))) << "never shown";
    session.sendPropDress({ 5002, 5003 });
    EXPECT_TRUE(answered(ask(5003))) << "worn";
    session.sendPropDrop(10, 10, 5004, 1);
    session.sendPropDress({});
    EXPECT_TRUE(answered(ask(5004))) << "put down this session";
    EXPECT_TRUE(answered(ask(5002))) << "worn earlier this session";
    EXPECT_FALSE(answered(ask(5005)));
    EXPECT_EQ(served, (std::vector<int32_t> { 5003, 5004, 5002 })) << "the bag is not even asked for the rest";
    session.Destroy();
  }
  KeldarSocketHooks::ServeBagProp = nullptr;
}

}  // namespace
}  // namespace kc_test

namespace kc_test {
namespace {

// Without a window of its own the session shows the server's reason in the standard
// alert, and knows Escape from the keyboard map.
TEST_F(RunningSessionTest, WithoutDialogsTheServersReasonIsTheStandardAlert) {
  SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>());
  fw::Application::StartForTests();
  std::vector<std::string> shown;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    shown.push_back(d.Message);
    return &d.ActionButton;
  };
  TheRoom session;
  auto m = dispatch_test::Message("down", 16, std::string("Back after maintenance") + '\0', false);
  session.DispatchPacket(m.Int32Value(0), m);
  fw::MessageDialog::TestHook = nullptr;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Back after maintenance"), std::string::npos) << shown[0];
}

TEST_F(RunningSessionTest, EscapeIsTheMappedKeyHeldNow) {
  SessionHooks::Tabs plain;
  EXPECT_FALSE(plain.EscapeHeld()) << "no keyboard map yet";
  Globals::LoadKeyboardMap();
  bool held = false;
  const auto saved = Globals::AsyncKeyDown;
  Globals::AsyncKeyDown = [&](int64_t code) { return held && code == Globals::Keys[Globals::kEsc]; };
  EXPECT_FALSE(plain.EscapeHeld());
  held = true;
  EXPECT_TRUE(plain.EscapeHeld());
  Globals::AsyncKeyDown = saved;
  Globals::Keys = {};
  Globals::FunctionKeys = {};
  Globals::NumberKeys = {};
  Globals::NumberPadKeys = {};
  Globals::blockList.reset();
}

}  // namespace
}  // namespace kc_test
