/*
 * Stands in for the rooms around the prop cache so that a test can drive the cache without a
 * window or a server. PropM gets a FakeRooms through SetPropRooms and reaches the FakeRoom objects
 * behind it. What a test puts into their vectors is what the cache reads, and the calls that come
 * back are recorded in the same objects for the test to check. CacheFixture resets the shared
 * PropM and Pref state around each test, and the free functions build message and picture data.
 */
#pragma once
// The prop cache's state back to its start, with rooms the test fills: users with worn
// props and faces, loose props, and the rectangles and flushes the cache asks for.
#include <string>
#include <vector>

#include "core/Pref.h"
#include "platform/base/MemoryBlock.h"
#include "platform/data/Compression.h"
#include "props/PropAnimHolds.h"
#include "props/PropCache.h"
#include "props/PropFader.h"
#include "props/PropRooms.h"
#include "props/PropWebPAnim.h"
#include "tests/props/PropTestSupport.h"

namespace proptest {

// The defaulted comparison lets a test match a whole list of recorded rectangles in one
// expectation.
struct Rect {
  int64_t l, t, w, h;
  bool operator==(const Rect&) const = default;
};

struct FakeUser {
  std::vector<std::shared_ptr<PropInfo>> props;
  std::shared_ptr<PropInfo> Smiley;
  int64_t x = 0, y = 0;
  bool headprop = false;
  int animates = 0;
};

struct FakeRoom : PropRoom {
  std::vector<int64_t> own;
  std::vector<FakeUser> users;
  // Slot 0 is a filler in all three lists, so loose props count from 1: after loose(7, 30, 40),
  // index 1 holds 7, 30 and 40. The lists must grow together, because one index is used for all of
  // them.
  std::vector<int64_t> looseId { 0 }, looseX { 0 }, looseY { 0 };
  std::vector<Rect> rects;
  int flushes = 0;

  void loose(int64_t id, int64_t x, int64_t y) {
    looseId.push_back(id);
    looseX.push_back(x);
    looseY.push_back(y);
  }
  const std::vector<int64_t>& PropOwnIDs() const override { return own; }
  int64_t UserCount() const override { return int64_t(users.size()); }
  // Users count from 0, unlike loose props. The index isn't checked, so it must stay below
  // UserCount().
  std::vector<std::shared_ptr<PropInfo>>& WornProps(int64_t i) override { return users[size_t(i)].props; }
  const PropInfo* FaceProp(int64_t i) const override { return users[size_t(i)].Smiley.get(); }
  int64_t UserX(int64_t i) const override { return users[size_t(i)].x; }
  int64_t UserY(int64_t i) const override { return users[size_t(i)].y; }
  bool& UserHeadprop(int64_t i) override { return users[size_t(i)].headprop; }
  void UserInitAnimate(int64_t i) override { ++users[size_t(i)].animates; }
  const std::vector<int64_t>& LoosePropIDs() const override { return looseId; }
  int64_t LoosePropX(int64_t n) const override { return looseX[size_t(n)]; }
  int64_t LoosePropY(int64_t n) const override { return looseY[size_t(n)]; }
  void PropPaintRect(int64_t l, int64_t t, int64_t w, int64_t h) override { rects.push_back({ l, t, w, h }); }
  void PropFlushSoon() override { ++flushes; }
  std::vector<int64_t> askedAgain;
  std::vector<std::string> logLines;
  void PropRequestAgain(int64_t id) override { askedAgain.push_back(id); }
  void PropLogLine(const std::string& text, fw::Color) override { logLines.push_back(text); }
};

struct FakeRooms : PropRooms {
  std::vector<FakeRoom*> rooms;
  FakeRoom* current = nullptr;
  std::vector<PropRoom*> Rooms() override { return { rooms.begin(), rooms.end() }; }
  PropRoom* CurrentRoom() override { return current; }
};

// FakeRooms holds plain pointers to a and b, which the fixture owns.
struct CacheFixture : PropFixture {
  std::shared_ptr<FakeRooms> rooms = std::make_shared<FakeRooms>();
  FakeRoom a, b;
  void SetUp() override {
    PropFixture::SetUp();
    PropM::ResetPropCache();
    PropM::ResetAnimHolds();
    Pref::disablePropFading = false;
    Pref::animation = false;
    Pref::animPropsFps = 0;
    Globals::MainClosed = false;
    rooms->rooms = { &a, &b };
    rooms->current = &a;
    PropM::SetPropRooms(rooms);
  }
  // Takes the rooms out of PropM before the fixture and its two rooms are destroyed, so that no
  // pointer to them stays behind.
  void TearDown() override {
    PropM::ResetPropCache();
    PropM::ResetAnimHolds();
    PropM::SetPropRooms(nullptr);
    Pref::disablePropFading = false;
    PropFixture::TearDown();
  }
  static std::shared_ptr<PropInfo> record(int64_t id, uint32_t crc = 1, int64_t w = 10, int64_t h = 8,
                                          int64_t flags = 0) {
    return std::make_shared<PropInfo>(id, crc, 21, 21, flags, fw::Picture::New(w, h));
  }
  // Puts the prop at the front, so the one cached last is at index 0.
  static std::shared_ptr<PropInfo> cached(std::shared_ptr<PropInfo> p) {
    PropM::prop.insert(PropM::prop.begin(), p);
    return p;
  }
};

// A 'sAst' message in the given byte order: header, id, checksum, prop length, name, the
// prop header (offsets 80/82, flags 86) and the data.
inline fw::MemoryBlock SAst(bool little, int64_t id, uint32_t crc, int16_t offX, int16_t offY, int16_t flags,
                            const std::string& data, int64_t declaredLength = -1) {
  // 88 bytes come before the data, the last 12 of them (76 to 87) being the prop header.
  fw::MemoryBlock m(88 + int64_t(data.size()));
  m.SetLittleEndian(little);
  m.SetInt32Value(16, int32_t(id));
  m.SetUInt32Value(20, crc);
  // The length counts the prop header too: 4840 data bytes give 4852. A declaredLength of 0 or
  // more is written as it is, so a test can claim a length that doesn't match the data.
  m.SetInt32Value(40, int32_t(declaredLength >= 0 ? declaredLength : int64_t(data.size()) + 12));
  // The name carries its length in front: the byte 4, then four characters.
  m.SetStringValue(44, std::string("\x04Test", 5));
  m.SetInt16Value(76, 44);
  m.SetInt16Value(78, 44);
  m.SetInt16Value(80, offX);
  m.SetInt16Value(82, offY);
  m.SetInt16Value(84, 0);
  m.SetInt16Value(86, flags);
  m.SetStringValue(88, data);
  return m;
}

// 20-bit data of a filled 44 × 44 picture, as it is stored (4840 bytes).
inline std::string Raw20(uint32_t word = 0xFF336699u) { return PropM::propencode20BIT(*Filled44(word)); }

}  // namespace proptest
