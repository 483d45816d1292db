/*
 * Checks what each kind of value token gives as a boolean, integer and text, and what a clone
 * shares with its source. Arrays share their whole container, hashes copy the table but share the
 * values, and a sound's copy holds a sound of its own. Other tests cover the shared small
 * integers, the limit on text results, and the hash's order and size accounting against a simple
 * model.
 */
#include "script/engine/ZirnToken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnUtil.h"
#include "script/engine/ZirnError.h"
#include "script/engine/ZirnTokenList.h"
#include "platform/base/Exceptions.h"
#include "tests/support/TestEnv.h"

namespace {

// Every string is true, even "" and "0". toInteger reads the leading number and cuts toward zero,
// so "-3.9" gives -3 and "5abc" gives 5, while isNumerical wants the whole text to be a number.
// Values beyond 64 bits give INT64_MIN for either sign.
TEST(ZirnValues, StringConversions) {
  struct Case {
    const char* text;
    int64_t integer;
    bool numerical;
  } cases[] = {
      {"", 0, false},       {"0", 0, true},     {"abc", 0, false},  {"42", 42, true},
      {"3.9", 3, true},     {"-3.9", -3, true}, {"5abc", 5, false}, {"1e300", INT64_MIN, true},
      {"-1e300", INT64_MIN, true},
  };
  for (const auto& c : cases) {
    StringToken t(c.text, -1);
    EXPECT_TRUE(t.toBoolean()) << c.text;
    EXPECT_EQ(t.toInteger(), c.integer) << c.text;
    EXPECT_EQ(t.isNumerical(), c.numerical) << c.text;
    EXPECT_EQ(t.tokenType(), ZirnConstants::StringType);
  }
}

TEST(ZirnValues, IntegerConversions) {
  EXPECT_FALSE(IntegerToken(int64_t(0), -1).toBoolean());
  EXPECT_TRUE(IntegerToken(int64_t(-1), -1).toBoolean());
  EXPECT_EQ(IntegerToken(int64_t(-42), -1).toString(), "-42");
  EXPECT_EQ(IntegerToken(int64_t(0), -1).toString(), "0");
  EXPECT_EQ(IntegerToken(true, -1).data, 1);
  EXPECT_EQ(IntegerToken(false, -1).data, 0);
  // INT64_MIN has no positive counterpart in 64 bits, so a conversion that negates first and then
  // prints digits would fail here.
  EXPECT_EQ(IntegerToken(INT64_MIN, -1).toString(), "-9223372036854775808");
}

TEST(ZirnValues, ArraysJoinAndShareTheirElements) {
  auto inner = zirnMake<ArrayToken>(nullptr, -1);
  inner->data->elements = {zirnMake<StringToken>("c", -1), zirnMake<IntegerToken>(int64_t(3), int64_t(-1))};
  ArrayToken outer(nullptr, -1);
  outer.data->elements = {zirnMake<StringToken>("ab", -1), zirnMake<IntegerToken>(int64_t(12), int64_t(-1)), inner};
  // Elements are joined without separators and nested arrays are joined in turn: "ab", 12 and the
  // inner "c3" give "ab12c3".
  EXPECT_EQ(outer.toString(), "ab12c3");
  EXPECT_EQ(ArrayToken(nullptr, -1).toString(), "");

  ZirnRef<ZirnToken> copy = outer.clone();
  auto* copyArray = static_cast<ArrayToken*>(copy.get());
  // Writing through the clone changes the original, because cloning an array copies only the
  // reference to its container.
  copyArray->data->elements[0] = zirnMake<StringToken>("new", -1);
  EXPECT_EQ(outer.data->elements[0]->toString(), "new");
  EXPECT_EQ(copy->scriptCharacterOffset, -1);
  // The same container is the same value; another array is not.
  EXPECT_TRUE(copy->dataValue() == outer.dataValue());
  EXPECT_FALSE(ArrayToken(nullptr, -1).dataValue() == outer.dataValue());
}

// Type numbers outside the name table, on either side, give an empty name instead of an error. A
// Variant becomes a token by its kind, not its content, so the text "5" stays a string.
TEST(ZirnValues, TypeNamesAndHelpers) {
  EXPECT_EQ(ZirnUtil::tokenName(8), "FileToken");
  EXPECT_EQ(ZirnUtil::tokenName(9), "SoundToken");
  EXPECT_EQ(ZirnUtil::tokenName(10), "");
  EXPECT_EQ(ZirnUtil::tokenName(-1), "");
  EXPECT_EQ(ZirnUtil::bool2zirnString(false), "0");
  EXPECT_EQ(ZirnUtil::varToZirnToken(fw::Variant("5"))->tokenType(), ZirnConstants::StringType);
  EXPECT_EQ(ZirnUtil::varToZirnToken(fw::Variant(int64_t(5)))->toInteger(), 5);
  EXPECT_THROW(ZirnUtil::className(nullptr), fw::NilObjectException);
  EXPECT_EQ(ZirnToken().toString(), "ZirnToken");
  EXPECT_EQ(ArrayMarkToken().tokenType(), ZirnConstants::ArrayMarkType);
}

TEST(ZirnValues, SharedSmallIntegersAndTextLimit) {
  // Small results come from shared objects, so two requests for 7 give the same token; 1 << 20 is
  // made anew each time. Nothing may therefore write to a result token, not even its offset.
  ZirnRef<ZirnToken> a = ZirnUtil::integerResult(7), b = ZirnUtil::integerResult(7);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->scriptCharacterOffset, -1);
  EXPECT_NE(ZirnUtil::integerResult(1 << 20).get(), ZirnUtil::integerResult(1 << 20).get());
  // A list that takes a shared integer gets its own, so the shared one keeps offset -1.
  ZirnTokenList list;
  list.addToken(a, 12);
  EXPECT_EQ(a->scriptCharacterOffset, -1);
  EXPECT_EQ(list.tokenList->tokens[0]->scriptCharacterOffset, 12);
  EXPECT_EQ(list.tokenList->tokens[0]->toInteger(), 7);

