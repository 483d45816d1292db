// The "~xt" family and the other diagnostic commands on a logged-on tab: the list, the
// switches, a fault armed twice, the truncated message, the delayed crash, and the WebP
// checks writing to a temporary desktop.
#include <sys/stat.h>
#include <webp/encode.h>

#include <filesystem>
#include <fstream>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "graphics/MyPicture.h"
#include "platform/files/SpecialFolder.h"
#include "props/PropInfo.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"
#include "tests/support/CrashRing.h"
#include "graphics/WebPCodec.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/tabs/CustomTab.h"
#include "ui/chatlog/LogWindow.h"
#include "ui/webviews/WebViewMac.h"
#include "core/Globals.h"
#include "platform/gui/TextField.h"
#include "services/reports/ReportBugDialog.h"
#include "windows/bag/BagTest.h"

namespace kc_test {
namespace {

// A lossless still WebP of one colour.
std::string StillWebP(int w, int h) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {0x20, 0x40, 0x80, 0xFF});
  uint8_t* out = nullptr;
  const size_t n = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
  std::string bytes(reinterpret_cast<const char*>(out), n);
  WebPFree(out);
  return bytes;
}

TEST_F(CommandLineTest, XtListsFortyLinesAndFlipsItsSwitches) {
  LogOn(false);
  for (const std::string line : {"~xt", "~XT   "}) {
    ClearLines();
    Say(line);
    ASSERT_EQ(Lines().size(), 40u) << line;
    EXPECT_EQ(Lines()[0].first, "~xt <subcmd> -- diagnostic crash simulators:");
    EXPECT_EQ(Lines()[1].first.substr(0, 14), "  oom         ");
    for (const auto& [text, colour] : Lines()) EXPECT_EQ(colour, 0x0000FFu) << text;
  }
  const uint32_t blue = 0x0000FF;
  struct Case {
    std::string line;
    Logged lines;
  } cases[] = {
      {"~xt glide", {{"~xt glide: OFF -- every move from the server jumps, as before.", blue}}},
      {"~xt glide", {{"~xt glide: ON -- other people's streamed moves glide between steps.", blue}}},
      {"~xt gifstream",
       {{"~xt gifstream: OFF -- GIFs loaded from now on decode all their frames up front, as before (re-enter the room).",
         blue}}},
      {"~xt gifstream",
       {{"~xt gifstream: ON -- big GIFs loaded from now on build each frame as it is shown (re-enter the room).", blue}}},
      {"~xt peek", {{"~xt peek: Mac only -- this platform has no pump loop.", blue}}},
      {"~xt updatetest  beta", {{"~xt: unknown subcommand. Run ~xt (no args) for the list.", 0xCC0000}}},
      {"~xt webmax5", {{"~xt: unknown subcommand. Run ~xt (no args) for the list.", 0xCC0000}}},
  };
  for (const auto& c : cases) {
    ClearLines();
    Say(c.line);
    EXPECT_EQ(Lines(), c.lines) << c.line;
  }
  EXPECT_TRUE(Globals::glideNetMoves);
  struct Cap {
    std::string line;
    int64_t stored, cap;
  } caps[] = {{"~xt webmax", 0, 16}, {"~xt webmax abc", 0, 16}, {"~xt webmax -3", 0, 16},
              {"~xt webmax 3.9", 3, 3}, {"~xt webmax 40", 40, 16}};
  for (const auto& c : caps) {
    ClearLines();
    Say(c.line);
    EXPECT_EQ(WebViewMac::TestMaxViews, c.stored) << c.line;
    ASSERT_EQ(Lines().size(), 1u) << c.line;
    EXPECT_EQ(Lines()[0].first.rfind("~xt webmax: at most " + std::to_string(c.cap) + " web pages", 0), 0u) << c.line;
  }
  WebViewMac::TestMaxViews = 0;
}

