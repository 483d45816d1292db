/*
 * Holds the interface texts to fixed rules: how keys are spelled, the exact bytes of the English
 * texts, how a key or its accessor finds a text, and how %1-style placeholders are filled. Most
 * cases compare English texts, so they count on no translation being loaded for those keys. One
 * test does change the shared translations and interface language, and it puts both back at its
 * end. The checks are EXPECT ones, which carry on after a mismatch, so that clean-up is still
 * reached.
 */
#include "core/Strings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "platform/base/Exceptions.h"
#include "platform/base/Localization.h"

namespace L = fw::Localization;

// Lookup itself tells case apart, so two keys differing only in case would both work and be easy
// to mix up; folding each key before the insert catches such a pair.
TEST(Strings, KeysAreUniqueWithoutRegardToCase) {
  std::set<std::string> seen;
  for (const Strings::Entry& e : Strings::All()) {
    std::string folded = e.key;
    // std::tolower is undefined for negative values other than EOF, which a plain char gives for
    // bytes above 127, hence the cast to unsigned char first.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(folded).second) << e.key;
    EXPECT_LE(std::string(e.key).size(), 32u) << e.key;
  }
  // A floor on the count, since the loop above would pass without a single check on an empty
  // table.
  EXPECT_GT(seen.size(), 1000u);
}

TEST(Strings, TextsComeBackByteForByte) {
  struct Case { std::string got; const char* expected; };
  const Case cases[] = {
      // line breaks, blank lines and the two blanks ahead of a placeholder
      {Strings::restore_confirm_msg(),
       "KeldarChat will close now and restore your prop bag from this backup at the next launch:\n\n  %1\n\n"
       "Your current bag will be saved as a pre-restore snapshot (auto-pre-restore-...) so you can roll back "
       "if needed.\n\nContinue?"},
      {Strings::anim_cache_confirm_all_msg(),
       "This deletes the cached animation frames for ALL keldars. The next visit to each room will decode again "
       "from the source .webp (slower, but the source files themselves are not touched).\n\nContinue?"},
      // emoji with and without a variation selector, then two blanks
      {Strings::bag_chat_backup_done(), "\xE2\x9A\x99\xEF\xB8\x8F  Prop bag backup done"},
      {Strings::bag_chat_dupe_skipped(), "\xE2\x9D\x8C  That prop is already saved in that bag"},
      {Strings::roomid_copied(), "\xF0\x9F\x93\x8B  The room ID %1 for the room %2 was copied to your clipboard."},
      // typographic characters: middle dot, ellipsis against three full stops, typographic quotes
      {Strings::bag_last_backup_fmt(), "Last backup: %1  \xC2\xB7  Backups folder: %2 MB"},
      {Strings::reportbug(), "Report a Bug\xE2\x80\xA6"},
      {Strings::pictures(), "Pictures..."},
      {Strings::theme_builtin_readonly(),
       "Built-in themes can\xE2\x80\x99t be edited. Use \xE2\x80\x98Save as...\xE2\x80\x99 to create your own."},
      {Strings::layoutCenterH(), "Center \xE2\x86\x94"},
      // backticks, an apostrophe, a bar, a leading blank, an empty text
      {Strings::autolistlogons(), "Auto `list logons"},
      {Strings::blocknewroompages(), "Block `newroom pages"},
      {Strings::selectapropbundle(), "Select a 'Props.bundle' or 'PropBag.bundle' folder"},
      {Strings::debug_find_cue(), "Find in the log (perf | stall)"},
      {Strings::whisperdisconnected(), " has disconnected. Whisper will not be delivered."},
      {Strings::speechMaxLengthHelpTag(), ""},
      // texts that are their key with a capital, keys that are C++ keywords
      {Strings::pause(), "Pause"},
      {Strings::delete_(), "Delete"},
      {Strings::operator_(), "Operator"},
      {Strings::layoutMeasure(), "Pins %1 to %2: %3 x %4, distance %5"},
  };
  // One side is a std::string, so this compares contents and not pointers.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  // 363 does not fit in one byte: kept in one, the length would come back as 363 - 256 = 107.
  EXPECT_EQ(Strings::appLockResetExplain().size(), 363u);  // never cut to a one-byte length
}

