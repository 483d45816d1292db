// Remembered operator passwords and log-on answers.
#include <sys/stat.h>

#include "tests/core/PrefTestSupport.h"

namespace {

class PrefPasswords : public PrefTest {
protected:
  // Puts a map in place of the secret service. The callbacks capture this fixture, so they must
  // not be called after the test has ended.
  void useStore() {
    Pref::Secrets.Store = [this](const std::string& k, const std::string& v) { store[k] = v; return true; };
    Pref::Secrets.Lookup = [this](const std::string& k) -> std::optional<std::string> {
      auto it = store.find(k);
      return it == store.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    Pref::Secrets.Clear = [this](const std::string& k) { store.erase(k); };
  }
  std::map<std::string, std::string> store;
};

// Stands in for a server connection and logs each request as one line of text in sent, so a test
// can check what was sent and in which order.
struct Connection : Pref::AutoLogonTarget {
  std::string server = "Keldar Central", nick;
  std::vector<std::string> sent;
  std::string servername() override { return server; }
  std::string Kaddy() override { return "chat.example"; }
  int64_t Kport() override { return 9998; }
  void SetPassword(const std::string& p) override { sent.push_back("password " + p); }
  void sendOperatorRequest(const std::string& p) override { sent.push_back("op " + p); }
  std::string sessionNick() override { return nick; }
  void sendUserName(const std::string& n, bool) override { sent.push_back("name " + n); }
  void sendAutr(const std::string& a) override { sent.push_back("autr " + a); }
};

TEST_F(PrefPasswords, WithoutASecretServiceTheFileKeepsThemForTheUserOnly) {
  Pref::autoauthlist = {"A:1", "B:2"};
  Pref::autoauthlistPass = {std::string("\x01\xff", 2), ""};
  Pref::SaveAutoAuth(file("Auth.tmp"));
  // Each entry is a server and its password, both with a length byte in front: 03 A:1 02 01 FF is
  // 7 bytes, 03 B:2 00 is 5, together 12. The explicit length keeps the final zero byte.
  EXPECT_EQ(contents(file("Auth")), std::string("\x03" "A:1\x02\x01\xff\x03" "B:2\x00", 12));
  struct stat st {};
  ASSERT_EQ(stat(file("Auth").NativePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Pref::ResetToInitialValues();
  Pref::LoadAutoAuth(file("Auth"));
  EXPECT_EQ(Pref::autoauthlist, (Pref::TextList{"A:1", "B:2"}));
  EXPECT_EQ(Pref::autoauthlistPass, (Pref::TextList{std::string("\x01\xff", 2), ""}));
}

TEST_F(PrefPasswords, WithASecretServiceTheFilesHoldOnlyTheServers) {
  useStore();
  Pref::autooplist = {"Keldar Central", "Other"};
  Pref::autooplistPass = {"cipher1", "cipher2"};
  Pref::SaveAutoOp(file("Operator.tmp"));
  EXPECT_EQ(contents(file("Operator")).find("cipher"), std::string::npos);
  EXPECT_EQ(store.size(), 2u);
  Pref::ResetToInitialValues();
  Pref::LoadAutoOp(file("Operator"));
  EXPECT_EQ(Pref::autooplistPass, (Pref::TextList{"cipher1", "cipher2"}));
  // The two lists are matched by index, so an entry has to leave both.
  Pref::autooplist.pop_back();
  Pref::autooplistPass.pop_back();
  Pref::SaveAutoOp(file("Operator.tmp"));
  EXPECT_EQ(store.size(), 1u) << "a removed entry leaves the store";

  // An older file with the values in it moves them into the store at the next save.
  put(file("Auth"), std::string("\x03" "A:1\x03" "abc", 8));
  Pref::LoadAutoAuth(file("Auth"));
  Pref::SaveAutoAuth(file("Auth.tmp"));
  // The server stays in the file with a value of length zero: 03 A:1 00.
  EXPECT_EQ(contents(file("Auth")), std::string("\x03" "A:1\x00", 5));
  EXPECT_EQ(store["Auth A:1"], "abc");
}

TEST_F(PrefPasswords, AutomaticOperatorAndLogOn) {
  Connection c;
  Pref::autooplist = {"KELDAR central"};
  Pref::autooplistPass = {"enc"};
  Pref::autostar = true;
  Pref::nametext("Zed");
  Pref::AutoOperator(c);
  // The server name matches whatever its letter case. The stored password goes out as it is, first
  // as the password and then with the operator request, and autostar puts the star before the
  // name.
  EXPECT_EQ(c.sent, (std::vector<std::string>{"password enc", "op enc", "name *Zed"}));
  c.sent.clear();
  Pref::autoop = false;
  Pref::AutoOperator(c);
  EXPECT_TRUE(c.sent.empty());

  // Log-on answers are found by address and port, here from Kaddy and Kport, and not by the
  // server's name.
  Pref::autoauthlist = {"CHAT.example:9998"};
  Pref::autoauthlistPass = {"xyz"};
  EXPECT_FALSE(Pref::AutoAuthenticate(c)) << "no cipher installed";
  Pref::DecipherText = [](const std::string& s) { return "plain-" + s; };
  EXPECT_TRUE(Pref::AutoAuthenticate(c));
  EXPECT_EQ(c.sent.back(), "autr plain-xyz");
}

TEST_F(PrefPasswords, OfferingToRememberAnOperatorPassword) {
  int asked = 0;
  int64_t answer = 2;
  Pref::AskAlert = [&](const std::string&, const std::string&, const std::string&) { ++asked; return answer; };
  Pref::AddAutoOperator("S", "p1");
  EXPECT_TRUE(Pref::autooplist.empty());
  answer = 1;
  Pref::AddAutoOperator("S", "p1");
  // The lower-case s finds the entry for S, so p2 replaces p1 without a third question.
  Pref::AddAutoOperator("s", "p2");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Pref::autooplistPass, (Pref::TextList{"p2"}));
}

}  // namespace
