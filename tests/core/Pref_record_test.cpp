// The settings record: its bytes, a full round trip, and records that end or break early.
#include "core/PrefFields.h"

#include "tests/core/PrefTestSupport.h"

namespace {

using namespace PrefFields;
using namespace std::string_literals;

// Checks the settings record as bytes: what the writer lays down and what the reader makes of
// whole, cut, old or out-of-range input. A record is a fixed part, then the marker "PTLV", a
// version byte, and entries of a two-byte tag, a two-byte length and the value, high byte first.
// Tests set fields of Pref, take RecordBytes, and hand these bytes, or a kept fixed part with a
// tail built by hand, to ReadRecord. The fields are global, so a reset between writing and reading
// is what shows that a value came from the bytes.
uint16_t be16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1])); }

// The offset of the tagged block's marker in a record.
size_t markerAt(const std::string& record) { return record.find("PTLV"); }

// Entries of a tagged block by tag: offset of the value and its length.
std::map<uint16_t, std::pair<size_t, size_t>> entries(const std::string& record) {
  std::map<uint16_t, std::pair<size_t, size_t>> found;
  // Steps over the four marker bytes and the version byte to the first entry, so the record must
  // hold a marker.
  size_t at = markerAt(record) + 5;
  // A header takes four bytes; with fewer left there is no further entry and the walk ends.
  while (at + 4 <= record.size()) {
    uint16_t tag = be16(record, at), n = be16(record, at + 2);
    // The value starts behind tag and length. A tag met twice keeps the place of its later entry.
    found[tag] = {at + 4, n};
    at += 4 + n;
  }
  return found;
}

// Moves every setting the record carries away from its initial value, through the table.
void setEverythingOffDefault() {
  // Counts the fields touched, so that neighbours of one type mostly get different values and a
  // mix-up of two fields changes the bytes.
  int64_t i = 0;
  auto touch = [&i](const Target& t) {
    ++i;
    // The branch is picked at compile time by the pointer's type. A type without a branch is
    // passed over in silence, so a new kind of target needs a branch here to be covered.
    std::visit(
        [&i](auto p) {
          using P = decltype(p);
          if constexpr (std::is_same_v<P, bool*>) *p = !*p;
          else if constexpr (std::is_same_v<P, uint8_t*> || std::is_same_v<P, int8_t*>) *p = static_cast<std::remove_pointer_t<P>>(1 + i % 2);
          else if constexpr (std::is_same_v<P, uint16_t*>) *p = uint16_t(40000 + i);
          else if constexpr (std::is_same_v<P, int64_t*>) *p = 20 + i;
          else if constexpr (std::is_same_v<P, double*>) *p = 1.5;
          else if constexpr (std::is_same_v<P, fw::Color*>) *p = fw::Color::RGB(int(i), 2, 3);
          else if constexpr (std::is_same_v<P, std::string*>) *p = "t" + std::to_string(i) + "é";
          else if constexpr (std::is_same_v<P, Pref::Place*>) *p = {-i, i + 1, i + 2, i + 3};
        },
        t);
  };
  for (const Field& f : FixedPart()) touch(f.target);
  for (const Entry& e : TaggedBlock()) touch(e.field.target);
  // Values the reader puts right, and places read only in part, get values that stand.
  Pref::smileywinXY = {7, 8, 0, 0};
  Pref::webEmbedReaperMode = "destroy";
  // The table pass left a number above 40000 here, which the reader would lower to 176; the second
  // writing would then differ from the first.
  Pref::importavatarsize = 120;
  Pref::webCacheAutoCleanMB = 300;
  Pref::animPropsFps = 30;
  Pref::animBgFps = 60;
  Pref::chatInputFontSize = 20;
  Pref::speechRate = 150;
  Pref::speechVolume = 50;
  Pref::speechMaxLength = 500;
  Pref::bagBackupIntervalDays = 30;
  Pref::bagBackupKeepCount = 3;
  Pref::appLockWaitHours = 168;
  Pref::layoutHelperLabels = 2;
  Pref::liveDirectorySort = "name";
  Pref::paintTextFontName = "Verdana";
  Pref::roomFitWindow = -3;
  Pref::translateCustomApiKey.clear();
  // A saved tab is one text of six fields with five tab characters between them; empty fields keep
  // their tabs, as in the second one.
  Pref::savedTabs = {"a\tb\tc\td\te\tf", "host:1\troom\t\t\t\tlast"};
  Pref::nametextAry = {"Ann", "Bob"};
  for (const char* item : {"OptionsSpeechOn", "ViewShowNames", "OptionsPropWindow", "ViewSnapWindowtoRoomSize",
                           "OptionsChatLog", "OptionsToolbar", "StringsbookmarksAutoUpdateBookmarks"})
    Pref::SetMenuChecked(item, true);
  Pref::SetMenuChecked("Soundvolume3", true);
}

