// The decoration commands on a logged-on tab with another user in the room: listing,
// wearing and taking off stored decorations, the offer to whisper targets on the wire, an
// offer from the server taken with "~acceptdeco", and the picker opening.
#include <filesystem>
#include <fstream>

#include "app/DecorationsSide.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/Main.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/props/decorations/DecorationTestKit.h"
#include "tests/support/XObserver.h"
#include "ui/ThemedCheckBox.h"
#include "windows/decorations/DecorationWindow.h"

namespace kc_test {
namespace {

constexpr uint32_t kBlue = 0x0000FF, kGreen = 0x00CC00, kRed = 0xCC0000;

class DecorationCommandsTest : public CommandLineTest {
protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    DecorationManager::ResetForTests();
    Pref::currentDecorationID = 0;
  }
  void TearDown() override {
    if (auto w = DecorationWindow::IfOpen()) w->Close();
    CommandLineTest::TearDown();
    DecorationManager::ResetForTests();
    Pref::currentDecorationID = 0;
  }
  // Logged on as 12 with Ann (40) in the room.
  Tab& WithAnn(bool little) {
    Tab& t = LogOn(little);
    fw::MemoryBlock ann(124);
    ann.SetLittleEndian(little);
    ann.SetInt32Value(0, 40);
    ann.SetInt16Value(86, 1);
    ann.SetPString(92, "Ann");
    t.server->Send(Message(T("nprs"), ann.ToString(), 40, little));
    EXPECT_TRUE(RunLoopUntil([&] { return t.room->getUser(40) != nullptr; }, 20000));
    Sent(t);
    ClearLines();
    return t;
  }
  // The sub-tag and text of a 'blow' the client sent, and its one target.
  struct Blow {
    int32_t reference, flags, count, target;
    std::string tag, text;
  };
  static Blow Read(const Framed& m, bool little) {
    const auto b = block(m.body, little);
    const std::string tag = m.body.substr(12, 4);
    return {m.reference, b.Int32Value(0), b.Int32Value(4), b.Int32Value(8),
            little ? std::string(tag.rbegin(), tag.rend()) : tag, b.CString(16)};
  }
};

TEST_F(DecorationCommandsTest, ListWearAndTakeOff) {
  Tab& t = WithAnn(false);
  DecorationManager::EnsureInit();
  const std::string folder = DecorationManager::Folder().NativePath();
  Expect(t, "~deco", {}, {{"No decorations found. Drop PNGs named 1.png, 2.png... in " + folder + "/", kBlue},
                          {"Currently wearing: 0  (0 = none)", kBlue}});
  DecorationManager::SaveLocal(7, "crc7", "Seven", "me", decotest::Png(16, 16), "png");
  struct Case {
    std::string line;
    std::vector<std::string> sent;
    Logged lines;
    int64_t worn;
  } cases[] = {
      {"~deco", {}, {{"Available deco IDs: 7", kBlue}, {"Currently wearing: 0  (0 = none)", kBlue}}, 0},
      {"~deco 7.9", {"blow"}, {{"Decoration set to ID 7", kGreen}}, 7},
      {"~decoid", {}, {{"7", kBlue}}, 7},
      {"~deco OFF", {"blow"}, {{"Decoration cleared", kRed}}, 0},
      {"~deco 7abc", {"blow"}, {{"Decoration set to ID 7", kGreen}}, 7},
      {"~deco 0", {"blow"}, {{"Decoration cleared", kRed}}, 0},
      {"~deco 00", {}, {{"Usage: ~deco N (positive integer) | ~deco off | ~deco (no arg = list)", kBlue}}, 0},
      {"~deco -3", {}, {{"Usage: ~deco N (positive integer) | ~deco off | ~deco (no arg = list)", kBlue}}, 0},
      {"~deco 8", {}, {{"Decoration ID 8 not found. Run ~deco for the list.", kRed}}, 0},
  };
  for (const auto& c : cases) {
    const auto sent = Expect(t, c.line, c.sent, c.lines);
    EXPECT_EQ(Pref::currentDecorationID, c.worn) << c.line;
    EXPECT_EQ(t.room->lastDecoID, c.worn) << c.line;
    EXPECT_EQ(t.room->currentUser->currentDecorationID, c.worn) << c.line;
    if (!sent.empty()) {
      const Blow b = Read(sent[0], false);
      EXPECT_EQ(b.tag, "deco");
      EXPECT_EQ(b.text, std::to_string(c.worn)) << c.line;
      EXPECT_EQ(b.target, 40);
    }
  }
}

TEST_F(DecorationCommandsTest, OfferGoesToEachOtherWhisperTargetInTheConnectionsOrder) {
  for (const bool little : {false, true}) {
    Tab& t = WithAnn(little);
    Expect(t, "~offerdeco", {}, {});  // no whisper target: nothing at all
    t.room->whisperIds = {12, 40};
    Expect(t, "~offerdeco", {}, {{Strings::decoOfferNoneToOffer(), kBlue}});
    t.room->lastDecoID = 9;
    const auto sent = Expect(t, "~offerdeco", {"blow"}, {{"Decoration offered to 1 user(s) in your whisper.", kGreen}});
    ASSERT_EQ(sent.size(), 1u);
    const Blow b = Read(sent[0], little);
    EXPECT_EQ(b.reference, 12);
    EXPECT_EQ(b.flags, 0);
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(b.target, 40) << "little " << little;
    EXPECT_EQ(b.tag, "offe");
    EXPECT_EQ(b.text, "9");
    EXPECT_EQ(sent[0].body.size(), 16u + 2) << "the text and its zero byte";
  }
}

TEST_F(DecorationCommandsTest, AnOfferFromTheServerIsSavedAndWornOnceItHasArrived) {
  Tab& t = WithAnn(false);
  DecorationManager::EnsureInit();
  Expect(t, "~acceptdeco", {}, {{Strings::decoOfferNonePending(), kBlue}});

  // Ann offers 5; it is not stored yet (its fetch has no web service here).
  t.server->Send(Message(T("blow"), "offe5" + std::string(1, '\0'), 40, false));
  ASSERT_TRUE(RunLoopUntil([&] { return t.room->pendingOfferDecoID == 5; }, 20000));
  EXPECT_EQ(t.room->pendingOfferDecoFromNick, "Ann");
  Sent(t);
  Expect(t, "~acceptdeco", {}, {{Strings::decoOfferStillLoading(), kBlue}});
  EXPECT_EQ(t.room->pendingOfferDecoID, 5) << "a loading offer stays pending";

  // Held in memory without its file's bytes: saved as PNG made from its picture.
  DecorationManager::CacheInMemory(5, "crc5", "Five", "Bob", decotest::Png(20, 10));
  auto held = DecorationManager::GetByID(5);
  ASSERT_TRUE(held);
  held->rawBytes.clear();
  held->format = "webp";
  // A folder that cannot be written to: no success, nothing worn, the offer kept.
  const std::filesystem::path folder = DecorationManager::Folder().NativePath();
  std::filesystem::rename(folder, folder.string() + ".kept");
  std::ofstream(folder) << "not a folder";
  Expect(t, "~acceptdeco", {}, {{"Could not save decoration.", kRed}});
  EXPECT_EQ(Pref::currentDecorationID, 0);
  EXPECT_EQ(t.room->pendingOfferDecoID, 5);
  std::filesystem::remove(folder);
  std::filesystem::rename(folder.string() + ".kept", folder);

  const auto sent = Expect(t, "~acceptdeco", {"blow"}, {{"Decoration from Ann saved.", kGreen}});
  EXPECT_EQ(Read(sent.at(0), false).tag, "deco");
  EXPECT_EQ(Pref::currentDecorationID, 5);
  EXPECT_EQ(t.room->pendingOfferDecoID, 0);
  EXPECT_TRUE(t.room->pendingOfferDecoFromNick.empty());
  const std::filesystem::path png = DecorationManager::Folder().Child("5.png").NativePath();
  ASSERT_TRUE(std::filesystem::is_regular_file(png));
  std::ifstream in(png, std::ios::binary);
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(DecorationManager::GetByID(5)->Uploader, "Ann");

  // An offer older than its minute is gone.
  const double now = DecorationManager::NowSeconds();
  DecorationManager::Now = [now] { return now + 61; };
  t.room->pendingOfferDecoID = 5;
  t.room->pendingOfferDecoFromNick = "Ann";
  t.room->pendingOfferDecoExpiresAt = now + 60;
  Expect(t, "~acceptdeco", {}, {{Strings::decoOfferNonePending(), kBlue}});
  EXPECT_EQ(t.room->pendingOfferDecoID, 0);
  EXPECT_EQ(t.room->pendingOfferDecoExpiresAt, 0);
}

// An offered decoration whose name runs to 10 KiB is saved with its name cut: the next
// start still reads its checksum, name and uploader, and knows it as no local one.
TEST_F(DecorationCommandsTest, AnAcceptedOfferWithAVeryLongNameComesBackAfterARestart) {
  Tab& t = WithAnn(false);
  DecorationManager::EnsureInit();
  t.server->Send(Message(T("blow"), "offe6" + std::string(1, '\0'), 40, false));
  ASSERT_TRUE(RunLoopUntil([&] { return t.room->pendingOfferDecoID == 6; }, 20000));
  const std::string name(10240, 'n');
  DecorationManager::CacheInMemory(6, "crc6", name, "", decotest::Png(20, 10));
  Expect(t, "~acceptdeco", {"blow"}, {{"Decoration from Ann saved.", kGreen}});
  DecorationManager::ResetForTests();
  DecorationManager::Init();
  const auto back = DecorationManager::GetByID(6);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->CRC, "crc6");
  EXPECT_EQ(back->Name, name.substr(0, 1024));
  EXPECT_EQ(back->Uploader, "Ann");
  EXPECT_FALSE(back->isLocal);
}

