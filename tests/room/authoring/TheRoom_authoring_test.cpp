// Spot authoring on a logged-on room: what reaches the scripted server on loopback, read
// back as the room description it carries, and what the room keeps.
#include <algorithm>
#include <any>
#include <functional>

#include "room/authoring/DoorShapes.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/PictureInfo.h"
#include "tests/room/RoomInputTestSupport.h"

namespace kc_test {
namespace {

// Fixture around one logged-on room, session, that talks to a scripted server. A test changes
// spots through a menu answer or a direct call, then reads the room's own saves with saves, which
// looks at what arrived after mark; mark is therefore moved up just before the action to be
// checked. In the other direction serverSends plays the server's part. The selection in
// view.authoringSpot is an index into session->door, whereas ids returns spot ids, and the two are
// easily mixed up.
class AuthoringTest : public RoomInputTest {
protected:
  void SetUp() override {
    RoomInputTest::SetUp();
    view.authoring = view.operatorOn = true;
    auto& h = RoomModelHooks::Current();
    // isAuthoring also asks whether the room is the one shown, so this hook has to name session.
    // Comparing addresses keeps a second room made by a test from counting as shown.
    h.IsShownRoom = [this](const TheRoomModel& m) { return &m == session.get(); };
    DoorInfo::DoorCopy().reset();
    // The spots stand at x 100, 200 and 400, y 50, as squares reaching 20 to each side. Id 3 stays
    // free, which the clone test relies on.
    for (int64_t id : {1, 2, 4}) addSpot(id, 100 * id, 50, 20);
  }
  void TearDown() override {
    // The copy buffers are static and outlast the room, so a spot or picture left in them would
    // still be there for the next test.
    DoorInfo::DoorCopy().reset();
    PictureInfo::PictureCopy().clear();
    RoomInputTest::TearDown();
  }
  // The room saves the server received since the mark, read back as descriptions.
  std::vector<RoomDescription> saves(size_t count = 1) {
    std::vector<RoomDescription> out;
    // The recorded body is wrapped in a message again with its ref, because Read is given the
    // block of a whole message and not the bare body.
    for (auto& s : sentOf("sRom", count)) out.push_back(RoomDescription::Read(block(Message(T("sRom"), s.body, s.ref, false), false)));
    return out;
  }
  std::vector<int64_t> ids() const {
    std::vector<int64_t> out;
    for (auto& d : session->door) out.push_back(d->id);
    return out;
  }
  static std::vector<int64_t> ids(const RoomDescription& d) {
    std::vector<int64_t> out;
    for (auto& s : d.spots) out.push_back(s.id);
    return out;
  }
  // The server sends the room back as a save (or an entry) with the spots given; waits
  // until the room holds them.
  void serverSends(const std::vector<RoomDescription::Spot>& spots, const char* type = "sRom") {
    // Starting from the room's own description keeps everything but the spots as the room has it
    // now.
    RoomDescription d = session->describeRoom();
    d.spots = spots;
    const std::string m = d.Write(false);
    // The first 12 bytes of the written message are cut off because Message builds its own header
    // from the type and ref given here. The type is judged by its first letter: an s sends a save,
    // anything else an entry.
    server.Send(Message(T(type[0] == 's' ? "sRom" : "room"), m.substr(12), 0, false));
    // The wait compares the number of spots and their ids in order, nothing else. A message that
    // leaves the ids as they were can satisfy it before the room has read that message. The
    // assertion ends this helper and not the calling test.
    ASSERT_TRUE(RunLoopUntil([&] {
      if (session->door.size() != spots.size()) return false;
      for (size_t i = 0; i < spots.size(); ++i)
        if (session->door[i]->id != spots[i].id) return false;
      return true;
    }));
  }
  std::vector<RoomDescription::Spot> spotsNow() { return session->describeRoom().spots; }
  // Points starts with an unused slot, followed by x, y pairs relative to the spot's place, so a
  // spot has (size - 1) / 2 corners. Here they run top left, top right, bottom right, bottom left,
  // as y grows downwards.
  static RoomDescription::Spot square(int64_t id, int64_t x, int64_t y, int64_t r) {
    RoomDescription::Spot s;
    s.id = id;
    s.x = x;
    s.y = y;
    s.Points = {0, -r, -r, r, -r, r, r, -r, r};
    return s;
  }
  // Answers the next pop-up with the item at the end of that caption path.
  void pick(std::vector<std::string> path) {
    // The path is captured by value because the hook runs long after pick has returned. An empty
    // path, or a caption that is not found, yields null, which the room sees as a dismissed menu.
    fw::MenuItem::PopUpTestHook = [path](fw::MenuItem& m) -> std::shared_ptr<fw::MenuItem> {
      std::shared_ptr<fw::MenuItem> at;
      const fw::MenuItem* level = &m;
      for (const auto& caption : path) {
        at = nullptr;
        // The loop does not stop at a match, so of two items with the same caption the later one
        // is taken.
        for (int64_t i = 0; i < level->Count(); ++i)
          if (level->ItemAt(i)->Caption() == caption) at = level->ItemAt(i);
        if (!at) return nullptr;
        level = at.get();
      }
      return at;
    };
  }
  // Off the selected spot's anchor, which a press takes hold of.
  void rightClickOn(int64_t x, int64_t y) {
    // The contextual flag is what makes this press a right click, and it is cleared afterwards so
    // that a later press is an ordinary one. The clock counts microseconds and moves on by a
    // second, giving successive presses different times.
    in->contextual = true;
    clock += 1e6;
    session->bgmousedown(x, y);
    in->contextual = false;
  }
};

// Index 0 is the bottom layer. A move shifts the spot within the list and the selection follows
// it: "top" from index 0 turns 1, 2, 4 into 2, 4, 1 and selects index 2. An index outside the
// list, -1 or 3, changes and sends nothing.
TEST_F(AuthoringTest, LayerMovesFollowTheTableAndSaveTheRoom) {
  struct Case {
    void (TheRoom::*op)();
    const char* name;
    int64_t sel;
    std::vector<int64_t> order;
    int64_t after;
    bool saves;
  } cases[] = {
      {&TheRoom::AuthorDoorLayerMoveBackwards, "back", 1, {2, 1, 4}, 0, true},
      {&TheRoom::AuthorDoorLayerMoveBackwards, "back at 0", 0, {1, 2, 4}, 0, false},
      {&TheRoom::AuthorDoorLayerMoveForwards, "forward", 1, {1, 4, 2}, 2, true},
      {&TheRoom::AuthorDoorLayerMoveForwards, "forward at the end", 2, {1, 2, 4}, 2, false},
      {&TheRoom::AuthorDoorLayerMoveBottom, "bottom", 2, {4, 1, 2}, 0, true},
      {&TheRoom::AuthorDoorLayerMoveBottom, "bottom at 0 still saves", 0, {1, 2, 4}, 0, true},
      {&TheRoom::AuthorDoorLayerMoveTop, "top", 0, {2, 4, 1}, 2, true},
      {&TheRoom::AuthorDoorLayerMoveTop, "no selection", -1, {1, 2, 4}, -1, false},
      {&TheRoom::AuthorDoorLayerMoveTop, "beyond the list", 3, {1, 2, 4}, 3, false},
  };
  // The copy holds the same spot objects, so putting it back restores the order and nothing inside
  // the spots.
  const auto start = session->door;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session->door = start;
    view.authoringSpot = c.sel;
    // Without a new mark the save of the case before would be counted again, and the cases that
    // expect none would fail.
    mark = server.Received().size();
    (session.get()->*c.op)();
    EXPECT_EQ(ids(), c.order);
    EXPECT_EQ(view.authoringSpot, c.after);
    if (c.saves) {
      auto s = saves();
      ASSERT_EQ(s.size(), 1u);
      EXPECT_EQ(ids(s[0]), c.order) << "the save carries the new order";
    } else {
      EXPECT_TRUE(nothingOf("sRom").empty());
    }
  }
}

TEST_F(AuthoringTest, RotationTurnsTheOutlineAboutItsEdgesAndSaves) {
  auto d = session->door[0];
  const auto edges = std::make_tuple(d->LeftEdge, d->TopEdge, d->RightEdge, d->BottomEdge);
  // The expected outline comes from turning a copy by 10 with the spot's own Rotate, so the
  // command is checked against that method and not against fixed corners.
  DoorInfo expect = *d;
  expect.Rotate(10);
  view.authoringSpot = 0;
  session->AuthorDoorRotateRight();
  EXPECT_EQ(d->Points, expect.Points);
  // The four edges keep their old values although the corners have moved; a rotation that
  // recomputed them from the turned outline would fail here.
  EXPECT_EQ(std::make_tuple(d->LeftEdge, d->TopEdge, d->RightEdge, d->BottomEdge), edges);
  auto s = saves();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].spots[0].Points, expect.Points);
  mark = server.Received().size();
  session->AuthorDoorRotateLeft();
  EXPECT_EQ(saves().size(), 1u);
  EXPECT_EQ(view.authoringSpot, 0) << "a rotation keeps the selection";
}

