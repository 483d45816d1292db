/*
 * Looks up translated texts by full name and language, and falls back to the English text passed
 * in when no table has an entry. An empty language means the interface language, which is either
 * set explicitly or, when that is empty too, taken from the locale variables. The tables and the
 * interface language are shared by the whole process, so the fixture resets both around each test.
 */
#include "platform/base/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace L = fw::Localization;

class LocalizationTest : public ::testing::Test {
protected:
  void SetUp() override {
    L::ClearTranslations();
    L::SetInterfaceLanguage("de");
    L::AddTranslation("de", "Strings.cancel", "Abbrechen");
    // Both a regional and a base table exist for Portuguese, so the cases can tell an exact match
    // (pt-BR) from a fall back to the base (pt_PT).
    L::AddTranslation("pt_BR", "Strings.cancel", "Cancelar (BR)");
    L::AddTranslation("pt", "Strings.cancel", "Cancelar");
  }
  void TearDown() override {
    L::ClearTranslations();
    L::SetInterfaceLanguage("");
  }
};

TEST_F(LocalizationTest, TranslationOrEnglishUnchanged) {
  struct Case { const char* name; const char* english; const char* language; const char* expected; };
  const Case cases[] = {
      {"Strings.cancel", "Cancel", "de", "Abbrechen"},
      {"Strings.cancel", "Cancel", "DE", "Abbrechen"},
      {"Strings.cancel", "Cancel", "de_AT", "Abbrechen"},    // region falls back to its base
      {"Strings.cancel", "Cancel", "pt-BR", "Cancelar (BR)"},
      {"Strings.cancel", "Cancel", "pt_PT", "Cancelar"},
      {"Strings.cancel", "Cancel", "", "Abbrechen"},          // the interface language
      {"Strings.cancel", "Cancel", "xx", "Cancel"},           // unknown language
      {"Strings.cancel", "Cancel", "fr", "Cancel"},
      {"Strings.close", "  Close\n\xE2\x80\xA6 ", "de", "  Close\n\xE2\x80\xA6 "},  // no translation: exactly as passed
      {"Strings.empty", "", "de", ""},
      {"strings.cancel", "Cancel", "de", "Cancel"},           // full names keep their case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(L::Lookup(c.name, c.english, c.language), c.expected) << c.name << " in " << c.language;
  }
}

TEST_F(LocalizationTest, EmptyLanguageFollowsTheEnvironmentUnlessSet) {
  // The test changes the locale variables; put them back for whatever runs next.
  struct Saved { const char* name; std::optional<std::string> value; };
  std::vector<Saved> saved;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // The value is copied because a later setenv may invalidate the pointer from getenv. An unset
    // variable is kept apart from an empty one, so that it can be unset again.
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  // Restoring in a destructor also covers an early exit. It is declared after the list it refers
  // to, so it is destroyed first, while the list still exists.
  struct Restore {
    std::vector<Saved>& saved;
    ~Restore() {
      for (const Saved& s : saved) s.value ? setenv(s.name, s.value->c_str(), 1) : unsetenv(s.name);
    }
  } restore{saved};

  // Without this the "de" from SetUp would decide and the environment would not be consulted.
  L::SetInterfaceLanguage("");
  // These three could outrank LANG, so they are blanked; an empty value counts as not set.
  setenv("LANGUAGE", "", 1);
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  // The encoding after the dot is cut off and the rest is lowercased. No de_de table exists, so
  // the lookup below goes on to de.
  EXPECT_EQ(L::InterfaceLanguage(), "de_de");
  EXPECT_EQ(L::Lookup("Strings.cancel", "Cancel", ""), "Abbrechen");
  // LANGUAGE wins over LANG, and the first entry of its colon-separated list is used.
  setenv("LANGUAGE", "pt_BR:de", 1);
  EXPECT_EQ(L::Lookup("Strings.cancel", "Cancel", ""), "Cancelar (BR)");
  setenv("LANGUAGE", "", 1);
  // The C locale names no language, so the English text comes back even though a German table is
  // loaded.
  setenv("LANG", "C", 1);
  EXPECT_EQ(L::Lookup("Strings.cancel", "Cancel", ""), "Cancel");
  // With LANG still at C, this shows that an explicitly set language wins over the environment.
  L::SetInterfaceLanguage("pt");
  EXPECT_EQ(L::Lookup("Strings.cancel", "Cancel", ""), "Cancelar");
}

TEST_F(LocalizationTest, ClearedTablesGiveEnglish) {
  // A second entry for the same language and name overwrites the first one, added in SetUp.
  L::AddTranslation("de", "Strings.cancel", "Abbruch");  // replaces
  EXPECT_EQ(L::Lookup("Strings.cancel", "Cancel", "de"), "Abbruch");
  L::ClearTranslations();
  EXPECT_EQ(L::Lookup("Strings.cancel", "Cancel", "de"), "Cancel");
}
