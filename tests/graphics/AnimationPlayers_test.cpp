// The GIF and WebP players against a recorded room.
#include <gtest/gtest.h>

#include <functional>

#include "core/Pref.h"
#include "graphics/AnimatedPictures.h"
#include "graphics/AnimationRoom.h"
#include "graphics/GifAnimation.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPAnimation.h"
#include "graphics/WebPCodec.h"
#include "platform/loop/Loop.h"
#include "tests/graphics/GifFixture.h"
#include "tests/graphics/PictureTestSupport.h"
#include "tests/support/TestEnv.h"

// The room's spot as far as this test program knows it.
class DoorInfo {
public:
  int id = 0;
  // Compared by address: two pictures with equal pixels still count as different ones.
  std::shared_ptr<MyPicture> shows;
};

namespace {

// A room without a window: it answers the players from door and the two flags, and counts or
// records what they ask of it, so the tests can check the calls themselves.
struct RecordedRoom : AnimationRoom {
  std::vector<std::shared_ptr<DoorInfo>> door;
  std::vector<std::string> events;  // "spot:EVENT:frame"
  int shown = 0, repaints = 0, flushes = 0;
  bool onShow = true, editPaused = false;
  // Runs inside RaiseSpotEvent, after the event is recorded, so a test can act in the middle of a
  // player's tick.
  std::function<void(DoorInfo&, const std::string&)> handler;