TEST_F(DecorationCommandsTest, DecoWindowOpensThePicker) {
  InstallDecorations();
  Tab& t = LogOn(false);
  Expect(t, "~decowindow", {}, {});
  auto w = DecorationWindow::IfOpen();
  ASSERT_TRUE(w);
  EXPECT_TRUE(RunLoopUntil([&] { return w->Visible(); }, 20000));
  EXPECT_TRUE(DecorationManager::mInitialized);

  // The first cell's menu as a right click shows it: its first entry copies the id, and the
  // shown room's log says so.
  DecorationManager::SaveLocal(7, "crc7", "Seven", "me", decotest::Png(16, 16), "png");
  w->refreshList();
  auto menu = fw::MenuItem::Create("m");
  ASSERT_TRUE(w->Canvas1_ConstructContextualMenu(*menu, 20, 20));
  ASSERT_EQ(menu->ItemAt(0)->Caption(), "decoID: 7");
  ClearLines();
  {
    kc_test::DisplayLock clipboard("clipboard");
    EXPECT_TRUE(w->Canvas1_ContextualMenuAction(*menu->ItemAt(0)));
    EXPECT_EQ(fw::Clipboard::Text(), "7");
  }
  EXPECT_EQ(Lines(), (Logged {{"\xF0\x9F\x93\x8B  The deco ID 7 was copied to your clipboard.", 0x2E7D32}}));
}

