// The routing of every missing room medium: over HTTP through the main window's queue
// when a web address can be formed, else over the chat connection by name.
#include <algorithm>
#include <utility>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "graphics/GdiPlus.h"
#include "graphics/GraphicsPlus.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "net/HTTPFileManager.h"
#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/MediaPreload.h"
#include "room/media/RoomMediaHooks.h"
#include "room/session/SessionHooks.h"

namespace {
bool SameText(const std::string& a, const std::string& b) { return fw::String::Equals(a, b); }

// The names a visit may ask for hold at most this many bytes in all.
constexpr size_t kPictureNameBytesPerVisit = size_t(4) << 20;

HTTPFileManager* Queue() {
  auto& h = RoomMediaHooks::Current().FileDownloader;
  return h ? h() : nullptr;
}

// The key a medium is known under in a visit: its name without ".tmp", case folded.
std::string MediumKey(const std::string& name) {
  const std::string base = MediaFolders::WithoutTmp(name);
  return fw::String::CaseFold(base.empty() ? name : base);
}

// The room visit of another tab of the file's server that found the file under way and so
// waits for it; 0 for none.
uint64_t WaitingVisit(const TheRoom& leaving, const fw::FolderItem& file) {
  fw::FolderItem folder = file ? file.Parent() : fw::FolderItem();
  fw::FolderItem media = folder ? folder.Parent() : fw::FolderItem();
  if (!media) return 0;
  const std::string key = MediumKey(file.Name());
  for (const TheRoom* tab : SessionHooks::Get<SessionHooks::Tabs>().Rooms())
    if (tab && tab != &leaving && tab->mMediaVisit && SameText(tab->serverMedia, media.Name()) &&
        tab->mJoinedDownloads.count(key))
      return tab->mMediaVisit;
  return 0;
}

// Visits and tabs own downloads under numbers of one count: no two owners share one.
uint64_t NewOwner() {
  static uint64_t last = 0;
  return ++last;
}

// The queue's downloads of that owner end: one that another tab's visit found under way goes
// on as that visit's; a preload waiting for one that ends is settled as failed.
void EndDownloadsOf(const TheRoom& room, uint64_t owner, const char* why) {
  HTTPFileManager* queue = Queue();
  if (!owner || !queue) return;
  queue->EndOwner(
      owner, [&room](const fw::FolderItem& file) { return WaitingVisit(room, file); },
      [why](const fw::FolderItem& file) {
        bool quiet = false;
        MediaPreload::SettleFailed(file, file.Name() + " (" + why + ")", quiet);
        TheRoom::MediumEnded(file);
      });
}

// The names of the server's icon and of its fresh copy, which the tab fetches itself.
bool IsServerIcon(const std::string& name) {
  return SameText(name, "favicon.ico") || SameText(name, "favicon.refresh.ico");
}
}  // namespace

uint64_t TheRoom::MediaVisit() {
  if (!mMediaVisit) mMediaVisit = NewOwner();
  return mMediaVisit;
}

uint64_t TheRoom::TabDownloads() {
  if (!mTabDownloads) mTabDownloads = NewOwner();
  return mTabDownloads;
}

void TheRoom::EndTabDownloads() {
  const uint64_t own = mTabDownloads;
  EndDownloadsOf(*this, std::exchange(mTabDownloads, 0), "its tab's connection ended");
  if (own) std::erase_if(mAwaitedMedia, [own](const auto& a) { return a.second.owner == own; });
}

void TheRoom::MediumEnded(const fw::FolderItem& file) {
  const std::string key = MediaFolders::FileKey(file);
  if (key.empty()) return;
  // Later, so that the road that ended has tried its own fallbacks first, and so that no
  // tab asks from inside another tab's handling of a message.
  fw::CallLater(0, [key] {
    for (TheRoom* tab : SessionHooks::Get<SessionHooks::Tabs>().Rooms()) {
      if (!tab) continue;
      auto it = tab->mAwaitedMedia.find(key);
      if (it == tab->mAwaitedMedia.end()) continue;
      const AwaitedMedium awaited = it->second;
      fw::FolderItem folder = awaited.target.Parent();
      const fw::FolderItem tmp = folder ? folder.Child(awaited.target.Name() + ".tmp") : fw::FolderItem();
      HTTPFileManager* queue = Queue();
      if (KeldarFiler::Writing(awaited.target) || (queue && (queue->LookupFile(tmp) || queue->LookupFile(awaited.target))))
        continue;  // another transfer took it up: still waited for
      tab->mAwaitedMedia.erase(it);
      if (tab->mDestroyed || !tab->OwnsDownloads(awaited.owner)) continue;
      if (awaited.target.Exists() && awaited.target.Length() > 0) continue;  // it came, and was shown
      tab->DownloadKeldarFile(awaited.target, awaited.background, awaited.address);
    }
  });
}

