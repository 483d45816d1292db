#pragma once
// Shared pieces of the script engine tests: a manager that records its events, commands
// made for the tests (the keyword table has none of its own yet), and a readable form of
// an operand stack.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnParserTokens.h"
#include "script/engine/ZirnVariable.h"

namespace zirn_test {

class RecordingManager : public ZirnManager {
public:
  RecordingManager() {
    OnAbort = [this] { events.push_back("Abort"); };
    OnFinish = [this] { events.push_back("Finish"); };
    OnStart = [this] { events.push_back("Start"); };
    OnTrace = [this](const std::string& t) {
      events.push_back("Trace");
      traces.push_back(t);
    };
  }
  std::string eventText() const {
    std::string s;
    for (const auto& e : events) s += (s.empty() ? "" : " ") + e;
    return s;
  }
  std::vector<std::string> events;
  std::vector<std::string> traces;
};

// A command whose work is a function, under a class name of the test's choosing.
class TestCommand : public ZirnCommand {
public:
  TestCommand(std::string name, std::function<void(ZirnExecutionContext&)> fn) : name_(std::move(name)), fn_(std::move(fn)) {}
  void execute(ZirnExecutionContext& ctx) override { fn_(ctx); }
  const char* className() const override { return name_.c_str(); }

private:
  std::string name_;
  std::function<void(ZirnExecutionContext&)> fn_;
};

using CommandTable = std::map<std::string, std::function<ZirnRef<ZirnToken>()>>;

// Commands the tests need beside the real vocabulary: FAIL raises a script error, FAILAT
// one with a place of its own, THROW a framework failure, TAKE pops a string.
inline CommandTable basicCommands() {
  auto cmd = [](const char* name, std::function<void(ZirnExecutionContext&)> fn) {
    return [name, fn] { return ZirnRef<ZirnToken>(new TestCommand(name, fn)); };
  };
  return {
      {"FAIL", cmd("FAILCommand", [](ZirnExecutionContext&) { throw ZirnError("boom", -1); })},
      {"FAILAT", cmd("FAILATCommand", [](ZirnExecutionContext&) { throw ZirnError("placed", 3); })},
      {"THROW", cmd("THROWCommand", [](ZirnExecutionContext&) { throw fw::OutOfBoundsException("out"); })},
      {"TAKE", cmd("TAKECommand", [](ZirnExecutionContext& c) { c.stack->popType(ZirnConstants::StringType); })},
  };
}

// Replaces names of the table by its commands, in the list and every nested block.
inline void bindCommands(ZirnTokenList& list, const CommandTable& table) {
  for (auto& t : list.tokenList->tokens) {
    if (t->tokenType() == ZirnConstants::TokenListType) {
      bindCommands(*static_cast<ZirnTokenList*>(t.get()), table);
    } else if (auto* v = dynamic_cast<VariableToken*>(t.get())) {
      auto it = table.find(v->name);
      if (it == table.end()) continue;
      int64_t offset = t->scriptCharacterOffset;
      t = it->second();
      t->scriptCharacterOffset = offset;
    }
  }
}

inline ZirnRef<ZirnTokenList> parse(ZirnManager& m, const std::string& text, const CommandTable& table = basicCommands()) {
  ZirnRef<ZirnTokenList> list = m.parser->tokenize(text, 0, false);
  bindCommands(*list, table);
  return list;
}

inline std::string describe(const ZirnToken* t) {
  if (!t) return "null";
  switch (t->tokenType()) {
    case ZirnConstants::IntegerType: return t->toString();
    case ZirnConstants::StringType: return "\"" + t->toString() + "\"";
    case ZirnConstants::VariableType: return static_cast<const ZirnVariable*>(t)->name();
    case ZirnConstants::TokenListType: return "{" + t->toString() + "}";
    case ZirnConstants::ArrayMarkType: return "[";
    case ZirnConstants::ArrayType: {
      std::string s = "[";
      for (const auto& e : static_cast<const ArrayToken*>(t)->data->elements) s += (s.size() > 1 ? " " : "") + describe(e.get());
      return s + "]";
    }
    case ZirnConstants::HashType: return "#hash";
    default: return t->className();
  }
}

inline std::string describe(const ZirnTokenStack& stack) {
  std::string s;
  for (const auto& t : stack.stack) s += (s.empty() ? "" : " ") + describe(t.get());
  return s;
}

// Runs the text (names of the table bound to commands) as a handler is run, and answers
// the final stack.
inline std::string runText(ZirnManager& m, const std::string& text, const CommandTable& table = basicCommands()) {
  ZirnRef<ZirnTokenList> list = parse(m, text, table);
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  m.executeTokenListWithContext(*list, *ctx);
  std::string out = describe(*ctx->stack);
  ctx->Destructor();
  return out;
}

}  // namespace zirn_test

namespace zirn_test {

// Runs script text with the real vocabulary; the final stack, or "error: " and the message
// of the first script error (its report's second line onward, without the excerpt).
inline std::string outcome(const std::string& script) {
  RecordingManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  m.executeWithContext(script, *ctx, false);
  m.run();
  std::string out = describe(*ctx->stack);
  ctx->Destructor();
  if (m.traces.empty()) return out;
  const std::string& t = m.traces[0];
  // "At character N: \n<message>\n<excerpt>\n<caret>[\nHint: ...]", or the message alone
  // (and its hint) for offset -1.
  std::string msg = t;
  size_t cut = msg.find("\nHint:");
  if (cut != std::string::npos) msg = msg.substr(0, cut);
  if (msg.rfind("At character ", 0) == 0) {
    msg = msg.substr(msg.find('\n') + 1);
    for (int i = 0; i < 2; ++i) msg = msg.substr(0, msg.rfind('\n'));
  }
  return "error: " + msg;
}

}  // namespace zirn_test