// The shown room's own name tag previews in every cell, scaled to the cell's box: a tag far
// taller than wide makes a box taller than the cell, and it is drawn whole over the margins.
TEST_F(DecorationCommandsTest, ATallOwnTagSpillsOverItsCellInThePicker) {
  InstallDecorations();
  Tab& t = LogOn(false);
  auto main = MainIfOpen();
  ASSERT_TRUE(main && main->currentroom == t.room && t.room->currentUser);
  // 11 wide: the room redraws a tag of 10 or less as its own.
  auto tag = fw::Picture::New(11, 110, 32);
  {
    auto g = tag->Graphics();
    g->SetForeColor(fw::Color::RGB(0xFF, 0, 0));
    g->FillRect(0, 0, 11, 110);
  }
  DecorationManager::SaveLocal(7, "crc7", "Seven", "me", decotest::Png(16, 16), "png");
  Expect(t, "~decowindow", {}, {});
  auto w = DecorationWindow::IfOpen();
  ASSERT_TRUE(w);
  ASSERT_TRUE(RunLoopUntil([&] { return w->Visible(); }, 20000));
  t.room->currentUser->tag = tag;
  w->refreshList();
  ASSERT_TRUE(w->chkShowNick()->Value());
  ASSERT_GT(w->mCellW, 0);
  XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), w->Title())).has_value(); }, 20000));
  ASSERT_EQ(t.room->currentUser->tag, tag);
  // Box 65 % of the cell wide, centred; ten times as tall, so it covers the top margin (y 0-7)
  // and the gap below the first row.
  auto canvas = w->Canvas1();
  const int midX = int(canvas->Left() + 8 + w->mCellW / 2);
  const int margin = int(canvas->Top() + 3), gap = int(canvas->Top() + 8 + w->mCellH + 4);
  auto red = [](uint32_t c) { return (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) < 0x20 && (c & 0xFF) < 0x20; };
  std::optional<XObserver::Image> img;
  const int inside = int(canvas->Top() + 8 + w->mCellH / 2);
  ASSERT_TRUE(RunLoopUntil([&] { return (img = x.Grab(*id)) && red(img->At(midX, inside)); }, 10000))
      << "no tag drawn in the cell";
  EXPECT_TRUE(RunLoopUntil([&] { return (img = x.Grab(*id)) && red(img->At(midX, margin)) && red(img->At(midX, gap)); }, 10000))
      << "the tag's box stops at the cell";
}

}  // namespace
}  // namespace kc_test
