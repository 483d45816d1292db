// The bag windows' edits on a bag in a temporary folder, the category files read back:
// reordering, moving with a target that cannot take the props, found-again positions after
// the category changed under a drag, inserting, and "NewN" names.
#include <gtest/gtest.h>

#include "props/BagEdits.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/BagFiles.h"

namespace {

namespace bf = kc_test::bagfiles;

struct EditsFixture : bagtest::BagFixture {
  std::vector<bf::Prop> props;
  void SetUp() override {
    BagFixture::SetUp();
    for (int i = 0; i < 5; ++i) props.push_back({std::string(1, char('A' + i)), 10 + i, 0x70u + uint32_t(i), 1, 2, 3});
    bf::WriteBag(bag(), props, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2, 3, 4}}, {"2-Hats.favs", {}}});
    reopen();
  }
  PropM::PropCatagory& cat(int i) { return *PropM::PropCatagories[size_t(i)]; }
  PropM::BagEntryRef ref(int prop, int64_t position) { return {position, props[size_t(prop)].id, props[size_t(prop)].crc}; }
  std::vector<int32_t> file(const char* name) {
    flush();
    return bf::FavIds(bag() / name);
  }
  static std::vector<int32_t> ids(std::initializer_list<int> letters) {
    std::vector<int32_t> out;
    for (int l : letters) out.push_back(10 + l);
    return out;
  }
};

TEST_F(EditsFixture, MoveWithinCategoryKeepsOrderAndWritesTheFile) {
  struct Case {
    std::vector<int> moved;  // props by letter, at their own positions
    int64_t insertAt;
    std::vector<int32_t> after;
  } cases[] = {
      {{1, 3}, 5, ids({0, 2, 4, 1, 3})},
      {{4}, 0, ids({4, 0, 1, 2, 3})},
      {{0, 2}, 4, ids({1, 3, 0, 2, 4})},
      {{3}, 3, ids({0, 1, 2, 3, 4})},
  };
  for (const auto& c : cases) {
    SetUp();
    std::vector<PropM::BagEntryRef> refs;
    for (int m : c.moved) refs.push_back(ref(m, m));
    PropM::MoveWithinCategory(cat(1), refs, c.insertAt);
    EXPECT_EQ(cat(1).catID, c.after);
    EXPECT_EQ(file("KeldarChat.favs"), c.after);
    TearDown();
  }
}

TEST_F(EditsFixture, ReorderTable) {
  // A B C D E F at positions 0 to 5.
  props.push_back({"F", 15, 0x75u, 1, 2, 3});
  struct Case {
    std::vector<int64_t> positions;
    int64_t target;
    std::vector<int32_t> after;
    std::vector<int64_t> now;
  } cases[] = {
      {{1, 3}, 5, ids({0, 2, 4, 1, 3, 5}), {3, 4}},
      {{3, 1, 3}, 0, ids({1, 3, 0, 2, 4, 5}), {0, 1}},
      {{1, 3}, 2, ids({0, 1, 3, 2, 4, 5}), {1, 2}},
      {{4}, 6, ids({0, 1, 2, 3, 5, 4}), {5}},
      {{2, 3}, 3, ids({0, 1, 2, 3, 4, 5}), {2, 3}},
      {{9, -1}, 2, ids({0, 1, 2, 3, 4, 5}), {}},
  };
  for (const auto& c : cases) {
    bf::WriteBag(bag(), props, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2, 3, 4, 5}}, {"2-Hats.favs", {}}});
    reopen();
    std::vector<PropM::BagEntryRef> refs;
    for (int64_t p : c.positions)
      refs.push_back(p >= 0 && p < 6 ? ref(int(p), p) : PropM::BagEntryRef {p, 999, 9});
    EXPECT_EQ(PropM::MoveWithinCategory(cat(1), refs, c.target), c.now) << c.target;
    EXPECT_EQ(file("KeldarChat.favs"), c.after) << c.target;
  }
}

TEST_F(EditsFixture, PositionsChangedUnderADragAreFoundAgainOrSkipped) {
  // The drag recorded B at 1 and D at 3; meanwhile A left the category.
  cat(1).RemoveProp(0);
  const std::vector<PropM::BagEntryRef> refs {ref(1, 1), ref(3, 3), {2, 999, 9}};
  EXPECT_EQ(PropM::CurrentPositions(cat(1), refs), (std::vector<int64_t> {0, 2}));
  EXPECT_EQ(PropM::MoveToCategory(cat(1), refs, cat(2)), 2);
  EXPECT_EQ(file("2-Hats.favs"), ids({1, 3}));
  EXPECT_EQ(file("KeldarChat.favs"), ids({2, 4}));
}

