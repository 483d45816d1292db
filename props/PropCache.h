#pragma once
// The in-memory prop cache: every decoded prop the rooms draw, newest first. Props from the
// chat server fade in and are filed in the bag when it lacks them; props from the bag show
// at once. Prunes drop the records no open room uses (PropRooms.h says what "uses" sees).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/MemoryBlock.h"
#include "props/PropInfo.h"

class PropWebPAnim;

namespace PropM {

// The cache; index 0 is the newest record.
extern std::vector<std::shared_ptr<PropInfo>> prop;
// The one player of animated props; made with the first animated prop cached.
extern std::shared_ptr<PropWebPAnim> webpPropAnimator;

// A whole 'sAst' message (fromServer, bagIndex −1) or a bag block (offsets, speed, flags
// big-endian, then the data). nullptr when a server prop is cached already or its data is
// empty after inflating. A server message whose prop length is below 12 or runs past the
// message raises OutOfBoundsException before anything is cached.
std::shared_ptr<PropInfo> CacheProp(bool fromServer, int64_t bagIndex, const fw::MemoryBlock* data, bool pruneAfter);
// The newest record of the id (and checksum, unless 0).
std::shared_ptr<PropInfo> PROPfind(int64_t id, int64_t checksum);
bool propinuse(int64_t id);
// Unforced, a prune runs when the cache holds many more records than the rooms show, or
// more picture bytes than kCacheBytes.
void CacheRemoveProp(bool clearAll, bool force);
constexpr int64_t kCacheBytes = 256LL << 20;
// The bytes of the pictures the records hold, frames of animated props included.
int64_t CacheBytes();
// Prunes when over the threshold; forced at most once per 1800 ticks.
void CacheRemovePropThrottled();
// Reads bag record index into the cache (always a record: a placeholder when unusable).
std::shared_ptr<PropInfo> RetrieveBagProp(int64_t index, bool pruneAfter = false);
int64_t FindBagProp(int64_t id, uint32_t crc);
// The size a classic format's zlib-compressed image inflates to; 0 for the others.
int64_t ClassicInflatedSize(int64_t flags);
bool BagHasIdenticalProp(int32_t id, uint32_t crc, const std::string& record);
constexpr int64_t BagMaxBytes() { return 4294967296LL; }

// Puts the cache, the fader, the player and the prune clock back to their start (tests,
// shut-down).
void ResetPropCache();

}  // namespace PropM
