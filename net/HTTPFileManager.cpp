// Placing jobs on the pools, looking them up, and stopping everything.
#include "net/HTTPFileManager.h"

#include <algorithm>
#include <utility>

#include "net/HTTPfileSoc.h"
#include "net/HTTPpostSoc.h"
#include "net/TransferPool.h"
#include "platform/base/String.h"

HTTPFileManager::HTTPFileManager() { Constructor(); }

// Sockets may outlive the manager while their last event runs; they must not reach it.
HTTPFileManager::~HTTPFileManager() { stopAll(); }

void HTTPFileManager::Constructor() {
  requestHeaders.clear();
  requestHeaders["User-Agent"] = "Mozilla";
  requestHeaders["Accept"] = "*/*";
}

std::function<bool(const std::string&, const std::string&)> HTTPFileManager::SocketRule(
    std::function<uint64_t()> owner) const {
  if (!OwnerConnectAllowed) return ConnectAllowed;
  return [first = ConnectAllowed, rule = OwnerConnectAllowed, owner = std::move(owner)](const std::string& host,
                                                                                        const std::string& address) {
    return (!first || first(host, address)) && rule(host, address, owner ? owner() : 0);
  };
}

// The owner is read at the connect: a socket runs the jobs of many owners one after another.
std::function<bool(const std::string&, const std::string&)> HTTPFileManager::SocketRule(
    const std::shared_ptr<HTTPfileSoc>& socket) const {
  return SocketRule([weak = std::weak_ptr<HTTPfileSoc>(socket)]() -> uint64_t {
    const auto s = weak.lock();
    return s ? s->currentOwner : 0;
  });
}

HTTPHeaders HTTPFileManager::HeadersForURL(const std::string&) { return cloneDic(requestHeaders); }

void HTTPFileManager::DownloadFile(const fw::FolderItem& file, const std::string& url) { DownloadFile(file, url, 0); }

void HTTPFileManager::DownloadFile(const fw::FolderItem& file, const std::string& url, uint64_t owner) {
  if (file.IsNil() || url.empty()) return;
  Download(file, url, owner);
}

void HTTPFileManager::DownloadPage(const std::string& url, bool allowRepeat) {
  if (url.empty() || (!allowRepeat && LookupUrl(url))) return;
  Download({}, url, 0);
}

void HTTPFileManager::Download(const fw::FolderItem& file, const std::string& url, uint64_t owner) {
  auto s = TransferPool::Place(soc, nextSoc, maxSockets, [](const HTTPfileSoc& d) { return !d.extraPlace; });
  HTTPHeaders headers = HeadersForURL(url);
  s->ownerQue.resize(s->urlQue.size());
  if (Reverse) {
    s->fileQue.push_back(file);
    s->urlQue.push_back(url);
    s->rHeaders.push_back(std::move(headers));
    s->ownerQue.push_back(owner);
  } else {
    s->fileQue.insert(s->fileQue.begin(), file);
    s->urlQue.insert(s->urlQue.begin(), url);
    s->rHeaders.insert(s->rHeaders.begin(), std::move(headers));
    s->ownerQue.insert(s->ownerQue.begin(), owner);
  }
  if (!file.IsNil())
    mQueuedNames[fw::String::CaseFold(file.Name())].push_back({s.get(), owner, fw::String::CaseFold(file.NativePath())});
  if (owner) ++mQueuedOwners[owner];
  s->HTTPem = this;
  s->ConnectAllowed = SocketRule(s);
  s->connectTimeoutMs = connectTimeoutMs;
  s->NextFile();
  TransferPool::Advance(nextSoc, maxSockets);
  // A place held back for another tab may be free at a socket whose own jobs wait.
  Deal();
}

void HTTPFileManager::Deal() {
  const auto pool = soc;  // a socket that finds no work leaves the pool
  for (const auto& s : pool)
    if (!s->Busy()) s->NextFile();
  OpenExtraPlaces();
}

