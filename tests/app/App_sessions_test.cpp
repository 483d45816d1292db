// The application with real sessions on scripted servers on loopback: the address on the
// command line connects through the server name list the preferences load, and the
// shutdown's goodbyes leave on the wire before it returns.
#include <gtest/gtest.h>

#include "tests/app/AppFixture.h"

#include "app/App.h"
#include "app/StartupServices.h"
#include "room/session/TheRoomConnection.h"
#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

// Runs the whole application object against scripted servers, once at start-up and once at
// shutdown. The fixture gives it throwaway config, data and program folders and a name service
// address where nothing listens, so names can only come from the list on disk. One test writes
// that list and opens the application with an address argument; the other hands the shutdown a set
// of tabs and reads what each server received. The two constants are the 12-byte goodbyes compared
// there: a four-byte tag and eight zero bytes.
const std::string kBye = "bye " + std::string(8, '\0');
const std::string kByeLittle = " eyb" + std::string(8, '\0');  // the tag in the server's byte order

struct Tabs : StartupServices::MainWindow {
  std::vector<std::shared_ptr<Globals::ConnectionTarget>> tabs;
  std::vector<std::shared_ptr<Globals::ConnectionTarget>> Connections() override { return tabs; }
};

class ShutdownOnTheWire : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    root = FreshFolder("sessions");
    std::filesystem::create_directories(root / "program" / "Interface Graphics");
    // Both folders are redirected before the application object exists, so nothing it reads or
    // writes touches the user's own settings.
    configHome.Set((root / "config").string());
    dataHome.Set((root / "data").string());
    kdnsSocket::sBaseURL = "http://127.0.0.1:" + std::to_string(UnusedPort());
    app = std::make_unique<AppClass>();
    fw::Application::StartForTests();
    app->programFolderOverride = fw::FolderItem((root / "program").string());
    app->RequestQuit = [] {};
  }
  void TearDown() override {
    // The application goes first, while the modules and session support it may use are still in
    // place.
    app.reset();
    kc_app_test::AppTest::ResetModules();
    SessionTest::TearDown();
  }
  std::unique_ptr<AppClass> app;
  std::filesystem::path root;
  kc_app_test::EnvGuard configHome { "XDG_CONFIG_HOME" }, dataHome { "XDG_DATA_HOME" };
};

TEST_F(ShutdownOnTheWire, TheAddressOnTheCommandLineLogsOnThroughTheNameList) {
  ScriptedServer server;
  // The .invalid top-level domain is reserved and never resolves in DNS, so a connection proves
  // the list was used.
  const std::string name = "testbed.invalid:" + std::to_string(server.Port());
  kc_app_test::WriteText(root / "config" / "KeldarChat 5" / "kdns",
                         "{\"mtime\":1,\"entries\":{\"" + name + "\":\"127.0.0.1:" + std::to_string(server.Port()) + "\"}}");
  TheRoom session;
  Globals::CurrentConnection = [&session] { return std::make_shared<TheRoomConnection>(session); };
  app->argumentsOverride = std::vector<std::string>{"keldarchat", "keldar://" + name + "/1"};
  server.Send(Opening(false));
  app->Event_Open();
  EXPECT_TRUE(app->AppOpenComplete);
  ASSERT_TRUE(server.WaitForBytes(140)) << "no log-on message";
  EXPECT_EQ(session.Kaddy, "testbed.invalid");
  session.disconnect();
}

TEST_F(ShutdownOnTheWire, LoggedOnTabsSayGoodbyeBeforeTheShutdownReturns) {
  ScriptedServer first, second, notLoggedOn;
  TheRoom a, b, c;
  connect(a, first, false);
  letIn(a, first, false, 40);
  connect(b, second, true);
  letIn(b, second, true, 41);
  connect(c, notLoggedOn, false);
  // Draining the log-on traffic first fixes the offset: whatever follows byte 164 came from the
  // shutdown.
  ASSERT_TRUE(first.WaitForBytes(164));
  ASSERT_TRUE(second.WaitForBytes(164));

  auto tabs = std::make_shared<Tabs>();
  // The null entry sits between two live tabs, so the shutdown has to step over it to reach the
  // second goodbye.
  tabs->tabs = {std::make_shared<TheRoomConnection>(a), nullptr, std::make_shared<TheRoomConnection>(b),
                std::make_shared<TheRoomConnection>(c)};
  StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(tabs));
  app->AppOpenComplete = true;  // as after a complete start-up
  const size_t untouched = notLoggedOn.ReceivedSize();
  app->CloseWork();
  EXPECT_TRUE(Globals::appIsQuitting);
  // 164 bytes already received plus the 12 of the goodbye make 176.
  ASSERT_TRUE(first.WaitForBytes(176, 5000));
  ASSERT_TRUE(second.WaitForBytes(176, 5000));
  EXPECT_EQ(first.Received().substr(164), kBye);
  EXPECT_EQ(second.Received().substr(164), kByeLittle);
  EXPECT_EQ(notLoggedOn.ReceivedSize(), untouched);
}

}  // namespace
}  // namespace kc_test
