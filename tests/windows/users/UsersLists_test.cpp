// The list messages as both users windows read them, the rows' sort keys, the block-move
// planner and the punishment badges: headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/base/MemoryBlock.h"
#include "windows/users/UsersLists.h"
#include "windows/users/UsersPanel.h"

namespace {

// Collects the records and, on request, where each begins in the message. A record has 4 bytes of
// id, 2 of flags, 2 of number and 1 of name length before its name, hence the 9 taken off the
// name's position. The names point into the block, so m has to outlive the returned records.
std::vector<UsersLists::Record> ReadAll(const fw::MemoryBlock& m, std::vector<int64_t>* offsets = nullptr) {
  std::vector<UsersLists::Record> out;
  UsersLists::ForEach(m, [&](const UsersLists::Record& r) {
    out.push_back(r);
    if (offsets) offsets->push_back(int64_t(r.name.data() - reinterpret_cast<const char*>(m.Data())) - 9);
  });
  return out;
}

// A record takes 9 bytes plus its name, rounded up to a multiple of 4: 9 + 3 = 12 stays 12, 9 + 4
// = 13 becomes 16, and 9 + 255 = 264 fits exactly. 255 is also the longest name a one-byte length
// can state.
TEST(UsersListsReader, NameLengthsGiveTheirStrides) {
  struct Case {
    size_t length;
    int64_t stride;
  };
  for (const Case& c : std::vector<Case>{{0, 12}, {3, 12}, {4, 16}, {255, 264}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(UsersLists::Stride(int64_t(c.length)), c.stride);
    const std::string name(c.length, 'n');
    // The second record shows whether the stride was right: after a wrong step its id, flags and
    // number would be read from the wrong bytes.
    const auto m = UsersLists::Build("rLst", {{5, 0, 1, name}, {6, 0x20, -3, "Z"}}, false);
    EXPECT_EQ(m.Size(), 12 + c.stride + 12);
    std::vector<int64_t> at;
    const auto rows = ReadAll(m, &at);
    ASSERT_EQ(rows.size(), 2u);
    // The first record follows the 12-byte header, the second one stride later. With a 4-letter
    // name that is 12 and 28.
    EXPECT_EQ(at, (std::vector<int64_t>{12, 12 + c.stride}));
    EXPECT_EQ(rows[0].name, name);
    EXPECT_EQ(rows[1].id, 6);
    EXPECT_EQ(rows[1].flags, 0x20);
    EXPECT_EQ(rows[1].number, -3) << "16-bit numbers are widened with their sign";
  }
}

TEST(UsersListsReader, BigEndianExampleAndItsLittleEndianTwin) {
  // The pieces with zero bytes carry an explicit length, because a plain literal would end at its
  // first zero. "\x03" stands apart from "Abc" because A, b and c are hex digits and would be
  // taken into the escape. The second field, 0x0c, is the 12 bytes of the record after the header,
  // and the third is the count.
  const std::string big = std::string("rLst", 4) + std::string("\0\0\0\x0c", 4) + std::string("\0\0\0\x01", 4) +
                          std::string("\0\0\0\x56", 4) + std::string("\0\x20", 2) + std::string("\0\x03", 2) + "\x03" +
                          "Abc";
  // Each number is swapped within its own width, and the tag is turned round like a 4-byte number.
  // The length byte and the name stay as they are.
  const std::string little = std::string("tsLr", 4) + std::string("\x0c\0\0\0", 4) + std::string("\x01\0\0\0", 4) +
                             std::string("\x56\0\0\0", 4) + std::string("\x20\0", 2) + std::string("\x03\0", 2) + "\x03" +
                             "Abc";
  ASSERT_EQ(big.size(), 24u);
  EXPECT_EQ(UsersLists::Build("rLst", {{86, 0x20, 3, "Abc"}}, false).ToString(), big);
  EXPECT_EQ(UsersLists::Build("rLst", {{86, 0x20, 3, "Abc"}}, true).ToString(), little);
  // A block made from a string does not know the order of its bytes, so it is set by hand before
  // reading. Both forms must give the same record.
  for (bool le : {false, true}) {
    fw::MemoryBlock m = fw::MemoryBlock::FromString(le ? little : big);
    m.SetLittleEndian(le);
    const auto rows = ReadAll(m);
    ASSERT_EQ(rows.size(), 1u) << le;
    EXPECT_EQ(rows[0].id, 86);
    EXPECT_EQ(rows[0].flags, 0x20);
    EXPECT_EQ(rows[0].number, 3);
    EXPECT_EQ(rows[0].name, "Abc");
  }
}

// The reader stops at the declared count or at the last record that fits, whichever comes first.
// Each record here takes 9 + 5 = 14 bytes, padded to 16, so the whole message has 12 + 32 = 44.
// With 3 bytes cut 41 remain, but the second record starts at 28 and its name ends at 42, so only
// one is read. A count of zero or less reads none.
TEST(UsersListsReader, TheCountNeverReadsPastTheMessage) {
  const std::vector<UsersLists::Entry> two = {{1, 0, 0, "Lobby"}, {2, 0, 0, "Attic"}};
  struct Case {
    int64_t count;
    size_t cut;  // bytes taken off the end
    size_t read;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0}, {-1, 0, 0}, {2, 0, 2}, {1, 0, 1}, {9, 0, 2}, {2, 3, 1},
                                         {2000000000, 0, 2}}) {
    SCOPED_TRACE(std::to_string(c.count) + " cut " + std::to_string(c.cut));
    fw::MemoryBlock m = UsersLists::Build("uLst", two, false, c.count);
    if (c.cut) m = m.Mid(0, m.Size() - int64_t(c.cut));
    m.SetLittleEndian(false);
    EXPECT_EQ(ReadAll(m).size(), c.read);
    // The declared count is reported as sent, even where it is negative or larger than the number
    // of records present.
    EXPECT_EQ(UsersLists::DeclaredCount(m), c.count);
  }
  EXPECT_EQ(ReadAll(fw::MemoryBlock::FromString("rLst")).size(), 0u) << "a message without its header";
}

