// Room clearing and the room description put in place in the room model: on entry every
// spot goes; on a reload the spots the saved room still holds keep their objects and are
// merged with the server's version. The description was read whole before any of this.
#include <algorithm>
#include <map>

#include "core/Globals.h"
#include "core/StringUtils.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TextEncoding.h"
#include "platform/draw/Graphics.h"
#include "props/decorations/DecorationManager.h"
#include "props/PropCache.h"
#include "room/embeds/WebViewService.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/DoorInfo.h"
#include "room/model/DrawInfo.h"
#include "room/model/PictureInfo.h"
#include "room/dispatch/RoomSetReload.h"
#include "room/dispatch/RoomText.h"
#include "room/dispatch/SpotCopies.h"
#include "room/TheRoom.h"
#include "room/model/RoomModelHooks.h"
#include "room/dispatch/TheRoomDispatch.h"
#include "room/model/UserInfo.h"

namespace {

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The room's animated background goes with it: stopped, cut from the room, let go.
template <class A, class W>
void DropBackgroundAnimations(A& gif, W& webp) {
  auto drop = [](auto& a) {
    if (!a) return;
    a->StopTimer();
    a->parentroom = nullptr;
    a.reset();
  };
  drop(gif);
  drop(webp);
}

}  // namespace

void TheRoom::clearroomForDispatch(bool all) {
  if (all) {
    bgDownloadPercent = -1;
    DropBackgroundAnimations(backgroundAnimation, backgroundWebPAnimation);
    // Whatever comes next, the same background name must load again to count as loaded.
    mBgLoadedFor.clear();
    // The room left needs no background: the entry begun reads its own at its end.
    mBackgroundAfterRead = false;
  }
  // Decoded animation frames belong to the room being left.
  DecorationManager::FreeAllFrames();
  Globals::StallMark("clearroom: decorations freed");
  if (all)
    if (auto& cleared = RoomModelHooks::Current().scriptRoomCleared) cleared(*this);
  loosepropsid.resize(1);
  loosepropscrc.resize(1);
  loosepropsx.resize(1);
  loosepropsy.resize(1);
  // A reload too: the spot under the pointer rolls over again, with its tip as saved.
  olddoorMouseOver.reset();
  highlitedoor.reset();
  mouseoverDoor.reset();
  if (all) InputRoomCleared();
  const auto temps = std::count_if(door.begin(), door.end(), [](const auto& d) { return d->temp; });
  std::string suffix = " (every spot kept; the save merges them)";
  if (all)
    suffix = temps > 0 ? " (room entry: every spot goes, the " + std::to_string(temps) + " script spots are DESTROYED)"
                       : " (room entry: every spot goes)";
  Globals::DebugLogCat(Globals::ZIRN,
                       std::string("[CLEARROOM] all=") + (all ? "True" : "False") + " doors=" +
                           std::to_string(door.size()) + " temp=" + std::to_string(temps) + suffix,
                       fw::Color::RGB(0, 255, 0));
  if (all)
    for (const auto& d : door) {
      // The page and its sound go with the room; a view kept would also hold a slot.
      d->closeWebEmbed(false);
      SpotCopies::restore(*d, false);
      d->parentroom = nullptr;
      if (d->ZirnEventHandlers) d->ZirnEventHandlers->clear();
      if (d->scriptHandlers) d->scriptHandlers->clear();
    }
  Globals::StallMark("clearroom: spots torn down");
  draw.clear();
  // The texts of the strokes and spots gone were shaped for drawing: those lines go too.
  fw::Graphics::ForgetShapedLines();
  Rpropids.clear();
  Globals::CloseHelpTag();
  if (all) {
    EndMediaVisit();
    // A new visit: script downloads and muted script boxes of the last one lose their hold.
    ++roomVisit;
    DimRoomAlpha = 0;
    auto& media = RoomMediaHooks::Current();
    if (media.stop) media.stop();
    // Music started by an outgoing-chat navigation plays on into the room it leads to.
    if (!outchatNav && media.midistop) media.midistop();
    Globals::StallMark("clearroom: sound stopped");
    // Entering a room drops a new-spot request still waiting for its answer.
    newdooradded = pendingShapeArmed = pendingCenterArmed = withinNav = false;
    hideUsers = hideSmileys = hideBubbles = lockUserProps = navInProgress = outchatNav = false;
    for (const auto& u : user) {
      u->SetRunMode(fw::Timer::Mode::Off);
      u->parentroom = nullptr;
    }
    if (currentUser) currentUser->parentroom = nullptr;
    currentUser.reset();
    user.clear();
    userLayered.clear();
    DetachBubbles();
    if (mBubbleAnimator) mBubbleAnimator->SetRunMode(fw::Timer::Mode::Off);
    Globals::StallMark("clearroom: users and bubbles gone");
    // Views a script made for this room and no spot holds any more.
    auto& views = WebViewService::Get();
    for (const int32_t h : createdWebViewHandles)
      if (h >= 0) {
        views.NavigateView(h, "about:blank");
        views.SetVisibleView(h, false);
        views.SuspendView(h);
        views.DestroyView(h);
      }
    createdWebViewHandles.clear();
    Globals::StallMark("clearroom: web views gone");
  }
  door.clear();
  if (all) StopAllRoomMedia();  // the spot and background players of the room left behind
  mHasPinnedDoors = false;
  PropM::CacheRemovePropThrottled();  // the props of the room left behind
  Globals::StallMark("clearroom: prop cache pruned");
}

