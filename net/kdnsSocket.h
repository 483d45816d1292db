#pragma once
// Fetches the server name list once per run: one plain GET of "/dns/?mtime=" and the "mtime"
// of the list the preferences loaded at start-up (Pref::kdnsMtime). A JSON answer (exactly "application/json", any status)
// whose body is a JSON object replaces the list in use (Pref::kdns) with its "entries"
// (none when that member is missing or null) and is stored as the preferences' "kdns" file
// for the next start. Anything else, an "entries" that is no object among it, leaves the
// list and the file as they were.
//
// Start-up calls Fetch(), which makes one and keeps no reference: the socket keeps itself
// alive while its request runs.
#include <cstdint>
#include <string>

#include "net/HTTP11Socket.h"

class kdnsSocket : public HTTP11Socket {
public:
  static void Fetch();
  // Sends the request; the object must be owned by a shared_ptr to outlive its owner.
  void Start();

  // ---- set by the application at start-up ----
  // The name-list service, scheme and host (tests point it at a loopback server).
  static std::string sBaseURL;

protected:
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;
};
