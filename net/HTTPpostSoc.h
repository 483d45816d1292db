#pragma once
// The post socket of the transfer queue: the download socket's job cycle for form posts.
// A job's content decides the body: a Dictionary of fields becomes a multipart form (a
// field's value may be a file), a file becomes one part named "file", anything else is sent
// as its text labelled "application/x-www-form-urlencoded". A job that came from outside
// the program and holds a local file is refused with error 1 before anything is sent.
#include <cstdint>
#include <string>
#include <vector>

#include "net/HTTP11Socket.h"
#include "net/HTTPFileManager.h"
#include "platform/base/Variant.h"

class HTTPpostSoc : public HTTP11Socket {
public:
  static constexpr int64_t kShortBody = 100000;
  static constexpr int64_t kLocalFileRefused = 1;

  fw::Variant currentParts;  // nil while idle
  std::string currentUrl;    // empty while idle
  PostOrigin currentOrigin { PostOrigin::Program };
  HTTPFileManager* HTTPem { nullptr };
  std::vector<fw::Variant> partsQue;
  std::vector<std::string> urlQue;
  std::vector<HTTPHeaders> rHeaders;
  std::vector<PostOrigin> originQue;
  int64_t percentComplete { 0 };

  virtual void NextFile();
  // Drops the current job without any event and goes on with the next.
  void InternalError();
  // Takes the waiting job at that place off the queues, without any event.
  void EraseQueued(size_t at);

  // Whether the content names a local file, itself or as a field's value.
  static bool HoldsFile(const fw::Variant& content);
  // Whether a post socket of that manager is handing it an outcome (an answer, a failure or
  // progress) of a post asked under that address now: the manager tells its posts' outcomes
  // from its downloads' by it.
  static bool Reporting(const HTTPFileManager& to, const std::string& asked);

protected:
  void Event_Authorization(const std::string& url, const fw::FolderItem& file, bool cancelled) override;
  void Event_HTTPConnected() override;
  void Event_DataReceived(std::string_view data) override;
  void Event_HTTPError(int64_t code) override;
  void Event_HeadersReceived(const HTTPHeaders& headers, int64_t status) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;
  void Event_PostProgress(int64_t sent, uint64_t left) override;
  void Event_ReceiveProgress(uint64_t received, uint64_t total, std::string_view data) override;

public:
  // Drops the job whose credentials prompt was cancelled, once; true when there was one.
  bool takeCancelledAnswer();
  // The socket's DoError(code) stays beside the job's own below.
  using TCPDNSSocket::DoError;

private:
  // By value: the arguments are often this socket's own fields, which the reset clears.
  void DoError(std::string url, int64_t status, int64_t code, std::optional<HTTPHeaders> headers);
  void NextMine();
  bool NextOther();
  void popNext(HTTPpostSoc& source);
  void RemoveSelf();
  void Reset();
  bool mAuthCancelled { false };
};