void TheRoom::roomdataForDispatch(const RoomDescription& d, bool entering,
                                  std::map<int64_t, std::shared_ptr<DoorInfo>>* keptSpots,
                                  std::map<int64_t, std::shared_ptr<PictureInfo>>* keptPictures) {
  const std::string enc = serverTextEncoding;
  doubleclickdoor = -1;
  ROOMINFOflags = static_cast<int32_t>(d.flags);
  ROOMINFOartist = RoomText::FromServer(d.artist, enc);
  ROOMINFOname = RoomText::FromServer(d.name, enc);
  UpdateRoomTitles();
  customBGurl.clear();
  const std::string background = Trimmed(RoomText::FromServer(d.background, enc));
  ROOMINFObgfullname = background;
  ROOMINFObgname = background;
  if (background.find('/') != std::string::npos) {
    // Becomes a file in the media folder: one plain name, never a path.
    ROOMINFObgname = TheRoomDispatch::SafeFileName(StringUtils::urlfilename(background));
    customBGurl = background;
  }
  ROOMINFOpasswordBytes = d.password;
  ROOMINFOpassword = fw::TextEncoding::MacRoman().ToUTF8(d.password);

  Globals::StallMark("roomdata loose props in (" + std::to_string(d.looseProps.size()) + ")");
  for (const auto& p : d.looseProps) {
    LOOSEpropADD(p.y, p.x, p.id, p.crc, true);
    const std::vector<int64_t> one { p.id };
    RequestProp(&one);
  }
  Globals::StallMark("roomdata spots in (" + std::to_string(d.spots.size()) + ")");
  int64_t cornerless = 0, cornersLeftOut = 0;
  for (const auto& s : d.spots) {
    auto spot = std::make_shared<DoorInfo>();
    spot->parentroom = this;
    spot->flags = s.flags;
    spot->drawlayer = s.drawlayer;
    spot->refCon = s.refCon;
    spot->y = s.y;
    spot->x = s.x;
    spot->id = s.id;
    spot->dest = s.dest;
    spot->type = s.type;
    spot->state = s.state;
    spot->name = RoomText::FromServer(s.name, enc);
    spot->script = RoomText::FromServer(s.script, enc);
    spot->Points = s.Points;
    door.push_back(spot);
    if (s.cornersLeftOut > 0) {
      ++cornerless;
      cornersLeftOut += s.cornersLeftOut;
    }
    // An outline of fewer than three points cannot be clicked or seen: tell the operator how
    // to reach it. The spots read without their corners have one line for them all, below.
    if (const int64_t points = (static_cast<int64_t>(s.Points.size()) - 1) / 2;
        entering && (currentUserStatus & 1) != 0 && points < 3 && s.cornersLeftOut == 0 && isAuthoring())
      logmsg("INVISIBLE DOOR.\nNumber of Points: " + std::to_string(points) + "\nYou can type ~selectdoorid " +
                 std::to_string(s.id) + " to open this doors info.",
             fw::Color::RGB(0, 0, 255));
    spot->doorPrep();
    for (const auto& st : s.stateInfos) spot->AddStatePic(st.picId, st.picX, st.picY, false);
    SpotCopies::RememberPacket(*spot);
    if (keptSpots) {
      const auto it = keptSpots->find(s.id);
      if (it != keptSpots->end()) {
        auto kept = it->second;
        keptSpots->erase(it);
        SpotCopies::MergePacket(*kept, *spot);
        door.back() = kept;
      }
    }
  }
  if (cornerless > 0)
    Globals::DebugLogCat(Globals::HOT,
                         "[ROOMDATA] " + std::to_string(cornerless) + " spots came without their " +
                             std::to_string(cornersLeftOut) + " corners: a room's spots hold at most " +
                             std::to_string(DoorInfo::kMaxRoomCorners),
                         fw::Color::RGB(255, 0, 0));
  NewSpotArrived();
  ROOMINFOid = d.id;
  Globals::StallMark("roomdata pictures in (" + std::to_string(d.pictures.size()) + ")");
  PICTURES.clear();
  for (const auto& p : d.pictures) {
    const std::string name = RoomText::FromServer(p.fullname, enc);
    std::shared_ptr<PictureInfo> pic;
    if (keptPictures) {
      const auto it = keptPictures->find(p.id);
      if (it != keptPictures->end() && it->second->fullname == name && it->second->transparency == p.transparency) {
        pic = it->second;
        keptPictures->erase(it);
      }
    }
    if (!pic) {
      pic = std::make_shared<PictureInfo>();
      pic->fullname = name;
      pic->name = name;
      pic->id = p.id;
      pic->transparency = p.transparency;
    }
    PICTURES.push_back(pic);
    if (!keptPictures) pic->specialrequest(*this);
  }
  Globals::StallMark("roomdata pictures out");
  std::vector<std::shared_ptr<DrawInfo>> strokes;
  strokes.reserve(d.strokes.size());
  for (const auto& s : d.strokes)
    strokes.push_back(std::make_shared<DrawInfo>(fw::MemoryBlock::FromString(s.rawData), d.littleEndian,
                                                 static_cast<int16_t>(s.type)));
  KeepStrokes(std::move(strokes), false);
}

