// The main window's media transfer queue in the real window: an arrived background goes
// to every tab of its server, a missing picture is tried under its other names and then
// over the chat connection, broken transfers are repeated three times, and runaway
// addresses are left alone.
#include "tests/mainwindow/MainWindowFixture.h"

#include "graphics/MyPicture.h"
#include "mainwindow/MainDownloads.h"
#include "net/HTTPFileManager.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Slider.h"
#include "room/media/MediaPreload.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/PictureInfo.h"
#include "tests/support/HttpTestServer.h"

namespace kc_test {
namespace {

class MainDownloadsTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InstallMainDownloads();
    first = w->currentroom;
    second = AddTab();
    for (const auto& tab : {first, second}) {
      tab->serverMedia = "Srv";
      tab->error = false;
    }
  }
  void TearDown() override {
    if (auto q = w->FileDownloader()) q->Shutdown();
    RoomMediaHooks::Current() = RoomMediaHooks();
    MediaPreload::Reset();
    MainWindowTest::TearDown();
  }
  HTTPFileManager& Queue() { return *RoomMediaHooks::Current().FileDownloader(); }
  std::shared_ptr<TheRoom> first, second;
};

TEST_F(MainDownloadsTest, AnArrivedBackgroundGoesToEveryTabOfItsServer) {
  auto png = fw::Picture::New(30, 20, 32);
  uint32_t* px = png->PixelsForOverwrite();
  for (int i = 0; i < 600; ++i) px[i] = 0xFF205080u;
  const std::string bytes = png->ToData(fw::Picture::FormatPNG).ToString();
  HttpTestServer http([&](const HttpRequest&) { return HttpReply::Full(200, bytes, {"Content-Type: image/png"}); });
  for (const auto& tab : {first, second}) {
    tab->serverhttp = http.BaseURL() + "/m/";
    tab->ROOMINFObgname = "bg.png";
  }
  first->RequestPicture("bg.png", true, "");
  ASSERT_TRUE(RunLoopUntil([&] { return first->CurrentBG && first->CurrentBG->Width() == 30; }, 10000));
  EXPECT_EQ(second->CurrentBG->Width(), 30);
  EXPECT_EQ(first->bgDownloadPercent, -1);
  EXPECT_EQ(ReadFile(data_ / "Media" / "Srv" / "Pictures" / "bg.png"), bytes);
  EXPECT_EQ(http.RequestCount(), 1u);
}

