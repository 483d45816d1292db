// Caching props from server messages and bag records, lookups and prunes.
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "tests/props/PropCacheSupport.h"

using namespace proptest;

namespace {
// Raw20 is one 44 × 44 picture at 20 bits a pixel, 1936 × 20 / 8 = 4840 bytes. Server messages
// carry it compressed, as here, and bag blocks carry it as it is.
struct Cache : CacheFixture {
  std::string z20 = fw::Compression::Compress(Raw20());
};
uint16_t be16(const std::string& s, size_t at) { return uint16_t((uint8_t(s[at]) << 8) | uint8_t(s[at + 1])); }
}  // namespace

TEST_F(Cache, AServerPropIsInflatedDecodedFadedAndFiledOnceInBothByteOrders) {
  for (bool little : { false, true }) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    // The second pass uses the same id, which would be refused as cached already, and filed
    // already, if the first pass were not cleared away.
    PropM::ResetPropCache();
    bag->entries.clear();
    auto m = SAst(little, 77, 0xDEADBEEF, 44, 10, 0x0040, z20);
    auto p = PropM::CacheProp(true, -1, &m, false);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ID, 77);
    EXPECT_EQ(p->CRC, 0xDEADBEEFu);
    // The message carries the raw offsets 44 and 10; the record's constructor moves them by -21.
    EXPECT_EQ(p->OffX, 23);
    EXPECT_EQ(p->OffY, -11);
    EXPECT_EQ(p->PROP->Width(), 44);
    EXPECT_FALSE(p->isPlaceholder);
    EXPECT_EQ(p->fadein, 0);
    // A prop from the server starts at fade step 0, so caching it also has to start the timer that
    // brings it in.
    EXPECT_TRUE(PropInfo::FadeTimer);
    EXPECT_EQ(PropM::prop.front(), p);
    ASSERT_EQ(bag->entries.size(), 1u);
    const std::string& r = bag->entries[0].record;
    EXPECT_EQ(r.size(), 44u + 4840u);  // name, header, then the data as inflated
    EXPECT_EQ(r.substr(0, 5), std::string("\x04Test", 5));
    EXPECT_EQ(be16(r, 36), 44);  // the header is big-endian in the bag
    // The bag keeps the raw offset 44, not the 23 of the record in memory. Reading it back goes
    // through the constructor again, so storing the moved value would shift the prop twice.
    EXPECT_EQ(be16(r, 38), 10);
    EXPECT_EQ(be16(r, 42), 0x0040);
    EXPECT_EQ(r.substr(44), Raw20());

    // Cached already (whatever the checksum): nothing changes.
    auto again = SAst(little, 77, 5, 0, 0, 0x0040, z20);
    // Only the id decides: the checksum here is 5 instead of 0xDEADBEEF, yet the result is null
    // and the cached record stays.
    EXPECT_FALSE(PropM::CacheProp(true, -1, &again, true));
    EXPECT_EQ(PropM::prop.size(), 1u);
    // After a prune removed it, it is cached again but not filed again.
    PropM::CacheRemoveProp(true, false);
    // No room shows the prop, so the forced prune dropped it and the same message is accepted once
    // more. The bag still has its entry, which is why the count stays at 1.
    EXPECT_TRUE(PropM::CacheProp(true, -1, &m, false));
    EXPECT_EQ(bag->entries.size(), 1u);
  }
}

TEST_F(Cache, ServerDataThatDoesNotInflateToItsSizeIsRefused) {
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      { "not zlib", "garbage that is no stream" },
      { "one byte more than 4840", fw::Compression::Compress(Raw20() + "x") },
      { "empty", "" },
  };
  for (const auto& c : cases) {
    clearLog();
    // The id can be 9 each time because a refused prop leaves nothing in the cache that would turn
    // the next case away.
    auto m = SAst(false, 9, 1, 0, 0, 0x0040, c.data);
    EXPECT_FALSE(PropM::CacheProp(true, -1, &m, false)) << c.what;
    EXPECT_EQ(logged("[PROP] protocol prop id=9 decode FAILED (empty after decompress)"), 1) << c.what;
  }
  EXPECT_TRUE(PropM::prop.empty());
  EXPECT_TRUE(bag->entries.empty());

  // A prop length below 12 or past the message is refused before anything is cached.
  for (int64_t length : { int64_t(11), int64_t(z20.size()) + 13 }) {
    auto m = SAst(false, 9, 1, 0, 0, 0x0040, z20, length);
    EXPECT_THROW(PropM::CacheProp(true, -1, &m, false), fw::OutOfBoundsException) << length;
  }
  EXPECT_TRUE(PropM::prop.empty());
}

