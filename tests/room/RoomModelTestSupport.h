/*
 * Turns a model's side effects into plain values a test can compare. The room's overrides write
 * outgoing messages as text lines and pass painting, log and web prop calls to optional callbacks,
 * which the fixture points at its vectors. SetUp clears the shared hooks, prop stores and view
 * state before it wires anything, and TearDown clears the hooks and prop stores again. The free
 * functions at the end build raw message bytes, whose counts and lengths can be made to disagree
 * with their contents.
 */
#pragma once
// A room model whose connection records what it sends, hooks that record what the model
// asks of painting and the script host, a clock the test sets, and builders of server
// messages in big-endian order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "props/PropBag.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "graphics/MyPicture.h"
#include "props/PropRooms.h"
#include "room/model/RoomViewState.h"
#include "room/model/TheRoomModel.h"

namespace roomtest {

struct Rect {
  int64_t l, t, w, h;
  bool flush;
  bool operator==(const Rect&) const = default;
};

struct Event {
  std::string name;
  int64_t subject;  // tempInt when it was raised
};

// Each callback is tested before it is called, because calling an empty std::function throws; the
// room therefore also works with none of them set.
class RecordingRoom : public TheRoomModel {
public:
  int64_t ownId { 5 };
  std::function<void(const std::string&)> onLog;
  std::function<bool(int64_t)> whisperTarget;
  void logmsg(const std::string& text, fw::Color) override {
    if (onLog) onLog(text);
  }
  // With no callback set, nobody is a whisper target.
  bool IsWhisperTarget(int64_t id) override { return whisperTarget && whisperTarget(id); }
  // What the model asks of painting, recorded by the fixture.
  std::function<void(const Rect&)> onRect;
  std::function<void(const std::string&)> onPaintCall;
  void paintrect(int64_t l, int64_t t, int64_t w, int64_t h, bool f) override {
    if (onRect) onRect({ l, t, w, h, f });
  }
  void StartPaintFlushTimer() override { paintCall("flush"); }
  void PAINTnow() override { paintCall("PAINTnow"); }
  void PAINTROOM() override { paintCall("PAINTROOM"); }
  void PAINTROOMAtMostOncePerPeriod() override { paintCall("PAINTROOMAtMostOncePerPeriod"); }
  void ClearPaintRects() override { paintCall("clearrects"); }
  void BUBBLEpopUserBubbles(UserInfo& u) override { paintCall("bubbles " + u.name); }
  void paintCall(const std::string& c) {
    if (onPaintCall) onPaintCall(c);
  }
  // The web prop service's requests and registrations.
  std::function<void(int64_t id, int64_t delayMs)> onWebRequest;
  std::function<void(const std::vector<int64_t>& waiting)> onWebRegister;
  void webAddToRequest(int64_t id, int64_t delayMs) override {
    if (onWebRequest) onWebRequest(id, delayMs);
  }
  void webRegister(const std::vector<int64_t>& waiting) override {
    if (onWebRegister) onWebRegister(waiting);
  }
  bool little { false };
  // Answers both the connected and the fully logged in question, so the two cannot differ in a
  // test.
  bool connected { true };
  std::vector<std::string> sent;  // one line per message: "uLoc 30 40"
  int64_t netOwnUserId() const override { return ownId; }
  bool netLittleEndian() const override { return little; }
  bool netFullyLoggedIn() const override { return connected; }
  bool netConnected() const override { return connected; }
  void netSendUserLocation(int64_t x, int64_t y) override { log("uLoc", { x, y }); }
  void netSendPropDress(const std::vector<int64_t>& ids) override { log("usrP", ids); }
  // The checksum widens to 64 bits without a sign, so 0xFFFFFFFF is logged as 4294967295, not -1.
  void netSendPropDrop(int64_t x, int64_t y, int64_t id, uint32_t crc) override { log("nPrp", { x, y, id, crc }); }
  void netSendPropRequest(int64_t id) override { log("qAst", { id }); }
  void netSendRoomNav(int64_t id) override { log("navR", { id }); }
  void netSendLockRoom(int64_t r, int64_t d) override { log("lock", { r, d }); }
  void netSendUnlockroom(int64_t r, int64_t d) override { log("unlo", { r, d }); }
  void netSendRoomListRequest() override { log("rLst", {}); }
  void netSendSpotDelete(int64_t id) override { log("opSd", { id }); }
  void netSendBlow(int64_t flags, bool all, int64_t ref, const std::string& targets, int64_t sub,
                   const std::string& text) override {
    // Target bytes are read as unsigned and each gets a trailing comma. Flags 1, all false,
    // reference 5, targets 01 02, sub 3 and text "hi" give "blow 1 0 5 1,2, 3 hi"; empty targets
    // leave two spaces in a row.
    std::string line = "blow " + std::to_string(flags) + " " + std::to_string(all) + " " + std::to_string(ref) + " ";
    for (unsigned char c : targets) line += std::to_string(c) + ",";
    sent.push_back(line + " " + std::to_string(sub) + " " + text);
  }

private:
  void log(const std::string& type, std::vector<int64_t> v) {
    std::string line = type;
    for (auto n : v) line += " " + std::to_string(n);
    sent.push_back(line);
  }
};

// Installs recorders for the room's hooks and restores empty hooks afterwards.
class RoomFixture : public ::testing::Test {
protected:
  // A reference to the shared hooks, not a copy: assigning through it changes what the model under
  // test calls.
  RoomModelHooks& hooks = RoomModelHooks::Current();
  RecordingRoom room;
  std::vector<Rect> rects;
  std::vector<Event> events;
  std::vector<std::string> calls;  // other hook calls by name
  std::vector<std::string> logLines;
  double clock { 1e9 };
  RoomModelSettings settings;

