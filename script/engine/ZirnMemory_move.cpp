// Moving what a long-kept value holds from one budget's count to another's.
#include <unordered_set>

#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnMemory.h"
#include "script/engine/ZirnToken.h"
#include "script/engine/ZirnTokenList.h"

namespace {

// The objects a value reaches that carry a count of their own, each met once.
struct Counted {
  std::vector<StringToken*> texts;
  std::vector<ZirnContainer*> containers;
  std::vector<ZirnTokenArray*> lists;
  std::vector<ZirnSharedText*> sources;
};

}  // namespace

// Works in two phases: a walk with its own work list collects and sums what this budget counts,
// then the objects change budget. Neither budget is touched until the sum is known to fit, and
// deep nesting does not use up the native stack.
bool ZirnMemory::moveHeld(ZirnToken* value, ZirnMemory& to) {
  if (!value || &to == this) return true;
  Counted found;
  std::unordered_set<const void*> seen;
  std::vector<ZirnToken*> work { value };
  int64_t bytes = 0;
  auto visitContainer = [&](ZirnContainer* c) {
    if (!c || !seen.insert(c).second) return;
    // A container counted elsewhere, or not at all, keeps its state, but its elements are still
    // walked, as they may be counted here.
    if (c->budget_.get() == this) {
      found.containers.push_back(c);
      bytes += c->charged_;
    }
    c->forEachElement([&](ZirnToken* e) {
      if (e) work.push_back(e);
    });
  };
  while (!work.empty()) {
    ZirnToken* t = work.back();
    work.pop_back();
    switch (t->tokenType()) {
      case ZirnConstants::StringType: {
        auto* s = static_cast<StringToken*>(t);
        // Shared objects are summed once: an array charged 800 that holds one text charged 100
        // twice moves 900, not 1000.
        if (s->budget_.get() == this && seen.insert(s).second) {
          found.texts.push_back(s);
          bytes += s->charged_;
        }
        break;
      }
      case ZirnConstants::ArrayType: visitContainer(static_cast<ArrayToken*>(t)->data.get()); break;
      case ZirnConstants::HashType: visitContainer(static_cast<HashToken*>(t)->data.get()); break;
      case ZirnConstants::TokenListType: {
        auto* l = static_cast<ZirnTokenList*>(t);
        if (ZirnSharedText* source = l->source_.get(); source && source->budget_.get() == this && seen.insert(source).second) {
          found.sources.push_back(source);
          bytes += int64_t(source->text.size());
        }
        ZirnTokenArray* a = l->tokenList.get();
        if (!a || !seen.insert(a).second) break;
        if (a->budget_.get() == this) {
          found.lists.push_back(a);
          bytes += a->charged_;
        }
        for (const auto& e : a->tokens)
          if (e) work.push_back(e.get());
        break;
      }
      default: break;
    }
  }
  if (!to.fits(bytes)) return false;
  // Both counts are set directly, since `fits` has already checked the room. The objects keep
  // their `charged_`, so a container that goes later credits `to` with the same bytes added here.
  used -= bytes;
  to.used += bytes;
  const ZirnRef<ZirnMemory> target(&to);
  for (StringToken* s : found.texts) s->budget_ = target;
  for (ZirnContainer* c : found.containers) {
    // The list must change along with `budget_`, because the destructor unlinks the container
    // through the budget it names, adjusting that budget's head and count.
    untrack(c);
    to.track(c);
    c->budget_ = target;
  }
  for (ZirnTokenArray* a : found.lists) a->budget_ = target;
  for (ZirnSharedText* s : found.sources) s->budget_ = target;
  return true;
}
