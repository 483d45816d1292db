// The main window's media transfer queue: progress of the shown room's background,
// arrivals handed to every tab of the file's server, and failures repeated, retried under
// another name or over the chat connection, and reported.
#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "host/ScriptPictureAddresses.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "net/HTTPFileManager.h"
#include "net/HTTPfileSoc.h"
#include "platform/base/String.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/MediaPreload.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/PictureInfo.h"

namespace {

bool SameText(const std::string& a, const std::string& b) { return fw::String::Equals(a, b); }

// Past this many addresses being repeated, the counts of those no longer queued are dropped.
constexpr size_t kRetryCountsKept = 64;

// The tabs whose server keeps its media in that folder, in tab order.
std::vector<std::shared_ptr<TheRoom>> TabsOf(const std::vector<std::shared_ptr<TheRoom>>& rooms,
                                             const std::string& serverFolder) {
  std::vector<std::shared_ptr<TheRoom>> tabs;
  for (const auto& r : rooms)
    if (r && SameText(r->serverMedia, serverFolder)) tabs.push_back(r);
  return tabs;
}

// Who a failed transfer belongs to: the tab whose room visit, or which itself (a preload,
// the server's icon), asked for it; for one of no owner, the server's first tab.
struct Asker {
  bool left = false;           // its visit is over: nothing more is asked for it
  uint64_t visit = 0;
  std::shared_ptr<TheRoom> tab;  // null when no tab of its server is open
};

Asker AskerOf(const std::vector<std::shared_ptr<TheRoom>>& rooms, const fw::FolderItem& file, uint64_t visit) {
  Asker a;
  a.visit = visit;
  if (visit) {
    for (const auto& r : rooms)
      if (r && r->OwnsDownloads(visit)) a.tab = r;
    a.left = !a.tab;
    return a;
  }
  fw::FolderItem parent = file ? file.Parent() : fw::FolderItem();
  fw::FolderItem grand = parent ? parent.Parent() : fw::FolderItem();
  if (!grand) return a;
  const auto tabs = TabsOf(rooms, grand.Name());
  if (!tabs.empty()) a.tab = tabs.front();
  return a;
}

// Whether the picture may be fetched once more in the asker's room visit; anything but a
// room picture always may, and nothing of a visit that is over.
bool MayFetchAgain(const Asker& asker, const fw::FolderItem& file) {
  if (asker.left) return false;
  fw::FolderItem parent = file ? file.Parent() : fw::FolderItem();
  fw::FolderItem grand = parent ? parent.Parent() : fw::FolderItem();
  if (!grand || !SameText(parent.Name(), "Pictures")) return true;
  const std::string base = MediaFolders::WithoutTmp(file.Name());
  return !asker.tab || asker.tab->MayFetchPicture(base.empty() ? file.Name() : base);
}

void Drop(fw::FolderItem file) {
  if (file && file.Exists() && !file.IsFolder()) file.Delete();
}

// An arrival is decided once: after the handler, and after every tab that took its picture
// off the loop has handed it on. The handler holds one share, each such tab another.
struct HeldArrival {
  fw::FolderItem file;
  std::string name, serverFolder, mimeType, mimeSubtype;
  bool corrupt = false;
  int64_t shares = 1;
};

// The operator tabs of the file's server hear of it, and a corrupt file goes.
void Decide(const HeldArrival& a) {
  if (Pref::logalldownloads) {
    const std::string text = a.corrupt ? Strings::corruptfile() + " " + a.name + "\n" + Strings::type() + ": " +
                                             a.mimeType + "/" + a.mimeSubtype
                                       : Strings::receivedfile() + " " + a.name;
    if (auto w = MainIfOpen())
      for (const auto& tab : TabsOf(w->roomarray, a.serverFolder))
        if ((tab->currentUserStatus & 1) != 0) tab->logmsg(text);
  }
  if (a.corrupt) Drop(a.file);
}

void Release(const std::shared_ptr<HeldArrival>& a, bool corrupt) {
  a->corrupt = a->corrupt || corrupt;
  if (--a->shares == 0) Decide(*a);
}

// A tab's share. A tab that goes before its decode is back lets go of it as it goes, in the
// middle of its own tear-down, so the decision waits for the next loop turn.
class TabShare {
public:
  explicit TabShare(std::shared_ptr<HeldArrival> a) : arrival_(std::move(a)) { ++arrival_->shares; }
  TabShare(const TabShare&) = delete;
  TabShare& operator=(const TabShare&) = delete;
  ~TabShare() {
    if (arrival_) fw::CallLater(0, [a = std::move(arrival_)] { Release(a, false); });
  }
  void Done(bool corrupt) {
    if (auto a = std::move(arrival_)) Release(a, corrupt);
  }

private:
  std::shared_ptr<HeldArrival> arrival_;
};

// The tab decides its part of the arrival when its decode off the loop is handed on.
bool HeldByTab(TheRoom& tab, bool background, const std::shared_ptr<HeldArrival>& arrival) {
  if (!tab.DecodingOffLoop(arrival->file, background)) return false;
  auto share = std::make_shared<TabShare>(arrival);
  tab.AwaitOffLoopDecode(arrival->file, background, [share](bool failed) { share->Done(failed); });
  return true;
}

}  // namespace

