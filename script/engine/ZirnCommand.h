#pragma once
// What the manager's call stack holds (`Runnable`), and the base of every command token.
#include <cstdint>
#include <string>

#include "script/engine/ZirnToken.h"

class ZirnExecutionContext;
class ZirnTokenList;

class Runnable {
public:
  virtual ~Runnable() = default;
  // Starts the item in a context.
  virtual void execute(ZirnExecutionContext& context) = 0;
  // When true and the item has just stopped, the manager ends its run after this step.
  virtual bool isOverFlowEvent() const = 0;
  virtual bool running() const = 0;
  virtual std::string toString() const = 0;
  virtual void _end() = 0;
  virtual void _step() = 0;
  // Takes as many steps as it can at once, at most `budget`, each the step `_step` would
  // take; answers how many (0: take one `_step`). `esc` is the abort key to watch, or 0.
  virtual int64_t _fastSteps(int64_t /*budget*/, int64_t /*esc*/) { return 0; }
  // Whether `_fastSteps` may take any: the step loop asks only then.
  bool hasFastSteps { false };
  // The list a loop's next step starts and whose result the step after takes (a WHILE's
  // condition), or null: the manager may run it in place, then calls `_conditionRan`.
  ZirnTokenList* conditionAhead { nullptr };
  ZirnExecutionContext* conditionContext { nullptr };  // the context it would run in
  virtual void _conditionRan() {}
};

// Every keyword command, operator, name and "]" of a script. A command reports a fault by
// raising ZirnError at offset -1; the list that ran it puts the command's offset in place
// and its class name in front of the message.
class ZirnCommand : public ZirnToken, public Runnable {
public:
  explicit ZirnCommand(int64_t offset = -1) : ZirnToken(offset, ZirnConstants::TokenType, kCommand) {}

  ZirnRef<ZirnToken> clone() const override;  // refused: commands are never copied
  std::string toString() const override { return {}; }
  const char* className() const override { return "ZirnCommand"; }

  void execute(ZirnExecutionContext&) override {}
  bool isOverFlowEvent() const override { return false; }
  bool running() const override { return false; }
  void _end() override {}
  void _step() override {}
};
