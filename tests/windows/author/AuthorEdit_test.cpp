// The authoring window's rules over plain values: spot flags and layers, corners, the
// picture list written back into the room, room flags, ranks, the stored room list, typed
// numbers and the layout arithmetic.
#include "windows/author/AuthorEdit.h"

#include <gtest/gtest.h>

#include "room/model/DoorInfo.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"

using namespace AuthorEdit;

// The layer row and the seven boxes are folded into one flag word. Rows 1, 2 and 3 add 64, 4 and
// 1, and rows 0 and -1 add nothing. Row order is not layer order: row 2 with the second box gives
// 4 + 8 = 12, which reads back as layer 1, while row 1 gives layer 2. With every box ticked the
// sum skips 1, 4 and 64, because those bits belong to the layer.
TEST(AuthorEdit, SpotFlagsAndTheirLayer) {
  struct Case {
    int64_t layerRow;
    std::array<bool, 7> boxes;
    int64_t flags;
    uint8_t layer;
  } cases[] = {
      {2, {false, true, false, false, false, false, false}, 12, 1},  // Props + Show name
      {1, {}, 64, 2},                                                 // Name tags
      {3, {}, 1, 3},                                                  // All
      {0, {}, 0, 0},                                                  // Nothing
      {-1, {true, true, true, true, true, true, true}, 2 | 8 | 16 | 32 | 128 | 256 | 512, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpotFlags(c.layerRow, c.boxes), c.flags) << c.layerRow;
    EXPECT_EQ(DrawLayerOf(c.flags), c.layer) << c.flags;
  }
  EXPECT_EQ(SpotFlags(0, {}) & 1024, 0) << "a bit no control sets is dropped";
}

TEST(AuthorEdit, CornersAreHeldAndAddedBelowTheFirst) {
  // A count outside 0 to 32 is held at the nearer end, and shown carries the text to put back in
  // the field. An empty shown means nothing needs rewriting.
  EXPECT_EQ(CornersFrom("40").count, 32);
  EXPECT_EQ(CornersFrom("40").shown, "32");
  EXPECT_EQ(CornersFrom("-3").count, 0);
  EXPECT_EQ(CornersFrom("-3").shown, "0");
  EXPECT_EQ(CornersFrom("4").shown, "") << "a count in range stays as typed";

  // One leading value, then two values per corner, so four corners take nine entries. Resizing
  // leaves the leading value alone.
  const std::vector<int64_t> square {0, 10, 20, 50, 20, 50, 60, 10, 60};
  auto six = square;
  SetCornerCount(six, 6);
  // Each added corner repeats the first corner's first value and steps its second by 7 times the
  // places left. From 10, 20 with two to add, that gives 20 + 14 = 34, then 20 + 7 = 27.
  EXPECT_EQ(six, (std::vector<int64_t> {0, 10, 20, 50, 20, 50, 60, 10, 60, 10, 34, 10, 27}));
  auto two = square;
  SetCornerCount(two, 2);
  EXPECT_EQ(two, (std::vector<int64_t> {0, 10, 20, 50, 20}));
  std::vector<int64_t> none {0};
  SetCornerCount(none, 3);
  // With no first corner to copy, the base is 0, 0, so the three additions land at 21, 14 and 7.
  EXPECT_EQ(none, (std::vector<int64_t> {0, 0, 21, 0, 14, 0, 7}));
  auto zero = square;
  SetCornerCount(zero, 0);
  EXPECT_EQ(zero, std::vector<int64_t> {0});
}

namespace {
// The default of -1 is the value PicTransText shows as an empty field.
std::shared_ptr<PictureInfo> pic(int64_t id, const std::string& name, int64_t transparency = -1) {
  auto p = std::make_shared<PictureInfo>();
  p->id = id;
  p->fullname = p->name = name;
  p->transparency = transparency;
  return p;
}
}  // namespace