TEST_F(AuthoringTest, CloneThroughTheSpotMenuTakesTheLowestFreeId) {
  // Spot 1 stands at 100, 50; the room has ids 1, 2 and 4.
  std::vector<std::string> shown;
  answerPopUp(Strings::clonedoor(), &shown);
  rightClickOn(100, 50);
  ASSERT_EQ(session->door.size(), 4u);
  // The clone takes the gap at id 3 but goes to the end of the list, so the order becomes 1, 2, 4,
  // 3. It lands 10 right of and 10 below its source, 110, 60 instead of 100, 50, and is selected
  // by its index, which happens to be 3 as well.
  auto c = session->door.back();
  EXPECT_EQ(c->id, 3);
  EXPECT_EQ(c->x, 110);
  EXPECT_EQ(c->y, 60);
  EXPECT_EQ(view.authoringSpot, 3);
  auto s = saves();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(ids(s[0]), (std::vector<int64_t> {1, 2, 4, 3}));
  EXPECT_EQ(s[0].spots[3].x, 110);
  EXPECT_EQ(s[0].spots[3].y, 60);
  const std::vector<std::string> top {Strings::doorinfo(), Strings::editscript(), Strings::editpictures(), "-",
                                      Strings::newdoor(), Strings::newdoorshape(), Strings::layoutHelperMenu(),
                                      Strings::clonedoor(), "-", Strings::copydoor(), Strings::pastedoor(),
                                      Strings::deletedoor(), "-", Strings::doorlayers(), Strings::rotatedoor(),
                                      Strings::doorshapeMenu()};
  EXPECT_EQ(shown, top);

  // A clone whose save cannot be built is taken back out.
  session->ROOMINFOid = 0;
  answerPopUp(Strings::clonedoor());
  mark = server.Received().size();
  rightClickOn(100, 50);
  EXPECT_EQ(session->door.size(), 4u);
  EXPECT_EQ(view.authoringSpot, -1);
  EXPECT_TRUE(nothingOf("sRom").empty());
}

