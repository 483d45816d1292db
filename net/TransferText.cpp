/*
 * Turns the outcome of a transfer into the text shown for it. ErrorMessage picks one suffix by
 * testing the specific size failures first, then a refused HTTP status, and last the general error
 * text for the code.
 */
#include "net/TransferText.h"

#include <cstdio>
#include <string>

#include "net/HTTPUtils.h"
#include "net/HTTPfileSoc.h"
#include "core/GlobalsHelpers.h"

namespace TransferText {

bool StatusAccepted(int64_t status) { return status == 401 || HTTPUtils::StatusOK(status); }

// 1536 bytes print as "1.500" and are cut to "1.5". Whole multiples return early, so 10240 stays
// "10" and never reaches the loop that strips zeros.
std::string KBText(int64_t bytes) {
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", double(bytes) / 1024.0);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string ErrorMessage(const std::string& url, int64_t status, int64_t code, int64_t pageSizeLimit,
                         bool videoCap) {
  std::string text = "Error downloading file: " + url;
  // This failure carries the limit itself as its error code.
  if (code == pageSizeLimit) return text + " (Exceeded maximum size limit of " + KBText(pageSizeLimit) + "KB)";
  if (videoCap && code == HTTPfileSoc::kVideoTooLarge) return text + " (video larger than 30 MB cap)";
  if (code == HTTPfileSoc::kFileTooLarge) return text + " (larger than the size cap)";
  // The status explains the failure only when code is 0; a 404 with a nonzero code is described by
  // that code.
  if (!StatusAccepted(status) && code == 0)
    return text + " (HTTPstatus: [" + std::to_string(status) + "] " + HTTPUtils::HTTPStatusMeaning(status) + ")";
  return text + " (" + Globals::errormsg(code) + ")";
}

}  // namespace TransferText