  std::vector<std::shared_ptr<DoorInfo>> SpotsShowing(const MyPicture& p) override {
    // The list is a copy with shared ownership and keeps the order of door. Its spots stay alive
    // while a caller walks it, even if an event handler lets go of the room.
    std::vector<std::shared_ptr<DoorInfo>> out;
    for (auto& d : door)
      if (d->shows.get() == &p) out.push_back(d);
    return out;
  }
  bool SpotShows(const DoorInfo& s, const MyPicture& p) override { return s.shows.get() == &p; }
  void ShowFrameOnSpot(DoorInfo&, const MyPicture&, bool) override { ++shown; }
  void RaiseSpotEvent(DoorInfo& s, const std::string& e, int64_t frame) override {
    events.push_back(std::to_string(s.id) + ":" + e + ":" + std::to_string(frame));
    if (handler) handler(s, e);
  }
  bool IsShown() override { return onShow; }
  void RepaintWhole() override { ++repaints; }
  void StartPaintFlushTimer() override { ++flushes; }
  bool EditModePaused() override { return editPaused; }
};

// The preferences are globals that outlive a test, so they are set before each one and put back
// after it; the room and the folder are made anew.
class Players : public ::testing::Test {
protected:
  void SetUp() override {
    ::AnimatedPictures::Install();
    Pref::roomAnimDisabled = false;
    // An fps of 0 sets no limit, so the frame's own delay decides the timer period.
    Pref::animPropsFps = Pref::animBgFps = 0;
    room = std::make_shared<RecordedRoom>();
    dir = kc_test::FreshFolder("players");
  }
  void TearDown() override {
    ::AnimatedPictures::Uninstall();
    Pref::roomAnimDisabled = false;
    Pref::animPropsFps = Pref::animBgFps = 0;
  }
  std::shared_ptr<MyPicture> Gif(const std::vector<giftest::Frame>& frames) {
    auto p = MyPicture::New(fw::FolderItem(giftest::Write(dir / "p.gif", giftest::Bytes(4, 4, frames))), false);
    // Builds every frame now, so that a player made from this picture does not meet a decode still
    // under way. A second call in the same test uses the same p.gif path.
    p->EnsureAllFramesSync();
    return p;
  }
  void AddSpot(int id, std::shared_ptr<MyPicture> p) {
    auto d = std::make_shared<DoorInfo>();
    d->id = id;
    d->shows = std::move(p);
    room->door.push_back(d);
  }
  std::shared_ptr<RecordedRoom> room;
  std::filesystem::path dir;
};

TEST_F(Players, GifPeriods) {
  struct Case {
    // GIF delays are hundredths of a second and the timer runs 5 ms short: 7 gives 70 - 5 = 65.
    // Delays of 0 and 1 are played as 10, hence 95. An fps sets a lower bound: 30 fps is 33 ms,
    // which lifts the 15 of delay 2 but leaves the 495 of delay 50.
    int64_t delay, fps, want;
  } cases[] = {{0, 0, 95}, {1, 0, 95}, {2, 0, 15}, {10, 0, 95}, {7, 0, 65}, {2, 30, 33}, {50, 30, 495}};
  for (const Case& c : cases) EXPECT_EQ(GifAnimation::PeriodFor(c.delay, c.fps), c.want) << c.delay;
  Pref::animPropsFps = 30;
  auto pic = Gif({{0, 2}, {1, 2}});
  // The extra name makes a player for spots; without it the player is for the background, and the
  // two read different fps preferences.
  auto spot = GifAnimation::New(room, pic, "s");
  auto bg = GifAnimation::New(room, pic);
  EXPECT_EQ(spot->Period(), 33);
  EXPECT_EQ(bg->Period(), 15);  // the background reads animBgFps
  EXPECT_EQ(spot->RunMode(), fw::Timer::Mode::Multiple);
  room->editPaused = true;
  // The paused flag is a plain value in the recorded room, so the player has to be told to look at
  // it again.
  bg->RefreshTimer();
  EXPECT_FALSE(bg->Enabled());
}

TEST_F(Players, GifSpotEventOrder) {
  auto pic = Gif({{0, 10}, {1, 10}, {2, 10}});
  AddSpot(1, pic);
  AddSpot(2, pic);
  // A separate picture object, so SpotsShowing leaves spot 3 out and no event may begin with "3:".
  AddSpot(3, Gif({{0, 10}, {1, 10}}));  // another picture
  auto player = GifAnimation::New(room, pic, "s");
  EXPECT_EQ(player->FrameDelays, (std::vector<int64_t> {10, 10, 10}));
  // The timer's action is called by hand, which makes the number of ticks exact without running
  // the loop. Three ticks take the index from 0 through 1 and 2 and back to 0.
  for (int i = 0; i < 3; ++i) player->Event_Action();
  // Both spots get one kind of event before the next kind starts. On the wrap LASTFRAME comes
  // first and carries the frame count, 3, not an index; FRAMECHANGE with 0 follows.
  EXPECT_EQ(room->events, (std::vector<std::string> {"1:FRAMECHANGE:1", "2:FRAMECHANGE:1", "1:FRAMECHANGE:2",
                                                     "2:FRAMECHANGE:2", "1:LASTFRAME:3", "2:LASTFRAME:3",
                                                     "1:FRAMECHANGE:0", "2:FRAMECHANGE:0"}));
  // One flush for each tick, not for each spot: two spots over three ticks still give 3.
  EXPECT_EQ(room->flushes, 3);
  EXPECT_EQ(pictest::At(*pic->mNativePic, 0, 0), giftest::kColours[0]);
  // A background player raises nothing and repaints the whole room while it is on show.
  room->events.clear();
  // The new player counts from its own frame 0, so a single tick puts frame 1 on the picture that
  // both players share.
  auto bg = GifAnimation::New(room, pic);
  bg->Event_Action();
  EXPECT_TRUE(room->events.empty());
  EXPECT_EQ(room->repaints, 1);
  EXPECT_EQ(pictest::At(*pic->mNativePic, 0, 0), giftest::kColours[1]);
  room->onShow = false;
  bg->Event_Action();
  EXPECT_EQ(room->repaints, 1);
}

TEST_F(Players, GifHandlerThatDropsTheRoomInsideATick) {
  auto pic = Gif({{0, 10}, {1, 10}});
  AddSpot(1, pic);
  AddSpot(2, pic);
  std::shared_ptr<GifAnimation> player = GifAnimation::New(room, pic, "s");
  std::weak_ptr<GifAnimation> weak = player;
  // Fires for spot 1 while spot 2 is still to be told, so the rest of the tick runs after the
  // test's own references to the player and the room are gone.
  room->handler = [&](DoorInfo&, const std::string&) {
    player.reset();  // the room lets go of its player
    room.reset();    // and of itself
  };
  // The temporary from lock() owns the player until the end of this statement, which covers the
  // whole tick. After that nothing may hold it, and the next check proves this.
  weak.lock()->Event_Action();
  EXPECT_TRUE(weak.expired());
}

TEST_F(Players, GifPlaysOnTheLoopAndHolds) {
  auto pic = Gif({{0, 2}, {1, 2}, {2, 2}});
  AddSpot(1, pic);
  auto player = GifAnimation::New(room, pic, "s");
  // Four events are one full round of three frames: FRAMECHANGE 1 and 2, LASTFRAME 3, then
  // FRAMECHANGE 0.
  ASSERT_TRUE(fw::RunLoopUntil([&] { return room->events.size() >= 4; }, 20000));
  player->RequestPause();
  player->HideFromView();
  double since = player->HiddenSinceUs;
  // Hiding a player that is already hidden must keep the first time stamp, or the hidden time
  // would be counted too short.
  player->HideFromView();
  EXPECT_EQ(player->HiddenSinceUs, since);
  player->ShowAgain();
  EXPECT_EQ(player->currentFrame, 0);
  EXPECT_FALSE(player->Enabled());  // still paused by request
  // The pause and the hiding are separate holds. ShowAgain lifted one and this lifts the other,
  // and only then does the timer run.
  player->RequestResume();
  EXPECT_TRUE(player->Enabled());
  // Animation off: the player freezes and raises LASTFRAME once, 100 ms later.
  room->events.clear();
  Pref::roomAnimDisabled = true;
  // This player is made with animation already off, while the older one was running and learns of
  // it through RefreshTimer. Each raises one LASTFRAME for spot 1, hence the two equal entries
  // expected below.
  auto frozen = GifAnimation::New(room, pic, "t");
  player->RefreshTimer();
  EXPECT_FALSE(frozen->Enabled());
  fw::RunLoopUntil([&] { return room->events.size() >= 2; }, 10000);  // later on a loaded machine
  // Waits longer than the 100 ms delay, so a LASTFRAME raised a second time would show up in the
  // list.
  fw::DoEvents(150);  // and nothing after them
  EXPECT_EQ(room->events, (std::vector<std::string> {"1:LASTFRAME:3", "1:LASTFRAME:3"}));
}

TEST_F(Players, GifDecodingHoldsOnTheLastBuiltFrame) {
  auto pic = MyPicture::New(fw::FolderItem(giftest::Write(dir / "s.gif", giftest::Bytes(4, 4, {{0, 5}, {1, 5}, {2, 5}}))), false);
  pic->GetFrameCount();  // starts the stepwise decode
  ASSERT_TRUE(pic->IsAsyncDecoding());
  auto player = GifAnimation::New(room, pic);
  // With its timer off the player moves only when called, so running the loop below advances the
  // decode and nothing else.
  player->SetRunMode(fw::Timer::Mode::Off);
  player->Event_Action();
  EXPECT_EQ(player->currentFrame, 1);
  // No frame is built before the first step: the index stays where it was asked.
  ASSERT_TRUE(fw::RunLoopUntil([&] { return pic->GetMaxDecodedFrame() == 0; }, 10000));
  player->currentFrame = 0;
  // Only frame 0 is built at this point. The tick asks for frame 1, does not find it and falls
  // back to the last built one, so the index stays 0.
  player->Event_Action();
  EXPECT_EQ(player->currentFrame, 0);
}

std::shared_ptr<MyPicture> Solid(uint32_t c) { return pictest::Made(2, 2, std::vector<uint32_t>(4, c)); }

TEST_F(Players, WebPPeriodsAndEvents) {
  struct Case {
    int64_t delay, fps;
    bool loading;
    // WebP delays are milliseconds, again less 5. Anything under 10, negatives included, is played
    // as 100, so 9 gives 95 while 10 gives 5. While frames are still loading the period is at
    // least 250: 100 is raised to it, 400 stays at 395.
    int64_t want;
  } cases[] = {{100, 0, false, 95}, {10, 0, false, 5},   {9, 0, false, 95},   {0, 0, false, 95},
               {-20, 0, false, 95}, {20, 30, false, 33}, {100, 0, true, 250}, {400, 0, true, 395}};
  for (const Case& c : cases) EXPECT_EQ(WebPAnimation::PeriodFor(c.delay, c.fps, c.loading), c.want) << c.delay;

  auto target = MyPicture::New(2, 2);
  AddSpot(1, target);
  auto frames = std::make_shared<std::vector<std::shared_ptr<MyPicture>>>();
  for (uint32_t c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) frames->push_back(Solid(c));
  auto delays = std::make_shared<std::vector<int64_t>>(std::vector<int64_t> {100, 100, 100});
  auto player = WebPAnimation::New(room, frames, delays, target, "w");
  // Creating the player already puts frame 0 on the target, by sharing the frame's native picture,
  // and it raises no event for that.
  EXPECT_EQ(target->mNativePic, (*frames)[0]->mNativePic);
  EXPECT_TRUE(room->events.empty());
  for (int i = 0; i < 3; ++i) player->Event_Action();
  EXPECT_EQ(room->events,
            (std::vector<std::string> {"1:FRAMECHANGE:1", "1:FRAMECHANGE:2", "1:LASTFRAME:3", "1:FRAMECHANGE:0"}));
  room->events.clear();
  // Valid indexes here are 0 to 2. One below and one above are ignored, without an event.
  player->SetFrame(-1);
  player->SetFrame(3);
  EXPECT_TRUE(room->events.empty());
  player->SetFrame(2);
  EXPECT_EQ(room->events, (std::vector<std::string> {"1:FRAMECHANGE:2"}));
  EXPECT_EQ(target->mNativePic, (*frames)[2]->mNativePic);
  // Steps from the last frame, so it wraps to 0 as a tick would.
  player->StepFrame();
  EXPECT_EQ(player->currentFrame, 0);
  EXPECT_EQ(room->events.size(), 2u);  // no LASTFRAME from a step
}

TEST_F(Players, WebPLazyFramesAndAppends) {
  auto target = MyPicture::New(2, 2);
  auto frames = std::make_shared<std::vector<std::shared_ptr<MyPicture>>>(1, Solid(0xFFFF0000u));
  // One delay of 100, not the two delays 1 and 100.
  auto delays = std::make_shared<std::vector<int64_t>>(1, 100);
  auto player = WebPAnimation::New(room, frames, delays, target);
  EXPECT_FALSE(player->Enabled());  // one frame: not started
  // Set by hand in place of a decoder; it is what raises the period from 95 to the 250 checked
  // below.
  player->asyncDecoding = true;
  player->AppendLazyFrame("not a webp", 100);
  EXPECT_TRUE(player->Enabled());
  EXPECT_EQ(player->Period(), 250);  // frames still arriving
  // A lazy frame that does not decode leaves the previous picture; the index moves on.
  auto first = target->mNativePic;
  player->Event_Action();
  EXPECT_EQ(player->currentFrame, 1);
  EXPECT_EQ(target->mNativePic, first);
  // A good lazy frame is decoded once, when first shown.
  std::string bytes = WebPCodec::Encode(*Solid(0xFF00FF00u), 100, true);
  ASSERT_FALSE(bytes.empty());
  player->AppendLazyFrame(bytes, 100);
  // Index 0 is the first picture, 1 the undecodable entry and 2 the good one, so this call is what
  // makes the bytes get decoded.
  player->SetFrame(2);
  ASSERT_TRUE(target->mNativePic);
  EXPECT_EQ(pictest::At(*target->mNativePic, 0, 0), 0xFF00FF00u);
  // The decoded picture is kept in the frame list, and the target shares that same native picture
  // instead of holding a copy.
  EXPECT_EQ((*player->allFrames())[2]->mNativePic, target->mNativePic);
}

}  // namespace