// Pasting differs from cloning in its choice of id. The copied id is kept if the room does not
// have it; otherwise a higher one is taken, even though 3 is free: with 7 and 8 in use the pastes
// get 9 and then 10.
TEST_F(AuthoringTest, PasteKeepsAFreeIdOrRaisesItInEveryTab) {
  auto seven = addSpot(7, 300, 300, 10);
  addSpot(8, 400, 300, 10);
  session->CopyDoor(*seven);
  ASSERT_TRUE(DoorInfo::DoorCopy());
  // The buffer outlives any room, so the copy must not point back to the one it came from. Pasting
  // sets parentroom to the receiving room, as the second tab shows below.
  EXPECT_EQ(DoorInfo::DoorCopy()->parentroom, nullptr);
  for (int64_t want : {9, 10}) {
    mark = server.Received().size();
    const int updates = in->environmentUpdates;
    answerPopUp(Strings::pastedoor());
    rightClickOn(20, 20);  // empty floor: the short menu
    EXPECT_GT(in->environmentUpdates, updates) << "the window shows the pasted spot";
    EXPECT_EQ(session->door.back()->id, want);
    EXPECT_EQ(session->door.back()->x, 300) << "the copy's place";
    ASSERT_TRUE(DoorInfo::DoorCopy()) << "the buffer stays filled";
    auto s = saves();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].spots.back().id, want);
  }
  EXPECT_EQ(view.authoringSpot, int64_t(session->door.size()) - 1);

  // Another tab on another server, where no spot has id 7.
  ScriptedServer other;
  auto tab = std::make_shared<TheRoom>();
  connect(*tab, other, false);
  letInAs(*tab, other, false, 14, "Me", {});
  // A save is not built while the room id is 0, so the new tab needs some other value before it
  // can paste.
  tab->ROOMINFOid = 3;
  // The fixture's mark belongs to its own server, so the position in the second server's data is
  // kept separately.
  const size_t at = other.Received().size();
  EXPECT_TRUE(tab->PasteDoor());
  EXPECT_EQ(tab->door.back()->id, 7);
  EXPECT_EQ(tab->door.back()->parentroom, tab.get());
  ASSERT_TRUE(RunLoopUntil([&] {
    for (auto& m : SplitMessages(other.Received(), false, at))
      if (m.type == "sRom") return true;
    return false;
  }));
  // The room is a local of this test and is shut down here, while the server it is connected to
  // still exists.
  tab->Destroy();
}

TEST_F(AuthoringTest, DeleteAsksAndSendsOnlyOnYes) {
  int64_t answer = 2;
  // The hook captures answer by reference, so the later assignment changes the reply without
  // installing the hook again. Reply 1 confirms the deletion, and 2 leaves the spot alone.
  RoomModelHooks::Current().ShowStandardAlert = [&](int64_t, const std::string& m, const std::string&,
                                                    const std::string&, const std::string&, const std::string&) {
    EXPECT_EQ(m, Strings::areyousuredeletedoor());
    return answer;
  };
  answerPopUp(Strings::deletedoor());
  // Spot 2 covers x 180 to 220 and y 30 to 70, so 210, 55 hits it while staying clear of its
  // anchor at 200, 50.
  rightClickOn(210, 55);
  EXPECT_TRUE(nothingOf("opSd").empty());
  answer = 1;
  answerPopUp(Strings::deletedoor());
  rightClickOn(210, 55);
  auto del = sentOf("opSd");
  ASSERT_EQ(del.size(), 1u);
  // The request carries the spot's id, 2, and not its index in the list, which is 1.
  EXPECT_EQ(del[0].s16(0), 2);
  EXPECT_EQ(session->door.size(), 3u) << "the spot leaves when the server says so";
}

