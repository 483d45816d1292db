// Where scripts may reach: the host check on addresses as written, and the address policy
// on resolved addresses beside the chat server's.
#include "core/ScriptHosts.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptHosts, TheHostCheckRefusesThisMachineAndPrivateNetworksInEverySpelling) {
  struct Case {
    const char* address;
    const char* media;
    bool allowed;
  } cases[] = {
      // literals, as the addresses are written
      {"http://10.1.2.3/a", "", false},
      {"http://127.0.0.1/", "", false},
      {"http://172.20.0.1/", "", false},
      {"http://192.168.1.1/", "", false},
      {"http://169.254.0.1/", "", false},
      {"http://100.100.0.1/", "", false},
      {"http://0.0.0.0/", "", false},
      {"http://172.32.0.1/", "", true},
      {"http://100.128.0.1/", "", true},
      {"http://11.0.0.1/", "", true},
      {"https://Example.ORG:8443/x", "", true},
      {"http://a.b.c.d/", "", true},
      {"http://1..2.3/", "", true},
      {"", "", false},
      {"http:///path", "", false},
      // the media host always may, private or not
      {"http://192.168.0.10:8080/pics", " 192.168.0.10 ", true},
      {"http://192.168.0.11/", "192.168.0.10", false},
      // other spellings of the same numbers, and what hides a host
      {"http://127.1/", "", false},
      {"http://2130706433/", "", false},
      {"http://0x7f.0.0.1/", "", false},
      {"http://0177.0.0.1/", "", false},
      {"http://10.0.1/", "", false},
      {"http://127.0.0.1./", "", false},
      {"http://[::1]/", "", false},
      {"http://[::ffff:8.8.8.8]/", "", false},
      {"http://localhost:8080/", "", false},
      {"http://printer.localhost/", "", false},
      {"http://user@10.1.2.3/", "", false},
      {"http://8.8.8.8@10.1.2.3/", "", false},
      {"http://10.1.2.3\\@8.8.8.8/", "", false},
      {"http://134744072/", "", true},  // 8.8.8.8
      {"http://999.1.1.1/", "", true},  // no address: a name that will not resolve
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(Globals::IsAllowedScriptHost(c.address, c.media), c.allowed);
  }
}

TEST(ScriptHosts, ARestrictedAddressIsReachedOnlyInTheChatServersOwnRange) {
  struct Case {
    const char* address;
    const char* server;
    bool allowed;
  } cases[] = {
      {"8.8.8.8", "", true},
      {"2001:db8::1", "8.8.4.4", true},
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.2", "127.0.0.1", true},
      {"::1", "127.0.0.1", true},
      {"10.0.0.1", "127.0.0.1", false},
      {"192.168.1.20", "192.168.1.5", true},
      {"192.168.1.20", "10.0.0.5", false},
      {"127.0.0.1", "8.8.8.8", false},
      {"127.0.0.1", "", false},
      {"169.254.169.254", "8.8.8.8", false},
      {"100.64.0.1", "8.8.8.8", false},
      {"224.0.0.1", "8.8.8.8", false},
      {"255.255.255.255", "8.8.8.8", false},
      {"0.0.0.0", "8.8.8.8", false},
      {"::", "8.8.8.8", false},
      {"::ffff:10.0.0.1", "8.8.8.8", false},
      {"64:ff9b::a00:1", "8.8.8.8", false},
      {"2002:c0a8:101::1", "8.8.8.8", false},
      {"fe80::1%eth0", "8.8.8.8", false},
      {"fd00::5", "8.8.8.8", false},
      {"fd00::5", "fd12::1", true},
      {"ff02::1", "8.8.8.8", false},
      {"not an address", "8.8.8.8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address) + " beside " + c.server);
    EXPECT_EQ(Globals::ScriptAddressAllowed(c.address, c.server), c.allowed);
  }
}

}  // namespace
