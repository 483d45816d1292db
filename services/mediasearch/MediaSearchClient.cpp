/*
 * Sends a search to Giphy or Pixabay and hands the parsed page, or a message saying why there is
 * none, to the owner. Each socket's Search builds the address and calls the shared Send; the
 * answer comes back through HandleContentReceived, which uses the socket's own Parse. The caller's
 * key travels with the request and returns with the result, so the owner can tell which search it
 * belongs to. A client keeps one connection and one key, so a new Send replaces the request before
 * it.
 */
#include "services/mediasearch/MediaSearchClient.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/net/URLConnection.h"
#include "services/mediasearch/MediaSearchHttp.h"
#include "services/mediasearch/MediaSearchOwner.h"
#include "services/mediasearch/MediaSearchParse.h"

using namespace MediaSearchHttp;

MediaSearchClient::MediaSearchClient(std::weak_ptr<MediaSearchOwner> owner, std::string tag, std::string service)
    : parentDialog(std::move(owner)), tag_(std::move(tag)), service_(std::move(service)) {}

// The handlers hold a bare this, unlike the thumbnail job's, so the connection must be let go
// before the client is gone.
MediaSearchClient::~MediaSearchClient() { ReleaseConn(); }

// True for an empty string as well, since nothing is found in it either.
bool MediaSearchClient::Blank(const std::string& query) {
  return query.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The text in shown is what the log gets: the callers build it like url but leave the API key out.
// Keep the two apart when changing an address.
void MediaSearchClient::Send(const std::string& url, const std::string& shown, const std::string& key) {
  ReleaseConn();
  mKey = key;
  mConn = NewRequest(
      "application/json", [this](const std::string&, int64_t status, const std::string& body) {
        HandleContentReceived(status, body);
      },
      [this](const fw::RuntimeException& e) { HandleConnError(e); });
  mConn->SetBodyLimit(kMaxAnswerBytes);
  mConn->SetTotalTimeLimit(kMaxRequestSeconds);
  Log(tag_ + "GET " + shown, kProgress);
  try {
    mConn->Send("GET", url, 15);
  } catch (const fw::RuntimeException& e) {
    Log(tag_ + "Send threw " + e.Message(), kFailure);
    // Let go before the owner is told, since the owner may start another search from that call.
    // The failure reaches it before Send returns.
    ReleaseConn();
    Fail("Could not start request: " + e.Message(), key);
  }
}

void MediaSearchClient::Fail(const std::string& message, const std::string& key) {
  if (auto owner = parentDialog.lock()) owner->HandleSearchFailed(message, key);
}

void MediaSearchClient::HandleContentReceived(int64_t status, const std::string& content) {
  // Copied before the owner is called, because a new search started from there would overwrite
  // mKey. For the same reason the connection is released first and not after.
  const std::string key = mKey;
  ReleaseConn();
  if (status != 200) {
    Log(tag_ + "HTTP " + std::to_string(status) + " body=" + fw::String::Left(content, 200), kStatus);
    Fail(service_ + " returned HTTP " + std::to_string(status), key);
    return;
  }
  auto results = Parse(content);
  // No value means the body could not be read as an answer. An empty list is a valid answer and
  // goes to HandleResults.
  if (!results) {
    Fail("Could not parse response from " + service_, key);
    return;
  }
  Log(tag_ + "parsed " + std::to_string(results->size()) + " results", kProgress);
  if (auto owner = parentDialog.lock()) owner->HandleResults(*results, key);
}

void MediaSearchClient::HandleConnError(const fw::RuntimeException& error) {
  const std::string key = mKey;
  ReleaseConn();
  const std::string message = MessageOf(error);
  Log(tag_ + "URLConnection error: " + message, kFailure);
  Fail(message, key);
}

void MediaSearchClient::ReleaseConn() { Release(mConn); }

// ---------------------------------------------------------------- Giphy

GiphySearchSocket::GiphySearchSocket(std::weak_ptr<MediaSearchOwner> owner)
    : MediaSearchClient(std::move(owner), "[GiphySearch] ", "Giphy") {}

void GiphySearchSocket::Search(const std::string& query, int64_t type, int64_t offset, const std::string& key) {
  if (Blank(query)) return;
  // The key set at run time comes first and the one in Pref is used only when that is empty.
  // Pixabay has no such second choice.
  const std::string apiKey = Globals::giphyApiKeyRuntime.empty() ? Pref::giphyFallbackApiKey
                                                                 : Globals::giphyApiKeyRuntime;
  if (apiKey.empty()) {
    Log("[GiphySearch] no API key configured", kNoKey);
    Fail("Giphy API key not set. Edit GiphySearchSocket.ApiKey or update server key file.", key);
    return;
  }
  // The type is the row index of the popup: 1 gives stickers, 2 clips, and anything else GIFs.
  const char* path = type == 1 ? "stickers/search" : type == 2 ? "clips/search" : "gifs/search";
  const std::string head = Pref::giphyApiBase + "/v1/" + path + "?api_key=";
  // Split from the head so that the key can go between them in the request, while the logged
  // address shows api_key= with nothing after it. The limit of 24 must agree with the page size
  // from which the caller works out the offset.
  const std::string tail = "&q=" + EncodeURLComponent(query) + "&limit=24&offset=" + std::to_string(offset) +
                           "&rating=g&bundle=messaging_non_clips";
  Send(head + EncodeURLComponent(apiKey) + tail, head + tail, key);
}

std::optional<GiphyResults> GiphySearchSocket::Parse(const std::string& body) { return MediaSearchParse::Giphy(body); }

// ---------------------------------------------------------------- Pixabay

PixabaySearchSocket::PixabaySearchSocket(std::weak_ptr<MediaSearchOwner> owner)
    : MediaSearchClient(std::move(owner), "[PixabaySearch] ", "Pixabay") {}

void PixabaySearchSocket::Search(const std::string& query, int64_t type, int64_t page, const std::string& key) {
  if (Blank(query)) return;
  const std::string apiKey = Globals::pixabayApiKeyRuntime;
  if (apiKey.empty()) {
    Log("[PixabaySearch] no API key configured (server file mondrulf.txt missing or unreachable)", kNoKey);
    Fail("Pixabay API key not loaded. Try again in a moment.", key);
    return;
  }
  // Parse receives only the body, so the kind of search is remembered here for it. It is set after
  // the key check: a search refused there leaves the flag as a request still under way needs it.
  mLastWasVideo = type == 2;
  if (page < 1) page = 1;
  const std::string head = Pref::pixabayApiBase + (mLastWasVideo ? "/api/videos/?key=" : "/api/?key=");
  std::string tail = "&q=" + EncodeURLComponent(query);
  // Only the picture search takes an image type: 1 asks for illustrations and any other type but 2
  // for photos. Videos have their own path instead.
  if (!mLastWasVideo) tail += std::string("&image_type=") + (type == 1 ? "illustration" : "photo");
  tail += "&per_page=24&page=" + std::to_string(page) + "&safesearch=true";
  Send(head + EncodeURLComponent(apiKey) + tail, head + tail, key);
}

std::optional<GiphyResults> PixabaySearchSocket::Parse(const std::string& body) {
  return MediaSearchParse::Pixabay(body, mLastWasVideo);
}
