// The real program, started with two tabs saved by its last run: it reopens both and
// dials them one at a time (the second only once the first is in), shows the first tab
// when both are in, and saves both again when it is closed.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>

#include "core/Pref.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"
#include "wire/KeldarCrypt.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_app_test::WithProfilePrefs;
using kc_test::Message;
using kc_test::T;

// The server's log-on answer: its name, the own status and the own record.
std::string LetIn(const std::string& serverName, int32_t id) {
  return Message(T("uSta"), std::string(2, '\0'), id, false) +
         Message(T("sinf"), std::string(4, '\0') + char(serverName.size()) + serverName, 0, false) +
         Message(T("nprs"), std::string(124, '\0'), id, false);
}

std::string Key(const std::string& host, int port) { return host + ":" + std::to_string(port); }

TEST(ProgramTabs, SavedTabsAreReopenedAndDialledOneAtATime) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  kc_test::ScriptedServer first, second;
  ProgramRun run("programtabs");
  WithProfilePrefs(run, [&] {
    Pref::rememberTabs = true;
    Pref::autoConnectTabs = true;
    Pref::savedTabs = {"Testbed\tkeldar://first.invalid:" + std::to_string(first.Port()) + "/1\tMe\t\t0\t0",
                       "Other\tkeldar://second.invalid:" + std::to_string(second.Port()) + "/0\t\t\t0\t0"};
    Pref::LoadSavePrefs(false);
  });
  // Local names are blanked when an address is read; the name map takes the test's names
  // to the servers' loopback ports.
  kc_app_test::WriteText(run.ConfigFolder() / "kdns",
                         "{\"mtime\":1,\"entries\":{\"" + Key("first.invalid", first.Port()) + "\":\"127.0.0.1:" +
                             std::to_string(first.Port()) + "\",\"" + Key("second.invalid", second.Port()) +
                             "\":\"127.0.0.1:" + std::to_string(second.Port()) + "\"}}");
  first.Send(kc_test::Opening(false));
  first.WaitForReceived(140);
  first.Send(LetIn("Testbed", 12));
  second.Send(kc_test::Opening(false));
  second.WaitForReceived(140);
  second.Send(LetIn("Other", 14));

  ASSERT_TRUE(run.Start({}));
  ASSERT_TRUE(WaitFor([&] { return first.ReceivedSize() >= 140; }, 20000))
      << "the first saved tab was not dialled\n" << ReadText(run.SessionLog());
  EXPECT_EQ(first.Received().substr(0, 4), "regi");
  ASSERT_TRUE(WaitFor([&] { return second.ReceivedSize() >= 140; }, 20000))
      << "the second saved tab was not dialled after the first was in\n" << ReadText(run.SessionLog());
  EXPECT_EQ(second.Received().substr(0, 4), "regi");
  // Once the second is in too, the run ends on the first tab.
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor(
      [&] {
        for (auto w : x.WindowsOf(run.pid))
          if (x.IsMapped(w) && x.Title(w).rfind("Testbed - ", 0) == 0) window = w;
        return window.has_value();
      },
      20000))
      << "the first tab is not shown at the end; windows:" << [&] {
           std::string titles;
           for (auto w : x.WindowsOf(run.pid)) titles += " [" + x.Title(w) + (x.IsMapped(w) ? ", mapped]" : "]");
           return titles;
         }();
  ASSERT_TRUE(x.SendDelete(*window));
  ASSERT_TRUE(run.WaitForExit(10000)) << "the program did not end after its close";
  EXPECT_EQ(run.ExitCode(), 0);
  // Both tabs were saved again for the next launch.
  WithProfilePrefs(run, [&] {
    EXPECT_FALSE(Pref::LoadSavePrefs(true)) << "a settings record was read";
    ASSERT_EQ(Pref::savedTabs.size(), 2u);
    EXPECT_EQ(Pref::savedTabs[0].rfind("Testbed\tkeldar://first.invalid:", 0), 0u) << Pref::savedTabs[0];
    EXPECT_EQ(Pref::savedTabs[1].rfind("Other\tkeldar://second.invalid:", 0), 0u) << Pref::savedTabs[1];
  });
}

// Reopened without connecting, a saved tab writes its note to the views only: the day's
// chat log folder gets no file for a server the run never reached.
TEST(ProgramTabs, AReopenedTabNeverConnectedWritesNoChatLogFile) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  ProgramRun run("programtablogs");
  WithProfilePrefs(run, [&] {
    Pref::rememberTabs = true;
    Pref::autoConnectTabs = false;
    Pref::savedTabs = {"Testbed\tkeldar://first.invalid:9/1", "Other\tkeldar://second.invalid:9/0"};
    Pref::LoadSavePrefs(false);
  });
  ASSERT_TRUE(run.Start({}));
  const bool started = run.WaitForStartUpEnd(30000);
  const std::string session = ReadText(run.SessionLog());
  kill(run.pid, SIGTERM);
  if (!run.WaitForExit(10000)) run.Kill();
  ASSERT_TRUE(started) << session;
  const std::string ring = ReadText(run.SessionLog().parent_path() / "crashring.log");
  ASSERT_NE(ring.find("[TABS] reopened 2 tab(s)"), std::string::npos) << ring;
  const std::filesystem::path logs = run.profile / "home" / "KeldarChat" / "Chat Logs";
  std::vector<std::string> files;
  if (std::filesystem::exists(logs))
    for (const auto& f : std::filesystem::directory_iterator(logs)) files.push_back(f.path().filename().string());
  for (const auto& f : files) EXPECT_FALSE(f.starts_with("Other")) << "a chat log file for the second tab: " << f;
}

}  // namespace
