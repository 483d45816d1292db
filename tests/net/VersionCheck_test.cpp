#include <gtest/gtest.h>

#include <mutex>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "net/TransferHooks.h"
#include "net/VersionCheck.h"
#include "net/VersionCheckTimer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {

// A loopback update service and the window, room and settings the check reports to.
class VersionCheckTest : public ::testing::Test {
protected:
  std::mutex lock;
  std::string stableFile, betaFile;
  int stableStatus { 200 };
  // Declared after the lock, the file texts and the status, so it is destroyed before them. Its
  // handler reads those members through this, and they must outlive it.
  HttpTestServer server { [this](const HttpRequest& r) {
    std::lock_guard<std::mutex> g(lock);
    if (r.path == "/VersionCheck/currentversion.txt") return HttpReply::Full(stableStatus, stableFile);
    if (r.path == "/beta/currentbeta.txt") return HttpReply::Full(200, betaFile);
    return HttpReply::Full(404, "");
  } };
  std::vector<TransferHooks::UpdateOffer> offers;
  std::vector<std::string> said;  // room lines: "log: ..." and "chat: ..."
  // The install kind hook reads this when it is called, so a test can change it between checks
  // without setting the hook again.
  std::string kind { "deb" };

  void SetUp() override {
    TransferHooks::updateServiceBase = server.BaseURL() + "/";
    TransferHooks::betaPageURL = "https://beta.example/beta/keldarchat-linux-beta.html";
    Globals::App.MajorVersion = 5;
    Globals::App.MinorVersion = 0;
    Globals::App.BugVersion = 123;
    Globals::App.NonReleaseVersion = 1;
    Globals::App.PackageName = "KeldarChat";
    VersionCheck::sInstallKind = [this] { return kind; };
    TransferHooks::ShowUpdateOffer = [this](const TransferHooks::UpdateOffer& o) { offers.push_back(o); };
    TransferHooks::RoomLogMsg = [this](const std::string& t, fw::Color) { said.push_back("log: " + t); };
    TransferHooks::RoomLocalChat = [this](const std::string& t) { said.push_back("chat: " + t); };
  }
  // The hooks hold this, so they are replaced before the fixture goes away. The preferences and
  // the test switch are global and would otherwise carry over into the next test.
  void TearDown() override {
    TransferHooks::ShowUpdateOffer = [](const TransferHooks::UpdateOffer&) {};
    TransferHooks::RoomLogMsg = [](const std::string&, fw::Color) {};
    TransferHooks::RoomLocalChat = [](const std::string&) {};
    VersionCheck::sInstallKind = [] { return Globals::LinuxInstallKind(); };
    Pref::betaNotify = false;
    Pref::skippedBetaCode = 0;
    Globals::updateTestOnce = false;
  }

  // Builds a version file from the first entries lines, at most 8 since the array has no more. The
  // code is the fifth entry, followed by the deb, AppImage and pkg links. File(code, 6) therefore
  // ends after the deb link, and File(code, 5) has a code but no link at all. The last line gets
  // no line end, and the spaces around the deb link make the offer's address show that entries are
  // trimmed.
  static std::string File(const std::string& code, int entries = 8, const char* eol = "\n") {
    const std::string lines[] = { "a", "b", "c", "d", code, " http://dl.example/k.deb ", "http://dl.example/k.AppImage",
                                  "http://dl.example/k.pkg" };
    std::string out;
    for (int i = 0; i < entries; ++i) out += lines[i] + (i + 1 < entries ? eol : "");
    return out;
  }
  // Runs one check and waits until it has spoken or offered.
  void Check(bool beta, bool manual) {
    // Results of an earlier check are dropped first, so the vectors describe this check alone. A
    // timeout in here ends only this helper; the calling test goes on to its own expectations.
    offers.clear();
    said.clear();
    auto check = VersionCheck::Start(beta, manual);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !offers.empty() || !said.empty(); }, 20000));
    // Keeps pumping a little longer so that a second line or offer would land in the vectors
    // before the caller compares them exactly.
    fw::DoEvents(100);
  }
  const std::string latest = "chat: You're running the latest version of KeldarChat.";
  const std::string failed = "log: We could not check for updates this time. We will try again next launch.";
};

}  // namespace

