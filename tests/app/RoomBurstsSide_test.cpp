// What a server sends back to back in one read, in the room the real main window shows:
// entries into the same room read the room's picture at most twice a read (the first entry at
// once, the one the read ends in when it is done) and leave the toolbar as it stands; lists of
// the room's occupants draw the name tags only of those the room shows when it paints.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/draw/Picture.h"
#include "platform/files/AtomicSave.h"
#include "room/media/MediaFolders.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "ui/toolbar/MainToolbar.h"

namespace kc_test {
namespace {

// The reads the room handles: each ends with its chat batch.
struct ReadCounter : ForwardingChatHooks {
  using ForwardingChatHooks::ForwardingChatHooks;
  int reads = 0;
  void EndOfChatBatch(TheRoom& r) override {
    ++reads;
    next->EndOfChatBatch(r);
  }
};

class RoomBurstsSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    saved_ = RoomModelHooks::Current().triggerHotspotEvents;
    RoomModelHooks::Current().triggerHotspotEvents = [this](TheRoomModel& r, const std::string& event) {
      if (event == "ROOMREADY") ++readies;
      return saved_ ? saved_(r, event) : false;
    };
    counter_ = std::make_shared<ReadCounter>(ChatHooks::Slot());
    ChatHooks::Install(counter_);
  }
  void TearDown() override {
    ChatHooks::Install(counter_->next);
    RoomModelHooks::Current().triggerHotspotEvents = saved_;
    MainWindowTest::TearDown();
  }
  size_t Pongs() const { return kc_app_test::Pongs(server.Received()); }
  // The bytes and a ping in one write; the reads it took, or -1 when no answer came.
  int SendAndPing(const std::string& bytes) {
    const size_t before = Pongs();
    const int reads = counter_->reads;
    server.Send(bytes + Message(T("ping"), "", 0, false));
    if (!RunLoopUntil([&] { return Pongs() > before; }, 60000)) return -1;
    return counter_->reads - reads;
  }
  void LogOnOverPicture() {
    LogOnShownTab(server, false);
    auto view = w->ChatEnvironment1();
    auto picture = fw::Picture::New(view->bg->Width(), view->bg->Height(), 32);
    auto g = picture->Graphics();
    g->SetForeColor(fw::Color::RGB(60, 110, 150));
    g->FillRect(0, 0, double(picture->Width()), double(picture->Height()));
    fw::SaveAtomically(MediaFolders::Sub(MediaFolders::Root(), "Pictures").Child("lobby.png"),
                       picture->ToData(fw::Picture::FormatPNG).ToString());
  }

  ScriptedServer server;
  int readies = 0;
  std::shared_ptr<ReadCounter> counter_;
  decltype(RoomModelHooks::triggerHotspotEvents) saved_;
};

TEST_F(RoomBurstsSideTest, EntriesBackToBackReadTheRoomsPictureAtMostTwiceARead) {
  auto room = w->currentroom;
  LogOnOverPicture();
  const std::string entry = kc_app_test::BareRoomMessage(3, "Porch") + Message(T("endr"), "", 0, false);
  ASSERT_GT(SendAndPing(entry), 0);
  ASSERT_TRUE(RunLoopUntil([&] { return room->CurrentBG && room->PAINTrects.size() <= 1; }, 20000));
  auto bar = w->MainToolbar1();
  ASSERT_TRUE(bar);

  struct Case {
    const char* what;
    int entries;
  } cases[] = { { "a lone entry", 1 }, { "three hundred in one write", 300 } };
  for (const auto& c : cases) {
    std::string bytes;
    for (int k = 0; k < c.entries; ++k) bytes += entry;
    readies = 0;
    const int64_t redraws = bar->redraws();
    const int reads = SendAndPing(bytes);
    ASSERT_GT(reads, 0) << c.what;
    ASSERT_TRUE(RunLoopUntil([&] { return room->PAINTrects.size() <= 1; }, 20000)) << c.what;
    EXPECT_GE(readies, 1) << c.what << ": the room is told its picture is there";
    EXPECT_LE(readies, std::min(c.entries, 2 * reads)) << c.what << " in " << reads << " reads";
    EXPECT_TRUE(room->CurrentBG && room->mBgLoadedFor == room->ROOMINFObgfullname) << c.what;
    // The same room again: its history and so the back and forward buttons stay as they are
    // (a layout the window reports meanwhile may draw the bar once).
    EXPECT_LE(bar->redraws() - redraws, 1) << c.what << ": toolbar redraws";
  }
}

TEST_F(RoomBurstsSideTest, ListsOfOccupantsInOneReadDrawTheTagsOfTheRoomShown) {
  auto room = w->currentroom;
  LogOnOverPicture();
  ASSERT_GT(SendAndPing(kc_app_test::BareRoomMessage(3, "Porch") + Message(T("endr"), "", 0, false)), 0);
  ASSERT_TRUE(RunLoopUntil([&] { return room->CurrentBG && room->PAINTrects.size() <= 1; }, 20000));
  constexpr int kListed = 8;
  std::string list;
  for (int i = 0; i < kListed; ++i)
    list += kc_app_test::Occupant(i == 0 ? 5 : 40 + i, 40 + 60 * i, 200, i == 0 ? "Me" : "Guest" + std::to_string(i));

  struct Case {
    const char* what;
    int lists;
  } cases[] = { { "one list", 1 }, { "five hundred lists in one write", 500 } };
  for (const auto& c : cases) {
    std::string bytes;
    for (int k = 0; k < c.lists; ++k) bytes += Message(T("rprs"), list, kListed, false);
    bytes += Message(T("endr"), "", 0, false);  // the room is drawn once its users are in
    const int64_t drawn = UserInfo::NameTagsDrawn();
    ASSERT_GT(SendAndPing(bytes), 0) << c.what;
    ASSERT_EQ(int(room->user.size()), kListed) << c.what;
    // The room painted shows every tag of the last list, and only those were drawn.
    ASSERT_TRUE(RunLoopUntil([&] {
      return std::none_of(room->user.begin(), room->user.end(), [](const auto& u) { return bool(u->mTagText); });
    }, 20000)) << c.what << ": the tags shown are not drawn";
    EXPECT_EQ(UserInfo::NameTagsDrawn() - drawn, kListed) << c.what;
  }
}

}  // namespace
}  // namespace kc_test