void HTTPFileManager::OpenExtraPlaces() {
  if (!TabsOpen) return;
  const size_t tabs = TabsOpen();
  if (tabs < 2) return;
  // Each place opened takes a tab in need's download, so that tab is in need no more.
  for (size_t n = TabsInNeed().size(); n > 0; --n) {
    const auto regular = std::count_if(soc.begin(), soc.end(), [](const auto& s) { return !s->extraPlace; });
    const auto extra = soc.size() - size_t(regular);
    if (regular > maxSockets && extra >= tabs) return;
    auto s = std::make_shared<HTTPfileSoc>();
    s->extraPlace = regular > maxSockets;
    s->HTTPem = this;
    s->ConnectAllowed = SocketRule(s);
    s->connectTimeoutMs = connectTimeoutMs;
    soc.push_back(s);
    s->NextFile();
    if (!s->Busy()) return;  // it found nothing and left
  }
}

std::vector<uint64_t> HTTPFileManager::TabsInNeed() const {
  std::vector<uint64_t> tabs;
  if (!TabsOpen || TabsOpen() < 2) return tabs;
  for (const auto& [owner, waiting] : mQueuedOwners) {
    const auto share = mShares.find(owner);
    if (!waiting || share == mShares.end() || share->second.tabOwn) continue;
    if (std::find(tabs.begin(), tabs.end(), share->second.tab) == tabs.end()) tabs.push_back(share->second.tab);
  }
  if (tabs.empty()) return tabs;
  const int64_t cap = std::max<int64_t>(1, maxSockets);
  std::vector<std::pair<uint64_t, int64_t>> runs;  // a tab's running downloads, -1 once one is a visit's
  for (const auto& s : soc) {
    if (!s->Busy() || !s->currentOwner) continue;
    const auto share = mShares.find(s->currentOwner);
    if (share == mShares.end()) continue;
    auto at = std::find_if(runs.begin(), runs.end(), [&](const auto& r) { return r.first == share->second.tab; });
    if (at == runs.end()) at = runs.insert(runs.end(), {share->second.tab, 0});
    if (at->second >= 0) at->second = share->second.tabOwn ? at->second + 1 : -1;
  }
  std::erase_if(tabs, [&](uint64_t tab) {
    const auto at = std::find_if(runs.begin(), runs.end(), [&](const auto& r) { return r.first == tab; });
    return at != runs.end() && (at->second < 0 || at->second >= cap);
  });
  return tabs;
}

bool HTTPFileManager::InNeed(uint64_t owner) const {
  const auto share = owner ? mShares.find(owner) : mShares.end();
  if (share == mShares.end() || share->second.tabOwn) return false;
  const auto tabs = TabsInNeed();
  return std::find(tabs.begin(), tabs.end(), share->second.tab) != tabs.end();
}

bool HTTPFileManager::Writing(const fw::FolderItem& file) const {
  if (file.IsNil()) return false;
  return std::any_of(soc.begin(), soc.end(), [&](const auto& s) {
    return (!s->currentFile.IsNil() && fw::String::Equals(s->currentFile.NativePath(), file.NativePath())) ||
           (!s->handingOver.empty() && fw::String::Equals(s->handingOver, file.NativePath()));
  });
}

bool HTTPFileManager::Waiting(const fw::FolderItem& file, uint64_t owner) const {
  if (file.IsNil()) return false;
  const auto it = mQueuedNames.find(fw::String::CaseFold(file.Name()));
  if (it == mQueuedNames.end()) return false;
  const std::string path = fw::String::CaseFold(file.NativePath());
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const Waiter& w) { return w.owner == owner && w.path == path; });
}

void HTTPFileManager::ShareOwner(uint64_t owner, uint64_t tab, bool tabOwn) {
  if (owner) mShares[owner] = Share {tab, tabOwn};
}

bool HTTPFileManager::MayStart(uint64_t owner) const {
  const auto asker = owner ? mShares.find(owner) : mShares.end();
  if (asker == mShares.end()) return true;
  const int64_t places = maxSockets + 1;
  int64_t tabRuns = 0, ownRuns = 0;
  for (const auto& s : soc) {
    if (!s->Busy() || !s->currentOwner) continue;
    const auto runs = mShares.find(s->currentOwner);
    if (runs == mShares.end() || runs->second.tab != asker->second.tab) continue;
    ++tabRuns;
    ownRuns += runs->second.tabOwn;
  }
  if (asker->second.tabOwn && ownRuns >= std::clamp<int64_t>(places - 1, 1, kTabOwnPlaces)) return false;
  if (!TabsOpen || TabsOpen() < 2) return true;
  if (tabRuns >= std::max<int64_t>(1, places - 1)) return false;
  // A tab in need takes the place before the tab's own downloads and before any tab that
  // runs a visit's download already.
  const auto inNeed = TabsInNeed();
  return inNeed.empty() ||
         (!asker->second.tabOwn && std::find(inNeed.begin(), inNeed.end(), asker->second.tab) != inNeed.end());
}