// Armed twice, a fault still fails one operation, once: the next decode fails and the one
// after it decodes.
TEST_F(CommandLineTest, AFaultArmedTwiceFailsOneOperationOnce) {
  LogOn(false);
  Say("~xt propdecode");
  Say("~xt propdecode");
  EXPECT_EQ(Lines().size(), 4u);
  EXPECT_EQ(Lines()[0].second, 0xFF8000u);
  EXPECT_EQ(Lines()[1].second, 0x0000FFu);
  const std::string s = StillWebP(30, 20);
  const auto first = PropM::DecodePropData(int64_t(s.size()), 0x800, s, false);
  EXPECT_TRUE(!first || first == PropInfo::FailedProp()) << "the armed decode did not fail";
  auto second = PropM::DecodePropData(int64_t(s.size()), 0x800, s, false);
  ASSERT_TRUE(second);
  EXPECT_NE(second, PropInfo::FailedProp());
  EXPECT_EQ(second->Width, 30);
  EXPECT_FALSE(PropM::simulatePropDecodeNOEOnNext);
}

// A script signal cut to its header is dropped by the dispatcher; the connection goes on.
TEST_F(CommandLineTest, TruncatedSignalLeavesTheConnectionUp) {
  Tab& t = LogOn(false);
  Say("~xt packetoob");
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[1].first.substr(0, 26), "~xt packetoob: survived. O");
  EXPECT_TRUE(t.room->IsConnected());
  Say("~kccheck");
  EXPECT_EQ(Types(Sent(t)), (std::vector<std::string> {"blow"})) << "the connection no longer sends";
}

// "~xt hard" returns at once; a second later its failure reaches the application's handler,
// which shows the crash dialog.
TEST_F(CommandLineTest, HardCrashReachesTheApplicationsHandlerASecondLater) {
  LogOn(false);
  Pref::crashReportingEnabled = true;
  std::vector<std::string> alerts;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    alerts.push_back(d.Title);
    return &d.CancelButton;  // Don't send
  };
  Say("~xt hard");
  EXPECT_TRUE(alerts.empty()) << "the command ran the loop itself";
  EXPECT_EQ(Lines(), (Logged {{"~xt hard: forcing NullTargetException in 1 sec...", 0xCC0000}}));
  EXPECT_TRUE(RunLoopUntil([&] { return !alerts.empty(); }, 15000));
  fw::MessageDialog::TestHook = nullptr;
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "KeldarChat hit an unexpected error");
}

// "~xt dialog" opens the report window with its made-up crash and writes nothing to the
// room's log; "~xt bagtest" opens one more test window of the bag each time.
TEST_F(CommandLineTest, XtDialogAndBagTestOpenTheirWindows) {
  LogOn(false);
  // The window is modal: what it shows is read, and the window closed, from the loop it
  // runs.
  struct Seen {
    std::string summary, stack, exception;
    bool reproBorder = true;
    bool done = false;
  };
  auto seen = std::make_shared<Seen>();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [seen, weak = std::weak_ptr<std::function<void()>>(poll)] {
    auto d = ReportBugDialog::IfOpen();
    if (!d || !d->OnScreen()) {
      if (auto again = weak.lock()) fw::CallLater(20, *again);
      return;
    }
    seen->summary = d->txtSummary()->Text();
    seen->stack = d->mCrashStack;
    seen->exception = d->mCrashException;
    seen->reproBorder = d->txtRepro()->HasBorder();
    seen->done = true;
    d->Close();
  };
  fw::CallLater(20, *poll);
  Say("~xt dialog");
  const bool closed = RunLoopUntil([&] { return seen->done && !ReportBugDialog::IfOpen(); }, 15000);
  poll.reset();
  ASSERT_TRUE(closed);
  EXPECT_EQ(seen->summary, "~xt dialog (synthetic)");
  EXPECT_EQ(seen->stack, "TheRoom.chatComs:~xt dialog\n(simulated stack frame)");
  EXPECT_EQ(seen->exception, "Synthetic NullTargetException ERROR: 0  Test only");
  EXPECT_FALSE(seen->reproBorder) << "the steps area has the theme's frame only";
  EXPECT_TRUE(Lines().empty());

  for (int i = 0; i < 2; ++i) Say("~xt bagtest");
  const std::pair<std::string, uint32_t> opened {"~xt bagtest: opened the PropGrid test window (the bag, read only).",
                                                 0x0000FF};
  EXPECT_EQ(Lines(), (Logged {opened, opened}));
  std::vector<std::shared_ptr<fw::Window>> tests;
  for (int64_t i = 0; i < fw::App().WindowCount(); ++i)
    if (std::dynamic_pointer_cast<BagTest>(fw::App().WindowAt(i))) tests.push_back(fw::App().WindowAt(i));
  EXPECT_EQ(tests.size(), 2u);
  for (auto& t : tests) t->Close();
  EXPECT_TRUE(RunLoopUntil([] {
    for (int64_t i = 0; i < fw::App().WindowCount(); ++i)
      if (std::dynamic_pointer_cast<BagTest>(fw::App().WindowAt(i))) return false;
    return true;
  }, 15000));
}

