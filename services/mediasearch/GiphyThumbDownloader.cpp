/*
 * Fetches a thumbnail and turns it into frames in a record that the search window shares. Start
 * sends the request, HandleContentReceived passes a good answer to Decode, and Decode fills the
 * record before it tells the owner to repaint. Once a connection is made, success, a bad status
 * and an error all end in Cleanup. The owner is held weakly and locked at each use, so a closed
 * window does not stop the record from being filled.
 */
#include "services/mediasearch/GiphyThumbDownloader.h"

#include <algorithm>
#include <cmath>

#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/net/URLConnection.h"
#include "services/mediasearch/GiphySearchResult.h"
#include "services/mediasearch/MediaSearchHttp.h"
#include "services/mediasearch/MediaSearchOwner.h"

using namespace MediaSearchHttp;

GiphyThumbDownloader::GiphyThumbDownloader(std::shared_ptr<GiphySearchResult> result,
                                           std::weak_ptr<MediaSearchOwner> owner)
    : mResult(std::move(result)), mOwner(std::move(owner)) {}

GiphyThumbDownloader::~GiphyThumbDownloader() { Release(mConn); }

// The job must already belong to a shared_ptr, since shared_from_this throws otherwise; it cannot
// be started from a constructor or on the stack.
void GiphyThumbDownloader::Start() {
  if (!mResult || mResult->thumbUrl.empty()) return;
  if (!IsSecureAddress(mResult->thumbUrl)) {
    Log("[GiphyThumb] refused an address that is not https for " + mResult->id, kStatus);
    return;
  }
  // The handlers hold the job while its request runs; Cleanup lets go of them.
  auto self = shared_from_this();
  mConn = NewRequest(
      "image/*", [self](const std::string&, int64_t status, const std::string& body) {
        self->HandleContentReceived(status, body);
      },
      [self](const fw::RuntimeException&) { self->Cleanup(); });
  // A redirect could lead to a plain address; it ends the job like any other status.
  mConn->SetAllowRedirects(false);
  mConn->SetBodyLimit(kMaxAnswerBytes);
  mConn->SetTotalTimeLimit(kMaxRequestSeconds);
  try {
    mConn->Send("GET", mResult->thumbUrl, 10);
  } catch (const fw::RuntimeException& e) {
    Log("[GiphyThumb] Send threw " + e.Message(), kStatus);
    Cleanup();
  }
}

void GiphyThumbDownloader::HandleContentReceived(int64_t status, const std::string& content) {
  if (status == 200 && !content.empty()) {
    // A decoding error is caught here so that Cleanup still runs; otherwise the connection would
    // stay held and the owner would never hear that the job is over.
    try {
      Decode(content);
    } catch (const std::exception&) {
      Log("[GiphyThumb] decode failed for " + mResult->id, kStatus);
    }
  }
  Cleanup();
}

namespace {
std::shared_ptr<fw::Picture> nativeOf(const std::shared_ptr<MyPicture>& p) { return p ? p->RBPicture(true) : nullptr; }

void storeStill(GiphySearchResult& r, std::shared_ptr<fw::Picture> picture) {
  std::vector<std::shared_ptr<fw::Picture>> frames{std::move(picture)};
  std::vector<int64_t> delays{100};
  GiphyThumbDownloader::FitFrames(frames, delays);
  // Taken after FitFrames, which may replace the picture with a smaller one. Still and frame are
  // then the same object, which the cache's byte count relies on.
  r.thumbPic = frames[0];
  r.thumbFrames = std::move(frames);
  r.thumbDelays = std::move(delays);
}
}  // namespace

void GiphyThumbDownloader::Decode(const std::string& content) {
  GiphySearchResult& r = *mResult;
  auto owner = mOwner.lock();
  // The format is judged by the bytes received, not by the content type the server names.
  if (fw::WebP::IsWebP(content)) {
    if (WebPCodec::IsAnimated(content)) {
      std::vector<int64_t> codecDelays;
      int64_t loops = 0;
      const auto decoded = WebPCodec::DecodeAnimated(content, codecDelays, loops, kFrameBudgetBytes);
      if (decoded.empty()) return;
      std::vector<std::shared_ptr<fw::Picture>> frames;
      std::vector<int64_t> delays;
      for (size_t i = 0; i < decoded.size(); ++i) {
        auto native = nativeOf(decoded[i]);
        if (!native) continue;
        frames.push_back(std::move(native));
        // Frame and delay are added together, so a frame that fails to convert is skipped without
        // shifting the delays of those after it. A missing delay becomes 100 ms and a shorter one
        // is raised to 20.
        delays.push_back(std::max<int64_t>(20, i < codecDelays.size() ? codecDelays[i] : 100));
      }
      FitFrames(frames, delays);
      r.thumbFrames = std::move(frames);
      r.thumbDelays = std::move(delays);
      if (!r.thumbFrames.empty()) r.thumbPic = r.thumbFrames[0];
      if (owner) owner->NotifyThumbReady();
      return;
    }
    if (auto still = nativeOf(WebPCodec::Decode(content))) {
      storeStill(r, std::move(still));
      if (owner) owner->NotifyThumbReady();
    }
    return;
  }
  std::shared_ptr<fw::Picture> picture;
  try {
    // An unsupported format leaves the picture null and so meets the same log line and return as a
    // null result.
    picture = fw::Picture::FromData(std::string_view(content));
  } catch (const fw::UnsupportedFormatException&) {
  }
  if (!picture) {
    Log("[GiphyThumb] Picture.FromData returned nil for " + r.id + " (size=" + std::to_string(content.size()) + ")",
        kStatus);
    return;
  }
  storeStill(r, std::move(picture));
  if (owner) owner->NotifyThumbReady();
}

void GiphyThumbDownloader::FitFrames(std::vector<std::shared_ptr<fw::Picture>>& frames, std::vector<int64_t>& delays,
                                     int64_t budgetBytes) {
  if (frames.empty() || !frames[0]) return;
  const int64_t w = frames[0]->Width(), h = frames[0]->Height();
  const int64_t frameBytes = std::max<int64_t>(1, w * h * 4);
  // Counts whole frames by the size of the first. A 480 by 270 frame takes 518,400 bytes, so 16
  // fit into 8,388,608. At least one is kept, even when it is too large by itself.
  const size_t keep = size_t(std::max<int64_t>(1, budgetBytes / frameBytes));
  if (frames.size() > keep) frames.resize(keep);
  if (delays.size() > frames.size()) delays.resize(frames.size());
  if (frameBytes <= budgetBytes) return;
  // Bytes grow with the area, so each side shrinks by the square root of the ratio. A 4096 by 2048
  // frame takes four times the default budget, giving a scale of 0.5 and a picture of 2048 by
  // 1024. Only one frame is left by now, since a frame above the budget sets keep to 1.
  const double scale = std::sqrt(double(budgetBytes) / double(frameBytes));
  const int64_t sw = std::max<int64_t>(1, int64_t(w * scale)), sh = std::max<int64_t>(1, int64_t(h * scale));
  for (auto& f : frames) {
    if (!f) continue;
    auto small = fw::Picture::New(sw, sh, 32);
    small->Graphics()->DrawPicture(*f, 0, 0, double(sw), double(sh));
    f = std::move(small);
  }
}

void GiphyThumbDownloader::Cleanup() {
  // Released before the owner is told, because the owner then erases its own reference to the job;
  // nothing of the job is used after that call.
  Release(mConn);
  if (auto owner = mOwner.lock()) owner->NotifyThumbDone(this);
}
