// Pictures on disk become the room's: spot pictures into every record of their name, each
// colour kept whatever the room's transparency, the background with "ROOMREADY", the
// favicon at 16 x 16, and the requests that refuse names or fetch what is missing or empty.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "graphics/PicturePlus.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "tests/room/media/MediaTestKit.h"

namespace {

using namespace kc_test;

std::string Png(int w, int h, const std::function<uint32_t(int, int)>& colour) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * w + x] = colour(x, y);
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

// A GIF of one row whose pixels are palette indexes; each code follows a clear code, so
// every code is 4 bits wide and no table is built.
std::string Gif(const std::vector<uint8_t>& indexes, const std::vector<uint32_t>& palette) {
  std::string g = "GIF89a";
  auto le16 = [&](int v) { g += char(v & 0xFF), g += char(v >> 8); };
  le16(int(indexes.size()));
  le16(1);
  g += char(0x82), g += char(0), g += char(0);  // global table of 8 entries
  for (size_t i = 0; i < 8; ++i) {
    const uint32_t c = i < palette.size() ? palette[i] : 0;
    g += char(c >> 16), g += char(c >> 8), g += char(c);
  }
  g += ',';
  le16(0), le16(0), le16(int(indexes.size())), le16(1);
  g += char(0);
  g += char(3);  // minimum code size: clear is 8, end 9
  std::string data;
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](uint32_t code) {
    acc |= code << bits;
    bits += 4;
    while (bits >= 8) data += char(acc & 0xFF), acc >>= 8, bits -= 8;
  };
  for (uint8_t i : indexes) put(8), put(i);
  put(9);
  if (bits > 0) data += char(acc & 0xFF);
  g += char(data.size()) + data + char(0) + ';';
  return g;
}

class MediaLoadTest : public ::testing::Test {
protected:
  MediaFolderScope media { "media-load" };
  std::vector<std::string> events;
  TheRoom room;
  void SetUp() override {
    room.serverMedia = "Srv";
    RoomModelHooks::Current().triggerHotspotEvents = [this](TheRoomModel&, const std::string& e) {
      events.push_back(e);
      return false;
    };
  }
  void TearDown() override {
    RoomModelHooks::Current().triggerHotspotEvents = nullptr;
    room.Destroy();
  }
  std::shared_ptr<PictureInfo> Record(int64_t id, const std::string& name, int64_t transparency = -1) {
    auto r = std::make_shared<PictureInfo>();
    r->id = id;
    r->name = r->fullname = name;
    r->transparency = transparency;
    room.PICTURES.push_back(r);
    return r;
  }
  std::shared_ptr<DoorInfo> Spot(int64_t picId) {
    auto d = std::make_shared<DoorInfo>();
    d->parentroom = &room;
    d->id = int64_t(room.door.size()) + 1;
    d->AddStatePic(picId, 0, 0, false);
    d->state = 0;
    room.door.push_back(d);
    return d;
  }
  fw::FolderItem File(const std::string& relative, const std::string& bytes) {
    return fw::FolderItem(media.Write(relative, bytes).string());
  }
};

TEST_F(MediaLoadTest, OneFileLoadsEveryRecordOfItsNameWhateverTheLetterCase) {
  auto a = Record(1, "door.png"), b = Record(2, "DOOR.PNG"), unshown = Record(3, "door.png");
  Spot(1), Spot(2), Spot(1);
  const auto file = File("Srv/Pictures/door.png", Png(8, 4, [](int, int) { return 0xFF00FF00u; }));
  room.LoadDoorPic(file, true);
  for (const auto& r : {a, b}) {
    ASSERT_TRUE(r->image) << r->name;
    EXPECT_EQ(r->image->Width(), 8);
    EXPECT_TRUE(r->loaded);
  }
  EXPECT_FALSE(unshown->image) << "a record no spot shows only learns its file";
  EXPECT_EQ(unshown->f, file.NativePath());
}

