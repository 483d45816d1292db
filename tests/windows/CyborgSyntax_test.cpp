// The script editor's colouring arithmetic: the command words against the interpreter's
// keywords, the scanner's regions, the edit plan, and planned repaints equal to full runs.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "windows/cyborg/CyborgLines.h"
#include "windows/cyborg/CyborgSyntax.h"

namespace {

using namespace CyborgSyntax;

// The tests run the script colouring as a chain: HlReadUnits turns text into units, HlScan writes
// their coloured regions as starts, lengths and kinds, and HlPlan compares the new units and
// regions with a Previous to give a range to reset and a span of regions to paint again. Fixed
// texts pin the regions and the plans. A random run then applies each plan to a model of the text
// area, which must match a full repaint, and hands the result to the next round. Line counting is
// tested apart from this chain, on plain strings.
const char* const kKeywords[] = {
#define ZIRN_KEYWORD(keyword, cls, family) keyword,
#include "script/commands/ZirnKeywords.def"
#undef ZIRN_KEYWORD
};

TEST(CyborgSyntax, EveryCommandWordIsAKeywordAndTheKnownOthersStayPlain) {
  const auto words = CommandSet();
  EXPECT_EQ(words.size(), 308u);
  // Each entry of the keyword list expands to its first argument alone, so the array holds bare
  // names that the set can look up.
  std::set<std::string> keywords(std::begin(kKeywords), std::end(kKeywords));
  for (const auto& w : words) EXPECT_TRUE(keywords.count(w)) << w << " is no keyword of the interpreter";
  const std::set<std::string> plain = {
      "BGANIMSTATE", "EMBEDLAYER", "GETBGFRAME", "GETEMBEDOPACITY", "GETPICCONTRAST", "HIDEBUBBLES",
      "MEDIAPRELOAD", "MOVESPOTBOTTOM", "MOVESPOTTOP", "NATIVELANG", "NBRBGFRAMES", "PAUSEBGANIM", "PLATFORM",
      "PROPCURRENTFRAME", "PROPFRAMECOUNT", "PROPISANIMATED", "PROPISPAUSED", "PROPPAUSE", "PROPPLAY",
      "PROPRESTART", "PROPSEEKFRAME", "RESUMEBGANIM", "SETBGFRAME", "SETDECO", "SETEMBEDOPACITY",
      "SETSPOTVIDEOAUDIO", "SOUNDRESTART", "SPOTPAUSE", "SPOTPLAY", "SPOTRESTART", "STEPBGANIM", "UNIXTIME",
      "VIDEOVOLUME", "WEBCLICKTHRU", "WEBFOCUS", "WEBMUTE", "WEBPAUSE", "WEBPLAY", "WEBRESTART", "WEBTRANSPARENT",
      "WEBUNMUTE", "_BREAKPOINT", "_TRACE"};
  EXPECT_EQ(plain.size(), 43u);
  for (const auto& k : plain) {
    EXPECT_TRUE(keywords.count(k)) << k << " should be a keyword";
    EXPECT_FALSE(words.count(k)) << k << " should stay plain";
  }
}

// One expected region, counted from the start of the text. The kinds in the table below are 1 for
// a comment, 2 for a string, 3 for a square bracket, 4 for a brace, 5 for the words of an ON line
// and 6 for a command.
struct R {
  int64_t start, length, kind;
  bool operator==(const R&) const = default;
};
std::vector<R> scan(const std::string& text) {
  static const auto words = CommandSet();
  Regions out;
  HlScan(HlReadUnits(text), words, out);
  std::vector<R> r;
  // Regions keeps parallel arrays, so one index joins the start, length and kind of a region.
  for (size_t i = 0; i < out.size(); ++i) r.push_back({out.start[i], out.length[i], out.kind[i]});
  return r;
}
std::ostream& operator<<(std::ostream& o, const R& r) { return o << "(" << r.start << "," << r.length << "," << r.kind << ")"; }

// In these rows ON is coloured only at the start of the text with a blank and an event word after
// it: "ON{" and "}ON x" yield just the brace. A digit or underscore before SAY, or an accented
// letter after it, does not stop the match, while the S of SAYS does. A semicolon inside quotes
// opens no comment and a quote inside a comment opens no string, but an open string runs on across
// the line break.
TEST(CyborgSyntax, ScannerRegions) {
  const struct {
    const char* text;
    std::vector<R> regions;
  } cases[] = {
      {"ON SELECT {", {{0, 2, 5}, {3, 6, 5}, {10, 1, 4}}},
      {"on   select {", {{0, 2, 5}, {5, 6, 5}, {12, 1, 4}}},
      {"ON{", {{2, 1, 4}}},
      {"ON\nSAY", {{3, 3, 6}}},
      {"ON", {}},
      {"}ON x", {{0, 1, 4}}},
      {"{ON x", {{0, 1, 4}}},
      {"say Say SAY", {{0, 3, 6}, {4, 3, 6}, {8, 3, 6}}},
      {"SAYS", {}},
      {"3SAY", {{1, 3, 6}}},
      {"MY_SAY", {{3, 3, 6}}},
      {"SAY\xC3\xA9", {{0, 3, 6}}},
      {"S\xC3\x80Y", {}},  // an accented letter in place of A: not the word
      {"SAY;x", {{0, 3, 6}, {3, 2, 1}}},
      {"\"a;b#c\" x", {{0, 7, 2}}},
      {"; a \"quote\nSAY", {{0, 10, 1}, {11, 3, 6}}},
      {"\"a\\\"b\" SAY", {{0, 6, 2}, {7, 3, 6}}},
      {"\"ab\\", {{0, 4, 2}}},
      {"\"open\nSAY", {{0, 9, 2}}},
      {"[1 2] x", {{0, 1, 3}, {4, 1, 3}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(scan(c.text), c.regions) << "\"" << c.text << "\"";
}

Previous previousOf(const std::string& text) {
  Previous p;
  p.units = HlReadUnits(text);
  HlScan(p.units, CommandSet(), p.regions);
  return p;
}
// Scans the old and the new text with the same words, so that the plan compares two consistent
// states. Both caret fields hold -1, which is no position in a text, unless the case passes its
// own.
Plan planFor(const std::string& before, const std::string& after, int64_t caretMin = -1, int64_t caretMax = -1) {
  Previous p = previousOf(before);
  p.caretMin = caretMin;
  p.caretMax = caretMax;
  Units u = HlReadUnits(after);
  Regions r;
  HlScan(u, CommandSet(), r);
  return HlPlan(u, r, p);
}

TEST(CyborgSyntax, PlanOfAnEditRun) {
  const std::string base = "ON ENTER {\n  SAY \"hi\"\n  x = 1\n}\n; end\n";
  {
    // One character inside "  x = 1": exactly that line, without its line break.
    std::string after = base;
    after.insert(after.find("x = 1") + 1, "y");
    const Plan p = planFor(base, after);
    const int64_t lineStart = static_cast<int64_t>(after.find("  xy = 1"));
    EXPECT_EQ(p.resetStart, lineStart);
    // The line starts at 22 and now has eight characters, so the end, 30, is exclusive and the
    // line break at 30 stays out.
    EXPECT_EQ(p.resetEnd, lineStart + 8);
    EXPECT_EQ(p.firstRegion, p.endRegion) << "no region on that line";
  }
  {
    // A new quote with none after it: a string to the end, repainted from its line on.
    std::string after = base;
    const size_t at = after.find("x = 1");
    after.insert(at, "\"");
    const Plan p = planFor(base, after);
    // The quote goes in at 24 and the line break before it is at 21, so the reset starts at 22.
    EXPECT_EQ(p.resetStart, static_cast<int64_t>(after.rfind('\n', at) + 1));
    EXPECT_EQ(p.resetEnd, static_cast<int64_t>(HlReadUnits(after).size()));
  }
  {
    // Two distant edits: from the first touched line to at least the last.
    std::string after = base;
    // Both replacements keep the length, so the edits sit at 0 to 2 and 34 to 37 in the old text
    // and the new.
    after.replace(0, 2, "on");
    after.replace(after.find("end"), 3, "END");
    const Plan p = planFor(base, after, 1, static_cast<int64_t>(after.find("END") + 3));
    EXPECT_EQ(p.resetStart, 0);
    EXPECT_GE(p.resetEnd, static_cast<int64_t>(after.find("END") + 3));
  }
  {
    // A line copied below itself: the repeated text (with the line break before it) reaches
    // back to the start of the line above the copied one.
    std::string after = base;
    const size_t line = base.find("  x = 1");
    // The copy takes 30 to 37. Read from the end, both texts agree back to the line break at 21,
    // which closes the SAY line starting at 11.
    after.insert(line + 8, "  x = 1\n");
    const Plan p = planFor(base, after);
    EXPECT_EQ(p.resetStart, static_cast<int64_t>(base.find("  SAY")));
    EXPECT_GE(p.resetEnd, static_cast<int64_t>(line + 16));
  }
}

// What a text area would show: a colour per character.
struct Painted {
  std::vector<int64_t> kind;
  void paint(int64_t s, int64_t l, int64_t k) {
    // The range must lie within the vector, as the index is not checked.
    for (int64_t i = s; i < s + l; ++i) kind[size_t(i)] = k;
  }
};
Painted full(const Units& u, const Regions& r) {
  Painted p {std::vector<int64_t>(u.size(), 0)};
  for (size_t i = 0; i < r.size(); ++i) p.paint(r.start[i], r.length[i], r.kind[i]);
  return p;
}

TEST(CyborgSyntax, RandomEditsRepaintedByPlanEqualAFullRun) {
  // With a fixed seed, the round number in a failure leads back to the same edit.
  std::mt19937 rng(88);
  const std::string pieces[] = {"SAY", " ", "\n", "\"", ";", "#", "{", "}", "[", "]", "ON ", "x", "\\", "é", "12", "say"};
  auto piece = [&] { return pieces[rng() % std::size(pieces)]; };
  std::string text;
  while (HlReadUnits(text).size() < 20000) text += piece();
  const auto words = CommandSet();
  Previous prev;
  prev.units = HlReadUnits(text);
  HlScan(prev.units, words, prev.regions);
  Painted shown = full(prev.units, prev.regions);
  for (int round = 0; round < 1000; ++round) {
    // An edit at a character boundary: insert or delete a few pieces.
    Units u = prev.units;
    const size_t at = rng() % (u.size() + 1);
    if (rng() % 2 && at < u.size()) {
      // Removes one to four units, fewer where the text ends first.
      u.erase(u.begin() + int64_t(at), u.begin() + int64_t(std::min(u.size(), at + 1 + rng() % 4)));
    } else {
      const Units add = HlReadUnits(piece() + piece());
      u.insert(u.begin() + int64_t(at), add.begin(), add.end());
    }
    // The clamp is needed when the edit is at the very end, where one past it would lie outside
    // the new text.
    prev.caretMin = prev.caretMax = int64_t(std::min(at + 1, u.size()));
    Regions r;
    HlScan(u, words, r);
    const Plan plan = HlPlan(u, r, prev);
    // The area's colours follow the text edit: kept around it, the new characters plain.
    Painted next {std::vector<int64_t>(u.size(), 0)};
    {
      // The shorter length bounds prefix and suffix together, so they never overlap: from "aa" to
      // "aaa" the prefix is 2, the suffix is held to 0, and the one new character stays plain.
      const size_t m = std::min(u.size(), prev.units.size());
      size_t p = 0;
      while (p < m && u[p] == prev.units[p]) ++p;
      size_t s = 0;
      while (s < m - p && u[u.size() - 1 - s] == prev.units[prev.units.size() - 1 - s]) ++s;
      for (size_t i = 0; i < p; ++i) next.kind[i] = shown.kind[i];
      for (size_t i = 0; i < s; ++i) next.kind[u.size() - 1 - i] = shown.kind[prev.units.size() - 1 - i];
    }
    // The reset has to come before the painting, or it would wipe the regions just drawn. The
    // region span indexes the new scan, not the previous one.
    next.paint(plan.resetStart, plan.resetEnd - plan.resetStart, 0);
    for (int64_t i = plan.firstRegion; i < plan.endRegion; ++i) next.paint(r.start[size_t(i)], r.length[size_t(i)], r.kind[size_t(i)]);
    const Painted want = full(u, r);
    ASSERT_EQ(next.kind, want.kind) << "round " << round << " at " << at;
    // The planned result, not the full one, is carried on, so each plan builds on the repaints
    // before it.
    shown = next;
    prev.units = std::move(u);
    prev.regions = std::move(r);
    prev.caretMin = prev.caretMax = -1;
  }
}

TEST(CyborgLines, CountsNumbersAndLineStarts) {
  EXPECT_EQ(CyborgLines::TotalLines("a\nb\nc"), 3);
  EXPECT_EQ(CyborgLines::TotalLines("a\nb\nc\n"), 4);
  EXPECT_EQ(CyborgLines::TotalLines("a\r\nb\rc"), 3);
  EXPECT_EQ(CyborgLines::GutterText(3), "1\n2\n3");
  EXPECT_EQ(CyborgLines::GutterText(0), "");
  const std::string t = "ab\ncd\r\n\xC3\xA9\xC3\xA9x\nlast";
  EXPECT_EQ(CyborgLines::LineStart(t, 0), 0);
  EXPECT_EQ(CyborgLines::LineStart(t, 1), 0);
  EXPECT_EQ(CyborgLines::LineStart(t, 2), 3);
  EXPECT_EQ(CyborgLines::LineStart(t, 3), 7) << "CR LF counts two";
  EXPECT_EQ(CyborgLines::LineStart(t, 4), 11) << "characters, not bytes";
  EXPECT_EQ(CyborgLines::LineStart(t, 9999), 15) << "past the last line: the end";
}

}  // namespace
