/*
 * Tests the two checks of a text's shape, one for IPv4 addresses and one for host names, each
 * against a table of texts and expected results. They look at the text alone, so no lookup or
 * event loop is needed.
 */
#include <gtest/gtest.h>

#include "net/DNS.h"

TEST(DNSShape, IpAddressIsFourNumbersUpTo255AndNothingElse) {
  struct Case {
    const char* text;
    bool ip;
  } cases[] = {
    { "127.0.0.1", true },     { "0.0.0.0", true },        { "255.255.255.255", true },
    { "10.20.30.40", true },   { "999.1.1.1", false },     { "256.0.0.1", false },
    { "1.2.3.1000", false },   { "1.2.3", false },         { "1.2.3.4.5", false },
    { " 1.2.3.4", false },     { "1.2.3.4 ", false },      { "1.2.3.4\n", false },
    { "1.2.a.4", false },      { "1..3.4", false },        { "1.2.3.", false },
    { ".1.2.3", false },       { "01.2.3.4", false },      { "1.2.3.04", false },
    { "::1", false },          { "fe80::1", false },       { "", false },
    { "localhost", false },    { "+1.2.3.4", false },      { "1.2.3.-4", false },
  };
  // Leading zeros, signs, and spaces or a line break at either end are refused, so an address has
  // just one accepted spelling.
  for (const auto& c : cases) EXPECT_EQ(DNS::isIpAddress(c.text), c.ip) << '"' << c.text << '"';
}

TEST(DNSShape, HostShapeIsLettersDigitsUnderscoreDotHyphen) {
  struct Case {
    const char* text;
    bool host;
  } cases[] = {
    { "chat.example.invalid", true }, { "my_host-2.invalid", true }, { "1.2.3.4", true },
    { "-starts-with-hyphen", true },  { "", false },                 { "a b", false },
    { "host:80", false },             { "a/b", false },              { "a;b", false },
    { "$(x)", false },                { "a\nb", false },             { "caf\xc3\xa9", false },
  };
  // A leading hyphen passes here, so a caller that hands the name to a command line tool must
  // refuse it separately.
  for (const auto& c : cases) EXPECT_EQ(DNS::isHostOrIP(c.text), c.host) << '"' << c.text << '"';
}
