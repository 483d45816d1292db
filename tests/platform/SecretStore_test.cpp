/*
 * Checks the secret store's calls in three settings: a session bus that cannot be reached, one
 * that accepts a connection but never answers, and a private keyring that works. The first two
 * share a helper that runs look-up, store and clear in turn and wants a prompt IOException from
 * each. The bus address is set in the environment of a separate process for each such case. The
 * keyring case is skipped where its programs are not installed.
 */
#include "platform/data/SecretStore.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/base/Exceptions.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/TestEnv.h"

namespace SS = fw::SecretStore;

namespace {
const SS::Attributes kAttrs{{"application", "keldarchat-test"}, {"key", "api"}};

// Every call must fail with IOException, and quickly.
void expectFastFailure(int64_t limitMs) {
  // The clock starts anew for each call, so the limit holds per call and not for the three
  // together.
  for (int i = 0; i < 3; ++i) {
    auto started = std::chrono::steady_clock::now();
    try {
      switch (i) {
        case 0: SS::Lookup("org.keldarchat.Test", kAttrs); break;
        case 1: SS::Store("org.keldarchat.Test", kAttrs, "label", "secret"); break;
        default: SS::Clear("org.keldarchat.Test", kAttrs); break;
      }
      ADD_FAILURE() << "call " << i << " did not fail";
    } catch (const fw::IOException& e) {
      // An exception of another type is not caught here and fails the test by escaping.
      EXPECT_NE(e.Message().find("secret store"), std::string::npos);
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(ms, limitMs) << "call " << i;
  }
}
}  // namespace

TEST(SecretStore, WithoutAServiceFailsWithAnError) {
  kc_test::InFreshProcess([] {
    // A session bus address where nothing listens: the bus cannot even be reached.
    std::string path = (kc_test::FreshFolder("secret") / "no-bus").string();
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    expectFastFailure(10000);
  });
}

TEST(SecretStore, AServiceThatNeverAnswersTimesOut) {
  kc_test::InFreshProcess([] {
    // A socket that takes the connection and then stays silent: only the time-out ends the wait.
    std::string path = (kc_test::FreshFolder("secret") / "silent-bus").string();
    // Nothing ever calls accept. The kernel completes connections into the listen backlog by
    // itself, so the client connects and then waits for a reply that does not come.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less leaves room for the closing zero. The copy below does not write one; it comes
    // from the zeroed addr.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(fd, 16), 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    // Half a second per call, far below the 10 second limit, so a call that ignores this setting
    // is told apart from one that obeys it.
    SS::TimeoutMs = 500;
    expectFastFailure(10000);
    close(fd);
  });
}

TEST(SecretStore, AttributesAreRequired) {
  // Empty attributes give an argument error, not the IOException of an unreachable service.
  EXPECT_THROW(SS::Lookup("org.keldarchat.Test", {}), fw::InvalidArgumentException);
}


TEST(SecretStoreService, StoreLookUpReplaceAndClear) {
  if (!kc_test::KeyringProgramsPresent()) GTEST_SKIP() << "dbus-daemon or gnome-keyring-daemon missing";
  kc_test::InFreshProcess([] {
    kc_test::PrivateKeyring keyring;
    keyring.Start();
    // A fatal assertion leaves only the function it stands in, so a failed Start has to be noticed
    // here before the store is used.
    if (::testing::Test::HasFatalFailure()) return;
    // Differs from kAttrs in one attribute only, so a match on the application alone would mix up
    // the two secrets.
    const SS::Attributes other{{"application", "keldarchat-test"}, {"key", "other"}};
    EXPECT_FALSE(SS::Lookup("org.keldarchat.Test", kAttrs).has_value());
    SS::Store("org.keldarchat.Test", kAttrs, "KeldarChat test key", "s3cret ünï");
    SS::Store("org.keldarchat.Test", other, "KeldarChat other key", "second");
    EXPECT_EQ(SS::Lookup("org.keldarchat.Test", kAttrs).value_or(""), "s3cret ünï");
    // Storing under the same attributes replaces the secret. A second item beside it would survive
    // the Clear below and be found again.
    SS::Store("org.keldarchat.Test", kAttrs, "KeldarChat test key", "replaced");
    EXPECT_EQ(SS::Lookup("org.keldarchat.Test", kAttrs).value_or(""), "replaced");
    EXPECT_TRUE(SS::Clear("org.keldarchat.Test", kAttrs));
    EXPECT_FALSE(SS::Lookup("org.keldarchat.Test", kAttrs).has_value());
    // Clear tells whether it removed something, so a repeated call returns false without an error.
    EXPECT_FALSE(SS::Clear("org.keldarchat.Test", kAttrs));
    EXPECT_EQ(SS::Lookup("org.keldarchat.Test", other).value_or(""), "second");
  });
}