TEST_F(AuthoringTest, ShapeItemsReshapeWithTheirTagsOnly) {
  struct Case {
    std::vector<std::string> path;
    const char* kind;
    int64_t count, turn;
  } cases[] = {
      {{Strings::doorshapeMenu(), Strings::doorshapePolygon(), "8"}, "polygon", 8, 0},
      {{Strings::doorshapeMenu(), Strings::doorshapeStar(), "12"}, "star", 12, 0},
      {{Strings::doorshapeMenu(), Strings::doorshapeArrow(), Strings::doorshapeUp()}, "arrow", 4, 270},
      {{Strings::doorshapeMenu(), Strings::doorshapeArrow(), Strings::doorshapeDown()}, "arrow", 4, 90},
      {{Strings::doorshapeMenu(), Strings::doorshapeCircle()}, "circle", 24, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind + std::to_string(c.count));
    // Every case begins with the same 40 by 40 square, because the case before has left its own
    // shape in the spot.
    session->door[1]->Points = {0, -20, -20, 20, -20, 20, 20, -20, 20};
    session->door[1]->doorPrep();
    mark = server.Received().size();
    pick(c.path);
    rightClickOn(210, 55);
    std::vector<int64_t> want {0};
    // Make lays the shape out in a box starting at 0, 0, while spot corners are relative to the
    // anchor in the middle of the square. Subtracting 20 converts them: 0 becomes -20 and 40
    // becomes 20. The leading 0 is the unused slot.
    for (int64_t v : DoorShapes::Make(c.kind, c.count, 40, 40, double(c.turn), 45)) want.push_back(v - 20);
    EXPECT_EQ(session->door[1]->Points, want);
    auto s = saves();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].spots[1].Points, want);
  }
  // Straighten keeps the corner count; a short tag is swallowed; no item is the caller's.
  auto d = session->door[1];
  d->Points = {0, -20, -20, 20, -18, 18, 20, -19, 17};  // four crooked corners
  d->doorPrep();
  pick({Strings::doorshapeMenu(), Strings::doorshapeRegular()});
  rightClickOn(210, 55);
  // The crooked corners span -20 to 20 both ways, and the regular four-cornered shape fills
  // exactly that box.
  EXPECT_EQ(d->Points, (std::vector<int64_t> {0, -20, -20, 20, -20, 20, 20, -20, 20}));
  auto shortTag = fw::MenuItem::Create("", Strings::doorinfo());
  shortTag->SetTag(std::string("shape|star|5"));
  const auto before = d->Points;
  EXPECT_TRUE(session->DoorShapeChosen(d, shortTag));
  EXPECT_FALSE(session->DoorShapeChosen(d, nullptr));
  EXPECT_FALSE(session->DoorShapeChosen(d, fw::MenuItem::Create("", Strings::doorinfo())));
  EXPECT_EQ(d->Points, before);
  int popups = 0;
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem&) -> std::shared_ptr<fw::MenuItem> {
    ++popups;
    return nullptr;
  };
  session->DoorShapePopup(nullptr);
  EXPECT_EQ(popups, 0) << "no spot, no menu";
  session->DoorShapePopup(d);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(d->Points, before) << "dismissed";
}

TEST_F(AuthoringTest, SaveDoorShapeCommitsOrPutsTheSpotBack) {
  auto d = session->door[0];
  const auto points = d->Points;
  // Too small to reshape: the red line, nothing sent.
  d->Points = {0, 0, 0, 3, 0, 3, 10};
  EXPECT_FALSE(session->ReshapeDoor(d, "rect", 4, 0));
  EXPECT_TRUE(logged("too small to take a shape"));
  d->Points = points;

  struct Case {
    const char* name;
    int64_t roomId, x, y;
    std::vector<int64_t> corners;
    bool sent;
  } cases[] = {
      {"saved", 1, 150, 60, {-5, -5, 5, -5, 5, 5}, true},
      {"room id 0", 0, 150, 60, {-5, -5, 5, -5, 5, 5}, false},
      {"place beyond 16 bits", 1, 40000, 60, {-5, -5, 5, -5, 5, 5}, false},
      {"corner beyond 16 bits", 1, 150, 60, {-5, -40000, 5, -5, 5, 5}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session->ROOMINFOid = c.roomId;
    // Taken anew in each round, because the first case is saved and the failing ones must return
    // to that saved state, not to the outline the test began with.
    const auto old = std::make_tuple(d->Points, d->x, d->y, d->LeftEdge, d->BottomEdge);
    mark = server.Received().size();
    EXPECT_EQ(session->SaveDoorShape(*d, c.corners, c.x, c.y), c.sent);
    if (c.sent) {
      // The corners are passed without the unused slot, and the room puts it in front. The edges
      // are absolute: 150 - 5 gives 145 on the left, 60 + 5 gives 65 at the bottom.
      EXPECT_EQ(d->Points, (std::vector<int64_t> {0, -5, -5, 5, -5, 5, 5}));
      EXPECT_EQ(d->LeftEdge, 145);
      EXPECT_EQ(d->BottomEdge, 65);
      auto s = saves();
      ASSERT_EQ(s.size(), 1u);
      EXPECT_EQ(s[0].spots[0].x, 150);
    } else {
      EXPECT_EQ(std::make_tuple(d->Points, d->x, d->y, d->LeftEdge, d->BottomEdge), old);
      EXPECT_TRUE(nothingOf("sRom").empty());
    }
  }
}

// The saves of an outline, a paste and a clone are written at once, also before the
// session is fully logged on; once the server has left more unread than the connection keeps,
// each is taken back and reported as not saved instead of standing as if the server had it.
TEST_F(AuthoringTest, AuthoringSavesGoOutBeforeLogOnAndAreTakenBackWhenTheyCannot) {
  auto d = session->door[0];
  // Fills the copy buffer, without which the paste below would have nothing to add.
  session->CopyDoor(*d);
  const struct {
    const char* name;
    std::function<bool()> save;
  } ways[] = {
      {"outline", [&] { return session->SaveDoorShape(*d, {-6, -6, 6, -6, 6, 6}, d->x, d->y); }},
      {"paste", [&] { return session->PasteDoor(); }},
      {"clone", [&] { return session->CloneDoor(*d); }},
  };
  session->fullyloggedin = false;
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    mark = server.Received().size();
    EXPECT_TRUE(w.save());
    EXPECT_EQ(saves().size(), 1u);
  }
  server.SetReadChunk(0);
  // With the server no longer reading, the system's own buffers still take up part of the data.
  // Three times the limit is written so that what remains in the connection stays above it.
  session->Write(std::string(size_t(3 * KeldarSocket::kMaxUnsentBytes), '\0'));
  ASSERT_TRUE(RunLoopUntil([&] { return session->BytesLeftToSend() > KeldarSocket::kMaxUnsentBytes; }));
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    // A refused save must leave both the list and the spot as they were. The paste and the clone
    // show up in the ids, the outline in the points and place.
    const auto before = std::make_tuple(ids(), d->Points, d->x, d->y);
    EXPECT_FALSE(w.save());
    EXPECT_EQ(std::make_tuple(ids(), d->Points, d->x, d->y), before);
  }
}

