// The class-wide registries: sockets held while their request is in flight and released on
// the next turn of the loop, the same for URL-connection requests (released only when no
// URL-connection handler runs), dropped URL connections kept for five minutes (their
// unfinished requests cancelled at once), and the
// nesting depth of socket events over all sockets.
#include <algorithm>
#include <utility>

#include "net/HTTP11Socket.h"
#include "platform/net/URLConnection.h"

std::vector<std::shared_ptr<HTTP11Socket>> HTTP11Socket::sInFlight;
std::vector<std::shared_ptr<HTTP11Socket>> HTTP11Socket::sReleasing;
std::vector<std::shared_ptr<HTTP11Socket>> HTTP11Socket::sSecureHeld;
std::vector<std::shared_ptr<HTTP11Socket>> HTTP11Socket::sSecureReleasing;
std::vector<std::shared_ptr<fw::URLConnection>> HTTP11Socket::sSecureDropped;
std::vector<double> HTTP11Socket::sSecureDroppedAt;
bool HTTP11Socket::sSecureReapArmed = false;
int64_t HTTP11Socket::sSecureInEvent = 0;
std::map<std::string, std::shared_ptr<HTTPAuth>, HeaderNameLess> HTTP11Socket::authentications;
int64_t HTTP11Socket::mReadDepth = 0;
int64_t HTTP11Socket::mReadDepthMax = 0;
std::string HTTP11Socket::mReadDepthUnder;
bool HTTP11Socket::mReadDepthAborting = false;


int64_t HTTP11Socket::HeldCount() { return int64_t(sInFlight.size()); }

void HTTP11Socket::_HoldWhileInFlight(bool hold) {
  if (hold) {
    _SweepFinished();
    if (mHeld) return;
    auto self = selfRef();
    if (!self) return;  // not shared: its owner keeps it
    mHeld = true;
    sInFlight.push_back(std::move(self));
    return;
  }
  if (!mHeld) return;
  mHeld = false;
  auto it = std::find_if(sInFlight.begin(), sInFlight.end(), [this](const auto& p) { return p.get() == this; });
  if (it == sInFlight.end()) return;
  auto self = *it;
  sInFlight.erase(it);
  sReleasing.push_back(std::move(self));
  if (sReleasing.size() == 1) fw::CallLater(0, _DropReleased);
}

void HTTP11Socket::_DropReleased() {
  auto dropping = std::move(sReleasing);
  sReleasing.clear();
}

void HTTP11Socket::_SweepFinished() {
  for (size_t i = sInFlight.size(); i-- > 0;) {
    if (i >= sInFlight.size()) continue;
    HTTP11Socket* s = sInFlight[i].get();
    if (s != this && s->mDispatching == 0 && (s->mResponseTerminated || (!s->mUsePosix && !s->mConnectPathInFlight)))
      s->_HoldWhileInFlight(false);
  }
}

void HTTP11Socket::_SecureHold(bool hold) {
  if (hold) {
    for (size_t i = sSecureHeld.size(); i-- > 0;) {
      if (i >= sSecureHeld.size()) continue;
      HTTP11Socket* s = sSecureHeld[i].get();
      if (s != this && (!s->mSecureConn || s->mResponseTerminated) && s->mDispatching == 0) s->_SecureHold(false);
    }
    if (mSecureHeld) return;
    auto self = selfRef();
    if (!self) return;
    mSecureHeld = true;
    sSecureHeld.push_back(std::move(self));
    return;
  }
  if (!mSecureHeld) return;
  _SecureDrop();
  mSecureHeld = false;
  auto it = std::find_if(sSecureHeld.begin(), sSecureHeld.end(), [this](const auto& p) { return p.get() == this; });
  if (it == sSecureHeld.end()) return;
  auto self = *it;
  sSecureHeld.erase(it);
  sSecureReleasing.push_back(std::move(self));
  if (sSecureReleasing.size() == 1) fw::CallLater(0, _SecureFlush);
}

void HTTP11Socket::_SecureFlush() {
  if (sSecureInEvent > 0) {
    fw::CallLater(50, _SecureFlush);
    return;
  }
  auto dropping = std::move(sSecureReleasing);
  sSecureReleasing.clear();
}

void HTTP11Socket::_SecureLetGo(fw::URLConnection& conn, bool whole) {
  conn.OnHeadersReceived = nullptr;
  conn.OnReceivingProgressed = nullptr;
  conn.OnContentReceived = nullptr;
  conn.OnError = nullptr;
  // An answer not taken whole is cancelled now, so its connection closes: left to run it
  // would hold a connection to the host until the host gave up.
  // One taken whole ends by itself, and its connection goes back to the pool.
  if (!whole && conn.Busy()) conn.Cancel();
}

void HTTP11Socket::_SecureDrop() {
  if (!mSecureConn) return;
  auto conn = std::move(mSecureConn);
  mSecureConn = nullptr;
  _SecureLetGo(*conn, std::exchange(mSecureWhole, false));
  sSecureDropped.push_back(std::move(conn));
  sSecureDroppedAt.push_back(fw::Microseconds());
  if (!sSecureReapArmed) {
    sSecureReapArmed = true;
    fw::CallLater(1000, _SecureReap);
  }
}

void HTTP11Socket::_SecureReap() {
  sSecureReapArmed = false;
  if (sSecureInEvent == 0) {
    double now = fw::Microseconds();
    for (size_t i = sSecureDropped.size(); i-- > 0;) {
      if (now - sSecureDroppedAt[i] > 300e6) {
        sSecureDropped.erase(sSecureDropped.begin() + i);
        sSecureDroppedAt.erase(sSecureDroppedAt.begin() + i);
      }
    }
  }
  if (!sSecureDropped.empty()) {
    sSecureReapArmed = true;
    fw::CallLater(1000, _SecureReap);
  }
}

void HTTP11Socket::_NoteReadDepth(const char* where) {
  if (mReadDepth <= mReadDepthMax) return;
  mReadDepthMax = mReadDepth;
  if (mReadDepth >= 3)
    Log("http: NEW MAX socket re-entry depth " + std::to_string(mReadDepth) + " in " + where + ", " + NetLog::Shown(processingURL) +
            "   (under: " + mReadDepthUnder + ")",
        fw::Color::RGB(255, 0, 0));
}