  void SetUp() override {
    // Must come before the recorders below are set, since this assignment replaces every hook at
    // once.
    hooks = RoomModelHooks();
    PropM::ResetPropCache();
    PropM::SetPropBag(nullptr);
    PropM::SetPropRooms(nullptr);
    RoomViewState::Shared() = RoomViewState();
    // Reads the member at each call, so a test can move the clock halfway through and the next
    // reading sees it.
    hooks.Microseconds = [this] { return clock; };
    hooks.Settings = [this] { return settings; };
    room.onRect = [this](const Rect& r) { rects.push_back(r); };
    room.onPaintCall = [this](const std::string& c) { calls.push_back(c); };
    // Takes tempInt by value at once, as the room may change it before the test looks.
    auto ev = [this](TheRoomModel& r, const std::string& e) { events.push_back({ e, r.tempInt }); };
    hooks.triggerEvents = ev;
    // Recorded under the same plain name as triggerEvents, so a test cannot tell from the list
    // which of the two hooks was called.
    hooks.triggerHotspotEvents = [ev](TheRoomModel& r, const std::string& e) { ev(r, e); return false; };
    // The prefix keeps these out of count(), which matches the whole name.
    hooks.triggerCyborgEvent = [this](TheRoomModel& r, const std::string& e) {
      events.push_back({ "cyborg " + e, r.tempInt });
      return false;
    };
    room.onLog = [this](const std::string& t) { logLines.push_back(t); };
    room.CurrentBGWidth = 640;
    room.CurrentBGHeight = 480;
  }
  void TearDown() override {
    // The recorders hold this fixture's address, so they must not outlive it.
    hooks = RoomModelHooks();
    PropM::ResetPropCache();
    PropM::SetPropBag(nullptr);
    PropM::SetPropRooms(nullptr);
  }
  // Files a real 44 × 44 20-bit prop in the in-memory bag under this id and checksum.
  static void bagProp(int64_t id, uint32_t crc, int64_t flags) {
    auto pic = MyPicture::New(44, 44);
    uint32_t* w = pic->mNativePic->PixelsForWriting();
    std::fill(w, w + 44 * 44, 0xFF336699u);
    auto made = PropM::makepropdata(pic, 0x0040 | flags, 0, 0, false, nullptr, 0, 0, "", 100, "face");
    // The cast holds only while the current bag is a MemoryPropBag; a test that installs another
    // kind must not call this.
    auto& bag = static_cast<MemoryPropBag&>(PropM::Bag());
    if (made.filed) {
      // Relies on the newly filed prop being the last entry, whose id and checksum are then
      // overwritten with the ones asked for.
      bag.entries.back().id = id;
      bag.entries.back().crc = crc;
    }
  }
  // Puts a record at the front of the prop cache.
  static std::shared_ptr<PropInfo> cache(std::shared_ptr<PropInfo> p) {
    PropM::prop.insert(PropM::prop.begin(), p);
    return p;
  }

  int count(const std::string& event) const {
    int n = 0;
    for (auto& e : events) n += e.name == event;
    return n;
  }
};

// ---- big-endian message builders
inline void put16(std::string& s, size_t at, int64_t v) {
  // Keeps the low 16 bits, so -2 is stored as FF FE. Indexing does not grow the string: both bytes
  // must already exist.
  s[at] = char(v >> 8);
  s[at + 1] = char(v);
}
inline void put32(std::string& s, size_t at, int64_t v) {
  // Shifts by 24, 16, 8 and 0, so 0x01020304 is stored as 01 02 03 04.
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (24 - 8 * i));
}
inline fw::MemoryBlock Block(const std::string& s) { return fw::MemoryBlock::FromString(s); }

// kOwn lies outside the 16-bit range, so a test can still put any count that fits the field,
// negative ones too, in place of the real one.
struct UserRec {
  int64_t id, x, y, face, colour;
  std::string name {};
  std::vector<int64_t> props {};
  int64_t propCount { kOwn };   // kOwn: the number of props
  int64_t nameLength { kOwn };  // kOwn: the name's length
  static constexpr int64_t kOwn = -100000;
};

inline std::string UserRecord(const UserRec& u) {
  std::string r(124, '\0');
  put32(r, 0, u.id);
  put16(r, 4, u.y);
  put16(r, 6, u.x);
  // Prop ids sit 8 bytes apart from offset 8, and the 4 bytes after each stay zero. Props past the
  // ninth are dropped, yet the count below still includes them.
  for (size_t i = 0; i < u.props.size() && i < 9; ++i) put32(r, 8 + 8 * i, u.props[i]);
  put16(r, 82, u.face);
  put16(r, 84, u.colour);
  put16(r, 90, u.propCount == UserRec::kOwn ? int64_t(u.props.size()) : u.propCount);
  r[92] = char(u.nameLength == UserRec::kOwn ? int64_t(u.name.size()) : u.nameLength);
  // The name fills at most bytes 93 to 123, the end of the record. A 40-letter name stores 31
  // letters while its length byte says 40.
  r.replace(93, std::min<size_t>(u.name.size(), 31), u.name.substr(0, 31));
  return r;
}

// The type must have exactly four characters, since another length would shift the fields after
// it. bodyLength is written as given, not measured.
inline std::string Header(const char* type, int64_t bodyLength, int64_t reference) {
  std::string h(12, '\0');
  h.replace(0, 4, type);
  put32(h, 4, bodyLength);
  put32(h, 8, reference);
  return h;
}

// headerId is separate from u.id so that the two can differ.
inline fw::MemoryBlock NewUserMessage(const UserRec& u, int64_t headerId) {
  return Block(Header("nprs", 124, headerId) + UserRecord(u));
}

}  // namespace roomtest
