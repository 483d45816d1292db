// The running program's bug report: Help > Report a Bug opens the dialog, a summary and
// Return store the report as a private pending file and post it over TLS to the support
// service (its host mapped to a loopback server by the profile's name list), whose 200
// deletes the file.
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"

namespace kc_app_test {
namespace {

class ProgramReports : public LoggedOnProgram {
protected:
  ProgramReports() : LoggedOnProgram("reports") {
    kdnsExtra = ",\"support.keldarchat.example:443\":\"127.0.0.1:" + std::to_string(support.Port()) + "\"";
  }
  void SetUp() override {
    const char* old = std::getenv("SSL_CERT_FILE");
    keptCA = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("SSL_CERT_FILE", kc_test::TestCerts().caFile.c_str(), 1);  // the program trusts the test CA
    LoggedOnProgram::SetUp();
  }
  void TearDown() override {
    release = true;
    if (keptCA) setenv("SSL_CERT_FILE", keptCA->c_str(), 1);
    else unsetenv("SSL_CERT_FILE");
    LoggedOnProgram::TearDown();
  }
  void sendReport(const std::string& summary);
  std::vector<fs::path> pendingFiles() const {
    std::vector<fs::path> out;
    const fs::path folder = run.profile / "data" / "KeldarChat" / "pending_reports";
    if (fs::exists(folder))
      for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
    return out;
  }

  std::optional<std::string> keptCA;
  std::atomic<bool> release { false };
  std::atomic<int> status { 200 };
  // The reply waits until the test has seen the pending file.
  std::atomic<bool> moved { false };  // the service answers its old address with a 307
  kc_test::HttpTestServer support {[this](const kc_test::HttpRequest& request) {
                                     if (moved && request.path == "/support/submitreport.php")
                                       return kc_test::HttpReply::Full(307, "", {"Location: /support/v2/submitreport.php"});
                                     kc_test::HttpReply r = kc_test::HttpReply::Full(status, "{\"ok\":true}");
                                     // The head goes at once, the body once the test lets it.
                                     const std::string whole = r.chunks.front();
                                     const size_t body = whole.find("\r\n\r\n") + 4;
                                     r.chunks = {whole.substr(0, body), whole.substr(body)};
                                     r.beforeChunk = [this](size_t) {
                                       while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                     };
                                     return r;
                                   },
                                   true, kc_test::TestCerts().makerCert, kc_test::TestCerts().makerKey};
};

TEST_F(ProgramReports, TheHelpMenusReportIsStoredPrivatelyPostedOverTlsAndDeletedOnceAccepted) {
  ASSERT_TRUE(FocusMainWindow());
  sendReport("The room froze");
  ASSERT_TRUE(support.WaitForRequests(1, 30000))
      << "pending files: " << pendingFiles().size() << "\n"
      << ReadText(run.profile / "data" / "KeldarChat" / "logs" / "crashring.log");
  const auto files = pendingFiles();
  ASSERT_EQ(files.size(), 1u);
  struct stat st {};
  ASSERT_EQ(stat(files[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto request = support.Requests().front();
  EXPECT_EQ(request.path, "/support/submitreport.php");
  EXPECT_EQ(request.Header("Keldar-Address"), "keldar://testbed.invalid:" + std::to_string(server.Port()) + "/1");
  const std::string body = request.body;
  EXPECT_NE(body.find("\"summary\":\"The room froze\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"type\":\"user\""), std::string::npos);
  EXPECT_EQ(ReadText(files[0]), body) << "the file holds what was posted";
  release = true;
  EXPECT_TRUE(WaitFor([&] { return pendingFiles().empty(); }, 20000)) << "the accepted report's file stays";
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramReports, AReportTheServiceFailsIsKeptAndSentAgainAtTheNextStart) {
  status = 500;
  release = true;
  ASSERT_TRUE(FocusMainWindow());
  sendReport("Lost my props");
  ASSERT_TRUE(support.WaitForRequests(1, 30000));
  // The failure is handled once the reply is in; the file stays for the next start.
  ASSERT_TRUE(WaitFor([&] {
    return ReadText(run.profile / "data" / "KeldarChat" / "logs" / "crashring.log").find("report kept pending") !=
           std::string::npos;
  }, 20000));
  ASSERT_EQ(pendingFiles().size(), 1u);
  const std::string kept = ReadText(pendingFiles()[0]);
  CloseAndExpectCleanEnd();
  run.exitStatus.reset();
  ASSERT_TRUE(run.Start({}));
  ASSERT_TRUE(support.WaitForRequests(2, 30000)) << "the kept report was not sent again";
  EXPECT_EQ(support.Requests()[1].body, kept);
  EXPECT_EQ(pendingFiles().size(), 1u);
  run.Kill();
}

// A service that has moved its address answers with a temporary redirect: the report is
// posted again, body and all, at the new address, and its 200 deletes the file.
TEST_F(ProgramReports, AReportIsPostedWhereTheServiceRedirectsIt) {
  moved = true;
  release = true;
  ASSERT_TRUE(FocusMainWindow());
  sendReport("It moved");
  ASSERT_TRUE(support.WaitForRequests(2, 30000)) << "the report did not follow the redirect";
  const auto requests = support.Requests();
  EXPECT_EQ(requests[1].path, "/support/v2/submitreport.php");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body, requests[0].body);
  EXPECT_NE(requests[1].body.find("\"summary\":\"It moved\""), std::string::npos) << requests[1].body;
  EXPECT_TRUE(WaitFor([&] { return pendingFiles().empty(); }, 20000)) << "the accepted report's file stays";
  CloseAndExpectCleanEnd();
}

// A failure nothing catches, with crash reporting on: the crash dialog comes up, and its
// default button sends the crash with the frames where it was raised and the recent log.
TEST_F(ProgramReports, TheCrashDialogsDefaultSendsTheCrashWithItsStackAndLog) {
  release = true;
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.TypeText("~xt hard"));
  ASSERT_TRUE(x.PressKey("Return"));
  std::optional<kc_test::XObserver::WindowId> dialog;
  ASSERT_TRUE(WaitFor([&] {
    return (dialog = x.MappedWindowTitled(run.pid, "KeldarChat hit an unexpected error")).has_value();
  }, 20000)) << "no crash dialog came up\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(x.FocusSteadily(*dialog));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(support.WaitForRequests(1, 30000)) << "no report was sent";
  const std::string body = support.Requests().front().body;
  EXPECT_NE(body.find("\"type\":\"crash\""), std::string::npos) << body;
  const std::string text = "NilObjectException (0): ~xt hard: simulated NullTargetException";
  EXPECT_NE(body.find("\"summary\":\"" + text + "\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"exception\":\"" + text + "\""), std::string::npos) << body;
  EXPECT_EQ(body.find("\"stack\":\"\""), std::string::npos) << "the report carries no stack: " << body;
  EXPECT_EQ(body.find("\"log\":\"\""), std::string::npos) << "the report carries no log: " << body;
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*dialog); }, 10000));
  CloseAndExpectCleanEnd();
}