TEST_F(AuthoringTest, ANewSpotIsCentredWhenTheServerBringsIt) {
  session->SetBackground(fw::Picture::New(800, 600, 32));
  view.authoring = false;
  session->AuthorNewSpot();
  EXPECT_TRUE(view.authoring) << "a request ticks authoring mode";
  ASSERT_EQ(sentOf("opSn").size(), 1u);
  // The list is taken after the request but before the answer, so spot 5 is the one id the room
  // did not know when it asked.
  auto spots = spotsNow();
  spots.push_back(square(5, 60, 70, 15));
  // The mark has to be set before the server's message, as the room may already answer with its
  // own save while serverSends is waiting.
  mark = server.Received().size();
  serverSends(spots);
  auto s = saves();
  ASSERT_EQ(s.size(), 1u);
  const auto& n = s[0].spots.back();
  EXPECT_EQ(n.id, 5);
  // The middle of the 800 by 600 picture is 400, 300. The room moves the spot there from 60, 70
  // and saves it, leaving its corners alone since they are relative.
  EXPECT_EQ(std::make_pair(n.x, n.y), std::make_pair(int64_t(400), int64_t(300)));
  EXPECT_EQ(n.Points, (std::vector<int64_t> {0, -15, -15, 15, -15, 15, 15, -15, 15}));
  EXPECT_EQ(view.authoringSpot, 3);
  // A later save is no answer.
  mark = server.Received().size();
  // The list still has spot 5 at 60, 70. The room accepts that place now, because its request was
  // used up by the first answer.
  spots.push_back(square(6, 60, 70, 15));
  serverSends(spots);
  EXPECT_TRUE(nothingOf("sRom").empty());
}

TEST_F(AuthoringTest, PinsGiveTheOutlineAtThePinsAndTheSecondArmingDecides) {
  session->AuthorNewSpotFromPins({10, 10, 50, 10});
  EXPECT_TRUE(nothingOf("opSn").empty()) << "two pins are no outline";
  EXPECT_FALSE(session->newdooradded);
  session->AuthorNewSpotFromPins({10, 10, 50, 10, 50, 40});
  // Pins give a shape and also a place, so pendingShapeAt is set and centring is not. A shape
  // alone would leave the place open.
  EXPECT_TRUE(session->pendingShapeArmed && session->pendingShapeAt && !session->pendingCenterArmed);
  auto spots = spotsNow();
  spots.push_back(square(5, 0, 0, 8));
  mark = server.Received().size();
  serverSends(spots);
  auto s = saves();
  ASSERT_EQ(s.size(), 1u);
  // The pins span x 10 to 50 and y 10 to 40, so the spot goes to the middle, 30, 25. The corners
  // become relative to it: 10, 10 turns into -20, -15 and 50, 40 into 20, 15.
  EXPECT_EQ(std::make_pair(s[0].spots.back().x, s[0].spots.back().y), std::make_pair(int64_t(30), int64_t(25)));
  EXPECT_EQ(s[0].spots.back().Points, (std::vector<int64_t> {0, -20, -15, 20, -15, 20, 15}));

  // A shaped request, then a plain one before the answer: the plain one decides.
  session->SetBackground(fw::Picture::New(800, 600, 32));
  session->AuthorNewShapedSpot({0, 0, 40, 0, 20, 30});
  session->AuthorNewSpot();
  spots = spotsNow();
  spots.push_back(square(6, 0, 0, 8));
  mark = server.Received().size();
  serverSends(spots);
  s = saves();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].spots.back().Points, (std::vector<int64_t> {0, -8, -8, 8, -8, 8, 8, -8, 8})) << "centred, not shaped";
  // The earlier outline is still stored. What counts is whether the shape is armed, not whether
  // points are present.
  EXPECT_EQ(session->pendingShapePts, (std::vector<int64_t> {0, 0, 40, 0, 20, 30}));
}

