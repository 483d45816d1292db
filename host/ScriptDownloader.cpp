/*
 * Runs the web requests of a tab's scripts and turns their outcomes into script events. Headers
 * are filled in ahead and then trimmed for the address they go to; a refused request gets a
 * delayed HTTPERROR at the pace the room's budget allows. When a page or an error arrives, the
 * methods here mark whose script is to run, publish the headers in KeldarZirnModule, call the
 * matching event method and clear the shared headers again. Handlers may ask again or end this
 * object, so delayed work checks mLife first.
 */
#include "host/ScriptDownloader.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/Declares.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/ScriptHosts.h"
#include "platform/base/TextEncoding.h"
#include "host/HostHooks.h"
#include "net/NetLog.h"
#include "net/TCPDNSSocket.h"
#include "net/TransferText.h"
#include "host/KeldarController.h"
#include "host/KeldarZirnModule.h"
#include "host/pen_commands.h"
#include "room/TheRoom.h"

namespace {

const fw::Color kGreen = fw::Color::RGB(0, 255, 0);

// "scheme://host:port" of an address, lower case; empty when it has none.
std::string Origin(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  size_t end = url.find_first_of("/?#", scheme + 3);
  // With the scheme's mark at 4 and the first slash at 14, this takes the 14 - 4 - 3 = 7
  // characters from 7 on.
  std::string authority = url.substr(scheme + 3, end == std::string::npos ? std::string::npos : end - scheme - 3);
  if (authority.find('@') != std::string::npos) return {};  // user names in addresses are not trusted
  std::string out = url.substr(0, scheme) + "://" + authority;
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Stops before the character past the limit, so no UTF-8 sequence is cut: bytes of the form
// 10xxxxxx continue a character and are not counted. A line break counts as one though it is
// written as two.
std::string Preview(const std::string& s, size_t limit) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80 && ++chars > limit) break;
    if (c == '\n') out += "\\n";
    else out += char(c);
  }
  return out;
}

size_t Characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Value(const HTTPHeaders& h, const char* name) {
  auto it = h.find(name);
  return it == h.end() ? std::string() : it->second;
}

}  // namespace

ScriptDownloader::ScriptDownloader(KeldarController* c, bool escape) : cantEscape(escape), controller(c) {
  maxSockets = 0;
  // RoomScriptDownloader::endJob reads this to tell which end of the download queue holds the
  // oldest request.
  Reverse = true;
}

// Userkey is filled in here whatever the address; HeadersForURL takes it out again where it may
// not go.
void ScriptDownloader::setGetHeaders() {
  requestHeaders["Accept-Charset"] = "utf-8";
  requestHeaders["User-Agent"] = Globals::UserAgent();
  requestHeaders["Userkey"] = HostHooks::Get().UserKey();
  requestHeaders["Origin"] = isRoomDownloader() ? "room" : "cyborg";
  requestHeaders["Accept-Language"] = Declares::LanguageID();
  std::string address = "keldar://";
  if (controller && controller->parentroom) {
    TheRoom& r = *controller->parentroom;
    address += r.Address() + ":" + std::to_string(r.Port()) + "/" + std::to_string(r.ROOMINFOid);
  }
  requestHeaders["Keldar-Address"] = address;
  requestHeaders["Referer"] = address;
}

std::string ScriptDownloader::chatServerAddress() const {
  return controller && controller->parentroom ? controller->parentroom->ResolvedAddress() : std::string();
}

// The callback is stored in the downloader itself, so it holds a weak pointer; a shared one would
// keep the downloader alive for good. Once the downloader is gone, connecting is denied. The
// server's address is looked up anew at each attempt.
void ScriptDownloader::GuardConnections(const std::shared_ptr<ScriptDownloader>& downloader) {
  std::weak_ptr<ScriptDownloader> weak = downloader;
  downloader->ConnectAllowed = [weak](const std::string& host, const std::string& address) {
    auto d = weak.lock();
    if (d && Globals::ScriptAddressAllowed(address, d->chatServerAddress())) return true;
    Globals::AppendCrashLog("SEC", "script HTTP blocked private address: " + fw::CutUTF8(host, 96) + " -> " + address);
    return false;
  };
}

