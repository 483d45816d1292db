// The emoticon table built from picture folders, its Unicode keys and replacements.
#include "tests/ui/emoticons/EmoticonsTestSupport.h"

using namespace emotest;

// Builds the emoticon table from folders of small pictures and looks at what ends up in it: slots,
// codes, emoji keys and text replacements. The table is static state, so pictures are put in place
// first, InitEmoticons reads them, and the fixture resets everything around each test. The slot
// number ties the parts together: codes and emoji lead to a slot, which holds a name and perhaps a
// picture. Several tests leave pictures out to show which parts of the table then remain.
TEST_F(EmoticonsTest, FolderIsTheFirstOfFiveCandidates) {
  struct Case {
    const char* what;
    fs::path folder;
  } cases[] = {
    { "Resources/Emoticons in the interface folder", graphics / "Resources" / "Emoticons" },
    { "Emoticons in the interface folder", graphics / "Emoticons" },
    { "Emoticons beside it", root / "Emoticons" },
    { "Resources/Emoticons beside it", root / "Resources" / "Emoticons" },
    { "Resources/Emoticons of the user's data", root / "support" / "Resources" / "Emoticons" },
  };
  for (const auto& c : cases) {
    Emoticons::Reset();
    // Removes the folder of the previous case, which could otherwise be found in place of this
    // one. The interface folder goes with it and must be made again.
    fs::remove_all(root);
    fs::create_directories(graphics);
    PutPictures(c.folder, { "smile" });
    Emoticons::InitEmoticons();
    EXPECT_TRUE(Emoticons::emoticonReady) << c.what;
  }
  // The first folder that exists is used even when it holds nothing.
  Emoticons::Reset();
  // The last case's folder still holds "smile" under the user's data, so a table that is not ready
  // shows that the search stopped at this empty folder.
  fs::create_directories(graphics / "Resources" / "Emoticons");
  Emoticons::InitEmoticons();
  EXPECT_FALSE(Emoticons::emoticonReady);
  // The 50 built-in slots are made even though none of them has a picture.
  EXPECT_EQ(Emoticons::emoticonNames.size(), 50u);
  EXPECT_EQ(Emoticons::emoticonImages.size(), 50u);
  EXPECT_FALSE(Emoticons::emoticonMap) << "no dictionaries without a picture";
}

TEST_F(EmoticonsTest, NoFolderLeavesTheTableEmpty) {
  Emoticons::InitEmoticons();
  EXPECT_FALSE(Emoticons::emoticonReady);
  EXPECT_TRUE(Emoticons::emoticonNames.empty());
  EXPECT_FALSE(Emoticons::emoticonMap);
  // Without a table the whole text stays one token, code included.
  EXPECT_EQ(Emoticons::TokenizeChat(":) hi").size(), 1u);
  EXPECT_EQ(Emoticons::ReplaceWithUnicode(":smile:"), ":smile:");
}

TEST_F(EmoticonsTest, OnlySlotZeroStillMapsEveryCode) {
  PutPictures(graphics / "Emoticons", { "smile" });
  Emoticons::InitEmoticons();
  ASSERT_TRUE(Emoticons::emoticonReady);
  EXPECT_EQ(Emoticons::emoticonImages.size(), 50u);
  // Lists the slots that can be offered, which are those with a picture.
  EXPECT_EQ(Emoticons::mVisible, std::vector<int64_t> { 0 });
  EXPECT_EQ(*Emoticons::emoticonMap->Find(":grin:"), 1);
  // An extra code gets a slot only if its picture exists, unlike the built-in ":grin:" above. Its
  // emoji text is kept either way.
  EXPECT_FALSE(Emoticons::emoticonMap->Has(":mail:"));
  EXPECT_TRUE(Emoticons::unicodeMap->Find(":mail:"));
  EXPECT_EQ(Emoticons::mUniMaxBytes, 4);
}

TEST_F(EmoticonsTest, AllFiftyNinePicturesAndTheAliases) {
  BuildAll();
  EXPECT_EQ(Emoticons::emoticonImages.size(), 59u);
  EXPECT_EQ(Emoticons::emoticonNames[50], "mail");
  EXPECT_EQ(Emoticons::emoticonNames[58], "house");
  EXPECT_EQ(Emoticons::EmoticonCount(), 50) << "the extra set is never offered";
  // ":angry:" and ":rage:" share slot 13, and this is the one given back for it.
  EXPECT_EQ(Emoticons::EmoticonShortcode(13), ":rage:");
  // Slot 50 exists but lies past the 50 that are offered, so it has no code here.
  EXPECT_EQ(Emoticons::EmoticonShortcode(50), "");
  EXPECT_FALSE(Emoticons::EmoticonImage(-1));
  // Looking up a code ignores case, so ":SMILE:" finds slot 0 and "xd" the same slot as "XD".
  struct Row {
    const char* key;
    int64_t slot;
  } rows[] = { { ":angry:", 13 }, { ":rage:", 13 }, { ">:(", 13 }, { ":casa:", 58 }, { "XD", 3 }, { "xd", 3 },
               { ":p", 7 },       { ":SMILE:", 0 }, { "=D", 1 },   { ":heart:", 19 } };
  for (const auto& r : rows) {
    auto slot = Emoticons::emoticonMap->Find(r.key);
    ASSERT_TRUE(slot) << r.key;
    EXPECT_EQ(*slot, r.slot) << r.key;
  }
  EXPECT_EQ(Emoticons::emoticonMap->Count(), 84u) << "75 codes and faces (XD and xD folded into one), 9 extras, :casa:";
  EXPECT_EQ(Emoticons::unicodeMap->Count(), 84u - 1u) << "the 84 entries, XD and xD folded";
  EXPECT_EQ(Emoticons::mUniMaxBytes, 4);
}

