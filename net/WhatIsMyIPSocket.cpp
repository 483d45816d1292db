/*
 * Asks the configured service for the public IPv4 address and reports the answer or the failure as
 * a coloured chat line. StartWhatIsMyIP lists a new socket in Globals::mPendingWhatIsMyIP and
 * sends the request. The page or error handler then shows its notice and calls forget, which takes
 * the socket off that list.
 */
#include "net/WhatIsMyIPSocket.h"

#include <exception>
#include <memory>

#include "core/GlobalsHelpers.h"
#include "net/TransferHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"

namespace {

constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
constexpr fw::Color kGreen = fw::Color::RGB(0, 0x88, 0);

// The host of the configured service address, as the failure notices name it.
std::string ServiceHost() {
  std::string base = TransferHooks::whatIsMyIPBase;
  const size_t scheme = base.find("://");
  if (scheme != std::string::npos) base = base.substr(scheme + 3);
  const size_t end = base.find_first_of("/:");
  return end == std::string::npos ? base : base.substr(0, end);
}

// Does nothing while no chat hook is set.
void Notice(const std::string& text, fw::Color colour) {
  if (TransferHooks::RoomLogMsg) TransferHooks::RoomLogMsg(text, colour);
}

std::string Trimmed(const std::string& text) {
  const char* space = " \t\r\n";
  const size_t b = text.find_first_not_of(space);
  if (b == std::string::npos) return {};
  return text.substr(b, text.find_last_not_of(space) - b + 1);
}

}  // namespace

void WhatIsMyIPSocket::forget() {
  // Finds the entry by object identity and returns right after the removal, since the list has
  // then changed under the loop.
  for (size_t i = Globals::mPendingWhatIsMyIP.size(); i-- > 0;)
    if (Globals::mPendingWhatIsMyIP[i].get() == this) {
      const auto keep = Globals::mPendingWhatIsMyIP[i];  // alive until this handler returns
      Globals::ForgetWhatIsMyIPSocket(keep);
      return;
    }
}

void WhatIsMyIPSocket::Event_PageReceived(const std::string&, int64_t status, const HTTPHeaders&,
                                          const std::string& content) {
  try {
    if (status == 200) {
      const std::string address = Trimmed(content);
      if (address.empty() || fw::String::Equals(address, "unknown"))
        Notice("~whatismyip: server could not determine your IPv4 (only IPv6 visible).", kRed);
      else
        Notice("Your public IPv4: " + address, kGreen);
    } else {
      Notice("~whatismyip: HTTP " + std::to_string(status) + " from " + ServiceHost() + ".", kRed);
    }
  } catch (const std::exception&) {
    // The notice may be missing; the socket is let go all the same.
  }
  forget();
}

void WhatIsMyIPSocket::Event_HTTPError(int64_t code) {
  try {
    Notice("~whatismyip: network error (code " + std::to_string(code) + "). Could not reach " + ServiceHost() + ".",
           kRed);
  } catch (const std::exception&) {
  }
  // Stands outside the try, so a notice that throws cannot leave the socket on the list.
  forget();
}

namespace Globals {

void StartWhatIsMyIP() {
  auto socket = std::make_shared<WhatIsMyIPSocket>();
  // Listed before the request starts, so that the list already owns the socket when a handler
  // looks for it; the catch below undoes this.
  mPendingWhatIsMyIP.push_back(socket);
  try {
    socket->SetRequestHeader("User-Agent", UserAgent());
    socket->SetRequestHeader("Connection", "close");
    socket->Get(TransferHooks::whatIsMyIPBase + "/whatismyip.php");
  } catch (const std::exception&) {
    ForgetWhatIsMyIPSocket(socket);
  }
}

}  // namespace Globals
