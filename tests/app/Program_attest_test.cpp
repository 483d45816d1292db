// The running program asked by its server to attest the session: the answer is signed with
// the key the profile's settings hold, and with the program's own key where the setting
// keeps it or holds no key at all.
#include <gtest/gtest.h>

#include <sstream>

#include "core/Pref.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

struct KeyCase {
  const char* name;
  std::optional<std::string> stored;  // none: the settings keep their initial key
  std::string expected;
};

class ProgramAttest : public LoggedOnProgram, public ::testing::WithParamInterface<KeyCase> {
protected:
  ProgramAttest() : LoggedOnProgram("attest") {}
  void SetUp() override {
    WithProfilePrefs(run, [] {
      if (GetParam().stored) Pref::attestKeyHex = *GetParam().stored;
      Pref::SetMenuChecked("OptionsToolbar", true);
      Pref::SetMenuChecked("OptionsChatLog", true);
      Pref::LoadSavePrefs(false);
    });
    LoggedOnProgram::SetUp();
  }
  // The first "'verifyreply" line the server received (plain talk, to the end of the text).
  std::optional<std::string> Reply() const {
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "talk" && m.body.rfind("'verifyreply", 0) == 0) return m.body.substr(0, m.body.find('\0'));
    return std::nullopt;
  }
};

TEST_P(ProgramAttest, TheAnswerIsSignedWithTheStoredKey) {
  WaitForStartUpToSettle();
  server.Send(Message(T("json"), R"({"name":"attest","body":{"nonce":4711}})", 0, false));
  std::optional<std::string> reply;
  ASSERT_TRUE(WaitFor([&] { return (reply = Reply()).has_value(); }, 20000)) << "no attestation reached the server";
  std::istringstream words(*reply);
  std::string verb, nonce, one, version, digest;
  words >> verb >> nonce >> one >> version >> digest;
  EXPECT_EQ(nonce, "4711");
  const std::string signedText = "attest|4711|1|" + version + "|" + std::to_string(kOwnId);
  EXPECT_EQ(digest, fw::Codec::EncodeHex(fw::Digest::HMAC_SHA1(fw::Codec::DecodeHex(GetParam().expected), signedText), true));
  CloseAndExpectCleanEnd();
}

const std::string kOwnKey = "00112233445566778899aabbccddeeff01234567";

INSTANTIATE_TEST_SUITE_P(Keys, ProgramAttest,
                         ::testing::Values(KeyCase {"Stored", kOwnKey, kOwnKey},
                                           KeyCase {"Default", std::nullopt, Pref::kDefaultAttestKeyHex},
                                           KeyCase {"NotAKey", std::string("not a key"), Pref::kDefaultAttestKeyHex}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
