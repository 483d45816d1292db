#pragma once
// The transfer queue: file downloads, page downloads and form posts spread over two small
// pools of sockets. Callers see one object with one set of events for all their transfers,
// either by deriving from it (Event_ methods) or by setting the On handlers.
//
// Edges:
// - Every event is raised from inside a socket's own handler, after the socket has cleared
//   the job it reports on. A handler may queue new jobs, look jobs up or call Shutdown.
// - A file download goes into the target's name plus ".part" and takes the real name only
//   when complete: a failed or cancelled download leaves nothing under the real name.
// - After Shutdown no event of the dropped jobs is raised; the manager accepts new jobs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/HTTPHeaders.h"
#include "platform/files/FolderItem.h"
#include "platform/base/Variant.h"

class HTTP11Socket;
class HTTPfileSoc;
class HTTPpostSoc;

// Who asked for a post. Only the program's own code may attach local files; a post that a
// room, a server or a script names is refused when its content holds a file.
enum class PostOrigin { Program, Outside };

class HTTPFileManager {
public:
  HTTPFileManager();
  virtual ~HTTPFileManager();
  HTTPFileManager(const HTTPFileManager&) = delete;
  HTTPFileManager& operator=(const HTTPFileManager&) = delete;

  // Highest index of each pool: a pool holds at most maxSockets + 1 sockets (0 to 255).
  int64_t maxSockets { 4 };
  std::vector<std::shared_ptr<HTTPfileSoc>> soc;
  std::vector<std::shared_ptr<HTTPpostSoc>> postSoc;
  uint8_t nextSoc { 0 };
  uint8_t nextPostSoc { 0 };
  // Largest page body accepted, announced or received.
  int64_t pageSizeLimit { 5242880 };
  // Largest file body accepted, announced or received; 0 for none beyond the video cap.
  int64_t fileSizeLimit { 0 };
  HTTPHeaders requestHeaders;  // copied into every job as it is queued
  // The address rule of every connection this queue's sockets make (TCPDNSSocket::
  // ConnectAllowed); empty: every address.
  std::function<bool(const std::string& host, const std::string& address)> ConnectAllowed;
  // Asked after ConnectAllowed, with the owner of the file download the connection is made
  // for (DownloadFile's; 0 for a page, a post or a download of no owner), so that one queue
  // can hold each owner's connections to its own rule; empty: every address.
  std::function<bool(const std::string& host, const std::string& address, uint64_t owner)> OwnerConnectAllowed;
  bool Reverse { false };
  // How long each transfer's connect may take before it fails (TCPDNSSocket::connectTimeoutMs).
  int64_t connectTimeoutMs { 30000 };

