/*
 * Fetches the published sum of a package and reports through one callback whether the file matches
 * it. Verify starts the fetch, and the event handlers turn each ending, whether failure, error
 * status or page, into a call of finish. Settle lets only the first of them through, so the
 * callback runs once.
 */
#include "net/UpdateChecksum.h"

#include <algorithm>

#include "net/HTTPText.h"
#include "platform/files/BinaryStream.h"
#include "platform/data/Codec.h"
#include "platform/data/SHA256Hasher.h"
#include "platform/base/Exceptions.h"

std::shared_ptr<UpdateChecksum> UpdateChecksum::Verify(const fw::FolderItem& file, const std::string& checksumURL,
                                                       std::function<void(bool)> done) {
  if (HTTPText::Lower(checksumURL).rfind("https://", 0) != 0 || file.IsNil()) {
    // Answers from the loop even here, so the caller can store the result before done runs. The
    // null return means no fetch was started.
    fw::CallLater(0, [done] { done(false); });
    return nullptr;
  }
  auto check = std::make_shared<UpdateChecksum>();
  check->mFile = file;
  check->mDone = std::move(done);
  check->Get(checksumURL);
  return check;
}

bool UpdateChecksum::Matches(const fw::FolderItem& file, const std::string& sumText) {
  std::string text = HTTPText::Trim(sumText);
  std::string expected = HTTPText::Lower(text.substr(0, text.find_first_of(" \t\r\n")));
  // A SHA-256 digest is 32 bytes, hence 64 hex digits. An error page or an empty text fails here,
  // before the file is read.
  if (expected.size() != 64) return false;
  try {
    // In pieces: a package of any size costs one piece of memory.
    auto in = fw::BinaryStream::Open(file);
    fw::SHA256Hasher hasher;
    for (int64_t left = in->Length(); left > 0;) {
      const std::string piece = in->Read(std::min(left, kPieceBytes));
      // A read that ends early would otherwise loop forever, as left no longer shrinks.
      if (piece.empty()) break;
      hasher.Update(piece);
      left -= int64_t(piece.size());
    }
    in->Close();
    return fw::Codec::EncodeHex(hasher.Finish(), true) == expected;
  } catch (const fw::IOException&) {
    return false;
  }
}

void UpdateChecksum::finish(bool matches) {
  if (!Settle()) return;
  // Keeps the object alive if the callback drops the last outside reference to it.
  auto keep = shared_from_this();
  auto done = std::move(mDone);
  mDone = nullptr;
  Close();
  if (done) done(matches);
}

void UpdateChecksum::Event_HTTPError(int64_t) { finish(false); }

void UpdateChecksum::Event_HeadersReceived(const HTTPHeaders&, int64_t status) {
  // Ends on the headers without waiting for the body. Other 2xx answers pass here, but only 200
  // can match below.
  if (status >= 300) finish(false);
}

void UpdateChecksum::Event_PageReceived(const std::string&, int64_t status, const HTTPHeaders&,
                                        const std::string& content) {
  finish(status == 200 && Matches(mFile, content));
}