void HTTPFileManager::Post(const std::string& url, const fw::Variant& content, PostOrigin origin) {
  auto s = TransferPool::Place(postSoc, nextPostSoc, maxSockets);
  s->partsQue.insert(s->partsQue.begin(), content);
  s->urlQue.insert(s->urlQue.begin(), url);
  s->rHeaders.insert(s->rHeaders.begin(), HeadersForURL(url));
  s->originQue.insert(s->originQue.begin(), origin);
  s->HTTPem = this;
  s->ConnectAllowed = SocketRule(std::function<uint64_t()>());
  s->connectTimeoutMs = connectTimeoutMs;
  s->NextFile();
  TransferPool::Advance(nextPostSoc, maxSockets);
}

bool HTTPFileManager::LookupUrl(const std::string& url) {
  for (auto& s : soc) {
    if (fw::String::Equals(s->currentUrl, url)) return true;
    for (auto& queued : s->urlQue)
      if (fw::String::Equals(queued, url)) return true;
  }
  return false;
}

std::shared_ptr<HTTPfileSoc> HTTPFileManager::LookupFile(const std::string& name) {
  for (auto& s : soc)
    if (!s->currentFile.IsNil() && fw::String::Equals(s->currentFile.Name(), name)) return s;
  auto it = mQueuedNames.find(fw::String::CaseFold(name));
  if (it == mQueuedNames.end()) return nullptr;
  for (auto& s : soc)
    if (s.get() == it->second.front().holder) return s;
  return nullptr;
}

std::shared_ptr<HTTPfileSoc> HTTPFileManager::LookupFile(const fw::FolderItem& file) {
  if (file.IsNil()) return nullptr;
  for (auto& s : soc)
    if (!s->currentFile.IsNil() && fw::String::Equals(s->currentFile.NativePath(), file.NativePath())) return s;
  auto it = mQueuedNames.find(fw::String::CaseFold(file.Name()));
  if (it == mQueuedNames.end()) return nullptr;
  const std::string path = fw::String::CaseFold(file.NativePath());
  for (const Waiter& w : it->second)
    if (w.path == path)
      for (auto& s : soc)
        if (s.get() == w.holder) return s;
  return nullptr;
}

uint64_t HTTPFileManager::OwnerOf(const fw::FolderItem& file) const {
  if (file.IsNil()) return 0;
  for (const auto& s : soc)
    if (!s->currentFile.IsNil() && fw::String::Equals(s->currentFile.NativePath(), file.NativePath()))
      return s->currentOwner;
  auto it = mQueuedNames.find(fw::String::CaseFold(file.Name()));
  if (it == mQueuedNames.end()) return 0;
  const std::string path = fw::String::CaseFold(file.NativePath());
  for (const Waiter& w : it->second)
    if (w.path == path) return w.owner;
  return 0;
}

void HTTPFileManager::Dequeued(const fw::FolderItem& file, uint64_t owner, const HTTPfileSoc& from) {
  Forget(file, owner, from);
  if (owner && !file.IsNil()) mStartedOwners[file.NativePath()] = owner;
}

uint64_t HTTPFileManager::TakeStartedOwner(const fw::FolderItem& file) {
  if (file.IsNil()) return 0;
  auto it = mStartedOwners.find(file.NativePath());
  if (it == mStartedOwners.end()) return 0;
  const uint64_t owner = it->second;
  mStartedOwners.erase(it);
  return owner;
}

