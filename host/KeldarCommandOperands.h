#pragma once
// What the prop, avatar, pen and sound commands add to the host command frame: arrays,
// variables read as values, the id-or-name operand.
#include <cstdint>
#include <string>

#include "host/HostCommandFrame.h"
#include "host/KeldarController.h"
#include "host/KeldarZirnManager.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnMemory.h"
#include "script/engine/ZirnToken.h"
#include "script/engine/ZirnTokenStack.h"
#include "script/engine/ZirnUtil.h"

namespace KeldarCommandOperands {

// The frame every host command shares.
using HostFrame::Controller;
using HostFrame::PopInt;
using HostFrame::PopNameText;
using HostFrame::PopText;
using HostFrame::PushInt;
using HostFrame::PushText;
using HostFrame::Room;

// The popped array's element list (never none).
inline ZirnRef<ZirnArray> PopArray(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> t = ctx.stack->popType(ZirnConstants::ArrayType);
  return static_cast<ArrayToken&>(*t).data;
}
// The popped array of a command that walks all of it: the walk counts as reading.
inline ZirnRef<ZirnArray> PopArrayToWalk(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnArray> array = PopArray(ctx);
  ZirnMemory::addElementsRead(array->elements.size());
  return array;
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

}  // namespace KeldarCommandOperands
