#pragma once
// The web transfers of scripts: what the room's and the user's downloaders share. It sends
// the standard headers that say who asks, adds the server's token only for addresses the
// server vouched for, and on each outcome marks the script kind, shows the answer's headers
// to scripts as a hash and hands the event to the subclass.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "net/HTTPFileManager.h"
#include "platform/loop/Loop.h"
#include "script/engine/ZirnHostTokens.h"

class KeldarController;

class ScriptDownloader : public HTTPFileManager {
public:
  ScriptDownloader(KeldarController* controller, bool cantEscape);

  void setGetHeaders();
  void resetHeaders();
  virtual void setOrigin();
  HTTPHeaders HeadersForURL(const std::string& url) override;
  static ZirnRef<HashToken> HeadersToHash(const HTTPHeaders* headers);
  // Parses received script text; the list goes to the unconsumed content. A parse error
  // is reported and stops the tab's scripts.
  void tokenize(const std::string& text);
  // Shows a received page with its own web address as the base, never a local folder.
  void LoadIEpage(const std::string& title, const std::string& html, const std::string& url);

  // A file for received content in the user's private temporary folder; nil for a refused
  // name or a folder that cannot be had safely.
  static fw::FolderItem CreateFolderItem(const std::string& name);
  // Saves a received sound in the server's media folder under a checked name.
  void saveSound(const std::string& filename, const std::string& data);

  virtual bool isRoomDownloader() const { return false; }
  // Every connection the downloader's sockets make goes only to an address the script
  // address policy allows beside the tab's chat server; a refused one is recorded under
  // "SEC" and its request ends in HTTPERROR.
  static void GuardConnections(const std::shared_ptr<ScriptDownloader>& downloader);
  // The chat server's resolved address of the downloader's tab; "" when not connected.
  std::string chatServerAddress() const;
  // A request refused (past the tab's budget or the waiting bound) ends as a failed transfer
  // does: its HTTPERROR comes on the loop after the command that asked, to the script that
  // asked, unless the downloader is shut down first; nothing is sent. The refusals' HTTPERRORs
  // come no faster than the tab's budget refills, and wait meanwhile: while `kMaxWaiting`
  // requests wait (refusals counted), a further one is refused with no event at all and one
  // log line a burst. False then.
  virtual bool Refuse(const std::string& url);
  void Shutdown() override;
  // What a downloader may have waiting at once (a script, or an alarm repeating it, would
  // otherwise grow the queue without end while a slow host answers slower than it asks).
  static constexpr int64_t kMaxWaiting = 500;
  // The requests waiting that count against it; the refusals among them.
  virtual int64_t Waiting() const { return refusalsWaiting(); }
  int64_t refusalsWaiting() const { return int64_t(mRefused.size()); }

  int64_t bytesDone { 0 };
  int64_t bytesLeft { 0 };
  bool cantEscape { false };
  KeldarController* controller { nullptr };
  std::string typemime;

protected:
  std::shared_ptr<bool> mLife { std::make_shared<bool>(true) };
  // Refused addresses whose HTTPERROR is still to come, oldest first.
  std::deque<std::string> mRefused;
  bool mRefusalsCalled { false };
  // A refusal's HTTPERROR is being raised (not a socket's outcome).
  bool mRaisingRefusal { false };
  std::unique_ptr<fw::Timer> mRefusalTimer;
  void RaiseRefusals();

  // The subclass's events.
  virtual void ErrorEvent(const std::string& /*url*/) {}
  virtual void PostProgressEvent(const std::string& /*url*/, int64_t /*sent*/, uint64_t /*left*/) {}
  virtual void ProgressEvent(const std::string& /*url*/, uint64_t /*received*/, uint64_t /*total*/) {}
  virtual void ReceivedPageEvent(const std::string& /*content*/, const std::string& /*url*/,
                                 const std::string& /*fileName*/, const std::string& /*type*/,
                                 const std::string& /*subtype*/) {}

  void Event_Error(const fw::FolderItem& file, const std::string& url, const std::string& message, int64_t status,
                   int64_t code, const HTTPHeaders* headers) override;
  void Event_PostProgress(const std::string& url, int64_t sent, uint64_t left) override;
  void Event_Progress(const fw::FolderItem& file, const std::string& url, uint8_t percent, uint64_t received,
                      uint64_t total) override;
  void Event_ReceivedPage(const std::string& content, const std::string& url, const std::string& type,
                          const std::string& subtype, const std::string& fileName, const HTTPHeaders& headers) override;
};

// The user's own script's transfers: every event goes to the user's script alone.
class CyborgScriptDownloader : public ScriptDownloader {
public:
  using ScriptDownloader::ScriptDownloader;
  void executeHTTPRECEIVED();
  void createAvatarFromImage(const std::string& name, const std::string& data);

protected:
  void ErrorEvent(const std::string& url) override;
  void PostProgressEvent(const std::string& url, int64_t sent, uint64_t left) override;
  void ProgressEvent(const std::string& url, uint64_t received, uint64_t total) override;
  void ReceivedPageEvent(const std::string& content, const std::string& url, const std::string& fileName,
                         const std::string& type, const std::string& subtype) override;
};
