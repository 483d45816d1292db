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
#include "tests/support/TestEnv.h"

namespace SS = fw::SecretStore;

namespace {
const SS::Attributes kAttrs{{"application", "keldarchat-test"}, {"key", "api"}};

// Every call must fail with IOException, and quickly.
void expectFastFailure(int64_t limitMs) {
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
      EXPECT_NE(e.Message().find("secret store"), std::string::npos);
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(ms, limitMs) << "call " << i;
  }
}
// The session bus is one per process and stays with the address it was first opened on
// (the windows of other tests open it), so a test that points the process at a bus of its
// own runs in a fresh copy of the test program.
void InFreshProcess(const std::function<void()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}
}  // namespace

TEST(SecretStore, WithoutAServiceFailsWithAnError) {
  InFreshProcess([] {
    // A session bus address where nothing listens: the bus cannot even be reached.
    std::string path = (kc_test::FreshFolder("secret") / "no-bus").string();
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    expectFastFailure(10000);
  });
}

TEST(SecretStore, AServiceThatNeverAnswersTimesOut) {
  InFreshProcess([] {
    // A socket that takes the connection and then stays silent: only the time-out ends the wait.
    std::string path = (kc_test::FreshFolder("secret") / "silent-bus").string();
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(fd, 16), 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    SS::TimeoutMs = 500;
    expectFastFailure(10000);
    close(fd);
  });
}

TEST(SecretStore, AttributesAreRequired) {
  EXPECT_THROW(SS::Lookup("org.keldarchat.Test", {}), fw::InvalidArgumentException);
}

namespace {
bool KeyringProgramsPresent() {
  gchar* bus = g_find_program_in_path("dbus-daemon");
  gchar* keyring = g_find_program_in_path("gnome-keyring-daemon");
  bool present = bus && keyring;
  g_free(bus);
  g_free(keyring);
  return present;
}

// A private session bus with a real keyring daemon on it, both started and ended here.
class PrivateKeyring {
public:
  ~PrivateKeyring() { Stop(); }
  void Start() {
    auto runtime = kc_test::FreshFolder("runtime");
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    // No service folders, so the bus never starts a daemon of its own behind the test's back.
    auto config = runtime / "bus.conf";
    FILE* f = fopen(config.c_str(), "w");
    ASSERT_TRUE(f);
    fprintf(f, "<busconfig><type>session</type><listen>unix:dir=%s</listen><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
               "</policy></busconfig>\n",
            runtime.c_str());
    fclose(f);
    std::string configArg = "--config-file=" + config.string();
    int out = -1;
    ASSERT_TRUE(spawn({"dbus-daemon", configArg.c_str(), "--nofork", "--print-address=1"}, busPid_, nullptr, &out));
    std::string address = readLine(out);
    close(out);
    ASSERT_FALSE(address.empty());
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    int in = -1;
    ASSERT_TRUE(spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, keyringPid_, &in, nullptr));
    ASSERT_EQ(write(in, "test-password", 13), 13);
    close(in);
    // The daemon takes its bus name a moment after starting.
    SS::TimeoutMs = 3000;
    for (int i = 0; i < 50 && !ready_; ++i) {
      try {
        SS::Lookup("org.keldarchat.Test", kAttrs);
        ready_ = true;
      } catch (const fw::IOException&) {
        g_usleep(100000);
      }
    }
    ASSERT_TRUE(ready_) << "keyring daemon did not come up";
  }

  void Stop() {
    for (GPid* pid : {&keyringPid_, &busPid_}) {
      if (*pid <= 0) continue;
      kill(*pid, SIGTERM);
      waitpid(*pid, nullptr, 0);
      *pid = 0;
    }
  }

private:
  static bool spawn(std::vector<const char*> argv, GPid& pid, int* in, int* out) {
    argv.push_back(nullptr);
    return g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv.data()), nullptr,
                                    GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr,
                                    &pid, in, out, nullptr, nullptr);
  }

  static std::string readLine(int fd) {
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  GPid busPid_ = 0, keyringPid_ = 0;
  bool ready_ = false;
};
}  // namespace

TEST(SecretStoreService, StoreLookUpReplaceAndClear) {
  if (!KeyringProgramsPresent()) GTEST_SKIP() << "dbus-daemon or gnome-keyring-daemon missing";
  InFreshProcess([] {
    PrivateKeyring keyring;
    keyring.Start();
    if (::testing::Test::HasFatalFailure()) return;
    const SS::Attributes other{{"application", "keldarchat-test"}, {"key", "other"}};
    EXPECT_FALSE(SS::Lookup("org.keldarchat.Test", kAttrs).has_value());
    SS::Store("org.keldarchat.Test", kAttrs, "KeldarChat test key", "s3cret ünï");
    SS::Store("org.keldarchat.Test", other, "KeldarChat other key", "second");
    EXPECT_EQ(SS::Lookup("org.keldarchat.Test", kAttrs).value_or(""), "s3cret ünï");
    SS::Store("org.keldarchat.Test", kAttrs, "KeldarChat test key", "replaced");
    EXPECT_EQ(SS::Lookup("org.keldarchat.Test", kAttrs).value_or(""), "replaced");
    EXPECT_TRUE(SS::Clear("org.keldarchat.Test", kAttrs));
    EXPECT_FALSE(SS::Lookup("org.keldarchat.Test", kAttrs).has_value());
    EXPECT_FALSE(SS::Clear("org.keldarchat.Test", kAttrs));
    EXPECT_EQ(SS::Lookup("org.keldarchat.Test", other).value_or(""), "second");
  });
}
