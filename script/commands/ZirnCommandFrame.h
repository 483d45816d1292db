#pragma once
// The frame the built-in command families share: a command class that only overrides
// `execute`, and the factory the keyword table keeps for it. Class names are visible in
// script error texts, so each is spelled exactly as the keyword table names it.
#include "script/commands/ZirnCommands.h"
#include "script/engine/ZirnCommand.h"
#include "script/engine/ZirnError.h"
#include "script/engine/ZirnExecutionContext.h"

#define ZIRN_SIMPLE_COMMAND(Name)                            \
  class Name final : public ZirnCommand {                    \
  public:                                                    \
    void execute(ZirnExecutionContext& ctx) override;        \
    const char* className() const override { return #Name; } \
  };

template <class T>
ZirnCommands::Factory zirnFactory() {
  return [] { return ZirnRef<ZirnToken>(new T()); };
}
