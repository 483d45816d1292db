// The tab strip and the toolbar in the real main window: tabs follow the connections,
// a click switches, the close box closes, the badge shows after the badge timer's tick.
#include <filesystem>
#include <optional>
#include <fstream>
#include <chrono>
#include <thread>
#include <unistd.h>

#include "core/Strings.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/draw/RGBSurface.h"
#include "platform/loop/Loop.h"
#include "tests/mainwindow/MainWindowFixture.h"
#define KC_FAILING_ALLOCATIONS_CONTROL_ONLY  // the operators live in Main_downloads_test.cpp
#include "tests/support/FailingAllocations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "ui/tabs/LittleMiscButton.h"
#include "ui/Declares.h"
#include "ui/tabs/TabArt.h"

namespace kc_test {
namespace {
// A grey 24-bit picture file of the given size.
void writeBmp(const std::filesystem::path& path, uint32_t w, uint32_t h) {
  const uint32_t row = (w * 3 + 3) & ~3u, size = 54 + row * h;
  std::string b(size, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  b[26] = 1;
  b[28] = 24;
  put32(34, row * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w * 3; ++x) b[54 + y * row + x] = char(128);
  std::ofstream(path, std::ios::binary) << b;
}

struct TabStripWindowTest : MainWindowTest {
  fw::FolderItem savedResources;
  void SetUp() override {
    MainWindowTest::SetUp();
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::FolderItem(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Interface Graphics").string());
    TabArt::Forget();
  }
  void TearDown() override {
    Globals::App.ResourceFiles = savedResources;
    TabArt::Forget();
    CustomTab::ResetBadgeState();
    MainWindowTest::TearDown();
  }
  std::shared_ptr<fw::Picture> paintStrip() {
    auto strip = w->CustomTabPanelTabs1();
    auto pic = fw::Picture::New(strip->Width(), strip->Height(), 32);
    strip->Event_Paint(*pic->Graphics(), {});
    return pic;
  }
};

TEST_F(TabStripWindowTest, TwoConnectionsGiveTwoTabsThatSwitchCloseAndShowTheirBadge) {
  auto strip = w->CustomTabPanelTabs1();
  ASSERT_EQ(strip->tabCount(), 1);
  EXPECT_FALSE(strip->closeBox(0)) << "the last tab cannot be closed";
  auto second = AddTab();
  ASSERT_EQ(strip->tabCount(), 2);
  EXPECT_TRUE(strip->closeBox(0));
  EXPECT_TRUE(strip->closeBox(1));
  EXPECT_EQ(w->currentroom, second);
  paintStrip();

  // A click on the first tab shows its connection.
  const int64_t x0 = strip->tabs[0].x() + 20;
  strip->Event_MouseDown(x0, 8);
  strip->Event_MouseUp(x0, 8);
  EXPECT_EQ(w->currentroom, w->roomarray[0]);
  EXPECT_EQ(strip->value(), 0);

  // Chat arriving on the hidden tab: counted at once, shown at the badge tick.
  Pref::showTabUnread = true;
  w->ApplyTabBadgePref();
  w->ChangeTabStatus(*second, 2);
  w->ChangeTabStatus(*second, 2);
  EXPECT_EQ(strip->tabs[1].pendingCount, 2);
  EXPECT_EQ(strip->tabs[1].pendingShown, 0);
  ASSERT_TRUE(w->mTabBadgeTimer);
  w->mTabBadgeTimer->Action(*w->mTabBadgeTimer);
  EXPECT_EQ(strip->tabs[1].pendingShown, 2);
  const int64_t bx = strip->tabs[1].x() + 6;
  bool chatBlue = false;
  auto pic = paintStrip();
  for (int64_t x = bx; x < bx + 16; ++x)
    for (int64_t y = 2; y < 20; ++y) {
      const fw::Color p = pic->RGBSurface()->Pixel(x, y);
      chatBlue = chatBlue || (std::abs(p.red - 43) < 40 && std::abs(p.green - 145) < 40 && std::abs(p.blue - 200) < 40);
    }
  EXPECT_TRUE(chatBlue) << "the badge in place of the icon";

  // Its close box ends that connection; the one in front stays shown.
  const LittleMiscButton* box = strip->tabs[1].closeButton();
  ASSERT_TRUE(box);
  const int64_t cx = strip->tabs[1].x() + box->x + 8, cy = box->y + 8;
  strip->Event_MouseMove(cx, cy);
  strip->Event_MouseDown(cx, cy);
  strip->Event_MouseUp(cx, cy);
  EXPECT_EQ(strip->tabCount(), 1);
  ASSERT_EQ(w->roomarray.size(), 1u);
  EXPECT_NE(w->roomarray[0], second);
  EXPECT_FALSE(strip->closeBox(0));
}

TEST_F(TabStripWindowTest, TheWindowsToolbarOpensWithItsButtonsDrawn) {
  auto bar = w->MainToolbar1();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->ItemCount(), 17u) << "the default set, loaded when the toolbar opened";
  ASSERT_TRUE(bar->Buffer());
  EXPECT_EQ(bar->Buffer()->Width(), bar->Width());
  std::vector<std::string> actions;
  bar->OnAction = [&](MainToolbar&, const std::string& name) { actions.push_back(name); };
  bar->ButtonEnabled(Strings::goback(), true);  // off while the shown room has no way back
  bar->Event_MouseDown(10, 10);
  bar->Event_MouseUp(10, 10);
  EXPECT_EQ(actions, std::vector<std::string> {Strings::goback()});
}

// Two clicks on the strip's empty space, 100 ms apart, are a double click however late the
// loop gets to the second: here it stalls for most of a second between them, as a loaded
// machine does. The pair is told by the times the window system gave the presses.
TEST_F(TabStripWindowTest, ADoubleClickOnEmptySpaceSurvivesAStallOfTheLoopBetweenItsPresses) {
  XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  auto strip = w->CustomTabPanelTabs1();
  ASSERT_EQ(strip->tabCount(), 1);
  const std::string title = w->Title();
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), title)).has_value(); }, 10000));
  std::optional<XObserver::Image> shot;
  ASSERT_TRUE(RunLoopUntil([&] { return (shot = x.Grab(*id)).has_value(); }, 10000));
  // The window's content lies below its menu bar.
  const int cx = int(strip->Left() + strip->Width() * 2 / 3);
  const int cy = int(shot->height - w->Height() + strip->Top() + strip->Height() / 2);
  using Clock = std::chrono::steady_clock;
  bool added = false;
  for (int attempt = 0; attempt < 3 && !added; ++attempt) {
    Declares::ResetDoubleClick();
    const auto first = Clock::now();
    ASSERT_TRUE(x.Click(*id, cx, cy));
    fw::DoEvents(40);  // the first press is handled now
    std::this_thread::sleep_until(first + std::chrono::milliseconds(100));
    ASSERT_TRUE(x.Click(*id, cx, cy));
    // A pair the machine itself kept apart for 400 ms or more is no test of the stall.
    if (Clock::now() - first > std::chrono::milliseconds(400)) continue;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the loop stalls
    added = RunLoopUntil([&] { return strip->tabCount() == 2; }, 3000);
    ASSERT_TRUE(added) << "two single clicks: the second press was timed by when it was handled";
  }
  EXPECT_TRUE(added) << "the machine never gave two clicks within 400 ms";
}
TEST_F(TabStripWindowTest, AMissingPictureIsLookedForAgainUntilItExistsAndTheStripDrawsTheOneFound) {
  const auto folder = FreshFolder("tabpics");
  Globals::App.ResourceFiles = fw::FolderItem(folder.string());
  TabArt::Forget();
  EXPECT_FALSE(TabArt::closeBoxData());
  EXPECT_FALSE(TabArt::closeBoxData());
  writeBmp(folder / "closeBoxData.bmp", 9, 7);
  auto found = TabArt::closeBoxData();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Height(), 7);
  std::filesystem::remove(folder / "closeBoxData.bmp");
  EXPECT_EQ(TabArt::closeBoxData(), found) << "kept once found";
  // The strip's close boxes are made from that same picture.
  AddTab();
  auto strip = w->CustomTabPanelTabs1();
  ASSERT_EQ(strip->tabCount(), 2);
  ASSERT_TRUE(strip->tabs[1].closeButton());
  EXPECT_EQ(strip->tabs[1].closeButton()->width(), 9);
  EXPECT_EQ(strip->tabs[1].closeButton()->height(), 7);
}