TEST_F(AuthoringTest, OnlyTheAnswerToThisRequestIsTaken) {
  session->SetBackground(fw::Picture::New(800, 600, 32));
  struct Case {
    const char* name;
    bool enterBetween;
    double waitUs;
  } cases[] = {{"a room entered between", true, 0}, {"no answer within 30 s", false, 31e6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session->AuthorNewSpot();
    auto spots = spotsNow();
    // The ids are unchanged here, so the wait may end before the entry is read. The save sent
    // below follows on the same connection, so the room still reads the entry first.
    if (c.enterBetween) serverSends(spots, "room");
    clock += c.waitUs;
    // The id depends on the number of spots so that it is new in both rounds: 53 with three spots,
    // 54 with four.
    spots.push_back(square(50 + int64_t(session->door.size()), 60, 70, 15));
    mark = server.Received().size();
    serverSends(spots);
    EXPECT_TRUE(nothingOf("sRom").empty());
    EXPECT_FALSE(session->newdooradded);
  }
  // Another operator's save (its last spot was there when the request went out) leaves the
  // request waiting for its own answer.
  session->AuthorNewSpot();
  auto spots = spotsNow();
  // Rotating moves spot 1 to the end: same spots, different order. The answer is recognised by a
  // last spot that was unknown at the time of the request, so this save does not qualify, whereas
  // the one ending in spot 70 does.
  std::rotate(spots.begin(), spots.begin() + 1, spots.end());
  mark = server.Received().size();
  serverSends(spots);
  EXPECT_TRUE(nothingOf("sRom").empty());
  EXPECT_TRUE(session->newdooradded);
  spots.push_back(square(70, 60, 70, 15));
  serverSends(spots);
  EXPECT_EQ(saves().size(), 1u);
}

TEST_F(AuthoringTest, WithoutTheOperatorMenuANewSpotChangesAndSendsNothing) {
  struct NoOperatorMenu : InputRecorder {
    // Returning false means authoring could not be switched on, and the request must stop before
    // it stores, arms or sends anything.
    bool SetAuthoring(bool) override { return false; }
  };
  RoomInputHooks::Install(std::make_shared<NoOperatorMenu>());
  // Recognisable old points, so that an outline stored before the refusal would be noticed.
  session->pendingShapePts = {1, 2, 3, 4, 5, 6};
  session->AuthorNewShapedSpot({0, 0, 40, 0, 20, 30});
  session->AuthorNewSpot();
  EXPECT_TRUE(nothingOf("opSn").empty());
  EXPECT_FALSE(session->newdooradded || session->pendingShapeArmed || session->pendingCenterArmed);
  EXPECT_EQ(session->pendingShapePts, (std::vector<int64_t> {1, 2, 3, 4, 5, 6}));
}

// The sign of pinLayer puts a spot into the bottom, middle or top group, and spots of one group
// keep their order. With pins 7, -5, 0 on spots 1, 2, 4 the result is 2, 4, 1.
TEST_F(AuthoringTest, PinsRegroupStablyOnlyOutsideAuthoring) {
  struct Case {
    const char* name;
    std::vector<int> pins;
    std::vector<int64_t> order;
    bool pinned;
  } cases[] = {
      {"top, middle, bottom", {1, 0, -1}, {4, 2, 1}, true},
      {"bottom, middle, bottom", {-1, 0, -1}, {1, 4, 2}, true},
      {"any sign counts", {7, -5, 0}, {2, 4, 1}, true},
      {"none pinned", {0, 0, 0}, {1, 2, 4}, false},
  };
  const auto start = session->door;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session->door = start;
    for (size_t i = 0; i < 3; ++i) start[i]->pinLayer = int8_t(c.pins[i]);
    // This has to come before ApplyDoorPins, while ids still gives the starting order; the list is
    // out of order exactly when the expected one differs from it.
    EXPECT_EQ(session->DoorPinsOutOfOrder(), c.order != ids());
    // Authoring is on throughout this loop: ApplyDoorPins regroups regardless, and it is PAINTROOM
    // that holds back.
    session->ApplyDoorPins();
    EXPECT_EQ(ids(), c.order);
    EXPECT_EQ(session->mHasPinnedDoors, c.pinned);
    EXPECT_FALSE(session->DoorPinsOutOfOrder());
  }
  session->door.clear();
  EXPECT_FALSE(session->DoorPinsOutOfOrder());
  session->ApplyDoorPins();
  EXPECT_FALSE(session->mHasPinnedDoors);

  // SetSpotPin keeps the low byte as a signed value and regroups at once.
  session->door = start;
  for (auto& d : start) d->pinLayer = 0;
  session->SetSpotPin(start[0], 0x1FF);  // low byte 0xFF: -1
  EXPECT_EQ(start[0]->pinLayer, -1);
  // -511 + 512 is 1, so the low byte is 1 and the spot goes to the top group.
  session->SetSpotPin(start[2], -256 - 255);  // low byte 0x01
  EXPECT_EQ(start[2]->pinLayer, 1);
  session->SetSpotPin(nullptr, 1);
  // An operator's layer move takes a pinned spot out of its group; the order comes back
  // once authoring is over.
  view.authoringSpot = 2;
  // Spot 4, pinned to the top, moves to index 0 in front of spot 1, which is pinned to the bottom.
  session->AuthorDoorLayerMoveBottom();
  EXPECT_TRUE(session->isAuthoring());
  EXPECT_TRUE(session->DoorPinsOutOfOrder());
  session->PAINTROOM();
  EXPECT_EQ(ids(), (std::vector<int64_t> {4, 1, 2})) << "no paint regroups while authoring";
  view.authoring = false;
  session->PAINTROOM();
  EXPECT_EQ(ids(), (std::vector<int64_t> {1, 2, 4})) << "the first paint after authoring does";
}

