// The room's pixel budget: the background and the spot pictures of one room together may
// hold so many pixels, each one so many; a picture past either is refused from its header.
// Large still spot pictures are decoded on other threads, so that a room of many big
// pictures never holds the loop for the length of their decodes.
#include <algorithm>
#include <set>

#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "graphics/PicturePlus.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "platform/loop/Thread.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/PictureProbe.h"
#include "room/model/PictureInfo.h"

namespace {

// Past this a decode costs the loop more than a few milliseconds.
constexpr int64_t kOffLoopPixels = 1024 * 1024;

// A background and a spot picture of one file are decoded apart: each goes its own way.
std::string Key(const fw::FolderItem& file, bool background) { return (background ? "bg:" : "spot:") + file.NativePath(); }
std::string PathOf(const std::string& key) { return key.substr(key.find(':') + 1); }
bool IsBackground(const std::string& key) { return key.rfind("bg:", 0) == 0; }

bool IsPngOrJpeg(const std::string& head) {
  return head.rfind("\x89PNG\r\n\x1a\n", 0) == 0 || head.rfind("\xFF\xD8\xFF", 0) == 0;
}

void ArmHandOn(TheRoom& room) {
  if (room.mOffLoopDrainArmed || room.mOffLoopDecoded.empty()) return;
  room.mOffLoopDrainArmed = true;
  std::weak_ptr<char> life = room.mMediaLife;
  fw::CallLater(0, [&room, life] {
    if (!life.expired()) room.HandOnDecodedPicture();
  });
}

}  // namespace

int64_t TheRoom::RoomPixelsInUse(bool withBackground) const {
  std::set<const fw::Picture*> seen;
  int64_t pixels = 0;
  auto held = [&](const std::shared_ptr<fw::Picture>& p) {
    if (p && seen.insert(p.get()).second) pixels += p->Width() * p->Height();
  };
  for (const auto& record : PICTURES)
    if (record) held(record->image);
  if (withBackground && CurrentBG) pixels += CurrentBG->Width() * CurrentBG->Height();
  // The room-size layers that keep the paint strokes drawn, the spots' gradients, and what
  // the web embeds' overlays are drawn into and keep.
  for (const auto& layer : mStrokeLayers) held(layer.pic);
  for (const auto& spot : door)
    if (spot) held(spot->mMacGradientCache);
  held(mMacCompOverlayBuf);
  held(mMacCompOverlay);
  for (const auto& slot : mMacCompSlots) held(slot.picture);
  for (const auto& [path, reserved] : mOffLoopDecodes) pixels += reserved;
  return pixels;
}

bool TheRoom::PicturePixelsFit(int64_t pixels, const fw::Picture* replacing) const {
  const int64_t freed = replacing ? replacing->Width() * replacing->Height() : 0;
  return RoomPixelsInUse(true) - freed + pixels <= PictureProbe::kRoomPixels;
}

std::shared_ptr<MyPicture> TheRoom::LoadRoomPicture(const fw::FolderItem& file, bool background) {
  // A new background replaces the old one, so only the spot pictures stand beside it.
  const int64_t left = std::max<int64_t>(0, PictureProbe::kRoomPixels - RoomPixelsInUse(!background));
  const int64_t budget = std::min(PictureProbe::kPicturePixels, left);
  if (mOffLoopTaken && mOffLoopTaken->first == Key(file, background)) {
    const auto& picture = mOffLoopTaken->second;
    if (!picture || picture->Width < 1 || !MediaFolders::WithinBudget(file, budget)) return nullptr;
    return picture;
  }
  return MediaFolders::LoadMyPictureSmart(file, budget);
}