TEST(AuthorEdit, PictureRowsBecomeRoomPicturesAndStates) {
  // Ids 1, 2 and 4 taken: the two new names get 3 (the lower row, made first) and 5.
  Pictures pictures {pic(1, "a.png"), pic(2, "b.png"), pic(4, "d.png")};
  // The fields are name, transparency and the two coordinates. B.PNG differs from the stored b.png
  // only in case, to prove that it reuses id 2.
  std::vector<PicRow> rows {{"a.png", 7, 1, 2}, {"B.PNG", -1, 0, 0}, {"new1.png", -1, 0, 0}, {"new2.png", 20, 3, 4}};
  addpicture(pictures, rows);
  ASSERT_EQ(pictures.size(), 5u);
  EXPECT_EQ(pictures[3]->fullname, "new2.png");
  EXPECT_EQ(pictures[3]->id, 3);
  EXPECT_EQ(pictures[4]->fullname, "new1.png");
  EXPECT_EQ(pictures[4]->id, 5);
  EXPECT_EQ(pictures[0]->transparency, 7) << "the row's transparency goes to the picture";
  EXPECT_EQ(pictures[1]->id, 2) << "names compare case-blind: no second b.png";

  auto spot = std::make_shared<DoorInfo>();
  // This earlier state shows d.png. It has to vanish when the states are rebuilt from the rows, or
  // removepicture would still find d.png in use.
  spot->AddStatePic(4, 0, 0, false);
  // Pictures must be added first, since each state takes its picId by looking up its row's name.
  // The result is one state per row in row order, so the last row, new2.png, gives state 3 with id
  // 3.
  addremovestate(pictures, *spot, rows);
  ASSERT_EQ(spot->stateInfos.size(), 4u);
  EXPECT_EQ(spot->stateInfos[0]->picId, 1);
  EXPECT_EQ(spot->stateInfos[0]->picX, 1);
  EXPECT_EQ(spot->stateInfos[3]->picId, 3);
  EXPECT_EQ(spot->stateInfos[3]->picY, 4);

  removepicture(pictures, {spot});
  EXPECT_EQ(pictures.size(), 4u) << "d.png, shown by no state, leaves the room";
  for (const auto& p : pictures) EXPECT_NE(p->fullname, "d.png");
}

TEST(AuthorEdit, PictureNamesNoneAndDuplicates) {
  Pictures pictures;
  // The folder is dropped and %20 decoded before the name is stored. With no pictures yet, ids
  // start at 1.
  addpicture(pictures, {{"images/red%20door.png", 12, 0, 0}});
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->name, "red door.png");
  EXPECT_EQ(pictures[0]->id, 1);

  // Two rows of one name: one picture, with the upper row's transparency, shown twice.
  Pictures twice;
  std::vector<PicRow> rows {{"x.png", 10, 0, 0}, {"x.png", 200, 0, 0}, {NoPictureName(), -1, 5, 5}};
  addpicture(twice, rows);
  // Rows are taken from the bottom up, so the marker's picture comes first at index 0 and x.png
  // follows at index 1. The upper x.png row is handled last, which is why its 10 replaces 200.
  ASSERT_EQ(twice.size(), 2u) << "x.png once, and one for the marker";
  EXPECT_EQ(twice[1]->fullname, "x.png");
  EXPECT_EQ(twice[1]->transparency, 10);
  DoorInfo spot;
  addremovestate(twice, spot, rows);
  ASSERT_EQ(spot.stateInfos.size(), 3u);
  EXPECT_EQ(spot.stateInfos[2]->picId, 0) << "the none marker shows no picture";
  EXPECT_EQ(spot.stateInfos[2]->picX, 5);
  // removepicture takes shared spots, so the local one is copied. Its marker state holds picId 0,
  // which leaves the marker's own picture without a user.
  auto shared = std::make_shared<DoorInfo>(spot);
  removepicture(twice, {shared});
  EXPECT_EQ(twice.size(), 1u) << "the marker's picture goes again";
}

TEST(AuthorEdit, RoomFlagsAndRankCommands) {
  const std::array<bool, 8> none {};
  std::array<bool, 8> guests {};
  guests[2] = true;  // CheckBox3
  // The last argument is the flags the room already has, from which 8 alone is carried over in
  // these cases.
  EXPECT_EQ(RoomFlags(false, guests, 0), 64);
  EXPECT_EQ(RoomFlags(false, none, 8 | 1024), 8) << "8 kept, 1024 lost";
  EXPECT_EQ(RoomFlags(true, none, 0), 1) << "a lock just set goes out";
  EXPECT_EQ(RoomFlags(false, none, 1), 0) << "lock off clears it";

  // The rank is the row plus one, so row 3 gives 4. Row -1 also falls to 4, and an unticked box
  // gives 0 whatever the row.
  EXPECT_EQ(FreezeRank(true, 3), 4);
  EXPECT_EQ(FreezeRank(true, -1), 4);
  EXPECT_EQ(FreezeRank(false, 2), 0);
  // The wanted drop and freeze ranks come first, then the previous ones. Only a changed rank sends
  // its command, and 'propranks closes the list even when nothing changed.
  EXPECT_EQ(RankCommands(1, 4, 1, 0), (std::vector<std::string> {"'propfreeze 4", "'propranks"}));
  EXPECT_EQ(RankCommands(0, 0, 0, 0), std::vector<std::string> {"'propranks"});
  EXPECT_EQ(RankCommands(2, 0, 0, 0), (std::vector<std::string> {"'propdrop 2", "'propranks"}));
}

