// The spot media lists: lookups, the visibility pass before every full paint, the
// freeing of GIF players out of sight for a minute, pruning and stopping.
#include <algorithm>
#include <set>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomModelHooks.h"

namespace {
using Players = std::vector<std::shared_ptr<MediaPlayer>>;

// The decoders and cache readers feeding a WebP player leave it be.
void CancelWebPFeeds(TheRoomStateMedia& room, const MediaPlayer& player) {
  for (auto& d : room.doorWebPDecoders)
    if (d) d->CancelFor(player);
  for (auto& r : room.doorWebPCacheReaders)
    if (r) r->CancelFor(player);
}

bool Named(const Players& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p && fw::String::Equals(p->name, name); });
}
// The picture the records hold for what the player plays: an animation shows its other
// frames in its own picture, never in the records'.
const fw::Picture* NativeOf(const std::shared_ptr<MediaPlayer>& player) {
  if (!player) return nullptr;
  if (const fw::Picture* held = player->RecordPicture()) return held;
  return player->currentPic ? player->currentPic->mNativePic.get() : nullptr;
}
// The first player of the list playing that very picture.
std::shared_ptr<MediaPlayer> Drawing(const Players& list, const fw::Picture* picture) {
  // Without this a null picture would match a player that has no picture either.
  if (!picture) return nullptr;
  for (const auto& p : list)
    if (p && NativeOf(p) == picture) return p;
  return nullptr;
}
}  // namespace

std::shared_ptr<MediaPlayer> TheRoom::getGifAnimation(const fw::Picture* picture) const {
  return Drawing(doorAnimations, picture);
}
std::shared_ptr<MediaPlayer> TheRoom::getWebPAnimation(const fw::Picture* picture) const {
  return Drawing(doorWebPAnimations, picture);
}
bool TheRoom::gifAnimationExists(const std::string& name) const { return Named(doorAnimations, name); }
bool TheRoom::webpAnimationExists(const std::string& name) const { return Named(doorWebPAnimations, name); }
bool TheRoom::videoSpotPlayerExists(const std::string& name) const { return Named(doorVideoPlayers, name); }

// Gathers what the spots show in their present states, then hides or shows the GIF and video
// players to match, and last loads again the GIFs freed while hidden that a spot now shows. WebP
// players are not touched here.
void TheRoom::SyncDoorAnimations() {
  if (doorAnimations.empty() && !mFreedHiddenGifs && doorVideoPlayers.empty()) return;
  std::set<const fw::Picture*> shownPictures;
  // Video players are matched by their record, GIF players by the picture itself, so both sets are
  // needed.
  std::set<const PictureInfo*> shownRecords;
  std::vector<std::shared_ptr<PictureInfo>> reload;
  for (const auto& spot : door) {
    if (!spot) continue;
    auto record = RETURNdoorpicINDEX(*spot, spot->state);
    if (!record) continue;
    shownRecords.insert(record.get());
    // Folded the same way as when FreeHiddenDoorAnimations stores the name, so the two meet
    // whatever the case.
    const std::string key = fw::String::CaseFold(record->name);
    if (record->image) {
      shownPictures.insert(record->image.get());
      if (mFreedHiddenGifs) mFreedHiddenGifs->erase(key);
    } else if (mFreedHiddenGifs && mFreedHiddenGifs->count(key) && !record->loaded && !record->f.empty() &&
               std::find(reload.begin(), reload.end(), record) == reload.end()) {
      // Only names freed for being hidden are loaded again, and a record shown by two spots is
      // listed once. The loading waits until the loops over spots and players are done.
      reload.push_back(record);
    }
  }
  bool newlyHidden = false;
  for (const auto& p : doorAnimations) {
    if (!p || !p->currentPic) continue;
    if (shownPictures.count(NativeOf(p))) {
      if (p->IsHiddenPaused()) p->ShowAgain();
    } else if (!p->IsHiddenPaused()) {
      // Reached only when the player goes from shown to hidden, so later paints do not hide it a
      // second time.
      p->HideFromView();
      newlyHidden = true;
    }
  }
  for (const auto& p : doorVideoPlayers) {
    if (!p) continue;
    auto target = p->TargetPicInfo();
    // A video player without a target record can't be matched to a spot, so it counts as shown.
    if (!target || shownRecords.count(target.get())) p->ShowAgain();
    else p->HideFromView();
  }
  // One check waits at a time. It comes after 61 seconds, so a GIF hidden now is past the 60
  // second limit when the check runs.
  if (newlyHidden && !mHiddenGifCheckPending) {
    mHiddenGifCheckPending = true;
    later(61000, [this] { FreeHiddenDoorAnimations(); });
  }
  for (const auto& record : reload) {
    // The name goes before the load: if that fails, the next paint does not try the same file
    // again.
    if (mFreedHiddenGifs) mFreedHiddenGifs->erase(fw::String::CaseFold(record->name));
    LoadDoorPic(fw::FolderItem(record->f), false);
  }
  // An empty set is dropped so that the early return at the top can apply again.
  if (mFreedHiddenGifs && mFreedHiddenGifs->empty()) mFreedHiddenGifs.reset();
}

