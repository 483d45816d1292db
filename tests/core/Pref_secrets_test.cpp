// The settings and the desktop's secret store, against a real keyring daemon on a bus of the
// test's own: what a save asks of the store, as a monitor on that bus sees it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/data/SecretStore.h"
#include "tests/support/PrivateKeyring.h"

namespace {

// The calls of one kind (searches, by default) the store is asked for on the test's bus, as
// they come.
class SearchMonitor {
public:
  explicit SearchMonitor(const std::string& member = "SearchItems") {
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string match = "type='method_call',member='" + member + "'";
    started_ = kc_test::SpawnProgram({"dbus-monitor", "--address", address.c_str(), match.c_str()}, pid_, nullptr, &out_);
    if (started_) fcntl(out_, F_SETFL, O_NONBLOCK);
  }
  ~SearchMonitor() {
    if (!started_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    close(out_);
  }
  bool Started() const { return started_; }
  // Reads until text has been seen (the monitor is then past everything before it), the
  // monitor has ended, or ms have passed.
  bool WaitFor(const std::string& text, int ms = 20000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (seen_.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
      char buf[4096];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n > 0) seen_.append(buf, size_t(n));
      else if (n == 0) break;  // the monitor has ended
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return seen_.find(text) != std::string::npos;
  }
  const std::string& Seen() const { return seen_; }

private:
  bool started_ = false;
  pid_t pid_ = 0;
  int out_ = -1;
  std::string seen_;
};

int64_t Count(const std::string& in, const std::string& what) {
  int64_t n = 0;
  for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
  return n;
}

// The start-up asks the store for the keys the settings keep there; a save asks it again
// only about keys it may hold: one it reported missing is not searched for, as a store that
// is slow to answer would hold the loop at every save, the quit's among them.
TEST(PrefSecrets, ASaveAsksTheStoreOnlyAboutKeysItMayHold) {
  if (!kc_test::KeyringProgramsPresent() || !kc_test::ProgramInPath("dbus-monitor"))
    GTEST_SKIP() << "dbus-daemon, dbus-monitor or gnome-keyring-daemon missing";
  kc_test::InFreshProcess([] {
    kc_test::PrivateKeyring keyring;
    keyring.Start();
    if (::testing::Test::HasFatalFailure()) return;
    SearchMonitor monitor;
    ASSERT_TRUE(monitor.Started());
    // The monitor is listening once it sees a search of the test's making; one made before
    // it listened is made again.
    const fw::SecretStore::Attributes marker {{"marker", "first"}};
    bool listening = false;
    for (int i = 0; i < 40 && !listening; ++i) {
      fw::SecretStore::Lookup("org.keldarchat.Test", marker);
      listening = monitor.WaitFor("\"first\"", 500);
    }
    ASSERT_TRUE(listening) << monitor.Seen();

    Pref::ResetToInitialValues();
    Pref::Secrets = {};
    Pref::LoadSavePrefs(true);  // a first run: no settings file
    Pref::TakeDeferredSecrets();
    Pref::LoadSavePrefs(false);
    Pref::LoadSavePrefs(false);
    fw::SecretStore::Lookup("org.keldarchat.Test", {{"marker", "last"}});
    ASSERT_TRUE(monitor.WaitFor("\"last\""));
    // One search for each of the two keys the start-up read (the user key and the
    // translator's), none from the saves.
    EXPECT_EQ(Count(monitor.Seen(), "\"UserKey\""), 1) << monitor.Seen();
    EXPECT_EQ(Count(monitor.Seen(), "\"item\""), 2) << monitor.Seen();
  });
}

// A secret the store already holds is not written again at the next save: each save would
// otherwise cost a round trip to the service, and one that no longer answers held the
// quit's save for its whole time-out.
TEST(PrefSecrets, ASaveWritesOnlySecretsTheStoreDoesNotHoldYet) {
  if (!kc_test::KeyringProgramsPresent() || !kc_test::ProgramInPath("dbus-monitor"))
    GTEST_SKIP() << "dbus-daemon, dbus-monitor or gnome-keyring-daemon missing";
  kc_test::InFreshProcess([] {
    kc_test::PrivateKeyring keyring;
    keyring.Start();
    if (::testing::Test::HasFatalFailure()) return;
    SearchMonitor writes("CreateItem");
    ASSERT_TRUE(writes.Started());
    // The monitor is listening once it sees a write of the test's making.
    bool listening = false;
    for (int i = 0; i < 40 && !listening; ++i) {
      fw::SecretStore::Store("org.keldarchat.Test", {{"marker", "first"}}, "marker", "first");
      listening = writes.WaitFor("\"first\"", 500);
    }
    ASSERT_TRUE(listening) << writes.Seen();

    Pref::ResetToInitialValues();
    Pref::Secrets = {};
    Pref::LoadSavePrefs(true);
    Pref::TakeDeferredSecrets();
    Pref::UserKey = "ABCD-EFGH";
    Pref::LoadSavePrefs(false);  // written
    Pref::LoadSavePrefs(false);  // held already
    Pref::LoadSavePrefs(false);
    Pref::UserKey = "WXYZ-EFGH";
    Pref::LoadSavePrefs(false);  // changed: written
    fw::SecretStore::Store("org.keldarchat.Test", {{"marker", "last"}}, "marker", "last");
    ASSERT_TRUE(writes.WaitFor("\"last\""));
    EXPECT_EQ(Count(writes.Seen(), "\"KeldarChat UserKey\""), 2) << writes.Seen();
    ASSERT_EQ(Pref::Secrets.Lookup("UserKey"), std::optional<std::string>("WXYZ-EFGH"));
  });
}

// A store that answered at the start and stops answering: a save at the quit waits for it a
// short while only, where any other save waits the whole time-out, so the quit answers
// within a second. The run goes on without the store afterwards.
TEST(PrefSecrets, AStoreThatStopsAnsweringHoldsTheQuitsSaveBriefly) {
  if (!kc_test::KeyringProgramsPresent()) GTEST_SKIP() << "dbus-daemon or gnome-keyring-daemon missing";
  kc_test::InFreshProcess([] {
    kc_test::PrivateKeyring keyring;
    keyring.Start();
    if (::testing::Test::HasFatalFailure()) return;
    Pref::ResetToInitialValues();
    Pref::Secrets = {};
    Pref::LoadSavePrefs(true);
    Pref::TakeDeferredSecrets();
    Pref::UserKey = "ABCD-EFGH";
    Pref::LoadSavePrefs(false);
    ASSERT_EQ(Pref::Secrets.Lookup("UserKey"), std::optional<std::string>("ABCD-EFGH"));
    keyring.Pause(true);
    Globals::appIsQuitting = true;
    Pref::UserKey = "WXYZ-EFGH";  // changed since: handed to the store again
    const auto started = std::chrono::steady_clock::now();
    Pref::LoadSavePrefs(false);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    Globals::appIsQuitting = false;
    keyring.Pause(false);
    // The store's own time-out is 3 s here (5 s in the program), and a second more for the
    // cancelled call.
    EXPECT_LT(ms, 2500) << "the quit's save waited for the store";
    EXPECT_EQ(fw::SecretStore::TimeoutMs, 3000) << "the time-out outside the quit is put back";
  });
}

}  // namespace
