/*
 * Checks how key presses choose a macro slot and how the slot's record is put on the user's
 * avatar. MacroKeys works out the slot from the held keys; MacroSet gives the user's script first
 * say, then reads the record and sends props, face, colour and decoration. Both the keyboard and
 * the macro file are faked here, through global hooks and a stream in memory, and the results are
 * read from the shared calls list.
 */
#include "tests/room/chat/ChatTestSupport.h"

#include <set>

#include "props/PropBagStore.h"
#include "props/decorations/DecorationFetcher.h"
#include "props/decorations/DecorationManager.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;

namespace {

// One slot of the macro file: nine ids of 4 bytes, two single bytes and a 4-byte decoration make
// 42. The first zero id ends the list, so 101, 102, 0, 55 sends just 101 and 102.
struct Record {
  std::vector<int32_t> ids;
  uint8_t face = 0, colour = 0;
  int32_t decoration = 0;
};

class MacroTest : public ChatTest {
protected:
  std::set<int64_t> held;
  bool ctrl = false;
  // These globals are copied before SetUp replaces them. The new hooks capture this fixture, so
  // TearDown must put the old ones back before it goes away.
  std::array<uint8_t, 10> savedNumbers = Globals::NumberKeys;
  std::array<uint8_t, 12> savedFunctions = Globals::FunctionKeys;
  std::function<bool(int64_t)> savedKeyDown = Globals::AsyncKeyDown;
  std::function<bool()> savedControl = Globals::AsyncControlKey;

  void SetUp() override {
    ChatTest::SetUp();
    // Made-up key codes: digit d is 30 + d, and function key F1 is 100, so F5 is 104.
    for (size_t d = 0; d < 10; ++d) Globals::NumberKeys[d] = uint8_t(30 + d);
    for (size_t k = 0; k < 12; ++k) Globals::FunctionKeys[k] = uint8_t(100 + k);
    Globals::AsyncKeyDown = [this](int64_t code) { return held.count(code) > 0; };
    Globals::AsyncControlKey = [this] { return ctrl; };
    RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
    room->serverflags = 2;
    // The store looks up an unknown decoration through the shown room's service.
    DecorationManager::ShownRoom = [this] { return room->mDecoLink; };
    addUser(5, "Me");
    addUser(7, "Bob");
    calls.clear();
  }
  void TearDown() override {
    Globals::NumberKeys = savedNumbers;
    Globals::FunctionKeys = savedFunctions;
    Globals::AsyncKeyDown = savedKeyDown;
    Globals::AsyncControlKey = savedControl;
    DecorationManager::ResetForTests();
    ChatTest::TearDown();
  }
  // A macro file of records, 42 bytes each, big-endian, as the macros window writes it.
  void macroFile(const std::vector<Record>& records) {
    auto stream = std::make_shared<fw::BinaryStream>();
    for (size_t s = 0; s < records.size(); ++s) {
      stream->SetPosition(int64_t(s) * 42);
      // Ids that aren't given are written as zero, so the record keeps its length and the next
      // slot its place.
      for (size_t i = 0; i < 9; ++i) stream->WriteInt32(i < records[s].ids.size() ? records[s].ids[i] : 0);
      stream->WriteUInt8(records[s].face);
      stream->WriteUInt8(records[s].colour);
      stream->WriteInt32(records[s].decoration);
    }
    chat->macro = stream;
  }
};

}  // namespace

// Each bank has 12 slots; Shift adds 12 and Ctrl adds 24. F5 is 4, with both modifiers 4 + 36 =
// 40. With Alt the digits count from 1, and 0 comes last: Alt+1 is 0, Alt+0 is 9, and 0 wins if
// both are held. Code 204 stands for F5, so 212 is past F12 and is refused even with a key held.
TEST_F(MacroTest, KeysSelectSlots) {
  struct Case {
    const char* name;
    bool alt, shift, control;
    std::set<int64_t> keys;
    int64_t code;
    bool isMacro;
    int64_t slot;  // -1: no script event
  } cases[] = {
      {"F5", false, false, false, {104}, 204, true, 4},
      {"Shift+F5", false, true, false, {104}, 204, true, 16},
      {"Ctrl+F5", false, false, true, {104}, 204, true, 28},
      {"Ctrl+Shift+F5", false, true, true, {104}, 204, true, 40},
      {"Alt+1", true, false, false, {31}, 0, true, 0},
      {"Alt+0", true, false, false, {30}, 0, true, 9},
      {"Alt+Shift+0", true, true, false, {30}, 0, true, 21},
      {"Alt+Ctrl+Shift+9", true, true, true, {39}, 0, true, 44},
      {"Alt+0+1", true, false, false, {30, 31}, 0, true, 9},
      {"Alt+F5", true, false, false, {104}, 204, false, -1},
      {"203 typed, no function key", false, false, false, {}, 203, false, -1},
      {"F13", false, false, false, {104}, 212, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chat->alt = c.alt;
    chat->shift = c.shift;
    ctrl = c.control;
    held = c.keys;
    calls.clear();
    EXPECT_EQ(room->MacroKeys(c.code, false), c.isMacro);
    const auto events = only({"cyborg MACRO"});
    if (c.slot < 0) EXPECT_TRUE(events.empty());
    else EXPECT_EQ(events, std::vector<std::string>{"cyborg MACRO" + std::to_string(c.slot) + " 0 []"});
  }
  // Asking only: a function-key code counts without a function key held, and nothing runs.
  chat->alt = chat->shift = ctrl = false;
  held.clear();
  calls.clear();
  EXPECT_TRUE(room->MacroKeys(203, true));
  EXPECT_TRUE(calls.empty());
}

// The decoration goes out before the props and is remembered in the user, the room and the
// preferences. Slot 2 names 17 again, so only its props, face and colour are sent.
TEST_F(MacroTest, ARecordDressesTheAvatarAndTellsServerAndRoom) {
  macroFile({{}, {{101, 102, 0, 55}, 3, 9, 17}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 2, 17}});
  room->MacroSet(1);
  EXPECT_EQ(only({"usrD", "blow"}), (std::vector<std::string>{"blow 17", "usrD 101 102 face 3 colour 9"}));
  ASSERT_TRUE(DecorationManager::mFetcher) << "the unknown decoration is looked up";
  EXPECT_EQ(DecorationManager::mFetcher->pendingID, 17);
  EXPECT_EQ(room->currentUser->face, 3);
  EXPECT_EQ(room->currentUser->facecolor, 9);
  EXPECT_EQ(Pref::currentDecorationID, 17);
  EXPECT_EQ(room->lastDecoID, 17);
  EXPECT_EQ(room->currentUser->currentDecorationID, 17);

  calls.clear();
  room->MacroSet(2);
  EXPECT_EQ(only({"usrD", "blow"}), std::vector<std::string>{"usrD 1 2 3 4 5 6 7 8 9 face 1 colour 2"})
      << "the same decoration is not sent again";
}