// A room's transparency for a picture sets up a colour key that no drawing here honours:
// every pixel keeps the colour and the opacity its file gives it.
TEST_F(MediaLoadTest, StillPicturesKeepEveryColourWhateverTheRoomsTransparency) {
  const uint32_t corner = 0xFF808080u, near = 0xFF8C8C8Cu, far = 0xFF8D8D8Du;
  const std::string png = Png(3, 2, [&](int x, int y) { return y == 1 && x == 0 ? corner : x == 1 ? near : far; });
  const std::string gif = Gif({5, 1, 5}, {0x000000, 0xFF0000, 0, 0, 0, 0x00FF00});
  const std::string clear = Png(3, 2, [&](int x, int) { return x == 2 ? 0x00000000u : corner; });
  struct Case {
    const char* name;
    const std::string& bytes;
    int64_t transparency;
    std::vector<uint32_t> row0;
  } cases[] = {
      {"corner.png", png, 0, {far, near, far}},
      {"palette.gif", gif, 5, {0xFF00FF00u, 0xFFFF0000u, 0xFF00FF00u}},
      {"none.png", png, 300, {far, near, far}},
      {"minus.png", png, -1, {far, near, far}},
      {"clear.png", clear, 0, {corner, corner, 0}},
  };
  int64_t id = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Record(++id, c.name, c.transparency);
    Spot(id);
    room.LoadDoorPic(File(std::string("Srv/Pictures/") + c.name, c.bytes), false);
    ASSERT_TRUE(r->image);
    const uint32_t* px = r->image->Pixels();
    for (size_t x = 0; x < c.row0.size(); ++x)
      if (c.row0[x] >> 24 == 0) EXPECT_EQ(px[x] >> 24, 0u) << "pixel " << x;
      else EXPECT_EQ(px[x], c.row0[x]) << "pixel " << x << " " << std::hex << px[x];
  }
}

TEST_F(MediaLoadTest, TheBackgroundFromDiskIsShownAndTheRoomIsReady) {
  room.ROOMINFObgname = "bg.png";
  File("Pictures/bg.png", Png(40, 30, [](int, int) { return 0xFF102030u; }));
  File("Srv/Pictures/bg.png", Png(10, 10, [](int, int) { return 0xFFFFFFFFu; }));
  EXPECT_FALSE(room.RequestPicture("bg.png", true, "")) << "a load from disk answers false";
  ASSERT_TRUE(room.CurrentBG);
  EXPECT_EQ(room.CurrentBG->Width(), 40) << "the shared copy wins";
  EXPECT_EQ(events, std::vector<std::string>{"ROOMREADY"});
  EXPECT_TRUE(room.needsRoomFit) << "a new size fits a room that is not shown";
  EXPECT_TRUE(room.keldarfile.empty()) << "nothing is fetched";
  // The same picture arriving from the network paints and answers true.
  auto picture = MediaFolders::LoadMyPictureSmart(fw::FolderItem(media.Path("Pictures/bg.png").string()));
  EXPECT_TRUE(room.LoadBackgroundPic(picture, true, fw::FolderItem()));
  // A video background without the video bridge leaves the background as it was.
  const auto video = File("Srv/Pictures/film.png", std::string("\0\0\0\x18" "ftypmp42", 12) + std::string(20, '\0'));
  EXPECT_FALSE(room.LoadBackgroundPic(nullptr, false, video));
  EXPECT_EQ(room.CurrentBG->Width(), 40);
}

TEST_F(MediaLoadTest, RequestsRefuseNamesThatAreNoFileAndFetchWhatIsEmpty) {
  for (const char* bad : {"", "   ", "a/b", "..", "a\\b"}) {
    EXPECT_FALSE(room.RequestPicture(bad, false, "")) << bad;
    EXPECT_FALSE(std::filesystem::exists(media.root / "Media")) << "nothing is made for " << bad;
  }
  // A server whose name leaves no folder name has no media folder: nothing is fetched.
  room.serverMedia.clear();
  EXPECT_FALSE(room.RequestPicture("a.png", false, ""));
  EXPECT_TRUE(room.keldarfile.empty());
  room.serverMedia = "Srv";
  // An empty shared copy is fetched again, over the chat road without an HTTP address.
  File("Pictures/empty.png", "");
  EXPECT_FALSE(room.RequestPicture("empty.png", false, ""));
  ASSERT_EQ(room.keldarfile.size(), 1u);
  EXPECT_EQ(room.keldarfile.front()->writeFile.NativePath(), media.Path("Pictures/empty.png.tmp").string());
  room.DownloadsHault();
  // The favicon is never a background: it becomes the 16 x 16 server icon.
  auto before = room.CurrentBG;
  File("Srv/Pictures/favicon.ico", Png(48, 20, [](int, int) { return 0xFF0000FFu; }));
  EXPECT_FALSE(room.RequestPicture("favicon.ico", true, ""));
  ASSERT_TRUE(room.servericon);
  EXPECT_EQ(room.servericon->Width(), 16);
  EXPECT_EQ(room.servericon->Height(), 16);
  EXPECT_EQ(room.CurrentBG, before);
}