  // The headers of one job, asked once when it is queued.
  virtual HTTPHeaders HeadersForURL(const std::string& url);
  virtual void Constructor();
  virtual void DownloadFile(const fw::FolderItem& file, const std::string& url);
  // A file download on behalf of an owner (a room's visit, say; 0 for none), whose queued
  // jobs can be counted and cancelled together.
  void DownloadFile(const fw::FolderItem& file, const std::string& url, uint64_t owner);
  // The files of the file downloads running and waiting.
  std::vector<fw::FolderItem> FileJobs() const;
  // The owner's file downloads waiting, not yet started; and, with running, those started too.
  size_t QueuedFor(uint64_t owner, bool running = false) const;
  // Drops the owner's waiting file downloads without any event; the running ones go on.
  void CancelQueued(uint64_t owner);
  // Ends the owner's file downloads, waiting and running, without any event and with their
  // ".part" files; one that heir names another owner for (not 0) goes on as that owner's.
  // ended hears of each download that ends so.
  void EndOwner(uint64_t owner, const std::function<uint64_t(const fw::FolderItem&)>& heir,
                const std::function<void(const fw::FolderItem&)>& ended = {});
  // ---- places shared between tabs ----
  // The tab an owner's downloads belong to, and whether they are the tab's own (its
  // preloads and icon) rather than a room visit's; kept until EndOwner. While more than one
  // tab is open (TabsOpen), a tab's downloads start only while another place is left to
  // the others; the tab's own start only while they run in fewer than kTabOwnPlaces, so a
  // place is left to its next visit too. Running downloads are never stopped for it, and
  // downloads of no owner, or of one not named here, are placed as before.
  void ShareOwner(uint64_t owner, uint64_t tab, bool tabOwn);
  std::function<size_t()> TabsOpen;
  static constexpr int64_t kTabOwnPlaces = 3;
  //
  // A tab in need (a visit's picture or sound waiting, none of its visit's downloads running,
  // and a place its bounds allow) is never left without a place: while one is in need, only
  // the downloads of tabs in need (and those of no owner) may start, and while no place is
  // free an extra one opens for it beyond maxSockets + 1, one at most for each open tab. An
  // extra place closes when its download ends, unless another tab in need takes it over.
  // Whether a download of that owner may start now, with the places running as they are.
  bool MayStart(uint64_t owner) const;
  // Whether the owner's downloads are a visit's whose tab is in need of a place.
  bool InNeed(uint64_t owner) const;
  // Starts what may start now in the places free (after places were freed, or tabs closed),
  // and opens the extra places that tabs in need want.
  void Deal();
  // Whether a running download writes into that file (case ignored): a second download into
  // it waits until that one ends.
  bool Writing(const fw::FolderItem& file) const;
  // Whether a download into that file of that owner waits, not yet started.
  bool Waiting(const fw::FolderItem& file, uint64_t owner) const;
  // The owner of the file download whose arrival or failure is being reported; 0 outside
  // those events.
  uint64_t OwnerOfAnswer() const { return mAnswerOwner; }
  // Told by a socket as a job leaves the waiting queue for the socket that runs it.
  void Dequeued(const fw::FolderItem& file, uint64_t owner, const HTTPfileSoc& from);
  virtual void DownloadPage(const std::string& url, bool allowRepeat);
  // content: text (sent as a form body), a Dictionary of fields (Variant::FromObject of a
  // shared Dictionary) or a file (Variant::FromObject of a shared FolderItem); a field's
  // value may itself be a file.
  virtual void Post(const std::string& url, const fw::Variant& content, PostOrigin origin = PostOrigin::Program);
  // The socket running or holding a download into a file of that name (case ignored),
  // found without walking the queue.
  virtual std::shared_ptr<HTTPfileSoc> LookupFile(const std::string& name);
  // The same for that very file: of that name in that folder.
  std::shared_ptr<HTTPfileSoc> LookupFile(const fw::FolderItem& file);
  // The owner of the download running, or else the first waiting, into that very file; 0
  // for none, or for a download of no owner.
  uint64_t OwnerOf(const fw::FolderItem& file) const;
  virtual bool LookupUrl(const std::string& url);
  virtual void Shutdown();
  static HTTPHeaders cloneDic(const HTTPHeaders& headers) { return headers; }
  static bool IsVideoFilename(const std::string& name);

  // ---- called by the sockets; each raises the event of the same name ----
  virtual void HandleConnected(const fw::FolderItem& file, const std::string& url);
  virtual void HandleDataReceived(std::string_view data, HTTP11Socket& socket);
  // askedAs: the address the request was asked under, where the answer comes under the
  // final address of a redirect; AskedAddressOf gives it while the events run.
  virtual void HandleError(const fw::FolderItem& file, const std::string& url, const std::string& message,
                           int64_t status, int64_t code, const HTTPHeaders* headers,
                           const std::string& askedAs = {});
  virtual void HandlePostProgress(const std::string& url, int64_t sent, uint64_t left);
  virtual void HandleProgress(const fw::FolderItem& file, const std::string& url, uint8_t percent,
                              uint64_t received, uint64_t total);
  virtual void HandleReceivedFile(const fw::FolderItem& file, const std::string& url, const std::string& fileType,
                                  const std::string& mimeType);
  virtual void HandleReceivedHeaders(const HTTPHeaders& headers, const std::string& fileType,
                                     const std::string& mimeType, const std::string& fileName, const std::string& url);
  virtual void HandleReceivedPage(const std::string& content, const std::string& url, const std::string& fileType,
                                  const std::string& mimeType, const std::string& fileName, const HTTPHeaders& headers,
                                  const std::string& askedAs = {});
  // The address that the answer whose events now run under `url` was asked under; `url`
  // itself outside those events.
  const std::string& AskedAddressOf(const std::string& url) const {
    return mAnswerAskedAs.empty() ? url : mAnswerAskedAs;
  }

