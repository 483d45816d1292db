#include "net/TransferHooks.h"

namespace TransferHooks {

std::string updateServiceBase = "http://update.keldarchat.com/";
std::string betaPageURL = "https://www.keldarchat.com/beta/keldarchat-linux-beta.html";
std::string whatsNewBase = "http://whatsnew.keldarchat.com/";
std::string debugCodeSources[3] = { "http://mirror1.keldarchat.com/", "http://mirror2.keldarchat.com/",
                                    "http://www.keldarchat.com/" };
int64_t fetchTimeoutMs = 30000;

std::function<std::string(int64_t)> errormsg = [](int64_t code) {
  return "Socket error: " + std::to_string(code);
};
std::function<int64_t()> AppVersionCode = [] { return int64_t(0); };
std::function<std::string()> RunningVersionText = [] { return std::string(); };
std::function<std::string()> PackageName = [] { return std::string("KeldarChat"); };
std::function<std::string()> UserAgent = [] { return std::string("KeldarChat"); };
std::function<std::string()> LinuxInstallKind = [] { return std::string(); };
std::function<bool()> UpdateTestOnce = [] { return false; };
std::function<void()> ClearUpdateTestOnce = [] {};
std::function<bool()> betaNotify = [] { return false; };
std::function<int64_t()> skippedBetaCode = [] { return int64_t(0); };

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
