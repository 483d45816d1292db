// Inputs a server, a room's script or another user may repeat, each of which repaints the
// whole room: a burst of them in one read or one script run paints a frame a flush period
// at most, and leaves the room as the same inputs given one at a time would; a single one
// after a quiet moment still shows at once. Real rooms with the script host installed, the
// messages as bytes read from the socket, the scripts as one run, on a clock the test holds.
#include "tests/host/HostTestSupport.h"

#include <functional>
#include <map>

#include "core/GlobalsHelpers.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/AtomicSave.h"
#include "room/dispatch/RoomDescription.h"
#include "room/input/RoomInputHooks.h"
#include "room/media/MediaFolders.h"
#include "room/model/DrawInfo.h"
#include "room/model/UserInfo.h"
#include "room/paint/Bubbles.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/support/TestEnv.h"
#include "tests/wire/WireMessages.h"

namespace repaint_bursts {

using namespace kc_test;

constexpr int16_t kRoomId = 86;
constexpr int32_t kOwnId = 1;
constexpr int64_t kWidth = 160, kHeight = 120;
const char* const kBackground = "repaintlobby.png";

std::string Big16(int64_t v) { return { char(uint16_t(v) >> 8), char(uint16_t(v) & 0xFF) }; }
std::string Big32(int64_t v) { return Big16(int64_t(uint32_t(v) >> 16)) + Big16(v & 0xFFFF); }
std::string Msg(const char (&type)[5], const std::string& body, int64_t reference = 0) {
  return Message(T(type), body, int32_t(reference), false);
}

// A user record as 'nprs' carries it: place, face and name.
std::string Occupant(int64_t id, int64_t x, int64_t y) {
  fw::MemoryBlock b(124);
  b.SetLittleEndian(false);
  b.SetInt32Value(0, int32_t(id));
  b.SetInt16Value(4, int16_t(y));
  b.SetInt16Value(6, int16_t(x));
  b.SetInt16Value(82, int16_t(id % 13));
  b.SetInt16Value(84, int16_t(id % 16));
  b.SetPString(92, "U" + std::to_string(id));
  return b.ToString();
}
std::string Arrival(int64_t id) { return Msg("nprs", Occupant(id, 8 + id * 37 % 140, 8 + id * 53 % 100), id); }

// The lobby: spot 2 a 40 x 40 square at 60,40.
std::string Lobby(const char (&type)[5]) { return kc_app_test::RoomWithSquareSpot(T(type), kRoomId, "Lobby", kBackground); }

// A filled square stroke of the colour, 20 pixels a side.
std::string Stroke(int64_t x, int64_t y, uint32_t rgb) {
  std::string record = Big16(0) + Big16(3) + std::string(6, '\0') + Big16(y) + Big16(x);
  for (auto [dy, dx] : { std::pair { 0, 20 }, { 20, 0 }, { 0, -20 } }) record += Big16(dy) + Big16(dx);
  record += std::string(4, '\0') + char(255) + std::string { char(rgb >> 16), char(rgb >> 8), char(rgb) };
  return Msg("draw", std::string(4, '\0') + Big16(DrawInfo::kClosed) + std::string(4, '\0') + record);
}
std::string ClearStrokes() { return Msg("draw", std::string(4, '\0') + Big16(3) + std::string(4, '\0')); }

std::string SpotMessage(const char (&type)[5], int64_t a, int64_t b = -1) {
  return Msg(type, Big16(kRoomId) + Big16(2) + (a >= 0 ? Big16(a) : "") + (b >= 0 ? Big16(b) : ""));
}

// Every room counts as the tab shown.
struct AllShown : SessionHooks::Tabs {
  bool IsCurrentRoom(const TheRoom&) override { return true; }
};

// The pointer rests over the own user, where Enter puts it.
struct PointerOverOwnUser : RoomInputHooks {
  bool RoomPointer(int64_t& x, int64_t& y) override {
    x = 20, y = 20;
    return true;
  }
};

// One kind of input: the k-th of a burst as the bytes of a message, or as script code.
struct Input {
  const char* what;
  int count;
  std::function<std::string(int k)> wire = {};
  std::function<std::string(int k)> script = {};
  std::function<std::string()> before = {};  // bytes that make the room ready for the input
  bool paints = true;                   // false: the input has nothing to show
  int rollovers = -1;                   // the pointer's passes over the own user a burst runs, when told
};

class RoomRepaintBursts : public HostTest {
protected:
  double now = 1e9;
  std::unique_ptr<HostRoom> other;
  fw::FolderItem savedSupport;
  std::map<const TheRoomModel*, int> rollovers;