bool TheRoom::DecodeOffLoop(const fw::FolderItem& file, bool background, bool fromNetwork) {
  if (!file) return false;
  const std::string key = Key(file, background), path = file.NativePath();
  if (mOffLoopTaken && mOffLoopTaken->first == key) return false;
  if (mOffLoopDecodes.count(key)) return true;
  const std::string name = file.Name();
  const bool wanted = background ? fw::String::Equals(ROOMINFObgname, name)
                                 : std::any_of(PICTURES.begin(), PICTURES.end(), [&](const auto& record) {
                                     return record && !record->loaded && fw::String::Equals(record->name, name);
                                   });
  if (!wanted || !file.Exists() || file.IsFolder()) return false;
  const std::string head = MediaFolders::FileBytes(file, PictureProbe::kHeadBytes);
  const auto size = PictureProbe::Dimensions(head);
  if (!IsPngOrJpeg(head) || !size || size->Pixels() <= kOffLoopPixels) return false;
  // One past the budget is refused where it is loaded, with its log line.
  const int64_t left = PictureProbe::kRoomPixels - RoomPixelsInUse(!background);
  if (size->Pixels() > std::min(PictureProbe::kPicturePixels, left)) return false;
  mOffLoopDecodes[key] = size->Pixels();
  if (background) mOffLoopFromNetwork[key] = fromNetwork;
  auto result = std::make_shared<std::shared_ptr<MyPicture>>();
  std::weak_ptr<char> life = mMediaLife;
  fw::RunInBackgroundThen(
      [path, result] {
        try {
          const std::string bytes = MediaFolders::FileBytes(fw::FolderItem(path));
          // The room's form too (its mask is a pass over every pixel): a new picture only.
          if (!bytes.empty()) *result = MyPicture::New(fw::Picture::FromData(bytes), GdiPlus::Format32bppPARGB);
        } catch (...) {
          // Any failure, out of memory too, is a picture that does not decode: the arrival
          // is still decided and its share of the budget given back.
          result->reset();
        }
      },
      [this, life, key, result] {
        if (life.expired()) return;
        mOffLoopDecoded.emplace_back(key, std::move(*result));
        ArmHandOn(*this);
      });
  return true;
}

bool TheRoom::DecodingOffLoop(const fw::FolderItem& file, bool background) const {
  return file && mOffLoopDecodes.count(Key(file, background)) > 0;
}

void TheRoom::AwaitOffLoopDecode(const fw::FolderItem& file, bool background, std::function<void(bool)> done) {
  if (DecodingOffLoop(file, background)) mOffLoopWaiters[Key(file, background)].push_back(std::move(done));
}

bool TheRoom::DoorPicFailed(const std::string& name) const {
  return std::any_of(PICTURES.begin(), PICTURES.end(), [&](const auto& p) {
    return p && fw::String::Equals(p->name, name) && p->loaded && !p->image && !p->f.empty();
  });
}

// One picture a loop turn: turning it into the room's form and keying it take a while too.
void TheRoom::HandOnDecodedPicture() {
  mOffLoopDrainArmed = false;
  if (mOffLoopDecoded.empty()) return;
  auto next = std::move(mOffLoopDecoded.front());
  mOffLoopDecoded.erase(mOffLoopDecoded.begin());
  const std::string key = next.first;
  mOffLoopDecodes.erase(key);
  std::vector<std::function<void(bool)>> waiters;
  if (auto it = mOffLoopWaiters.find(key); it != mOffLoopWaiters.end()) {
    waiters = std::move(it->second);
    mOffLoopWaiters.erase(it);
  }
  fw::FolderItem file(PathOf(key));
  bool failed = !next.second;
  // A cached file that does not decode is dropped, as a broken download is, so it is fetched
  // again; one that someone waits on is theirs to drop.
  if (failed && waiters.empty() && file.Exists() && !file.IsFolder()) file.Delete();
  mOffLoopTaken = std::move(next);
  if (!IsBackground(key)) {
    LoadDoorPic(file, true);
    failed = failed || DoorPicFailed(file.Name());
  } else if (fw::String::Equals(ROOMINFObgname, file.Name())) {
    const bool fromNetwork = mOffLoopFromNetwork[key];
    if (auto picture = LoadRoomPicture(file, true); picture && picture->Width >= 1)
      LoadBackgroundPic(picture, fromNetwork, file);
    else
      failed = true;
  }
  mOffLoopFromNetwork.erase(key);
  mOffLoopTaken.reset();
  ArmHandOn(*this);
  for (auto& done : waiters) done(failed);
}