void TheRoom::roomsetForDispatch(const RoomDescription& d) {
  std::vector<std::shared_ptr<DoorInfo>> scriptSpots, savedSpots;
  std::map<int64_t, std::shared_ptr<DoorInfo>> savedById;
  for (const auto& s : door) {
    if (s->temp) {
      scriptSpots.push_back(s);
    } else {
      savedSpots.push_back(s);
      savedById.emplace(s->id, s);
    }
  }
  const std::vector<std::shared_ptr<PictureInfo>> oldPictures = PICTURES;
  std::map<int64_t, std::shared_ptr<PictureInfo>> picturesById;
  for (const auto& p : oldPictures) picturesById.emplace(p->id, p);
  const std::string oldBackground = ROOMINFObgfullname;
  clearroomForDispatch(false);
  roomdataForDispatch(d, false, &savedById, &picturesById);
  const auto isIn = [](const auto& list, const auto& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  };
  for (const auto& s : savedSpots) {
    if (isIn(door, s)) continue;
    s->closeWebEmbed(false);
    SpotCopies::restore(*s, false);
    s->parentroom = nullptr;
    if (s->ZirnEventHandlers) s->ZirnEventHandlers->clear();
    if (s->scriptHandlers) s->scriptHandlers->clear();
  }
  RoomSetReload::PutBackScriptContent(door, PICTURES, scriptSpots, oldPictures);
  const int64_t stopped = PruneRoomMedia();
  int64_t added = 0;
  for (const auto& p : PICTURES)
    if (!isIn(oldPictures, p)) {
      ++added;
      p->specialrequest(*this);
    }
  // A kept picture whose image was let go is fetched again for the spots that show it.
  for (const auto& s : door)
    if (auto pic = RETURNdoorpicINDEX(*s, s->state); pic && !pic->image && isIn(oldPictures, pic))
      pic->RetrievePicture(*s, s->state);
  Globals::DebugLogCat(Globals::ZIRN,
                       "[ROOMSET] pictures kept=" + std::to_string(static_cast<int64_t>(PICTURES.size()) - added) +
                           " new=" + std::to_string(added) + "; players stopped=" + std::to_string(stopped) +
                           ", running gif=" + std::to_string(doorAnimations.size()) +
                           " webp=" + std::to_string(doorWebPAnimations.size()) +
                           " video=" + std::to_string(doorVideoPlayers.size()),
                       fw::Color::RGB(0, 136, 0));
  // The saved room comes back in the server's order; the spots kept keep their pins.
  if (!isAuthoring()) {
    ApplyDoorPins();
    ReassertEmbedZOrder();
  } else {
    mHasPinnedDoors = std::any_of(door.begin(), door.end(), [](const auto& s) { return s && s->pinLayer != 0; });
  }
  auto& hooks = RoomModelHooks::Current();
  const bool shown = hooks.IsShownRoom && hooks.IsShownRoom(*this);
  if (ROOMINFObgfullname == oldBackground && mBgLoadedFor == ROOMINFObgfullname) {
    // The room stands as it was: only spots the save brought or rewrote are told it is ready.
    std::string ready;
    const auto spots = door;
    const int64_t visit = roomVisit;
    for (const auto& s : spots) {
      // A handler's box may have let the tab go on to another room: these spots are gone.
      if (roomVisit != visit) break;
      if (s->temp || (isIn(savedSpots, s) && !s->scriptChangedBySave)) continue;
      ready += " " + std::to_string(s->id);
      if (hooks.triggerHotspotEvent) hooks.triggerHotspotEvent(*this, *s, "ROOMREADY");
    }
    Globals::DebugLogCat(Globals::ZIRN,
                         "[ROOMSET] background kept: " + ROOMINFObgname + "; ROOMREADY only for new or changed spots:" +
                             ready,
                         fw::Color::RGB(0, 136, 0));
    if (shown) PAINTROOMAtMostOncePerPeriod();
    return;
  }
  // A new background: loading it tells the whole room it is ready.
  DropBackgroundAnimations(backgroundAnimation, backgroundWebPAnimation);
  mBgLoadedFor.clear();
  if (!RequestPicture(ROOMINFObgname, true, customBGurl) && shown) PAINTROOMAtMostOncePerPeriod();
}