  // The limit is inclusive: a text of exactly kMaxTextResult characters passes and one more
  // throws.
  EXPECT_NO_THROW(ZirnUtil::stringResult(std::string(ZirnUtil::kMaxTextResult, 'x')));
  try {
    ZirnUtil::stringResult(std::string(ZirnUtil::kMaxTextResult + 1, 'x'));
    FAIL();
  } catch (const ZirnError& e) {
    EXPECT_EQ(e.Message(), "Text too long");
    EXPECT_EQ(e.characterOffset, -1);
    EXPECT_EQ(e.ErrorNumber(), -1);
  }
}

// Keys keep case and kind apart, so "Key" and "key" are two entries and the text "5" does not find
// the integer 5. Key(0) is the entry put in first.
TEST(ZirnHostValues, HashCopiesAreShallowAndKeysExact) {
  ZirnHash source;
  auto array = zirnMake<ArrayToken>(nullptr, -1);
  source.SetValue(fw::Variant("list"), array);
  source.SetValue(fw::Variant("Key"), zirnMake<StringToken>("upper", -1));
  source.SetValue(fw::Variant("key"), zirnMake<StringToken>("lower", -1));
  source.SetValue(fw::Variant(int64_t(5)), zirnMake<StringToken>("int", -1));
  HashToken hash(&source, false, -1);
  EXPECT_EQ(hash.data->Count(), 4);
  EXPECT_EQ(hash.data->Lookup(fw::Variant("key"))->toString(), "lower");
  EXPECT_EQ(hash.data->Lookup(fw::Variant("Key"))->toString(), "upper");
  EXPECT_FALSE(hash.data->HasKey(fw::Variant("5")));
  EXPECT_EQ(hash.data->Key(0).StringValue(), "list");

  ZirnRef<ZirnToken> copy = hash.clone();
  auto* copyHash = static_cast<HashToken*>(copy.get());
  copyHash->data->SetValue(fw::Variant("new"), zirnMake<IntegerToken>(int64_t(1), int64_t(-1)));
  EXPECT_FALSE(hash.data->HasKey(fw::Variant("new")));
  // The clone has its own table, so its new key stays out of the original, but the values are the
  // same objects: an element added to the array through the copy shows up in the source's array.
  static_cast<ArrayToken*>(copyHash->data->Lookup(fw::Variant("list")).get())->data->elements.push_back(nullptr);
  EXPECT_EQ(array->data->elements.size(), 1u);

  // A token without a hash still counts as true, gives an empty text and clones to another token
  // without a hash.
  HashToken none(nullptr, false, -1);
  EXPECT_EQ(none.toString(), "");
  EXPECT_FALSE(static_cast<HashToken*>(none.clone().get())->data);
  EXPECT_TRUE(none.toBoolean());
  EXPECT_FALSE(none.isNumerical());
}

