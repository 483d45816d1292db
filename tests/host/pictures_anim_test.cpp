// Spot picture and background animations as scripts drive them, in a real room whose
// GIF and WebP pictures are files made here and loaded by the room's own media code.
#include <algorithm>

#include "core/GlobalsHelpers.h"
#include "graphics/AnimatedPictures.h"
#include "graphics/GifAnimation.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPAnimation.h"
#include "graphics/WebPCodec.h"
#include "host/ScriptMediaHooks.h"
#include "host/audio/DesktopPresence.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomAnimationPlayers.h"
#include "room/media/RoomMediaInstall.h"
#include "room/media/RoomVideoPlayers.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "room/paint/PaintHooks.h"
#include "tests/graphics/GifFixture.h"
#include "tests/host/HostTestSupport.h"
#include "tests/room/media/MediaTestKit.h"
#include "tests/support/VideoFixture.h"

using namespace kc_test;

namespace {

std::string WebPFrames(int count) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  for (int i = 0; i < count; ++i) {
    auto f = MyPicture::New(4, 4);
    uint32_t* px = f->mNativePic->PixelsForWriting();
    std::fill(px, px + 16, 0xFF000000u | uint32_t(i * 60) << 8);
    frames.push_back(f);
    delays.push_back(100);
  }
  return WebPCodec::EncodeAnimated(frames, delays, 100, 0);
}

class PictureAnimation : public HostTest {
protected:
  MediaFolderScope media {"picture-anim"};
  bool shown = true;

  void SetUp() override {
    HostTest::SetUp();
    Pref::roomAnimDisabled = false;
    AnimatedPictures::Install();
    InstallRoomMedia();
    InstallDesktopPresence();  // the script side of the spot players, as the program installs it
    RoomModelHooks::Current().IsShownRoom = [this](const TheRoomModel&) { return shown; };
    room->serverMedia = "Srv";
  }
  // Runs the script, then waits for the room's flush: what the room said, and the frames
  // painted in between in frames.
  int64_t frames = 0;
  std::string framesAfterFlush(const std::string& script) {
    EXPECT_TRUE(RunLoopUntil([&] { return room->PAINTrects.size() <= 1; })) << "an earlier flush did not come";
    Globals::mPaintBenchActive = true;
    Globals::mPaintBenchPaintRoomCount = 0;
    const std::string said = runScript(script);
    EXPECT_TRUE(RunLoopUntil([&] { return room->PAINTrects.size() <= 1; })) << "no flush came";
    frames = Globals::mPaintBenchPaintRoomCount;
    Globals::mPaintBenchActive = false;
    return said;
  }
  void TearDown() override {
    Globals::mPaintBenchActive = false;
    room->StopAllRoomMedia();
    ScriptMediaHooks::Install(nullptr);
    AnimatedPictures::Uninstall();
    Pref::roomAnimDisabled = false;
    HostTest::TearDown();
  }
  fw::FolderItem write(const std::string& name, const std::string& bytes) {
    return fw::FolderItem(media.Write("Srv/Pictures/" + name, bytes).string());
  }
  void record(int64_t id, const std::string& name) {
    auto p = std::make_shared<PictureInfo>();
    p->id = id;
    p->name = p->fullname = name;
    room->PICTURES.push_back(p);
  }
  std::shared_ptr<DoorInfo> spot(int64_t id, std::initializer_list<int64_t> pictures, const std::string& script = "") {
    auto d = addSpot(id, script);
    for (int64_t p : pictures) d->AddStatePic(p, 0, 0, false);
    d->state = 0;
    return d;
  }
  std::shared_ptr<GifAnimation> spotGif() {
    return room->doorAnimations.empty() ? nullptr : RoomAnimationPlayers::GifOf(room->doorAnimations[0].get());
  }
};

// Spots 5 and 6 show a 4-frame GIF; spot 5's second state a still PNG not loaded yet;
// spot 7 an animated WebP, spot 8 a loaded still picture.
class SpotAnimation : public PictureAnimation {
protected:
  void SetUp() override {
    PictureAnimation::SetUp();
    record(1, "anim.gif");
    record(2, "still.png");
    record(3, "anim.webp");
    record(4, "dot.png");
    spot(5, {1, 2}, "ON FRAMECHANGE { \"five \" FRAME & SAY }");
    spot(6, {1, 4}, "ON FRAMECHANGE { \"six \" FRAME & SAY }");
    spot(8, {4});
    room->LoadDoorPic(write("anim.gif", giftest::Bytes(2, 2, {{0, 10}, {1, 10}, {2, 10}, {3, 10}})), false);
    write("still.png", "");
    auto dot = fw::Picture::New(3, 3, 32);
    room->LoadDoorPic(write("dot.png", dot->ToData(fw::Picture::FormatPNG).ToString()), false);
    webp = WebPFrames(3);
    if (!webp.empty()) {
      spot(7, {3});
      room->LoadDoorPic(write("anim.webp", webp), false);
    }
  }
  std::string webp;
};