class PrefRecord : public PrefTest {};

TEST_F(PrefRecord, InitialValuesGiveTheDefaultRecord) {
  std::string r = Pref::RecordBytes();
  // Every text empty but the log font "Arial" and the version text "5.0.311".
  ASSERT_EQ(markerAt(r), 251u + 5 + 7);
  // The offsets below hold only for this default record: each text before a field moves it by the
  // text's length. The log font's length is at 26 and its five letters at 27 to 31, so the log
  // size comes at 32.
  struct Byte { size_t at; uint8_t value; const char* what; };
  const Byte bytes[] = {
      {0, 0, "name, always empty"},         {10, 1, "not antialiasing"},
      {20, 247, "name-tag size 0 - 9"},     {22, 255, "door outline white"},
      {26, 5, "log font length"},           {32, 4, "log size 13 - 9"},
      {33, 1, "autoop"},                    {39, 1, "names unchecked, stored inverted"},
      {46, 7, "version text length"},       {57, 1, "snap unchecked, inverted"},
      {92, 12, "sound volume: no step checked gives 1 + 11"},
  };
  // The cast matters where char is signed: a name-tag size of 0 is stored as 0 - 9, which wraps to
  // 247 and would otherwise compare as -9.
  for (const Byte& b : bytes) EXPECT_EQ(uint8_t(r[b.at]), b.value) << b.what;
  EXPECT_EQ(r.substr(27, 5), "Arial");
  EXPECT_EQ(r.substr(47, 7), "5.0.311");
  EXPECT_EQ(uint8_t(r[markerAt(r) + 4]), 1);

  auto e = entries(r);
  EXPECT_EQ(r.substr(e[515].first, e[515].second), "pop");
  // Asked with count, since the [] used for the other tags would insert a missing one as an empty
  // entry.
  EXPECT_EQ(e.count(522), 0u);
  EXPECT_EQ(e.count(763), 0u);
  // With no saved tabs the value is the list's own version byte, 2, and nothing more.
  EXPECT_EQ(e[733].second, 1u);
  EXPECT_EQ(r[e[733].first], 2);
  EXPECT_EQ(e[224].second, 0u);
  EXPECT_EQ(e[732].second, 0u);
  EXPECT_EQ(r.substr(e[700].first, e[700].second), "classic");
  EXPECT_EQ(e[762].second, 1u);
  // The last entry is the attestation key, written with its default.
  EXPECT_EQ(r.substr(e[900].first, e[900].second), Pref::kDefaultAttestKeyHex);
  // Offset plus length of the last entry meets the end of the record, so no stray bytes follow it.
  EXPECT_EQ(e[900].first + e[900].second, r.size());
}

TEST_F(PrefRecord, EverySettingOffItsDefaultRoundTripsByteForByte) {
  setEverythingOffDefault();
  std::string written = Pref::RecordBytes();
  Pref::ResetToInitialValues();
  ASSERT_TRUE(Pref::ReadRecord(written));
  // Comparing the second writing with the first covers the whole record at once: a stored setting
  // the reader missed would be back at its initial value and change its bytes.
  EXPECT_EQ(Pref::RecordBytes(), written);
  EXPECT_EQ(Pref::nametextAry, (Pref::TextList{"Ann", "Bob"}));
  EXPECT_EQ(Pref::savedTabs.size(), 2u);
  EXPECT_TRUE(Pref::MenuChecked("Soundvolume3"));
}

TEST_F(PrefRecord, StoredTransformsAndWraps) {
  // Stored less 9 in one byte: 8 - 9 is -1, kept as 255. The reader adds 9 again and gets 264, so
  // a size below 9 does not survive a round trip.
  Pref::nametagfontsize = 8;
  Pref::propeditresizequality = 5;
  Pref::editcutselection = true;
  // Each number of a place is kept in two bytes: 70000 - 65536 is 4464, or 11 70 in hex, and -5 is
  // ff fb. They are read back as signed, so -5 returns while 70000 does not.
  Pref::ChatlogXY = {70000, -5, 3, 4};
  std::string r = Pref::RecordBytes();
  EXPECT_EQ(uint8_t(r[20]), 255) << "a size below 9 wraps";
  // Field 39 (the chat log's place) follows the texts: find it by its second value.
  size_t at = r.find(std::string("\x11\x70\xff\xfb", 4));
  ASSERT_NE(at, std::string::npos) << "70000 is kept as its low 16 bits, 4464";
  Pref::ResetToInitialValues();
  Pref::ReadRecord(r);
  EXPECT_EQ(Pref::nametagfontsize, 264);
  EXPECT_EQ(Pref::propeditresizequality, 5);
  EXPECT_TRUE(Pref::editcutselection);
  EXPECT_EQ(Pref::ChatlogXY, (Pref::Place{4464, -5, 3, 4}));
}

