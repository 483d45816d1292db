// Media preload: a room script has server files fetched into the media cache before they
// are shown or played; one report in the chat log when nothing is left waiting.
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "net/HTTPFileManager.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/MediaPreload.h"
#include "room/media/RoomMediaHooks.h"

namespace {
void Log(const std::string& text, uint32_t rgb) {
  Globals::DebugLogCat(Globals::GFX, text, fw::Color::RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)));
}
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
std::string Put(std::string text, const std::string& mark, const std::string& value) {
  if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
  return text;
}
}  // namespace

void TheRoom::PreloadMedia(const std::string& raw) {
  if (mDestroyed) return;
  ++mPreloadAsked;
  const std::string name = Trim(raw);
  const std::string folder = MediaPreload::FolderFor(name);
  auto& hooks = RoomMediaHooks::Current();
  [&] {
    if (folder.empty() || serverhttp.empty() || serverMedia.empty()) {
      Log("[PRELOAD] refused '" + name + "': " +
              (folder.empty() ? "not a media file name that may be fetched" : "this keldar has no HTTP media"),
          0xCC0000);
      ++mPreloadFailed;
      return;
    }
    // A name of few characters may still be more bytes than a file of the media folder can
    // be named: refused as a sound's or a picture's name is.
    if (RefusedMediaName(name, folder == "Sounds" ? "sound" : "picture")) {
      ++mPreloadFailed;
      return;
    }
    if (mPreloadPending >= 100) {
      Log("[PRELOAD] refused '" + name + "': 100 downloads already waiting", 0xCC0000);
      ++mPreloadFailed;
      return;
    }
    if (fw::FolderItem cached = PreloadCached(name, folder)) {
      if (MediaPreload::IsVideoName(name) && hooks.AudioCacheFor) hooks.AudioCacheFor(cached, serverMedia, true);
      Log("[PRELOAD] already cached: " + name, 0x008800);
      ++mPreloadOk;
      return;
    }
    fw::FolderItem target = RequestMediaDirectory(name, folder);
    if (!target) {
      ++mPreloadFailed;
      return;
    }
    HTTPFileManager* queue = hooks.FileDownloader ? hooks.FileDownloader() : nullptr;
    // Only a transfer into this very file counts, not another server's of the same name.
    const fw::FolderItem tmp = target.Parent() ? target.Parent().Child(name + ".tmp") : fw::FolderItem();
    const bool running =
        DownloadInProgress(name) || (queue && ((tmp && queue->LookupFile(tmp)) || queue->LookupFile(target)));
    auto self = std::dynamic_pointer_cast<TheRoom>(weak_from_this().lock());
    // One download per file: a request for a tracked file joins its entry, and counts as
    // waiting once in each tab that asks.
    const bool joined = MediaPreload::IsTracked(target);
    if (MediaPreload::Track(target, self, !running)) ++mPreloadPending;
    if (running || joined) return;
    if (DownloadKeldarFile(target, false, serverhttp + name)) {
      Log("[PRELOAD] downloading: " + name, 0x0088CC);
    } else {
      bool quiet = false;
      MediaPreload::Take(target, quiet);
      mPreloadPending = std::max<int64_t>(0, mPreloadPending - 1);
      ++mPreloadFailed;
      Log("[PRELOAD] could not start: " + name, 0xCC0000);
    }
  }();
  ArmPreloadCheck();
}

void TheRoom::PreloadFinished(bool ok) {
  mPreloadPending = std::max<int64_t>(0, mPreloadPending - 1);
  ++(ok ? mPreloadOk : mPreloadFailed);
  if (mPreloadPending == 0) ArmPreloadCheck();
}

fw::FolderItem TheRoom::PreloadCached(const std::string& name, const std::string& folder) {
  fw::FolderItem media = MediaFolders::Root(false);
  if (!media || !MediaFolders::IsOneComponent(name)) return {};
  auto usable = [&](const fw::FolderItem& kind) -> fw::FolderItem {
    if (!kind || !kind.Exists()) return {};
    fw::FolderItem f = kind.Child(name);
    return f && f.Exists() && f.Length() >= 1 ? f : fw::FolderItem();
  };
  if (fw::FolderItem shared = usable(media.Child(folder))) return shared;
  fw::FolderItem server = MediaFolders::IsOneComponent(serverMedia) ? media.Child(serverMedia) : fw::FolderItem();
  if (!server || !server.Exists()) return {};
  return usable(server.Child(folder));
}

void TheRoom::ArmPreloadCheck() {
  if (mPreloadCheckArmed) return;
  mPreloadCheckArmed = true;
  later(1500, [this] { PreloadCheck(); });
}

void TheRoom::PreloadCheck() {
  mPreloadCheckArmed = false;
  if (mDestroyed || mPreloadPending > 0 || mPreloadAsked == 0) return;
  const std::string ok = std::to_string(mPreloadOk), failed = std::to_string(mPreloadFailed);
  const std::string text = mPreloadFailed < 1
                               ? Put(Strings::mediapreload_done(), "%1", ok)
                               : Put(Put(Strings::mediapreload_done_failed(), "%1", ok), "%2", failed);
  Log("[PRELOAD] batch done: ok=" + ok + " failed=" + failed, 0x008800);
  logmsg(text, fw::Color::RGB(0, 0, 0xFF));
  mPreloadAsked = mPreloadOk = mPreloadFailed = 0;
}
