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
// A text operand read where it stands: a long text is not copied to be searched. The
// token holds it for as long as the caller keeps the token.
struct TextOperand {
  explicit TextOperand(ZirnExecutionContext& ctx) : token(ctx.stack->popType(ZirnConstants::StringType)) {}
  const std::string& text() const { return static_cast<const StringToken&>(*token).data; }
  ZirnRef<ZirnToken> token;
};
inline int64_t popInteger(ZirnExecutionContext& ctx) {
  return zirnIntegerOf(*ctx.stack->popType(ZirnConstants::IntegerType));
}

}  // namespace ZirnDataFamily