TEST_F(SpotAnimation, FramesAreCountedReadAndSet) {
  ASSERT_TRUE(spotGif()) << "the GIF has a player";
  struct Case {
    const char* script;
    const char* said;
  };
  const Case cases[] = {
      // Counts: no spot, a picture not loaded, past the last state, a still picture, the GIF.
      {"-1 99 NBRPICFRAMES ITOA SAY 1 5 NBRPICFRAMES ITOA SAY 2 5 NBRPICFRAMES ITOA SAY -1 8 NBRPICFRAMES ITOA SAY "
       "-1 5 NBRPICFRAMES ITOA SAY",
       "talk 0|talk 0|talk 0|talk 1|talk 4"},
      {"-1 8 GETPICFRAME ITOA SAY -1 6 GETPICFRAME ITOA SAY", "talk 0|talk 0"},
      // A frame out of range changes nothing and raises nothing; in range both spots hear it.
      {"-1 -1 5 SETPICFRAME 4 -1 5 SETPICFRAME -1 6 GETPICFRAME ITOA SAY", "talk 0"},
      {"3 -1 6 SETPICFRAME -1 5 GETPICFRAME ITOA SAY", "talk five 3|talk six 3|talk 3"},
      {"1 0 5 SETPICFRAME", "talk five 1|talk six 1"},
      // State 1 shows a picture not loaded: no player to set.
      {"0 1 5 SETPICFRAME -1 6 GETPICFRAME ITOA SAY", "talk 1"},
      // Too few operands: what was there is consumed.
      {"1 SETPICFRAME", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(runScript(c.script), c.said) << c.script << "\n" << errorText();
  EXPECT_NE(errorText().find("Cannot pop from an empty stack."), std::string::npos);
  EXPECT_EQ(spotGif()->currentFrame, 1);
  {
    // A player the room let go still leaves the picture its own frames.
    const auto kept = room->doorAnimations;
    room->doorAnimations.clear();
    EXPECT_EQ(runScript("-1 5 NBRPICFRAMES ITOA SAY -1 8 NBRPICFRAMES ITOA SAY"), "talk 4|talk 1");
    room->doorAnimations = kept;
  }
  // Through a state no spot shows now: the frame moves, no spot hears it.
  room->door[0]->state = room->door[1]->state = 1;
  EXPECT_EQ(runScript("2 0 5 SETPICFRAME 0 6 GETPICFRAME ITOA SAY"), "talk 2");
  room->door[0]->state = room->door[1]->state = 0;
  if (webp.empty()) return;
  // The WebP player counts its frames and takes none of the GIF commands.
  ASSERT_EQ(room->doorWebPAnimations.size(), 1u);
  ASSERT_TRUE(RunLoopUntil([&] {
    auto p = RoomAnimationPlayers::WebPOf(room->doorWebPAnimations.at(0).get());
    return p && p->FrameCount() == 3;
  })) << "the WebP's frames are decoded";
  EXPECT_EQ(runScript("-1 7 NBRPICFRAMES ITOA SAY -1 7 GETPICFRAME ITOA SAY 2 -1 7 SETPICFRAME -1 7 PAUSEPIC"),
            "talk 3|talk 0");
  auto player = RoomAnimationPlayers::WebPOf(room->doorWebPAnimations.at(0).get());
  EXPECT_EQ(player->currentFrame, 0);
  EXPECT_TRUE(player->Enabled());
}

TEST_F(SpotAnimation, PauseAndResumeActOnThePictureForEverySpot) {
  auto gif = spotGif();
  ASSERT_TRUE(gif);
  ASSERT_TRUE(gif->Enabled());
  runScript("-1 6 PAUSEPIC -1 6 PAUSEPIC 2 -1 5 SETPICFRAME");
  EXPECT_FALSE(gif->Enabled()) << "paused from either spot";
  EXPECT_EQ(gif->currentFrame, 2);
  gif->ShowAgain();  // the spot shown again keeps the pause
  EXPECT_FALSE(gif->Enabled());
  kc().staleRun = true;
  runScript("-1 5 RESUMEPIC");
  kc().staleRun = false;
  EXPECT_FALSE(gif->Enabled()) << "a stale run finds no spot";
  Pref::roomAnimDisabled = true;
  runScript("-1 5 RESUMEPIC");
  EXPECT_FALSE(gif->Enabled()) << "room animations are off";
  Pref::roomAnimDisabled = false;
  runScript("-1 5 RESUMEPIC -1 5 RESUMEPIC");
  EXPECT_TRUE(gif->Enabled());
  EXPECT_EQ(runScript("-1 5 GETPICFRAME ITOA SAY"), "talk 2") << "it goes on from the frame set";
}

// A FRAMECHANGE handler that removes the other spot's picture state and the picture
// itself while the frame is being shown.
TEST_F(SpotAnimation, AHandlerMayRemoveThePictureWhileItsFrameIsShown) {
  room->door[0]->script = "ON FRAMECHANGE { 0 6 REMOVEPIC 0 5 REMOVEPIC \"gone\" SAY }";
  EXPECT_EQ(runScript("1 -1 5 SETPICFRAME -1 6 GETPICFRAME ITOA SAY"), "talk gone|talk 0") << errorText();
  EXPECT_TRUE(room->doorAnimations.empty()) << "the picture no state shows lost its player";
}

// A spot GIF's first tick, which starts its stepwise decode, and a frame a script sets then:
// neither decodes the file whole on the loop; the player holds what is decoded.
TEST_F(SpotAnimation, TicksBeforeTheDecodeDoNotDecodeTheWholeFile) {
  auto gif = spotGif();
  ASSERT_TRUE(gif && gif->currentPic);
  ASSERT_EQ(gif->currentPic->GetMaxDecodedFrame(), -1) << "nothing decoded yet";
  gif->Event_Action();
  EXPECT_EQ(runScript("3 -1 5 SETPICFRAME"), "talk five 3|talk six 3");
  EXPECT_TRUE(gif->currentPic->IsAsyncDecoding());
  EXPECT_LT(gif->currentPic->GetMaxDecodedFrame(), 3);
  ASSERT_TRUE(RunLoopUntil([&] { return gif->currentPic->GetMaxDecodedFrame() == 3; })) << "the decode goes on";
}

// The room's paint takes the spots' pictures for the players that play them: a player on
// a later frame is still seen, kept and played.
TEST_F(SpotAnimation, APlayerOnALaterFrameKeepsPlayingThroughTheRoomsPaint) {
  auto gif = spotGif();
  ASSERT_TRUE(RunLoopUntil([&] { return gif->currentPic->GetMaxDecodedFrame() == 3; })) << "the frames are decoded";
  gif->Event_Action();
  ASSERT_EQ(gif->currentFrame, 1);
  room->PAINTROOM();
  room->PruneRoomMedia();
  EXPECT_FALSE(gif->IsHiddenPaused());
  EXPECT_TRUE(gif->Enabled());
  EXPECT_EQ(spotGif(), gif);
  EXPECT_EQ(runScript("-1 6 GETPICFRAME ITOA SAY"), "talk 1");
}

// Backgrounds: a 3-frame GIF, or a 3-frame WebP.
class BackgroundAnimation : public PictureAnimation {
protected:
  void loadBackground(const std::string& name, const std::string& bytes) {
    const fw::FolderItem file = write(name, bytes);
    room->LoadBackgroundPic(room->LoadRoomPicture(file, true), false, file);
  }
};

TEST_F(BackgroundAnimation, NoBackgroundPlayerGivesTheDefaults) {
  EXPECT_EQ(runScript("PAUSEBGANIM RESUMEBGANIM STEPBGANIM 3 SETBGFRAME BGANIMSTATE ITOA SAY NBRBGFRAMES ITOA SAY "
                      "GETBGFRAME ITOA SAY"),
            "talk 0|talk 0|talk -1");
  runScript("{ } SETBGFRAME");
  EXPECT_NE(errorText().find("Expected IntegerToken element."), std::string::npos) << errorText();
}

TEST_F(BackgroundAnimation, GifAndWebPBackgroundsPauseStepAndShowFrames) {
  struct Kind {
    const char* name;
    std::string bytes;
  };
  const std::string webp = WebPFrames(3);
  const Kind kinds[] = {{"bg.gif", giftest::Bytes(4, 4, {{0, 10}, {1, 10}, {2, 10}})}, {"bg.webp", webp}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    if (k.bytes.empty()) continue;  // no WebP encoder here
    loadBackground(k.name, k.bytes);
    ASSERT_TRUE(room->backgroundAnimation || room->backgroundWebPAnimation);
    if (auto webpPlayer = RoomAnimationPlayers::WebPOf(room->backgroundWebPAnimation.get())) {
      ASSERT_TRUE(RunLoopUntil([&] { return webpPlayer->FrameCount() == 3; })) << "the WebP's frames are decoded";
    }
    if (auto gif = RoomAnimationPlayers::GifOf(room->backgroundAnimation.get())) {
      // The GIF's frames are decoded in steps from the first frame asked for: a frame not
      // reached yet is not decoded out of turn, the whole file on the loop.
      runScript("PAUSEBGANIM 2 SETBGFRAME STEPBGANIM");
      EXPECT_TRUE(gif->currentPic->IsAsyncDecoding());
      EXPECT_LT(gif->currentPic->GetMaxDecodedFrame(), 2);
      runScript("0 SETBGFRAME RESUMEBGANIM");
    }
    struct Case {
      const char* script;
      const char* said;
      bool repaints;
    };
    const Case cases[] = {
        {"BGANIMSTATE ITOA SAY NBRBGFRAMES ITOA SAY GETBGFRAME ITOA SAY", "talk 2|talk 3|talk 0", false},
        {"PAUSEBGANIM BGANIMSTATE ITOA SAY", "talk 1", false},
        {"2 SETBGFRAME GETBGFRAME ITOA SAY STEPBGANIM GETBGFRAME ITOA SAY BGANIMSTATE ITOA SAY", "talk 2|talk 0|talk 1",
         true},
        {"-1 SETBGFRAME 3 SETBGFRAME GETBGFRAME ITOA SAY", "talk 0", false},
        {"RESUMEBGANIM BGANIMSTATE ITOA SAY", "talk 2", false},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(framesAfterFlush(c.script), c.said) << c.script << "\n" << errorText();
      EXPECT_EQ(frames > 0, c.repaints) << c.script;
    }
    // With room animations off, resuming and stepping change nothing.
    Pref::roomAnimDisabled = true;
    EXPECT_EQ(runScript("PAUSEBGANIM RESUMEBGANIM STEPBGANIM 1 SETBGFRAME GETBGFRAME ITOA SAY BGANIMSTATE ITOA SAY"),
              "talk 1|talk 1");
    Pref::roomAnimDisabled = false;
    // A background tab changes its players and asks the main window for no repaint.
    shown = false;
    EXPECT_EQ(framesAfterFlush("STEPBGANIM 0 SETBGFRAME STEPBGANIM GETBGFRAME ITOA SAY"), "talk 1");
    EXPECT_EQ(frames, 0);
    shown = true;
    room->StopAllRoomMedia();
    room->backgroundAnimation.reset();
    room->backgroundWebPAnimation.reset();
  }
}

// A frame set on a paused GIF just before its stepwise decode ends stays shown after it.
TEST_F(BackgroundAnimation, AFrameSetWhileTheGifStillDecodesStaysShown) {
  loadBackground("bg.gif", giftest::Bytes(4, 4, {{0, 10}, {1, 10}, {2, 10}}));
  auto gif = RoomAnimationPlayers::GifOf(room->backgroundAnimation.get());
  ASSERT_TRUE(gif && gif->currentPic);
  auto pic = gif->currentPic;
  ASSERT_TRUE(RunLoopUntil([&] { return pic->GetMaxDecodedFrame() == 2; })) << "the frames are decoded";
  runScript("PAUSEBGANIM 2 SETBGFRAME");
  ASSERT_TRUE(RunLoopUntil([&] { return !pic->IsAsyncDecoding(); }));
  auto shown = PaintHooks::Get().BackgroundAnimationFrame(*room);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Pixels()[0], giftest::kColours[2]);
}

// A video of 25 frames at 25 a second as the first background player present: paused
// and resumed, its frame count read from the video.
TEST_F(BackgroundAnimation, AVideoBackgroundPausesAndResumes) {
  RoomVideoPlayers::Install();
  const auto path = media.Path("Srv/Pictures/bg.mp4");
  std::filesystem::create_directories(path.parent_path());
  if (!MakeTestVideo(path, VideoKind::MP4, 64, 48, 25, 25)) GTEST_SKIP() << "no video encoder here";
  room->LoadBackgroundPic(nullptr, true, fw::FolderItem(path.string()));
  ASSERT_TRUE(room->videoBGPlayer && room->videoBGPlayer->IsValid()) << "the video does not play";
  const std::string count = runScript("NBRBGFRAMES ITOA SAY");
  EXPECT_TRUE(count == "talk 25" || count == "talk 26") << count << " (the container's duration rounds up)";
  EXPECT_EQ(runScript("BGANIMSTATE ITOA SAY PAUSEBGANIM BGANIMSTATE ITOA SAY STEPBGANIM BGANIMSTATE ITOA SAY"),
            "talk 2|talk 1|talk 1");
  EXPECT_EQ(runScript("RESUMEBGANIM BGANIMSTATE ITOA SAY \"\" GETBGFRAME 0 < & SAY"), "talk 2|talk 0");
}

}  // namespace
