/*
 * Checks how picture records get local names and numbers, how they leave a room and how they
 * travel with a copied spot. The hooks catch picture requests and player removals, so nothing is
 * fetched. States refer to pictures by number, and those numbers have meaning only within one
 * room; copying therefore has to carry the records along, and pasting has to rewrite the numbers
 * in the pasted states.
 */
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "tests/room/RoomModelTestSupport.h"

using namespace roomtest;

namespace {
class PictureTest : public RoomFixture {
protected:
  std::vector<std::string> asked;
  void SetUp() override {
    // The base set-up runs first, so the request hook set here is not replaced by it.
    RoomFixture::SetUp();
    hooks.RequestPicture = [this](TheRoomModel&, const std::string& n, bool, const std::string& a) {
      asked.push_back(n + "|" + a);
    };
  }
  std::shared_ptr<PictureInfo> record(int64_t id, const std::string& name, const std::string& full = "") {
    auto p = std::make_shared<PictureInfo>();
    p->id = id;
    p->name = name;
    // Without a full name the record uses its local name for both, as a picture that does not come
    // from a web address.
    p->fullname = full.empty() ? name : full;
    room.PICTURES.push_back(p);
    return p;
  }
  // The first eight hex digits, built the same way as the suffix expected on local names.
  std::string md5(const std::string& s) { return fw::Codec::EncodeHex(fw::Digest::MD5(s), true).substr(0, 8); }
};
}  // namespace

TEST_F(PictureTest, WebAddressesGetLocalNames) {
  struct Case {
    std::string source, name, address;
  } cases[] = {
    { "http://h.example/media/door.png", "door.png", "http://h.example/media/door.png" },
    { "http://h.example/media/door.png?v=2", "door.png_" + md5("v=2"), "http://h.example/media/door.png?v=2" },
    { "http://h.example/get.php?file=door%20a.png&x=1", "get.php_door a.png",
      "http://h.example/get.php?file=door%20a.png&x=1" },
    { "http://h.example/pics/?v=3", "pics_" + md5("v=3"), "http://h.example/pics/?v=3" },
    { "plain.gif", "plain.gif", "" },
    { "Plain.GIF", "Plain.GIF", "" },
  };
  for (auto& c : cases) {
    asked.clear();
    PictureInfo p;
    p.name = c.source == "Plain.GIF" ? "plain.gif" : c.source;  // names differing only in case count as equal
    p.fullname = c.source;
    p.specialrequest(room);
    // By now the name is already the local one. The address must still come from fullname, or the
    // second request would lose it.
    p.specialrequest(room);  // the second call asks for the same, with no second suffix
    std::string expectedName = c.source == "Plain.GIF" ? "plain.gif" : c.name;
    EXPECT_EQ(p.name, expectedName) << c.source;
    EXPECT_EQ(asked, (std::vector<std::string> { expectedName + "|" + c.address, expectedName + "|" + c.address }))
        << c.source;
  }
  EXPECT_NE(md5("v=2"), md5("v=3"));
}

TEST_F(PictureTest, NumbersAreTheSmallestFree) {
  record(2, "b");
  record(3, "c");
  auto r = PictureInfo::GetPicInfo(room, "new.png");
  // Numbers 2 and 3 are taken, so the gap at 1 is filled instead of going on to 4.
  EXPECT_EQ(r->id, 1);
  // The third argument is what is looked up; the second, "x", matches no record. The next line
  // swaps the roles, and "b" as second argument finds nothing.
  EXPECT_EQ(PictureInfo::GetPicInfo(room, "x", "b"), room.PICTURES[0]);  // found by local name
  EXPECT_NE(PictureInfo::GetPicInfo(room, "b", "other"), room.PICTURES[0]);
  EXPECT_FALSE(PictureInfo::GetPicInfo(room, "x", ""));
  auto loaded = record(9, "l");
  loaded->image = fw::Picture::New(2, 2);
  loaded->loaded = true;
  auto c = loaded->clone();
  // A clone carries the record but not the loaded picture, so it must not claim to be loaded.
  EXPECT_FALSE(c->image);
  EXPECT_FALSE(c->loaded);
}

