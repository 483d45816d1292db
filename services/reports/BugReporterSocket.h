#pragma once
// One upload of one bug report. The support service's answer decides the pending file's
// fate: accepted, refused and blocked reports are deleted, failed ones stay for the next
// start. Each outcome writes one log line and, unless the upload is silent, one notice in
// the shown room's chat log; the blocked notice shows even then.
#include <cstdint>
#include <string>

#include "net/HTTP11Socket.h"
#include "platform/files/FolderItem.h"

class BugReporterSocket : public HTTP11Socket {
public:
  fw::FolderItem mSourceFile;
  std::string mPayloadJson;
  bool mSilent { false };
  bool mAnswered { false };

  // The outcome of a reply, by its status and body.
  enum class Outcome { Blocked, Accepted, Refused, Failed };
  static Outcome Classify(int64_t status, const std::string& body);

protected:
  void Event_HTTPError(int64_t code) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;
};