// The drawing library running out of memory for a picture during the strip's paint is the
// failure the strip recovers from: the frame is skipped with one line, and the retry
// draws it once memory is back.
TEST_F(TabStripWindowTest, APictureTheStripsPaintCannotGetSkipsTheFrameAndIsDrawnAtTheRetry) {
  auto strip = w->CustomTabPanelTabs1();
  ASSERT_EQ(strip->tabCount(), 1);
  CustomTab::ResetBadgeState();
  auto target = fw::Picture::New(strip->Width(), strip->Height(), 32);
  auto g = target->Graphics();
  strip->Event_Paint(*g, {});  // the status icons are in
  w->ChangeTabStatus(*w->roomarray[0], 4);
  ASSERT_TRUE(strip->tabs[0].icon()) << "the offline icon";
  strip->tabs[0].pendingShown = 3;
  strip->Event_Paint(*g, {});  // and the badge's art
  strip->tabs[0].pendingShown = 4;  // a label not yet seen is measured on a picture of its own
  std::optional<FailingAllocations> failing;
  std::thread([&] { failing.emplace(2048); }).join();  // from here the loop's allocations fail
  bool escaped = false;
  try {
    strip->Event_Paint(*g, {});
  } catch (...) {
    escaped = true;
  }
  failing.reset();
  EXPECT_FALSE(escaped) << "the paint returns normally";
  const auto lines = RingLines("[TABPAINT] GDI+ refused a draw, frame skipped: at tabs strip=");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" | tab step=unread badge"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("(Out of memory for a picture of "), std::string::npos) << lines[0];
  EXPECT_EQ(strip->paintRetries(), 1);
  EXPECT_TRUE(RunLoopUntil([&] { return strip->paintRetries() == 0; }, 10000)) << "the retry paints the strip";
  EXPECT_EQ(strip->tabs[0].paintStage(), "close box");
}


