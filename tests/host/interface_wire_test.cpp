// SETUSERNAME and SIGNALMSG at a scripted server, in both byte orders: what goes out, what
// is cut, and what is refused.
#include "tests/host/ScriptSessionTest.h"

#include "host/KeldarController.h"

using namespace kc_test;

namespace {

constexpr int32_t kOwn = 5;

std::string Int32(bool little, int64_t v) {
  fw::MemoryBlock b(4);
  b.SetLittleEndian(little);
  b.SetInt32Value(0, int32_t(uint32_t(uint64_t(v))));
  return b.ToString();
}

class InterfaceWire : public ScriptSessionTest {};

TEST_F(InterfaceWire, UserNamesAndSignalsReachTheServerAsTheyMust) {
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian server" : "big-endian server");
    ScriptedServer server;
    TheRoom session;
    tabs->rooms = {&session};
    connect(session, server, little);
    letIn(session, server, little, kOwn);
    KeldarController& kc = KeldarController::Of(session);
    kc.executeScript("\" \t \" SETUSERNAME \"\" SETUSERNAME", false);
    kc.executeScript("\"" + std::string(40, 'a') + "\" SETUSERNAME \"Bob\" SETUSERNAME", false);
    kc.executeScript("\"mine\" 3 SIGNALMSG", false);
    kc.CachedZirnEvents = kc.scriptManager->parseEventHandlers(
        "ON SIGNAL { \"hello\" 65536 65536 * 7 + SIGNALMSG \"\" 0 SIGNALMSG \"end\" SAY }");
    kc.triggerCachedScript("SIGNAL");
    const std::string end = Message(T("talk"), std::string("end") + '\0', kOwn, little);
    ASSERT_TRUE(RunLoopUntil([&] { return server.Received().find(end) != std::string::npos; }, 10000));
    const std::string all = server.Received();
    const std::string cut = Message(T("usrN"), char(31) + std::string(31, 'a'), 0, little);
    const std::string bob = Message(T("usrN"), std::string(1, char(3)) + "Bob", 0, little);
    EXPECT_NE(all.find(cut), std::string::npos) << "a long name goes cut to 31 bytes";
    EXPECT_LT(all.find(cut), all.find(bob));
    EXPECT_EQ(count(all, Message(T("usrN"), "", 0, little).substr(0, 4)), 2) << "blanks and the empty name send nothing";
    EXPECT_EQ(session.sessionNick, "Bob");
    EXPECT_NE(all.find(Message(T("zrns"), Int32(little, 7) + "hello" + '\0', 0, little)), std::string::npos)
        << "the id's low 32 bits";
    EXPECT_NE(all.find(Message(T("zrns"), Int32(little, 0) + '\0', 0, little)), std::string::npos);
    EXPECT_EQ(count(all, Message(T("zrns"), "", 0, little).substr(0, 4)), 2) << "the user's script sends no signal";
    session.Destroy();
  }
}

}  // namespace