TEST_F(VersionCheckTest, StableFileNewerEqualOlderAndBroken) {
  struct Case {
    const char* name;
    std::string file;
    const char* kindNow;
    std::string said;       // "" when an offer is expected
    std::string address;
  };
  // The code 50099999 is newer than the installed version, yet with five entries there is no link
  // to offer, so the answer is the latest-version line. An unreadable or empty body gives the
  // failure line instead. Where the file has no link for the install kind, as with six entries on
  // appimage, or the kind is aur, the offer leads to the web page.
  const Case cases[] = {
    { "newer", File("50012400"), "deb", "", "http://dl.example/k.deb" },
    { "newer, CR LF lines", File("50012400", 8, "\r\n"), "deb", "", "http://dl.example/k.deb" },
    { "equal", File("50012301"), "deb", latest, "" },
    { "older", File("50012200"), "deb", latest, "" },
    { "five entries offer nothing", File("50099999", 5), "deb", latest, "" },
    { "an HTML page", "<html><body>hi</body></html>", "deb", failed, "" },
    { "empty body", "", "deb", failed, "" },
    { "AppImage missing from six entries", File("50012400", 6), "appimage", "", "UPDATE-BASE" },
    { "aur goes to the web page", File("50012400"), "aur", "", "UPDATE-BASE" },
  };
  for (const auto& c : cases) {
    {
      std::lock_guard<std::mutex> g(lock);
      stableFile = c.file;
    }
    kind = c.kindNow;
    Check(false, false);
    if (c.said.empty()) {
      ASSERT_EQ(offers.size(), 1u) << c.name;
      // UPDATE-BASE marks the cases whose offer carries the service's base address rather than a
      // package link from the file.
      const std::string want = c.address == "UPDATE-BASE" ? TransferHooks::updateServiceBase : c.address;
      EXPECT_EQ(offers[0].newversionurl, want) << c.name;
      EXPECT_FALSE(offers[0].beta) << c.name;
      EXPECT_TRUE(said.empty()) << c.name;
    } else {
      EXPECT_TRUE(offers.empty()) << c.name;
      EXPECT_EQ(said, std::vector<std::string> { c.said }) << c.name;
    }
  }
}

TEST_F(VersionCheckTest, TheOfferCarriesItsTextNotesAndAChecksumOverTLS) {
  stableFile = File("50012400");
  Check(false, false);
  ASSERT_EQ(offers.size(), 1u);
  const auto& o = offers[0];
  EXPECT_EQ(o.offerText, "KeldarChat 5.0.124.0 is now available - you have 5.0.123.1\nWould you like to download it now?");
  EXPECT_EQ(o.notesURL, server.BaseURL() + "/VersionCheck/LINUXreleasenotes.html?v=50012400");
  EXPECT_EQ(o.linuxKind, "deb");
  EXPECT_EQ(o.code, 50012400);
  // The file lists the package under http, but the checksum address comes out as https, since a
  // sum is accepted only over TLS.
  EXPECT_EQ(o.checksumURL, "https://dl.example/k.deb.sha256");
  EXPECT_FALSE(o.openInBrowser);
}

TEST_F(VersionCheckTest, SkippedBetaIsOfferedOnlyWhenAsked) {
  betaFile = File("50012402");
  Pref::skippedBetaCode = 50012402;
  // An automatic check respects the skipped code and answers as if nothing newer existed; the
  // manual check below offers the very same code.
  Check(true, false);
  EXPECT_TRUE(offers.empty());
  EXPECT_EQ(said, std::vector<std::string> { latest });

  Check(true, true);
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_TRUE(offers[0].beta);
  EXPECT_EQ(offers[0].offerText, "KeldarChat 5.0.124.2 beta is now available - you have 5.0.123.1\n"
                                 "A beta may still have bugs. Would you like to download it now?");
  EXPECT_EQ(offers[0].notesURL, server.BaseURL() + "/beta/betanotes-LINUX.html?v=50012402");

  Pref::skippedBetaCode = 50012401;  // another beta was skipped: this one is offered
  Check(true, false);
  EXPECT_EQ(offers.size(), 1u);
}

