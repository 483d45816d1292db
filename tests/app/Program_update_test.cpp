// The running program's software update: its own version check (plain http, the maker's
// update host mapped to loopback) offers a newer AppImage; Return in "Software Update"
// downloads it over TLS from the release host, checks it against its published sum and
// swaps it into the running AppImage's place.
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <optional>

#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "tests/app/ProgramLogon.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"

namespace kc_app_test {
namespace {

struct KeptEnv {
  std::string name;
  std::optional<std::string> old;
  KeptEnv(std::string n, const std::string& value) : name(std::move(n)) {
    if (const char* v = std::getenv(name.c_str())) old = v;
    setenv(name.c_str(), value.c_str(), 1);
  }
  ~KeptEnv() {
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
};

const std::string kNewAppImage = std::string("\x7F" "ELF\x02\x01\x01\x00" "AI\x02", 11) + "the next version";

class ProgramUpdate : public LoggedOnProgram {
protected:
  ProgramUpdate() : LoggedOnProgram("update") {
    kdnsExtra = ",\"update.keldarchat.example:80\":\"127.0.0.1:" + std::to_string(service.Port()) +
                "\",\"dl.keldarchat.example:443\":\"127.0.0.1:" + std::to_string(release.Port()) + "\"";
  }
  void SetUp() override {
    apps = kc_test::FreshFolder("update-apps");
    running = apps / "APPIMAGE";
    WriteText(running, "the running version");
    chmod(running.c_str(), 0644);
    // The program sees itself as started from an AppImage mounted where it lies.
    appImage.emplace("APPIMAGE", running.string());
    appDir.emplace("APPDIR", fs::path(ProgramRun::ProgramPath()).parent_path().string());
    ca.emplace("SSL_CERT_FILE", kc_test::TestCerts().caFile);
    LoggedOnProgram::SetUp();
  }
  void TearDown() override {
    LoggedOnProgram::TearDown();
    ca.reset();
    appDir.reset();
    appImage.reset();
  }

  fs::path apps, running;
  std::optional<KeptEnv> appImage, appDir, ca;
  kc_test::HttpTestServer service {[](const kc_test::HttpRequest& r) {
    if (r.path.rfind("/VersionCheck/currentversion.txt", 0) != 0) return kc_test::HttpReply::Full(404, "");
    return kc_test::HttpReply::Full(200, "a\nb\nc\nd\n99000000\nhttps://dl.keldarchat.example/rel/k.deb\n"
                                         "https://dl.keldarchat.example/rel/KeldarChat.AppImage\n"
                                         "https://dl.keldarchat.example/rel/k.pkg.tar.zst\n");
  }};
  kc_test::HttpTestServer release {[](const kc_test::HttpRequest& r) {
                                     if (r.path == "/rel/KeldarChat.AppImage")
                                       return kc_test::HttpReply::Full(200, kNewAppImage);
                                     if (r.path == "/rel/KeldarChat.AppImage.sha256")
                                       return kc_test::HttpReply::Full(
                                           200, fw::Codec::EncodeHex(fw::Digest::SHA256(kNewAppImage), true) +
                                                    "  KeldarChat.AppImage\n");
                                     return kc_test::HttpReply::Full(404, "");
                                   },
                                   true, kc_test::TestCerts().makerCert, kc_test::TestCerts().makerKey};
};

TEST_F(ProgramUpdate, ReturnInTheOfferSwapsTheVerifiedAppImageIntoPlace) {
  std::optional<kc_test::XObserver::WindowId> offer;
  ASSERT_TRUE(WaitFor([&] { return (offer = x.MappedWindowTitled(run.pid, "Software Update")).has_value(); }, 30000))
      << "no offer came up; version file requests: " << service.RequestCount();
  ASSERT_TRUE(x.FocusSteadily(*offer));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return ReadText(running) == kNewAppImage; }, 30000))
      << "release requests: " << release.RequestCount() << "\n" << ReadText(run.SessionLog());
  struct stat st {};
  ASSERT_EQ(stat(running.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_FALSE(fs::exists(apps / "APPIMAGE.download"));
  const auto requests = release.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].path, "/rel/KeldarChat.AppImage.sha256") << "the sum is fetched after the file";
  // The message that says so; Return dismisses it.
  std::optional<kc_test::XObserver::WindowId> box;
  ASSERT_TRUE(WaitFor([&] {
    // Not the main window, its chat log or the offer (gone or going): the message box.
    for (auto w : x.WindowsOf(run.pid)) {
      const std::string title = x.Title(w);
      if (x.IsMapped(w) && w != *window && title.rfind("Testbed", 0) != 0 && title != "Chat Log" &&
          title != "Software Update")
        box = w;
    }
    return box.has_value();
  }, 20000));
  ASSERT_TRUE(x.FocusSteadily(*box));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*box); }, 20000));
  EXPECT_FALSE(x.MappedWindowTitled(run.pid, "Software Update").has_value());
  CloseAndExpectCleanEnd();
}

// The one-shot update test ("~xt updatetest") offers the server's version whatever its number,
// and it holds until a check offers one: a test check the update host fails leaves it set for
// the next check, which then offers even an older version.
class ProgramUpdateTestSwitch : public LoggedOnProgram {
protected:
  ProgramUpdateTestSwitch() : LoggedOnProgram("updatetestswitch") {
    kdnsExtra = ",\"update.keldarchat.example:80\":\"127.0.0.1:" + std::to_string(service.Port()) + "\"";
  }
  // The start-up's own check and the test check fail; every later one reads an old version.
  std::atomic<int> checks {0};
  kc_test::HttpTestServer service {[this](const kc_test::HttpRequest& r) {
    if (r.path.rfind("/VersionCheck/currentversion.txt", 0) != 0) return kc_test::HttpReply::Full(404, "");
    if (++checks <= 2) return kc_test::HttpReply::Full(503, "");
    return kc_test::HttpReply::Full(200, "a\nb\nc\nd\n10000000\nhttps://dl.keldarchat.example/rel/k.deb\n");
  }};
};

TEST_F(ProgramUpdateTestSwitch, AFailedTestCheckLeavesTheSwitchForTheNextCheck) {
  ASSERT_TRUE(WaitFor([&] { return checks >= 1; }, 30000)) << "the start-up checked for no update";
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.TypeText("~xt updatetest") && x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return checks >= 2; }, 20000)) << "the test check asked nothing";
  EXPECT_FALSE(x.MappedWindowTitled(run.pid, "Software Update").has_value());
  // Help > Check for Updates...: Left from the bar's first menu wraps to its last.
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.PressKey("F10") && x.PressKey("Left"));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(x.PressKey("Down"));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return checks >= 3; }, 20000)) << "Check for Updates asked nothing";
  std::optional<kc_test::XObserver::WindowId> offer;
  ASSERT_TRUE(WaitFor([&] { return (offer = x.MappedWindowTitled(run.pid, "Software Update")).has_value(); }, 20000))
      << "the older version was not offered\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(x.SendDelete(*offer));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*offer); }, 20000));
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
