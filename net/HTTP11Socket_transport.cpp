// The two transports the socket speaks HTTP over itself: its own TCP/TLS socket (with the
// re-entry guard around its events) and the raw socket of plain GETs (with range resume of
// cut downloads and the reconnect of long ones), and the small layer the readers use to
// reach whichever of them carries the request.
#include <cstdio>
#include <cstdlib>

#include "net/HTTP11Socket.h"
#include "net/HTTPText.h"
#include "platform/net/URLConnection.h"

#include "core/Pref.h"
#include "net/DNS.h"

using HTTPText::Trim;

namespace {
const fw::Color kRed = fw::Color::RGB(255, 0, 0);
}  // namespace

// ---- transport layer ----
int64_t HTTP11Socket::_hBytesAvailable() { return mUsePosix ? mPosixSock->BytesAvailable() : BytesAvailable(); }
std::string HTTP11Socket::_hRead(int64_t count) { return mUsePosix ? mPosixSock->Read(count) : Read(count); }
std::string HTTP11Socket::_hReadAll() { return mUsePosix ? mPosixSock->ReadAll() : ReadAll(); }
std::string HTTP11Socket::_hLookahead() { return mUsePosix ? mPosixSock->Lookahead() : Lookahead(); }
std::string HTTP11Socket::_hPeek(int64_t count) {
  return mUsePosix ? mPosixSock->Lookahead(count) : Lookahead(count);
}
void HTTP11Socket::_hWrite(const std::string& data) {
  if (mUsePosix) mPosixSock->Write(data);
  else Write(data);
}
int64_t HTTP11Socket::_hLastErrorCode() { return mUsePosix ? mPosixSock->LastErrorCode() : LastErrorCode(); }

void HTTP11Socket::_writeRequest(bool onRaw) {
  std::string head = _generateRequestHeaders();
  if (!postContentType.empty()) head += postContent;
  if (onRaw) {
    _hWrite(head);
  } else {
    Write(head);
    mLinuxPollTimer->SetRunMode(fw::Timer::Mode::Multiple);
  }
  Event_HTTPConnected();
}

// ---- re-entry guard of the own socket's events ----
template <typename Work>
void HTTP11Socket::_guarded(const char* where, Work work) {
  auto keep = selfRef();
  int64_t old = mReadDepth++;
  if (old == 0) mReadDepthUnder = processingURL;
  struct Restore {
    ~Restore() {
      if (mReadDepth > 0) --mReadDepth;
    }
  } restore;
  _NoteReadDepth(where);
  if (mReadDepth > kMaxDepth) {
    std::string what = where;
    if (what == "DataAvailable") {
      if (mReadDepthAborting) return;
      Log("http: DataAvailable went past depth 12, aborting the download instead of blowing the stack: " +
              NetLog::Shown(processingURL),
          kRed);
      mReadDepthAborting = true;
      try {
        _doError(3);
      } catch (...) {
        mReadDepthAborting = false;
        throw;
      }
      mReadDepthAborting = false;
    } else {
      Log("http: " + what + " went past depth 12, not going deeper: " + NetLog::Shown(processingURL), kRed);
    }
    return;
  }
  work();
}

void HTTP11Socket::Event_Connected() {
  if (mUsePosix) return;
  _StallWatch(true);
  _FloorStart();
  _writeRequest(false);
}

void HTTP11Socket::Event_DataAvailable() {
  _StallWatch(true);
  _guarded("DataAvailable", [this] { _readData(); });
}

void HTTP11Socket::Event_SendProgress(int64_t bytesSent, int64_t bytesLeft) {
  _StallWatch(true);
  _guarded("SendProgress", [&] {
    if (bytesLeft == 0) _sendMultiPartPostData();
    if (!postContentType.empty()) {
      Event_HTTPSendProgress(bytesSent, bytesLeft);
    } else {
      bytesLeftSend -= uint64_t(bytesSent);
      uint64_t sent = bytesLeftSend <= totalLength ? totalLength - bytesLeftSend : 0;
      Event_PostProgress(int64_t(sent), bytesLeftSend);
    }
  });
}

void HTTP11Socket::Event_SocketError(int64_t code) {
  _guarded("Error", [this, code] { _HandleSocketError(code); });
}

void HTTP11Socket::_LinuxPollTick() {
  if (IsConnected() && !mUsePosix) Poll();
}

