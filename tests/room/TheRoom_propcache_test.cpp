// A session's prop messages through the real dispatcher into the prop cache, with the
// cache seeing the session's room as the program installs it.
#include "platform/data/Compression.h"
#include "core/GlobalsHelpers.h"
#include "props/PropBag.h"
#include "props/PropBagStore.h"
#include "tests/support/TestEnv.h"
#include "props/PropCache.h"
#include "props/PropFader.h"
#include "props/PropM.h"
#include "props/PropRooms.h"
#include "graphics/MyPicture.h"
#include "room/PropCacheInstall.h"
#include "room/dispatch/TheRoomDispatch.h"
#include "tests/room/DispatchTestKit.h"
#include "tests/room/TheRoomFixture.h"

namespace {

using dispatch_test::Body;

class RoomPropCacheTest : public kc_test::SessionTest {
protected:
  TheRoom session;
  std::shared_ptr<kc_test::ShownTabs> shownTabs = std::make_shared<kc_test::ShownTabs>();
  std::shared_ptr<MemoryPropBag> bag = std::make_shared<MemoryPropBag>();
  void SetUp() override {
    SessionTest::SetUp();
    PropM::ResetPropCache();
    PropM::SetPropBag(bag);
    shownTabs->rooms = { &session };
    shownTabs->shown = &session;
    SessionHooks::Install(shownTabs);
    PropCacheInstall();
  }
  void TearDown() override {
    PropM::ResetPropCache();
    PropM::SetPropRooms(nullptr);
    PropM::SetPropBag(nullptr);
    SessionTest::TearDown();
  }
  void send(const char (&type)[5], int64_t reference, const std::string& body, bool little) {
    const auto m = dispatch_test::Message(type, reference, body, little);
    session.servertype = little;
    session.DispatchPacket(m.Int32Value(0), m);
  }
  static std::string arrival(bool little, int64_t id, int64_t x, int64_t y, const std::string& name) {
    Body b(little);
    b.i32(id).i16(y).i16(x).zeros(72).i16(0).i16(3).i16(1).i32(0).i16(0).pstr(name).zeros(31 - name.size());
    return b.bytes();
  }
  // The body of a 'sAst' message (from offset 12) with 20-bit data.
  static std::string prop(bool little, int64_t id, uint32_t crc) {
    auto pic = MyPicture::New(44, 44);
    uint32_t* w = pic->mNativePic->PixelsForWriting();
    std::fill(w, w + 44 * 44, 0xFF336699u);
    const std::string data = fw::Compression::Compress(PropM::propencode20BIT(*pic));
    Body b(little);
    b.i32(0).i32(id).i32(crc).zeros(16).i32(int64_t(data.size()) + 12).pstr("Hat").zeros(28);
    b.i16(44).i16(44).i16(31).i16(41).i16(0).i16(0x0040).raw(data);
    return b.bytes();
  }
};

}  // namespace

TEST_F(RoomPropCacheTest, AServerPropFadesIntoTheWearersSlotAndLeavesWithTheRoom) {
  for (bool little : { false, true }) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    PropM::ResetPropCache();
    bag->entries.clear();
    send("rprs", 1, arrival(little, 1, 10, 20, "Ann"), little);
    send("usrP", 1, Body(little).i32(1).i32(77).i32(5).bytes(), little);
    auto ann = session.getUser(1);
    ASSERT_TRUE(ann);
    ASSERT_EQ(ann->props.size(), 1u);
    EXPECT_FALSE(ann->props[0]->PROP);  // known by id alone

    send("sAst", 0, prop(little, 77, 5), little);
    auto cached = PropM::PROPfind(77, 5);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->OffX, 10);
    EXPECT_EQ(cached->OffY, 20);
    EXPECT_EQ(bag->entries.size(), 1u);
    EXPECT_TRUE(PropM::propinuse(77));

    // The first fade step re-points Ann's slot at the decoded record.
    ASSERT_TRUE(PropInfo::FadeTimer);
    PropInfo::FadeTimer->Event_Action();
    EXPECT_EQ(ann->props[0], cached);
    EXPECT_EQ(cached->fadein, 1);

    // Once nobody wears it, the disconnect's forced prune drops it.
    send("eprs", 1, {}, little);
    session.disconnect();
    EXPECT_FALSE(PropM::PROPfind(77, 0));
  }
}

// The bag the program installs keeps a server's prop on disk: after the bag is opened
// again (the next start), a newcomer wearing it is drawn from the bag at once.
TEST_F(RoomPropCacheTest, AServerPropIsKeptOnDiskAndWornFromTheBagAfterARestart) {
  const auto folder = kc_test::FreshFolder("room-diskbag");
  const fw::FolderItem saved = Globals::App.UserSupport;
  Globals::App.UserSupport = fw::FolderItem(folder.string());
  auto open = [] {
    PropM::ResetBagStore();
    PropM::StoreHooks().Sleep = [](int64_t) {};
    PropM::InstallDiskPropBag();
    PropM::PropBagInitialize();
  };
  open();
  const bool little = true;
  send("rprs", 1, arrival(little, 1, 10, 20, "Ann"), little);
  send("usrP", 1, Body(little).i32(1).i32(77).i32(5).bytes(), little);
  send("sAst", 0, prop(little, 77, 5), little);
  ASSERT_EQ(PropM::BagFindProp(77, 5), 0);
  PropM::FlushTimer().Event_Action();
  EXPECT_GT(std::filesystem::file_size(folder / "PropBag.bundle" / "KeldarChat.props"), 44u);

  open();
  PropM::ResetPropCache();
  send("rprs", 1, arrival(little, 3, 30, 40, "Bea"), little);  // a room list of one
  send("usrP", 3, Body(little).i32(1).i32(77).i32(5).bytes(), little);
  auto bea = session.getUser(3);
  ASSERT_TRUE(bea);
  ASSERT_EQ(bea->props.size(), 1u);
  ASSERT_TRUE(bea->props[0]->PROP) << "decoded from the bag, no request to the server";
  EXPECT_FALSE(bea->props[0]->isPlaceholder);
  EXPECT_EQ(bea->props[0]->PROP->Width(), 44);
  PropM::ResetBagStore();
  PropM::SetPropBag(bag);
  Globals::App.UserSupport = saved;
}
