#pragma once
// The data commands: values in, values out, touching neither room nor host. Each file of
// this folder registers its own keywords; `registerDataCommands` calls them all.
#include <string>

#include "script/commands/ZirnCommandFrame.h"
#include "script/engine/ZirnExecutionContext.h"

namespace ZirnDataFamily {

void registerGlobalsCommands();
void registerPatternCommands();
void registerTextCommands();
void registerCodeCommands();
void registerHashCommands();
void registerArrayCommands();
void registerBitCommands();

inline std::string popText(ZirnExecutionContext& ctx) { return ctx.stack->popType(ZirnConstants::StringType)->toString(); }
inline int64_t popInteger(ZirnExecutionContext& ctx) {
  return zirnIntegerOf(*ctx.stack->popType(ZirnConstants::IntegerType));
}

}  // namespace ZirnDataFamily