// The import size is read within what the preferences let be chosen: a hand-edited one past
// it (read either way, signed or not) would cut one paste into thousands of props.
TEST_F(PrefRecord, ImportSizePastThePreferencesIsReadAsTheirLargest) {
  // 176 is the largest value that stands and 177 the first that is lowered. 32768 and 65535 have
  // the top bit set and would be negative as signed numbers, yet they too must give 176 and not 0.
  const struct {
    uint16_t stored, read;
  } cases[] = {{0, 0}, {88, 88}, {176, 176}, {177, 176}, {32723, 176}, {32768, 176}, {65535, 176}};
  for (const auto& c : cases) {
    Pref::importavatarsize = c.stored;
    const std::string r = Pref::RecordBytes();
    Pref::ResetToInitialValues();
    ASSERT_TRUE(Pref::ReadRecord(r));
    EXPECT_EQ(Pref::importavatarsize, c.read) << c.stored;
  }
}

TEST_F(PrefRecord, LongTextsAreCutAtACharacterBoundaryWithAMatchingLength) {
  std::string longName;
  while (longName.size() < 300) longName += "é";  // two bytes each
  Pref::nametagfontmenu = longName;
  std::string r = Pref::RecordBytes();
  // The length is one byte, so at most 255 bytes fit. Byte 255 would be the first half of an "é",
  // so the cut falls at 254, after 127 whole characters.
  EXPECT_EQ(uint8_t(r[7]), 254);
  EXPECT_EQ(r.substr(8, 254), longName.substr(0, 254));
  Pref::ResetToInitialValues();
  ASSERT_TRUE(Pref::ReadRecord(r));
  EXPECT_EQ(Pref::nametagfontmenu, longName.substr(0, 254));
}

