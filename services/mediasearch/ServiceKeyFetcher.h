#pragma once
// The search services' keys, fetched once at start-up from two small text files on the
// maker's support site and held in memory for the run (Globals::giphyApiKeyRuntime,
// Globals::pixabayApiKeyRuntime). One fetch of each at a time: the pending fetcher sits in
// Globals until its request has reported. A body is taken as a key when, trimmed, it is
// 16 to 64 characters long and holds no "<" (a page of HTML is none).
//
// Edges: FetchAsync returns at once; a send that cannot start ends the fetch inside it.
// The fetcher is let go a loop turn after its request reported, never inside its event.
#include <memory>
#include <string>

namespace fw {
class RuntimeException;
class URLConnection;
}  // namespace fw

class ServiceKeyFetcher {
public:
  struct Service {
    const char* file;         // on the support site
    const char* tag;          // "[GiphyKey] "
    const char* noFallback;   // ending of the send and connection failures
    const char* statusEnd;    // ending of the status line
    std::string* key;
  };
  explicit ServiceKeyFetcher(const Service& service) : service_(service) {}
  virtual ~ServiceKeyFetcher();
  ServiceKeyFetcher(const ServiceKeyFetcher&) = delete;
  ServiceKeyFetcher& operator=(const ServiceKeyFetcher&) = delete;

  void Start();
  static bool LooksLikeKey(const std::string& trimmed);

protected:
  // Ends the pending state: the subclass lets go of its Globals entry a loop turn later.
  virtual void ReleasePending() = 0;

private:
  void HandleContentReceived(int64_t status, const std::string& content);
  void HandleConnError(const fw::RuntimeException& error);
  void Cleanup();
  const Service service_;
  std::shared_ptr<fw::URLConnection> mConn;
};

class GiphyKeyFetcher : public ServiceKeyFetcher {
public:
  GiphyKeyFetcher();
  static void FetchAsync();

protected:
  void ReleasePending() override;
};

class PixabayKeyFetcher : public ServiceKeyFetcher {
public:
  PixabayKeyFetcher();
  static void FetchAsync();

protected:
  void ReleasePending() override;
};