bool ScriptDownloader::Refuse(const std::string& url) {
  TheRoom* room = controller ? controller->parentroom : nullptr;
  if (Waiting() >= kMaxWaiting) {
    if (!room || room->scriptWebRequests.FullSince(room->scriptWebDropNote))
      Globals::DebugLogCat(Globals::ZIRN,
                           std::string("[HTTP] ") + (isRoomDownloader() ? "the room's scripts have " : "the user's script has ") +
                               std::to_string(kMaxWaiting) +
                               " requests waiting: more are refused and hear no HTTPERROR until some are answered",
                           fw::Color::RGB(0, 255, 0));
    return false;
  }
  mRefused.push_back(url);
  // One call serves all refusals queued before it runs. Being delayed, the event cannot fire
  // inside the command that asked, and RoomScriptDownloader::Refuse has time to add its tag.
  if (!std::exchange(mRefusalsCalled, true))
    fw::CallLater(0, [this, life = std::weak_ptr<bool>(mLife)] {
      if (!life.lock()) return;
      mRefusalsCalled = false;
      RaiseRefusals();
    });
  return true;
}

// One HTTPERROR for each refusal the tab's pace allows; a handler asking again queues behind.
void ScriptDownloader::RaiseRefusals() {
  const std::weak_ptr<bool> life = mLife;
  while (!mRefused.empty()) {
    TheRoom* room = controller ? controller->parentroom : nullptr;
    if (room && !room->scriptWebRefusals.TryCharge()) break;
    // Taken off the queue before the event, as the handler may queue another refusal or destroy
    // this object.
    const std::string url = std::move(mRefused.front());
    mRefused.pop_front();
    const int64_t code = TCPDNSSocket::kAddressRefused;
    // Tells RoomScriptDownloader::answering that this error belongs to a refusal; the former value
    // is put back afterwards in case calls nest.
    const bool outer = std::exchange(mRaisingRefusal, true);
    HandleError({}, url, TransferText::ErrorMessage(url, 0, code, pageSizeLimit, false), 0, code, nullptr);
    if (!life.lock()) return;
    mRaisingRefusal = outer;
  }
  TheRoom* room = controller ? controller->parentroom : nullptr;
  if (mRefused.empty() || !room) {
    if (mRefusalTimer) mRefusalTimer->SetRunMode(fw::Timer::Mode::Off);
    return;
  }
  if (!mRefusalTimer) {
    mRefusalTimer = std::make_unique<fw::Timer>();
    mRefusalTimer->Action = [this](fw::Timer&) { RaiseRefusals(); };
  }
  // Looked at again at least every quarter second: the budget's clock need not be the loop's.
  const double waitUs = room->scriptWebRefusals.MicrosUntil(1);
  // A wait of 3200 microseconds gives 4 ms, rounded up so as not to look too soon; 900000 would
  // give 901 and is cut to 250.
  mRefusalTimer->SetPeriod(std::clamp<int64_t>(int64_t(waitUs / 1000) + 1, 1, 250));
  mRefusalTimer->SetRunMode(fw::Timer::Mode::Single);
}

void ScriptDownloader::Shutdown() {
  // Refusals still queued get no HTTPERROR after this.
  mRefused.clear();
  if (mRefusalTimer) mRefusalTimer->SetRunMode(fw::Timer::Mode::Off);
  HTTPFileManager::Shutdown();
}

void ScriptDownloader::resetHeaders() { requestHeaders = HTTPHeaders(); }

// Comes first in each event method, since the handlers that follow are judged as the script kind
// set here.
void ScriptDownloader::setOrigin() {
  if (controller) controller->setIsRoomScript(isRoomDownloader());
}