TEST(UsersListsReader, NamesInWindows1252AndUtf8) {
  EXPECT_EQ(UsersLists::DecodeName("Caf\xE9", ""), "Caf\xC3\xA9") << "no encoding named: Windows Latin-1";
  // Byte 0x80 is the euro sign in Windows-1252 but a control character in ISO 8859-1, so this case
  // tells the two apart.
  EXPECT_EQ(UsersLists::DecodeName("\x80uro", "windows-1252"), "\xE2\x82\xACuro");
  EXPECT_EQ(UsersLists::DecodeName("Caf\xC3\xA9", "UTF-8"), "Caf\xC3\xA9");
}

// Where several flags are set, the highest key wins: 0x181 holds 1, 0x80 and 0x100 and gives 4,
// the key of flag 1, and 0x1002 gives the 5 of flag 2. Flag 0x200 has no rank of its own. For
// rooms 8 goes before 2 and 2 before 0x20, so 0x22 gives 2 and 0x28 gives 3.
TEST(UsersListsKeys, RankAndRoomKeys) {
  for (auto [flags, key] : std::vector<std::pair<int64_t, int64_t>>{
           {0, 0}, {0x1000, 1}, {0x80, 2}, {0x100, 3}, {0x181, 4}, {1, 4}, {2, 5}, {0x1002, 5}, {0x200, 0}})
    EXPECT_EQ(UsersLists::RankKey(flags), key) << flags;
  for (auto [flags, key] :
       std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {0x20, 1}, {0x22, 2}, {2, 2}, {8, 3}, {0xA, 3}, {0x28, 3}})
    EXPECT_EQ(UsersLists::RoomKey(flags), key) << flags;
}

// ------------------------------------------------------------------ planner

// The server's list after each line, as a server that honours them keeps it.
std::vector<int64_t> Replay(std::vector<int64_t> order, const std::vector<int64_t>& ids,
                            const std::vector<std::string>& lines) {
  // Lines are applied one after another, so each finds its room where the lines before it have
  // left it. "`uplist " has 8 characters and "`downlist " 10, which is where the number starts.
  // Room 5 in 1 to 8 stands at index 4, so "`uplist 3" takes it out and puts it back at index 1.
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto at = size_t(std::find(order.begin(), order.end(), ids[i]) - order.begin());
    const bool up = lines[i].rfind("`uplist ", 0) == 0;
    const int64_t n = std::stoll(lines[i].substr(up ? 8 : 10));
    const auto to = size_t(int64_t(at) + (up ? -n : n));
    order.erase(order.begin() + int64_t(at));
    order.insert(order.begin() + int64_t(to), ids[i]);
  }
  return order;
}