void TheRoom::EndMediaVisit() {
  if (const uint64_t visit = mMediaVisit) {
    EndDownloadsOf(*this, visit, "its room was left");
    std::vector<std::shared_ptr<KeldarFiler>> left;
    for (const auto& f : keldarfile)
      if (f && f->visit == visit) left.push_back(f);
    for (const auto& f : left) f->DownloadFileClose(true);
  }
  if (const uint64_t visit = mMediaVisit)
    std::erase_if(mAwaitedMedia, [visit](const auto& a) { return a.second.owner == visit; });
  mMediaVisit = 0;
  mJoinedDownloads.clear();
  mPictureFetches.clear();
  mPictureFetchBytes = 0;
}

bool TheRoom::MayFetchPicture(const std::string& name) {
  const std::string key = fw::String::Lowercase(name);
  if (IsServerIcon(name)) return true;  // the server's icon is asked for whenever wanted
  auto named = mPictureFetches.find(key);
  if (named == mPictureFetches.end()) {
    if (mPictureFetches.size() >= kPictureNamesPerVisit || mPictureFetchBytes + key.size() > kPictureNameBytesPerVisit) {
      RefuseOnce("a room may ask for " + std::to_string(kPictureNamesPerVisit) + " pictures (" +
                 std::to_string(kPictureNameBytesPerVisit >> 20) + " MiB of names) in one visit");
      return false;
    }
    mPictureFetchBytes += key.size();
    named = mPictureFetches.emplace(key, 0).first;
  }
  int64_t& fetches = named->second;
  if (fetches >= kPictureFetchesPerVisit) {
    if (fetches++ == kPictureFetchesPerVisit)
      RefuseOnce("a room may fetch one picture " + std::to_string(kPictureFetchesPerVisit) + " times in one visit");
    return false;
  }
  ++fetches;
  return true;
}

