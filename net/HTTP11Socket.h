#pragma once
// The program's own HTTP/1.1 client. One object carries one request at a time and is reused:
// every Get, Post and SendRequest resets it first, also when called from inside one of its
// own event handlers. A request goes one of three ways:
//   https without form parts      -> the platform URL connection
//   plain http GET                -> the raw socket (mPosixSock)
//   anything else                 -> the object's own TCP/TLS socket (this)
// Whatever the way, a subclass sees the same events, in this order: Event_HTTPConnected,
// upload progress, Event_DataReceived (raw bytes while the head is incomplete),
// Event_HeadersReceived once, then per body piece Event_DataReceived and
// Event_ReceiveProgress, and exactly one final event: Event_PageReceived (no target file),
// Event_DownloadComplete (target file) or Event_HTTPError(code).
//
// Edges:
// - A request never fails inside the call that starts it; failures come as Event_HTTPError.
// - A handler that calls Close, ShutDown or starts a request ends the one in progress there:
//   nothing more of it is raised, and the piece it was told of is not stored.
// - An object owned by a shared_ptr keeps itself alive while its request is in flight, so an
//   owner may start a fetch and drop its reference. Released objects go on the next turn
//   of the loop, never while one of their handlers is on the stack.
// - A body cut short by the peer is an error (102), never a page or a download.
// - With a target file, only a 2xx answer is written into it; any other answer leaves the
//   file untouched and ends in DownloadComplete with that status.
// - Error codes: 1 file could not be created, written or read; 2 a redirect that is not
//   followed (more than 20, or from https to http); 3 socket events nested deeper than 12;
//   102 connection lost or body cut short, and every failure of the URL-connection path;
//   103 host not found or not an http(s) address (on the raw socket also the end of the
//   stream before any answer); 4 an answer larger than the client holds (a head past
//   64 KiB, a chunk-size line past 1 KiB, a page kept in memory past sMaxPageBytes); an
//   HTTP status for a refused range resume; else the socket's own code (the system's
//   error number on the raw socket).
// - A request that goes sStallSeconds without progress (connecting, sending, a byte
//   received) fails with 102, whichever way it goes, and its log line says it timed out.
//   So does one that moves under ProgressFloor's bytes in any of its minutes from its
//   connect (from its send on the URL connection), the time a credentials prompt is open
//   not counted.
#include "platform/base/Census.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/HTTPAuth.h"
#include "net/HTTPHeaders.h"
#include "net/NetLog.h"
#include "platform/base/Color.h"
#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"
#include "net/POSIXSocket.h"
#include "net/ProgressFloor.h"
#include "net/TCPDNSSocket.h"

namespace fw {
class BinaryStream;
class URLConnection;
class RuntimeException;
}  // namespace fw

// The connection that resolves its host itself: name list, literal, remembered, looked up.
using HTTP11SocketBase = TCPDNSSocket;

// A form part's value: text, or a file whose bytes are sent.
using HTTPPartValue = std::variant<std::string, fw::FolderItem>;

class HTTP11Socket : public HTTP11SocketBase {
public:
  HTTP11Socket();
  ~HTTP11Socket() override;

  // ---- requests (HTTP11Socket_request.cpp) ----
  virtual void SetRequestHeader(const std::string& name, const std::string& value);
  // compress: the body goes gzip-compressed with "Content-Encoding: gzip" for this body only.
  virtual void SetPostContent(const std::string& content, const std::string& contentType, bool compress = false);
  virtual void AddPostPart(const std::string& name, const HTTPPartValue& value, const HTTPHeaders& extras = {});
  virtual void Get(const std::string& url, const fw::FolderItem& file = {});
  virtual void Post(const std::string& url);
  virtual void SendRequest(const std::string& method, const std::string& url, const fw::FolderItem& file = {});
  virtual void ShutDown(bool keepBody);
  // Drops the transfer of the request in progress and ends it: nothing of it is raised any
  // more. Hides the socket's Close.
  void Close();

