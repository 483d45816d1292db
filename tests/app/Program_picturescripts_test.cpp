// The real program in a room whose spot shows a served picture, the spot's script run by
// a visitor's chat line: half opacity draws the plain half blend of the picture and the
// background; the image and animation commands answer and store media files; a GIF the
// script downloads over the spot's own plays its new frames, and a WebP's leaves the new
// frames in the cache; an animated WebP with a colour profile plays; SHOWPAINT
// lists a received stroke in the chat log file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/Picture.h"
#include "tests/app/ProgramPixels.h"
#include "tests/graphics/GifFixture.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;
constexpr uint32_t kBackground = 0x2060A0, kBadge = 0xC03030;

std::string SolidPng(int w, int h, uint32_t rgb) {
  auto picture = fw::Picture::New(w, h, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  for (int i = 0; i < w * h; ++i) px[i] = 0xFF000000u | rgb;
  return picture->ToData(fw::Picture::FormatPNG).ToString();
}

std::string Garden(const std::string& background = "lawn.png",
                   const std::string& script = "ON INCHAT { 50 -1 2 SETPICOPACITY }",
                   const std::string& picture = "badge.png") {
  RoomDescription garden;
  garden.id = 4;
  garden.name = "Garden";
  garden.background = background;
  RoomDescription::Spot spot;
  spot.id = 2;
  spot.x = 200;
  spot.y = 150;
  spot.Points = {0, -30, -30, -30, 30, 30, 30, 30, -30};
  spot.stateInfos.push_back({1, 0, 0});
  spot.script = script;
  garden.spots.push_back(spot);
  garden.pictures.push_back({1, picture, -1});
  return kc_app_test::RoomMessage(garden);
}

// An animated WebP of 40 x 40 frames, 40 ms each, the colours taking turns.
std::string AnimatedWebP(int count, const std::vector<uint32_t>& colours) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (int i = 0; i < count; ++i) {
    auto f = MyPicture::New(40, 40);
    uint32_t* px = f->mNativePic->PixelsForWriting();
    std::fill(px, px + 40 * 40, 0xFF000000u | colours[size_t(i) % colours.size()]);
    frames.push_back(f);
  }
  return WebPCodec::EncodeAnimated(frames, std::vector<int64_t>(size_t(count), 40), 100, 0);
}

// The same WebP carrying a colour profile of the given length: an "ICCP" chunk after the
// header chunk, whose flag says so, as a photo editor writes it. The animation's own chunk
// then comes that much later in the file.
std::string WithColourProfile(std::string webp, size_t length) {
  if (webp.size() < 30 || webp.compare(12, 4, "VP8X") != 0) return {};
  std::string chunk = "ICCP";
  for (int shift : {0, 8, 16, 24}) chunk += char((length >> shift) & 255);
  chunk += std::string(length, '\x5a');
  webp.insert(30, chunk);
  webp[20] = char(uint8_t(webp[20]) | 0x20);
  const uint32_t riff = uint32_t(webp.size() - 8);
  for (int i = 0; i < 4; ++i) webp[size_t(4 + i)] = char((riff >> (8 * i)) & 255);
  return webp;
}

// The frame count a frame cache file holds: "KCC2", the length and time of the file it
// holds the frames of, the canvas, then the count (little-endian); -1 for no such file.
int64_t CachedFrameCount(const std::string& cache) {
  if (cache.size() < 28) return -1;
  return int64_t(uint8_t(cache[24]) | uint8_t(cache[25]) << 8 | uint8_t(cache[26]) << 16 | uint32_t(uint8_t(cache[27])) << 24);
}

// Each channel within the tolerance of the colour.
bool Near(uint32_t got, uint32_t want, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)) > tolerance) return false;
  return true;
}

// The frames of the animation the server has first (red, blue) and then (green, white).
bool OldFrame(uint32_t c) { return Near(c, 0xFF0000, 60) || Near(c, 0x0000FF, 60); }
bool NewFrame(uint32_t c) { return Near(c, 0x00FF00, 60) || Near(c, 0xFFFFFF, 60); }

