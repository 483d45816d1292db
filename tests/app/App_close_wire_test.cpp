// The shutdown's goodbyes on real connections: two sessions logged on to scripted servers
// on loopback each send the goodbye message before the shutdown returns.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/StartupServices.h"
#include "room/session/TheRoomConnection.h"
#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

// The zero bytes are added by count because a plain literal would end at the first one. The
// message is 4 + 8 = 12 bytes long.
const std::string kBye = "bye " + std::string(8, '\0');
const std::string kByeLittle = " eyb" + std::string(8, '\0');  // the tag in the server's byte order

// Answers Connections alone; the base class supplies the rest.
struct Tabs : StartupServices::MainWindow {
  std::vector<std::shared_ptr<Globals::ConnectionTarget>> tabs;
  std::vector<std::shared_ptr<Globals::ConnectionTarget>> Connections() override { return tabs; }
};

class ShutdownOnTheWire : public SessionTest {
protected:
  // The session fixture is set up first and taken down last, so the application lives inside it.
  void SetUp() override {
    SessionTest::SetUp();
    app = std::make_unique<AppClass>();
    fw::Application::StartForTests();
  }
  void TearDown() override {
    app.reset();
    StartupServices::ResetAll();
    // CloseWork sets this flag, and a later test must not start as if quitting.
    Globals::appIsQuitting = false;
    SessionTest::TearDown();
  }
  std::unique_ptr<AppClass> app;
};

TEST_F(ShutdownOnTheWire, LoggedOnTabsSayGoodbyeBeforeTheShutdownReturns) {
  ScriptedServer first, second, notLoggedOn;
  TheRoom a, b, c;
  connect(a, first, false);
  letIn(a, first, false, 40);
  connect(b, second, true);
  letIn(b, second, true, 41);
  connect(c, notLoggedOn, false);
  // The log-on has to arrive in full before the shutdown, so that the goodbye begins exactly at
  // byte 164.
  ASSERT_TRUE(first.WaitForBytes(164));
  ASSERT_TRUE(second.WaitForBytes(164));

  auto tabs = std::make_shared<Tabs>();
  // The null entry and the connected tab that never logged on must both be passed over.
  tabs->tabs = {std::make_shared<TheRoomConnection>(a), nullptr, std::make_shared<TheRoomConnection>(b),
                std::make_shared<TheRoomConnection>(c)};
  StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(tabs));
  // Without this flag CloseWork does nothing.
  app->AppOpenComplete = true;  // as after a complete start-up
  const size_t untouched = notLoggedOn.ReceivedSize();
  app->CloseWork();
  EXPECT_TRUE(Globals::appIsQuitting);
  // 164 bytes of log-on plus the 12 of the goodbye make 176.
  ASSERT_TRUE(first.WaitForBytes(176, 5000));
  ASSERT_TRUE(second.WaitForBytes(176, 5000));
  EXPECT_EQ(first.Received().substr(164), kBye);
  EXPECT_EQ(second.Received().substr(164), kByeLittle);
  EXPECT_EQ(notLoggedOn.ReceivedSize(), untouched);
}

}  // namespace
}  // namespace kc_test