  // ---- public state read by subclasses and owners ----
  HTTPHeaders requestHeaders;
  std::optional<HTTPHeaders> pageHeaders;  // none until the response head is parsed
  int64_t httpStatusCode { 0 };
  uint64_t totalLength { 0 };
  uint64_t currentLength { 0 };
  std::string filetype;
  std::string filemime;
  std::string filename;      // one safe file-name component
  std::string filecharset { "UTF-8" };
  std::string pageCharset;   // the encoding chosen for the text of the last PageReceived
  bool mResponseTerminated { false };
  std::string method;
  std::string processingURL;
  std::string hostAddress;
  int64_t httpPort { 0 };
  int64_t defaultPort { 80 };
  std::string path;
  std::string httpVersion;
  fw::FolderItem f;  // target file; none for a page

  // host:port + the directory of the path + "/": the protection space of the request.
  std::string location() const;

  // ---- class-wide ----
  static int64_t LiveCount;
  // Hands the live socket counts to the memory snapshot (done by the first raw socket made).
  static void InstallSocketCounts();
  static int64_t HeldCount();
  static std::vector<std::shared_ptr<HTTP11Socket>> sInFlight, sReleasing, sSecureHeld, sSecureReleasing;
  static std::vector<std::shared_ptr<fw::URLConnection>> sSecureDropped;
  static std::vector<double> sSecureDroppedAt;
  static bool sSecureReapArmed;
  static int64_t sSecureInEvent;
  // location -> the user's answer, host and path compared without regard to letter case;
  // in memory for the run, never stored.
  static std::map<std::string, std::shared_ptr<HTTPAuth>, HeaderNameLess> authentications;
  static int64_t mReadDepth, mReadDepthMax;
  static std::string mReadDepthUnder;
  static bool mReadDepthAborting;

  // ---- hooks the application installs; empty ones do nothing ----
  // The credentials prompt (a modal dialog in the program): server text and the answer to
  // fill; returns true when the user confirmed. Left empty, every prompt counts as cancelled.
  static std::function<bool(const std::string& server, HTTPAuth& answer)> PromptCredentials;
  // Largest page a compressed body may inflate to.
  static uint64_t sInflateCap;
  // The owner's limit on a page's size, which holds for a compressed page's inflated bytes
  // too: past it the request fails with the limit as its code. 0: sMaxPageBytes, failing
  // with kAnswerTooLarge.
  int64_t mPageLimit { 0 };
  // Largest body kept in memory for Event_PageReceived (a setting; downloads to a file
  // are not held in memory and have no such cap).
  static int64_t sMaxPageBytes;
  // Certificates for the URL-connection and own TLS paths beside the system's (tests).
  static std::string sExtraCAFile;
  // Seconds a request may go without progress before it fails, on every way: the URL
  // connection counts them itself, the stall watch those of the other two (tests lower it).
  static int64_t sStallSeconds;

  static constexpr int64_t kMaxRedirects = 20;
  static constexpr int64_t kMaxContinues = 20;
  static constexpr int64_t kMaxDepth = 12;
  static constexpr int64_t kMaxPrompts = 3;
  static constexpr int64_t kAnswerTooLarge = 4;
  static constexpr int64_t kMaxHeadBytes = 64 * 1024;
  static constexpr int64_t kMaxChunkLine = 1024;

  // ---- run-time handlers, raised after the virtual events ----
  std::function<void(HTTP11Socket&, const std::string& url, int64_t status, const HTTPHeaders& headers,
                     const std::string& content)> OnPageReceived;
  std::function<void(HTTP11Socket&, const std::string& url, int64_t status, const HTTPHeaders& headers,
                     const fw::FolderItem& file)> OnDownloadComplete;
  std::function<void(HTTP11Socket&, int64_t code)> OnHTTPError;
  std::function<void(HTTP11Socket&, const HTTPHeaders& headers, int64_t status)> OnHeadersReceived;

protected:
  // ---- events toward subclasses ----
  virtual void Event_Authorization(const std::string& url, const fw::FolderItem& file, bool cancelled) {
    (void)url; (void)file; (void)cancelled;
  }
  virtual void Event_Authorizing(const std::string& url, const fw::FolderItem& file, const HTTPHeaders& headers) {
    (void)url; (void)file; (void)headers;
  }
  virtual void Event_HTTPConnected() {}
  virtual void Event_DataReceived(std::string_view data) { (void)data; }
  virtual void Event_DownloadComplete(const std::string& url, int64_t status, const HTTPHeaders& headers,
                                      const fw::FolderItem& file) {
    (void)url; (void)status; (void)headers; (void)file;
  }
  virtual void Event_HTTPError(int64_t code) { (void)code; }
  virtual void Event_HeadersReceived(const HTTPHeaders& headers, int64_t status) { (void)headers; (void)status; }
  virtual void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                                  const std::string& content) {
    (void)url; (void)status; (void)headers; (void)content;
  }
  virtual void Event_PostProgress(int64_t bytesSent, uint64_t bytesLeft) { (void)bytesSent; (void)bytesLeft; }
  virtual void Event_ReceiveProgress(uint64_t bytesReceived, uint64_t total, std::string_view piece) {
    (void)bytesReceived; (void)total; (void)piece;
  }
  virtual void Event_HTTPSendProgress(int64_t bytesSent, int64_t bytesLeft) { (void)bytesSent; (void)bytesLeft; }

  void NameResolvedFor(int64_t purpose, const std::string& host, const std::string& address) override;

  // The platform socket's events (errors after the base's filtering); the socket's own
  // handling, closed to subclasses.
  void Event_Connected() final;
  void Event_DataAvailable() final;
  void Event_SocketError(int64_t code) final;
  void Event_SendProgress(int64_t bytesSent, int64_t bytesLeft) final;