TEST_F(PrefRecord, TaggedEntriesOutOfRangeAreReplacedAndShortOnesSkipped) {
  std::string base = Pref::RecordBytes();
  // Keeps a valid fixed part without its trailer, so that each case differs only in the entry put
  // behind it.
  std::string fixed = base.substr(0, markerAt(base));
  // Builds one entry by hand: tag 14 with a value of four bytes begins 00 0e 00 04.
  auto entry = [](uint16_t tag, const std::string& value) {
    std::string e{char(tag >> 8), char(tag), char(value.size() >> 8), char(value.size())};
    return e + value;
  };
  struct Case { uint16_t tag; std::string value; std::function<bool()> holds; const char* what; };
  // Bad values are not all treated alike. Some fall back to a set value, as 10001 MB to 200, and
  // others go to the nearest limit, as 400 days to 365 and 0 copies to 1. A place of four bytes is
  // skipped for tag 27 but read as two numbers for tag 40. Saved tabs of version 1 have three
  // fields and are filled up to six. Values with zero bytes need their length given, or the text
  // would end at the first zero.
  const Case cases[] = {
      {14, std::string("\0\0\x27\x11", 4), [] { return Pref::webCacheAutoCleanMB == 200; }, "10001 MB"},
      {25, std::string("\0\0\0\x14", 4), [] { return Pref::animPropsFps == 0; }, "20 fps"},
      {758, std::string("\0\0\0\x30", 4), [] { return Pref::appLockWaitHours == 72; }, "48 hours"},
      {317, std::string("\xff\xff\xff\xfb", 4), [] { return Pref::speechMaxLength == 0; }, "-5"},
      {601, std::string("\x01\x90", 2), [] { return Pref::bagBackupIntervalDays == 365; }, "400 days"},
      {602, std::string("\0\0", 2), [] { return Pref::bagBackupKeepCount == 1; }, "keep 0"},
      {605, std::string("\x03", 1), [] { return Pref::editPropSaveMode == 0; }, "mode 3"},
      {760, std::string("\0\0\0\x06", 4), [] { return Pref::layoutHelperLabels == 2; }, "labels 6"},
      {27, std::string("\0\x01\0\x02", 4), [] { return Pref::debugConsoleXY == Pref::Place(4, 0); }, "short place"},
      {40, std::string("\0\x05\0\x06", 4), [] { return Pref::EmojiPickerXY[0] == 5 && Pref::EmojiPickerXY[1] == 6; }, "old tag 40"},
      {507, std::string(64, 'F'), [] { return Pref::paintTextFontName == "Arial"; }, "64-byte font"},
      {507, std::string(63, 'F'), [] { return Pref::paintTextFontName == std::string(63, 'F'); }, "63-byte font"},
      {522, std::string(61, 'x'), [] { return Pref::liveDirectoryLanguage.empty(); }, "61-byte language"},
      {225, " GPT-4O ", [] { return Pref::translateOpenAIModel.empty(); }, "stock model"},
      {225, "gpt-4o-large", [] { return Pref::translateOpenAIModel == "gpt-4o-large"; }, "other model"},
      {12, "explode", [] { return Pref::webEmbedReaperMode == "suspend"; }, "reaper mode"},
      {733, std::string("\x02", 1), [] { return Pref::savedTabs.empty(); }, "no tabs"},
      {733, std::string("\x01\x01" "a\x01" "b\x01" "c", 7), [] { return Pref::savedTabs == Pref::TextList{"a\tb\tc\t\t\t"}; }, "version 1"},
      {733, std::string("\x02\x01\xe9\x01" "b\0\0\0\0", 9), [] { return Pref::savedTabs == Pref::TextList{"é\tb\t\t\t\t"}; }, "ANSI field"},
      {733, std::string("\x02\x01\x81\x01" "b\0\0\0\0", 9), [] { return Pref::savedTabs == Pref::TextList{"\u0081\tb\t\t\t\t"}; }, "byte undefined in ANSI"},
  };
  for (const Case& c : cases) {
    Pref::ResetToInitialValues();
    // Tag 2 follows the entry under test and turns showPropIndicators on, which shows that the
    // reader stepped over the odd value by its exact length.
    Pref::ReadRecord(fixed + "PTLV\x01" + entry(c.tag, c.value) + entry(2, "\x01"));
    EXPECT_TRUE(c.holds()) << c.what;
    EXPECT_TRUE(Pref::showPropIndicators) << c.what << ": the entry after it is read";
  }
}

TEST_F(PrefRecord, TabSessionKeepsTheFirstFiftyValidTabs) {
  std::string payload(1, '\x02');
  // Each tab takes six fields of three bytes, a length and two characters. Sixty of them and the
  // version byte make 1081 bytes, so the entry's length needs its high byte as well.
  for (int i = 0; i < 60; ++i)
    for (int k = 0; k < 6; ++k) payload += std::string(1, '\x02') + "t" + char('0' + k);
  std::string base = Pref::RecordBytes();
  std::string record = base.substr(0, markerAt(base)) + "PTLV\x01" + std::string{char(733 >> 8), char(733 & 255)} +
                       std::string{char(payload.size() >> 8), char(payload.size() & 255)} + payload;
  Pref::ReadRecord(record);
  EXPECT_EQ(Pref::savedTabs.size(), 50u);
}

TEST_F(PrefRecord, TabsAndLineEndsInsideSavedTabFieldsBecomeSpaces) {
  // A field as the tab list stores it: one length byte, then the text, which must therefore stay
  // below 256 bytes.
  auto pstr = [](const std::string& t) { return std::string(1, char(t.size())) + t; };
  std::string payload(1, '\x02');
  for (const char* f : { "h:1", "Ro\tom", "x\r\ny", "", "", "last\t" }) payload += pstr(f);
  for (const char* f : { "h:2", "Two", "", "", "", "" }) payload += pstr(f);
  std::string base = Pref::RecordBytes();
  std::string record = base.substr(0, markerAt(base)) + "PTLV\x01" + std::string{char(733 >> 8), char(733 & 255)} +
                       std::string{char(payload.size() >> 8), char(payload.size() & 255)} + payload;
  ASSERT_TRUE(Pref::ReadRecord(record));
  // A tab character separates fields in memory, so one inside a field would shift those after it.
  // Each offending character gives its own space, which is why "\r\n" leaves two.
  const Pref::TextList expected{"h:1\tRo om\tx  y\t\t\tlast ", "h:2\tTwo\t\t\t\t"};
  EXPECT_EQ(Pref::savedTabs, expected);
  // What the tabs hand in with a line end in a field is written with a space instead.
  Pref::savedTabs.push_back("h:3\tThree\nlines\t\t\t\t");
  const std::string written = Pref::RecordBytes();
  Pref::ResetToInitialValues();
  ASSERT_TRUE(Pref::ReadRecord(written));
  ASSERT_EQ(Pref::savedTabs.size(), 3u);
  EXPECT_EQ(Pref::savedTabs[0], expected[0]);
  EXPECT_EQ(Pref::savedTabs[2], "h:3\tThree lines\t\t\t\t");
}

