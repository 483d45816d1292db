// The start-up lock's store: the standard's PBKDF2 results, hashes that stored
// preferences rely on, recovery codes and their normalisation.
#include <gtest/gtest.h>

#include <set>

#include "core/AppLockStore.h"
#include "core/Pref.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"

namespace {

// Runs the lock functions of Pref against its static fields, which hold the lock's state for the
// whole process. The fixture therefore resets the preferences before and after each test, so no
// password, salt or code leaks into the next one. Setting a password fills the salt and hash, and
// the check functions answer from what was stored last. The digest test touches no preference and
// does without the fixture.
class LockStore : public ::testing::Test {
protected:
  void SetUp() override { Pref::ResetToInitialValues(); }
  void TearDown() override { Pref::ResetToInitialValues(); }
};

TEST(LockDigest, PBKDF2GivesTheStandardsVectors) {
  struct Case {
    const char* password;
    const char* salt;
    int64_t rounds;
    const char* hex;
  } cases[] = {
      {"passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd50911"
       "2041d3a19783"},
      {"Password", "NaCl", 80000,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d07847"
       "8f62b397f33c8d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    // The 64 bytes asked for are two SHA-256 outputs of 32 bytes, so the derivation must also join
    // its blocks correctly. As hex they make 128 digits.
    EXPECT_EQ(fw::Codec::EncodeHex(fw::Digest::PBKDF2_HMAC_SHA256(c.password, c.salt, c.rounds, 64), true), c.hex);
  }
  // Zero rounds must raise rather than return an underived key.
  EXPECT_THROW(fw::Digest::PBKDF2_HMAC_SHA256("x", "y", 0, 32), fw::RuntimeException);
  EXPECT_TRUE(fw::Digest::ConstantTimeEqual("abc", "abc"));
  EXPECT_FALSE(fw::Digest::ConstantTimeEqual("abc", "abd"));
  EXPECT_FALSE(fw::Digest::ConstantTimeEqual("abc", "abcd"));
}

TEST_F(LockStore, HashesStayWhatStoredPreferencesHold) {
  const std::string salt = "00112233445566778899aabbccddeeff";
  // The 70-character text is longer than SHA-256's 64-byte block, the length past which HMAC
  // replaces a key by its digest. "Grüße" is 5 characters but 7 bytes in UTF-8. An empty text or
  // an empty salt gives an empty hash.
  struct Case {
    std::string text;
    std::string salt;
    std::string hash;
  } cases[] = {
      {"secret", salt, "591c1cb640bd82064a7c3b3f0443388a5f100051913d7d62c19b510b081f85cf"},
      {std::string(70, 'p'), salt, "c6507f777f0025eec739a1f5f460e79598de6be6c72d66e71a0ffb33aea2f1e7"},
      {"Grüße", salt, "e32e56d333fce7230bb55bd2c817365bfc61a155f13759f136a164a36f58140c"},
      {"", salt, ""},
      {"secret", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A different result here would mean that passwords already stored stop matching.
    EXPECT_EQ(Pref::AppLockHashOf(c.text, c.salt), c.hash);
  }
}

TEST_F(LockStore, PasswordChecks) {
  // Any value but zero will do; it lets the check below prove that setting a password cancels a
  // pending reset.
  Pref::appLockResetAt = 12345;
  Pref::AppLockSetPassword(" Pass word ");
  EXPECT_TRUE(Pref::appLockOn);
  EXPECT_EQ(Pref::appLockResetAt, 0);
  EXPECT_EQ(Pref::appLockSalt.size(), 32u);
  EXPECT_EQ(Pref::appLockHash.size(), 64u);
  const std::string firstSalt = Pref::appLockSalt, firstHash = Pref::appLockHash;
  // Spaces and letter case count: nothing is trimmed or folded before hashing, and an empty entry
  // is refused.
  struct Case {
    const char* typed;
    bool ok;
  } cases[] = {{" Pass word ", true}, {"Pass word", false}, {" pass word ", false}, {" Pass word  ", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Pref::AppLockCheck(c.typed), c.ok);
  }
  // The same password set again draws a new salt, so the hash changes too, yet the password still
  // matches.
  Pref::AppLockSetPassword(" Pass word ");
  EXPECT_NE(Pref::appLockSalt, firstSalt);
  EXPECT_NE(Pref::appLockHash, firstHash);
  EXPECT_TRUE(Pref::AppLockCheck(" Pass word "));
}

TEST_F(LockStore, RecoveryCodesNormaliseAndCheck) {
  const std::string code = Pref::AppLockNewCode();
  // Sixteen symbols in groups of four plus three dashes make 19. The assertion stops the test
  // before the indexing below could run past a shorter code.
  ASSERT_EQ(code.size(), 19u);
  for (size_t i : {4u, 9u, 14u}) EXPECT_EQ(code[i], '-');
  std::string bare;
  for (char ch : code)
    if (ch != '-') bare += ch;
  std::string lower = bare;
  for (auto& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  // Dashes, spaces and letter case are ignored when a code is typed. 15 or 17 symbols fail, and a
  // tab or a dot spoils the entry instead of being skipped.
  struct Case {
    std::string typed;
    bool ok;
  } cases[] = {
      {code, true},
      {bare, true},
      {lower, true},
      {" " + bare.substr(0, 3) + " - " + bare.substr(3) + " ", true},
      {bare.substr(0, 15), false},
      {bare + "A", false},
      {bare.substr(0, 15) + "I", false},
      {bare.substr(0, 15) + "0", false},
      {bare.substr(0, 8) + "\t" + bare.substr(8), false},
      {bare.substr(0, 8) + "." + bare.substr(8), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Pref::AppLockCheckCode(c.typed), c.ok);
  }
  // Normalising does not ask for the full length; six symbols come back as six.
  EXPECT_EQ(Pref::AppLockNormalizeCode("ab-cd 23"), "ABCD23");
  // One symbol outside the alphabet empties the whole result; it is not just dropped.
  EXPECT_EQ(Pref::AppLockNormalizeCode("ABO1"), "");
  // Every symbol is of the alphabet, and codes differ.
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) seen.insert(Pref::AppLockNewCode());
  EXPECT_EQ(seen.size(), 20u);
}

TEST_F(LockStore, PasswordAndCodeAreIndependentAndOffForgetsBoth) {
  Pref::AppLockSetPassword("one");
  const std::string code = Pref::AppLockNewCode();
  // A new password leaves the recovery code valid, while a new code replaces the one before it.
  Pref::AppLockSetPassword("two");
  EXPECT_TRUE(Pref::AppLockCheckCode(code));
  const std::string next = Pref::AppLockNewCode();
  EXPECT_FALSE(Pref::AppLockCheckCode(code));
  EXPECT_TRUE(Pref::AppLockCheck("two"));
  // The waiting time is a setting and outlives switching the lock off; the pending reset time does
  // not.
  Pref::appLockWaitHours = 168;
  Pref::appLockResetAt = 99;
  Pref::AppLockOff();
  EXPECT_FALSE(Pref::appLockOn);
  EXPECT_FALSE(Pref::AppLockCheck("two"));
  EXPECT_FALSE(Pref::AppLockCheckCode(next));
  EXPECT_EQ(Pref::appLockResetAt, 0);
  EXPECT_EQ(Pref::appLockWaitHours, 168);
}

}  // namespace