TEST_F(MacroTest, ANegativeDecorationTakesTheCurrentOneOff) {
  // There has to be a decoration on for the negative id to take off; it is sent as 0.
  Pref::currentDecorationID = 4;
  macroFile({{{}, 0, 0, -5}});
  room->MacroSet(0);
  EXPECT_EQ(only({"usrD", "blow"}), (std::vector<std::string>{"blow 0", "usrD face 0 colour 0"}));
  EXPECT_FALSE(DecorationManager::mFetcher) << "no decoration is looked up";
  EXPECT_EQ(Pref::currentDecorationID, 0);
}

TEST_F(MacroTest, TheUsersScriptOrALockOrNoRecordTakesPrecedence) {
  macroFile({{{101}, 1, 1, 0}});
  cyborgHandlers.insert("MACRO0");
  room->MacroSet(0);
  EXPECT_TRUE(only({"usrD"}).empty());
  cyborgHandlers.clear();

  calls.clear();
  // The lock is tested before the script is asked, so not even the event is raised.
  room->lockUserProps = true;
  room->MacroSet(0);
  EXPECT_TRUE(calls.empty()) << "no event while the props are locked";
  room->lockUserProps = false;

  // The file holds one record. Slot 5 would start at byte 210, past its end; 1 << 40 gives an
  // offset too big for 32 bits, and the largest slot overflows 64 bits when multiplied by 42.
  for (int64_t slot : {int64_t(1) << 40, int64_t(5), std::numeric_limits<int64_t>::max()}) {
    calls.clear();
    EXPECT_NO_THROW(room->MacroSet(slot));
    EXPECT_TRUE(only({"usrD", "blow"}).empty()) << slot;
  }
}

TEST_F(MacroTest, AnInjectedIOErrorLogsTwiceAndSendsNothing) {
  macroFile({{{101}, 3, 3, 9}});
  // MacroSet clears this flag when it fails, so the second call below reads the same slot
  // normally.
  PropM::simulateMacroSetIOOnNext = true;  // what "~xt macroset" sets
  room->MacroSet(0);
  EXPECT_TRUE(only({"usrD", "blow"}).empty());
  EXPECT_FALSE(PropM::simulateMacroSetIOOnNext);
  int found = 0;
  for (const auto& line : Globals::mCrashRing)
    found += line.find("MacroSet: IO 131 reading macro slot 0, skipped (no broadcast)") != std::string::npos;
  EXPECT_EQ(found, 2) << "one BAG line and one debug line";
  room->MacroSet(0);
  EXPECT_EQ(only({"usrD"}).size(), 1u) << "the fault happens once";
}

// Each id is written with a blank before it; no user or no props gives an empty string. Reading
// back stops after ten ids, ignores brackets and extra blanks, turns a word into 0 and cuts 7.9 to
// 7.
TEST_F(MacroTest, WornPropsAsTextAndBack) {
  auto bob = room->getUser(7);
  bob->props = {std::make_shared<PropInfo>(12), std::make_shared<PropInfo>(-7)};
  EXPECT_EQ(room->ID2String(bob), " 12 -7");
  EXPECT_EQ(room->ID2String(room->getUser(5)), "");
  EXPECT_EQ(room->ID2String(nullptr), "");
  struct Case {
    std::string text;
    std::vector<int64_t> ids;
  } cases[] = {
      {"1 2 3 4 5 6 7 8 9 10 11 12", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"[5 6]", {5, 6}},
      {" Bob  3 ", {0, 3}},
      {"-4 7.9", {-4, 7}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(TheRoom::IDstring2DATA(c.text), c.ids) << c.text;
}