TEST_F(PictureTest, RemovingTheLastUserDropsTheRecordAndItsPlayers) {
  auto p = record(1, "a");
  p->image = fw::Picture::New(3, 3);
  std::vector<std::shared_ptr<fw::Picture>> dropped;
  hooks.RemoveAnimationsShowing = [&](TheRoomModel&, const std::shared_ptr<fw::Picture>& pic) {
    dropped.push_back(pic);
  };
  auto d = std::make_shared<DoorInfo>();
  d->parentroom = &room;
  room.door.push_back(d);
  // The only state that uses picture 1, so removing it leaves the record without a user.
  d->AddStatePic(1, 0, 0, false);
  PictureInfo::RemovePicture(*d, 0, true);
  EXPECT_TRUE(room.PICTURES.empty());
  // The record is gone from the room, but p still holds the picture, so its identity can be
  // compared.
  EXPECT_EQ(dropped, (std::vector<std::shared_ptr<fw::Picture>> { p->image }));
  EXPECT_EQ(calls.back(), "PAINTROOMAtMostOncePerPeriod");
}

// A picture already in the target is matched by name, ignoring case, and its number there is used.
// Otherwise the record keeps its own number if that is free, or takes the smallest free one. With
// only 1 taken, "a" moves from 1 to 2, which pushes "b" from 2 to 3, so states 1, 2, 1 become 2,
// 3, 2.
TEST_F(PictureTest, CopyAndPasteRenumberIntoTheTargetRoom) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, std::string>> target;  // records of the target room
    std::vector<int64_t> statesAfter;
    size_t added;
  } cases[] = {
    { "none there, numbers taken", { { 1, "q" }, { 2, "r" }, { 3, "s" }, { 4, "t" }, { 5, "u" } }, { 6, 7, 6 }, 2 },
    { "none there, numbers free", {}, { 1, 2, 1 }, 2 },
    { "same name under another number", { { 9, "A" } }, { 9, 2, 9 }, 1 },
    { "only number 1 taken", { { 1, "z" } }, { 2, 3, 2 }, 2 },
  };
  for (auto& c : cases) {
    RecordingRoom source, target;
    for (auto [id, n] : std::vector<std::pair<int64_t, std::string>> { { 1, "a" }, { 2, "b" } }) {
      auto p = std::make_shared<PictureInfo>();
      p->id = id;
      p->name = p->fullname = n;
      source.PICTURES.push_back(p);
    }
    for (auto& [id, n] : c.target) {
      auto p = std::make_shared<PictureInfo>();
      p->id = id;
      p->name = p->fullname = n;
      target.PICTURES.push_back(p);
    }
    auto spot = std::make_shared<DoorInfo>();
    spot->parentroom = &source;
    for (int64_t id : { 1, 2, 1 }) spot->AddStatePic(id, 0, 0, false);
    PictureInfo::CopyPictures(source, *spot);
    // The copy holds one entry per state, not per record: three entries for two pictures. Pasting
    // must still add the repeated picture only once.
    EXPECT_EQ(PictureInfo::PictureCopy().size(), 3u) << c.what;
    auto pasted = spot->clone(false);
    // The clone must belong to the target before pasting, while its states still carry the source
    // room's numbers.
    pasted->parentroom = &target;
    size_t before = target.PICTURES.size();
    PictureInfo::PastePictures(target, *pasted);
    std::vector<int64_t> states;
    for (auto& s : pasted->stateInfos) states.push_back(s->picId);
    EXPECT_EQ(states, c.statesAfter) << c.what;
    EXPECT_EQ(target.PICTURES.size() - before, c.added) << c.what;
    // A second paste of the same copy finds everything by name.
    auto again = spot->clone(false);
    // The copy is not used up by the first paste, and records added then are found again, so the
    // target does not grow.
    PictureInfo::PastePictures(target, *again);
    EXPECT_EQ(target.PICTURES.size() - before, c.added) << c.what;
  }
}