TEST_F(VersionCheckTest, FailuresAndTheBetaFollowUp) {
  stableStatus = 404;
  Check(false, false);
  EXPECT_EQ(said, std::vector<std::string> { failed });

  // Nothing newer on the stable channel with beta notification on: the beta check speaks.
  stableStatus = 200;
  stableFile = File("50012301");
  betaFile = "not a version file";
  Pref::betaNotify = true;
  Check(false, false);
  // Two files were fetched but one line is said: after a good stable answer, the unreadable beta
  // file leads to the latest-version line and not to the failure line. The request path below
  // proves that the beta check ran.
  EXPECT_EQ(said, std::vector<std::string> { latest });
  EXPECT_EQ(server.Requests().back().path, "/beta/currentbeta.txt");

  // The test switch offers an older version once.
  Pref::betaNotify = false;
  stableFile = File("50012200");
  Globals::updateTestOnce = true;
  Check(false, false);
  // 50012200 is older than the installed 50012301, so only the switch can have caused this offer;
  // the check then clears it.
  EXPECT_EQ(offers.size(), 1u);
  EXPECT_FALSE(Globals::updateTestOnce);

  // A test check that fails keeps the switch: the next check that reads a version offers it.
  for (int status : {404, 200}) {
    stableStatus = status;
    if (status == 200) stableFile = "not a version file";
    Globals::updateTestOnce = true;
    Check(false, false);
    EXPECT_EQ(said, std::vector<std::string> { failed }) << status;
    EXPECT_TRUE(Globals::updateTestOnce) << status;
    stableStatus = 200;
    stableFile = File("50012200");
    // The switch survived the failed check, so this retry, which reads a valid older code, uses it
    // up.
    Check(false, false);
    EXPECT_EQ(offers.size(), 1u) << status;
    EXPECT_FALSE(Globals::updateTestOnce) << status;
  }
  // With the switch used up, the same older file no longer produces an offer.
  Check(false, false);
  EXPECT_TRUE(offers.empty());
  EXPECT_EQ(said, std::vector<std::string> { latest });
}

TEST_F(VersionCheckTest, TheTimerWritesTheStartLineAndLetsGo) {
  stableFile = File("50012301");
  // The test keeps only a weak reference, so the timer has to be kept alive elsewhere until it has
  // run. The expired check at the end shows that nothing holds it afterwards.
  std::weak_ptr<VersionCheckTimer> weak = VersionCheckTimer::Schedule(0, true);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return said.size() >= 2; }, 20000));
  EXPECT_EQ(said[0], "log: Checking for newer version...");
  EXPECT_EQ(said[1], latest);
  EXPECT_TRUE(weak.expired());
}

TEST(VersionCheckText, VersionTextsAndEntries) {
  // The expected texts fit a split of 50012301 into 5, 0, 0123 and 01, with leading zeros dropped.
  // In 51000000 the second digit alone is the minor number, hence 5.1 and not 5.10. The five-digit
  // code has no fourth part.
  EXPECT_EQ(VersionCheck::VersionText("50012301"), "5.0.123.1");
  EXPECT_EQ(VersionCheck::VersionText("51000000"), "5.1.0.0");
  EXPECT_EQ(VersionCheck::VersionText("50123"), "5.0.123");
  // LF and CR LF end an entry, while a lone CR stays inside it. The text gives "a", "b\rc" and an
  // empty entry after the final line end, which makes three.
  EXPECT_EQ(VersionCheck::SplitEntries("a\r\nb\rc\n").size(), 3u);
  EXPECT_EQ(VersionCheck::SplitEntries("a\r\nb\rc\n")[1], "b\rc");
  EXPECT_EQ(VersionCheck::ChecksumURL("http://dl.example/k.deb"), "https://dl.example/k.deb.sha256");
}
