// The spot and room editing commands on a logged-on tab in author mode: the room
// description the server receives, the outline the room keeps, and the messages.
#include "core/Strings.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"

namespace kc_test {
namespace {

class SpotCommandsTest : public CommandLineTest {
protected:
  // Operator and author mode, once the tab is shown (showing a tab ends author mode).
  Tab& LogOnAsAuthor(bool little) {
    Tab& t = LogOn(little);
    RoomViewState::Shared().operatorOn = true;
    RoomViewState::Shared().authoring = true;
    return t;
  }
  std::shared_ptr<DoorInfo> AddSpot(Tab& t, int64_t id, int64_t x, int64_t y, std::vector<int64_t> points,
                                    const std::string& name = "") {
    auto d = std::make_shared<DoorInfo>();
    d->id = id;
    d->x = x;
    d->y = y;
    d->name = name;
    d->Points = std::move(points);
    d->parentroom = t.room.get();
    d->doorPrep();
    t.room->door.push_back(d);
    return d;
  }
  // The room descriptions among the messages, read back.
  static std::vector<RoomDescription> Saves(const std::vector<Framed>& sent, bool little) {
    std::vector<RoomDescription> out;
    for (auto& m : sent)
      if (m.type == "sRom") out.push_back(RoomDescription::Read(block(Message(T("sRom"), m.body, m.reference, little), little)));
    return out;
  }
};

// A spot save the connection cannot take (the server reads nothing and more is unsent than
// the connection keeps) is taken back, and said so in red as a refused one is.
TEST_F(SpotCommandsTest, ASpotSaveTheConnectionCannotTakeIsTakenBackAndSaidSo) {
  Tab& t = LogOnAsAuthor(false);
  const std::vector<int64_t> outline {0, 10, 20, 110, 20, 110, 70, 10, 70};
  auto spot = AddSpot(t, 12, 300, 200, outline, "Door");
  t.server->SetReadChunk(0);
  t.room->Write(std::string(size_t(3 * KeldarSocket::kMaxUnsentBytes), '\0'));
  ASSERT_TRUE(RunLoopUntil([&] { return t.room->BytesLeftToSend() > KeldarSocket::kMaxUnsentBytes; }, 20000));
  for (const std::string line : {"~doorsize 12 200 100", "~doorshape 12 diamond 100 60"}) {
    ClearLines();
    Say(line);
    const Logged lines = Lines();
    ASSERT_FALSE(lines.empty()) << line;
    EXPECT_EQ(lines.front(),
              (Logged::value_type {"Not saved: the connection to the server could not take the room's save.", 0xCC0000}))
        << line;
    EXPECT_EQ(spot->Points, outline) << line;
    EXPECT_EQ(std::make_pair(spot->x, spot->y), std::make_pair(int64_t(300), int64_t(200))) << line;
  }
}

TEST_F(SpotCommandsTest, SpotSizeAndShapeSendOneDescriptionOrKeepTheOutline) {
  Tab& t = LogOnAsAuthor(false);
  auto spot12 = AddSpot(t, 12, 300, 200, {0, 10, 20, 110, 20, 110, 70, 10, 70}, "Door");
  auto spot17 = AddSpot(t, 17, 100, 100, {0, 0, 0, 50, 0, 50, 30, 0, 30});
  const uint32_t blue = 0x0000FF, green = 0x00CC00, red = 0xCC0000;
  const std::string refused16 = "This spot was not changed: its place and corners must lie from -32768 to 32767.";
  const std::string sizeUsage =
      "Usage: ~doorsize <spot id> <width> <height> [<left> <top>] [regular]   (~doorsize <spot id> shows its size; "
      "~doorsize <spot id> regular puts its corners in order)";
  struct Case {
    std::string line;
    Logged lines;
    std::shared_ptr<DoorInfo> spot;
    std::vector<int64_t> points;  // the spot's outline afterwards, placeholder included
    int64_t x, y;
    bool saved;
  } cases[] = {
      {"~doorsize 12", {{"Spot 12 (Door): 100 x 50, top-left at 310,220.", blue}}, spot12,
       {0, 10, 20, 110, 20, 110, 70, 10, 70}, 300, 200, false},
      {"~doorsize 12 200 100", {{"Spot 12 (Door) is now 200 x 100, top-left at 310,220.", green}}, spot12,
       {0, 10, 20, 210, 20, 210, 120, 10, 120}, 300, 200, true},
      {"~doorsize 12 200 100 0 0", {{"Spot 12 (Door) is now 200 x 100, top-left at 0,0.", green}}, spot12,
       {0, 10, 20, 210, 20, 210, 120, 10, 120}, -10, -20, true},
      // A place beyond the description's 16 bits is refused, said so, and the outline stays.
      {"~doorsize 12 200 100 40000 0", {{refused16, red}}, spot12, {0, 10, 20, 210, 20, 210, 120, 10, 120}, -10, -20, false},
      {"~doorsize 12 3 100", {{"~doorsize: width and height go from 4 to 5000.", red}}, spot12,
       {0, 10, 20, 210, 20, 210, 120, 10, 120}, -10, -20, false},
      {"~doorsize 12 200", {{sizeUsage, blue}}, spot12, {0, 10, 20, 210, 20, 210, 120, 10, 120}, -10, -20, false},
      {"~doorsize 99", {{"~doorsize: this room has no spot 99 (spots made by a script do not count).", red}}, spot12,
       {0, 10, 20, 210, 20, 210, 120, 10, 120}, -10, -20, false},
      {"~doorshape 17 arrow 100 40", {{"Spot 17 is now a arrow, 100 x 40, top-left at 100,100.", green}}, spot17,
       {0, 0, 11, 60, 11, 60, 0, 100, 20, 60, 40, 60, 29, 0, 29}, 100, 100, true},
      {"~doorshape 17 diamond 100 60 0 0", {{"Spot 17 is now a diamond, 100 x 60, top-left at 0,0.", green}}, spot17,
       {0, 50, 0, 100, 30, 50, 60, 0, 30}, 0, 0, true},
      {"~doorshape 17 polygon 6 100 60", {{"Spot 17 is now a 6-corner polygon, 100 x 60, top-left at 0,0.", green}},
       spot17, {0, 50, 0, 100, 15, 100, 45, 50, 60, 0, 45, 0, 15}, 0, 0, true},
      {"~doorshape 17 circle 7", {{"~doorshape: a polygon or a star has 3 to 12 points, a circle 8 to 48.", red}},
       spot17, {0, 50, 0, 100, 15, 100, 45, 50, 60, 0, 45, 0, 15}, 0, 0, false},
      {"~doorshape x17 rect", {{"~doorshape: this room has no spot x17 (spots made by a script do not count).", red}},
       spot17, {0, 50, 0, 100, 15, 100, 45, 50, 60, 0, 45, 0, 15}, 0, 0, false},
      {"~doorshape 17 rect 100 50 -40000 0", {{refused16, red}}, spot17, {0, 50, 0, 100, 15, 100, 45, 50, 60, 0, 45, 0, 15}, 0, 0,
       false},
  };
  for (const auto& c : cases) {
    ClearLines();
    Say(c.line);
    const Logged lines = Lines();
    const auto saves = Saves(Sent(t), false);
    EXPECT_EQ(lines, c.lines) << c.line;
    EXPECT_EQ(c.spot->Points, c.points) << c.line;
    EXPECT_EQ(std::make_pair(c.spot->x, c.spot->y), std::make_pair(c.x, c.y)) << c.line;
    ASSERT_EQ(saves.size(), c.saved ? 1u : 0u) << c.line;
    if (c.saved) {
      bool found = false;
      for (const auto& s : saves[0].spots)
        if (s.id == c.spot->id) {
          found = true;
          EXPECT_EQ(s.Points, c.points) << c.line;
          EXPECT_EQ(std::make_pair(s.x, s.y), std::make_pair(c.x, c.y)) << c.line;
        }
      EXPECT_TRUE(found) << c.line;
    }
  }
  // Author mode off: the reading form still answers, the changing ones do not.
  RoomViewState::Shared().authoring = false;
  ClearLines();
  Say("~doorsize 12 40 40");
  EXPECT_EQ(Lines(), (Logged {{"~doorsize: turn on author mode first (the same as moving a spot by hand).", red}}));
  EXPECT_TRUE(Saves(Sent(t), false).empty());
}

TEST_F(SpotCommandsTest, DeleteCleanAndRestoreSendTheirMessages) {
  Tab& t = LogOnAsAuthor(false);
  auto spot = AddSpot(t, 12, 5, 5, {0, 0, 0, 10, 0, 10, 10, 0, 10});
  const uint32_t blue = 0x0000FF;
  struct Case {
    std::string line;
    std::vector<std::string> sent;
    Logged lines;
  } cases[] = {
      {"~deletedoorid 12", {"opSd"}, {}},
      {"~deletedoorid 70000", {}, {{"Usage: ~deletedoorid <spot id>  (from -32768 to 32767)", blue}}},
      {"~deletedoorindex 0", {"opSd"}, {}},
      {"~deletedoorindex 1", {}, {}},
      {"~clean", {"draw", "dPrp"}, {}},
      {"~restoredoor 12", {"sRom"}, {{"Door id 12 hotzone reset: 4-point rect 80x60 centered at (256,192)", 0x00CC00}}},
      {"~restoredoor 0",
       {},
       {{"Usage: ~restoredoor <doorID>  -- resets door's hotzone to a 4-point rect at room center", blue}}},
      {"~restoredoor 13", {}, {{"Door id 13 not found in this room.", 0xCC0000}}},
      {"~selectdoorindex 5", {}, {{"selectdoorindex: index 5 out of range (doors=1)", 0xCC0000}}},
  };
  for (const auto& c : cases) {
    const auto sent = Expect(t, c.line, c.sent, c.lines);
    if (c.line == "~deletedoorid 12" || c.line == "~deletedoorindex 0") {
      EXPECT_EQ(block(sent.at(0).body, false).Int16Value(0), 12);
    }
    if (c.line == "~clean") {
      EXPECT_EQ(block(sent.at(0).body, false).Int16Value(4), 3);
      EXPECT_EQ(block(sent.at(1).body, false).Int32Value(0), -1);
    }
  }
  EXPECT_EQ(spot->Points, (std::vector<int64_t> {0, -40, -30, 40, -30, 40, 30, -40, 30}));
  EXPECT_EQ(spot->x, 256);
  EXPECT_EQ(spot->y, 192);
  // A room without an id to be saved under: the spot comes back into view all the same and
  // says so, and nothing goes out.
  t.room->ROOMINFOid = 0;
  spot->x = 7;
  spot->Points = {0, 1, 1, 2, 2};
  Expect(t, "~restoredoor 12", {}, {{"Door id 12 hotzone reset: 4-point rect 80x60 centered at (256,192)", 0x00CC00}});
  EXPECT_EQ(spot->x, 256);
  EXPECT_EQ(spot->Points, (std::vector<int64_t> {0, -40, -30, 40, -30, 40, 30, -40, 30}));
  t.room->ROOMINFOid = 5;

  // Without the rights: the refusal for each, and nothing sent.
  RoomViewState::Shared().operatorOn = false;
  for (const std::string line : {"~deletedoorid 12", "~copyroom", "~pasteroom"}) {
    ClearLines();
    Say(line);
    EXPECT_EQ(Lines(), (Logged {{Strings::noprivs(), blue}})) << line;
  }
  EXPECT_TRUE(Sent(t).empty());
}

// A room copied through a big-endian connection and pasted through a little-endian one
// reaches the second server as the same room, in its own byte order.
TEST_F(SpotCommandsTest, CopiedRoomPastesInTheTargetsByteOrder) {
  Tab& source = LogOnAsAuthor(false);
  AddSpot(source, 7, 40, 50, {0, 0, 0, 30, 0, 30, 20, 0, 20}, "Gate");
  source.room->ROOMINFOname = "Garden";
  Say("~pasteroom");  // nothing copied yet: nothing written
  Say("~copyroom");
  const auto copied = Sent(source);
  ASSERT_EQ(Types(copied), (std::vector<std::string> {"smsg"}));
  Tab& target = LogOnAsAuthor(true);
  EXPECT_TRUE(Sent(target).empty());
  Say("~pasteroom");
  const auto pasted = Saves(Sent(target), true);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(pasted[0].name, "Garden");
  ASSERT_EQ(pasted[0].spots.size(), 1u);
  EXPECT_EQ(pasted[0].spots[0].id, 7);
  EXPECT_EQ(pasted[0].spots[0].Points, (std::vector<int64_t> {0, 0, 0, 30, 0, 30, 20, 0, 20}));
  EXPECT_EQ(pasted[0].spots[0].x, 40);

  // A locked room is not copied, and the earlier copy stays for the next paste.
  target.room->ROOMINFOpassword = "pw";
  ClearLines();
  Say("~copyroom");
  EXPECT_EQ(Lines(), (Logged {{Strings::theroomislocked(), 0}}));
  EXPECT_TRUE(Sent(target).empty());
  Say("~pasteroom");
  const auto again = Saves(Sent(target), true);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].name, "Garden");
  target.room->ROOMINFOpassword.clear();

