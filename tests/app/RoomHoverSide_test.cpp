// The real main window's room with the prop cache and room input the program installs: the pointer, moved
// onto a user who wears an animated prop of many frames, brightens that user while the
// frames play, each frame from the record's brightened copy of it; once a whisper leaves
// that user out, the user shows dimmed under the pointer. Authoring, the pointer on a spot
// with Alt held shows the spot's script in the tip, and on a door its hint on the status
// line; the next room takes the tip away.
#include "tests/mainwindow/MainWindowFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <unistd.h>

#include "app/RoomInputSide.h"
#include "core/Strings.h"
#include "mainwindow/chatbar/ChatBarInstall.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Label.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "props/PropWebPAnim.h"
#include "room/PropCacheInstall.h"
#include "room/model/DoorInfo.h"
#include "room/model/UserInfo.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

namespace kc_test {
namespace {

constexpr uint32_t kPropColour = 0xC03030;
constexpr uint32_t kLawn = 0x2060A0;

class RoomHoverSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    PropCacheInstall();
    InstallRoomInput();
    InstallChatBar();
  }
  void TearDown() override {
    UninstallChatBar();
    UninstallRoomInput();
    PropM::ResetPropCache();
    PropM::SetPropRooms(nullptr);
    MainWindowTest::TearDown();
  }
  // The shown tab's room on a plain lawn small enough for the room view at zoom 1, as a
  // connected room that answers the pointer.
  std::shared_ptr<TheRoom> RoomOnALawn() {
    auto room = w->currentroom;
    if (!room) return nullptr;
    auto lawn = fw::Picture::New(320, 200, 32);
    lawn->Graphics()->SetForeColor(fw::Color::FromInteger(kLawn));
    lawn->Graphics()->FillRect(0, 0, 320, 200);
    room->SetBackground(lawn);
    w->ApplyRoomFit();  // as a new background is fitted to the view
    room->currentUserId = 1;
    room->error = false;
    return room;
  }
  // A spot over the whole lawn.
  std::shared_ptr<DoorInfo> SpotOverTheLawn(TheRoom& room, int64_t type, int64_t dest) {
    auto spot = std::make_shared<DoorInfo>();
    spot->id = 4;
    spot->name = "Well";
    spot->type = type;
    spot->dest = dest;
    spot->x = 160;
    spot->y = 100;
    spot->Points = {0, -160, -100, 160, -100, 160, 100, -160, 100};
    spot->parentroom = &room;
    spot->doorPrep();
    room.door.push_back(spot);
    return spot;
  }
  // The pointer moved to the middle of the lawn as the window shows it.
  bool PointAtTheLawn() {
    std::optional<Seen> seen;
    return WaitToSee(kLawn, seen) &&
           pointer.MoveTo(seen->window, (seen->left + seen->right) / 2, (seen->top + seen->bottom) / 2);
  }
  // Where the main window shows that colour, at one look: the window and the box.
  struct Seen {
    XObserver::WindowId window;
    int left, top, right, bottom;
  };
  // Waits until the main window shows that colour. The window is grabbed and searched at
  // most every 100 ms, counted from the end of the last search: a search at every turn of the
  // loop, slow in a sanitized build on a loaded machine, leaves the program no turns to
  // paint what is looked for, and the wait ends with nothing drawn.
  bool WaitToSee(uint32_t colour, std::optional<Seen>& seen, int64_t ms = 20000) {
    auto lastLook = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    return RunLoopUntil([&] {
      if (std::chrono::steady_clock::now() - lastLook < std::chrono::milliseconds(100)) return false;
      seen = Look(colour);
      lastLook = std::chrono::steady_clock::now();
      return seen.has_value();
    }, ms);
  }
  std::optional<Seen> Look(uint32_t colour) {
    for (auto id : x.WindowsOf(getpid()))
      if (x.IsMapped(id))
        if (auto img = x.Grab(id); img && img->width == int(w->Width())) {
          Seen seen {id, img->width, img->height, -1, -1};
          for (int y = 0; y < img->height; ++y)
            for (int xx = 0; xx < img->width; ++xx)
              if (img->At(xx, y) == colour) {
                seen.left = std::min(seen.left, xx);
                seen.top = std::min(seen.top, y);
                seen.right = std::max(seen.right, xx);
                seen.bottom = std::max(seen.bottom, y);
              }
          if (seen.right >= 0) return seen;
        }
    return std::nullopt;
  }

  DisplayPointerLock pointerLock;
  XObserver x;
  XPointer pointer;
};