#include "graphics/WebPAsyncBgDecoder.h"
#include "platform/draw/WebP.h"

namespace {

TEST_F(Players, WebPFramesArriveStepByStep) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (uint32_t c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) frames.push_back(Solid(c));
  // Three different delays, so frames appended in the wrong order would show in the delay list.
  std::string bytes = WebPCodec::EncodeAnimated(frames, {100, 150, 50}, 100, 0);
  ASSERT_FALSE(bytes.empty());
  auto file = fw::FolderItem(giftest::Write(dir / "a.webp", bytes));
  int64_t delay = 0, w = 0, h = 0;
  auto first = WebPCodec::DecodeAnimatedFirstFrame(file, delay, w, h);
  ASSERT_TRUE(first);
  EXPECT_EQ(delay, 100);
  EXPECT_EQ(w, 2);
  auto target = MyPicture::New(2, 2);
  // The list starts with just the first frame; the decoder is told to go on from index 1 and
  // appends the rest to this player.
  auto player = WebPAnimation::New(room, std::make_shared<std::vector<std::shared_ptr<MyPicture>>>(1, first),
                                   std::make_shared<std::vector<int64_t>>(1, delay), target);
  // Only a weak reference is kept, so the decoder has to stay alive by itself until its work is
  // done, and its expiry serves as the finish signal.
  std::weak_ptr<WebPAsyncBgDecoder> decoder = WebPAsyncBgDecoder::New(player, file, 1, w, h);
  EXPECT_TRUE(player->asyncDecoding);
  ASSERT_TRUE(fw::RunLoopUntil([&] { return decoder.expired(); }, 20000));  // its last step let it go
  EXPECT_FALSE(player->asyncDecoding);
  EXPECT_EQ(*player->frameDelays, (std::vector<int64_t> {100, 150, 50}));
  player->SetFrame(2);
  EXPECT_EQ(pictest::At(*target->mNativePic, 1, 1), 0xFF0000FFu);

