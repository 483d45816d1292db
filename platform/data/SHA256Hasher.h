#pragma once
// SHA-256 over bytes handed over in pieces, for data too large to hold at once (a file read
// piece by piece). The digest is the same as Digest::SHA256 of all the pieces joined.
#include <memory>
#include <string>
#include <string_view>

namespace fw {

class SHA256Hasher {
public:
  SHA256Hasher();  // RuntimeException when the library cannot start a digest
  ~SHA256Hasher();
  SHA256Hasher(const SHA256Hasher&) = delete;
  SHA256Hasher& operator=(const SHA256Hasher&) = delete;

  void Update(std::string_view bytes);
  // The raw digest (32 bytes) of everything handed over; the hasher then starts afresh.
  std::string Finish();

private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace fw
