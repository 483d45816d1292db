/*
 * Checks how an occupant's name tag is measured, painted, placed and dimmed, and which areas the
 * occupant marks for drawing. Users enter through ReceiveNewUser as they would in a room, and
 * tests then call CreateNameTag again when a setting has changed. Text is measured on one shared
 * surface, whose font must be set before its widths mean anything.
 */
#include "platform/draw/Graphics.h"
#include "platform/draw/RGBSurface.h"
#include "tests/room/RoomModelTestSupport.h"

using namespace roomtest;

namespace {
class NameTagTest : public RoomFixture {
protected:
  std::shared_ptr<UserInfo> user(const std::string& name) {
    room.ReceiveNewUser(NewUserMessage({ 9, 100, 100, 0, 0, name }, 9));
    return room.getUser(9);
  }
};
}  // namespace

TEST_F(NameTagTest, TheTagIsTheMeasuredTextWithItsMargins) {
  auto u = user("Somebody");
  fw::Graphics& m = TheRoomModel::MeasuringSurface();
  m.SetTextFont("Arial");
  m.SetTextSize(14);
  m.SetBold(true);
  EXPECT_EQ(u->tag->Width(), int64_t(m.TextWidth("Somebody") + 6));
  EXPECT_EQ(u->tag->Height(), int64_t(m.TextHeight() + 5));
  // An empty name has no text width, so just the 6 pixels of margin remain.
  auto empty = std::make_shared<UserInfo>();
  empty->CreateNameTag();
  EXPECT_EQ(empty->tag->Width(), 6);
}

TEST_F(NameTagTest, MeasuringLeavesTheVisibleSurfaceAlone) {
  auto visible = fw::Picture::New(10, 10);
  auto g = visible->Graphics();
  g->SetTextFont("Courier");
  g->SetTextSize(9);
  user("Somebody")->CreateNameTag();
  auto door = std::make_shared<DoorInfo>();
  door->parentroom = &room;
  door->name = "A door";
  int64_t l = 0, t = 0, w = 0, h = 0;
  // Door names are measured too. The width above 5 shows that measuring took place while the
  // visible surface kept its font.
  door->nameRect(l, t, w, h, 0, 0, false);
  EXPECT_EQ(g->TextFont(), "Courier");
  EXPECT_EQ(g->TextSize(), 9);
  EXPECT_GT(w, 5);
}

TEST_F(NameTagTest, OutlineStyleIsClearAroundTheTextAndBoxStyleOpaque) {
  auto u = user("W");
  auto* s = u->NameTag()->RGBSurface();
  EXPECT_EQ(s->Pixel(0, 0).Opacity(), 0);
  EXPECT_EQ(s->Pixel(u->tag->Width() - 1, u->tag->Height() - 1).Opacity(), 0);
  // The style is read when the tag is built, so the change is followed by a rebuild.
  settings.nametagbg = true;
  u->CreateNameTag();
  s = u->NameTag()->RGBSurface();
  EXPECT_EQ(s->Pixel(0, 0).Opacity(), 255);
}

TEST_F(NameTagTest, PlacementKeepsTheTagInsideTheBackground) {
  auto u = user("x");
  room.CurrentBGWidth = 512;
  room.CurrentBGHeight = 384;
  struct Case {
    int64_t tagW, tagH, x, y, ex, ey;
  } cases[] = { { 60, 20, 10, 100, 0, 112 },   { 60, 20, 500, 380, 452, 364 },
                { 600, 20, 400, 0, -88, 12 }, { 600, 20, 200, 0, 0, 12 } };
  // The tag is centred on x and sits 12 below y. At x 500 a width of 60 gives 470, pulled back to
  // 512 - 60 = 452. The left edge is tested first and ends the matter: 600 wide at 200 gives -100,
  // so 0, while at 400 it gives 100, which overruns the right side and becomes 512 - 600 = -88.
  for (auto& c : cases) {
    u->tag = fw::Picture::New(c.tagW, c.tagH);
    EXPECT_EQ(u->NameXbounds(c.x), c.ex) << c.tagW << " at " << c.x;
    EXPECT_EQ(u->NameYbounds(c.y), c.ey) << c.tagH << " at " << c.y;
  }
  // Two values replace the passed position: 100 - 30 = 70 and 50 + 12 = 62.
  u->customNameTagPosition = { 100, 50 };
  u->tag = fw::Picture::New(60, 20);
  EXPECT_EQ(u->NameXbounds(400), 70);
  EXPECT_EQ(u->NameYbounds(300), 62);
  // A list of three values is ignored, so x counts again: 400 - 30 = 370.
  u->customNameTagPosition = { 100, 50, 7 };
  EXPECT_EQ(u->NameXbounds(400), 370);
}

TEST_F(NameTagTest, TheDimmedCopyIsKeptUntilTheNextRebuild) {
  auto u = user("Zed");
  auto first = u->DimmedTagPic();
  ASSERT_TRUE(first);
  EXPECT_EQ(u->DimmedTagPic(), first);
  u->CreateNameTag();
  EXPECT_NE(u->DimmedTagPic(), first);
}

TEST_F(NameTagTest, TheEntityMarksPropsFaceAndTagByTheViewState) {
  auto u = user("Zed");
  u->props = { std::make_shared<PropInfo>(1, 0, 23, 24, 0, fw::Picture::New(5, 4)) };
  rects.clear();
  u->PrepDrawEntity();
  // One area each for the prop, the face and the tag.
  EXPECT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0], (Rect { 102, 103, 5, 4, false }));
  // A head prop hides the face and showNames hides the tag, which leaves the prop's area.
  u->headprop = true;
  RoomViewState::Shared().showNames = false;
  rects.clear();
  u->PrepDrawEntity();
  EXPECT_EQ(rects.size(), 1u);
  // With a single prop, -1 and 1 are the nearest indexes outside the list, and neither may mark an
  // area.
  u->Currentindex = -1;
  rects.clear();
  u->Prepdraw(true);
  u->Currentindex = 1;
  u->Prepdraw(true);
  EXPECT_TRUE(rects.empty());
}
