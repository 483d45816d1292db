// History, profile and the server address map.
#include "tests/core/PrefTestSupport.h"

namespace {

// Backs the tests below; each one sets the Pref statics it relies on before loading, since a value
// left by the step before would hide a load that did nothing.
class PrefSideFiles : public PrefTest {};

TEST_F(PrefSideFiles, HistoryFileBytesAndOddFiles) {
  Pref::connecthistory = {"a.example:9998", "bb.example:9999", ""};
  Pref::SaveHistory(file("History.tmp"));
  std::string bytes = contents(file("History"));
  // Each entry is one length byte followed by its text: 0x0e for 14 characters, 0x0f for 15, and a
  // lone 0x00 for the empty entry, 32 bytes in all. The explicit 32 keeps that final zero, and the
  // split literals stop the hex escapes from swallowing the letters after them.
  EXPECT_EQ(bytes, std::string("\x0e" "a.example:9998\x0f" "bb.example:9999\x00", 32));

  struct Case { const char* what; std::string bytes; std::string home; Pref::TextList expected; };
  // A length larger than what is left takes the rest: 0x09 followed by "de" still gives "de". An
  // empty file gives the home server, but only when its address holds a dot.
  const Case cases[] = {
      {"round trip", bytes, "", {"a.example:9998", "bb.example:9999", ""}},
      {"last entry cut short", "\x03" "abc\x09" "de", "", {"abc", "de"}},
      {"empty file: the home server", "", "home.example:9998", {"home.example:9998"}},
      {"empty file, home without a dot", "", "localhost:9998", {}},
  };
  for (const Case& c : cases) {
    Pref::connecthistory.clear();
    Pref::homekeldar = c.home;
    put(file("History"), c.bytes);
    Pref::LoadHistory(file("History"));
    EXPECT_EQ(Pref::connecthistory, c.expected) << c.what;
  }
  Pref::connecthistory.clear();
  Pref::homekeldar = "h.example:1";
  // A file that does not exist is treated as an empty one is, so the home server becomes the only
  // entry.
  Pref::LoadHistory(file("none"));
  EXPECT_EQ(Pref::connecthistory, (Pref::TextList{"h.example:1"}));
}

TEST_F(PrefSideFiles, Profile) {
  Pref::LoadProfile(file("Profile"));
  EXPECT_EQ(Pref::profile, "I havent set my profile yet.");
  Pref::profile = "";
  Pref::SaveProfile(file("Profile.tmp"));
  // A value neither saved nor the default, so the empty result below can only come from the load.
  // A saved empty profile stays empty; the default text is for a missing file.
  Pref::profile = "x";
  Pref::LoadProfile(file("Profile"));
  EXPECT_EQ(Pref::profile, "");
  Pref::profile = "Hello\nthere é";
  Pref::SaveProfile(file("Profile.tmp"));
  Pref::profile.clear();
  Pref::LoadProfile(file("Profile"));
  EXPECT_EQ(Pref::profile, "Hello\nthere é");
}

TEST_F(PrefSideFiles, KdnsFiles) {
  struct Case {
    const char* what;
    std::string text;
    bool mapped;      // a map was made
    int64_t mtime;
    std::string found;  // what a.example:9998 maps to
  };
  const Case cases[] = {
      {"map and stamp", R"({"mtime":12,"entries":{"a.example:9998":"a.example:9999"}})", true, 12, "a.example:9999"},
      {"no entries", R"({"mtime":5})", false, 5, "a.example:9998"},
      {"null entries", R"({"mtime":5,"entries":null})", false, 5, "a.example:9998"},
      {"no stamp", R"({"entries":{"A.EXAMPLE:9998":"b:1"}})", true, 0, "b:1"},
      {"entries not an object", R"({"entries":[1,2]})", true, 0, "a.example:9998"},
      {"not JSON", "mtime=3", false, 77, "a.example:9998"},
      {"empty", "", false, 77, "a.example:9998"},
      {"an array", "[1]", false, 77, "a.example:9998"},
      {"cut short", R"({"mtime":12,"entries":{"a.exam)", false, 77, "a.example:9998"},
  };
  for (const Case& c : cases) {
    Pref::kdns.reset();
    // A marker for "untouched": text that does not parse to an object leaves the stamp at 77,
    // while an object without mtime sets it to 0.
    Pref::kdnsMtime = 77;
    Pref::SaveKdns(file("kdns.tmp"), c.text);
    EXPECT_EQ(contents(file("kdns")), c.text) << c.what;
    Pref::LoadKdns(file("kdns"));
    EXPECT_EQ(Pref::kdns.has_value(), c.mapped) << c.what;
    EXPECT_EQ(Pref::kdnsMtime, c.mtime) << c.what;
    // An address with no entry maps to itself. The "A.EXAMPLE:9998" key answers the lower-case
    // query, so letter case does not count.
    EXPECT_EQ(Pref::KdnsLookup("a.example:9998"), c.found) << c.what;
  }
}

}  // namespace
