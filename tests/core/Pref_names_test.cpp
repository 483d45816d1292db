// The current user name and the packing of the recent names.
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
  EXPECT_EQ(Pref::nametextLoadSave().size(), 8u * 31);
  Pref::nametextAry = {std::string(255, 'a'), "b"};
  EXPECT_EQ(Pref::nametextLoadSave(), "") << "a 256-byte piece never fits";

  std::string accented;
  while (accented.size() < 300) accented += "é";
  Pref::nametextAry = {accented};
  std::string packed = Pref::nametextLoadSave();
  EXPECT_EQ(uint8_t(packed[0]), 254) << "cut before a split character";
  Pref::nametextAry.clear();
  Pref::nametextLoadSave(packed);
  EXPECT_EQ(Pref::nametextAry, (Pref::TextList{accented.substr(0, 254)}));
}

TEST_F(PrefNames, UnpackingAppendsWhatIsThere) {
  Pref::nametextLoadSave(std::string("\x03" "Ann\x00\x09" "Bo", 8));
  EXPECT_EQ(Pref::nametextAry, (Pref::TextList{"Ann", "", "Bo"})) << "a last name cut short keeps its bytes";
}

}  // namespace