// Many keys put, replaced and taken out in a mixed order (ints and texts that differ only in
// kind or case, a whole double standing for its integer): the hash answers as a plain list
// of pairs in first-come order does, and counts each entry at its key text's length.
TEST(ZirnHostValues, HashMatchesAListThroughPutsAndRemovals) {
  ZirnHash hash;
  std::vector<std::pair<std::string, int64_t>> model;  // key text, value; in order
  auto keyOf = [](uint32_t r) -> fw::Variant {
    // The small ranges make keys repeat often, so replacing and removing get exercised as much as
    // adding. With r % 97 at 45, case 0 gives the integer 5 and case 3 the double 5.0, which must
    // be one key, while case 1 gives the text "5", which must be another.
    switch (r % 5) {
      case 0: return fw::Variant(int64_t(r % 97) - 40);
      case 1: return fw::Variant(std::to_string(r % 97 - 40));
      case 2: return fw::Variant(std::string(r % 3 ? "k" : "K") + std::to_string(r % 61));
      case 3: return fw::Variant(double(r % 97) - 40.0);
      default: return fw::Variant("a longer key of more than eight bytes " + std::to_string(r % 31));
    }
  };
  uint32_t seed = 12345;
  for (int round = 0; round < 6000; ++round) {
    // The fixed seed repeats the same sequence in every run. Unsigned overflow wraps by
    // definition, and the shift drops the low bits, which repeat after short periods in such a
    // generator.
    seed = seed * 1103515245u + 12345u;
    const uint32_t r = seed >> 8;
    const fw::Variant key = keyOf(r);
    // The model knows a key only by this text, so KeyText(true) has to differ between the integer
    // 5 and the text "5" and agree between 5 and 5.0.
    const std::string text = key.KeyText(true);
    auto it = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == text; });
    // Two remainders out of seven remove, whether or not the key is there; removing an absent key
    // must change nothing.
    if (r % 7 < 2) {
      hash.Remove(key);
      if (it != model.end()) model.erase(it);
    } else {
      hash.SetValue(key, zirnMake<IntegerToken>(int64_t(round), int64_t(-1)));
      // A replaced value keeps its entry's place, while a key put back after removal goes to the
      // end.
      if (it != model.end()) it->second = round;
      else model.emplace_back(text, round);
    }
    // The comparison walks every entry, so it runs only each 500th round and after the last one.
    if (round % 500 != 0 && round != 5999) continue;
    ASSERT_EQ(hash.Count(), int64_t(model.size())) << round;
    int64_t bytes = 0;
    for (size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(hash.Key(int64_t(i)).KeyText(true), model[i].first) << round;
      ASSERT_EQ(hash.ValueAt(int64_t(i))->toInteger(), model[i].second) << round;
      ASSERT_TRUE(hash.HasKey(hash.Key(int64_t(i))));
      ASSERT_EQ(hash.Lookup(hash.Key(int64_t(i)))->toInteger(), model[i].second);
      // Each entry counts 128 plus twice the length of its key text, so a key text of three
      // characters adds 134. Values add nothing, and removed or replaced entries must leave
      // nothing behind in the sum.
      bytes += 128 + 2 * int64_t(model[i].first.size());
    }
    ASSERT_EQ(hash.storeBytes(), bytes) << round;
  }
  EXPECT_FALSE(hash.HasKey(fw::Variant("never")));
  EXPECT_FALSE(hash.Lookup(fw::Variant(int64_t(1000))));
}

TEST(ZirnHostValues, FileAndSoundTokens) {
  auto dir = kc_test::FreshFolder("zirn-file");
  auto path = dir / "data.bin";
  // The temporary stream closes at the end of this statement, so all 1024 bytes are in the file
  // before its size is read.
  std::ofstream(path) << std::string(1024, 'z');
  auto file = std::make_shared<fw::FolderItem>(path.string());
  FileToken token(file, -1);
  EXPECT_EQ(token.toInteger(), 1024);
  // A file token's integer is the file's length and its text the file's name. Without a file the
  // integer throws, but the text is just empty.
  EXPECT_EQ(token.toString(), "data.bin");
  EXPECT_TRUE(token.isNumerical());
  EXPECT_TRUE(token.toBoolean());
  EXPECT_THROW(FileToken(nullptr, -1).toInteger(), fw::NilObjectException);
  EXPECT_EQ(FileToken(nullptr, -1).toString(), "");

  // Without a sound opener the token holds no sound.
  SoundToken silent(file, -1);
  EXPECT_EQ(silent.toString(), "");
  EXPECT_THROW(silent.clone(), fw::NilObjectException);
  EXPECT_THROW(silent.toInteger(), fw::NilObjectException);

  // Stands in for a playable sound with a fixed name and position; it keeps the file it was opened
  // from so that SoundFile can hand it back.
  struct FakeSound : ZirnSound {
    explicit FakeSound(std::shared_ptr<fw::FolderItem> f) : file(std::move(f)) {}
    std::string Name() const override { return "tune"; }
    int64_t Position() const override { return 250; }
    std::shared_ptr<fw::FolderItem> SoundFile() const override { return file; }
    std::shared_ptr<fw::FolderItem> file;
  };
  // The opener makes a new object per call, so the differing data pointers below show that a clone
  // does not share its source's sound.
  SoundToken::ForFile = [](const std::shared_ptr<fw::FolderItem>& f) { return std::make_shared<FakeSound>(f); };
  SoundToken sound(file, -1);
  ZirnRef<ZirnToken> copy = sound.clone();
  EXPECT_EQ(sound.toInteger(), 250);
  EXPECT_EQ(copy->toString(), "tune");
  EXPECT_NE(static_cast<SoundToken*>(copy.get())->data, sound.data);
  // ForFile is static and would otherwise stay set for later tests in the same process.
  SoundToken::ForFile = nullptr;
}

}  // namespace
