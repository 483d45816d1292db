// The frame's background, spots of layer 0 and back strokes, kept as one picture while
// they draw the same, give the same pixels as those steps drawn every frame, through every
// change of what they draw from.
#include <functional>

#include "tests/room/paint/PaintTestSupport.h"
#include "graphics/MyPicture.h"
#include "room/media/PictureProbe.h"
#include "room/model/PictureInfo.h"

namespace painttest {
namespace {

// Many colours, so that a step drawn the wrong way or left out shows.
std::shared_ptr<fw::Picture> Noise(int64_t w, int64_t h, uint32_t seed) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int64_t i = 0; i < w * h; ++i) px[i] = 0xFF000000u | uint32_t((uint32_t(i) + seed) * 2654435761u) >> 8;
  return p;
}

std::shared_ptr<DoorInfo> Spot(TheRoom& room, int64_t x, int64_t y, int64_t half, uint8_t layer) {
  auto d = std::make_shared<DoorInfo>();
  d->parentroom = &room;
  d->x = x;
  d->y = y;
  d->Points = { 0, -half, -half, half, -half, half, half, -half, half };
  d->drawlayer = layer;
  d->doorPrep();
  room.door.push_back(d);
  return d;
}

std::shared_ptr<DrawInfo> Stroke(std::vector<int64_t> points, fw::Color pen, uint8_t opacity, int16_t type = 0) {
  auto s = std::make_shared<DrawInfo>();
  s->type = type;
  s->pensize = 5;
  s->rgbcolor = pen;
  s->penAlpha = opacity;
  s->pointsMac = std::move(points);
  return s;
}

class BackPictureTest : public PaintTest {
protected:
  std::shared_ptr<DoorInfo> pictured, tinted, clip;
  void SetUp() override {
    PaintTest::SetUp();
    room->SetBackground(Noise(160, 100, 1));
    auto record = std::make_shared<PictureInfo>();
    record->id = 7;
    record->image = Noise(30, 30, 9);
    room->PICTURES.push_back(record);
    pictured = Spot(*room, 50, 40, 15, 0);
    pictured->stateInfos.push_back(std::make_shared<DoorStateInfo>());
    pictured->stateInfos.back()->picId = 7;
    tinted = Spot(*room, 110, 60, 20, 0);
    tinted->mMacBackgroundARGB = 0x8000C0FF;
    clip = Spot(*room, 60, 45, 8, 2);  // cuts a hole in the picture of the first spot
    clip->Clip = 2;
    room->draw = { Stroke({ 10, 40, 150, 45 }, fw::Color::RGB(255, 255, 0), 128),
                   Stroke({ 100, 10, 120, 90 }, fw::Color::RGB(0, 255, 0), 200) };
  }
};

TEST_F(BackPictureTest, TheKeptPictureDrawsAsTheStepsThroughEveryChange) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  std::shared_ptr<DoorInfo> many;
  const Case cases[] = {
    { "nothing changed", [] {} },
    { "a see-through back stroke added over a spot",
      [&] { room->draw.push_back(Stroke({ 40, 20, 60, 70 }, fw::Color::RGB(255, 0, 255), 90)); } },
    { "a front stroke added", [&] {
       room->draw.push_back(Stroke({ 0, 90, 160, 5 }, fw::Color::RGB(0, 0, 255), 150, int16_t(DrawInfo::kFront)));
     } },
    { "a back stroke taken away", [&] { room->draw.erase(room->draw.begin()); } },
    { "the background's pixels redrawn", [&] {
       auto g = room->CurrentBG->AsMyPicture()->mNativePic->Graphics();
       g->SetForeColor(fw::Color::RGB(10, 20, 30));
       g->FillRect(5, 5, 30, 20);
     } },
    { "another background of the same size", [&] { room->SetBackground(Noise(160, 100, 5)); } },
    { "a spot of layer 0 moved", [&] { tinted->x -= 9, tinted->doorPrep(); } },
    { "a spot's picture redrawn", [&] {
       auto g = room->PICTURES[0]->image->Graphics();
       g->SetForeColor(fw::Color::RGB(250, 250, 250));
       g->FillRect(0, 0, 12, 12);
     } },
    { "a spot's colour", [&] { tinted->mMacBackgroundARGB = 0x40FF2000; } },
    { "a spot's name in its own font", [&] {
       tinted->name = "Gate";
       tinted->fontName = "Sans";
       tinted->flags |= DoorInfo::kShowName;
     } },
    // Outlines of many corners are recorded by their path's identity, made anew as they change.
    { "a framed spot of many corners", [&] {
       many = Spot(*room, 80, 50, 25, 0);
       many->Points = { 0 };
       for (int k = 0; k < 24; ++k)
         many->Points.insert(many->Points.end(), { (k % 2) * 6 - 25 + 2 * k, k % 2 ? -20 : 20 });
       many->mMacBackgroundARGB = 0xC020FF20;
       many->flags |= DoorInfo::kDrawFrame;
       many->borderSize = 2;
     } },
    { "a corner of it moved in place", [&] { many->Points[5] += 9; } },
    { "its curve", [&] { many->curve = 0.5f; } },
    { "a spot moved to layer 1", [&] { tinted->drawlayer = 1; } },
    { "a clip spot of another layer moved", [&] { clip->y += 6, clip->doorPrep(); } },
    { "a background of another size", [&] { room->SetBackground(Noise(150, 120, 3)); } },
  };
  Frame(*room), Frame(*room);
  for (const auto& c : cases) {
    c.change();
    const auto first = Frame(*room), second = Frame(*room), third = Frame(*room);
    const bool kept = room->BackPicturePixels() > 0;
    room->DropBackPicture();
    const auto plain = Frame(*room);  // the first frame after a drop draws every step
    EXPECT_EQ(first, plain) << c.what << ": the frame after the change";
    EXPECT_EQ(second, plain) << c.what << ": the frame that keeps the picture";
    EXPECT_EQ(third, plain) << c.what << ": the kept picture";
    EXPECT_TRUE(kept) << c.what;
    Frame(*room);
  }
}

// The kept picture counts with the room's pictures and gives way to them: a room whose own
// pictures fill the budget draws the steps every frame.
TEST_F(BackPictureTest, TheKeptPictureGivesWayToTheRoomsPictures) {
  Frame(*room), Frame(*room), Frame(*room);  // the first starts from a new surface's state
  EXPECT_EQ(room->BackPicturePixels(), 160 * 100);
  auto filler = std::make_shared<PictureInfo>();
  filler->image = fw::Picture::New(1, 1, 32);
  room->PICTURES.push_back(filler);
  const int64_t left = PictureProbe::kRoomPixels - room->RoomPixelsInUse(true);
  filler->image = fw::Picture::New(4096, (left - 160 * 100) / 4096 + 1, 32);
  const auto full = Frame(*room);
  EXPECT_EQ(room->BackPicturePixels(), 0) << "dropped for the room's own pictures";
  EXPECT_EQ(Frame(*room), full) << "and not made again while the budget is full";
  EXPECT_EQ(room->BackPicturePixels(), 0);
  room->PICTURES.pop_back();
  Frame(*room), Frame(*room);
  EXPECT_EQ(room->BackPicturePixels(), 160 * 100) << "kept again once there is room";
}

}  // namespace
}  // namespace painttest
