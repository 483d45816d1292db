// The avatar macro records on a real bag: the bytes of a slot, what a drop keeps, a slot
// past the end, more than nine ids, a slot outside the file's 48, and the props filed in
// the current category.
#include "props/MacroRecord.h"

#include "tests/props/PropBagStoreSupport.h"

namespace bagtest {
namespace {

uint32_t BE32At(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
         uint8_t(s[at + 3]);
}

TEST_F(BagFixture, MacroRecordsHoldNineIdsTheFaceAndTheDecoration) {
  PropM::PropBagInitialize();
  auto& stream = *PropM::PropBagMacroStream;
  const auto file = [&] {
    flush();
    return Bytes(bag() / "macro");
  };
  PropM::SaveToMacro(stream, 47, {}, 3, 7, 0);
  std::string m = file();
  ASSERT_EQ(m.size(), 48u * 42u);
  EXPECT_EQ(m.substr(0, 47 * 42), std::string(47 * 42, '\0')) << "the slots before read as zeros";
  for (int i = 0; i < 9; ++i) EXPECT_EQ(BE32At(m, 47 * 42 + 4 * size_t(i)), 0u);
  EXPECT_EQ(uint8_t(m[47 * 42 + 36]), 3);
  EXPECT_EQ(uint8_t(m[47 * 42 + 37]), 7);
  // Twelve ids: the first nine, and slot 2 untouched.
  std::vector<int64_t> twelve;
  for (int64_t i = 1; i <= 12; ++i) twelve.push_back(100 + i);
  PropM::SaveToMacro(stream, 1, twelve, 1, 2, 55);
  m = file();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(BE32At(m, 42 + 4 * size_t(i)), uint32_t(101 + i));
  EXPECT_EQ(BE32At(m, 42 + 38), 55u);
  EXPECT_EQ(m.substr(84, 42), std::string(42, '\0'));
  // A drop: face and colour stay, the decoration becomes 0.
  PropM::SaveToMacro(stream, 1, {7}, int8_t(-1), int8_t(-1), 0);
  m = file();
  EXPECT_EQ(BE32At(m, 42), 7u);
  EXPECT_EQ(BE32At(m, 46), 0u);
  EXPECT_EQ(uint8_t(m[42 + 36]), 1);
  EXPECT_EQ(uint8_t(m[42 + 37]), 2);
  EXPECT_EQ(BE32At(m, 42 + 38), 0u);
  // Outside the 48 slots nothing is written.
  PropM::SaveToMacro(stream, 48, {9}, 0, 0, 0);
  PropM::SaveToMacro(stream, -1, {9}, 0, 0, 0);
  EXPECT_EQ(file().size(), 48u * 42u);
}

TEST_F(BagFixture, ASavedMacroFilesItsPropsInTheCurrentCategory) {
  PropM::PropBagInitialize();
  PropM::PropBagWrite(Record("p", 0x40, "d"), 31, 31, 0);
  PropM::CurrentCatagoryIndex = 1;
  auto& cat = *PropM::PropCatagories[1];
  ASSERT_EQ(cat.FindProp(31), -1);
  PropM::SaveToMacro(*PropM::PropBagMacroStream, 0, {31, 999}, 0, 0, 0);
  EXPECT_GE(cat.FindProp(31), 0) << "a prop the bag holds joins the category";
  EXPECT_EQ(cat.FindProp(999), -1) << "an id the bag lacks is written all the same, filed nowhere";
}

}  // namespace
}  // namespace bagtest
