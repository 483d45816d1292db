#pragma once
// Confirms a downloaded update package before anything runs or installs it: fetches the
// package's SHA-256 sum over TLS (an address that is not https is refused) and compares it
// with the file. The sum file holds the hex digest first, as sha256sum writes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/TimedFetchSocket.h"

class UpdateChecksum : public TimedFetchSocket {
public:
  // done(true) only when the sum was fetched over TLS and matches the file; it is called
  // once, later on the loop, also for a refused address.
  static std::shared_ptr<UpdateChecksum> Verify(const fw::FolderItem& file, const std::string& checksumURL,
                                                std::function<void(bool matches)> done);
  // Whether the first word of sumText is the file's SHA-256 in hex (either letter case).
  // The file is read and hashed a piece of kPieceBytes at a time.
  static bool Matches(const fw::FolderItem& file, const std::string& sumText);
  static constexpr int64_t kPieceBytes = 1024 * 1024;

protected:
  void Event_HTTPError(int64_t code) override;
  void Event_HeadersReceived(const HTTPHeaders& headers, int64_t status) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;

private:
  void finish(bool matches);
  fw::FolderItem mFile;
  std::function<void(bool)> mDone;
};