TEST_F(MainDownloadsTest, AMissingPictureIsTriedUnderItsOtherNamesThenOverTheChatConnection) {
  HttpTestServer http([](const HttpRequest&) { return HttpReply::Full(404, "no"); });
  first->serverhttp = http.BaseURL() + "/m/";
  first->currentUserStatus = 1;  // an operator sees the missing file
  first->RequestPicture("pic.gif", false, "");
  ASSERT_TRUE(RunLoopUntil([&] { return !first->keldarfile.empty(); }, 10000));
  std::vector<std::string> paths;
  for (const auto& r : http.Requests()) paths.push_back(r.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/m/pic.gif", "/m/pic.png", "/m/pic.jpg"}));
  EXPECT_EQ(first->keldarfile.front()->filename, "pic.gif");
  EXPECT_TRUE(second->keldarfile.empty()) << "only the first tab of the server asks";
  const auto misses = std::count_if(recorder_->lines.begin(), recorder_->lines.end(),
                                    [](const auto& l) { return l.text == "File pic.gif was not found."; });
  EXPECT_EQ(misses, 1);
  first->DownloadsHault();
}

TEST_F(MainDownloadsTest, BrokenTransfersAreRepeatedThreeTimesAndRunawayAddressesAreLeftAlone) {
  HTTPFileManager& q = Queue();
  const fw::FolderItem file((data_ / "x.png.tmp").string());
  const std::string url = "http://media.invalid/x.png";
  for (int n = 1; n <= 3; ++n) {
    w->FileDownloader_Error(q, file, url, "", 0, 103);
    q.Shutdown();  // the repeat is queued; the test does not let it run
    ASSERT_TRUE(w->mDownloadRetries);
    EXPECT_EQ(w->mDownloadRetries->at(url), n);
  }
  w->FileDownloader_Error(q, file, url, "", 0, 102);
  EXPECT_EQ(w->mDownloadRetries->count(url), 0u) << "the fourth failure ends the count";
  EXPECT_FALSE(RingLines("retries exhausted for " + url).empty());
  // The growth guard counts characters: 175 of them in 325 bytes are repeated as any other.
  std::string wide = "http://media.invalid/";
  for (int i = 0; i < 150; ++i) wide += "\u00e9";
  wide += ".png";
  w->FileDownloader_Error(q, file, wide, "", 0, 103);
  q.Shutdown();
  EXPECT_EQ(w->mDownloadRetries->count(wide), 1u) << "an address of 175 characters is repeated";
  EXPECT_TRUE(RingLines("suspicious URL growth").empty());
  w->mDownloadRetries->clear();
  const std::string longUrl = "http://media.invalid/" + std::string(280, 'a') + ".png";
  w->FileDownloader_Error(q, file, longUrl, "", 0, 103);
  w->FileDownloader_Error(q, file, "http://a.b.c.d.e.f.g.h.i.j/k.png", "", 0, 103);
  EXPECT_EQ(w->mDownloadRetries->size(), 0u);
  EXPECT_EQ(RingLines("suspicious URL growth").size(), 2u);
}

// A zoom the room asked for before its background came is applied when the picture
// arrives: by the window for the shown tab (its title shows the zoom), by the room itself
// for a tab in the background.
TEST_F(MainDownloadsTest, AZoomWaitingForTheBackgroundIsAppliedWhenThePictureArrives) {
  struct Case {
    bool shown;
    float zoom;
    const char* titlePart;
  } cases[] = {{true, 0.5f, "(50%)"}, {true, 2.0f, "(200%)"}, {false, 0.75f, nullptr}};
  for (const auto& c : cases) {
    auto& tab = c.shown ? second : first;  // the tab added last is the shown one
    ASSERT_EQ(w->currentroom == tab, c.shown);
    tab->zoom = 1.0f;
    tab->hasPendingZoom = true;
    tab->pendingZoom = c.zoom;
    tab->LoadBackgroundPic(MyPicture::New(40, 30), true, fw::FolderItem());
    EXPECT_FLOAT_EQ(tab->zoom, c.zoom) << c.zoom;
    EXPECT_FALSE(tab->hasPendingZoom);
    if (c.titlePart) { EXPECT_NE(w->Title().find(c.titlePart), std::string::npos) << w->Title(); }
  }
  EXPECT_EQ(w->Title().find("(75%)"), std::string::npos) << "a background tab's zoom is not the window's";
}

// A background that arrives larger than the view shrinks the shown room to fit, with fit to
// screen on, instead of giving it scroll bars; a tab in the background fits when shown.
TEST_F(MainDownloadsTest, AnArrivedBackgroundLargerThanTheViewIsFittedToIt) {
  if (auto snap = w->ViewSnapWindowtoRoomSize()) snap->SetChecked(false);
  Pref::roomFitScreen = true;
  const int64_t width = 900, height = 600 + w->BarHeight();
  w->Resize(width, height);
  ASSERT_TRUE(RunLoopUntil([&] { return w->Width() == width && w->Height() == height; }, 20000));
  auto png = fw::Picture::New(1800, 1200, 32);
  uint32_t* px = png->PixelsForOverwrite();
  for (int i = 0; i < 1800 * 1200; ++i) px[i] = 0xFF406080u;
  const std::string bytes = png->ToData(fw::Picture::FormatPNG).ToString();
  HttpTestServer http([&](const HttpRequest&) { return HttpReply::Full(200, bytes, {"Content-Type: image/png"}); });
  for (const auto& tab : {first, second}) {
    tab->serverhttp = http.BaseURL() + "/m/";
    tab->ROOMINFObgname = "big.png";
  }
  ASSERT_EQ(w->currentroom, second);
  second->RequestPicture("big.png", true, "");
  // Each tab decodes a picture this large off the loop and takes it when it is back.
  ASSERT_TRUE(RunLoopUntil([&] {
    return first->CurrentBG && first->CurrentBG->Width() == 1800 && second->CurrentBG && second->CurrentBG->Width() == 1800;
  }, 20000));
  auto fitted = [&](const std::shared_ptr<TheRoom>& tab) {
    EXPECT_FLOAT_EQ(tab->zoom, 0.5f);
    EXPECT_EQ(w->ChatEnvironment1()->bg->Width(), 900);
    EXPECT_FALSE(w->vBar()->Visible()) << "shrunk instead of scroll bars";
    EXPECT_FALSE(w->hBar()->Visible());
  };
  fitted(second);
  EXPECT_FLOAT_EQ(first->zoom, 1.0f) << "a hidden tab waits until it is shown";
  EXPECT_TRUE(first->needsRoomFit);
  w->ROOMChange(first);
  fitted(first);
}

}  // namespace
}  // namespace kc_test
