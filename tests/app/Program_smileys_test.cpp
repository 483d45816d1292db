// The program's own smiley set, installed beside it, gives every user in a painted room
// the face and colour it chose, through the hooks the program installs.
#include <gtest/gtest.h>

#include "app/EmoticonsInstall.h"
#include "app/StartupServices.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/files/SpecialFolder.h"
#include "props/PropBag.h"
#include "props/PropCache.h"
#include "props/PropSmileys.h"
#include "room/EmoticonTextHooks.h"
#include "room/chat/ChatHooks.h"
#include "ui/emoticons/Emoticons.h"
#include "tests/room/paint/PaintTestSupport.h"

using namespace painttest;

namespace {
// Runs the smiley hooks that the program installs against a painted test room and judges the
// result by pixels. SetUp points the resource folder at the program's own and then installs the
// hooks, so the tests read the set that lies beside the program. Faces pass through the prop bag,
// or straight from the sheet, into a user's Smiley and then into the room's frame. Emoticon
// pictures reach chat bubbles and the status band once InitEmoticons has run. The bag, prop cache,
// hooks and resource folder are global state, which is why both SetUp and TearDown clear the bag
// and cache.
struct ProgramSmileys : PaintTest {
  void SetUp() override {
    PaintTest::SetUp();
    PropM::SetPropBag(nullptr);
    PropM::ResetPropCache();
    Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
    InstallEmoticons();
    // Any room counts as the shown one here, as the test's room stands in no window that could
    // show it.
    RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  }
  void TearDown() override {
    PaintTest::TearDown();
    StartupServices::Install(std::shared_ptr<StartupServices::Emoticons>());
    EmoticonTextHooks::Current() = EmoticonTextHooks();
    Emoticons::Reset();
    Globals::App.ResourceFiles = {};
    PropM::SetPropBag(nullptr);
    PropM::ResetPropCache();
  }
  // The set as it lies beside the program.
  std::shared_ptr<fw::Picture> Sheet() {
    // The set's folder is a sibling of "Interface Graphics", hence the step up through Parent().
    auto file = Globals::App.ResourceFiles.Parent().Child("Smiley Sets").Child("defaultsmileys.png");
    return fw::Picture::Open(file.NativePath());
  }
  // Each probe of the user's face shows the sheet's cell where the cell is opaque, the
  // background where it is clear.
  void ExpectFace(const UserInfo& u, int64_t face, int64_t colour, const std::string& what) {
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next user.
    ASSERT_TRUE(u.Smiley && u.Smiley->PROP) << what;
    ASSERT_EQ(u.Smiley->PROP->Width(), 44) << what << ": not the placeholder";
    auto sheet = Sheet();
    const auto& f = *room->bufferDbl;
    int opaque = 0, clear = 0;
    // Steps of 3 over 44 pixels give 15 probes a side, 225 in all.
    for (int64_t j = 0; j < 44; j += 3)
      for (int64_t i = 0; i < 44; i += 3) {
        // Cells are 44 pixels wide at a pitch of 45, the face choosing the column and the colour
        // the row: face 8 in colour 11 starts at (360, 495).
        const uint32_t cell = Pixel(*sheet, 45 * face + i, 45 * colour + j);
        const uint32_t shown = Pixel(f, u.x + u.Smiley->OffX + i, u.y + u.Smiley->OffY + j);
        // Pixels with an alpha between 0 and 255 go unchecked, since they blend with the
        // background and match neither colour.
        if (cell >> 24 == 255) {
          ++opaque;
          EXPECT_EQ(shown, cell) << what << " at " << i << "," << j;
        } else if (cell >> 24 == 0) {
          ++clear;
          EXPECT_EQ(shown, 0xFFC81E1Eu) << what << " at " << i << "," << j;
        }
      }
    // Without these floors a blank or fully opaque cell could pass with one kind of probe never
    // made.
    EXPECT_GT(opaque, 100) << what;
    EXPECT_GT(clear, 10) << what;
  }
};
}  // namespace

TEST_F(ProgramSmileys, UsersWithoutPropsWearTheirFaceFromTheInstalledSet) {
  Background(400, 300);
  // Start-up's smiley step fills the bag with the set's faces.
  StartupServices::Get<StartupServices::Emoticons>().CacheSmileys(false);
  // 208 is 13 × 16, which fits faces 0 to 12 in colours 0 to 15; Cid below wears the last of both.
  EXPECT_EQ(PropM::Bag().RecordCount(), 208);
  auto ann = AddUser(1, "Ann", 100, 100);
  ann->face = 0, ann->facecolor = 0;
  ann->CacheSmiley();
  auto bob = AddUser(2, "Bob", 250, 150);
  bob->face = 8, bob->facecolor = 11;
  bob->CacheSmiley();
  // Without the bag's faces the user's face is cut from the set itself.
  PropM::SetPropBag(nullptr);
  auto cid = AddUser(3, "Cid", 320, 240);
  cid->face = 12, cid->facecolor = 15;
  cid->CacheSmiley();
  room->PAINTROOM();
  ASSERT_TRUE(room->bufferDbl);
  ExpectFace(*ann, 0, 0, "Ann");
  ExpectFace(*bob, 8, 11, "Bob");
  ExpectFace(*cid, 12, 15, "Cid");
}