// The program's window in the garden, its media served over HTTP.
class ProgramPictureScripts : public ::testing::Test {
protected:
  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
  }
  void TearDown() override {
    LetGo("");
    if (run) run->Kill();
  }
  // A media file held back (set before the program starts) is answered once let go; ""
  // lets every one go.
  void LetGo(const std::string& name) {
    {
      std::lock_guard<std::mutex> g(heldLock);
      if (name.empty()) held.clear();
      else held.erase(name);
    }
    heldMoved.notify_all();
  }
  // The program started in the garden, with the visitor and the user in it; box is where
  // the spot's picture is drawn (where the colour shown shows).
  void EnterGarden(const std::string& name, const std::string& garden, uint32_t shown = kBadge) {
    run = std::make_unique<ProgramRun>(name);
    const std::string port = kc_app_test::ReadyGarden(server, run->ConfigFolder());
    server.Send(kc_app_test::Welcome(kOwnId, Message(T("HTTP"), http.BaseURL() + "/media/" + '\0', 0, false) + garden +
                                                 Message(T("nprs"), Occupant(kVisitorId, 500, 330, "Visitor"), kVisitorId, false) +
                                                 Message(T("nprs"), Occupant(kOwnId, 450, 330, "Me"), kOwnId, false)));
    ASSERT_TRUE(run->Start({"keldar://garden.invalid:" + port + "/4"}));
    ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run->pid, "Testbed - Garden")).has_value(); }, 20000))
        << ReadText(run->SessionLog());
    ASSERT_TRUE(WaitFor([&] {
      auto image = x.Grab(*window);
      return image && (box = kc_app_test::FindColour(*image, shown)).has_value() && box->right - box->left >= 20;
    }, 20000)) << "the spot's picture is not drawn";
  }
  // The colour at the middle of the second spot's picture, the next one right of the badge's.
  uint32_t AnimationShows() {
    const auto image = x.Grab(*window);
    return image ? image->At((box->left + box->right) / 2 + 60, (box->top + box->bottom) / 2) : 0u;
  }
  void Say(const std::string& text) { server.Send(Message(T("talk"), text + '\0', kVisitorId, false)); }
  bool Heard(const std::string& text) {
    const std::string said = Message(T("talk"), text + '\0', kOwnId, false);
    return WaitFor([&] { return server.Received().find(said) != std::string::npos; }, 20000);
  }

  kc_test::XObserver x;
  // Served below /media/ by name; set before the program starts.
  std::map<std::string, std::string> media {{"lawn.png", SolidPng(640, 400, kBackground)},
                                            {"badge.png", SolidPng(40, 40, kBadge)}};
  std::set<std::string> held;
  // Set once the server has new files: each name that has a "new/" copy is answered with it.
  std::atomic<bool> replaced {false};
  std::mutex heldLock;
  std::condition_variable heldMoved;
  kc_test::HttpTestServer http {[this](const kc_test::HttpRequest& r) {
    std::string name = r.path.rfind("/media/", 0) == 0 ? r.path.substr(7) : std::string();
    if (replaced && media.count("new/" + name)) name = "new/" + name;
    {
      std::unique_lock<std::mutex> g(heldLock);
      heldMoved.wait_for(g, std::chrono::seconds(60), [&] { return held.count(name) == 0; });
    }
    const auto it = name.empty() ? media.end() : media.find(name);
    if (it == media.end()) return kc_test::HttpReply::Full(404, "missing");
    const bool gif = it->first.size() > 4 && it->first.compare(it->first.size() - 4, 4, ".gif") == 0;
    return kc_test::HttpReply::Full(200, it->second, {gif ? "Content-Type: image/gif" : "Content-Type: image/png"});
  }};
  kc_test::ScriptedServer server;
  std::unique_ptr<ProgramRun> run;
  std::optional<kc_test::XObserver::WindowId> window;
  std::optional<kc_app_test::Box> box;
};

TEST_F(ProgramPictureScripts, HalfOpacityFromASpotScriptDrawsTheHalfBlend) {
  ASSERT_NO_FATAL_FAILURE(EnterGarden("picturescripts", Garden()));
  const int cx = (box->left + box->right) / 2, cy = (box->top + box->bottom) / 2;
  Say("fade");
  const uint32_t blend = (((kBadge >> 16) + (kBackground >> 16)) / 2) << 16 |
                         ((((kBadge >> 8) & 255) + ((kBackground >> 8) & 255)) / 2) << 8 | ((kBadge & 255) + (kBackground & 255)) / 2;
  uint32_t seen = 0;
  EXPECT_TRUE(WaitFor([&] {
    auto image = x.Grab(*window);
    if (!image) return false;
    seen = image->At(cx, cy);
    return Near(seen, blend, 2);
  }, 20000)) << std::hex << "the spot's middle shows " << seen << ", not the half blend " << blend << "\n"
             << ReadText(run->SessionLog());
}

