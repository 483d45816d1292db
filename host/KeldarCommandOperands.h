#pragma once
// What the prop, avatar, pen and sound commands share: the room's controller reached
// through the context's manager, typed pops, and results pushed as new tokens.
#include <cstdint>
#include <string>

#include "host/KeldarController.h"
#include "host/KeldarZirnManager.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnToken.h"
#include "script/engine/ZirnTokenStack.h"
#include "script/engine/ZirnUtil.h"

namespace KeldarCommandOperands {

// The tab's controller; none only for a manager that is not a tab's (never in the program).
// Only the tab's manager makes host contexts, so its mark is the class test: commands in a
// polling loop should not pay for a dynamic cast each.
inline KeldarController* Controller(ZirnExecutionContext& ctx) {
  ZirnManager* m = ctx.manager;
  if (!m || m->executionContextClass != ZirnConstants::KeldarContext) return nullptr;
  return static_cast<KeldarZirnManager*>(m)->kc;
}
// The controller's room, none after the tab's tear-down.
inline TheRoom* Room(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  return kc ? kc->parentroom : nullptr;
}
inline int64_t PopInt(ZirnExecutionContext& ctx) {
  return zirnIntegerOf(*ctx.stack->popType(ZirnConstants::IntegerType));
}
inline std::string PopText(ZirnExecutionContext& ctx) {
  return ctx.stack->popType(ZirnConstants::StringType)->toString();
}
// The popped array's element list (never none).
inline ZirnRef<ZirnArray> PopArray(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> t = ctx.stack->popType(ZirnConstants::ArrayType);
  return static_cast<ArrayToken&>(*t).data;
}
// An element as a script reads it: a variable gives its value; an empty slot stays empty.
inline ZirnRef<ZirnToken> Value(ZirnRef<ZirnToken> t) {
  if (t && t->tokenType() == ZirnConstants::VariableType) return t->dereference();
  return t;
}
// The id-or-name operand: an integer is a prop id, a text a name (digits included); what
// any other value does is the command's own answer.
struct IdOrName {
  enum class Kind { Id, Name, Other } kind { Kind::Other };
  int64_t id { 0 };
  std::string name;
  ZirnRef<ZirnToken> value;  // the value read, for the message of a refused one
};
inline IdOrName PopIdOrName(ZirnExecutionContext& ctx) {
  IdOrName out;
  out.value = Value(ctx.stack->pop());
  const int64_t type = out.value ? out.value->tokenType() : ZirnConstants::TokenType;
  if (type == ZirnConstants::IntegerType) {
    out.kind = IdOrName::Kind::Id;
    out.id = static_cast<IntegerToken&>(*out.value).data;
  } else if (type == ZirnConstants::StringType) {
    out.kind = IdOrName::Kind::Name;
    out.name = out.value->toString();
  }
  return out;
}
// The class name of an element for messages ("ZirnToken" for an empty slot).
inline std::string ClassOf(const ZirnRef<ZirnToken>& t) { return t ? t->className() : "ZirnToken"; }
inline void PushInt(ZirnExecutionContext& ctx, int64_t v) { ctx.stack->Push(ZirnUtil::integerResult(v)); }
inline void PushText(ZirnExecutionContext& ctx, std::string s) { ctx.stack->Push(ZirnUtil::stringResult(std::move(s))); }

}  // namespace KeldarCommandOperands