TEST_F(AuthoringTest, LayoutPinEditsSaveAndConfirmInGreen) {
  session->SetBackground(fw::Picture::New(512, 384, 32));
  session->ClearPaintRects();
  session->LayoutPinDirty(5, 5);
  // PAINTrects has one unused slot and then four numbers for a rectangle. Five elements therefore
  // mean one rectangle, and the lone 0 further down means none, which stands for the whole
  // picture.
  EXPECT_EQ(session->PAINTrects, (std::vector<int64_t> {0, 0, 0, 201, 41})) << "clipped to the picture";
  session->error = true;
  session->LayoutRepaintAll();
  EXPECT_EQ(session->PAINTrects.size(), 5u) << "a room whose connection is down is not repainted";
  session->error = false;
  session->LayoutRepaintAll();
  EXPECT_EQ(session->PAINTrects, (std::vector<int64_t> {0})) << "painted whole";

  auto d = session->door[0];  // at 100, 50
  d->name = " Hall ";
  const auto oldPoints = d->Points;
  EXPECT_FALSE(session->LayoutSetCorners(d, {110, 60, 200, 60}));
  ASSERT_TRUE(session->LayoutSetCorners(d, {110, 60, 200, 60, 200, 150}));
  // Unlike a new spot made from pins, the existing spot keeps its place and the corners are taken
  // relative to it: 110 - 100 and 60 - 50 give 10, 10. Two pins are refused, as an outline needs
  // three.
  EXPECT_EQ(d->Points, (std::vector<int64_t> {0, 10, 10, 100, 10, 100, 100}));
  EXPECT_EQ(std::make_pair(d->x, d->y), std::make_pair(int64_t(100), int64_t(50)));
  ASSERT_EQ(saves().size(), 1u);
  auto green = [&](const std::string& text) {
    for (auto& l : room->lines)
      if (l.text == text) return l.colour == 0x00CC00u;
    return false;
  };
  EXPECT_TRUE(green("Spot 1 ( Hall ) now has the 3 corners of the pins."));
  mark = server.Received().size();
  // The unused first slot is dropped, since LayoutRestoreDoor takes bare corners. It finds the
  // spot by id, so 1 means the spot at index 0, and 99 finds none.
  std::vector<int64_t> corners(oldPoints.begin() + 1, oldPoints.end());
  EXPECT_TRUE(session->LayoutRestoreDoor(1, corners, 90, 40));
  EXPECT_EQ(d->Points, oldPoints);
  EXPECT_EQ(std::make_pair(d->x, d->y), std::make_pair(int64_t(90), int64_t(40)));
  EXPECT_TRUE(green("Spot 1 is back as it was."));
  EXPECT_EQ(saves().size(), 1u);
  EXPECT_FALSE(session->LayoutRestoreDoor(99, corners, 0, 0));
  session->ROOMINFOid = 0;
  const size_t lines = room->lines.size();
  EXPECT_FALSE(session->LayoutSetCorners(d, {110, 60, 200, 60, 200, 150}));
  EXPECT_EQ(room->lines.size(), lines) << "no green line for a save that did not go out";
}

