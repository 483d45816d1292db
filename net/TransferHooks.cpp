/*
 * Holds the default web addresses and the do-nothing hooks as plain global variables that can be
 * replaced while the program runs. Fetchers read the addresses and report their outcomes through
 * the hooks, so this layer needs no link to the windows above it. Each hook starts as an empty
 * lambda, because calling an empty std::function throws; to detach a hook, assign such a lambda
 * again and not nullptr.
 */
#include "net/TransferHooks.h"

#include "core/Pref.h"

namespace TransferHooks {

std::string updateServiceBase = "http://update." + Pref::kMakerDomain + "/";
std::string betaPageURL = "https://www." + Pref::kMakerDomain + "/beta/keldarchat-linux-beta.html";
std::string whatsNewBase = "http://whatsnew." + Pref::kMakerDomain + "/";
std::string webServiceBase = "http://www." + Pref::kMakerDomain + "/";
std::string directoryPortalHost = "portal." + Pref::kMakerDomain;
std::string debugCodeSources[3] = { "http://codes1." + Pref::kMakerDomain + "/", "http://codes2." + Pref::kMakerDomain + "/",
                                    "http://www." + Pref::kMakerDomain + "/" };
// No closing slash here, since the path added to it begins with one.
std::string whatIsMyIPBase = "http://www." + Pref::kMakerDomain;
std::string supportServiceBase = "https://support." + Pref::kMakerDomain + "/";
std::string productSiteHost = "www." + Pref::kMakerDomain;
// 30 seconds. TimedFetchSocket copies the value when it is constructed, so a change reaches only
// sockets created afterwards.
int64_t fetchTimeoutMs = 30000;

std::function<void(const std::string&, fw::Color)> RoomLogMsg = [](const std::string&, fw::Color) {};
std::function<void(const std::string&)> RoomLocalChat = [](const std::string&) {};
std::function<void(const UpdateOffer&)> ShowUpdateOffer = [](const UpdateOffer&) {};

std::function<void(const std::string&)> WhatsNewFetchSucceeded = [](const std::string&) {};
std::function<void()> WhatsNewFetchFailed = [] {};
std::function<void(WhatsNewTrackSocket*)> WhatsNewForgetTrackSender = [](WhatsNewTrackSocket*) {};

std::function<void(const std::string&, int64_t)> DebugAuthFetchSuccess = [](const std::string&, int64_t) {};
std::function<void(int64_t)> DebugAuthFetchFailed = [](int64_t) {};
std::function<void(DebugAuthSocket*)> DebugAuthForgetFetcher = [](DebugAuthSocket*) {};

}  // namespace TransferHooks
