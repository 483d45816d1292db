#pragma once
// A translator with a clean state, fake clocks, a room that records what it shows and
// sends, the debug lines read back from the crash ring, and loopback TLS engines whose
// addresses the engine settings point at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/net/URLConnection.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorState.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"

namespace kc_test {

inline std::string HexColour(fw::Color c) {
  char b[8];
  std::snprintf(b, sizeof b, "%06X", c.ToInteger() & 0xFFFFFF);
  return b;
}

// The room's log as shown, "text|RRGGBB" a line.
struct LogRecorder : ChatHooks {
  std::vector<std::string> lines;
  fw::Color background = fw::Color::RGB(255, 255, 255);
  bool HasClassicLog(TheRoom&) override { return true; }
  fw::Color ClassicLogBackground(TheRoom&) override { return background; }
  void ClassicLogmsg(TheRoom&, const std::string& t, fw::Color c, bool bold) override {
    lines.push_back(t + "|" + HexColour(c) + (bold ? "|bold" : ""));
  }
};

class SendingRoom : public TheRoom {
public:
  std::vector<std::string> sent;
  void sendTalk(int64_t, const std::string& t) override { sent.push_back("talk " + t); }
  void sendXtlk(const std::string& t, int64_t) override { sent.push_back("talk " + t); }
  void sendWhisper(int64_t, int64_t to, const std::string& t) override {
    sent.push_back("whisper " + std::to_string(to) + " " + t);
  }
};

class TranslatorTest : public testing::Test {
protected:
  void SetUp() override {
    TranslatorModule::ResetStateForTesting();
    TranslatorCache::CloseForTesting();
    keptConfigHome = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const auto config = FreshFolder("translator") / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The preferences' folder, as after a first run: the disk cache opens only there.
    std::filesystem::create_directories(config / "KeldarChat 5");
    TranslatorCache::Init();
    TranslatorModule::ClockSeconds = [this] { return seconds; };
    TranslatorModule::ClockTicks = [this] { return ticks; };
    TranslatorModule::ClockMicroseconds = [this] { return seconds * 1e6; };
    room = std::make_shared<SendingRoom>();
    TranslatorModule::CurrentRoom = [this] { return currentRoom ? room : std::shared_ptr<SendingRoom>(); };
    log = std::make_shared<LogRecorder>();
    ChatHooks::Install(log);
    kept = Kept::Take();
    Pref::translateEnabled = true;
    Pref::translateCustomProvider.clear();
    Pref::translateCustomApiKey.clear();
    Pref::translateOpenAIModel.clear();
    fw::URLConnection::TrustExtraCAFile(TestCerts().caFile);
    ClearCrashRing();
  }
  void TearDown() override {
    kept.Restore();
    ChatHooks::Install(nullptr);
    TranslatorModule::CurrentRoom = nullptr;
    TranslatorModule::ResetStateForTesting();
    TranslatorCache::CloseForTesting();
    setenv("XDG_CONFIG_HOME", keptConfigHome.c_str(), 1);
    RunPendingCalls();
  }

  // A configuration from JSON, in force from now.
  void configure(const std::string& json) { TranslatorModule::Config = std::make_shared<TranslatorConfig>(json); }

  // Every debug line of the crash ring, joined.
  static std::string debugLines() {
    std::string out;
    for (int64_t i = 0; i < Globals::mCrashRingCount; ++i) out += Globals::mCrashRing[size_t(i)] + "\n";
    return out;
  }
  // Lines of the room's log that hold the text.
  std::vector<std::string> shown(const std::string& text = {}) const {
    std::vector<std::string> out;
    for (const auto& l : log->lines)
      if (l.find(text) != std::string::npos) out.push_back(l);
    return out;
  }

  double seconds = 1700000000;
  int64_t ticks = 1000;
  bool currentRoom = true;
  std::shared_ptr<SendingRoom> room;
  std::shared_ptr<LogRecorder> log;

private:
  // The settings a test may change, put back afterwards.
  struct Kept {
    bool enabled = false;
    std::string provider, key, model, mymemory, deeplFree, deeplPaid, google, openai, target, language;
    static Kept Take() {
      using namespace Pref;
      return {translateEnabled,      translateCustomProvider, translateCustomApiKey, translateOpenAIModel,
              translateMyMemoryURL,  translateDeepLFreeURL,   translateDeepLPaidURL, translateGoogleURL,
              translateOpenAIURL,    translateTargetLang,     languageOverride};
    }
    void Restore() const {
      using namespace Pref;
      translateEnabled = enabled;
      translateCustomProvider = provider;
      translateCustomApiKey = key;
      translateOpenAIModel = model;
      translateMyMemoryURL = mymemory;
      translateDeepLFreeURL = deeplFree;
      translateDeepLPaidURL = deeplPaid;
      translateGoogleURL = google;
      translateOpenAIURL = openai;
      translateTargetLang = target;
      languageOverride = language;
    }
  } kept;
  std::string keptConfigHome;
};

}  // namespace kc_test