TEST_F(AuthoringTest, TheSpotPageIsFilledFromTheSpotAndTogglesShut) {
  // Both overrides pass the call on, so the base recorder goes on doing its part while pages and
  // closes are counted here.
  struct Recorder : InputRecorder {
    std::vector<SpotInfoPage> pages;
    int closes = 0;
    void ShowSpotInfo(TheRoom& r, const SpotInfoPage& p) override {
      pages.push_back(p);
      InputRecorder::ShowSpotInfo(r, p);
    }
    void CloseSpotInfo() override {
      ++closes;
      InputRecorder::CloseSpotInfo();
    }
  };
  auto rec = std::make_shared<Recorder>();
  RoomInputHooks::Install(rec);
  auto d = session->door[1];
  d->flags = 4 | 64 | 2 | 512;
  d->type = 7;
  d->Points = {0, 1, 1, 2, 2, 3, 3, 4, 4};
  // The argument is an index, and with three spots 0 to 2 are valid. Values on either side open
  // nothing and do not pause the room.
  session->opendoorinfo(-1, false, false);
  session->opendoorinfo(3, false, false);
  EXPECT_TRUE(rec->pages.empty());
  EXPECT_FALSE(session->editModePaused);
  session->opendoorinfo(1, true, false);
  ASSERT_EQ(rec->pages.size(), 1u);
  const SpotInfoPage& p = rec->pages[0];
  EXPECT_EQ(p.doorid, "2");
  EXPECT_EQ(p.imageLayerRow, 2) << "flag 4 is tested before 64";
  EXPECT_EQ(p.doorType, 5);
  // Nine elements less the unused slot make four x, y pairs.
  EXPECT_EQ(p.points, "4");
  EXPECT_EQ(p.options, (std::array<bool, 7> {true, false, false, false, false, false, true}));
  // The second argument opens page 3, and the third, used at the end of this test, opens page 2.
  EXPECT_EQ(p.page, 3);
  EXPECT_TRUE(session->editModePaused);
  EXPECT_TRUE(view.spotInfoOpen);
  session->opendoorinfo(0, false, false);
  EXPECT_EQ(rec->closes, 1);
  EXPECT_EQ(rec->pages.size(), 1u) << "the second call only closes";
  EXPECT_FALSE(session->editModePaused) << "closed, the room plays on";
  d->flags = 64 | 1;
  EXPECT_EQ(session->SpotInfoFor(1, false, false).imageLayerRow, 1);
  d->flags = 0;
  // With neither 4 nor 64 set there is no matching layer row, and -1 leaves the choice empty.
  EXPECT_EQ(session->SpotInfoFor(1, false, true).imageLayerRow, -1);
  EXPECT_EQ(session->SpotInfoFor(1, false, true).page, 2);
}

TEST_F(AuthoringTest, OnlyTheShownRoomIsAuthored) {
  EXPECT_TRUE(session->isAuthoring());
  view.authoring = false;
  EXPECT_FALSE(session->isAuthoring());
  view.authoring = true;
  // Authoring mode is still on here; being the shown room is a second condition, and both must
  // hold.
  RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return false; };
  EXPECT_FALSE(session->isAuthoring());
}

TEST_F(AuthoringTest, TheShapeWindowsOutlineMakesAShapedSpot) {
  struct Window : InputRecorder {
    std::vector<int64_t> outline;
    std::vector<int64_t> OpenDoorShapeWindow(TheRoom&) override { return outline; }
  };
  auto w = std::make_shared<Window>();
  RoomInputHooks::Install(w);
  session->OpenDoorShapeWindow();
  EXPECT_TRUE(nothingOf("opSn").empty()) << "cancelled";
  w->outline = DoorShapes::Make("arrow", 4, 120, 80, 0, 45);
  answerPopUp(Strings::newdoorshape());
  // The flag is set on w because it has replaced the fixture's recorder; rightClickOn would set it
  // on the old one, which the room no longer asks.
  w->contextual = true;
  session->bgmousedown(20, 20);
  EXPECT_EQ(sentOf("opSn").size(), 1u);
  // The arrow has seven corners, stored as 14 numbers without the unused slot. It comes without a
  // place, so pendingShapeAt stays off.
  EXPECT_EQ(session->pendingShapePts.size(), 14u);
  EXPECT_TRUE(session->pendingShapeArmed && !session->pendingShapeAt);
}

TEST_F(AuthoringTest, AfterTheMenusLoopTheSpotIsFoundAgainOrLeftAlone) {
  // A room save read while the menu is up replaces the spot objects: the clone is made of
  // the spot with that id now.
  fw::MenuItem::PopUpTestHook = [this](fw::MenuItem& m) -> std::shared_ptr<fw::MenuItem> {
    // The hook runs while the room waits for the menu, so replacing the object here stands for a
    // save arriving at that moment. The old object still has x 100; a clone made from it would
    // land at 110 instead of 160.
    auto fresh = session->door[0]->clone(false);
    fresh->x = 150;
    fresh->parentroom = session.get();
    session->door[0] = fresh;
    for (int64_t i = 0; i < m.Count(); ++i)
      if (m.ItemAt(i)->Caption() == Strings::clonedoor()) return m.ItemAt(i);
    return nullptr;
  };
  rightClickOn(105, 55);
  ASSERT_EQ(session->door.size(), 4u);
  EXPECT_EQ(session->door.back()->x, 160) << "the clone of the spot as it is now";
  ASSERT_EQ(saves().size(), 1u);
  // The tab switched away while the menu was up: nothing is done.
  mark = server.Received().size();
  fw::MenuItem::PopUpTestHook = [](fw::MenuItem& m) -> std::shared_ptr<fw::MenuItem> {
    // The room stops being the shown one before the choice is returned, so it has to check again
    // after the menu closes and not just before opening it.
    RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return false; };
    for (int64_t i = 0; i < m.Count(); ++i)
      if (m.ItemAt(i)->Caption() == Strings::clonedoor()) return m.ItemAt(i);
    return nullptr;
  };
  rightClickOn(205, 55);
  EXPECT_EQ(session->door.size(), 4u);
  EXPECT_TRUE(nothingOf("sRom").empty());
}

}  // namespace
}  // namespace kc_test
