// The request interface: construction, the reset before every request, the choice of
// transport, storing body pieces and the final events.
#include <algorithm>
#include <cstdio>

#include "core/Globals.h"
#include "net/HTTP11Socket.h"
#include "platform/data/Compression.h"
#include "net/URLConnectionLinger.h"
#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"
#include "platform/net/URLConnection.h"

int64_t HTTP11Socket::LiveCount = 0;
std::function<bool(const std::string&, HTTPAuth&)> HTTP11Socket::PromptCredentials;
uint64_t HTTP11Socket::sInflateCap = 256ull << 20;
std::string HTTP11Socket::sExtraCAFile;
int64_t HTTP11Socket::sStallSeconds = 60;
int64_t HTTP11Socket::sMaxPageBytes = 16 * 1024 * 1024;

HTTP11Socket::HTTP11Socket() {
  mLinuxPollTimer = std::make_unique<fw::Timer>();
  mLinuxPollTimer->SetPeriod(50);
  mLinuxPollTimer->Action = [this](fw::Timer&) { _LinuxPollTick(); };
  mStallTimer = std::make_unique<fw::Timer>();
  mStallTimer->Action = [this](fw::Timer&) { _Stalled(); };
  mFloorTimer = std::make_unique<fw::Timer>();
  mFloorTimer->SetPeriod(1000);
  mFloorTimer->Action = [this](fw::Timer&) { _FloorTick(); };
  mPosixSock = std::make_unique<POSIXSocket>();
  mPosixSock->Connected = [this](POSIXSocket&) { _PosixConnected(); };
  mPosixSock->DataAvailable = [this](POSIXSocket&) { _PosixDataAvailable(); };
  mPosixSock->Error = [this](POSIXSocket& s) { _PosixError(s.LastErrorCode()); };
  mPosixSock->ReceiveSink = [this] { return _bodySink(); };
  mPosixSock->SinkReceived = [this](POSIXSocket&, size_t bytes) { _bodyReceivedInPlace(bytes); };
  ++LiveCount;
}

void HTTP11Socket::InstallSocketCounts() {
  // The memory snapshot reads the counts once a socket of ours has existed; before that
  // they are all zero anyway.
  if (Globals::LiveSocketCounts) return;
  Globals::LiveSocketCounts = [] {
    return Globals::SocketCounts { HTTP11Socket::LiveCount, POSIXSocket::LiveCount, HTTP11Socket::HeldCount() };
  };
}

HTTP11Socket::~HTTP11Socket() {
  --LiveCount;
  if (mSecureConn) {
    _SecureLetGo(*mSecureConn, mSecureWhole);
    LingerURLConnection(std::move(mSecureConn));
  }
  mFailLater.Cancel();
  mPosixConnectLimit.Cancel();
}

void HTTP11Socket::Log(const std::string& text, fw::Color colour) { NetLog::Line(text, colour); }

std::shared_ptr<HTTP11Socket> HTTP11Socket::selfRef() {
  return std::static_pointer_cast<HTTP11Socket>(weak_from_this().lock());
}

void HTTP11Socket::SetRequestHeader(const std::string& name, const std::string& value) {
  requestHeaders[name] = value;
}

void HTTP11Socket::SetPostContent(const std::string& content, const std::string& contentType, bool compress) {
  if (compress) {
    postContent = fw::Compression::Compress(content, fw::Compression::Format::GZip);
    postContentEncoding = "gzip";
  } else {
    postContent = content;
    postContentEncoding.clear();
  }
  postContentType = contentType;
}

void HTTP11Socket::AddPostPart(const std::string& name, const HTTPPartValue& value, const HTTPHeaders& extras) {
  postPartName.push_back(name);
  postPartValue.push_back(value);
  postPartHeaderExtras.push_back(extras);
}

void HTTP11Socket::Get(const std::string& url, const fw::FolderItem& file) {
  ShutDown(false);
  if (!mRepeatingForAuth) mPrompts = 0;
  NetLog::StallMark("HTTP Get, ShutDown done");
  f = file;
  method = "GET";
  _executeRequest(url);
}

void HTTP11Socket::Post(const std::string& url) {
  ShutDown(true);
  if (!mRepeatingForAuth) mPrompts = 0;
  method = "POST";
  _executeRequest(url);
}

void HTTP11Socket::SendRequest(const std::string& verb, const std::string& url, const fw::FolderItem& file) {
  ShutDown(true);
  if (!mRepeatingForAuth) mPrompts = 0;
  method = verb;
  f = file;
  _executeRequest(url);
}

