#pragma once
// Posts one tracking event of the what's-new window; the answer is never read. The service
// forgets the socket at its first outcome. Never reused.
#include <string>

#include "net/TimedFetchSocket.h"

class WhatsNewTrackSocket : public TimedFetchSocket {
public:
  static std::string TrackURL();
  // Sends the JSON body with the headers the service uses.
  void Send(const std::string& jsonBody);

protected:
  void Event_HTTPError(int64_t code) override;
  void Event_HeadersReceived(const HTTPHeaders& headers, int64_t status) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;

private:
  void forget();
};