// An icon file holding several sizes gives the server icon from its 16-pixel entry, as the
// icon decoder chooses, whatever the file is called.
TEST_F(MediaLoadTest, TheFaviconTakesTheIconFilesSixteenPixelEntry) {
  const std::string small = Png(16, 16, [](int, int) { return 0xFF0000FFu; });
  const std::string large = Png(32, 32, [](int, int) { return 0xFFFF0000u; });
  std::string ico;
  auto le16 = [&](uint32_t v) { ico.push_back(char(v & 255)), ico.push_back(char(v >> 8 & 255)); };
  auto le32 = [&](uint32_t v) { le16(v & 0xFFFF), le16(v >> 16); };
  le16(0), le16(1), le16(2);
  uint32_t at = 6 + 2 * 16;
  for (const auto* e : {&large, &small}) {
    const int w = e == &large ? 32 : 16;
    ico.push_back(char(w)), ico.push_back(char(w)), ico.push_back(0), ico.push_back(0);
    le16(1), le16(32), le32(uint32_t(e->size())), le32(at);
    at += uint32_t(e->size());
  }
  ico += large + small;
  File("Srv/Pictures/favicon.ico", ico);
  EXPECT_FALSE(room.RequestPicture("favicon.ico", true, ""));
  ASSERT_TRUE(room.servericon);
  EXPECT_EQ(room.servericon->Pixels()[8 * 16 + 8] & 0xFFFFFFu, 0x0000FFu) << "not the 16-pixel entry";
}

TEST_F(MediaLoadTest, ReloadMediaDeletesOnlyTheServersCopies) {
  auto r = Record(1, "spot.png");
  Spot(1);
  room.ROOMINFObgname = "bg.png";
  const std::string png = Png(4, 4, [](int, int) { return 0xFF445566u; });
  File("Pictures/spot.png", png);
  File("Srv/Pictures/spot.png", png);
  File("Srv/Pictures/bg.png", png);
  room.LoadDoorPic(fw::FolderItem(media.Path("Pictures/spot.png").string()), false);
  ASSERT_TRUE(r->image);
  room.ReloadMedia();
  EXPECT_FALSE(r->image);
  EXPECT_FALSE(r->loaded);
  EXPECT_TRUE(std::filesystem::exists(media.Path("Pictures/spot.png")));
  EXPECT_FALSE(std::filesystem::exists(media.Path("Srv/Pictures/spot.png")));
  EXPECT_FALSE(std::filesystem::exists(media.Path("Srv/Pictures/bg.png")));
}

// A picture a room names by a local path is the media folders' alone: loaded from there,
// else asked of no one, whichever road asks for it (a spot picture, the background, a reload).
TEST_F(MediaLoadTest, PicturesNamedByALocalPathAreLoadedFromTheMediaFoldersOrAskedOfNoOne) {
  const std::string png = Png(4, 4, [](int, int) { return 0xFF445566u; });
  auto held = Record(1, "held.png"), missing = Record(2, "door.png"), plain = Record(3, "plain.png");
  held->fullname = "C:\\pics\\held.png";
  missing->fullname = "C:\\pics\\door.png";
  Spot(1), Spot(2), Spot(3);
  File("Srv/Pictures/held.png", png);
  const auto asked = [&] {
    std::vector<std::string> names;
    for (const auto& f : room.keldarfile) names.push_back(f->writeFile.Name());
    room.DownloadsHault();
    return names;
  };
  EXPECT_FALSE(room.RequestPicture("held.png", false, held->fullname));
  EXPECT_TRUE(held->image) << "the media folder's file is not loaded";
  EXPECT_FALSE(room.RequestPicture("door.png", false, missing->fullname));
  EXPECT_FALSE(room.RequestPicture("bg.png", true, "C:\\art/bg.png"));
  EXPECT_EQ(asked(), std::vector<std::string> {});
  // A reload drops the server's copies and asks again: the plain name only.
  room.fullyloggedin = true;
  room.error = false;
  room.ReloadMedia();
  EXPECT_EQ(asked(), std::vector<std::string> {"plain.png.tmp"});
}

