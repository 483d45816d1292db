// Any bytes as a room's script, as a server sends it: tokenised and split into its event
// handlers, and each handler run to its end under the step limit, as a whole script too.
// Every fault must end as a reported script error inside the manager; once the contexts
// are gone and the manager has looked for cycles, the scripts hold no memory and leave no
// array or hash behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/engine/ZirnEventHandlers.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string script(reinterpret_cast<const char*>(data), size);
  const int64_t containersBefore = ZirnContainer::liveCount();
  {
    ZirnManager manager;
    if (auto handlers = manager.parseEventHandlers(script)) {
      for (int64_t i = 0; i < handlers->Count(); ++i) {
        ZirnRef<ZirnExecutionContext> context = zirnMake<ZirnExecutionContext>(&manager);
        manager.executeTokenListWithContext(*handlers->ValueAt(i), *context);
        if (!context->contextInUse()) context->Destructor();
      }
    }
    manager.execute(script, false, 0);
    manager.clearAlarms();
    manager.Destroy();
    // A run that escaped the step limit or left its call stack would show here.
    if (manager.moreToExecute()) std::abort();
  }
  if (ZirnContainer::liveCount() != containersBefore) std::abort();
  return 0;
}