TEST_F(EmoticonsTest, MissingPicturesShiftTheExtraSet) {
  auto names = AllNames();
  // Both names must be in the list, because erasing at end() is undefined.
  names.erase(std::find(names.begin(), names.end(), "mail"));
  names.erase(std::find(names.begin(), names.end(), "house"));
  PutPictures(graphics / "Emoticons", names);
  Emoticons::InitEmoticons();
  // Extras without a picture take no slot, so "nomail" moves up from 51 to 50. Extra slots must
  // therefore be looked up by name or code and not by a fixed number.
  EXPECT_EQ(Emoticons::emoticonNames[50], "nomail");
  EXPECT_FALSE(Emoticons::emoticonMap->Has(":casa:"));
  ASSERT_TRUE(Emoticons::unicodeMap->Find(":casa:"));
  EXPECT_EQ(*Emoticons::unicodeMap->Find(":casa:"), U(0x1F3E0));
  EXPECT_EQ(Emoticons::ReplaceWithUnicode(":mail:"), U(0x1F4EC)) << "a missing picture keeps its emoji text";
  int64_t len = 0;
  const std::string mail = U(0x1F4EC);
  EXPECT_EQ(Emoticons::MatchUnicodeEmojiAt(mail, 1, int64_t(mail.size()), len), -1) << "but the emoji is not matched";
}

TEST_F(EmoticonsTest, UnicodeMatchesAbsorbModifiersWithinTheText) {
  BuildAll();
  const std::string vs = U(0xFE0F), tone = U(0x1F3FD);
  // Positions count bytes from 1, and last is the final byte that may be used. The thumb takes
  // bytes 1 to 4 and its tone 5 to 8, so with last at 6 the tone does not fit and the length stays
  // 4.
  struct Case {
    std::string text;
    int64_t last;  // 0: the text's length
    int64_t slot, length;
  } cases[] = {
    { U(0x2764) + vs, 0, 19, 6 },
    { U(0x1F44D) + tone, 0, 21, 8 },
    { U(0x1F44D) + tone + vs, 0, 21, 11 },
    { U(0x1F44D) + tone, 6, 21, 4 },  // the modifier past the last position stays out
    { U(0x1F60A), 0, 0, 4 },
    { "abc", 0, -1, 0 },
    { U(0x1F600), 0, -1, 0 },
  };
  for (const auto& c : cases) {
    // Starts at a value no match can give, so the cases without a match prove that 0 is written.
    int64_t len = -5;
    const int64_t last = c.last ? c.last : int64_t(c.text.size());
    EXPECT_EQ(Emoticons::MatchUnicodeEmojiAt(c.text, 1, last, len), c.slot) << c.text;
    EXPECT_EQ(len, c.length) << c.text;
  }
  EXPECT_TRUE(Emoticons::HasUnicodeEmoji("hi " + U(0x1F60A)));
  EXPECT_FALSE(Emoticons::HasUnicodeEmoji("plain"));
  EXPECT_FALSE(Emoticons::HasUnicodeEmoji(U(0x1F600)));
}

TEST_F(EmoticonsTest, RegistrationRefusesWhatCannotMatch) {
  BuildAll();
  const auto keys = Emoticons::unicodeToIndex->size();
  Emoticons::RegisterUnicodeKey(U(0x1F600), -1);
  // One past the last slot, as 59 pictures fill 0 to 58.
  Emoticons::RegisterUnicodeKey(U(0x1F600), 59);
  Emoticons::RegisterUnicodeKey(U(0xE9), 0);     // two bytes
  Emoticons::RegisterUnicodeKey(U(0xFE0F), 0);   // a lone selector
  Emoticons::RegisterUnicodeKey("", 0);
  Emoticons::emoticonImages[5].reset();
  Emoticons::RegisterUnicodeKey(U(0x1F600), 5);  // no picture
  EXPECT_EQ(Emoticons::unicodeToIndex->size(), keys);
  Emoticons::RegisterUnicodeKey(U(0x2764) + U(0xFE0F), 2);
  EXPECT_EQ(Emoticons::unicodeToIndex->size(), keys) << "the selector is not part of the key";
  int64_t len = 0;
  // The heart belonged to slot 19 until it was registered again above. Its character is three
  // bytes long, hence the last position 3.
  EXPECT_EQ(Emoticons::MatchUnicodeEmojiAt(U(0x2764), 1, 3, len), 2) << "the later registration wins";
}

TEST_F(EmoticonsTest, ReplaceWithUnicodeReplacesWholeWordsOnly) {
  BuildAll();
  const std::string smile = U(0x1F60A), angry = U(0x1F621);
  // Spaces and tabs part the words and come through unchanged, while a line break does not part
  // them, so ":)\nnext" is one unknown word. "=D" has a slot in emoticonMap yet stays as typed.
  struct Case {
    std::string in, out;
  } cases[] = {
    { ":smile: :)", smile + " " + smile },
    { ":angry: >:(", angry + " " + angry },
    { ":casa:", U(0x1F3E0) },
    { "=D", "=D" },
    { ":smile:, yes", ":smile:, yes" },
    { ":)\t:)", smile + "\t" + smile },
    { "  :)  x\t", "  " + smile + "  x\t" },
    { ":)\nnext", ":)\nnext" },
    { "nothing here", "nothing here" },
  };
  for (const auto& c : cases) EXPECT_EQ(Emoticons::ReplaceWithUnicode(c.in), c.out) << c.in;
}