TEST_F(RoomHoverSideTest, RestingOnAUserWithALongAnimatedPropBrightensEachFrameUntilAWhisperDimsIt) {
  ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
  auto room = RoomOnALawn();
  ASSERT_TRUE(room);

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
  std::optional<Seen> seen;
  ASSERT_TRUE(WaitToSee(kPropColour, seen)) << "the user's prop is not drawn";
  const auto main = seen->window;
  const int left = seen->left, top = seen->top, right = seen->right, bottom = seen->bottom;
  ASSERT_TRUE(pointer.MoveTo(main, (left + right) / 2, (top + bottom) / 2));
  ASSERT_TRUE(RunLoopUntil([&] { return room->mouseoveruserid == 2; }, 20000)) << "the pointer is not on the user";

  // What the window shows at the pointer, once it shows that colour (within 1 a channel).
  const int px = (left + right) / 2, py = (top + bottom) / 2;
  auto lastLook = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  auto shows = [&](uint32_t want) {
    return RunLoopUntil([&] {
      if (std::chrono::steady_clock::now() - lastLook < std::chrono::milliseconds(100)) return false;
      lastLook = std::chrono::steady_clock::now();
      auto img = x.Grab(main);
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

// Authoring, with Alt held, the pointer moved onto a spot shows its script in the tip: its
// first 500 characters, whole, however many bytes they take.
TEST_F(RoomHoverSideTest, TheAuthoringTipShowsTheFirst500CharactersOfTheSpotsScript) {
  ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
  auto room = RoomOnALawn();
  ASSERT_TRUE(room);
  // One spot over the whole room, its script a letter and then 600 two-byte letters.
  auto spot = SpotOverTheLawn(*room, DoorInfo::kNormal, 0);
  std::string script = "x";
  for (int i = 0; i < 600; ++i) script += "\u0436";
  spot->script = script;
  RoomViewState::Shared().authoring = true;
  Globals::AsyncKeyDown = [](int64_t code) { return code == fw::Keyboard::kOption; };
  room->RepaintWhole();
  ASSERT_TRUE(PointAtTheLawn()) << "the room is not drawn";
  ASSERT_TRUE(RunLoopUntil([&] { return room->mTipOn; }, 20000)) << "no tip over the spot";
  std::string first500 = "x";
  for (int i = 0; i < 499; ++i) first500 += "\u0436";
  const std::string tail = "\n" + Strings::script() + ": \n" + first500;
  ASSERT_GE(room->mTipText.size(), tail.size());
  EXPECT_EQ(room->mTipText.substr(room->mTipText.size() - tail.size()), tail)
      << "the script is cut at a character, after 500 of them";
  x.ParkPointer();
}

// A door's hint on the status line leaves the label the colour it has: here the one a
// script's coloured status gave it.
TEST_F(RoomHoverSideTest, ADoorsHintLeavesTheStatusLineItsColour) {
  ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
  auto room = RoomOnALawn();
  ASSERT_TRUE(room);
  SpotOverTheLawn(*room, DoorInfo::kPassage, 2);
  const fw::Color tint = fw::Color::RGB(200, 0, 0);
  w->ShowColoredStatus("Tinted", tint, true, 6, 235);
  room->RepaintWhole();
  ASSERT_TRUE(PointAtTheLawn()) << "the room is not drawn";
  EXPECT_TRUE(RunLoopUntil([&] { return w->StatusMsg().rfind(Strings::clicktoenter(), 0) == 0; }, 20000))
      << "no hint of the door: " << w->StatusMsg();
  auto label = w->StaticText2();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->TextColor(), tint);
  x.ParkPointer();
}

// Authoring, the tip of the spot under the pointer goes with the room when the server sends
// the next one: the next room's canvas shows no tip of a spot it does not hold.
TEST_F(RoomHoverSideTest, TheAuthoringTipGoesWithTheRoomLeft) {
  ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
  auto room = RoomOnALawn();
  ASSERT_TRUE(room);
  SpotOverTheLawn(*room, DoorInfo::kNormal, 0);
  RoomViewState::Shared().authoring = true;
  room->RepaintWhole();
  ASSERT_TRUE(PointAtTheLawn()) << "the room is not drawn";
  ASSERT_TRUE(RunLoopUntil([&] { return room->mTipOn; }, 20000)) << "no tip over the spot";
  fw::MemoryBlock next = fw::MemoryBlock::FromString(kc_app_test::BareRoomMessage(2, "Garden"));
  next.SetLittleEndian(room->servertype);
  room->DispatchPacket(next.Int32Value(0), next);
  ASSERT_EQ(room->ROOMINFOid, 2) << "the next room did not come";
  EXPECT_FALSE(room->mTipOn) << room->mTipText;
  x.ParkPointer();
}

}  // namespace
}  // namespace kc_test