void Main::AttachFileDownloader() {
  HTTPFileManager* q = FileDownloader();
  if (!q) return;
  RoomMediaHosts::Guard(*q);
  q->OnProgress = [q](const fw::FolderItem& file, const std::string& url, uint8_t percent, uint64_t got,
                      uint64_t total) {
    if (auto w = MainIfOpen()) w->FileDownloader_Progress(*q, file, url, percent, got, total);
  };
  // The queue hands the content type over in its two halves already.
  q->OnReceivedFile = [q](const fw::FolderItem& file, const std::string& url, const std::string& type,
                          const std::string& subtype) {
    if (auto w = MainIfOpen()) w->FileDownloader_ReceivedFile(*q, file, url, type, subtype);
  };
  // A place is kept free for another tab while more than one is open; a tab being torn down
  // no longer counts.
  q->TabsOpen = [] {
    auto w = MainIfOpen();
    return w ? size_t(std::count_if(w->roomarray.begin(), w->roomarray.end(),
                                    [](const auto& r) { return r && !r->mDestroyed; }))
             : size_t(0);
  };
  q->OnError = [q](const fw::FolderItem& file, const std::string& url, const std::string& message, int64_t status,
                   int64_t code, const HTTPHeaders*) {
    if (auto w = MainIfOpen()) w->FileDownloader_Error(*q, file, url, message, status, code);
  };
}

void Main::StopFileDownloads() {
  HTTPFileManager* q = FileDownloader();
  if (!q) return;
  const auto files = q->FileJobs();
  q->Shutdown();
  for (const auto& file : files) {
    bool quiet = false;
    MediaPreload::SettleFailed(file, file.Name() + " (the transfers were stopped)", quiet);
  }
}

void Main::FileDownloader_Progress(HTTPFileManager&, const fw::FolderItem&, const std::string& url, uint8_t percent,
                                   uint64_t, uint64_t) {
  Globals::DebugLog("HTTP Progress: " + url + " " + std::to_string(percent) + "%", fw::Color::RGB(0, 0xCC, 0xFF));
  if (currentroom && !currentroom->ROOMINFObgname.empty() &&
      fw::String::InStr(url, currentroom->ROOMINFObgname) > 0) {
    currentroom->bgDownloadPercent = percent;
    currentroom->Downloadfileprogress(nullptr);
  }
}