void HTTP11Socket::_HandleSocketError(int64_t code) {
  if (mUsePosix) return;  // a late event of a connection the raw socket replaced
  // The server closing after a delivered answer is the normal end, not a failure.
  if (mResponseTerminated && code == kLostConnection) return;
  if (code == kLostConnection && pageHeaders) {
    _drainAndFinish();
    return;
  }
  _doError(code);
}

void HTTP11Socket::_drainAndFinish() {
  if (_hBytesAvailable() > 0) {
    if (chunked) {
      _readChunk();
    } else {
      std::string piece = _hReadAll();
      _addToBuffer(piece, int64_t(piece.size()));
    }
  }
  if (mResponseTerminated || !pageHeaders) return;
  bool cut = (totalLength > 0 && currentLength < totalLength) || (chunked && !mChunksDone);
  if (cut) {
    // Fewer bytes than announced, or no last chunk: the body is incomplete.
    Log("http: connection ended with the body incomplete (" + std::to_string(currentLength) + " of " +
        std::to_string(totalLength) + "): " + NetLog::Shown(processingURL));
    _doError(kLostConnection);
    return;
  }
  _finishBody();
}

// ---- the stall watch of the raw and own sockets ----
// A host that answers the head and then nothing would hold the request, and the transfer
// queue's place it runs in, for good. The URL connection keeps the same count for https.
void HTTP11Socket::_StallWatch(bool on) {
  if (!on || mResponseTerminated || sStallSeconds <= 0) return mStallTimer->SetRunMode(fw::Timer::Mode::Off);
  if (mStallTimer->Period() != sStallSeconds * 1000) mStallTimer->SetPeriod(sStallSeconds * 1000);
  if (mStallTimer->Enabled()) mStallTimer->Reset();
  else mStallTimer->SetRunMode(fw::Timer::Mode::Single);
}

void HTTP11Socket::_Stalled() {
  if (mResponseTerminated) return;
  Log("http: " + NetLog::Shown(processingURL) + " timed out, nothing came for " + std::to_string(sStallSeconds) + " s",
      kRed);
  _doError(kLostConnection);
}