  // A wrong canvas, a cancelled target and a missing bridge append nothing.
  auto other = WebPAnimation::New(room, nullptr, nullptr, MyPicture::New(2, 2));
  // The file's canvas is 2 by 2, so a width of 3 does not fit and the decoder is done as soon as
  // it is made.
  EXPECT_TRUE(WebPAsyncBgDecoder::New(other, file, 1, 3, 2)->IsDone());
  auto cancelled = WebPAsyncBgDecoder::New(other, file, 1, 2, 2);
  EXPECT_FALSE(cancelled->IsDone());
  // Cancelling names a player: a call for a different one leaves the decoder running, and the call
  // for its own target ends it.
  cancelled->CancelFor(player.get());
  EXPECT_FALSE(cancelled->IsDone());
  cancelled->CancelFor(other.get());
  EXPECT_TRUE(cancelled->IsDone());
  fw::WebP::SetBridgeFolderForTests((dir / "nowhere").string());
  // The folder is looked at again only after a reset, so each change of folder here is followed by
  // one.
  fw::WebP::ResetBridgeForTests();
  EXPECT_TRUE(WebPAsyncBgDecoder::New(other, file, 1, 2, 2)->IsDone());
  fw::WebP::SetBridgeFolderForTests("");
  fw::WebP::ResetBridgeForTests();
  // Gives any step still queued a chance to run, so the count of 0 shows that none of the three
  // decoders appended a frame.
  fw::DoEvents(50);
  EXPECT_EQ(other->FrameCount(), 0);
}

}  // namespace