TEST_F(PrefRecord, NamesCheckMarkComesFromTheTaggedBlockElseIsSet) {
  Pref::SetMenuChecked("ViewShowNames", false);
  std::string r = Pref::RecordBytes();
  Pref::ResetToInitialValues();
  Pref::ReadRecord(r);
  EXPECT_FALSE(Pref::MenuChecked("ViewShowNames"));
  Pref::ResetToInitialValues();
  // Keeps the marker and version byte but no entries. The mere presence of a block overrules the
  // unchecked state in the fixed part.
  Pref::ReadRecord(r.substr(0, markerAt(r) + 5));
  EXPECT_TRUE(Pref::MenuChecked("ViewShowNames")) << "a block without tag 33";
  Pref::ResetToInitialValues();
  Pref::ReadRecord(r.substr(0, markerAt(r)));
  EXPECT_FALSE(Pref::MenuChecked("ViewShowNames")) << "no trailer: field 29 stands";
}

TEST_F(PrefRecord, UntaggedTailOfOlderRecords) {
  std::string base = Pref::RecordBytes();
  std::string fixed = base.substr(0, markerAt(base));
  // Older records have values in a fixed order with no tags, so each byte's place decides its
  // meaning. The bytes 40 14 and six zeros are the double 5.0. The literals are split because a
  // hex escape would swallow a following "d" or "e", and the s suffix keeps the zero bytes.
  std::string tail = "\x02" "de"s + "\x01\x01\x00\x01"s + "\x40\x14\0\0\0\0\0\0"s + "\x01"s + "\x07" "destroy"s +
                     "\x00"s + "\0\0\0\x04"s + "\x01"s + "\0\0\0\x09"s + "\x01\x00"s;
  struct Case { std::string rest; bool webP; int64_t top; bool visible; };
  // What the last bytes mean depends on how many are left. Six are the WebP flag, two numbers of
  // the picker's place and its visibility; five are the same without the flag; one is the flag
  // alone. Two fit none of these, so nothing is taken from them.
  const Case cases[] = {
      {std::string("\x01\0\x05\0\x06\x01", 6), true, 5, true},
      {std::string("\0\x05\0\x06\x01", 5), false, 5, true},
      {"\x01", true, 0, false},
      {"\x01\x01", false, 0, false},
  };
  for (const Case& c : cases) {
    Pref::ResetToInitialValues();
    Pref::ReadRecord(fixed + tail + c.rest);
    EXPECT_EQ(Pref::languageOverride, "de");
    EXPECT_TRUE(Pref::showPropIndicators);
    EXPECT_TRUE(Pref::chatLogDark);
    EXPECT_EQ(Pref::webEmbedZoom, 5.0);
    EXPECT_EQ(Pref::webEmbedReaperMode, "destroy");
    EXPECT_FALSE(Pref::webCacheAutoClean);
    EXPECT_EQ(Pref::webCacheAutoCleanMB, 200) << "4 MB is put back";
    EXPECT_EQ(Pref::debugCategoryFlags, 9);
    EXPECT_FALSE(Pref::chatLogEmoticons);
    EXPECT_EQ(Pref::useWebPForProps, c.webP) << c.rest.size();
    EXPECT_EQ(Pref::EmojiPickerXY[0], c.top) << c.rest.size();
    EXPECT_EQ(Pref::EmojiPickerVisible, c.visible) << c.rest.size();
  }
}

TEST_F(PrefRecord, FourBytesAfterTheFixedPartAreNoTrailer) {
  std::string base = Pref::RecordBytes();
  Pref::ResetToInitialValues();
  // The marker counts only with a version byte behind it. Without one the record still reads as
  // good, and the setting checked below stays on.
  EXPECT_TRUE(Pref::ReadRecord(base.substr(0, markerAt(base)) + "PTLV"));
  EXPECT_TRUE(Pref::webCacheAutoClean);
}

}  // namespace
