#pragma once
// The server's web prop service: a room's missing props are looked up in batches
// ("webservice/props/get/"), their pictures downloaded and decoded into the bag and the
// cache; the user's own new advanced props are announced ("webservice/props/new/") and
// their pictures uploaded to the address the service gives.
//
// Edges:
// - Sockets and timers hold the room weakly (through its WebPropLink): a reply for a room
//   that has gone is dropped, and a request in flight never keeps a closed tab alive.
// - Only http and https addresses from a reply are fetched or posted to, and none on this
//   machine or a private network unless the service's own host is.
// - One element of a wrong type in a reply is skipped; the rest of the reply is handled.
// - A socket, when it goes, takes its ids off the room's list of ids under way.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/HTTP11Socket.h"
#include "net/HTTPFileManager.h"
#include "platform/loop/Loop.h"

class GETprops;
class POSTprop;

// What the web prop service needs of a room connection, which stands above it.
class WebPropRoom {
public:
  virtual ~WebPropRoom() = default;
  virtual std::vector<int64_t>& WebQuepids() = 0;      // ids with a request under way
  virtual std::map<int64_t, int64_t>& WebAlreadyDL() = 0;  // lookups asked per id
  virtual std::map<int64_t, bool>& WebAlready() = 0;       // ids registered on this connection
  virtual std::string WebServerHTTP() const = 0;           // the base address, ending in "/"
  virtual std::string WebChatHost() const = 0;
  virtual int64_t WebChatPort() const = 0;
  virtual int64_t WebRoomID() const = 0;
  virtual std::string WebUserKey() const { return {}; }
  // The address the chat connection went to (resolved); empty when not connected.
  virtual std::string WebChatAddress() const { return {}; }
  // Asks the batch for the id again after delayMs × the attempt (at most ten per id).
  virtual void WebRequestPWSprop(int64_t id, int64_t delayMs) = 0;
  // A refused prop: off the avatar the user wears (the new set is sent when it was worn).
  virtual void WebRemoveWornProp(int64_t id) = 0;
  // A line in the room's chat of no user.
  virtual void WebChatLine(const std::string& text) = 0;
  virtual std::shared_ptr<GETprops>& WebDownloader() = 0;
  virtual std::shared_ptr<POSTprop>& WebUploader() = 0;
};

// The room's side of every weak reference: the room clears it when it is torn down.
struct WebPropLink {
  WebPropRoom* room = nullptr;
};

namespace WEBpropSTUFF {
inline std::string JSONprpHeader() { return "{\"props\":["; }
inline std::string JSONprpFooter() { return "],\"api_version\":1}"; }
// Ticks when the last service error was logged; 0: never.
extern int64_t lastErrorTicks;
// The tick clock of the throttle (tests set it).
extern std::function<int64_t()> Ticks;
}  // namespace WEBpropSTUFF

// What the uploads show on the bag windows' upload bar; nothing until a bag window installs.
struct WebPropUploadBar {
  std::function<void()> UploadStart;
  std::function<void(int64_t value, bool show)> UploadValue;
  std::function<void()> UploadDoneSoon;
  std::function<void()> UploadHide;
};
WebPropUploadBar& UploadBar();

// One request to the service for one room.
class propSoc : public HTTP11Socket {
public:
  explicit propSoc(std::weak_ptr<WebPropLink> room);
  ~propSoc() override;
  void setHeaders();
  WebPropRoom* Room() const;

  std::weak_ptr<WebPropLink> parentroom;
  std::vector<int64_t> quepid;
  std::vector<int64_t> waitingPIDS;

protected:
  void Event_HTTPError(int64_t code) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;
  // The subclass's reading of every finished reply, whatever its status.
  virtual void PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                            const std::string& content) {
    (void)url, (void)status, (void)headers, (void)content;
  }

private:
  void releaseIds();
};

// The lookup of a batch of prop ids.
class propSocGet : public propSoc {
public:
  using propSoc::propSoc;
  void POSTGETprops(const std::vector<int64_t>& ids);
  void processPOSTGETresponce(const std::string& content);

protected:
  void PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                    const std::string& content) override;
};

// The registration of the user's new advanced props.
class propSocPost : public propSoc {
public:
  using propSoc::propSoc;
  bool sentget = false;
  bool savefave = false;
  void POSTNEWprops();
  std::string retrieve2upload(int64_t id);
  void processPOSTNEWresponce(const std::string& content);

protected:
  void PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                    const std::string& content) override;
};

// The room's batch of ids for the next lookup.
class PWSrequestTimer : public fw::Timer {
public:
  explicit PWSrequestTimer(std::weak_ptr<WebPropLink> room) : parentroom(std::move(room)) {}
  std::weak_ptr<WebPropLink> parentroom;
  std::vector<int64_t> qpids;
  void addtorequest(int64_t id, int64_t delay);
  void Event_Action() override;
  void queryPROPrequest(std::vector<int64_t>& ids);
};

// The room's uploader of prop pictures: one post at a time, to the address the service gave.
class POSTprop : public HTTPFileManager {
public:
  POSTprop();
  void Constructor() override;
  void upload(const std::string& id, const std::string& crc, const std::string& url, const std::string& data);
  void processCONFIRM_UPLOADresponce(const std::string& content);

protected:
  void Event_Connected(const fw::FolderItem& file, const std::string& url) override;
  void Event_Error(const fw::FolderItem& file, const std::string& url, const std::string& message, int64_t httpStatus,
                   int64_t errorCode, const HTTPHeaders* headers) override;
  void Event_PostProgress(const std::string& url, int64_t sent, uint64_t left) override;
  void Event_ReceivedPage(const std::string& content, const std::string& url, const std::string& fileType,
                          const std::string& mimeType, const std::string& fileName,
                          const HTTPHeaders& headers) override;
};

namespace WebProps {
// The five headers every request to a server's web services carries, for the room at
// host:port numbered roomId: language, address, user key, agent and "close".
void SetServiceHeaders(HTTPHeaders& headers, const std::string& host, int64_t port, int64_t roomId,
                       const std::string& userKey);
// Only addresses that a reply from the service at serviceBase may name for us to fetch or
// post to: http or https, and not this machine or a private network unless the service
// itself is there (the rule of the scripts' web requests).
bool IsWebAddress(const std::string& url, const std::string& serviceBase);
// The same rule at connect: a name may still resolve to this machine or a private network,
// so each resolved address of the manager's connections is checked against the chat
// server's (chatServerAddress, resolved) and refused, logged, when the server is elsewhere.
void GuardConnections(HTTPFileManager& manager, const std::string& chatServerAddress);
// Starts one registration conversation for the room with these ids (the first to go last).
void Register(std::weak_ptr<WebPropLink> room, const std::vector<int64_t>& waiting);
// The services' failure notices come at most once in 300,000 ticks (5,000 seconds): true,
// and lastTicks moved to now, when now is past that window after lastTicks. A last notice
// of 0 counts too, so nothing is told before the counter has passed 300,000.
bool NoticeDue(int64_t& lastTicks, int64_t now);
// The throttle, the upload bar and the nesting guard back to their start (tests).
void Reset();
}  // namespace WebProps
