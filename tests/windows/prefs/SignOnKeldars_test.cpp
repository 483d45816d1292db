// The stored form of the sign-on sound servers: read back as the list shows it, and written
// from the chosen rows.
#include <gtest/gtest.h>

#include "windows/prefs/SignOnKeldars.h"

namespace {
using Pairs = std::vector<std::pair<std::string, std::string>>;

// A stored line is key, tab, name. Keys are trimmed and lowercased before they are compared, so "
// a:1 " and "A:1" are one server and the later name wins. Names keep their spaces, and anything
// after a second tab is dropped.
TEST(SignOnKeldars, ReadingTrimsKeysKeepsTheLastNameAndSkipsEmptyKeys) {
  struct Case {
    const char* stored;
    Pairs read;
  } cases[] = {
      {"", {}},
      {"Host.Example:9998", {{"host.example:9998", ""}}},
      {"  a:1 \tFirst\nA:1\tSecond", {{"a:1", "Second"}}},
      {"\tnameless\nb:2\tB\tignored", {{"b:2", "B"}}},
      {"c:3\t  spaced  ", {{"c:3", "  spaced  "}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SignOnKeldars::Read(c.stored), c.read) << c.stored;
}

// `both:5` is offered first with a blank name, so its stored name labels it and the second offer
// is ignored. `fresh:7` has no name at all and shows its key. Labels sort without regard to case;
// keys sort as text, which puts host:10 before host:2.
TEST(SignOnKeldars, RowsListOfferedServersOnceThenStoredOnesSortedByLabelThenKey) {
  const std::string stored = "zed:1\tZeta\nalpha:2\talpha\nhost:10\tSame\nhost:2\tSame\nboth:5\tSaved name";
  const Pairs offered = {{"both:5", "  "}, {"both:5", "Other"}, {"fresh:7", ""}, {"live:8", "Live One"}};
  std::vector<std::string> labels, keys;
  std::vector<bool> chosen;
  for (const auto& r : SignOnKeldars::Rows(stored, offered)) {
    labels.push_back(r.Label());
    keys.push_back(r.key);
    chosen.push_back(r.chosen);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"alpha", "fresh:7", "Live One", "Same", "Same", "Saved name", "Zeta"}));
  EXPECT_EQ(keys, (std::vector<std::string>{"alpha:2", "fresh:7", "live:8", "host:10", "host:2", "both:5", "zed:1"}));
  EXPECT_EQ(chosen, (std::vector<bool>{true, false, false, true, true, true, true}));
}

TEST(SignOnKeldars, WritingKeepsChosenRowsOnOneLineEach) {
  const std::vector<SignOnKeldars::Entry> rows = {
      {"a:1", "Tab\there", true}, {"b:2", "", true}, {"c:3", "Line\r\nbreak", true}, {"d:4", "skipped", false}};
  // Tabs and line ends separate fields and rows, so each such character in a name becomes one
  // space, and "\r\n" becomes two.
  EXPECT_EQ(SignOnKeldars::Write(rows), "a:1\tTab here\nb:2\tb:2\nc:3\tLine  break");
  EXPECT_EQ(SignOnKeldars::Write({{"d:4", "x", false}}), "");
  // What is written reads back as the same servers.
  EXPECT_EQ(SignOnKeldars::Read(SignOnKeldars::Write(rows)),
            (Pairs{{"a:1", "Tab here"}, {"b:2", "b:2"}, {"c:3", "Line  break"}}));
}

}  // namespace
