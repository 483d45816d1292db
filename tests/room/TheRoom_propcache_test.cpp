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
#include "graphics/WebPCodec.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "props/PropWebPAnim.h"
#include "room/PropCacheInstall.h"
#include "room/dispatch/TheRoomDispatch.h"
#include "tests/room/DispatchTestKit.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/support/FailingAllocations.h"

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

// Memory running out for the picture of a server's prop (its pixels, 44 x 44 words, cannot
// be had) is the message's out-of-memory line; the prop stays uncached and nothing else
// is said of it.
TEST_F(RoomPropCacheTest, APropPictureThatCannotBeAllocatedIsLoggedAsOutOfMemory) {
  const bool little = true;
  send("rprs", 1, arrival(little, 1, 10, 20, "Ann"), little);
  const auto m = dispatch_test::Message("sAst", 0, prop(little, 78, 5), little);
  {
    kc_test::FailingAllocations failing(kc_test::FailingAllocations::Exactly {}, 44 * 44 * 4);
    session.DispatchPacket(m.Int32Value(0), m);
    EXPECT_TRUE(kc_test::FailingAllocations::Failed());
  }
  const std::string ring = Globals::DumpCrashLog();
  EXPECT_NE(ring.find("[PROP] protocol prop DECODE OOM (" + std::to_string(m.Size()) +
                      " bytes) -- out of memory, avatar will not show"),
            std::string::npos)
      << ring;
  EXPECT_EQ(ring.find("[PacketReceived] caught OutOfMemoryException"), std::string::npos)
      << "taken by the dispatcher's handler";
  EXPECT_FALSE(PropM::PROPfind(78, 5));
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

// Another reader of props (the bag's thumbnails, the editor, the macro preview) decodes an
// animated prop and leaves its frames with the decoder. A prop the room then caches without
// decoding it here, a large picture from the server decoded off the loop or a damaged bag
// record, shows its own picture, not that animation.
TEST_F(RoomPropCacheTest, APropShowsItsOwnPictureNotTheAnimationOfAnotherDecode) {
  Pref::animation = false;
  Pref::animPropsFps = 0;
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (uint32_t colour : { 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu }) {
    frames.push_back(MyPicture::New(30, 30));
    uint32_t* w = frames.back()->mNativePic->PixelsForWriting();
    std::fill(w, w + 30 * 30, colour);
  }
  const std::string animation = WebPCodec::EncodeAnimated(frames, { 100, 100, 100 }, 80, 0);
  ASSERT_FALSE(animation.empty());

  auto large = fw::Picture::New(1200, 1000, 32);
  uint32_t* px = large->PixelsForOverwrite();
  std::fill(px, px + 1200 * 1000, 0xFF20A040u);
  const std::string png = large->ToData(fw::Picture::FormatPNG).ToString();
  const std::string block = std::string(4840, '\0') + Body(false).i32(int64_t(png.size())).bytes() +
                            std::string(12, '\0') + png;
  const bool little = false;

  struct Case {
    const char* what;
    int64_t id;
    int64_t width;  // of the picture the wearer shows
  };
  for (const Case c : { Case { "a large still prop from the server", 90, 1200 },
                        Case { "a damaged record of the bag", 91, 132 } }) {
    SCOPED_TRACE(c.what);
    PropM::ResetPropCache();
    bag->entries.clear();
    if (c.id == 91) bag->entries.push_back({ 91, 6, "Hat" });  // shorter than any prop record
    send("rprs", 1, arrival(little, 1, 10, 20, "Ann"), little);
    ASSERT_TRUE(PropM::DecodePropData(int64_t(animation.size()), PropM::PropFormatWebP, animation, false));
    ASSERT_EQ(PropM::tmpAnimFrames.size(), 3u);

    send("usrP", 1, Body(little).i32(1).i32(c.id).i32(6).bytes(), little);
    if (c.id == 90) {
      Body b(little);
      b.i32(0).i32(c.id).i32(6).zeros(16).i32(int64_t(block.size()) + 12).pstr("Big").zeros(28);
      b.i16(0).i16(0).i16(0).i16(0).i16(0).i16(int16_t(PropM::PropFormatPNG)).raw(block);
      send("sAst", 0, b.bytes(), little);
      ASSERT_TRUE(fw::RunLoopUntil([] { return PropM::DecodesPending() == 0; }, 20000));
    }
    auto cached = PropM::PROPfind(c.id, 6);
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->webpFrames.empty());
    // What the frame player makes of it on a tick a second on, past any frame's delay.
    if (auto& player = PropM::webpPropAnimator) {
      const double later = fw::Microseconds() + 1e6;
      player->Clock = [later] { return later; };
      player->TimerFired(*player->mTimer);
    }
    if (PropInfo::FadeTimer) PropInfo::FadeTimer->Event_Action();
    auto ann = session.getUser(1);
    ASSERT_TRUE(ann);
    ASSERT_EQ(ann->props.size(), 1u);
    ASSERT_TRUE(ann->props[0]->PROP);
    EXPECT_EQ(ann->props[0]->PROP->Width(), c.width);
    send("eprs", 1, {}, little);
  }
}
