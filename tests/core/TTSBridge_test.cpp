// Speech through a stand-in for the desktop's speech command.
#include "core/TTSBridge.h"

#include "core/Declares.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "tests/support/SpeechStandIn.h"
#include <gtest/gtest.h>

#include <fstream>

namespace {

class TTSTest : public ::testing::Test {
protected:
  kc_test::SpeechStandIn speech;
  void SetUp() override {
    TTSBridge::Reset();
    Pref::ResetToInitialValues();
  }
  void TearDown() override {
    TTSBridge::Reset();
    // The debug hooks may hold references to a test's local variables, so they must be gone before
    // another test can log through them.
    Globals::MainDebugEnabled = nullptr;
    Globals::DebugConsoleLogCat = nullptr;
  }
};

// The command takes values from -100 to 100: the saved rate 100 becomes 100 - 100 = 0 and the
// saved volume 80 becomes 2 * 80 - 100 = 60. A true second argument adds -C, and the "--" ahead of
// the text keeps "-x" from being read as an option.
TEST_F(TTSTest, TextsReachTheCommandAsOneArgumentWithRateAndVolume) {
  EXPECT_FALSE(TTSBridge::IsAvailable()) << "not before the first set-up";
  TTSBridge::EnsureInitialized();
  ASSERT_TRUE(TTSBridge::IsAvailable());
  EXPECT_EQ(TTSBridge::mLinuxRatePct, 100) << "saved rate applied";
  EXPECT_EQ(TTSBridge::mLinuxVolumePct, 80) << "saved volume applied";
  EXPECT_TRUE(TTSBridge::Speak("it's", false));
  EXPECT_TRUE(TTSBridge::Speak("-x", true));
  // Speak does not wait for the command to end, so both runs must be recorded before they are
  // read.
  speech.WaitRuns(2);
  // The two runs may end in either order.
  const std::string runs = speech.Runs();
  EXPECT_NE(runs.find("-r\n0\n-i\n60\n--\nit's\n--end--\n"), std::string::npos) << runs;
  EXPECT_NE(runs.find("-r\n0\n-i\n60\n-C\n--\n-x\n--end--\n"), std::string::npos) << runs;
  EXPECT_TRUE(TTSBridge::Speak("", true)) << "nothing to say is no failure";
}

TEST_F(TTSTest, RateAndVolumeTables) {
  TTSBridge::EnsureInitialized();
  struct Rate {
    int64_t set, stored;
    const char* value;
  } rates[] = {{50, 50, "-50"}, {200, 200, "100"}, {600, 600, "100"}, {10, 50, "-50"}, {1000, 600, "100"}};
  // Out-of-range rates are accepted but stored within 50 to 600. The value passed on is the stored
  // rate less 100, capped at 100, so 200 and 600 both give "100" while 10 is stored as 50 and
  // gives "-50".
  for (const auto& r : rates) {
    EXPECT_TRUE(TTSBridge::SetRate(r.set));
    EXPECT_EQ(TTSBridge::mLinuxRatePct, r.stored) << r.set;
    // The arguments start with -r, rate, -i, volume, so index 1 is the rate and index 3 the
    // volume.
    EXPECT_EQ(TTSBridge::SpeakArguments("a", false)[1], r.value) << r.set;
  }
  struct Volume {
    int64_t set, stored;
    const char* value;
  } volumes[] = {{0, 0, "-100"}, {50, 50, "0"}, {100, 100, "100"}, {-5, 0, "-100"}, {150, 100, "100"}};
  for (const auto& v : volumes) {
    EXPECT_TRUE(TTSBridge::SetVolume(v.set));
    EXPECT_EQ(TTSBridge::mLinuxVolumePct, v.stored) << v.set;
    EXPECT_EQ(TTSBridge::SpeakArguments("a", false)[3], v.value) << v.set;
  }
  // Filled beforehand to show that an index past the last voice empties all three outputs and does
  // not just leave them alone.
  std::string name = "x", a = "y", b = "z";
  EXPECT_FALSE(TTSBridge::VoiceInfo(1, name, a, b));
  EXPECT_EQ(name + a + b, "");
  EXPECT_TRUE(TTSBridge::VoiceInfo(0, name, a, b));
  EXPECT_EQ(name, "Default");
  EXPECT_EQ(TTSBridge::VoiceCount(), 1);
}

TEST_F(TTSTest, WithoutASpeechCommandNothingSpeaksAndTheFirstAnswerHolds) {
  fw::Speech::Command = "/nonexistent/spd-say";
  // Copied into a string because setenv may invalidate the pointer getenv returned; the null check
  // is needed as a std::string cannot be built from null.
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", speech.dir.string().c_str(), 1);  // "which" is not found either
  TTSBridge::EnsureInitialized();
  setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(TTSBridge::IsAvailable());
  EXPECT_EQ(TTSBridge::VoiceCount(), -1);
  EXPECT_EQ(TTSBridge::SelectedVoice(), -1);
  EXPECT_FALSE(TTSBridge::SetRate(120));
  EXPECT_EQ(TTSBridge::mLinuxRatePct, 100);
  EXPECT_FALSE(TTSBridge::Speak("hello", false));
  // An empty text counts as spoken even with no command, while "hello" fails.
  EXPECT_TRUE(TTSBridge::Speak("", false));
  // The working command is back, yet the failed first attempt still decides until Reset.
  fw::Speech::Command = speech.command.string();
  TTSBridge::EnsureInitialized();
  EXPECT_FALSE(TTSBridge::IsAvailable()) << "no second try in one run";
  Declares::SpeakText("hello", true);
  // Gives a wrongly started run time to leave its record before the record is checked to be empty.
  fw::DoEvents(100);
  EXPECT_EQ(speech.Runs(), "");
}

TEST_F(TTSTest, SpeakTextSetsUpOnceAndSpeaks) {
  Declares::SpeakText("hi there", true);
  EXPECT_TRUE(TTSBridge::mInitAttempted);
  EXPECT_EQ(speech.WaitRuns(1), "-r\n0\n-i\n60\n-C\n--\nhi there\n--end--\n");
}

TEST_F(TTSTest, TheDebugLineTellsHowTheCommandEndedAndTheWholeCommandLine) {
  std::vector<std::string> lines;
  std::string command;
  // The filter reads "command" by reference, so the assignment in the loop below also changes
  // which lines are collected.
  Globals::MainDebugEnabled = [] { return true; };
  // Only this case's runs: a run of an earlier test may end while this one waits.
  Globals::DebugConsoleLogCat = [&](int64_t category, const std::string& text, fw::Color) {
    if (category == 7 && text.rfind("[tts] spd-say", 0) == 0 && text.find(" cmd=" + command + " ") != std::string::npos)
      lines.push_back(text);
  };
  const auto failing = speech.dir / "failing-spd-say";
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is made executable and run.
  std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
  std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
  struct Case {
    std::string command;
    const char* exit;
  } cases[] = {{speech.command.string(), "0"}, {failing.string(), "3"}};
  for (const Case& c : cases) {
    fw::Speech::Command = command = c.command;
    lines.clear();
    Declares::SpeakText("it's -x", true);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !lines.empty(); }, 10000)) << c.command;
    // The logged line is quoted for a shell: the apostrophe closes the quotes, stands escaped, and
    // opens them again, while the plain options stay bare.
    EXPECT_EQ(lines, std::vector<std::string>{"[tts] spd-say exit=" + std::string(c.exit) + " cmd=" + c.command +
                                               " -r 0 -i 60 -C -- 'it'\\''s -x'"});
  }
}

}  // namespace