class WebPCommandsTest : public CommandLineTest {
protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    dir = FreshFolder("webpdesk");
    std::filesystem::create_directories(dir / "Desktop");
    dirs = fw::SpecialFolder::ConfigHome().NativePath() + "/user-dirs.dirs";
    std::ofstream(dirs) << "XDG_DESKTOP_DIR=\"" << (dir / "Desktop").string() << "\"\n";
  }
  void TearDown() override {
    std::filesystem::remove(dirs);
    CommandLineTest::TearDown();
  }
  std::filesystem::path dir;
  std::string dirs;
};

TEST_F(WebPCommandsTest, WebPTestWritesThePNGOnTheDesktopAndReadsOnlyRegularFiles) {
  LogOn(false);
  const auto file = dir / "still.webp";
  std::ofstream(file, std::ios::binary) << StillWebP(30, 20);
  Say("~webptest  " + file.string() + " ");
  const auto out = dir / "Desktop" / "webptest_out.png";
  ASSERT_TRUE(std::filesystem::exists(out));
  EXPECT_FALSE(std::filesystem::exists(dir / "Desktop" / "webptest_out.png.tmp"));
  auto png = fw::Picture::FromData(fw::MemoryBlock::FromString(ReadFile(out)));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->Width(), 30);
  const Logged expected {{"[webp] bridge OK (Pictohost.dll loaded)", 0x008800},
                         {"[webp] decoding: " + file.string(), 0x333333},
                         {"[webp] decoded OK: 30x20 px", 0x008800},
                         {"[webp] saved as PNG: " + out.string(), 0x008800},
                         {"[webp] open that file to visually verify the decode", 0x333333},
                         {"[webp] advanced-prop decode OK: 30x20", 0x008800}};
  EXPECT_EQ(Lines(), expected);

  // A pipe would hold the loop on its open: it is not a file to test.
  const auto fifo = dir / "pipe.webp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo.string(), std::string("/dev/zero")}) {
    ClearLines();
    Say("~webptest " + path);
    ASSERT_EQ(Lines().size(), 3u) << path;
    EXPECT_EQ(Lines()[1], (std::pair<std::string, uint32_t> {"[webp] test file not found: " + path, 0xCC0000}));
  }
  ClearLines();
  Say("~webpmuxtest " + file.string());
  EXPECT_EQ(Lines(), (Logged {{"[mux] still.webp is not animated — need an animated WebP to test round-trip", 0xCC0000}}));
}

