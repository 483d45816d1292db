// The desktop facts the program sends to servers: the "Accept-Language" list from the
// locale, and the machine identity from a machine id file in a temporary folder or from
// the user name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "core/Declares.h"
#include "core/TTSBridge.h"
#include "tests/support/TestEnv.h"

namespace {

// Sets or unsets environment variables for one test and puts them back.
class EnvScope {
public:
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvScope() {
    for (const auto& [name, value] : saved_)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
  }

private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeclaresLanguage, LocaleThenItsBaseLanguage) {
  struct Case {
    const char *lcAll, *lcMessages, *lang;
    const char* list;
  } cases[] = {
    { nullptr, nullptr, "en_GB.UTF-8", "en-GB,en;q=0.8" },
    { nullptr, nullptr, "de", "de,de;q=0.8" },
    { "fr_CA.UTF-8@euro", "de_DE", "en_GB", "fr-CA,fr;q=0.8" },
    { "", "pt_BR", "en_GB", "pt-BR,pt;q=0.8" },  // an empty variable counts as unset
    { nullptr, nullptr, nullptr, "en,en;q=0.8" },
    { nullptr, nullptr, "C", "en,en;q=0.8" },
    { nullptr, nullptr, "POSIX", "en,en;q=0.8" },
  };
  for (const Case& c : cases) {
    EnvScope env;
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(Declares::LanguageID(), c.list) << (c.lang ? c.lang : "(none)");
  }
}

class DeclaresIdentity : public ::testing::Test {
protected:
  void SetUp() override {
    saved = Declares::MachineIdFile;
    Declares::MachineIdFile = (kc_test::FreshFolder("machineid") / "machine-id").string();
    Declares::ForgetHardDriveSerial();
  }
  void TearDown() override {
    Declares::MachineIdFile = saved;
    Declares::ForgetHardDriveSerial();
  }
  std::string saved;
};

TEST_F(DeclaresIdentity, FromTheMachineIdOrTheUserName) {
  struct Case {
    std::optional<std::string> machineId;  // none: no file
    const char *user, *logname;
    int64_t id;
  } cases[] = {
    { "0123456789abcdef0123456789abcdef", "alice", nullptr, 364'166'480 },
    { "  0123456789abcdef0123456789abcdef\n", "alice", nullptr, 364'166'480 },  // trimmed
    { "ab", nullptr, nullptr, 3'105 },
    { "\xC3\xA9\xE2\x82\xAC", nullptr, nullptr, 15'587 },  // code points, not bytes
    { std::nullopt, "alice", "bob", 119'673'831 },
    { " \n", "", "bob", 113'680'596 },  // blank id: the user name, LOGNAME when USER is empty
    { std::nullopt, "", "", 1'135'377'843 },  // "linux-user"
  };
  for (const Case& c : cases) {
    EnvScope env;
    env.Set("USER", c.user);
    env.Set("LOGNAME", c.logname);
    std::remove(Declares::MachineIdFile.c_str());
    if (c.machineId) std::ofstream(Declares::MachineIdFile, std::ios::binary) << *c.machineId;
    Declares::ForgetHardDriveSerial();
    EXPECT_EQ(Declares::GetHardDriveSerial(), c.id) << c.machineId.value_or("(no file)");
  }
  // Computed once a run: a changed file changes nothing until it is forgotten.
  std::ofstream(Declares::MachineIdFile, std::ios::binary | std::ios::trunc) << "ab";
  Declares::ForgetHardDriveSerial();
  ASSERT_EQ(Declares::GetHardDriveSerial(), 3'105);
  std::ofstream(Declares::MachineIdFile, std::ios::binary | std::ios::trunc) << "abc";
  EXPECT_EQ(Declares::GetHardDriveSerial(), 3'105);
}

TEST(DeclaresSpeech, AnEmptyTextSetsNothingUp) {
  TTSBridge::Reset();
  Declares::SpeakText("", true);
  EXPECT_FALSE(TTSBridge::mInitAttempted);
  TTSBridge::Reset();
}

}  // namespace