// Drops GIF players hidden for a minute or more, along with the pictures their records hold, and
// notes the names so that SyncDoorAnimations can bring them back.
void TheRoom::FreeHiddenDoorAnimations() {
  Globals::StallMark("FreeHiddenDoorAnimations in");
  mHiddenGifCheckPending = false;
  const double now = Now();
  int64_t freed = 0, stillHidden = 0;
  std::string names;
  // Runs from the back, so an erase shifts only entries already visited.
  for (int64_t i = int64_t(doorAnimations.size()) - 1; i >= 0; --i) {
    auto p = doorAnimations[size_t(i)];
    if (!p || !p->IsHiddenPaused()) continue;
    // The times are microseconds. With one GIF hidden at 0 seconds and another at 30, the check at
    // 61 frees the first and finds the second at 31; the next check, at 91, frees that one too.
    if (now - p->HiddenSinceUs < 60000000) {
      ++stillHidden;
      continue;
    }
    p->RequestPause();
    for (const auto& record : PICTURES) {
      if (!record || !record->image || record->image.get() != NativeOf(p)) continue;
      if (!mFreedHiddenGifs) mFreedHiddenGifs = std::make_unique<std::set<std::string>>();
      mFreedHiddenGifs->insert(fw::String::CaseFold(record->name));
      names += (names.empty() ? "" : ", ") + record->name;
      record->image.reset();
      record->InvalidateAlpha();
      // SyncDoorAnimations loads a freed record again only if it has no image and is not marked
      // loaded, so both are cleared here.
      record->loaded = false;
      break;
    }
    doorAnimations.erase(doorAnimations.begin() + i);
    ++freed;
  }
  if (freed > 0)
    Globals::DebugLogCat(Globals::GFX,
                         "[GIF] let go " + std::to_string(freed) + " spot GIF(s) out of sight for a minute: " + names +
                             " (" + std::to_string(doorAnimations.size()) + " left)",
                         fw::Color::RGB(0, 255, 0));
  // The GIFs not yet due get another look in 30 seconds, unless a check is already waiting.
  if (stillHidden >= 1 && !mHiddenGifCheckPending) {
    mHiddenGifCheckPending = true;
    later(30000, [this] { FreeHiddenDoorAnimations(); });
  }
  Globals::StallMark("FreeHiddenDoorAnimations out");
}