  void SetUp() override {
    HostTest::SetUp();
    savedSupport = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(FreshFolder("repaintbursts").string());
    SessionHooks::Install(std::make_shared<AllShown>());
    RoomModelHooks::Current().Microseconds = [this] { return now; };
    RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
    auto picture = fw::Picture::New(kWidth, kHeight, 32);
    auto g = picture->Graphics();
    g->SetForeColor(fw::Color::RGB(40, 90, 140));
    g->FillRect(0, 0, double(kWidth), double(kHeight));
    fw::SaveAtomically(MediaFolders::Sub(MediaFolders::Root(), "Pictures").Child(kBackground),
                       picture->ToData(fw::Picture::FormatPNG).ToString());
    Globals::mPaintBenchActive = true;
    RoomInputHooks::Install(std::make_shared<PointerOverOwnUser>());
    auto inner = RoomModelHooks::Current().triggerEvents;
    RoomModelHooks::Current().triggerEvents = [this, inner](TheRoomModel& r, const std::string& event) {
      if (event == "ROLLOVERUSER") ++rollovers[&r];
      if (inner) inner(r, event);
    };
    other = std::make_unique<HostRoom>();
  }
  void TearDown() override {
    other->Destroy();
    other.reset();
    room->Destroy();
    Globals::mPaintBenchActive = false;
    RoomInputHooks::Install(nullptr);
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
    Globals::App.UserSupport = savedSupport;
    HostTest::TearDown();
  }

