/*
 * Checks two status-code helpers against tables of codes, with no socket involved; a mismatch
 * prints the code that caused it.
 */
#include "net/HTTPUtils.h"

#include <gtest/gtest.h>

TEST(HTTPUtilsTest, OnlyTwoHundredsAreSuccess) {
  struct Case {
    int64_t status;
    bool ok;
  };
  // Both edges are covered: 199 and 300 fail while 200 and 299 pass, and 0 counts as no success
  // either.
  const Case cases[] = {{199, false}, {200, true},  {206, true},  {299, true},  {300, false}, {304, false},
                        {400, false}, {401, false}, {402, false}, {404, false}, {500, false}, {0, false}};
  for (const auto& c : cases) EXPECT_EQ(HTTPUtils::StatusOK(c.status), c.ok) << c.status;
}

TEST(HTTPUtilsTest, ReasonPhrases) {
  struct Case {
    int64_t status;
    const char* phrase;
  };
  // Only some 4xx and 5xx codes have a phrase: 200, 301 and 304 give an empty string, and so do
  // 418, 506 and values such as -1.
  const Case cases[] = {{200, ""},
                        {301, ""},
                        {304, ""},
                        {418, ""},
                        {499, ""},
                        {506, ""},
                        {0, ""},
                        {-1, ""},
                        {400, "Bad Request"},
                        {401, "Unauthorized"},
                        {404, "Not Found"},
                        {414, "Request-URI Too Long"},
                        {417, "Expectation Failed"},
                        {500, "Internal Server Error"},
                        {505, "HTTP Version Not Supported"}};
  for (const auto& c : cases) EXPECT_EQ(HTTPUtils::HTTPStatusMeaning(c.status), c.phrase) << c.status;
}