TEST(AuthorEdit, RanksReportedKeepTheOperatorsChoices) {
  struct Case {
    RankControls shown;
    // A control that still equals its previous value follows the room; one that differs was
    // changed by hand and stays. In the first case, drop 2 differs from 0 and is kept, while the
    // unticked freeze equals 0 and takes the room's 2, which is row 1.
    int64_t prevDrop, prevFreeze, roomDrop, roomFreeze;
    RankControls want;
  } cases[] = {
      {{2, false, 3}, 0, 0, 1, 2, {2, true, 1}},  // drop changed by the operator: kept
      {{0, true, 0}, 0, 0, 3, 2, {3, true, 0}},   // freeze changed: kept, drop follows
      {{0, true, 1}, 0, 2, 0, 0, {0, false, 3}},  // reported 0: not frozen, row 3
      {{1, false, 3}, 1, 0, 9, 7, {0, false, 3}}, // out of range: Nobody, not frozen
  };
  for (const auto& c : cases) {
    const auto got = RanksArrived(c.shown, c.prevDrop, c.prevFreeze, c.roomDrop, c.roomFreeze);
    EXPECT_EQ(got.dropRow, c.want.dropRow);
    EXPECT_EQ(got.frozen, c.want.frozen);
    EXPECT_EQ(got.freezeRow, c.want.freezeRow);
  }
}

TEST(AuthorEdit, TypedNumbersAreBoundedNeverWrapped) {
  // The result is an optional, so EXPECT_FALSE means no value at all. A typed 0 within the range
  // still counts as a value, as the empty text below shows.
  EXPECT_FALSE(FieldNumber("abc", 1, kWireMax)) << "abc reads 0";
  EXPECT_FALSE(FieldNumber("0", 1, kWireMax));
  EXPECT_FALSE(FieldNumber("-3", 1, kWireMax));
  EXPECT_EQ(FieldNumber("12.9", 1, kWireMax), 12);
  EXPECT_FALSE(FieldNumber("70000", kWireMin, kWireMax)) << "would go out as 4464";
  EXPECT_FALSE(FieldNumber("1e300", kWireMin, kWireMax));
  EXPECT_FALSE(FieldNumber("nan", kWireMin, kWireMax));
  EXPECT_EQ(FieldNumber("-32768", kWireMin, kWireMax), -32768);
  EXPECT_EQ(FieldNumber("", kWireMin, kWireMax), 0);

  // Fractions are cut toward zero and a huge number is held at the int64 limit, where FieldNumber
  // would refuse it.
  EXPECT_EQ(DestinationNumber("9.7"), 9);
  EXPECT_EQ(DestinationNumber("-3.7"), -3);
  EXPECT_EQ(DestinationNumber("9e99"), INT64_MAX);
  const std::vector<int64_t> tags {5, 9, 12, 9};
  EXPECT_EQ(LastRowTagged(tags, DestinationNumber("9.7")), 3) << "a load selects the later row";
  EXPECT_EQ(FirstRowTagged(tags, 9), 1) << "typing the earlier";
  EXPECT_EQ(FirstRowTagged(tags, 7), -1);
}

