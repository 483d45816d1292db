#pragma once
// The download socket of the transfer queue. It runs its own queued jobs one after another,
// then takes the oldest job waiting at another socket of the pool, and leaves the pool when
// no work is left. A job whose owner may not start one now (HTTPFileManager::MayStart)
// waits, and the socket that holds it stays in the pool. A file job writes into the target's name plus ".part" and renames it to
// the target when the body is complete, so that no broken transfer leaves a short file under
// the real name; a failed or cancelled job deletes its ".part" file.
//
// Size caps count the bytes that arrive as well as the length a server announces: a page
// over the manager's limit, a video file over 30 MiB and any file over the manager's file
// limit fail as soon as they pass the cap.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/HTTP11Socket.h"

class HTTPFileManager;

class HTTPfileSoc : public HTTP11Socket {
public:
  static constexpr int64_t kVideoCap = 31457280;  // 30 MiB
  static constexpr int64_t kShortBody = 100000;
  static constexpr int64_t kVideoTooLarge = 100001;
  static constexpr int64_t kFileTooLarge = 100002;  // past the manager's fileSizeLimit

  fw::FolderItem currentFile;  // none for a page job and while idle
  std::string currentUrl;      // as queued; empty while idle
  std::vector<fw::FolderItem> fileQue;
  std::vector<std::string> urlQue;
  std::vector<HTTPHeaders> rHeaders;
  std::vector<uint64_t> ownerQue;  // who asked for each job (HTTPFileManager::DownloadFile)
  uint64_t currentOwner { 0 };
  // An extra place opened for a tab in need (HTTPFileManager::MayStart): it is dealt no jobs,
  // runs only a tab in need's, and leaves the pool when none is left.
  bool extraPlace { false };
  HTTPFileManager* HTTPem { nullptr };  // cleared by the manager's Shutdown
  uint8_t percentComplete { 0 };
  uint8_t mLastReportedPct { 255 };

  // Drops the current job without any event and goes on with the next.
  virtual void InternalError();
  // Takes the waiting job at that place off the queues, without any event.
  void EraseQueued(size_t at);
  // Starts work when idle: an own job, else another socket's, else leaves the pool.
  virtual void NextFile();

  bool Busy() const { return !currentFile.IsNil() || !currentUrl.empty(); }
  // The path of the file whose arrival is being reported: a job into it waits until the
  // report is over, rather than delete it first.
  std::string handingOver;
  // Where a download into file is written until it is complete.
  static fw::FolderItem PartFile(const fw::FolderItem& file);
  // The ".part" file of the running job, which the manager deletes when it stops the job.
  void DropPartFile();

protected:
  void Event_Authorization(const std::string& url, const fw::FolderItem& file, bool cancelled) override;
  void Event_HTTPConnected() override;
  void Event_DataReceived(std::string_view data) override;
  void Event_DownloadComplete(const std::string& url, int64_t status, const HTTPHeaders& headers,
                              const fw::FolderItem& file) override;
  void Event_HTTPError(int64_t code) override;
  void Event_HeadersReceived(const HTTPHeaders& headers, int64_t status) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;
  void Event_ReceiveProgress(uint64_t received, uint64_t total, std::string_view data) override;

public:
  // Drops the job whose credentials prompt was cancelled, once; true when there was one.
  bool takeCancelledAnswer();
  // The socket's DoError(code) stays beside the job's own below.
  using TCPDNSSocket::DoError;

private:
  // By value: the arguments are often this socket's own fields, which the reset clears.
  void DoError(fw::FolderItem file, std::string url, int64_t status, int64_t code,
               std::optional<HTTPHeaders> headers);
  bool overCap(int64_t length, int64_t status);
  void NextMine();
  bool NextOther(bool inNeedOnly = false);
  bool popNext(HTTPfileSoc& source, bool inNeedOnly = false);
  void RemoveSelf();
  void Reset();

  bool mAuthCancelled { false };  // the base still reports the answer whose prompt was cancelled
};