  // A room that cannot be built logs 0 bytes and leaves nothing to paste.
  target.room->ROOMINFOid = 0;
  ClearLines();
  Say("~copyroom");
  EXPECT_EQ(Lines(), (Logged {{"Room data is 0 bytes.", 0}}));
  Sent(target);
  Say("~pasteroom");
  EXPECT_TRUE(Saves(Sent(target), true).empty()) << "an earlier copy was pasted";
}


// The selection commands put the spot's index where the room painter and the authoring
// code read the selection.
TEST_F(SpotCommandsTest, SelectionCommandsFindTheSpotByIndexIdOrScript) {
  Tab& t = LogOnAsAuthor(false);
  AddSpot(t, 4, 0, 0, {0, 0, 0, 9, 0, 9, 9, 0, 9});
  AddSpot(t, 12, 0, 0, {0, 0, 0, 9, 0, 9, 9, 0, 9})->script = "ON ENTER { \"HELLO\" SAY }";
  struct Case {
    std::string line;
    int64_t selected;
  } cases[] = {
      {"~selectdoorindex 1", 1}, {"~selectdoorid 4", 0},      {"~selectdoorid 12.5", 0},
      {"~searchscripts hello", 1}, {"~selectdoorindex -1", 1}, {"~searchscripts nowhere", 1},
  };
  for (const auto& c : cases) {
    Say(c.line);
    EXPECT_EQ(RoomViewState::Shared().authoringSpot, c.selected) << c.line;
  }
  EXPECT_EQ(Lines().back(), (std::pair<std::string, uint32_t> {"selectdoorindex: index -1 out of range (doors=2)", 0xCC0000}));
  EXPECT_TRUE(Sent(t).empty());
}

}  // namespace
}  // namespace kc_test