// The round trip of an animated WebP decodes it through the codec the rooms use: the crash
// log holds the decode's own lines, the loop's entry among them, and the chat log the result;
// a file the decoder will not read whole is logged with the reason.
TEST_F(WebPCommandsTest, WebPMuxTestDecodesTheAnimationAsTheRoomsDo) {
  LogOn(false);
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (uint32_t word : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
    auto p = MyPicture::New(6, 4);
    p->mNativePic = fw::Picture::New(6, 4, 32);
    std::fill_n(p->mNativePic->PixelsForWriting(), 24, word);
    frames.push_back(p);
  }
  const auto file = dir / "moving.webp";
  std::ofstream(file, std::ios::binary) << WebPCodec::EncodeAnimated(frames, {40, 50, 60}, 100, 0);
  ClearCrashRing();
  Say("~webpmuxtest " + file.string());
  ASSERT_GE(Lines().size(), 2u) << (Lines().empty() ? "" : Lines()[0].first);
  EXPECT_EQ(Lines()[1], (std::pair<std::string, uint32_t> {"[mux] decoded 3 frames, 6x4, loops=0", 0x008800}));
  const std::string ring = Globals::DumpCrashLog();
  size_t at = 0;
  for (const char* line : {"[WEB] [webp] DecodeAnimated: 6x4 frames=3 loops=0\n",
                           "[WEB] [webp] DecodeAnimated: entering frame loop, HasMore=1\n",
                           "[WEB] [webp] DecodeAnimated: extracted 3 frames\n"}) {
    const size_t found = ring.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << ring;
    if (found != std::string::npos) at = found;
  }

  // Past the decoders' cap the file is refused before it is read, and the crash log says so.
  std::filesystem::resize_file(file, uintmax_t(WebPCodec::kMaxFileBytes + 1));
  ClearLines();
  ClearCrashRing();
  Say("~webpmuxtest " + file.string());
  ASSERT_GE(Lines().size(), 2u);
  EXPECT_EQ(Lines()[1], (std::pair<std::string, uint32_t> {"[mux] DecodeAnimatedFile returned 0 frames", 0xCC0000}));
  const std::string refused = "[WEB] [webp] DecodeAnimatedFile: exception the file \"" + file.string() +
                              "\" is larger than " + std::to_string(WebPCodec::kMaxFileBytes) + " bytes";
  EXPECT_NE(Globals::DumpCrashLog().find(refused), std::string::npos) << Globals::DumpCrashLog();
}

// An animated prop of the cache: a picture and two frames.
std::shared_ptr<PropInfo> AnimatedProp(int64_t id) {
  auto p = std::make_shared<PropInfo>();
  p->ID = id;
  p->CRC = uint32_t(id * 7);
  p->PROP = fw::Picture::New(20, 20, 32);
  p->webpFrames = {std::make_shared<MyPicture>(), std::make_shared<MyPicture>()};
  return p;
}

// The repaint burst runs from the loop's timers: the command returns at once, the room gets
// 150 loose props cycling through the cache's animated ones, and the last line comes after
// the 200th paint. A tab closed during the burst is painted no more.
TEST_F(CommandLineTest, PropTestPaintsFromTimersAndStopsWithItsTab) {
  Tab& t = LogOn(false);
  PropM::prop.insert(PropM::prop.begin(), {AnimatedProp(301), AnimatedProp(302)});
  Say("~xt proptest");
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].first, "~xt proptest: dropped 150 animated loose props; spamming 200 repaints...");
  ASSERT_EQ(t.room->loosepropsid.size(), 151u);
  EXPECT_EQ(t.room->loosepropsid[1], 301);
  EXPECT_EQ(t.room->loosepropsid[2], 302);
  EXPECT_EQ(t.room->loosepropsid[3], 301);
  EXPECT_EQ(t.room->loosepropsx[1], 37);
  EXPECT_EQ(t.room->loosepropsy[2], 106);
  const std::pair<std::string, uint32_t> survived {
      "~xt proptest: SURVIVED 200 repaints x 150 props. Re-enter the room to clear them.", 0x008800};
  EXPECT_TRUE(RunLoopUntil([&] { return Lines().size() == 2 && Lines()[1] == survived; }, 20000));

  // Again, and the tab closes under the burst.
  ClearLines();
  Say("~xt proptest");
  EXPECT_EQ(t.room->loosepropsid.size(), 301u);
  w->ROOMremove(int64_t(std::find(w->roomarray.begin(), w->roomarray.end(), t.room) - w->roomarray.begin()));
  EXPECT_TRUE(t.room->mDestroyed);
  RunLoopUntil([] { return false; }, 1500);  // longer than the whole burst takes
  EXPECT_EQ(Lines().size(), 1u) << "a closed tab went on painting";
  t.room.reset();
  PropM::ResetPropCache();
}

