// The spot media lists on a fake clock: players no spot shows are hidden, a GIF player
// hidden for a minute is let go and its picture loaded again when a spot shows it, and
// pruning keeps what any state of any spot uses.
#include <gtest/gtest.h>

#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "tests/room/media/MediaTestKit.h"

namespace {

using namespace kc_test;

double gClock = 0;

struct Player : MediaPlayer {
  bool hidden = false;
  int shows = 0;
  std::shared_ptr<PictureInfo> target;
  void HideFromView() override {
    hidden = true;
    HiddenSinceUs = gClock;
  }
  void ShowAgain() override {
    hidden = false;
    ++shows;
  }
  bool IsHiddenPaused() const override { return hidden; }
  std::shared_ptr<PictureInfo> TargetPicInfo() const override { return target; }
};

class MediaPlayersTest : public ::testing::Test {
protected:
  MediaFolderScope media { "media-players" };
  TheRoom room;
  std::shared_ptr<PictureInfo> gif, other;
  std::shared_ptr<DoorInfo> one, two;
  void SetUp() override {
    gClock = 1e9;
    RoomModelHooks::Current().Microseconds = [] { return gClock; };
    const auto png = fw::Picture::New(4, 4, 32)->ToData(fw::Picture::FormatPNG).ToString();
    gif = Record(1, "anim.gif", media.Write("Srv/Pictures/anim.gif", png).string());
    other = Record(2, "still.png", "");
    one = Spot({1, 2});
    two = Spot({1, 2});
  }
  void TearDown() override {
    RoomModelHooks::Current().Microseconds = nullptr;
    room.Destroy();
  }
  std::shared_ptr<PictureInfo> Record(int64_t id, const std::string& name, const std::string& file) {
    auto r = std::make_shared<PictureInfo>();
    r->id = id;
    r->name = name;
    r->f = file;
    r->loaded = true;
    r->image = fw::Picture::New(4, 4, 32);
    room.PICTURES.push_back(r);
    return r;
  }
  std::shared_ptr<DoorInfo> Spot(std::vector<int64_t> pics) {
    auto d = std::make_shared<DoorInfo>();
    d->parentroom = &room;
    d->id = int64_t(room.door.size()) + 1;
    for (auto p : pics) d->AddStatePic(p, 0, 0, false);
    room.door.push_back(d);
    return d;
  }
  std::shared_ptr<Player> GifPlayer() {
    auto p = std::make_shared<Player>();
    p->name = gif->name;
    p->currentPic = MyPicture::New(gif->image, GdiPlus::Format32bppPARGB);
    room.doorAnimations.push_back(p);
    return p;
  }
};

TEST_F(MediaPlayersTest, AHiddenGifIsLetGoAfterAMinuteAndComesBackWhenShown) {
  auto player = GifPlayer();
  one->state = two->state = 1;  // both show the still picture
  room.SyncDoorAnimations();
  EXPECT_TRUE(player->hidden);
  EXPECT_TRUE(room.mHiddenGifCheckPending);
  gClock += 59999999;
  room.FreeHiddenDoorAnimations();
  EXPECT_EQ(room.doorAnimations.size(), 1u) << "not yet a minute";
  EXPECT_TRUE(room.mHiddenGifCheckPending) << "the check is armed again";
  gClock += 1;
  room.FreeHiddenDoorAnimations();
  EXPECT_TRUE(room.doorAnimations.empty()) << "let go at exactly sixty seconds";
  EXPECT_FALSE(room.gifAnimationExists("ANIM.GIF"));
  EXPECT_FALSE(gif->image);
  EXPECT_FALSE(gif->loaded);
  ASSERT_TRUE(room.mFreedHiddenGifs);
  one->state = two->state = 0;
  room.SyncDoorAnimations();
  EXPECT_TRUE(gif->image) << "loaded again for the two spots that show it";
  EXPECT_FALSE(room.mFreedHiddenGifs);
}

TEST_F(MediaPlayersTest, AShownPlayerComesBackAndPruningKeepsEveryStatesPictures) {
  auto player = GifPlayer();
  one->state = two->state = 1;
  room.SyncDoorAnimations();
  one->state = 0;
  room.SyncDoorAnimations();
  EXPECT_FALSE(player->hidden);
  EXPECT_EQ(player->shows, 1);
  EXPECT_EQ(room.getGifAnimation(gif->image.get()), player);
  auto orphanVideo = std::make_shared<Player>();
  auto video = std::make_shared<Player>();
  video->target = other;
  room.doorVideoPlayers = {orphanVideo, video};
  room.doorAnimations.push_back(nullptr);
  EXPECT_EQ(room.PruneRoomMedia(), 2) << "the empty entry and the video without a record";
  EXPECT_EQ(room.doorAnimations.size(), 1u) << "a picture of a state no spot shows now is kept";
  EXPECT_EQ(room.doorVideoPlayers, std::vector<std::shared_ptr<MediaPlayer>>{video});
}

// The script commands' lookups find the first player, in list order, of that very picture
// object the spot's record holds; a picture of the same contents or a player of the same
// name does not count.
TEST_F(MediaPlayersTest, LookupsFindTheFirstPlayerOfThatVeryPicture) {
  auto first = GifPlayer();
  GifPlayer();  // a second player of the same picture
  auto webp = std::make_shared<Player>(), sameName = std::make_shared<Player>();
  webp->currentPic = MyPicture::New(other->image, GdiPlus::Format32bppPARGB);
  sameName->name = gif->name;
  sameName->currentPic = MyPicture::New(fw::Picture::New(4, 4, 32), GdiPlus::Format32bppPARGB);
  room.doorWebPAnimations = {sameName, webp};
  const auto lookalike = fw::Picture::New(4, 4, 32);
  struct Case {
    const char* what;
    const fw::Picture* picture;
    std::shared_ptr<MediaPlayer> gif, webp;
  } cases[] = {
      {"the GIF's picture", gif->image.get(), first, nullptr},
      {"the WebP's picture", other->image.get(), nullptr, webp},
      {"the same contents", lookalike.get(), nullptr, nullptr},
      {"no picture", nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(room.getGifAnimation(c.picture), c.gif) << c.what;
    EXPECT_EQ(room.getWebPAnimation(c.picture), c.webp) << c.what;
  }
  room.doorAnimations.clear();
  EXPECT_EQ(room.getGifAnimation(gif->image.get()), nullptr) << "an empty list";
}

// A feed of a WebP player: a decoder or cache reader that notes whom it gave up.
struct Feed : MediaPlayer {
  std::vector<const MediaPlayer*> cancelled;
  void CancelFor(const MediaPlayer& p) override { cancelled.push_back(&p); }
  bool IsDone() const override { return false; }
};

// Stopping the players of a picture by its name: its WebP player's decoders and readers give
// it up, its video stops, and a GIF player of that name plays on.
TEST_F(MediaPlayersTest, StoppingAPicturesPlayersCancelsWhatFeedsItsWebPPlayerAndLeavesGifsAlone) {
  auto gifPlayer = GifPlayer();
  auto webp = std::make_shared<Player>(), otherWebp = std::make_shared<Player>(), video = std::make_shared<Player>();
  webp->name = video->name = gif->name;
  otherWebp->name = "else.webp";
  room.doorWebPAnimations = {otherWebp, webp};
  room.doorVideoPlayers = {video};
  auto decoder = std::make_shared<Feed>(), reader = std::make_shared<Feed>();
  room.doorWebPDecoders = {decoder};
  room.doorWebPCacheReaders = {reader};
  room.StopSpotMediaNamed("ANIM.GIF");
  EXPECT_EQ(room.doorAnimations, std::vector<std::shared_ptr<MediaPlayer>>{gifPlayer});
  EXPECT_EQ(room.doorWebPAnimations, std::vector<std::shared_ptr<MediaPlayer>>{otherWebp});
  EXPECT_TRUE(room.doorVideoPlayers.empty());
  EXPECT_EQ(decoder->cancelled, std::vector<const MediaPlayer*>{webp.get()});
  EXPECT_EQ(reader->cancelled, std::vector<const MediaPlayer*>{webp.get()});
  EXPECT_EQ(room.doorWebPDecoders.size(), 1u) << "left for the next pruning";
}

}  // namespace