// Memory running out while a status icon is read is the paint's failure too: the frame is
// skipped with one line, and the retry reads the icon. A file that cannot be read is no
// failure of the paint: its icon stays empty, as it was.
TEST_F(TabStripWindowTest, AnIconTheStripCannotGetMemoryForSkipsTheFrameAndIsReadAtTheRetry) {
  auto strip = w->CustomTabPanelTabs1();
  const auto folder = FreshFolder("tabicons");
  const fw::MemoryBlock png = fw::Picture::New(37, 29, 32)->ToData(fw::Picture::FormatPNG);
  std::ofstream(folder / "tab-chat.png", std::ios::binary) << png.ToString();
  std::ofstream(folder / "tab-page.png", std::ios::binary) << "no picture";
  Globals::App.ResourceFiles = fw::FolderItem(folder.string());
  strip->tab_chat.reset();
  strip->tab_page.reset();
  auto target = fw::Picture::New(strip->Width(), strip->Height(), 32);
  bool escaped = false;
  {
    FailingAllocations failing(FailingAllocations::Exactly {}, 37 * 29 * 4);  // the icon's pixels
    try {
      strip->Event_Paint(*target->Graphics(), {});
    } catch (...) {
      escaped = true;
    }
    EXPECT_TRUE(FailingAllocations::Failed());
  }
  EXPECT_FALSE(escaped) << "the paint returns normally";
  const auto lines = RingLines("[TABPAINT] GDI+ refused a draw, frame skipped: at ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("(Out of memory for a picture of 37 x 29)"), std::string::npos) << lines[0];
  EXPECT_FALSE(strip->tab_chat);
  EXPECT_EQ(strip->paintRetries(), 1);
  EXPECT_TRUE(RunLoopUntil([&] { return strip->tab_chat != nullptr; }, 10000)) << "the retry reads the icon";
  EXPECT_EQ(strip->tab_chat->Width(), 37);
  EXPECT_TRUE(RunLoopUntil([&] { return strip->paintRetries() == 0; }, 10000)) << "the retry painted the strip";
  EXPECT_FALSE(strip->tab_page) << "an unreadable file";
  EXPECT_EQ(RingLines("[TABPAINT]").size(), 1u) << "an unreadable file fails no paint";
}
}  // namespace
}  // namespace kc_test
