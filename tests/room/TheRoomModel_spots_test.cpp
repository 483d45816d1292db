/*
 * Exercises room hotspots: their outline geometry, states and pictures, state changes by id, and
 * what a click does or says. Spots are built by hand and registered in room.door, after which
 * tests call either the spot itself or the room, which finds spots by id. Effects show up in
 * room.sent, logLines, calls and the installed hooks. Rules that span several spots matter most: a
 * picture record is shared by the states that show it, and a bolt acts on another spot.
 */
#include "tests/room/RoomModelTestSupport.h"
#include "platform/base/Exceptions.h"

using namespace roomtest;

namespace {
class SpotsTest : public RoomFixture {
protected:
  // Builds a 10 by 10 spot and registers it with the room. Points[0] is not a coordinate; from
  // index 1 on come pairs of offsets from x and y, horizontal first. doorPrep runs once position
  // and points are set, so a square at 100,100 gets edges 100 and 110.
  std::shared_ptr<DoorInfo> square(int64_t id, int64_t x, int64_t y, int64_t type = 0) {
    auto d = std::make_shared<DoorInfo>();
    d->id = id;
    d->x = x;
    d->y = y;
    d->type = type;
    d->parentroom = &room;
    d->Points = { 0, 0, 0, 10, 0, 10, 10, 0, 10 };
    d->doorPrep();
    room.door.push_back(d);
    return d;
  }
};
}  // namespace

TEST_F(SpotsTest, GeometryEdgesAndContainment) {
  auto d = square(1, 100, 100);
  EXPECT_EQ(d->LeftEdge, 100);
  EXPECT_EQ(d->TopEdge, 100);
  EXPECT_EQ(d->RightEdge, 110);
  EXPECT_EQ(d->BottomEdge, 110);
  // The left and top edges belong to the spot, the right and bottom edges do not: 100,100 is
  // inside and 110,105 is outside. Two spots that share an edge therefore do not both contain a
  // point on it.
  struct Case {
    int64_t h, v;
    bool in;
  } cases[] = { { 105, 105, true },  { 100, 105, true },  { 105, 100, true },  { 100, 100, true },
                { 110, 105, false }, { 105, 110, false }, { 111, 105, false }, { 110, 100, false },
                { 100, 110, false }, { 110, 110, false } };
  for (auto& c : cases) EXPECT_EQ(d->IsWithin(c.h, c.v), c.in) << c.h << "," << c.v;

  // Two corners enclose no area, so even 5,5, which lies on the line from 0,0 to 10,10, is not
  // within.
  auto line = std::make_shared<DoorInfo>();
  line->Points = { 0, 0, 0, 10, 10 };
  for (auto [h, v] : { std::pair { 5, 5 }, { 3, 5 }, { 7, 2 } }) EXPECT_FALSE(line->IsWithin(h, v));

  // Recentring moves x and y to the middle of the box and takes the same 5 off the offsets, so the
  // spot stays where it was on screen: 105 - 5 is still 100. Points[0] is left alone.
  d->ReCenterDoor();
  EXPECT_EQ(d->x, 105);
  EXPECT_EQ(d->y, 105);
  EXPECT_EQ(d->Points, (std::vector<int64_t> { 0, -5, -5, 5, -5, 5, 5, -5, 5 }));
  EXPECT_EQ(d->LeftEdge, 100);
}

// The pivot is offset 0,0, and a positive angle turns the horizontal axis towards the vertical
// one. Results are cut, not rounded: 10 turned by 10 degrees is about 9.85 and 1.74, which gives
// 9,1.
TEST_F(SpotsTest, RotationAboutThePivot) {
  struct Case {
    double deg;
    int64_t h, v;
  } cases[] = { { 90, 0, 10 }, { -90, 0, -10 }, { 180, -10, 0 }, { 10, 9, 1 } };
  for (auto& c : cases) {
    DoorInfo d;
    d.Points = { 0, 10, 0, 0, 0 };  // a point on the pivot stays there
    d.Rotate(c.deg);
    EXPECT_EQ(d.Points[1], c.h) << c.deg;
    EXPECT_EQ(d.Points[2], c.v) << c.deg;
    EXPECT_EQ(d.Points[3], 0);
  }
}

