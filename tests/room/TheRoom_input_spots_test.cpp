// Presses on spots, spot pictures, worn and loose props, the operator modes' drags and
// releases, and the face keys, on a logged-on room with the bytes the server receives.
#include <set>

#include "core/StringUtils.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "tests/room/RoomInputTestSupport.h"

namespace kc_test {
namespace {

// Both cases press the same door to room 2 and expect one navR carrying that number. The flag
// decides only whether a uLoc goes out beside it. The release then clears currentSpot and raises
// MOUSEUP with the spot's id.
TEST_F(RoomInputTest, APressOnADoorWalksAndGoesThroughUnlessItForbidsTheWalk) {
  struct Case {
    const char* name;
    int64_t flags;
    bool walks;
  } cases[] = {{"passage", 0, true}, {"don't move here", DoorInfo::kDontMoveHere, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session->door.clear();
    auto d = addSpot(7, 400, 150, 40, DoorInfo::kPassage, 2);
    d->flags = c.flags;
    // Cleared in each round so that the navigation the previous case asked for cannot affect this
    // one.
    session->navInProgress = false;
    mark = server.Received().size();
    EXPECT_TRUE(session->bgmousedown(410, 160));
    EXPECT_EQ(session->currentSpot, d);
    auto nav = sentOf("navR");
    ASSERT_EQ(nav.size(), 1u);
    EXPECT_EQ(nav[0].s16(0), 2);
    EXPECT_EQ(c.walks ? sentOf("uLoc").size() : nothingOf("uLoc").size(), c.walks ? 1u : 0u);
    session->bgmouseup(410, 160);
    EXPECT_EQ(session->currentSpot, nullptr);
    EXPECT_NE(std::find(events.begin(), events.end(), "MOUSEUP 7"), events.end());
    // Without this the second case would find the first one's MOUSEUP 7 and pass on it.
    events.clear();
  }
}

// A press on a door that is shut or locked, on a passage going nowhere and on a dead bolt:
// only an open door leaves, a locked one says so, and a bolt asks the server to turn its
// door's lock without touching the door itself.
TEST_F(RoomInputTest, APressOnAShutDoorOrABoltGoesNowhereAndABoltAsksForTheLock) {
  struct Case {
    const char* name;
    int64_t type, dest, state;
    int64_t doorState;  // the bolt's door, -1 for none
    const char* asks;   // the one message beside the walk, or none
    bool saysLocked;
  } cases[] = {
      {"passage to nowhere", DoorInfo::kPassage, 0, 0, -1, nullptr, false},
      {"open shutable door", DoorInfo::kShutable, 5, 0, -1, "navR", false},
      {"locked lockable door", DoorInfo::kLockable, 5, 1, -1, nullptr, true},
      {"bolt of an open door", DoorInfo::kDeadBolt, 8, 0, 0, "lock", false},
      {"bolt of a locked door", DoorInfo::kDeadBolt, 8, 0, 1, "unlo", false},
      {"bolt of no door", DoorInfo::kDeadBolt, 8, 0, -1, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session->door.clear();
    session->navInProgress = false;
    // The locked door's message must not stay in the log, because the bolt cases after it expect
    // no such line.
    room->lines.clear();
    // For a bolt, dest is the id of another spot in the room, here 8, and not a room to go to.
    auto d = addSpot(7, 400, 150, 40, c.type, c.dest);
    d->state = c.state;
    std::shared_ptr<DoorInfo> bolted;
    // "bolt of no door" adds no second spot, so its dest of 8 matches nothing in the room and no
    // lock message may be sent.
    if (c.doorState >= 0) {
      bolted = addSpot(8, 100, 400, 20, DoorInfo::kLockable, 3);
      bolted->state = c.doorState;
    }
    mark = server.Received().size();
    session->bgmousedown(410, 160);
    session->bgmouseup(410, 160);
    // The room list request goes out after whatever the press sent: what came before it is all.
    session->netSendRoomListRequest();
    const std::vector<Sent> all = sent("rLst");
    std::vector<std::string> types;
    for (const auto& s : all) {
      if (s.type == "rLst") break;
      // Other messages, such as the walk's, are passed over, so the list compared below holds only
      // navigation and lock requests.
      if (s.type != "navR" && s.type != "lock" && s.type != "unlo") continue;
      types.push_back(s.type);
      // The first number means different rooms: navR carries the destination, 5, while lock and
      // unlo carry the room the door stands in, 1.
      EXPECT_EQ(s.s16(0), s.type == "navR" ? 5 : 1) << "the room";
      if (s.type != "navR") {
        EXPECT_EQ(s.s16(2), 8) << "the bolt's door";
      }
    }
    EXPECT_EQ(types, c.asks ? std::vector<std::string> {c.asks} : std::vector<std::string> {});
    EXPECT_EQ(logged("Sorry, the Door is locked."), c.saysLocked);
    if (bolted) {
      EXPECT_EQ(bolted->state, c.doorState) << "the lock turns when the server answers";
    }
  }
}

// The names low and high tell the order in the list, not the layer: low is added first but starts
// in layer 5, high is added second in layer 2. Raising high to 5 makes a tie, which the later spot
// wins.
TEST_F(RoomInputTest, TheTopLayerWinsAndAmongEqualLayersTheLaterSpot) {
  auto low = addSpot(1, 200, 200, 50, 0, 0, 5);
  auto high = addSpot(2, 200, 200, 50, 0, 0, 2);
  EXPECT_EQ(session->MouseOverDoorLayer(200, 200), low) << "layer 5 over 2 wherever it stands";
  high->drawlayer = 5;
  EXPECT_EQ(session->MouseOverDoorLayer(200, 200), high) << "equal layers: the later spot";
  EXPECT_EQ(session->MouseOverDoorLayer(10, 10), nullptr);
}

TEST_F(RoomInputTest, AuthoringGrabsVerticesAnchorsAndSavesTheMove) {
  view.authoring = view.operatorOn = true;
  auto d = addSpot(9, 200, 200, 40);
  view.authoringSpot = 0;
  // cell2 is what the press leaves in MouseDownDoorXY[2]: 1 for a grabbed vertex, 0 for the whole
  // spot, -2 for the anchor. The spot reaches 40 to each side of (200, 200), so a corner lies at
  // (160, 160). A press 3 to its right still takes the corner, and one 4 to its right takes the
  // whole spot.
  struct Case {
    int64_t x, y, cell2;
    bool taken;
  } grabs[] = {{160 + 3, 160, 1, true}, {160 + 4, 160, 0, true}, {200, 202, -2, true}};
  for (const auto& c : grabs) {
    // The 99 is none of the expected values, so a press that leaves the cell alone fails the
    // check.
    session->MouseDownDoorXY = {0, 0, 99, 0, 0};
    // A step this long keeps two presses from pairing as a double click; the anchor test below
    // makes one with a step of 200000.
    clock += 1000000;
    EXPECT_EQ(session->bgmousedown(c.x, c.y), c.taken);
    EXPECT_EQ(session->MouseDownDoorXY[2], c.cell2) << c.x;
  }
  // A whole-spot move sends the location; the same move with an anchor grab saves the room.
  clock += 1000000;
  ASSERT_TRUE(session->bgmousedown(210, 210));
  // The drag moves the spot by the pointer's travel since the press: 240 - 210 = 30 and 230 - 210
  // = 20, which takes it from (200, 200) to (230, 220).
  session->bgmousedrag(240, 230);
  EXPECT_EQ(d->x, 230);
  EXPECT_EQ(d->y, 220);
  mark = server.Received().size();
  session->bgmouseup(240, 230);
  auto loc = sentOf("coLs");
  ASSERT_EQ(loc.size(), 1u);
  // The grab kind is set by hand to make the next release an anchor move. Cells 3 and 4 still hold
  // the press point, which the last release below reads back to end exactly where the press began.
  session->MouseDownDoorXY[2] = -2;
  mark = server.Received().size();
  session->bgmouseup(250, 230);
  EXPECT_EQ(sentOf("sRom").size(), 1u) << "through the send path";
  mark = server.Received().size();
  session->bgmouseup(session->MouseDownDoorXY[3], session->MouseDownDoorXY[4]);
  EXPECT_TRUE(nothingOf("sRom").empty()) << "a release at the press point is no move";
}

TEST_F(RoomInputTest, ADoubleClickOnTheAnchorRecentresAndSavesOnce) {
  view.authoring = view.operatorOn = true;
  auto d = addSpot(9, 200, 200, 40);
  // After the leading element come four coordinate pairs relative to the anchor. They span 20 to
  // 100 both ways, so the middle lies 60 from the anchor, and recentring moves it from 200 to 260.
  d->Points = {0, 20, 20, 100, 20, 100, 100, 20, 100};  // the anchor outside its outline
  d->doorPrep();
  view.authoringSpot = 0;
  EXPECT_TRUE(session->bgmousedown(200, 200));
  clock += 200000;
  EXPECT_FALSE(session->bgmousedown(200, 200));
  EXPECT_EQ(d->x, 260);
  EXPECT_EQ(d->y, 260);
  // The points shift by as much as the anchor, the other way: 20 - 60 = -40, and 260 - 40 is the
  // same 220 as 200 + 20 before.
  EXPECT_EQ(d->Points[1], -40) << "the outline stays where it was";
  EXPECT_EQ(sentOf("sRom").size(), 1u);
}

TEST_F(RoomInputTest, ALockedRoomRefusesSpotSelection) {
  view.authoring = view.operatorOn = true;
  addSpot(9, 200, 200, 40);
  session->ROOMINFOflags = 1;
  session->ROOMINFOpassword = "pw";
  // The refused press still returns true, so the log line and the unchanged authoringSpot are what
  // tell a refusal from a selection.
  EXPECT_TRUE(session->bgmousedown(200, 200));
  EXPECT_TRUE(logged(Strings::theroomislocked()));
  EXPECT_EQ(view.authoringSpot, -1);
  // The flag stays set. Removing the password alone is enough to let the spot be selected.
  session->ROOMINFOpassword.clear();
  EXPECT_TRUE(session->bgmousedown(200, 200));
  EXPECT_EQ(view.authoringSpot, 0);
}

TEST_F(RoomInputTest, PastingASpotTwiceGivesTwoIds) {
  view.authoring = view.operatorOn = true;
  auto original = addSpot(9, 200, 200, 40);
  DoorInfo::DoorCopy() = original->clone(false);
  DoorInfo::DoorCopy()->parentroom = nullptr;
  in->contextual = true;
  for (int i = 0; i < 2; ++i) {
    // Each press opens its own menu, so the answer has to be prepared again before it.
    answerPopUp(Strings::pastedoor());
    EXPECT_FALSE(session->bgmousedown(20, 20));
  }
  // The copied door is shared through DoorInfo and would otherwise outlive this test.
  DoorInfo::DoorCopy().reset();
  ASSERT_EQ(session->door.size(), 3u);
  std::set<int64_t> ids;
  for (auto& d : session->door) ids.insert(d->id);
  EXPECT_EQ(ids.size(), 3u);
  // The index of the last spot: the newest paste ends up selected.
  EXPECT_EQ(view.authoringSpot, 2);
  EXPECT_EQ(sentOf("sRom", 2).size(), 2u);
}

TEST_F(RoomInputTest, ASpotPictureIsDraggedToANewOffset) {
  view.dragImages = view.operatorOn = true;
  auto d = addSpot(9, 200, 100, 40);
  auto pic = std::make_shared<PictureInfo>();
  pic->id = 3;
  pic->image = fw::Picture::New(20, 20, 32);
  session->PICTURES.push_back(pic);
  d->stateInfos.push_back(std::make_shared<DoorStateInfo>(3, 0, 0, false));
  // Its edges count: the picture spans 190..210.
  EXPECT_FALSE(session->MouseDownPictureDrag(189, 100));
  ASSERT_TRUE(session->MouseDownPictureDrag(205, 100));  // grabbed 5 right of the centre
  ASSERT_EQ(view.pictureGrab.size(), 10u);
  // The grab record keeps the centre relative to the pointer, 200 - 205 = -5, so the picture does
  // not jump to the pointer when the drag starts.
  EXPECT_EQ(StringUtils::Ascii2Short(std::string_view(view.pictureGrab).substr(4, 2), false), -5);
  session->SetBackground(fw::Picture::New(640, 480, 32));
  session->bgmousedrag(217, 60);
  // The offset is relative to the spot: 217 - 5 - 200 = 12 across, and 60 - 100 = -40 down, as the
  // picture was grabbed level with its centre. The chat text puts x first, unlike the message
  // checked below.
  EXPECT_EQ(in->chatField, "12 -40 PICLOC");
  mark = server.Received().size();
  session->bgmouseup(217, 60);
  auto loc = sentOf("pLoc");
  ASSERT_EQ(loc.size(), 1u);
  EXPECT_EQ(loc[0].s16(4), -40) << "y before x";
  EXPECT_EQ(loc[0].s16(6), 12);
  EXPECT_TRUE(view.pictureGrab.empty());
  // A drag after a press that took no picture reads no record and moves nothing.
  in->chatField.clear();
  session->bgmousedrag(217, 60);
  EXPECT_TRUE(in->chatField.empty());
}

TEST_F(RoomInputTest, LoosePropsAreGrabbedOnTheirPicturesAndKeepTheirWholeNumber) {
  cachedProp(500, 77);
  // With 300 props the topmost has the zero-based number 299, which does not fit in one byte: cut
  // to eight bits it would arrive as 43.
  looseProps(300, 500, 77);  // numbers 1 to 300, all at (400, 300)
  EXPECT_FALSE(session->bgmousedown(400, 300)) << "the transparent corner is not grabbed";
  EXPECT_TRUE(in->drags.empty());
  EXPECT_FALSE(session->bgmousedown(410, 310)) << "the prop's drag and drop takes over";
  ASSERT_EQ(in->drags.size(), 1u);
  EXPECT_EQ(in->drags[0].source, PropDragRecord::Source::Loose);
  EXPECT_EQ(in->drags[0].looseNumber, 299) << "the topmost, number 300, travels as the server's 299";
  EXPECT_EQ(Globals::DragGrabDX, 10);
  // A context click on the corner opens its menu (the plain presses walked the avatar there).
  session->currentUser->x = session->currentUser->y = 100;
  std::vector<std::string> shown;
  answerPopUp("", &shown);
  in->contextual = true;
  EXPECT_FALSE(session->bgmousedown(400, 300));
  EXPECT_EQ(shown, (std::vector<std::string> {Strings::copyprop(), Strings::takeprop(), "-", Strings::copyandwear(),
                                              Strings::takeandwear(), "-", Strings::deleteprop()}));
}

TEST_F(RoomInputTest, AWornPropComesOffUnlessOptionIsHeld) {
  auto p = cachedProp(600, 5);
  p->OffX = -20;
  p->OffY = -20;
  session->currentUser->props = {p};
  std::set<int64_t> keys;
  // The lambda holds keys by reference, so changing the set between presses changes which keys
  // count as held.
  Globals::AsyncKeyDown = [&](int64_t k) { return keys.count(k) > 0; };
  keys.insert(fw::Keyboard::kOption);
  // With Option held the press is taken and starts a drag, but the prop stays on and no usrP is
  // sent.
  EXPECT_TRUE(session->MouseDownProp(110, 110));
  EXPECT_EQ(session->currentUser->props.size(), 1u);
  EXPECT_TRUE(nothingOf("usrP").empty());
  keys.clear();
  EXPECT_TRUE(session->MouseDownProp(110, 110));
  EXPECT_EQ(sentOf("usrP").size(), 1u);
  // Both presses started a drag, the one with Option and the one without.
  EXPECT_EQ(in->drags.size(), 2u);
  Pref::lockavatar = true;
  // The prop is put back on because the plain press took it off; with nothing worn the refusal
  // would prove nothing.
  session->currentUser->props = {p};
  EXPECT_FALSE(session->MouseDownProp(110, 110)) << "a locked avatar keeps its props";
  Pref::lockavatar = false;
}

TEST_F(RoomInputTest, FaceAndColourKeysReadTheKeysHeldNow) {
  // The key tables are global, so they are saved here and restored at the end for the tests that
  // follow.
  const auto savedPad = Globals::NumberPadKeys;
  const auto savedKeys = Globals::Keys;
  // The made-up codes are 100 plus the index, so in the cases 107 is KP7 and 112, index 12, is
  // KP*.
  for (size_t i = 0; i < 13; ++i) Globals::NumberPadKeys[i] = uint8_t(100 + i);
  Globals::Keys[Globals::kPadMinus] = 150;
  Globals::Keys[Globals::kPadPlus] = 151;
  std::set<int64_t> held;
  Globals::AsyncKeyDown = [&](int64_t k) { return held.count(k) > 0; };
  struct Case {
    const char* name;
    std::set<int64_t> keys;
    int face, colour;
    bool result;
    const char* sends;
    // The number expected in the message: a face for usrF, a colour for usrC. KP7 on face 7 has no
    // face to change, so the held plus steps the colour from 4 to 5. With both signs held, colour
    // 0 must give 15; had plus won, it would be 1.
    int64_t value;
  } cases[] = {
      {"KP7 changes face 3", {107}, 3, 0, true, "usrF", 7},
      {"KP1 and KP* pick 12", {101, 112}, 3, 0, true, "usrF", 12},
      {"KP7 on face 7 steps the colour", {107, 151}, 7, 4, true, "usrC", 5},
      {"colour 15 wraps to 0", {151}, 3, 15, true, "usrC", 0},
      {"colour 0 wraps to 15, minus first", {150, 151}, 3, 0, true, "usrC", 15},
      {"no key", {}, 3, 0, false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    held = c.keys;
    // Face and colour are set outright in each round, since the previous case may have changed
    // them.
    session->currentUser->face = uint8_t(c.face);
    session->currentUser->facecolor = uint8_t(c.colour);
    mark = server.Received().size();
    // The checking call comes first and must give the same answer as the real one without sending
    // anything.
    EXPECT_EQ(session->keydownface(true), c.result);
    EXPECT_TRUE(nothingOf("usrF").empty() && nothingOf("usrC").empty()) << "checkOnly sends nothing";
    EXPECT_EQ(session->keydownface(false), c.result);
    if (*c.sends) {
      auto m = sentOf(c.sends);
      ASSERT_EQ(m.size(), 1u);
      EXPECT_EQ(m[0].s16(0), c.value);
    }
  }
  Globals::NumberPadKeys = savedPad;
  Globals::Keys = savedKeys;
}

}  // namespace
}  // namespace kc_test
