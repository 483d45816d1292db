// The chat road's messages: file chunks ('sFil') found their transfer by transaction id,
// or by the name asked for on the first chunk; 'fnfe' moves a transfer to its next name.
#include <algorithm>

#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/media/RoomMediaHooks.h"

namespace {
// Bytes ahead of the file data: a first chunk also carries the size at 24 and the name at 28, so
// its data starts at 92, while a later chunk's data starts at 24.
constexpr int64_t kFirstChunkData = 92, kLaterChunkData = 24;
}

void TheRoom::FileData(const fw::MemoryBlock& m) {
  const int64_t total = m.Size();
  // Keeps the reads at 12, 16 and 20 inside the message; the size and name are read only once 92
  // bytes are known to be there.
  if (total < kLaterChunkData) return;
  const fw::MemoryBlock& msg = m;  // in the connection's byte order already
  const int64_t id = msg.Int32Value(12);
  std::shared_ptr<KeldarFiler> found;
  for (auto it = keldarfile.rbegin(); it != keldarfile.rend(); ++it)
    if (*it && (*it)->ID == id) {
      found = *it;
      break;
    }
  const int64_t length = msg.Int32Value(16);
  const int64_t number = msg.Int16Value(20);
  // An unknown id is treated like chunk number 0, since only the name can then tell which transfer
  // is meant. A message of 100 bytes may hold at most 100 - 92 = 8 bytes of data here.
  if ((!found || number == 0) && length > 0 && length < total) {
    if (total < kFirstChunkData || length > total - kFirstChunkData) return;  // runs past its message
    const std::string name = msg.PString(28);
    const int64_t index = FindFileQuery(name);
    if (index < 0 || index >= int64_t(keldarfile.size())) return;
    auto filer = keldarfile[size_t(index)];
    // From here on later chunks find this transfer by its id, without a name.
    filer->ID = id;
    filer->size = msg.Int32Value(24);
    filer->AddToFile(std::string_view(reinterpret_cast<const char*>(msg.Data()) + kFirstChunkData, size_t(length)));
    return;
  }
  if (length > 0 && found && length <= total - kLaterChunkData)
    found->AddToFile(std::string_view(reinterpret_cast<const char*>(msg.Data()) + kLaterChunkData, size_t(length)));
}

int64_t TheRoom::FindFileQuery(const std::string& name) const {
  for (int64_t i = int64_t(keldarfile.size()) - 1; i >= 0; --i)
    if (keldarfile[size_t(i)] && fw::String::Equals(keldarfile[size_t(i)]->fname, name)) return i;
  return -1;
}

// The matches are copied out first, so retry() runs outside the loop over keldarfile and each
// transfer stays alive meanwhile.
void TheRoom::FileNotFound(const std::string& name) {
  std::vector<std::shared_ptr<KeldarFiler>> matches;
  for (const auto& f : keldarfile)
    if (f && fw::String::Equals(f->fname, name)) matches.push_back(f);
  for (const auto& f : matches) f->retry();
}

bool TheRoom::ShouldLogImageMiss(const std::string& key) {
  if (key.empty()) return true;
  if (!mRecentMissLog) mRecentMissLog = std::make_unique<std::map<std::string, int64_t>>();
  auto& clock = RoomModelHooks::Current().Microseconds;
  const int64_t now = int64_t(clock ? clock() : fw::Microseconds());
  auto& log = *mRecentMissLog;
  // A suppressed miss leaves the old time standing: a key missed every second is logged at 0, 3
  // and 6 seconds, not silenced for good.
  if (auto it = log.find(key); it != log.end() && now - it->second < 3000000) return false;
  log[key] = now;
  // Entries over 10 seconds old are well past the 3 second window, so dropping them lets nothing
  // through early. Over 50 recent keys may still remain.
  if (log.size() > 50) std::erase_if(log, [now](const auto& e) { return e.second < now - 10000000; });
  return true;
}
