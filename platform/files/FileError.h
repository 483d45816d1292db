#pragma once
// The framework's file error codes, shared by folder items and the file streams, and the
// mapping of the C library's error numbers onto them.
#include <cstdint>
#include <string>

namespace fw {

namespace FileError {
constexpr int64_t kNone = 0;
constexpr int64_t kDestinationDoesNotExist = 100;
constexpr int64_t kFileNotFound = 101;
constexpr int64_t kAccessDenied = 102;
constexpr int64_t kNotEnoughMemory = 103;  // also a full disk: no room for the bytes
constexpr int64_t kFileInUse = 104;        // also: an item of that name is already there
constexpr int64_t kInvalidName = 105;
constexpr int64_t kOther = 106;            // any other failure of the system

// errno -> one of the codes above. ENOENT gives kFileNotFound; operations whose target's
// folder is missing ask for kDestinationDoesNotExist themselves.
int64_t FromErrno(int err);

// Raises IOException with the code of err and a message naming the operation and path.
[[noreturn]] void Throw(int err, const std::string& what, const std::string& path);
}  // namespace FileError

}  // namespace fw