TEST_F(Cache, AnAdvancedServerPropDecodesItsPayloadOrElseItsFallback) {
  // The advanced block: fallback, payload length, inner header (speed at 12), payload.
  auto png = Filled44(0xFF00FF00u)->mNativePic->ToData(fw::Picture::FormatPNG).ToString();
  // After the 4840 fallback bytes come four length bytes, high byte first, then twelve header
  // bytes and the PNG. The speed is at 12 counted from the length field: four length bytes and
  // eight header bytes lie before it.
  auto block = [&](uint32_t n, int16_t speed) {
    std::string b = Raw20(0xFFFF0000u);  // the fallback block, S20-bit-sized
    b += Bytes({ int(n >> 24), int(n >> 16 & 255), int(n >> 8 & 255), int(n & 255) });
    b += Bytes({ 0, 44, 0, 44, 0, 0, 0, 0, speed >> 8, speed & 255, 0x04, 0x00 });
    return b + png;
  };
  struct Case {
    const char* what;
    uint32_t n;
    int16_t speed;
    uint32_t wantPixel;
  } cases[] = {
      { "payload", uint32_t(png.size()), 250, 0xFF00FF00u },
      { "length past the data", uint32_t(png.size()) + 1, 0, 0 },
      { "length 0", 0, -5, 0 },
  };
  int64_t id = 100;
  for (const auto& c : cases) {
    // Each case takes a new id, since a cached one would return null. The block goes in
    // uncompressed, unlike the 20-bit data of the other server props.
    auto m = SAst(true, ++id, 1, 0, 0, 0x0400, block(c.n, c.speed));
    auto p = PropM::CacheProp(true, -1, &m, false);
    ASSERT_TRUE(p) << c.what;
    if (c.wantPixel) {
      EXPECT_EQ(p->PROP->Pixels()[0], c.wantPixel) << c.what;
    } else {
      // The failed-prop picture is 132 wide, so a width of 44 shows that the fallback block was
      // decoded instead.
      EXPECT_EQ(p->PROP->Width(), 44) << c.what;  // the fallback, not a placeholder
      EXPECT_FALSE(p->isPlaceholder) << c.what;
    }
  }
  // The speed word is big-endian whatever the connection's order; WebP props only.
  auto webp = SAst(true, 200, 1, 0, 0, 0x0800, block(0, 250));
  // The speed is taken although the payload length of 0 sends the picture to the fallback.
  EXPECT_EQ(PropM::CacheProp(true, -1, &webp, false)->speedPercent, 250);
  auto slow = SAst(true, 201, 1, 0, 0, 0x0800, block(0, -5));
  // A negative speed is not used; the record keeps the default of 100.
  EXPECT_EQ(PropM::CacheProp(true, -1, &slow, false)->speedPercent, 100);
}

TEST_F(Cache, BagBlocksShowAtOnceAndUnusableOnesGiveAPlaceholder) {
  bag->entries.push_back({ 31, 7, "" });
  // A bag block is an eight-byte big-endian header (offsets, speed, flags) followed by the data,
  // the same layout as bytes 36 onwards of a filed record. Id and checksum are not in it.
  auto block = [](int16_t x, int16_t y, int16_t speed, int16_t flags, const std::string& data) {
    fw::MemoryBlock b(8 + int64_t(data.size()));
    b.SetLittleEndian(false);
    b.SetInt16Value(0, x);
    b.SetInt16Value(2, y);
    b.SetInt16Value(4, speed);
    b.SetInt16Value(6, flags);
    b.SetStringValue(8, data);
    return b;
  };
  auto good = block(30, 40, 0, 0x0040, Raw20());
  // The index 0 names the bag entry, from which the record takes id 31 and checksum 7.
  auto p = PropM::CacheProp(false, 0, &good, false);
  EXPECT_EQ(p->ID, 31);
  EXPECT_EQ(p->CRC, 7u);
  EXPECT_EQ(p->OffX, 9);
  EXPECT_EQ(p->OffY, 19);
  // A prop out of the bag begins at the last fade step, so no timer is needed.
  EXPECT_EQ(p->fadein, 10);
  EXPECT_FALSE(p->isPlaceholder);
  EXPECT_FALSE(PropInfo::FadeTimer);
  EXPECT_EQ(bag->entries.size(), 1u);  // nothing is filed

  // Seven bytes cannot hold the header, so the offsets count as 0 and end up at -21.
  fw::MemoryBlock seven(7);
  auto q = PropM::CacheProp(false, 0, &seven, false);
  EXPECT_TRUE(q->isPlaceholder);
  EXPECT_EQ(q->OffX, -21);
  // The header is complete here but no data follows it, which still yields a cached record with
  // the placeholder picture.
  auto eight = block(0, 0, 0, 0x0040, "");
  auto r = PropM::CacheProp(false, 0, &eight, false);
  EXPECT_TRUE(r->isPlaceholder);
  // Unlike server props, bag props are not turned away when their id is cached: all three have id
  // 31.
  EXPECT_EQ(PropM::prop.size(), 3u);  // each is cached, newest first
  EXPECT_EQ(PropM::PROPfind(31, 0), r);

  // A genuine 132 × 132 picture counts as a placeholder.
  auto big = MyPicture::New(132, 132);
  auto png = big->mNativePic->ToData(fw::Picture::FormatPNG).ToString();
  auto advanced = block(0, 0, 0, 0x0400, png);
  EXPECT_TRUE(PropM::CacheProp(false, 0, &advanced, false)->isPlaceholder);
}