// ---- the floor of progress, on every way ----
// A host that sends a byte now and then never lets the stall watch run out, and would hold
// the request and its place as long as it likes.
void HTTP11Socket::_FloorStart() {
  if (mFloor.Running()) return;  // a range resume goes on under the floor of its request
  mFloor.Start();
  mFloorSeen = _FloorReading();
  mFloorTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

void HTTP11Socket::_FloorStop() {
  mFloor.Stop();
  mFloorTimer->SetRunMode(fw::Timer::Mode::Off);
}

uint64_t HTTP11Socket::_FloorReading() {
  if (mSecureConn) return mSecureMoved + uint64_t(mSecureConn->BytesSent());
  return mUsePosix ? mPosixSock->Moved() : BytesMoved();
}

void HTTP11Socket::_FloorTick() {
  if (mResponseTerminated || !mFloor.Running()) return _FloorStop();
  const uint64_t now = _FloorReading();
  // A new connection of the request counts from 0 again.
  mFloor.Moved(now >= mFloorSeen ? now - mFloorSeen : now);
  mFloorSeen = now;
  if (!mFloor.Short()) return;
  Log("http: " + NetLog::Shown(processingURL) + " timed out, under " + std::to_string(ProgressFloor::kBytes) +
          " bytes moved in " + std::to_string(ProgressFloor::kSeconds) + " s",
      kRed);
  _doError(kLostConnection);
}

// ---- the raw socket of plain GETs ----
void HTTP11Socket::_ConnectViaPosix() {
  ++mRequestGen;
  std::string host = Trim(Address());
  // The server-name list applies here as on the client's other connections (ConnectDNS):
  // a host and port it names are reached at the listed address.
  const std::string key = host + ":" + std::to_string(httpPort);
  const std::string listed = Pref::KdnsLookup(key);
  if (const size_t colon = listed.find(':'); listed != key && colon != std::string::npos) {
    const std::string address = listed.substr(0, colon);
    const int64_t port = std::atoll(listed.c_str() + colon + 1);
    if (DNS::isIpAddress(address) && port > 0 && port <= 65535) {
      Log("kdns: " + key + " -> " + listed);
      _ConnectPosixTo(host, address, "", port);
      return;
    }
  }
  if (DNS::isIpAddress(host)) {
    _ConnectPosixTo(host, host, "");
    return;
  }
  std::string remembered = DNS::DigCachedIP(host);
  if (!remembered.empty()) {
    _ConnectPosixTo(host, remembered, " (remembered)");
    return;
  }
  StartNameLookup(host, 1);  // the lookup keeps a shared socket alive until it answers
}

void HTTP11Socket::NameResolvedFor(int64_t purpose, const std::string& host, const std::string& address) {
  if (purpose != 1) return;
  if (!address.empty()) {
    _ConnectPosixTo(host, address, "");
  } else {
    Log("posix-http: dns FAILED for " + host);
    _doError(103);
  }
}

void HTTP11Socket::_ConnectPosixTo(const std::string& host, const std::string& address, const std::string& note,
                                   int64_t port) {
  if (port <= 0) port = httpPort;
  if (!DNS::isIpAddress(host)) nameAddress = host;
  if (ConnectAllowed && !ConnectAllowed(host, address)) {
    Log("posix-http: " + host + " -> " + address + " refused by the address rule");
    _failLater(kAddressRefused);
    return;
  }
  Log("posix-http: " + host + " -> " + address + ":" + std::to_string(port) + note);
  mUsePosix = true;
  mBytesSinceConnect = 0;
  mShouldProactiveResume = false;
  _HoldWhileInFlight(true);
  mPosixConnectLimit.Cancel();
  if (connectTimeoutMs > 0)
    mPosixConnectLimit = fw::CallLater(connectTimeoutMs, [this, weak = weak_from_this(), gen = mRequestGen, address] {
      if (!weak.lock() || !_isCurrent(gen) || !mUsePosix || mPosixSock->IsConnected()) return;
      Log("posix-http: connect(" + address + ") timed out after " + std::to_string(connectTimeoutMs) + " ms");
      mPosixSock->Close();
      _doError(kConnectTimedOut);
    });
  mPosixSock->Connect(address, port);
}

void HTTP11Socket::_PosixConnected() {
  mPosixConnectLimit.Cancel();
  if (!mUsePosix) return;
  _StallWatch(true);
  _FloorStart();
  _writeRequest(true);
}

void HTTP11Socket::_PosixDataAvailable() {
  if (!mUsePosix) return;
  _StallWatch(true);
  auto keep = selfRef();
  _readData();
  if (mShouldProactiveResume) {
    mShouldProactiveResume = false;
    if (!mResponseTerminated && currentLength > 0 && totalLength > 0 && currentLength < totalLength && !f.IsNil() &&
        mResumeTries < 100) {
      Log("posix-http: proactive cycle (avoid throttle) at " + std::to_string(currentLength) + " / " +
          std::to_string(totalLength));
      _AttemptRangeResume();
    }
  }
}

void HTTP11Socket::_PosixError(int64_t code) {
  auto keep = selfRef();
  if (mResponseTerminated) {
    mPosixSock->Close();
    Close();
    _HoldWhileInFlight(false);
    return;
  }
  if (!mUsePosix) return;
  bool ended = code == 102 || code == 103;
  if (ended && totalLength > 0 && currentLength >= totalLength) {
    Close();
    _HoldWhileInFlight(false);
    return;
  }
  if (ended && pageHeaders && totalLength > 0 && currentLength > 0 && currentLength < totalLength && !f.IsNil() &&
      !mDiscardBody && mResumeTries < 10) {
    if (_AttemptRangeResume()) return;
  }
  if (!(ended && pageHeaders)) {
    _doError(code);
    return;
  }
  _drainAndFinish();
}

bool HTTP11Socket::_AttemptRangeResume() {
  if (mRangeRefused) return false;
  Log("posix-http: range-resume from byte " + std::to_string(currentLength) + " / " + std::to_string(totalLength) +
      " (try " + std::to_string(mResumeTries + 1) + ")");
  ++mResumeTries;
  mResumeFromOffset = currentLength;
  mPosixSock->Close();
  mUsePosix = false;
  HTTP11SocketBase::Close();  // only the connection: the request goes on
  Purge();
  pageHeaders.reset();
  chunked = false;
  mChunksDone = false;
  mChunkLeft = -1;
  mHeadScanned = 0;
  httpStatusCode = 0;
  httpVersion.clear();
  requestHeaders["Range"] = "bytes=" + std::to_string(mResumeFromOffset) + "-";
  if (!Secure() && method == "GET") {
    _ConnectViaPosix();
    return true;
  }
  return false;
}
