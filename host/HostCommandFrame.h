#pragma once
// The frame every host command shares: the tab's controller through the context's manager
// (a checked cast), the typed pops, and results pushed as new tokens. Operands are popped
// before the controller is reached, so a torn-down tab still takes a command's operands:
// queries then answer 0 or "", changes do nothing.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/StringUtils.h"
#include "host/KeldarController.h"
#include "host/KeldarZirnExecutionContext.h"
#include "platform/base/Exceptions.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "script/commands/ZirnCommandFrame.h"
#include "script/engine/ZirnMemory.h"
#include "script/engine/ZirnUtil.h"

namespace HostFrame {

// The tab's controller; none once the tab is torn down. A context run by another kind of
// manager is a fault of the caller, not of the script. Only the tab's manager makes host
// contexts, so its mark is the class test: commands in a polling loop pay no dynamic cast.
inline KeldarController* Controller(ZirnExecutionContext& ctx) {
  ZirnManager* m = ctx.manager;
  if (!m || m->executionContextClass != ZirnConstants::KeldarContext)
    throw fw::RuntimeException("Illegal cast: the script manager is no KeldarZirnManager");
  return static_cast<KeldarZirnManager*>(m)->kc;
}
inline TheRoom* Room(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  return kc ? kc->parentroom : nullptr;
}
// The spot whose script runs: 0 the user's script, -999999999 the cached script.
inline int64_t HotspotId(ZirnExecutionContext& ctx) {
  auto* k = dynamic_cast<KeldarZirnExecutionContext*>(&ctx);
  return k ? k->hotspotId : 0;
}

inline int64_t PopInt(ZirnExecutionContext& ctx) {
  return zirnIntegerOf(*ctx.stack->popType(ZirnConstants::IntegerType));
}
// What the host does with a text costs it by the byte, and counts so (a command handed a
// megabyte at every pass would else hold the loop for minutes within the step limit).
inline std::string PopText(ZirnExecutionContext& ctx) {
  std::string text = ctx.stack->popType(ZirnConstants::StringType)->toString();
  ZirnMemory::addReading(text.size(), ZirnMemory::kHostTextReading);
  return text;
}
// A name the command looks up (a sound's, a media file's) or cleans (the user's own). A name
// looked up is refused past the media folders' bound before anything looks for it, so only
// its bytes up to that bound cost a look-up: one past it leaves the run the steps to go on
// after its refusal. A name cleaned is read whole.
enum class NameUse { LookedUp, Cleaned };
inline std::string PopNameText(ZirnExecutionContext& ctx, NameUse use = NameUse::LookedUp) {
  std::string text = PopText(ctx);
  const size_t read = use == NameUse::Cleaned ? text.size() : std::min(text.size(), MediaFolders::kMaxFullNameBytes);
  ZirnMemory::addReading(read, ZirnMemory::kNameReading);
  return text;
}
// A text a command shows (in the log, a bubble, the status line, a box, a prompt or the
// tip): no more of it than the log shows of a line, and its laying out counts too.
constexpr int64_t kShownTextBytes = 16 << 10;
inline std::string PopShownText(ZirnExecutionContext& ctx) {
  std::string text = PopText(ctx);
  if (int64_t(text.size()) > kShownTextBytes) text = StringUtils::trunkUnicode(text, kShownTextBytes);
  ZirnMemory::addReading(text.size(), ZirnMemory::kShownTextReading);
  return text;
}
inline void PushInt(ZirnExecutionContext& ctx, int64_t v) { ctx.stack->Push(ZirnUtil::integerResult(v)); }
inline void PushBool(ZirnExecutionContext& ctx, bool v) { PushInt(ctx, v ? 1 : 0); }
inline void PushText(ZirnExecutionContext& ctx, std::string v) { ctx.stack->Push(ZirnUtil::stringResult(std::move(v))); }

// A host command whose behaviour is one function of the table that registers it; its class
// name is the table's, as script authors see it in error reports.
class HostCommand final : public ZirnCommand {
public:
  using Body = void (*)(ZirnExecutionContext&);
  HostCommand(const char* className, Body body) : name_(className), body_(body) {}
  void execute(ZirnExecutionContext& ctx) override { body_(ctx); }
  const char* className() const override { return name_; }

private:
  const char* name_;
  Body body_;
};

struct HostCommandRow {
  const char* className;
  HostCommand::Body body;
};

template <size_t N>
void Register(const HostCommandRow (&rows)[N]) {
  for (const HostCommandRow& r : rows) {
    const char* name = r.className;
    HostCommand::Body body = r.body;
    ZirnCommands::Register(name, [name, body] { return ZirnRef<ZirnToken>(new HostCommand(name, body)); });
  }
}

// The families of host commands, each registering its classes with the keyword table.
void RegisterUserCommands();
void RegisterSpotCommands();
void RegisterGeometryCommands();
void RegisterMessageCommands();
void RegisterRoomCommands();

inline void RegisterAll() {
  RegisterUserCommands();
  RegisterSpotCommands();
  RegisterGeometryCommands();
  RegisterMessageCommands();
  RegisterRoomCommands();
}

}  // namespace HostFrame