  // The room entered: the own user in the lobby, its background read from the media folder.
  void Enter(HostRoom& r) {
    r.serverflags = 2;
    r.ryit = true;  // past the server's opening, big-endian
    r.fullyloggedin = true;
    r.error = false;  // online: the pointer's passes run
    r.ReceiveBytes(Msg("uSta", std::string(2, '\0'), kOwnId) + Lobby("room") + Msg("nprs", Occupant(kOwnId, 20, 20), kOwnId) +
                   Msg("endr", ""));
    ASSERT_TRUE(r.CurrentBG) << "the background was not read: " << r.ROOMINFOname << "|" << r.ROOMINFObgname << "|" << r.door.size() << "|" << r.user.size() << Globals::DumpCrashLog();
    Flushed(r);
  }
  // Waits for the room's flush timer to have painted what waits.
  void Flushed(HostRoom& r) {
    ASSERT_TRUE(RunLoopUntil([&] { return r.PAINTrects.size() <= 1; }, 20000)) << "no flush came";
  }
  static std::vector<uint32_t> Pixels(HostRoom& r) {
    if (!r.bufferDbl) return {};
    const uint32_t* px = r.bufferDbl->Pixels();
    return std::vector<uint32_t>(px, px + r.bufferDbl->Width() * r.bufferDbl->Height());
  }
  void Give(HostRoom& r, const Input& in, int from, int to) {
    std::string bytes;
    for (int k = from; k < to; ++k) bytes += (in.wire ? in.wire(k) : in.script(k) + " ");
    if (in.wire) {
      r.ReceiveBytes(bytes);
    } else {
      r.sent.clear();
      KeldarController::Of(r).executeScript(bytes, false);
    }
  }
  static int64_t Said(const HostRoom& r, const std::string& text) {
    return std::count(r.sent.begin(), r.sent.end(), "talk " + text);
  }
};

TEST_F(RoomRepaintBursts, ABurstPaintsAFrameAPeriodAndEndsAsTheInputsOneAtATime) {
  const auto alternate = [](const char* even, const char* odd) {
    return [even, odd](int k) { return std::string(k % 2 ? odd : even); };
  };
  std::string crowd;  // occupants for the leaving and those that fill the room
  for (int id = 100; id < 1100; ++id) crowd += Arrival(id);
  std::string full;
  for (int id = 100; id < 100 + int(TheRoomModel::kMaxRoomUsers) - 1; ++id) full += Arrival(id);
  const Input inputs[] = {
      { "'nprs'", 1000, [](int k) { return Arrival(100 + k); } },
      { "'nprs' in a full room", 1000, [](int k) { return Arrival(9000 + k); }, {}, [&] { return full; }, false },
      { "'nprs' of a short record", 1000, [](int k) { return Msg("nprs", Occupant(9000 + k, 50, 50).substr(0, 110), 9000 + k); }, {}, {}, false },
      { "'eprs'", 1000, [](int k) { return Msg("eprs", "", 100 + k); }, {}, [&] { return crowd; } },
      { "'bye '", 1000, [](int k) { return Msg("bye ", Big32(5000), 100 + k); }, {}, [&] { return crowd; } },
      { "HIDESMILEYS, SHOWSMILEYS", 1000, {}, alternate("HIDESMILEYS", "SHOWSMILEYS") },
      { "HIDEAVATARS, SHOWAVATARS", 1000, {}, alternate("HIDEAVATARS", "SHOWAVATARS") },
      { "HIDEBUBBLES", 1000, {}, alternate("1 HIDEBUBBLES", "1 HIDEBUBBLES") },
      { "SETSPOTCLIP", 1000, {}, alternate("1 2 SETSPOTCLIP", "0 2 SETSPOTCLIP") },
      { "MOVESPOTTOP, MOVESPOTBOTTOM", 1000, {},
        [](int k) { return std::string(k ? "" : "1 2 SETSPOTCLIP ") + (k % 2 ? "2 MOVESPOTBOTTOM" : "2 MOVESPOTTOP"); } },
      { "SETLOCLOCAL", 1000, {}, [](int k) { return std::to_string(k % 100) + " " + std::to_string(k % 70) + " 2 SETLOCLOCAL"; } },
      { "SETSPOTSTATELOCAL", 1000, {}, alternate("1 2 SETSPOTSTATELOCAL", "0 2 SETSPOTSTATELOCAL") },
      { "'sSta'", 1000, [](int k) { return SpotMessage("sSta", (k + 1) % 2); } },
      { "'lock', 'unlo'", 1000, [](int k) { return k % 2 ? SpotMessage("unlo", -1) : SpotMessage("lock", -1); } },
      { "'coLs'", 1000, [](int k) { return SpotMessage("coLs", k % 70, k % 100); } },
      { "a stroke, then a clear", 1000, [](int k) { return k % 2 ? ClearStrokes() : Stroke(k % 120, k % 90, 0xC03030); } },
      { "INSERTPIC, REMOVEPIC", 1000, {}, alternate("\"spotpic.png\" 0 2 INSERTPIC", "0 2 REMOVEPIC") },
      { "SETDECO", 1000, {}, alternate("[ 7 ] SETDECO", "[ 0 ] SETDECO") },
      { "a loose prop, then 'dPrp' -1", 1000,
        [](int k) { return k % 2 ? Msg("dPrp", Big32(-1)) : Msg("nPrp", Big32(700 + k) + Big32(0) + Big16(30) + Big16(30)); } },
      { "'sRom'", 1000, [](int) { return Lobby("sRom"); } },
      { "'endr' with no entry under way", 1000, [](int) { return Msg("endr", ""); }, {}, {}, true, 1 },
  };
  userScript("ON USERENTER { \"in\" SAY }");
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.what);
    room = std::make_unique<HostRoom>();
    other = std::make_unique<HostRoom>();
    for (HostRoom* r : { room.get(), other.get() }) {
      Enter(*r);
      if (in.before) {
        r->ReceiveBytes(in.before());
        Flushed(*r);
      }
    }