TEST_F(MediaLoadTest, APictureClaimingTooManyPixelsIsNotDecoded) {
  // A header of 10000 x 10000 (100 million pixels) with almost nothing behind it.
  std::string gif = "GIF89a";
  gif += std::string("\x10\x27\x10\x27\x00\x00\x00", 7);
  gif += std::string(",\0\0\0\0\x10\x27\x10\x27\0\x02\x02\x4c\x01\0;", 16);
  EXPECT_FALSE(MediaFolders::LoadMyPictureSmart(File("huge.gif", gif)));
}

// A small picture with a long tail: read whole only while the file is within what a
// picture file may be, so a room's file of gigabytes costs no memory.
TEST_F(MediaLoadTest, APictureFileLongerThanThePictureCapIsNotRead) {
  for (const int64_t length : {int64_t(0), fw::Picture::kMaxFileBytes, fw::Picture::kMaxFileBytes + 1}) {
    SCOPED_TRACE(length);
    const auto file = File("Pictures/tail.png", Png(8, 6, [](int, int) { return 0xFF204060u; }));
    if (length) std::filesystem::resize_file(file.NativePath(), uintmax_t(length));
    const auto picture = MediaFolders::LoadMyPictureSmart(file);
    EXPECT_EQ(bool(picture), length <= fw::Picture::kMaxFileBytes);
    EXPECT_EQ(MediaFolders::FileBytes(file).empty(), length > fw::Picture::kMaxFileBytes);
  }
}

