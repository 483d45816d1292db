#pragma once
// One update check: fetches the stable or the beta version file, compares its version code
// with the running program's and either offers the download in the software update window or
// tells the room that the program is current. Never reused.
//
// Version file: lines (CR LF or LF); line 4 is the version code, lines 5 to 7 the download
// addresses of the deb, AppImage and Arch packages.
//
// An offer carries the address of the package's SHA-256 sum over TLS; the update window runs
// or installs nothing it downloaded unless UpdateChecksum confirms the file with it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/TimedFetchSocket.h"

class VersionCheck : public TimedFetchSocket {
public:
  static constexpr uint32_t kLineColour = 0x4DA6FF;

  // How this copy was installed; the disk's answer unless a test says otherwise.
  static std::function<std::string()> sInstallKind;

  bool isBeta { false };
  bool manual { false };

  // A new check that has started its fetch.
  static std::shared_ptr<VersionCheck> Start(bool beta, bool manual);

  static std::string BetaPageURL();
  static std::string RunningVersionText();  // major.minor.patch.stage
  static std::string StableFileURL();
  static std::string BetaFileURL();
  void SayCheckFailed();
  void errorMsg(const std::string& text);

  // ---- the pieces of the decision ----
  static std::vector<std::string> SplitEntries(const std::string& content);
  // "5.0.123.1" for "50012301"; a code shorter than 8 characters as d.d.rest.
  static std::string VersionText(const std::string& code);
  // The https address of the SHA-256 sum that belongs to a download address.
  static std::string ChecksumURL(const std::string& downloadURL);

protected:
  void Event_HTTPError(int64_t code) override;
  void Event_HeadersReceived(const HTTPHeaders& headers, int64_t status) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;

private:
  void offer(const std::string& address, const std::string& kind, const std::string& version);
  void sayLatest();
};