TEST_F(SpotsTest, StatesCloneAndTypeNames) {
  auto a = square(1, 0, 0), b = square(2, 0, 0), c = square(3, 0, 0);
  for (int i = 0; i < 3; ++i) c->AddStatePic(i + 1, i, i, false);
  EXPECT_EQ(c->getStateInfo(), c->stateInfos[0]);
  // Three states have indexes 0 to 2, so 3 is one past the end. That and -1 both give an empty
  // pointer, which callers have to check for.
  c->state = 3;
  EXPECT_FALSE(c->getStateInfo());
  c->state = -1;
  EXPECT_FALSE(c->getStateInfo());
  // Cloning with true makes a new spot: it takes id 4, unused by spots 1 to 3, and moves 10 to the
  // right. Its state objects are copies, so editing them leaves the original alone. Cloning with
  // false keeps the id.
  auto copy = c->clone(true);
  EXPECT_EQ(copy->id, 4);
  EXPECT_EQ(copy->x, 10);
  EXPECT_EQ(copy->Points.size(), c->Points.size());
  EXPECT_NE(copy->stateInfos[0], c->stateInfos[0]);
  EXPECT_EQ(c->clone(false)->id, 3);
  struct Name {
    int64_t type;
    const char* text;
    bool door;
  } names[] = { { 5, "Nav Area", false }, { 6, "", false }, { -1, "", false }, { 4, "Dead Bolt", false },
                { 3, "Lockable Door", true } };
  // Types 6 and -1 have no name and give empty text. A dead bolt has a name but is not a door, so
  // the text cannot stand in for isDoor.
  for (auto& n : names) {
    a->type = n.type;
    EXPECT_EQ(a->DoorTypeText(), n.text);
    EXPECT_EQ(a->isDoor(), n.door);
  }
  (void)b;
}

TEST_F(SpotsTest, PicturesNumberedAddedAndRemovedWithTheLastState) {
  for (int64_t id : { 1, 2, 4 }) {
    auto p = std::make_shared<PictureInfo>();
    p->id = id;
    p->name = p->fullname = "p" + std::to_string(id);
    room.PICTURES.push_back(p);
  }
  std::vector<std::string> asked;
  hooks.RequestPicture = [&](TheRoomModel&, const std::string& n, bool, const std::string& a) {
    asked.push_back(n + "|" + a);
  };
  auto d = square(1, 50, 50);
  PictureInfo::AddPicture(*d, "door.png", true);
  // Adding the same picture again adds a second state and a second request, but no second record:
  // the room goes from 3 pictures to 4, not 5.
  PictureInfo::AddPicture(*d, "door.png", true);
  auto rec = PictureInfo::GetPicInfo(room, "DOOR.PNG");
  ASSERT_TRUE(rec);
  // Ids 1, 2 and 4 are taken, so the new record fills the gap at 3 instead of following the
  // highest.
  EXPECT_EQ(rec->id, 3);
  EXPECT_EQ(asked, (std::vector<std::string> { "door.png|", "door.png|" }));
  EXPECT_EQ(d->NbrPics(), 2);

  PictureInfo::RemovePicture(*d, 1, false);  // the other state still shows it
  EXPECT_TRUE(PictureInfo::GetPicInfo(room, "p4"));
  EXPECT_EQ(room.PICTURES.size(), 4u);
  // This drops the one state left. With no state showing door.png its record goes too, and 4
  // pictures become 3.
  d->removeTempStates();
  EXPECT_TRUE(d->stateInfos.empty());
  EXPECT_EQ(room.PICTURES.size(), 3u);
  EXPECT_THROW(PictureInfo::RemovePicture(*d, 0, false), fw::OutOfBoundsException);
}

TEST_F(SpotsTest, StateChangesFireOnceAndOnlyForTheCurrentRoom) {
  room.ROOMINFOid = 7;
  auto d = square(2, 0, 0);
  // The stored copy has to follow later state changes, which the check on d->copy confirms below.
  d->storeCopy();
  std::vector<int64_t> lastStates;
  hooks.triggerHotspotEvent = [&](TheRoomModel& r, DoorInfo&, const std::string& e) {
    // While the event runs, tempInt holds the state before the change, so going from 0 to 1
    // records 0. It is read inside the hook because that is when the value applies.
    if (e == "STATECHANGE") lastStates.push_back(r.tempInt);
    return false;
  };
  room.setdoorstate(8, 2, 1, false, true);  // another room
  room.setdoorstate(7, 99, 1, false, true);  // no such spot
  EXPECT_EQ(d->state, 0);
  room.setdoorstate(7, 2, 0, false, true);  // the state it has
  EXPECT_TRUE(lastStates.empty());
  room.setdoorstate(7, 2, 1, false, true);
  EXPECT_EQ(d->state, 1);
  EXPECT_EQ(d->copy->state, 1);
  EXPECT_EQ(lastStates, (std::vector<int64_t> { 0 }));
  EXPECT_EQ(calls.back(), "PAINTROOMAtMostOncePerPeriod");

  // Once the run counts as stale the lookup finds nothing, even though spot 2 is still in the
  // room.
  hooks.staleRun = [](TheRoomModel&) { return true; };
  EXPECT_FALSE(room.RETURNdoorINDEX(2));
}

