/*
 * Drops are handed straight to the room canvas, and the outcome is read from the messages a
 * loopback server received, the hook recorders and the drag globals. A PropDragScope around a drop
 * makes it a prop drag of the program; without one the item's own text, picture or files decide.
 * SetUp waits for a standing connection, then sets the logged-in state by hand and fills the bag
 * and cache. Received parses everything since the connection opened, so a test with several drops
 * has to remember how many messages it has already seen.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/Pref.h"
#include "platform/base/MemoryBlock.h"
#include "platform/gui/DragDrop.h"
#include "props/PropInfo.h"
#include "room/model/UserInfo.h"
#include "props/PropBag.h"
#include "props/PropCache.h"
#include "tests/mainwindow/RoomViewFixture.h"
#include "tests/support/ScriptedServer.h"

namespace {
using namespace kc_test;

struct Sent {
  std::string type;
  int64_t a, x, y;  // nPrp: prop id; mPrp and dPrp: the loose prop's number
  bool operator==(const Sent&) const = default;
};

// A connected tab with an own user, a bag of two props and prop 501 cached at 60 x 30;
// what the room sends reaches a scripted server on loopback and is read back.
class DropTest : public RoomViewTest {
protected:
  // Bag and cache are static in PropM, so without this they would outlast the fixture and hand
  // prop 501 to the next test.
  void TearDown() override {
    PropM::ResetPropCache();
    PropM::SetPropBag(nullptr);
    RoomViewTest::TearDown();
  }
  void SetUp() override {
    RoomViewTest::SetUp();
    room->servertype = false;
    room->SetAddress("127.0.0.1");
    room->SetPort(server.Port());
    room->Connect();
    ASSERT_TRUE(RunLoopUntil([&] { return room->IsConnected(); }, 10000));
    room->fullyloggedin = true;
    room->error = false;
    room->currentUser = std::make_shared<UserInfo>();
    // The real bag and cache: the bag holds the two props, the cache prop 501.
    auto memory = std::make_shared<MemoryPropBag>();
    for (const auto& [index, entry] : bag) memory->entries.push_back({entry.first, entry.second, std::string(48, '\0')});
    PropM::SetPropBag(memory);
    PropM::ResetPropCache();
    auto prop = std::make_shared<PropInfo>(501);
    prop->PROP = std::make_shared<fw::Picture>(60, 30, 32);
    PropM::prop.insert(PropM::prop.begin(), prop);
    auto& h = RoomViewHooks::Current();
    h.BagEntry = [this](int64_t index) { return bag.at(index); };
    // The pointer position is ignored; overOwn alone decides whether the drop hits the own avatar.
    h.MouseOverUserINDEX = [this](TheRoom& r, int64_t, int64_t) { return overOwn ? r.currentUser : nullptr; };
    h.DONPROP = [this](TheRoom&, int64_t id) { worn.push_back(id); };
    h.PropBagSaveFav = [](int32_t, uint32_t, bool) { return true; };
    h.updatepropwindow = [this] { ++bagRefreshes; };
    h.HTTPGET = [this](TheRoom&, const std::string& address) { fetched.push_back(address); };
  }
  // x0 and y0 are the top left corner of a 44 x 44 drag rectangle, not the pointer position.
  void Drop(const std::string& text, int64_t x0, int64_t y0) {
    fw::DragItem item(*view->bg, x0, y0, 44, 44);
    item.SetText(text);
    view->bg->Event_DropObject(item, fw::DragItem::ActionMove);
  }
  // The prop messages the server has received so far.
  std::vector<Sent> Received() {
    fw::DoEvents(60);
    const std::string got = server.Received();
    std::vector<Sent> out;
    // Each message has a 12 byte header with its body length at offset 4; types other than the
    // three collected here are stepped over by that length.
    for (size_t at = 0; at + 12 <= got.size();) {
      auto m = fw::MemoryBlock::FromString(std::string_view(got).substr(at));
      m.SetLittleEndian(false);
      const std::string type = got.substr(at, 4);
      const int64_t length = m.UInt32Value(4);
      if (at + 12 + size_t(length) > got.size()) break;  // the rest is still on its way
      // The vertical coordinate comes first on the wire: y at offset 20, x at 22.
      if (type == "nPrp") out.push_back({type, m.Int32Value(12), m.Int16Value(22), m.Int16Value(20)});
      if (type == "mPrp") out.push_back({type, m.Int32Value(12), m.Int16Value(18), m.Int16Value(16)});
      if (type == "dPrp") out.push_back({type, m.Int32Value(12), 0, 0});
      at += size_t(12 + length);
    }
    return out;
  }
  // The second number is ten times the id, so ids 500 and 501 match the bag's entries 5000 and
  // 5010.
  static PropDragRecord Record(PropDragRecord::Source source, int32_t id, int64_t loose = -1) {
    PropDragRecord r;
    r.source = source;
    r.looseNumber = loose;
    r.props = {{id, uint32_t(id * 10)}};
    return r;
  }
  ScriptedServer server;
  std::map<int64_t, std::pair<int32_t, uint32_t>> bag {{0, {500, 5000}}, {1, {501, 5010}}};
  bool overOwn { false };
  std::vector<int64_t> worn;
  int bagRefreshes { 0 };
  std::vector<std::string> fetched;
};

TEST_F(DropTest, PropsDraggedInTheProgramLandWhereTheDragRectangleSays) {
  using S = PropDragRecord::Source;
  struct Case {
    const char* name;
    PropDragRecord record;
    float zoom;
    int64_t recordedW, recordedH;
    int64_t x0, y0;
    std::vector<Sent> sent;
  };
  // With a recorded size the rectangle's corner is the prop's corner: 200 / 2 = 100. Without one,
  // a cached prop is centred in the 44 pixel cell before the zoom is divided out: 100 + (44 - 60)
  // / 2 = 92, and 92 / 1.5 gives 61; 50 + (44 - 30) / 2 = 57 gives 38. Fractions are dropped
  // towards zero, so -7 / 2 becomes -3.
  const Case cases[] = {
      {"bag prop with its recorded size, zoom 2", Record(S::Bag, 500), 2.0f, 60, 30, 200, 100, {{"nPrp", 500, 100, 50}}},
      {"bag prop in a cell, cached 60 x 30, zoom 1.5", Record(S::Bag, 501), 1.5f, 0, 0, 100, 50, {{"nPrp", 501, 61, 38}}},
      {"bag prop in a cell, not cached, zoom 2", Record(S::Bag, 500), 2.0f, 0, 0, 100, 50, {{"nPrp", 500, 50, 25}}},
      {"loose prop moved", Record(S::Loose, 500, 4), 2.0f, 0, 0, -7, 40, {{"mPrp", 4, -3, 20}}},
      {"loose prop copied", Record(S::WornOrCopy, 500), 1.5f, 0, 0, 30, 30, {{"nPrp", 500, 20, 20}}},
  };
  size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    room->zoom = c.zoom;
    Globals::mWinBagDragWidth = c.recordedW;
    Globals::mWinBagDragHeight = c.recordedH;
    // Set before each drop so that the check after it shows the drop cleared it.
    Globals::DragGrabSet = true;
    {
      PropDragScope drag(c.record);
      Drop("prop", c.x0, c.y0);
      EXPECT_FALSE(PropDragRecord::Current());  // the drop took it
    }
    EXPECT_FALSE(Globals::DragGrabSet);
    ASSERT_TRUE(RunLoopUntil([&] { return Received().size() >= seen + c.sent.size(); }, 20000));
    const auto got = Received();
    // Only the messages after the seen ones are compared, so an extra one already received fails
    // the case too.
    EXPECT_EQ(std::vector<Sent>(got.begin() + long(seen), got.end()), c.sent);
    seen = got.size();
  }
}

TEST_F(DropTest, APropDroppedOnTheOwnAvatarIsWornAndALooseOneDeleted) {
  overOwn = true;
  {
    PropDragScope drag(Record(PropDragRecord::Source::Bag, 501));
    Drop("prop", 10, 10);
  }
  {
    PropDragScope drag(Record(PropDragRecord::Source::Loose, 500, 4));
    Drop("prop", 10, 10);
  }
  {
    PropDragScope drag(Record(PropDragRecord::Source::WornOrCopy, 500));
    Drop("prop", 10, 10);
  }
  EXPECT_EQ(worn, (std::vector<int64_t> {501, 500, 500}));
  EXPECT_EQ(bagRefreshes, 3);
  ASSERT_TRUE(RunLoopUntil([&] { return !Received().empty(); }, 20000));
  // All three sources are worn, but only the loose prop is deleted from the room; its message
  // carries loose number 4, not prop id 500.
  EXPECT_EQ(Received(), (std::vector<Sent> {{"dPrp", 4, 0, 0}}));

  // A bag drag of several props worn by the bag itself: nothing more here.
  worn.clear();
  RoomViewHooks::Current().WearDragged = [](UserInfo&, const PropDragRecord&) { return true; };
  PropDragScope drag(Record(PropDragRecord::Source::Bag, 500));
  Drop("prop", 10, 10);
  EXPECT_TRUE(worn.empty());
}

TEST_F(DropTest, RefusedDropsSendNothing) {
  struct Case {
    const char* name;
    std::function<void(TheRoom&)> set;
    int32_t id;
  };
  const Case cases[] = {
      {"not in the bag", [](TheRoom&) {}, 999},
      {"no own user", [](TheRoom& r) { r.currentUser.reset(); }, 500},
      {"props locked", [](TheRoom& r) { r.lockUserProps = true; }, 500},
      {"not connected", [](TheRoom& r) { r.error = true; }, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One case resets the room's own user, so this copy keeps it alive to be put back for the next
    // case.
    auto own = room->currentUser;
    c.set(*room);
    {
      PropDragScope drag(Record(PropDragRecord::Source::Bag, c.id));
      Drop("prop", 10, 10);
    }
    room->currentUser = own;
    room->lockUserProps = false;
    room->error = false;
  }
  EXPECT_TRUE(Received().empty());
}

// The scope's end has to clear the record although no drop took it; otherwise the plain text would
// be handled as a drop of prop 500.
TEST_F(DropTest, ATextDropAfterADragThatEndedElsewhereIsNoPropDrop) {
  {
    PropDragScope drag(Record(PropDragRecord::Source::Bag, 500));
    // ... the drag ends over another window, which takes nothing
  }
  Drop("just some text", 10, 10);
  EXPECT_TRUE(Received().empty());
  EXPECT_TRUE(fetched.empty());
}

TEST_F(DropTest, ADroppedAddressIsFetchedAsItStandsAndAPictureInTheSameDropIsImported) {
  int pictures = 0;
  RoomViewHooks::Current().makepasteprops = [&](const std::shared_ptr<fw::Picture>& pic) { pictures += pic ? 1 : 0; };
  // The quotes, backslash and line break would end or split a script string, so equality shows
  // that the text reaches HTTPGET unparsed.
  const std::string address = "https://example.invalid/a\"b\\c\n\" HTTPGET \"d";
  fw::DragItem item(*view->bg, 0, 0, 1, 1);
  item.SetText(address);
  item.Picture = std::make_shared<fw::Picture>(8, 8, 32);
  view->bg->Event_DropObject(item, fw::DragItem::ActionCopy);
  EXPECT_EQ(fetched, std::vector<std::string> {address});
  EXPECT_EQ(pictures, 1);
  // A file drop imports the first file only.
  std::vector<std::string> imported;
  RoomViewHooks::Current().CreateAvatarFromFile = [&](const std::string& path) { imported.push_back(path); };
  fw::DragItem files;
  files.Files = {"/tmp/a.png", "/tmp/b.png"};
  view->bg->Event_DropObject(files, fw::DragItem::ActionCopy);
  EXPECT_EQ(imported, std::vector<std::string> {"/tmp/a.png"});
}

}  // namespace