void HTTPFileManager::Forget(const fw::FolderItem& file, uint64_t owner, const HTTPfileSoc& from) {
  if (!file.IsNil()) {
    auto it = mQueuedNames.find(fw::String::CaseFold(file.Name()));
    if (it != mQueuedNames.end()) {
      auto& holders = it->second;
      const std::string path = fw::String::CaseFold(file.NativePath());
      if (auto at = std::find_if(holders.begin(), holders.end(),
                                 [&](const Waiter& w) { return w.holder == &from && w.path == path; });
          at != holders.end())
        holders.erase(at);
      if (holders.empty()) mQueuedNames.erase(it);
    }
  }
  if (auto it = mQueuedOwners.find(owner); it != mQueuedOwners.end() && --it->second == 0) mQueuedOwners.erase(it);
}

std::vector<fw::FolderItem> HTTPFileManager::FileJobs() const {
  std::vector<fw::FolderItem> files;
  for (const auto& s : soc) {
    if (!s->currentFile.IsNil()) files.push_back(s->currentFile);
    for (const auto& f : s->fileQue)
      if (!f.IsNil()) files.push_back(f);
  }
  return files;
}

size_t HTTPFileManager::QueuedFor(uint64_t owner, bool running) const {
  size_t n = 0;
  if (auto it = mQueuedOwners.find(owner); it != mQueuedOwners.end()) n = it->second;
  if (running)
    for (auto& s : soc) n += s->Busy() && s->currentOwner == owner;
  return n;
}

void HTTPFileManager::CancelQueued(uint64_t owner) {
  if (!owner || !mQueuedOwners.count(owner)) return;
  for (auto& s : soc) {
    for (size_t i = s->ownerQue.size(); i-- > 0;) {
      if (s->ownerQue[i] != owner) continue;
      const fw::FolderItem file = s->fileQue[i];
      s->EraseQueued(i);
      Forget(file, owner, *s);
    }
  }
}

void HTTPFileManager::EndOwner(uint64_t owner, const std::function<uint64_t(const fw::FolderItem&)>& heir,
                              const std::function<void(const fw::FolderItem&)>& ended) {
  if (!owner) return;
  std::vector<fw::FolderItem> gone;
  for (auto& s : soc)
    for (size_t i = 0; i < s->ownerQue.size(); ++i) {
      if (s->ownerQue[i] != owner) continue;
      const uint64_t next = heir ? heir(s->fileQue[i]) : 0;
      if (!next || next == owner) continue;
      s->ownerQue[i] = next;
      if (!s->fileQue[i].IsNil())
        if (auto named = mQueuedNames.find(fw::String::CaseFold(s->fileQue[i].Name())); named != mQueuedNames.end())
          for (Waiter& w : named->second)
            if (w.holder == s.get() && w.owner == owner && w.path == fw::String::CaseFold(s->fileQue[i].NativePath())) {
              w.owner = next;
              break;
            }
      ++mQueuedOwners[next];
      if (auto it = mQueuedOwners.find(owner); it != mQueuedOwners.end() && --it->second == 0) mQueuedOwners.erase(it);
    }
  if (ended)
    for (auto& s : soc)
      for (size_t i = 0; i < s->ownerQue.size(); ++i)
        if (s->ownerQue[i] == owner && !s->fileQue[i].IsNil()) gone.push_back(s->fileQue[i]);
  CancelQueued(owner);
  // A socket that stops takes up the next waiting job, and may leave the pool: a copy is walked.
  const auto running = soc;
  for (const auto& s : running) {
    if (!s->Busy() || s->currentOwner != owner) continue;
    const uint64_t next = heir ? heir(s->currentFile) : 0;
    if (next && next != owner) {
      s->currentOwner = next;
      if (!s->currentFile.IsNil()) mStartedOwners[s->currentFile.NativePath()] = next;
      continue;
    }
    TakeStartedOwner(s->currentFile);
    if (!s->currentFile.IsNil()) gone.push_back(s->currentFile);
    s->InternalError();
  }
  std::erase_if(mStartedOwners, [owner](const auto& e) { return e.second == owner; });
  mShares.erase(owner);
  Deal();
  if (ended)
    for (const auto& file : gone) ended(file);
}

void HTTPFileManager::stopAll() {
  auto files = std::move(soc);
  auto posts = std::move(postSoc);
  soc.clear();
  postSoc.clear();
  mQueuedNames.clear();
  mQueuedOwners.clear();
  mStartedOwners.clear();
  mShares.clear();
  nextSoc = nextPostSoc = 0;
  for (auto& s : files) {
    s->HTTPem = nullptr;
    s->ShutDown(false);
    s->Close();
    s->DropPartFile();
  }
  for (auto& s : posts) {
    s->HTTPem = nullptr;
    s->ShutDown(false);
    s->Close();
  }
}