void HTTP11Socket::ShutDown(bool keepBody) {
  mConnectPathInFlight = false;
  _SecureDrop();
  mLinuxPollTimer->SetRunMode(fw::Timer::Mode::Off);
  mPosixSock->Close();
  mUsePosix = false;
  Close();
  Purge();
  redirectCount = 0;
  continueCount = 0;
  multiPartBoundry.clear();
  filemime.clear();
  filetype.clear();
  filename.clear();
  filecharset = "UTF-8";
  if (!keepBody) {
    postPartName.clear();
    postPartValue.clear();
    postPartHeaderExtras.clear();
    postContent.clear();
    postContentType.clear();
    postContentEncoding.clear();
    path = "/";
    processingURL.clear();
  }
  chunked = false;
  mChunksDone = false;
  mChunkLeft = -1;
  mHeadScanned = 0;
  mDiscardBody = false;
  hostAddress.clear();
  httpStatusCode = 0;
  httpVersion.clear();
  _closeDataStream();
  pageBuffer.reset();
  pageHeaders.reset();
  totalLength = 0;
  currentLength = 0;
  bytesLeftSend = 0;
  mSecureEncoding.clear();
  mFailLater.Cancel();
  mPosixConnectLimit.Cancel();
  _StallWatch(false);
  _FloorStop();
}

void HTTP11Socket::Close() {
  mResponseTerminated = true;
  _SecureDrop();
  _StallWatch(false);
  _FloorStop();
  HTTP11SocketBase::Close();
  // A request its own handler closes raises no final event: let go of it here, or it would
  // stay held until some later request swept it.
  _HoldWhileInFlight(false);
}

void HTTP11Socket::_executeRequest(const std::string& url) {
  std::string before = hostAddress;
  hostAddress.clear();
  _parseURL(url);
  mResumeFromOffset = 0;
  mResumeTries = 0;
  mRangeRefused = false;
  mResponseTerminated = false;
  requestHeaders.erase("Range");
  _SecureDrop();
  // Every start counts, so that a handler that starts a request of any kind keeps the holds.
  ++mRequestGen;
  if (hostAddress.empty()) {
    // Not an http or https address: nothing to connect to.
    hostAddress = before;
    _failLater(103);
    return;
  }
  bool https = Secure();
  if (https && postPartName.empty()) {
    mUsePosix = false;
    _SecureRequest();
  } else if (!https && method == "GET") {
    _StallWatch(true);
    _ConnectViaPosix();
  } else {
    _StallWatch(true);
    mUsePosix = false;
    mConnectPathInFlight = true;
    _HoldWhileInFlight(true);
    NetLog::StallMark("HTTP ConnectDNS in");
    if (!sExtraCAFile.empty()) SetExtraCAFile(sExtraCAFile);
    ConnectDNS(true, httpPort);
    NetLog::StallMark("HTTP ConnectDNS out");
  }
}

void HTTP11Socket::_failLater(int64_t code) {
  // Reported from the loop, never inside the call that started the request; the call keeps
  // an owner-less socket alive until then.
  int64_t gen = mRequestGen;
  mFailCode = code;
  mFailLater = fw::CallLater(1, [this, self = selfRef(), gen] {
    if (_isCurrent(gen)) _doError(mFailCode);
  });
}