// Drops the players whose picture or record no spot uses in any of its states, and returns how
// many went. Unlike the visibility pass it does not care which state is showing.
int64_t TheRoom::PruneRoomMedia() {
  std::set<const PictureInfo*> usedRecords;
  std::set<const fw::Picture*> usedPictures;
  for (const auto& spot : door) {
    if (!spot) continue;
    // Every state counts: a spot with three states that shows state 0 still keeps the media of
    // states 1 and 2.
    for (size_t i = 0; i < spot->stateInfos.size(); ++i)
      if (auto record = RETURNdoorpicINDEX(*spot, int64_t(i))) {
        usedRecords.insert(record.get());
        if (record->image) usedPictures.insert(record->image.get());
      }
  }
  // Clears every record holding the picture, not just the first, so none stays marked loaded
  // without its player.
  auto unload = [&](const fw::Picture* picture) {
    for (const auto& record : PICTURES)
      if (record && record->image && record->image.get() == picture) {
        record->image.reset();
        record->InvalidateAlpha();
        record->loaded = false;
      }
  };
  int64_t dropped = 0;
  auto prune = [&](Players& list, bool web) {
    for (int64_t i = int64_t(list.size()) - 1; i >= 0; --i) {
      auto p = list[size_t(i)];
      // Null entries and players without a current picture fall through and are dropped too.
      if (p && p->currentPic && usedPictures.count(NativeOf(p))) continue;
      if (p) {
        p->RequestPause();
        if (web) {
          CancelWebPFeeds(*this, *p);
          p->parentroom = nullptr;
        }
        unload(NativeOf(p));
      }
      list.erase(list.begin() + i);
      ++dropped;
    }
  };
  prune(doorAnimations, false);
  prune(doorWebPAnimations, true);
  // Swept after the pruning, which has just cancelled the feeds of the dropped WebP players.
  for (Players* list : {&doorWebPDecoders, &doorWebPCacheReaders})
    std::erase_if(*list, [](const auto& p) { return !p || p->IsDone(); });
  for (int64_t i = int64_t(doorVideoPlayers.size()) - 1; i >= 0; --i) {
    auto p = doorVideoPlayers[size_t(i)];
    auto target = p ? p->TargetPicInfo() : nullptr;
    if (target && usedRecords.count(target.get())) continue;
    if (p) {
      p->StopTimer();
      p->DisableAudio();
      // The record is emptied only while the room still lists it; the player may point to one that
      // has left PICTURES.
      if (target && std::find(PICTURES.begin(), PICTURES.end(), target) != PICTURES.end()) {
        target->image.reset();
        target->InvalidateAlpha();
        target->loaded = false;
      }
    }
    doorVideoPlayers.erase(doorVideoPlayers.begin() + i);
    ++dropped;
  }
  return dropped;
}

void TheRoom::StopSpotMediaNamed(const std::string& name) {
  // A GIF player shows what its picture holds and is left to the pruning. A WebP player's
  // decoders and cache readers give it up: run on, one would stamp the cache file of the
  // new picture with the old picture's frames.
  for (Players* list : {&doorWebPAnimations, &doorVideoPlayers}) {
    const bool web = list == &doorWebPAnimations;
    // Goes through the whole list, since several players may carry the name; from the back, so
    // erasing skips none.
    for (int64_t i = int64_t(list->size()) - 1; i >= 0; --i) {
      auto p = (*list)[size_t(i)];
      if (!p || !fw::String::Equals(p->name, name)) continue;
      p->RequestPause();
      p->StopTimer();
      p->DisableAudio();
      if (web) CancelWebPFeeds(*this, *p);
      // Something else may still share the player after the erase, so its link to the room is cut
      // first.
      p->parentroom = nullptr;
      list->erase(list->begin() + i);
    }
  }
}


// Switches the timers of the spot players and the three background players. Decoders and cache
// readers are left as they are.
void TheRoom::SetAnimationTimersRunning(bool running) {
  for (const Players* list : {&doorAnimations, &doorWebPAnimations, &doorVideoPlayers})
    for (const auto& p : *list)
      if (p) p->SetTimerRunning(running);
  for (const auto* p : {&backgroundAnimation, &backgroundWebPAnimation, &videoBGPlayer})
    if (*p) (*p)->SetTimerRunning(running);
}

// Stops and releases the spot and background media, decoders and cache readers included.
void TheRoom::StopAllRoomMedia() {
  for (Players* list : {&doorAnimations, &doorWebPAnimations, &doorWebPDecoders, &doorWebPCacheReaders,
                        &doorVideoPlayers}) {
    for (const auto& p : *list)
      if (p) {
        p->RequestPause();
        p->StopTimer();
        p->DisableAudio();
        // Cleared before the list lets go, as a player held elsewhere would otherwise keep
        // pointing to this room.
        p->parentroom = nullptr;
      }
    list->clear();
  }
  for (auto* p : {&videoBGPlayer, &backgroundAnimation, &backgroundWebPAnimation, &backgroundWebPDecoder,
                  &mWebPCacheReader}) {
    if (*p) {
      (*p)->StopTimer();
      (*p)->DisableAudio();
      (*p)->parentroom = nullptr;
    }
    p->reset();
  }
  // With the names forgotten, a later visibility pass does not load the freed GIFs again.
  mFreedHiddenGifs.reset();
}