TEST(AuthorEdit, TransparencyTyped) {
  struct Case {
    // Text with no number in it gives no value. A number outside 0 to 255 gives -1 instead, and
    // the fraction is cut first, so -1.9 becomes -1.
    const char* text;
    std::optional<int64_t> value;
  } cases[] = {{"7", 7}, {" 12.7 ", 12}, {"-1.9", -1}, {"-2", -1}, {"256", -1}, {"abc", std::nullopt},
               {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(TransparencyFrom(c.text), c.value) << c.text;
  EXPECT_EQ(PicTransText(-1), "");
  EXPECT_EQ(PicTransText(0), "0");
}

TEST(AuthorEdit, FitAndPageLayout) {
  // Scaling 300 down to 20 would leave a width below one pixel, so it is held at 1. The spare 19
  // is halved to 9, which centres the picture.
  const Box tall = Fit(20, 1, 300, 0, 0);
  EXPECT_EQ(tall.w, 1);
  EXPECT_EQ(tall.h, 20);
  EXPECT_EQ(tall.x, 9);
  const Box wide = Fit(20, 300, 1, 0, 0);
  EXPECT_EQ(wide.w, 20);
  EXPECT_EQ(wide.h, 1);
  EXPECT_EQ(wide.y, 9);
  const Box square = Fit(20, 64, 64, 8, 5);
  EXPECT_EQ(square.x, 8);
  EXPECT_EQ(square.w, 20);

  const PicPage p = LayoutPicPage(520, 305);
  EXPECT_EQ(p.side, 192);
  EXPECT_EQ(p.previewHeight, 214);
  // The list starts 16 past the preview side, 192 + 16 = 208, and takes the rest of the width, 520
  // - 208 = 312.
  EXPECT_EQ(p.listLeft, 208);
  EXPECT_EQ(p.listWidth, 312);
  const PicPage narrow = LayoutPicPage(200, 305);
  EXPECT_EQ(narrow.side, 96);
  // Only 200 - 96 = 104 remains beside the preview, yet the list keeps a width of 120 and runs
  // past the page.
  EXPECT_EQ(narrow.listWidth, 120);
  EXPECT_EQ(RoomPageHeight(true), 413);
  EXPECT_EQ(RoomPageHeight(false), 311);
}

namespace {
std::string be32(int32_t v) {
  // The unsigned cast keeps the sign bit from being smeared in by the shifts. The high byte goes
  // out first.
  const auto u = uint32_t(v);
  return {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
}
std::string entry(int32_t id, const std::string& name) {
  // The name's length is a single byte, so names here must stay under 256 bytes. Zeros then pad
  // the entry to a multiple of four: "abcd" takes 8 + 1 + 4 = 13 bytes and grows to 16.
  std::string e = be32(id) + std::string(4, '\0') + char(name.size()) + name;
  while ((e.size() - 8) % 4) e.push_back('\0');
  return e;
}
fw::MemoryBlock list(int32_t count, const std::string& entries) {
  // The length field covers the count's four bytes plus the entries, but not the tag or itself.
  // Entries therefore begin at byte 12.
  auto m = fw::MemoryBlock::FromString("rLst" + be32(int32_t(entries.size() + 4)) + be32(count) + entries);
  // The numbers were written high byte first, so the block must be read the same way.
  m.SetLittleEndian(false);
  return m;
}
}  // namespace

TEST(AuthorEdit, StoredRoomListIsReadWithinTheMessage) {
  const std::string entries = entry(1, "") + entry(2, "abc") + entry(3, "abcd") + entry(4, "abcdefg");
  // Names of 0, 3, 4 and 7 bytes: entries at 12, 24, 36 and 52.
  EXPECT_EQ(entry(1, "").size(), 12u);
  EXPECT_EQ(entry(3, "abcd").size(), 16u);
  const auto rooms = ReadRoomList(list(4, entries), "");
  ASSERT_EQ(rooms.size(), 4u);
  EXPECT_EQ(rooms[3].id, 4);
  EXPECT_EQ(rooms[3].name, "abcdefg");

  // Names in the server's own encoding, Latin-1 when it names none or one unknown.
  const struct {
    const char* encoding;
    // The expected name is always UTF-8. In the byte strings a hex escape runs on through any hex
    // digit, so the letter t is what ends \xE9 and \x8E; an a to f there would be swallowed.
    std::string bytes, name;
  } encodings[] = {
      {"", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
      {"UTF-8", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"macintosh", "\x8Et\x8E", "\xC3\xA9t\xC3\xA9"},
      {"ISO-8859-5", "\xB4\xD0", "\xD0\x94\xD0\xB0"},
      {"no-such-encoding", "\xE9", "\xC3\xA9"},
  };
  for (const auto& e : encodings)
    EXPECT_EQ(ReadRoomList(list(1, entry(12, e.bytes)), e.encoding)[0].name, e.name) << e.encoding;
  // The count limits the reading too: zero gives no rooms although four entries follow.
  EXPECT_TRUE(ReadRoomList(list(0, entries), "").empty());
  EXPECT_EQ(ReadRoomList(list(1000, entries), "").size(), 4u) << "a count past the message stops at its end";
  // The fifth entry claims a 50-byte name with five bytes present. The four whole entries before
  // it must survive.
  std::string cut = entries + be32(9) + std::string(4, '\0') + char(50) + "short";
  EXPECT_EQ(ReadRoomList(list(5, cut), "").size(), 4u) << "an entry running past the end is dropped";
}
