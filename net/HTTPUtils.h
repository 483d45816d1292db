#pragma once
// Judging an HTTP status: whether it is a success, and its reason phrase for messages.
#include <cstdint>
#include <string>

namespace HTTPUtils {

// Exactly 200 to 299. A 401 or 404 answer is not a success: its page is not the file asked for.
bool StatusOK(int64_t status);
// The reason phrase of 400 to 417 and 500 to 505; "" for every other code.
std::string HTTPStatusMeaning(int64_t status);

}  // namespace HTTPUtils