void HTTPFileManager::Shutdown() {
  stopAll();
  Event_ShutDown();
  if (OnShutDown) OnShutDown();
}

bool HTTPFileManager::IsVideoFilename(const std::string& name) {
  if (name.empty()) return false;
  std::string n = name;
  for (auto& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
  auto ends = [&](const std::string& tail) {
    return n.size() >= tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (ends(".tmp")) n.resize(n.size() - 4);
  return ends(".webm") || ends(".mp4") || ends(".m4v") || ends(".mov");
}

void HTTPFileManager::HandleConnected(const fw::FolderItem& file, const std::string& url) {
  Event_Connected(file, url);
  if (OnConnected) OnConnected(file, url);
}

void HTTPFileManager::HandleDataReceived(std::string_view data, HTTP11Socket& socket) {
  Event_DataReceived(data, socket);
  if (OnDataReceived) OnDataReceived(data, socket);
}

void HTTPFileManager::HandleError(const fw::FolderItem& file, const std::string& url, const std::string& message,
                                  int64_t status, int64_t code, const HTTPHeaders* headers,
                                  const std::string& askedAs) {
  std::string outer = std::exchange(mAnswerAskedAs, askedAs);
  const uint64_t outerOwner = std::exchange(mAnswerOwner, TakeStartedOwner(file));
  Event_Error(file, url, message, status, code, headers);
  if (OnError) OnError(file, url, message, status, code, headers);
  mAnswerAskedAs = std::move(outer);
  mAnswerOwner = outerOwner;
}

void HTTPFileManager::HandlePostProgress(const std::string& url, int64_t sent, uint64_t left) {
  Event_PostProgress(url, sent, left);
  if (OnPostProgress) OnPostProgress(url, sent, left);
}

void HTTPFileManager::HandleProgress(const fw::FolderItem& file, const std::string& url, uint8_t percent,
                                     uint64_t received, uint64_t total) {
  Event_Progress(file, url, percent, received, total);
  if (OnProgress) OnProgress(file, url, percent, received, total);
}

void HTTPFileManager::HandleReceivedFile(const fw::FolderItem& file, const std::string& url,
                                         const std::string& fileType, const std::string& mimeType) {
  // Taken before the handlers, which may rename the file.
  const std::string name = fw::String::CaseFold(file.Name()), path = file.NativePath();
  const uint64_t outerOwner = std::exchange(mAnswerOwner, TakeStartedOwner(file));
  Event_ReceivedFile(file, url, fileType, mimeType);
  if (OnReceivedFile) OnReceivedFile(file, url, fileType, mimeType);
  mAnswerOwner = outerOwner;
  // A download into the same file waited for this report.
  const auto named = mQueuedNames.find(name);
  if (named == mQueuedNames.end()) return;
  const std::string folded = fw::String::CaseFold(path);
  if (std::none_of(named->second.begin(), named->second.end(), [&](const Waiter& w) { return w.path == folded; }))
    return;
  for (auto& s : soc)
    if (fw::String::Equals(s->handingOver, path)) s->handingOver.clear();
  Deal();
}

void HTTPFileManager::HandleReceivedHeaders(const HTTPHeaders& headers, const std::string& fileType,
                                            const std::string& mimeType, const std::string& fileName,
                                            const std::string& url) {
  Event_ReceivedHeaders(headers, fileType, mimeType, fileName, url);
  if (OnReceivedHeaders) OnReceivedHeaders(headers, fileType, mimeType, fileName, url);
}

void HTTPFileManager::HandleReceivedPage(const std::string& content, const std::string& url,
                                         const std::string& fileType, const std::string& mimeType,
                                         const std::string& fileName, const HTTPHeaders& headers,
                                         const std::string& askedAs) {
  std::string outer = std::exchange(mAnswerAskedAs, askedAs);
  Event_ReceivedPage(content, url, fileType, mimeType, fileName, headers);
  if (OnReceivedPage) OnReceivedPage(content, url, fileType, mimeType, fileName, headers);
  mAnswerAskedAs = std::move(outer);
}
