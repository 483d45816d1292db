// The real main window's room with the prop cache and room input the program installs: the pointer, moved
// onto a user who wears an animated prop of many frames, brightens that user while the
// frames play, each frame from the record's brightened copy of it; once a whisper leaves
// that user out, the user shows dimmed under the pointer.
#include "tests/mainwindow/MainWindowFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <unistd.h>

#include "app/RoomInputSide.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "props/PropWebPAnim.h"
#include "room/PropCacheInstall.h"
#include "room/model/UserInfo.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

namespace kc_test {
namespace {

constexpr uint32_t kPropColour = 0xC03030;

class RoomHoverSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    PropCacheInstall();
    InstallRoomInput();
  }
  void TearDown() override {
    UninstallRoomInput();
    PropM::ResetPropCache();
    PropM::SetPropRooms(nullptr);
    MainWindowTest::TearDown();
  }
};

TEST_F(RoomHoverSideTest, RestingOnAUserWithALongAnimatedPropBrightensEachFrameUntilAWhisperDimsIt) {
  DisplayPointerLock pointerLock;
  XObserver x;
  XPointer pointer;
  ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
  auto room = w->currentroom;
  ASSERT_TRUE(room);
  // Small enough for the window's room view at zoom 1.
  auto lawn = fw::Picture::New(320, 200, 32);
  lawn->Graphics()->SetForeColor(fw::Color::RGB(0x20, 0x60, 0xA0));
  lawn->Graphics()->FillRect(0, 0, 320, 200);
  room->SetBackground(lawn);
  w->ApplyRoomFit();  // as a new background is fitted to the view
  room->currentUserId = 1;
  room->error = false;  // as on a connection: the room answers the pointer

  // Sixty frames of one colour, each its own picture, 20 ms apart; centred on the user (the
  // offsets are from the corner of the user's 44-pixel face square).
  auto prop = std::make_shared<PropInfo>(77, 5u, int16_t(2), int16_t(2), 0, nullptr);
  for (int i = 0; i < 60; ++i) {
    auto frame = MyPicture::New(40, 40);
    auto pic = frame->RBPicture(true);
    ASSERT_TRUE(pic);
    pic->Graphics()->SetForeColor(fw::Color::FromInteger(kPropColour));
    pic->Graphics()->FillRect(0, 0, 40, 40);
    prop->webpFrames.push_back(frame);
    prop->webpDelays.push_back(20);
  }
  prop->PROP = prop->webpFrames.front()->RBPicture(true);
  prop->fadein = 10;
  PropM::prop.insert(PropM::prop.begin(), prop);
  if (!PropM::webpPropAnimator) {
    PropM::webpPropAnimator = std::make_shared<PropWebPAnim>();
    PropM::webpPropAnimator->Start();
  }
  auto visitor = std::make_shared<UserInfo>();
  visitor->userid = 2;
  visitor->name = "Visitor";
  visitor->x = 160;
  visitor->y = 100;
  visitor->parentroom = room.get();
  visitor->props = {prop};
  room->user.push_back(visitor);
  room->userLayered.push_back(visitor);
  room->RepaintWhole();

  // Where the window shows the prop.
  std::optional<XObserver::WindowId> main;
  std::optional<XObserver::Image> seen;
  // Grabbed and searched at most every 100 ms: a search at every turn of the loop (slow in a
  // sanitized build) would leave the loop too few turns to play and paint the frames.
  auto lastLook = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  ASSERT_TRUE(RunLoopUntil([&] {
    if (std::chrono::steady_clock::now() - lastLook < std::chrono::milliseconds(100)) return false;
    lastLook = std::chrono::steady_clock::now();
    for (auto id : x.WindowsOf(getpid()))
      if (x.IsMapped(id))
        if (auto img = x.Grab(id); img && img->width == int(w->Width())) {
          main = id;
          seen = std::move(img);
          break;
        }
    if (!seen) return false;
    for (int y = 0; y < seen->height; ++y)
      for (int xx = 0; xx < seen->width; ++xx)
        if (seen->At(xx, y) == kPropColour) return true;
    seen.reset();
    return false;
  }, 20000)) << "the user's prop is not drawn";
  int left = seen->width, top = seen->height, right = 0, bottom = 0;
  for (int y = 0; y < seen->height; ++y)
    for (int xx = 0; xx < seen->width; ++xx)
      if (seen->At(xx, y) == kPropColour) {
        left = std::min(left, xx);
        top = std::min(top, y);
        right = std::max(right, xx);
        bottom = std::max(bottom, y);
      }
  ASSERT_TRUE(pointer.MoveTo(*main, (left + right) / 2, (top + bottom) / 2));
  ASSERT_TRUE(RunLoopUntil([&] { return room->mouseoveruserid == 2; }, 20000)) << "the pointer is not on the user";

  // What the window shows at the pointer, once it shows that colour (within 1 a channel).
  const int px = (left + right) / 2, py = (top + bottom) / 2;
  auto shows = [&](uint32_t want) {
    return RunLoopUntil([&] {
      if (std::chrono::steady_clock::now() - lastLook < std::chrono::milliseconds(100)) return false;
      lastLook = std::chrono::steady_clock::now();
      auto img = x.Grab(*main);
      if (!img) return false;
      const uint32_t at = img->At(px, py);
      for (int shift : {0, 8, 16})
        if (std::abs(int(at >> shift & 255) - int(want >> shift & 255)) > 1) return false;
      return true;
    }, 20000);
  };

  // The frames play on under the resting pointer, each new frame brightened from the
  // record's copy of it: every channel raised by 63.
  int64_t laps = 0, last = prop->webpFrameIndex;
  ASSERT_TRUE(RunLoopUntil([&] {
    if (prop->webpFrameIndex < last) ++laps;
    last = prop->webpFrameIndex;
    return laps >= 2;
  }, 30000)) << "the prop's frames do not play";
  EXPECT_EQ(room->mouseoveruserid, 2);
  EXPECT_TRUE(shows(0xFF6F6F)) << "the hovered user is not brightened";

  // A whisper to someone else dims the hovered user: half the prop over the lawn.
  room->AddWhisperUser(3, "Elsewhere");
  EXPECT_TRUE(shows(0x704868)) << "the user left out of the whisper is not dimmed";
  x.ParkPointer();
}

}  // namespace
}  // namespace kc_test
