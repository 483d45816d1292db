// The chat of a real session on a scripted server: the server's lines reach the chat
// hooks through the dispatcher, and the room password answer goes back over the wire.
#include "tests/room/TheRoomFixture.h"
#include "tests/room/chat/ChatTestSupport.h"
#include "room/paint/Bubbles.h"

using namespace kc_test;

namespace {
std::string Big32(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
}  // namespace

TEST_F(SessionTest, ServerLinesAreShownAndThePasswordHintIsAnsweredOverTheWire) {
  std::vector<std::string> calls;
  auto chat = std::make_shared<ChatRecorder>();
  chat->calls = &calls;
  ChatHooks::Install(chat);
  dialogs->answers = {std::string("sesame")};
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  connect(session, server, false);
  letIn(session, server, false, 5);
  const std::string hint = "That room has a password.  Use 'password <text> to go there";
  server.Send(Message(T("sinf"), Big32(0x8000) + std::string(1, char(10)) + "Lighthouse", 0, false) +
              Message(T("talk"), std::string("Hello room") + '\0', 0, false) +
              Message(T("talk"), hint + '\0', 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return server.Received().find("'password sesame") != std::string::npos; }, 10000));
  EXPECT_EQ(session.servername, "Lighthouse");
  EXPECT_EQ(session.logSlot, 1) << "the archive slot follows the server's name";
  std::vector<std::string> shown;
  for (const auto& c : calls)
    if (c.rfind("bubble|", 0) == 0 || c.find("Hello room") != std::string::npos) shown.push_back(c);
  EXPECT_EQ(shown, (std::vector<std::string>{"classic|*** Hello room|FF0000", "html|*** Hello room|FF0000"}));
  // The server's line became a white bubble of the room, without a speaker.
  ASSERT_FALSE(session.bubble.empty());
  EXPECT_EQ(session.bubble.front()->chatstr, "Hello room");
  EXPECT_EQ(session.bubble.front()->kind, 2);
  EXPECT_FALSE(session.bubble.front()->owner);
  EXPECT_EQ(dialogs->questions, std::vector<std::string>{"That room has a password. Please type it now."});
  session.Destroy();
}
