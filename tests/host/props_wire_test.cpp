// The prop and avatar commands in a real session on the scripted server, in both byte
// orders: the worn list, the loose-prop requests, face, colour and decoration reach the
// server, and the server's answers move the loose props and fire the scripts' events.
#include "tests/room/TheRoomFixture.h"

#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "props/PropCache.h"
#include "room/model/RoomModelHooks.h"

using namespace kc_test;

namespace {

std::string Int(int64_t v, int bytes, bool little) {
  std::string out(size_t(bytes), '\0');
  for (int i = 0; i < bytes; ++i) out[size_t(little ? i : bytes - 1 - i)] = char(uint64_t(v) >> (8 * i));
  return out;
}
std::string I32(int64_t v, bool little) { return Int(v, 4, little); }
std::string I16(int64_t v, bool little) { return Int(v, 2, little); }
std::string Dress(const std::vector<int64_t>& ids, bool little) {
  std::string body = I32(int64_t(ids.size()), little);
  for (int64_t id : ids) body += I32(id, little) + I32(0, little);
  return Message(T("usrP"), body, 0, little);
}

std::string Tail(const ScriptedServer& server) {
  std::string r = server.Received(), out;
  for (size_t i = r.size() > 120 ? r.size() - 120 : 0; i < r.size(); ++i) {
    char b[4];
    snprintf(b, sizeof b, "%02x ", (unsigned char)r[i]);
    out += b;
  }
  return out;
}

class PropsWire : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    RoomModelHooks::Current() = RoomModelHooks();
    RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
    HostHooks::Install(std::make_shared<HostHooks>());
    InstallScriptHost();
    PropM::ResetPropCache();
  }
  void TearDown() override {
    UninstallScriptHost();
    HostHooks::Install(nullptr);
    RoomModelHooks::Current() = RoomModelHooks();
    PropM::ResetPropCache();
    SessionTest::TearDown();
  }
  bool received(ScriptedServer& server, const std::string& bytes) {
    return RunLoopUntil([&] { return server.Received().find(bytes) != std::string::npos; }, 10000);
  }
  size_t at(ScriptedServer& server, const std::string& bytes) { return server.Received().find(bytes); }
};

}  // namespace

TEST_F(PropsWire, ScriptsDressDropAndChangeTheAvatarOverTheWire) {
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian server" : "big-endian server");
    ScriptedServer server;
    TheRoom session;
    tabs->rooms = {&session};
    KeldarController& kc = KeldarController::Of(session);
    HostHooks::Get().SetCyborgZirn(kc.parseCYBORG(
        "ON PROPDROPPED { \"dropped \" WHATPROP & SAY } ON LOOSEPROPADDED { \"added \" WHATPROP & SAY }"
        " ON LOOSEPROPMOVED { \"moved \" WHATPROP & SAY } ON LOOSEPROPDELETED { \"deleted \" WHATPROP & SAY }"));
    connect(session, server, little);
    // The server allows the user's own script.
    server.Send(Message(T("sinf"), I32(0x8002, little) + std::string(1, char(4)) + "Pier", 0, little));
    ASSERT_TRUE(RunLoopUntil([&] { return session.servername == "Pier"; }, 10000));
    letInAs(session, server, little, 5, "Me", {{9, "Bob"}});
    ASSERT_TRUE(session.currentUser);

    kc.executeScript("1 DONPROP 2 DONPROP DOFFPROP 3 REMOVEPROP [3 4] SETPROPS 3 REMOVEPROP NAKED", false);
    const std::string dressing = Dress({1}, little) + Dress({1, 2}, little) + Dress({1}, little) +
                                 Dress({3, 4}, little) + Dress({4}, little) + Dress({}, little);
    ASSERT_TRUE(received(server, dressing));
    auto me = session.currentUser;
    session.currentUser = nullptr;
    kc.executeScript("NAKED [6] SETPROPS 1 DONPROP", false);
    session.currentUser = me;
    ASSERT_TRUE(received(server, Dress({}, little) + Dress({6}, little)));

    kc.executeScript("20 30 40 ADDLOOSEPROP 7 8 0 MOVELOOSEPROP 0 REMOVELOOSEPROP CLEARLOOSEPROPS", false);
    const std::string drop = Message(T("nPrp"), I32(20, little) + I32(0, little) + I16(40, little) + I16(30, little), 0, little);
    const std::string requests = drop + Message(T("mPrp"), I32(0, little) + I16(8, little) + I16(7, little), 0, little) +
                                 Message(T("dPrp"), I32(0, little), 0, little) +
                                 Message(T("dPrp"), I32(-1, little), 0, little);
    ASSERT_TRUE(received(server, requests)) << Tail(server);
    ASSERT_NE(at(server, "dropped 20"), std::string::npos);
    EXPECT_LT(at(server, "dropped 20"), at(server, requests)) << "PROPDROPPED runs before the drop is sent";

    kc.executeScript("3 SETCOLOR 4 SETFACE [7] SETDECO", false);
    const std::string look = Message(T("usrC"), I16(3, little), 0, little) + Message(T("usrF"), I16(4, little), 0, little) +
                             Message(T("blow"), I32(0, little) + I32(1, little) + I32(9, little) + I32(0x6465636F, little) + std::string("7", 2),
                                     5, little);
    ASSERT_TRUE(received(server, look)) << Tail(server);
    EXPECT_EQ(session.currentUser->facecolor, 3);
    EXPECT_EQ(session.currentUser->face, 4);

    // The server's answers change the list and fire the events with WHATPROP.
    server.Send(Message(T("nPrp"), I32(20, little) + I32(0, little) + I16(40, little) + I16(30, little), 0, little) +
                Message(T("nPrp"), I32(21, little) + I32(0, little) + I16(2, little) + I16(1, little), 0, little));
    ASSERT_TRUE(received(server, "added 21"));
    kc.executeScript("NBRLOOSEPROPS \" \" & 0 LOOSEPROP & \" \" & 1 LOOSEPROP & SAY", false);
    ASSERT_TRUE(received(server, "2 21 20"));
    server.Send(Message(T("mPrp"), I32(1, little) + I16(8, little) + I16(7, little), 0, little));
    ASSERT_TRUE(received(server, "moved 20"));
    server.Send(Message(T("dPrp"), I32(0, little), 0, little));
    ASSERT_TRUE(received(server, "deleted 21"));
    kc.executeScript("\"left \" NBRLOOSEPROPS & \" \" & 0 LOOSEPROP & SAY", false);
    ASSERT_TRUE(received(server, "left 1 20"));
    session.Destroy();
  }
}