HTTPHeaders ScriptDownloader::HeadersForURL(const std::string& url) {
  HTTPHeaders h = HTTPFileManager::HeadersForURL(url);
  // Whatever token the headers already carry is dropped; the room alone supplies one, below.
  h.erase("X-Keldar-Token");
  TheRoom* room = controller ? controller->parentroom : nullptr;
  // The user's identity goes only to the server's own media host, whatever a script aims at.
  auto key = h.find("Userkey");
  if (key != h.end()) {
    const std::string media = room ? Origin(room->serverhttp) : std::string();
    // Origin gives an empty text for an address it does not accept, so media is tested for that
    // first: two such addresses would otherwise match and the key would be sent.
    if (key->second.empty() || media.empty() || Origin(url) != media) h.erase(key);
  }
  if (room) {
    const std::string token = room->KeldarTokenFor(url);
    if (!token.empty()) h["X-Keldar-Token"] = token;
  }
  return h;
}

// A null pointer gives an empty hash, not a null one, so handlers find a hash even when a failure
// brought no headers.
ZirnRef<HashToken> ScriptDownloader::HeadersToHash(const HTTPHeaders* headers) {
  ZirnHash hash;
  if (headers)
    for (const auto& [name, value] : *headers) hash.SetValue(fw::Variant(name), ZirnRef<ZirnToken>(new StringToken(value)));
  return zirnMake<HashToken>(&hash, true, -1);
}

// On a parse error unhandledContents is not assigned; the error is reported with its offset in the
// text and the manager is told to abort.
void ScriptDownloader::tokenize(const std::string& text) {
  if (!controller || !controller->scriptManager) return;
  ZirnManager& m = *controller->scriptManager;
  try {
    KeldarZirnModule::unhandledContents = { {}, m.parser->tokenize(text, 0, true) };
  } catch (const ZirnError& e) {
    m.outputError(text, ZirnError("Parse Error: " + e.Message(), e.characterOffset), 0);
    m.abort();
  }
}

void ScriptDownloader::LoadIEpage(const std::string& title, const std::string& html, const std::string& url) {
  if (controller) KeldarPenCommands::ShowReceivedPage(*controller, title, html, url);
}

void ScriptDownloader::Event_Error(const fw::FolderItem&, const std::string& url, const std::string& message, int64_t,
                                   int64_t, const HTTPHeaders* headers) {
  setOrigin();
  // Headers and message must be in place before the event, as its handler may read them.
  KeldarZirnModule::zirnHttpHeaders = HeadersToHash(headers);
  if (controller && controller->parentroom) controller->parentroom->chatstr = message;
  ErrorEvent(url);
  KeldarZirnModule::zirnHttpHeaders = nullptr;
}

void ScriptDownloader::Event_PostProgress(const std::string& url, int64_t sent, uint64_t left) {
  setOrigin();
  PostProgressEvent(url, sent, left);
}

void ScriptDownloader::Event_Progress(const fw::FolderItem&, const std::string& url, uint8_t, uint64_t received,
                                      uint64_t total) {
  setOrigin();
  ProgressEvent(url, received, total);
}

void ScriptDownloader::Event_ReceivedPage(const std::string& content, const std::string& url, const std::string& type,
                                          const std::string& subtype, const std::string& fileName,
                                          const HTTPHeaders& headers) {
  setOrigin();
  try {
    Globals::DebugLogCat(Globals::ZIRN,
                         "[RECV] url=" + NetLog::Shown(url) + " t=" + type + " m=" + subtype + " CT=" + Value(headers, "Content-Type") +
                             " CE=" + Value(headers, "Content-Encoding") + " CL=" + Value(headers, "Content-Length") +
                             " bytes=" + std::to_string(Characters(content)) + " preview=" + Preview(content, 160),
                         kGreen);
  } catch (...) {
    // The log line is a courtesy; the page is handled whatever it held.
  }
  KeldarZirnModule::zirnHttpHeaders = HeadersToHash(&headers);
  typemime = type + "/" + subtype;
  ReceivedPageEvent(content, url, fileName, type, subtype);
  // Both are shared by all tabs and are emptied here, or a later run would find this answer's
  // data.
  KeldarZirnModule::zirnHttpHeaders = nullptr;
  KeldarZirnModule::unhandledContents = {};
}