// The target is the id of the room to land before, with -2 for the front and -1 for the end. The
// block keeps the order of the list, not that of the selection. If the target itself moves, the
// next room that stays takes its place.
TEST(PlanBlockMove, WorkedRows) {
  struct Case {
    std::vector<int64_t> order, moving;
    int64_t target;
    std::vector<std::pair<int64_t, std::string>> planned;
    std::vector<int64_t> result;
  };
  const std::vector<int64_t> eight = {1, 2, 3, 4, 5, 6, 7, 8}, five = {1, 2, 3, 4, 5};
  // In the second row 3 goes down first, from index 2 to 4, then 2 from index 1 to 3. The other
  // way round 2 would pass 3 and the block would be reversed. Upward moves run from the front for
  // the same reason. Rooms already in place get no line, as 6 in the fifth row.
  const std::vector<Case> cases = {
      {eight, {5, 6}, 2, {{5, "`uplist 3"}, {6, "`uplist 3"}}, {1, 5, 6, 2, 3, 4, 7, 8}},
      {eight, {2, 3}, 6, {{3, "`downlist 2"}, {2, "`downlist 2"}}, {1, 4, 5, 2, 3, 6, 7, 8}},
      {eight, {2, 5}, -2, {{2, "`uplist 1"}, {5, "`uplist 3"}}, {2, 5, 1, 3, 4, 6, 7, 8}},
      {eight, {2, 5}, -1, {{5, "`downlist 3"}, {2, "`downlist 5"}}, {1, 3, 4, 6, 7, 8, 2, 5}},
      {eight, {6, 2}, 7, {{2, "`downlist 3"}}, {1, 3, 4, 5, 2, 6, 7, 8}},
      {eight, {2, 5}, 5, {{2, "`downlist 2"}}, {1, 3, 4, 2, 5, 6, 7, 8}},
      {eight, {3, 4}, 5, {}, eight},
      {eight, {7, 8}, 8, {}, eight},               // the target moves and nothing stays after it
      {eight, {2}, 99, {{2, "`downlist 6"}}, {1, 3, 4, 5, 6, 7, 8, 2}},  // unknown target: the end
      {eight, {42, 43}, 2, {}, eight},            // nothing listed
      {five, {4, 5}, -2, {{4, "`uplist 3"}, {5, "`uplist 3"}}, {4, 5, 1, 2, 3}},
      {five, {1, 2}, -1, {{2, "`downlist 3"}, {1, "`downlist 3"}}, {3, 4, 5, 1, 2}},
      {five, {2}, 5, {{2, "`downlist 2"}}, {1, 3, 4, 2, 5}},
      {five, {2, 4}, -2, {{2, "`uplist 1"}, {4, "`uplist 2"}}, {2, 4, 1, 3, 5}},
      {five, {1, 2}, -2, {}, five},
      {five, {5, 4}, -2, {{4, "`uplist 3"}, {5, "`uplist 3"}}, {4, 5, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    // Both outputs start with old content, so a row with nothing to plan also shows that the
    // planner empties them.
    std::vector<int64_t> ids = {77};
    std::vector<std::string> lines = {"stale"};
    const bool planned = UsersPanel::PlanBlockMove(c.order, c.moving, c.target, ids, lines);
    std::vector<std::pair<int64_t, std::string>> got;
    for (size_t i = 0; i < ids.size(); ++i) got.emplace_back(ids[i], lines[i]);
    EXPECT_EQ(got, c.planned) << "target " << c.target;
    EXPECT_EQ(planned, !c.planned.empty());
    EXPECT_EQ(Replay(c.order, ids, lines), c.result);
  }
}

// Compares the planner with a plain rebuild of the wanted order over 2000 random lists. The seed
// is fixed, so a failing round can be run again with the same library.
TEST(PlanBlockMove, RandomPlansReachTheirTargetOnAServer) {
  std::mt19937 random(85);
  for (int round = 0; round < 2000; ++round) {
    const int n = 1 + int(random() % 30);
    std::vector<int64_t> order(static_cast<size_t>(n));
    // The ids are 100, 103, 106 and so on, so the 5 used as a target below is in no list and
    // stands for an unknown room.
    for (int i = 0; i < n; ++i) order[size_t(i)] = 100 + i * 3;
    std::shuffle(order.begin(), order.end(), random);
    std::vector<int64_t> moving;
    for (int64_t id : order)
      if (random() % 3 == 0) moving.push_back(id);
    // The selection is shuffled as well, because the plan must not depend on the order in which
    // the rooms were selected.
    std::shuffle(moving.begin(), moving.end(), random);
    // Of the n + 3 picks the first n name a listed room, and the last three give the end, the
    // front and the unknown id.
    const int pick = int(random() % (n + 3));
    const int64_t target = pick < n ? order[size_t(pick)] : pick == n ? -1 : pick == n + 1 ? -2 : 5;
    std::vector<int64_t> ids;
    std::vector<std::string> lines;
    UsersPanel::PlanBlockMove(order, moving, target, ids, lines);
    // What the target order is, worked out independently of the planner.
    std::vector<int64_t> block, stay;
    for (int64_t id : order) (std::count(moving.begin(), moving.end(), id) ? block : stay).push_back(id);
    // The end is the default, and it holds for -1, for an unknown target and for a target with no
    // staying room at or after it.
    auto insert = stay.end();
    if (target == -2) {
      insert = stay.begin();
    } else if (auto at = std::find(order.begin(), order.end(), target); at != order.end()) {
      // Walks on from the target to the first room that stays, as a moving room cannot mark the
      // place where the block goes.
      for (; at != order.end(); ++at)
        if (!std::count(moving.begin(), moving.end(), *at)) {
          insert = std::find(stay.begin(), stay.end(), *at);
          break;
        }
    }
    std::vector<int64_t> want(stay.begin(), insert);
    want.insert(want.end(), block.begin(), block.end());
    want.insert(want.end(), insert, stay.end());
    ASSERT_EQ(Replay(order, ids, lines), want) << "round " << round;
  }
}

// With room 2 at two places a relative move would be ambiguous, so the planner returns false and
// leaves both outputs empty.
TEST(PlanBlockMove, AnIdListedTwiceIsRefused) {
  std::vector<int64_t> ids;
  std::vector<std::string> lines;
  EXPECT_FALSE(UsersPanel::PlanBlockMove({1, 2, 3, 2, 4}, {2}, -2, ids, lines));
  EXPECT_TRUE(ids.empty());
  EXPECT_TRUE(lines.empty());
}

// ------------------------------------------------------------------ badges

TEST(PunishBadges, IndexWidthAndTip) {
  // The index is found by the whole name: "gag" is the tail of several kinds and still gives -1.
  EXPECT_EQ(UsersPanel::PunishIndex("zirngag"), 0);
  EXPECT_EQ(UsersPanel::PunishIndex("rejectprivate"), 5);
  EXPECT_EQ(UsersPanel::PunishIndex("gag"), -1);
  struct Case {
    std::string kinds;
    int64_t width;
    std::string tip;
  };
  // Each known kind adds 16 pixels and a row with any badge 2 more: one gives 18 and two give 34.
  // Unknown and empty entries take no width, and a repeated kind counts again. In the tip each
  // comma becomes a dot between spaces, so a space after the comma remains and shows as a double
  // one.
  for (const Case& c : std::vector<Case>{
           {"", 0, ""},
           {"listgag, zirngag", 34, "listgag \xC2\xB7  zirngag"},
           {"rejectprivate", 18, "rejectprivate"},
           {"mystery", 0, "mystery"},
           {"paintgag,,paintgag", 34, "paintgag \xC2\xB7  \xC2\xB7 paintgag"},
       }) {
    EXPECT_EQ(UsersPanel::PunishBadgesWidth(c.kinds), c.width) << c.kinds;
    EXPECT_EQ(UsersPanel::PunishTip(c.kinds), c.tip) << c.kinds;
  }
}

}  // namespace