TEST_F(Cache, RetrieveBagPropReadsTheStoredRecord) {
  auto made = PropM::makepropdata(Filled44(0xFF102030u), 0x0040, 44, 10, false, nullptr, 0, 0, "", 100, "n");
  ASSERT_TRUE(made.filed);
  // FindBagProp turns id and checksum into the position that RetrieveBagProp reads. The offsets 44
  // and 10 were filed raw and are moved only now.
  auto p = PropM::RetrieveBagProp(PropM::FindBagProp(made.id, made.crc));
  EXPECT_EQ(p->ID, made.id);
  EXPECT_EQ(p->OffX, 23);
  EXPECT_EQ(p->OffY, -11);
  EXPECT_FALSE(p->isPlaceholder);
  const std::string record = bag->entries.back().record;
  // Being identical takes the id, the checksum and every byte of the record; one byte more at the
  // end is enough to fail.
  EXPECT_TRUE(PropM::BagHasIdenticalProp(int32_t(made.id), made.crc, record));
  EXPECT_FALSE(PropM::BagHasIdenticalProp(int32_t(made.id), made.crc, record + "x"));
  EXPECT_FALSE(PropM::BagHasIdenticalProp(int32_t(made.id) + 1, 0, record));
  EXPECT_EQ(bag->RecordName(0), "n");
}

// A checksum of 0 matches any, and the newest record wins. Otherwise the full 64-bit value is
// compared, so -1 does not find the record whose checksum is 0xFFFFFFFF.
TEST_F(Cache, PropFindMatchesTheNewestAndTheChecksumWhenGiven) {
  auto old = cached(record(5, 1));
  auto newer = cached(record(5, 0xFFFFFFFF));
  struct Case {
    int64_t id, crc;
    std::shared_ptr<PropInfo> want;
  } cases[] = {
      { 5, 0, newer }, { 5, 1, old }, { 5, 0xFFFFFFFFLL, newer }, { 5, -1, nullptr }, { 6, 0, nullptr },
  };
  for (const auto& c : cases) EXPECT_EQ(PropM::PROPfind(c.id, c.crc), c.want) << c.id << "/" << c.crc;
}

TEST_F(Cache, PrunesKeepWhatTheRoomsUseAndForceAtMostEvery1800Ticks) {
  FakeUser u;
  u.props = { record(1), record(2) };
  u.Smiley = record(3);
  a.users = { u };
  a.own = { 4 };
  b.loose(5, 0, 0);
  b.looseId[0] = 6;  // index 0 is never a loose prop
  for (int64_t id = 1; id <= 6; ++id) cached(record(id));
  // The estimate: two props and a face, one loose prop: 4 + 20.
  for (int64_t id = 100; id < 118; ++id) cached(record(id));
  EXPECT_EQ(PropM::prop.size(), 24u);
  PropM::CacheRemoveProp(false, false);
  // An ordinary prune waits until the cache is larger than the estimate; 24 records against a
  // limit of 24 are still kept.
  EXPECT_EQ(PropM::prop.size(), 24u);
  cached(record(118));
  PropM::CacheRemoveProp(false, false);
  std::vector<int64_t> left;
  for (auto& p : PropM::prop) left.push_back(p->ID);
  // The 25th record sets the prune off, and it then removes everything unused, not just the
  // excess. Id 4 stays because it is in the room's own list, which the estimate does not count,
  // and id 6 goes because it sits only at loose index 0.
  EXPECT_EQ(left, (std::vector<int64_t> { 5, 4, 3, 2, 1 }));

  cached(record(200));
  tick = 1799;
  PropM::CacheRemovePropThrottled();
  // Six records are far below the limit of 24, so only the forced prune at tick 1800 can remove id
  // 200.
  EXPECT_EQ(PropM::prop.size(), 6u);  // not yet forced
  tick = 1800;
  PropM::CacheRemovePropThrottled();
  EXPECT_EQ(PropM::prop.size(), 5u);
  cached(record(201));
  // The wait starts again at the forced prune: 3599 is 1799 ticks after it, 3600 is the full 1800.
  tick = 3599;
  PropM::CacheRemovePropThrottled();
  EXPECT_EQ(PropM::prop.size(), 6u);
  tick = 3600;
  PropM::CacheRemovePropThrottled();
  EXPECT_EQ(PropM::prop.size(), 5u);

  // No rooms: nothing is in use, and an ordinary prune runs only over 20 records.
  rooms->rooms.clear();
  EXPECT_FALSE(PropM::propinuse(1));
  PropM::CacheRemoveProp(false, false);
  EXPECT_EQ(PropM::prop.size(), 5u);
  // The second argument empties the cache although five records are under the limit of 20 that
  // stopped the call before.
  PropM::CacheRemoveProp(false, true);
  EXPECT_TRUE(PropM::prop.empty());
}