#include "graphics/WebPAnimationStart.h"

namespace {

TEST_F(Players, AWebPSpotStartsFromItsFileAndPlaysEveryFrame) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (uint32_t c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}) frames.push_back(Solid(c));
  auto file = fw::FolderItem(giftest::Write(dir / "s.webp", WebPCodec::EncodeAnimated(frames, {20, 20, 20, 20}, 100, 0)));
  auto target = MyPicture::New(2, 2);
  AddSpot(1, target);
  // Returns the player together with the decoder that feeds it. The first frame is on the target
  // at once, before the loop has run.
  auto started = WebPAnimationStart::FromFile(room, file, target, "spot");
  ASSERT_TRUE(started.player);
  ASSERT_TRUE(started.decoder);
  uint32_t px = pictest::At(*target->mNativePic, 0, 0);  // lossy: nearly red
  // The shift binds tighter than the mask, so this reads the red byte and the next line the green
  // one. Bounds replace an exact match because of the encoding loss.
  EXPECT_GT(px >> 16 & 255, 200u);
  EXPECT_LT(px >> 8 & 255, 50u);
  // Frames arrive while it plays; once all are in, it wraps with LASTFRAME 4.
  ASSERT_TRUE(fw::RunLoopUntil(
      [&] { return std::find(room->events.begin(), room->events.end(), "1:LASTFRAME:4") != room->events.end(); },
      20000));
  EXPECT_EQ(started.player->FrameCount(), 4);
  EXPECT_TRUE(started.decoder->IsDone());
  EXPECT_FALSE(WebPAnimationStart::FromFile(room, fw::FolderItem((dir / "none.webp").string()), target, "x").player);
}

}  // namespace