bool TheRoom::DownloadKeldarFile(fw::FolderItem target, bool background, const std::string& address) {
  if (!target || target.IsFolder()) {
    Globals::DebugLogCat(Globals::GFX, "[DOWNLOAD] skipped, the target is a folder: " + address,
                         fw::Color::RGB(170, 102, 0));
    return false;
  }
  const std::string name = target.Name();
  if (background && SameText(name, ROOMINFObgname)) {
    // The old room's picture must not stand under the new room while it comes.
    const int64_t w = CurrentBG ? CurrentBG->Width() : 512, h = CurrentBG ? CurrentBG->Height() : 384;
    CurrentBG = std::make_shared<PicturePlus>(MyPicture::New(w, h, GdiPlus::Format32bppPARGB));
    if (CurrentBG->AsMyPicture()->Graphics()) {
      auto g = CurrentBG->Graphics();
      g->SetForeColor(fw::Color::RGB(0, 0, 0));
      g->FillRect(0, 0, w, h);
    }
    resetBufferGraphics();
  }
  HTTPFileManager* queue = Queue();
  fw::FolderItem folder = target.Parent();
  const bool picture = folder && SameText(folder.Name(), "Pictures");
  const bool sound = folder && SameText(folder.Name(), "Sounds");
  // A room's background, pictures and sounds wait in the queue every tab shares, with its
  // visit as their owner; a preload and the server's icon are the tab's own and go on over
  // room changes. Past the bound, what the room asks for more is not fetched while the
  // visit's files wait.
  const bool tabOwn = (picture || sound) && (IsServerIcon(name) || MediaPreload::IsTracked(target));
  const bool owned = (picture || sound) && !tabOwn;
  const uint64_t visit = owned ? MediaVisit() : tabOwn ? TabDownloads() : 0;
  if (queue && visit) queue->ShareOwner(visit, TabDownloads(), tabOwn);
  const auto onChatRoad = std::count_if(keldarfile.begin(), keldarfile.end(),
                                          [visit](const auto& f) { return f && f->visit == visit; });
  if (owned && (queue ? queue->QueuedFor(visit, true) : 0) + size_t(onChatRoad) >= kMaxQueuedMedia) {
    RefuseOnce("a room may have " + std::to_string(kMaxQueuedMedia) + (picture ? " pictures" : " sounds") +
               " waiting to download");
    return false;
  }
  // Under way is a transfer into this very file, on either road and of any tab: another
  // server's file of the same name, in its own folder, does not count.
  const fw::FolderItem tmpTarget = folder ? folder.Child(name + ".tmp") : fw::FolderItem();
  const bool queued = queue && ((tmpTarget && queue->LookupFile(tmpTarget)) || queue->LookupFile(target));
  const KeldarFiler* chatRoad = KeldarFiler::Writing(target);
  // Another visit's transfer of it is under way: this visit waits for that one.
  if (owned && queued && mJoinedDownloads.size() < kMaxQueuedMedia) mJoinedDownloads.insert(MediumKey(name));
  std::string url = address;
  if (!StringUtils::isHTTPurl(url)) url = serverhttp + url;
  const bool overHttp = !url.empty() && StringUtils::isHTTPurl(url) && queue;
  // The icon is asked again whatever runs over HTTP, but a tab has one of it waiting at
  // most, and none beside a transfer on the chat road, whose file it would take.
  const bool icon = SameText(name, "favicon.ico");
  if (icon && queue && tmpTarget && queue->Waiting(tmpTarget, TabDownloads())) return false;
  const bool underWay = queued || chatRoad || DownloadInProgress(name);
  const bool goOn = !name.empty() && (!underWay || (icon && overHttp && !chatRoad));
  if (!goOn) {
    // Another tab's transfer, or another road's, brings it: should that one end without
    // it, this tab asks for it itself.
    const bool others = chatRoad ? chatRoad->parentroom != this : queued && !OwnsDownloads(queue->OwnerOf(tmpTarget));
    if (!name.empty() && others && (owned || icon) && mAwaitedMedia.size() < kMaxQueuedMedia)
      mAwaitedMedia[MediaFolders::FileKey(target)] = AwaitedMedium {target, background, address, visit};
    return false;
  }
  if (picture && !MayFetchPicture(name)) return false;
  Globals::DebugLog("DownloadKeldarFile: " + name + " url=" + url, fw::Color::RGB(0, 204, 255));
  if ((currentUserStatus & 1) != 0 && Pref::logalldownloads && fw::String::Lowercase(name).rfind("favicon.", 0) != 0)
    logmsg(Strings::requestingfile() + " " + name);
  // A ".tmp" left from an earlier run gives way to this transfer.
  if (target.Exists()) {
    MediaFolders::RenameOver(target, name + ".tmp");
  } else if (fw::FolderItem parent = target.Parent()) {
    fw::FolderItem tmp = parent.Child(name + ".tmp");
    if (tmp && tmp.Exists() && !tmp.IsFolder()) tmp.Delete();
    if (tmp) target = tmp;
  }
  if (!overHttp) {
    Globals::DebugLog("  -> Keldar protocol (not HTTP)", fw::Color::RGB(255, 204, 0));
    DownloadKeldarAsset(target, visit);
    return true;
  }
  Globals::DebugLog("  -> HTTP download", fw::Color::RGB(0, 255, 0));
  queue->DownloadFile(target, url, visit);
  return true;
}

void TheRoom::DownloadKeldarAsset(const fw::FolderItem& target, uint64_t visit) {
  if (!target) return;
  const std::string base = MediaFolders::WithoutTmp(target.Name());
  // One transfer into a file for the whole program: another tab's on the chat road, or the
  // HTTP queue's, keeps it.
  if (base.empty() || DownloadInProgress(base) || KeldarFiler::Writing(target)) return;
  if (HTTPFileManager* queue = Queue(); queue && queue->LookupFile(target)) return;
  auto filer = std::make_shared<KeldarFiler>();
  keldarfile.push_back(filer);
  filer->filename = base;
  filer->visit = visit;
  std::string ask = base;
  if (ask.size() >= 3 && SameText(ask.substr(ask.size() - 3), "gif")) ask.replace(ask.size() - 3, 3, "png");
  filer->parentroom = this;
  filer->RequestFile(ask, target);
}

bool TheRoom::DownloadInProgress(const std::string& name) const {
  return std::any_of(keldarfile.begin(), keldarfile.end(),
                     [&](const auto& f) { return f && SameText(f->filename, name); });
}

void TheRoom::DownloadsHault() {
  while (!keldarfile.empty()) {
    auto first = keldarfile.front();
    const size_t before = keldarfile.size();
    if (first) first->DownloadFileClose(true);
    if (keldarfile.size() == before) keldarfile.erase(keldarfile.begin());
  }
}