void Main::FileDownloader_ReceivedFile(HTTPFileManager&, const fw::FolderItem& arrived, const std::string& url,
                                       const std::string& mimeType, const std::string& mimeSubtype) {
  if (mDownloadRetries) mDownloadRetries->erase(url);
  auto refresh = [this] {
    if (currentroom) currentroom->Downloadfileprogress(nullptr);
  };
  fw::FolderItem file = arrived;
  fw::FolderItem parent = file ? file.Parent() : fw::FolderItem();
  fw::FolderItem grand = parent ? parent.Parent() : fw::FolderItem();
  if (!file || !file.Exists() || !parent || !grand) return refresh();
  const std::string base = MediaFolders::WithoutTmp(file.Name());
  if (!base.empty()) MediaFolders::RenameOver(file, base);
  const std::string name = file.Name();
  const std::string serverFolder = grand.Name();
  const auto tabs = TabsOf(roomarray, serverFolder);

  bool quiet = false;
  if (const auto waiting = MediaPreload::Take(file, quiet); !waiting.empty()) {
    if (!MediaPreload::ContentMatches(file)) {
      Globals::DebugLogCat(Globals::GFX, "[PRELOAD] " + name + " is not what its name says: deleted",
                           fw::Color::RGB(0xCC, 0, 0));
      Drop(file);
      for (const auto& room : waiting) room->PreloadFinished(false);
      return refresh();
    }
    auto& audio = RoomMediaHooks::Current().AudioCacheFor;
    if (MediaPreload::IsVideoName(name) && audio) audio(file, waiting.front()->serverMedia, true);
    Globals::DebugLogCat(Globals::GFX, "[PRELOAD] arrived: " + name, fw::Color::RGB(0, 0x88, 0));
    for (const auto& room : waiting) room->PreloadFinished(true);
  }

  auto arrival = std::make_shared<HeldArrival>(HeldArrival {file, name, serverFolder, mimeType, mimeSubtype});
  bool corrupt = false;
  if (SameText(parent.Name(), "Pictures")) {
    if (fw::String::Lowercase(name) == "favicon.refresh.ico") {
      fw::FolderItem target = parent.Child("favicon.ico");
      const std::string fresh = MediaFolders::FileBytes(file);
      if (!fresh.empty() && MediaFolders::FileBytes(target) != fresh) {
        bool written = false;
        try {
          auto out = fw::BinaryStream::Create(target, true);
          out->Write(fresh);
          out->Close();
          written = true;
        } catch (const fw::RuntimeException&) {
        }
        Drop(file);
        if (written)
          for (const auto& tab : tabs)
            if (!tab->error) tab->LoadFavIcon(target);
      } else {
        Drop(file);
      }
      return refresh();
    }
    for (const auto& tab : tabs) {
      if (tab->error) continue;
      if (SameText(base, "favicon.ico")) {
        tab->LoadFavIcon(file);
      } else if (SameText(tab->ROOMINFObgname, name)) {
        tab->bgDownloadPercent = -1;
        if (!TheRoom::IsVideoFile(file) && tab->DecodeOffLoop(file, true, true) && HeldByTab(*tab, true, arrival))
          continue;  // shown, or found corrupt, once decoded
        if (!tab->LoadBackgroundPic(tab->LoadRoomPicture(file, true), true, file)) corrupt = true;
      } else if (std::any_of(tab->PICTURES.begin(), tab->PICTURES.end(),
                             [&](const auto& p) { return p && SameText(p->name, name); })) {
        tab->LoadDoorPic(file, true);
        if (!HeldByTab(*tab, false, arrival) && tab->DoorPicFailed(name)) corrupt = true;
      }
    }
  } else if (!RoomMedia::soundstopped && !quiet) {
    for (const auto& tab : tabs)
      if (!tab->error) {
        tab->playsound(name, false, false, true);
        break;
      }
  }
  Release(arrival, corrupt);
  refresh();
}