std::string HTTP11Socket::_encodePath(const std::string& in) {
  static const std::string kKept = "!*'();:@&=+$,/?#[]~%.";
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(in.size());
  for (unsigned char c : in) {
    if (std::isalnum(c) && c < 128) out += char(c);
    else if (c < 128 && (kKept.find(char(c)) != std::string::npos || c == '-' || c == '_')) out += char(c);
    else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void HTTP11Socket::_addToBuffer(const std::string& data, int64_t length) {
  if (length < 1 || mResponseTerminated) return;
  int64_t gen = mRequestGen;
  Event_DataReceived(data);
  // A handler that ended or restarted the request: the block belongs to neither.
  if (!_isCurrent(gen)) return;
  bool toFile = !f.IsNil() && !mDiscardBody;
  if (toFile && !dataStream) {
    try {
      dataStream = fw::BinaryStream::Create(f, true);
    } catch (const fw::IOException& e) {
      _fileFailed(e);
      return;
    }
  } else if (!toFile && !pageBuffer) {
    pageBuffer.emplace();
  }
  if (toFile) {
    try {
      dataStream->Write(data);
    } catch (const fw::IOException& e) {
      _fileFailed(e);
      return;
    }
  } else {
    if (int64_t(pageBuffer->size()) + length > sMaxPageBytes) {
      Log("http: the page passed " + std::to_string(sMaxPageBytes) + " bytes, dropped: " + NetLog::Shown(processingURL));
      pageBuffer.reset();
      _doError(kAnswerTooLarge);
      return;
    }
    pageBuffer->append(data);
  }
  _bodyPieceStored(data, gen);
}

POSIXSocket::Sink HTTP11Socket::_bodySink() {
  const bool toFile = !f.IsNil() && !mDiscardBody;
  // Until the head is read, each read is handed on at once: the body's place is made as
  // soon as its length is known, not after a loop turn's worth of it has been copied.
  if (mUsePosix && !pageHeaders && !mResponseTerminated && !toFile) return {nullptr, 0, true};
  if (!mUsePosix || !pageHeaders || mResponseTerminated || chunked || toFile) return {};
  if (!pageBuffer) pageBuffer.emplace();
  // One byte past the cap is let in, so that the page is seen to pass it.
  const uint64_t cap = uint64_t(sMaxPageBytes) + 1;
  if (pageBuffer->size() >= cap) return {};
  uint64_t room = cap - pageBuffer->size();
  if (totalLength > 0) {
    // Nothing past the announced end; the whole announced body has its place at once.
    if (currentLength >= totalLength) return {};
    room = std::min(room, totalLength - currentLength);
    const uint64_t whole = std::min<uint64_t>(totalLength, cap);
    if (pageBuffer->capacity() < whole) pageBuffer->reserve(size_t(whole));
  }
  return {&*pageBuffer, size_t(room)};
}

void HTTP11Socket::_bodyReceivedInPlace(size_t bytes) {
  if (!pageBuffer || pageBuffer->size() < bytes || bytes == 0) return;
  _StallWatch(true);
  auto keep = selfRef();
  const size_t from = pageBuffer->size() - bytes;
  int64_t gen = mRequestGen;
  Event_DataReceived(std::string_view(*pageBuffer).substr(from));
  if (!_isCurrent(gen)) {
    // The handler ended or restarted the request: the piece is not kept.
    if (pageBuffer && pageBuffer->size() == from + bytes) pageBuffer->resize(from);
    return;
  }
  if (int64_t(pageBuffer->size()) > sMaxPageBytes) {
    Log("http: the page passed " + std::to_string(sMaxPageBytes) + " bytes, dropped: " + NetLog::Shown(processingURL));
    pageBuffer.reset();
    _doError(kAnswerTooLarge);
    return;
  }
  _bodyPieceStored(std::string_view(*pageBuffer).substr(from), gen);
}

void HTTP11Socket::_bodyPieceStored(std::string_view piece, int64_t gen) {
  const uint64_t length = piece.size();
  currentLength += length;
  mBytesSinceConnect += length;
  Event_ReceiveProgress(currentLength, totalLength, piece);
  if (!_isCurrent(gen) || !pageHeaders) return;
  if (totalLength >= 1 && currentLength >= totalLength) {
    _finishBody();
  } else if (mUsePosix && mBytesSinceConnect >= 4194304 && totalLength > 0 && currentLength < totalLength &&
             !f.IsNil() && !mShouldProactiveResume && !mRangeRefused) {
    mShouldProactiveResume = true;
  }
}

void HTTP11Socket::_finishBody() {
  _closeDataStream();
  if (mResponseTerminated) return;
  if (_authorization()) return;
  if (!f.IsNil()) _downloadComplete();
  else _pageReceived();
}

void HTTP11Socket::_closeDataStream() {
  if (!dataStream) return;
  auto stream = std::move(dataStream);
  try {
    stream->Close();
  } catch (const fw::IOException&) {
  }
}

void HTTP11Socket::_downloadComplete() {
  mResponseTerminated = true;
  int64_t gen = mRequestGen;
  HTTPHeaders headers = pageHeaders.value_or(HTTPHeaders {});
  std::string url = processingURL;
  fw::FolderItem file = f;
  int64_t status = httpStatusCode;
  _raiseFinal(gen, [&] {
    Event_DownloadComplete(url, status, headers, file);
    if (OnDownloadComplete) OnDownloadComplete(*this, url, status, headers, file);
  });
}

void HTTP11Socket::_fileFailed(const fw::IOException& e) {
  Log("http: cannot write " + f.NativePath() + " for " + NetLog::Shown(processingURL) + ": " + e.Message(),
      fw::Color::RGB(255, 48, 48));
  _closeDataStream();
  _doError(1);
}

void HTTP11Socket::_doError(int64_t code) {
  mResponseTerminated = true;
  int64_t gen = mRequestGen;
  auto keep = selfRef();  // the shut-down may drop the last other reference
  ShutDown(false);
  _raiseFinal(gen, [&] {
    Event_HTTPError(code);
    if (OnHTTPError) OnHTTPError(*this, code);
  });
}

void HTTP11Socket::_raiseFinal(int64_t gen, const std::function<void()>& raise) {
  auto keep = selfRef();
  ++mDispatching;
  try {
    raise();
  } catch (...) {
    --mDispatching;
    throw;
  }
  --mDispatching;
  if (gen == mRequestGen) {
    _StallWatch(false);
    _FloorStop();
    _HoldWhileInFlight(false);
    _SecureHold(false);
  }
}