TEST_F(ProgramSmileys, ChatBubblesShowEmoticonPicturesAmongTheWords) {
  Background(400, 300);
  StartupServices::Get<StartupServices::Emoticons>().InitEmoticons();
  ASSERT_TRUE(Emoticons::emoticonReady) << "the emoticon pictures beside the program";
  EXPECT_TRUE(ChatHooks::Get().IsWholeEmoticon(" :) ")) << "room chat's test of a lone emoticon";
  auto u = AddUser(7, "Ann", 100, 150);
  u->face = 0, u->facecolor = 0;
  u->CacheSmiley();
  Pref::customcolor = true;
  // White has a blue of 255, so it fails the "blue below 120" test for yellow further down.
  Pref::thecustomcolor = fw::Color::RGB(255, 255, 255);
  room->CHAT(u, "hi :smile: there", false, false);
  ASSERT_EQ(room->bubble.size(), 1u);
  auto b = room->bubble.front();
  // Measured as words and a picture: wider than the words alone, and a picture drawn in it.
  auto probe = MyPicture::New(10, 10);
  auto g = probe->Graphics();
  // The text settings must be applied before measuring, or the width would be compared under
  // another font setup.
  Bubbles::ApplyBubbleTextSettings(*g, false);
  EXPECT_FLOAT_EQ(b->GDIwidth, Emoticons::MeasureChatWithEmoticons(g.get(), "hi :smile: there", 120, 0)[0]);
  room->PAINTROOM();
  ASSERT_TRUE(b->image && b->image->RBPicture(true));
  auto pic = b->image->RBPicture(true);
  int yellow = 0;
  for (int64_t y = 0; y < pic->Height(); ++y)
    for (int64_t x = 0; x < pic->Width(); ++x) {
      const uint32_t p = Pixel(*pic, x, y);
      const int r = p >> 16 & 255, gr = p >> 8 & 255, bl = p & 255;
      // A pixel such as (255, 220, 0) counts; white fails on blue, and the room's (200, 30, 30)
      // fails on red and green.
      if (r > 200 && gr > 150 && bl < 120) ++yellow;
    }
  EXPECT_GT(yellow, 40) << "the smile picture in the bubble";
  // The frame shows that bubble over the room.
  int shown = 0;
  // The bubble's x and y are places in the room's frame, while the loop above used the picture's
  // own coordinates.
  for (int64_t y = b->y; y < b->y + b->height; ++y)
    for (int64_t x = b->x; x < b->x + b->width; ++x) {
      const uint32_t p = Pixel(*room->bufferDbl, x, y);
      if ((p >> 16 & 255) > 200 && (p >> 8 & 255) > 150 && (p & 255) < 120) ++shown;
    }
  EXPECT_GT(shown, 40);
  Emoticons::Reset();
}

TEST_F(ProgramSmileys, TheStatusBandDrawsEmoticonPicturesInItsLine) {
  struct BandWindow : PaintHooks {
    StatusBand band;
    // Returns a copy of the current band, so a test changes what is drawn by editing `band` and
    // painting again.
    StatusBand StatusBandState(TheRoom&) override { return band; }
  };
  auto win = std::make_shared<BandWindow>();
  win->band.compact = true;
  win->band.hasCanvas = true;
  win->band.viewWidth = win->band.canvasWidth = 400;
  win->band.viewHeight = win->band.canvasHeight = 300;
  PaintHooks::Install(win);
  // A white room adds nothing to the yellow count, so what is counted comes from the band.
  Background(400, 300, fw::Color::RGB(255, 255, 255));
  StartupServices::Get<StartupServices::Emoticons>().InitEmoticons();
  ASSERT_TRUE(Emoticons::emoticonReady);
  auto yellowInBand = [&](const std::string& text) {
    win->band.text = text;
    room->PAINTROOM();
    int n = 0;
    // Only the bottom 40 rows of the 300-pixel view, 260 to 299, are searched.
    for (int64_t y = 300 - 40; y < 300; ++y)
      for (int64_t x = 0; x < 400; ++x) {
        const uint32_t p = Pixel(*room->bufferDbl, x, y);
        if ((p >> 16 & 255) > 200 && (p >> 8 & 255) > 150 && (p & 255) < 120) ++n;
      }
    return n;
  };
  // The zero also shows that the band has no yellow of its own, which makes the count on the next
  // line evidence of the picture.
  EXPECT_EQ(yellowInBand("Connected :smile:x"), 0) << "a code joined to a word is text";
  EXPECT_GT(yellowInBand("Connected :smile:"), 20) << "the smile picture in the band";
  Emoticons::Reset();
}
