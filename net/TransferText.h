#pragma once
// What the transfer sockets share: the text of a failed job and the status test they apply.
#include <cstdint>
#include <string>

namespace TransferText {

// 2xx, and 401, whose answer the client takes over for the credentials prompt.
bool StatusAccepted(int64_t status);
// "Error downloading file: " + url + the suffix for the failure.
std::string ErrorMessage(const std::string& url, int64_t status, int64_t code, int64_t pageSizeLimit,
                         bool videoCap);
// The limit in KB: whole numbers without a fraction, else up to three fraction digits.
std::string KBText(int64_t bytes);

}  // namespace TransferText