// A spot's script dims the room by a level: a black veil over the white background, whose
// opacity falls from 252 at level 1 to none at 100, and none at 0; a level past either end
// counts as that end. Each level follows one that shows otherwise, so its own veil is seen.
TEST_F(ProgramPictureScripts, DimRoomLaysABlackVeilOfTheLevelsOpacity) {
  media["white.png"] = SolidPng(640, 400, 0xFFFFFF);
  ASSERT_NO_FATAL_FAILURE(EnterGarden("dimroom", Garden("white.png", "ON INCHAT { CHATSTR ATOI DIMROOM }")));
  // The background at (30, 30) of the room, well away from the spot and the people: black
  // of opacity a over white shows 255 - a in each channel.
  const int px = box->left - 150, py = box->top - 100;
  const auto grey = [](int v) { return uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(v); };
  const struct {
    const char* level;
    int opacity;
  } cases[] = {{"1", 252}, {"50", 127}, {"100", 0}, {"50", 127}, {"250", 0}, {"2", 249},
               {"0", 0},   {"99", 2},   {"-7", 0}};
  for (const auto& c : cases) {
    Say(c.level);
    uint32_t seen = 0;
    EXPECT_TRUE(WaitFor([&] {
      auto image = x.Grab(*window);
      return image && (seen = image->At(px, py)) == grey(255 - c.opacity);
    }, 20000)) << "level " << c.level << ": the background shows " << std::hex << seen << "\n"
               << ReadText(run->SessionLog());
  }
}

// The spot's script reads its picture's middle pixel, the picture's and the animated
// background's frames, pauses the background and shows the frame after the one it paused
// on, and resizes bytes that are no picture; then it stores bytes over its own picture's
// file, and the room lets the old picture go.
TEST_F(ProgramPictureScripts, ImageAndAnimationCommandsFromASpotScript) {
  media["lawn.gif"] = giftest::Bytes(320, 200, {{2, 10}, {1, 10}, {0, 10}});  // blue, green, red
  const std::string script =
      R"z(ON INCHAT { )z"
      R"z({ 200 150 -1 2 GETPICPIXEL ITOA " " & -1 2 NBRPICFRAMES ITOA & " " & NBRBGFRAMES ITOA & " " & )z"
      R"z(PAUSEBGANIM GETBGFRAME 1 + 3 % SETBGFRAME BGANIMSTATE ITOA & " " & 5 20 "junk" IMAGERESIZE ITOA & " " & )z"
      R"z(GETBGFRAME ITOA & )z"
      R"z(SAY } CHATSTR "look" == IF )z"
      R"z({ "badge.png" "not a picture" IMAGETOMEDIA "notes/a.png" "plain bytes" IMAGESAVEAS "done" SAY } )z"
      R"z(CHATSTR "drop" == IF })z";
  ASSERT_NO_FATAL_FAILURE(EnterGarden("imagescripts", Garden("lawn.gif", script)));
  const int cx = (box->left + box->right) / 2, cy = (box->top + box->bottom) / 2;
  const auto shows = [&](int px, int py, uint32_t colour) {
    uint32_t seen = 0;
    const bool ok = WaitFor([&] {
      auto image = x.Grab(*window);
      return image && Near(seen = image->At(px, py), colour, 2);
    }, 20000);
    if (!ok) ADD_FAILURE() << std::hex << "(" << std::dec << px << ", " << py << ") shows " << std::hex << seen;
    return ok;
  };
  Say("look");
  const std::string answer = Message(T("talk"), "4290785328 1 3 1 0 ", kOwnId, false).substr(12);
  size_t at = std::string::npos;
  ASSERT_TRUE(WaitFor([&] { return (at = server.Received().find(answer)) != std::string::npos; }, 20000))
      << ReadText(run->SessionLog());
  const char frame = server.Received().at(at + answer.size());
  ASSERT_TRUE(frame >= '0' && frame <= '2') << frame;
  const uint32_t frameColours[] = {0x0000FF, 0x00FF00, 0xFF0000};
  const uint32_t colour = frameColours[frame - '0'];
  EXPECT_TRUE(shows(cx, box->top - 20, colour)) << "the background shows frame " << frame;

  Say("drop");
  ASSERT_TRUE(Heard("done")) << ReadText(run->SessionLog());
  const std::filesystem::path pictures = run->profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures";
  EXPECT_EQ(ReadText(pictures / "badge.png"), "not a picture");
  EXPECT_EQ(ReadText(pictures / "notes" / "a.png"), "plain bytes");
  EXPECT_TRUE(shows(cx, cy, colour)) << "the spot still shows its old picture";
}

