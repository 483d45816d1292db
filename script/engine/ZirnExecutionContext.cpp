/*
 * Builds a script's context, shares its parts with clones, tells whether the manager still uses
 * it, and takes it down.
 */
#include "script/engine/ZirnExecutionContext.h"

#include "script/engine/ZirnManager.h"

ZirnExecutionContext::ZirnExecutionContext(ZirnManager* m, ZirnRef<ZirnTokenStack> s, ZirnRef<ZirnVariableStore> store)
    : manager(m),
      stack(s ? std::move(s) : zirnMake<ZirnTokenStack>()),
      variableStore(store ? std::move(store) : zirnMake<ZirnVariableStore>(this)) {}

ZirnRef<ZirnExecutionContext> ZirnExecutionContext::clone() const {
  // The clone's control requests are its own and start false.
  return zirnMake<ZirnExecutionContext>(manager, stack, variableStore);
}

bool ZirnExecutionContext::contextInUse() const {
  if (!manager) return false;
  for (const auto& a : manager->alarms)
    if (a->context.get() == this) return true;
  // Compared by address, so a running clone does not count.
  for (const ZirnExecutionContext* running : manager->runningContexts)
    if (running == this) return true;
  return false;
}

void ZirnExecutionContext::Destructor() {
  // Clones hold this same store, so it is emptied for them too.
  if (variableStore) variableStore->Destructor();
  manager = nullptr;
}