void Main::FileDownloader_Error(HTTPFileManager& manager, const fw::FolderItem& file, const std::string& url,
                                const std::string&, int64_t status, int64_t err) {
  Globals::DebugLogCat(Globals::GFX,
                       "[PICFLOOD] FileDownloader.Error url=" + url + " f.name=" + (file ? file.Name() : "") +
                           " status=" + std::to_string(status) + " err=" + std::to_string(err),
                       fw::Color::RGB(0xFF, 0, 0));
  auto refresh = [this] {
    if (currentroom) currentroom->Downloadfileprogress(nullptr);
  };
  if (file) TheRoom::MediumEnded(file);  // a tab that waited asks itself unless a fallback below takes it up
  const Asker asker = AskerOf(roomarray, file, manager.OwnerOfAnswer());
  // The asker, which may have taken the download over from a visit it waited for, goes on
  // with the fallbacks below rather than as one that waited.
  if (file && asker.tab) asker.tab->mAwaitedMedia.erase(MediaFolders::FileKey(file));
  if (fw::String::Len(url) > 300 || std::count(url.begin(), url.end(), '.') + 1 > 10) {
    Globals::DebugLog("[PICFLOOD-ALERT] suspicious URL growth, aborting retry: " + url, fw::Color::RGB(0xFF, 0, 0));
    return;
  }
  if (file && !url.empty() && status == 0 && (err == 103 || err == 102)) {
    if (!mDownloadRetries) mDownloadRetries = std::make_unique<std::map<std::string, int64_t>>();
    // A repeat dropped with its visit leaves its count behind: those no longer in the queue go.
    if (mDownloadRetries->size() >= kRetryCountsKept)
      std::erase_if(*mDownloadRetries, [&](const auto& e) { return e.first != url && !manager.LookupUrl(e.first); });
    int64_t& n = (*mDownloadRetries)[url];
    if (n < 3 && MayFetchAgain(asker, file)) {
      ++n;
      Globals::DebugLogCat(Globals::GFX, "[PICFLOOD] retry " + std::to_string(n) + "/3 url=" + url,
                           fw::Color::RGB(0xFF, 0xCC, 0));
      Drop(file);
      manager.DownloadFile(file, url, asker.visit);
      return;
    }
    Globals::DebugLogCat(Globals::GFX, "[PICFLOOD] retries exhausted for " + url, fw::Color::RGB(0xFF, 0, 0));
  }
  // The count lives only while the address is repeated: a repeat that ends any other way
  // would leave it for good, and a server dropping each first request would grow the map.
  if (mDownloadRetries) mDownloadRetries->erase(url);
  const bool missing = status == 404 || status == 410;
  if (file && missing) {
    const size_t scheme = url.find("://");
    if (scheme != std::string::npos && scheme > 0) {
      const std::string last = url.substr(url.rfind('/') + 1);
      const std::string lower = fw::String::Lowercase(last);
      if (!last.empty() && last.find('?') == std::string::npos && last != lower && MayFetchAgain(asker, file)) {
        Globals::DebugLogCat(Globals::GFX,
                             "[PICFLOOD] " + std::to_string(status) + " for " + last + ", trying " + lower,
                             fw::Color::RGB(0xFF, 0xCC, 0));
        Drop(file);
        manager.DownloadFile(file, url.substr(0, url.size() - last.size()) + lower, asker.visit);
        return;
      }
    }
  }
  bool quiet = false;
  if (MediaPreload::SettleFailed(file, url + " status=" + std::to_string(status), quiet) && quiet) {
    Drop(file);
    return;
  }
  const std::string prefix = url.size() >= 3 ? url.substr(0, url.size() - 3) : std::string();
  fw::FolderItem parent = file ? file.Parent() : fw::FolderItem();
  fw::FolderItem grand = parent ? parent.Parent() : fw::FolderItem();
  if (!file || !parent || !grand) return refresh();
  const std::string serverFolder = grand.Name();
  Drop(file);
  const std::string base = MediaFolders::WithoutTmp(file.Name());
  if (SameText(base, "favicon.ico")) return;
  const auto tabs = TabsOf(roomarray, serverFolder);
  if (fw::String::Lowercase(base).rfind("favicon.refresh.", 0) == 0) {
    if (missing) {
      Drop(parent.Child("favicon.ico"));
      for (const auto& tab : tabs) {
        tab->servericon.reset();
        ChangeTabStatus(*tab, -1);
      }
    }
    return;
  }
  if (isKeldarHTTP(url)) {
    const std::string urlExt = url.rfind('.') == std::string::npos ? std::string() : url.substr(url.rfind('.') + 1);
    if (err != 103 && err != HTTPfileSoc::kFileTooLarge && status != 0 && urlExt.size() == 3 &&
        SameText(parent.Name(), "Pictures")) {
      const std::string fileExt = fw::String::Lowercase(base.size() >= 3 ? base.substr(base.size() - 3) : base);
      std::string first = "png", second = "gif";
      if (fileExt == "gif") second = "jpg";
      else if (fileExt == "png") first = "gif", second = "jpg";
      std::string next;
      if (SameText(urlExt, fileExt)) next = first;
      else if (SameText(urlExt, first)) next = second;
      if (!next.empty() && MayFetchAgain(asker, file)) {
        manager.DownloadFile(file, prefix + next, asker.visit);
        return;
      }
    }
    // A file past the size cap is no more welcome over the chat connection.
    if (asker.tab && err != HTTPfileSoc::kFileTooLarge && MayFetchAgain(asker, file))
      asker.tab->DownloadKeldarAsset(file, asker.visit);
  }
  const std::string name = fw::String::Lowercase(base.empty() ? file.Name() : base);
  static const char* kFavicons[] = {"favicon.ico", "favicon.png", "favicon.gif", "favicon.jpg",
                                    "favicon.webp", "favicon.bmp", "favicon.refresh.ico"};
  const bool favicon = std::any_of(std::begin(kFavicons), std::end(kFavicons), [&](const char* f) { return name == f; });
  if (!favicon && (!SameText(parent.Name(), "Sounds") || RoomMedia::soundstopped)) {
    const std::string text = Strings::file() + " " + name + " " + Strings::wasnotfound();
    for (const auto& tab : tabs)
      if ((tab->currentUserStatus & 1) != 0 && tab->ShouldLogImageMiss(name)) tab->logmsg(text);
  }
  refresh();
}

