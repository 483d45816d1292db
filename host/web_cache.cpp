// CACHESCRIPT: room scripts give the connection handlers of its own, run before the spots'
// for the tab's events in every room until the connection is made anew.
#include "host/HostCommandFrame.h"
#include "host/pen_commands.h"

using namespace HostFrame;

namespace {

// Any name of 2 to 30 bytes is kept for the whole connection; the host fires about forty.
constexpr int64_t kMaxCachedNames = 64;

// handler name CACHESCRIPT
void CacheScript(ZirnExecutionContext& c) {
  const std::string name = PopText(c);
  ZirnRef<ZirnToken> t = c.stack->popType(ZirnConstants::TokenListType);
  ZirnRef<ZirnTokenList> handler(static_cast<ZirnTokenList*>(t.get()));
  KeldarController* kc = Controller(c);
  if (kc && !kc->isRoomScript())
    throw ZirnError("This function is for room scripting only and will not function in cyborgs.", -1);
  if (name.size() < 2 || name.size() > 30) throw ZirnError("Invalid event name.", -1);
  if (!kc || !kc->parentroom) return;
  if (!kc->CachedZirnEvents) kc->CachedZirnEvents = std::make_shared<ZirnEventHandlers>();
  // A cached handler running now holds its own list; replacing it is safe.
  ZirnEventHandlers& store = *kc->CachedZirnEvents;
  if (handler->length() < 0 && store.HasKey(name)) store.Remove(name);
  else if (store.HasKey(name) || store.Count() < kMaxCachedNames) store.Set(name, handler);  // past it, a new name is not kept
}

const HostCommandRow kRows[] = {
    {"CACHESCRIPTCommand", CacheScript},
};

}  // namespace

void KeldarPenCommands::RegisterWebCache() { Register(kRows); }