// A spot's animated GIF replaced under its name by a file the spot's script downloads plays
// the new file's frames: the old file's player does not stay on to hold the spot.
TEST_F(ProgramPictureScripts, AGifReplacedByTheScriptsDownloadPlaysTheNewFrames) {
  media["badge.gif"] = giftest::Bytes(40, 40, {{0, 10}, {2, 10}});      // red, blue
  media["new/badge.gif"] = giftest::Bytes(40, 40, {{1, 10}, {3, 10}});  // green, white
  ASSERT_NO_FATAL_FAILURE(
      EnterGarden("gifreplaced", Garden("lawn.png", "ON INCHAT { \"new/badge.gif\" HTTPGET }", "badge.gif"), 0xFF0000));
  const int cx = (box->left + box->right) / 2, cy = (box->top + box->bottom) / 2;
  Say("fetch");
  const std::filesystem::path stored = run->profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures" / "badge.gif";
  ASSERT_TRUE(WaitFor([&] { return ReadText(stored) == media["new/badge.gif"]; }, 20000))
      << "the download was not stored under the spot's picture name\n" << ReadText(run->SessionLog());
  // Both new frames take their turn at the spot's middle, and no old one comes back.
  bool green = false, white = false;
  EXPECT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*window);
    if (!image) return false;
    const uint32_t at = image->At(cx, cy);
    green = green || at == 0x00FF00;
    white = white || at == 0xFFFFFF;
    return green && white;
  }, 20000)) << "the spot does not play the new frames (green " << green << ", white " << white << ")";
  int old = 0;
  for (int i = 0; i < 10; ++i)
    if (const auto image = x.Grab(*window); image && (image->At(cx, cy) == 0xFF0000 || image->At(cx, cy) == 0x0000FF)) ++old;
  EXPECT_EQ(old, 0) << "an old frame still shows";
}

// A spot's GIF paused and set to a frame its stepwise decode has not reached: the script
// reads the frame it set, and the spot shows that frame once it is decoded.
TEST_F(ProgramPictureScripts, APausedGifShowsTheFrameSetOnceItIsDecoded) {
  std::vector<giftest::Frame> frames(500, giftest::Frame {0, 10});  // red
  frames[495].colour = 2;                                            // blue
  media["count.gif"] = giftest::Bytes(80, 80, frames);
  const std::string script =
      R"z(ON INCHAT { -1 2 PAUSEPIC 495 -1 2 SETPICFRAME -1 2 GETPICFRAME ITOA " of " & -1 2 NBRPICFRAMES ITOA & SAY })z";
  ASSERT_NO_FATAL_FAILURE(EnterGarden("pausedgif", Garden("lawn.png", script, "count.gif"), 0xFF0000));
  const int cx = (box->left + box->right) / 2, cy = (box->top + box->bottom) / 2;
  Say("go");
  ASSERT_TRUE(Heard("495 of 500")) << ReadText(run->SessionLog());
  uint32_t seen = 0;
  EXPECT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*window);
    return image && (seen = image->At(cx, cy)) == 0x0000FF;
  }, 60000)) << std::hex << "the spot shows " << seen << ", not frame 495";
}

