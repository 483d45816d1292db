/*
 * Fetches one search result's media file and turns the body into picture frames, a staged video or
 * an error text for the owner. Start checks the address and sends the request, WatchSize guards
 * the size while bytes arrive, and HandleContentReceived sorts the finished body by its leading
 * bytes. Failures run through Fail, and both Fail and the successful paths finish in Cleanup,
 * which sets mEnded. The connection's handlers test that flag before acting, so an event that
 * arrives late changes nothing.
 */
#include "services/mediasearch/GiphyAssetDownloader.h"

#include <algorithm>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"
#include "platform/net/URLConnection.h"
#include "props/PropImport.h"
#include "services/mediasearch/GiphySearchResult.h"
#include "services/mediasearch/MediaSearchHttp.h"
#include "services/mediasearch/MediaSearchOwner.h"

using namespace MediaSearchHttp;

namespace {
using Frames = std::vector<std::shared_ptr<MyPicture>>;

// Wraps a still picture as a one-frame animation with a delay of 100. A null picture gives no
// frames and leaves delays untouched, which the caller's check for empty frames turns into a
// failure.
Frames oneFrame(const std::shared_ptr<fw::Picture>& picture, std::vector<int64_t>& delays) {
  if (!picture) return {};
  delays = {100};
  return {MyPicture::New(picture, GdiPlus::Format32bppARGB)};
}
}  // namespace

GiphyAssetDownloader::GiphyAssetDownloader(std::shared_ptr<GiphySearchResult> result,
                                           std::weak_ptr<MediaSearchOwner> owner)
    : mResult(std::move(result)), mOwner(std::move(owner)) {}

GiphyAssetDownloader::~GiphyAssetDownloader() { Release(mConn); }

// Bytes 4 to 7 of an MP4 name its first box, "ftyp", after a four-byte box size. The length test
// must come first, because substr throws when its offset lies beyond the end of the body.
bool GiphyAssetDownloader::LooksLikeMp4(std::string_view body) { return body.size() >= 12 && body.substr(4, 4) == "ftyp"; }

bool GiphyAssetDownloader::LooksLikeGif(std::string_view body) {
  return body.size() >= 6 && (body.substr(0, 6) == "GIF87a" || body.substr(0, 6) == "GIF89a");
}

fw::FolderItem GiphyAssetDownloader::StagingFolder() {
  if (!Globals::App.UserSupport) return {};
  fw::FolderItem folder = Globals::App.UserSupport.Child(".giphy-import");
  if (!folder.Exists() && !folder.CreateFolder()) return {};
  return folder;
}

// The id comes from the search service, so separators and dots are replaced before it becomes part
// of a path. With prefix "g_", id "a/b.c", tick count 1234 and ".gif" the name is
// "g_a_b_c_1234.gif".
std::string GiphyAssetDownloader::StagedName(const std::string& prefix, const std::string& id,
                                             const std::string& extension) {
  std::string safe = id;
  for (char& c : safe) {
    const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    if (!keep) c = '_';
  }
  return prefix + safe + "_" + std::to_string(fw::Ticks()) + extension;
}

void GiphyAssetDownloader::Start() {
  if (!mResult) return;
  // The WebP address wins when the result has both; fullUrl is only the fallback.
  const std::string url = mResult->fullUrlWebp.empty() ? mResult->fullUrl : mResult->fullUrlWebp;
  if (url.empty()) {
    Fail("Result has no asset URL");
    return;
  }
  if (!IsSecureAddress(url)) {
    Log("[GiphyAsset] refused an address that is not https", kFailure);
    Fail("Asset address is not secure (https)");
    return;
  }
  // The handlers below capture this pointer, so the job lives as long as the connection keeps
  // them, even if the owner lets go of it. Job and connection thus hold each other until Cleanup
  // passes the connection to Release.
  auto self = shared_from_this();
  mConn = NewRequest(
      "image/*", [self](const std::string&, int64_t status, const std::string& body) {
        self->HandleContentReceived(status, body);
      },
      [self](const fw::RuntimeException& e) { self->HandleConnError(e); });
  // The https test above covers only the first address, so a redirect must not be followed to
  // another one. A redirect status is then a failure like any other status but 200.
  mConn->SetAllowRedirects(false);
  mConn->SetTotalTimeLimit(AssetTimeLimitSeconds(Pref::mediaAssetMaxBytes));
  // The whole body is held in memory: stop a transfer as soon as it announces or passes
  // the limit.
  mConn->OnHeadersReceived = [self](fw::URLConnection& c, const std::string&, int64_t) {
    const std::string length = c.ResponseHeader("Content-Length");
    // A missing length becomes -1, which never exceeds the limit, so the progress events must
    // catch an oversized body. A number too large for strtoll comes back as the largest value and
    // is refused.
    self->WatchSize(0, length.empty() ? -1 : std::strtoll(length.c_str(), nullptr, 10));
  };
  mConn->OnReceivingProgressed = [self](fw::URLConnection&, int64_t received, int64_t total, const std::string&) {
    self->WatchSize(received, total);
  };
  Log("[GiphyAsset] GET " + url, kProgress);
  try {
    mConn->Send("GET", url, 30);
  } catch (const fw::RuntimeException& e) {
    Log("[GiphyAsset] Send threw " + e.Message(), kFailure);
    Fail("Could not start download: " + e.Message());
  }
}