// "~xt oom" arms the shown room's next paint, which drops its double buffer and goes on.
TEST_F(CommandLineTest, OOMArmsTheNextPaintOfTheShownRoom) {
  Tab& t = LogOn(false);
  Say("~xt oom");
  EXPECT_EQ(Lines(), (Logged {{"~xt oom: next bg.Paint will raise OutOfMemoryException. Open Debug Console (~cvdb on "
                               "<code>) to see catch log.",
                               0xFF8000}}));
  EXPECT_TRUE(RunLoopUntil([&] { return !t.room->simulateOOMOnNextPaint; }, 15000)) << "no paint took the fault";
  ClearLines();
  // The shown room's paint is delivered within the command; the toolkit queues the paint
  // asked for inside it, so no nesting takes place and the verdict says so.
  Say("~xt paintnest");
  EXPECT_EQ(Lines(), (Logged {{"~xt paintnest: forcing one nested bg.Paint...", 0x0000FF},
                              {"~xt paintnest: NONEST -- the outer paint ran, but the platform refused to deliver a "
                               "nested paint to the same window, so the guard was never exercised. Nothing proven "
                               "either way.",
                               0xFF8000}}));
  EXPECT_FALSE(t.room->simulateNestedPaintOnce) << "the request stayed armed";
}


// The long font name does not raise here: the check says so and the view keeps its font.
TEST_F(CommandLineTest, FontCheckReportsAndKeepsTheViewsFont) {
  Tab& t = LogOn(false);
  auto view = LogWindow::Instance()->ViewOf(*t.room, true);
  view->SetTextFont("Sans", 11);
  Say("~xt font");
  EXPECT_EQ(Lines(), (Logged {{"~xt font (len 48): unguarded raised=False, guarded raised=False", 0x0000FF},
                              {"~xt font: this runtime did not raise on a long font (cannot crash here).", 0xFF8000}}));
  EXPECT_EQ(view->TextFont(), "Sans");
  EXPECT_EQ(view->TextSize(), 11);
}


// The other subcommands answer in their own words and colours.
TEST_F(CommandLineTest, XtChecksAnswerWithTheirLines) {
  LogOn(false);
  ShowAndSettle(*LogWindow::Instance());
  struct Case {
    std::string line, first;  // the start of the first line logged
    uint32_t colour;
    size_t count;
  } cases[] = {
      {"~xt title", "~xt title: updatetitle wrote [", 0x0000FF, 1},
      {"~xt logskin", "~xt logskin: Windows only", 0x0000FF, 1},
      {"~xt propopen", "~xt propopen: calling PropM.updatepropwindow with PropWindow currently CLOSED.", 0xFF8000, 2},
      {"~xt propdepth", "~xt propdepth: forcing 10 nested web-prop entries (cap is 6)...", 0x0000FF, 2},
      {"~xt oomroom", "~xt oomroom ARMED, but this room is NOT on the GDI+ path now", 0xFF8000, 1},
      {"~xt loghide", "~xt loghide: hid the log and ran a switch", 0xFF8000, 1},
      {"~xt quitrebuild", "~xt quitrebuild: quit now (Cmd+Q).", 0x0000FF, 1},
      {"~xt fitlean", "~xt fitlean: OFF -- every resize redraws and rebuilds, as before.", 0x0000FF, 1},
      {"~xt compkeep", "~xt compkeep: OFF -- back to sending everything again on every switch.", 0x0000FF, 1},
      {"~xt gifpng", "~xt gifpng: ON -- GIF frames go through a PNG, as before.", 0x0000FF, 1},
      {"~xt tabpaint", "~xt tabpaint: the next tab strip paint will raise", 0xFF8000, 2},
  };
  for (const auto& c : cases) {
    ClearLines();
    Say(c.line);
    ASSERT_EQ(Lines().size(), c.count) << c.line;
    EXPECT_EQ(Lines()[0].first.rfind(c.first, 0), 0u) << Lines()[0].first;
    EXPECT_EQ(Lines()[0].second, c.colour) << c.line;
  }
  EXPECT_FALSE(w->FitLean);
  EXPECT_TRUE(CustomTab::simulateOOMOnNext);
  // The switches back as they were for the tests after this one.
  for (const std::string line : {"~xt fitlean", "~xt compkeep", "~xt gifpng"}) Say(line);
  EXPECT_TRUE(w->FitLean);
  CustomTab::simulateOOMOnNext = false;
}

}  // namespace
}  // namespace kc_test
