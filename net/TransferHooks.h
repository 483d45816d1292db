#pragma once
// What the transfer queue and the small fetchers need beyond the network layer: the maker's
// web addresses, and the windows and services above this layer that receive a fetcher's
// outcome. The application installs the hooks at start-up; until then each default does
// what the program would do without that window or service.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Color.h"

class WhatsNewTrackSocket;
class DebugAuthSocket;

namespace TransferHooks {

// ---- the maker's web addresses (settings, so that tests can point them at loopback) ----
// The update service: version files and release notes; plain http, ends in "/".
extern std::string updateServiceBase;
// The beta download page, on the maker's web site over TLS.
extern std::string betaPageURL;
// The what's-new service: the feed and the tracking post; plain http, ends in "/".
extern std::string whatsNewBase;
// The maker's web services: the server directory ("webservice/directory/get/") that the
// bookmarks' live counts and the directory window both read; plain http, ends in "/".
extern std::string webServiceBase;
// The server portal's host: server logos, its default logo and the page where operators
// get their servers listed.
extern std::string directoryPortalHost;
// The debug-code sources, tried in this order; plain http, each ends in "/".
extern std::string debugCodeSources[3];
// The public-address service (scheme and host; the check asks for "/whatismyip.php").
extern std::string whatIsMyIPBase;
// The support service that takes bug reports ("support/submitreport.php"); https only, ends in "/".
extern std::string supportServiceBase;
// The product web site's host (the beta page is "https://" + host + "/beta").
extern std::string productSiteHost;
// How long a fetcher waits for its whole answer before it counts as failed (milliseconds).
extern int64_t fetchTimeoutMs;

// ---- the room shown in the main window; nothing while none is shown ----
extern std::function<void(const std::string& text, fw::Color colour)> RoomLogMsg;
extern std::function<void(const std::string& text)> RoomLocalChat;

// ---- the software update window ----
struct UpdateOffer {
  std::string newversionurl;   // what Install fetches (or opens, for "web")
  bool openInBrowser { false };
  bool beta { false };
  int64_t code { 0 };          // the offered version's code
  std::string linuxKind;       // "deb", "appimage", "arch", "aur" or "web"
  std::string offerText;
  std::string notesURL;        // the release notes to show
  // The SHA-256 sum of the package, always over TLS. Install runs or installs nothing it
  // downloaded unless UpdateChecksum confirms the file against this address.
  std::string checksumURL;
};
extern std::function<void(const UpdateOffer&)> ShowUpdateOffer;

// ---- the what's-new service ----
extern std::function<void(const std::string& content)> WhatsNewFetchSucceeded;
extern std::function<void()> WhatsNewFetchFailed;
extern std::function<void(WhatsNewTrackSocket* socket)> WhatsNewForgetTrackSender;

// ---- the debug-code lock ----
extern std::function<void(const std::string& content, int64_t index)> DebugAuthFetchSuccess;
extern std::function<void(int64_t index)> DebugAuthFetchFailed;
extern std::function<void(DebugAuthSocket* socket)> DebugAuthForgetFetcher;

}  // namespace TransferHooks