void GiphyAssetDownloader::WatchSize(int64_t received, int64_t announced) {
  if (mEnded || (received <= Pref::mediaAssetMaxBytes && announced <= Pref::mediaAssetMaxBytes)) return;
  // Cancelled before Fail, because Fail ends in Cleanup, which releases the connection.
  if (mConn) mConn->Cancel();
  Log("[GiphyAsset] body above " + std::to_string(Pref::mediaAssetMaxBytes) + " bytes refused", kFailure);
  Fail("Asset too large");
}

void GiphyAssetDownloader::Fail(const std::string& message) {
  if (mEnded) return;
  // The report goes out before Cleanup, since Cleanup tells the owner that the job is done. If the
  // owner is gone, the report is skipped but the connection is still released.
  if (auto owner = mOwner.lock()) owner->HandleAssetFailed(message);
  Cleanup();
}

// Each failure, whether no folder, no file or an exception while writing, comes back as a nil
// item, so callers need a single test.
fw::FolderItem GiphyAssetDownloader::Stage(const std::string& prefix, const std::string& extension,
                                           const std::string& content) {
  try {
    fw::FolderItem folder = StagingFolder();
    if (!folder) return {};
    fw::FolderItem file = folder.Child(StagedName(prefix, mResult->id, extension));
    auto out = fw::BinaryStream::Create(file, true);
    if (!out) return {};
    out->Write(std::string_view(content));
    out->Close();
    return file;
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

void GiphyAssetDownloader::HandleContentReceived(int64_t status, const std::string& content) {
  if (mEnded) return;
  if (status != 200) {
    Log("[GiphyAsset] HTTP " + std::to_string(status), kStatus);
    Fail("Server returned HTTP " + std::to_string(status));
    return;
  }
  if (content.size() < 8) {
    Fail("Asset body too small (" + std::to_string(content.size()) + " bytes)");
    return;
  }
  // Checks the real size once more, whatever the headers and progress events said.
  if (int64_t(content.size()) > Pref::mediaAssetMaxBytes) {
    Fail("Asset too large");
    return;
  }
  // The body's own signature picks the decoder, not its declared content type or the address.
  if (LooksLikeMp4(content)) {
    fw::FolderItem file = Stage("v_", ".mp4", content);
    if (!file) {
      Fail("Could not write temp file for video");
      return;
    }
    Log("[GiphyAsset] MP4 staged at " + file.NativePath() + " (" + std::to_string(content.size()) +
            " bytes), handing off to dialog for Auto/Manual choice",
        kProgress);
    if (auto owner = mOwner.lock()) owner->HandleVideoAssetReady(file);
    Cleanup();
    return;
  }
  Frames frames;
  std::vector<int64_t> delays;
  if (fw::WebP::IsWebP(content)) {
    if (WebPCodec::IsAnimated(content)) {
      std::vector<int64_t> codecDelays;
      int64_t loops = 0;
      frames = WebPCodec::DecodeAnimated(content, codecDelays, loops);
      // Gives each frame a delay of at least 20, and 100 where the codec supplied none. Three
      // frames with codec delays 10 and 50 end up with 20, 50 and 100.
      for (size_t i = 0; i < frames.size(); ++i)
        delays.push_back(std::max<int64_t>(20, i < codecDelays.size() ? codecDelays[i] : 100));
    } else if (auto still = WebPCodec::Decode(content)) {
      frames = oneFrame(still->RBPicture(true), delays);
    }
  } else if (LooksLikeGif(content)) {
    fw::FolderItem file = Stage("g_", ".gif", content);
    if (!file) {
      Fail("Could not write temp file for GIF decode");
      return;
    }
    auto& services = PropM::ImportServices();
    auto picture = services.OpenPicture(file);
    if (picture) services.ExtractGifFrames(picture, frames, delays);
    // Deleted before the null check, so the staged GIF also goes when it could not be opened.
    if (file.Exists()) file.Delete();
    if (!picture) {
      Fail("Could not decode GIF");
      return;
    }
  } else {
    // An exception here leaves frames empty and is reported by the check below, together with a
    // WebP that did not decode or a GIF that yielded no frames.
    try {
      frames = oneFrame(fw::Picture::FromData(std::string_view(content)), delays);
    } catch (const fw::RuntimeException&) {
    }
  }
  if (frames.empty()) {
    Fail("Decoded 0 frames from asset");
    return;
  }
  Log("[GiphyAsset] decoded " + std::to_string(frames.size()) + " frame(s), handing off to PropEditorAdvanced",
      kProgress);
  if (auto owner = mOwner.lock()) owner->HandleAssetReady(frames, delays);
  Cleanup();
}

void GiphyAssetDownloader::HandleConnError(const fw::RuntimeException& error) {
  if (mEnded) return;
  const std::string message = MessageOf(error);
  Log("[GiphyAsset] URLConnection error: " + message, kFailure);
  Fail(message);
}

void GiphyAssetDownloader::Cleanup() {
  if (mEnded) return;
  // Set before Release and the notification, so a call that comes back into the job during either
  // finds it ended. Release also gets an empty mConn when Start failed before making a request.
  mEnded = true;
  Release(mConn);
  if (auto owner = mOwner.lock()) owner->NotifyAssetDone(this);
}
