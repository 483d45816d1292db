/*
 * Lets the tests run the real clients and downloaders against a server inside the test process. A
 * test hands a route to FakeServices, the server answers requests from it, and what the code under
 * test reports lands in Recorder, which the test waits on and then checks. KeptSettings has to be
 * constructed before a test changes the global settings, because it copies them at that moment.
 * The PNG and WebP bodies are drawn and encoded when asked for, while the GIF is spelled out as
 * bytes.
 */
#pragma once
// What the media search tests share: a loopback TLS server standing in for the services,
// the hosts their answers name and the maker's support site; an owner that records every
// report; and picture bodies made here (PNG, still and animated WebP, GIF).
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"
#include "platform/net/URLConnection.h"
#include "services/mediasearch/MediaSearchOwner.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"

namespace mediasearch_test {

// Reports are appended in order of arrival, so an index in a list is the order of the event. There
// is no lock, so read the lists on the thread that delivers the reports.
struct Recorder : MediaSearchOwner {
  // The second half of each pair, here and in failures, is the key handed back with the report; it
  // tells which search the report belongs to.
  std::vector<std::pair<GiphyResults, std::string>> results;
  std::vector<std::pair<std::string, std::string>> failures;
  int thumbReady = 0, thumbDone = 0, assetDone = 0;
  std::vector<std::vector<std::shared_ptr<MyPicture>>> assetFrames;
  std::vector<std::vector<int64_t>> assetDelays;
  std::vector<std::string> assetFailures;
  std::vector<fw::FolderItem> videos;
  // Counts finished searches only; thumbnail and asset events have their own counters and lists.
  size_t Reports() const { return results.size() + failures.size(); }

  void HandleResults(const GiphyResults& r, const std::string& key) override { results.push_back({r, key}); }
  void HandleSearchFailed(const std::string& m, const std::string& key) override { failures.push_back({m, key}); }
  void NotifyThumbReady() override { ++thumbReady; }
  void NotifyThumbDone(GiphyThumbDownloader*) override { ++thumbDone; }
  void HandleAssetReady(const std::vector<std::shared_ptr<MyPicture>>& f, const std::vector<int64_t>& d) override {
    // Frames and delays are pushed together, so the same index in both lists means the same asset.
    assetFrames.push_back(f);
    assetDelays.push_back(d);
  }
  void HandleAssetFailed(const std::string& m) override { assetFailures.push_back(m); }
  void HandleVideoAssetReady(const fw::FolderItem& file) override { videos.push_back(file); }
  void NotifyAssetDone(GiphyAssetDownloader*) override { ++assetDone; }
};

// Serves what Route answers for a path (404 when it has nothing).
class FakeServices {
public:
  using Route = std::function<kc_test::HttpReply(const kc_test::HttpRequest&)>;
  FakeServices() {
    fw::URLConnection::TrustExtraCAFile(kc_test::TestCerts().caFile);
  }
  void Set(Route r) {
    std::lock_guard<std::mutex> lock(mutex_);
    route_ = std::move(r);
  }
  std::string Base() const { return server.BaseURL(); }
  kc_test::HttpTestServer server{[this](const kc_test::HttpRequest& r) {
                                   // The route is copied under the lock and called outside it, so
                                   // a slow route holds up neither Set nor other requests. A
                                   // request that has already taken its copy finishes with the old
                                   // route.
                                   Route route;
                                   {
                                     std::lock_guard<std::mutex> lock(mutex_);
                                     route = route_;
                                   }
                                   return route ? route(r) : kc_test::HttpReply::Full(404, "");
                                 },
                                 true};

private:
  std::mutex mutex_;
  Route route_;
};

// The settings and keys a test changes, put back after it.
struct KeptSettings {
  // These initialisers take the copies. The destructor writes them back even when a failed ASSERT
  // leaves the test early, so changes do not leak into the next test.
  std::string giphyBase = Pref::giphyApiBase, pixabayBase = Pref::pixabayApiBase, support = Pref::makerSupportSite,
              fallback = Pref::giphyFallbackApiKey, giphyKey = Globals::giphyApiKeyRuntime,
              pixabayKey = Globals::pixabayApiKeyRuntime;
  int64_t maxBytes = Pref::mediaAssetMaxBytes;
  fw::FolderItem support_folder = Globals::App.UserSupport;
  ~KeptSettings() {
    Pref::giphyApiBase = giphyBase;
    Pref::pixabayApiBase = pixabayBase;
    Pref::makerSupportSite = support;
    Pref::giphyFallbackApiKey = fallback;
    Globals::giphyApiKeyRuntime = giphyKey;
    Globals::pixabayApiKeyRuntime = pixabayKey;
    Pref::mediaAssetMaxBytes = maxBytes;
    Globals::App.UserSupport = support_folder;
  }
};

inline std::shared_ptr<fw::Picture> Solid(int64_t w, int64_t h, fw::Color c) {
  auto p = fw::Picture::New(w, h, 32);
  auto g = p->Graphics();
  g->SetForeColor(c);
  g->FillRect(0, 0, double(w), double(h));
  return p;
}
inline std::string Png(int64_t w, int64_t h, fw::Color c) {
  return Solid(w, h, c)->ToData(fw::Picture::FormatPNG).ToString();
}
// An animated WebP of n frames alternating red and blue, each shown delayMs.
inline std::string AnimatedWebP(int64_t w, int64_t h, int n, int64_t delayMs) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  for (int i = 0; i < n; ++i) {
    // Even frames are red and odd ones blue, so 3 frames run red, blue, red. Neighbours differ, so
    // no frame is a mere repeat of the one before.
    frames.push_back(MyPicture::New(Solid(w, h, i % 2 ? fw::Color::RGB(0, 0, 255) : fw::Color::RGB(255, 0, 0)),
                                    GdiPlus::Format32bppARGB));
    delays.push_back(delayMs);
  }
  return WebPCodec::EncodeAnimated(frames, delays, 90, 0);
}
// A 1 × 1 GIF of two frames, 100 ms each.
inline std::string TwoFrameGif() {
  // The explicit length is needed because the bytes contain zeros; without it the string would end
  // at the first one, after three bytes. The same holds for the header below.
  const std::string frame("\x21\xF9\x04\x00\x0A\x00\x00\x00\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00",
                          23);
  return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19) + frame + frame + "\x3B";
}

}  // namespace mediasearch_test