// An animated WebP that has a file of its name stored by the spot's script while its frames
// are still being decoded: the old decode gives the old picture up, so the frame cache of the
// new file holds the new frames. A second animation, decoded from after the store and longer,
// has its frames cached after the old decode's would have been.
TEST_F(ProgramPictureScripts, AWebPReplacedWhileItDecodesLeavesTheNewFramesInTheCache) {
  media["anim.webp"] = AnimatedWebP(170, {0xFF0000, 0x0000FF});
  media["new/anim.webp"] = AnimatedWebP(3, {0x00FF00, 0xFFFFFF});
  media["other.webp"] = AnimatedWebP(180, {0x000000, 0x404040});
  if (media["anim.webp"].empty()) GTEST_SKIP() << "no WebP encoder";
  const std::string room = kc_app_test::RoomWithSpotPictures(4, "Garden", "lawn.png", {"badge.png", "anim.webp", "other.webp"},
                                                             "ON INCHAT { \"new/anim.webp\" HTTPGET }");
  held = {"other.webp"};
  ASSERT_NO_FATAL_FAILURE(EnterGarden("webpreplaced", room));
  ASSERT_TRUE(WaitFor([&] { return OldFrame(AnimationShows()); }, 20000)) << "the animation does not show";
  Say("fetch");
  const std::filesystem::path stored = run->profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures" / "anim.webp";
  ASSERT_TRUE(WaitFor([&] { return ReadText(stored) == media["new/anim.webp"]; }, 20000))
      << "the download was not stored under the animation's name\n" << ReadText(run->SessionLog());
  LetGo("other.webp");
  const std::filesystem::path ring = run->SessionLog().parent_path() / "crashring.log";
  ASSERT_TRUE(WaitFor([&] { return ReadText(ring).find("[webp-cache-write] done 180 frames") != std::string::npos; }, 60000))
      << "the second animation's frames were not cached";
  EXPECT_TRUE(WaitFor([&] { return NewFrame(AnimationShows()); }, 20000)) << "the new file's frames do not show";

  EXPECT_EQ(CachedFrameCount(ReadText(stored.parent_path() / "anim.kcc")), 3) << "the new file's cache holds the old picture's frames";
}

// The room's pictures reloaded ("~reload") while an animated WebP's frames are still being
// decoded, the server having a new file under its name: the old decode runs on, but the
// frame cache of the new file keeps the new frames.
TEST_F(ProgramPictureScripts, AWebPReloadedWhileItDecodesLeavesTheNewFramesInTheCache) {
  media["anim.webp"] = AnimatedWebP(170, {0xFF0000, 0x0000FF});
  media["new/anim.webp"] = AnimatedWebP(3, {0x00FF00, 0xFFFFFF});
  if (media["anim.webp"].empty()) GTEST_SKIP() << "no WebP encoder";
  ASSERT_NO_FATAL_FAILURE(
      EnterGarden("webpreloaded", kc_app_test::RoomWithSpotPictures(4, "Garden", "lawn.png", {"badge.png", "anim.webp"}, "")));
  ASSERT_TRUE(WaitFor([&] { return OldFrame(AnimationShows()); }, 20000)) << "the animation does not show";
  const std::filesystem::path ring = run->SessionLog().parent_path() / "crashring.log";
  ASSERT_EQ(ReadText(ring).find("[webp-async-bg] done frames=170"), std::string::npos) << "decoded before the reload";
  replaced = true;
  ASSERT_TRUE(x.FocusSteadily(*window) && x.TypeText("~reload") && x.PressKey("Return")) << "the display has no XTest";
  EXPECT_TRUE(WaitFor([&] { return NewFrame(AnimationShows()); }, 20000)) << "the new file's frames do not show";
  // The old decode's end, and what came of its frames: written, or turned away.
  ASSERT_TRUE(WaitFor([&] {
    const std::string text = ReadText(ring);
    return text.find("[webp-cache-write] done 170 frames") != std::string::npos ||
           text.find("anim.webp changed since its frames were read") != std::string::npos;
  }, 60000)) << "the old decode did not end";
  const std::filesystem::path pictures = run->profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures";
  EXPECT_EQ(CachedFrameCount(ReadText(pictures / "anim.kcc")), 3) << "the new file's cache holds the old file's frames";
}

// An animated WebP spot picture with a colour profile ahead of its animation chunk plays
// like any other: its frames show, not the blank the picture stands in with until then.
TEST_F(ProgramPictureScripts, AnAnimatedWebPWithAColourProfilePlaysInItsSpot) {
  media["anim.webp"] = WithColourProfile(AnimatedWebP(4, {0xFF0000, 0x0000FF}), 600);
  if (media["anim.webp"].empty()) GTEST_SKIP() << "no WebP encoder";
  ASSERT_NO_FATAL_FAILURE(
      EnterGarden("webpprofile", kc_app_test::RoomWithSpotPictures(4, "Garden", "lawn.png", {"badge.png", "anim.webp"}, "")));
  uint32_t seen = 0;
  EXPECT_TRUE(WaitFor([&] { return OldFrame(seen = AnimationShows()); }, 20000))
      << std::hex << "the animation's spot shows " << seen << "\n" << ReadText(run->SessionLog());
}

