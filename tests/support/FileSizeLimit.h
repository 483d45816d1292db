#pragma once
// A file-size limit on this process: the system refuses the bytes past it, as a full disk
// would, even for root. The write fails (SIGXFSZ is ignored) instead of ending the process.
#include <signal.h>
#include <sys/resource.h>

namespace kc_test {

struct FileSizeLimit {
  rlimit old {};
  explicit FileSizeLimit(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small { bytes, old.rlim_max };
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

}  // namespace kc_test