// A PNG header claiming w x h pixels, with nothing behind it.
std::string PngClaiming(uint32_t w, uint32_t h) {
  auto be32 = [](uint32_t v) { return std::string {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5);
}

// The room's pictures share one budget: what its background and other spot pictures hold
// counts against a new one, and a picture past its own budget is refused from its header.
TEST_F(MediaLoadTest, SpotPicturesWithinTheRoomsPixelBudget) {
  struct Case {
    const char* name;
    std::string bytes;
    int64_t heldByBackground;  // pixels of the background already shown
    bool loads;
  };
  const std::string small = Png(100, 80, [](int, int) { return 0xFF2040C0u; });
  const Case cases[] = {
    {"ordinary", small, 0, true},
    {"beside a large background", small, 4096 * 4096, true},
    {"past what the room has left", small, 3 * 4096 * 4096 - 4000, false},
    {"past a picture's own budget", PngClaiming(4097, 4096), 0, false},
    {"claiming 7000 x 7000", PngClaiming(7000, 7000), 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    room.PICTURES.clear();
    room.door.clear();
    room.CurrentBG.reset();
    if (c.heldByBackground > 0)
      room.CurrentBG = std::make_shared<PicturePlus>(MyPicture::New(fw::Picture::New(c.heldByBackground / 4096, 4096), GdiPlus::Format32bppPARGB));
    auto record = Record(1, "spot.png");
    Spot(1);
    room.LoadDoorPic(File("Srv/Pictures/spot.png", c.bytes), false);
    EXPECT_TRUE(record->loaded);
    EXPECT_EQ(record->image != nullptr, c.loads);
  }
  room.CurrentBG.reset();
  EXPECT_NE(Globals::DumpCrashLog().find("refused as unreadable: spot.png claims 7000 x 7000 pixels"), std::string::npos);
}

// A large still picture decodes on another thread; the record takes it when it is back,
// and the room's budget counts it while it is under way.
TEST_F(MediaLoadTest, ALargeSpotPictureDecodesOffTheLoop) {
  auto record = Record(1, "big.png");
  Spot(1);
  room.LoadDoorPic(File("Srv/Pictures/big.png", Png(1200, 1000, [](int x, int) { return 0xFF000000u | uint32_t(x); })), true);
  EXPECT_FALSE(record->loaded) << "left for the decode";
  EXPECT_EQ(room.RoomPixelsInUse(false), 1200 * 1000);
  ASSERT_TRUE(RunLoopUntil([&] { return record->loaded; }));
  ASSERT_TRUE(record->image);
  EXPECT_EQ(record->image->Width(), 1200);
  EXPECT_EQ(record->image->Height(), 1000);
  EXPECT_EQ(room.RoomPixelsInUse(false), 1200 * 1000);
}

TEST_F(MediaLoadTest, ALargeBackgroundDecodesOffTheLoopAndAFileThatDoesNotDecodeGoes) {
  room.ROOMINFObgname = "wide.png";
  media.Write("Srv/Pictures/wide.png", Png(1600, 900, [](int, int y) { return 0xFF000000u | uint32_t(y); }));
  EXPECT_FALSE(room.RequestPicture("wide.png", true, ""));
  EXPECT_TRUE(events.empty()) << "the room is not ready before its background";
  ASSERT_TRUE(RunLoopUntil([&] { return room.CurrentBG && room.CurrentBG->Width() == 1600; }));
  EXPECT_EQ(room.CurrentBG->Height(), 900);
  EXPECT_EQ(events, (std::vector<std::string> {"ROOMREADY"}));

  // The signature and header of a large picture, then bytes that are no chunk.
  std::string broken = Png(1600, 900, [](int, int) { return 0xFF000000u; });
  broken = broken.substr(0, 33) + std::string(100, '\xFF');
  room.ROOMINFObgname = "broken.png";
  media.Write("Srv/Pictures/broken.png", broken);
  room.RequestPicture("broken.png", true, "");
  ASSERT_TRUE(RunLoopUntil([&] { return !std::filesystem::exists(media.Path("Srv/Pictures/broken.png")); }));
  EXPECT_EQ(room.CurrentBG->Width(), 1600) << "the old background stays";
}

}  // namespace

namespace {

struct FakeVideo : MediaPlayer {
  std::shared_ptr<PictureInfo> target;
  bool IsValid() const override { return true; }
  int64_t Width() const override { return 6; }
  int64_t Height() const override { return 4; }
  bool TryPullFrameNow() override {
    currentPic = MyPicture::New(int64_t(6), int64_t(4));
    return true;
  }
  void SetTargetPicInfo(const std::shared_ptr<PictureInfo>& r) override { target = r; }
  std::shared_ptr<PictureInfo> TargetPicInfo() const override { return target; }
};

TEST_F(MediaLoadTest, SpotVideosGoToTheVideoPlayerOrToThePictureLoaderWithoutTheBridge) {
  const std::string mp4 = std::string("\0\0\0\x18" "ftypmp42", 12) + std::string(20, '\0');
  auto a = Record(1, "clip.mp4"), b = Record(2, "CLIP.mp4");
  Spot(1), Spot(2);
  const auto file = File("Srv/Pictures/clip.mp4", mp4);
  room.LoadDoorPic(file, false);
  EXPECT_TRUE(a->loaded) << "without the bridge the picture loader tries the file";
  EXPECT_FALSE(a->image);
  EXPECT_TRUE(room.doorVideoPlayers.empty());
  a->loaded = false;
  auto& h = RoomMediaHooks::Current();
  h.VideoBridgeAvailable = [] { return true; };
  int made = 0;
  h.MakeVideoPlayer = [&](const std::string&, TheRoom&, bool background, const std::string& spot) {
    EXPECT_FALSE(background);
    ++made;
    auto v = std::make_shared<FakeVideo>();
    v->name = spot;
    return v;
  };
  room.LoadDoorPic(file, false);
  ASSERT_EQ(room.doorVideoPlayers.size(), 1u);
  EXPECT_EQ(made, 1) << "one player per picture name";
  ASSERT_TRUE(a->image);
  EXPECT_EQ(a->image, room.doorVideoPlayers.front()->currentPic->RBPicture());
  EXPECT_TRUE(a->hasAlpha);
}

}  // namespace
