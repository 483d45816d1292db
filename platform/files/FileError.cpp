/*
 * Folds the system's errno values into the framework's few file codes and raises the exception
 * that carries one.
 */
#include "platform/files/FileError.h"

#include <cerrno>
#include <cstring>

#include "platform/base/Exceptions.h"

namespace fw::FileError {

int64_t FromErrno(int err) {
  switch (err) {
    case 0: return kNone;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kDestinationDoesNotExist;
    case EACCES:
    case EPERM:
    case EROFS: return kAccessDenied;
    case ENOMEM:
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kNotEnoughMemory;
    // A busy file and a name already taken share one code; the exact cause survives only in the
    // message Throw builds from strerror.
    case EBUSY:
    case ETXTBSY:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR: return kFileInUse;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return kInvalidName;
    default: return kOther;
  }
}

void Throw(int err, const std::string& what, const std::string& path) {
  throw IOException(what + " \"" + path + "\": " + std::strerror(err), FromErrno(err));
}

}  // namespace fw::FileError
