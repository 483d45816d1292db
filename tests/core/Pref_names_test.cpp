// The current user name and the packing of the recent names.
#include "core/StringUtils.h"
#include "tests/core/PrefTestSupport.h"

namespace {

class PrefNames : public PrefTest {};

TEST_F(PrefNames, AssigningMovesANameToTheFront) {
  EXPECT_EQ(Pref::nametext(), "KeldarChat User");
  for (int i = 0; i < 11; ++i) Pref::nametext("n" + std::to_string(i));
  EXPECT_EQ(Pref::nametextAry.size(), 10u);
  EXPECT_EQ(Pref::nametextAry.back(), "n1") << "the eleventh name drops the oldest";
  Pref::nametext("n8");
  EXPECT_EQ(Pref::nametextAry.front(), "n8");
  EXPECT_EQ(Pref::nametextAry.size(), 10u);
  Pref::nametext("");
  EXPECT_EQ(Pref::nametext(), "n8");
  Pref::nametext("N8");
  EXPECT_EQ(Pref::nametextAry[1], "n8") << "letter case makes another name";
}

TEST_F(PrefNames, PackingStopsAtTheFirstNameThatDoesNotFit) {
  for (int i = 0; i < 10; ++i) Pref::nametext(std::string(28, 'a') + char('0' + i) + "x");
  EXPECT_EQ(Pref::nametextLoadSave().size(), 8u * 31) << "the ninth piece would make 279 bytes";
  Pref::nametextAry = {std::string(200, 'a'), std::string(100, 'b'), "c"};
  EXPECT_EQ(Pref::nametextLoadSave(), StringUtils::makePstring(std::string(200, 'a')))
      << "a short name after one that does not fit is dropped too";
  // A long name fills the field alone and drops the names after it.
  Pref::nametextAry = {std::string(255, 'a'), "b"};
  EXPECT_EQ(Pref::nametextLoadSave(), StringUtils::makePstring(std::string(254, 'a')));
}

// A name too long for the settings field comes back after a restart cut to at most 254
// bytes, at a character's edge, whatever its letters.
TEST_F(PrefNames, ALongNameComesBackCutAfterARestart) {
  const auto repeat = [](const std::string& s, size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += s;
    return out;
  };
  struct Case {
    std::string name;
    std::string back;
  } cases[] = {
      {std::string(254, 'a'), std::string(254, 'a')},                    // fits as it is
      {std::string(255, 'a'), std::string(254, 'a')},
      {std::string(1000, 'a'), std::string(254, 'a')},
      {repeat("\xC3\xA9", 300), repeat("\xC3\xA9", 254)},             // 127 letters of two bytes
      {"a" + repeat("\xC3\xA9", 300), "a" + repeat("\xC3\xA9", 252)},  // 253: the next letter ends past 254
      {repeat("\xE2\x82\xAC", 300), repeat("\xE2\x82\xAC", 252)},   // 84 letters of three bytes
  };
  for (const auto& c : cases) {
    Pref::ResetToInitialValues();
    Pref::nametext(c.name);
    Pref::LoadSavePrefs(false);
    Pref::ResetToInitialValues();
    ASSERT_FALSE(Pref::LoadSavePrefs(true)) << "a settings record was read";
    EXPECT_EQ(Pref::nametext(), c.back) << c.name.size() << " bytes";
  }
}

TEST_F(PrefNames, UnpackingAppendsWhatIsThere) {
  Pref::nametextLoadSave(std::string("\x03" "Ann\x00\x09" "Bo", 8));
  EXPECT_EQ(Pref::nametextAry, (Pref::TextList{"Ann", "", "Bo"})) << "a last name cut short keeps its bytes";
}

}  // namespace
