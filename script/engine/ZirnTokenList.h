#pragma once
// A block of script, or a whole handler: its tokens in source order, stepped one token per
// manager step. Clones share the token array and the source text, so a literal block that
// is pushed and run many times costs one small object each time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/engine/ZirnCode.h"
#include "script/engine/ZirnCommand.h"
#include "script/engine/ZirnError.h"
#include "script/engine/ZirnExecutionContext.h"

// Token lists made while scripts run (STRTOATOM) count against their memory like texts:
// each token as its slot and a small token, each block as a container, each list's text by
// its length.
class ZirnTokenArray : public ZirnRefCounted {
public:
  ~ZirnTokenArray() override {
    if (budget_) budget_->credit(charged_);
  }
  void countToken() { count(ZirnMemory::kMadeTokenBytes); }
  // The list's own objects, made for a block.
  void countList() { count(ZirnMemory::kMadeContainerBytes); }
  std::vector<ZirnRef<ZirnToken>> tokens;

  // The flat form the step loop runs, made at the first run (the tokens no longer change
  // once parsed).
  const ZirnOp* code() {
    if (compiledFor_ != tokens.size()) [[unlikely]]
      compile();
    return code_.data();
  }

private:
  friend class ZirnMemory;  // moves the count between budgets
  void count(int64_t bytes) {
    if (!budget_) {
      ZirnMemory* m = ZirnMemory::current();
      if (!m) return;
      budget_ = ZirnRef<ZirnMemory>(m);
    }
    budget_->charge(bytes);
    charged_ += bytes;
  }
  [[gnu::noinline]] void compile() {
    code_ = ZirnCode::compile(tokens);
    compiledFor_ = tokens.size();
    // A counted array counts its flat form too; the next allocation past the limit fails.
    if (budget_) {
      const int64_t bytes = int64_t(code_.capacity() * sizeof(ZirnOp));
      budget_->used += bytes - codeCharged_;
      charged_ += bytes - codeCharged_;
      codeCharged_ = bytes;
    }
  }

  std::vector<ZirnOp> code_;
  size_t compiledFor_ { SIZE_MAX };  // never made yet, for an empty array too
  int64_t codeCharged_ { 0 };
  ZirnRef<ZirnMemory> budget_;
  int64_t charged_ { 0 };
};

class ZirnSharedText : public ZirnRefCounted {
public:
  explicit ZirnSharedText(std::string t) : text(std::move(t)) {
    if (ZirnMemory* m = ZirnMemory::current()) {
      m->charge(int64_t(text.size()));
      budget_ = ZirnRef<ZirnMemory>(m);
    }
  }
  ~ZirnSharedText() override {
    if (budget_) budget_->credit(int64_t(text.size()));
  }
  const std::string text;

private:
  friend class ZirnMemory;  // moves the count between budgets
  ZirnRef<ZirnMemory> budget_;
};

class ZirnTokenList final : public ZirnToken, public Runnable {
public:
  // Adopts the given array (no copy); otherwise starts with an empty one of its own.
  explicit ZirnTokenList(ZirnRef<ZirnTokenArray> tokens = {});
  ~ZirnTokenList() override;

  ZirnRef<ZirnToken> clone() const override;
  // A copy of this literal block as `clone` makes it: the spare kept from the last push when
  // nothing else holds it any more (no script can tell it from a new one), else a new one
  // that becomes the spare.
  ZirnRef<ZirnToken> literalCopy(ZirnRef<ZirnToken>& spare) const;
  // The spare made again the copy `clone` would make, when nothing else holds it; else null.
  ZirnTokenList* reusedSpare(const ZirnRef<ZirnToken>& spare) const {
    auto* s = static_cast<ZirnTokenList*>(spare.get());
    if (!s || s->refCount() != 1) return nullptr;
    // Everything `clone` sets, and what running and ending it left behind.
    if (s->tokenList != tokenList) s->tokenList = tokenList;
    if (s->source_ != source_) s->source_ = source_;
    s->scriptCharacterOffset = scriptCharacterOffset;
    s->position = -1;
    if (s->context) s->context = nullptr;
    s->characterOffsetCompensation = characterOffsetCompensation;
    s->_isOverFlowEvent = false;
    s->_running = false;
    if (s->finish) s->finish = nullptr;
    return s;
  }
  std::string toString() const override { return sourceScript(); }
  const char* className() const override { return "ZirnTokenList"; }

  // Sets the token's offset, then appends it.
  void addToken(ZirnRef<ZirnToken> token, int64_t offset);
  // Pushes the list on the manager's call stack (call-depth error beyond 257 items).
  void execute(ZirnExecutionContext& context) override;
  void reset() {
    position = -1;
    _running = true;
  }
  bool running() const override { return _running; }
  void setRunning(bool r) { _running = r; }
  bool isOverFlowEvent() const override { return _isOverFlowEvent; }
  bool tokensAvailable() const { return position < length(); }
  ZirnRef<ZirnToken> getNextToken();
  ZirnToken* getCurrentToken() const;
  ZirnRef<ZirnToken> popToken();
  int64_t length() const { return int64_t(tokenList->tokens.size()) - 1; }
  void _step() override;
  void _end() override;
  void Destructor() { context = nullptr; }

  const std::string& sourceScript() const;
  void setSourceScript(std::string text);

  ZirnRef<ZirnTokenArray> tokenList;
  int64_t position { -1 };
  ZirnRef<ZirnExecutionContext> context;
  int64_t characterOffsetCompensation { 0 };
  bool _isOverFlowEvent { false };
  bool _running { false };
  // Raised by _end when set.
  std::function<void()> finish;

  // Ends the list and answers the error of one of its commands as the list reports it:
  // "  <class>:" and a line end before the message, at the command's offset unless the
  // error has its own.
  ZirnError wrapCommandError(const ZirnError& e, const ZirnToken* command);

private:
  friend class ZirnMemory;  // moves the count between budgets
  ZirnRef<ZirnSharedText> source_;
};
