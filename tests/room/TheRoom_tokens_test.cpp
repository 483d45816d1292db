/*
 * Checks how a room keeps a token together with the URL prefixes it may be sent to, from the test
 * of a single prefix, through storing, to the choice made for a URL. A token is stored when both
 * it and at least one prefix pass; a later lookup then returns the token or an empty string.
 * Connecting drops both.
 */
#include <gtest/gtest.h>

#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

const std::string kToken(16, 'a');

TEST(TheRoomTokens, PrefixRule) {
  // 18 characters, 181 times p and a slash make exactly 200, the longest prefix accepted; the last
  // row makes 201 of it.
  const std::string longPath = "https://h.example/" + std::string(200 - 19, 'p') + "/";
  struct Case {
    std::string prefix;
    bool ok;
  } cases[] = {
      {"http://media.example/", true},
      {"https://media.example:8443/scripts/", true},
      {"HTTPS://media.example/", false},
      {"https://media.example", false},
      {"https:///", false},
      {"https://user@media.example/", false},
      {"https://media_example/", false},
      {"https://media.example/a\\b/", false},
      {"https://media.example/\x7F/", false},
      {"https://media.example/a b/", false},
      {"https://media.example/../", false},
      {"https://media.example/%?#/", true},
      {longPath, true},
      {longPath.substr(0, longPath.size() - 1) + "x/", false},
  };
  // Row 12, counted from 0, is the long path; this guards the sum above.
  ASSERT_EQ(cases[12].prefix.size(), 200u);
  for (const auto& c : cases) EXPECT_EQ(TheRoom::IsTokenPrefix(c.prefix), c.ok) << c.prefix;
}

TEST_F(SessionTest, TokenIsStoredOnlyWithAUsablePrefix) {
  struct Case {
    std::string t;
    std::string u;
    size_t prefixes;
  } cases[] = {
      {std::string(15, 'a'), "https://a.example/", 0},
      {std::string(16, 'a'), "https://a.example/", 1},
      {std::string(256, '.'), "https://a.example/", 1},
      {std::string(257, '0'), "https://a.example/", 0},
      {"0123456789abcdeF", "https://a.example/", 0},
      {"0123456789abcdeg", "https://a.example/", 0},
      {kToken, "https://a.example/ ftp://b/ http://c.example/x/", 2},
      {kToken, "https://a.example/  https://b.example/", 2},
      {kToken, "nothing", 0},
  };
  // Lengths 16 and 256 pass, 15 and 257 fail, and a capital F or a g fails at a good length. The
  // list is split at spaces: the ftp entry is dropped, and a doubled space adds no empty entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t + " " + c.u);
    TheRoom session;
    session.SetKeldarToken(kToken, "https://old.example/");
    session.SetKeldarToken(c.t, c.u);
    EXPECT_EQ(session.keldarTokenPrefixes.size(), c.prefixes);
    EXPECT_EQ(session.keldarToken.empty(), c.prefixes == 0) << "a refused message removes the old token too";
  }
}

TEST_F(SessionTest, TokenGoesOnlyToUrlsUnderTheFirstMatchingHttpsPrefix) {
  TheRoom session;
  session.SetKeldarToken(kToken, "https://a.example/deep/ https://a.example/ http://plain.example/");
  struct Case {
    std::string url;
    bool token;
  } cases[] = {
      {"https://a.example/", false},
      {"https://a.example/file.js", true},
      {"https://a.example/x/../y", false},
      {"https://a.example/%2e%2e/y", false},
      {"https://a.example/%2E/y", false},
      {"https://a.example/a\\b", false},
      {"https://a.example/f?q=..", true},
      {"https://a.example/f#..", true},
      {"https://a.example/deep/..x", false},  // the longer prefix decides
      {"http://plain.example/f", false},      // never in the clear
      {"https://other.example/f", false},
  };
  // Dots and their %2e forms are refused in the path but allowed after ? or #. The bare prefix,
  // with nothing behind it, gets no token either.
  for (const auto& c : cases) EXPECT_EQ(session.KeldarTokenFor(c.url), c.token ? kToken : "") << c.url;
}

TEST_F(SessionTest, EveryConnectionStartsWithoutAToken) {
  ScriptedServer server;
  TheRoom session;
  session.SetKeldarToken(kToken, "https://a.example/");
  connect(session, server, false);
  EXPECT_TRUE(session.keldarToken.empty());
  EXPECT_TRUE(session.keldarTokenPrefixes.empty());
}

}  // namespace
}  // namespace kc_test
