#pragma once
// What one running script works with: its manager, operand stack, variable store and the
// three control requests of BREAK, EXIT and RETURN.
#include <cstdint>

#include "script/engine/ZirnTokenStack.h"
#include "script/engine/ZirnVariable.h"

class ZirnManager;

class ZirnExecutionContext : public ZirnRefCounted {
public:
  // A missing stack or store is made new (the store bound to this context).
  explicit ZirnExecutionContext(ZirnManager* manager, ZirnRef<ZirnTokenStack> stack = {},
                                ZirnRef<ZirnVariableStore> variableStore = {});

  // A plain context (never a host subclass) sharing manager, stack and store.
  ZirnRef<ZirnExecutionContext> clone() const;
  // True while a pending alarm of the manager holds this very context.
  bool contextInUse() const;
  // Empties the store and drops the manager; stack and store stay referenced.
  void Destructor();
  void resetExecutionControls() { breakRequested = returnRequested = exitRequested = false; }
  bool anyRequest() const { return breakRequested | exitRequested | returnRequested; }

  bool breakRequested { false };
  bool exitRequested { false };
  bool returnRequested { false };
  // Not counted: the host owns the manager and outlives every run; Destructor clears it.
  ZirnManager* manager;
  ZirnRef<ZirnTokenStack> stack;
  ZirnRef<ZirnVariableStore> variableStore;
};