TEST_F(SpotsTest, ClicksOnPassagesDoorsAndBolts) {
  room.ROOMINFOid = 1;
  auto passage = square(1, 0, 0, DoorInfo::kPassage);
  auto locked = square(2, 0, 0, DoorInfo::kLockable);
  auto bolt = square(3, 0, 0, DoorInfo::kDeadBolt);
  // A destination of 0 leads nowhere, so the click is not taken and nothing is sent.
  passage->dest = 0;
  EXPECT_FALSE(room.selectspot(passage));
  passage->dest = 20;
  EXPECT_TRUE(room.selectspot(passage));
  EXPECT_EQ(room.sent.back(), "navR 20");
  EXPECT_TRUE(room.navInProgress);
  locked->state = 1;
  EXPECT_FALSE(room.selectspot(locked));
  EXPECT_EQ(logLines.back(), "Sorry, the Door is locked.");
  // A bolt's dest is the id of a spot in the same room, not a room number. Here it names the
  // locked door 2, so the unlock message carries room 1 and door 2.
  bolt->dest = 2;
  EXPECT_TRUE(room.selectspot(bolt));
  EXPECT_EQ(room.sent.back(), "unlo 1 2");
  // No spot has id 77. The click still counts as handled, but no message goes out.
  bolt->dest = 77;
  room.sent.clear();
  EXPECT_TRUE(room.selectspot(bolt));
  EXPECT_TRUE(room.sent.empty());
}

TEST_F(SpotsTest, ClickToEnterReadsTheRoomListWithinItsBytes) {
  auto passage = square(1, 0, 0, DoorInfo::kPassage);
  passage->dest = 30;
  // Without a room list the text stays general and the list is requested; the second call must not
  // request it again.
  EXPECT_EQ(room.ReturnRoomName(passage), "Click to enter");
  room.ReturnRoomName(passage);
  EXPECT_EQ(room.sent, (std::vector<std::string> { "rLst" }));  // asked once

  std::string list = Header("rLst", 0, 2);
  // Builds one list record: the id in bytes 0 to 3, the name length at byte 8 and the name from
  // byte 9, with the size kept a multiple of four. "Lob" takes 12 + 3 - 3 = 12 bytes and "Garden"
  // 12 + 6 - 2 = 16.
  auto record = [](int64_t id, const std::string& name) {
    std::string r(12 + name.size() - (name.size() & 3), '\0');
    put32(r, 0, id);
    r[8] = char(name.size());
    r.replace(9, name.size(), name);
    return r;
  };
  list += record(10, "Lob") + record(30, "Garden");
  room.RoomlistDATA = Block(list);
  EXPECT_EQ(room.ReturnRoomName(passage), "Click to enter Garden");
  // A list that claims more records than it holds, with a name running past its end.
  std::string bad = Header("rLst", 0, 50) + record(10, "Lob");
  // The tail holds id 0x1e, which is 30, the passage's own destination. The id matches, so only
  // the length byte 0xff, with no name bytes after it, keeps the name from being used.
  bad += std::string("\0\0\0\x1e\0\0\0\0\xff", 9);
  room.RoomlistDATA = Block(bad);
  EXPECT_EQ(room.ReturnRoomName(passage), "Click to enter");
}

TEST_F(SpotsTest, PictureBoundsByMode) {
  auto d = square(1, 200, 150);
  d->LeftEdge = 150;
  d->RightEdge = 250;
  d->TopEdge = 100;
  d->BottomEdge = 200;
  DoorStateInfo st(1, 10, 20, false);
  auto pic = std::make_shared<PictureInfo>();
  pic->image = fw::Picture::New(40, 30);
  // The state's offset 10,20 added to the spot gives 210,170. Mode 1 puts the top left corner
  // there; modes 0 and 7 centre on it, 210 - 20 and 170 - 15. Mode 2 fills the box as 99 by 99.
  // Mode 4 keeps the shape: 99 * 30 / 40 gives a height of 74, and the spare 25 is halved, so the
  // top is 112.
  struct Case {
    uint8_t mode;
    int64_t l, t, w, h;
  } cases[] = { { 0, 190, 155, 40, 30 }, { 1, 210, 170, 40, 30 }, { 2, 150, 100, 99, 99 },
                { 4, 150, 112, 99, 74 }, { 7, 190, 155, 40, 30 } };
  for (auto& c : cases) {
    d->picPosition = c.mode;
    int64_t l, t, w, h;
    d->picBounds(l, t, w, h, pic, st, true);
    EXPECT_EQ((std::vector<int64_t> { l, t, w, h }), (std::vector<int64_t> { c.l, c.t, c.w, c.h })) << int(c.mode);
  }
}

TEST_F(SpotsTest, EntryHoldHasNoEffect) {
  room.BeginEntryHold();
  room.EntrySpotStateSent();
  room.EntrySpotStateEcho();
  room.EntryEnterRan();
  room.HoldScreen();
  room.ScreenCatchUp();
  room.EndEntryHold();
  room.EntryHoldTimeout();
  EXPECT_FALSE(room.ScreenHeld());
  room.ROOMINFOid = 1;
  auto d = square(1, 0, 0);
  room.setdoorstate(1, 1, 2, false, false);  // painted as it comes
  EXPECT_EQ(calls.back(), "PAINTROOMAtMostOncePerPeriod");
}