// An empty new tab has no connection: its report names no address.
TEST_F(ProgramReports, AReportFromAnEmptyNewTabCarriesNoAddress) {
  release = true;
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.PressKey("t", true));
  ASSERT_TRUE(WaitFor([&] { return x.Title(*window) != "Testbed - Lobby"; }, 20000))
      << "no new tab is shown: " << x.Title(*window);
  sendReport("From a new tab");
  ASSERT_TRUE(support.WaitForRequests(1, 30000));
  const auto request = support.Requests().front();
  EXPECT_NE(request.body.find("\"summary\":\"From a new tab\""), std::string::npos);
  EXPECT_FALSE(request.HasHeader("Keldar-Address")) << request.Header("Keldar-Address");
  CloseAndExpectCleanEnd();
}

class ProgramErrorPrompt : public LoggedOnProgram {
protected:
  ProgramErrorPrompt() : LoggedOnProgram("errorprompt") {}
  void SetUp() override {
    WithProfilePrefs(run, [] {
      Pref::crashReportingEnabled = false;
      Pref::LoadSavePrefs(false);
    });
    LoggedOnProgram::SetUp();
  }
};

// A failure nothing catches, with crash reporting off: the alert asks whether to go on, and
// only Continue goes on; Escape, its Exit, ends the program cleanly.
TEST_F(ProgramErrorPrompt, EscapeOnTheUnexpectedErrorAlertEndsTheProgram) {
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.TypeText("~xt hard"));
  ASSERT_TRUE(x.PressKey("Return"));
  std::optional<kc_test::XObserver::WindowId> alert;
  ASSERT_TRUE(WaitFor([&] {
    for (auto w : x.WindowsOf(run.pid)) {
      const std::string title = x.Title(w);
      if (x.IsMapped(w) && w != *window && title.rfind("Testbed", 0) != 0 && title != "Chat Log") alert = w;
    }
    return alert.has_value();
  }, 20000)) << "no alert came up\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(x.FocusSteadily(*alert));
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(run.WaitForExit(30000)) << "the program went on";
  EXPECT_EQ(run.ExitCode(), 0);
}

void ProgramReports::sendReport(const std::string& summary) {
  // The Help menu is the bar's last: Left from the first; its fifth item is the report.
  ASSERT_TRUE(x.PressKey("F10"));
  ASSERT_TRUE(x.PressKey("Left"));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(x.PressKey("Down"));
  ASSERT_TRUE(x.PressKey("Return"));
  std::optional<kc_test::XObserver::WindowId> dialog;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x.MappedWindowTitled(run.pid, "Report a Bug")).has_value(); }, 20000))
      << "no report dialog came up";
  ASSERT_TRUE(x.FocusSteadily(*dialog));
  ASSERT_TRUE(x.TypeText(summary));
  ASSERT_TRUE(x.PressKey("Return"));
}

}  // namespace
}  // namespace kc_app_test
