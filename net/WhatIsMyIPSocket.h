#pragma once
// The public-address check: one GET of the maker's public-address page, whose answer is
// shown as one line in the chat log of the room the main window shows. The socket stays in
// Globals::mPendingWhatIsMyIP until its one outcome has been shown.
#include <cstdint>
#include <string>

#include "net/HTTP11Socket.h"

class WhatIsMyIPSocket : public HTTP11Socket {
protected:
  void Event_HTTPError(int64_t code) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;

private:
  void forget();
};

namespace Globals {
// Starts one check on a new socket; several may run at once. A request that cannot start
// is dropped without a word. Lives here, beside the socket it makes, above the helper module.
void StartWhatIsMyIP();
}  // namespace Globals