TEST_F(EditsFixture, AMoveTakesOutOnlyWhatTheTargetHolds) {
  // An entry whose prop the bag's index lacks can be filed nowhere: it leaves all the same,
  // and the target does not list it.
  cat(1).catID.push_back(77);
  cat(1).catCRC.push_back(7);
  cat(1).catStart.push_back(0);
  cat(1).catLen.push_back(100);
  const size_t before = cat(1).catID.size();
  const std::vector<PropM::BagEntryRef> refs {ref(0, 0), {5, 77, 7}};
  EXPECT_EQ(PropM::MoveToCategory(cat(1), refs, cat(2)), 2);
  EXPECT_EQ(cat(1).catID.size(), before - 2);
  EXPECT_EQ(cat(1).catID.front(), 11);
  EXPECT_NE(cat(1).catID.back(), 77);
  EXPECT_FALSE(cat(2).ContainsProp(77, 7));
  // A target without an open file takes nothing, so nothing leaves.
  cat(2).CloseStream();
  EXPECT_EQ(PropM::MoveToCategory(cat(1), {ref(1, 0)}, cat(2)), 0);
  EXPECT_EQ(cat(1).catID.front(), 11);
}

TEST_F(EditsFixture, InsertAndNames) {
  EXPECT_EQ(PropM::InsertIntoCategory(cat(2), {ref(2, -1), ref(4, -1), {0, 999, 1}}, 0), 2) << "not in the bag: skipped";
  EXPECT_EQ(PropM::InsertIntoCategory(cat(2), {ref(0, -1), ref(2, -1)}, 1), 2) << "listed already: entered again";
  EXPECT_EQ(file("2-Hats.favs"), ids({4, 2, 0, 2})) << "each at the same place";
  EXPECT_EQ(PropM::UniqueCategoryName({"Bag", "New1", "new3"}), "New2");
  EXPECT_EQ(PropM::UniqueCategoryName({"New1", "New2", "New3"}), "New4");
  auto added = PropM::AddCategory("New1");
  ASSERT_TRUE(added);
  EXPECT_TRUE(bagtest::fs::exists(bag() / "3-New1.favs"));
}

TEST_F(EditsFixture, DuplicateChecksTheRecordsLength) {
  // A big record at the end: 3 MiB exactly is copied, one byte more is refused.
  bf::Prop big {"big", 90, 0x99, 1, 1, 1};
  big.data = std::string(3145728 - 44, 'z');
  props.push_back(big);
  bf::WriteBag(bag(), props, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2, 3, 4, 5}}});
  reopen();
  struct Case {
    int64_t position, length;
    PropM::DuplicateResult result;
  } cases[] = {
      {0, 43, PropM::DuplicateResult::Size},
      {0, 44, PropM::DuplicateResult::Done},
      {5, 3145728, PropM::DuplicateResult::Done},
      {5, 3145729, PropM::DuplicateResult::Size},
  };
  for (const auto& c : cases) {
    const int64_t k = PropM::FindBagProp(cat(1).catID[size_t(c.position)], cat(1).catCRC[size_t(c.position)]);
    ASSERT_GE(k, 0);
    const uint32_t kept = PropM::PBlen[size_t(k)];
    PropM::PBlen[size_t(k)] = uint32_t(c.length);
    const size_t before = cat(1).catID.size();
    const auto d = PropM::DuplicateEntry(cat(1), c.position);
    PropM::PBlen[size_t(k)] = kept;
    EXPECT_EQ(d.result, c.result) << c.length;
    if (c.result == PropM::DuplicateResult::Done) {
      EXPECT_EQ(cat(1).catID.size(), before + 1) << c.length;
      EXPECT_EQ(cat(1).catID[size_t(c.position) + 1], d.newId) << "the copy follows its source";
      EXPECT_NE(d.newId, cat(1).catID[size_t(c.position)]);
    } else {
      EXPECT_EQ(cat(1).catID.size(), before) << c.length;
    }
  }
  EXPECT_EQ(PropM::DuplicateEntry(cat(1), 99).result, PropM::DuplicateResult::Missing);
}

}  // namespace