// The trailing underscore belongs only to the C++ name of an accessor whose key is a keyword: the
// key is "delete", so "delete_" throws, and so does the text "Delete", as case counts.
TEST(Strings, LookupByKeyMatchesTheAccessor) {
  EXPECT_EQ(Strings::Lookup("serverdownerr8"), Strings::serverdownerr8());
  EXPECT_EQ(Strings::Lookup("delete"), "Delete");
  EXPECT_TRUE(Strings::HasKey("animImportAutoBtn"));
  EXPECT_FALSE(Strings::HasKey("animimportautobtn"));
  EXPECT_THROW(Strings::Lookup("Delete"), fw::KeyNotFoundException);
  EXPECT_THROW(Strings::Lookup("delete_"), fw::KeyNotFoundException);
}

TEST(Strings, AccessorsPassKeyAndLanguageToTheLookup) {
  L::ClearTranslations();
  L::SetInterfaceLanguage("de");
  // The literal is split because the "c" that follows is a hex digit and would be read as part of
  // the \xBC escape.
  L::AddTranslation("de", "Strings.reset", "Zur\xC3\xBC" "cksetzen");
  L::AddTranslation("de", "Strings.delete", "L\xC3\xB6schen");
  L::AddTranslation("fr", "Strings.reset", "R\xC3\xA9initialiser");
  EXPECT_EQ(Strings::reset(), "Zur\xC3\xBC" "cksetzen");      // empty: the interface language
  EXPECT_EQ(Strings::reset("fr"), "R\xC3\xA9initialiser");
  EXPECT_EQ(Strings::reset("xx"), "Reset");                     // unknown language: English
  // Translations hang on the key, not on the English text, so the German entry for "reset" does
  // not reach this one.
  EXPECT_EQ(Strings::accessibility_reset(), "Reset");           // same English, own key
  EXPECT_EQ(Strings::delete_("de"), "L\xC3\xB6schen");
  EXPECT_EQ(Strings::Lookup("reset", "fr"), "R\xC3\xA9initialiser");
  L::AddTranslation("de", "Strings.reset", "Neu");  // no copy is kept of an earlier answer
  EXPECT_EQ(Strings::reset(), "Neu");
  L::ClearTranslations();
  L::SetInterfaceLanguage("");
  EXPECT_EQ(Strings::reset(), "Reset");
}

TEST(Strings, FillReplacesEveryPlaceholderInOnePass) {
  struct Case { std::string text; std::initializer_list<std::string_view> values; const char* expected; };
  // In "%%1%" the first % is followed by no digit and stays, %1 becomes 7, and the last % stays,
  // which gives "%7%". Values beyond the highest placeholder, such as the "50" in the last case,
  // are only ignored if the text has no place for them; there it fills %5.
  const Case cases[] = {
      {"%1 and %2", {"a%2", "b"}, "a%2 and b"},  // a value holding "%2" is not filled again
      {"%2 then %1", {"%1", "x"}, "x then %1"},
      {"%2 in %2, %1", {"n", "bag"}, "bag in bag, n"},
      {"%1 of %3", {"a"}, "a of %3"},  // no value: left in place
      {"Volume %", {"9"}, "Volume %"},
      {"above 100%: %1", {"x"}, "above 100%: x"},
      {"%%1%", {"7"}, "%7%"},
      {Strings::layoutMeasure(), {"1", "2", "30", "40", "50"}, "Pins 1 to 2: 30 x 40, distance 50"},
  };
  for (const Case& c : cases) EXPECT_EQ(Strings::Fill(c.text, c.values), c.expected) << c.text;
}