#include "core/Declares.h"
#include "host/KeldarController.h"
#include "host/RoomScriptDownloader.h"
#include "mainwindow/MainDownloads.h"
#include "room/model/UserInfo.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Slider.h"

void InstallMainDownloads() {
  auto& h = RoomMediaHooks::Current();
  h.FileDownloader = []() -> HTTPFileManager* {
    auto w = MainIfOpen();
    HTTPFileManager* q = w ? w->FileDownloader() : nullptr;
    if (q && !q->OnReceivedFile) w->AttachFileDownloader();
    return q;
  };
  h.ZoomToFit = [](float zoom, bool defer) {
    if (auto w = MainIfOpen()) w->ZoomToFit(zoom, defer);
  };
  // The room calls this only for the shown tab; the fit lays the view out again itself.
  h.ApplyRoomFit = [](TheRoom&) {
    if (auto w = MainIfOpen()) w->ApplyRoomFit();
  };
  h.SetScroll = [](int64_t x, int64_t y) {
    auto w = MainIfOpen();
    if (!w) return;
    if (auto bar = w->hBar()) bar->SetValue(x);
    if (auto bar = w->vBar()) bar->SetValue(y);
  };
  h.ForceRefreshTabIcon = [](TheRoom& room) {
    auto w = MainIfOpen();
    if (!w) return;
    for (const auto& r : w->roomarray)
      if (r.get() == &room) w->ForceRefreshTabIcon(r);
  };
  h.UpdateEnvironment = [](TheRoom&) {
    if (auto w = MainIfOpen()) w->UpdateEnvironment();
  };
  h.MakeDefaultScriptLoader = [](TheRoom& room) -> std::shared_ptr<HTTPFileManager> {
    auto loader = std::make_shared<defaultScriptDownloader>(&KeldarController::Of(room), true);
    // The media host the server names is held to the chat server's range as its pictures are.
    ScriptDownloader::GuardConnections(loader);
    loader->setGetHeaders();
    loader->requestHeaders["Username"] = room.currentUser ? room.currentUser->name : Pref::nametext();
    loader->requestHeaders["Clientid"] = std::to_string(Declares::GetHardDriveSerial());
    return loader;
  };
  h.QueueDefaultScript = [](TheRoom& room, HTTPFileManager& loader, int64_t spot, int64_t visit) {
    KeldarController::Of(room).setIsRoomScript(true);
    if (auto* tagged = dynamic_cast<RoomScriptDownloader*>(&loader)) tagged->QueueSpot(spot, visit);
  };
}
