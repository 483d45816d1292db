// The main window's media transfer queue in the real window: an arrived background goes
// to every tab of its server, an arrival is reported to operators once its pictures are
// decided, a missing picture is tried under its other names and then over the chat
// connection, broken transfers are repeated three times, and runaway addresses are left
// alone.
#include "tests/mainwindow/MainWindowFixture.h"

#include <map>
#include <mutex>

#include "graphics/MyPicture.h"
#include "mainwindow/MainDownloads.h"
#include "net/HTTPFileManager.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Slider.h"
#include "room/media/MediaPreload.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/PictureInfo.h"
#include "tests/room/media/MediaTestKit.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/WindowLaidOut.h"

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
      ChatServerHere(*tab);
    }
  }
  // A tab's media reach this machine only where its chat server is too: the tabs are told
  // their server stands here, as a refused connect to it records, and nothing is sent.
  static void ChatServerHere(TheRoom& tab) {
    const auto rule = tab.ConnectAllowed;
    tab.ConnectAllowed = [](const std::string&, const std::string&) { return false; };
    tab.ConnectResolved("127.0.0.1");
    tab.TCPDNSSocket::Close();
    tab.ConnectAllowed = rule;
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

// The chat log lines each tab writes; seen hears every line as it is written.
struct TabLines : LineRecorder {
  std::vector<std::pair<const TheRoom*, std::string>> byTab;
  std::function<void(const std::string&)> seen;
  void AppendRealMessage(TheRoom& room, const std::string& text, fw::Color colour) override {
    LineRecorder::AppendRealMessage(room, text, colour);
    byTab.emplace_back(&room, text);
    if (seen) seen(text);
  }
  int64_t Count(const TheRoom& room, const std::string& text) const {
    return std::count(byTab.begin(), byTab.end(), std::pair<const TheRoom*, std::string>(&room, text));
  }
};

std::string PngBytes(int64_t width, int64_t height, bool broken) {
  auto png = fw::Picture::New(width, height, 32);
  uint32_t* px = png->PixelsForOverwrite();
  std::fill(px, px + width * height, 0xFF308050u);
  const std::string bytes = png->ToData(fw::Picture::FormatPNG).ToString();
  // The signature and the header, then bytes that are no chunk.
  return broken ? bytes.substr(0, 33) + std::string(100, '\xFF') : bytes;
}

class MainDownloadsArrivalTest : public MainDownloadsTest {
protected:
  void SetUp() override {
    MainDownloadsTest::SetUp();
    log = std::make_shared<TabLines>();
    recorder_ = log;
    ChatHooks::Install(log);
    Pref::logalldownloads = true;
    for (const auto& tab : {first, second}) tab->currentUserStatus = 1;  // operators both
  }
  // The tab waits for the picture as its background or as the picture of its spot 1.
  static void Wants(TheRoom& tab, const std::string& name, bool background) {
    tab.ROOMINFObgname = background ? name : "";
    tab.PICTURES.clear();
    tab.door.clear();
    if (!background) AddSpotPicture(tab, name);
  }
  // Both tabs wait for the picture as their background, from the server at base.
  void BothWant(const std::string& base, const std::string& name) {
    for (const auto& tab : {first, second}) {
      tab->serverhttp = base + "/m/";
      Wants(*tab, name, true);
    }
  }
  // Runs before and after the queue hands an arrived file on.
  void AroundArrival(std::function<void()> before, std::function<void()> after) {
    HTTPFileManager& q = Queue();
    q.OnReceivedFile = [before, after, real = q.OnReceivedFile](const fw::FolderItem& f, const std::string& url,
                                                                const std::string& type, const std::string& subtype) {
      before();
      real(f, url, type, subtype);
      after();
    };
  }
  static int64_t ShownWidth(const TheRoom& tab, bool background) {
    if (background) return tab.CurrentBG ? tab.CurrentBG->Width() : 0;
    return !tab.PICTURES.empty() && tab.PICTURES.front()->image ? tab.PICTURES.front()->image->Width() : 0;
  }
  std::shared_ptr<TabLines> log;
};

// Small pictures are decided at once; a large one goes off the loop in each tab of the
// server and is decided after the last of them, as background and as spot picture alike.
TEST_F(MainDownloadsArrivalTest, AnArrivalIsReportedToOperatorsOnceItsPictureIsDecided) {
  struct Case {
    const char* name;
    int64_t width, height;
    bool broken, background;
  } cases[] = {
      {"small.png", 30, 20, true, true},       {"wide.png", 2048, 1024, true, true},
      {"spot.png", 2048, 1024, true, false},   {"good.png", 2048, 1024, false, true},
      {"goodspot.png", 2048, 1024, false, false},
  };
  std::map<std::string, std::string> served;
  for (const auto& c : cases) served["/m/" + std::string(c.name)] = PngBytes(c.width, c.height, c.broken);
  HttpTestServer http([&](const HttpRequest& r) {
    const auto it = served.find(r.path);
    return it == served.end() ? HttpReply::Full(404, "no") : HttpReply::Full(200, it->second, {"Content-Type: image/png"});
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fw::FolderItem file((data_ / "Media" / "Srv" / "Pictures" / c.name).string());
    for (const auto& tab : {first, second}) {
      tab->serverhttp = http.BaseURL() + "/m/";
      Wants(*tab, c.name, c.background);
    }
    const std::string received = std::string("Received file ") + c.name;
    const std::string corrupt = std::string("Corrupt file ") + c.name + "\nType: image/png";
    const std::string expected = c.broken ? corrupt : received;
    auto settled = [&] { return !first->DecodingOffLoop(file, c.background) && !second->DecodingOffLoop(file, c.background); };
    bool settledWhenWritten = false;
    log->seen = [&](const std::string& text) {
      if (text == received || text == corrupt) settledWhenWritten = settled();
    };
    first->RequestPicture(c.name, c.background, "");
    const bool decided = RunLoopUntil([&] {
      return log->Count(*first, expected) > 0 && log->Count(*second, expected) > 0 && settled() &&
             file.Exists() == !c.broken;
    }, 20000);
    EXPECT_TRUE(decided) << "no " << expected;
    if (!decided) continue;
    EXPECT_TRUE(settledWhenWritten) << "written before the decodes were over";
    for (const auto& tab : {first, second}) {
      EXPECT_EQ(log->Count(*tab, expected), 1);
      EXPECT_EQ(log->Count(*tab, c.broken ? received : corrupt), 0);
      EXPECT_EQ(ShownWidth(*tab, c.background) == c.width, !c.broken);
    }
  }
}

// A tab closed while its decode runs still lets the arrival be decided, once, as the other
// tab's decode ends.
TEST_F(MainDownloadsArrivalTest, ATabClosedWhileItDecodesStillLetsTheArrivalBeDecided) {
  const std::string bytes = PngBytes(2048, 1024, true);
  HttpTestServer http([&](const HttpRequest&) { return HttpReply::Full(200, bytes, {"Content-Type: image/png"}); });
  BothWant(http.BaseURL(), "wide.png");
  const fw::FolderItem file((data_ / "Media" / "Srv" / "Pictures" / "wide.png").string());
  std::weak_ptr<TheRoom> closed = first;
  AroundArrival([] {}, [&] {
    ASSERT_TRUE(first->DecodingOffLoop(file, true));
    ASSERT_EQ(w->roomarray.front(), first);
    w->ROOMremove(0);
    first.reset();
  });
  second->RequestPicture("wide.png", true, "");
  const std::string corrupt = "Corrupt file wide.png\nType: image/png";
  ASSERT_TRUE(RunLoopUntil([&] {
    return !first && log->Count(*second, corrupt) > 0 && !second->DecodingOffLoop(file, true) && !file.Exists();
  }, 20000));
  EXPECT_TRUE(closed.expired()) << "the closed tab's room is gone with its decode";
  EXPECT_EQ(log->Count(*second, corrupt), 1);
}

// A decode beside the loop that runs out of memory is a picture that does not decode: the
// arrival is decided as corrupt in each tab, the file dropped, and each tab's share of the
// picture budget given back.
TEST_F(MainDownloadsArrivalTest, ADecodeThatRunsOutOfMemoryIsDecidedAsCorrupt) {
  const std::string bytes = PngBytes(2048, 1024, false);
  HttpTestServer http([&](const HttpRequest&) { return HttpReply::Full(200, bytes, {"Content-Type: image/png"}); });
  BothWant(http.BaseURL(), "big.png");
  const int64_t firstBefore = first->RoomPixelsInUse(false), secondBefore = second->RoomPixelsInUse(false);
  const fw::FolderItem file((data_ / "Media" / "Srv" / "Pictures" / "big.png").string());
  std::optional<FailingAllocations> failing;
  AroundArrival([&] { failing.emplace(bytes.size()); },  // the file cannot be read whole beside the loop
                [&] {
                  EXPECT_TRUE(first->DecodingOffLoop(file, true) && second->DecodingOffLoop(file, true));
                  EXPECT_EQ(first->RoomPixelsInUse(false), firstBefore + 2048 * 1024) << "the decode holds its share";
                });
  first->RequestPicture("big.png", true, "");
  const std::string corrupt = "Corrupt file big.png\nType: image/png";
  const bool decided = RunLoopUntil([&] {
    return log->Count(*first, corrupt) > 0 && log->Count(*second, corrupt) > 0 && !first->DecodingOffLoop(file, true) &&
           !second->DecodingOffLoop(file, true) && !file.Exists();
  }, 20000);
  failing.reset();
  ASSERT_TRUE(decided) << "the arrival was never decided";
  for (const auto& tab : {first, second}) {
    EXPECT_EQ(log->Count(*tab, corrupt), 1);
    EXPECT_NE(ShownWidth(*tab, true), 2048);
  }
  EXPECT_EQ(first->RoomPixelsInUse(false), firstBefore);
  EXPECT_EQ(second->RoomPixelsInUse(false), secondBefore);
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

// A server that drops each address's first request and answers its repeat some other way
// than with the picture: every address's count goes when its fetch ends. The room visit
// lets a picture be asked for under two of its names here.
TEST_F(MainDownloadsTest, ARepeatEndedAnyWayLeavesNoCountBehind) {
  for (const int status : {404, 500}) {
    const std::string name = "pic" + std::to_string(status);
    std::mutex seenLock;
    std::map<std::string, int> seen;
    HttpTestServer http([&](const HttpRequest& r) {
      std::lock_guard<std::mutex> hold(seenLock);
      if (++seen[r.path] == 1) {
        HttpReply dropped;
        dropped.close = true;
        return dropped;
      }
      return HttpReply::Full(status, "no");
    });
    first->serverhttp = http.BaseURL() + "/m/";
    first->RequestPicture(name + ".gif", false, "");
    const std::string lastEnd = "/m/" + name + ".png f.name=" + name + ".gif.tmp status=" + std::to_string(status);
    ASSERT_TRUE(RunLoopUntil([&] { return !RingLines(lastEnd).empty(); }, 20000)) << status;
    std::vector<std::string> paths;
    for (const auto& r : http.Requests()) paths.push_back(r.path);
    const std::string gif = "/m/" + name + ".gif", png = "/m/" + name + ".png";
    EXPECT_EQ(paths, (std::vector<std::string> {gif, gif, png, png})) << status;
    EXPECT_EQ(RingLines("[PICFLOOD] retry 1/3 url=" + http.BaseURL()).size(), 2u) << "each first request repeated";
    ASSERT_TRUE(w->mDownloadRetries) << status;
    EXPECT_TRUE(w->mDownloadRetries->empty()) << status << ": " << w->mDownloadRetries->begin()->first;
    first->DownloadsHault();
  }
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
  // The view laid out at the size asked: the window reads that size as soon as it is asked.
  ASSERT_TRUE(RunLoopUntil([&] {
    return !w->SizeAskUnanswered() && LaidOutAtItsSize(*w) && w->FitViewWidth() == 900 && w->FitViewHeight() == 600;
  }, 20000)) << "the window is " << w->Width() << "x" << w->Height() << " for " << width << "x" << height
             << ", at least " << w->MinimumWidth() << "x" << w->MinimumHeight();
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


// A background that arrives while a size asked of the window is unanswered, with the view
// laid out meanwhile at another size (the chat bar's height, an earlier ask's answer), is
// fitted again to the size asked once its answer is laid out.
TEST_F(MainDownloadsTest, ABackgroundArrivingBeforeTheWindowsAnswerIsFittedToTheSizeAsked) {
  if (auto snap = w->ViewSnapWindowtoRoomSize()) snap->SetChecked(false);
  Pref::roomFitScreen = true;
  const int64_t bars = w->BarHeight(), width = 900, height = 600 + bars;
  w->Resize(width, 520 + bars);
  ASSERT_TRUE(RunLoopUntil([&] { return !w->SizeAskUnanswered() && LaidOutAtItsSize(*w) && w->FitViewHeight() == 520; },
                           20000));
  w->Resize(width, height);
  LayOutContentAt(*w, int(width), int(528 + bars));
  ASSERT_TRUE(w->SizeAskUnanswered());
  ASSERT_EQ(w->FitViewHeight(), 528);
  ASSERT_EQ(w->currentroom, second);
  second->LoadBackgroundPic(MyPicture::New(1800, 1200), true, fw::FolderItem());
  EXPECT_FLOAT_EQ(second->zoom, 0.44f) << "fitted to the view it was laid out in";
  ASSERT_TRUE(RunLoopUntil([&] {
    return !w->SizeAskUnanswered() && LaidOutAtItsSize(*w) && w->FitViewHeight() == 600 && second->zoom == 0.5f;
  }, 20000)) << "zoom " << second->zoom << " in a view " << w->FitViewWidth() << "x" << w->FitViewHeight();
  EXPECT_FALSE(second->manualZoom);
  EXPECT_TRUE(RunLoopUntil([&] { return w->ChatEnvironment1()->bg->Width() == 900; }, 20000));
  EXPECT_FALSE(w->vBar()->Visible()) << "shrunk instead of scroll bars";
  EXPECT_FALSE(w->hBar()->Visible());
}
}  // namespace
}  // namespace kc_test
