#pragma once
// The room scripts' transfers. Every request is tagged with the spot and the room visit that
// asked, and its outcome reaches that spot only while that visit lasts: the queue runs
// several sockets, so answers do not come back in the order asked. An answer for a room
// already left is stale: its spot events are skipped; a received script still runs, finding
// no spot and making neither spots nor alarms. A left room's request not answered within a
// few seconds of the room change is ended: each socket serves its requests in order, and one
// a slow host holds would hold every later room's behind it.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "host/ScriptDownloader.h"

class RoomScriptDownloader : public ScriptDownloader {
public:
  using ScriptDownloader::ScriptDownloader;

  bool isRoomDownloader() const override { return true; }
  // The spot and visit of the next request queued.
  virtual void QueueSpot(int64_t spot, int64_t visit);
  void DownloadPage(const std::string& url, bool allowRepeat) override;
  void Post(const std::string& url, const fw::Variant& content, PostOrigin origin = PostOrigin::Program) override;
  void Shutdown() override;
  bool Refuse(const std::string& url) override;

  // Stores a received picture in the server's "Pictures" media folder and shows it again.
  virtual void saveImage(const std::string& name, const std::string& data);
  bool IsStale(int64_t visit) const;
  void NoteStale(int64_t spot, const std::string& label);
  void executeHTTPRECEIVED(int64_t spot, bool stale);

  // The room the tab was in has been left (or its connection closed): its requests still
  // waiting or running get a few seconds to be answered, in the stale mode, before they are
  // ended as a stale failure is (one line, no event), so that the next room's requests get
  // the sockets.
  void VisitEnded();
  static constexpr double kLeftVisitSeconds = 5;
  // The deadlines' clock, in microseconds; a test may hold it.
  static double (*clockMicros)();

  enum class Kind : uint8_t { Get, Post, Refused };
  struct Tag {
    int64_t spot { 0 };
    int64_t visit { -1 };
    int64_t bytes { 0 };  // what the waiting request holds: its address, headers and body
    Kind kind { Kind::Get };
    double staleSince { -1 };  // when its visit was found over, on clockMicros; -1 before
  };
  // What the room's scripts may have waiting at once, refusals counted, and the bytes the
  // waiting requests may hold; past either, a request is refused.
  static constexpr int64_t kMaxWaitingBytes = int64_t(8) << 20;
  int64_t waitingRequests() const { return mWaiting; }
  int64_t Waiting() const override { return mWaiting; }

protected:
  void ErrorEvent(const std::string& url) override;
  void PostProgressEvent(const std::string& url, int64_t sent, uint64_t left) override;
  void ProgressEvent(const std::string& url, uint64_t received, uint64_t total) override;
  void ReceivedPageEvent(const std::string& content, const std::string& url, const std::string& fileName,
                         const std::string& type, const std::string& subtype) override;

private:
  // The queued spot and visit go with this request.
  void tagNext(const std::string& url, Kind kind, int64_t bytes = 0);
  void dropTag(std::deque<Tag>& tags, size_t at);
  // Ends the left visits' requests past their deadline; looks again while some wait for it.
  void EndLeftRequests();
  bool endJob(const std::string& url, Kind kind, size_t nth);
  // Whether a request of this size may wait; refuses it (and tags it for its HTTPERROR) if not.
  bool admit(const std::string& url, int64_t bytes);
  // The kind of request whose outcome is being handed on now: the post sockets', a refusal's
  // or else the download sockets'.
  Kind answering(const std::string& url) const;
  // The oldest tag of that address and kind: an outcome goes only to a request of its own
  // kind, as one kind's answer can come before another's asked earlier.
  Tag take(const std::string& url, Kind kind);
  Tag peek(const std::string& url, Kind kind) const;
  void runReceived(int64_t spot, bool stale);

  Tag mNext;
  bool mHasNext { false };
  std::map<std::string, std::deque<Tag>> mTags;  // by address, oldest first
  int64_t mWaiting { 0 }, mWaitingBytes { 0 };
  bool mRefusalLogged { false };  // one line for each run of refusals
  fw::CallLaterHandle mLeftCheck;
};

// The server's default room script for the room model: its answers go to the cached script.
// Every successful answer also renews the room's list of rooms that have a default script
// from its "roomidscriptlist" header (an answer without it leaves no room in the list).
class defaultScriptDownloader : public RoomScriptDownloader {
public:
  using RoomScriptDownloader::RoomScriptDownloader;

protected:
  void Event_ReceivedHeaders(const HTTPHeaders& headers, const std::string& type, const std::string& subtype,
                             const std::string& fileName, const std::string& url) override;
};
