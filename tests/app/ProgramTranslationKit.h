#pragma once
// The running program with its translator pointed at a loopback TLS fake: the profile's
// preferences name the seed (and whatever else the test sets) and the target language
// "de", the fake is trusted through SSL_CERT_FILE while the test runs, and the chat log
// files are read back as text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/support/TestCertificates.h"

namespace kc_app_test {

class TranslatingProgram : public LoggedOnProgram {
protected:
  using LoggedOnProgram::LoggedOnProgram;

  // The test's own translation settings, the first seed's address among them; the other
  // seeds are blank, the target is "de" and chat is logged to files.
  virtual void TranslationPrefs() = 0;

  void SetUp() override {
    const char* old = std::getenv("SSL_CERT_FILE");
    keptCA = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("SSL_CERT_FILE", kc_test::TestCerts().caFile.c_str(), 1);
    WithProfilePrefs(run, [&] {
      Pref::translateConfigSeedURL2 = "";
      Pref::translateConfigSeedURL3 = "";
      Pref::translateTargetLang = "de";
      Pref::logtofile = true;
      TranslationPrefs();
      Pref::LoadSavePrefs(false);
    });
    LoggedOnProgram::SetUp();
  }
  void TearDown() override {
    if (keptCA) setenv("SSL_CERT_FILE", keptCA->c_str(), 1);
    else unsetenv("SSL_CERT_FILE");
    LoggedOnProgram::TearDown();
  }

  // Every chat log file the program wrote, one after another, with the HTML's entities
  // read back as the characters they stand for.
  std::string ChatLogFiles() const {
    std::string all;
    for (const auto& e : fs::recursive_directory_iterator(run.profile))
      if (e.is_regular_file() && e.path().parent_path().filename() == "Chat Logs") all += ReadText(e.path());
    for (const auto& [entity, c] : {std::pair{"&gt;", ">"}, {"&lt;", "<"}, {"&nbsp;", " "}, {"&quot;", "\""},
                                    {"&amp;", "&"}})
      for (size_t at; (at = all.find(entity)) != std::string::npos;) all.replace(at, std::string(entity).size(), c);
    return all;
  }

  // Tools > Translate ticked from the keyboard (Tools is the menu bar's sixth menu,
  // Translate its third item), until the log says translation is on.
  void TickToolsTranslate() {
    ASSERT_TRUE(FocusMainWindow());
    ASSERT_TRUE(x.PressKey("F10"));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(x.PressKey("Right"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(x.PressKey("Down"));
    ASSERT_TRUE(x.PressKey("Return"));
    ASSERT_TRUE(WaitFor([&] { return ChatLogFiles().find("Auto-translate ON -> de") != std::string::npos; }, 30000))
        << "the menu item did not switch translation on\n" << ChatLogFiles();
  }

  std::optional<std::string> keptCA;
};

}  // namespace kc_app_test