    // The burst, a second after the last frame: the first input paints at once, the others
    // wait for the flush.
    const auto background = room->CurrentBG;
    now += 1e6;
    Globals::mPaintBenchPaintRoomCount = 0;
    room->sent.clear();
    rollovers.clear();
    Give(*room, in, 0, in.count);
    if (in.rollovers >= 0) {
      EXPECT_EQ(rollovers[room.get()], in.rollovers) << "the pointer's passes";
    }
    EXPECT_LE(Globals::mPaintBenchPaintRoomCount, in.paints ? 1 : 0) << "frames during the burst";
    Flushed(*room);
    EXPECT_LE(Globals::mPaintBenchPaintRoomCount, in.paints ? 2 : 0) << "frames with the flush";
    EXPECT_EQ(room->CurrentBG, background) << "the background was read again";
    if (std::string(in.what).rfind("'nprs'", 0) == 0) {
      EXPECT_EQ(Said(*room, "in"), in.count) << "USERENTER";
    }

    // The same inputs one at a time, each after a quiet moment and followed by a flush
    // (the flush timer's own step, which the burst's room waited for): the last, which
    // repaints the whole room in every case, shows at once.
    for (int k = 0; k < in.count; ++k) {
      now += 1e6;
      const int64_t before = Globals::mPaintBenchPaintRoomCount;
      rollovers.clear();
      Give(*other, in, k, k + 1);
      if (k == in.count - 1) {
        EXPECT_EQ(Globals::mPaintBenchPaintRoomCount - before, in.paints ? 1 : 0) << "a single input";
        if (in.rollovers >= 0) {
          EXPECT_EQ(rollovers[other.get()], 1) << "a single input's pointer pass";
        }
      }
      other->PaintFlushTick();
    }
    EXPECT_FALSE(Pixels(*room).empty());
    EXPECT_TRUE(Pixels(*room) == Pixels(*other)) << "the burst left the room otherwise than the inputs one at a time";
    EXPECT_EQ(room->user.size(), other->user.size());
    room->Destroy();
    other->Destroy();
  }
}

// Bubbles said in one read by occupants standing apart are shown together, live alike and
// end together: their expiries ask for a repaint each, and the room paints a frame a flush
// period. However the machine spreads the expiries, far fewer frames than bubbles.
TEST_F(RoomRepaintBursts, BubblesEndingTogetherPaintAFrameAPeriod) {
  Pref::speechBubbleSpeed = 1;  // the shortest life
  Enter(*room);
  room->SetBackground(fw::Picture::New(2000, 2000, 32));
  constexpr int kBubbles = 100;
  std::string speakers, lines;
  for (int k = 0; k < kBubbles; ++k) {
    const int64_t id = 100 + k;
    speakers += Msg("nprs", Occupant(id, 100 + 190 * (k % 10), 100 + 190 * (k / 10)), id);
    lines += Msg("talk", "hi" + std::string(1, '\0'), id);
  }
  room->ReceiveBytes(speakers);
  room->ReceiveBytes(lines);
  ASSERT_EQ(std::count_if(room->bubble.begin(), room->bubble.end(), [](const auto& b) { return b->Enabled(); }),
            kBubbles)
      << "the bubbles are not all shown";
  Flushed(*room);
  now += 1e6;
  Globals::mPaintBenchPaintRoomCount = 0;
  ASSERT_TRUE(RunLoopUntil([&] { return room->bubble.empty(); }, 60000)) << "the bubbles did not end";
  Flushed(*room);
  EXPECT_GE(Globals::mPaintBenchPaintRoomCount, 1);
  EXPECT_LT(Globals::mPaintBenchPaintRoomCount, kBubbles / 4);
}

// A frame skipped because the room is not the one shown took no time: the room shown right
// after paints its next change at once.
TEST_F(RoomRepaintBursts, AFrameSkippedForAHiddenRoomHoldsNoneBack) {
  Enter(*room);
  bool shown = false;
  RoomModelHooks::Current().IsShownRoom = [&shown](const TheRoomModel&) { return shown; };
  now += 1e6;
  Globals::mPaintBenchPaintRoomCount = 0;
  KeldarController::Of(*room).executeScript("HIDEAVATARS", false);
  EXPECT_EQ(Globals::mPaintBenchPaintRoomCount, 1) << "the hidden room's frame, skipped";
  shown = true;
  KeldarController::Of(*room).executeScript("SHOWAVATARS", false);
  EXPECT_EQ(Globals::mPaintBenchPaintRoomCount, 2) << "the shown room waited for the flush";
}

}  // namespace repaint_bursts
