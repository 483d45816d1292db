/*
 * Checks how a spot edited on this client is reconciled with newer versions from the server. A
 * spot has two snapshots: `copy`, which `restore` goes back to, and `lastPacket`, the server
 * version that `MergePacket` uses as its base to tell server changes from local ones. The merge
 * tests edit a live spot `s`, build a server version `n` and merge `n` into `s`, which also takes
 * the handler table out of `n`. The tests run first on the small `TestSpot` and then on the room
 * model's `DoorInfo`, where a view service counts the moves of the embedded view.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "room/dispatch/SpotCopies.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "room/TheRoom.h"
#include "room/embeds/WebViewService.h"

namespace {

// The smallest spot that carries what the copies and the merge need.
struct TestSpot {
  struct State {
    int64_t picId = 0, picX = 0, picY = 0;
    bool temp = false;
    float opacity = 1;
    int invalidated = 0;
    // A new object per clone, so that moving a picture on the live spot cannot change the snapshot
    // taken earlier.
    std::shared_ptr<State> Clone() const { return std::make_shared<State>(*this); }
    void InvalidateMacOpacity() { ++invalidated; }
  };
  using Handlers = std::map<std::string, std::shared_ptr<int>>;

  int64_t id = 0, dest = 0, flags = 0, refCon = 0, type = 0, state = 0, x = 0, y = 0;
  uint8_t drawlayer = 0;
  std::string name, script;
  bool temp = false, scriptChangedBySave = false;
  // Element 0 is a placeholder and the corner coordinates begin at index 1, so a spot without
  // corners still has one element.
  std::vector<int64_t> Points { 0 };
  std::vector<std::shared_ptr<State>> stateInfos;
  // `copy` is what `restore` returns to and is empty while nothing is saved; `lastPacket` is the
  // base of the next merge.
  std::shared_ptr<TestSpot> copy, lastPacket;
  void* parentroom = nullptr;
  // The first table comes from the script. The second holds changes made at run time, where a null
  // value means the handler was removed.
  std::shared_ptr<Handlers> ZirnEventHandlers, scriptHandlers;
  // Counters that show which follow-up work a merge asked for, and how often.
  int prepared = 0, gradients = 0, viewerMoves = 0;

  // Leaves out `copy`, `lastPacket`, the handler tables and the counters, so a snapshot does not
  // drag older snapshots along.
  std::shared_ptr<TestSpot> clone(bool) const {
    auto c = std::make_shared<TestSpot>();
    c->id = id; c->dest = dest; c->flags = flags; c->refCon = refCon; c->type = type;
    c->state = state; c->x = x; c->y = y; c->drawlayer = drawlayer; c->name = name;
    c->script = script; c->Points = Points; c->parentroom = parentroom;
    for (const auto& s : stateInfos) c->stateInfos.push_back(s->Clone());
    return c;
  }
  void doorPrep() { ++prepared; }
  void RefreshMacGradient() { ++gradients; }
  void moveWebViewer() { ++viewerMoves; }
  void addState(int64_t picId, int64_t picX, int64_t picY, bool isTemp = false) {
    stateInfos.push_back(std::make_shared<State>(State { picId, picX, picY, isTemp }));
  }
};

using namespace SpotCopies;

TestSpot ServerSpot() {
  TestSpot s;
  s.id = 9; s.x = 10; s.y = 20; s.flags = 0x10; s.name = "door"; s.script = "ON SELECT {\n}";
  s.Points = { 0, 1, 2, 3, 4 };
  s.addState(1, 0, 0);
  s.addState(2, 5, 5);
  s.parentroom = &s;
  // Comes after the fields, points and states are set, so that the remembered base includes them
  // and a later difference counts as a change.
  RememberPacket(s);
  return s;
}

// The live x goes 10, 50, 70. The first copy holds 10, the second `storeCopy` does not replace it
// with 50, and the server's move takes it to 70, so `restore` gives 70 together with the old name.
TEST(SpotCopies, SavedCopyUndoesLocalChangesButKeepsServerOnes) {
  TestSpot s = ServerSpot();
  storeCopy(s);
  s.x = 50;
  storeCopy(s);  // a second change keeps the first copy
  s.name = "local";
  EXPECT_EQ(s.copy->x, 10);
  // The server moves the spot: the copy follows.
  KeepCopyLoc(s, 70, 80);
  s.x = 70; s.y = 80;
  // Reads the place from the live spot, so it follows the assignment of x and y; `lastPacket` then
  // holds 70 as well.
  NoteServerLoc(s);
  restore(s, false);
  EXPECT_EQ(s.x, 70);
  EXPECT_EQ(s.y, 80);
  EXPECT_EQ(s.name, "door");
  EXPECT_FALSE(s.copy);
  EXPECT_EQ(s.lastPacket->x, 70);

  TestSpot t = ServerSpot();
  // A temporary spot gets no saved copy.
  t.temp = true;
  storeCopy(t);
  EXPECT_FALSE(t.copy);

  TestSpot u = ServerSpot();
  storeCopy(u);
  u.x = 1;
  // With true the copy is dropped without being put back, so x stays 1.
  restore(u, true);
  EXPECT_EQ(u.x, 1);
  EXPECT_FALSE(u.copy);
}

TEST(SpotCopies, CopyUpdatesOutsideTheirRangeChangeNothing) {
  TestSpot s = ServerSpot();
  storeCopy(s);
  KeepCopyPicLoc(s, 5, 1, 1);
  // 5 is the picX that `ServerSpot` gave state 1, so the saved copy still has its first value.
  EXPECT_EQ(s.copy->stateInfos[1]->picX, 5);
  TestSpot n = ServerSpot();
  n.lastPacket.reset();
  storeCopy(n);
  // Selects state 1, the one whose picture is moved to 99 on the next line.
  n.state = 1;
  n.stateInfos[1]->picX = 99;
  NoteServerPicLoc(n);  // no server copy: the saved copy stays too
  EXPECT_EQ(n.copy->stateInfos[1]->picX, 5);
}

TEST(SpotCopies, ComparisonsIgnoreElementZeroAndAdjustments) {
  TestSpot a = ServerSpot(), b = ServerSpot();
  // The placeholder, an opacity and an added temporary state are all differences that the
  // comparisons must overlook. The later changes to a real corner and a picture's place must each
  // be noticed.
  b.Points[0] = 77;
  b.stateInfos[0]->opacity = 0.5f;
  b.addState(3, 3, 3, true);
  EXPECT_TRUE(SameGeometry(a, b));
  EXPECT_TRUE(SameStates(a, b));
  b.stateInfos[1]->picY = 1;
  b.Points[4] = 0;
  EXPECT_FALSE(SameGeometry(a, b));
  EXPECT_FALSE(SameStates(a, b));
}

TEST(SpotCopies, MergeFlagsTakesOnlyTheServersBitsAndTheLayerWhenItsBitsMoved) {
  // The base is 0x10. In the first case the server turned on 0x20 and this client 0x01, which
  // together give 0x31. In the second the server's 0x04 joins the local 0x01 to give 0x15, and as
  // that bit belongs to the layer, the layer is taken too. In the third the server changed
  // nothing, and the layer stays local.
  const struct { int64_t local, server, expect; bool layerTaken; } cases[] = {
    { 0x11, 0x30, 0x31, false },
    { 0x11, 0x14, 0x15, true },
    { 0x10, 0x10, 0x10, false },
  };
  for (const auto& c : cases) {
    TestSpot s = ServerSpot();  // base flags 0x10
    s.flags = c.local;
    s.drawlayer = 3;
    TestSpot n = ServerSpot();
    n.flags = c.server;
    n.drawlayer = 1;
    MergePacket(s, n);
    EXPECT_EQ(s.flags, c.expect) << c.server;
    EXPECT_EQ(s.drawlayer, c.layerTaken ? 1 : 3) << c.server;
  }
}

TEST(SpotCopies, MergeWithoutBaseTakesEverything) {
  TestSpot s = ServerSpot();
  // Without a base no difference can be credited to this client, so the server's version wins in
  // each field checked below.
  s.lastPacket.reset();
  s.name = "local"; s.flags = 0x1; s.x = 3;
  TestSpot n = ServerSpot();
  n.flags = 0x40; n.drawlayer = 2;
  MergePacket(s, n);
  EXPECT_EQ(s.name, "door");
  EXPECT_EQ(s.flags, 0x40);
  EXPECT_EQ(s.drawlayer, 2);
  EXPECT_EQ(s.x, 10);
  // Set although both scripts have the same text, because there is no base to compare with.
  EXPECT_TRUE(s.scriptChangedBySave);
  EXPECT_TRUE(s.lastPacket);
  // The merge also clears the room pointer of the packet's spot.
  EXPECT_EQ(n.parentroom, nullptr);
}

TEST(SpotCopies, MergeKeepsLocalFieldsTheServerLeftAlone) {
  TestSpot s = ServerSpot();
  s.name = "renamed here";
  s.x = 500;
  TestSpot n = ServerSpot();
  // The one field in which the server's version differs from the base. The server's x is still 10,
  // as in the base, so the local 500 stays.
  n.dest = 4;
  MergePacket(s, n);
  EXPECT_EQ(s.name, "renamed here");
  EXPECT_EQ(s.x, 500);
  EXPECT_EQ(s.dest, 4);
  EXPECT_EQ(s.prepared, 0);  // geometry untouched
  EXPECT_EQ(s.stateInfos[0]->invalidated, 1);
}

// The scripts differ only in "\r\n" against "\n". The spot keeps its own text and the very same
// handler table, which the pointer comparison checks.
TEST(SpotCopies, ScriptWithOtherLineEndingsIsNoEdit) {
  TestSpot s = ServerSpot();
  auto handlers = std::make_shared<TestSpot::Handlers>();
  (*handlers)["SELECT"] = std::make_shared<int>(1);
  s.ZirnEventHandlers = handlers;
  TestSpot n = ServerSpot();
  n.script = "ON SELECT {\r\n}";
  MergePacket(s, n);
  EXPECT_FALSE(s.scriptChangedBySave);
  EXPECT_EQ(s.script, "ON SELECT {\n}");
  EXPECT_EQ(s.ZirnEventHandlers, handlers);
}

TEST(SpotCopies, ChangedScriptKeepsRunTimeHandlerChanges) {
  TestSpot s = ServerSpot();
  s.scriptHandlers = std::make_shared<TestSpot::Handlers>();
  (*s.scriptHandlers)["ENTER"] = nullptr;                       // removed here
  (*s.scriptHandlers)["LEAVE"] = std::make_shared<int>(7);      // installed here
  TestSpot n = ServerSpot();
  n.script = "ON ENTER {}\nON SELECT {}";
  n.ZirnEventHandlers = std::make_shared<TestSpot::Handlers>();
  (*n.ZirnEventHandlers)["ENTER"] = std::make_shared<int>(1);
  (*n.ZirnEventHandlers)["SELECT"] = std::make_shared<int>(2);
  // The new script's table is taken and the run-time changes are laid over it: ENTER is removed
  // again, LEAVE is added with 7, and SELECT keeps the server's 2.
  MergePacket(s, n);
  EXPECT_TRUE(s.scriptChangedBySave);
  EXPECT_EQ(s.script, "ON ENTER {}\nON SELECT {}");
  ASSERT_TRUE(s.ZirnEventHandlers);
  EXPECT_EQ(s.ZirnEventHandlers->count("ENTER"), 0u);
  EXPECT_EQ(*s.ZirnEventHandlers->at("LEAVE"), 7);
  EXPECT_EQ(*s.ZirnEventHandlers->at("SELECT"), 2);
  EXPECT_FALSE(n.ZirnEventHandlers);
}

// The temporary state sits at index 2 and is on show. The server now sends three states, which
// take indexes 0 to 2, so the temporary one moves to 3 and `state` follows it.
TEST(SpotCopies, TemporaryStateOnShowStaysAfterTheServersStates) {
  TestSpot s = ServerSpot();
  s.addState(50, 0, 0, true);
  s.state = 2;
  TestSpot n = ServerSpot();
  n.state = 2;  // the server keeps the index
  // Base and packet now agree on 2, so the index does not count as a change by the server.
  s.lastPacket->state = 2;
  n.stateInfos[1]->picX = 42;
  n.addState(3, 0, 0);
  MergePacket(s, n);
  ASSERT_EQ(s.stateInfos.size(), 4u);
  EXPECT_TRUE(s.stateInfos[3]->temp);
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(s.stateInfos[1]->picX, 42);
}

// The merge keeps the local name on the live spot but brings the saved copy up to the server's new
// version, so the later `restore` gives "door" with the new corners.
TEST(SpotCopies, RestoreAfterMergeReturnsToTheNewServerVersion) {
  TestSpot s = ServerSpot();
  storeCopy(s);
  s.name = "script renamed";
  TestSpot n = ServerSpot();
  n.Points = { 0, 9, 9, 9, 9 };
  MergePacket(s, n);
  EXPECT_EQ(s.name, "script renamed");
  // Changed corners lead to one preparation, one gradient refresh and one move of the embedded
  // view.
  EXPECT_EQ(s.prepared, 1);
  EXPECT_EQ(s.gradients, 1);
  EXPECT_EQ(s.viewerMoves, 1);
  restore(s, false);
  EXPECT_EQ(s.name, "door");
  EXPECT_EQ(s.Points, n.Points);
}

}  // namespace

// The same merge on the room model's own spot type.
class DoorInfoMerge : public ::testing::Test {
protected:
  // The spot's live view, placed through the view service.
  struct Views : WebViewService {
    // Points at the fixture's counter, which outlives this service because `TearDown` uninstalls
    // it first.
    int* moves;
    explicit Views(int* m) : moves(m) {}
    void SetBoundsView(int32_t, int32_t, int32_t, int32_t, int32_t) override { ++*moves; }
  };
  int viewerMoves = 0;
  TheRoom room;
  void SetUp() override {
    RoomModelHooks::Current() = {};
    WebViewService::Install(std::make_shared<Views>(&viewerMoves));
  }
  // The hooks and the installed service are shared by the whole program and would otherwise reach
  // into the next test.
  void TearDown() override {
    RoomModelHooks::Current() = {};
    WebViewService::Install(nullptr);
  }
  // Gives the spot an active view with a handle, so that a change of shape reaches `SetBoundsView`
  // and is counted.
  void MakeLive(DoorInfo& d) {
    d.parentroom = &room;
    d.webViewerActive = true;
    d.webViewHandle = 1;
  }

  static std::shared_ptr<DoorInfo> ServerDoor() {
    auto s = std::make_shared<DoorInfo>();
    s->id = 9; s->x = 10; s->y = 20; s->name = "door"; s->script = "ON SELECT {\n}";
    // Three corners as x, y pairs after the placeholder: (1, 2), (30, 2) and (30, 40), relative to
    // the spot's place.
    s->Points = { 0, 1, 2, 30, 2, 30, 40 };
    s->AddStatePic(1, 0, 0, false);
    // Works out the edges from the place and corners before the packet is remembered.
    s->doorPrep();
    SpotCopies::RememberPacket(*s);
    return s;
  }
  // Each call gives a distinct object, so comparing pointers tells which handler ended up in a
  // table.
  static std::shared_ptr<void> Handler() { return std::make_shared<int>(0); }
};

TEST_F(DoorInfoMerge, AChangedScriptKeepsTheHandlersInstalledAndRemovedHere) {
  auto s = ServerDoor();
  const auto select = Handler(), leave = Handler(), mine = Handler(), serverNew = Handler();
  s->ZirnEventHandlers = std::make_shared<DoorInfo::Handlers>(DoorInfo::Handlers{ { "SELECT", select }, { "LEAVE", leave } });
  const auto oldHandlers = s->ZirnEventHandlers;
  // At run time this client removed LEAVE and installed its own ENTER.
  s->scriptHandlers = std::make_shared<DoorInfo::Handlers>(DoorInfo::Handlers{ { "LEAVE", nullptr }, { "ENTER", mine } });
  MakeLive(*s);
  auto n = ServerDoor();
  n->script = "ON SELECT { SAY \"hi\" }";
  n->ZirnEventHandlers = std::make_shared<DoorInfo::Handlers>(DoorInfo::Handlers{ { "SELECT", serverNew }, { "LEAVE", leave } });
  SpotCopies::MergePacket(*s, *n);
  EXPECT_TRUE(s->scriptChangedBySave);
  EXPECT_EQ(s->script, n->script);
  ASSERT_TRUE(s->ZirnEventHandlers);
  // SELECT is the server's new handler, LEAVE stays removed although the server's table still has
  // it, and ENTER is the one installed here.
  EXPECT_EQ(*s->ZirnEventHandlers, (DoorInfo::Handlers{ { "SELECT", serverNew }, { "ENTER", mine } }));
  EXPECT_TRUE(oldHandlers->empty()) << "the dictionary held before is emptied";
  EXPECT_FALSE(n->ZirnEventHandlers);
  EXPECT_EQ(viewerMoves, 0) << "the shape did not move";
}

TEST_F(DoorInfoMerge, OtherLineEndsAreNoEditAndAMovedShapeMovesTheEmbed) {
  auto s = ServerDoor();
  // Starts as true to show that a merge without a script edit clears it.
  s->scriptChangedBySave = true;
  const auto handlers = std::make_shared<DoorInfo::Handlers>(DoorInfo::Handlers{ { "SELECT", Handler() } });
  s->ZirnEventHandlers = handlers;
  MakeLive(*s);
  auto n = ServerDoor();
  n->script = "ON SELECT {\r\n}";
  n->x = 100;
  SpotCopies::MergePacket(*s, *n);
  EXPECT_FALSE(s->scriptChangedBySave);
  EXPECT_EQ(s->script, "ON SELECT {\n}");
  EXPECT_EQ(s->ZirnEventHandlers, handlers);
  EXPECT_EQ(s->x, 100);
  // The leftmost corner is at 1, so moving the spot from 10 to 100 puts the edge at 100 + 1.
  EXPECT_EQ(s->LeftEdge, 101) << "the edges follow the new place";
  EXPECT_EQ(viewerMoves, 1);
}