  // ---- run-time handlers, raised after the Event_ methods ----
  std::function<void(const fw::FolderItem& file, const std::string& url)> OnConnected;
  std::function<void(std::string_view data, HTTP11Socket& socket)> OnDataReceived;
  std::function<void(const fw::FolderItem& file, const std::string& url, const std::string& message, int64_t status,
                     int64_t code, const HTTPHeaders* headers)> OnError;
  std::function<void(const std::string& url, int64_t sent, uint64_t left)> OnPostProgress;
  std::function<void(const fw::FolderItem& file, const std::string& url, uint8_t percent, uint64_t received,
                     uint64_t total)> OnProgress;
  std::function<void(const fw::FolderItem& file, const std::string& url, const std::string& fileType,
                     const std::string& mimeType)> OnReceivedFile;
  std::function<void(const HTTPHeaders& headers, const std::string& fileType, const std::string& mimeType,
                     const std::string& fileName, const std::string& url)> OnReceivedHeaders;
  std::function<void(const std::string& content, const std::string& url, const std::string& fileType,
                     const std::string& mimeType, const std::string& fileName, const HTTPHeaders& headers)>
      OnReceivedPage;
  std::function<void()> OnShutDown;

protected:
  virtual void Event_Connected(const fw::FolderItem&, const std::string&) {}
  virtual void Event_DataReceived(std::string_view, HTTP11Socket&) {}
  virtual void Event_Error(const fw::FolderItem&, const std::string&, const std::string&, int64_t, int64_t,
                           const HTTPHeaders*) {}
  virtual void Event_PostProgress(const std::string&, int64_t, uint64_t) {}
  virtual void Event_Progress(const fw::FolderItem&, const std::string&, uint8_t, uint64_t, uint64_t) {}
  virtual void Event_ReceivedFile(const fw::FolderItem&, const std::string&, const std::string&, const std::string&) {}
  virtual void Event_ReceivedHeaders(const HTTPHeaders&, const std::string&, const std::string&, const std::string&,
                                     const std::string&) {}
  virtual void Event_ReceivedPage(const std::string&, const std::string&, const std::string&, const std::string&,
                                  const std::string&, const HTTPHeaders&) {}
  virtual void Event_ShutDown() {}

private:
  std::string mAnswerAskedAs;
  uint64_t mAnswerOwner { 0 };
  // The waiting file downloads by folded file name (the sockets holding them, their owners
  // and folded paths), and by owner.
  struct Waiter {
    const HTTPfileSoc* holder;
    uint64_t owner;
    std::string path;
  };
  std::unordered_map<std::string, std::vector<Waiter>> mQueuedNames;
  std::unordered_map<uint64_t, size_t> mQueuedOwners;
  // The owners of the started file downloads that have one, by the path they write to,
  // until the download is reported or ended.
  std::unordered_map<std::string, uint64_t> mStartedOwners;
  struct Share {
    uint64_t tab;
    bool tabOwn;
  };
  std::unordered_map<uint64_t, Share> mShares;
  void Forget(const fw::FolderItem& file, uint64_t owner, const HTTPfileSoc& from);
  // The address rule a socket of the queue asks at each connect; owner: whose download it
  // runs then (none for a post socket).
  std::function<bool(const std::string& host, const std::string& address)> SocketRule(
      std::function<uint64_t()> owner) const;
  std::function<bool(const std::string& host, const std::string& address)> SocketRule(
      const std::shared_ptr<HTTPfileSoc>& socket) const;
  // The tabs in need of a place (see MayStart), each once.
  std::vector<uint64_t> TabsInNeed() const;
  void OpenExtraPlaces();
  uint64_t TakeStartedOwner(const fw::FolderItem& file);
  void Download(const fw::FolderItem& file, const std::string& url, uint64_t owner);
  void stopAll();
};
