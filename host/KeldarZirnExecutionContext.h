#pragma once
// A run of the script host: which spot's script runs (0 the user's own script and typed
// lines, -999999999 the server's cached script). The caller sets it after making the context.
#include <cstdint>

#include "script/engine/ZirnExecutionContext.h"

class KeldarZirnExecutionContext : public ZirnExecutionContext {
public:
  static constexpr int64_t kCachedSpot = -999999999;

  explicit KeldarZirnExecutionContext(ZirnManager* manager, ZirnRef<ZirnTokenStack> stack = {},
                                      ZirnRef<ZirnVariableStore> store = {})
      : ZirnExecutionContext(manager, std::move(stack), std::move(store)) {}

  int64_t hotspotId { 0 };
};