// A spot's picture stands just off the room's left edge. Turned by the spot's script (on a
// media file's arrival, so that nothing else in the room is being painted), its corner
// reaches into the room and is drawn there; turned back, the corner goes again.
TEST_F(ProgramPictureScripts, ATurnedPictureIsDrawnAndClearedWhereItReachesIntoTheRoom) {
  media["big.png"] = SolidPng(200, 200, kBadge);
  media["turn.txt"] = "45";
  media["back.txt"] = "0";
  held = {"turn.txt", "back.txt"};
  RoomDescription garden;
  garden.id = 4;
  garden.name = "Garden";
  garden.background = "lawn.png";
  RoomDescription::Spot spot;
  spot.id = 2;
  spot.x = 200;
  spot.y = 150;
  spot.Points = {0, -30, -30, -30, 30, 30, 30, 30, -30};
  // Centred 110 pixels left of the room: its right edge 10 pixels short of the room, its
  // corner 31 pixels into it when turned by 45 degrees.
  spot.stateInfos.push_back({1, -310, 0});
  spot.script = "ON ENTER { \"turn.txt\" HTTPGET }\n"
                "ON HTTPRECEIVED { CONTENTS ATOI 0 ME SETPICANGLE { \"back.txt\" HTTPGET } CONTENTS \"45\" == IF }";
  garden.spots.push_back(spot);
  garden.pictures.push_back({1, "big.png", -1});
  run = std::make_unique<ProgramRun>("turnedpicture");
  const std::string port = kc_app_test::ReadyGarden(server, run->ConfigFolder());
  server.Send(kc_app_test::Welcome(kOwnId, Message(T("HTTP"), http.BaseURL() + "/media/" + '\0', 0, false) +
                                               kc_app_test::RoomMessage(garden) +
                                               Message(T("nprs"), Occupant(kOwnId, 450, 330, "Me"), kOwnId, false)));
  ASSERT_TRUE(run->Start({"keldar://garden.invalid:" + port + "/4"}));
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run->pid, "Testbed - Garden")).has_value(); }, 20000))
      << ReadText(run->SessionLog());
  const auto corner = [&] {
    auto image = x.Grab(*window);
    return image ? kc_app_test::FindColour(*image, kBadge) : std::nullopt;
  };
  // The lawn is drawn and the picture is in (asked for before the script's file is).
  ASSERT_TRUE(WaitFor([&] {
    auto image = x.Grab(*window);
    return image && kc_app_test::FindColour(*image, kBackground).has_value();
  }, 20000));
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& r : http.Requests())
      if (r.path == "/media/turn.txt") return true;
    return false;
  }, 20000)) << "the entry script asked for nothing";
  EXPECT_FALSE(corner()) << "the picture off the room shows";

  LetGo("turn.txt");
  std::optional<kc_app_test::Box> shown;
  EXPECT_TRUE(WaitFor([&] { return (shown = corner()).has_value(); }, 20000)) << "the turned corner is not drawn";
  if (shown) {
    EXPECT_LE(shown->right - shown->left, 40) << "more than the corner shows";
  }
  LetGo("back.txt");
  EXPECT_TRUE(WaitFor([&] { return !corner(); }, 20000)) << "the corner stays after the picture was turned back";
}

// A stroke the server sends is listed by SHOWPAINT as script lines in the chat log file.
TEST_F(ProgramPictureScripts, ShowPaintListsAReceivedStrokeInTheChatLogFile) {
  ASSERT_NO_FATAL_FAILURE(EnterGarden("showpaint", Garden("lawn.png", "ON INCHAT { SHOWPAINT \"listed\" SAY }")));
  const auto big16 = [](int v) { return std::string {char((v >> 8) & 255), char(v & 255)}; };
  // A red line of pen size 4 from (10, 20) to (110, 20): the first point, then one step.
  const std::string line = big16(4) + big16(1) + big16(0xFFFF) + big16(0) + big16(0) + big16(20) + big16(10) +
                           big16(0) + big16(100);
  server.Send(Message(T("draw"), std::string(4, '\0') + big16(0) + std::string(4, '\0') + line, 0, false));
  Say("list");
  ASSERT_TRUE(Heard("listed")) << ReadText(run->SessionLog());
  std::string logged;
  EXPECT_TRUE(WaitFor([&] {
    logged = kc_app_test::AllFilesBelow(run->profile / "home");
    return logged.find("8 18 108 18 LINE") != std::string::npos;
  }, 20000)) << "the chat log files hold:\n" << logged;
  for (const char* text : {"PENBACK", "4 PENSIZE", "255 0 0 PENCOLOR"}) EXPECT_NE(logged.find(text), std::string::npos) << text;
}

}  // namespace