public:
  // ---- internals, public for the few places (and tests) that drive them directly ----
  void _parseURL(const std::string& url);
  static std::string _encodePath(const std::string& path);
  std::string _generateRequestHeaders();
  std::string _generateBoundary();
  std::string _generateMultiPartPostHeader(const std::string& name, const HTTPPartValue& value,
                                           const HTTPHeaders* extras);
  uint64_t _calculateMultiPartLength();
  static std::string _getMimeByExtension(const std::string& fileName);
  void _parseHeaders(const std::string& head);
  static std::string _getEncodingByName(const std::string& name);
  static std::string SafeFileName(const std::string& name);
  bool _authorization();
  void _HoldWhileInFlight(bool hold);
  void _SecureHold(bool hold);
  std::string multiPartBoundry;
  std::vector<std::string> postPartName;
  std::vector<HTTPPartValue> postPartValue;
  std::vector<HTTPHeaders> postPartHeaderExtras;
  bool mHeld { false };
  // A request on the object's own TCP/TLS connection is under way (held like the raw
  // socket's until its final event).
  bool mConnectPathInFlight { false };
  bool mSecureHeld { false };
  bool mUsePosix { false };
  int64_t mDispatching { 0 };
  int64_t mRequestGen { 0 };

private:
  friend struct HTTP11SocketAccess;
  fw::CensusMark mCensus { "HTTP11Socket" };
  // request
  void _executeRequest(const std::string& url);
  void _addToBuffer(const std::string& data, int64_t length);
  // A page body kept in memory is received straight into pageBuffer by the raw socket.
  POSIXSocket::Sink _bodySink();
  void _bodyReceivedInPlace(size_t bytes);
  void _bodyPieceStored(std::string_view piece, int64_t gen);
  void _closeDataStream();
  void _downloadComplete();
  void _doError(int64_t code);
  // The download's file could not be opened or written: said in one line, the transfer failed.
  void _fileFailed(const fw::IOException& e);
  // Raises one of a request's final events (raise runs the event and its handler). The
  // socket stays alive and counts as dispatching meanwhile; afterwards the request's holds
  // end, unless a handler started a new request (gen, taken before, no longer current).
  void _raiseFinal(int64_t gen, const std::function<void()>& raise);
  void _finishBody();   // the connection ended or the body is complete: deliver or fail
  void _failLater(int64_t code);
  // Whether the request of generation gen is still the one in progress: a handler that
  // closed, reset or restarted the socket has ended it.
  bool _isCurrent(int64_t gen) const { return gen == mRequestGen && !mResponseTerminated; }
  std::shared_ptr<HTTP11Socket> selfRef();
  // body
  void _readData();
  void _readChunk();
  void _pageReceived();
  bool _bodyComplete() const;
  // redirects
  void _Redirect(const std::string& location);
  // transport
  int64_t _hBytesAvailable();
  std::string _hRead(int64_t count);
  std::string _hReadAll();
  std::string _hLookahead();
  std::string _hPeek(int64_t count);  // at most count bytes of what is buffered, left in place
  void _hWrite(const std::string& data);
  int64_t _hLastErrorCode();
  void _writeRequest(bool onRaw);
  void _LinuxPollTick();
  void _HandleSocketError(int64_t code);
  void _ConnectViaPosix();
  // port 0: the request's own.
  void _ConnectPosixTo(const std::string& host, const std::string& address, const std::string& note, int64_t port = 0);
  void _PosixConnected();
  void _PosixDataAvailable();
  void _PosixError(int64_t code);
  bool _AttemptRangeResume();
  void _drainAndFinish();
  // Starts the stall watch's count again (on: a request of the raw or own socket is under way
  // and has progressed), or stops it.
  void _StallWatch(bool on);
  void _Stalled();
  // The floor of progress of the request under way: started at its connect, read once a
  // second while it runs, stopped with the request.
  void _FloorStart();
  void _FloorStop();
  void _FloorTick();
  uint64_t _FloorReading();
  // multipart
  void _sendMultiPartPostData();
  bool _openFileStream(const fw::FolderItem& file);
  bool _sendFileData();
  // registries
  static void _DropReleased();
  void _SweepFinished();
  void _NoteReadDepth(const char* where);
  template <typename Work> void _guarded(const char* where, Work work);
  // secure path
  void _SecureRequest();
  void _SecureDrop();
  static void _SecureLetGo(fw::URLConnection& conn, bool whole);
  static void _SecureFlush();
  static void _SecureReap();
  void _SecureOnHeaders(fw::URLConnection* conn, const std::string& url, int64_t status);
  void _SecureOnProgress(fw::URLConnection* conn, int64_t received, int64_t total, const std::string& data);
  void _SecureOnContent(fw::URLConnection* conn, const std::string& url, int64_t status, const std::string& body);
  void _SecureOnError(fw::URLConnection* conn, const fw::RuntimeException& error);
  void _SecureFinish();
  void _SecureFailLater();
  template <typename Work> void _secureGuard(const char* name, Work work);
  void _SecureNoteEscape(const char* handlerName, const std::exception& e);

  static void Log(const std::string& text, fw::Color colour = NetLog::kGreen);

  std::string postContent;
  std::string postContentType;
  std::string postContentEncoding;  // "gzip" for a compressed body; belongs to that body
  uint64_t bytesLeftSend { 0 };
  std::shared_ptr<fw::BinaryStream> dataStream;
  std::optional<std::string> pageBuffer;
  bool chunked { false };
  bool mChunksDone { false };       // the last chunk of a chunked body arrived
  // Of the chunk being read: bytes still to come (taken as they arrive), -1 while its size
  // line is awaited, -2 while the line end after its data is.
  int64_t mChunkLeft { -1 };
  size_t mHeadScanned { 0 };        // bytes of the head already searched for its end
  bool mDiscardBody { false };      // a non-2xx answer to a download: keep the file untouched
  int64_t redirectCount { 0 };
  int64_t continueCount { 0 };
  int64_t mPrompts { 0 };           // credentials prompts for this request
  bool mRepeatingForAuth { false };
  std::unique_ptr<POSIXSocket> mPosixSock;
  std::unique_ptr<fw::Timer> mLinuxPollTimer;
  uint64_t mResumeFromOffset { 0 };
  int64_t mResumeTries { 0 };
  uint64_t mBytesSinceConnect { 0 };
  bool mShouldProactiveResume { false };
  // The server answered a Range request with the whole file: this request asks no more
  // ranges, or a large file would be fetched from byte 0 again at every cycle.
  bool mRangeRefused { false };
  std::shared_ptr<fw::URLConnection> mSecureConn;
  int64_t mSecureFed { 0 };
  std::string mSecureEncoding;
  fw::CallLaterHandle mFailLater;
  int64_t mFailCode { 0 };
  fw::CallLaterHandle mPosixConnectLimit;  // a plain GET's connect time-out (connectTimeoutMs)
  std::unique_ptr<fw::Timer> mStallTimer;   // the stall watch (sStallSeconds)
  ProgressFloor mFloor;
  std::unique_ptr<fw::Timer> mFloorTimer;
  uint64_t mFloorSeen { 0 };     // the transport's count at the last reading
  uint64_t mSecureMoved { 0 };   // on the URL connection: the request's head and the answer so far
  uint64_t mSecureAsked { 0 };   // the request's head, counted once its answer begins
  // The library holds the whole announced body: its end is a read away, so the request is
  // left to finish when the socket lets it go.
  bool mSecureWhole { false };
};
