// Avatars kept as one flattened picture draw the same pixels as avatars drawn prop by prop,
// through every change of what they are drawn from.
#include <algorithm>
#include <functional>

#include "tests/room/paint/PaintTestSupport.h"
#include "room/media/PictureProbe.h"
#include "room/model/PictureInfo.h"

namespace painttest {
namespace {

// Opaque inside, see-through towards the left and right edges, with colour varying down
// the picture: where two edges overlap, blending them into each other first rounds
// differently from blending each onto the frame.
std::shared_ptr<fw::Picture> Soft(int64_t w, int64_t h, uint32_t rgb) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x) {
      const int64_t edge = std::min(x, w - 1 - x);
      const uint32_t a = edge >= 6 ? 255u : uint32_t(30 + edge * 37), shade = uint32_t(y * 90 / h);
      px[y * w + x] = a << 24 | ((rgb + shade * 0x010101u) & 0xFFFFFFu);
    }
  return p;
}

std::shared_ptr<PropInfo> SoftProp(int64_t id, int16_t offX, int16_t offY, uint32_t rgb, int64_t flags = 0) {
  auto p = std::make_shared<PropInfo>(id, 0u, offX, offY, flags, Soft(30, 26, rgb));
  p->fadein = 10;
  return p;
}

class AvatarPictureTest : public PaintTest {
protected:
  void SetUp() override {
    PaintTest::SetUp();
    // A background of many colours, so that a pixel blended the wrong way shows.
    auto bg = fw::Picture::New(160, 100, 32);
    uint32_t* px = bg->PixelsForOverwrite();
    for (int64_t i = 0; i < 160 * 100; ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
    room->SetBackground(bg);
  }
};

TEST_F(AvatarPictureTest, KeptAvatarsDrawAsPropByPropThroughEveryChange) {
  room->currentUserId = 1;
  AddUser(1, "Me", 40, 40, SoftProp(1, -15, -13, 0xC0A000));
  auto u = AddUser(2, "Ann", 100, 50, SoftProp(2, -15, -13, 0x20C040));
  u->props = { SoftProp(10, -5, -8, 0x0040E0), SoftProp(11, 2, 0, 0xE02020),
               SoftProp(20, -10, 4, 0x8080FF, PropInfo::kAnimated),
               SoftProp(21, -4, 6, 0xFF80FF, PropInfo::kAnimated) };
  u->Currentindex = 2;
  u->SetPeriod(1000);
  u->SetRunMode(fw::Timer::Mode::Multiple);
  u->tag = Solid(40, 12, fw::Color::RGB(255, 255, 255));
  Pref::animation = false;

  struct Case {
    const char* what;
    std::function<void()> change;
    bool flattened = true;  // false: may be drawn layer by layer, being mostly blended pixels
  } cases[] = {
    { "nothing changed", [] {} },
    { "a worn prop replaced", [&] { u->props[1] = SoftProp(12, 0, -3, 0x30E0E0); } },
    { "a worn prop's pixels redrawn", [&] {
       auto g = u->props[0]->PROP->Graphics();
       g->SetForeColor(fw::Color::RGB(250, 250, 0));
       g->FillRect(3, 3, 8, 8);
     } },
    { "another face colour", [&] { u->Smiley = SoftProp(3, -15, -13, 0x904010); } },
    { "moved", [&] { u->x += 7, u->y -= 5; } },
    { "the animation's next frame", [&] { u->Currentindex = 3; } },
    { "zoomed", [&] { room->zoom = 2.0f; } },
    { "renamed", [&] {
       u->name = "Annabel";
       u->tag = Solid(70, 12, fw::Color::RGB(255, 255, 255));
     } },
    { "hovered: brightened", [&] { room->mouseoveruserid = 2; } },
    { "no longer hovered", [&] { room->mouseoveruserid = 0; } },
    { "fading in", [&] { u->props[0]->fadein = 4; } },
    { "dimmed by a whisper", [&] { room->AddWhisperUser(9, "Bo"); }, false },
  };
  Frame(*room), Frame(*room);
  for (const auto& c : cases) {
    c.change();
    const auto first = Frame(*room), second = Frame(*room), third = Frame(*room);
    const bool kept = room->AvatarPicturePixels() > 0;
    room->DropAvatarPictures();
    const auto plain = Frame(*room);  // the first frame after a drop is drawn prop by prop
    EXPECT_EQ(first, plain) << c.what << ": the frame after the change";
    EXPECT_EQ(second, plain) << c.what << ": the frame that flattens";
    EXPECT_EQ(third, plain) << c.what << ": the flattened avatars";
    if (c.flattened) { EXPECT_TRUE(kept) << c.what; }
    Frame(*room);
  }
  u->SetRunMode(fw::Timer::Mode::Off);
}

// The kept pictures are counted with the room's: they give way when the room's own
// pictures fill its budget, and an occupant who left gives its picture up.
TEST_F(AvatarPictureTest, KeptAvatarsStayWithinTheRoomsBudget) {
  auto u = AddUser(2, "Ann", 100, 50, SoftProp(2, -15, -13, 0x20C040));
  u->props = { SoftProp(10, -5, -8, 0x0040E0) };
  Frame(*room), Frame(*room);
  EXPECT_GT(room->AvatarPicturePixels(), 0);

  auto filler = std::make_shared<PictureInfo>();
  filler->image = fw::Picture::New(1, 1, 32);
  room->PICTURES.push_back(filler);
  const int64_t room_pixels = room->RoomPixelsInUse(true);
  // A room whose own pictures leave no pixel to spare: stand in for them with a record
  // whose picture claims the rest.
  filler->image = fw::Picture::New(4096, (PictureProbe::kRoomPixels - room_pixels) / 4096 + 1, 32);
  const auto full = Frame(*room);
  EXPECT_EQ(room->AvatarPicturePixels(), 0) << "dropped for the room's own pictures";
  EXPECT_EQ(Frame(*room), full) << "and not made again while the budget is full";
  EXPECT_EQ(room->AvatarPicturePixels(), 0);
  room->PICTURES.clear();

  Frame(*room), Frame(*room);
  EXPECT_GT(room->AvatarPicturePixels(), 0);
  room->userLayered.clear();
  room->user.clear();
  Frame(*room);
  EXPECT_EQ(room->AvatarPicturePixels(), 0) << "the occupant left";
}

}  // namespace
}  // namespace painttest
